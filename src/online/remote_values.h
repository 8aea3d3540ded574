#pragma once
// The analytics service's remote half, as the remote configuration uses it: whether the
// remote values have arrived, the value of a key as text, and a notice when they arrive.
// On desktop the values come from "remote-config.json" in the data folder; tests install a
// fake that scripts readiness and values.
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/base/event.h"

class RemoteValues {
public:
    virtual ~RemoteValues() = default;
    virtual bool Ready() const = 0;
    // The key's value, or fallback when the values lack it (or are not ready).
    virtual std::string Value(std::string_view key, std::string_view fallback) const = 0;
    // Raised once, when Ready() turns true.
    eng::Event<>& ReadyNotice() { return ready_; }

protected:
    eng::Event<> ready_;
};

// The installed remote values; until one is installed, a source that is never ready.
RemoteValues& CurrentRemoteValues();
// Replaces them (null: back to the never-ready source).
void SetRemoteValues(std::unique_ptr<RemoteValues> values);

// The desktop source: a JSON object of key -> text (numbers and flags are taken as their
// JSON text) read from one file. Ready once the file was read and understood; a missing or
// unreadable file leaves it not ready, as an unreachable service would.
class FileRemoteValues final : public RemoteValues {
public:
    static constexpr const char* kFileName = "remote-config.json";
    static constexpr std::size_t kMaxFileBytes = 256u << 10;

    // Reads the file now; logs why when it cannot be used.
    void Read(const std::filesystem::path& file);
    bool Ready() const override { return ready_flag_; }
    std::string Value(std::string_view key, std::string_view fallback) const override;

private:
    bool ready_flag_ = false;
    std::map<std::string, std::string, std::less<>> values_;
};
