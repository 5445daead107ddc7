#include "platform/WriteFailure.h"

#include <QDir>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace norvel {

QString WriteFailureCause(int error) {
    switch (error) {
    case ENOSPC:
    case EDQUOT:
        return "ディスクの空きが足りません";
    case EFBIG:
        return "ファイルの大きさが上限を超えます";
    case EROFS:
    case EACCES:
    case EPERM:
        return "書き込みが禁止されています";
    case 0:
        return "原因は分かりません";
    default:
        return QString::fromLocal8Bit(std::strerror(error));
    }
}

QString ReadFailureCause(int error) {
    return error == EACCES || error == EPERM ? QString("読み込みが禁止されています")
                                             : QString::fromLocal8Bit(std::strerror(error));
}

int ReadError(const QString& path) {
    const int file = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (file < 0)
        return errno;
    char byte = 0;
    const int error = ::read(file, &byte, 1) < 0 ? errno : 0;
    ::close(file);
    return error;
}

QString WriteFailureText(const QString& path, int error) {
    return QDir::toNativeSeparators(path) + " を書き込めませんでした（" + WriteFailureCause(error) + "）";
}

} // namespace norvel
