#include "mainwindow/selection/StationLists.h"

#include "controls/MessageDialog.h"
#include "controls/Theme.h"
#include "controls/buttons/ImageBtn.h"
#include "controls/lists/Delegates.h"
#include "controls/lists/Grid.h"
#include "foundation/places/Codes.h"
#include "mainwindow/MainContext.h"
#include "stations/LandmarkTexts.h"
#include "stations/queries/LandmarkQueries.h"
#include "stations/ui/Fillers.h"

#include <QBoxLayout>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QScopedValueRollback>

namespace norvel {
namespace {

constexpr char kAskDelete[] = "削除します。よろしいですか？";
constexpr int kPageStep = 8;
constexpr char kAskDeleteAll[] = "すべて削除します。よろしいですか？";

bool Confirmed(bool all) {
    return ShowClosableMessageDlg(all ? kAskDeleteAll : kAskDelete, TMsgType::Confirmation, kMbOK | kMbCancel) ==
           TModalResult::OK;
}

/// A user table that can no longer be read or written leaves the window unusable: it closes.
void CloseWindowOf(QWidget& list) {
    if (QWidget* window = list.window(); window != &list)
        window->close();
}

bool IsEnter(const QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<const QKeyEvent*>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

/// The column is narrow: the columns share its width rather than scroll.
void FitColumns(QTableWidget& grid) {
    grid.horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    grid.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

QString PeriodDate(const QString& date) {
    return date.mid(0, 4) + "/" + date.mid(4, 2) + "/" + date.mid(6, 2);
}

} // namespace

TSelectionList::TSelectionList(const QString& title, QWidget* list, QWidget* parent)
    : QWidget(parent), buttons_(new QHBoxLayout) {
    auto* head = new QHBoxLayout;
    head->setContentsMargins(4, 2, 2, 0);
    head->setSpacing(2);
    QLabel* caption = NewPlainLabel(title);
    caption->setFont(UiFont(12, true));
    head->addWidget(caption, 1);
    buttons_->setSpacing(1);
    head->addLayout(buttons_);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 2);
    column->setSpacing(2);
    column->addLayout(head);
    column->addWidget(list, 1);
}

QAbstractButton* TSelectionList::AddButton(const char* name, const char* pictures, const QString& hint) {
    auto* button = new TImageBtn(pictures, hint);
    button->setObjectName(name);
    buttons_->addWidget(button);
    return button;
}

TRegisteredStationPanel::TRegisteredStationPanel(TMainContext& context, std::function<TPageKind()> activePage)
    : TSelectionList("よく使う駅", new QListWidget), context_(context), activePage_(std::move(activePage)),
      list_(findChild<QListWidget*>()) {
    list_->setObjectName("StBtnListBox");
    list_->setItemDelegate(new TStripedDelegate(list_));
    list_->setContextMenuPolicy(Qt::CustomContextMenu);
    list_->installEventFilter(this);
    QAbstractButton* edit = AddButton("bbtSettingListBox", "Setting", "編集します");
    delete_ = AddButton("bbtDeleteListBox", "Delete", "削除します");
    deleteAll_ = AddButton("bbtAllDeleteListBox", "AllDelete", "すべて削除します");
    connect(edit, &QAbstractButton::clicked, this, [this] { emit EditRequested(SelectedName()); });
    connect(delete_, &QAbstractButton::clicked, this, [this] { Delete(false); });
    connect(deleteAll_, &QAbstractButton::clicked, this, [this] { Delete(true); });
    connect(list_, &QListWidget::itemDoubleClicked, this, [this] { Choose(TStationSlot::Current); });
    connect(list_, &QWidget::customContextMenuRequested, this, &TRegisteredStationPanel::ShowMenu);
    RefillOn(&context.Stations, &TStationData::RegisteredStationsChanged,
             &TRegisteredStationPanel::FillRegisteredStationList);
    RefillOn(&context.Stations, &TStationData::StationsChanged, &TRegisteredStationPanel::FillRegisteredStationList);
}

void TRegisteredStationPanel::FillRegisteredStationList() {
    filled_ = true;
    norvel::FillRegisteredStationList(*list_, context_.Stations.Database());
    // Without a selection the editor adds a new entry.
    list_->setCurrentItem(nullptr);
    delete_->setEnabled(list_->count() > 0);
    deleteAll_->setEnabled(list_->count() > 0);
}

QString TRegisteredStationPanel::SelectedName() const {
    const QListWidgetItem* item = list_->currentItem();
    return item ? item->text().section(' ', 0, 0) : QString();
}

void TRegisteredStationPanel::Choose(TStationSlot slot) {
    const QString code = context_.Stations.GetStationCode(SelectedName());
    if (!code.isEmpty())
        emit StationChosen(code, slot);
}

bool TRegisteredStationPanel::eventFilter(QObject* watched, QEvent* event) {
    if (watched != list_ || event->type() != QEvent::KeyPress)
        return TSelectionList::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        Choose(TStationSlot::Current);
        return true;
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        if (list_->count() > 0) {
            const int step = key->key() == Qt::Key_PageDown ? kPageStep : -kPageStep;
            list_->setCurrentRow(std::clamp(std::max(list_->currentRow(), 0) + step, 0, list_->count() - 1));
        }
        return true;
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return TSelectionList::eventFilter(watched, event);
    default:
        // Typing does not search the list; shortcuts still reach the window.
        return !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    }
}

void TRegisteredStationPanel::ShowMenu(QPoint position) {
    if (QListWidgetItem* item = list_->itemAt(position))
        list_->setCurrentItem(item);
    QMenu menu(this);
    const bool filled = list_->count() > 0;
    const auto add = [&](const char* name, const QString& caption, TStationSlot slot) {
        QAction* action = menu.addAction(caption, this, [this, slot] { Choose(slot); });
        action->setObjectName(name);
        action->setEnabled(filled);
    };
    if (activePage_() == TPageKind::Transfer) {
        menu.setObjectName("popStationList");
        add("popStListBoard", "乗車駅に設定", TStationSlot::Board);
        add("popStListLeave", "下車駅に設定", TStationSlot::Leave);
        const TStationSlot vias[] = {TStationSlot::Via1, TStationSlot::Via2, TStationSlot::Via3, TStationSlot::Via4};
        for (int via = 0; via < 4; ++via)
            add(qPrintable(QString("popStListVia%1").arg(via + 1)), QString("経由駅%1に設定").arg(via + 1), vias[via]);
    } else if (activePage_() == TPageKind::Timetable) {
        menu.setObjectName("popTimeTableList");
        add("popTimeTable", "時刻表に設定", TStationSlot::Current);
    } else {
        return;
    }
    menu.exec(list_->viewport()->mapToGlobal(position));
}

void TRegisteredStationPanel::Delete(bool all) {
    const QString code = context_.Stations.GetStationCode(SelectedName());
    if (!list_->currentItem() || !Confirmed(all))
        return;
    const bool deleted =
        TellWriteFailure(DeleteRegisteredStations(context_.Stations.Database(), all ? QString() : code),
                         "登録駅データの削除でエラーが発生しました。");
    FillRegisteredStationList();
    if (!deleted)
        CloseWindowOf(*this);
}

TStationSetPanel::TStationSetPanel(TMainContext& context, std::function<QString()> date)
    : TSelectionList("一括指定", new QTableWidget), context_(context), date_(std::move(date)),
      grid_(findChild<QTableWidget*>()) {
    grid_->setObjectName("StationSGrid");
    SetUpGrid(*grid_, {"乗車駅", "下車駅", "経由駅"});
    FitColumns(*grid_);
    grid_->verticalHeader()->setDefaultSectionSize(16);
    grid_->setContextMenuPolicy(Qt::CustomContextMenu);
    grid_->installEventFilter(this);
    QAbstractButton* edit = AddButton("bbtSettingStationS", "Setting", "編集します");
    delete_ = AddButton("bbtDeleteStationS", "Delete", "削除します");
    deleteAll_ = AddButton("bbtAllDeleteStationS", "AllDelete", "削除します");
    connect(edit, &QAbstractButton::clicked, this, &TStationSetPanel::EditRequested);
    connect(delete_, &QAbstractButton::clicked, this, [this] { Delete(false); });
    connect(deleteAll_, &QAbstractButton::clicked, this, [this] { Delete(true); });
    connect(grid_, &QTableWidget::cellDoubleClicked, this, &TStationSetPanel::ApplyStationSet);
    connect(grid_, &QWidget::customContextMenuRequested, this, [this](QPoint position) {
        if (const int row = grid_->rowAt(position.y()); row >= 0)
            grid_->selectRow(row);
        QMenu menu(this);
        menu.setObjectName("popStationSList");
        QAction* apply = menu.addAction("設定する", this, &TStationSetPanel::ApplyStationSet);
        apply->setObjectName("popSetStationEdit");
        apply->setEnabled(!sets_.empty());
        menu.exec(grid_->viewport()->mapToGlobal(position));
    });
    for (auto signal :
         {&TStationData::StationSetsChanged, &TStationData::LandmarksChanged, &TStationData::StationsChanged})
        RefillOn(&context.Stations, signal, &TStationSetPanel::LoadFrequentRoutes);
}

void TStationSetPanel::LoadFrequentRoutes() {
    filled_ = true;
    const auto sets = ListStationSets(context_.Stations.Database(), date_(),
                                      [this](const QString& code) { return context_.Stations.GetStationName(code); });
    sets_ = sets.value_or(std::vector<TStationSetRow>());
    grid_->setRowCount(0);
    for (const TStationSetRow& set : sets_)
        AppendGridRow(*grid_, {set.BoardName, set.LeaveName, set.ViaText()});
    if (!sets_.empty())
        grid_->selectRow(0);
    delete_->setEnabled(!sets_.empty());
    deleteAll_->setEnabled(!sets_.empty());
    if (!sets) {
        ShowMessageDlg("駅指定データの読み込みでエラーが発生しました。", TMsgType::Error);
        CloseWindowOf(*this);
    }
}

bool TStationSetPanel::eventFilter(QObject* watched, QEvent* event) {
    if (watched == grid_ && IsEnter(event)) {
        ApplyStationSet();
        return true;
    }
    return TSelectionList::eventFilter(watched, event);
}

void TStationSetPanel::ApplyStationSet() {
    // An empty grid has no set to apply.
    const int row = grid_->currentRow();
    if (row >= 0 && row < std::ssize(sets_))
        emit SetChosen(sets_[row]);
}

void TStationSetPanel::Delete(bool all) {
    const int row = grid_->currentRow();
    if (deleting_ || sets_.empty() || row < 0 || row >= std::ssize(sets_) || !Confirmed(all))
        return;
    const QScopedValueRollback guard(deleting_, true);
    std::vector<TStationSet> doomed;
    for (const TStationSetRow& set : all ? sets_ : std::vector{sets_[row]})
        doomed.push_back(set.Set);
    const bool deleted = TellWriteFailure(DeleteStationSets(context_.Stations.Database(), doomed),
                                          "駅パレットデータの削除でエラーが発生しました。");
    LoadFrequentRoutes();
    if (!deleted)
        CloseWindowOf(*this);
}

TLandmarkPanel::TLandmarkPanel(TMainContext& context)
    : TSelectionList("ランドマーク", new TGridMV), context_(context), grid_(findChild<TGridMV*>()) {
    grid_->setObjectName("sgdLmList");
    SetUpGrid(*grid_, {"名称", "最寄駅"});
    FitColumns(*grid_);
    grid_->verticalHeader()->setDefaultSectionSize(16);
    grid_->setContextMenuPolicy(Qt::CustomContextMenu);
    grid_->installEventFilter(this);
    edit_ = AddButton("bbtSettingLmList", "Setting", "追加・編集します");
    QAbstractButton* remove = AddButton("bbtDeleteLmList", "Delete", "削除します");
    QAbstractButton* removeAll = AddButton("bbtAllDeleteLmList", "AllDelete", "削除します");
    connect(edit_, &QAbstractButton::clicked, this, &TLandmarkPanel::EditRequested);
    connect(remove, &QAbstractButton::clicked, this, [this] { Delete(false); });
    connect(removeAll, &QAbstractButton::clicked, this, [this] { Delete(true); });
    connect(grid_, &QTableWidget::cellDoubleClicked, this, [this] { Choose(TStationSlot::Current); });
    connect(grid_, &QWidget::customContextMenuRequested, this, [this](QPoint position) {
        if (const int row = grid_->rowAt(position.y()); row >= 0)
            grid_->selectRow(row);
        QMenu menu(this);
        menu.setObjectName("popLandmarkList");
        const auto add = [&](const char* name, const QString& caption, TStationSlot slot) {
            QAction* action = menu.addAction(caption, this, [this, slot] { Choose(slot); });
            action->setObjectName(name);
            action->setEnabled(edit_->isEnabled() && grid_->rowCount() > 0);
        };
        add("popSetBoardEdit", "乗車駅に設定", TStationSlot::Board);
        add("popSetLeaveEdit", "下車駅に設定", TStationSlot::Leave);
        menu.exec(grid_->viewport()->mapToGlobal(position));
    });
    RefillOn(&context.Stations, &TStationData::LandmarksChanged, &TLandmarkPanel::FillLandmarkGrid);
}

void TLandmarkPanel::FillLandmarkGrid() {
    filled_ = true;
    if (norvel::FillLandmarkGrid(*grid_, context_.Stations, context_.Session.CurrentDate(), TLandmarkLayout::Compact) <
        0)
        ShowMessageDlg(kLandmarkReadError, TMsgType::Error);
}

void TLandmarkPanel::ChangeLmlistEnable(bool enabled) {
    grid_->setEnabled(enabled);
}

bool TLandmarkPanel::eventFilter(QObject* watched, QEvent* event) {
    if (watched == grid_ && IsEnter(event)) {
        Choose(TStationSlot::Current);
        return true;
    }
    return TSelectionList::eventFilter(watched, event);
}

void TLandmarkPanel::Choose(TStationSlot slot) {
    const int row = grid_->currentRow();
    if (row < 0 || !grid_->isEnabled())
        return;
    const QString name = GridCell(*grid_, row, 0);
    TLmEntry entry{.Name = name};
    if (!GetLandmark(context_.Stations.Database(), entry))
        return;
    if (entry.StartDate != kLandmarkOpenStart && entry.EndDate != kLandmarkOpenEnd)
        ShowMessageDlg("指定したランドマークは下記の期間使えます。\r\n" + PeriodDate(entry.StartDate) + "～" +
                           PeriodDate(entry.EndDate),
                       TMsgType::Information);
    const QString code = LandmarkIdToCode(GetLandmarkCodeByName(context_.Stations.Database(), name));
    if (!code.isEmpty())
        emit LandmarkChosen(code, slot);
}

void TLandmarkPanel::Delete(bool all) {
    const int row = grid_->currentRow();
    if (row < 0 || !Confirmed(all))
        return;
    const TDatabase& database = context_.Stations.Database();
    if (FindLandmarkCode(database, GridCell(*grid_, row, 0)) == std::nullopt) {
        const bool onlySample =
            ListLandmarks(database, context_.Session.CurrentDate()).value_or(std::vector<TLandmarkRow>()).empty();
        ShowMessageDlg(onlySample ? "サンプルデータは削除できません。\r\n新たにデータを登録していただくと\r\n"
                                    "サンプルデータは削除されます。"
                                  : "ランドマークの削除でエラーが発生しました。",
                       TMsgType::Error);
        return;
    }
    QStringList codes;
    for (int index = all ? grid_->rowCount() - 1 : row; index >= (all ? 0 : row); --index)
        if (const auto code = FindLandmarkCode(database, GridCell(*grid_, index, 0)))
            codes << *code;
    TellWriteFailure(DeleteLandmarks(database, codes), "ランドマークの削除でエラーが発生しました。");
    context_.Stations.StartLandmarkLoader(context_.Session.CurrentDate());
    FillLandmarkGrid();
}

} // namespace norvel
