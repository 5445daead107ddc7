#pragma once

#include <QImage>
#include <QObject>

#include <functional>

namespace norvel {

/// The playing half of `TMedia`. It lives in a module of its own beside the programs, so that Qt Multimedia and the
/// audio libraries are loaded only when a sound or video is first played.
class TMediaPlayer {
public:
    virtual ~TMediaPlayer() = default;

    /// Plays a checked WAV file once, in place of the sound before; silent without an audio device.
    virtual void PlaySound(const QString& path) = 0;

    /// Plays a video over and over until `owner` is destroyed, calling back from the event loop for each frame and
    /// at most once on failure.
    virtual void PlayVideo(const QString& path, QObject& owner, std::function<void(const QImage&)> frameReady,
                           std::function<void(const QString&)> failed) = 0;
};

/// The module in the program folder, and its one export, which makes a player for the caller to own.
inline constexpr char kMediaModuleName[] = "libnorvel_media.so";
inline constexpr char kMediaModuleExport[] = "NorvelCreateMediaPlayer";
using TCreateMediaPlayer = TMediaPlayer*();

} // namespace norvel
