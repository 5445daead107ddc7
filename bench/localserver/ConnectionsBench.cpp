#include "Runs.h"
#include "localserver/Connections.h"
#include "localserver/RawClient.h"

#include <memory>
#include <sys/resource.h>
#include <thread>

#include <benchmark/benchmark.h>

// Goal: with 10,000 idle connections open, a fresh connection's request is answered within 1 s. This process holds
// both ends of each, so the largest crowd here is 9,000; the round trip should barely grow with it.
namespace norvel::localserver {
namespace {

constexpr auto kPatience = 60s;

/// The connections, answering every request at once, on a thread of their own.
class TServing {
public:
    TServing()
        : serving_([this] {
              connections_.Serve(
                  [](const THttpRequest&) {
                      return THttpResponse{200, "text/plain", {}, "ok"};
                  },
                  [](const THttpRequest&) { return TLane::Light; });
          }) {}
    ~TServing() {
        connections_.Stop();
        serving_.join();
    }

    int Port() const { return connections_.Port(); }

private:
    TConnectionLimits Limits() {
        TConnectionLimits limits;
        limits.KeepAliveWait = limits.RequestDeadline = 1h;
        return limits;
    }

    TConnections connections_{0, Limits()};
    std::thread serving_;
};

// This process holds both ends of each connection.
bool MayOpen(size_t files) {
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0)
        return false;
    if (limit.rlim_cur < files) {
        limit.rlim_cur = std::min<rlim_t>(limit.rlim_max, files);
        ::setrlimit(RLIMIT_NOFILE, &limit);
    }
    return limit.rlim_cur >= files;
}

void ARequestAmongIdleConnections(benchmark::State& state) {
    const auto idleCount = size_t(state.range(0));
    if (!MayOpen(2 * idleCount + 100)) {
        state.SkipWithError("this process may not open files enough");
        return;
    }
    const TServing serving;
    std::vector<std::unique_ptr<TRawClient>> idle;
    for (size_t i = 0; i < idleCount; ++i) {
        idle.push_back(std::make_unique<TRawClient>(serving.Port()));
        if (!idle.back()->Connected()) {
            state.SkipWithError("an idle connection was refused");
            return;
        }
    }
    for (auto _ : state) {
        TRawClient fresh(serving.Port());
        if (!fresh.Send("GET /cgi-bin/time.cgi HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n") ||
            fresh.Replies(1, kPatience).size() != 1) {
            state.SkipWithError("the request was not answered");
            return;
        }
    }
}

BENCHMARK(ARequestAmongIdleConnections)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(bench::Runs(200))
    ->Arg(0)
    ->Arg(1000)
    ->Arg(9000);

} // namespace
} // namespace norvel::localserver
