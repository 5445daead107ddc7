#pragma once

#include "server/history/HistoryStore.h"
#include "server/run/RequestRunner.h"

#include <QTreeWidget>

#include <functional>

class QPushButton;

namespace norvel {

/// What the history window needs of the pages that show a recorded search.
struct THistoryShowing {
    /// A search runs, so nothing may be shown now.
    std::function<bool()> Busy;
    /// Whether a page of the route finder can show searches of the kind.
    std::function<bool(THistoryKind)> CanShow;
    /// Puts the search into its page and shows its result: from the reply copies when they are given, else from the
    /// server, telling the user about a failure; a result that was shown comes to the front.
    std::function<TRunResult(const THistoryRecord&, const std::optional<TReplayFiles>&)> Show;
};

/// One of the two lists of the history window. It says so when it is empty.
class THistoryList : public QTreeWidget {
    Q_OBJECT

public:
    using QTreeWidget::QTreeWidget;

    /// The captions without the mark of the sort column.
    QStringList Captions;
    int SortColumn = 1;
    bool Ascending = false;
    bool Marked = false; ///< the sort column's caption carries its mark

    void SortByMarkedColumn();
    void ClickColumn(int column);
    /// The order at the start: by access date and time, newest first, with no column marked.
    void ShowNewestFirst();

protected:
    void paintEvent(QPaintEvent* event) override;
};

/// The window "検索履歴": the recorded route searches above, the timetables below. It lives, mostly hidden, until the
/// program ends, and follows the store meanwhile.
class TfrmOfflinePallet : public QWidget {
    Q_OBJECT

public:
    TfrmOfflinePallet(THistoryStore& store, const TStationData& stations, THistoryShowing showing,
                      QWidget* parent = nullptr);

    THistoryList& RouteList() const { return *lvwTransLast_; }
    THistoryList& TimetableList() const { return *lvwTimeTable_; }

    /// Shows the window, restored and in front.
    void ShowWindow();

protected:
    void showEvent(QShowEvent* event) override;
    /// Esc closes the window, as it closes a dialog.
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct TListPart {
        THistoryList* List;
        QPushButton* Delete;
        QPushButton* DeleteAll;
        QPushButton* Show;
        THistoryGroup Group;
    };

    QWidget* CreatePart(TListPart& part, const QString& title, const QStringList& captions, const char* listName,
                        std::array<const char*, 3> buttonNames);
    void LoadLists();
    void AddRouteItem(const THistoryRecord& record);
    void AddTimetableItem(const std::vector<THistoryRecord>& sameTimetable);
    void AddRecorded(const THistoryKey& key);
    void RemoveKey(const THistoryKey& key);
    void ItemChanged(QTreeWidgetItem* item, int column);
    void DeleteSelected(TListPart& part);
    void DeleteAll(TListPart& part);
    void ShowSelected(TListPart& part);
    void UpdateButtons(TListPart& part);
    TListPart& PartOf(const QObject* list);

    QStringList BusColumns(const THistoryRecord& record) const;
    QStringList StationTimetableColumns(const THistoryRecord& record) const;

    THistoryStore& store_;
    const TStationData& stations_;
    THistoryShowing showing_;
    THistoryList* lvwTransLast_ = nullptr;
    THistoryList* lvwTimeTable_ = nullptr;
    TListPart route_{};
    TListPart timetable_{};
    bool filling_ = false;
    bool placed_ = false;
};

/// The keys of all records that a list item stands for, the shown one first.
THistoryKeys HistoryItemKeys(const QTreeWidgetItem& item);

} // namespace norvel
