// Template texts of any shape: the reader must not crash, and a tree it accepts keeps the
// bounds that instantiation relies on (depth, object and component counts, unique ids).
// fuzz-sources: src/engine/template/template_reader.cpp src/engine/resources/resources.cpp src/engine/platform/log.cpp src/engine/store/files.cpp
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>

#include "engine/platform/log.h"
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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        eng::SetLogLevel(eng::LogLevel::Error);
        return true;
    }();
    (void)quiet;
    std::string error;
    auto t = eng::Template::ParseText(std::string_view(reinterpret_cast<const char*>(data), size),
                                      "fuzz", &error);
    if (!t) {
        if (error.empty()) std::abort();
        return 0;
    }
    std::set<std::string> ids;
    if (Check(t->root(), 0, ids) > eng::Template::kMaxNodes) std::abort();
    return 0;
}
