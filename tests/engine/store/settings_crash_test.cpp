// A writer killed at random moments: every write it saw return must be in the store afterwards,
// and the store must always open.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <map>
#include <random>
#include <string>

#include "engine/store/settings.h"
#include "support/kill_rounds.h"
#include "support/scratch_folder.h"

namespace {

constexpr int kRounds = 40;

std::string KeyOf(int round, std::uint32_t i) {
    return "round " + std::to_string(round) + " 'write' " + std::to_string(i);
}

// The three kinds of write in turn, so that each type's commit path is exercised.
void Write(eng::SettingsStore& store, const std::string& key, std::uint32_t i) {
    switch (i % 3) {
        case 0:
            store.SetInt(key, static_cast<int>(i));
            break;
        case 1:
            store.SetFloat(key, static_cast<float>(i) + 0.25f);
            break;
        default:
            store.SetString(key, "v'" + std::to_string(i));
            break;
    }
}

void ExpectWritten(eng::SettingsStore& store, const std::string& key, std::uint32_t i) {
    ASSERT_TRUE(store.HasKey(key)) << key;
    switch (i % 3) {
        case 0:
            EXPECT_EQ(store.GetInt(key, -1), static_cast<int>(i)) << key;
            break;
        case 1:
            EXPECT_EQ(store.GetFloat(key, -1.0f), static_cast<float>(i) + 0.25f) << key;
            break;
        default:
            EXPECT_EQ(store.GetString(key), "v'" + std::to_string(i)) << key;
            break;
    }
}

TEST(SettingsCrash, EveryAcknowledgedWriteSurvivesASigkill) {
    test_support::ScratchFolder folder;
    const auto file = folder / "settings.db";
    std::mt19937 random(20240601);
    std::uniform_int_distribution<int> delayMicros(0, 20000);
    std::map<int, std::vector<std::uint32_t>> acked;  // round -> acknowledged writes

    for (int round = 0; round < kRounds; ++round) {
        auto writer = [&](const test_support::Ack& ack) {
            auto store = eng::SqliteSettings::Open(file);
            if (!store) ::_exit(2);
            for (std::uint32_t i = 0; i < 200000; ++i) {
                Write(*store, KeyOf(round, i), i);
                ack(i);
            }
        };
        // Every fourth round may be killed before the first write, even while opening.
        const bool fromFork = round % 4 == 0;
        test_support::KilledWriter run = test_support::RunAndKill(
            writer, std::chrono::microseconds(delayMicros(random)), !fromFork);
        ASSERT_TRUE(run.killed) << "writer exited by itself with code " << run.exitCode;
        if (!fromFork) {
            ASSERT_FALSE(run.acks.empty()) << "round " << round;
        }
        acked[round] = run.acks;

        std::string error;
        auto store = eng::SqliteSettings::Open(file, &error);
        ASSERT_TRUE(store) << "round " << round << ": " << error;
        for (std::uint32_t i : run.acks) ExpectWritten(*store, KeyOf(round, i), i);
    }

    // Later rounds' recoveries lost nothing of the earlier ones.
    auto store = eng::SqliteSettings::Open(file);
    ASSERT_TRUE(store);
    for (const auto& [round, acks] : acked)
        for (std::uint32_t i : acks) ExpectWritten(*store, KeyOf(round, i), i);
}

}  // namespace
