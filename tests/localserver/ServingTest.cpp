// The connections in this process, answering with a script, so that a test decides how long each answer takes.

#include "RawClient.h"
#include "localserver/Connections.h"
#include "localserver/network/Parallel.h"

#include <condition_variable>
#include <dlfcn.h>
#include <mutex>
#include <signal.h>
#include <stdexcept>
#include <sys/resource.h>
#include <sys/wait.h>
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

// Only a server that hangs uses it up; no test measures a reply by it.
constexpr auto kGuard = 60s;

/// Requests that stop short: a body of 3 bytes of 10, and a head that stops in its second line.
constexpr char kShortPost[] = "POST /x HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 10\r\n\r\nabc";
constexpr char kHalfHead[] = "GET /x HTTP/1.1\r\nHo";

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
        return changed_.wait_for(lock, kGuard, [&] { return holding_ >= count; });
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
    EXPECT_EQ(light.Replies(1, kGuard), std::vector<std::string>{"HTTP/1.1 200 OK"});

    TRawClient late(Port());
    ASSERT_TRUE(late.Send(Get("/search")));
    EXPECT_EQ(late.Replies(1, kGuard), std::vector<std::string>{"HTTP/1.1 503 Service Unavailable"});
    EXPECT_NE((late.LastHead() + "\r\n").find("\r\nRetry-After: 1\r\n"), std::string::npos) << late.LastHead();
    // The refused client keeps its connection, and is answered once there is room.
    Release();
    for (const auto& each : searches)
        EXPECT_EQ(each->Replies(1, kGuard), std::vector<std::string>{"HTTP/1.1 200 OK"});
    ASSERT_TRUE(late.Send(Get("/search")));
    EXPECT_EQ(late.Replies(1, kGuard), std::vector<std::string>{"HTTP/1.1 200 OK"});
}

// Connections that say nothing, or send a request a line at a time, cost the others nothing: a request is answered
// while they all stay open, none of them cut off to make room.
TEST_F(Serving, SilentAndDribblingConnectionsHoldBackNobody) {
    TConnectionLimits limits;
    limits.KeepAliveWait = limits.RequestDeadline = 1h;
    Serve(limits);
    std::vector<std::unique_ptr<TRawClient>> waiting;
    for (int i = 0; i < 64; ++i) {
        waiting.push_back(std::make_unique<TRawClient>(Port()));
        ASSERT_TRUE(waiting.back()->Connected());
    }
    for (int i = 0; i < 8; ++i) {
        waiting.push_back(std::make_unique<TRawClient>(Port()));
        ASSERT_TRUE(waiting.back()->Send("GET /slow HTTP/1.1\r\nX-Slow: 1\r\n"));
    }
    for (const char* target : {"/search", "/light/time"}) {
        TRawClient fresh(Port());
        ASSERT_TRUE(fresh.Send(Get(target)));
        EXPECT_EQ(fresh.Replies(1, kGuard), std::vector<std::string>{"HTTP/1.1 200 OK"}) << target;
        ASSERT_TRUE(waiting.back()->Send("X-Slow: 1\r\n"));
    }
    for (const auto& each : waiting)
        EXPECT_TRUE(each->Untouched());
    // The slow request, once whole, is answered too.
    ASSERT_TRUE(waiting.back()->Send("\r\n"));
    EXPECT_EQ(waiting.back()->Replies(1, kGuard), std::vector<std::string>{"HTTP/1.1 200 OK"});
}

/// Idle connections to a port, held by a child process, so that this process keeps its files for the server's ends.
/// The child makes only system calls, as a child forked from a process with threads must.
class TIdleCrowd {
public:
    TIdleCrowd(int port, size_t count) : sockets_(count, -1) {
        int toChild[2];
        int fromChild[2];
        if (::pipe(toChild) != 0 || ::pipe(fromChild) != 0)
            return;
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(uint16_t(port));
        ::inet_pton(AF_INET, "127.0.0.1", &address.sin_addr);
        child_ = ::fork();
        if (child_ == 0) {
            ::close(toChild[1]);
            ::close(fromChild[0]);
            _exit(Hold(address, toChild[0], fromChild[1]));
        }
        ::close(toChild[0]);
        ::close(fromChild[1]);
        toChild_ = toChild[1];
        fromChild_ = fromChild[0];
    }
    ~TIdleCrowd() {
        ::close(toChild_);
        ::close(fromChild_);
        if (child_ > 0) {
            ::kill(child_, SIGKILL);
            ::waitpid(child_, nullptr, 0);
        }
    }
    TIdleCrowd(const TIdleCrowd&) = delete;
    TIdleCrowd& operator=(const TIdleCrowd&) = delete;

