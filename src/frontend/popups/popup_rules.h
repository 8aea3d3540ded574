#pragma once
// The popups' rules. A popup is shown by moving it to its shown place and hidden by moving it to
// its hidden place (it stays switched on); ReShow passes through the hidden place for 0.2 s.
// The rate popup runs a short conversation that may lead to the store page; the exit popup
// asks before the game quits.
#include <functional>
#include <string>
#include <string_view>

class PopupRules {
public:
    static constexpr float kReShowSeconds = 0.2f;
    struct Place {
        float x = 0, y = 0;
    };
    Place hidePos, showPos;

    // Where the popup stands and whether its object is on.
    Place position() const { return position_; }
    bool active() const { return active_; }
    bool isShow() const { return isShown_; }

    void init() { isShown_ = false; }
    void showPopup();
    void hidePopup();
    void MoveGuiElement(float x, float y) { position_ = {x, y}; }
    void ReShow();
    void Update(float unscaledDt);  // the wait of ReShow
    // Starts switched off, where the template put it.
    void SetStart(float x, float y, bool on) {
        position_ = {x, y};
        active_ = on;
    }

private:
    Place position_;
    bool active_ = true;
    bool isShown_ = false;
    float reShowLeft_ = -1;
};

class RatePorts {
public:
    virtual ~RatePorts() = default;
    virtual int Rated() = 0;  // stored player_keys::kRated
    virtual void SetRated() = 0;
    virtual void OpenStorePage() = 0;
    virtual std::string ActiveSceneName() = 0;
    virtual bool IsAndroid() = 0;
    virtual void Quit() = 0;
    virtual int RandomBelow3() = 0;  // uniform 0..2
    virtual void Log(std::string_view text) = 0;
};

class RatePopupRules {
public:
    static constexpr const char* enjoy = "Bạn yêu quí có thích trò chơi này hay cần thêm bài hát không?";
    static constexpr const char* like = "Hãy bình luận trên trang ứng dụng giúp mình nhé?";
    static constexpr const char* dont_like = "Méo thích thì thôi :))";

    enum class Handler { None, ShowLike, NotRate, RateNow, RemindLater };
    struct Step {
        std::string status, yesLabel, noLabel;
        Handler yes = Handler::None, no = Handler::None;
    };

    PopupRules popup;

    explicit RatePopupRules(RatePorts& ports) : ports_(ports) {}

    // When the popup starts: init, then the first question.
    void Start();
    void ShowLikeQuestion();
    void ShowLike();
    void showUnlike();
    void NotRate();
    void RateNow();
    void RemindLater();
    void RandomShow();

    void PressYes() { Run(step_.yes); }
    void PressNo() { Run(step_.no); }
    const Step& step() const { return step_; }

private:
    void Run(Handler h);
    void Set(Step step, bool reShow);
    RatePorts& ports_;
    Step step_;
};

class ExitGameRules {
public:
    std::function<void()> quitGame;
    bool shown() const { return shown_; }
    void OnBack() { shown_ = true; }  // again while shown: still shown
    void Show() { shown_ = true; }
    void Hide() { shown_ = false; }
    void PressYes() {
        if (quitGame) quitGame();
    }
    void PressNo() { Hide(); }

private:
    bool shown_ = false;
};
