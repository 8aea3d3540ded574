// The layers of the code, checked on every include: a library includes only the libraries
// below it, an engine folder only the engine folders below it, and each outside library is
// included only where its layer is.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Bottom first. app/ (the composition) may include every library; no library includes app/.
const std::vector<std::string> kLibraries = {"engine", "core",  "catalogue", "audio",
                                             "play",   "frontend", "online"};
// Bottom first; "." is the engine's own root (engine.h: the frame loop over every folder).
const std::vector<std::string> kEngineFolders = {
    "base",  "time",  "object", "tween", "store", "resources", "template", "render", "anim",
    "audio", "analysis", "input", "ui",  "video", "net",       "platform", ".",      "desktop"};

// Outside libraries, by the first part of their header name, and the one place each may be
// included from (a path prefix under the source root).
struct Outside {
    // Matched as a prefix of the included name, so "SDL" covers both SDL.h and SDL_image.h.
    std::string header;
    // An empty list means the header is refused in all of src/ and app/.
    std::vector<std::string> places;
};
const std::vector<Outside> kOutside = {
    {"SDL", {"src/engine/desktop/"}},
    {"curl/", {"src/engine/net/"}},
    {"sqlite3", {"src/engine/store/"}},
    {"sndfile", {"src/engine/audio/", "src/engine/analysis/"}},
    {"aubio/", {"src/engine/analysis/"}},
    {"utf8proc", {"src/core/"}},
    {"CLI/", {"app/"}},
    {"gtest/", {}},
    {"gmock/", {}},
    {"benchmark/", {}},
};

// A name's place in the order, 0 at the bottom, or -1 when it is not listed; Fault gives the -1 a
// different meaning for libraries and for engine folders.
int Rank(const std::vector<std::string>& order, const std::string& name) {
    auto it = std::find(order.begin(), order.end(), name);
    return it == order.end() ? -1 : static_cast<int>(it - order.begin());
}

// What a file at `path` (relative to the source root) may not include, or empty.
std::string Fault(const std::string& path, const std::string& include, bool angled) {
    // Angled includes are held only against kOutside. A header that matches no entry, such as
    // <vector> or nlohmann/json.hpp, passes.
    if (angled) {
        for (const Outside& o : kOutside) {
            if (include.rfind(o.header, 0) != 0) continue;
            for (const std::string& p : o.places)
                if (path.rfind(p, 0) == 0) return "";
            // The first entry whose prefix matches decides; later entries are not tried.
            return "<" + include + "> outside its layer";
        }
        return "";
    }
    // Without a slash, find gives npos and substr keeps the whole name, so top equals include.
    const std::string top = include.substr(0, include.find('/'));
    if (top == include) return "";  // beside the file
    if (path.rfind("src/", 0) != 0) return "";  // app/ composes everything
    const std::string rest = path.substr(4);
    const std::string lib = rest.substr(0, rest.find('/'));
    const int from = Rank(kLibraries, lib), to = Rank(kLibraries, top);
    // Has to come before the test for an unknown folder: "app" is not in kLibraries, so its rank
    // is -1 and it would pass there.
    if (top == "app") return "\"" + include + "\": a library includes the program";
    if (to < 0) return "";
    // Equal ranks pass. core (1) including play (4) is refused, online (6) including play is not.
    // A library missing from the list has rank -1, so including a listed one from it is refused.
    if (to > from) return "\"" + include + "\": " + lib + " is below " + top;
    if (lib != "engine" || top != "engine") return "";
    // Within the engine: folder against folder.
    const std::string inner = rest.substr(rest.find('/') + 1);
    // A file directly in src/engine/ has no further slash and counts as ".", which ranks above
    // every folder but desktop: engine.cpp may include engine/ui/ but not engine/desktop/.
    const std::string f = inner.find('/') == std::string::npos ? "." : inner.substr(0, inner.find('/'));
    // Drops "engine/", seven characters.
    const std::string target = include.substr(7);
    const std::string t = target.find('/') == std::string::npos ? "." : target.substr(0, target.find('/'));
    const int fr = Rank(kEngineFolders, f), tr = Rank(kEngineFolders, t);
    // An unlisted folder is refused even when it includes only the lowest one; otherwise its rank
    // of -1 would blame the included folder instead.
    if (fr < 0) return "engine folder \"" + f + "\" has no place in the declared order";
    if (tr < 0) return "\"" + include + "\": engine folder \"" + t + "\" has no place in the order";
    if (tr > fr) return "\"" + include + "\": engine/" + f + " is below engine/" + t;
    return "";
}

