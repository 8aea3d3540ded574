#include "play/stage/play_view.h"

#include <algorithm>
#include <cmath>

#include "catalogue/level_controller.h"
#include "core/game_constants.h"
#include "core/string_utils.h"
#include "engine/input/input.h"
#include "play/notes/lane_keys.h"
#include "engine/object/scene.h"
#include "engine/base/log.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/time/time.h"
#include "play/notes/box_base.h"
#include "play/session/play_failure.h"
#include "play/session/game_controller.h"
#include "play/hud/game_ui.h"
#include "play/hud/health_bar.h"
#include "play/stage/play_art.h"
#include "play/session/play_scene.h"
#include "play/rules/int_math.h"
#include "play/notes/text_score_bonus_effect.h"
#include "play/notes/touch_effect.h"

namespace {

using eng::Color;
using eng::Vec2;
using eng::Vec3;

// Draw order of the world: backdrop, lane strips, then the tap area and notes in their look's
// order.
enum Order { kBackdrop = -100, kStrip = -50 };

// A lane's strip is as wide as the lanes are apart, so that they meet; it rises from just
// under the receptors to above the screen's top.
constexpr float kLaneWidth = 1.6f;
constexpr float kStripBelowLine = 0.85f;
constexpr float kStripHeight = 11.0f;
// Half a lane: a finger further than this from every lane lights none.
constexpr float kLaneReach = 0.8f;

eng::SpriteRenderer* Sprite(eng::GameObject* g, const PlayArt::SpritePtr& s, Vec2 size, int order,
                            Color color = {1, 1, 1, 1}) {
    auto* sr = g->AddComponent<eng::SpriteRenderer>();
    sr->sprite = s;
    sr->size = size;
    sr->sortingOrder = order;
    sr->color = color;
    return sr;
}

eng::RectTransform* Rect(eng::GameObject* g, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot, Vec2 pos,
                         Vec2 size) {
    auto* rt = g->AddComponent<eng::RectTransform>();
    rt->anchorMin = anchorMin;
    rt->anchorMax = anchorMax;
    rt->pivot = pivot;
    rt->anchoredPosition = {pos.x, pos.y, 0};
    rt->sizeDelta = size;
    return rt;
}

eng::Text* Label(eng::GameObject* g, int size, eng::TextAnchor align, bool bold, int outline) {
    auto* t = g->AddComponent<eng::Text>();
    t->fontSize = size;
    t->alignment = align;
    t->bold = bold;
    t->outline = outline;
    t->outlineColor = {0.02f, 0.02f, 0.06f, 0.9f};
    return t;
}

// The scene's own note and tap-area templates, dressed in a look.
eng::Prefab Dressed(eng::Prefab make, const NoteLook& look, bool isLong) {
    return [make, look, isLong](eng::GameObject* parent) -> eng::GameObject* {
        eng::GameObject* g = make ? make(parent) : nullptr;
        if (BoxBase* box = g ? g->GetComponent<BoxBase>() : nullptr) look.Dress(*box, isLong);
        return g;
    };
}

eng::Prefab DressedTapArea(eng::Prefab make, const NoteLook& look) {
    return [make, look](eng::GameObject* parent) -> eng::GameObject* {
        eng::GameObject* tap = make ? make(parent) : nullptr;
        if (tap) look.DressTapArea(*tap);
        return tap;
    };
}

Color WordColor(HitState s) {
    switch (s) {
        case HitState::PERFECT:
            return {1.0f, 0.86f, 0.3f, 1};
        case HitState::GOOD:
            return {0.45f, 0.95f, 0.5f, 1};
        case HitState::COOL:
            return {0.4f, 0.85f, 1.0f, 1};
        case HitState::BAD:
            return {0.9f, 0.5f, 0.5f, 1};
    }
    return {1, 1, 1, 1};
}

}  // namespace

// ---- The view ----

void PlayView::Start() {
    // Outside play a lane key is only a key: it presses nothing at the judge line, where the
    // result's buttons sit, and the arrows move the focus of the screen shown.
    LaneKeys::SetAnchorProvider([self = Self<PlayView>()](int lane) -> std::optional<Vec2> {
        const PlayView* v = self.Get();
        const GameController* gc = v ? v->controller.Get() : nullptr;
        if (!gc || !gc->TakesLaneKeys()) return std::nullopt;
        return v->LaneAnchorOnScreen(lane);
    });
}

