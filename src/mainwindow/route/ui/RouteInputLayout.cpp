#include "controls/Theme.h"
#include "controls/buttons/ImageBtn.h"
#include "mainwindow/MainContext.h"
#include "mainwindow/SearchButton.h"
#include "mainwindow/route/ui/RouteInputControls.h"
#include "mainwindow/route/ui/RouteInputPanel.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QRadioButton>

namespace norvel {
namespace {

constexpr int kEndHeight = 24;
constexpr int kInputHeight = 22;
constexpr int kViaHeight = 21;

template <class TWidget>
TWidget* Named(const char* name, TWidget* widget) {
    widget->setObjectName(name);
    return widget;
}

QLabel* NewCaption(const QString& text, QWidget* input) {
    QLabel* label = NewPlainLabel(text);
    label->setFont(UiFont(12, true));
    SetTextColor(label, kDeepAccentColor);
    input->setAccessibleName(text);
    return label;
}

/// The first widget takes the room that the second leaves.
QLayout* NewRow(QWidget* wide, QWidget* narrow) {
    auto* row = new QHBoxLayout;
    row->addWidget(wide, 1);
    row->addWidget(narrow);
    return row;
}

} // namespace

void TRouteInputPanel::CreateControls() {
    CreateStationInputs();
    swap_ = Named("TSwapBitBtn", new TImageBtn("Swap", "乗車駅と下車駅を入れ替えます"));
    clear_ = Named("bbtClear", new TImageBtn("Clear", "指定されている駅をクリアします"));
    now_ = Named("bbtNow", new TImageBtn("Now", {}));

    date_ = Named("TDatePicker", new QDateEdit);
    date_->setDisplayFormat("yyyy/MM/dd");
    date_->setMinimumDate(QDate(2002, 1, 1));
    date_->setCalendarPopup(true);
    date_->setAccessibleName("日付");
    date_->setFixedHeight(kInputHeight);
    time_ = Named("TTimePicker", new TCarryingTimeEdit);
    time_->setAccessibleName("時刻");
    time_->setFixedHeight(kInputHeight);

    timeKinds_ = new QButtonGroup(this);
    const auto addTimeKind = [this](TTimeKind kind, const char* name, const QString& caption) {
        auto* radio = Named(name, new QRadioButton(caption));
        radio->setFocusPolicy(Qt::ClickFocus);
        timeKinds_->addButton(radio, static_cast<int>(kind));
    };
    addTimeKind(TTimeKind::Departure, "TDepartureRadioButton", "出発");
    addTimeKind(TTimeKind::Arrival, "TArrivalRadioButton", "到着");
    addTimeKind(TTimeKind::LastTrain, "rdoLastTrain", "終電");

    search_ = Named("TSearchBitBtn", new TSearchButton);
    absoluteTransfer_ = Named("chkTAbsoluteTransfer", new QCheckBox("経由駅で乗り換える"));
}

void TRouteInputPanel::CreateStationInputs() {
    constexpr std::array kNames = {"TBoardEdit", "TLeaveEdit", "TViaEdit", "edtTVia2", "edtTVia3", "edtTVia4"};
    for (int index = 0; index < kFieldCount; ++index) {
        edits_[index] = Named(kNames[index], new TRouteStationEdit(context_.Stations));
        edits_[index]->SetTabFinishes(true);
        edits_[index]->setFixedHeight(kViaHeight);
    }
    for (TRouteField end : {TRouteField::Board, TRouteField::Leave}) {
        Edit(end).OfferLandmarks([this] { return date_->date().toString("yyyyMMdd"); });
        Edit(end).setFont(UiFont(14));
        Edit(end).setFixedHeight(kEndHeight);
    }
}

void TRouteInputPanel::ArrangeControls() {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(7, 3, 7, 3);
    column->setSpacing(2);
    column->addLayout(NewRow(NewCaption("乗車駅", edits_[0]), clear_));
    column->addWidget(edits_[0]);
    column->addLayout(NewRow(NewCaption("下車駅", edits_[1]), swap_));
    column->addWidget(edits_[1]);
    column->addSpacing(4);
    column->addWidget(date_);
    column->addLayout(NewRow(time_, now_));
    auto* kinds = new QHBoxLayout;
    for (QAbstractButton* radio : timeKinds_->buttons())
        kinds->addWidget(radio);
    column->addLayout(kinds);
    column->addSpacing(2);
    column->addWidget(search_);
    column->addSpacing(4);
    column->addLayout(NewViaRows());
    column->addWidget(absoluteTransfer_, 0, Qt::AlignRight);
    column->addStretch();

    const QWidgetList order{edits_[0], edits_[1],         date_, time_, now_, search_, edits_[2], edits_[3], edits_[4],
                            edits_[5], absoluteTransfer_, swap_, clear_};
    for (qsizetype index = 1; index < order.size(); ++index)
        setTabOrder(order[index - 1], order[index]);
}

QLayout* TRouteInputPanel::NewViaRows() {
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(8);
    grid->addWidget(NewCaption("経由駅", &Edit(TRouteField::Via1)), 0, 0);
    for (int via = 0; via < kMaxVias; ++via) {
        TStationEdit* edit = edits_[static_cast<int>(TRouteField::Via1) + via];
        edit->setAccessibleName("経由駅" + QString::number(via + 1));
        grid->addWidget(edit, via, 1);
    }
    return grid;
}

} // namespace norvel
