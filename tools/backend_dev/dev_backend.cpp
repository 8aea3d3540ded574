/*
 * Answers the game's backend calls from files on disk, with one httplib server and one listening
 * thread for each successful start. A start registers two handlers, binds the port, runs the
 * thread and keeps the server in a list; a stop ends the listed servers and joins their threads.
 * Both handlers log the request first, then look the answer up through the same path check. They
 * run on the server's threads, so the log they share with the caller is behind a mutex.
 */
#include "dev_backend.h"

#include <httplib.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

namespace {

constexpr std::size_t kMaxBody = 1u << 20;

// Letters, digits, "_", "-" and "." (not "." or ".."): one safe path segment.
bool SafeSegment(const std::string& s) {
    if (s.empty() || s == "." || s == ".." || s.size() > 128) return false;
    for (char c : s)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-' && c != '.') return false;
    return true;
}

// The folder's file at a "/"-separated path of safe segments; nothing otherwise.
bool ReadServed(const std::filesystem::path& folder, const std::string& path, std::string* out) {
    // Walks the path segment by segment and adds a name only once it has passed the check. Empty
    // segments are skipped: "songs//1.json" is read as songs/1.json. A ninth segment or an empty
    // path gives false.
    std::filesystem::path file = folder;
    std::stringstream parts(path);
    std::string segment;
    int count = 0;
    while (std::getline(parts, segment, '/')) {
        if (segment.empty()) continue;
        if (!SafeSegment(segment) || ++count > 8) return false;
        file /= segment;
    }
    std::error_code ec;
    if (count == 0 || !std::filesystem::is_regular_file(file, ec)) return false;
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    *out = bytes.str();
    return static_cast<bool>(in) || in.eof();
}

std::string ContentType(const std::string& path) {
    auto ends = [&](const char* e) { return path.size() >= std::strlen(e) && path.ends_with(e); };
    if (ends(".json")) return "application/json";
    if (ends(".png")) return "image/png";
    if (ends(".jpg") || ends(".jpeg")) return "image/jpeg";
    return "application/octet-stream";
}

}  // namespace

struct DevBackend::Server {
    // Held through a pointer, so the thread's reference to it stays valid when the list of servers
    // grows.
    std::unique_ptr<httplib::Server> http;
    std::thread thread;
};

DevBackend::DevBackend(DevBackendOptions options) : options_(std::move(options)) {}
// The join in Stop is needed here: the handlers use mutex_ and requests_, and destroying a
// std::thread that was not joined ends the program.
DevBackend::~DevBackend() { Stop(); }

std::vector<DevRequest> DevBackend::Requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

int DevBackend::StartHttp(int port, std::string* error) { return Start(false, port, error); }
int DevBackend::StartHttps(int port, std::string* error) { return Start(true, port, error); }

int DevBackend::Start(bool tls, int port, std::string* error) {
    auto server = std::make_unique<Server>();
    if (tls) {
        server->http = std::make_unique<httplib::SSLServer>(options_.certFile.c_str(),
                                                            options_.keyFile.c_str());
    } else {
        server->http = std::make_unique<httplib::Server>();
    }
    if (!server->http->is_valid()) {
        if (error) *error = "the certificate or key cannot be used";
        return -1;
    }
    httplib::Server& s = *server->http;
    s.set_payload_max_length(kMaxBody);
    // One request a connection: nothing waits on idle connections at a stop, and the unread
    // body of a GET never reaches the next request.
    s.set_keep_alive_max_count(1);
    auto record = [this](const httplib::Request& req) {
        std::lock_guard lock(mutex_);
        requests_.push_back({req.method, req.path, req.body});
    };
    s.Post(R"(/callback/([^/]+)/([^/]+)/([^/]+))", [this, record](const httplib::Request& req, httplib::Response& res) {
        // Recorded before the credentials are compared, so a refused call shows up in Requests()
        // too.
        record(req);
        if (req.matches[1] != options_.apiKey || req.matches[2] != options_.credential ||
            req.matches[3] != options_.secret) {
            res.status = 403;
            res.set_content("Wrong credentials", "text/plain");
            return;
        }
        // Parsing without exceptions gives a discarded value for bad JSON; that is no object, so
        // each flag is false and the answer is "No have function". A flag counts only as the JSON
        // value true, not as 1 or "true", and if several are set the first test below wins.
        const nlohmann::json body = nlohmann::json::parse(req.body, nullptr, false);
        auto flag = [&](const char* key) {
            return body.is_object() && body.contains(key) && body[key] == true;
        };
        std::string file;
        if (flag("get_banner_ads")) {
            file = "ads_master.json";
        } else if (flag("get_all_song_data")) {
            file = "all_song_data.json";
        } else if (flag("get_song_data") && body.contains("song_id") && body["song_id"].is_string() &&
                   SafeSegment(body["song_id"].get<std::string>())) {
            file = "songs/" + body["song_id"].get<std::string>() + ".json";
        } else {
            res.set_content("No have function", "text/plain");
            return;
        }
        std::string bytes;
        if (!ReadServed(options_.folder, file, &bytes)) {
            res.status = 404;
            res.set_content("{}", "application/json");
            return;
        }
        res.set_content(bytes, "application/json");
    });
    s.Get(R"(/(.*))", [this, record](const httplib::Request& req, httplib::Response& res) {
        record(req);
        std::string bytes;
        const std::string path = req.matches[1];
        // The folder wins over the pictures. "pictures/a/b.png" loses its first 9 characters and
        // is looked up as a/b.png in the second folder.
        const bool found = ReadServed(options_.folder, path, &bytes) ||
                           (path.starts_with("pictures/") && !options_.pictures.empty() &&
                            ReadServed(options_.pictures, path.substr(9), &bytes));
        if (!found) {
            res.status = 404;
            res.set_content("not found", "text/plain");
            return;
        }
        res.set_content(bytes, ContentType(req.path).c_str());
    });
    // Binding on the caller's thread lets a taken port be reported here, and with port 0 the
    // number the system picked is known before serving starts.
    const int bound = port == 0 ? s.bind_to_any_port("127.0.0.1") : (s.bind_to_port("127.0.0.1", port) ? port : -1);
    if (bound < 0) {
        if (error) *error = "cannot listen on 127.0.0.1:" + std::to_string(port);
        return -1;
    }
    server->thread = std::thread([&s] { s.listen_after_bind(); });
    // Until it runs, a stop would not reach it.
    for (int i = 0; i < 5000 && !s.is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    servers_.push_back(std::move(server));
    return bound;
}

// Clearing the list makes a second call do nothing, as when the destructor follows an explicit
// stop. The list has no lock, so starts and stops belong on one thread.
void DevBackend::Stop() {
    for (auto& server : servers_) {
        server->http->stop();
        if (server->thread.joinable()) server->thread.join();
    }
    servers_.clear();
}
