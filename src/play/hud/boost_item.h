#pragma once
// A boost for the next play, granted by a rewarded advert: more health, slower notes or
// faster notes. The button only sets the level controller's flag; the health bar and the note
// speed read the flags when a play starts.
#include <string>
#include <string_view>

#include "engine/object/game_object.h"
#include "engine/object/ref.h"
#include "engine/ui/text.h"

enum class BoostType { Health = 0, SpeedDown = 1, SpeedUp = 2 };

std::string_view BoostName(BoostType type);
// "x" and the boost's rate: "x2", "x0.8".
std::string BoostLabel(BoostType type);

class BoostItem : public eng::Component {
public:
    eng::Ref<eng::GameObject> gInUse;  // shown while the boost is on; may be absent
    eng::Ref<eng::Text> txtInfo;
    BoostType boostType = BoostType::Health;

    // The boost's flag in the level controller (false without one).
    bool BoostOn() const;
    // Asks for the advert, unless the boost is on already.
    void OnBtnClick();
    void OnBoostRewarded();
    void OnBoostAdFailed();

    void Start() override;
    // The mark follows the flag, which a play's end or another item may change.
    void LateUpdate() override;

private:
    void ShowMark();
    bool asking_ = false;  // an advert is on its way
};
