#pragma once
// A countdown text that runs on real time: the game's time scale and pauses of play do not
// slow it. It writes prefixTxt + the remaining whole seconds (rounded up) + endTxt, or the
// remaining time as "1d 2h 3m 4sec" with isTimeFormat, and reports each whole second passed
// and the end.
//
//   countDown->StartRun(3, [this](bool) { OnCountdownEnd(); }, nullptr);
#include <functional>
#include <string>

#include "engine/object/game_object.h"
#include "engine/object/ref.h"
#include "engine/ui/text.h"

class TimeCountDown : public eng::Component {
public:
    eng::Ref<eng::Text> text;  // when unset, the text on the same object
    bool isTimeFormat = false;
    std::string prefixTxt;
    std::string endTxt;
    float time = 0.0f;  // seconds left; above 0 in the scene, the count starts with the widget
    float updateInterval = 1.0f;
    bool isRunning = false;
    bool updateTextEnabled = false;
    int lastWholeSecond = 0;
    std::function<void(bool)> onFinished;
    std::function<void(int)> onSecondTick;
    double lastUpdateTime = 0.0;

    void StartRun(int seconds, std::function<void(bool)> finished, std::function<void(int)> tick);
    void Stop() { isRunning = false; }
    int GetTime() const;  // truncated toward zero
    void setText(const std::string& s);
    void setUpdateTextFlag(bool on) { updateTextEnabled = on; }
    // What the text shows for the time left now: never below 0, never "-0".
    std::string CountText() const;

    void Start() override;
    void Update() override;

private:
    void UpdateText();
    // Whole seconds left, rounded up; 0 once the time has run out.
    int WholeSecondsLeft() const;
};
