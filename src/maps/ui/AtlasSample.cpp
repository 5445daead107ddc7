#include "maps/ui/AtlasSample.h"

#include "controls/Theme.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace norvel {

TAtlasSampleForm::TAtlasSampleForm(QWidget* parent) : QDialog(parent) {
    setWindowTitle("Map表示");
    QLabel* heading = NewPlainLabel("乗り換え経路を地図上でご覧いただけます。");
    heading->setFont(UiFont(14, true));

    auto* buttons = new QHBoxLayout;
    const auto addButton = [&](const char* name, const QString& caption, auto action) {
        auto* button = new QPushButton(caption);
        button->setObjectName(name);
        buttons->addWidget(button);
        connect(button, &QPushButton::clicked, this, action);
    };
    addButton("btnMapHelp", "詳細はこちら", &TAtlasSampleForm::HelpWanted);
    buttons->addStretch();
    addButton("btnShowOption", "オプションの「連携機能を開く」", &QDialog::accept);
    addButton("btnMapClose", "閉じる", &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 12);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(heading);
    layout->addSpacing(6);
    layout->addWidget(NewPlainLabel("地図アプリケーションを利用する場合には、該当する地図ソフトが必要です。"));
    layout->addWidget(NewPlainLabel("あらかじめインストールして、オプションで指定してください。"));
    layout->addSpacing(10);
    layout->addLayout(buttons);
}

} // namespace norvel
