// Template texts of any shape: the reader must not crash, a tree it accepts keeps the bounds
// that instantiation relies on (depth, object and component counts, unique ids), and making
// it (every engine component reader, the UI ones among them, on its fields) leaves either the
// whole tree or nothing.
// fuzz-libs: engine
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>

#include "engine/engine.h"
#include "engine/object/scene.h"
#include "engine/base/log.h"
#include "engine/template/template.h"

namespace {

int Check(const eng::TemplateNode& n, int depth, std::set<std::string>& ids) {
    if (depth > eng::Template::kMaxDepth) std::abort();
    if (n.components.size() > static_cast<size_t>(eng::Template::kMaxComponents)) std::abort();
    if (!n.id.empty() && !ids.insert(n.id).second) std::abort();
    int count = 1;
    for (const auto& c : n.children) count += Check(c, depth + 1, ids);
    return count;
}

size_t Roots() { return eng::SceneManager::ActiveScene()->RootObjects().size(); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static eng::Engine* engine = [] {
        eng::SetLogLevel(eng::LogLevel::Error);
        return new eng::Engine();  // headless, kept for the run
    }();
    std::string error;
    auto t = eng::Template::ParseText(std::string_view(reinterpret_cast<const char*>(data), size),
                                      "fuzz", &error);
    if (!t) {
        if (error.empty()) std::abort();
        return 0;
    }
    std::set<std::string> ids;
    if (Check(t->root(), 0, ids) > eng::Template::kMaxNodes) std::abort();
    const size_t before = Roots();
    eng::InstantiateResult r = eng::Instantiate(t, nullptr);
    if (!r.object) {
        if (r.error.empty() || Roots() != before) std::abort();
        return 0;
    }
    eng::Destroy(r.object);
    engine->RunFrames(1, 1.0f / 60);
    return 0;
}
