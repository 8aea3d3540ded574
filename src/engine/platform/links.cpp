#include "engine/platform/links.h"

#include <spawn.h>
#include <sys/wait.h>

#include <string>
#include <thread>

#include "engine/net/url.h"
#include "engine/base/log.h"

extern char** environ;

namespace eng {
namespace {
std::function<void(std::string_view)>& Opener() {
    static std::function<void(std::string_view)> opener;
    return opener;
}
}  // namespace

bool IsOpenableUrl(std::string_view url) {
    const std::string scheme = net::UrlScheme(url);
    return scheme == "http" || scheme == "https" || scheme == "market";
}

void OpenUrl(std::string_view url) {
    if (!IsOpenableUrl(url)) {
        LogError("Open link refused: only web and store addresses are opened");
        return;
    }
    if (Opener())
        Opener()(url);
    else
        LogInfo("Open link :: " + net::UrlForLog(url));
}

void SetUrlOpener(std::function<void(std::string_view)> opener) { Opener() = std::move(opener); }

void OpenUrlWithSystem(std::string_view url) {
    std::string program = "xdg-open";
    std::string argument(url);
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0) {
        LogError("Open link: cannot run xdg-open");
        return;
    }
    // Reaps the opener whenever it ends, without holding up the frame.
    std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
}

}  // namespace eng
