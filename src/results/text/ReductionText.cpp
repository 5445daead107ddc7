#include "results/text/ReductionText.h"

#include "foundation/text/CommaText.h"
#include "platform/Error.h"
#include "platform/Files.h"

#include <QFileInfo>

namespace norvel {
namespace {

/// One rule for shortening a result text. With `To` "DELETE" it drops every line that contains `From`.
struct TPermutation {
    QString From;
    QString To;
};
using TPermutations = std::vector<TPermutation>;

constexpr char kRuleFile[] = "Permutation.txt";
constexpr char kDelete[] = "DELETE";
/// The rule that rewrites the legend, which the rules after it would otherwise delete.
constexpr size_t kLegendRule = 1;

TPermutations LoadDefaultRules() {
    return {
        {"テキスト表示画面", "縮小テキスト表示"},
        {"●：乗車駅、■：下車駅、○：乗り換え駅、↓：乗り入れ駅", "■：乗車駅、■：下車駅、□：乗り換え駅、↓：乗り入れ駅"},
        {"乗車駅", kDelete},
        {"下車駅", kDelete},
        {"経由駅", kDelete},
        {"検索条件", kDelete},
        {"定期料金", kDelete},
        {"ヶ月", kDelete},
        {"乗り換え案内結果", kDelete},
        {"終電案内結果", kDelete},
        {"乗り換え回数", kDelete},
        {"(東京)", ""},
        {"●", "■"},
        {"○", "□"},
        {"ＪＲ", "JR"},
        {"－", "-"},
        {"　", ""},
        {" ", ""},
        {"（", "("},
        {"）", ")"},
        {"その他条件", kDelete},
    };
}

TPermutations ParseRules(const QStringList& lines) {
    TPermutations rules;
    for (const QString& line : lines) {
        if (const QStringList fields = SplitCommaText(line); fields.size() == 2)
            rules.push_back({fields[0], fields[1]});
    }
    return rules;
}

TPermutations LoadRuleFile(const QString& path) {
    if (!QFileInfo::exists(path))
        return {};
    const std::optional<QStringList> lines = ReadTextLines(path);
    if (!lines)
        throw TError("ファイル " + path + " を開けません");
    return ParseRules(*lines);
}

/// Nothing for a deleted line.
std::optional<QString> ReduceLine(const TPermutations& rules, QString line) {
    for (size_t index = 0; index < rules.size(); ++index) {
        const TPermutation& rule = rules[index];
        if (rule.From.isEmpty())
            continue;
        if (rule.To == kDelete) {
            if (line.contains(rule.From))
                return std::nullopt;
            continue;
        }
        line.replace(rule.From, rule.To, Qt::CaseInsensitive);
        if (index == kLegendRule && rule.To.contains(line))
            break;
    }
    return line;
}

QStringList ApplyRules(const TPermutations& rules, const QStringList& lines) {
    QStringList kept;
    for (const QString& line : lines) {
        if (const std::optional<QString> reduced = ReduceLine(rules, line))
            kept << *reduced;
    }
    return kept;
}

QStringList DropRepeatedLines(QStringList lines) {
    lines.erase(std::unique(lines.begin(), lines.end()), lines.end());
    return lines;
}

} // namespace

QStringList ReduceResultText(const TFolders& folders, QStringList lines) {
    lines = ApplyRules(LoadDefaultRules(), lines);
    return DropRepeatedLines(ApplyRules(LoadRuleFile(folders.InProgram(kRuleFile)), lines));
}

} // namespace norvel
