#include "tickboard/ui/StationSelect.h"

#include "controls/MessageDialog.h"
#include "controls/Theme.h"
#include "stations/ui/StationEdit.h"
#include "tickboard/HandBack.h"
#include "tickboard/ui/RegisteredStationDrop.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace norvel {
namespace {

constexpr int kFormHeight = 240;

template <class TControl>
TControl* Named(TControl* control, const char* name) {
    control->setObjectName(name);
    return control;
}

QPushButton* NewButton(const char* name, const QString& caption) {
    auto* button = Named(new QPushButton(caption), name);
    button->setAutoDefault(false);
    return button;
}

QString WithoutBlanks(QString text) {
    return text.remove(' ').remove(QChar(0x3000));
}

} // namespace

TfrmTimeTickStationSelectForm::TfrmTimeTickStationSelectForm(const TFolders& folders, TStationData& data,
                                                             const TClock& clock, QWidget* parent)
    : QDialog(parent), folders_(folders), data_(data), clock_(clock),
      lblDHatujikan_(Named(NewPlainLabel("９９：９９　発"), "lblDHatujikan")),
      edtStationFrom_(Named(new QLineEdit, "edtStationFrom")),
      edtStationTo_(Named(new TStationEdit(data), "edtStationTo")),
      spdbtnStationlist_(NewButton("spdbtnStationlist", "▼")), btnAppKick_(NewButton("btnAppKick", "検索")),
      lbxStationlist_(Named(new QListWidget(this), "lbxStationlist")) {
    setObjectName("frmTimeTickStationSelectForm");
    setWindowTitle("下車駅を指定して検索");
    edtStationFrom_->setEnabled(false);
    spdbtnStationlist_->setFixedWidth(26);
    btnAppKick_->setEnabled(false);
    btnAppKick_->setDefault(true);
    lbxStationlist_->setWindowFlags(Qt::Popup);
    lbxStationlist_->resize(161, 100);
    edtStationTo_->OfferLandmarks([this] { return serviceDate_; });

    auto* message = NewPlainLabel("検索する駅・ランドマーク名称を選んでください。（列車指定ではありません）");
    message->setObjectName("lblMongon");
    auto* grid = new QGridLayout;
    grid->addWidget(Named(NewPlainLabel("乗　車　時　間　"), "lblLHatujikan"), 0, 0);
    grid->addWidget(lblDHatujikan_, 0, 1);
    grid->addWidget(Named(NewPlainLabel("乗　車　駅　名"), "lblJyousya"), 1, 0);
    grid->addWidget(edtStationFrom_, 1, 1);
    grid->addWidget(Named(NewPlainLabel("下　車　駅　名"), "lblGesya"), 2, 0);
    grid->addWidget(edtStationTo_, 2, 1);
    grid->addWidget(spdbtnStationlist_, 2, 2);
    grid->setColumnStretch(1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnAppKick_);
    auto* cancel = NewButton("btnCancel", "キャンセル");
    buttons->addWidget(cancel);
    auto* column = new QVBoxLayout(this);
    column->addWidget(message);
    column->addSpacing(8);
    column->addLayout(grid);
    column->addSpacing(12);
    column->addStretch(1);
    column->addLayout(buttons);
    // Room below the destination for its candidates, which would otherwise open over the boarding station.
    setFixedHeight(std::max(sizeHint().height(), kFormHeight));

    connect(edtStationTo_, &QLineEdit::textChanged, this, &TfrmTimeTickStationSelectForm::EnableSearchIfNamed);
    connect(edtStationTo_, &TStationEdit::RegisteredStationsRequested, this,
            &TfrmTimeTickStationSelectForm::spdbtnStationlistClick);
    connect(edtStationTo_, &TStationEdit::Finished, this, [this] {
        if (btnAppKick_->isEnabled())
            btnAppKick_->setFocus();
    });
    connect(spdbtnStationlist_, &QPushButton::clicked, this, &TfrmTimeTickStationSelectForm::spdbtnStationlistClick);
    connect(lbxStationlist_, &QListWidget::itemClicked, this, &TfrmTimeTickStationSelectForm::TakeRegisteredStation);
    connect(lbxStationlist_, &QListWidget::itemActivated, this, &TfrmTimeTickStationSelectForm::TakeRegisteredStation);
    connect(btnAppKick_, &QPushButton::clicked, this, &TfrmTimeTickStationSelectForm::btnAppKickClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmTimeTickStationSelectForm::PrepareForRow(const QString& stationCode, const QString& time,
                                                  const QString& serviceDate) {
    serviceDate_ = serviceDate;
    data_.StartLandmarkLoader(serviceDate);
    edtStationTo_->clear();
    fromStationCode_ = stationCode;
    departureTime_ = time;
    edtStationFrom_->setText(data_.GetStationName(stationCode));
    lblDHatujikan_->setText(time.left(2) + ":" + time.mid(2, 2) + "　発");
}

void TfrmTimeTickStationSelectForm::EnableSearchIfNamed() {
    btnAppKick_->setEnabled(!WithoutBlanks(edtStationTo_->text()).isEmpty());
}

void TfrmTimeTickStationSelectForm::spdbtnStationlistClick() {
    ToggleRegisteredStationDrop(*lbxStationlist_, *spdbtnStationlist_, *edtStationTo_, data_.Database());
}

void TfrmTimeTickStationSelectForm::TakeRegisteredStation() {
    if (QListWidgetItem* item = lbxStationlist_->currentItem())
        edtStationTo_->setText(NameOfRegisteredItem(item->text()));
    lbxStationlist_->hide();
    EnableSearchIfNamed();
}

bool TfrmTimeTickStationSelectForm::Refuse(const QString& message) {
    edtStationTo_->setFocus();
    ShowMessageDlg(message, TMsgType::Error);
    return false;
}

void TfrmTimeTickStationSelectForm::btnAppKickClick() {
    if (edtStationTo_->CandidatesVisible())
        edtStationTo_->PickCandidate();
    else if (lbxStationlist_->isVisible() && lbxStationlist_->currentItem())
        TakeRegisteredStation();
    if (edtStationTo_->text() == edtStationFrom_->text()) {
        Refuse("乗車駅と下車駅が同じです。");
        return;
    }
    QString destination = edtStationTo_->Code();
    if (destination.isEmpty()) {
        // A station name may have been typed with blanks; a landmark's name keeps them.
        edtStationTo_->setText(WithoutBlanks(edtStationTo_->text()));
        if (edtStationTo_->text().isEmpty()) {
            Refuse("下車駅を入力してください。");
            return;
        }
        destination = edtStationTo_->Code();
    }
    if (destination.isEmpty()) {
        Refuse("駅名は候補リストから選択してください。");
        return;
    }
    const QString time = departureTime_.isEmpty() ? clock_.Now().toString("hhmm") : departureTime_;
    if (TellWriteFailure(HandBackToRouteFinder(folders_, {fromStationCode_, destination, time}), kHandBackFailed))
        accept();
}

} // namespace norvel
