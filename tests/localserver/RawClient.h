#pragma once

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <netinet/in.h>
#include <poll.h>
#include <string>
#include <string_view>
#include <sys/socket.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace norvel {

using namespace std::chrono;
using TClock = steady_clock;

/// A connection of our own to the server, in raw bytes, with every wait bounded.
class TRawClient {
public:
    explicit TRawClient(int port) : socket_(::socket(AF_INET, SOCK_STREAM, 0)) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(uint16_t(port));
        ::inet_pton(AF_INET, "127.0.0.1", &address.sin_addr);
        // A connection that the server does not take in time fails instead of waiting.
        const timeval patience{60, 0};
        ::setsockopt(socket_, SOL_SOCKET, SO_SNDTIMEO, &patience, sizeof patience);
        connected_ = ::connect(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    }
    ~TRawClient() { ::close(socket_); }
    TRawClient(const TRawClient&) = delete;
    TRawClient& operator=(const TRawClient&) = delete;

    bool Connected() const { return connected_; }
    bool Send(std::string_view bytes) const {
        return ::send(socket_, bytes.data(), bytes.size(), MSG_NOSIGNAL) == ssize_t(bytes.size());
    }
    /// Tells the server that nothing more comes, and goes on reading.
    void EndSending() const { ::shutdown(socket_, SHUT_WR); }

    /// Reads until `count` whole replies (status line, headers, a body of Content-Length) have come, the server
    /// closes, or `patience` passes. Returns their status lines.
    std::vector<std::string> Replies(size_t count, milliseconds patience) {
        std::vector<std::string> statuses;
        const auto until = TClock::now() + patience;
        while (statuses.size() < count) {
            const size_t head = received_.find("\r\n\r\n");
            if (head != std::string::npos) {
                const size_t length = ContentLength(received_.substr(0, head));
                if (received_.size() >= head + 4 + length) {
                    statuses.push_back(received_.substr(0, received_.find("\r\n")));
                    lastHead_ = received_.substr(0, head);
                    received_.erase(0, head + 4 + length);
                    continue;
                }
            }
            if (!Receive(until))
                break;
        }
        return statuses;
    }

    /// The head of the last reply that Replies read.
    const std::string& LastHead() const { return lastHead_; }

    /// The head of the next reply, waiting up to `patience` for it; what comes after it is left for Replies.
    std::string Head(milliseconds patience) {
        const auto until = TClock::now() + patience;
        while (received_.find("\r\n\r\n") == std::string::npos && Receive(until)) {
        }
        const size_t end = received_.find("\r\n\r\n");
        if (end == std::string::npos)
            return {};
        std::string head = received_.substr(0, end + 4);
        received_.erase(0, end + 4);
        return head;
    }

    /// Whether the server has sent nothing and left the connection open, as it stands now.
    bool Untouched() const {
        char byte;
        const ssize_t got = ::recv(socket_, &byte, 1, MSG_PEEK | MSG_DONTWAIT);
        return got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
    }

    /// Whether the server has closed the connection, waiting up to `patience`; whatever it sent first is dropped.
    bool ClosedByServer(milliseconds patience) {
        const auto until = TClock::now() + patience;
        while (Receive(until)) {
        }
        return closed_;
    }

private:
    static size_t ContentLength(const std::string& head) {
        const size_t at = head.find("Content-Length: ");
        return at == std::string::npos ? 0 : std::stoul(head.substr(at + 16));
    }

    bool Receive(TClock::time_point until) {
        const auto left = duration_cast<milliseconds>(until - TClock::now());
        pollfd entry{socket_, POLLIN, 0};
        if (left.count() <= 0 || ::poll(&entry, 1, int(left.count())) <= 0)
            return false;
        char chunk[4096];
        const ssize_t got = ::recv(socket_, chunk, sizeof chunk, 0);
        if (got <= 0) {
            closed_ = true;
            return false;
        }
        received_.append(chunk, size_t(got));
        return true;
    }

    int socket_;
    bool connected_ = false;
    bool closed_ = false;
    std::string received_;
    std::string lastHead_;
};

} // namespace norvel
