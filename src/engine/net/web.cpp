#include "engine/net/web.h"

#include <curl/curl.h>

#include <atomic>
#include <cctype>
#include <mutex>
#include <optional>

#include "engine/net/url.h"
#include "engine/base/log.h"
#include "engine/time/jobs.h"
#include "engine/time/main_thread.h"

namespace eng::net {

struct WebAccess {
    static void Finish(WebRequest& request, Reply reply) {
        request.reply_ = std::move(reply);
        request.done_ = true;
    }
    static void SetUrl(WebRequest& request, std::string url) { request.url_ = std::move(url); }
};

namespace {

std::string& TestOrigin() {
    static std::string origin;
    return origin;
}

std::vector<HostRoute>& Routes() {
    static std::vector<HostRoute> routes;
    return routes;
}

// The development route of the address's host, if any.
void ApplyRoute(Request& request) {
    const auto parts = SplitUrl(request.url);
    if (!parts) return;
    auto lower = [](std::string s) {
        for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return s;
    };
    const std::string host = lower(parts->host.substr(0, parts->host.rfind(':')));
    for (const HostRoute& route : Routes()) {
        if (lower(route.host) != host) continue;
        request.connectTo.push_back(route.host + "::" + route.address);
        if (request.caFile.empty()) request.caFile = route.caFile;
        return;
    }
}

// One request while its job runs it; the job owns it from the start.
struct Job {
    Request request;
    std::shared_ptr<WebRequest> operation;
    std::function<void(const Reply&)> onDone;
    unsigned long long runId = 0;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    curl_slist* connectTo = nullptr;
    std::string body;
    bool tooLarge = false;
    char errorText[CURL_ERROR_SIZE] = {};
};

std::string Redacted(std::string text, const std::vector<std::string>& secrets) {
    for (const std::string& secret : secrets) {
        if (secret.empty()) continue;
        for (std::size_t at = text.find(secret); at != std::string::npos; at = text.find(secret, at + 3))
            text.replace(at, secret.size(), "***");
    }
    return text;
}

// Hands the reply to the main thread; an engine that has ended since the start gets nothing.
void Deliver(std::shared_ptr<Job> job, Reply reply) {
    reply.error = Redacted(std::move(reply.error), job->request.redact);
    PostToMainThread([job = std::move(job), reply = std::move(reply)]() mutable {
        if (EngineRun() != job->runId) return;
        const Request& r = job->request;
        if (!reply.Succeeded())
            LogWarning("Web request " + (r.logAs.empty() ? Redacted(UrlForLog(r.url), r.redact) : r.logAs) +
                       " failed: " +
                       (reply.replied ? "status " + std::to_string(reply.status) : reply.error));
        WebAccess::Finish(*job->operation, reply);
        if (job->onDone) job->onDone(job->operation->reply());
    });
}

std::size_t WriteBody(char* data, std::size_t size, std::size_t count, void* user) {
    Job& job = *static_cast<Job*>(user);
    const std::size_t n = size * count;
    if (job.body.size() + n > job.request.maxReplyBytes) {
        job.tooLarge = true;
        return 0;  // stops the transfer
    }
    job.body.append(data, n);
    return n;
}

bool SetUp(Job& job) {
    CURL* h = curl_easy_init();
    if (!h) return false;
    job.easy = h;
    const Request& r = job.request;
    curl_easy_setopt(h, CURLOPT_URL, r.url.c_str());
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(h, CURLOPT_MAXREDIRS, kMaxRedirects);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(h, CURLOPT_VERBOSE, 0L);
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, r.connectTimeoutMs);
    curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, r.totalTimeoutMs);
    curl_easy_setopt(h, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(r.maxReplyBytes));
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, WriteBody);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &job);
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, job.errorText);
    for (const auto& [name, value] : r.headers)
        job.headers = curl_slist_append(job.headers, (name + ": " + value).c_str());
    // A body is sent whole, without waiting for the server's go-ahead.
    if (!r.body.empty() || r.method == Method::Post)
        job.headers = curl_slist_append(job.headers, "Expect:");
    if (job.headers) curl_easy_setopt(h, CURLOPT_HTTPHEADER, job.headers);
    if (!r.caFile.empty()) curl_easy_setopt(h, CURLOPT_CAINFO, r.caFile.c_str());
    for (const std::string& entry : r.connectTo)
        job.connectTo = curl_slist_append(job.connectTo, entry.c_str());
    if (job.connectTo) curl_easy_setopt(h, CURLOPT_CONNECT_TO, job.connectTo);
    if (r.method == Method::Post || !r.body.empty()) {
        curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r.body.size()));
        curl_easy_setopt(h, CURLOPT_POSTFIELDS, r.body.c_str());
        if (r.method == Method::Get) {
            curl_easy_setopt(h, CURLOPT_CUSTOMREQUEST, "GET");
            // Not every server reads the body of a GET; what it leaves unread must not be
            // taken for the next request on the same connection.
            curl_easy_setopt(h, CURLOPT_FORBID_REUSE, 1L);
        }
    }
    return true;
}

