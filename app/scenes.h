#pragma once
// The scenes of the game program. Each scene's builder is registered here.

// The first scene the program loads.
inline constexpr const char* kBootScene = "Boot";

// Registers every scene builder with the engine's scene registry and installs the scene
// flow's services (loading overlay, adverts); call after the Engine exists.
void RegisterGameScenes();
