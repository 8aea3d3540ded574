// The web layer against our loopback server: faults, replies, what is sent, threads and
// ordering, refused addresses, what the log may show, and the end of an engine. Requests run
// inline unless a case is about the jobs' threads; those join the jobs, then step a frame.
#include "engine/net/web.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/engine.h"
#include "engine/time/jobs.h"
#include "engine/object/game_object.h"
#include "engine/base/log.h"
#include "support/loopback_server.h"
#include "support/job_frames.h"

using eng::net::Reply;
using eng::net::Request;
using eng::net::WebRequest;
using test_support::Fault;
using test_support::LoopbackServer;
using test_support::StepFrames;
using ::testing::HasSubstr;

namespace {

// Sends requests to a loopback server and checks the replies, the callbacks, the log and what the
// server received. A request runs as a job, but its result shows in isDone() and the callback only
// when the engine steps a frame, so cases send, let the job end, step, and then read reply(). With
// inline jobs the request has already run when Send or Get returns; after OnThreads() it may still
// be running, and JoinAndStep() waits for it. The last case manages its own engines to show what
// happens to a request whose engine ends.
class WebTest : public ::testing::Test {
protected:
    bool AllDone(const std::vector<std::shared_ptr<WebRequest>>& requests) {
        for (const auto& r : requests)
            if (!r->isDone()) return false;
        return true;
    }
    // ASSERT_TRUE leaves only this helper when it fails, so the calling case carries on with its
    // next line.
    void Await(const std::shared_ptr<WebRequest>& r) {
        ASSERT_TRUE(StepFrames(engine, [&] { return r->isDone(); }, 1)) << r->url();
    }
    // Jobs on their own threads, as in the game, for the rest of the case.
    void OnThreads() { eng::SetJobMode(eng::JobMode::Threads); }
    // Every request started has ended; their replies come with this frame.
    void JoinAndStep() {
        // The join has to come first: a frame stepped earlier would miss the replies of requests
        // still running.
        eng::JoinJobs();
        engine.Frame(1.0f / 60);
    }
    // Members are built in this order and destroyed in reverse, so the inline job mode is in place
    // before the engine starts and lasts until after it has ended.
    test_support::InlineJobs inlineJobs;
    eng::Engine engine;
    LoopbackServer server;
};

TEST_F(WebTest, EveryFaultIsAFailureWithinItsTimeout) {
    OnThreads();
    struct Case {
        const char* name;
        std::string url;
        bool replied;  // a reply with a status at or above 400, or no reply
        long status;
        // Matched as a part of the error text. An empty string matches any text, so such rows
        // without a reply only require that some error is given.
        const char* error;
    };
    server.ServeFault("/close", Fault::AcceptThenClose);
    server.ServeFault("/reset", Fault::ResetMidBody);
    server.ServeFault("/stall", Fault::Stall);
    server.ServeFault("/garbage", Fault::Garbage);
    server.ServeFault("/oversized", Fault::Oversized);
    server.ServeFault("/drip", Fault::SlowDrip);
    server.ServeFault("/loop", Fault::RedirectLoop);
    server.ServeFault("/to-file", Fault::RedirectToFile);
    server.Serve("/error", "broken", 500);
    const std::vector<Case> cases = {
        {"refused", LoopbackServer::RefusedUrl("/x"), false, 0, ""},
        {"accept then close", server.Url("/close"), false, 0, ""},
        {"reset mid-body", server.Url("/reset"), false, 0, ""},
        {"stall", server.Url("/stall"), false, 0, "Timeout"},
        {"garbage", server.Url("/garbage"), false, 0, ""},
        {"oversized", server.Url("/oversized"), false, 0, "larger than 1048576 bytes"},
        {"slow drip", server.Url("/drip"), false, 0, "Timeout"},
        {"redirect loop", server.Url("/loop"), false, 0, "redirect"},
        {"redirect to file", server.Url("/to-file"), false, 0, ""},
        {"404", server.Url("/missing"), true, 404, ""},
        {"500", server.Url("/error"), true, 500, ""},
    };
    // All at once: their jobs run side by side.
    std::vector<std::shared_ptr<WebRequest>> requests;
    for (const Case& c : cases) {
        Request r;
        r.url = c.url;
        r.connectTimeoutMs = 2000;
        // The stall and the slow drip go on until this limit ends them, which is why their rows
        // expect "Timeout".
        r.totalTimeoutMs = 1500;
        // 1u << 20 is 1048576, the number spelled out in the oversized row's error text; the two
        // have to change together.
        r.maxReplyBytes = 1u << 20;
        requests.push_back(eng::net::Send(r));
    }
    JoinAndStep();
    ASSERT_TRUE(AllDone(requests));
    // Requests were pushed in table order, so requests[i] belongs to cases[i]. The check after the
    // loop counts on this too: index 8 is the redirect to a file, and a row added above it would
    // shift that index.
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        const Reply& reply = requests[i]->reply();
        EXPECT_FALSE(reply.Succeeded()) << c.name;
        EXPECT_EQ(reply.replied, c.replied) << c.name << ": " << reply.error;
        EXPECT_EQ(reply.status, c.status) << c.name;
        if (!c.replied) {
            EXPECT_FALSE(reply.error.empty()) << c.name;
        }
        EXPECT_THAT(reply.error, HasSubstr(c.error)) << c.name;
    }
    // The file was never read: the redirect was refused, not followed.
    EXPECT_EQ(requests[8]->reply().body, "");
}

