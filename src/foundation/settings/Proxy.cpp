#include "foundation/settings/Proxy.h"

#include "foundation/text/CommaText.h"
#include "foundation/text/Numbers.h"
#include "foundation/text/Tool.h"
#include "platform/SystemProxy.h"

namespace norvel {
namespace {

constexpr char kProxyWord[] = "PROXY ";

void SetAddress(const QString& address, TProxy& proxy) {
    proxy.Host = address.section(u':', 0, 0);
    const QString port = address.section(u':', 1);
    proxy.Port = ParseInt(port) ? port : "0";
    proxy.InUse = !proxy.Host.isEmpty();
}

} // namespace

void ParseProxyServerText(const QString& text, TProxy& proxy) {
    if (!text.contains(u'='))
        return SetAddress(text, proxy);
    for (const QString& entry : text.split(u';')) {
        const TKeyValue scheme = SplitKeyValue(entry, "=");
        if (scheme.Key == "http")
            return SetAddress(scheme.Value, proxy);
    }
}

bool ReadBrowserProxySettings(TProxy& proxy) {
    const TSystemProxy system = ReadSystemProxy();
    if (system.ProxyEnable)
        ParseProxyServerText(system.ProxyServer, proxy);
    return system.ProxyEnable;
}

void TProxyListEntry::ApplyTo(TProxy& proxy) const {
    SetAddress(Host + ":" + Port, proxy);
}

std::vector<TProxyListEntry> ParseProxyList(const QString& list) {
    std::vector<TProxyListEntry> entries;
    for (const QString& piece : list.split(u';')) {
        QString entry = TTool::Trim(piece);
        if (entry.isEmpty())
            continue;
        entry = entry.mid(std::max<qsizetype>(entry.indexOf(kProxyWord, 0, Qt::CaseInsensitive), 0));
        if (!entry.startsWith(kProxyWord)) {
            entries.emplace_back();
            continue;
        }
        const TKeyValue address = SplitKeyValue(TTool::Trim(entry.section(u' ', 1)), ":");
        if (!address.Key.isEmpty() && ParseInt(address.Value))
            entries.push_back({address.Key, address.Value});
    }
    return entries;
}

} // namespace norvel
