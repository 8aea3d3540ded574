#pragma once
#include <optional>
#include <string>

// Why the song of the running play cannot be played, naming the file: its stage or its
// receptors cannot be made, its chart does not load or has no note to play, or its audio is
// missing, empty or not audio. Nothing while it loads or plays.
std::optional<std::string> SongPlayFailure();
