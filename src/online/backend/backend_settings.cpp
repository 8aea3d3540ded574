/*
 * Reads the backend configuration, checks every field's form and holds the accepted result for the
 * rest of the program. LoadBackendSettings picks the file, ParseBackendSettings turns its text
 * into a complete settings object or a reason for refusal, and SetBackendSettings publishes it.
 * Publishing also hands the development host routes to the web layer, so code that changes the
 * settings should go through that function. Parsing itself touches no shared state.
 */
#include "online/backend/backend_settings.h"

#include <nlohmann/json.hpp>

#include "engine/net/url.h"
#include "engine/net/web.h"
#include "engine/base/log.h"
#include "engine/store/files.h"

namespace {

constexpr std::size_t kMaxConfigBytes = 64u << 10;

// The length must match exactly: a 12-character key with one more letter fails before any
// character is looked at.
bool AllOf(std::string_view s, std::size_t length, bool (*ok)(char)) {
    if (s.size() != length) return false;
    for (char c : s)
        if (!ok(c)) return false;
    return true;
}
bool LetterOrDigit(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}
bool Capital(char c) { return c >= 'A' && c <= 'Z'; }

// Dot-separated labels of letters, digits and "-", none empty.
bool IsHostName(std::string_view host) {
    if (host.empty() || host.size() > 253 || host.front() == '.' || host.back() == '.') return false;
    // Starting from '.' treats the beginning like the end of a label. In "a..b" the second dot
    // finds previous equal to '.' and the name is refused.
    char previous = '.';
    for (char c : host) {
        if (c == '.' && previous == '.') return false;
        if (c != '.' && c != '-' && !LetterOrDigit(c)) return false;
        previous = c;
    }
    return true;
}

// "host:port" with a host name (or dotted address) and a port of 1..65535.
bool IsHostAndPort(std::string_view text) {
    // Splits at the last colon. An earlier colon stays in the host part, where IsHostName refuses
    // it, so "::1:8443" does not pass.
    const std::size_t colon = text.rfind(':');
    if (colon == std::string_view::npos || !IsHostName(text.substr(0, colon))) return false;
    const std::string_view port = text.substr(colon + 1);
    // Five digits keep value at 99999 or less, so the sum below cannot overflow an int; "70000"
    // passes here and fails the range test at the end.
    if (port.empty() || port.size() > 5) return false;
    int value = 0;
    for (char c : port) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    return value >= 1 && value <= 65535;
}

// https://host[:port][/path] without credentials, query or fragment; its trailing "/" dropped.
std::optional<std::string> StorageBase(const std::string& url) {
    const auto parts = eng::net::SplitUrl(url);
    // The search through the raw text also refuses a bare "?" or "#" at the end, where the query
    // or fragment would be empty, as well as white space.
    if (!parts || parts->scheme != "https" || !parts->userinfo.empty() || !parts->query.empty() ||
        !parts->fragment.empty() || url.find_first_of(" \t\r\n?#") != std::string::npos)
        return std::nullopt;
    // The host part may still carry a port, so a colon decides which of the two checks applies.
    const std::size_t colon = parts->host.rfind(':');
    if (!(colon == std::string::npos ? IsHostName(parts->host) : IsHostAndPort(parts->host)))
        return std::nullopt;
    std::string base = url;
    while (!base.empty() && base.back() == '/') base.pop_back();
    return base;
}

}  // namespace

std::string OwnGameId() { return std::string(kApplicationId) + ".Android"; }

std::string_view StageName(BackendStage stage) {
    return stage == BackendStage::PREVIEW ? "PREVIEW" : "LIVE";
}

