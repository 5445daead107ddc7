#include "localserver/network/Parallel.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace norvel::localserver {

void ForEachInParallel(size_t count, const std::function<void(size_t)>& work) {
    constexpr size_t kMostThreads = 8;
    const size_t threads = std::min({count, kMostThreads, size_t(std::max(1u, std::thread::hardware_concurrency()))});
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
    {
        std::vector<std::jthread> workers;
        for (size_t worker = 1; worker < threads; ++worker)
            workers.emplace_back(run);
        run();
    }
    if (failure)
        std::rethrow_exception(failure);
}

} // namespace norvel::localserver
