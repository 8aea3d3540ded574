#pragma once
// Small address helpers shared by the web layer and the link opener.
#include <optional>
#include <string>
#include <string_view>

namespace eng::net {

// "scheme://[userinfo@]host[:port][/path][?query][#fragment]" taken apart; nothing when the
// text has no "scheme://" or no host.
struct UrlParts {
    std::string scheme;  // lower case
    std::string userinfo;
    std::string host;    // with ":port" when given
    std::string path;    // from the first "/" after the host; may be empty
    std::string query;   // without the "?"
    std::string fragment;
};
std::optional<UrlParts> SplitUrl(std::string_view url);

// The scheme in lower case, or "" when the text has none.
std::string UrlScheme(std::string_view url);

// What a log may show of an address: scheme, host and path, never credentials, query or
// fragment (they can hold keys and player ids).
std::string UrlForLog(std::string_view url);

}  // namespace eng::net
