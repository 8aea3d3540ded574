#pragma once
// The play components that stage, singer and note-theme templates name: "MapData",
// "Character", "NoteThemeData", "ShortNote", "LongNote" and "LaneTouchEffect"; with them the
// stage motion, the cut-scene tool and its animation events, and the character test.
void RegisterStageComponents();
