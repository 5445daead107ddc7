#include "platform/WriteFailure.h"

#include <QDir>

#include <cerrno>
#include <cstring>

namespace norvel {

QString WriteFailureCause(int error) {
    switch (error) {
    case ENOSPC:
    case EDQUOT:
        return "ディスクの空きが足りません";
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

QString WriteFailureText(const QString& path, int error) {
    return QDir::toNativeSeparators(path) + " を書き込めませんでした（" + WriteFailureCause(error) + "）";
}

} // namespace norvel
