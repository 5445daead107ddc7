#include "server/ui/OfflinePallet.h"

#include "controls/MessageDialog.h"
#include "foundation/places/Codes.h"
#include "foundation/text/Numbers.h"
#include "stations/queries/BusQueries.h"
#include "stations/queries/LandmarkQueries.h"

#include <QBoxLayout>
#include <QCloseEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QScreen>
#include <QSplitter>

namespace norvel {
namespace {

constexpr char kEmptyList[] = "履歴がありません";
constexpr int kPanelHeight = 33;
constexpr int kMinimumPartHeight = 170;

enum TRouteColumn { kMark, kAccessDate, kAccessTime, kBoard, kLeave, kVias, kOperation, kDate, kTime, kTimeKind };

constexpr int kKeysRole = Qt::UserRole;
constexpr int kKindRole = Qt::UserRole + 1;
constexpr int kStoredMarkRole = Qt::UserRole + 2; ///< the mark as the table has it

/// Tells a delete of records that failed, with the file and the cause; the records are all still there.
void TellDeleteFailure(const TWriteResult& deleted) {
    if (!deleted)
        ShowMessageDlg(HistoryDeleteFailureText(deleted), TMsgType::Error);
}

/// The check box of an item shows the mark of its newest record.
void SetMark(QTreeWidgetItem& item, const QString& stored) {
    item.setCheckState(kMark, stored == "1" ? Qt::Checked : Qt::Unchecked);
    item.setData(kMark, kStoredMarkRole, stored == "1");
}

QString FormatAccessDate(const QString& yyyymmdd) {
    return yyyymmdd.size() < 8 ? QString() : yyyymmdd.left(4) + '/' + yyyymmdd.mid(4, 2) + '/' + yyyymmdd.mid(6, 2);
}

QString FormatAccessTime(const QString& hhnnss) {
    return hhnnss.size() < 6 ? QString() : hhnnss.left(2) + ':' + hhnnss.mid(2, 2) + ':' + hhnnss.mid(4, 2);
}

int TimeKindRank(const QString& text) {
    return text == "発" ? 0 : text == "着" ? 1 : text == "終電" ? 2 : -1;
}

/// How the search was made: plainly, as a follow-up of a shown route, or as a wait at a station.
QString OperationText(const QString& nt, const QString& fm) {
    if (nt.isEmpty() && (fm.isEmpty() || fm == "0"))
        return "検索";
    static const QStringList kFollowUps = {"乗↓", "乗↑", "下↓", "下↑"};
    if (const int index = fm.toInt(); fm.size() == 1 && index >= 1 && index <= 4)
        return kFollowUps[index - 1];
    if (nt.isEmpty())
        return {};
    const int wait = HexCodeToInt("0" + nt.mid(9, 3));
    return wait > 0 ? "待ち" + QString::number(wait) : "待ち--";
}

/// Items compare as the list's columns say, always in ascending terms.
class THistoryItem : public QTreeWidgetItem {
public:
    using QTreeWidgetItem::QTreeWidgetItem;