    /// Whether every connection is made; the server may not have taken them all yet.
    bool Connected() { return Answer() == 'C'; }
    /// Whether every connection is still open and untouched, and then the last of them is answered when it asks.
    bool StillOpenAndTheLastIsAnswered() { return ::write(toChild_, "?", 1) == 1 && Answer() == 'Y'; }

private:
    char Answer() const {
        pollfd entry{fromChild_, POLLIN, 0};
        char answer = 0;
        if (::poll(&entry, 1, int(duration_cast<milliseconds>(5 * kGuard).count())) != 1 ||
            ::read(fromChild_, &answer, 1) != 1)
            return 0;
        return answer;
    }

    int Hold(const sockaddr_in& address, int commands, int answers) {
        for (int& each : sockets_) {
            each = ::socket(AF_INET, SOCK_STREAM, 0);
            if (each < 0 || ::connect(each, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
                return ::write(answers, "F", 1) == 1 ? 1 : 2;
        }
        char command = 0;
        if (::write(answers, "C", 1) != 1 || ::read(commands, &command, 1) != 1)
            return 1;
        bool whole = true;
        for (const int each : sockets_) {
            char byte;
            whole = whole && ::recv(each, &byte, 1, MSG_PEEK | MSG_DONTWAIT) < 0 && errno == EAGAIN;
        }
        static constexpr char kRequest[] = "GET /last HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
        static constexpr char kAnswered[] = "HTTP/1.1 200 OK\r\n";
        char reply[sizeof kAnswered - 1] = {};
        size_t got = 0;
        whole = whole && ::send(sockets_.back(), kRequest, sizeof kRequest - 1, MSG_NOSIGNAL) == sizeof kRequest - 1;
        while (whole && got < sizeof reply) {
            pollfd entry{sockets_.back(), POLLIN, 0};
            const ssize_t part = ::poll(&entry, 1, int(duration_cast<milliseconds>(kGuard).count())) == 1
                                     ? ::recv(sockets_.back(), reply + got, sizeof reply - got, 0)
                                     : -1;
            whole = part > 0;
            got += whole ? size_t(part) : 0;
        }
        whole = whole && std::string_view(reply, sizeof reply) == std::string_view(kAnswered, sizeof reply);
        if (::write(answers, whole ? "Y" : "N", 1) != 1)
            return 1;
        // Holds on until this process lets go.
        return int(::read(commands, &command, 1));
    }

    std::vector<int> sockets_;
    pid_t child_ = -1;
    int toChild_ = -1;
    int fromChild_ = -1;
};

// Idle connections cost no thread and no turn: with ten thousand of them open, a request is answered while they stay
// open, and the last of them is answered when it asks. How fast is shown in bench/.
TEST_F(Serving, TenThousandIdleConnectionsHoldBackNobody) {
    constexpr size_t kIdle = 10'000;
    // This process holds the server's ends and the child the clients'.
    rlimit files{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &files), 0);
    if (files.rlim_cur < kIdle + 100) {
        files.rlim_cur = std::min<rlim_t>(files.rlim_max, kIdle + 100);
        ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &files), 0);
    }
    if (files.rlim_cur < kIdle + 100)
        GTEST_SKIP() << "a process may open only " << files.rlim_cur << " files";
    TConnectionLimits limits;
    limits.KeepAliveWait = limits.RequestDeadline = 1h;
    Serve(limits);
    TIdleCrowd idle(Port(), kIdle);
    ASSERT_TRUE(idle.Connected());
    for (const char* target : {"/search", "/light/time"}) {
        TRawClient fresh(Port());
        ASSERT_TRUE(fresh.Send(Get(target)));
        EXPECT_EQ(fresh.Replies(1, kGuard), std::vector<std::string>{"HTTP/1.1 200 OK"}) << target;
    }
    EXPECT_TRUE(idle.StillOpenAndTheLastIsAnswered());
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
    // A light request that connects after the close is read after it, by the one thread that reads them all: once it
    // is answered, the close has been seen. The waiting requests are taken only once the workers are released.
    TRawClient probe(Port());
    ASSERT_TRUE(probe.Send(Get("/light")));
    ASSERT_EQ(probe.Replies(1, kGuard), std::vector<std::string>{"HTTP/1.1 200 OK"});
    Release();
    EXPECT_EQ(staying.Replies(1, kGuard), std::vector<std::string>{"HTTP/1.1 200 OK"});
    const std::vector<std::string> asked = Asked();
    EXPECT_EQ(std::ranges::count(asked, "/gone"), 0);
    EXPECT_EQ(std::ranges::count(asked, "/staying"), 1);
    // A client that sends its next request while the first is answered is not taken for gone.
    TRawClient eager(Port());
    ASSERT_TRUE(eager.Send(Get("/first")));
    ASSERT_TRUE(eager.Send(Get("/second")));
    EXPECT_EQ(eager.Replies(2, kGuard), std::vector<std::string>(2, "HTTP/1.1 200 OK"));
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
    ASSERT_TRUE(Ended(kGuard));
    serving_.join();
    EXPECT_EQ(failure_, "no lane");
    connections_.reset();
}

