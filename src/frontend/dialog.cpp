#include "frontend/dialog.h"

#include <utility>

#include <cmath>

#include "audio/sound_clips.h"
#include "audio/sound_manager.h"
#include "engine/base/random.h"
#include "catalogue/level_controller.h"
#include "engine/resources/resources.h"
#include "engine/render/render_readers.h"
#include "engine/template/template.h"
#include "engine/time/time.h"
#include "engine/ui/build.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/image_animate.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/text.h"
#include "engine/ui/text_metrics.h"
#include "engine/ui/ui_art.h"
#include "play/cutscenes/cut_scene_components.h"

namespace {

DialogueVoice VoiceOf(const eng::AudioClipPtr& clip, std::string name) {
    if (!clip) return {};
    return {std::move(name), clip->length()};
}

float VisibleWidth(std::string_view raw, int fontSize) {
    std::string visible;
    eng::StripRichText(raw, visible);
    return eng::TextMetrics().LineWidth(visible, fontSize, false);
}

// The panel's lower edge, in canvas units from the bottom: above the play screen's skip button.
constexpr float kPanelY = 160.0f;
constexpr float kPanelW = 510.0f, kPanelH = 210.0f;
// The portrait inside the panel, on the speaker's side, and the text's margins beside it.
constexpr float kPortrait = 150.0f, kPortraitInset = 16.0f;
constexpr float kTextNear = kPortraitInset + kPortrait + 14.0f, kTextFar = 26.0f;

// The panel takes the taps for its box: pointers find their handler below the canvas only.
class PanelTap : public eng::Component, public eng::IPointerHandler {
public:
    eng::Ref<Dialog> box;
    void OnPointerClick(const eng::PointerEvent& e) override {
        if (Dialog* d = box.Get()) d->OnPointerClick(e);
    }
};

}  // namespace

std::string WrapDialogueText(std::string text, float maxWidth, int fontSize) {
    if (maxWidth <= 0.0f) return text;
    size_t lineStart = 0;
    size_t lastSpace = std::string::npos;
    for (size_t i = 0; i <= text.size(); ++i) {
        const bool end = i == text.size();
        if (!end && text[i] == '\n') {
            lineStart = i + 1;
            lastSpace = std::string::npos;
            continue;
        }
        if (!end && text[i] != ' ') continue;
        // A word ends at i: break before it when the line no longer fits.
        if (lastSpace != std::string::npos &&
            VisibleWidth(std::string_view(text).substr(lineStart, i - lineStart), fontSize) > maxWidth) {
            text[lastSpace] = '\n';
            lineStart = lastSpace + 1;
        }
        lastSpace = end ? lastSpace : i;
    }
    return text;
}

void Dialog::Awake() {
    runner_ = std::make_unique<DialogueRunner>(
        *this, static_cast<const void*>(this),
        [](const std::string& path) -> std::optional<std::string> {
            eng::TextResource r = eng::LoadText(path);
            if (r.status != eng::ResourceStatus::Ok) return std::nullopt;
            return std::move(r.text);
        },
        [](int count) { return eng::GlobalRandom().Range(0, count); });
}

void Dialog::Load(std::string_view path, std::function<void()> onDone) {
    DialogueRunner::Settings& s = runner_->settings;
    s.dialogTextId = dialogTextId;
    s.presetText = dialogTextAsset;
    s.isRandomText = isRandomText;
    s.isUseCustomCharacter = isUseCustomCharacter;
    s.customPortraits.clear();
    for (const auto& p : listCustomPlayer) s.customPortraits.push_back(p ? p->name() : std::string());
    s.myPlayerSound = VoiceOf(myPlayerSound, "my");
    s.opPlayerSound = VoiceOf(opPlayerSound, "op");
    if (!fallbackSound_) fallbackSound_ = LoadSoundClip(kBuiltinSoundFolder, kFallbackVoice);
    s.fallbackSound = VoiceOf(fallbackSound_, std::string(kFallbackVoice));
    runner_->Load(path, std::move(onDone));
}

void Dialog::Skip() { runner_->Skip(); }
void Dialog::CloseDialog() { runner_->Close(); }

