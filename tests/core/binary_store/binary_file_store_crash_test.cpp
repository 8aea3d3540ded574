// A writer killed at random moments while it saves two different lists in turn: a load
// afterwards gives one of the two whole, never a mix and never a damaged file.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "core/binary_file_store.h"
#include "engine/store/files.h"
#include "support/kill_rounds.h"
#include "support/scratch_folder.h"

namespace {

using List = std::vector<std::string>;

// Different lengths and contents, so a mix of the two cannot pass for either.
List Contents(std::uint32_t n) {
    List list;
    if (n % 2 == 0) {
        for (int i = 0; i < 400; ++i) list.push_back("alpha-song-" + std::to_string(i));
    } else {
        for (int i = 0; i < 25; ++i) list.push_back("b" + std::to_string(i));
    }
    return list;
}

TEST(BinaryStoreCrash, ALoadGivesTheOldListOrTheNewOne) {
    test_support::ScratchFolder folder;
    const auto previous = eng::DataFolder();
    eng::SetDataFolder(folder.path());
    const List even = Contents(0), odd = Contents(1);
    std::mt19937 random(77);
    std::uniform_int_distribution<int> delayMicros(0, 15000);

    for (int round = 0; round < 40; ++round) {
        auto writer = [&](const test_support::Ack& ack) {
            for (std::uint32_t n = 0; n < 200000; ++n) {
                if (!BinaryFileStore::Instance().SaveObject(Contents(n),
                                                            "list_all_songs_from_server"))
                    ::_exit(2);
                ack(n);
            }
        };
        // Every fourth round may be killed before the first save returns.
        const bool fromFork = round % 4 == 0;
        test_support::KilledWriter run = test_support::RunAndKill(
            writer, std::chrono::microseconds(delayMicros(random)), !fromFork);
        ASSERT_TRUE(run.killed) << "writer exited by itself with code " << run.exitCode;

        auto loaded = BinaryFileStore::Instance().LoadObject("list_all_songs_from_server");
        if (!fromFork) {
            ASSERT_FALSE(run.acks.empty()) << "round " << round;
        }
        if (run.acks.empty()) {
            // Killed before its first save returned: whatever an earlier round left, or the
            // first save of this one.
            if (loaded) {
                EXPECT_TRUE(*loaded == even || *loaded == odd) << "round " << round;
            }
            continue;
        }
        ASSERT_TRUE(loaded) << "round " << round;
        // The last acknowledged save, or the one after it that may have finished unseen.
        const std::uint32_t last = run.acks.back();
        EXPECT_TRUE(*loaded == Contents(last) || *loaded == Contents(last + 1))
            << "round " << round << ": " << loaded->size() << " entries after save " << last;
    }
    eng::SetDataFolder(previous);
}

}  // namespace
