/*
 * Components that pass sounds to AudioManager2 on a click or when their object is enabled, with
 * template readers for two of them. None of them holds an audio source; a missing manager means
 * silence.
 */
#include "audio/sound_components.h"

#include "audio/sound_manager.h"
#include "engine/base/log.h"
#include "engine/template/template.h"
#include "engine/ui/ui_components.h"
#include "engine/ui/widgets.h"

std::string_view ButtonSoundName(ButtonSoundType type) {
    switch (type) {
        case ButtonSoundType::se_bt: return "se_bt";
        case ButtonSoundType::se_bt_ok: return "se_bt_ok";
        case ButtonSoundType::se_bt_cancel: return "se_bt_cancel";
    }
    // Reached only by a value outside the enum, for instance one cast from an integer.
    return "se_bt";
}

void ButtonSound::Start() {
    // The button is looked for once, here; one added to the object later gets no click sound.
    if (auto* button = gameObject().GetComponent<eng::Button>())
        button->onClick.Connect(*this, [this] { PlayClickSound(); });
    else
        eng::LogWarning("ButtonSound on \"" + gameObject().name() + "\" has no button");
}

void ButtonSound::PlayClickSound() {
    // The empty folder selects the effects folder, and -1 selects the stored effects volume,
    // because PlayEffect uses only a volume above 0.
    if (auto* m = AudioManager2::Instance()) m->PlaySFX(ButtonSoundName(buttonType), "", -1.0f);
}

void PlayOnEnable::OnEnable() {
    if (soundFx.empty()) return;
    if (auto* m = AudioManager2::Instance()) m->PlaySFX(soundFx, "", -1.0f);
}

void PlayEffectClips(const std::vector<eng::AudioClipPtr>& clips) {
    // After quit the sound manager is gone for good.
    auto* m = AudioManager2::Instance();
    if (!m) return;
    // A null clip in the list is only logged by the manager; the rest still play.
    for (const auto& clip : clips) m->PlaySFX(clip, "");
}

void PlaySoundOnEnable::OnEnable() { PlayEffectClips(listAudioClip); }

void RegisterSoundComponentReaders() {
    namespace reader = eng::ui_reader;
    eng::RegisterComponent("ButtonSound", [](eng::GameObject& g, const nlohmann::json& f, eng::TemplateContext& ctx) {
        auto* s = g.AddComponent<ButtonSound>();
        // Starting from the component's own value keeps the default when the field is absent. The
        // result is cast straight back to the enum, so the words below must stay in the order of
        // its values.
        int type = static_cast<int>(s->buttonType);
        if (!reader::KnownFields(f, {"buttonType"}, ctx) ||
            (f.contains("buttonType") && !reader::Word(f, "buttonType", {"se_bt", "se_bt_ok", "se_bt_cancel"}, &type, ctx)))
            return false;
        s->buttonType = static_cast<ButtonSoundType>(type);
        return true;
    });
    eng::RegisterComponent("PlayOnEnable", [](eng::GameObject& g, const nlohmann::json& f, eng::TemplateContext& ctx) {
        auto* s = g.AddComponent<PlayOnEnable>();
        return reader::KnownFields(f, {"soundFx"}, ctx) && ctx.String(f, "soundFx", &s->soundFx);
    });
}