void Dialog::OnDisable() {
    // During destruction the scene is going: the caller is not called back.
    if (runner_) runner_->Close(!destroyed());
}

void Dialog::OnDestroy() {
    if (runner_) runner_->Close(false);
}

void Dialog::OnPointerClick(const eng::PointerEvent&) {
    Skip();
    if (AudioManager2* sound = AudioManager2::Instance()) sound->PlaySFX("clickText", "", -1.0f);
}

void Dialog::SetBoxActive(bool on) {
    if (gameObject().activeSelf() != on) gameObject().SetActive(on);
}

void Dialog::SetText(const std::string& typed) {
    eng::Text* label = dialogText.Get();
    if (!label) return;
    if (typed.empty()) {
        if (eng::GameObject* mark = continueMark.Get()) mark->SetActive(false);
        const auto& line = runner_->current();
        fullLine_ = WrapDialogueText(line ? line->text : std::string(), textWidth, label->fontSize);
    }
    // The typed text is a prefix of the line (and a closing tag): the breaks fall on its spaces.
    std::string shown = typed;
    for (size_t i = 0; i < shown.size() && i < fullLine_.size(); ++i)
        if (fullLine_[i] == '\n' && shown[i] == ' ') shown[i] = '\n';
    label->text = std::move(shown);
}

eng::GameObject* Dialog::PortraitObject(DialoguePortrait p) const {
    switch (p.kind) {
    case DialoguePortrait::Kind::My: return myPlayer.Get();
    case DialoguePortrait::Kind::Op: return opPlayer.Get();
    case DialoguePortrait::Kind::Custom:
        return p.index >= 0 && p.index < static_cast<int>(listCustomPlayer.size())
                   ? listCustomPlayer[static_cast<size_t>(p.index)].Get()
                   : nullptr;
    }
    return nullptr;
}

void Dialog::ShowPortrait(DialoguePortrait p, bool on) {
    if (eng::GameObject* g = PortraitObject(p)) g->SetActive(on);
    if (on) FaceSpeaker(p.kind == DialoguePortrait::Kind::My);
}

void Dialog::FaceSpeaker(bool player) {
    if (eng::Text* t = dialogText.Get())
        if (auto* rt = t->gameObject().GetComponent<eng::RectTransform>()) {
            const float left = player ? kTextFar : kTextNear, right = player ? kTextNear : kTextFar;
            rt->anchoredPosition = {(left - right) / 2, -4, 0};
            rt->sizeDelta = {-(left + right), -52};
        }
    eng::GameObject* plate = namePlate.Get();
    if (!plate) return;
    if (auto* rt = plate->GetComponent<eng::RectTransform>()) {
        rt->anchorMin = rt->anchorMax = {player ? 1.0f : 0.0f, 1};
        rt->pivot = {player ? 1.0f : 0.0f, 0.5f};
        rt->anchoredPosition = {player ? -24.0f : 24.0f, 0, 0};
    }
    std::string name = player ? myName : opName;
    if (!player && name.empty() && LevelController::ins)
        if (const auto song = LevelController::ins->GetCurrentSong()) name = song->singer;
    if (eng::Text* t = nameText.Get()) t->text = name;
    plate->SetActive(!name.empty());
}

void Dialog::LateUpdate() {
    // The continue mark bobs while it waits.
    eng::GameObject* mark = continueMark.Get();
    if (!mark || !mark->activeSelf()) return;
    if (auto* rt = mark->GetComponent<eng::RectTransform>())
        rt->anchoredPosition.y = 10.0f + 4.0f * std::sin(markClock_ += eng::Time::unscaledDeltaTime() * 6.0f);
}

void Dialog::AnimatePortrait(DialoguePortrait p, bool playing) {
    // A line that has finished typing waits for the tap the mark asks for.
    if (eng::GameObject* mark = continueMark.Get()) mark->SetActive(!playing);
    eng::GameObject* g = PortraitObject(p);
    eng::ImageAnimate* anim = g ? g->GetComponentInChildren<eng::ImageAnimate>(true) : nullptr;
    if (!anim) return;
    if (playing)
        anim->Play();
    else
        anim->Stop();
}

