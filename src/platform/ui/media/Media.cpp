#include "platform/ui/media/Media.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QFile>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QSoundEffect>
#include <QUrl>
#include <QVideoFrame>
#include <QVideoSink>

namespace norvel {
namespace {

bool IsWaveFile(const QString& path) {
    QFile file(path);
    const QByteArray head = file.open(QIODevice::ReadOnly) ? file.read(12) : QByteArray();
    return head.startsWith("RIFF") && head.endsWith("WAVE");
}

bool HasAudioDevice() {
    return !QMediaDevices::defaultAudioOutput().isNull();
}

} // namespace

TMedia::TMedia() = default;
TMedia::~TMedia() = default;

bool TMedia::PlaySound(const QString& path) {
    if (!IsWaveFile(path))
        return false;
    sound_.reset();
    if (HasAudioDevice()) {
        auto sound = std::make_unique<QSoundEffect>();
        sound->setSource(QUrl::fromLocalFile(path));
        sound->play();
        sound_ = std::move(sound);
    }
    return true;
}

std::unique_ptr<TVideoPlayback> TMedia::PlayVideo(const QString& path) {
    auto playback = std::make_unique<TVideoPlayback>();
    TVideoPlayback* self = playback.get();
    auto* player = new QMediaPlayer(self);
    auto* sink = new QVideoSink(self);
    player->setVideoSink(sink);
    if (HasAudioDevice())
        player->setAudioOutput(new QAudioOutput(self));
    QObject::connect(
        sink, &QVideoSink::videoFrameChanged, self,
        [self](const QVideoFrame& frame) {
            if (frame.isValid())
                emit self->FrameReady(frame.toImage());
        },
        Qt::QueuedConnection);
    QObject::connect(
        player, &QMediaPlayer::errorOccurred, self,
        [self](QMediaPlayer::Error, const QString& reason) { emit self->Failed(reason); },
        Qt::ConnectionType(Qt::QueuedConnection | Qt::SingleShotConnection));
    player->setLoops(QMediaPlayer::Infinite);
    player->setSource(QUrl::fromLocalFile(path));
    player->play();
    return playback;
}

} // namespace norvel
