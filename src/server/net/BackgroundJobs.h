#pragma once

#include <QObject>

#include <functional>
#include <list>
#include <memory>
#include <optional>
#include <stop_token>

class QThread;

namespace norvel {

/// Runs blocking work, such as a request, on threads of its own and hands the results to the thread that owns
/// this object. Destroying it cancels the jobs and waits for them, so declare it after whatever they use.
class TBackgroundJobs : public QObject {
public:
    using QObject::QObject;
    ~TBackgroundJobs() override;

    /// `work(std::stop_token)` returns a value; `done(std::optional<value>)` gets it, or nothing when `work`
    /// threw. Pass the token on to the request or sender. `done` is not called for a cancelled job.
    template <class TWork, class TDone>
    void Start(TWork work, TDone done) {
        const auto result = std::make_shared<std::optional<std::invoke_result_t<TWork, std::stop_token>>>();
        Launch([work = std::move(work), result](std::stop_token stop) mutable { result->emplace(work(stop)); },
               [done = std::move(done), result]() mutable { done(std::move(*result)); });
    }

    /// The same for work without a result.
    void Start(std::function<void(std::stop_token)> work) {
        Launch(std::move(work), [] {});
    }

    /// Asks every job to stop, without waiting.
    void CancelAll();
    /// The jobs whose `done` is still to come.
    int RunningCount() const;

private:
    struct TJob {
        std::stop_source Stop;
        std::shared_ptr<QThread> Thread;
    };

    void Launch(std::function<void(std::stop_token)> work, std::function<void()> done);

    std::list<TJob> jobs_;
};

} // namespace norvel
