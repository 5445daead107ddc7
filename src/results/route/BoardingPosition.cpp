#include "results/route/BoardingPosition.h"

#include "foundation/text/Numbers.h"
#include "foundation/text/Tool.h"
#include "results/route/LegRules.h"

#include <algorithm>

namespace norvel {
namespace {

constexpr int kSummaryFormations = 2;

bool CompareCarNumbers(const QString& left, const QString& right) {
    const std::optional<int> a = ParseInt(left);
    const std::optional<int> b = ParseInt(right);
    return a && (!b || *a < *b);
}

} // namespace

QStringList SortedCarNumbers(const TTrainFormationInfo& formation) {
    QStringList cars = formation.NumberOfCarWithNumber;
    std::stable_sort(cars.begin(), cars.end(), CompareCarNumbers);
    return cars;
}

QString PositionSummary(const TTransferPositionInfo& formations) {
    QString text;
    for (int index = 0; index < std::min(formations.GetCount(), kSummaryFormations); ++index) {
        text += ' ' + formations[index].NumberOfCarInfo + "両編成";
        if (const QStringList cars = SortedCarNumbers(formations[index]); !cars.isEmpty())
            text += ' ' + cars.first() + "両目\r\n";
    }
    return text;
}

QString PositionHeading(const TLine& leg) {
    QString heading = WithKind(leg.LineName, leg);
    if (!leg.BoundFor.isEmpty())
        heading += ' ' + leg.BoundFor;
    return heading.contains("方面") ? heading : heading + "方面";
}

QStringList PositionAdvice(const TLine& leg) {
    if (!leg.TransferPositionInfo || !leg.StationFrom)
        return {};
    QStringList lines{leg.StationFrom->StationName + "駅では"};
    for (const TTrainFormationInfo& formation : *leg.TransferPositionInfo) {
        lines << "  " + TTool::ToFullWidth(formation.NumberOfCarInfo) + "両編成";
        QStringList cars;
        for (const QString& car : SortedCarNumbers(formation))
            cars << TTool::ToFullWidth(car) + "両目";
        lines << (cars.isEmpty() ? QString() : "      " + cars.join("、"));
    }
    return lines << kPositionAdviceEnd;
}

} // namespace norvel
