// What a judgement shows and plays: the popup, the bursts from their pool, the lane effects
// under the tap area, and the miss sounds through the sound manager.
#include "play/session/hit_effects.h"

#include <vector>

#include "audio/sound_manager.h"
#include "engine/base/random.h"
#include "play/notes/text_score_bonus_effect.h"
#include "play/notes/touch_effect.h"
#include "play/session/game_controller.h"

namespace {

constexpr float kLaneDip = -0.18f;  // how far a touched lane's image sinks

}  // namespace

void HitEffects::PlayMissSound() {
    // Through the sound manager, so the sound-effects switch silences it.
    const int variant = eng::GlobalRandom().Range(1, 4);
    AudioManager2::Instance()->PlaySFX(JudgeRules::MissSoundName(variant), SoundKeys::SFXFolder,
                                       0.1f);
}

// Looked up on first use and then kept in `judging`; the search and the creation run again only
// when that handle comes back empty. OnNoteEvent uses the result without a null check, so this has
// to end in a popup, created on the controller's own object if none is found.
TextScoreBonusEffect* HitEffects::Popup() {
    if (TextScoreBonusEffect* p = play_.judging.textScoreBonusEffect.Get()) return p;
    TextScoreBonusEffect* p = eng::FindFirstObjectByType<TextScoreBonusEffect>(true);
    if (!p) p = TextScoreBonusEffect::Create(&play_.gameObject());
    play_.judging.textScoreBonusEffect = p->Self<TextScoreBonusEffect>();
    return p;
}

namespace {

// A burst particle from its template (a bare object without one), tracked by the pool.
eng::GameObject* MakeTouchEffect(ObjectPool& pool, const eng::Prefab& prefab) {
    eng::GameObject* g = prefab ? prefab(nullptr) : nullptr;
    if (!g) g = eng::CreateObject("TouchEffect");
    if (!g->GetComponent<TouchEffect>()) g->AddComponent<TouchEffect>();
    pool.Track(g);
    return g;
}

}  // namespace

// When the pool has no free burst, a new one is made and tracked, so a hit beyond the prepared
// number still gets its burst.
void HitEffects::addTouchEffect(eng::Vec3 position, int lane) {
    eng::GameObject* g = play_.touchEffectPool.Get();
    if (!g) g = MakeTouchEffect(play_.touchEffectPool, play_.judging.touchEffectPrefab);
    TouchEffect* effect = g->GetComponent<TouchEffect>();
    if (!effect) effect = g->AddComponent<TouchEffect>();
    // A reused burst may still carry the place and colour of its last hit, so both are set before
    // Play.
    g->transform().SetPosition(position);
    effect->SetColorId(lane);
    effect->Play();
    effect->FreeLater(play_.touchEffectPool, play_);
}

// Free and active bursts both count as present, so a repeated call makes only the shortfall: with
// 3 tracked and 5 wanted, it makes 2.
void HitEffects::PrepareHitEffects(size_t burstsAtOnce) {
    Popup();
    // Called only to fill the lane effect list before the first hit; the result is not needed.
    LaneEffect(0);
    std::vector<eng::GameObject*> made;
    const size_t have = play_.touchEffectPool.freeObjects().size() + play_.touchEffectPool.activeObjects().size();
    for (size_t i = have; i < burstsAtOnce; ++i)
        made.push_back(MakeTouchEffect(play_.touchEffectPool, play_.judging.touchEffectPrefab));
    for (eng::GameObject* g : made) play_.touchEffectPool.ReleaseSetActive(g, false);
}

// The list is filled on first use and its index is the lane. Without a tap area nothing is stored,
// so the next call tries again.
LaneTouchEffect* HitEffects::LaneEffect(int lane) {
    if (play_.judging.listTouchEffect.empty()) {
        eng::GameObject* area = play_.tTapArea.Get();
        if (!area) return nullptr;
        for (LaneTouchEffect* e : area->GetComponentsInChildren<LaneTouchEffect>(true))
            play_.judging.listTouchEffect.push_back(e->Self<LaneTouchEffect>());
        // A tap area without its effects gets one under each lane anchor.
        if (play_.judging.listTouchEffect.empty()) {
            for (const auto& anchor : play_.defaulBoxPos) {
                // Made even for an anchor that is gone, since skipping one would shift every later
                // lane's index.
                eng::GameObject* g = eng::CreateObject("TouchEffect", area);
                if (eng::GameObject* a = anchor.Get()) {
                    const eng::Vec3 local =
                        area->transform().InverseTransformPoint(a->transform().position());
                    g->transform().SetLocalPosition({local.x, 0.0f, 0.0f});
                }
                play_.judging.listTouchEffect.push_back(
                    g->AddComponent<LaneTouchEffect>()->Self<LaneTouchEffect>());
            }
        }
    }
    // With four effects, lanes -1 and 4 both give null, and the callers then show nothing.
    if (lane < 0 || lane >= static_cast<int>(play_.judging.listTouchEffect.size())) return nullptr;
    return play_.judging.listTouchEffect[static_cast<size_t>(lane)].Get();
}

void HitEffects::PlayTouchAnim(int lane) {
    LaneTouchEffect* e = LaneEffect(lane);
    if (!e) return;
    // Taps and holds share one effect per lane, so a flag left true by a hold must be cleared
    // before Play.
    e->isLoop = false;
    e->Play();
    e->Dip(kLaneDip, true);
}

void HitEffects::StartLoopTouchAnim(int lane) {
    LaneTouchEffect* e = LaneEffect(lane);
    if (!e) return;
    e->isLoop = true;
    e->Play();
    e->Dip(kLaneDip, false);
}

// Ends what StartLoopTouchAnim began and brings the lane's dip back to 0. OnNoteEvent calls it for
// any long note's end, including an opponent's, for which no loop was started.
void HitEffects::StopLoopTouchAnime(int lane) {
    LaneTouchEffect* e = LaneEffect(lane);
    if (!e) return;
    e->Stop();
    e->Dip(0.0f, false);
}
