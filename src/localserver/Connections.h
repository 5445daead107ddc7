#pragma once

#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <vector>

namespace norvel::localserver {

/// The bytes of one accepted connection. What arrives past the end of one request stays here for the next, so that
/// requests sent together in one packet are all answered; each request must arrive whole within its deadline.
class TConnectionStream final : public httplib::Stream {
public:
    using TClock = std::chrono::steady_clock;

    TConnectionStream(int socket, std::chrono::milliseconds requestDeadline, std::chrono::milliseconds writeTimeout);

    /// Waits up to `patience` for the first byte of another request; false when the peer has closed or is silent.
    bool WaitForRequest(std::chrono::milliseconds patience);
    /// Starts the clock of the request whose first byte is there.
    void BeginRequest() { deadline_ = TClock::now() + requestDeadline_; }
    /// Whether a read found the peer gone, a fault, or the deadline passed: the connection is done with.
    bool Broken() const { return broken_; }

    bool is_readable() const override;
    bool is_writable() const override;
    ssize_t read(char* ptr, size_t size) override;
    ssize_t write(const char* ptr, size_t size) override;
    void get_remote_ip_and_port(std::string& ip, int& port) const override;
    void get_local_ip_and_port(std::string& ip, int& port) const override;
    int socket() const override { return socket_; }

private:
    /// Reads what the socket has into the buffer, waiting until `until` for it; false on an end, a fault or the time.
    bool Fill(TClock::time_point until);

    int socket_;
    std::chrono::milliseconds requestDeadline_;
    std::chrono::milliseconds writeTimeout_;
    TClock::time_point deadline_;
    std::vector<char> buffer_;
    size_t begin_ = 0;
    size_t end_ = 0;
    bool broken_ = false;
};

/// Serves each connection on a thread of its own, so that a slow or silent client holds back nobody else. Beyond
/// `limit` threads, or when the system gives no more, a connection waits for one of them to end.
class TConnectionThreads final : public httplib::TaskQueue {
public:
    explicit TConnectionThreads(size_t limit) : limit_(limit) {}
    ~TConnectionThreads() override { shutdown(); }

    void enqueue(std::function<void()> task) override;
    /// Waits until every connection has been served.
    void shutdown() override;

private:
    void Run(std::function<void()> task);

    const size_t limit_;
    std::mutex mutex_;
    std::condition_variable ended_;
    std::deque<std::function<void()>> waiting_;
    size_t running_ = 0;
};

/// How many connections this process can serve at once: half of the files it may open, which it first raises to
/// the most the system allows.
size_t MostConnectionsAtOnce();

} // namespace norvel::localserver
