#include "history/EntryChecks.h"

#include "foundation/text/Numbers.h"
#include "foundation/text/Tool.h"

namespace norvel {
namespace {

constexpr int kLargestFare = 9'999'999;

QString CheckDistance(const QString& distance) {
    for (qsizetype i = 0; i < distance.size(); ++i) {
        if (distance[i] == '.') {
            if (i == 0 || i == distance.size() - 1 || distance.indexOf('.') < i)
                return "距離の小数点入力が不正です。";
        } else if (!TTool::IsDigitChar(distance[i])) {
            return "距離は半角数字のみで入力してください。";
        }
    }
    return {};
}

} // namespace

QString CheckEntryNumbers(const QStringList& fares, const QString& distance) {
    if (!std::ranges::all_of(fares.join(QString()), TTool::IsDigitChar))
        return "料金は半角数字のみで入力してください。";
    if (const QString fault = CheckDistance(distance); !fault.isEmpty())
        return fault;
    for (const QString& fare : fares) {
        if (!fare.isEmpty() && ParseIntOr(fare, kLargestFare + 1) > kLargestFare)
            return "金額が大きすぎます。";
    }
    return {};
}

} // namespace norvel
