#pragma once
// The template readers of the cut-scene objects: "Dialog" (the dialogue box) and "VideoPlayer".
#include <nlohmann/json.hpp>

#include "engine/audio/audio_clip.h"
#include "engine/template/template.h"

void RegisterCutSceneComponents();

// A built-in sound named by a template field ("Audio/" + name); a name that finds none is an
// error, an absent or empty one leaves the clip unset.
bool ReadSoundField(const nlohmann::json& f, const char* key, eng::TemplateContext& ctx,
                    eng::AudioClipPtr* out);
