#include "timetables/ui/alarm/MainAlert.h"

#include "controls/Theme.h"
#include "timetables/ui/Named.h"
#include "timetables/ui/alarm/MediaPanel.h"

#include <QApplication>
#include <QBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

namespace norvel {
namespace {

constexpr QSize kMinContentSize{150, 100};

} // namespace

TNorvelMainAlert::TNorvelMainAlert(TMedia& media, QWidget* parent)
    : QDialog(parent, Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint), media_(media),
      lbxInfo_(Named(NewPlainLabel({}), "lbxInfo")), pnlAlertDisp_(Named(new TMediaPanel(media), "pnlAlertDisp")) {
    setWindowTitle("アラーム");
    setModal(true);
    lbxInfo_->setMargin(6);
    SetBackColor(lbxInfo_, Qt::black);
    SetTextColor(lbxInfo_, Qt::green);
    pnlAlertDisp_->setMinimumSize(kMinContentSize);
    auto* btnOk = Named(new QPushButton("OK"), "btnOk");
    btnOk->setDefault(true);

    auto* bottom = new QHBoxLayout;
    bottom->setContentsMargins(6, 6, 6, 6);
    bottom->addWidget(btnOk, 0, Qt::AlignRight);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins({});
    column->setSpacing(0);
    column->addWidget(lbxInfo_);
    column->addWidget(pnlAlertDisp_, 1);
    column->addLayout(bottom);

    connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(pnlAlertDisp_, &TMediaPanel::Clicked, this, &QDialog::accept);
    connect(pnlAlertDisp_, &TMediaPanel::ContentSizeChanged, this, &TNorvelMainAlert::FitToContent);
}

void TNorvelMainAlert::ShowAlert(const QStringList& trainInfo, const TAlarmChoice& choice) {
    lbxInfo_->setText(trainInfo.join('\n'));
    pnlAlertDisp_->Show(choice.ImagePath);
    FitToContent();
    show();
    raise();
    activateWindow();
    QApplication::alert(this);
    if (!choice.SoundPath.isEmpty())
        media_.PlaySound(choice.SoundPath);
}

void TNorvelMainAlert::hideEvent(QHideEvent* event) {
    if (!event->spontaneous())
        pnlAlertDisp_->Clear();
    QDialog::hideEvent(event);
}

void TNorvelMainAlert::FitToContent() {
    const QSize bare = layout()->minimumSize();
    const QSize content = pnlAlertDisp_->ContentSize().expandedTo(kMinContentSize);
    const QSize wanted(std::max(bare.width(), content.width()),
                       bare.height() - kMinContentSize.height() + content.height());
    const QRect workArea =
        screen()->availableGeometry().adjusted(0, style()->pixelMetric(QStyle::PM_TitleBarHeight), 0, 0);
    setFixedSize(wanted.boundedTo(workArea.size()));
    setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size(), workArea));
}

} // namespace norvel
