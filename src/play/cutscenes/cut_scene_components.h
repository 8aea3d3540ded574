#pragma once
// The template reader of the cut-scenes' "VideoPlayer" (the dialogue box's is the frontend's).
#include <nlohmann/json.hpp>

#include "engine/audio/audio_clip.h"
#include "engine/template/template.h"

void RegisterCutSceneComponents();

// A built-in sound named by a template field ("Audio/" + name); a name that finds none is an
// error, an absent or empty one leaves the clip unset.
bool ReadSoundField(const nlohmann::json& f, const char* key, eng::TemplateContext& ctx,
                    eng::AudioClipPtr* out);
