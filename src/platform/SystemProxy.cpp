#include "platform/SystemProxy.h"

#include <QProcess>
#include <QUrl>

namespace norvel {
namespace {

constexpr int kDefaultProxyPort = 80;
constexpr int kDesktopTimeoutMs = 2000;

QString DesktopSetting(const QString& schema, const QString& key) {
    QProcess process;
    process.start("gsettings", {"get", schema, key});
    if (!process.waitForFinished(kDesktopTimeoutMs) || process.exitCode() != 0)
        return {};
    const QString value = QString::fromUtf8(process.readAllStandardOutput().trimmed());
    return value.size() >= 2 && value.startsWith('\'') ? value.mid(1, value.size() - 2) : value;
}

TSystemProxy ManualProxy(const QString& host, int port) {
    if (host.isEmpty())
        return {};
    return {.ProxyEnable = true, .ProxyServer = host + ':' + QString::number(port > 0 ? port : kDefaultProxyPort)};
}

} // namespace

TSystemProxy ReadSystemProxy() {
    if (const QString variable = qEnvironmentVariable("http_proxy"); !variable.isEmpty()) {
        const QUrl url(variable.contains("://") ? variable : "http://" + variable);
        return ManualProxy(url.host(), url.port());
    }
    const QString schema = "org.gnome.system.proxy";
    const QString mode = DesktopSetting(schema, "mode");
    if (mode == "manual")
        return ManualProxy(DesktopSetting(schema + ".http", "host"), DesktopSetting(schema + ".http", "port").toInt());
    if (mode == "auto")
        return {.AutoConfigURL = DesktopSetting(schema, "autoconfig-url")};
    return {};
}

} // namespace norvel
