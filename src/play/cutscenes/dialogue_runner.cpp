#include "play/cutscenes/dialogue_runner.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "engine/base/log.h"
#include "engine/tween/tween_id.h"
#include "engine/ui/typewriter.h"

namespace {

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

}  // namespace

DialogueRunner::DialogueRunner(DialogueView& view, const void* textId, TextLoader load, Pick pick)
    : view_(view), textId_(textId), load_(std::move(load)), pick_(std::move(pick)) {}

DialogueRunner::~DialogueRunner() {
    // Its tweens end with alive_ without their callbacks; their identity goes too.
    eng::KillTweensWithId(textId_, false);
}

bool DialogueRunner::typing() const { return eng::IsTweenRunning(textId_); }

void DialogueRunner::Load(std::string_view path, std::function<void()> onDone) {
    loaded_ = true;
    if (closed_) {
        if (onDone) onDone();
        return;
    }
    const std::string resource =
        settings.dialogTextId.empty() ? std::string(path) : "maps/" + settings.dialogTextId;
    std::optional<std::string> text = load_ ? load_(resource) : std::nullopt;
    if (!text) text = settings.presetText;
    onDone_ = std::move(onDone);
    if (!text) {
        eng::LogError("Error load text assets " + std::string(path));
        Close();
        return;
    }
    lines_ = DialogueScript::parse(*text).lines;
    if (settings.isRandomText && !lines_.empty()) {
        const int n = static_cast<int>(lines_.size());
        const int k = std::clamp(pick_ ? pick_(n) : 0, 0, n - 1);
        lines_ = {lines_[static_cast<size_t>(k)]};
    }
    Skip();
    if (!closed_) view_.SetBoxActive(true);
}

void DialogueRunner::Skip() {
    // A tap while a line types shows the whole line, the last line too.
    if (typing()) {
        voiceLoop_.Kill();  // no blip for the rest of the line
        eng::KillTweensWithId(textId_, true);
        return;
    }
    while (true) {
        if (lineIndex_ >= static_cast<int>(lines_.size()) - 1) {
            Close();
            return;
        }
        ++lineIndex_;
        if (auto line = DialogueScript::ParseLine(lines_[static_cast<size_t>(lineIndex_)])) {
            ShowLine(*line);
            return;
        }
    }
}

void DialogueRunner::ShowLine(const DialogueLine& line) {
    current_ = line;
    if (settings.isUseCustomCharacter) {
        // As written: only a lower-case speaker matches a portrait.
        for (size_t i = 0; i < settings.customPortraits.size(); ++i)
            view_.ShowPortrait({DialoguePortrait::Kind::Custom, static_cast<int>(i)},
                               Lower(settings.customPortraits[i]) == line.speaker);
    } else {
        view_.ShowPortrait({DialoguePortrait::Kind::Op}, !line.isPlayer);
        view_.ShowPortrait({DialoguePortrait::Kind::My}, line.isPlayer);
    }
    view_.SetText("");

    const float duration = kSecondsPerUnit * static_cast<float>(Utf16Length(line.text));
    eng::TweenHandle type = eng::TypeText([this](const std::string& s) { view_.SetText(s); },
                                          line.text, duration, true, alive_);
    type.OnComplete([this] {
        voiceLoop_.Kill();
        StopAnimations();
    });
    eng::SetTweenId(type, textId_);
    // After the typing tween: in the frame where the line completes, its end stops the blips
    // before one falls due.
    voice_ = line.isPlayer ? settings.myPlayerSound : settings.opPlayerSound;
    if (!voice_.IsSet()) voice_ = settings.fallbackSound;
    // A clip of no length would blip every frame: it loops nothing.
    if (voice_.IsSet() && voice_.length > 0.0f) {
        eng::Sequence loop = eng::Tweens::NewSequence(alive_);
        loop.AppendInterval(voice_.length).AppendCallback([this] { view_.PlayVoice(voice_); });
        loop.SetLoops(-1);
        eng::SetTweenId(loop, textId_);
        voiceLoop_ = loop;
    } else {
        voiceLoop_ = {};
    }

    for (DialoguePortrait p : Speaking(line)) view_.AnimatePortrait(p, true);
}

std::vector<DialoguePortrait> DialogueRunner::Speaking(const DialogueLine& line) const {
    if (!settings.isUseCustomCharacter)
        return {{line.isPlayer ? DialoguePortrait::Kind::My : DialoguePortrait::Kind::Op}};
    std::vector<DialoguePortrait> out;
    for (size_t i = 0; i < settings.customPortraits.size(); ++i)
        if (Lower(settings.customPortraits[i]) == line.speaker)
            out.push_back({DialoguePortrait::Kind::Custom, static_cast<int>(i)});
    return out;
}

void DialogueRunner::StopAnimations() {
    view_.AnimatePortrait({DialoguePortrait::Kind::My}, false);
    view_.AnimatePortrait({DialoguePortrait::Kind::Op}, false);
    if (current_ && settings.isUseCustomCharacter)
        for (DialoguePortrait p : Speaking(*current_)) view_.AnimatePortrait(p, false);
}

void DialogueRunner::Close(bool runCallback) {
    // A box switched off before it was ever loaded (made hidden) has not closed.
    if (loaded_) closed_ = true;
    if (!runCallback) onDone_ = nullptr;
    if (!closing_) {
        // Switching the box off comes back here through the box; the callback still runs once.
        closing_ = true;
        view_.SetBoxActive(false);
        closing_ = false;
    }
    voiceLoop_.Kill();
    eng::KillTweensWithId(textId_, false);
    std::function<void()> done = std::exchange(onDone_, nullptr);
    if (runCallback && done) done();
}
