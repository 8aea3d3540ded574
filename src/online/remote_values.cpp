/*
 * Keeps the one installed source of remote values, and fills the desktop source from a JSON file.
 * Read checks the size, parses, and stores each usable entry as text; only then does it set the
 * ready flag and raise the notice. Until that happens Value answers with the caller's fallback.
 */
#include "online/remote_values.h"

#include <filesystem>
#include <string>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/base/log.h"
#include "engine/store/files.h"

namespace {

class NeverReady final : public RemoteValues {
public:
    bool Ready() const override { return false; }
    std::string Value(std::string_view, std::string_view fallback) const override {
        return std::string(fallback);
    }
};

// The static is made on the first call and starts out filled, so CurrentRemoteValues can
// dereference it without a null check.
std::unique_ptr<RemoteValues>& Slot() {
    static std::unique_ptr<RemoteValues> slot = std::make_unique<NeverReady>();
    return slot;
}

}  // namespace

RemoteValues& CurrentRemoteValues() { return *Slot(); }

// Destroys the previous source, so references from CurrentRemoteValues and subscriptions to its
// ReadyNotice do not carry over to the new one.
void SetRemoteValues(std::unique_ptr<RemoteValues> values) {
    Slot() = values ? std::move(values) : std::make_unique<NeverReady>();
}

void FileRemoteValues::Read(const std::filesystem::path& file) {
    // A second read after success does nothing, which keeps the notice to a single raise. After a
    // failed read the flag is still false, so Read may be tried again.
    if (ready_flag_) return;
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) {
        eng::LogInfo("Remote values: no " + file.filename().string() +
                     "; the cached values stay in force");
        return;
    }
    const auto size = std::filesystem::file_size(file, ec);
    const auto text = !ec && size <= kMaxFileBytes ? eng::ReadFile(file, kMaxFileBytes) : std::nullopt;
    if (!text) {
        eng::LogWarning("Remote values: " + file.string() +
                        (!ec && size > kMaxFileBytes
                             ? " is " + std::to_string(size) + " bytes, over the " +
                                   std::to_string(kMaxFileBytes) + "-byte limit"
                             : " cannot be read" + (ec ? ": " + ec.message() : std::string())) +
                        "; the cached values stay in force");
        return;
    }
    // The false turns exceptions off: malformed text yields a discarded value, which the is_object
    // check below rejects.
    const nlohmann::json doc = nlohmann::json::parse(*text, nullptr, false);
    if (!doc.is_object()) {
        eng::LogError("Remote values: " + file.filename().string() + " is not a JSON object");
        return;
    }
    for (const auto& [key, value] : doc.items()) {
        // Texts are stored without their JSON quotes, and numbers and flags as dump() writes them,
        // so true becomes "true". A null, list or object is skipped without failing the rest of
        // the file.
        if (value.is_string())
            values_[key] = value.get<std::string>();
        else if (value.is_number() || value.is_boolean())
            values_[key] = value.dump();
        else
            eng::LogWarning("Remote values: " + key + " is not a text or number; ignored");
    }
    // Set before the notice, so that a subscriber calling Ready() or Value() from inside it
    // already sees the new values.
    ready_flag_ = true;
    ready_.Raise();
}

std::string FileRemoteValues::Value(std::string_view key, std::string_view fallback) const {
    if (!ready_flag_) return std::string(fallback);
    const auto it = values_.find(key);
    return it == values_.end() ? std::string(fallback) : it->second;
}
