// The desktop's opener of links: the address reaches the system's opener as its one argument,
// with no shell between, and the opener is reaped once it ends without any frame waiting on it.
#include "engine/platform/links.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/engine.h"
#include "support/scratch_folder.h"

namespace {

TEST(SystemOpener, GetsTheAddressAsItsOneArgumentAndIsReapedOnceItEnds) {
    test_support::ScratchFolder bin;
    const std::string seen = (bin / "seen").string(), hold = (bin / "hold").string();
    // The opener writes down its arguments, then stays until the test lets it go.
    ASSERT_EQ(::mkfifo(hold.c_str(), 0600), 0);
    {
        std::ofstream script(bin / "xdg-open");
        script << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > '" << seen << "'\nread line < '" << hold
               << "'\n";
    }
    ASSERT_EQ(::chmod((bin / "xdg-open").c_str(), 0755), 0);
    const char* oldPath = std::getenv("PATH");
    const std::string restore = oldPath ? oldPath : "";
    ::setenv("PATH", bin.path().c_str(), 1);

    eng::Engine engine;
    const std::string url = "https://example.com/a b?x=1;y=$(id)&z=`id`";
    eng::OpenUrlWithSystem(url);
    ::setenv("PATH", restore.c_str(), 1);
    engine.Frame(1.0f / 60);  // it still runs: this frame does not wait on it
    siginfo_t info{};
    ASSERT_EQ(::waitid(P_ALL, 0, &info, WEXITED | WNOHANG | WNOWAIT), 0) << "the opener was started";
    const int release = ::open(hold.c_str(), O_WRONLY);
    ASSERT_GE(release, 0);
    ::close(release);
    // Until the opener has ended, leaving it to be reaped.
    ASSERT_EQ(::waitid(P_ALL, 0, &info, WEXITED | WNOWAIT), 0);
    engine.Frame(1.0f / 60);
    errno = 0;
    EXPECT_EQ(::waitpid(-1, nullptr, WNOHANG), -1) << "no opener is left unreaped";
    EXPECT_EQ(errno, ECHILD);

    std::ifstream in(seen);
    std::stringstream got;
    got << in.rdbuf();
    EXPECT_EQ(got.str(), "1\n" + url + "\n");
}

}  // namespace
