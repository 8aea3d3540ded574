#pragma once
// How a note theme looks, all of it read from the theme's template ("notes/" + id, its
// "NoteLook" component): the pictures of each lane's note head (the player's and the
// opponent's), hold body, end cap and receptor, the lane glow and its burst, the lane colours,
// the judge line, and the sizes and draw order of every part. The note templates, the tap area
// and the play view all take the look from here; nothing else decides it.
#include <array>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/base/math.h"
#include "engine/object/game_object.h"
#include "play/notes/box_base.h"

namespace eng {
class TemplateContext;
}

// The note theme whose look the scene's own notes and tap area take.
inline constexpr const char* kDefaultNoteTheme = "notes/default-note";

struct NoteLook {
    static constexpr int kLanes = 4;
    using SpritePtr = std::shared_ptr<const eng::Sprite>;

    SpriteList heads, headsOpponent, bodies, ends, receptors;  // one a lane
    SpritePtr glow;       // white, tinted with the lane colour
    SpriteList burst;     // the glow's frames for a tap
    SpritePtr line;       // white, for the judge line
    float burstFrameTime = 0.04f;
    std::array<eng::Color, kLanes> laneColours{{{0.78f, 0.32f, 0.92f, 1},
                                                {0.10f, 0.80f, 0.98f, 1},
                                                {0.22f, 0.88f, 0.38f, 1},
                                                {0.98f, 0.28f, 0.36f, 1}}};
    // Sizes in world units: the receptor and glow, and the hold body's width (its cap is half
    // as high as wide).
    float receptorSize = 1.3f;
    float glowSize = 2.1f;
    float bodyWidth = 0.5f;
    // The judge line across the lanes.
    eng::Color lineColour{1, 1, 1, 0.55f};
    float lineWidth = 6.4f, lineThickness = 0.04f;
    // Draw order: receptors, the judge line, glows, bodies, heads.
    int receptorOrder = 0, lineOrder = 1, glowOrder = 2, bodyOrder = 5, headOrder = 10;

    // The lane's colour; white outside the lanes.
    eng::Color LaneColour(int lane) const;

    // Reads the fields a template component gives (a missing field keeps its value); false,
    // with the context's error, for a field of the wrong kind or a picture that does not load.
    static bool Read(const nlohmann::json& fields, eng::TemplateContext& ctx, NoteLook* out);
    // The look of a theme template, read without making it; false (and *error) when the
    // template or its "NoteLook" cannot be read.
    static bool OfTheme(const std::string& path, NoteLook* out, std::string* error = nullptr);

    // A note object's parts under `note`, with their pictures: the head, and for a long note
    // the body with its cap and the held body with its own.
    void BuildNote(eng::GameObject& note, bool isLong) const;
    // Gives the note's parts this look (pictures, sizes, order), for notes built elsewhere.
    void Dress(BoxBase& box, bool isLong) const;
    // Each lane of a tap area (its first children) gets its receptor, its glow with the burst
    // played by its touch effect, and the area its judge line; parts it has are kept.
    void DressTapArea(eng::GameObject& tap) const;
};

// The look as a component: on a note theme's object and on its tap area.
class NoteLookData : public eng::Component {
public:
    NoteLook look;
};
