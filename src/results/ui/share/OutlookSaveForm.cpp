#include "results/ui/share/OutlookSaveForm.h"

#include "controls/MessageDialog.h"
#include "controls/MinutesEdit.h"
#include "controls/Theme.h"
#include "platform/Clock.h"
#include "results/ui/Memo.h"
#include "results/ui/NewControl.h"
#include "results/ui/share/RegisteredStationList.h"
#include "stations/StationData.h"
#include "stations/ui/StationEdit.h"

#include <QCheckBox>
#include <QDateTimeEdit>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QRadioButton>

namespace norvel {
namespace {

constexpr int kMaxAlarmMinutes = 999;

/// The controls side by side; a null one is free room. Radio buttons in a row exclude each other.
QWidget* NewRow(std::initializer_list<QWidget*> controls) {
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins({});
    for (QWidget* control : controls) {
        if (control)
            layout->addWidget(control);
        else
            layout->addStretch();
    }
    return row;
}

QString FailureText(TOutlookSave::TResult result) {
    switch (result) {
    case TOutlookSave::TResult::NoCalendarProgram:
        return "Outlookがインストールされておりません。";
    case TOutlookSave::TResult::NoFolder:
        return "予定表への接続に失敗しました。";
    default:
        return "予定表書き込み処理でエラーが発生しました。";
    }
}

} // namespace

TOutlookSaveForm::TOutlookSaveForm(TResultContext context, const TOpener& opener, QWidget* parent)
    : QDialog(parent), context_(std::move(context)), opener_(opener),
      registered_(new TRegisteredStationList(context_.Stations.Database(), this)) {
    setObjectName("OutlookSaveForm");
    setWindowTitle("予定表登録");
    setMinimumSize(420, 480);
    resize(580, 580);

    auto* column = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    column->addLayout(form);
    form->setLabelAlignment(Qt::AlignRight);
    from_ = AddStationRow(*form, "駅選択   発駅：", "From");
    to_ = AddStationRow(*form, "着駅：", "To");
    AddTextRows(*form);
    AddTimeRows(*form);
    AddAlarmRow(*form);
    AddPriorityRow(*form);
    column->addLayout(NewButtonRow());
}

TStationEdit* TOutlookSaveForm::AddStationRow(QFormLayout& form, const QString& caption, const QString& suffix) {
    auto* input = NewControl<TStationEdit>("edtStation" + suffix, context_.Stations);
    auto* button = NewControl<QPushButton>("bbtStationlist" + suffix, "▼");
    SetHint(button, "利用駅一覧");
    button->setFixedWidth(26);
    button->setFocusPolicy(Qt::NoFocus);
    form.addRow(caption, NewRow({input, button}));

    input->OfferLandmarks([this] { return searchDate_; });
    connect(input, &QLineEdit::textChanged, this, &TOutlookSaveForm::UpdateLocationText);
    connect(input, &TStationEdit::Finished, this, [this] { focusNextChild(); });
    connect(input, &TStationEdit::RegisteredStationsRequested, this, [=, this] { registered_->Open(input, button); });
    connect(button, &QPushButton::clicked, this, [=, this] { registered_->Toggle(input, button); });
    return input;
}

void TOutlookSaveForm::AddTextRows(QFormLayout& form) {
    form.addRow("場所：", location_ = NewControl<QLineEdit>("edtLocationText"));
    form.addRow("件名：", subject_ = NewControl<QLineEdit>("edtsub"));
    form.addRow("本文：", body_ = new TMemo("memBody"));
    body_->setReadOnly(false);
    body_->setAcceptRichText(false);
    body_->setTabChangesFocus(true);
}

TOutlookSaveForm::TMomentInput TOutlookSaveForm::AddMomentRow(QFormLayout& form, const QString& caption,
                                                              const QString& suffix, QWidget* extra) {
    const TMomentInput input{NewControl<QDateEdit>("dat" + suffix, JapanNow().date()),
                             NewControl<QTimeEdit>("tim" + suffix)};
    input.Date->setDisplayFormat("yy/MM/dd");
    input.Date->setCalendarPopup(true);
    SetHint(input.Date, "年月日指定");
    input.Time->setDisplayFormat("HH:mm");
    SetHint(input.Time, "時間指定");
    form.addRow(caption, NewRow({input.Date, input.Time, nullptr, extra}));
    return input;
}

void TOutlookSaveForm::AddTimeRows(QFormLayout& form) {
    auto* clearBody = NewControl<QPushButton>("btnBodyClear", "本文のクリア");
    connect(clearBody, &QPushButton::clicked, body_, &QTextEdit::clear);
    start_ = AddMomentRow(form, "経路の発日時：", "Start", clearBody);
    end_ = AddMomentRow(form, "経路の着日時：", "End", nullptr);
    form.addRow("終日：", allDay_ = NewControl<QCheckBox>("chkAllDay", "全日"));
    connect(allDay_, &QCheckBox::toggled, start_.Time, &QWidget::setHidden);
    connect(allDay_, &QCheckBox::toggled, end_.Time, &QWidget::setHidden);
}

void TOutlookSaveForm::AddAlarmRow(QFormLayout& form) {
    auto* noAlarm = NewControl<QRadioButton>("rdoNoAlarm", "使用しない");
    alarm_ = NewControl<QRadioButton>("rdoYesAlarm", "使用する");
    form.addRow("アラーム：", NewRow({noAlarm, alarm_, nullptr}));
    noAlarm->setChecked(true);

    minutes_ = NewControl<TMinutesEdit>("edtMinutes");
    minutes_->SetRange(0, kMaxAlarmMinutes);
    minutes_->SetValue(0);
    QWidget* time = NewRow({new QLabel("予定の"), minutes_, new QLabel("分前にアラームを鳴らす"), nullptr});
    time->setObjectName("gpbAlarmTime");
    time->setEnabled(false);
    form.addRow(QString(), time);
    connect(alarm_, &QRadioButton::toggled, time, &QWidget::setEnabled);
}

void TOutlookSaveForm::AddPriorityRow(QFormLayout& form) {
    high_ = NewControl<QRadioButton>("rdoPriorityHigh", "高い");
    auto* normal = NewControl<QRadioButton>("rdoPriorityNormal", "普通");
    low_ = NewControl<QRadioButton>("rdoPriorityLow", "低い");
    form.addRow("優先度：", NewRow({high_, normal, low_, nullptr}));
    normal->setChecked(true);
}

QLayout* TOutlookSaveForm::NewButtonRow() {
    auto* save = NewControl<QPushButton>("btnSave", "予定登録");
    auto* closeButton = NewControl<QPushButton>("btnclose", "閉じる");
    connect(save, &QPushButton::clicked, this, &TOutlookSaveForm::Save);
    connect(closeButton, &QPushButton::clicked, this, &QDialog::reject);
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(save);
    row->addWidget(closeButton);
    return row;
}

void TOutlookSaveForm::FillFromRoute(const TAppointmentRoute& route) {
    searchDate_ = route.SearchDate;
    from_->setText(route.StartName);
    to_->setText(route.GoalName);
    UpdateLocationText();
    subject_->setText("Norvelタルヴォ経路検索結果：");
    for (const auto& [input, moment] : {std::pair(start_, route.Start), std::pair(end_, route.End)}) {
        if (moment.isValid()) {
            input.Date->setDate(moment.date());
            input.Time->setTime(moment.time());
        }
    }
    if (!route.Body.isEmpty())
        body_->SetText(route.Body);
    from_->setFocus();
}

void TOutlookSaveForm::UpdateLocationText() {
    const auto part = [](const char* label, const QString& name) { return name.isEmpty() ? name : label + name + ' '; };
    location_->setText(part("発駅：", from_->text()) + part("着駅：", to_->text()));
}

TOutlookSave TOutlookSaveForm::ReadAppointment() {
    using enum TOutlookSave::TImportance;
    if (alarm_->isChecked() && !minutes_->Value())
        minutes_->SetValue(1);
    return {.Subject = subject_->text(),
            .Body = body_->toPlainText(),
            .Location = location_->text(),
            .Start = {start_.Date->date(), start_.Time->time()},
            .End = {end_.Date->date(), end_.Time->time()},
            .AllDayEvent = allDay_->isChecked(),
            .ReminderSet = alarm_->isChecked(),
            .ReminderMinutesBeforeStart = alarm_->isChecked() ? *minutes_->Value() : 0,
            .Importance = high_->isChecked() ? High : (low_->isChecked() ? Low : Normal)};
}

void TOutlookSaveForm::Save() {
    const TOutlookSave appointment = ReadAppointment();
    TWriteResult written;
    const TOutlookSave::TResult result = appointment.Save(context_.Folders, opener_, &written);
    if (result != TOutlookSave::TResult::Saved) {
        ShowMessageDlg(written.Told(FailureText(result)), TMsgType::Error);
        return;
    }
    ShowMessageDlg("経路検索結果を" + appointment.Start.toString("MM月dd日") + "の予定に追加しました。",
                   TMsgType::Information);
    accept();
}

void TOutlookSaveForm::keyPressEvent(QKeyEvent* event) {
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter)
        QDialog::keyPressEvent(event);
    else if (auto* button = qobject_cast<QPushButton*>(focusWidget()))
        button->click();
    else
        focusNextChild();
}

void TOutlookSaveForm::mousePressEvent(QMouseEvent* event) {
    registered_->hide();
    QDialog::mousePressEvent(event);
}

void TOutlookSaveForm::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    registered_->Follow();
}

} // namespace norvel
