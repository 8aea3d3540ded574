#pragma once
#include <optional>
#include <string>

// Why the song of the running play cannot be played, naming the file: its chart does not
// load, or its audio is missing, empty or not audio. Nothing while it loads or plays.
std::optional<std::string> SongPlayFailure();
