#pragma once
// The event screen, in the scene named after the event: the event's weeks with their tracks,
// difficulty and marks, each week with rewards followed by a row of them, the next button
// (collect the last week's rewards, else play the current week) and quit. EventController
// binds the event rules to the template ui/event; WeekEventItem is one row.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/object/ref.h"
#include "frontend/event/event_rules.h"
#include "frontend/scene_controller.h"

namespace eng {
class Button;
class FocusScope;
class Image;
class ListView;
class Text;
}  // namespace eng

// The events that ship with the game: each one's scene and catalogue ("Catalogue/" + id).
inline constexpr std::string_view kShippedEvents[] = {"spring-jam"};
inline constexpr const char* kEventTemplate = "ui/event";

class WeekEventItem : public eng::Component {
public:
    eng::Ref<eng::Text> txtName, txtHardMode;
    eng::Ref<eng::GameObject> gGlow, gFinished, gNext;
    std::vector<eng::Ref<eng::GameObject>> listTxtTrackName, rewardSlots, rewardIcons, rewardLabels;

    void SetData(const EventRow& row);
};

class EventController : public SceneController {
public:
    eng::Ref<eng::Text> txtName;
    eng::Ref<eng::ListView> list;
    eng::Ref<eng::Button> btnNext, btnQuit;
    eng::Ref<WeekEventItem> gRewardReceive;
    eng::Ref<eng::GameObject> rewardPanel;
    eng::Ref<eng::FocusScope> scope;

    static constexpr float kRewardSeconds = 3.0f;
    static inline eng::Ref<EventController> ins;

    EventRules* rules() { return rules_ ? &*rules_ : nullptr; }
    const std::vector<EventRow>& rows() const { return rows_; }

    void PlayNextWeek();
    void QuitEvent();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void BuildWeekList();
    eng::Routine ReturnToEventScene(std::string scene);
    std::optional<EventRules> rules_;
    std::vector<EventRow> rows_;
};

void RegisterEventReaders();
// One scene for each shipped event, named after it.
void RegisterEventScenes();
