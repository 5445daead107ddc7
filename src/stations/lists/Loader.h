#pragma once

#include <QObject>
#include <functional>
#include <future>

namespace norvel {

/// How far a loader of local data is.
enum class TLoadState { Failed = -1, Running = 0, Finished = 1 };

/// Runs one loading job at a time off the user-interface thread and delivers its result there.
class TLoader : public QObject {
    Q_OBJECT

public:
    /// What a job leaves to be done on the user-interface thread; tells whether the job succeeded.
    using TDelivery = std::function<bool()>;
    using TJob = std::function<TDelivery()>;

    ~TLoader() override;

    /// The result of a job that has not been delivered yet is dropped.
    void Start(TJob job);
    /// Blocks until a running job has ended, and delivers it.
    void Wait();
    /// Finished also before the first job.
    TLoadState State() const { return state_; }

signals:
    void Ended();

private:
    std::future<TDelivery> running_;
    int generation_ = 0;
    TLoadState state_ = TLoadState::Finished;
};

} // namespace norvel
