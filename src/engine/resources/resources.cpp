/*
 * Finds resource files by relative name under a content root and any mounted packs, and loads them
 * as checked text or parsed JSON. A name first passes a textual check, then Find tries each root
 * and compares resolved paths, so that links are covered as well. LoadJson builds on LoadText and
 * adds a depth limit and a parse, while ResolveResource returns only the path. The root and the
 * pack list are process-wide and not locked, so they must not be changed while another thread
 * looks something up.
 */
#include "engine/resources/resources.h"

#include <algorithm>
#include <system_error>
#include <utility>
#include <vector>

#include "engine/base/log.h"
#include "engine/store/files.h"

namespace eng {
namespace {

constexpr std::size_t kMaxTextBytes = 16u << 20;
constexpr int kMaxJsonDepth = 128;

struct Pack {
    std::string name;
    std::filesystem::path root;
};

std::filesystem::path& Root() {
    static std::filesystem::path root = GAME_BUILT_CONTENT_DIR;
    return root;
}

std::vector<Pack>& Packs() {
    static std::vector<Pack> packs;
    return packs;
}

// Relative, "/"-separated, no ".." segment. A NUL would cut the name short at the system call.
bool StaysInside(std::string_view path) {
    if (path.empty() || path.front() == '/' || path.find('\0') != std::string_view::npos)
        return false;
    // Compares whole segments: a/../b is refused, while a..b is an ordinary name.
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        if (path.substr(start, end - start) == "..") return false;
        start = end + 1;
    }
    return true;
}

// Goes by path components, not characters: /data/content2/x does not count as within
// /data/content, though the text starts the same. Both paths must be resolved first, or links and
// dots would mislead it.
bool IsWithin(const std::filesystem::path& root, const std::filesystem::path& p) {
    auto [r, q] = std::mismatch(root.begin(), root.end(), p.begin(), p.end());
    return r == root.end();
}

enum class Found { None, File, Outside };

// Looks for one file name under one root; `out` is its resolved path.
Found Locate(const std::filesystem::path& root, const std::string& rel,
             std::filesystem::path* out) {
    std::error_code ec;
    std::filesystem::path candidate = root / rel;
    if (!std::filesystem::is_regular_file(candidate, ec)) return Found::None;
    std::filesystem::path real = std::filesystem::canonical(candidate, ec);
    if (ec) return Found::None;
    // The root is resolved too, since it may be relative or a link itself and would then not match
    // the resolved file.
    std::filesystem::path realRoot = std::filesystem::canonical(root, ec);
    if (ec) return Found::None;
    if (!IsWithin(realRoot, real)) return Found::Outside;
    *out = std::move(real);
    return Found::File;
}

// Every root in search order: the content root, then the packs.
Found Find(std::string_view path, bool tryExtensions, std::filesystem::path* out) {
    std::vector<std::string> names{std::string(path)};
    if (tryExtensions) {
        names.push_back(std::string(path) + ".json");
        names.push_back(std::string(path) + ".txt");
    }
    std::vector<std::filesystem::path> roots{Root()};
    for (const Pack& p : Packs()) roots.push_back(p.root);
    // All names are tried in one root before the next, so for LoadText a.txt in the content root
    // wins over a in a pack. A hit outside its root ends the search instead of falling through to
    // later roots.
    for (const auto& root : roots) {
        for (const auto& name : names) {
            Found f = Locate(root, name, out);
            if (f != Found::None) return f;
        }
    }
    return Found::None;
}

std::string Quoted(std::string_view path) {
    std::string s = "'";
    s += path;
    s += "'";
    return s;
}

void WarnOutside(std::string_view path) {
    LogWarning("resource path " + Quoted(path) + " leaves its root; refused");
}

}  // namespace

// Counts open brackets only, and leaves validity to the parser. Brackets within strings are
// skipped, so [{"a": "[["}] has depth 2, and reaching maxDepth exactly is allowed.
bool JsonNestingWithin(std::string_view text, int maxDepth) {
    int depth = 0;
    bool inString = false, escaped = false;
    for (char c : text) {
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > maxDepth) return false;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return true;
}

void SetContentRoot(std::filesystem::path root) {
    Root() = std::move(root);
}
const std::filesystem::path& ContentRoot() {
    return Root();
}

