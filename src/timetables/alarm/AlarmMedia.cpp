#include "timetables/alarm/AlarmMedia.h"

#include "platform/Files.h"

namespace norvel {
namespace {

const QStringList kSoundExtensions{".wav"};
const QStringList kImageExtensions{".bmp", ".jpg", ".avi"};

QStringList ListByExtension(const QString& folder, const QStringList& extensions) {
    QStringList paths;
    for (const QString& extension : extensions) {
        QStringList names = ListFiles(folder, '*' + extension);
        names.sort(Qt::CaseInsensitive);
        for (const QString& name : std::as_const(names))
            paths << folder + '/' + name;
    }
    return paths;
}

bool HasExtension(const QString& path, const QStringList& extensions) {
    return std::ranges::any_of(extensions,
                               [&](const QString& each) { return path.endsWith(each, Qt::CaseInsensitive); });
}

} // namespace

QStringList ListAlarmSounds(const TFolders& folders) {
    return ListByExtension(folders.InProgram("サウンド"), kSoundExtensions);
}

QStringList ListAlarmImages(const TFolders& folders) {
    return ListByExtension(folders.InProgram("アラートイメージ"), kImageExtensions);
}

bool IsAlarmSound(const QString& path) {
    return HasExtension(path, kSoundExtensions);
}

bool IsAlarmImage(const QString& path) {
    return HasExtension(path, kImageExtensions);
}

bool IsAlarmVideo(const QString& path) {
    return HasExtension(path, {".avi"});
}

} // namespace norvel
