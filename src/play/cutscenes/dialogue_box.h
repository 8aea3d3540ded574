#pragma once
// A dialogue box as cut-scenes and the tutorial drive it: loaded with a script, tapped on, read
// through. The box itself, with its look and its template reader, is the frontend's Dialog.
#include <functional>
#include <string>
#include <string_view>

#include "engine/object/game_object.h"
#include "play/cutscenes/dialogue_runner.h"

class DialogueBox : public eng::Component {
public:
    std::string dialogTextId;  // when set, the text is "maps/" + this

    // Reads the script at `path` and shows its first line; `onDone` once it is read through.
    virtual void Load(std::string_view path, std::function<void()> onDone) = 0;
    // A tap: the typing line finishes, or the next line starts.
    virtual void Skip() = 0;
    virtual DialogueRunner& runner() = 0;
};
