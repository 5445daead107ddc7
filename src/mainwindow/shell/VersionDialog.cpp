#include "mainwindow/shell/VersionDialog.h"

#include "controls/Pictures.h"
#include "controls/Theme.h"
#include "mainwindow/Product.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace norvel {

TfrmVersion::TfrmVersion(const QString& programDate, QWidget* parent) : QDialog(parent) {
    setWindowTitle(QString(kProductName) + " のバージョン情報");

    auto* icon = new QLabel;
    icon->setObjectName("imgIcon");
    icon->setPixmap(LoadPicture("version.bmp"));

    const QString date = programDate.isEmpty() ? QString() : '(' + programDate + ')';
    QLabel* version = NewPlainLabel(QString(kProductName) + " Version " + kProductVersion + date);
    version->setObjectName("lblVersion");
    version->setAlignment(Qt::AlignCenter);
    version->setMinimumWidth(233);

    auto* rule = new QFrame;
    rule->setFrameStyle(int(QFrame::HLine) | QFrame::Sunken);

    QLabel* copyright = NewPlainLabel("Copyright © The Norvel authors");
    copyright->setObjectName("lblCopyright");

    auto* ok = new QPushButton("OK");
    ok->setObjectName("btnOK");
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    auto* grid = new QGridLayout(this);
    grid->setSizeConstraint(QLayout::SetFixedSize);
    grid->setSpacing(10);
    grid->addWidget(icon, 0, 0, 3, 1, Qt::AlignTop);
    grid->addWidget(version, 0, 1);
    grid->addWidget(rule, 1, 1);
    grid->addWidget(copyright, 2, 1, Qt::AlignRight);
    grid->addWidget(ok, 3, 1, Qt::AlignRight);
}

} // namespace norvel
