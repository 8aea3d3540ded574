#pragma once
// The dialogue box of cut-scenes and the tutorial: the template "ui/dialogue-box" (the panel, the
// portraits, the text, the name plate and the continue mark) bound to DialogueRunner, which types
// and advances the lines, and to DialogRules, which places the speaker's side and names it. It
// plays the voice blips and takes the taps. Switching its object off, or destroying it, closes
// it; the completion callback is dropped when the box goes with its scene.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/object/game_object.h"
#include "engine/object/ref.h"
#include "engine/render/sprite.h"
#include "engine/ui/event_system.h"
#include "frontend/dialog_rules.h"
#include "play/cutscenes/dialogue_box.h"
#include "play/cutscenes/dialogue_runner.h"

namespace eng {
class Image;
class Text;
class ImageAnimate;
}  // namespace eng

// The parts of the box's template, which the box takes over when it is made.
class DialogParts : public eng::Component {
public:
    eng::Ref<eng::Image> panel;              // takes the taps
    eng::Ref<eng::Image> opBadge, myBadge;   // a portrait's picture behind its face
    eng::Ref<eng::Image> opFace, myFace;
    eng::Ref<eng::ImageAnimate> opTalk, myTalk;  // on the faces
    eng::Ref<eng::Text> text;
    eng::Ref<eng::Image> plate;              // the name plate
    eng::Ref<eng::Text> name;
    eng::Ref<eng::GameObject> mark;          // the continue mark
};

class Dialog : public DialogueBox, public eng::IPointerHandler, public DialogueView {
public:
    eng::Ref<eng::GameObject> opPlayer;
    eng::Ref<eng::GameObject> myPlayer;
    bool isUseCustomCharacter = false;
    std::vector<eng::Ref<eng::GameObject>> listCustomPlayer;  // matched by object name
    eng::Ref<eng::Text> dialogText;
    std::optional<std::string> dialogTextAsset;  // used when nothing is found at the path
    bool isRandomText = false;
    eng::AudioClipPtr opPlayerSound;
    eng::AudioClipPtr myPlayerSound;
    // Where the text wraps, in canvas units; 0 keeps the lines as they are.
    float textWidth = 0.0f;
    // The name plate over the box and the mark that a finished line waits for a tap.
    eng::Ref<eng::GameObject> namePlate, continueMark;
    eng::Ref<eng::Text> nameText;

    static constexpr std::string_view kFallbackVoice = "pixelText";

    Dialog();

    void Load(std::string_view path, std::function<void()> onDone) override;
    void Skip() override;
    void CloseDialog();
    DialogueRunner& runner() override { return *runner_; }

    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;
    // A press released over the box.
    void OnPointerClick(const eng::PointerEvent&) override;
    void LateUpdate() override;

    // DialogueView
    void SetBoxActive(bool on) override;
    void SetText(const std::string& typed) override;
    void ShowPortrait(DialoguePortrait portrait, bool on) override;
    void AnimatePortrait(DialoguePortrait portrait, bool playing) override;
    void PlayVoice(const DialogueVoice& voice) override;

    // The box's template under `parent`, in a stage's look: its own canvas, the panel (which
    // takes the taps) with the speaker's portrait inside it on the speaker's side (the
    // opponent's left, the player's right) and the text beside it, the speaker's name plate on
    // its top edge and a continue mark at its foot. Portrait frames are the talking pictures;
    // the last one is shown at rest. What the look leaves out is the template's. Null, with the
    // reason in *error, when the template does not load.
    struct Look {
        std::shared_ptr<const eng::Sprite> panel;  // the panel's and the plate's, sliced
        std::vector<std::shared_ptr<const eng::Sprite>> opFrames, myFrames;
        std::shared_ptr<const eng::Sprite> opBadge, myBadge;  // behind each portrait
        int fontSize = 26;
    };
    static Dialog* Make(eng::GameObject* parent, std::string name, const Look& look, std::string* error = nullptr);
    // The same on an object of one's own (a template's node), which is switched off.
    static Dialog* Build(eng::GameObject& root, const Look& look, std::string* error = nullptr);

private:
    eng::GameObject* PortraitObject(DialoguePortrait p) const;
    // The text beside the speaker's portrait, the plate over it with the speaker's name.
    void FaceSpeaker(bool player);
    void ShowMark(bool waiting);
    std::unique_ptr<DialogueRunner> runner_;
    DialogRules rules_;
    eng::AudioClipPtr fallbackSound_;
    // Where the template puts the text and the plate for the opponent, and the mark at rest.
    SidePlacement textSide_, plateSide_;
    float markRestY_ = 0.0f;
};

// Line breaks in place of the spaces where the visible text would pass maxWidth, measured with
// the text metrics in use; tags are kept and not measured. Lengths do not change.
std::string WrapDialogueText(std::string text, float maxWidth, int fontSize);

// The template readers of "Dialog": {"panel": picture, "opPortrait"/"myPortrait": [talking
// pictures…, the one at rest], "opBadge"/"myBadge": pictures behind the portraits,
// "opPlayerSound"/"myPlayerSound": sound names, "dialogTextId", "dialogTextAsset": {"text"},
// "isRandomText", "isUseCustomCharacter", "listCustomPlayer": [{"ref"}], "fontSize"}, and of
// "DialogParts", the box template's parts.
void RegisterDialogReaders();
