#pragma once
// The backend settings of a test account served by backend-dev on 127.0.0.1: the backend's
// host and the storage host both routed to the server's port, trusting caFile ("" for the
// system's authorities).
#include <string>

#include "online/backend/backend_settings.h"

namespace test_support {

inline constexpr const char* kDevKey = "abcDEF123456";
inline constexpr const char* kDevSecret = "0123456789abcdefABCDEF0123456789";

inline std::string DevBackendHost(const std::string& domain) { return std::string(kDevKey) + ".LIVE." + domain; }

inline BackendSettings DevBackendAccount(const std::string& domain, const std::string& storageHost, int port,
                                         const std::string& caFile) {
    BackendSettings s;
    s.api_key = kDevKey;
    s.credential = "GC";
    s.credential_secret = kDevSecret;
    s.domain = domain;
    s.backupServerUrl = "https://" + storageHost;
    const std::string to = "127.0.0.1:" + std::to_string(port);
    s.connectTo = {{DevBackendHost(domain), to}, {storageHost, to}};
    s.caFile = caFile;
    return s;
}

}  // namespace test_support
