#include "results/text/TrainToText.h"

#include "foundation/text/CommaText.h"
#include "platform/Error.h"
#include "platform/Files.h"
#include "results/text/RouteRows.h"

namespace norvel {
namespace {

void WriteOrThrow(const QString& path, const QStringList& lines) {
    RequireWritten(WriteTextLines(path, lines), "ファイル " + path + " を作成できません");
}

} // namespace

TTrainToText::TTrainToText(TResultContext context, QString itemsFileName, std::unique_ptr<TTrainDoc> document,
                           QString headingFileName)
    : TTrainToText(std::move(context), std::move(itemsFileName), Require(document.get()), std::move(headingFileName)) {
    ownedDocument_ = std::move(document);
}

TTrainToText::TTrainToText(TResultContext context, QString itemsFileName, TTrainDoc& document, QString headingFileName)
    : context_(std::move(context)), itemsFileName_(std::move(itemsFileName)), document_(&document),
      headingFileName_(std::move(headingFileName)) {}

TTrainToText::~TTrainToText() = default;

int TTrainToText::RouteCount() const {
    return document_->RouteList ? document_->RouteList->GetCount() : 0;
}

void TTrainToText::WriteFile(const QString& path, const std::function<QStringList()>& makeLines) {
    QStringList lines;
    try {
        lines = makeLines();
    } catch (const TError&) {
        WriteOrThrow(path, {});
        throw;
    }
    WriteOrThrow(path, lines);
}

TNorikaeToText::TNorikaeToText(TResultContext context, std::unique_ptr<TTrainDoc> document)
    : TTrainToText(std::move(context), kRouteItemsFile, std::move(document), kRouteHeadingFile) {}

void TNorikaeToText::WriteRouteSummary(int routeIndex, bool passMode) const {
    WriteRouteSummaries({routeIndex}, passMode);
}

void TNorikaeToText::WriteRouteDetail(int routeIndex, bool passMode) const {
    WriteRouteDetails({routeIndex}, passMode);
}

void TNorikaeToText::WriteRouteSummaries(const QList<int>& routeIndexes, bool passMode) const {
    WriteRoutes(HeadingPath(), routeIndexes, [&](int routeIndex) {
        return QStringList{JoinQuotedFields(RouteSummaryFields(GetDocument(), routeIndex, passMode))};
    });
}

void TNorikaeToText::WriteRouteDetails(const QList<int>& routeIndexes, bool passMode) const {
    WriteRoutes(ItemsPath(), routeIndexes, [&](int routeIndex) { return DetailLines(routeIndex, passMode); });
}

void TNorikaeToText::WriteRoutes(const QString& path, const QList<int>& routeIndexes,
                                 const std::function<QStringList(int)>& linesOfRoute) const {
    if (routeIndexes.size() > RouteCount())
        return;
    WriteFile(path, [&] {
        QStringList lines;
        for (qsizetype position = 0; position < routeIndexes.size(); ++position)
            lines << (position == routeIndexes.size() - 1 ? "-E" : "--") << linesOfRoute(routeIndexes[position]);
        return lines;
    });
}

QStringList TNorikaeToText::DetailLines(int routeIndex, bool passMode) const {
    QStringList lines;
    for (const TRouteRow& row : BuildRouteRows(Context(), GetDocument().RouteList->GetItem(routeIndex), passMode)) {
        QString line = row.ToLine();
        if (row.Kind == TRouteRowKind::Start)
            line += ',' + JoinQuotedFields({StartMapPath, "Start 案内文"});
        else if (row.Kind == TRouteRowKind::Arrival)
            line += ',' + JoinQuotedFields({GoalMapPath, "End 案内文"});
        lines << line;
    }
    return lines;
}

} // namespace norvel
