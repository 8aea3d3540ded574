/*
 * Turns stored chooser values into resource paths and flags the choices that last for one play.
 * ChooseStage passes each value through Chosen, which drops empty, default and malformed ids, so
 * an empty path means that the stage's own item stays.
 */
#include "play/rules/stage_choice.h"

#include <algorithm>

bool IsSafeId(std::string_view id) {
    // Rejecting ".." and, by the character list, slashes keeps an id within a single path segment.
    if (id.empty() || id.size() > 128 || id.find("..") != std::string_view::npos) return false;
    return std::all_of(id.begin(), id.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '_' || c == '.' || c == '-';
    });
}

namespace {
// The id when it names a choice; empty when it keeps the stage's own.
std::string Chosen(const std::string& value, std::string_view byDefault) {
    return value.empty() || value == byDefault || !IsSafeId(value) ? std::string() : value;
}
}  // namespace

StageChoice ChooseStage(const StageChoiceInput& in) {
    StageChoice out;
    const std::string map = Chosen(in.map, "default-map");
    const bool songOk = IsSafeId(in.songId);
    if (!map.empty()) {
        out.stage = "maps/" + map;
        // With a chosen map, the song's own stage is still named, but only as the source of
        // singers.
        if (songOk && in.songInBuild) out.characterSource = "maps/" + in.songId;
        out.consumeMapKey = true;
    } else if (songOk && in.songInBuild) {
        out.stage = "maps/" + in.songId;
    }
    if (auto id = Chosen(in.note, "default-note"); !id.empty()) out.noteTheme = "notes/" + id;
    if (auto id = Chosen(in.player, "default-bf"); !id.empty()) out.player = "chars/" + id;
    if (auto id = Chosen(in.girlfriend, "default-gf"); !id.empty()) out.girlfriend = "chars/" + id;
    if (auto id = Chosen(in.opponent, "default-op"); !id.empty()) {
        out.opponent = "chars/" + id;
        out.consumeOpponentKey = true;
    }
    return out;
}

// With aspect 2 and maxAspect 1.6 the size is 3.2 / 1.6 = 2. The negated tests also catch NaN;
// oldSize is otherwise only the fallback.
float FitCameraSize(float oldSize, float aspect, float maxAspect) {
    if (!(aspect > 0.0f) || !(oldSize > 0.0f)) return oldSize;
    return 3.2f / std::min(aspect, maxAspect);
}
