#pragma once
// Event weeks: the event record carried by an event's catalogue (its weeks with their
// difficulty, its rewards), and the event screen's rules: the rows of the week list, what the
// next button does (collect the last week's rewards, else play the current week), and quitting.
// EventController binds them to the event scene.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "catalogue/song.h"

class LevelRules;

enum class RewardType { MyCharacter = 0, GirlFriend = 1, OpponentCharacter = 2, ArrowTheme = 3 };

// "BOYFRIEND", "GIRLFRIEND", "OPPONENT", "ARROW".
std::string_view RewardLabel(RewardType type);
// The chooser whose model a reward unlocks: "", "GF-", "OP-", "NOTE-".
std::string_view RewardPrefix(RewardType type);

struct EventReward {
    int weekIndex = 0;  // given after this week
    RewardType rewardType = RewardType::MyCharacter;
    std::string rewardId;  // a chooser model
    std::string rewardName;
    std::string rewardIcon;  // picture name
    int number = 1;

    // Received when the week's reward mark of the event is stored.
    bool IsReceived(std::string_view eventId) const;
};

struct EventWeekSetting {
    int index = 0;
    std::string weekName;
    DifficultMode hardMode = DifficultMode::normal;
};

struct EventData {
    std::string eventId;  // the event's scene, and the prefix of its stored keys
    std::string eventName;
    std::vector<EventReward> listEventReward;
    std::vector<EventWeekSetting> listWeekSetting;

    std::vector<EventReward> GetWeekReward(int week) const;
    const EventWeekSetting* GetWeekSetting(int week) const;
    void GrantWeekRewards(int week) const;
    void GrantReward(const EventReward& reward) const;
};

// The event record of a catalogue; nothing (with the reason) when it is not one. Rewards of an
// unknown type are left out with a warning.
std::optional<EventData> EventDataFromJson(const nlohmann::json& json, std::string* error);

struct EventRewardIcon {
    std::string icon;
    std::string label;
};

// One row of the week list: a week, or the rewards given after it.
struct EventRow {
    bool isReward = false;
    std::string name;      // week rows, upper case
    std::string hardText;  // EASY, NORMAL or HARD
    bool glow = false;     // the row to play or collect now
    bool finished = false;
    bool next = true;      // the connector to the next row
    std::vector<std::string> tracks;  // week rows: the songs' names
    std::vector<EventRewardIcon> rewards;
};

class EventRules {
public:
    explicit EventRules(LevelRules& level) : level_(level) {}

    std::optional<EventData> data;
    bool showingRewards = false;  // the reward panel is up: the buttons are off

    // Enters event mode from the catalogue's event data. False (logged "Event data null
    // error") when there is none: the screen then leaves for "WeekSelect".
    bool Start();
    std::string Title() const;

    std::vector<EventRow> BuildWeekList() const;
    // Where the list scrolls to: the current week over the last one, within 0..1.
    float ScrollTarget() const;

    struct Next {
        enum class Kind { None, ReceiveRewards, PlayWeek } kind = Kind::None;
        std::vector<EventReward> rewards;  // ReceiveRewards: what the panel shows
        int week = 0;
    };
    // Collects the rewards of the week just finished when they are still due (the screen then
    // shows them and reloads the event scene); otherwise records the game choice of the
    // current week, starting over after the last. Nothing while the reward panel is up.
    Next PlayNextWeek();
    void RewardsShown() { showingRewards = false; }
    // Back to story mode; the screen then loads "ModeSelect".
    void QuitEvent();

private:
    EventRow RewardRow(const std::vector<EventReward>& rewards) const;
    LevelRules& level_;
};