// A request that does not arrive whole is told why at its deadline; a kept connection that stays silent is closed
// without a word.
TEST_F(Serving, ARequestThatStopsShortIsRefused) {
    TConnectionLimits limits;
    limits.KeepAliveWait = 300ms;
    limits.RequestDeadline = 500ms;
    Serve(limits);
    const struct {
        const char* Case;
        std::string Bytes;
        std::vector<std::string> Replies;
    } kCases[] = {
        {"a short body, then silence", kShortPost, {"HTTP/1.1 408 Request Timeout"}},
        {"half a head, then silence", kHalfHead, {"HTTP/1.1 408 Request Timeout"}},
        {"a whole request, then silence", Get("/x"), {"HTTP/1.1 200 OK"}},
        {"nothing at all", "", {}},
    };
    for (const auto& each : kCases) {
        SCOPED_TRACE(each.Case);
        TRawClient client(Port());
        ASSERT_TRUE(client.Send(each.Bytes));
        EXPECT_EQ(client.Replies(2, kGuard), each.Replies);
        EXPECT_TRUE(client.ClosedByServer(kGuard));
    }
}

// A client that stops sending in the middle of a request is told at once, long before the request's deadline.
TEST_F(Serving, ARequestWhoseClientStopsSendingIsRefusedAtOnce) {
    TConnectionLimits limits;
    limits.KeepAliveWait = limits.RequestDeadline = 1h;
    Serve(limits);
    for (const char* bytes : {kShortPost, kHalfHead}) {
        SCOPED_TRACE(bytes);
        TRawClient client(Port());
        ASSERT_TRUE(client.Send(bytes));
        client.EndSending();
        EXPECT_EQ(client.Replies(2, kGuard), std::vector<std::string>{"HTTP/1.1 400 Bad Request"});
        EXPECT_TRUE(client.ClosedByServer(kGuard));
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
        EXPECT_EQ(client.Replies(1, kGuard), std::vector<std::string>{each.Status}) << each.Head;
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
        EXPECT_EQ(client.Replies(1, kGuard).size(), 1u) << each.Target;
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
        for (const auto until = TClock::now() + kGuard; failedAccepts == 0 && TClock::now() < until;)
            std::this_thread::sleep_for(1ms);
        ASSERT_GE(failedAccepts, 1);
        // A busy machine makes fewer tries, never more.
        std::this_thread::sleep_for(500ms);
        acceptFault = 0;
        EXPECT_LT(failedAccepts, 50) << "tries in half a second";
        EXPECT_EQ(client.Replies(1, kGuard), std::vector<std::string>{"HTTP/1.1 200 OK"});
    }
}

} // namespace
} // namespace norvel::localserver
