#pragma once
// The dialogue text format: lines split at line feeds only (a carriage return stays at the end
// of its line, empty lines stay); a line shorter than four UTF-16 units is skipped; of any other
// line the first character is dropped, the speaker is what comes before the next colon and the
// spoken text everything after it, untrimmed. The speaker "bf" is the player's side.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct DialogueLine {
    std::string speaker;
    std::string text;  // may hold colour tags
    bool isPlayer = false;
};

struct DialogueScript {
    std::vector<std::string> lines;

    // A UTF-8 byte-order mark at the start is dropped.
    static DialogueScript parse(std::string_view text);
    // Nothing for a line too short to speak. A line without a colon after its first character
    // has an empty speaker and speaks the rest.
    static std::optional<DialogueLine> ParseLine(std::string_view line);

    static constexpr std::string_view kPlayerSpeaker = "bf";
    static constexpr size_t kShortestLine = 4;  // UTF-16 units
};

// Length in UTF-16 units (a code point above U+FFFF counts two; a broken byte one).
size_t Utf16Length(std::string_view utf8);
