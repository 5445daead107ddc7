#include "localserver/network/Parallel.h"

#include <algorithm>
#include <atomic>

namespace norvel::localserver {

TWorkers& TWorkers::Shared() {
    static TWorkers workers(std::max(1u, std::thread::hardware_concurrency()));
    return workers;
}

TWorkers::TWorkers(size_t count) {
    threads_.reserve(count);
    for (size_t i = 0; i < count; ++i)
        threads_.emplace_back([this] { Run(); });
}

TWorkers::~TWorkers() {
    {
        const std::lock_guard lock(mutex_);
        ending_ = true;
    }
    given_.notify_all();
    threads_.clear();
}

size_t TWorkers::Idle() const {
    return size_t(waiting_.load(std::memory_order_relaxed));
}

void TWorkers::Post(std::function<void()> task) {
    {
        const std::lock_guard lock(mutex_);
        parts_.push_back(std::move(task));
    }
    given_.notify_one();
}

bool TWorkers::PostWhereIdle(std::function<void()> task) {
    {
        const std::lock_guard lock(mutex_);
        // Each part that waits already has its idle worker.
        if (parts_.size() >= size_t(waiting_.load(std::memory_order_relaxed)))
            return false;
        parts_.push_back(std::move(task));
    }
    given_.notify_one();
    return true;
}

void TWorkers::PostNew(std::function<void()> task) {
    {
        const std::lock_guard lock(mutex_);
        new_.push_back(std::move(task));
    }
    given_.notify_one();
}

void TWorkers::Run() {
    for (;;) {
        std::function<void()> task;
        {
            std::unique_lock lock(mutex_);
            ++waiting_;
            given_.wait(lock, [this] { return ending_ || !parts_.empty() || !new_.empty(); });
            --waiting_;
            if (ending_)
                return;
            std::deque<std::function<void()>>& from = parts_.empty() ? new_ : parts_;
            task = std::move(from.front());
            from.pop_front();
        }
        task();
    }
}

void ForEachInParallel(size_t count, const std::function<void(size_t)>& work) {
    constexpr size_t kMostAtOnce = 8;
    const size_t together = std::min({count, kMostAtOnce, TWorkers::Shared().Count() + 1});
    std::atomic<size_t> next = 0;
    std::mutex failing;
    std::exception_ptr failure;
    size_t failed = count;
    const auto run = [&] {
        for (size_t each = next++; each < count; each = next++) {
            try {
                work(each);
            } catch (...) {
                const std::lock_guard lock(failing);
                if (each < failed) {
                    failed = each;
                    failure = std::current_exception();
                }
            }
        }
    };
    std::vector<TPending<void>> helping;
    for (size_t helper = 1; helper < together; ++helper)
        helping.push_back(RunOnWorkers(run));
    run();
    for (TPending<void>& each : helping)
        each.get();
    if (failure)
        std::rethrow_exception(failure);
}

} // namespace norvel::localserver
