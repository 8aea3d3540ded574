/*
 * Ties the constants table to the static fields and lets remote text change some of them. The
 * table macro expands once into rows that pair a field's description with its address and once
 * into the assignments that restore defaults, so a new table entry reaches both. A remote value
 * passes from FindRow through the parser for its type, and for numbers a range check, to the
 * field. The unlock look-ups read their tables and fallbacks at each call, so they follow changed
 * values.
 */
#include "core/game_constants.h"

#include <array>
#include <charconv>
#include <cmath>
#include <string>

#include "core/string_utils.h"
#include "engine/base/log.h"

namespace {

// The field pointer carries no type; ApplyRemoteValue casts it by info.type, so the tag and the
// C++ type of a table entry must agree.
struct Row {
    ConstantInfo info;
    void* field;
};

const std::array kRows = {
#define GAME_CONSTANT_ROW(tag, T, name, def, remote, lo, hi) \
    Row{ConstantInfo{#name, ConstantType::tag, remote, lo, hi}, &GameConstants::name},
    GAME_CONSTANTS_TABLE(GAME_CONSTANT_ROW)
#undef GAME_CONSTANT_ROW
};

// The descriptions alone, for the view that Table() returns. It must stay below kRows, whose size
// and rows it reads.
const std::array kInfos = [] {
    std::array<ConstantInfo, kRows.size()> infos{};
    for (std::size_t i = 0; i < kRows.size(); ++i) infos[i] = kRows[i].info;
    return infos;
}();

const Row* FindRow(std::string_view key) {
    for (const Row& row : kRows)
        if (row.info.key == key) return &row;
    return nullptr;
}

// The whole text must be used: "12abc" stops at 'a' and is refused, as are a leading space or plus
// sign and a number too large for T. *out may be written even on failure ("12abc" leaves 12), so
// callers parse into a local.
template <typename T>
bool ParseWhole(std::string_view text, T* out) {
    if (text.empty()) return false;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, *out);
    return ec == std::errc() && ptr == end;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

struct NamedColor {
    std::string_view name;
    eng::Color color;
};

// The colour names an HTML-style colour text may use.
constexpr NamedColor kNamedColors[] = {
    {"red", {1, 0, 0, 1}},          {"cyan", {0, 1, 1, 1}},        {"blue", {0, 0, 1, 1}},
    {"darkblue", {0, 0, 160.0f / 255, 1}},  {"lightblue", {173.0f / 255, 216.0f / 255, 230.0f / 255, 1}},
    {"purple", {128.0f / 255, 0, 128.0f / 255, 1}}, {"yellow", {1, 1, 0, 1}},
    {"lime", {0, 1, 0, 1}},         {"fuchsia", {1, 0, 1, 1}},     {"white", {1, 1, 1, 1}},
    {"silver", {192.0f / 255, 192.0f / 255, 192.0f / 255, 1}},
    {"grey", {128.0f / 255, 128.0f / 255, 128.0f / 255, 1}},
    {"gray", {128.0f / 255, 128.0f / 255, 128.0f / 255, 1}}, {"black", {0, 0, 0, 1}},
    {"orange", {1, 165.0f / 255, 0, 1}},  {"brown", {165.0f / 255, 42.0f / 255, 42.0f / 255, 1}},
    {"maroon", {128.0f / 255, 0, 0, 1}},  {"green", {0, 128.0f / 255, 0, 1}},
    {"olive", {128.0f / 255, 128.0f / 255, 0, 1}}, {"navy", {0, 0, 128.0f / 255, 1}},
    {"teal", {0, 128.0f / 255, 128.0f / 255, 1}},  {"aqua", {0, 1, 1, 1}},
    {"magenta", {1, 0, 1, 1}},
};

}  // namespace

// *out is written only on success. Names match in any letter case, but spaces around the text are
// not removed.
bool ParseHtmlColor(std::string_view text, eng::Color* out) {
    if (text.empty()) return false;
    if (text[0] != '#') {
        for (const NamedColor& named : kNamedColors) {
            if (StringUtils::EqualsAsciiIgnoreCase(text, named.name)) {
                *out = named.color;
                return true;
            }
        }
        return false;
    }
    std::string_view hex = text.substr(1);
    // Checking the digits first keeps HexDigit's -1 out of the sums below. A lone "#" passes here
    // and fails on its length.
    for (char c : hex)
        if (HexDigit(c) < 0) return false;
    float parts[4] = {0, 0, 0, 1};
    // A single digit counts as if doubled, d * 16 + d = d * 17: "#0f8" gives 0, 255 / 255 and 136
    // / 255, and alpha stays 1.
    if (hex.size() == 3 || hex.size() == 4) {
        for (std::size_t i = 0; i < hex.size(); ++i) parts[i] = HexDigit(hex[i]) * 17 / 255.0f;
    } else if (hex.size() == 6 || hex.size() == 8) {
        for (std::size_t i = 0; i < hex.size() / 2; ++i)
            parts[i] = (HexDigit(hex[2 * i]) * 16 + HexDigit(hex[2 * i + 1])) / 255.0f;
    } else {
        return false;
    }
    *out = eng::Color{parts[0], parts[1], parts[2], parts[3]};
    return true;
}

void GameConstants::ResetToDefaults() {
#define GAME_CONSTANT_RESET(tag, T, name, def, remote, lo, hi) name = def;
    GAME_CONSTANTS_TABLE(GAME_CONSTANT_RESET)
#undef GAME_CONSTANT_RESET
}

namespace {
// The first match wins, so rows must be in ascending order of threshold. With the default star
// table a count of 0 gives 1, a count of 1 gives 3, and 99999 or more gives the fallback.
template <std::size_t N>
int Lookup(const std::array<UnlockRow, N>& table, int count, int fallback) {
    for (const UnlockRow& row : table)
        if (row.threshold > count) return row.value;
    return fallback;
}
}  // namespace

int GameConstants::AdsToUnlock(int unlockedCount) {
    return Lookup(ADS_UNLOCK_TABLE, unlockedCount, NATUSONG);
}

int GameConstants::StarsToUnlock(int unlockedCount) {
    return Lookup(STARS_UNLOCK_TABLE, unlockedCount, NSTUSONG);
}

std::span<const ConstantInfo> GameConstants::Table() { return kInfos; }

const ConstantInfo* GameConstants::Find(std::string_view key) {
    const Row* row = FindRow(key);
    return row ? &row->info : nullptr;
}

bool GameConstants::ApplyRemoteValue(std::string_view key, std::string_view text) {
    const Row* row = FindRow(key);
    auto refuse = [&](std::string_view why) {
        eng::LogWarning("Remote value " + std::string(key) + " = \"" + std::string(text) +
                        "\" ignored: " + std::string(why));
        return false;
    };
    if (!row || !row->info.remote) return refuse("not a remote key");
    const ConstantInfo& info = row->info;
    switch (info.type) {
    case ConstantType::Int: {
        int value = 0;
        if (!ParseWhole(text, &value)) return refuse("not an integer");
        if (value < info.lowest || value > info.highest) return refuse("out of range");
        *static_cast<int*>(row->field) = value;
        return true;
    }
    case ConstantType::Float: {
        float value = 0.0f;
        if (!ParseWhole(text, &value)) return refuse("not a number");
        // Written so that NaN fails too.
        if (!(value >= info.lowest && value <= info.highest)) return refuse("out of range");
        *static_cast<float*>(row->field) = value;
        return true;
    }
    case ConstantType::Color: {
        eng::Color value;
        if (!ParseHtmlColor(text, &value)) return refuse("not a colour");
        *static_cast<eng::Color*>(row->field) = value;
        return true;
    }
    default:
        // The remaining types have no text parser here, so marking such an entry remote in the
        // table is not enough to make it settable.
        return refuse("not a remote key");
    }
}
