#include "mainwindow/timetable/TimetableResultPanel.h"

#include "controls/Theme.h"
#include "controls/buttons/ImageBtn.h"
#include "mainwindow/SearchPage.h"
#include "timetables/ui/DayRadios.h"
#include "timetables/ui/Named.h"
#include "timetables/ui/station/StationTimetableView.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QLabel>

namespace norvel {
namespace {

constexpr TCommandButton kOutputButtons[] = {
    {TCommand::Print, "bbtSPrint", "Print", "結果を印刷"},
    {TCommand::SaveHtml, "bbtSSaveHtml", "HTML", "結果をＨＴＭＬで保存"},
    {TCommand::RunTickboard, "bbtRunTickboard", "Tickboard", "電光掲示板起動"},
    {TCommand::ShowMap, "bbtSMap", "ShowMap", "指定されている駅を地図ソフトで表示します"},
    {TCommand::Weather, "bbtSWeather", "Weather", "指定されている駅の天気を表示します"},
};

} // namespace

TTimetableResultPanel::TTimetableResultPanel(const TTimetableServices& services, TCommandSet& commands)
    : Directions(Named(new QComboBox, "SDirectionCmb")), Days(new TDayRadios("S%1Radio")),
      View(new TStationTimetableView(services, TTimetableOwner::MainPage)) {
    setObjectName("ResultTabSheet");
    auto* outputs = new QHBoxLayout;
    outputs->setSpacing(2);
    AddCommandButtons(*outputs, kOutputButtons, commands);
    outputs->addStretch();

    SetHint(Directions, "方面を指定");
    Directions->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    Directions->setMinimumWidth(180);
    auto* conditions = new QHBoxLayout;
    conditions->setSpacing(8);
    conditions->addWidget(NewPlainLabel("方面"));
    conditions->addWidget(Directions);
    conditions->addWidget(Days);
    conditions->addStretch();

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(4, 4, 4, 4);
    column->setSpacing(6);
    column->addLayout(outputs);
    column->addLayout(conditions);
    column->addWidget(View, 1);
    SetFocusZone(Directions, TFocusZone::ResultOptions);
    SetFocusZone(Days, TFocusZone::ResultOptions);
    SetFocusZone(View, TFocusZone::ResultDetail);
}

} // namespace norvel
