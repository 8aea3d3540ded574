#pragma once
// The component of a note theme template ("notes/" + id): its tap area (a child of the theme
// object, used as it is) and the templates of its short and long notes. Everything a note
// looks like comes from here.
#include "engine/object/game_object.h"
#include "engine/object/ref.h"

class NoteThemeData : public eng::Component {
public:
    eng::Ref<eng::GameObject> tapArea;
    eng::Prefab shortNote;
    eng::Prefab longNote;
};
