#pragma once
// What the loading screens show, apart from their pictures: the overlays' figure (a fake climb
// each frame until a caller reports real progress), a caller's words in its place, the time
// limit of a shown overlay; the boot screen's bar and its network notice.
#include <functional>
#include <string>
#include <string_view>

class LoadingProgress {
public:
    // `step`: the figure after one frame of the fake climb (FakeProgress::Tick in the game).
    explicit LoadingProgress(std::function<int(int)> step, float timeLimit = 0);

    int percent() const { return percent_; }
    bool customText() const { return custom_; }
    float timeLimit() const { return timeLimit_; }
    // The words on the screen and the bar's share (0..1). Both change only when the figure is
    // shown: a caller's words keep the bar where it was while the figure climbs behind them.
    const std::string& text() const { return text_; }
    float barShare() const { return barShare_; }

    // A new wait: the time limit counts again and the climb is fake again; the figure is kept.
    void Start();
    void Restart(int percent);  // the same, from `percent`
    // The time limit counts again and the figure is shown.
    void Reset();
    // One frame of `seconds`; true once, when the overlay has been shown past its time limit
    // (a limit of 0: none).
    bool Tick(float seconds);
    void ShowText(std::string_view words);
    void ShowProgress(float share, std::string_view words);
    void End() { percent_ = 100; }
    // The figure shown unless a caller's words are.
    void ShowFigure();

private:
    void ShowPercent();

    std::function<int(int)> step_;
    float timeLimit_ = 0;
    int percent_ = 0;
    bool custom_ = false;
    bool real_ = false;
    bool timedOut_ = false;
    float elapsed_ = 0;
    std::string text_;
    float barShare_ = 0;
};

struct LoadingScreenRules {
    static constexpr float kFillMinWidth = 76.86f;
    static constexpr float kFillMaxWidth = 634.32f;
    static constexpr float kNoticeAfter = 5.0f;  // seconds
    static constexpr const char* kNotice = "Bật mạng để tải bài hát mới...";

    static float BarWidth(float progress);
    // The text for a progress (0..1) after `elapsed` seconds, with the waiting time in ms.
    static std::string Text(float progress, float elapsed, int waitingMs);
};
