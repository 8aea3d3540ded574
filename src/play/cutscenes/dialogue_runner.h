#pragma once
// The rules of a dialogue box, apart from its drawing: which text it reads, the line on show,
// typing it in (a typewriter tween) with the voice blips that go with it, which portraits show,
// advancing on a tap and closing after the last line. The box that draws it is a DialogueView;
// the typing and the voice are tweens, so the engine's clock drives them.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/tween/tween.h"
#include "play/cutscenes/dialogue_script.h"

// A voice clip by name, with its length: blips repeat at that interval while a line types.
struct DialogueVoice {
    std::string name;
    float length = 0.0f;
    bool IsSet() const { return !name.empty(); }
};

// A portrait of the box: the player's, the opponent's, or custom portrait `index`.
struct DialoguePortrait {
    enum class Kind { My, Op, Custom };
    Kind kind = Kind::Op;
    int index = 0;
    bool operator==(const DialoguePortrait&) const = default;
};

class DialogueView {
public:
    virtual ~DialogueView() = default;
    virtual void SetBoxActive(bool on) = 0;
    virtual void SetText(const std::string& typed) = 0;
    virtual void ShowPortrait(DialoguePortrait portrait, bool on) = 0;
    virtual void AnimatePortrait(DialoguePortrait portrait, bool playing) = 0;
    virtual void PlayVoice(const DialogueVoice& voice) = 0;
};

class DialogueRunner {
public:
    // The text resource at a path, or nothing when there is none.
    using TextLoader = std::function<std::optional<std::string>(const std::string& path)>;
    // A position drawn uniformly in [0, count).
    using Pick = std::function<int(int count)>;

    struct Settings {
        std::string dialogTextId;               // when set, "maps/" + this instead of the path
        std::optional<std::string> presetText;  // when nothing is found at the path
        bool isRandomText = false;
        bool isUseCustomCharacter = false;
        std::vector<std::string> customPortraits;  // the custom portraits' object names
        DialogueVoice myPlayerSound;   // the speaker "bf"
        DialogueVoice opPlayerSound;   // every other speaker
        DialogueVoice fallbackSound;   // for a side without its own
    };

    static constexpr float kSecondsPerUnit = 0.05f;

    // textId is the identity of the line's tweens (the box's text); view outlives the runner.
    DialogueRunner(DialogueView& view, const void* textId, TextLoader load, Pick pick);
    ~DialogueRunner();
    DialogueRunner(const DialogueRunner&) = delete;
    DialogueRunner& operator=(const DialogueRunner&) = delete;

    Settings settings;

    // Reads the text, shows its first usable line and switches the box on; onDone runs when
    // the box closes. A missing text (without a preset one) is logged with the given path and
    // closes the box, running onDone. A box that has closed stays off: onDone runs at once.
    void Load(std::string_view path, std::function<void()> onDone);
    // A tap: completes a typing line, else shows the next usable line, or closes after the last.
    void Skip();
    // Switches the box off, stops the line without completing it and runs onDone once (moved
    // out first, so it may load the box again); without runCallback onDone is dropped (the box
    // is being destroyed with its scene).
    void Close(bool runCallback = true);

    bool typing() const;
    bool closed() const { return closed_; }
    int lineIndex() const { return lineIndex_; }
    const std::vector<std::string>& lines() const { return lines_; }
    // The line on show; nothing before the first.
    const std::optional<DialogueLine>& current() const { return current_; }
    // The voice of the line on show (empty when it has none).
    const DialogueVoice& voice() const { return voice_; }

private:
    void ShowLine(const DialogueLine& line);
    void StopAnimations();
    std::vector<DialoguePortrait> Speaking(const DialogueLine& line) const;

    DialogueView& view_;
    const void* textId_;
    TextLoader load_;
    Pick pick_;
    std::vector<std::string> lines_;
    int lineIndex_ = -1;
    std::optional<DialogueLine> current_;
    DialogueVoice voice_;
    eng::TweenHandle voiceLoop_;
    std::function<void()> onDone_;
    bool loaded_ = false;
    bool closed_ = false;
    bool closing_ = false;
    // The target of the line's tweens: they end with the runner.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};
