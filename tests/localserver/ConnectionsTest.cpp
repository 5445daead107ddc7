#include "RawClient.h"
#include "support/localserver/LocalServer.h"

#include <atomic>
#include <thread>

#include <gtest/gtest.h>

namespace norvel {
namespace {

constexpr char kTimeRequest[] = "GET /cgi-bin/time.cgi HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
// Only a server that hangs uses it up; no test measures a reply by it.
constexpr auto kGuard = 60s;

class Connections : public testing::Test {
protected:
    int Port() const { return server_.Origin().section(':', -1).toInt(); }

    TSandbox sandbox_;
    TLocalServer server_{sandbox_};
};

// That silent connections hold back no other client is shown with the connections alone (ServingTest.cpp); here the
// server's own waits end them.
TEST_F(Connections, SilentConnectionsAreClosedAndAKeptOneIsServedAfterAPause) {
    std::vector<std::unique_ptr<TRawClient>> silent;
    for (int i = 0; i < 64; ++i) {
        silent.push_back(std::make_unique<TRawClient>(Port()));
        ASSERT_TRUE(silent.back()->Connected());
    }
    // A kept connection that was idle for a while is still served.
    TRawClient kept(Port());
    ASSERT_TRUE(kept.Send(kTimeRequest));
    EXPECT_EQ(kept.Replies(1, kGuard), std::vector<std::string>{"HTTP/1.1 200 OK"});
    std::this_thread::sleep_for(1s);
    ASSERT_TRUE(kept.Send(kTimeRequest));
    EXPECT_EQ(kept.Replies(1, kGuard), std::vector<std::string>{"HTTP/1.1 200 OK"});
    // Silence ends with the wait for the next request.
    for (const auto& each : silent)
        EXPECT_TRUE(each->ClosedByServer(kGuard));
}

// Each sends a request line and then one header line a second, for longer than a request may take: each is cut off
// all the same. That they hold back nobody meanwhile is shown with the connections alone (ServingTest.cpp).
TEST_F(Connections, ClientsThatDribbleAreCutOff) {
    std::vector<std::unique_ptr<TRawClient>> slow;
    for (int i = 0; i < 8; ++i) {
        slow.push_back(std::make_unique<TRawClient>(Port()));
        ASSERT_TRUE(slow.back()->Connected() && slow.back()->Send("GET /cgi-bin/time.cgi HTTP/1.1\r\n"));
    }
    std::atomic<bool> stop = false;
    // They go on dribbling for as long as the test waits for them to be cut off.
    std::thread dribble([&] {
        for (auto until = TClock::now() + kGuard; !stop && TClock::now() < until;) {
            std::this_thread::sleep_for(1s);
            for (const auto& client : slow)
                client->Send("X-Slow: 1\r\n");
        }
    });
    for (const auto& client : slow)
        EXPECT_TRUE(client->ClosedByServer(kGuard));
    stop = true;
    dribble.join();
}

TEST_F(Connections, AnswersEveryRequestSentInOnePacket) {
    TRawClient client(Port());
    ASSERT_TRUE(client.Send(std::string(kTimeRequest) + kTimeRequest + kTimeRequest));
    EXPECT_EQ(client.Replies(3, kGuard), std::vector<std::string>(3, "HTTP/1.1 200 OK"));
}

// A request may name the server in its target, as one sent through a proxy does.
TEST_F(Connections, ARequestInAbsoluteFormIsAnswered) {
    TRawClient client(Port());
    ASSERT_TRUE(client.Send("GET http://127.0.0.1:" + std::to_string(Port()) +
                            "/cgi-bin/time.cgi HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n"));
    EXPECT_EQ(client.Replies(1, kGuard), std::vector<std::string>{"HTTP/1.1 200 OK"});
}

TEST_F(Connections, AnOldClientIsAnsweredAndClosed) {
    TRawClient client(Port());
    ASSERT_TRUE(client.Send("GET /cgi-bin/time.cgi HTTP/1.0\r\n\r\n"));
    EXPECT_EQ(client.Replies(1, kGuard), std::vector<std::string>{"HTTP/1.1 200 OK"});
    EXPECT_TRUE(client.ClosedByServer(kGuard));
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
        EXPECT_EQ(client.Replies(2, kGuard), std::vector<std::string>{each.Status});
        EXPECT_TRUE(client.ClosedByServer(kGuard));
    }
}

TEST_F(Connections, ABodyIsAskedForWhenTheClientWaitsToBeTold) {
    TRawClient client(Port());
    ASSERT_TRUE(client.Send("POST /cgi-bin/time.cgi HTTP/1.1\r\nHost: 127.0.0.1\r\nExpect: 100-continue\r\n"
                            "Content-Length: 5\r\n\r\n"));
    EXPECT_EQ(client.Replies(1, kGuard), std::vector<std::string>{"HTTP/1.1 100 Continue"});
    ASSERT_TRUE(client.Send("a=b&c"));
    EXPECT_EQ(client.Replies(1, kGuard), std::vector<std::string>{"HTTP/1.1 200 OK"});
}

TEST_F(Connections, RepliesAreCompressedForAClientThatTakesGzip) {
    TRawClient client(Port());
    for (const auto& [encoding, compressed] : {std::pair{"gzip, deflate", true}, {"identity", false}}) {
        ASSERT_TRUE(client.Send(std::string("GET /cgi-bin/time.cgi HTTP/1.1\r\nHost: 127.0.0.1\r\nAccept-Encoding: ") +
                                encoding + "\r\n\r\n"));
        ASSERT_EQ(client.Replies(1, kGuard).size(), 1u);
        EXPECT_EQ(client.LastHead().find("Content-Encoding: gzip") != std::string::npos, compressed) << encoding;
    }
}

TEST_F(Connections, OnlyGetAndPostAreAnswered) {
    TRawClient client(Port());
    ASSERT_TRUE(client.Send("DELETE /cgi-bin/time.cgi HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n" + std::string(kTimeRequest) +
                            "POST /cgi-bin/time.cgi HTTP/1.1\r\nHost: 127.0.0.1\r\n" + "Content-Length: 0\r\n\r\n"));
    EXPECT_EQ(client.Replies(3, kGuard),
              (std::vector<std::string>{"HTTP/1.1 405 Method Not Allowed", "HTTP/1.1 200 OK", "HTTP/1.1 200 OK"}));
}

// A HEAD request gets the head of a GET's reply, with its length, and no body; the connection goes on.
TEST_F(Connections, AHeadRequestGetsTheHeadAlone) {
    TRawClient client(Port());
    ASSERT_TRUE(client.Send("HEAD /cgi-bin/time.cgi HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n"));
    const std::string head = client.Head(kGuard);
    EXPECT_TRUE(head.starts_with("HTTP/1.1 200 OK\r\n")) << head;
    EXPECT_NE(head.find("Content-Length: "), std::string::npos) << head;
    EXPECT_EQ(head.find("Content-Length: 0\r\n"), std::string::npos) << head;
    // A body after the head would come before the next reply and spoil it.
    ASSERT_TRUE(client.Send(kTimeRequest));
    EXPECT_EQ(client.Replies(1, kGuard), std::vector<std::string>{"HTTP/1.1 200 OK"});
}

} // namespace
} // namespace norvel
