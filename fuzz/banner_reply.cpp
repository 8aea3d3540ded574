// Banner-list replies of any shape: the reader must not crash, must keep within its entry
// bound, and an entry it reads must come back the same from its own JSON text.
// fuzz-sources: src/online/backend/backend_replies.cpp src/catalogue/chart_data.cpp src/catalogue/song.cpp src/core/game_constants.cpp src/core/string_utils.cpp src/engine/base/log.cpp src/engine/resources/resources.cpp src/engine/store/files.cpp src/engine/store/settings.cpp
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/base/log.h"
#include "engine/store/files.h"
#include "online/backend/backend_replies.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        eng::SetLogSink([](eng::LogLevel, std::string_view) {});
        return true;
    }();
    (void)quiet;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    (void)IsValidReply(text, true);
    const auto parsed = ParseBannerList(text);
    if (!parsed || !parsed->list) return 0;
    if (parsed->list->size() > kMaxBannerEntries) std::abort();
    for (const BannerData& e : *parsed->list) {
        const std::string again = R"({"list":[)" + BannerDataJson(e) + "]}";
        const auto back = ParseBannerList(again);
        if (!back || !back->list || back->list->size() != 1) std::abort();
        const bool utf8 = eng::IsValidUtf8(e.gameId + e.adsId + e.url + e.imageUrl + e.bgUrl + e.text + e.week);
        if (utf8 && !(back->list->front() == e)) std::abort();
    }
    return 0;
}
