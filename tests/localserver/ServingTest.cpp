// The connections in this process, answering with a script, so that a test decides how long each answer takes.

#include "RawClient.h"
#include "localserver/Connections.h"
#include "localserver/network/Parallel.h"

#include <condition_variable>
#include <dlfcn.h>
#include <mutex>
#include <stdexcept>
#include <thread>

#include <gtest/gtest.h>

namespace {

/// While not 0, each accept of this process fails with that error, and is counted.
std::atomic<int> acceptFault = 0;
std::atomic<int> failedAccepts = 0;

} // namespace

// Stands in for the system's accept, so that a test can make the system run out of files.
extern "C" int accept(int socket, sockaddr* address, socklen_t* length) {
    using TAccept = int (*)(int, sockaddr*, socklen_t*);
    static const auto real = reinterpret_cast<TAccept>(::dlsym(RTLD_NEXT, "accept"));
    if (const int fault = acceptFault.load()) {
        ++failedAccepts;
        errno = fault;
        return -1;
    }
    return real(socket, address, length);
}

namespace norvel::localserver {
namespace {

constexpr auto kPromptly = 5s;

std::string Get(const std::string& target) {
    return "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
}

/// Serves on a thread of its own. "/hold..." is answered once Release is called, "/light..." goes to the light lane,
/// and "/fail" cannot be sorted into a lane; every other target is answered at once. The body is the target.
class Serving : public testing::Test {
protected:
    ~Serving() override {
        Release();
        if (serving_.joinable()) {
            connections_->Stop();
            serving_.join();
        }
    }

    void Serve(const TConnectionLimits& limits = {}) {
        connections_.emplace(0, limits);
        serving_ = std::thread([this] {
            try {
                connections_->Serve([this](const THttpRequest& request) { return Respond(request); },
                                    [](const THttpRequest& request) {
                                        if (request.Target == "/fail")
                                            throw std::runtime_error("no lane");
                                        return request.Target.starts_with("/light") ? TLane::Light : TLane::Search;
                                    });
            } catch (const std::exception& error) {
                const std::lock_guard lock(mutex_);
                failure_ = error.what();
            }
            const std::lock_guard lock(mutex_);
            ended_ = true;
            changed_.notify_all();
        });
    }

    int Port() const { return connections_->Port(); }

    /// Waits until `count` answers are held.
    bool Holding(size_t count) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, kPromptly, [&] { return holding_ >= count; });
    }
    void Release() {
        const std::lock_guard lock(mutex_);
        released_ = true;
        changed_.notify_all();
    }
    bool Ended(milliseconds patience) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, patience, [&] { return ended_; });
    }
    std::vector<std::string> Asked() {
        const std::lock_guard lock(mutex_);
        return asked_;
    }

    std::optional<TConnections> connections_;
    std::thread serving_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::string failure_;

private:
    THttpResponse Respond(const THttpRequest& request) {
        std::unique_lock lock(mutex_);
        asked_.push_back(request.Target);
        if (request.Target.starts_with("/hold")) {
            ++holding_;
            changed_.notify_all();
            changed_.wait(lock, [this] { return released_; });
        }
        return {200, "text/plain", {}, request.Target};
    }

    std::vector<std::string> asked_;
    size_t holding_ = 0;
    bool released_ = false;
    bool ended_ = false;
};

