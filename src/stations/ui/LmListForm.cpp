#include "stations/ui/LmListForm.h"

#include "controls/MessageDialog.h"
#include "controls/Theme.h"
#include "controls/lists/Grid.h"
#include "controls/lists/GridSort.h"
#include "stations/LandmarkTexts.h"
#include "stations/queries/LandmarkQueries.h"
#include "stations/ui/Fillers.h"
#include "stations/ui/LandmarkForm.h"

#include <QBoxLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QPushButton>
#include <QToolButton>

namespace norvel {
namespace {

constexpr int kNumberColumn = 0;
constexpr int kNameColumn = 1;

QToolButton* NewArrow(const char* name, Qt::ArrowType arrow, const QString& hint) {
    auto* button = new QToolButton;
    button->setObjectName(name);
    button->setArrowType(arrow);
    button->setToolTip(hint);
    return button;
}

} // namespace

TLmListForm::TLmListForm(TStationData& data, TfrmLandmark& editor, QWidget* parent)
    : QDialog(parent), data_(data), editor_(editor), grid_(new TGridMV), up_(NewArrow("sbtLmUp", Qt::UpArrow, "上へ")),
      down_(NewArrow("sbtLmDown", Qt::DownArrow, "下へ")), revise_(new QPushButton("修正")) {
    setObjectName("LmListForm");
    setWindowTitle("ランドマーク");
    editor_.setParent(this, editor_.windowFlags());

    grid_->setObjectName("sgdLmList");
    SetUpGrid(*grid_, {"No.", "名称", "最寄駅"});
    grid_->setColumnWidth(0, 40);
    grid_->setColumnWidth(1, 150);
    grid_->SetRowDragging(true);
    grid_->horizontalHeader()->setSectionsClickable(true);
    revise_->setObjectName("btnLmRevision");
    auto* add = new QPushButton("新規追加");
    add->setObjectName("btnLmAdd");
    for (QPushButton* button : {add, revise_})
        button->setAutoDefault(false);
    auto* help = new QToolButton;
    help->setObjectName("sbtLmHelp");
    help->setText("？");
    help->setToolTip("ヘルプ");

    auto* explanation = NewPlainLabel("登録したランドマーク(駅)を乗下車駅に設定できます。");
    explanation->setObjectName("lblLmExplanation");
    auto* top = new QHBoxLayout;
    top->addWidget(explanation, 1);
    top->addWidget(help);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(add);
    buttons->addStretch();
    auto* order = NewPlainLabel("順番変更");
    order->setObjectName("lblJunban");
    buttons->addWidget(order);
    buttons->addWidget(up_);
    buttons->addWidget(down_);
    buttons->addSpacing(12);
    buttons->addWidget(revise_);
    auto* group = new QGroupBox("ランドマーク登録データ");
    group->setObjectName("gbxLandmark");
    auto* inside = new QVBoxLayout(group);
    inside->addLayout(buttons);
    inside->addWidget(grid_, 1);
    auto* column = new QVBoxLayout(this);
    column->addLayout(top);
    column->addWidget(group, 1);
    resize(581, 449);

    connect(add, &QPushButton::clicked, this, [this] { OpenEditor(false); });
    connect(revise_, &QPushButton::clicked, this, [this] { OpenEditor(true); });
    connect(grid_, &QTableWidget::cellDoubleClicked, this, [this] { OpenEditor(true); });
    connect(up_, &QToolButton::clicked, this, [this] { SwapWithRow(-1); });
    connect(down_, &QToolButton::clicked, this, [this] { SwapWithRow(1); });
    connect(grid_->horizontalHeader(), &QHeaderView::sectionClicked, this, &TLmListForm::HeaderClicked);
    connect(grid_, &TGridMV::RowDragged, this, &TLmListForm::Dragged);
    connect(grid_, &TGridMV::OnRowMoved, this, [this] {
        Renumber();
        orderChanged_ = true;
    });
    connect(help, &QToolButton::clicked, this, [this] {
        if (OpenHelp)
            OpenHelp("help-landmark.cgi");
    });
}

void TLmListForm::SetDate(const QString& date) {
    date_ = date;
    editor_.SetDate(date);
}

void TLmListForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    orderChanged_ = false;
    FillGrid();
    findChild<QPushButton*>("btnLmAdd")->setFocus();
}

