#include "platform/ui/media/MediaPlayer.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QSoundEffect>
#include <QUrl>
#include <QVideoFrame>
#include <QVideoSink>

namespace norvel {
namespace {

bool HasAudioDevice() {
    return !QMediaDevices::defaultAudioOutput().isNull();
}

/// Sounds and videos through Qt Multimedia.
class TMultimediaPlayer : public TMediaPlayer {
public:
    void PlaySound(const QString& path) override {
        sound_.reset();
        if (!HasAudioDevice())
            return;
        sound_ = std::make_unique<QSoundEffect>();
        sound_->setSource(QUrl::fromLocalFile(path));
        sound_->play();
    }

    void PlayVideo(const QString& path, QObject& owner, std::function<void(const QImage&)> frameReady,
                   std::function<void(const QString&)> failed) override {
        auto* player = new QMediaPlayer(&owner);
        auto* sink = new QVideoSink(&owner);
        player->setVideoSink(sink);
        if (HasAudioDevice())
            player->setAudioOutput(new QAudioOutput(&owner));
        QObject::connect(
            sink, &QVideoSink::videoFrameChanged, &owner,
            [frameReady = std::move(frameReady)](const QVideoFrame& frame) {
                if (frame.isValid())
                    frameReady(frame.toImage());
            },
            Qt::QueuedConnection);
        QObject::connect(
            player, &QMediaPlayer::errorOccurred, &owner,
            [failed = std::move(failed)](QMediaPlayer::Error, const QString& reason) { failed(reason); },
            Qt::ConnectionType(Qt::QueuedConnection | Qt::SingleShotConnection));
        player->setLoops(QMediaPlayer::Infinite);
        player->setSource(QUrl::fromLocalFile(path));
        player->play();
    }

private:
    std::unique_ptr<QSoundEffect> sound_;
};

} // namespace
} // namespace norvel

extern "C" Q_DECL_EXPORT norvel::TCreateMediaPlayer NorvelCreateMediaPlayer;

norvel::TMediaPlayer* NorvelCreateMediaPlayer() {
    return new norvel::TMultimediaPlayer;
}
