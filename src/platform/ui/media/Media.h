#pragma once

#include <QImage>
#include <QObject>

#include <memory>

namespace norvel {

/// A video that plays over and over until this object is destroyed. Its signals come from the event loop.
class TVideoPlayback : public QObject {
    Q_OBJECT

signals:
    void FrameReady(const QImage& frame);
    void Failed(const QString& reason);
};

/// Plays sounds and videos. Nothing is loaded before the first use, and no call waits.
class TMedia {
public:
    TMedia();
    virtual ~TMedia();

    /// Plays a WAV file once, in place of the sound before. False when the file is missing or no WAV file;
    /// a computer without an audio device just stays silent.
    virtual bool PlaySound(const QString& path);

    virtual std::unique_ptr<TVideoPlayback> PlayVideo(const QString& path);

private:
    std::unique_ptr<QObject> sound_;
};

} // namespace norvel
