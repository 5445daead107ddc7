#include "server/net/BackgroundJobs.h"

#include <QThread>

#include <algorithm>

namespace norvel {

TBackgroundJobs::~TBackgroundJobs() {
    CancelAll();
    for (TJob& job : jobs_)
        job.Thread->wait();
}

void TBackgroundJobs::CancelAll() {
    for (TJob& job : jobs_)
        job.Stop.request_stop();
}

int TBackgroundJobs::RunningCount() const {
    return static_cast<int>(std::ranges::count_if(jobs_, [](const TJob& job) { return !job.Stop.stop_requested(); }));
}

void TBackgroundJobs::Launch(std::function<void(std::stop_token)> work, std::function<void()> done) {
    const auto job = jobs_.emplace(jobs_.end());
    job->Thread.reset(QThread::create([work = std::move(work), stop = job->Stop.get_token()] {
        try {
            work(stop);
        } catch (const std::exception&) {
            // The job's result stays empty, which is how `done` learns of the failure.
        }
    }));
    connect(job->Thread.get(), &QThread::finished, this, [this, job, done = std::move(done)] {
        const bool cancelled = job->Stop.stop_requested();
        job->Thread->wait();
        jobs_.erase(job);
        if (!cancelled)
            done();
    });
    job->Thread->start();
}

} // namespace norvel
