#include "stations/lists/StationListFiles.h"

#include <QDateTime>
#include <QFileInfo>

#include "foundation/text/Xango.h"
#include "platform/Files.h"
#include "stations/db/Schema.h"

namespace norvel {
namespace {

constexpr qint64 kMinListFileSize = 9000;

/// The enciphered lines of the four files, in the order of kStationListFiles.
using TListLines = std::array<QStringList, kStationListFiles.size()>;

/// No lines when the file is not usable.
QStringList ReadListFile(const QString& path, const QFileInfo& table) {
    const QFileInfo info(path);
    if (info.size() < kMinListFileSize || (table.exists() && info.lastModified() < table.lastModified()))
        return {};
    QStringList lines = QString::fromLatin1(ReadFileBytes(path).value_or(QByteArray())).split("\r\n");
    const bool endsWithWholeLine = lines.takeLast().isEmpty();
    return endsWithWholeLine ? lines : QStringList();
}

TWriteResult WriteListFiles(const QString& folder, const TListLines& lines) {
    for (size_t file = 0; file < lines.size(); ++file)
        if (TWriteResult written = WriteTextLines(folder + kStationListFiles[file], lines[file]); !written)
            return written;
    return {};
}

TStationLists Decipher(const TListLines& lines) {
    const auto& [codes, readings, names, aliases] = lines;
    QList<TStationEntry> entries;
    entries.reserve(codes.size());
    for (qsizetype index = 0; index < codes.size(); ++index)
        entries.append({Txango::Decipher(codes[index]), Txango::Decipher(names[index]),
                        Txango::Decipher(readings[index]), Txango::Decipher(aliases[index])});
    return TStationLists(std::move(entries));
}

} // namespace

TLoadedStations nrv_t3::LoadStationLists() const {
    if (auto stations = LoadListFiles())
        return {std::move(stations), true};
    return RebuildListFiles();
}

std::optional<TStationLists> nrv_t3::LoadListFiles() const {
    const QFileInfo table(database_.TablePath(kStationTable));
    TListLines lines;
    for (size_t file = 0; file < lines.size(); ++file) {
        lines[file] = ReadListFile(database_.Folder() + kStationListFiles[file], table);
        if (lines[file].isEmpty() || lines[file].size() != lines[0].size())
            return std::nullopt;
    }
    return Decipher(lines);
}

TLoadedStations nrv_t3::RebuildListFiles() const {
    const auto rows = database_.TryRunSql("SELECT D20_COL1, D20_COL3, D20_COL2, D20_COL4 FROM D2000000 ORDER BY rowid");
    if (!rows)
        return {};
    TListLines lines;
    auto& [codes, readings, names, aliases] = lines;
    for (const TRow& row : *rows) {
        codes << Txango::Encipher(row.Text(0));
        readings << row.Text(1);
        names << row.Text(2);
        aliases << row.Text(3);
    }
    TWriteResult written = WriteListFiles(database_.Folder(), lines);
    return {Decipher(lines), true, std::move(written)};
}

} // namespace norvel