TextResource LoadText(std::string_view path) {
    TextResource result;
    if (!StaysInside(path)) {
        if (!path.empty()) {
            WarnOutside(path);
            result.status = ResourceStatus::OutsideRoot;
        }
        // An empty path leaves the result at its initial status, without a warning, as does a file
        // not found.
        return result;
    }
    std::filesystem::path file;
    Found f = Find(path, true, &file);
    if (f == Found::Outside) {
        WarnOutside(path);
        result.status = ResourceStatus::OutsideRoot;
        return result;
    }
    if (f == Found::None) return result;

    std::error_code ec;
    // Asking for the size first avoids reading a huge file. On failure file_size gives the largest
    // possible value, which is why ec is checked as well.
    if (const std::uintmax_t size = std::filesystem::file_size(file, ec);
        size > kMaxTextBytes && !ec) {
        result.status = ResourceStatus::TooLarge;
        result.fault = file.string() + " is " + std::to_string(size >> 20) +
                       " MiB, larger than the " + std::to_string(kMaxTextBytes >> 20) +
                       " MiB a text may hold";
        LogWarning("resource " + Quoted(path) + " refused: " + result.fault);
        return result;
    }
    std::optional<std::string> bytes = ReadFile(file, kMaxTextBytes);
    if (!bytes) {
        LogWarning("cannot read resource " + Quoted(path));
        return result;
    }
    std::string_view text = *bytes;
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    // A NUL is valid UTF-8, so it needs its own test.
    if (text.find('\0') != std::string_view::npos || !IsValidUtf8(text)) {
        LogWarning("resource " + Quoted(path) + " is not UTF-8 text");
        result.status = ResourceStatus::NotText;
        result.fault = file.string() + " is not UTF-8 text";
        return result;
    }
    result.status = ResourceStatus::Ok;
    result.text.assign(text);
    return result;
}

std::optional<nlohmann::json> LoadJson(std::string_view path, std::string* error) {
    // warn is false where LoadText has already logged the problem, and for a missing resource,
    // which is reported only through error.
    auto fail = [&](std::string message, bool warn) -> std::optional<nlohmann::json> {
        if (warn) LogWarning(message);
        if (error) *error = std::move(message);
        return std::nullopt;
    };
    TextResource r = LoadText(path);
    switch (r.status) {
        case ResourceStatus::Ok:
            break;
        case ResourceStatus::Missing:
            return fail("missing resource " + Quoted(path), false);
        case ResourceStatus::NotText:
        case ResourceStatus::TooLarge:
            return fail("resource " + Quoted(path) + " cannot be read: " + r.fault, false);
        case ResourceStatus::OutsideRoot:
            return fail("resource path " + Quoted(path) + " leaves its root", false);
    }
    if (!JsonNestingWithin(r.text, kMaxJsonDepth))
        return fail("resource " + Quoted(path) + " nests deeper than 128 levels", true);
    try {
        // The text null is valid JSON and gives a filled optional holding a null value, unlike a
        // failure.
        return nlohmann::json::parse(r.text);
    } catch (const std::exception& e) {
        return fail("resource " + Quoted(path) + " is not valid JSON: " + e.what(), true);
    }
}

std::optional<std::filesystem::path> ResolveResource(std::string_view path) {
    if (!StaysInside(path)) {
        if (!path.empty()) WarnOutside(path);
        return std::nullopt;
    }
    std::filesystem::path file;
    // Only the exact name is tried here: extensions are up to the caller.
    Found f = Find(path, false, &file);
    if (f == Found::Outside) WarnOutside(path);
    if (f != Found::File) return std::nullopt;
    return file;
}

void MountPack(std::string name, std::filesystem::path root) {
    auto& packs = Packs();
    // A known name keeps its place in the search order and only changes its root; a new one goes
    // last.
    for (Pack& p : packs) {
        if (p.name == name) {
            p.root = std::move(root);
            return;
        }
    }
    packs.push_back({std::move(name), std::move(root)});
}

void UnmountPack(std::string_view name) {
    auto& packs = Packs();
    // Keeps the order of the remaining packs, and does nothing for an unknown name.
    packs.erase(
        std::remove_if(packs.begin(), packs.end(), [&](const Pack& p) { return p.name == name; }),
        packs.end());
}

}  // namespace eng
