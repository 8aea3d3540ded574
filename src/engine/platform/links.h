#pragma once
// Opening an address outside the game (store page, web page).
#include <functional>
#include <string_view>

namespace eng {

// Hands the address to the installed opener; without one it is only logged.
void OpenUrl(std::string_view url);
// The desktop layer installs the system's opener; tests install a recorder.
void SetUrlOpener(std::function<void(std::string_view)> opener);

}  // namespace eng
