#include "tickboard/LinePalette.h"

#include <QCollator>
#include <QLocale>

namespace norvel {

// clang-format off
const std::array<TAreaMapRegion, 47> AreaMapRegions = {{
    {QRect(QPoint(27, 0), QPoint(68, 40)), 3, 1},      {QRect(QPoint(157, 1), QPoint(184, 14)), 4, 2},
    {QRect(QPoint(170, 12), QPoint(184, 26)), 4, 3},   {QRect(QPoint(170, 25), QPoint(184, 37)), 4, 4},
    {QRect(QPoint(156, 12), QPoint(171, 26)), 4, 5},   {QRect(QPoint(156, 25), QPoint(171, 37)), 4, 6},
    {QRect(QPoint(156, 36), QPoint(184, 46)), 4, 7},   {QRect(QPoint(174, 45), QPoint(184, 65)), 0, 8},
    {QRect(QPoint(165, 45), QPoint(175, 65)), 0, 9},   {QRect(QPoint(156, 45), QPoint(166, 65)), 0, 10},
    {QRect(QPoint(156, 64), QPoint(176, 72)), 0, 11},  {QRect(QPoint(175, 64), QPoint(184, 87)), 0, 12},
    {QRect(QPoint(156, 71), QPoint(176, 79)), 0, 13},  {QRect(QPoint(156, 78), QPoint(167, 91)), 0, 14},
    {QRect(QPoint(145, 36), QPoint(157, 59)), 6, 15},  {QRect(QPoint(128, 50), QPoint(145, 62)), 5, 16},
    {QRect(QPoint(115, 38), QPoint(129, 59)), 5, 17},  {QRect(QPoint(108, 60), QPoint(129, 70)), 5, 18},
    {QRect(QPoint(137, 77), QPoint(157, 88)), 6, 19},  {QRect(QPoint(135, 58), QPoint(157, 77)), 6, 20},
    {QRect(QPoint(120, 62), QPoint(137, 88)), 2, 21},  {QRect(QPoint(138, 88), QPoint(157, 99)), 2, 22},
    {QRect(QPoint(124, 88), QPoint(139, 97)), 2, 23},  {QRect(QPoint(115, 88), QPoint(125, 111)), 2, 24},
    {QRect(QPoint(111, 69), QPoint(120, 88)), 1, 25},  {QRect(QPoint(99, 64), QPoint(111, 89)), 1, 26},
    {QRect(QPoint(97, 87), QPoint(107, 104)), 1, 27},  {QRect(QPoint(87, 64), QPoint(99, 88)), 1, 28},
    {QRect(QPoint(106, 88), QPoint(117, 104)), 1, 29}, {QRect(QPoint(98, 104), QPoint(115, 114)), 1, 30},
    {QRect(QPoint(72, 64), QPoint(87, 75)), 7, 31},    {QRect(QPoint(59, 64), QPoint(72, 74)), 7, 32},
    {QRect(QPoint(72, 74), QPoint(87, 84)), 7, 33},    {QRect(QPoint(59, 74), QPoint(72, 85)), 7, 34},
    {QRect(QPoint(50, 64), QPoint(60, 85)), 7, 35},    {QRect(QPoint(68, 98), QPoint(86, 110)), 8, 36},
    {QRect(QPoint(68, 88), QPoint(86, 99)), 8, 37},    {QRect(QPoint(51, 88), QPoint(69, 99)), 8, 38},
    {QRect(QPoint(51, 98), QPoint(69, 110)), 8, 39},   {QRect(QPoint(25, 69), QPoint(45, 79)), 9, 40},
    {QRect(QPoint(17, 66), QPoint(26, 79)), 9, 41},    {QRect(QPoint(6, 65), QPoint(16, 84)), 9, 42},
    {QRect(QPoint(26, 86), QPoint(36, 107)), 9, 43},   {QRect(QPoint(30, 77), QPoint(46, 88)), 9, 44},
    {QRect(QPoint(37, 86), QPoint(46, 107)), 9, 45},   {QRect(QPoint(26, 107), QPoint(46, 116)), 9, 46},
    {QRect(QPoint(3, 106), QPoint(18, 126)), 9, 47},
}};
// clang-format on

const TAreaMapRegion* FindAreaMapRegion(QPoint point) {
    const auto found = std::ranges::find_if(
        AreaMapRegions, [&](const TAreaMapRegion& region) { return region.Bounds.contains(point); });
    return found == AreaMapRegions.end() ? nullptr : &*found;
}

TChoices ListAreaPrefectures(const TDatabase& database, int area) {
    const auto rows =
        database.TryRunSql("SELECT D30_COL1, D30_COL2 FROM D3000000 WHERE D30_COL3 = ? ORDER BY D30_COL1", {area});
    if (!rows)
        throw TError("都道府県マスターの読み込みでエラーが発生しました。");
    return ToChoices(*rows);
}

TChoices ListPrefectureBoardLines(const TDatabase& database, const QString& prefecture) {
    const auto rows = database.TryRunSql("SELECT DISTINCT A.DF0_COL1, A.DF0_COL2 FROM DF000000 A "
                                         "JOIN DC000000 B ON A.DF0_COL1 = B.DC0_COL1 WHERE B.DC0_COL2 = ? "
                                         "ORDER BY A.DF0_COL1",
                                         {SqlCode(prefecture)});
    if (!rows)
        throw TError("路線マスターの読み込みでエラーが発生しました。");
    return ToChoices(*rows);
}

TChoices ListLineBoardStations(const TDatabase& database, const QString& line, bool kanaOrder) {
    const auto rows = database.TryRunSql("SELECT A.D20_COL1, A.D20_COL2, A.D20_COL3 FROM D2000000 A "
                                         "JOIN DB000000 B ON A.D20_COL1 = B.DB0_COL2 WHERE B.DB0_COL1 = ? "
                                         "ORDER BY B.DB0_COL4",
                                         {SqlCode(line)});
    if (!rows)
        throw TError("駅マスターの読み込みでエラーが発生しました。");
    TChoices stations = ToChoices(*rows);
    if (kanaOrder) {
        std::vector<std::pair<QString, TChoice>> byReading;
        for (size_t index = 0; index < rows->size(); ++index)
            byReading.emplace_back((*rows)[index].Deciphered(2), stations[index]);
        QCollator collator{QLocale(QLocale::Japanese, QLocale::Japan)};
        collator.setCaseSensitivity(Qt::CaseInsensitive);
        std::ranges::stable_sort(byReading,
                                 [&](const auto& a, const auto& b) { return collator.compare(a.first, b.first) < 0; });
        stations.clear();
        for (auto& [reading, station] : byReading)
            stations.push_back(std::move(station));
    }
    return stations;
}

} // namespace norvel
