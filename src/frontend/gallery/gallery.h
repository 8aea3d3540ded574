#pragma once
// The widget gallery ("game --scene gallery"): every widget of the UI layer at work on one
// screen, built from the same pieces as the menus: the template "ui/gallery" (content/static/ui)
// and a small component that binds what the widgets do. Its parts are named so that tests find
// them.
#include <string>

#include "engine/object/game_object.h"

inline constexpr const char* kGalleryScene = "Gallery";
inline constexpr const char* kGalleryTemplate = "ui/gallery";

void RegisterGalleryScene();

// The gallery's screen (the scene builder calls this); null, with the reason shown on screen,
// when its template does not load.
eng::GameObject* BuildGallery();

// The gallery list's rows: a header, then twenty songs, over and over.
struct GalleryRows {
    static constexpr int kSongsAGroup = 20;
    static bool IsHeader(int row) { return row % (kSongsAGroup + 1) == 0; }
    // "Songs 21–40" for a header, "Song 21 · …" for a song: songs counted from 1, headers not.
    static std::string Text(int row);
};