// Every worker is held by a search, and more searches wait: a light request is answered all the same, and the search
// past the bound is told to come back, while those within it are answered once the workers are free.
TEST_F(Serving, LightRequestsPassACrowdOfSearchesAndTheCrowdIsBounded) {
    const size_t workers = TWorkers::Shared().Count();
    TConnectionLimits limits;
    limits.MostSearches = workers + 1;
    Serve(limits);
    std::vector<std::unique_ptr<TRawClient>> searches;
    for (size_t i = 0; i <= workers; ++i) {
        searches.push_back(std::make_unique<TRawClient>(Port()));
        ASSERT_TRUE(searches.back()->Send(Get("/hold" + std::to_string(i))));
    }
    ASSERT_TRUE(Holding(workers));

    TRawClient light(Port());
    ASSERT_TRUE(light.Send(Get("/light/time")));
    EXPECT_EQ(light.Replies(1, kPromptly), std::vector<std::string>{"HTTP/1.1 200 OK"});

    TRawClient late(Port());
    ASSERT_TRUE(late.Send(Get("/search")));
    EXPECT_EQ(late.Replies(1, kPromptly), std::vector<std::string>{"HTTP/1.1 503 Service Unavailable"});
    EXPECT_NE((late.LastHead() + "\r\n").find("\r\nRetry-After: 1\r\n"), std::string::npos) << late.LastHead();
    // The refused client keeps its connection, and is answered once there is room.
    Release();
    for (const auto& each : searches)
        EXPECT_EQ(each->Replies(1, kPromptly), std::vector<std::string>{"HTTP/1.1 200 OK"});
    ASSERT_TRUE(late.Send(Get("/search")));
    EXPECT_EQ(late.Replies(1, kPromptly), std::vector<std::string>{"HTTP/1.1 200 OK"});
}

TEST_F(Serving, ASearchWhoseClientHasGoneIsNotMade) {
    Serve();
    const size_t workers = TWorkers::Shared().Count();
    std::vector<std::unique_ptr<TRawClient>> holding;
    for (size_t i = 0; i < workers; ++i) {
        holding.push_back(std::make_unique<TRawClient>(Port()));
        ASSERT_TRUE(holding.back()->Send(Get("/hold" + std::to_string(i))));
    }
    ASSERT_TRUE(Holding(workers));
    {
        TRawClient gone(Port());
        ASSERT_TRUE(gone.Send(Get("/gone")));
    }
    TRawClient staying(Port());
    ASSERT_TRUE(staying.Send(Get("/staying")));
    // Time for the loop to see the close; the waiting requests are taken only once the workers are released.
    std::this_thread::sleep_for(300ms);
    Release();
    EXPECT_EQ(staying.Replies(1, kPromptly), std::vector<std::string>{"HTTP/1.1 200 OK"});
    const std::vector<std::string> asked = Asked();
    EXPECT_EQ(std::ranges::count(asked, "/gone"), 0);
    EXPECT_EQ(std::ranges::count(asked, "/staying"), 1);
    // A client that sends its next request while the first is answered is not taken for gone.
    TRawClient eager(Port());
    ASSERT_TRUE(eager.Send(Get("/first")));
    ASSERT_TRUE(eager.Send(Get("/second")));
    EXPECT_EQ(eager.Replies(2, kPromptly), std::vector<std::string>(2, "HTTP/1.1 200 OK"));
}

// The loop fails while a worker answers: serving ends only once that worker is done with the connections.
TEST_F(Serving, AFailureOfTheLoopEndsServingAfterTheWorkers) {
    Serve();
    TRawClient held(Port());
    ASSERT_TRUE(held.Send(Get("/hold")));
    ASSERT_TRUE(Holding(1));
    TRawClient failing(Port());
    ASSERT_TRUE(failing.Send(Get("/fail")));
    EXPECT_FALSE(Ended(500ms));
    Release();
    ASSERT_TRUE(Ended(kPromptly));
    serving_.join();
    EXPECT_EQ(failure_, "no lane");
    connections_.reset();
}