struct Include {
    std::string name;
    bool angled;
};
std::vector<Include> Includes(const std::string& text) {
    // Group 1 is the opening bracket or quote, group 2 the name. The anchor at the line's start
    // skips an include behind "//", but the text is not preprocessed, so one inside an inactive
    // #if still counts.
    static const std::regex line(R"re(^\s*#\s*include\s*([<"])([^>"]+)[>"])re");
    std::vector<Include> out;
    std::istringstream in(text);
    std::string l;
    while (std::getline(in, l)) {
        std::smatch m;
        if (std::regex_search(l, m, line)) out.push_back({m[2], m[1] == "<"});
    }
    return out;
}

TEST(IncludeOrder, EveryIncludeKeepsToTheDeclaredLayers) {
    const fs::path root = GAME_SOURCE_DIR;
    int files = 0;
    for (const char* top : {"src", "app"}) {
        for (const auto& e : fs::recursive_directory_iterator(root / top)) {
            const std::string ext = e.path().extension().string();
            if (!e.is_regular_file() || (ext != ".cpp" && ext != ".h" && ext != ".inl")) continue;
            // Forward slashes on every platform, since Fault compares prefixes such as
            // "src/engine/net/".
            const std::string path = fs::relative(e.path(), root).generic_string();
            std::ifstream in(e.path(), std::ios::binary);
            std::stringstream text;
            text << in.rdbuf();
            ++files;
            for (const Include& inc : Includes(text.str())) {
                const std::string fault = Fault(path, inc.name, inc.angled);
                // An expectation rather than an assertion, so one run lists all the faults of the
                // tree.
                EXPECT_TRUE(fault.empty()) << path << ": " << fault;
            }
        }
    }
    // Keeps the test from passing on a nearly empty tree, where there would be no include to
    // refuse.
    EXPECT_GT(files, 100) << "the source tree was not found under " << root;
}

TEST(IncludeOrder, EveryEngineFolderHasItsPlace) {
    const fs::path engine = fs::path(GAME_SOURCE_DIR) / "src/engine";
    // Looks at direct children only, because Fault ranks a nested folder by the first folder under
    // engine/. A listed name without a folder is not reported.
    for (const auto& e : fs::directory_iterator(engine))
        if (e.is_directory())
            EXPECT_GE(Rank(kEngineFolders, e.path().filename().string()), 0)
                << e.path().filename() << " is missing from the declared order";
}

// The check itself, on planted includes.
TEST(IncludeOrder, TheCheckRefusesWhatGoesUpAndLetsTheRestPass) {
    struct Case {
        const char* file;
        const char* include;
        bool angled;
        bool refused;
    };
    // Fault works on the strings alone, so these files need not exist. Most refusals have a
    // permitted counterpart, such as SDL.h from play/ and from engine/desktop/, so a check that
    // refused everything would fail too.
    const Case cases[] = {
        {"src/engine/render/draw.cpp", "engine/ui/canvas.h", false, true},
        {"src/engine/base/log.cpp", "engine/time/time.h", false, true},
        {"src/engine/template/t.cpp", "engine/render/sprite.h", false, true},
        {"src/engine/engine.cpp", "engine/desktop/desktop.h", false, true},
        {"src/engine/ui/widgets.cpp", "engine/render/sprite.h", false, false},
        {"src/engine/desktop/desktop.cpp", "engine/engine.h", false, false},
        {"src/engine/ui/x.cpp", "engine/ui/y.h", false, false},
        {"src/engine/store/s.cpp", "core/player_keys.h", false, true},
        {"src/core/game_static.cpp", "play/session/game_controller.h", false, true},
        {"src/online/ads.cpp", "play/session/game_controller.h", false, false},
        {"src/play/x.cpp", "scenes.h", false, false},
        {"src/frontend/x.cpp", "app/scenes.h", false, true},
        {"app/main.cpp", "online/remote_config.h", false, false},
        {"src/engine/render/picture_decode.cpp", "SDL_image.h", true, true},
        {"src/play/x.cpp", "SDL.h", true, true},
        {"src/engine/desktop/window.cpp", "SDL.h", true, false},
        {"src/frontend/x.cpp", "curl/curl.h", true, true},
        {"src/engine/net/web.cpp", "curl/curl.h", true, false},
        {"src/core/x.cpp", "gtest/gtest.h", true, true},
        {"src/core/x.cpp", "nlohmann/json.hpp", true, false},
        {"src/engine/newfolder/x.cpp", "engine/base/log.h", false, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(!Fault(c.file, c.include, c.angled).empty(), c.refused)
            << c.file << " including " << c.include;
}

}  // namespace
