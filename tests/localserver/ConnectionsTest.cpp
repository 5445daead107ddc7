#include "RawClient.h"
#include "support/localserver/LocalServer.h"

#include <atomic>
#include <sys/resource.h>
#include <thread>

#include <gtest/gtest.h>

namespace norvel {
namespace {

constexpr char kTimeRequest[] = "GET /cgi-bin/time.cgi HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
constexpr auto kPromptly = 2s;

class Connections : public testing::Test {
protected:
    int Port() const { return server_.Origin().section(':', -1).toInt(); }

    /// Asks for the time on a connection of its own and tells how long the answer took, or fails.
    milliseconds TimeOfAFreshRequest() const {
        const auto start = TClock::now();
        TRawClient client(Port());
        EXPECT_TRUE(client.Connected() && client.Send(kTimeRequest));
        const auto replies = client.Replies(1, 3 * kPromptly);
        EXPECT_EQ(replies, std::vector<std::string>{"HTTP/1.1 200 OK"});
        return duration_cast<milliseconds>(TClock::now() - start);
    }

    TSandbox sandbox_;
    TLocalServer server_{sandbox_};
};

TEST_F(Connections, SilentConnectionsHoldBackNobody) {
    std::vector<std::unique_ptr<TRawClient>> silent;
    for (int i = 0; i < 64; ++i) {
        silent.push_back(std::make_unique<TRawClient>(Port()));
        ASSERT_TRUE(silent.back()->Connected());
    }
    EXPECT_LT(TimeOfAFreshRequest(), kPromptly);
    // A kept connection that was idle for a while is still served.
    TRawClient kept(Port());
    ASSERT_TRUE(kept.Send(kTimeRequest));
    EXPECT_EQ(kept.Replies(1, kPromptly).size(), 1u);
    std::this_thread::sleep_for(1s);
    ASSERT_TRUE(kept.Send(kTimeRequest));
    EXPECT_EQ(kept.Replies(1, kPromptly).size(), 1u);
    // Silence ends with the wait for the next request.
    EXPECT_TRUE(silent.front()->ClosedByServer(8s));
}

TEST_F(Connections, TenThousandIdleConnectionsHoldBackNobody) {
    constexpr size_t kIdle = 10'000;
    rlimit files{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &files), 0);
    if (files.rlim_cur < kIdle + 100) {
        files.rlim_cur = std::min<rlim_t>(files.rlim_max, kIdle + 100);
        ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &files), 0);
    }
    if (files.rlim_cur < kIdle + 100)
        GTEST_SKIP() << "this process may open only " << files.rlim_cur << " files";
    std::vector<std::unique_ptr<TRawClient>> idle;
    for (size_t i = 0; i < kIdle; ++i) {
        idle.push_back(std::make_unique<TRawClient>(Port()));
        ASSERT_TRUE(idle.back()->Connected()) << "connection " << i;
    }
    EXPECT_LT(TimeOfAFreshRequest(), 1s);
    // The idle ones are all taken: the last to come is answered too.
    ASSERT_TRUE(idle.back()->Send(kTimeRequest));
    EXPECT_EQ(idle.back()->Replies(1, kPromptly).size(), 1u);
}

TEST_F(Connections, ClientsThatDribbleHoldBackNobodyAndAreCutOff) {
    // Each sends a request line and then one header line a second, for longer than a request may take.
    std::vector<std::unique_ptr<TRawClient>> slow;
    for (int i = 0; i < 8; ++i) {
        slow.push_back(std::make_unique<TRawClient>(Port()));
        ASSERT_TRUE(slow.back()->Connected() && slow.back()->Send("GET /cgi-bin/time.cgi HTTP/1.1\r\n"));
    }
    std::atomic<bool> stop = false;
    std::thread dribble([&] {
        for (int second = 0; second < 20 && !stop; ++second) {
            std::this_thread::sleep_for(1s);
            for (const auto& client : slow)
                client->Send("X-Slow: 1\r\n");
        }
    });
    std::this_thread::sleep_for(1500ms);
    EXPECT_LT(TimeOfAFreshRequest(), kPromptly);
    for (const auto& client : slow)
        EXPECT_TRUE(client->ClosedByServer(15s));
    stop = true;
    dribble.join();
}

TEST_F(Connections, AnswersEveryRequestSentInOnePacket) {
    TRawClient client(Port());
    ASSERT_TRUE(client.Send(std::string(kTimeRequest) + kTimeRequest + kTimeRequest));
    EXPECT_EQ(client.Replies(3, kPromptly), std::vector<std::string>(3, "HTTP/1.1 200 OK"));
}

// A request may name the server in its target, as one sent through a proxy does.
TEST_F(Connections, ARequestInAbsoluteFormIsAnswered) {
    TRawClient client(Port());
    ASSERT_TRUE(client.Send("GET http://127.0.0.1:" + std::to_string(Port()) +
                            "/cgi-bin/time.cgi HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n"));
    EXPECT_EQ(client.Replies(1, kPromptly), std::vector<std::string>{"HTTP/1.1 200 OK"});
}

TEST_F(Connections, AnOldClientIsAnsweredAndClosed) {
    TRawClient client(Port());
    ASSERT_TRUE(client.Send("GET /cgi-bin/time.cgi HTTP/1.0\r\n\r\n"));
    EXPECT_EQ(client.Replies(1, kPromptly), std::vector<std::string>{"HTTP/1.1 200 OK"});
    EXPECT_TRUE(client.ClosedByServer(kPromptly));
}

