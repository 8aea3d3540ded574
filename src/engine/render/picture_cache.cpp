/*
 * Turns a resource path into a shared Sprite or SpriteSheet, kept in one process-wide cache behind
 * one mutex. LoadPicture reads the first 24 bytes of a file and takes the size from them.
 * LoadSpriteSheet reads a JSON index and passes it to SpriteSheet::FromIndex, which touches
 * neither the cache nor the sheet's picture file. Only successes are stored, so a path that failed
 * is tried again on the next call.
 */
#include "engine/render/picture_cache.h"

#include <fstream>
#include <mutex>

#include <nlohmann/json.hpp>

#include "engine/resources/resources.h"
#include "engine/render/picture_decode.h"

namespace eng {

namespace {

struct Cache {
    std::mutex mutex;  // background template loads resolve pictures too
    std::unordered_map<std::string, std::shared_ptr<const Sprite>> pictures;
    std::unordered_map<std::string, std::shared_ptr<const SpriteSheet>> sheets;
};

// C++ runs the static's initialisation once even when threads arrive together, so the first use
// may come from a background load.
Cache& TheCache() {
    static Cache c;
    return c;
}

template <class T>
std::shared_ptr<const T> Fail(std::string* error, std::string why) {
    if (error) *error = std::move(why);
    return nullptr;
}

}  // namespace

// Writes both sizes only after every check has passed, so a refused header leaves the caller's
// values alone. The range test comes before the casts because the header carries 64-bit numbers.
bool ReadPngSize(std::string_view head, int* width, int* height) {
    const auto header = ReadPictureHeader(head);
    if (!header || header->format != PictureFormat::Png || header->width <= 0 ||
        header->height <= 0 || header->width > kMaxPictureSide || header->height > kMaxPictureSide)
        return false;
    *width = static_cast<int>(header->width);
    *height = static_cast<int>(header->height);
    return true;
}

std::shared_ptr<const Sprite> LoadPicture(std::string_view path, std::string* error) {
    std::string key(path);
    // The ending is added before the lookup, so "a/back" and "a/back.png" share one entry. The
    // length test keeps key.size() - 4 from wrapping around on a short path.
    if (key.size() < 4 || key.compare(key.size() - 4, 4, ".png") != 0) key += ".png";
    Cache& c = TheCache();
    // Held across the file read, so when two threads ask for the same new picture, the second
    // waits and finds the entry.
    std::lock_guard lock(c.mutex);
    if (auto it = c.pictures.find(key); it != c.pictures.end()) return it->second;
    const auto file = ResolveResource(key);
    if (!file) return Fail<Sprite>(error, "missing picture \"" + key + "\"");
    std::ifstream in(*file, std::ios::binary);
    // 24 bytes reach exactly to the end of the height field in a PNG's first chunk. A shorter file
    // lowers gcount(), and the header reader then refuses it.
    char head[24] = {};
    in.read(head, sizeof head);
    auto sprite = std::make_shared<Sprite>();
    sprite->picture = key;
    if (!ReadPngSize(std::string_view(head, static_cast<size_t>(in.gcount())), &sprite->width,
                     &sprite->height)) {
        // This second look only picks the message: a PNG with a side out of range is told apart
        // from a file that is no PNG.
        const auto header = ReadPictureHeader(std::string_view(head, in.gcount()));
        if (header && header->format == PictureFormat::Png)
            return Fail<Sprite>(error, "\"" + key + "\" claims " + std::to_string(header->width) +
                                           " x " + std::to_string(header->height) +
                                           " pixels; each side must be 1 to " +
                                           std::to_string(kMaxPictureSide));
        return Fail<Sprite>(error, "\"" + key + "\" is not a PNG picture");
    }
    c.pictures.emplace(key, sprite);
    return sprite;
}

std::shared_ptr<const Sprite> SpriteSheet::Frame(std::string_view name) const {
    auto it = frames_.find(std::string(name));
    return it == frames_.end() ? nullptr : it->second;
}

std::shared_ptr<const SpriteSheet> SpriteSheet::FromIndex(std::string_view text,
                                                          std::string* error) {
    // With exceptions turned off, bad JSON yields a discarded value, which is_object() refuses.
    // Each contains() must stay ahead of its [], since [] on a const object may not be given a
    // missing key.
    const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (!j.is_object() || !j.contains("picture") || !j["picture"].is_string() ||
        !j.contains("width") || !j["width"].is_number_integer() || !j.contains("height") ||
        !j["height"].is_number_integer() || !j.contains("frames") || !j["frames"].is_object())
        return Fail<SpriteSheet>(error, "a sheet index needs picture, width, height and frames");
    const int w = j["width"].get<int>(), h = j["height"].get<int>();
    if (w <= 0 || h <= 0 || w > kMaxPictureSide || h > kMaxPictureSide)
        return Fail<SpriteSheet>(error, "sheet size out of range");
    auto sheet = std::make_shared<SpriteSheet>();
    sheet->picture_ = j["picture"].get<std::string>();
    for (const auto& [name, r] : j["frames"].items()) {
        // ok guards the indexing: elements are read only from an array of exactly four integers,
        // and otherwise the numbers stay 0.
        bool ok = r.is_array() && r.size() == 4;
        for (size_t i = 0; ok && i < 4; ++i) ok = r[i].is_number_integer();
        const int x = ok ? r[0].get<int>() : 0, y = ok ? r[1].get<int>() : 0;
        const int fw = ok ? r[2].get<int>() : 0, fh = ok ? r[3].get<int>() : 0;
        // Compared as x > w - fw because x + fw could overflow for a huge x. One bad frame refuses
        // the whole sheet.
        if (!ok || x < 0 || y < 0 || fw <= 0 || fh <= 0 || x > w - fw || y > h - fh)
            return Fail<SpriteSheet>(error, "sheet frame \"" + name + "\" is not inside the picture");
        auto s = std::make_shared<Sprite>();
        s->picture = sheet->picture_;
        s->width = fw;
        s->height = fh;
        // Fractions of the sheet: in one 200 pixels wide, a frame with x 50 and width 100 gets u0
        // = 0.25 and u1 = 0.75.
        s->u0 = static_cast<float>(x) / w;
        s->v0 = static_cast<float>(y) / h;
        s->u1 = static_cast<float>(x + fw) / w;
        s->v1 = static_cast<float>(y + fh) / h;
        sheet->frames_.emplace(name, std::move(s));
    }
    return sheet;
}

std::shared_ptr<const SpriteSheet> LoadSpriteSheet(std::string_view path, std::string* error) {
    const std::string key(path);
    Cache& c = TheCache();
    {
        // Locked for the lookup only, so other threads can use the cache while this one reads and
        // parses the index.
        std::lock_guard lock(c.mutex);
        if (auto it = c.sheets.find(key); it != c.sheets.end()) return it->second;
    }
    TextResource r = LoadText(key + ".sheet.json");
    if (r.status != ResourceStatus::Ok) return Fail<SpriteSheet>(error, "missing sprite sheet \"" + key + "\"");
    std::string why;
    auto sheet = SpriteSheet::FromIndex(r.text, &why);
    if (!sheet) return Fail<SpriteSheet>(error, "sprite sheet \"" + key + "\": " + why);
    std::lock_guard lock(c.mutex);
    // Another thread may have stored the same sheet meanwhile. emplace then keeps the earlier one,
    // and returning the stored entry gives both callers the same object.
    return c.sheets.emplace(key, std::move(sheet)).first->second;
}

void ClearPictureCache() {
    Cache& c = TheCache();
    std::lock_guard lock(c.mutex);
    // Drops only the cache's own references; a sprite or sheet still held elsewhere lives on.
    c.pictures.clear();
    c.sheets.clear();
}

}  // namespace eng
