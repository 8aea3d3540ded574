/*
 * Puts dialogue on the screen as it is typed. Build makes the box from its template, Load copies
 * the component's settings into the runner, and the runner drives the text, portraits and voices
 * through the view methods. Those methods share the rules object, which holds the wrapped line,
 * the speaker's name and the state of the continue mark. Awake has to run before Load, Skip or
 * CloseDialog, which use the runner without a null check. The readers at the end build the same
 * box from a template's JSON.
 */
#include "frontend/dialog.h"

#include <utility>

#include "audio/sound_clips.h"
#include "audio/sound_manager.h"
#include "engine/base/random.h"
#include "catalogue/level_controller.h"
#include "engine/resources/resources.h"
#include "engine/render/render_readers.h"
#include "engine/template/template.h"
#include "engine/time/time.h"
#include "engine/ui/binding.h"
#include "engine/ui/image.h"
#include "engine/ui/image_animate.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/text.h"
#include "engine/ui/text_metrics.h"
#include "engine/ui/ui_art.h"
#include "play/cutscenes/cut_scene_components.h"

namespace {

// The name is what PlayVoice later uses to find the clip again. Without a clip the voice is left
// at its defaults, name included.
DialogueVoice VoiceOf(const eng::AudioClipPtr& clip, std::string name) {
    if (!clip) return {};
    return {std::move(name), clip->length()};
}

float VisibleWidth(std::string_view raw, int fontSize) {
    std::string visible;
    eng::StripRichText(raw, visible);
    return eng::TextMetrics().LineWidth(visible, fontSize, false);
}

// The panel takes the taps for its box: pointers find their handler below the canvas only.
class PanelTap : public eng::Component, public eng::IPointerHandler {
public:
    eng::Ref<Dialog> box;
    void OnPointerClick(const eng::PointerEvent& e) override {
        if (Dialog* d = box.Get()) d->OnPointerClick(e);
    }
};

// The side a part's template places it on, and the part placed on a side.
SidePlacement SideOf(const eng::RectTransform& rt) {
    return {rt.anchorMin.x, rt.anchorMax.x, rt.pivot.x, rt.anchoredPosition.x};
}
// Only the horizontal values change; the height and vertical anchors stay as the template set
// them.
void PlaceOnSide(eng::GameObject& g, SidePlacement p) {
    if (auto* rt = g.GetComponent<eng::RectTransform>()) {
        rt->anchorMin.x = p.anchorMinX;
        rt->anchorMax.x = p.anchorMaxX;
        rt->pivot.x = p.pivotX;
        rt->anchoredPosition.x = p.x;
    }
}

// Empty when there is no level controller or no current song.
std::string CurrentSinger() {
    if (!LevelController::ins) return {};
    const auto song = LevelController::ins->GetCurrentSong();
    return song ? song->singer : std::string();
}

}  // namespace

