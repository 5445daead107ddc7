#include "mainwindow/startup/StartupForm.h"

#include "controls/Pictures.h"
#include "controls/Theme.h"
#include "mainwindow/Product.h"

#include <QBoxLayout>
#include <QCloseEvent>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>

namespace norvel {

TStartupForm::TStartupForm() : QFrame(nullptr, Qt::SplashScreen), pgbTitle_(new QProgressBar) {
    setWindowTitle(kProductName);
    setFrameShape(QFrame::Box);
    setCursor(Qt::WaitCursor);
    SetBackColor(this, Qt::white);

    auto* title = new QLabel;
    title->setObjectName("imgTitle");
    title->setPixmap(LoadPicture("splash.bmp"));
    title->setFixedSize(469, 80);

    pgbTitle_->setObjectName("pgbTitle");
    pgbTitle_->setTextVisible(false);
    pgbTitle_->setFixedSize(89, 17);
    QLabel* label = NewPlainLabel("サーバーと通信中です。");
    label->setObjectName("StartupLable");
    label->setFont(UiFont(11));

    auto* progress = new QHBoxLayout;
    progress->setContentsMargins(8, 14, 8, 14);
    progress->setSpacing(8);
    progress->addWidget(pgbTitle_);
    progress->addWidget(label, 1);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins({});
    column->setSpacing(0);
    column->addWidget(title);
    column->addLayout(progress);
    adjustSize();
    move(screen()->geometry().center() - rect().center());
}

void TStartupForm::SetSplashProgress(int percent) {
    pgbTitle_->setValue(percent);
}

void TStartupForm::closeEvent(QCloseEvent* event) {
    event->setAccepted(!event->spontaneous());
}

} // namespace norvel
