// Song-catalogue replies of any shape: the reader must not crash, every record it keeps must
// carry a safe id, and each record's text must be the JSON object that names that id.
// fuzz-sources: src/online/backend/backend_replies.cpp src/catalogue/chart_data.cpp src/catalogue/song.cpp src/core/game_constants.cpp src/core/string_utils.cpp src/engine/base/log.cpp src/engine/resources/resources.cpp src/engine/store/files.cpp src/engine/store/settings.cpp
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include <nlohmann/json.hpp>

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
    const auto reply = ParseSongCatalogue(text);
    if (!reply) return 0;
    if (reply->records.size() > reply->listLength) std::abort();
    for (const auto& [id, record] : reply->records) {
        if (!eng::IsSafeName(id)) std::abort();
        const auto j = nlohmann::json::parse(record, nullptr, false);
        if (!j.is_object() || !j.contains("song_id")) std::abort();
        const auto& songId = j["song_id"];
        if (!(songId.is_string() ? songId.get<std::string>() == id : songId.dump() == id)) std::abort();
    }
    return 0;
}