void PlayView::OnDestroy() {
    LaneKeys::ClearAnchorProvider();
}

std::optional<Vec2> PlayView::LaneAnchorOnScreen(int lane) const {
    GameController* gc = controller.Get();
    if (!gc || lane < 0 || lane >= kLanes) return std::nullopt;
    eng::Camera* cam = gc->mainCamera.Get();
    eng::GameObject* tap = gc->tTapArea.Get();
    if (!cam || !tap) return std::nullopt;
    Vec3 at{0, tap->transform().position().y, 0};
    const auto& kids = tap->children();
    if (static_cast<size_t>(lane) < kids.size() &&
        kids[static_cast<size_t>(lane)]->name() == "lane")
        at.x = kids[static_cast<size_t>(lane)]->transform().position().x;
    else if (static_cast<size_t>(lane) < gc->defaulBoxPos.size() && gc->defaulBoxPos[lane])
        at.x = gc->defaulBoxPos[lane]->transform().position().x;
    else
        return std::nullopt;
    return cam->WorldToScreenPoint(at);
}

void PlayView::LateUpdate() {
    if (!controller) return;
    FitBackdrop();
    SyncHealth();
    SyncPopup();
    SyncLanes();
    SyncResult();
}

void PlayView::FitBackdrop() {
    eng::SpriteRenderer* b = backdrop.Get();
    eng::Camera* cam = controller->mainCamera.Get();
    if (!b || !cam) return;
    const float h = cam->orthographicSize * 2.0f;
    b->size = {h * cam->aspect() + 0.5f, h + 0.5f};
}

void PlayView::SyncHealth() {
    HealthBar* bar = controller->healthBar.Get();
    if (!bar) return;
    if (eng::Image* fill = healthFill.Get()) fill->fillAmount = bar->fillAmount;
    if (eng::RectTransform* knob = healthKnob.Get())
        knob->anchorMin.x = knob->anchorMax.x = eng::Clamp01(1.0f - bar->iconSliderValue);
    if (eng::Text* t = healthText.Get(); t && bar->health() != shownHealth_) {
        shownHealth_ = bar->health();
        t->text = bar->txtHealth.empty() ? StringUtils::ToText(bar->health()) : bar->txtHealth;
    }
}

void PlayView::SyncPopup() {
    eng::GameObject* root = popup.Get();
    TextScoreBonusEffect* fx = controller->judging.textScoreBonusEffect.Get();
    if (!root) return;
    if (!notes_.Active())
        notes_ = controller->field().onNote.Connect([this](const NoteEvent& e) {
            if (e.kind == NoteEvent::Kind::Miss) missAge_ = 0.0f;
            if (e.kind == NoteEvent::Kind::Hit && e.judged) missAge_ = -1.0f;
        });
    if (missAge_ >= 0.0f && ShowMiss(*root)) return;
    eng::GameObject* word = fx ? fx->ShownWord() : nullptr;
    root->SetActive(word != nullptr);
    if (!word) return;
    HitState state = HitState::BAD;
    if (word == fx->gTextPerfect.Get())
        state = HitState::PERFECT;
    else if (word == fx->gTextGood.Get())
        state = HitState::GOOD;
    else if (word == fx->gTextCool.Get())
        state = HitState::COOL;
    Color c = WordColor(state);
    c.a = eng::Clamp01(fx->mainTextColor.a);
    static const char* words[] = {"PERFECT", "GOOD", "COOL", "BAD"};
    if (eng::Text* t = judgementText.Get()) {
        t->text = words[static_cast<int>(state)];
        t->color = c;
    }
    if (eng::Text* t = comboText.Get()) {
        if (t->text != fx->mainTextValue) t->text = fx->mainTextValue;
        t->color = {1, 1, 1, c.a};
    }
    if (eng::GameObject* mt = fx->mainText.Get()) {
        const Vec3 s = mt->transform().localScale();
        root->transform().SetLocalScale({s.x, s.y, 1});
    }
}

