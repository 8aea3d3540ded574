// backend-dev: a development backend for the game, serving the callback paths and the stored
// copies from a folder of JSON and pictures, over HTTP and HTTPS on 127.0.0.1.
#include <CLI/CLI.hpp>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <random>
#include <string>

#include <nlohmann/json.hpp>

#include "dev_backend.h"
#include "dev_cert.h"

namespace {

// The one thing the signal handlers touch: a handler may write this type, and volatile makes the
// waiting loop read it again each time.
volatile std::sig_atomic_t g_stop = 0;

// The range is inclusive, so it ends at the size less one; an empty alphabet would wrap that to a
// huge number and must not be passed.
std::string RandomText(std::size_t length, const std::string& alphabet) {
    std::random_device device;
    std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
    std::string out;
    for (std::size_t i = 0; i < length; ++i) out += alphabet[pick(device)];
    return out;
}

bool WriteText(const std::filesystem::path& file, const std::string& text) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
    return static_cast<bool>(out);
}

}  // namespace

// Settles the credentials, then the certificate, then starts the servers, and only then writes the
// game's files, so no configuration is written for a port that could not be bound. A setup error
// ends with 2; CLI11_PARSE returns by itself for bad options and for --help.
int main(int argc, char** argv) {
    CLI::App app{"A development backend for the game: the callback paths and the stored copies, "
                 "served from a folder on 127.0.0.1"};
    DevBackendOptions o;
    // Zero means not served here, while StartHttp and StartHttps take it as any free port; the
    // tests before those calls keep a zero from reaching them.
    int httpPort = 0, httpsPort = 0;
    std::string certFile, keyFile, makeCert, gameData;
    std::string domain = "backend.test", storageHost = "storage.backend.test";
    app.add_option("--folder", o.folder,
                   "Folder served: ads_master.json, all_song_data.json, songs/ID.json and any file")
        ->required()->check(CLI::ExistingDirectory);
    app.add_option("--pictures", o.pictures, "Folder of pictures served under /pictures/")
        ->check(CLI::ExistingDirectory);
    app.add_option("--http-port", httpPort, "Serve HTTP on this port of 127.0.0.1 (0: not at all)")
        ->check(CLI::Range(0, 65535));
    app.add_option("--https-port", httpsPort, "Serve HTTPS on this port of 127.0.0.1 (0: not at all)")
        ->check(CLI::Range(0, 65535));
    app.add_option("--cert", certFile, "Certificate (PEM) for HTTPS")->check(CLI::ExistingFile);
    app.add_option("--key", keyFile, "Private key (PEM) for HTTPS")->check(CLI::ExistingFile);
    app.add_option("--make-cert", makeCert,
                   "Make a self-signed certificate for the served host names in this folder "
                   "(cert.pem, key.pem) and serve HTTPS with it");
    app.add_option("--api-key", o.apiKey, "API key the callback path must carry (default: a new random one)");
    app.add_option("--credential", o.credential, "Credential name the path must carry (default: random)");
    app.add_option("--secret", o.secret, "Credential secret the path must carry (default: random)");
    app.add_option("--domain", domain, "Backend domain the game is told to use")->capture_default_str();
    app.add_option("--storage-host", storageHost, "Host name of the stored copies")->capture_default_str();
    app.add_option("--game-data", gameData,
                   "Write the game's backend.json (pointing here, over HTTPS) into this data folder, "
                   "and a remote-config.json switching backend calls on when it has none");
    app.footer("Runs until interrupted (Ctrl-C).");
    CLI11_PARSE(app, argc, argv);

    const std::string alnum = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    // Values missing or empty on the command line are drawn anew at each run, so a backend.json
    // from an earlier run matches only if all three were given.
    if (o.apiKey.empty()) o.apiKey = RandomText(12, alnum);
    if (o.credential.empty()) o.credential = RandomText(2, "ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    if (o.secret.empty()) o.secret = RandomText(32, alnum);
    // Key "abc" gives "abc.LIVE.backend.test" with the default domain. The certificate and
    // backend.json both carry this name, so the key must be settled first.
    const std::string backendHost = o.apiKey + ".LIVE." + domain;

    if (!makeCert.empty()) {
        std::filesystem::create_directories(makeCert);
        certFile = (std::filesystem::absolute(makeCert) / "cert.pem").string();
        keyFile = (std::filesystem::absolute(makeCert) / "key.pem").string();
        std::string error;
        if (!MakeDevCertificate({backendHost, storageHost}, certFile, keyFile, &error)) {
            std::fprintf(stderr, "backend-dev: %s\n", error.c_str());
            return 2;
        }
    }
    o.certFile = certFile;
    o.keyFile = keyFile;
    if (httpsPort && (certFile.empty() || keyFile.empty())) {
        std::fprintf(stderr, "backend-dev: HTTPS needs --cert and --key, or --make-cert\n");
        return 2;
    }
    if (!httpPort && !httpsPort) {
        std::fprintf(stderr, "backend-dev: give --http-port, --https-port or both\n");
        return 2;
    }

    // The options are copied here, so later changes to o would not reach the servers. On the early
    // returns below, the destructor stops a server that already runs.
    DevBackend backend(o);
    std::string error;
    if (httpPort && backend.StartHttp(httpPort, &error) < 0) {
        std::fprintf(stderr, "backend-dev: %s\n", error.c_str());
        return 2;
    }
    if (httpsPort && backend.StartHttps(httpsPort, &error) < 0) {
        std::fprintf(stderr, "backend-dev: %s\n", error.c_str());
        return 2;
    }
    if (!gameData.empty()) {
        if (!httpsPort) {
            std::fprintf(stderr, "backend-dev: --game-data needs --https-port\n");
            return 2;
        }
        std::filesystem::create_directories(gameData);
        const std::string to = "127.0.0.1:" + std::to_string(httpsPort);
        nlohmann::ordered_json config = {
            {"stage", "LIVE"}, {"api_key", o.apiKey}, {"credential", o.credential},
            {"credential_secret", o.secret}, {"domain", domain},
            {"backup_server_url", "https://" + storageHost},
            {"connect_to", {{backendHost, to}, {storageHost, to}}},
            {"ca_file", std::filesystem::absolute(certFile).string()}};
        const std::filesystem::path dir(gameData);
        if (!WriteText(dir / "backend.json", config.dump(2) + "\n")) {
            std::fprintf(stderr, "backend-dev: cannot write %s\n", (dir / "backend.json").c_str());
            return 2;
        }
        // An existing file is kept, unlike backend.json, whose credentials can change with each
        // run.
        if (!std::filesystem::exists(dir / "remote-config.json"))
            WriteText(dir / "remote-config.json", "{\"ISCLLAPI\": \"1\"}\n");
        std::printf("backend-dev: wrote %s\n", (dir / "backend.json").c_str());
    }
    if (httpPort) std::printf("backend-dev: http://127.0.0.1:%d\n", httpPort);
    if (httpsPort)
        std::printf("backend-dev: https://127.0.0.1:%d (as %s and %s)\n", httpsPort,
                    backendHost.c_str(), storageHost.c_str());
    // Output to a pipe or file is buffered in full; without the flush a waiting script could miss
    // these lines until exit.
    std::fflush(stdout);

    // The handlers only set the flag; the loop sees it within about 100 ms, and the servers are
    // stopped from the main thread.
    std::signal(SIGINT, [](int) { g_stop = 1; });
    std::signal(SIGTERM, [](int) { g_stop = 1; });
    while (!g_stop) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    backend.Stop();
    return 0;
}
