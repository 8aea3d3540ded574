#include "engine/platform/links.h"

#include <spawn.h>
#include <sys/wait.h>

#include <string>
#include <vector>

#include "engine/base/log.h"
#include "engine/net/url.h"
#include "engine/time/main_thread.h"

extern char** environ;

namespace eng {
namespace {
std::function<void(std::string_view)>& Opener() {
    static std::function<void(std::string_view)> opener;
    return opener;
}

// Openers still running (main thread only), and the engine run whose queue holds the next look.
std::vector<pid_t> g_openers;
unsigned long long g_reapingRun = 0;

// Reaps the openers that have ended, without waiting; while one runs, looks again next frame.
void ReapOpeners() {
    std::erase_if(g_openers, [](pid_t pid) { return waitpid(pid, nullptr, WNOHANG) != 0; });
    g_reapingRun = 0;
    if (g_openers.empty()) return;
    g_reapingRun = EngineRun();
    PostToMainThread(ReapOpeners);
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
    // Reaped once it ends, without holding up the frame: an opener may run as long as the
    // browser it started.
    g_openers.push_back(pid);
    if (g_reapingRun != EngineRun()) ReapOpeners();
}

}  // namespace eng
