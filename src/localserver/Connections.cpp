#include "localserver/Connections.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <netinet/in.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <thread>

namespace norvel::localserver {
namespace {

using namespace std::chrono;

constexpr size_t kReadChunk = 16 * 1024;
constexpr size_t kFewestConnections = 16;
constexpr size_t kMostThreads = 4096;

/// Waits for `events` on the socket until `until`; false at the time or on a fault.
bool WaitFor(int socket, short events, TConnectionStream::TClock::time_point until) {
    for (;;) {
        const auto left = duration_cast<milliseconds>(until - TConnectionStream::TClock::now());
        if (left.count() < 0)
            return false;
        pollfd entry{socket, events, 0};
        const int ready = ::poll(&entry, 1, int(left.count()));
        if (ready > 0)
            return true;
        if (ready == 0 || errno != EINTR)
            return false;
    }
}

void AddressOf(int (*name)(int, sockaddr*, socklen_t*), int socket, std::string& ip, int& port) {
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    ip.clear();
    port = 0;
    if (name(socket, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        return;
    char text[INET6_ADDRSTRLEN] = {};
    if (address.ss_family == AF_INET) {
        const auto& v4 = reinterpret_cast<const sockaddr_in&>(address);
        ::inet_ntop(AF_INET, &v4.sin_addr, text, sizeof text);
        port = ntohs(v4.sin_port);
    } else if (address.ss_family == AF_INET6) {
        const auto& v6 = reinterpret_cast<const sockaddr_in6&>(address);
        ::inet_ntop(AF_INET6, &v6.sin6_addr, text, sizeof text);
        port = ntohs(v6.sin6_port);
    }
    ip = text;
}

} // namespace

TConnectionStream::TConnectionStream(int socket, milliseconds requestDeadline, milliseconds writeTimeout)
    : socket_(socket), requestDeadline_(requestDeadline), writeTimeout_(writeTimeout),
      deadline_(TClock::now() + requestDeadline), buffer_(kReadChunk) {}

bool TConnectionStream::Fill(TClock::time_point until) {
    if (begin_ == end_)
        begin_ = end_ = 0;
    if (end_ == buffer_.size()) {
        // Keep only what is unread, so that a long run of requests does not grow the buffer.
        std::memmove(buffer_.data(), buffer_.data() + begin_, end_ - begin_);
        end_ -= begin_;
        begin_ = 0;
        if (end_ == buffer_.size())
            buffer_.resize(buffer_.size() * 2);
    }
    for (;;) {
        if (!WaitFor(socket_, POLLIN, until))
            return false;
        const ssize_t got = ::recv(socket_, buffer_.data() + end_, buffer_.size() - end_, 0);
        if (got > 0) {
            end_ += size_t(got);
            return true;
        }
        if (got == 0 || (errno != EINTR && errno != EAGAIN))
            return false;
    }
}

bool TConnectionStream::WaitForRequest(milliseconds patience) {
    return begin_ < end_ || Fill(TClock::now() + patience);
}

bool TConnectionStream::is_readable() const {
    return begin_ < end_ || WaitFor(socket_, POLLIN, deadline_);
}

bool TConnectionStream::is_writable() const {
    return WaitFor(socket_, POLLOUT, TClock::now() + writeTimeout_);
}

ssize_t TConnectionStream::read(char* ptr, size_t size) {
    if (begin_ == end_ && !Fill(deadline_)) {
        broken_ = true;
        return -1;
    }
    const size_t taken = std::min(size, end_ - begin_);
    std::memcpy(ptr, buffer_.data() + begin_, taken);
    begin_ += taken;
    return ssize_t(taken);
}

ssize_t TConnectionStream::write(const char* ptr, size_t size) {
    const auto until = TClock::now() + writeTimeout_;
    for (;;) {
        if (!WaitFor(socket_, POLLOUT, until))
            return -1;
        const ssize_t sent = ::send(socket_, ptr, size, MSG_NOSIGNAL);
        if (sent >= 0 || (errno != EINTR && errno != EAGAIN))
            return sent;
    }
}

void TConnectionStream::get_remote_ip_and_port(std::string& ip, int& port) const {
    AddressOf(::getpeername, socket_, ip, port);
}

void TConnectionStream::get_local_ip_and_port(std::string& ip, int& port) const {
    AddressOf(::getsockname, socket_, ip, port);
}

void TConnectionThreads::enqueue(std::function<void()> task) {
    std::unique_lock lock(mutex_);
    if (running_ < limit_) {
        ++running_;
        try {
            std::thread([this, task = std::move(task)]() mutable { Run(std::move(task)); }).detach();
            return;
        } catch (const std::system_error&) {
            // The system gives no more threads for now: the connection waits for one that ends.
            --running_;
            if (running_ == 0) {
                lock.unlock();
                task();
                return;
            }
        }
    }
    waiting_.push_back(std::move(task));
}

void TConnectionThreads::Run(std::function<void()> task) {
    for (;;) {
        task();
        std::lock_guard lock(mutex_);
        if (waiting_.empty()) {
            --running_;
            ended_.notify_all();
            return;
        }
        task = std::move(waiting_.front());
        waiting_.pop_front();
    }
}

void TConnectionThreads::shutdown() {
    std::unique_lock lock(mutex_);
    ended_.wait(lock, [this] { return running_ == 0; });
}

size_t MostConnectionsAtOnce() {
    rlimit files{};
    if (::getrlimit(RLIMIT_NOFILE, &files) != 0)
        return kFewestConnections;
    if (files.rlim_cur < files.rlim_max) {
        rlimit raised = files;
        raised.rlim_cur = files.rlim_max;
        if (::setrlimit(RLIMIT_NOFILE, &raised) == 0)
            files = raised;
    }
    return std::clamp<size_t>(size_t(files.rlim_cur / 2), kFewestConnections, kMostThreads);
}

} // namespace norvel::localserver