void TLmListForm::FillGrid() {
    const int count = FillLandmarkGrid(*grid_, data_, date_, TLandmarkLayout::Numbered);
    if (count < 0)
        ShowMessageDlg(kLandmarkReadError, TMsgType::Error);
    ClearSortMarks();
    const bool rows = grid_->rowCount() > 0 && !GridCell(*grid_, 0, kNumberColumn).isEmpty();
    SetRowButtonsEnabled(rows);
    if (rows)
        grid_->selectRow(0);
}

void TLmListForm::ClearSortMarks() {
    ClearGridSortMarks(*grid_);
    directions_ = QStringList(grid_->columnCount(), "D");
    sortColumn_ = kNumberColumn;
}

void TLmListForm::SetRowButtonsEnabled(bool enabled) {
    for (QWidget* button : {static_cast<QWidget*>(up_), static_cast<QWidget*>(down_), static_cast<QWidget*>(revise_)})
        button->setEnabled(enabled);
}

void TLmListForm::done(int result) {
    if (std::exchange(orderChanged_, false))
        SaveOrder();
    QDialog::done(result);
}

void TLmListForm::SaveOrder() {
    for (int row = 0; row < grid_->rowCount(); ++row) {
        UpdateLandmarkColumns(data_.Database(), {.Order = GridCell(*grid_, row, kNumberColumn)},
                              GridCell(*grid_, row, kNameColumn));
    }
    data_.StartLandmarkLoader(date_);
}

void TLmListForm::Renumber() {
    const bool descending = directions_.value(kNumberColumn) == "D";
    const int rows = grid_->rowCount();
    for (int row = 0; row < rows; ++row)
        SetGridCell(*grid_, row, kNumberColumn, QString::number(descending ? rows - row : row + 1));
}

void TLmListForm::SwapWithRow(int offset) {
    const int row = grid_->currentRow();
    const int other = row + offset;
    if (row < 0 || other < 0 || other >= grid_->rowCount())
        return;
    for (int column = kNameColumn; column < grid_->columnCount(); ++column) {
        QTableWidgetItem* mine = grid_->takeItem(row, column);
        QTableWidgetItem* theirs = grid_->takeItem(other, column);
        grid_->setItem(row, column, theirs);
        grid_->setItem(other, column, mine);
    }
    grid_->selectRow(other);
    orderChanged_ = true;
}

void TLmListForm::HeaderClicked(int column) {
    const QString number = GridCell(*grid_, grid_->currentRow(), kNumberColumn);
    ToggleGridSortMark(*grid_, column, directions_,
                       column == kNumberColumn ? TSortKind::LengthThenText : TSortKind::IgnoreCase);
    sortColumn_ = column;
    for (int row = 0; row < grid_->rowCount(); ++row) {
        if (GridCell(*grid_, row, kNumberColumn) == number)
            grid_->selectRow(row);
    }
}

void TLmListForm::Dragged(int from, int to) {
    if (sortColumn_ != kNumberColumn) {
        ShowMessageDlg("No.順で並んでいないと移動できません。", TMsgType::Error);
        return;
    }
    grid_->RowMoved(from, to);
}

void TLmListForm::OpenEditor(bool forSelected) {
    if (std::exchange(orderChanged_, false))
        SaveOrder();
    const int row = grid_->currentRow();
    if (forSelected && row < 0)
        return;
    if (forSelected)
        editor_.OpenLandmark(GridCell(*grid_, row, kNameColumn));
    else
        editor_.OpenNew();
    if (editor_.exec() == QDialog::Accepted)
        FillGrid();
}

} // namespace norvel
