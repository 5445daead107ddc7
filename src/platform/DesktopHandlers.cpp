#include "platform/DesktopHandlers.h"

#include "platform/Process.h"

#include <QProcess>
#include <QUrl>

namespace norvel {

bool HasDesktopHandler(const QString& mimeType) {
    QProcess query;
    query.start("xdg-mime", {"query", "default", mimeType});
    return query.waitForFinished() && !query.readAllStandardOutput().trimmed().isEmpty();
}

bool ComposeMail(const QString& recipient, const QString& body) {
    const QByteArray address =
        "mailto:" + QUrl::toPercentEncoding(recipient, "@") + "?body=" + QUrl::toPercentEncoding(body);
    return HasDesktopHandler("x-scheme-handler/mailto") && StartProgram("xdg-email", {QString::fromLatin1(address)});
}

} // namespace norvel
