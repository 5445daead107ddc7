#include "server/pac/AutoProxy.h"

#include "platform/Files.h"
#include "platform/Opener.h"
#include "platform/SystemProxy.h"
#include "server/net/Responsive.h"
#include "server/pac/PacScript.h"

#include <QFile>
#include <QUrl>

namespace norvel {
namespace {

constexpr char kDirect[] = "DIRECT";

/// The path of the script's local copy; empty when it cannot be had.
QString DownloadScript(const TServerSession& session, const QString& url, const std::stop_token& stop) {
    const QString path = session.Folders().InProgram("proxy.pac");
    QFile::remove(path);
    TSender sender(session, stop);
    sender.Proxy = {};
    try {
        sender.Fetch(url);
    } catch (const TError&) {
        return {};
    }
    return !sender.ReplyBody().isEmpty() && WriteFileBytes(path, sender.ReplyBody()) ? path : QString();
}

bool TakeFixedProxy(TServerSession& session) {
    TProxy proxy = session.Proxy();
    if (!ReadBrowserProxySettings(proxy))
        return false;
    session.SetProxy(proxy);
    return true;
}

} // namespace

QString DetectAutoProxy(const TServerSession& session, const std::stop_token& stop) {
    return DetectAutoProxy(session, ReadSystemProxy().AutoConfigURL, stop);
}

QString DetectAutoProxy(const TServerSession& session, const QString& autoConfigUrl, const std::stop_token& stop) {
    QString path = autoConfigUrl;
    if (IsWebAddress(autoConfigUrl)) {
        path = DownloadScript(session, autoConfigUrl, stop);
    } else if (autoConfigUrl.startsWith("file://")) {
        path = QUrl(autoConfigUrl).toLocalFile();
    }
    if (path.isEmpty())
        return kDirect;
    const QString host = QUrl(session.Endpoints().Url(TEndpoint::Norikae)).host();
    QString list;
    RunResponsively({}, [&](const TPostToCaller&) { list = FindProxyFromPacFile(path, host).value_or(QString()); });
    return list.isEmpty() ? kDirect : list;
}

void ApplyBrowserProxy(TServerSession& session, const std::stop_token& stop) {
    if (TakeFixedProxy(session))
        return;
    const std::vector<TProxyListEntry> entries = ParseProxyList(DetectAutoProxy(session, stop));
    if (entries.empty() || entries.front().IsDirect())
        return;
    TProxy proxy = session.Proxy();
    entries.front().ApplyTo(proxy);
    session.SetProxy(proxy);
}

TServerDateTime ConnectToServer(TServerSession& session, bool ieOption, const std::stop_token& stop) {
    if (!ieOption || TakeFixedProxy(session))
        return FetchServerDateTime(session, stop);
    return FetchServerTimeViaProxyList(session, DetectAutoProxy(session, stop), stop);
}

} // namespace norvel
