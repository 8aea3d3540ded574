#pragma once
// The revive offer over a lost play: it counts down when it shows and then asks for a rewarded
// advert. The reward revives the player; a failed or skipped advert, the skip button, no advert
// ready when it opens, or no outcome within the time limit end in the final game over. Each
// outcome is taken once. No engine objects.
#include <functional>
#include <memory>

struct ReviveOps {
    std::function<bool()> lost;  // a lost play that has not ended yet
    std::function<bool()> advertReady;
    // Shows the rewarded advert; `outcome` may be called more than once, the first call counts.
    std::function<void(std::function<void(bool revived)> outcome)> advert;
    // Once the advert has had its time (ReviveRules::kAdvertTimeLimit) and no outcome `settled`
    // it, calls `giveUp`.
    std::function<void(std::function<bool()> settled, std::function<void()> giveUp)> giveUpLater;
    std::function<void()> revive;    // the play goes on, its points counted
    std::function<void()> gameOver;  // the final game over
    std::function<void()> endLoading;
};

class ReviveRules {
public:
    static constexpr int kCountSeconds = 3;
    static constexpr float kAdvertTimeLimit = 30.0f;

    explicit ReviveRules(ReviveOps ops);

    // The offer shows. True when its count is to run (over a lost play with an advert ready).
    bool Open();
    // The skip button: the final game over at once.
    void Skip();
    void CountEnded();

    // Hidden once the offer is decided.
    bool shown() const { return !state_->decided; }
    bool waitingForAdvert() const { return state_->waiting; }

private:
    struct State {
        ReviveOps ops;
        bool decided = false;  // skipped or counted out, since the offer last opened
        bool waiting = false;  // for the advert's outcome
    };
    void AskForAdvert();
    std::shared_ptr<State> state_;
};
