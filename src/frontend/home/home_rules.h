#pragma once
// The title screen's rules: what its start does (music, the overlay ended, the opening counted
// in the game-start count, the haptics setting applied) and where its start button leads: on a
// fresh install's first opening straight into play, afterwards to the mode select.
#include <functional>
#include <string>

// What the title screen may do; each may be left empty.
struct HomeOps {
    std::function<void(const std::string& name)> playMusic;
    std::function<void(const std::string& name)> playSound;  // the default folder and volume
    std::function<void()> startLoading;
    std::function<void()> endLoading;
    std::function<void()> applySetting;
    std::function<void(const std::string& line)> log;
    std::function<void()> showUpdateNotice;  // a new object with the forced-update notice
};

class HomeRules {
public:
    static constexpr const char* kMusic = "menuTheme";
    static constexpr const char* kConfirmSound = "confirmMenu";
    static constexpr const char* kPlayScene = "Game";
    static constexpr const char* kModeSelectScene = "ModeSelect";
    static constexpr float kEnterWait = 1.0f;  // seconds between the tap and the load
    // The one graphics quality level this build has.
    static constexpr const char* kQualityLevel = "Default";

    explicit HomeRules(HomeOps ops) : ops_(std::move(ops)) {}

    void OnScreenStart();
    // The start button: false, doing nothing, while an earlier tap is still on its way.
    bool EnterGame();
    // After the wait: "Game" when the game-start count is exactly 1, else "ModeSelect". No
    // advert is asked for on this path.
    static std::string SceneToLoad();
    // The load did not happen: the start button works again.
    void EnterFailed() { entering_ = false; }
    bool entering() const { return entering_; }

private:
    HomeOps ops_;
    bool entering_ = false;
};
