#include "mainwindow/route/ui/ConditionPanel.h"

#include "controls/Theme.h"
#include "mainwindow/MainContext.h"
#include "stations/ui/Fillers.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QLabel>

namespace norvel {
namespace {

constexpr int kListHeight = 22;

} // namespace

TConditionPanel::TConditionPanel(TMainContext& context, QWidget* parent) : QWidget(parent), context_(context) {
    setObjectName("pnlTConditionGroup");
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins({});
    column->setSpacing(1);
    priority_ = AddList("TPriorityComboBox", "検索優先", {"時間", "料金", "乗り換え回数"});
    air_ = AddList("TAirComboBox", "航空機優先");
    express_ = AddList("TExpressComboBox", "100km以内の有料特急", {"利用しない", "利用する"});
    waiting_ = AddList("TWaitingComboBox", "乗り換え待ち時間", {"せかせか", "ふつう", "ゆっくり", "もっとゆっくり"});
    presets_ = AddList("TSearchOptionComboBox", "オプション検索");
    LoadAirlines();
    FillOptionSearchCombo({});

    for (QComboBox* list : {priority_, air_, express_, waiting_})
        connect(list, &QComboBox::currentIndexChanged, this, &TConditionPanel::StoreConditions);
    connect(presets_, &QComboBox::activated, this, &TConditionPanel::TakePreset);
    connect(&context.Settings, &TSettingsStore::Changed, this, &TConditionPanel::FollowSettings);
    connect(&context.Stations, &TStationData::ShippedDataReloaded, this, &TConditionPanel::LoadAirlines);
}

QComboBox* TConditionPanel::AddList(const char* name, const QString& caption, const QStringList& items) {
    QLabel* label = NewPlainLabel(caption);
    label->setFont(UiFont(11));
    label->setContentsMargins(1, 3, 0, 1);
    SetTextColor(label, kMutedTextColor);
    auto* list = new QComboBox;
    list->setObjectName(name);
    list->setAccessibleName(caption);
    list->setFixedHeight(kListHeight);
    list->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    list->addItems(items);
    layout()->addWidget(label);
    layout()->addWidget(list);
    return list;
}

QString TConditionPanel::Airline() const {
    return air_->currentData().toString();
}

void TConditionPanel::FillOptionSearchCombo(const TChoices& presets) {
    TChoices items{{{}, "選択してください"}};
    items.insert(items.end(), presets.begin(), presets.end());
    FillChoices(*presets_, items);
    presets_->setEnabled(!presets.empty());
}

void TConditionPanel::LoadAirlines() {
    FillAirlineCombo(*air_, context_.Stations.Database());
    FollowSettings();
}

void TConditionPanel::FollowSettings() {
    const auto select = [](QComboBox* list, int index) {
        const QSignalBlocker silence(list);
        list->setCurrentIndex(index >= 0 && index < list->count() ? index : 0);
    };
    const TSettings& settings = context_.Settings.Get();
    select(priority_, settings.Priority);
    select(air_, air_->findData(settings.Air));
    select(express_, settings.Express);
    select(waiting_, settings.Transfer);
    priority_->setEnabled(settings.Mode != TTimeKind::LastTrain);
}

void TConditionPanel::StoreConditions() {
    context_.Settings.Update([this](TSettings& settings) {
        settings.Priority = priority_->currentIndex();
        settings.Air = Airline();
        settings.Express = express_->currentIndex();
        settings.Transfer = waiting_->currentIndex();
    });
    emit ConditionChosen();
}

void TConditionPanel::TakePreset(int index) {
    if (index == 0)
        return;
    emit PresetChosen(presets_->itemData(index).toString());
    presets_->setCurrentIndex(0);
}

} // namespace norvel