void Dialog::PlayVoice(const DialogueVoice& voice) {
    AudioManager2* sound = AudioManager2::Instance();
    if (!sound) return;
    const eng::AudioClipPtr& clip = voice.name == "my"   ? myPlayerSound
                                    : voice.name == "op" ? opPlayerSound
                                                         : fallbackSound_;
    if (clip) sound->PlaySFX(clip, "");
}

Dialog* Dialog::Make(eng::GameObject* parent, std::string name, const Look& look) {
    return Build(*eng::CreateObject(std::move(name), parent), look);
}

Dialog* Dialog::Build(eng::GameObject& box, const Look& look) {
    namespace ui = eng::ui;
    eng::GameObject* root = &box;
    // Hidden before anything is added: the box opens when it is loaded.
    root->SetActive(false);
    eng::Canvas* canvas = eng::CreateObject("Canvas", root)->AddComponent<eng::Canvas>();
    canvas->referenceResolution = {540, 960};
    canvas->matchWidthOrHeight = 0.5f;
    canvas->sortingOrder = look.sortingOrder;
    eng::GameObject* c = &canvas->gameObject();

    eng::GameObject* panel =
        ui::Element(c, "DialoguePanel", {{0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, kPanelY}, {kPanelW, kPanelH}});
    auto* img = panel->AddComponent<eng::Image>();
    img->raycastTarget = true;
    img->sprite = look.panel;
    if (img->sprite) {
        img->type = eng::ImageType::Sliced;
        img->borderScale = eng::ui::kUiArtScale;
    } else {
        img->color = {0.08f, 0.06f, 0.16f, 0.92f};
    }

    // Portraits inside the panel, on their side: a badge with the face on it.
    auto portrait = [&](const char* n, float side, const std::vector<std::shared_ptr<const eng::Sprite>>& frames,
                        const std::shared_ptr<const eng::Sprite>& badge) {
        eng::GameObject* g = ui::Element(panel, n, {{side, 0.5f}, {side, 0.5f}, {side, 0.5f},
                                                    {side > 0 ? -kPortraitInset : kPortraitInset, 0},
                                                    {kPortrait, kPortrait}});
        auto* back = g->AddComponent<eng::Image>();
        back->sprite = badge;
        if (!badge) back->color = {0, 0, 0, 0};
        eng::GameObject* face = ui::Element(g, "Face", ui::Box::Fill(12));
        auto* img = face->AddComponent<eng::Image>();
        img->sprite = frames.empty() ? nullptr : frames.back();
        if (!img->sprite) img->color = {0, 0, 0, 0};
        auto* anim = face->AddComponent<eng::ImageAnimate>();
        anim->spriteList = frames;
        anim->timeChange = 0.12f;
        anim->autoPlay = false;
        g->SetActive(false);
        return g;
    };
    eng::GameObject* op = portrait("OpPortrait", 0, look.opFrames, look.opBadge);
    eng::GameObject* my = portrait("MyPortrait", 1, look.myFrames, look.myBadge);

    eng::GameObject* textObj = ui::Element(panel, "Text", ui::Box::Fill(30));
    auto* text = textObj->AddComponent<eng::Text>();
    text->fontSize = look.fontSize;
    text->alignment = eng::TextAnchor::UpperLeft;
    text->color = {1, 1, 1, 1};
    text->outline = 2;

    // The speaker's name on a plate across the panel's top edge, placed by the speaker's side.
    eng::GameObject* plate = ui::Element(panel, "NamePlate", {{0, 1}, {0, 1}, {0, 0.5f}, {24, 0}, {210, 42}});
    auto* plateImg = plate->AddComponent<eng::Image>();
    plateImg->sprite = look.panel;
    if (plateImg->sprite) {
        plateImg->type = eng::ImageType::Sliced;
        plateImg->borderScale = eng::ui::kUiArtScale * 0.6f;
        plateImg->color = {1.0f, 0.84f, 0.45f, 1};
    } else {
        plateImg->color = {0.55f, 0.35f, 0.1f, 1};
    }
    auto* name = ui::Element(plate, "Name", ui::Box::Fill(6))->AddComponent<eng::Text>();
    name->fontSize = 20;
    name->bold = true;
    name->alignment = eng::TextAnchor::MiddleCenter;
    name->color = {1, 1, 1, 1};
    name->outline = 2;
    name->richText = false;
    plate->SetActive(false);
    // The mark that a finished line waits for a tap, at the panel's foot.
    eng::GameObject* mark = ui::Element(panel, "ContinueMark", {{0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 10}, {40, 30}});
    auto* arrow = mark->AddComponent<eng::Text>();
    arrow->text = "\u25BC";
    arrow->fontSize = 24;
    arrow->alignment = eng::TextAnchor::MiddleCenter;
    arrow->color = {1.0f, 0.84f, 0.35f, 1};
    arrow->outline = 2;
    mark->SetActive(false);

    Dialog* d = root->AddComponent<Dialog>();
    panel->AddComponent<PanelTap>()->box = d->Self<Dialog>();
    d->opPlayer = op->Self();
    d->myPlayer = my->Self();
    d->dialogText = text->Self<eng::Text>();
    d->namePlate = plate->Self();
    d->nameText = name->Self<eng::Text>();
    d->continueMark = mark->Self();
    d->textWidth = kPanelW - kTextNear - kTextFar;
    d->FaceSpeaker(false);
    return d;
}

