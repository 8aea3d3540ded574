#pragma once
// The play components that stage, singer and note-theme templates name: "MapData",
// "Character", "NoteThemeData", "ShortNote", "LongNote" and "LaneTouchEffect".
void RegisterStageComponents();
