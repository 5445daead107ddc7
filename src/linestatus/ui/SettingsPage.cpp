#include "linestatus/ui/SettingsPage.h"

#include "controls/MessageDialog.h"
#include "controls/Theme.h"
#include "foundation/text/Numbers.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QSlider>

namespace norvel {
namespace {

constexpr int kShortestMinutes = 10;
constexpr int kLongestMinutes = 60;
constexpr int kDefaultMinutes = 35;
constexpr char kIntervalKey[] = "InterVal";
constexpr char kBalloonKey[] = "DIBalloon";
constexpr char kCloseHidesKey[] = "DICAsMin";

const char* Flag(bool set) {
    return set ? "1" : "0";
}

} // namespace

TStatusSettingsPage::TStatusSettingsPage(const TFolders& folders)
    : areas_(ReadStatusAreas(TDatabase(folders.UserData))), areaList_(new QListWidget),
      interval_(new QSlider(Qt::Horizontal)), noBalloon_(new QCheckBox("バルーン通知をしない")),
      closeHides_(new QCheckBox("×ボタンで最小化")) {
    setObjectName("SetInfoTabSheet");
    noBalloon_->setObjectName("chkDIBalloon");
    closeHides_->setObjectName("chkCAsMin");

    auto* switches = new QVBoxLayout;
    switches->addStretch();
    switches->addWidget(noBalloon_);
    switches->addWidget(closeHides_);
    auto* bottom = new QHBoxLayout;
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(MakeAreaGroup(), 1);
    layout->addLayout(bottom);
    bottom->addWidget(MakeIntervalGroup(), 1);
    bottom->addLayout(switches);

    LoadStatusSettings(folders);
    connect(areaList_, &QListWidget::itemChanged, this, &TStatusSettingsPage::AreasChanged);
    connect(interval_, &QSlider::valueChanged, this, &TStatusSettingsPage::IntervalChanged);
}

QWidget* TStatusSettingsPage::MakeAreaGroup() {
    areaList_->setObjectName("InfoCheckListBox");
    areaList_->setFont(FixedFont());
    areaList_->setMinimumHeight(40);
    auto* group = new QGroupBox("チェックする運行情報を選択してください");
    (new QVBoxLayout(group))->addWidget(areaList_);
    return group;
}

QWidget* TStatusSettingsPage::MakeIntervalGroup() {
    interval_->setObjectName("InfoTrackBar");
    interval_->setAccessibleName("チェックする間隔");
    interval_->setRange(kShortestMinutes, kLongestMinutes);
    interval_->setTickPosition(QSlider::TicksBelow);
    interval_->setTickInterval(10);
    auto* scale = new QHBoxLayout;
    scale->addWidget(NewPlainLabel("10分"));
    scale->addStretch(3);
    scale->addWidget(NewPlainLabel("30分"));
    scale->addStretch(5);
    scale->addWidget(NewPlainLabel("60分"));
    auto* group = new QGroupBox("チェックする間隔");
    auto* layout = new QVBoxLayout(group);
    layout->setSpacing(0);
    layout->addWidget(interval_);
    layout->addLayout(scale);
    return group;
}

void TStatusSettingsPage::LoadStatusSettings(const TFolders& folders) {
    interval_->setValue(ParseIntOr(ReadSetting(folders, kIntervalKey), kDefaultMinutes));
    noBalloon_->setChecked(ReadSetting(folders, kBalloonKey) == "0");
    closeHides_->setChecked(ReadSetting(folders, kCloseHidesKey) != "0");
    if (ReadSetting(folders, "SYUTOKEN").isEmpty())
        TellWriteFailure(EnableAllAreas(folders));
    for (const TStatusAreaRow& area : areas_) {
        auto* item = new QListWidgetItem(area.Name, areaList_);
        item->setCheckState(ReadSetting(folders, area.Key) == "1" ? Qt::Checked : Qt::Unchecked);
    }
}

bool TStatusSettingsPage::IsChecked(size_t area) const {
    return areaList_->item(static_cast<int>(area))->checkState() == Qt::Checked;
}

TStatusAreas TStatusSettingsPage::CheckedAreas() const {
    TStatusAreas checked;
    for (size_t area = 0; area < areas_.size(); ++area) {
        if (IsChecked(area))
            checked.push_back(areas_[area]);
    }
    return checked;
}

std::chrono::minutes TStatusSettingsPage::Interval() const {
    return std::chrono::minutes(interval_->value());
}

bool TStatusSettingsPage::BalloonsOn() const {
    return !noBalloon_->isChecked();
}

bool TStatusSettingsPage::CloseHides() const {
    return closeHides_->isChecked();
}

TSettingValues TStatusSettingsPage::Values() const {
    TSettingValues values{{kIntervalKey, QString::number(interval_->value())},
                          {kBalloonKey, Flag(BalloonsOn())},
                          {kCloseHidesKey, Flag(CloseHides())}};
    for (size_t area = 0; area < areas_.size(); ++area)
        values.emplace_back(areas_[area].Key, Flag(IsChecked(area)));
    return values;
}

} // namespace norvel