namespace {

using json = nlohmann::json;
using eng::TemplateContext;

bool SpriteList(const json& f, const char* key, TemplateContext& ctx,
                std::vector<std::shared_ptr<const eng::Sprite>>* out) {
    if (!f.contains(key)) return true;
    const json& v = f[key];
    if (!v.is_array() || v.size() > 16) return ctx.Fail(std::string("\"") + key + "\" must list at most 16 pictures");
    out->resize(v.size());
    for (size_t i = 0; i < v.size(); ++i) {
        const json one = {{"s", v[i]}};
        if (!SpriteField(ctx, one, "s", &(*out)[i])) return false;
    }
    return true;
}

// {"picture": path} with the nine-slice borders the art build wrote for it.
bool Panel(const json& f, TemplateContext& ctx, std::shared_ptr<const eng::Sprite>* out) {
    if (!f.contains("panel")) return true;
    const json& v = f["panel"];
    if (!v.is_object() || !v.contains("picture") || !v["picture"].is_string())
        return ctx.Fail("\"panel\" must be {\"picture\": path}");
    std::string why;
    *out = eng::ui::UiPicture(v["picture"].get<std::string>(), &why);
    return *out ? true : ctx.Fail(why);
}

}  // namespace

void RegisterDialogReaders() {
    eng::RegisterComponent("Dialog", [](eng::GameObject& g, const json& f, TemplateContext& ctx) {
        Dialog::Look look;
        if (!Panel(f, ctx, &look.panel) || !SpriteList(f, "opPortrait", ctx, &look.opFrames) ||
            !SpriteList(f, "myPortrait", ctx, &look.myFrames) || !SpriteField(ctx, f, "opBadge", &look.opBadge) ||
            !SpriteField(ctx, f, "myBadge", &look.myBadge) || !ctx.Int(f, "fontSize", &look.fontSize))
            return false;
        if (look.fontSize < 8 || look.fontSize > 96) return ctx.Fail("\"fontSize\" must be 8 to 96");
        Dialog* d = Dialog::Build(g, look);
        std::string preset;
        if (!ctx.String(f, "dialogTextId", &d->dialogTextId) || !ctx.Bool(f, "isRandomText", &d->isRandomText) ||
            !ctx.Bool(f, "isUseCustomCharacter", &d->isUseCustomCharacter) ||
            !ctx.ObjectRefList(f, "listCustomPlayer", &d->listCustomPlayer) ||
            !ctx.TextRef(f, "dialogTextAsset", &preset) || !ReadSoundField(f, "opPlayerSound", ctx, &d->opPlayerSound) ||
            !ReadSoundField(f, "myPlayerSound", ctx, &d->myPlayerSound))
            return false;
        if (f.contains("dialogTextAsset")) d->dialogTextAsset = std::move(preset);
        return true;
    });
}
