// The lane keys press a finger at their lane's anchor through the engine's key fingers; other
// keys, the debug keys among them, press none.
#include "play/notes/lane_keys.h"

#include <gtest/gtest.h>

#include <optional>

#include "engine/input/key_fingers.h"

namespace {

using eng::Key;

TEST(LaneKeysTest, EachLaneKeyPressesAtItsLanesAnchorAndOtherKeysPressNothing) {
    LaneKeys::SetAnchorProvider(
        [](int lane) -> std::optional<eng::Vec2> { return eng::Vec2{100.0f * (lane + 1), 50.0f}; });
    struct Case {
        Key key;
        int lane;  // -1: no finger
    } cases[] = {{Key::D, 0},          {Key::LeftArrow, 0}, {Key::F, 1},  {Key::DownArrow, 1},
                 {Key::J, 2},          {Key::UpArrow, 2},   {Key::K, 3},  {Key::RightArrow, 3},
                 {Key::P, -1},         {Key::Escape, -1},   {Key::N, -1}, {Key::B, -1},
                 {Key::R, -1},         {Key::S, -1},        {Key::E, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.key));
        EXPECT_EQ(LaneKeys::LaneOf(c.key), c.lane);
        eng::KeyFingers fingers;
        eng::RawInput raw;
        fingers.KeyDown(c.key, raw);
        const auto& events = raw.events();
        ASSERT_EQ(events.size(), c.lane < 0 ? 1u : 2u);  // the key, then its finger
        if (c.lane < 0) continue;
        EXPECT_EQ(events[1].type, eng::RawEvent::Type::FingerDown);
        EXPECT_EQ(events[1].position, (eng::Vec2{100.0f * (c.lane + 1), 50.0f}));
    }
    LaneKeys::ClearAnchorProvider();
    EXPECT_FALSE(LaneKeys::HasAnchorProvider());
}

}  // namespace
