/*
 * Turns analytics events into JSON lines and appends them to one file. Send builds the line first,
 * since its length decides whether the present file is moved aside before the write. The file is
 * opened and closed within each call, so no handle stays open between events, and failures end as
 * log warnings rather than reaching the sender.
 */
#include "online/analytics_file.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <system_error>

#include "engine/base/log.h"

AnalyticsFileSink::AnalyticsFileSink(std::filesystem::path folder, std::uintmax_t rotateBytes)
    : file_(std::move(folder) / kFileName), rotateBytes_(rotateBytes) {}

std::string AnalyticsFileSink::ToJsonLine(const eng::AnalyticsEvent& e) {
    using Kind = eng::AnalyticsEvent::Kind;
    // The ordered type writes fields in the order they are assigned below; plain nlohmann::json
    // would sort them by key.
    nlohmann::ordered_json j;
    switch (e.kind) {
        case Kind::Design:
            j["kind"] = "design";
            j["name"] = e.name;
            // An unset value leaves the key out, so a reader can tell "no value" from 0.
            if (e.value) j["value"] = *e.value;
            break;
        case Kind::Progression:
            j["kind"] = "progression";
            j["status"] = e.status;
            j["name"] = e.name;
            if (e.score) j["score"] = *e.score;
            break;
        case Kind::Ad:
            j["kind"] = "ad";
            j["action"] = e.action;
            j["type"] = e.adType;
            j["network"] = e.network;
            j["placement"] = e.placement;
            break;
    }
    // Names hold song and event ids from outside files: invalid UTF-8 is replaced, not thrown.
    return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void AnalyticsFileSink::Send(const eng::AnalyticsEvent& event) {
    const std::string line = ToJsonLine(event) + "\n";
    std::error_code ec;
    // For a file that does not exist yet this sets ec, which skips the rotation and lets the
    // append below create the file.
    const std::uintmax_t size = std::filesystem::file_size(file_, ec);
    // With a limit of 1000, a 950-byte file and a 60-byte line make 1010 and rotate, while a
    // 50-byte line fits exactly. An empty file is not moved, even for a line longer than the
    // limit.
    if (!ec && size > 0 && size + line.size() > rotateBytes_) {
        std::filesystem::path old = file_;
        old += ".1";
        std::filesystem::rename(file_, old, ec);
        if (ec) eng::LogWarning("Analytics: cannot rotate " + file_.string() + ": " + ec.message());
    }
    std::ofstream out(file_, std::ios::binary | std::ios::app);
    out << line;
    out.flush();
    if (!out) eng::LogWarning("Analytics: cannot write " + file_.string());
}
