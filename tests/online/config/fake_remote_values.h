#pragma once
// Remote values whose readiness and contents a test scripts.
#include <map>
#include <string>

#include "online/remote_values.h"

class FakeRemoteValues final : public RemoteValues {
public:
    std::map<std::string, std::string, std::less<>> values;

    void BecomeReady() {
        ready = true;
        ready_.Raise();
    }
    bool Ready() const override { return ready; }
    std::string Value(std::string_view key, std::string_view fallback) const override {
        const auto it = values.find(key);
        return it == values.end() ? std::string(fallback) : it->second;
    }

    // Installs a fresh fake as the current remote values and returns it.
    static FakeRemoteValues& Install() {
        auto fake = std::make_unique<FakeRemoteValues>();
        FakeRemoteValues& ref = *fake;
        SetRemoteValues(std::move(fake));
        return ref;
    }

private:
    bool ready = false;
};
