#include "mainwindow/startup/TermsDialog.h"

#include "platform/Files.h"

#include <QBoxLayout>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>

namespace norvel {
namespace {

constexpr char kMarkerFileName[] = "_riyo.dat";
constexpr char kTermsFileName[] = "利用規約.txt";

/// For an installation that has lost its file.
constexpr char kBuiltInTerms[] =
    "本ソフトウェアは現状のまま提供されます。表示される経路、時刻、運賃の正確性は保証されません。\n"
    "ご利用の前に、各交通機関の案内をお確かめください。";

} // namespace

bool Tf_riyo::MustShow(const TFolders& folders) {
    return QFile::exists(folders.InProgram(kMarkerFileName));
}

Tf_riyo::Tf_riyo(const TFolders& folders) {
    setWindowTitle("Norvel Norvelタルヴォ 利用規約");

    const auto lines = ReadTextLines(folders.InProgram(kTermsFileName));
    auto* terms = new QPlainTextEdit(lines ? lines->join('\n') : kBuiltInTerms);
    terms->setObjectName("memRulesAndRegulations");
    terms->setReadOnly(true);
    terms->setFocusPolicy(Qt::ClickFocus);
    terms->setMinimumSize(513, 249);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    const auto addButton = [buttons](const char* name, const QString& caption) {
        auto* button = new QPushButton(caption);
        button->setObjectName(name);
        button->setMinimumWidth(153);
        buttons->addWidget(button);
        return button;
    };
    QPushButton* notAgree = addButton("btnNotAgree", "同意しない(&N)");
    QPushButton* agree = addButton("btnAgree", "同意する(&Y)");
    connect(notAgree, &QPushButton::clicked, this, &QDialog::reject);
    connect(agree, &QPushButton::clicked, this, [this, marker = folders.InProgram(kMarkerFileName)] {
        QFile::remove(marker);
        accept();
    });

    auto* column = new QVBoxLayout(this);
    column->setSizeConstraint(QLayout::SetFixedSize);
    column->addWidget(terms);
    column->addLayout(buttons);
    notAgree->setDefault(true);
}

} // namespace norvel
