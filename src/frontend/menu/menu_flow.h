#pragma once
// What every menu screen shares: the scene names, the way a menu scene is registered (its
// template under content/static/ui, built over the persistent services), the menu music, and
// a scene change that tells the player when the next screen is not in this build instead of
// leaving the screen covered.
//
//   RegisterMenuScene(kModeSelectScene, [] {
//       RegisterModeSelectReaders();
//       eng::GameObject* root = BuildMenuScreen("ui/mode-select");
//       if (auto* screen = root ? root->GetComponent<ModeSelect>() : nullptr) screen->Bind(...);
//   });
//
// Keyboard and Escape: give the template's root a FocusScope (engine/ui/focus_scope.h) and
// connect its onBack; Tab, the arrows, Enter and Space then work on every widget under it.
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace eng {
class GameObject;
}

inline constexpr const char* kMainScene = "Main";
inline constexpr const char* kHomeScene = "Home";
inline constexpr const char* kModeSelectScene = "ModeSelect";
// The mode select with its story panel open: where an event scene without its data lands.
inline constexpr const char* kWeekSelectScene = "WeekSelect";
inline constexpr const char* kMenuTheme = "menuTheme";

// Installed where the program is composed: puts the persistent services in place (level
// catalogue, sound manager, advert control, remote values), keeping those that already are.
void SetMenuServicesSetUp(std::function<void()> setUp);
void EnsureMenuServices();

// Registers a menu scene: its builder first puts the persistent services in place and
// registers the front end's readers, then runs `build` (the screen's readers, its template,
// its Bind).
void RegisterMenuScene(std::string scene, std::function<void()> build);
// The screen's template made at the scene's root; null, with the error shown on screen in its
// place, when it does not load.
eng::GameObject* BuildMenuScreen(std::string_view templatePath);
// A screen's words in place of a screen whose template did not load (`why`). Built in code: it
// is what shows when the content itself is broken.
void ShowScreenError(std::string rootName, std::string_view heading, std::string_view why);

// Loads a scene at once. One that this build does not have leaves the player where they are:
// the overlay is removed and a toast says so. False then.
bool LoadMenuScene(std::string_view scene);

// What a file dropped onto the window on a menu screen does (installed with the screen that
// plays the player's own audio); each menu scene watches for drops.
void SetMenuFileDrop(std::function<void(const std::filesystem::path&)> onDrop);

// The menu music, if it is not playing already.
void PlayMenuMusic();