// A request that does not arrive whole is told why, at its deadline or when the client stops sending; a kept
// connection that stays silent is closed without a word.
TEST_F(Serving, ARequestThatStopsShortIsRefused) {
    TConnectionLimits limits;
    limits.KeepAliveWait = 300ms;
    limits.RequestDeadline = 500ms;
    Serve(limits);
    const std::string post = "POST /x HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 10\r\n\r\nabc";
    const struct {
        const char* Case;
        std::string Bytes;
        bool EndsSending;
        std::vector<std::string> Replies;
    } kCases[] = {
        {"a short body, then silence", post, false, {"HTTP/1.1 408 Request Timeout"}},
        {"a short body, then the end", post, true, {"HTTP/1.1 400 Bad Request"}},
        {"half a head, then silence", "GET /x HTTP/1.1\r\nHo", false, {"HTTP/1.1 408 Request Timeout"}},
        {"half a head, then the end", "GET /x HTTP/1.1\r\nHo", true, {"HTTP/1.1 400 Bad Request"}},
        {"a whole request, then silence", Get("/x"), false, {"HTTP/1.1 200 OK"}},
        {"nothing at all", "", false, {}},
    };
    for (const auto& each : kCases) {
        SCOPED_TRACE(each.Case);
        TRawClient client(Port());
        ASSERT_TRUE(client.Send(each.Bytes));
        if (each.EndsSending)
            client.EndSending();
        EXPECT_EQ(client.Replies(2, kPromptly), each.Replies);
        EXPECT_TRUE(client.ClosedByServer(kPromptly));
    }
}

// A head that comes a byte at a time is read as one that comes whole: a line that ends in a line feed alone is refused
// wherever the reads cut it.
TEST_F(Serving, AHeadThatComesAByteAtATimeIsReadAsAWhole) {
    Serve();
    const struct {
        std::string Head;
        const char* Status;
    } kCases[] = {
        {Get("/x"), "HTTP/1.1 200 OK"},
        {"GET /x HTTP/1.1\r\nHost: 127.0.0.1\nX-A: 1\r\n\r\n", "HTTP/1.1 400 Bad Request"},
    };
    for (const auto& each : kCases) {
        TRawClient client(Port());
        for (const char byte : each.Head) {
            ASSERT_TRUE(client.Send(std::string_view(&byte, 1)));
            std::this_thread::sleep_for(1ms);
        }
        EXPECT_EQ(client.Replies(1, kPromptly), std::vector<std::string>{each.Status}) << each.Head;
    }
}

TEST_F(Serving, ATargetInAbsoluteFormIsTakenAsItsPath) {
    Serve();
    const struct {
        std::string Target;
        std::string Path;
    } kCases[] = {
        {"http://127.0.0.1:8740/cgi-bin/time.cgi?a=1", "/cgi-bin/time.cgi?a=1"},
        {"HTTP://localhost/cgi-bin/time.cgi", "/cgi-bin/time.cgi"},
        {"http://127.0.0.1:8740", "/"},
        {"http://127.0.0.1:8740?a=1", "/?a=1"},
        {"/cgi-bin/http://x", "/cgi-bin/http://x"},
    };
    TRawClient client(Port());
    for (const auto& each : kCases) {
        ASSERT_TRUE(client.Send(Get(each.Target)));
        EXPECT_EQ(client.Replies(1, kPromptly).size(), 1u) << each.Target;
    }
    std::vector<std::string> paths;
    for (const auto& each : kCases)
        paths.push_back(each.Path);
    EXPECT_EQ(Asked(), paths);
}

// Out of files, accepting pauses between its tries instead of trying again at once, and takes the waiting client
// once files are free again.
TEST_F(Serving, AcceptingPausesWhileTheSystemHasNoFiles) {
    Serve();
    for (const int fault : {ENFILE, EMFILE, ENOBUFS}) {
        SCOPED_TRACE(fault);
        failedAccepts = 0;
        acceptFault = fault;
        TRawClient client(Port());
        ASSERT_TRUE(client.Send(Get("/x")));
        std::this_thread::sleep_for(500ms);
        acceptFault = 0;
        EXPECT_GE(failedAccepts, 1);
        EXPECT_LT(failedAccepts, 50) << "tries in half a second";
        EXPECT_EQ(client.Replies(1, kPromptly), std::vector<std::string>{"HTTP/1.1 200 OK"});
    }
}

} // namespace
} // namespace norvel::localserver