std::optional<BackendSettings> ParseBackendSettings(std::string_view text,
                                                    const std::filesystem::path& folder,
                                                    std::string* error) {
    // Gives each refusal below one form: the reason is stored if the caller passed a place for it,
    // and nothing is returned.
    auto fail = [&](std::string why) -> std::optional<BackendSettings> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    // Malformed text gives a discarded value instead of an exception, and so is refused as "not a
    // JSON object".
    const nlohmann::json root = nlohmann::json::parse(text, nullptr, false);
    if (!root.is_object()) return fail("not a JSON object");
    // An absent optional key succeeds and leaves *out as it was, so defaults are set before the
    // call. A key that is present with another type fails even when it is optional.
    auto text_of = [&](const char* key, bool required, std::string* out) {
        const auto it = root.find(key);
        if (it == root.end()) return !required;
        if (!it->is_string()) return false;
        *out = it->get<std::string>();
        return true;
    };
    BackendSettings s;
    // This default remains when "stage" is absent. The comparison is exact, so "live" is refused.
    std::string stage = "LIVE";
    if (!text_of("stage", false, &stage) || (stage != "LIVE" && stage != "PREVIEW"))
        return fail("\"stage\" must be \"LIVE\" or \"PREVIEW\"");
    s.stage = stage == "PREVIEW" ? BackendStage::PREVIEW : BackendStage::LIVE;
    if (!text_of("api_key", true, &s.api_key) || !AllOf(s.api_key, 12, LetterOrDigit))
        return fail("\"api_key\" must be 12 letters and digits");
    if (!text_of("credential", true, &s.credential) || !AllOf(s.credential, 2, Capital))
        return fail("\"credential\" must be 2 capital letters");
    if (!text_of("credential_secret", true, &s.credential_secret) ||
        !AllOf(s.credential_secret, 32, LetterOrDigit))
        return fail("\"credential_secret\" must be 32 letters and digits");
    if (!text_of("domain", true, &s.domain) || !IsHostName(s.domain))
        return fail("\"domain\" must be a host name");
    std::string backup;
    if (!text_of("backup_server_url", false, &backup)) return fail("\"backup_server_url\" must be text");
    // Empty text counts the same as a missing key and leaves backupServerUrl empty.
    if (!backup.empty()) {
        const auto base = StorageBase(backup);
        if (!base) return fail("\"backup_server_url\" must be an https address without query");
        s.backupServerUrl = *base;
    }
    if (const auto it = root.find("connect_to"); it != root.end()) {
        if (!it->is_object()) return fail("\"connect_to\" must map host names to host:port");
        // One bad entry refuses the whole configuration, so a route is never dropped silently. The
        // key is a host name without a port, while the target must have one.
        for (const auto& [host, to] : it->items()) {
            if (!IsHostName(host) || !to.is_string() || !IsHostAndPort(to.get<std::string>()))
                return fail("\"connect_to\" must map host names to host:port");
            s.connectTo.emplace_back(host, to.get<std::string>());
        }
    }
    std::string ca;
    if (!text_of("ca_file", false, &ca)) return fail("\"ca_file\" must be text");
    if (!ca.empty()) {
        std::filesystem::path path(ca);
        // A relative name is resolved against the given folder: with the configuration in /data,
        // "dev-ca.pem" means /data/dev-ca.pem, whatever the working directory is.
        if (path.is_relative()) path = folder / path;
        if (!eng::FileExists(path)) return fail("\"ca_file\" names no file");
        s.caFile = path.string();
    }
    return s;
}

namespace {
// The one stored copy of the settings, created on first use; the functions below read and change
// it through this reference.
std::optional<BackendSettings>& Current() {
    static std::optional<BackendSettings> settings;
    return settings;
}
}  // namespace

const std::optional<BackendSettings>& CurrentBackendSettings() { return Current(); }
void SetBackendSettings(std::optional<BackendSettings> settings) {
    // The routes are copied out before settings is moved from below. Each route carries the same
    // caFile, and when there are no settings the web layer is given an empty list.
    std::vector<eng::net::HostRoute> routes;
    if (settings)
        for (const auto& [host, address] : settings->connectTo)
            routes.push_back({host, address, settings->caFile});
    eng::net::SetHostRoutes(std::move(routes));
    Current() = std::move(settings);
}

bool LoadBackendSettings(const std::filesystem::path& file) {
    const bool given = !file.empty();
    const std::filesystem::path path = given ? file : eng::DataFolder() / kBackendConfigFile;
    // Cleared before anything is read, so each failure return below leaves no settings from an
    // earlier load in force.
    Current().reset();
    std::error_code ec;
    // This quiet return is for the default path alone. A file named by the caller goes on to the
    // read, where its absence is logged as an error.
    if (!given && !std::filesystem::exists(path, ec)) return false;
    const auto text = eng::ReadFile(path, kMaxConfigBytes);
    if (!text) {
        eng::LogError("Backend configuration " + path.string() + " cannot be read; the backend is off");
        return false;
    }
    std::string error;
    // The configuration's own folder is the base for a relative "ca_file".
    auto settings = ParseBackendSettings(*text, path.parent_path(), &error);
    if (!settings) {
        eng::LogError("Backend configuration " + path.string() + ": " + error + "; the backend is off");
        return false;
    }
    SetBackendSettings(std::move(settings));
    eng::LogInfo("Backend configuration read from " + path.string());
    return true;
}
