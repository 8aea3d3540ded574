#pragma once
// A development backend that speaks the game's backend protocol from a folder:
//   POST /callback/<api key>/<credential>/<secret> with a JSON body
//     {"get_banner_ads": true, ...}     -> ads_master.json
//     {"get_all_song_data": true, ...}  -> all_song_data.json
//     {"get_song_data": true, "song_id": ID} -> songs/ID.json
//     anything else                     -> "No have function"
//   GET /<file>  -> the folder's file (the stored copies), or under /pictures/ a picture
// Served on 127.0.0.1 only, over HTTP and, with a certificate and key, HTTPS.
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct DevBackendOptions {
    std::filesystem::path folder;
    std::filesystem::path pictures;  // served under /pictures/ when the folder has no such file
    std::string apiKey, credential, secret;  // the path the callback must carry
    std::filesystem::path certFile, keyFile;  // for HTTPS
};

struct DevRequest {
    std::string method, path, body;
};

class DevBackend {
public:
    explicit DevBackend(DevBackendOptions options);
    ~DevBackend();
    DevBackend(const DevBackend&) = delete;
    DevBackend& operator=(const DevBackend&) = delete;

    // Binds 127.0.0.1 at the port (0: a free one) and serves on a thread of its own; the port
    // bound, or -1 (*error says why).
    int StartHttp(int port, std::string* error = nullptr);
    int StartHttps(int port, std::string* error = nullptr);
    // Ends both servers and their threads.
    void Stop();

    std::vector<DevRequest> Requests() const;

    struct Server;

private:
    int Start(bool tls, int port, std::string* error);
    DevBackendOptions options_;
    std::vector<std::unique_ptr<Server>> servers_;
    mutable std::mutex mutex_;
    std::vector<DevRequest> requests_;  // guarded by mutex_
};
