#include "platform/ui/media/Media.h"
#include "platform/Files.h"
#include "support/OwnProcess.h"
#include "support/Sandbox.h"
#include "support/Testing.h"

namespace norvel {
namespace {

bool MultimediaIsLoaded() {
    QFile maps("/proc/self/maps");
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libQt6Multimedia");
}

QString ShippedSound() {
    return SuiteFolder() + "/サウンド/チャイム.wav";
}

// Both tell what this process has loaded, so each runs in a process that nothing else has used.
TEST(Media, LoadsTheMultimediaLibrariesOnlyWhenSomethingPlays) {
    if (RanInAProcessOfItsOwn())
        return;
    const TSandbox sandbox;
    ASSERT_TRUE(WriteFileBytes(sandbox.Path("junk.wav"), "RIFF"));
    TMedia media(SuiteFolder());
    EXPECT_FALSE(media.PlaySound(sandbox.Path("junk.wav")));
    EXPECT_FALSE(media.PlaySound(sandbox.Path("missing.wav")));
    EXPECT_FALSE(MultimediaIsLoaded());

    EXPECT_TRUE(media.PlaySound(ShippedSound()));
    EXPECT_TRUE(MultimediaIsLoaded());
    EXPECT_TRUE(media.PlaySound(ShippedSound()));

    // A file that is no video fails once, from the event loop, and leaves the program running.
    const std::unique_ptr<TVideoPlayback> video = media.PlayVideo(sandbox.Path("junk.wav"));
    QSignalSpy failed(video.get(), &TVideoPlayback::Failed);
    EXPECT_TRUE(failed.isEmpty());
    ASSERT_TRUE(WaitUntil([&] { return !failed.isEmpty(); }));
    QTest::qWait(200);
    EXPECT_EQ(failed.size(), 1);
}

TEST(Media, WithoutItsModuleNothingPlaysAndVideosFail) {
    if (RanInAProcessOfItsOwn())
        return;
    const TSandbox sandbox;
    TMedia media(sandbox.Folders().Program);
    EXPECT_FALSE(media.PlaySound(ShippedSound()));
    const std::unique_ptr<TVideoPlayback> video = media.PlayVideo(ShippedSound());
    QSignalSpy failed(video.get(), &TVideoPlayback::Failed);
    EXPECT_TRUE(failed.isEmpty());
    ASSERT_TRUE(WaitUntil([&] { return !failed.isEmpty(); }));
    EXPECT_EQ(failed.first().first().toString(), "動画を再生する部品が見つかりません。");
    EXPECT_FALSE(media.PlaySound(ShippedSound()));
    EXPECT_FALSE(MultimediaIsLoaded());
}

} // namespace
} // namespace norvel
