#include "stations/lists/Loader.h"

namespace norvel {

TLoader::~TLoader() {
    if (running_.valid())
        running_.wait();
}

void TLoader::Start(TJob job) {
    if (running_.valid())
        running_.wait();
    state_ = TLoadState::Running;
    running_ = std::async(std::launch::async, [this, job = std::move(job), generation = ++generation_] {
        TDelivery delivery;
        try {
            delivery = job();
        } catch (const std::exception&) {
            delivery = [] { return false; };
        }
        const auto deliver = [this, generation] {
            if (generation == generation_)
                Wait();
        };
        QMetaObject::invokeMethod(this, deliver, Qt::QueuedConnection);
        return delivery;
    });
}

void TLoader::Wait() {
    if (!running_.valid())
        return;
    const bool succeeded = running_.get()();
    if (running_.valid())
        return; // the delivery has started another job
    state_ = succeeded ? TLoadState::Finished : TLoadState::Failed;
    emit Ended();
}

} // namespace norvel
