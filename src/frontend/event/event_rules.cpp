/*
 * Reads an event's record out of its catalogue and decides what the event screen shows and does.
 * EventDataFromJson checks the record and copies it; Start keeps the copy and enters event mode,
 * and until then the title and the rows are empty and the next button does nothing. The rows and
 * the next button both go by the level's current week and the stored reward marks. Collecting a
 * week's rewards and playing the week after it therefore take two separate presses.
 */
#include "frontend/event/event_rules.h"

#include <algorithm>

#include "catalogue/level_rules.h"
#include "core/player_keys.h"
#include "core/string_utils.h"
#include "engine/platform/analytics.h"
#include "engine/base/log.h"
#include "engine/store/files.h"
#include "engine/store/settings.h"

namespace {

// Entries past this count are dropped without a warning.
constexpr std::size_t kMaxEntries = 1000;  // weeks or rewards of one event

// A missing key or a value of another type gives an empty string, so a badly typed field does not
// throw.
std::string Text(const nlohmann::json& o, const char* key) {
    auto it = o.find(key);
    return it != o.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Gives nothing for a missing key, a value not written as an integer (2.0 is refused) or one
// beyond a million either way. The range is checked on the long long, before the cast to int could
// cut it.
std::optional<int> Int(const nlohmann::json& o, const char* key) {
    auto it = o.find(key);
    if (it == o.end() || !it->is_number_integer()) return std::nullopt;
    const auto v = it->get<long long>();
    if (v < -1000000 || v > 1000000) return std::nullopt;
    return static_cast<int>(v);
}

// Takes 0, 1 or 2, or a name spelt exactly as DifficultModeName gives it. For anything else it
// gives nothing, and the week keeps the default, normal.
std::optional<DifficultMode> Difficulty(const nlohmann::json& o) {
    auto it = o.find("hardMode");
    if (it == o.end()) return std::nullopt;
    if (it->is_number_integer()) {
        const auto v = it->get<long long>();
        if (v >= 0 && v <= 2) return static_cast<DifficultMode>(v);
    } else if (it->is_string()) {
        for (DifficultMode m : {DifficultMode::easy, DifficultMode::normal, DifficultMode::hard})
            if (DifficultModeName(m) == it->get<std::string>()) return m;
    }
    return std::nullopt;
}

}  // namespace

std::string_view RewardLabel(RewardType type) {
    switch (type) {
    case RewardType::MyCharacter: return "BOYFRIEND";
    case RewardType::GirlFriend: return "GIRLFRIEND";
    case RewardType::OpponentCharacter: return "OPPONENT";
    case RewardType::ArrowTheme: return "ARROW";
    }
    return "";
}

std::string_view RewardPrefix(RewardType type) {
    switch (type) {
    case RewardType::MyCharacter: return player_keys::kSelectPlayer;
    case RewardType::GirlFriend: return player_keys::kSelectGirlfriend;
    case RewardType::OpponentCharacter: return player_keys::kSelectOpponent;
    case RewardType::ArrowTheme: return player_keys::kSelectNote;
    }
    return player_keys::kSelectPlayer;
}

bool EventReward::IsReceived(std::string_view eventId) const {
    // The mark belongs to the week, not to one reward: all rewards of a week share it, so asking
    // one of them answers for the rest.
    return player_keys::kEventReward(eventId, weekIndex).Get() > 0;
}

std::vector<EventReward> EventData::GetWeekReward(int week) const {
    std::vector<EventReward> out;
    for (const auto& r : listEventReward)
        if (r.weekIndex == week) out.push_back(r);
    return out;
}

// The first setting with this index wins if the record repeats it. The pointer leads into
// listWeekSetting, so it must not be kept past a change to that list.
const EventWeekSetting* EventData::GetWeekSetting(int week) const {
    for (const auto& s : listWeekSetting)
        if (s.index == week) return &s;
    return nullptr;
}

void EventData::GrantWeekRewards(int week) const {
    for (const auto& r : GetWeekReward(week)) GrantReward(r);
}

void EventData::GrantReward(const EventReward& reward) const {
    // Two marks are stored: the week's rewards as received, and the model as unlocked under its
    // chooser's prefix and id.
    player_keys::kEventReward(eventId, reward.weekIndex).Set(1);
    player_keys::kUnlockCharacter(RewardPrefix(reward.rewardType), reward.rewardId).Set(1);
}

std::optional<EventData> EventDataFromJson(const nlohmann::json& json, std::string* error) {
    // The caller may pass no error string, so the reason is written only when there is a place for
    // it.
    auto fail = [&](std::string why) -> std::optional<EventData> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    if (!json.is_object()) return fail("the event data is not an object");
    EventData data;
    data.eventId = Text(json, "eventId");
    data.eventName = Text(json, "eventName");
    // The id names a scene and starts stored keys.
    if (!eng::IsSafeName(data.eventId))
        return fail("the event id \"" + data.eventId + "\" is not a plain name");

    if (auto it = json.find("listWeekSetting"); it != json.end() && it->is_array()) {
        for (const auto& w : *it) {
            if (data.listWeekSetting.size() >= kMaxEntries) break;
            // The index is how a week finds its setting, so an entry without one could not be
            // matched.
            if (!w.is_object() || !Int(w, "index")) {
                eng::LogWarning("Event " + data.eventId + ": a week setting without an index is left out");
                continue;
            }
            EventWeekSetting s;
            s.index = *Int(w, "index");
            s.weekName = Text(w, "weekName");
            if (auto d = Difficulty(w)) s.hardMode = *d;
            data.listWeekSetting.push_back(std::move(s));
        }
    }
    if (auto it = json.find("listEventReward"); it != json.end() && it->is_array()) {
        for (const auto& r : *it) {
            if (data.listEventReward.size() >= kMaxEntries) break;
            const auto type = r.is_object() ? Int(r, "rewardType") : std::nullopt;
            // The bounds match the four RewardType values, which is what makes the cast below
            // valid.
            if (!type || *type < 0 || *type > 3 || !Int(r, "weekIndex")) {
                eng::LogWarning("Event " + data.eventId +
                                ": a reward of no known type or week is left out");
                continue;
            }
            EventReward reward;
            reward.weekIndex = *Int(r, "weekIndex");
            reward.rewardType = static_cast<RewardType>(*type);
            reward.rewardId = Text(r, "rewardId");
            reward.rewardName = Text(r, "rewardName");
            reward.rewardIcon = Text(r, "rewardIcon");
            reward.number = Int(r, "number").value_or(1);
            data.listEventReward.push_back(std::move(reward));
        }
    }
    return data;
}

bool EventRules::Start() {
    // A failed start must not leave the record of an earlier one behind.
    data.reset();
    if (level_.eventSongData && level_.eventSongData->eventData) {
        std::string why;
        data = EventDataFromJson(*level_.eventSongData->eventData, &why);
        if (!data) eng::LogError("Event data: " + why);
    }
    if (!data) {
        eng::LogError("Event data null error");
        return false;
    }
    // Comes after the checks, so that a failed start leaves the level's mode as it was.
    level_.EnterEventMode();
    return true;
}

std::string EventRules::Title() const {
    return data ? StringUtils::ToUpperUtf8(data->eventName) : std::string();
}

EventRow EventRules::RewardRow(const std::vector<EventReward>& rewards) const {
    EventRow row;
    row.isReward = true;
    // The list must not be empty; BuildWeekList checks that. The first reward stands for the row,
    // since all of them share its week and its mark.
    const EventReward& first = rewards.front();
    const bool received = first.IsReceived(level_.eventId);
    // With current week 2, uncollected rewards of week 1 glow, while those of week 2 wait until
    // that week has been passed.
    row.glow = first.weekIndex < level_.currentWeek && !received;
    row.finished = received;
    // Rewards given after the last week end the list, so they have no connector.
    row.next = first.weekIndex != level_.GetMaxWeekLocal();
    for (const auto& r : rewards)
        row.rewards.push_back({r.rewardIcon, std::string(RewardLabel(r.rewardType))});
    return row;
}

std::vector<EventRow> EventRules::BuildWeekList() const {
    std::vector<EventRow> rows;
    if (!data) return rows;
    const int last = level_.GetMaxWeekLocal();
    // Weeks count from 0 and the last one is included. A week without a setting still gets its
    // row, with an empty name and difficulty.
    for (int w = 0; w <= last; ++w) {
        EventRow row;
        if (const EventWeekSetting* s = data->GetWeekSetting(w)) {
            row.name = StringUtils::ToUpperUtf8(s->weekName);
            row.hardText = StringUtils::ToUpperUtf8(DifficultModeName(s->hardMode));
        }
        row.glow = w == level_.currentWeek;
        row.finished = w < level_.currentWeek;
        for (const auto& song : level_.GetWeekSong(w))
            if (song) row.tracks.push_back(song->songName);
        rows.push_back(std::move(row));
        if (auto rewards = data->GetWeekReward(w); !rewards.empty())
            rows.push_back(RewardRow(rewards));
    }
    return rows;
}

float EventRules::ScrollTarget() const {
    const int last = level_.GetMaxWeekLocal();
    // An event with a single week has nothing to scroll to, and the division below would be by
    // zero.
    if (last <= 0) return 0.0f;
    // The current week can run past the last: week 4 with last week 3 would give 1.33 and is held
    // at 1.
    return std::clamp(static_cast<float>(level_.currentWeek) / static_cast<float>(last), 0.0f,
                      1.0f);
}

EventRules::Next EventRules::PlayNextWeek() {
    Next next;
    if (!data || showingRewards) return next;
    int week = level_.currentWeek;
    const std::string& id = data->eventId;

    // With current week 2 this asks for the rewards of week 1. It comes before the starting over
    // below, so the last week's rewards are still collected once the current week has passed the
    // end.
    const auto due = data->GetWeekReward(week - 1);
    if (!due.empty() && !due.front().IsReceived(id)) {
        // Stays set until RewardsShown; meanwhile another press returns None.
        showingRewards = true;
        data->GrantWeekRewards(week - 1);
        eng::SendAnalytics(
            eng::DesignEvent("Event:" + id + ":receive_reward_week_" + StringUtils::ToText(week - 1)));
        next.kind = Next::Kind::ReceiveRewards;
        next.rewards = due;
        next.week = week - 1;
        return next;
    }
    // With last week 3, current week 4 starts again from 0, in the level and in the stored key
    // alike. The reward marks are kept, so rewards collected in the first round do not fall due
    // again.
    if (level_.GetMaxWeekLocal() < week) {
        week = 0;
        level_.currentWeek = 0;
        player_keys::kCurrentWeekUnlock(id).Set(0);
    }
    level_.StartGame(GameMode::EventMode, "", false);
    if (const EventWeekSetting* s = data->GetWeekSetting(week)) {
        level_.gameDifficultMode = s->hardMode;
    } else {
        eng::LogWarning("Event " + id + ": week " + StringUtils::ToText(week) +
                        " has no setting; it is played at normal");
        level_.gameDifficultMode = DifficultMode::normal;
    }
    eng::SendAnalytics(eng::DesignEvent("Event:" + id + ":play_week_" + StringUtils::ToText(week)));
    next.kind = Next::Kind::PlayWeek;
    next.week = week;
    return next;
}

void EventRules::QuitEvent() { level_.QuitEventMode(); }
