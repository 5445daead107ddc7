#include "foundation/settings/Endpoints.h"

#include "foundation/text/CommaText.h"
#include "foundation/text/TextLines.h"
#include "foundation/text/Xango.h"
#include "platform/Files.h"

#include <QHash>

#include <algorithm>

namespace norvel {
namespace {

constexpr char kServerFileName[] = "server.txt";
constexpr char kWebHostKey[] = "ConfWebHost";

constexpr char kWebOrigin[] = "http://www.norvel.invalid";

struct TEndpointInfo {
    const char* Key;
    const char* Origin; ///< of the built-in address
    const char* Script;
};

constexpr char kSearchHost[] = "http://search.norvel.invalid";
constexpr char kClockHost[] = "http://clock.norvel.invalid";
constexpr char kInfoHost[] = "http://info.norvel.invalid";

/// In the order of TEndpoint.
constexpr std::array<TEndpointInfo, kEndpointCount> kEndpoints = {{
    {"ConfNorikaeAPI", kSearchHost, "norikae.cgi"},
    {"ConfDownLoadAPI", "http://download.norvel.invalid", "download.cgi"},
    {"ConfTimeAPI", kClockHost, "time.cgi"},
    {"ConfLinestatusAPI", "http://status.norvel.invalid", "linestatus.cgi"},
    {"ConfInfoAPI", kInfoHost, "info.cgi"},
    {"ConfBusAPI", kSearchHost, "bus.cgi"},
    {"ConfKoukokuAPI", "http://ad.norvel.invalid", "koukoku3.cgi"},
    {"ConfWebpushAPI", kClockHost, "webpush.cgi"},
    {"ConfTenkiAPI", kInfoHost, "tenki.cgi"},
    {"ConfCalendarAPI", kClockHost, "calendar.cgi"},
    {"ConfAirLinkAPI", kInfoHost, "airport_link.cgi"},
    {"ConfMapAPI", kInfoHost, "getMap.cgi"},
    {"ConfAreaMatchAPI", "http://info.norvel.invalid:80", "area_match.cgi"},
}};

/// Replaces `url` when the last line with that key has a value.
void Override(const QStringList& lines, const QString& key, QString& url) {
    QString value;
    for (const QString& line : lines) {
        const TKeyValue entry = SplitKeyValue(line);
        if (entry.Key.compare(key, Qt::CaseInsensitive) == 0)
            value = entry.Value;
    }
    if (!value.isEmpty())
        url = value;
}

QString DistributionQuery(const QString& oem, const QString& media) {
    return "?oem=" + oem + "&media=" + media;
}

} // namespace

TEndpoints::TEndpoints() : webOrigin_(kWebOrigin) {
    for (size_t i = 0; i < urls_.size(); ++i)
        urls_[i] = kEndpoints[i].Origin + QString("/cgi-bin/") + kEndpoints[i].Script;
}

TEndpoints::TEndpoints(const QString& origin) : webOrigin_(origin) {
    for (size_t i = 0; i < urls_.size(); ++i)
        urls_[i] = origin + "/cgi-bin/" + kEndpoints[i].Script;
}

TEndpoints TEndpoints::Load(const TFolders& folders) {
    TEndpoints endpoints;
    endpoints.LoadServerOverrides(folders);
    endpoints.LoadUrlOverrides(folders);
    return endpoints;
}

void TEndpoints::LoadServerOverrides(const TFolders& folders) {
    const QStringList lines = ReadLinesOrNone(folders.InProgram(kServerFileName));
    for (size_t i = 0; i < urls_.size(); ++i)
        Override(lines, kEndpoints[i].Key, urls_[i]);
    Override(lines, kWebHostKey, webOrigin_);
    if (webOrigin_.endsWith(u'/'))
        webOrigin_.chop(1);
}

void TEndpoints::LoadUrlOverrides(const TFolders& folders) {
    Override(ReadEncipheredLines(folders.InProgram("norvelurl.txt")), "ConfWebUrlgadget", gadgetOverride_);
}

bool TEndpoints::SaveServerOverrides(const TFolders& folders) const {
    QStringList lines;
    for (size_t i = 0; i < urls_.size(); ++i)
        lines << kEndpoints[i].Key + ("\t" + urls_[i]);
    lines << kWebHostKey + ("\t" + webOrigin_);
    return RewriteTextLines(folders.InProgram(kServerFileName), lines);
}

QString TEndpoints::PageUrl(const QString& page) const {
    return webOrigin_ + "/tarvo/cgi-bin/" + page;
}

QString TEndpoints::PageUrl(const QString& page, const QString& oem, const QString& media) const {
    return PageUrl(page) + DistributionQuery(oem, media);
}

QString TEndpoints::LinkUrl(const QString& stored) const {
    constexpr const char* kLocalHosts[] = {"127.0.0.1", "localhost", "[::1]"};
    const qsizetype authority = stored.indexOf("://");
    if (authority < 0 || !(stored.startsWith("http://") || stored.startsWith("https://")))
        return stored;
    qsizetype end = stored.indexOf(u'/', authority + 3);
    if (end < 0)
        end = stored.size();
    QString host = stored.mid(authority + 3, end - authority - 3).toLower();
    if (const qsizetype port = host.lastIndexOf(u':'); port >= 0 && !host.endsWith(u']'))
        host.truncate(port);
    if (std::ranges::find(kLocalHosts, host) == std::end(kLocalHosts))
        return stored;
    return webOrigin_ + stored.mid(end);
}

QString TEndpoints::GadgetUrl(const QString& oem, const QString& media) const {
    const QString url = gadgetOverride_.isEmpty() ? PageUrl("gadget.cgi") : gadgetOverride_;
    return url.contains(".cgi") ? url + DistributionQuery(oem, media) : url;
}

} // namespace norvel
