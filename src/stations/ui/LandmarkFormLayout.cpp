#include "controls/MinutesEdit.h"
#include "controls/Theme.h"
#include "stations/ui/LandmarkForm.h"
#include "stations/ui/LandmarkMapPane.h"
#include "stations/ui/RegisteredStationMenu.h"
#include "stations/ui/StationEdit.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

namespace norvel {
namespace {

QLineEdit* NewField(const QString& name, int maxLength, int width = 0) {
    auto* field = new QLineEdit;
    field->setObjectName(name);
    field->setMaxLength(maxLength);
    if (width > 0)
        field->setFixedWidth(width);
    return field;
}

QLabel* NewLabel(const char* name, const QString& text) {
    QLabel* label = NewPlainLabel(text);
    label->setObjectName(name);
    return label;
}

} // namespace

void TfrmLandmark::CreateControls() {
    name_ = NewField("edtLmName", 60);
    reading_ = NewField("edtLmRead", 80);
    help_ = new QToolButton;
    help_->setObjectName("sbtLmHelp");
    help_->setText("？");
    help_->setToolTip("ヘルプ");
    help_->setFocusPolicy(Qt::NoFocus);
    save_ = new QPushButton;
    save_->setObjectName("btnLmRegistration");
    save_->setAutoDefault(false);
    periodCaption_ = NewLabel("Label1", "ランドマーク有効期間");
    period_ = NewLabel("Label2", {});

    auto* names = new QGridLayout;
    names->addWidget(NewLabel("lblLmName", "名　　称"), 0, 0);
    names->addWidget(name_, 0, 1);
    names->addWidget(help_, 0, 2);
    names->addWidget(NewLabel("lblLmRead", "よみ(ひらがな)"), 1, 0);
    names->addWidget(reading_, 1, 1, 1, 2);
    names->setColumnStretch(1, 1);

    auto* period = new QHBoxLayout;
    period->addWidget(periodCaption_);
    period->addWidget(period_);
    period->addStretch();
    period->addWidget(save_);

    auto* inputs = new QVBoxLayout;
    inputs->addLayout(names);
    inputs->addWidget(NewStationGroup());
    inputs->addWidget(NewPositionGroup());
    inputs->addStretch();
    inputs->addLayout(period);

    map_->setObjectName("pnlMap");
    auto* halves = new QHBoxLayout(this);
    halves->addLayout(inputs, 0);
    halves->addWidget(map_, 1);
}

QWidget* TfrmLandmark::NewStationGroup() {
    auto* group = new QGroupBox("最寄り駅");
    group->setObjectName("gbxLmStation");
    auto* grid = new QGridLayout(group);
    grid->setHorizontalSpacing(4);
    const QString suffixes[] = {"", "2", "3"};
    for (int row = 0; row < kRows; ++row) {
        const QString number = QString::number(row + 1);
        TStationRow& line = rows_[row];
        line.Station = new TStationEdit(data_);
        line.Station->setObjectName("edtLmStation" + suffixes[row]);
        line.Station->setMaxLength(50);
        line.Station->setAttribute(Qt::WA_InputMethodEnabled, false);
        line.Registered = NewRegisteredStationButton("sbtLmStation" + suffixes[row]);
        line.Means = new QComboBox;
        line.Means->setObjectName("cbxRailKind" + number);
        line.Minutes = new TMinutesEdit;
        line.Minutes->setObjectName("edtLmMinutes" + number);
        line.Minutes->SetRange(0, 120);
        line.Minutes->setAlignment(Qt::AlignRight);
        line.Minutes->setFixedWidth(56);
        line.Charge = NewField("edtLmCharge" + number, 6, 64);
        line.Charge->setAlignment(Qt::AlignRight);

        const int top = row * 2;
        grid->addWidget(NewLabel(qPrintable("lblLmStation" + number), QStringList{"１：", "２：", "３："}[row]), top,
                        0);
        auto* station = new QHBoxLayout;
        station->setSpacing(2);
        station->addWidget(line.Station, 1);
        station->addWidget(line.Registered);
        station->addWidget(NewPlainLabel("まで"));
        grid->addLayout(station, top, 1);
        auto* way = new QHBoxLayout;
        way->setSpacing(4);
        way->addWidget(line.Means, 1);
        way->addWidget(NewPlainLabel("で"));
        way->addWidget(line.Minutes);
        way->addWidget(NewPlainLabel("分"));
        way->addWidget(NewPlainLabel("料金"));
        way->addWidget(line.Charge);
        way->addWidget(NewPlainLabel("円"));
        grid->addLayout(way, top + 1, 1);
    }
    grid->setColumnStretch(1, 1);
    return group;
}

QWidget* TfrmLandmark::NewPositionGroup() {
    auto* group = new QGroupBox("位置情報");
    group->setObjectName("gbxLmPlaceInfo");
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(3);
    const QString units[] = {"度", "分", "秒", ""};
    const auto addRow = [&](int row, const QString& caption, const QString& prefix, std::array<QLineEdit*, 4>& fields) {
        grid->addWidget(NewPlainLabel(caption), row, 0);
        for (int part = 0; part < 4; ++part) {
            fields[part] = NewField(prefix + QString::number(part + 1), 50, 44);
            fields[part]->setAlignment(Qt::AlignRight);
            fields[part]->setAttribute(Qt::WA_InputMethodEnabled, false);
            grid->addWidget(fields[part], row, 1 + part * 2);
            grid->addWidget(NewPlainLabel(part == 2 ? "." : units[part]), row, 2 + part * 2);
        }
    };
    addRow(0, "経度", "edtLmLongitude", longitude_);
    addRow(1, "緯度", "edtLmLatitude", latitude_);
    // Seconds and hundredths read as one number with a point between them.
    grid->addWidget(NewPlainLabel("秒"), 0, 9);
    grid->addWidget(NewPlainLabel("秒"), 1, 9);
    grid->setColumnStretch(10, 1);

    clipboard_ = new QPushButton("クリップボードから");
    clipboard_->setObjectName("btnLmClipBord");
    loadMap_ = new QPushButton("地図更新");
    loadMap_->setObjectName("btnLoadMap");
    for (QPushButton* button : {clipboard_, loadMap_})
        button->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(clipboard_);
    buttons->addWidget(loadMap_);
    buttons->addStretch();
    auto* notes = new QVBoxLayout;
    notes->addWidget(NewPlainLabel("※緯度経度を入力すると地図ソフト連携時に位置が表示できます。"));
    notes->addWidget(NewPlainLabel("未入力の場合おおよその位置は自動計算されます。"));
    auto* column = new QVBoxLayout(group);
    column->addLayout(grid);
    column->addLayout(buttons);
    column->addLayout(notes);
    return group;
}

} // namespace norvel
