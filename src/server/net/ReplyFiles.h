#pragma once

#include "platform/Folders.h"

#include <QStringList>

namespace norvel {

/// Saves a search reply in the Offline folder under a fresh name, which it returns. Throws TError.
QString SaveReplyCopy(const TFolders& folders, const QByteArray& reply);

/// A download reply: block text up to the first "/EOD" line, then the bytes of a file.
struct TDownloadReply {
    QStringList Lines;
    QByteArray Tail;
};
TDownloadReply SplitDownloadReply(const QByteArray& body);

/// Whether a server may have us write, unpack and delete this name in the user data folder.
bool IsAcceptableDownloadName(const QString& name);

/// Saves the file that the reply's `FNAME` and `LENGTH` announce in the user data folder and returns its name;
/// empty when there is none, or when it is incomplete or not acceptable.
QString SaveDownloadedFile(const TFolders& folders, const TDownloadReply& reply);

} // namespace norvel
