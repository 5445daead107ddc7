#pragma once

#include <QImage>
#include <QObject>

#include <memory>

namespace norvel {

class TMediaPlayer;

/// A video that plays over and over until this object is destroyed. Its signals come from the event loop.
class TVideoPlayback : public QObject {
    Q_OBJECT

signals:
    void FrameReady(const QImage& frame);
    void Failed(const QString& reason);
};

/// Plays sounds and videos with the media module of the program folder. The module, and Qt Multimedia with it, is
/// loaded on the first use; where it is missing, everything fails as an unplayable file does. No call waits.
class TMedia {
public:
    explicit TMedia(QString programFolder);
    virtual ~TMedia();

    /// Plays a WAV file once, in place of the sound before. False when the file is missing or no WAV file, or
    /// nothing can play; a computer without an audio device just stays silent.
    virtual bool PlaySound(const QString& path);

    virtual std::unique_ptr<TVideoPlayback> PlayVideo(const QString& path);

private:
    /// Null when the module cannot be loaded.
    TMediaPlayer* Player();

    QString programFolder_;
    bool moduleMissing_ = false;
    std::unique_ptr<TMediaPlayer> player_;
};

} // namespace norvel
