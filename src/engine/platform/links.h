#pragma once
// Opening an address outside the game (store page, web page).
#include <functional>
#include <string_view>

namespace eng {

// Schemes that may be opened: web pages and the store's pages.
bool IsOpenableUrl(std::string_view url);

// Hands an openable address to the installed opener; without one it is only logged. Any
// other address is refused with a log line and opens nothing.
void OpenUrl(std::string_view url);
// The desktop layer installs the system's opener; tests install a recorder.
void SetUrlOpener(std::function<void(std::string_view)> opener);

// The desktop opener: runs "xdg-open" with the address as its one argument, with no shell
// between, and does not wait for it.
void OpenUrlWithSystem(std::string_view url);

}  // namespace eng
