#pragma once
// The widget gallery ("game --scene gallery"): every widget of the UI layer at work on one
// screen, built from the same pieces as the menus. Its parts are named so that tests find them.
#include <string>

#include "engine/object/game_object.h"

inline constexpr const char* kGalleryScene = "Gallery";

void RegisterGalleryScene();

// The gallery's screen under a new canvas (the scene builder calls this).
eng::GameObject* BuildGallery();
