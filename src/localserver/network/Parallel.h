#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <type_traits>
#include <vector>

namespace norvel::localserver {

/// A fixed set of threads that run the tasks given to them in turn: work for tasks already begun before anything new.
class TWorkers {
public:
    /// The workers of the process, as many as the computer has cores: the server's requests, their searches and the
    /// reading of a feed all run on them, so that many requests at once share the cores instead of each starting
    /// threads of its own.
    static TWorkers& Shared();

    explicit TWorkers(size_t count);
    ~TWorkers();
    TWorkers(const TWorkers&) = delete;
    TWorkers& operator=(const TWorkers&) = delete;

    size_t Count() const { return threads_.size(); }
    /// About how many workers wait for a task: none where all are busy.
    size_t Idle() const;
    /// Runs `task`, a part of work already begun, on a worker once the parts given before it have begun, and before
    /// any new work. It must not throw.
    void Post(std::function<void()> task);
    /// Runs `task`, new work such as a request, once all given before it have begun. It must not throw.
    void PostNew(std::function<void()> task);
    /// Posts `task` as a part of work begun where a worker waits with nothing to do, and otherwise leaves it: while all
    /// are busy, the work that waits for it does it itself rather than wait for a worker that took it. Whether it
    /// was posted.
    bool PostWhereIdle(std::function<void()> task);

private:
    void Run();

    std::atomic<long> waiting_ = 0;
    std::mutex mutex_;
    std::condition_variable given_;
    std::deque<std::function<void()>> parts_;
    std::deque<std::function<void()>> new_;
    bool ending_ = false;
    std::vector<std::jthread> threads_;
};

namespace detail {

/// The shared state of a TPending: the work until someone takes it, then its result.
template <class T>
class TPendingState {
public:
    explicit TPendingState(std::function<T()> work) : work_(std::move(work)) {}

    /// Does the work unless another thread has taken it.
    void Run() {
        std::unique_lock lock(mutex_);
        if (taken_)
            return;
        taken_ = true;
        lock.unlock();
        std::optional<TValue> value;
        std::exception_ptr failure;
        try {
            if constexpr (std::is_void_v<T>) {
                work_();
                value.emplace();
            } else {
                value.emplace(work_());
            }
        } catch (...) {
            failure = std::current_exception();
        }
        lock.lock();
        value_ = std::move(value);
        failure_ = failure;
        finished_ = true;
        done_.notify_all();
    }

    /// Makes sure that the work is not going on: it is never done when no thread has taken it yet.
    void Abandon() {
        std::unique_lock lock(mutex_);
        if (!taken_)
            taken_ = finished_ = true;
        done_.wait(lock, [this] { return finished_; });
    }

    /// Does the work unless another thread has taken it, and waits until it is done.
    T Take() {
        Run();
        {
            std::unique_lock lock(mutex_);
            done_.wait(lock, [this] { return finished_; });
        }
        if (failure_)
            std::rethrow_exception(failure_);
        if constexpr (!std::is_void_v<T>)
            return std::move(value_->Value);
    }

private:
    struct TEmpty {};
    struct TFilled {
        T Value;
    };
    using TValue = std::conditional_t<std::is_void_v<T>, TEmpty, TFilled>;

    std::function<T()> work_;
    std::mutex mutex_;
    std::condition_variable done_;
    bool taken_ = false;
    bool finished_ = false;
    std::optional<TValue> value_;
    std::exception_ptr failure_;
};

} // namespace detail

/// Work given to the workers whose result is waited for. Waiting for work that no worker has begun does it on the
/// waiting thread, so that a task which waits for work of its own never waits for a free worker, however busy the
/// workers are; and while all are busy none is given, so that none takes a part that its own task would have done and
/// leaves that task waiting for it with a core unused.
template <class T>
class TPending {
public:
    explicit TPending(std::shared_ptr<detail::TPendingState<T>> state) : state_(std::move(state)) {}
    /// Work that was not waited for, as when the waiting thread failed, is given up or waited for here, for it may
    /// refer to what is about to go.
    ~TPending() {
        if (state_)
            state_->Abandon();
    }
    TPending(TPending&&) noexcept = default;
    TPending& operator=(TPending&&) = delete;

    /// The result of the work, or what it threw. Once only.
    T get() { return state_->Take(); }

private:
    std::shared_ptr<detail::TPendingState<T>> state_;
};

/// Gives `work` to `workers` where one of them is idle, and otherwise keeps it for the wait for it; whatever it refers
/// to must outlive that wait.
template <class F>
TPending<std::invoke_result_t<F&>> RunOn(TWorkers& workers, F work) {
    using T = std::invoke_result_t<F&>;
    auto state = std::make_shared<detail::TPendingState<T>>(std::move(work));
    (void)workers.PostWhereIdle([state] { state->Run(); });
    return TPending<T>(std::move(state));
}

/// Gives `work` to the shared workers where one of them is idle; whatever it refers to must outlive the wait for it.
template <class F>
TPending<std::invoke_result_t<F&>> RunOnWorkers(F work) {
    return RunOn(TWorkers::Shared(), std::move(work));
}

/// Calls `work` once with each number below `count`, on this thread and at most seven of the shared workers, and
/// returns when every call has returned. What the first call to fail threw is thrown again then.
void ForEachInParallel(size_t count, const std::function<void(size_t)>& work);

} // namespace norvel::localserver
