#include "platform/Error.h"
#include "platform/Files.h"
#include "support/Testing.h"
#include "support/controls/Dialogs.h"
#include "timetables/ui/alarm/MainAlarm.h"
#include "timetables/ui/alarm/MainAlert.h"
#include "timetables/ui/alarm/MediaPanel.h"

#include <QAbstractSpinBox>
#include <QCheckBox>

namespace norvel {
namespace {

using testing::ElementsAre;

QDateTime At(int day, int hour, int minute, int second = 0) {
    return {QDate(2026, 6, day), QTime(hour, minute, second)};
}

TLine Leg(const QString& day, const QString& hour, const QString& minute) {
    TLine leg;
    leg.LineName = "山手線";
    leg.Kind = "各駅停車";
    leg.BoundFor = "品川";
    leg.StationFrom.Ensure().StationName = "東京";
    leg.StationFrom->Date = TDate{"2026", "6", day, {}};
    leg.StationFrom->Time = TTime{{}, hour, minute};
    leg.StationFrom->TimetableLinkInfo.Ensure().Directions.Add({"1", "品川方面"});
    return leg;
}

TEST(AlarmRulesTest, OnlyLaterTrainsOfTheServiceDayCanHaveAnAlarm) {
    const QString notToday = "アラームが設定できるのは本日出発する列車のみです。";
    const std::tuple<QDateTime, TLine, QString> cases[] = {
        {At(10, 1, 30), Leg("10", "2", "10"), "10 02:10"},
        {At(10, 1, 30), Leg("10", "3", "00"), "10 03:00"},
        {At(10, 1, 30), Leg("10", "3", "05"), notToday},
        {At(10, 23, 58), Leg("10", "23", "59"), kAlarmTooLate},
        {At(10, 23, 58), Leg("11", "0", "05"), "11 00:05"},
        {At(10, 23, 58), Leg("10", "24", "05"), "11 00:05"},
        {At(10, 9, 0), Leg("10", "x", "05"), "出発時刻の取得でエラーが発生しました。"},
    };
    for (const auto& [now, leg, expected] : cases) {
        try {
            EXPECT_EQ(AlarmTrainOf(leg, now).Departure.toString("d HH:mm"), expected);
        } catch (const TError& refusal) {
            EXPECT_EQ(refusal.Message(), expected);
        }
    }
    EXPECT_THAT(AlarmTrainOf(Leg("10", "9", "05"), At(10, 8, 0)).TrainInfo,
                ElementsAre("東京駅・山手線　品川方面", "09:05 各駅停車　品川行き"));
    // A bus is no train, nor is its stop a station.
    TLine bus = Leg("10", "9", "05");
    bus.RailKind = kBusRailKind;
    bus.Kind.clear();
    EXPECT_THAT(AlarmTrainOf(bus, At(10, 8, 0)).TrainInfo, ElementsAre("東京・山手線　品川方面", "09:05　品川行き"));
    try {
        AlarmTrainOf(bus, At(9, 8, 0));
        ADD_FAILURE() << "a bus of tomorrow";
    } catch (const TError& refusal) {
        EXPECT_EQ(refusal.Message(), "アラームが設定できるのは本日出発するバスのみです。");
    }
    EXPECT_EQ(MaxAlarmMinutes(At(11, 1, 10), At(10, 23, 50)), 79);
    EXPECT_EQ(CountdownText(120), "お出かけの時間まで、あと2時間です。");
}

class AlarmTest : public testing::Test {
protected:
    AlarmTest() { Sandbox.InstallSuite(); }

    void Open(const QDateTime& departure) {
        Form = std::make_unique<TNorvelMainAlarm>(Sandbox.Folders(), Media, Clock, Alarm);
        Form->SetTrain({departure, {"東京駅", "10:05"}});
        Form->show();
    }
    template <class T = QWidget>
    T* Find(const QString& name) {
        return Form->findChild<T*>(name);
    }
    void SetMinutes(const QString& text) {
        auto* edit = Find<QAbstractSpinBox>("edtMMinutes");
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, text);
        QTest::mouseClick(Find("btnSet"), Qt::LeftButton);
    }

