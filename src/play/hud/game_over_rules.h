#pragma once
// The final game-over panel: the play's score, and its two ways on, each confirmed at once and
// taken a second later. No engine objects.
#include <functional>
#include <string>

struct GameOverOps {
    std::function<int()> score;     // the play's points
    std::function<void()> confirm;  // the panel's sound and look of a choice made
    std::function<void()> prepareReplay;  // starts loading the song again
    std::function<void()> replay;
    std::function<void()> home;
    std::function<void(float seconds, std::function<void()> then)> after;
};

class GameOverRules {
public:
    static constexpr float kLeaveDelay = 1.0f;

    explicit GameOverRules(GameOverOps ops) : ops_(std::move(ops)) {}

    // The score line, as the play stands when the panel shows.
    std::string ScoreLine() const;
    void PressReplay();
    void PressHome();

private:
    GameOverOps ops_;
};
