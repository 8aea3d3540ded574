#pragma once
// The keys that play the lanes on the desktop: D F J K, and the arrow keys left, down, up,
// right. Each presses a finger at its lane's anchor for as long as it is held (through the
// engine's key fingers), so the play scene reads them through the same touch path as fingers.
//
//   LaneKeys::SetAnchorProvider([](int lane) -> std::optional<eng::Vec2> { ... });
//
// The provider gives the screen point (pixels, origin bottom-left) of a lane's anchor; while
// none is set, or it gives nothing, a lane key is only a key.
#include <functional>
#include <optional>

#include "engine/base/math.h"
#include "engine/input/raw_input.h"

struct LaneKeys {
    static constexpr int kLanes = 4;

    using AnchorProvider = std::function<std::optional<eng::Vec2>(int lane)>;
    static void SetAnchorProvider(AnchorProvider provider);
    static void ClearAnchorProvider();
    static bool HasAnchorProvider();

    // The lane a key presses (0 left … 3 right), or -1.
    static int LaneOf(eng::Key key);
};
