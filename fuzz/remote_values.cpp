// Remote value texts of any shape: the readers must not crash, an int must read back the same
// from its own text, a float must be finite, and a colour's parts must lie in 0..1.
// fuzz-sources: src/online/remote_value_parse.cpp src/core/game_constants.cpp src/core/string_utils.cpp src/engine/base/log.cpp
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/base/log.h"
#include "online/remote_value_parse.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        eng::SetLogSink([](eng::LogLevel, std::string_view) {});
        return true;
    }();
    (void)quiet;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (const auto i = ParseRemoteInt(text)) {
        char buf[16];
        const auto end = std::to_chars(buf, buf + sizeof buf, *i).ptr;
        if (ParseRemoteInt(std::string_view(buf, end - buf)) != i) std::abort();
    }
    if (const auto f = ParseRemoteFloat(text); f && !std::isfinite(*f)) std::abort();
    if (const auto c = ParseRemoteColor(text)) {
        for (float part : {c->r, c->g, c->b, c->a})
            if (!(part >= 0.0f && part <= 1.0f)) std::abort();
    }
    return 0;
}
