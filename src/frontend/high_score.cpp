#include "frontend/high_score.h"

#include "core/player_data.h"
#include "core/string_utils.h"
#include "engine/ui/text.h"

void HighScore::RefreshInfo(std::string newId) {
    id = std::move(newId);
    eng::GameObject& self = gameObject();
    // The object's own text, else the first of its children's, hidden or not.
    eng::Text* text = self.GetComponentInChildren<eng::Text>(true);
    const int best = PlayerData::getHighScore(id);
    if (text) text->text = "Highscore: " + StringUtils::getNumberDot(best);
    self.SetActive(best > 0);
}

void HighScore::Start() { RefreshInfo(id); }