    TSandbox Sandbox;
    TTestClock Clock{At(10, 9, 59, 30)};
    TMedia Media{Sandbox.Folders().Program};
    TAlarmController Alarm{Clock};
    TMessageRecorder Messages;
    std::unique_ptr<TNorvelMainAlarm> Form;
};

TEST_F(AlarmTest, CountsDownByTheClockAndFiresAfterASleep) {
    QSignalSpy countdown(&Alarm, &TAlarmController::Countdown);
    QSignalSpy fired(&Alarm, &TAlarmController::Fired);
    ASSERT_TRUE(Alarm.Arm(At(10, 11, 1)));
    EXPECT_EQ(countdown.last()[0].toString(), "お出かけの時間まで、あと1時間1分です。");
    Clock.Time = At(10, 11, 0, 29);
    ASSERT_TRUE(WaitUntil([&] { return countdown.size() == 2; }));
    EXPECT_EQ(countdown.last()[0].toString(), "お出かけの時間まで、あと1分です。");
    EXPECT_TRUE(fired.isEmpty());
    Clock.Time = At(10, 15, 0);
    ASSERT_TRUE(WaitUntil([&] { return fired.size() == 1; }));
    EXPECT_FALSE(Alarm.IsArmed());
}

TEST_F(AlarmTest, FormRefusesBadMinutesAndThenArms) {
    Open(At(10, 10, 5));
    EXPECT_EQ(Form->Choice().Minutes, 4);
    SetMinutes("x");
    SetMinutes("5");
    Clock.Time = At(10, 10, 0, 10);
    SetMinutes("4");
    EXPECT_THAT(Messages.TakeTexts(), ElementsAre("数値を入力してください。", kAlarmTooLate, kAlarmTooLate));
    EXPECT_FALSE(Alarm.IsArmed());

    Find<QCheckBox>("chkMSound")->click();
    SetMinutes("0");
    EXPECT_THAT(Messages.TakeTexts(), ElementsAre("10時5分にアラームを設定しました。"));
    EXPECT_TRUE(Alarm.IsArmed());
    EXPECT_FALSE(Form->isVisible());

    TNorvelMainAlert alert(Media);
    alert.ShowAlert(Form->TrainInfo(), Form->ArmedChoice());
    EXPECT_TRUE(Form->ArmedChoice().SoundPath.endsWith(".wav"));
    EXPECT_EQ(alert.findChild<TMediaPanel*>()->size(), QSize(240, 180));
    QTest::mouseClick(alert.findChild<TMediaPanel*>(), Qt::LeftButton);
    EXPECT_FALSE(alert.isVisible());
}

TEST_F(AlarmTest, FilesThatCannotBePlayedLeaveTheLists) {
    ASSERT_TRUE(WriteFileBytes(Sandbox.Folders().InProgram("アラートイメージ/a.BMP"), "junk"));
    ASSERT_TRUE(WriteFileBytes(Sandbox.Folders().InProgram("サウンド/a.wav"), "junk"));
    Open(At(10, 12, 0));
    ASSERT_TRUE(WaitUntil([&] { return !Find<TMediaPanel>("pnlMDisplay")->ContentSize().isEmpty(); }));
    EXPECT_EQ(Find<QComboBox>("cbxMAnimation")->findText("a"), -1);
    EXPECT_EQ(Messages.TakeTexts().size(), 1);

    Find<QCheckBox>("chkMSound")->click();
    for (int click = 0; click < 2; ++click)
        QTest::mouseClick(Find("bbtMAudition"), Qt::LeftButton);
    EXPECT_THAT(Messages.TakeTexts(), ElementsAre("再生できないファイルです。"));
    EXPECT_EQ(Find<QComboBox>("cbxMSound")->count(), 3);
}

} // namespace
} // namespace norvel