Reply ReplyOf(Job& job, CURLcode code) {
    Reply reply;
    if (code == CURLE_OK) {
        long status = 0;
        curl_easy_getinfo(job.easy, CURLINFO_RESPONSE_CODE, &status);
        reply.replied = true;
        reply.status = status;
        reply.body = std::move(job.body);
        return reply;
    }
    if (job.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
        reply.error = "reply larger than " + std::to_string(job.request.maxReplyBytes) + " bytes";
    } else {
        reply.error = curl_easy_strerror(code);
        // The detail may quote the address; keep only what a log may show.
        if (job.errorText[0] && code != CURLE_UNSUPPORTED_PROTOCOL &&
            code != CURLE_URL_MALFORMAT && code != CURLE_TOO_MANY_REDIRECTS)
            reply.error += std::string(": ") + job.errorText;
    }
    return reply;
}

void Release(Job& job) {
    if (job.easy) curl_easy_cleanup(job.easy);
    if (job.headers) curl_slist_free_all(job.headers);
    if (job.connectTo) curl_slist_free_all(job.connectTo);
    job.easy = nullptr;
    job.headers = nullptr;
    job.connectTo = nullptr;
}

// The run of the last engine that ended: requests of that run or an earlier one stop.
std::atomic<unsigned long long> g_endedRun{0};
std::atomic<bool> g_curlMade{false};

// libcurl's global state and the transfers in flight, each on a multi handle of its own so
// that the end of its engine can wake it. Every running request holds it, so it outlives them.
class Curl {
public:
    Curl() { curl_global_init(CURL_GLOBAL_DEFAULT); }
    ~Curl() { curl_global_cleanup(); }

    void Track(CURLM* multi) {
        std::lock_guard lock(mutex_);
        running_.push_back(multi);
    }
    void Untrack(CURLM* multi) {
        std::lock_guard lock(mutex_);
        std::erase(running_, multi);
    }
    void WakeAll() {
        std::lock_guard lock(mutex_);
        for (CURLM* multi : running_) curl_multi_wakeup(multi);
    }

private:
    std::mutex mutex_;
    std::vector<CURLM*> running_;  // guarded by mutex_
};

const std::shared_ptr<Curl>& TheCurl() {
    static const std::shared_ptr<Curl> curl = [] {
        auto made = std::make_shared<Curl>();
        g_curlMade = true;
        return made;
    }();
    return curl;
}

bool Abandoned(const Job& job) { return g_endedRun.load() >= job.runId; }

// Runs one request to its end on the calling thread (a job of the background-job service) and
// hands its reply over; a request whose engine ends first is stopped and gives nothing.
void Perform(const std::shared_ptr<Curl>& curl, const std::shared_ptr<Job>& job) {
    CURLM* multi = curl_multi_init();
    if (!multi || !SetUp(*job)) {
        if (multi) curl_multi_cleanup(multi);
        Release(*job);
        Reply reply;
        reply.error = "cannot start the request";
        Deliver(job, std::move(reply));
        return;
    }
    curl_multi_add_handle(multi, job->easy);
    curl->Track(multi);
    std::optional<CURLcode> code;
    while (!code && !Abandoned(*job)) {
        int active = 0;
        curl_multi_perform(multi, &active);
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi, &left))
            if (msg->msg == CURLMSG_DONE) code = msg->data.result;
        if (!code) curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
    }
    curl->Untrack(multi);
    curl_multi_remove_handle(multi, job->easy);
    curl_multi_cleanup(multi);
    if (!code) {
        Release(*job);
        return;
    }
    Reply reply = ReplyOf(*job, *code);
    Release(*job);
    Deliver(job, std::move(reply));
}

// The address with its scheme and host replaced by the test origin.
std::string WithTestOrigin(const std::string& url) {
    const std::string& origin = TestOrigin();
    if (origin.empty()) return url;
    const auto parts = SplitUrl(url);
    if (!parts) return url;
    std::string out = origin + parts->path;
    if (!parts->query.empty()) out += "?" + parts->query;
    return out;
}

}  // namespace

std::shared_ptr<WebRequest> Send(Request request, std::function<void(const Reply&)> onDone) {
    request.url = WithTestOrigin(request.url);
    ApplyRoute(request);
    auto job = std::make_shared<Job>();
    job->operation = std::make_shared<WebRequest>();
    WebAccess::SetUrl(*job->operation, request.url);
    job->onDone = std::move(onDone);
    job->runId = EngineRun();
    const std::string scheme = UrlScheme(request.url);
    if (scheme != "http" && scheme != "https") {
        Reply reply;
        reply.error = "only http and https addresses are fetched";
        job->request = std::move(request);
        Deliver(job, std::move(reply));
        return job->operation;
    }
    job->request = std::move(request);
    std::shared_ptr<WebRequest> operation = job->operation;
    RunJob([curl = TheCurl(), job = std::move(job)] { Perform(curl, job); });
    return operation;
}

std::shared_ptr<WebRequest> Get(std::string url, std::function<void(const Reply&)> onDone) {
    Request request;
    request.url = std::move(url);
    return Send(std::move(request), std::move(onDone));
}

void SetHostRoutes(std::vector<HostRoute> routes) { Routes() = std::move(routes); }

void SetTestOrigin(std::string origin) { TestOrigin() = std::move(origin); }

namespace detail {
void AbandonRequests(unsigned long long run) {
    unsigned long long ended = g_endedRun.load();
    while (ended < run && !g_endedRun.compare_exchange_weak(ended, run)) {
    }
    if (g_curlMade.load()) TheCurl()->WakeAll();
}
}  // namespace detail

}  // namespace eng::net
