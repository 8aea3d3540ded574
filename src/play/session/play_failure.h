#pragma once
#include <optional>
#include <string>

class GameController;

// Why the song of this play cannot be played, naming the file: its stage or its
// receptors cannot be made, its chart does not load or has no note to play, or its audio is
// missing, empty or not audio. Nothing while it loads or plays.
std::optional<std::string> SongPlayFailure(const GameController* play);
