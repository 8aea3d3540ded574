#include "engine/platform/links.h"

#include <string>

#include "engine/platform/log.h"

namespace eng {
namespace {
std::function<void(std::string_view)>& Opener() {
    static std::function<void(std::string_view)> opener;
    return opener;
}
}  // namespace

void OpenUrl(std::string_view url) {
    if (Opener())
        Opener()(url);
    else
        LogInfo("Open link :: " + std::string(url));
}

void SetUrlOpener(std::function<void(std::string_view)> opener) { Opener() = std::move(opener); }

}  // namespace eng