// A miss pops up as a judgement of its own, until a later judgement takes its place.
bool PlayView::ShowMiss(eng::GameObject& root) {
    constexpr float kPop = 0.1f, kHold = 0.6f, kFade = 0.4f;
    missAge_ += eng::Time::deltaTime();
    if (missAge_ > kPop + kHold + kFade) {
        missAge_ = -1.0f;
        return false;
    }
    root.SetActive(true);
    const float alpha = missAge_ < kPop + kHold ? 1.0f : 1.0f - (missAge_ - kPop - kHold) / kFade;
    if (eng::Text* t = judgementText.Get()) {
        t->text = "MISS";
        t->color = {1.0f, 0.32f, 0.36f, eng::Clamp01(alpha)};
    }
    if (eng::Text* t = comboText.Get()) t->text.clear();
    const float s = missAge_ < kPop ? eng::Lerp(1.35f, 1.0f, missAge_ / kPop) : 1.0f;
    root.transform().SetLocalScale({s, s, 1});
    return true;
}

const NoteLook& PlayView::look() const {
    const NoteLookData* own = tapLook_.Get();
    return own ? own->look : defaultLook;
}

void PlayView::FindLaneParts(eng::GameObject& tap) {
    // A theme's tap area comes in its own look; dressed once, when it first shows.
    NoteLookData* own = tap.GetComponent<NoteLookData>();
    tapLook_ = own ? own->Self<NoteLookData>() : eng::Ref<NoteLookData>();
    look().DressTapArea(tap);
    const float bottom = tap.transform().position().y - kStripBelowLine;
    for (int lane = 0; lane < kLanes; ++lane)
        if (eng::SpriteRenderer* strip = laneStrips[static_cast<size_t>(lane)].Get()) {
            strip->color = look().LaneColour(lane);
            strip->color.a = 0.2f;
            eng::Transform& t = strip->gameObject().transform();
            t.SetPosition({t.position().x, bottom, 0});
        }
    const auto& kids = tap.children();
    lanesOf_ = tap.Self();
    lanesChildren_ = kids.size();
    laneCount_ = static_cast<int>(std::min(kids.size(), static_cast<size_t>(kLanes)));
    for (int lane = 0; lane < kLanes; ++lane) {
        LanePart& part = lanes_[static_cast<size_t>(lane)];
        part = {};
        if (lane >= laneCount_) continue;
        eng::GameObject* anchor = kids[static_cast<size_t>(lane)];
        part.anchor = anchor->Self();
        if (auto* effect = anchor->GetComponent<LaneTouchEffect>())
            part.effect = effect->Self<LaneTouchEffect>();
        if (eng::GameObject* g = anchor->FindChild("glow"))
            if (auto* sr = g->GetComponent<eng::SpriteRenderer>())
                part.glow = sr->Self<eng::SpriteRenderer>();
        if (auto* receptor = anchor->GetComponent<eng::SpriteRenderer>())
            part.receptor = receptor->Self<eng::SpriteRenderer>();
    }
}

void PlayView::SyncLanes() {
    GameController* gc = controller.Get();
    eng::GameObject* tap = gc->tTapArea.Get();
    eng::Camera* cam = gc->mainCamera.Get();
    if (!tap || !cam) return;
    // Looked up again only for a new tap area, or when lanes were added to one (the controller
    // makes lane effects under a tap area that has none).
    if (tap != lanesOf_.Get() || tap->children().size() != lanesChildren_) FindLaneParts(*tap);
    // Lanes with a finger on them, wherever the finger is along the lane.
    std::array<bool, kLanes> pressed{};
    for (int i = 0; i < eng::Input::touchCount(); ++i) {
        const eng::Touch touch = eng::Input::GetTouch(i);
        if (touch.phase == eng::TouchPhase::Ended || touch.phase == eng::TouchPhase::Cancelled)
            continue;
        const float x = cam->ScreenToWorldPoint(touch.position).x;
        for (int lane = 0; lane < laneCount_; ++lane)
            if (eng::GameObject* anchor = lanes_[static_cast<size_t>(lane)].anchor.Get())
                if (std::fabs(anchor->transform().position().x - x) < kLaneReach)
                    pressed[lane] = true;
    }
    const float dt = eng::Time::unscaledDeltaTime();
    for (int lane = 0; lane < laneCount_; ++lane) {
        const LanePart& part = lanes_[static_cast<size_t>(lane)];
        eng::GameObject* anchor = part.anchor.Get();
        if (!anchor) continue;
        LaneTouchEffect* effect = part.effect.Get();
        // A hit flashes the lane; a held long note keeps it lit.
        if (effect && effect->playCount != lanePlays_[lane]) {
            lanePlays_[lane] = effect->playCount;
            laneFlash_[lane] = 1.0f;
        }
        laneFlash_[lane] = std::max(0.0f, laneFlash_[lane] - dt * 5.0f);
        float glow = laneFlash_[lane];
        if (effect && effect->isLoop && effect->playing) glow = std::max(glow, 0.8f);
        if (eng::SpriteRenderer* sr = part.glow.Get()) sr->color.a = glow;
        if (eng::SpriteRenderer* receptor = part.receptor.Get()) {
            const float k = pressed[lane] ? 1.0f : 0.0f;
            const Color lc = look().LaneColour(lane);
            receptor->color = {eng::Lerp(1.0f, 0.6f + lc.r * 0.6f, k),
                               eng::Lerp(1.0f, 0.6f + lc.g * 0.6f, k),
                               eng::Lerp(1.0f, 0.6f + lc.b * 0.6f, k), 1};
            anchor->transform().SetLocalScale(pressed[lane] ? Vec3{0.92f, 0.92f, 1}
                                                            : Vec3{1, 1, 1});
        }
    }
}

