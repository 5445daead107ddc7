#include "results/share/MobileLink.h"

#include "foundation/text/Tool.h"
#include "foundation/text/Xango.h"
#include "platform/Error.h"
#include "results/route/RouteTexts.h"
#include "results/text/LegLines.h"
#include "results/text/ResultText.h"
#include "server/net/ServerSession.h"
#include "server/requests/ServerTime.h"
#include "server/requests/WebPush.h"

namespace norvel {
namespace {

constexpr char kMailTemplateFile[] = "D8000000.TXT";
constexpr char kLinkPlaceholder[] = "%s";
constexpr char kWrongDate[] = "88";

QStringList LinkLines(const TMobileLink& link) {
    const QString date = TTool::Trim(link.ExpireDate);
    if (date.size() != 8)
        return {link.Url};
    return {link.Url, date.left(4) + "年" + date.mid(4, 2) + "月" + date.mid(6) + "日まで有効"};
}

QStringList FixedText(const TMobileLink& link) {
    QStringList lines{"この乗り換え検索条件をご自分や知人のPCや", "インターネット対応携帯電話に送ることができます。",
                      ""};
    lines << LinkLines(link) << "";
    lines << "※定期区間の条件は反映されませんので、料金表示が異"
          << "なる場合があります。"
          << "※携帯電話では指定料金（グリーン等）の変更が反映さ"
          << "れませんのでご注意ください。"
          << "※携帯電話に送信する際には制限文字数にご注意くださ"
          << "い。"
          << "※ＵＲＬの有効期限は発行より一ヶ月です。";
    return lines << SignatureLines(link.HomePage) << "";
}

QStringList HeadingLines(const TCondition& condition, const TLineList& legs) {
    return {"　" + ClockText(*legs.First().StationFrom) + "発 " + condition.StationFrom->StationName,
            "　" + ClockText(*legs.Last().StationTo) + "着 " + condition.StationTo->StationName};
}

} // namespace

TWebPushResult GetMobileUrl(TServerSession& session, THashString params, int routeIndex, const std::stop_token& stop) {
    for (bool firstTry = true;; firstTry = false) {
        TWebPushId request(session, params, routeIndex, stop);
        request.Execute();
        if (!firstTry || request.GetCgiData().StatusCode != kWrongDate)
            return {request.Id(), request.ExpireDate()};
        session.AddSignature(params, FetchServerDate(session, stop));
    }
}

QStringList BuildMailText(const TFolders& folders, const TTrainDoc& document, int routeIndex, bool passMode,
                          const TMobileLink& link) {
    const QStringList frame = ReadEncipheredLines(folders.InUserData(kMailTemplateFile));
    if (frame.isEmpty())
        return FixedText(link);
    try {
        const TRoute& route = document.RouteList->GetItem(routeIndex);
        QStringList lines = HeadingLines(*document.Condition, *route.LineList);
        for (const QString& line : frame) {
            if (line == kLinkPlaceholder)
                lines << LinkLines(link) << "[乗換結果ダイジェスト]"
                      << WriteRouteDigest(folders, route, passMode, ToQDate(document.Condition->Date)) << "";
            else
                lines << line;
        }
        return lines;
    } catch (const TError&) {
        return frame + FixedText(link);
    }
}

} // namespace norvel
