#include "platform/ui/media/Media.h"

#include "platform/Folders.h"
#include "platform/ui/media/MediaPlayer.h"

#include <QFile>
#include <QLibrary>

namespace norvel {
namespace {

const QString kNoVideoPlayer = "動画を再生する部品が見つかりません。";

bool IsWaveFile(const QString& path) {
    QFile file(path);
    const QByteArray head = file.open(QIODevice::ReadOnly) ? file.read(12) : QByteArray();
    return head.startsWith("RIFF") && head.endsWith("WAVE");
}

} // namespace

TMedia::TMedia(QString programFolder) : programFolder_(std::move(programFolder)) {}

TMedia::~TMedia() = default;

TMediaPlayer* TMedia::Player() {
    if (player_ || moduleMissing_)
        return player_.get();
    // The module stays loaded until the program ends, so that no playback can outlive its code.
    const QString path = ResolvePath(programFolder_, kMediaModuleName);
    QLibrary module(path);
    if (!QFile::exists(path))
        qWarning("no sound or video: %s is missing", qPrintable(path));
    else if (auto* create = reinterpret_cast<TCreateMediaPlayer*>(module.resolve(kMediaModuleExport)))
        player_.reset(create());
    else
        qWarning("no sound or video: %s", qPrintable(module.errorString()));
    moduleMissing_ = !player_;
    return player_.get();
}

bool TMedia::PlaySound(const QString& path) {
    if (!IsWaveFile(path))
        return false;
    TMediaPlayer* player = Player();
    if (!player)
        return false;
    player->PlaySound(path);
    return true;
}

std::unique_ptr<TVideoPlayback> TMedia::PlayVideo(const QString& path) {
    auto playback = std::make_unique<TVideoPlayback>();
    TVideoPlayback* self = playback.get();
    if (TMediaPlayer* player = Player()) {
        player->PlayVideo(
            path, *self, [self](const QImage& frame) { emit self->FrameReady(frame); },
            [self](const QString& reason) { emit self->Failed(reason); });
    } else {
        QMetaObject::invokeMethod(
            self, [self] { emit self->Failed(kNoVideoPlayer); }, Qt::QueuedConnection);
    }
    return playback;
}

} // namespace norvel
