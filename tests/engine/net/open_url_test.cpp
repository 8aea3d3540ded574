// Opening addresses outside the game: only web and store addresses reach the opener.
#include "engine/platform/links.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/log.h"

namespace {

// Puts a recording function in place of the URL opener and checks which addresses OpenUrl hands to
// it, then what the log tells of refused and unopened ones.
TEST(OpenUrlTest, OnlyWebAndStoreAddressesReachTheOpener) {
    std::vector<std::string> opened;
    eng::SetUrlOpener([&](std::string_view url) { opened.emplace_back(url); });
    const std::vector<std::string> allowed = {"https://example.test/page",
                                              "HTTP://example.test/", "market://details?id=a.b"};
    for (const auto& url : allowed) eng::OpenUrl(url);
    // Starts after the allowed addresses have gone through, so the seven lines counted below are
    // one for each refused address.
    eng::LogCapture log;
    for (const char* url : {"file:///etc/passwd", "javascript:alert(1)", "", "-n https://x.test",
                            "intent://x#Intent;end", "sh -c 'https://x.test'", "content://a/b"})
        eng::OpenUrl(url);
    // The opener holds `opened` by reference, so it is taken out before that vector goes away.
    eng::SetUrlOpener(nullptr);
    EXPECT_EQ(opened, allowed);
    EXPECT_EQ(log.Lines().size(), 7u);
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "Open link refused"));
}

TEST(OpenUrlTest, WithoutAnOpenerTheLogShowsNoQuery) {
    eng::LogCapture log;
    eng::OpenUrl("https://example.test/offer?player=42");
    EXPECT_TRUE(log.Contains("https://example.test/offer"));
    EXPECT_FALSE(log.Contains("player=42"));
}

}  // namespace