TEST_F(WebTest, RepliesCarryTheirStatusAndWholeBody) {
    std::string big(300 * 1024, '\0');
    // The values wrap at 256, so i = 37 gives 259 and is stored as 3. As 7 is odd, all 256 byte
    // values occur, zero among them, and a body cut short at a zero byte would not compare equal.
    for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 7);
    server.Serve("/big.bin", big);
    server.Serve("/empty", "");
    server.Serve("/gone", "no such thing", 404);
    auto ok = eng::net::Get(server.Url("/big.bin"));
    auto empty = eng::net::Get(server.Url("/empty"));
    auto gone = eng::net::Get(server.Url("/gone"));
    // Each ran to its end inside Get; the replies wait for the frame all the same.
    EXPECT_EQ(server.RequestCount(), 3u);
    EXPECT_FALSE(ok->isDone());
    engine.Frame(1.0f / 60);
    ASSERT_TRUE(AllDone({ok, empty, gone}));
    EXPECT_TRUE(ok->reply().Succeeded());
    EXPECT_EQ(ok->reply().status, 200);
    EXPECT_EQ(ok->reply().body, big);
    EXPECT_TRUE(empty->reply().Succeeded());
    EXPECT_EQ(empty->reply().body, "");
    // A 404 counts as replied but not as succeeded, and its body is kept for the caller to read.
    EXPECT_TRUE(gone->reply().replied);
    EXPECT_FALSE(gone->reply().Succeeded());
    EXPECT_EQ(gone->reply().status, 404);
    EXPECT_EQ(gone->reply().body, "no such thing");
}

TEST_F(WebTest, SendsMethodHeadersAndBodyOnEitherMethod) {
    server.Serve("/api", "{}");
    struct Case {
        eng::net::Method method;
        std::string body;
        const char* expectMethod;
    };
    // Pairs each method with and without a body, so a method picked by the presence of a body,
    // rather than by r.method, would fail two rows.
    const std::vector<Case> cases = {
        {eng::net::Method::Post, R"({"id":"song-1"})", "POST"},
        {eng::net::Method::Get, "query in a body", "GET"},
        {eng::net::Method::Get, "", "GET"},
        {eng::net::Method::Post, "", "POST"},
    };
    for (const Case& c : cases) {
        Request r;
        r.method = c.method;
        r.url = server.Url("/api?v=2");
        r.body = c.body;
        r.headers = {{"Content-Type", "application/json"}, {"X-Api-Key", "k1"}};
        // Waiting for each request before sending the next keeps the server's record in table
        // order, which the comparison by index below needs.
        Await(eng::net::Send(r));
    }
    const auto seen = server.Requests();
    ASSERT_EQ(seen.size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(seen[i].method, cases[i].expectMethod) << i;
        EXPECT_EQ(seen[i].target, "/api?v=2") << i;
        EXPECT_EQ(seen[i].body, cases[i].body) << i;
        // The server's record holds header names in lower case, so the lookup differs from the
        // spelling that was sent.
        EXPECT_EQ(seen[i].headers.at("x-api-key"), "k1") << i;
        EXPECT_EQ(seen[i].headers.at("content-type"), "application/json") << i;
    }
}

TEST_F(WebTest, FramesGoOnWhileARequestIsHeld) {
    OnThreads();
    server.ServeFault("/stall", Fault::Stall);
    Request r;
    r.url = server.Url("/stall");
    r.totalTimeoutMs = 1000;
    auto held = eng::net::Send(r);
    // If Send or a frame waited on the request, it would be done after these frames.
    engine.RunFrames(30);
    EXPECT_FALSE(held->isDone());
    JoinAndStep();
    ASSERT_TRUE(held->isDone());
    EXPECT_FALSE(held->reply().replied);
    // Still one: a request that timed out is not sent again.
    EXPECT_EQ(server.RequestCount(), 1u);
}

class Awaiter : public eng::Component {
public:
    // Has to be set before Fetch is started, because the routine awaits it straight away.
    std::shared_ptr<WebRequest> request;
    // Starts at -1 so that a routine that never resumed differs from a failed request, whose
    // status is 0.
    long status = -1;
    eng::Routine Fetch() {
        co_await request;
        status = request->reply().status;
    }
};

