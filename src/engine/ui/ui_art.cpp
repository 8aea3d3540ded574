/*
 * Joins a picture from the picture cache with borders read from a file beside it, and keeps the
 * result per path. UiPicture loads the base first, then looks under its lock for a result made
 * from that same base; only when there is none does it read the borders.
 */
#include "engine/ui/ui_art.h"

#include <mutex>
#include <unordered_map>

#include "engine/render/picture_cache.h"
#include "engine/resources/resources.h"

namespace eng::ui {

namespace {

std::string Stem(std::string_view path) {
    std::string s(path);
    if (s.size() > 4 && s.compare(s.size() - 4, 4, ".png") == 0) s.resize(s.size() - 4);
    return s;
}

// "<stem>.border.json"; missing is fine (not sliced).
bool ReadBorderFile(const std::string& stem, const Sprite& s, int out[4], bool* found, std::string* error) {
    *found = false;
    TextResource r = LoadText(stem + ".border.json");
    if (r.status == ResourceStatus::Missing) return true;
    *found = true;
    // Parsing without exceptions turns bad JSON into a discarded value, which ReadBorders refuses
    // because it is not an array.
    if (r.status == ResourceStatus::Ok && ReadBorders(nlohmann::json::parse(r.text, nullptr, false), s.width, s.height, out))
        return true;
    if (error) *error = stem + ".border.json must be four pixel borders inside the picture";
    return false;
}

struct Entry {
    std::shared_ptr<const Sprite> base;  // the cache's picture this was made from
    std::shared_ptr<const Sprite> sliced;
};

}  // namespace

bool ReadBorders(const nlohmann::json& j, int width, int height, int out[4]) {
    if (!j.is_array() || j.size() != 4) return false;
    // Even entries are held against the width, odd ones against the height, and each may take at
    // most half: at width 64 a left border of 32 passes and 33 fails. Nothing is written to out
    // until all four pass.
    for (size_t i = 0; i < 4; ++i)
        if (!j[i].is_number_integer() || j[i].get<long long>() < 0 ||
            2 * j[i].get<long long>() > (i % 2 ? height : width))
            return false;
    for (size_t i = 0; i < 4; ++i) out[i] = j[i].get<int>();
    return true;
}

std::shared_ptr<const Sprite> UiPicture(std::string_view path, std::string* error) {
    static std::mutex mutex;
    static std::unordered_map<std::string, Entry> made;
    const std::string stem = Stem(path);
    auto base = LoadPicture(stem, error);
    if (!base) return nullptr;
    std::lock_guard lock(mutex);
    Entry& e = made[stem];
    // A cleared picture cache (another content root) makes the picture again.
    if (e.base == base) return e.sliced;
    int border[4] = {0, 0, 0, 0};
    bool found = false;
    // A failure stores nothing in the entry, so the next call reads the file again.
    if (!ReadBorderFile(stem, *base, border, &found, error)) return nullptr;
    if (!found) {
        e = {base, base};
        return base;
    }
    auto s = std::make_shared<Sprite>(*base);
    for (int i = 0; i < 4; ++i) s->border[i] = border[i];
    e = {base, s};
    return s;
}

bool HasSliceBorders(std::string_view path) {
    auto s = UiPicture(path);
    return s && (s->border[0] || s->border[1] || s->border[2] || s->border[3]);
}

}  // namespace eng::ui
