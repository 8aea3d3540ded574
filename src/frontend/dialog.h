#pragma once
// The dialogue box of cut-scenes and the tutorial: a thin component over DialogueRunner that
// draws the box, the portraits and the typed text, plays the voice blips and takes the taps.
// Switching its object off, or destroying it, closes it; the completion callback is dropped
// when the box goes with its scene.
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
#include "play/cutscenes/dialogue_box.h"
#include "play/cutscenes/dialogue_runner.h"

namespace eng {
class Text;
class ImageAnimate;
}  // namespace eng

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
    // The names on the plate: the opponent's (empty: the current song's singer) and the player's.
    std::string opName, myName = "You";

    static constexpr std::string_view kFallbackVoice = "pixelText";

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

    // The box drawn with our look under `parent`: its own canvas, the panel (which takes the
    // taps) with the speaker's portrait inside it on the speaker's side (the opponent's left,
    // the player's right) and the text beside it, the speaker's name plate on its top edge and
    // a continue mark at its foot. Portrait frames are the talking pictures; the last one is
    // shown at rest. A portrait's frame animation is on its face, a child of the portrait.
    struct Look {
        std::shared_ptr<const eng::Sprite> panel;
        std::vector<std::shared_ptr<const eng::Sprite>> opFrames, myFrames;
        std::shared_ptr<const eng::Sprite> opBadge, myBadge;  // behind each portrait
        int sortingOrder = 20;
        int fontSize = 26;
    };
    static Dialog* Make(eng::GameObject* parent, std::string name, const Look& look);
    // The same on an object of one's own (a template's node), which is switched off.
    static Dialog* Build(eng::GameObject& root, const Look& look);

private:
    eng::GameObject* PortraitObject(DialoguePortrait p) const;
    // The text beside the speaker's portrait, the plate over it with the speaker's name.
    void FaceSpeaker(bool player);
    std::unique_ptr<DialogueRunner> runner_;
    eng::AudioClipPtr fallbackSound_;
    std::string fullLine_;  // the line on show with its line breaks, for the typed prefix
    float markClock_ = 0.0f;
};

// Line breaks in place of the spaces where the visible text would pass maxWidth, measured with
// the text metrics in use; tags are kept and not measured. Lengths do not change.
std::string WrapDialogueText(std::string text, float maxWidth, int fontSize);

// The template reader of "Dialog": {"panel": picture, "opPortrait"/"myPortrait": [talking
// pictures…, the one at rest], "opBadge"/"myBadge": pictures behind the portraits,
// "opPlayerSound"/"myPlayerSound": sound names, "dialogTextId", "dialogTextAsset": {"text"},
// "isRandomText", "isUseCustomCharacter", "listCustomPlayer": [{"ref"}], "fontSize"}.
void RegisterDialogReaders();
