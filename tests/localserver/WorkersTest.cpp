#include "localserver/network/Parallel.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace norvel::localserver {
namespace {

using namespace std::chrono_literals;

/// Ends the process when the work under test has not finished in time, for a pool that waits on itself never does.
class TWatchdog {
public:
    explicit TWatchdog(std::chrono::seconds patience)
        : thread_([this, patience] {
              std::unique_lock lock(mutex_);
              if (!ended_.wait_for(lock, patience, [this] { return done_; })) {
                  std::fprintf(stderr, "the workers are stuck\n");
                  std::_Exit(EXIT_FAILURE);
              }
          }) {}
    ~TWatchdog() {
        {
            const std::lock_guard lock(mutex_);
            done_ = true;
        }
        ended_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable ended_;
    bool done_ = false;
    std::jthread thread_;
};

// More tasks than workers, each waiting for tasks of its own that wait for theirs, as requests wait for their
// searches and the searches for their tightening.
TEST(Workers, TasksThatWaitForTasksOfTheirOwnAllFinish) {
    const TWatchdog watchdog(60s);
    std::atomic<int> leaves = 0;
    const auto spread = [&leaves](auto& self, int depth) -> int {
        if (depth == 0) {
            std::this_thread::sleep_for(1ms);
            return ++leaves, 1;
        }
        std::vector<TPending<int>> children;
        for (int i = 0; i < 3; ++i)
            children.push_back(RunOnWorkers([&self, depth] { return self(self, depth - 1); }));
        int found = 0;
        for (TPending<int>& child : children)
            found += child.get();
        return found;
    };
    const int tops = int(TWorkers::Shared().Count()) * 2;
    std::vector<TPending<int>> all;
    for (int i = 0; i < tops; ++i)
        all.push_back(RunOnWorkers([&spread] { return spread(spread, 3); }));
    int found = 0;
    for (TPending<int>& each : all)
        found += each.get();
    EXPECT_EQ(found, tops * 27);
    EXPECT_EQ(leaves, tops * 27);
}

// A search's own parts go before requests that no worker has begun, in the order given, so that a crowd of requests
// never holds back the searches already under way.
TEST(Workers, PartsOfWorkBegunGoBeforeNewWork) {
    TWorkers workers(1);
    std::mutex mutex;
    std::condition_variable changed;
    bool released = false;
    std::vector<std::string> order;
    workers.Post([&] {
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return released; });
    });
    const auto note = [&](std::string name) {
        return [&, name] {
            const std::lock_guard lock(mutex);
            order.push_back(name);
            changed.notify_all();
        };
    };
    workers.PostNew(note("request 1"));
    workers.Post(note("part 1"));
    workers.PostNew(note("request 2"));
    workers.Post(note("part 2"));
    std::unique_lock lock(mutex);
    released = true;
    changed.notify_all();
    ASSERT_TRUE(changed.wait_for(lock, 10s, [&] { return order.size() == 4; }));
    EXPECT_EQ(order, (std::vector<std::string>{"part 1", "part 2", "request 1", "request 2"}));
}

TEST(Workers, WhatATaskThrowsIsThrownWhereItIsWaitedFor) {
    TPending<int> failing = RunOnWorkers([]() -> int { throw std::runtime_error("no way"); });
    EXPECT_THROW(failing.get(), std::runtime_error);
    EXPECT_THROW(ForEachInParallel(100,
                                   [](size_t each) {
                                       if (each % 10 == 3)
                                           throw std::out_of_range(std::to_string(each));
                                   }),
                 std::out_of_range);
}

// A task that is not waited for, as when the waiting code failed first, is given up or finished when its handle
// goes, never run after what it refers to is gone.
TEST(Workers, ATaskThatIsNotWaitedForIsDoneWithWhenItsHandleGoes) {
    std::atomic<bool> gone = false;
    std::atomic<int> late = 0;
    for (int i = 0; i < 200; ++i) {
        gone = false;
        {
            const TPending<void> pending = RunOnWorkers([&gone, &late] {
                std::this_thread::sleep_for(50us);
                if (gone)
                    ++late;
            });
        }
        gone = true;
    }
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(late, 0);
}

} // namespace
} // namespace norvel::localserver