TEST_F(WebTest, ResultsReachTheMainThreadInTheOrderTheyEnd) {
    OnThreads();
    server.ServeFault("/drip", Fault::SlowDrip);
    server.Serve("/fast", "f");
    const std::thread::id mainThread = std::this_thread::get_id();
    std::vector<std::string> order;
    bool onMain = true;
    // The name is copied into the callback, which outlives this call. The other variables are held
    // by reference and have to live until the frame that delivers the replies.
    auto record = [&](std::string name) {
        return [&, name](const Reply&) {
            onMain = onMain && std::this_thread::get_id() == mainThread;
            order.push_back(name);
        };
    };
    Request slow;
    slow.url = server.Url("/drip");
    // The drip ends by this timeout, long after the fast reply, so "slow" comes last although it
    // was sent first. Its callback runs for a failure just as for a success.
    slow.totalTimeoutMs = 500;
    auto first = eng::net::Send(slow, record("slow"));
    auto second = eng::net::Get(server.Url("/fast"), record("fast"));

    auto* awaiter = eng::CreateObject("awaiter")->AddComponent<Awaiter>();
    awaiter->request = eng::net::Get(server.Url("/fast"));
    awaiter->StartRoutine(awaiter->Fetch());
    // No frame has run since the sends, so no callback can have been called, even if the fast
    // request has already ended.
    EXPECT_TRUE(order.empty());
    JoinAndStep();
    EXPECT_THAT(order, ::testing::ElementsAre("fast", "slow"));
    EXPECT_TRUE(onMain);
    EXPECT_EQ(awaiter->status, 200);
}

TEST_F(WebTest, OnlyHttpAndHttpsAddressesAreFetched) {
    // The refused addresses carry the server's real port, so one that was fetched after all could
    // show up in the request count.
    const std::string port = std::to_string(server.port());
    for (const std::string& url : std::vector<std::string>{"file:///etc/hostname", "ftp://127.0.0.1:" + port + "/x",
                            "gopher://127.0.0.1:" + port + "/", "127.0.0.1:" + port + "/x",
                            std::string()}) {
        // A refusal takes the same path as other failures: the callback still runs, and the
        // request is done after a frame.
        bool called = false;
        auto r = eng::net::Get(url, [&](const Reply&) { called = true; });
        Await(r);
        EXPECT_TRUE(called) << url;
        EXPECT_FALSE(r->reply().replied) << url;
        EXPECT_THAT(r->reply().error, HasSubstr("only http and https")) << url;
    }
    EXPECT_EQ(server.RequestCount(), 0u);
}

TEST_F(WebTest, LogsShowNoCredentialsQueryOrFragment) {
    eng::LogCapture log;
    auto refused = LoopbackServer::RefusedUrl("/login");
    // Puts a user name and password in front of the host. The address refuses connections, so the
    // request fails and leaves a log line to inspect.
    refused.insert(refused.find("127.0.0.1"), "player:hunter2@");
    Await(eng::net::Get(refused + "?token=abc123#frag"));
    // Checked first, since the searches below would also pass on an empty log.
    ASSERT_TRUE(log.Contains("/login"));
    for (const char* secret : {"hunter2", "player", "token", "abc123", "frag"})
        EXPECT_FALSE(log.Contains(secret)) << secret;
}

TEST_F(WebTest, TestOriginTakesEveryAddressToTheLoopbackServer) {
    server.Serve("/api/list", "[]");
    // Has to come before Get, because the inline job sends the request inside that call. Only the
    // origin is swapped; the path and query go through unchanged, as the recorded target shows.
    eng::net::SetTestOrigin(server.Origin());
    auto r = eng::net::Get("https://backend.invalid/api/list?page=2");
    eng::net::SetTestOrigin("");
    Await(r);
    EXPECT_TRUE(r->reply().Succeeded()) << r->reply().error;
    ASSERT_EQ(server.RequestCount(), 1u);
    EXPECT_EQ(server.Requests()[0].target, "/api/list?page=2");
}

TEST(WebEngineTest, AnEndedEngineStopsItsRequestsAndGetsNoReply) {
    // Declared before both engines, so the server is still there while either of them has a
    // request open.
    LoopbackServer server;
    server.ServeFault("/stall", Fault::Stall);
    bool called = false;
    std::shared_ptr<WebRequest> held;
    {
        eng::Engine first;
        Request stall;
        stall.url = server.Url("/stall");
        // Far longer than the case should take, so a join that waited for the stalled request
        // would be plain to see.
        stall.totalTimeoutMs = 20000;
        held = eng::net::Send(stall, [&](const Reply&) { called = true; });
        first.RunFrames(3);
    }
    eng::Engine second;
    server.Serve("/after", "x");
    auto after = eng::net::Get(server.Url("/after"));
    // The stalled request stopped with its engine: joining does not wait out its timeout.
    eng::JoinJobs();
    second.RunFrames(3);
    EXPECT_TRUE(after->isDone());
    EXPECT_FALSE(called);
    // The second engine's frames do not complete the first one's request: it stays unfinished for
    // good and its callback is never called.
    EXPECT_FALSE(held->isDone());
}

}  // namespace