namespace {
// Lines of at most `width` bytes for the panel: broken at spaces, and inside a long path
// after a slash.
std::string Wrapped(std::string_view text, std::size_t width) {
    std::string out, line;
    auto flush = [&] {
        if (!out.empty()) out += '\n';
        out += line;
        line.clear();
    };
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find(' ', start);
        std::string_view word = text.substr(start, end == std::string_view::npos ? end : end - start);
        start = end == std::string_view::npos ? text.size() : end + 1;
        while (word.size() > width) {
            std::size_t cut = word.rfind('/', width - 1);
            cut = cut == std::string_view::npos || cut == 0 ? width : cut + 1;
            if (!line.empty()) flush();
            line = word.substr(0, cut);
            flush();
            word.remove_prefix(cut);
        }
        if (!line.empty() && line.size() + 1 + word.size() > width) flush();
        if (!line.empty()) line += ' ';
        line += word;
    }
    if (!line.empty()) flush();
    return out;
}
}  // namespace

void PlayView::SyncResult() {
    eng::GameObject* panel = resultPanel.Get();
    if (!panel) return;
    if (const std::optional<std::string> failure = SongPlayFailure(controller.Get())) {
        panel->SetActive(true);
        const std::string line = "CANNOT PLAY THIS SONG\n\n" + Wrapped(*failure, 24);
        if (eng::Text* t = resultText.Get(); t && t->text != line) t->text = line;
        return;
    }
    panel->SetActive(false);
}

// ---- Building the view ----

