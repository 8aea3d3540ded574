/*
 * Takes addresses apart by cutting the text at its separators, without decoding the pieces.
 * UrlScheme reads the scheme, SplitUrl builds on it, and UrlForLog puts back only the parts a log
 * may show.
 */
#include "engine/net/url.h"

#include <cctype>

namespace eng::net {

namespace {
bool IsSchemeChar(char c, bool first) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (std::isalpha(u)) return true;
    return !first && (std::isdigit(u) || c == '+' || c == '-' || c == '.');
}
}  // namespace

std::string UrlScheme(std::string_view url) {
    const std::size_t colon = url.find(':');
    if (colon == std::string_view::npos || colon == 0) return "";
    std::string scheme;
    for (std::size_t i = 0; i < colon; ++i) {
        if (!IsSchemeChar(url[i], i == 0)) return "";
        scheme += static_cast<char>(std::tolower(static_cast<unsigned char>(url[i])));
    }
    return scheme;
}

std::optional<UrlParts> SplitUrl(std::string_view url) {
    UrlParts parts;
    parts.scheme = UrlScheme(url);
    // A scheme alone is not enough: "C:/x" has the scheme "c", but ":/x" is not "://".
    if (parts.scheme.empty() || url.substr(parts.scheme.size(), 3) != "://") return std::nullopt;
    std::string_view rest = url.substr(parts.scheme.size() + 3);

    // The fragment goes first, then the query, so a "?" after "#" stays in the fragment and a "/"
    // or "@" in the query is not taken for the path or userinfo.
    const std::size_t hash = rest.find('#');
    if (hash != std::string_view::npos) {
        parts.fragment = rest.substr(hash + 1);
        rest = rest.substr(0, hash);
    }
    const std::size_t question = rest.find('?');
    if (question != std::string_view::npos) {
        parts.query = rest.substr(question + 1);
        rest = rest.substr(0, question);
    }
    const std::size_t slash = rest.find('/');
    std::string_view authority = rest.substr(0, slash);
    if (slash != std::string_view::npos) parts.path = rest.substr(slash);
    // The last "@" ends the userinfo: "a@b@host:80" gives "a@b" and "host:80".
    const std::size_t at = authority.rfind('@');
    if (at != std::string_view::npos) {
        parts.userinfo = authority.substr(0, at);
        authority = authority.substr(at + 1);
    }
    if (authority.empty()) return std::nullopt;
    parts.host = authority;
    return parts;
}

std::string UrlForLog(std::string_view url) {
    const auto parts = SplitUrl(url);
    // The text itself is not echoed, since credentials cannot be left out of an address that does
    // not split.
    if (!parts) return "(unreadable address)";
    return parts->scheme + "://" + parts->host + parts->path;
}

}  // namespace eng::net