// Each gets one refusal at once, and a request sent after it is never read.
TEST_F(Connections, RequestsThatCannotBeReadGetOneRefusalAndAClose) {
    const std::string post = "POST /cgi-bin/time.cgi HTTP/1.1\r\nHost: 127.0.0.1\r\n";
    const struct {
        const char* Fault;
        std::string Bytes;
        const char* Status;
    } kCases[] = {
        {"lines end in a line feed alone", "GET /cgi-bin/time.cgi HTTP/1.1\nHost: 127.0.0.1\n\n",
         "HTTP/1.1 400 Bad Request"},
        {"one line ends in a line feed alone", "GET /cgi-bin/time.cgi HTTP/1.1\r\nHost: 127.0.0.1\n\r\n",
         "HTTP/1.1 400 Bad Request"},
        {"a negative length", post + "Content-Length: -1\r\n\r\n", "HTTP/1.1 400 Bad Request"},
        {"a length of 23 digits", post + "Content-Length: 12345678901234567890123\r\n\r\n", "HTTP/1.1 400 Bad Request"},
        {"two lengths", post + "Content-Length: 1\r\nContent-Length: 2\r\n\r\nab", "HTTP/1.1 400 Bad Request"},
        {"a body over 64 KB", post + "Content-Length: 65537\r\n\r\n", "HTTP/1.1 413 Payload Too Large"},
        {"a head over 16 KB", "GET /cgi-bin/time.cgi HTTP/1.1\r\nX-Long: " + std::string(17'000, 'a') + "\r\n\r\n",
         "HTTP/1.1 431 Request Header Fields Too Large"},
        {"no request line", "HELLO\r\n\r\n", "HTTP/1.1 400 Bad Request"},
    };
    for (const auto& each : kCases) {
        SCOPED_TRACE(each.Fault);
        TRawClient client(Port());
        ASSERT_TRUE(client.Send(each.Bytes + kTimeRequest));
        EXPECT_EQ(client.Replies(2, kPromptly), std::vector<std::string>{each.Status});
        EXPECT_TRUE(client.ClosedByServer(kPromptly));
    }
}

TEST_F(Connections, ABodyIsAskedForWhenTheClientWaitsToBeTold) {
    TRawClient client(Port());
    ASSERT_TRUE(client.Send("POST /cgi-bin/time.cgi HTTP/1.1\r\nHost: 127.0.0.1\r\nExpect: 100-continue\r\n"
                            "Content-Length: 5\r\n\r\n"));
    EXPECT_EQ(client.Replies(1, kPromptly), std::vector<std::string>{"HTTP/1.1 100 Continue"});
    ASSERT_TRUE(client.Send("a=b&c"));
    EXPECT_EQ(client.Replies(1, kPromptly), std::vector<std::string>{"HTTP/1.1 200 OK"});
}

TEST_F(Connections, RepliesAreCompressedForAClientThatTakesGzip) {
    TRawClient client(Port());
    for (const auto& [encoding, compressed] : {std::pair{"gzip, deflate", true}, {"identity", false}}) {
        ASSERT_TRUE(client.Send(std::string("GET /cgi-bin/time.cgi HTTP/1.1\r\nHost: 127.0.0.1\r\nAccept-Encoding: ") +
                                encoding + "\r\n\r\n"));
        ASSERT_EQ(client.Replies(1, kPromptly).size(), 1u);
        EXPECT_EQ(client.LastHead().find("Content-Encoding: gzip") != std::string::npos, compressed) << encoding;
    }
}

TEST_F(Connections, OnlyGetAndPostAreAnswered) {
    TRawClient client(Port());
    ASSERT_TRUE(client.Send("DELETE /cgi-bin/time.cgi HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n" + std::string(kTimeRequest) +
                            "POST /cgi-bin/time.cgi HTTP/1.1\r\nHost: 127.0.0.1\r\n" + "Content-Length: 0\r\n\r\n"));
    EXPECT_EQ(client.Replies(3, kPromptly),
              (std::vector<std::string>{"HTTP/1.1 405 Method Not Allowed", "HTTP/1.1 200 OK", "HTTP/1.1 200 OK"}));
}

// A HEAD request gets the head of a GET's reply, with its length, and no body; the connection goes on.
TEST_F(Connections, AHeadRequestGetsTheHeadAlone) {
    TRawClient client(Port());
    ASSERT_TRUE(client.Send("HEAD /cgi-bin/time.cgi HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n"));
    const std::string head = client.Received(milliseconds(500));
    EXPECT_TRUE(head.starts_with("HTTP/1.1 200 OK\r\n") && head.ends_with("\r\n\r\n")) << head;
    EXPECT_EQ(head.find("\r\n\r\n"), head.size() - 4) << head;
    EXPECT_NE(head.find("Content-Length: "), std::string::npos) << head;
    EXPECT_EQ(head.find("Content-Length: 0\r\n"), std::string::npos) << head;
    ASSERT_TRUE(client.Send(kTimeRequest));
    EXPECT_EQ(client.Replies(1, kPromptly), std::vector<std::string>{"HTTP/1.1 200 OK"});
}

} // namespace
} // namespace norvel