void AttachPlayView(GameController& play) {
    GameController* gc = &play;
    const PlayArt& art = PlayArt::Get();
    eng::GameObject* root = eng::CreateObject("PlayView");
    PlayView* view = root->AddComponent<PlayView>();
    view->controller = gc->Self<GameController>();
    std::string why;
    if (!NoteLook::OfTheme(kDefaultNoteTheme, &view->defaultLook, &why))
        eng::LogError("The notes have no look: " + why);
    gc->boxSquarePrefab = Dressed(gc->boxSquarePrefab, view->defaultLook, false);
    gc->boxSquareLongPrefab = Dressed(gc->boxSquareLongPrefab, view->defaultLook, true);
    gc->gDefaultTapArea = DressedTapArea(gc->gDefaultTapArea, view->defaultLook);

    // The backdrop goes with the camera; the lane strips stand under the lane anchors.
    if (eng::Camera* cam = gc->mainCamera.Get()) {
        eng::GameObject* b = eng::CreateObject("Backdrop", &cam->gameObject());
        b->transform().SetLocalPosition({0, 0, 10});
        view->backdrop = Sprite(b, art.backdrop, {8, 12}, kBackdrop)->Self<eng::SpriteRenderer>();
    }
    eng::GameObject* strips = eng::CreateObject("LaneStrips", root);
    for (int lane = 0; lane < PlayView::kLanes && lane < static_cast<int>(gc->defaulBoxPos.size());
         ++lane) {
        eng::GameObject* anchor = gc->defaulBoxPos[static_cast<size_t>(lane)].Get();
        if (!anchor) continue;
        eng::GameObject* s = eng::CreateObject("strip", strips);
        s->transform().SetPosition({anchor->transform().position().x, 0, 0});
        eng::SpriteRenderer* sr = Sprite(s, art.laneStrip, {kLaneWidth, kStripHeight}, kStrip);
        sr->pivot = {0.5f, 0};  // placed by its foot under the receptors
        view->laneStrips[static_cast<size_t>(lane)] = sr->Self<eng::SpriteRenderer>();
    }

    // The HUD: laid out for a 540 × 960 screen, scaled with the window.
    eng::Canvas* canvas = eng::CreateObject("HUD", root)->AddComponent<eng::Canvas>();
    canvas->referenceResolution = {540, 960};
    canvas->matchWidthOrHeight = 0.5f;
    eng::GameObject* hud = &canvas->gameObject();

    eng::GameObject* bar = eng::CreateObject("HealthBar", hud);
    Rect(bar, {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 44}, {380, 26});
    bar->AddComponent<eng::Image>()->sprite = art.barFrame;
    eng::GameObject* mine = eng::CreateObject("Player", bar);
    Rect(mine, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-8, -8});
    mine->AddComponent<eng::Image>()->color = {0.25f, 0.85f, 0.4f, 1};
    eng::GameObject* theirs = eng::CreateObject("Opponent", bar);
    Rect(theirs, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-8, -8});
    auto* fill = theirs->AddComponent<eng::Image>();
    fill->color = {0.9f, 0.25f, 0.35f, 1};
    fill->type = eng::ImageType::Filled;
    fill->fillAmount = 0.5f;
    view->healthFill = fill->Self<eng::Image>();
    eng::GameObject* knob = eng::CreateObject("Knob", theirs);
    view->healthKnob = Rect(knob, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {6, 30})
                           ->Self<eng::RectTransform>();
    knob->AddComponent<eng::Image>()->color = {1, 1, 1, 0.95f};
    // The singers' icons ride the knob, each on its own side of the bar; the bar picks their
    // pictures (a losing singer shows its lost face).
    if (HealthBar* health = gc->healthBar.Get()) {
        auto icon = [&](const char* name, float side) {
            eng::GameObject* g = eng::CreateObject(name, knob);
            Rect(g, {0.5f, 0.5f}, {0.5f, 0.5f}, {side > 0 ? 0.0f : 1.0f, 0.5f}, {side * 4, 0}, {72, 72});
            auto* img = g->AddComponent<eng::Image>();
            return img->Self<eng::Image>();
        };
        health->opIcon = icon("OpponentIcon", -1);
        health->myIcon = icon("PlayerIcon", 1);
    }
    eng::GameObject* number = eng::CreateObject("HealthNumber", bar);
    Rect(number, {1, 0.5f}, {1, 0.5f}, {0, 0.5f}, {10, 0}, {60, 30});
    view->healthText = Label(number, 18, eng::TextAnchor::MiddleLeft, true, 2)->Self<eng::Text>();
    // Shown with the rest of the play HUD: not over a cut-scene or the result.
    if (GameUI* ui = gc->gameUI.Get()) ui->listStartGame.push_back(bar->Self());

    eng::GameObject* pop = eng::CreateObject("Judgement", hud);
    // Under the receptors, above the health bar: by the lanes, clear of the singers.
    Rect(pop, {0.5f, 0}, {0.5f, 0}, {0.5f, 0.5f}, {0, 135}, {420, 110});
    eng::GameObject* word = eng::CreateObject("Word", pop);
    Rect(word, {0, 0.45f}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    view->judgementText =
        Label(word, 46, eng::TextAnchor::MiddleCenter, true, 3)->Self<eng::Text>();
    eng::GameObject* combo = eng::CreateObject("Combo", pop);
    Rect(combo, {0, 0}, {1, 0.45f}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    view->comboText = Label(combo, 26, eng::TextAnchor::MiddleCenter, true, 2)->Self<eng::Text>();
    pop->SetActive(false);
    view->popup = pop->Self();

    eng::GameObject* result = eng::CreateObject("Result", hud);
    Rect(result, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 40}, {400, 330});
    result->AddComponent<eng::Image>()->color = {0.04f, 0.03f, 0.1f, 0.85f};
    eng::GameObject* resultLabel = eng::CreateObject("Text", result);
    Rect(resultLabel, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-30, -30});
    view->resultText =
        Label(resultLabel, 26, eng::TextAnchor::MiddleCenter, true, 2)->Self<eng::Text>();
    result->SetActive(false);
    view->resultPanel = result->Self();
}

void RegisterPlaySceneWithView() {
    RegisterPlayReaders();
    eng::SceneManager::RegisterScene(kPlaySceneName, [](eng::Scene&) {
        AttachPlayView(BuildPlayScene());
    });
}
