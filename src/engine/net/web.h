#pragma once
// Web requests on libcurl, each a job of the background-job service; the results reach the game
// on the main thread, through the main-thread queue, in the order the requests end. With jobs
// inline (headless tests) a request runs to its end inside Send; its reply still comes with the
// next frame.
//
//   auto request = eng::net::Get("https://host/list.json");
//   co_await request;                        // in a routine
//   if (request->reply().Succeeded()) Use(request->reply().body);
//
// Every request: http and https only (redirects too, at most kMaxRedirects), TLS peer and host
// verification on, a connect and a total timeout, and a cap on the reply size. Logs show an
// address without its credentials, query or fragment.
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/time/routine.h"

namespace eng::net {

enum class Method { Get, Post };

inline constexpr long kDefaultConnectTimeoutMs = 10000;
inline constexpr long kDefaultTotalTimeoutMs = 30000;
inline constexpr std::size_t kDefaultMaxReplyBytes = 16u << 20;
inline constexpr long kMaxRedirects = 5;

struct Request {
    Method method = Method::Get;
    std::string url;
    std::vector<std::pair<std::string, std::string>> headers;  // name, value
    std::string body;  // sent with either method when not empty
    long connectTimeoutMs = kDefaultConnectTimeoutMs;
    long totalTimeoutMs = kDefaultTotalTimeoutMs;
    std::size_t maxReplyBytes = kDefaultMaxReplyBytes;
    // A PEM file of the certificate authorities to trust in place of the system's (a
    // development backend with a certificate of its own); verification stays on.
    std::string caFile;
    // Development address mapping, libcurl's "HOST:PORT:ADDRESS:PORT" form: the connection
    // goes to the address while TLS and the Host header keep the name.
    std::vector<std::string> connectTo;
    // What logs show in place of the address (when not empty), and texts that never appear in
    // a log or in the reply's error (replaced by "***").
    std::string logAs;
    std::vector<std::string> redact;
};

struct Reply {
    bool replied = false;  // false: no reply at all, and error says why
    std::string error;
    long status = 0;       // the final reply's HTTP status
    std::string body;      // the whole reply body
    // A reply with a status below 400.
    bool Succeeded() const { return replied && status < 400; }
};

// A started request. Its reply is set on the main thread, just before its callback runs.
class WebRequest final : public AsyncOperation {
public:
    bool isDone() const override { return done_; }
    float progress() const override { return done_ ? 1.0f : 0.0f; }
    const Reply& reply() const { return reply_; }
    // The address as sent (after the test origin, if any).
    const std::string& url() const { return url_; }

private:
    friend struct WebAccess;
    bool done_ = false;
    Reply reply_;
    std::string url_;
};

// Starts the request at once. onDone runs on the main thread with the reply (also for an
// address that is refused before sending). A request still running when its engine ends is
// stopped and gives nothing; a result that arrives after its engine ended is dropped.
std::shared_ptr<WebRequest> Send(Request request, std::function<void(const Reply&)> onDone = {});
std::shared_ptr<WebRequest> Get(std::string url, std::function<void(const Reply&)> onDone = {});

// Development: requests to this host name (any port) connect to `address` ("host:port")
// instead, keeping the name for TLS and the Host header, and trust the certificate
// authorities of caFile (a PEM file) in place of the system's when it is not empty.
struct HostRoute {
    std::string host;
    std::string address;
    std::string caFile;
};
void SetHostRoutes(std::vector<HostRoute> routes);

// Tests only: every address sent from now on goes to this origin ("http://127.0.0.1:port"),
// keeping its path and query. Empty switches it off.
void SetTestOrigin(std::string origin);

namespace detail {
// The Engine, when it ends: its requests stop at once, so that joining the jobs never waits
// on a server.
void AbandonRequests(unsigned long long run);
}  // namespace detail

}  // namespace eng::net
