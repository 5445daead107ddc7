#include "server/net/Responsive.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>

#include <memory>

namespace norvel {

void RunResponsively(std::stop_source stop, const std::function<void(const TPostToCaller&)>& work) {
    const QCoreApplication* application = QCoreApplication::instance();
    if (!application || application->thread() != QThread::currentThread()) {
        return work([](const std::function<void()>& call) { call(); });
    }
    QEventLoop loop;
    bool finished = false;
    const TPostToCaller post = [&loop](std::function<void()> call) {
        QMetaObject::invokeMethod(&loop, std::move(call), Qt::QueuedConnection);
    };
    const std::unique_ptr<QThread> helper(QThread::create([&] {
        work(post);
        post([&] {
            finished = true;
            loop.quit();
        });
    }));
    helper->start();
    loop.exec();
    if (!finished)
        stop.request_stop();
    helper->wait();
}

} // namespace norvel