    bool operator<(const QTreeWidgetItem& other) const override {
        const int column = treeWidget() ? treeWidget()->sortColumn() : kAccessDate;
        const bool routeList = treeWidget() && treeWidget()->columnCount() > kTimeKind;
        switch (column) {
        case kMark:
            return checkState(kMark) != Qt::Checked && other.checkState(kMark) == Qt::Checked;
        case kAccessDate:
        case kAccessTime:
            return Moment(*this) < Moment(other);
        default:
            break;
        }
        if (routeList && (column == kDate || column == kTime))
            return GivenMoment(*this) < GivenMoment(other);
        if (routeList && column == kTimeKind)
            return TimeKindRank(text(kTimeKind)) < TimeKindRank(other.text(kTimeKind));
        return text(column).compare(other.text(column), Qt::CaseInsensitive) < 0;
    }

private:
    static QString Moment(const QTreeWidgetItem& item) { return item.text(kAccessDate) + ' ' + item.text(kAccessTime); }
    static QString GivenMoment(const QTreeWidgetItem& item) {
        return item.text(kDate) + ' ' + (item.text(kTime).isEmpty() ? "00:00" : item.text(kTime));
    }
};

void SetKeys(QTreeWidgetItem& item, const THistoryKeys& keys) {
    QStringList texts;
    for (const THistoryKey& key : keys)
        texts << key.Text();
    item.setData(kMark, kKeysRole, texts);
}

QPushButton* Button(const QString& caption, const char* name) {
    auto* button = new QPushButton(caption);
    button->setObjectName(name);
    return button;
}

} // namespace

THistoryKeys HistoryItemKeys(const QTreeWidgetItem& item) {
    THistoryKeys keys;
    for (const QString& text : item.data(kMark, kKeysRole).toStringList())
        keys.push_back(THistoryKey::FromText(text));
    return keys;
}

void THistoryList::SortByMarkedColumn() {
    for (int column = 0; column < Captions.size(); ++column) {
        QString caption = Captions[column];
        if (Marked && column == SortColumn)
            caption += Ascending ? "△" : "▽";
        headerItem()->setText(column, caption);
    }
    sortItems(SortColumn, Ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
}

void THistoryList::ClickColumn(int column) {
    // A column that is sorted ascending turns descending; any other starts ascending.
    Ascending = !(Marked && SortColumn == column && Ascending);
    SortColumn = column;
    Marked = true;
    SortByMarkedColumn();
}

void THistoryList::ShowNewestFirst() {
    SortColumn = kAccessDate;
    Ascending = false;
    Marked = false;
    SortByMarkedColumn();
}

void THistoryList::paintEvent(QPaintEvent* event) {
    if (topLevelItemCount() > 0)
        return QTreeWidget::paintEvent(event);
    // The list is disabled, but its message is as legible as any text.
    QPainter painter(viewport());
    painter.fillRect(viewport()->rect(), palette().color(QPalette::Normal, QPalette::Base));
    QFont font = this->font();
    font.setBold(true);
    font.setPointSize(12);
    painter.setFont(font);
    painter.setPen(palette().color(QPalette::Normal, QPalette::Text));
    painter.drawText(viewport()->rect().adjusted(10, 30, 0, 0), Qt::AlignLeft | Qt::AlignTop, kEmptyList);
}

TfrmOfflinePallet::TfrmOfflinePallet(THistoryStore& store, const TStationData& stations, THistoryShowing showing,
                                     QWidget* parent)
    : QWidget(parent, Qt::Window), store_(store), stations_(stations), showing_(std::move(showing)) {
    setObjectName("frmOfflinePallet");
    setWindowTitle("検索履歴");
    setMinimumSize(450, 450);
    resize(748, 520);

    auto* guide = new QLabel("リストから選んで結果を表示できます。");
    guide->setObjectName("lblOffLineGuide");
    auto* header = new QWidget;
    header->setObjectName("pnlHeader");
    header->setFixedHeight(kPanelHeight);
    auto* headerLayout = new QHBoxLayout(header);
    headerLayout->setContentsMargins(8, 0, 8, 0);
    headerLayout->addWidget(guide);

    route_.Group = THistoryGroup::Route;
    timetable_.Group = THistoryGroup::Timetable;
    QWidget* upper =
        CreatePart(route_, "■乗り換え・終電",
                   {"ﾏｰｸ", "ｱｸｾｽ日", "ｱｸｾｽ時間", "乗車", "下車", "経由", "操作", "指定日", "指定時間", "発着"},
                   "lvwTransLast", {"btnDelete", "btnDeleteAll", "btnNorikae"});
    QWidget* lower = CreatePart(timetable_, "■時刻表", {"ﾏｰｸ", "ｱｸｾｽ日", "ｱｸｾｽ時間", "駅名/バス停名", "路線", "方面"},
                                "lvwTimeTable", {"sbtDel", "sbtAllDel", "btnShowResult"});
    lvwTransLast_ = route_.List;
    lvwTimeTable_ = timetable_.List;
    upper->setObjectName("pnlTransLast");
    lower->setObjectName("pnlTimeTable");
    for (auto [list, widths] : {std::pair{lvwTransLast_, std::vector{48, 80, 80, 80, 80, 80, 60, 80, 80, 60}},
                                std::pair{lvwTimeTable_, std::vector{48, 80, 80, 120, 120, 120}}}) {
        // The designed widths, or what a date and a time need.
        const int dateWidth = list->fontMetrics().horizontalAdvance("0000/00/00") + 16;
        for (size_t column = 0; column < widths.size(); ++column)
            list->setColumnWidth(static_cast<int>(column), std::max(widths[column], column == 0 ? 0 : dateWidth));
    }
    // Centred columns have centred captions.
    for (int column : {kAccessDate, kAccessTime, kOperation, kDate, kTime, kTimeKind})
        lvwTransLast_->headerItem()->setTextAlignment(column, Qt::AlignCenter);
    for (int column : {kAccessDate, kAccessTime})
        lvwTimeTable_->headerItem()->setTextAlignment(column, Qt::AlignCenter);

    auto* splitter = new QSplitter(Qt::Vertical);
    splitter->setObjectName("OfflineSplitter");
    splitter->setHandleWidth(5);
    splitter->setChildrenCollapsible(false);
    splitter->addWidget(upper);
    splitter->addWidget(lower);
    splitter->setSizes({249, 238});
    upper->setMinimumHeight(kPanelHeight + 100);
    lower->setMinimumHeight(kMinimumPartHeight);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(header);
    column->addWidget(splitter, 1);

    LoadLists();
    connect(&store_, &THistoryStore::Recorded, this, &TfrmOfflinePallet::AddRecorded);
    connect(&store_, &THistoryStore::Removed, this, &TfrmOfflinePallet::RemoveKey);
}

QWidget* TfrmOfflinePallet::CreatePart(TListPart& part, const QString& title, const QStringList& captions,
                                       const char* listName, std::array<const char*, 3> buttonNames) {
    auto* list = new THistoryList;
    list->setObjectName(listName);
    list->Captions = captions;
    list->setColumnCount(static_cast<int>(captions.size()));
    list->setHeaderLabels(captions);
    list->setRootIsDecorated(false);
    list->setUniformRowHeights(true);
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setAlternatingRowColors(true);
    list->header()->setSortIndicatorShown(false);
    list->header()->setSectionsClickable(true);
    list->header()->setStretchLastSection(false);
    list->installEventFilter(this);
    part.List = list;

    auto* box = new QGroupBox(title);
    box->setObjectName(QString(listName) == "lvwTransLast" ? "gbxTransLast" : "gbxTimeTable");
    QFont boxFont = box->font();
    boxFont.setPixelSize(16);
    box->setFont(boxFont);
    // The list keeps the window's type, not the caption's.
    QFont listFont = font();
    listFont.setPointSizeF(listFont.pointSizeF());
    list->setFont(listFont);
    auto* boxLayout = new QVBoxLayout(box);
    boxLayout->setContentsMargins(4, 4, 4, 4);
    boxLayout->addWidget(list);

    part.Delete = Button("削除", buttonNames[0]);
    part.DeleteAll = Button("すべて削除", buttonNames[1]);
    part.Show = Button("結果を表示する", buttonNames[2]);
    auto* buttons = new QWidget;
    buttons->setObjectName(QString(listName) == "lvwTransLast" ? "pnlNorikae" : "pnlFooter");
    buttons->setFixedHeight(kPanelHeight);
    auto* row = new QHBoxLayout(buttons);
    row->setContentsMargins(6, 2, 6, 2);
    row->addWidget(part.Delete);
    row->addWidget(part.DeleteAll);
    row->addStretch(1);
    row->addWidget(part.Show);

    auto* widget = new QWidget;
    auto* layout = new QVBoxLayout(widget);
    layout->setContentsMargins(4, 0, 4, 0);
    layout->setSpacing(0);
    layout->addWidget(box, 1);
    layout->addWidget(buttons);

    connect(list->header(), &QHeaderView::sectionClicked, list, &THistoryList::ClickColumn);
    connect(list, &QTreeWidget::itemSelectionChanged, this, [this, list] { UpdateButtons(PartOf(list)); });
    connect(list, &QTreeWidget::itemChanged, this, &TfrmOfflinePallet::ItemChanged);
    connect(list, &QTreeWidget::itemDoubleClicked, this, [this, list] { ShowSelected(PartOf(list)); });
    connect(part.Delete, &QPushButton::clicked, this, [this, list] { DeleteSelected(PartOf(list)); });
    connect(part.DeleteAll, &QPushButton::clicked, this, [this, list] { DeleteAll(PartOf(list)); });
    connect(part.Show, &QPushButton::clicked, this, [this, list] { ShowSelected(PartOf(list)); });
    return widget;
}

TfrmOfflinePallet::TListPart& TfrmOfflinePallet::PartOf(const QObject* list) {
    return list == route_.List ? route_ : timetable_;
}

void TfrmOfflinePallet::LoadLists() {
    const QScopedValueRollback filling(filling_, true);
    try {
        for (const THistoryRecord& record : LoadHistoryGroup(store_.Database(), THistoryGroup::Route))
            AddRouteItem(record);
        // One item stands for all records of a timetable, which are newest first.
        std::vector<std::vector<THistoryRecord>> timetables;
        for (THistoryRecord& record : LoadHistoryGroup(store_.Database(), THistoryGroup::Timetable)) {
            const auto same = std::ranges::find_if(timetables, [&](const std::vector<THistoryRecord>& records) {
                return records.front().TimetableIdentity() == record.TimetableIdentity();
            });
            if (same == timetables.end())
                timetables.push_back({std::move(record)});
            else
                same->push_back(std::move(record));
        }
        // Of timetables with equal names the newest stays, so it is added last.
        for (auto records = timetables.rbegin(); records != timetables.rend(); ++records)
            AddTimetableItem(*records);
    } catch (const TError& error) {
        ShowMessageDlg(error.Message(), TMsgType::Error);
    }
    for (TListPart* part : {&route_, &timetable_}) {
        part->List->SortByMarkedColumn();
        UpdateButtons(*part);
    }
}

void TfrmOfflinePallet::AddRouteItem(const THistoryRecord& record) {
    const auto placeName = [&](int column, const char* extraName) {
        if (const QString name = record.ExtraValue(extraName); !name.isEmpty())
            return name;
        const QString code = record.Column(column);
        return IsLandmarkCode(code) ? GetLandmarkName(store_.Database(), code) : stations_.GetStationName(code);
    };
    QStringList vias;
    for (int column = 7; column <= 10; ++column) {
        if (const QString code = record.Column(column); !code.isEmpty())
            vias << stations_.GetStationName(code);
    }
    const QString time = record.Column(13);
    const QString timeKind = record.Kind == THistoryKind::LastTrain                    ? "終電"
                             : record.Column(14).isEmpty() || record.Column(14) == "0" ? "発"
                                                                                       : "着";
    auto* item = new THistoryItem(
        QStringList{QString(), FormatAccessDate(record.Key.Date), FormatAccessTime(record.Key.Time), placeName(5, "BN"),
                    placeName(6, "LN"), vias.join(','), OperationText(record.Column(27), record.Column(37)),
                    FormatAccessDate(record.Column(12)),
                    time.size() >= 4 ? time.left(2) + ':' + time.mid(2, 2) : QString(), timeKind});
    SetMark(*item, record.Column(4));
    for (int column : {kAccessDate, kAccessTime, kOperation, kDate, kTime, kTimeKind})
        item->setTextAlignment(column, Qt::AlignCenter);
    SetKeys(*item, {record.Key});
    item->setData(kMark, kKindRole, static_cast<int>(record.Kind));
    route_.List->addTopLevelItem(item);
}

QStringList TfrmOfflinePallet::StationTimetableColumns(const THistoryRecord& record) const {
    const TLineAtStation line = GetLineStationInfo(store_.Database(), record.Column(5));
    QString station = stations_.GetStationName(line.StationCode);
    QString direction;
    if (!station.isEmpty() && !line.LineName.isEmpty() && !line.LineCode.isEmpty())
        direction = GetDirectionName(store_.Database(), {line.StationCode, line.LineCode, record.Column(19)});
    const auto orExtra = [&](const QString& value, const char* name) {
        return value.isEmpty() ? record.ExtraValue(name) : value;
    };
    return {orExtra(station, "TIMESTNAME"), orExtra(line.LineName, "TIMELINENAME"), orExtra(direction, "TIMEDIRNAME")};
}

QStringList TfrmOfflinePallet::BusColumns(const THistoryRecord& record) const {
    const QString function = record.ExtraValue("FC");
    const QString company = record.Column(30);
    std::optional<QString> companyName;
    for (const TBusCompany& listed : ListBusCompanies(store_.Database())) {
        if (listed.Code == company)
            companyName = listed.Name;
    }
    if (function.isEmpty() || function == "10") {
        const TBusStopNames names = GetBusStopNames(store_.Database(), company, record.Column(31), TBusSet::Ordinary);
        return {names.Stop, names.Company + "[" + GetBusRouteName(store_.Database(), record.Column(32)) + "]",
                GetBusDestinationName(store_.Database(), record.Column(33))};
    }
    const QString from = record.ExtraValue("BUSNAMEFROM"), to = record.ExtraValue("BUSNAMETO");
    if (function == "20")
        return {from, companyName.value_or(QString()) + record.ExtraValue("BUSSECNAME"), to};
    if (function == "30")
        return {from, companyName.value_or(QString()), to};
    return {QString(), QString(), QString()};
}

void TfrmOfflinePallet::AddTimetableItem(const std::vector<THistoryRecord>& sameTimetable) {
    const THistoryRecord& newest = sameTimetable.front();
    QStringList names;
    if (newest.Kind == THistoryKind::StationTimetable)
        names = StationTimetableColumns(newest);
    else if (newest.Kind == THistoryKind::Bus)
        names = BusColumns(newest);
    else
        names = {newest.ExtraValue("fromAirName"), "飛行機時刻表", newest.ExtraValue("toAirName")};
    // One item stands for one set of names. The new item takes the place of the old in the user's selection.
    QTreeWidget& list = *timetable_.List;
    bool wasSelected = false;
    bool wasCurrent = false;
    for (int index = 0; index < list.topLevelItemCount(); ++index) {
        const QTreeWidgetItem* other = list.topLevelItem(index);
        if (other->text(3) == names[0] && other->text(4) == names[1] && other->text(5) == names[2]) {
            wasSelected = other->isSelected();
            wasCurrent = list.currentItem() == other;
            delete other;
            break;
        }
    }
    auto* item = new THistoryItem(
        QStringList{QString(), FormatAccessDate(newest.Key.Date), FormatAccessTime(newest.Key.Time)} + names);
    SetMark(*item, newest.Column(4));
    item->setTextAlignment(kAccessDate, Qt::AlignCenter);
    item->setTextAlignment(kAccessTime, Qt::AlignCenter);
    THistoryKeys keys;
    for (const THistoryRecord& record : sameTimetable)
        keys.push_back(record.Key);
    SetKeys(*item, keys);
    item->setData(kMark, kKindRole, static_cast<int>(newest.Kind));
    list.addTopLevelItem(item);
    if (wasCurrent)
        list.setCurrentItem(item, 0, QItemSelectionModel::NoUpdate);
    item->setSelected(wasSelected);
}

void TfrmOfflinePallet::AddRecorded(const THistoryKey& key) {
    const QScopedValueRollback filling(filling_, true);
    try {
        const std::optional<THistoryRecord> record = LoadHistoryRecord(store_.Database(), key);
        if (!record)
            return;
        TListPart& part = HistoryGroupOf(record->Kind) == THistoryGroup::Route ? route_ : timetable_;
        if (&part == &route_) {
            AddRouteItem(*record);
        } else {
            std::vector<THistoryRecord> same;
            for (THistoryRecord& other : LoadHistoryGroup(store_.Database(), THistoryGroup::Timetable)) {
                if (other.TimetableIdentity() == record->TimetableIdentity())
                    same.push_back(std::move(other));
            }
            if (!same.empty())
                AddTimetableItem(same);
        }
        // A new record drops the user's sort column: the list is newest first again, as its unmarked captions say.
        part.List->ShowNewestFirst();
        UpdateButtons(part);
    } catch (const TError&) {
        // The list goes without it; the record itself is kept.
    }
}

void TfrmOfflinePallet::RemoveKey(const THistoryKey& key) {
    for (TListPart* part : {&route_, &timetable_}) {
        QTreeWidget& list = *part->List;
        for (int index = list.topLevelItemCount() - 1; index >= 0; --index) {
            QTreeWidgetItem* item = list.topLevelItem(index);
            THistoryKeys keys = HistoryItemKeys(*item);
            const auto found = std::ranges::find(keys, key);
            if (found == keys.end())
                continue;
            // The item shows its newest record; without that, it goes.
            if (found == keys.begin()) {
                delete item;
            } else {
                keys.erase(found);
                SetKeys(*item, keys);
            }
        }
        UpdateButtons(*part);
    }
}

void TfrmOfflinePallet::ItemChanged(QTreeWidgetItem* item, int column) {
    if (filling_ || column != kMark)
        return;
    // Other data of the item change as well; only a new state of the check box is stored.
    const bool marked = item->checkState(kMark) == Qt::Checked;
    const THistoryKeys keys = HistoryItemKeys(*item);
    if (keys.empty() || item->data(kMark, kStoredMarkRole).toBool() == marked)
        return;
    item->setData(kMark, kStoredMarkRole, marked);
    try {
        SetHistoryMark(store_.Database(), marked, keys.front());
    } catch (const TError& error) {
        ShowMessageDlg(error.Message(), TMsgType::Error);
    }
}

void TfrmOfflinePallet::UpdateButtons(TListPart& part) {
    const bool selected = !part.List->selectedItems().isEmpty();
    const bool hasItems = part.List->topLevelItemCount() > 0;
    part.List->setEnabled(hasItems);
    part.Delete->setEnabled(selected);
    part.DeleteAll->setEnabled(hasItems);
    const QTreeWidgetItem* current = part.List->selectedItems().value(0);
    part.Show->setEnabled(selected && current &&
                          showing_.CanShow(static_cast<THistoryKind>(current->data(kMark, kKindRole).toInt())));
}

void TfrmOfflinePallet::DeleteSelected(TListPart& part) {
    QTreeWidget& list = *part.List;
    const QList<QTreeWidgetItem*> selected = list.selectedItems();
    if (selected.isEmpty())
        return;
    int remembered = list.topLevelItemCount();
    THistoryKeys keys;
    for (const QTreeWidgetItem* item : selected) {
        remembered = std::min(remembered, list.indexOfTopLevelItem(const_cast<QTreeWidgetItem*>(item)) - 1);
        for (const THistoryKey& key : HistoryItemKeys(*item))
            keys.push_back(key);
    }
    if (const TWriteResult deleted = store_.DeleteEntries(keys); !deleted) {
        ShowMessageDlg(HistoryDeleteFailureText(deleted), TMsgType::Error);
        return;
    }
    if (list.topLevelItemCount() > 0) {
        QTreeWidgetItem* next = list.topLevelItem(std::clamp(remembered, 0, list.topLevelItemCount() - 1));
        list.setCurrentItem(next);
        next->setSelected(true);
    }
    UpdateButtons(part);
}

void TfrmOfflinePallet::DeleteAll(TListPart& part) {
    if (part.List->topLevelItemCount() == 0)
        return;
    if (ShowClosableMessageDlg("履歴をすべて削除します。", TMsgType::Warning, kMbOK | kMbCancel) != TModalResult::OK)
        return;
    // Every record of the group goes, also those that no item shows.
    if (const TWriteResult deleted = store_.DeleteGroup(part.Group); !deleted) {
        ShowMessageDlg(HistoryDeleteFailureText(deleted), TMsgType::Error);
        return;
    }
    part.List->clear();
    UpdateButtons(part);
}

void TfrmOfflinePallet::ShowSelected(TListPart& part) {
    if (showing_.Busy())
        return;
    QTreeWidgetItem* item = part.List->selectedItems().value(0);
    if (!item || !part.Show->isEnabled())
        return;
    const THistoryKeys keys = HistoryItemKeys(*item);
    std::optional<THistoryRecord> record;
    try {
        record = LoadHistoryRecord(store_.Database(), keys.front());
    } catch (const TError& error) {
        ShowMessageDlg(error.Message(), TMsgType::Error);
        return;
    }
    if (!record) {
        delete item;
        UpdateButtons(part);
        return;
    }
    if (store_.CopiesExist(*record)) {
        const TReplayFiles files{record->FirstCopy(), record->SecondCopy()};
        if (!showing_.Show(*record, files).Failed())
            return;
    }
    // The copies are gone or cannot be read.
    if (ShowClosableMessageDlg("履歴データが見つかりませんでした。\r\nオンラインで再取得しますか？", TMsgType::Warning,
                               kMbOK | kMbCancel) == TModalResult::OK) {
        // The new search takes the place of the record shown; older searches of the same timetable stay.
        if (showing_.Show(*record, std::nullopt).Succeeded())
            TellDeleteFailure(store_.DeleteEntries({record->Key}));
    } else if (ShowClosableMessageDlg("この履歴を削除しますか？", TMsgType::Warning, kMbOK | kMbCancel) ==
               TModalResult::OK) {
        TellDeleteFailure(store_.DeleteEntries(keys));
    }
}

void TfrmOfflinePallet::ShowWindow() {
    if (!std::exchange(placed_, true)) {
        const QRect screen = (parentWidget() ? parentWidget()->screen() : this->screen())->availableGeometry();
        move(screen.center() - rect().center());
    }
    show();
    if (isMinimized())
        showNormal();
    raise();
    activateWindow();
}

void TfrmOfflinePallet::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!route_.List->selectedItems().isEmpty() || !timetable_.List->selectedItems().isEmpty())
        return;
    for (TListPart* part : {&route_, &timetable_}) {
        if (QTreeWidgetItem* first = part->List->topLevelItem(0)) {
            part->List->setFocus();
            part->List->setCurrentItem(first);
            part->List->scrollToItem(first);
            break;
        }
    }
}

void TfrmOfflinePallet::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier)
        close();
    else
        QWidget::keyPressEvent(event);
}

void TfrmOfflinePallet::closeEvent(QCloseEvent* event) {
    event->ignore();
    hide();
}

bool TfrmOfflinePallet::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && (watched == route_.List || watched == timetable_.List)) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            ShowSelected(PartOf(watched));
            return true;
        }
        if (key->key() == Qt::Key_Delete) {
            DeleteSelected(PartOf(watched));
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace norvel
