#pragma once

#include "mainwindow/Shell.h"

#include <QSplitter>

#include <array>

namespace norvel {

/// The sheet "駅をえらぶ" that the transfer and the timetable page share: a column of lists beside the line map.
class TStationSelection : public QSplitter {
    Q_OBJECT

public:
    /// The lists of the column from top to bottom. The first stands on both pages, the last on the timetable page
    /// and the others on the transfer page.
    enum class TSection { RegisteredStations, StationSets, Landmarks, SavedTimetables };

    explicit TStationSelection(QWidget* parent = nullptr);

    void SetSection(TSection section, QWidget* content);

    /// The strip below the column.
    void SetAddressStrip(QWidget* content);
    void SetLineMap(QWidget* content);

    /// Shows the page's lists, at the heights they last had there.
    void ArrangeFor(TPageKind kind);

private:
    QWidget* column_;
    QSplitter* lists_;
    QWidget* lineMap_;
    TPageKind kind_ = TPageKind::Transfer;
    std::array<QList<int>, 2> heights_;
};

} // namespace norvel
