#include "gadgetcontrol/StationSearch.h"

#include "native/Krn40004.h"
#include "platform/Codec.h"
#include "platform/Files.h"
#include "platform/Folders.h"
#include "platform/SharedLibrary.h"
#include "stations/lists/IncrementalSearch.h"
#include "stations/lists/StationListFiles.h"

namespace norvel {
namespace {

// As the station inputs search: the kana of romaji, and the text as it stands where the converter cannot take it all.
QStringList SearchTexts(const QString& typed, const TSharedLibrary& native) {
    const auto toKana = native.Find<decltype(PXJ23980)>("PXJ23980");
    if (!toKana || typed.isEmpty() || typed.front() < u'0' || typed.front() > u'z')
        return {AsStored(typed)};
    char converted[kKanaAreaSize] = {};
    toKana(kGuardRomaji, EncodeCp932(typed).constData(), converted);
    return SearchTextsOf(typed, DecodeCp932(QByteArray(converted)));
}

} // namespace

std::optional<TStoredStationLists> TStoredStationLists::Load(const QString& folder) {
    TStoredStationLists lists;
    for (size_t index = 0; index < lists.lines_.size(); ++index) {
        const auto bytes = ReadFileBytes(ResolvePath(folder, kStationListFiles[index]));
        if (!bytes)
            return std::nullopt;
        lists.lines_[index] = SplitLines(*bytes);
    }
    return lists;
}

void TStoredStationLists::Decipher(const TSharedLibrary& native) {
    const auto decipher = native.Find<decltype(KJI21390)>("KJI21390");
    const auto text = [&](size_t list, qsizetype row) {
        const QByteArray line = lines_[list].value(row);
        QByteArray bytes(line.size() / 2, '\0');
        decipher(kGuardDecipher, line.constData(), static_cast<int>(line.size()), bytes.data(),
                 static_cast<int>(bytes.size()));
        return DecodeCp932(bytes);
    };
    for (qsizetype row = entries_.size(); decipher && row < lines_[0].size(); ++row)
        entries_.append(
            {.Code = text(0, row), .Name = text(2, row), .Readings = text(1, row), .Aliases = text(3, row)});
}

QString TStoredStationLists::SearchStationLists(const QString& typed, const TSharedLibrary& native) {
    const QStringList texts = SearchTexts(typed, native);
    if (texts.isEmpty() || texts.front().isEmpty())
        return {};
    Decipher(native);
    QStringList names;
    QStringList codes;
    for (const TMatch wanted : {TMatch::Exact, TMatch::Prefix}) {
        for (const TStationEntry& entry : std::as_const(entries_)) {
            if (IncSearchMatchAny(texts, entry) == wanted) {
                names.append(entry.Name);
                codes.append(entry.Code);
            }
        }
    }
    return names.isEmpty() ? QString() : names.join(',') + ';' + codes.join(',');
}

} // namespace norvel
