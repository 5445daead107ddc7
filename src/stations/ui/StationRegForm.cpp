#include "stations/ui/StationRegForm.h"

#include "controls/MessageDialog.h"
#include "controls/Theme.h"
#include "platform/Clock.h"
#include "stations/queries/StationRegistry.h"
#include "stations/ui/StationEdit.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

namespace norvel {

TStationRegForm::TStationRegForm(TStationData& data, const TClock& clock, QWidget* parent)
    : QDialog(parent), data_(data), clock_(clock), station_(new TStationEdit(data)), protect_(new QCheckBox("保護")),
      ok_(new QPushButton("登録")) {
    setObjectName("StationRegForm");
    setWindowTitle("登録駅の編集");
    station_->setObjectName("StationEdit");
    station_->setMaxLength(64);
    protect_->setObjectName("ProtectCheckBox");
    ok_->setObjectName("OKButton");
    ok_->setAutoDefault(false);
    auto* label = NewPlainLabel("駅名");
    label->setObjectName("StaionLabel");
    auto* advice = NewPlainLabel("保護すると、自動登録とは関係なくリストの上位に表示します。");
    advice->setObjectName("ProtectLabel");
    advice->setWordWrap(true);

    auto* stationRow = new QHBoxLayout;
    stationRow->addWidget(label);
    stationRow->addWidget(station_, 1);
    auto* buttonRow = new QHBoxLayout;
    buttonRow->addStretch();
    buttonRow->addWidget(ok_);
    auto* column = new QVBoxLayout(this);
    column->addLayout(stationRow);
    column->addWidget(protect_);
    column->addWidget(advice);
    column->addLayout(buttonRow);
    resize(320, sizeHint().height());

    connect(station_, &TStationEdit::Finished, this, [this] {
        if (focusWidget() == station_)
            protect_->setFocus();
    });
    connect(ok_, &QPushButton::clicked, this, &TStationRegForm::Save);
}

void TStationRegForm::OpenNew() {
    station_->clear();
    protect_->setChecked(false);
    openedCode_.clear();
    station_->setFocus();
}

void TStationRegForm::OpenEntry(const QString& stationName) {
    station_->setText(stationName);
    openedCode_ = data_.GetStationCode(stationName);
    const auto entry = FindRegisteredStation(data_.Database(), openedCode_);
    protect_->setChecked(entry && entry->Protected);
    station_->setFocus();
}

void TStationRegForm::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        return event->accept();
    QDialog::keyPressEvent(event);
}

void TStationRegForm::Refuse(const QString& message) {
    ShowMessageDlg(message, TMsgType::Error);
    station_->setFocus();
}

void TStationRegForm::Save() {
    station_->HideCandidates();
    if (station_->text().isEmpty())
        return Refuse("駅名を入力してください。");
    const QString code = data_.GetStationCode(station_->text());
    if (code.isEmpty())
        return Refuse("駅名は候補リストから選択してください。");
    TWriteResult written;
    switch (RegisterStation(data_.Database(), code, openedCode_, protect_->isChecked(), clock_, &written)) {
    case TRegisterOutcome::AlreadyRegistered:
        return Refuse("入力された駅名は既に登録されています。");
    case TRegisterOutcome::SearchFailed:
        return Refuse("登録駅データの検索でエラーが発生しました。");
    case TRegisterOutcome::WriteFailed:
        ShowMessageDlg(written.Told("登録駅データの書き込みでエラーが発生しました。"), TMsgType::Error);
        return reject();
    case TRegisterOutcome::Saved:
        break;
    }
    emit data_.RegisteredStationsChanged();
    accept();
}

} // namespace norvel