// Breaks greedily, in place, at the last space that still fitted. If each character were 10 wide
// and maxWidth 60, "aa bb cc dd" measures 50 at "bb" and 80 at "cc", so the space before "cc"
// becomes a break; "cc dd" is then 50 and stays whole. A single word wider than the limit is not
// split.
std::string WrapDialogueText(std::string text, float maxWidth, int fontSize) {
    if (maxWidth <= 0.0f) return text;
    size_t lineStart = 0;
    size_t lastSpace = std::string::npos;
    // Runs one step past the last character so that the final word is measured too.
    for (size_t i = 0; i <= text.size(); ++i) {
        const bool end = i == text.size();
        if (!end && text[i] == '\n') {
            // A break already in the text starts a fresh line, and a space from before it must not
            // be used to break the new one.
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

Dialog::Dialog() : rules_(CurrentSinger) {}

// Makes the runner with this box as its view. The loader turns any status but Ok into nullopt, so
// the runner sees a missing text as no value and not as an empty one.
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

// The fields are copied afresh on each load, so values set after Awake, by Build's caller or a
// template reader, are the ones used.
void Dialog::Load(std::string_view path, std::function<void()> onDone) {
    DialogueRunner::Settings& s = runner_->settings;
    s.dialogTextId = dialogTextId;
    s.presetText = dialogTextAsset;
    s.isRandomText = isRandomText;
    s.isUseCustomCharacter = isUseCustomCharacter;
    s.customPortraits.clear();
    // A null entry still adds an empty name, to keep this list in step with listCustomPlayer,
    // which PortraitObject indexes directly.
    for (const auto& p : listCustomPlayer) s.customPortraits.push_back(p ? p->name() : std::string());
    s.myPlayerSound = VoiceOf(myPlayerSound, "my");
    s.opPlayerSound = VoiceOf(opPlayerSound, "op");
    // Loaded on first need and kept for later loads; PlayVoice uses the same clip.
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
    // False drops the completion callback, as the box is going away. The runner is null if Awake
    // never ran.
    if (runner_) runner_->Close(false);
}

void Dialog::OnPointerClick(const eng::PointerEvent&) {
    Skip();
    if (AudioManager2* sound = AudioManager2::Instance()) sound->PlaySFX("clickText", "", -1.0f);
}

// Switching the box off runs OnDisable, which closes the runner, so this may be reached again
// while closing; asking for the state it already has does nothing.
void Dialog::SetBoxActive(bool on) {
    if (gameObject().activeSelf() != on) gameObject().SetActive(on);
}

void Dialog::SetText(const std::string& typed) {
    eng::Text* label = dialogText.Get();
    if (!label) return;
    // An empty string marks the start of a line. The whole line is wrapped here, before any of it
    // is typed: wrapping only the typed part would let a word begin on one line and jump to the
    // next as it grew. With no current line the text is empty.
    if (typed.empty()) {
        ShowMark(false);
        const auto& line = runner_->current();
        rules_.BeginLine(WrapDialogueText(line ? line->text : std::string(), textWidth, label->fontSize));
    }
    label->text = rules_.Shown(typed);
}

// Null for an unset portrait or a custom index outside the list; the callers check for it.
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

// Showing a portrait also turns the box towards its speaker, even if the portrait has no object;
// hiding one moves nothing. Custom portraits count as the opponent's side.
void Dialog::ShowPortrait(DialoguePortrait p, bool on) {
    if (eng::GameObject* g = PortraitObject(p)) g->SetActive(on);
    if (on) FaceSpeaker(p.kind == DialoguePortrait::Kind::My);
}

// Works from the placements saved by Build, not from the current ones, so repeated calls give the
// same result wherever the last speaker left the text and plate. A speaker without a name gets no
// plate.
void Dialog::FaceSpeaker(bool player) {
    if (eng::Text* t = dialogText.Get()) PlaceOnSide(t->gameObject(), DialogRules::OnSide(textSide_, player));
    eng::GameObject* plate = namePlate.Get();
    if (!plate) return;
    PlaceOnSide(*plate, DialogRules::OnSide(plateSide_, player));
    const std::string name = rules_.NameOf(player);
    eng::ui::SetText(nameText, name);
    plate->SetActive(!name.empty());
}

void Dialog::ShowMark(bool waiting) {
    rules_.SetWaiting(waiting);
    eng::ui::Show(continueMark, rules_.markShown());
}

void Dialog::LateUpdate() {
    // The continue mark bobs while it waits.
    eng::GameObject* mark = continueMark.Get();
    if (!mark || !mark->activeSelf()) return;
    // The lift is added to the saved rest height and not to the current one, so the mark cannot
    // drift. Unscaled time keeps it moving when game time is slowed or stopped.
    if (auto* rt = mark->GetComponent<eng::RectTransform>())
        rt->anchoredPosition.y = markRestY_ + rules_.MarkLift(eng::Time::unscaledDeltaTime());
}

void Dialog::AnimatePortrait(DialoguePortrait p, bool playing) {
    // A line that has finished typing waits for the tap the mark asks for.
    ShowMark(!playing);
    // The mark is already set by now, so a line whose portrait has no object or animation still
    // shows that it waits.
    eng::GameObject* g = PortraitObject(p);
    eng::ImageAnimate* anim = g ? g->GetComponentInChildren<eng::ImageAnimate>(true) : nullptr;
    if (!anim) return;
    if (playing)
        anim->Play();
    else
        anim->Stop();
}

// The names are those given out in Load. Any name but "my" and "op" uses the fallback clip, and a
// chosen clip that is null plays nothing.
void Dialog::PlayVoice(const DialogueVoice& voice) {
    AudioManager2* sound = AudioManager2::Instance();
    if (!sound) return;
    const eng::AudioClipPtr& clip = voice.name == "my"   ? myPlayerSound
                                    : voice.name == "op" ? opPlayerSound
                                                         : fallbackSound_;
    if (clip) sound->PlaySFX(clip, "");
}

// Destroys the object it created if Build fails. Build itself leaves the root to its caller, who
// may own it.
Dialog* Dialog::Make(eng::GameObject* parent, std::string name, const Look& look, std::string* error) {
    eng::GameObject* root = eng::CreateObject(std::move(name), parent);
    Dialog* d = Build(*root, look, error);
    if (!d) eng::Destroy(root);
    return d;
}

Dialog* Dialog::Build(eng::GameObject& root, const Look& look, std::string* error) {
    // Hidden before anything is added: the box opens when it is loaded.
    root.SetActive(false);
    const DialogParts* parts = eng::ui::InstantiateBinding<DialogParts>("ui/dialogue-box", &root, error);
    if (!parts) return nullptr;
    eng::Image* panel = parts->panel.Get();
    eng::Text* text = parts->text.Get();
    eng::Image* plate = parts->plate.Get();
    if (look.panel) panel->sprite = plate->sprite = look.panel;
    auto portrait = [](eng::Image& badge, eng::Image& face, eng::ImageAnimate& talk,
                       const std::vector<std::shared_ptr<const eng::Sprite>>& frames,
                       const std::shared_ptr<const eng::Sprite>& picture) {
        if (picture) {
            badge.sprite = picture;
            // White lets the picture show its own colours in place of the template's tint.
            badge.color = {1, 1, 1, 1};
        }
        if (!frames.empty() && frames.back()) {
            face.sprite = frames.back();
            face.color = {1, 1, 1, 1};
        }
        talk.spriteList = frames;
    };
    portrait(*parts->opBadge, *parts->opFace, *parts->opTalk, look.opFrames, look.opBadge);
    portrait(*parts->myBadge, *parts->myFace, *parts->myTalk, look.myFrames, look.myBadge);
    text->fontSize = look.fontSize;

    Dialog* d = root.AddComponent<Dialog>();
    // Without this link, taps on the panel would not reach the box, which sits on the root above
    // it.
    panel->gameObject().AddComponent<PanelTap>()->box = d->Self<Dialog>();
    d->opPlayer = parts->opBadge->gameObject().Self();
    d->myPlayer = parts->myBadge->gameObject().Self();
    d->dialogText = parts->text;
    d->namePlate = plate->gameObject().Self();
    d->nameText = parts->name;
    d->continueMark = parts->mark;
    const auto* panelBox = panel->gameObject().GetComponent<eng::RectTransform>();
    // For a stretched text, sizeDelta.x is its width less the panel's, so it is negative by the
    // margins: a panel of 800 and a text of -240 wrap at 560.
    const auto* textBox = text->gameObject().GetComponent<eng::RectTransform>();
    const auto* plateBox = plate->gameObject().GetComponent<eng::RectTransform>();
    const auto* markBox = parts->mark->GetComponent<eng::RectTransform>();
    // The text stretches across the panel less its margins.
    if (panelBox && textBox) d->textWidth = panelBox->sizeDelta.x + textBox->sizeDelta.x;
    // Saved before the FaceSpeaker call below moves anything: these are the opponent's placements,
    // from which the player's side is worked out.
    if (textBox) d->textSide_ = SideOf(*textBox);
    if (plateBox) d->plateSide_ = SideOf(*plateBox);
    if (markBox) d->markRestY_ = markBox->anchoredPosition.y;
    d->FaceSpeaker(false);
    return d;
}

namespace {

using json = nlohmann::json;
using eng::TemplateContext;

bool SpriteList(const json& f, const char* key, TemplateContext& ctx,
                std::vector<std::shared_ptr<const eng::Sprite>>* out) {
    // A missing key is no error: the list stays empty.
    if (!f.contains(key)) return true;
    const json& v = f[key];
    if (!v.is_array() || v.size() > 16) return ctx.Fail(std::string("\"") + key + "\" must list at most 16 pictures");
    out->resize(v.size());
    for (size_t i = 0; i < v.size(); ++i) {
        // SpriteField reads a picture by key, so each entry is wrapped in an object with one key.
        // The first bad entry ends the read.
        const json one = {{"s", v[i]}};
        if (!SpriteField(ctx, one, "s", &(*out)[i])) return false;
    }
    return true;
}

// {"picture": path} with the nine-slice borders the art build wrote for it.
bool Panel(const json& f, TemplateContext& ctx, std::shared_ptr<const eng::Sprite>* out) {
    // Without the key the sprite stays null, and Build then keeps the template's panel and plate.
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
    eng::ui::RegisterBinding<DialogParts>(
        "DialogParts", {{"panel", &DialogParts::panel}, {"opBadge", &DialogParts::opBadge},
                        {"opFace", &DialogParts::opFace}, {"opTalk", &DialogParts::opTalk},
                        {"myBadge", &DialogParts::myBadge}, {"myFace", &DialogParts::myFace},
                        {"myTalk", &DialogParts::myTalk}, {"text", &DialogParts::text},
                        {"plate", &DialogParts::plate}, {"name", &DialogParts::name}, {"mark", &DialogParts::mark}});
    // Reads in two steps: the look first, because Build needs it, then the fields that are written
    // straight into the Dialog that Build returns.
    eng::RegisterComponent("Dialog", [](eng::GameObject& g, const json& f, TemplateContext& ctx) {
        Dialog::Look look;
        if (!Panel(f, ctx, &look.panel) || !SpriteList(f, "opPortrait", ctx, &look.opFrames) ||
            !SpriteList(f, "myPortrait", ctx, &look.myFrames) || !SpriteField(ctx, f, "opBadge", &look.opBadge) ||
            !SpriteField(ctx, f, "myBadge", &look.myBadge) || !ctx.Int(f, "fontSize", &look.fontSize))
            return false;
        // Checked before Build, so a bad size fails before any part of the box is made.
        if (look.fontSize < 8 || look.fontSize > 96) return ctx.Fail("\"fontSize\" must be 8 to 96");
        std::string why;
        Dialog* d = Dialog::Build(g, look, &why);
        if (!d) return ctx.Fail("the dialogue box: " + why);
        std::string preset;
        if (!ctx.String(f, "dialogTextId", &d->dialogTextId) || !ctx.Bool(f, "isRandomText", &d->isRandomText) ||
            !ctx.Bool(f, "isUseCustomCharacter", &d->isUseCustomCharacter) ||
            !ctx.ObjectRefList(f, "listCustomPlayer", &d->listCustomPlayer) ||
            !ctx.TextRef(f, "dialogTextAsset", &preset) || !ReadSoundField(f, "opPlayerSound", ctx, &d->opPlayerSound) ||
            !ReadSoundField(f, "myPlayerSound", ctx, &d->myPlayerSound))
            return false;
        // Set only when the key is present, so that a template without it leaves the optional
        // empty, which differs from a preset with no text.
        if (f.contains("dialogTextAsset")) d->dialogTextAsset = std::move(preset);
        return true;
    });
}
