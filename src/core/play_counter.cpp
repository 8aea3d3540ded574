/*
 * No copy of either counter is held here, so the raise GameStatic::Start makes on the same
 * game-start key shows in the next read. The raises reuse the setters, so Write asks for its save
 * while the transaction is still open.
 */
#include "core/play_counter.h"

#include "core/common_utils.h"
#include "core/player_keys.h"
#include "engine/store/settings.h"

namespace {
void Write(const eng::StoredKey<int>& key, int count) {
    key.Set(count);
    eng::Settings().Save();
}
}  // namespace

int PlayCounter::GetPlayGameCount() {
    return player_keys::kNumberTimePlayGame.Get();
}
void PlayCounter::SetPlayGameCount(int count) {
    Write(player_keys::kNumberTimePlayGame, count);
}
// A raise is a read and a write; the transaction keeps the pair whole.
void PlayCounter::IncreasePlayGameCount() {
    eng::Settings().Transaction([] { SetPlayGameCount(CommonUtils::AddClamped(GetPlayGameCount(), 1)); });
}
int PlayCounter::GetPlaySongCount() {
    return player_keys::kNumberTimePlaySong.Get();
}
void PlayCounter::SetPlaySongCount(int count) {
    Write(player_keys::kNumberTimePlaySong, count);
}
void PlayCounter::IncreasePlaySongCount() {
    eng::Settings().Transaction([] { SetPlaySongCount(CommonUtils::AddClamped(GetPlaySongCount(), 1)); });
}
