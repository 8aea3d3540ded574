#include "core/play_counter.h"

#include <string_view>

#include "core/common_utils.h"
#include "core/player_keys.h"
#include "engine/store/settings.h"

namespace {
void Write(std::string_view key, int count) {
    eng::Settings().SetInt(key, count);
    eng::Settings().Save();
}
}  // namespace

int PlayCounter::GetPlayGameCount() {
    return eng::Settings().GetInt(player_keys::kNumberTimePlayGame, 0);
}
void PlayCounter::SetPlayGameCount(int count) {
    Write(player_keys::kNumberTimePlayGame, count);
}
// A raise is a read and a write; the transaction keeps the pair whole.
void PlayCounter::IncreasePlayGameCount() {
    eng::Settings().Transaction([] { SetPlayGameCount(CommonUtils::AddClamped(GetPlayGameCount(), 1)); });
}
int PlayCounter::GetPlaySongCount() {
    return eng::Settings().GetInt(player_keys::kNumberTimePlaySong, 0);
}
void PlayCounter::SetPlaySongCount(int count) {
    Write(player_keys::kNumberTimePlaySong, count);
}
void PlayCounter::IncreasePlaySongCount() {
    eng::Settings().Transaction([] { SetPlaySongCount(CommonUtils::AddClamped(GetPlaySongCount(), 1)); });
}
