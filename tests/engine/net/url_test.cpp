// Taking addresses apart, and what of an address a log may show.
#include "engine/net/url.h"

#include <gtest/gtest.h>

namespace {

// Runs tables of addresses through UrlForLog and UrlScheme, including malformed ones, which give a
// fixed placeholder text or an empty scheme instead of a partial result.
TEST(UrlTest, LogFormKeepsSchemeHostAndPathOnly) {
    struct Case {
        const char* url;
        const char* logged;
    };
    const Case cases[] = {
        {"https://host.test/a/b.json", "https://host.test/a/b.json"},
        {"HTTP://host.test:8080", "http://host.test:8080"},
        {"https://user:pw@host.test/p?key=1#top", "https://host.test/p"},
        {"https://host.test?key=1", "https://host.test"},
        {"https://a@b@host.test/p", "https://host.test/p"},
        {"host.test/p?key=1", "(unreadable address)"},
        {"https:///p?key=1", "(unreadable address)"},
        {"", "(unreadable address)"},
    };
    for (const Case& c : cases) EXPECT_EQ(eng::net::UrlForLog(c.url), c.logged) << c.url;
}

TEST(UrlTest, SchemeIsLowerCaseOrEmpty) {
    EXPECT_EQ(eng::net::UrlScheme("HTTPS://x"), "https");
    EXPECT_EQ(eng::net::UrlScheme("market://details?id=a"), "market");
    // A scheme has to begin with a letter, so a leading digit makes the whole result empty.
    EXPECT_EQ(eng::net::UrlScheme("1http://x"), "");
    EXPECT_EQ(eng::net::UrlScheme("no scheme"), "");
    EXPECT_EQ(eng::net::UrlScheme(":x"), "");
}

}  // namespace
