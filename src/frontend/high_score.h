#pragma once
// The menus' high-score label: "Highscore: " and the stored high score of a key, hidden while
// there is none.
#include <string>

#include "engine/object/game_object.h"

class HighScore : public eng::Component {
public:
    std::string id;  // a song id, or "week-" + a week number

    void RefreshInfo(std::string newId);
    void Start() override;
};
