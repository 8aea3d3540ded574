#pragma once
// A settings store for tests: keeps values in memory and records every write, in order, as
// "key=value", so a test can check which keys were written and in what order, and which of
// them were written together in one transaction.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/store/settings.h"

namespace test_support {

class RecordingSettings final : public eng::SettingsStore {
public:
    std::vector<std::string> writes;
    std::vector<std::vector<std::string>> transactions;  // the writes of each outermost one

    int GetInt(std::string_view key, int d = 0) override { return mem_.GetInt(key, d); }
    float GetFloat(std::string_view key, float d = 0.0f) override { return mem_.GetFloat(key, d); }
    std::string GetString(std::string_view key, std::string_view d = "") override {
        return mem_.GetString(key, d);
    }
    void SetInt(std::string_view key, int v) override {
        Record(std::string(key) + "=" + std::to_string(v));
        mem_.SetInt(key, v);
    }
    void SetFloat(std::string_view key, float v) override {
        Record(std::string(key) + "=" + std::to_string(v));
        mem_.SetFloat(key, v);
    }
    void SetString(std::string_view key, std::string_view v) override {
        Record(std::string(key) + "=" + std::string(v));
        mem_.SetString(key, v);
    }
    bool HasKey(std::string_view key) override { return mem_.HasKey(key); }
    void DeleteKey(std::string_view key) override { mem_.DeleteKey(key); }
    void DeleteAll() override { mem_.DeleteAll(); }
    void Transaction(const std::function<void()>& body) override {
        if (depth_++ == 0) transactions.emplace_back();
        body();
        --depth_;
    }

private:
    void Record(std::string write) {
        if (depth_ > 0) transactions.back().push_back(write);
        writes.push_back(std::move(write));
    }
    eng::MemorySettings mem_;
    int depth_ = 0;
};

// Installs a fresh RecordingSettings as the current store and returns it (owned by the store
// slot until the next SetSettings).
inline RecordingSettings& InstallRecordingSettings() {
    auto store = std::make_unique<RecordingSettings>();
    RecordingSettings& ref = *store;
    eng::SetSettings(std::move(store));
    return ref;
}

}  // namespace test_support
