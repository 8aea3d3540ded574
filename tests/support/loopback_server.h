#pragma once
// An HTTP/1.1 server of our own on 127.0.0.1 and an ephemeral port, for tests of network code.
// It reads a request body on any method, records every request, serves scripted replies and
// scripted faults, and stops (closing every connection) when destroyed.
//
//   test_support::LoopbackServer server;
//   server.Serve("/list.json", R"({"a":1})");
//   server.ServeFault("/slow", test_support::Fault::SlowDrip);
//   eng::net::Get(server.Url("/list.json"));
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace test_support {

enum class Fault {
    None,             // the scripted reply
    AcceptThenClose,  // reads the request, closes without a word
    ResetMidBody,     // promises a body, sends part of it, resets the connection
    Stall,            // reads the request and never answers (until the server stops)
    Garbage,          // bytes that are not HTTP, then close
    Oversized,        // a 200 whose body (no length given) runs to oversizeBytes
    SlowDrip,         // a 200 whose body trickles one byte every 50 ms
    RedirectLoop,     // 302 to itself, for ever
    RedirectToFile,   // 302 to a file:// address
};

struct RecordedRequest {
    std::string method;
    std::string target;  // path and query
    std::map<std::string, std::string> headers;  // names in lower case
    std::string body;
};

class LoopbackServer {
public:
    std::size_t oversizeBytes = 4u << 20;

    LoopbackServer() {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        if (listener_ < 0) std::abort();
        int yes = 1;
        ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = 0;
        if (::bind(listener_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
            ::listen(listener_, 64) != 0)
            std::abort();
        socklen_t len = sizeof addr;
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        acceptor_ = std::thread([this] { AcceptLoop(); });
    }

    ~LoopbackServer() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
            for (int fd : open_) ::shutdown(fd, SHUT_RDWR);
        }
        wake_.notify_all();
        ::shutdown(listener_, SHUT_RDWR);
        acceptor_.join();
        ::close(listener_);
        std::vector<std::thread> handlers;
        {
            std::lock_guard lock(mutex_);
            handlers.swap(handlers_);
        }
        for (auto& t : handlers) t.join();
    }
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    int port() const { return port_; }
    std::string Origin() const { return "http://127.0.0.1:" + std::to_string(port_); }
    std::string Url(std::string_view target) const { return Origin() + std::string(target); }

    // An address where nothing listens: a port taken from the system and given back.
    static std::string RefusedUrl(std::string_view target = "/") {
        int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        socklen_t len = sizeof addr;
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
        ::close(fd);
        return "http://127.0.0.1:" + std::to_string(ntohs(addr.sin_port)) + std::string(target);
    }

    // Replies to GETs and POSTs of this path (query ignored) with the status and body.
    void Serve(std::string path, std::string body, int status = 200,
               std::string contentType = "application/octet-stream") {
        std::lock_guard lock(mutex_);
        routes_[std::move(path)] = Route{Fault::None, status, std::move(body), std::move(contentType)};
    }
    void ServeFault(std::string path, Fault fault) {
        std::lock_guard lock(mutex_);
        routes_[std::move(path)] = Route{fault, 200, "", ""};
    }

    std::vector<RecordedRequest> Requests() const {
        std::lock_guard lock(mutex_);
        return requests_;
    }
    std::size_t RequestCount() const {
        std::lock_guard lock(mutex_);
        return requests_.size();
    }

private:
    struct Route {
        Fault fault = Fault::None;
        int status = 404;
        std::string body = "not found";
        std::string contentType = "text/plain";
    };

    void AcceptLoop() {
        for (;;) {
            const int fd = ::accept(listener_, nullptr, nullptr);
            std::lock_guard lock(mutex_);
            if (fd < 0 || stopping_) {
                if (fd >= 0) ::close(fd);
                if (stopping_) return;
                continue;
            }
            open_.push_back(fd);
            handlers_.emplace_back([this, fd] { Handle(fd); });
        }
    }

    // Reads one request (head and Content-Length body); false when the peer went away first.
    static bool ReadRequest(int fd, RecordedRequest* out) {
        std::string data;
        char buf[4096];
        std::size_t headEnd;
        while ((headEnd = data.find("\r\n\r\n")) == std::string::npos) {
            const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
            if (n <= 0) return false;
            data.append(buf, static_cast<std::size_t>(n));
        }
        const std::string head = data.substr(0, headEnd);
        std::size_t lineEnd = head.find("\r\n");
        const std::string first = head.substr(0, lineEnd);
        const std::size_t sp1 = first.find(' ');
        const std::size_t sp2 = first.find(' ', sp1 + 1);
        out->method = first.substr(0, sp1);
        out->target = first.substr(sp1 + 1, sp2 - sp1 - 1);
        while (lineEnd != std::string::npos && lineEnd < head.size()) {
            const std::size_t next = head.find("\r\n", lineEnd + 2);
            const std::string line = head.substr(lineEnd + 2, next - lineEnd - 2);
            const std::size_t colon = line.find(':');
            if (colon != std::string::npos) {
                std::string name = line.substr(0, colon);
                for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
                std::string value = line.substr(colon + 1);
                while (!value.empty() && value.front() == ' ') value.erase(0, 1);
                out->headers[name] = value;
            }
            lineEnd = next;
        }
        std::size_t length = 0;
        if (auto it = out->headers.find("content-length"); it != out->headers.end())
            length = std::strtoul(it->second.c_str(), nullptr, 10);
        out->body = data.substr(headEnd + 4);
        while (out->body.size() < length) {
            const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
            if (n <= 0) return false;
            out->body.append(buf, static_cast<std::size_t>(n));
        }
        return true;
    }

    static bool SendAll(int fd, std::string_view bytes) {
        while (!bytes.empty()) {
            const ssize_t n = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
            if (n <= 0) return false;
            bytes.remove_prefix(static_cast<std::size_t>(n));
        }
        return true;
    }

    static std::string Head(int status, std::string_view extra) {
        return "HTTP/1.1 " + std::to_string(status) + " X\r\nConnection: close\r\n" +
               std::string(extra) + "\r\n";
    }

    // Waits up to the given time, or until the server stops; true when it stops.
    bool WaitForStop(std::chrono::milliseconds ms) {
        std::unique_lock lock(mutex_);
        return wake_.wait_for(lock, ms, [this] { return stopping_; });
    }

    void Handle(int fd) {
        RecordedRequest request;
        if (ReadRequest(fd, &request)) {
            Route route;
            {
                std::lock_guard lock(mutex_);
                requests_.push_back(request);
                const std::string path = request.target.substr(0, request.target.find('?'));
                if (auto it = routes_.find(path); it != routes_.end()) route = it->second;
            }
            Answer(fd, request, route);
        }
        std::lock_guard lock(mutex_);
        std::erase(open_, fd);
        ::close(fd);
    }

    void Answer(int fd, const RecordedRequest& request, const Route& route) {
        switch (route.fault) {
        case Fault::None:
            SendAll(fd, Head(route.status, "Content-Type: " + route.contentType +
                                               "\r\nContent-Length: " +
                                               std::to_string(route.body.size()) + "\r\n") +
                            route.body);
            break;
        case Fault::AcceptThenClose:
            break;
        case Fault::ResetMidBody: {
            SendAll(fd, Head(200, "Content-Length: 100000\r\n") + std::string(1000, 'x'));
            linger hard{1, 0};  // close with a reset, not a clean end
            ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
            break;
        }
        case Fault::Stall:
            WaitForStop(std::chrono::hours(1));
            break;
        case Fault::Garbage: {
            static constexpr char kGarbage[] = "\x01\xff garbage \x00\x7f not a reply\r\n\r\n";
            SendAll(fd, std::string_view(kGarbage, sizeof kGarbage - 1));
            break;
        }
        case Fault::Oversized: {
            if (!SendAll(fd, Head(200, ""))) break;
            const std::string block(64 * 1024, 'o');
            for (std::size_t sent = 0; sent < oversizeBytes; sent += block.size())
                if (!SendAll(fd, block)) break;
            break;
        }
        case Fault::SlowDrip:
            if (!SendAll(fd, Head(200, "Content-Length: 100000\r\n"))) break;
            while (!WaitForStop(std::chrono::milliseconds(50)))
                if (!SendAll(fd, "d")) break;
            break;
        case Fault::RedirectLoop:
            SendAll(fd, Head(302, "Location: " + request.target + "\r\nContent-Length: 0\r\n"));
            break;
        case Fault::RedirectToFile:
            SendAll(fd, Head(302, "Location: file:///etc/hostname\r\nContent-Length: 0\r\n"));
            break;
        }
    }

    int listener_ = -1;
    int port_ = 0;
    std::thread acceptor_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;                     // guarded by mutex_
    std::vector<int> open_;                     // guarded by mutex_
    std::vector<std::thread> handlers_;         // guarded by mutex_
    std::map<std::string, Route> routes_;       // guarded by mutex_
    std::vector<RecordedRequest> requests_;     // guarded by mutex_
};

}  // namespace test_support
