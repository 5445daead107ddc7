#include "mainwindow/startup/TermsDialog.h"

#include "foundation/settings/DataKinds.h"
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
    "%s\n"
    "ご利用の前に、各交通機関の案内をお確かめください。";
/// Where the export did not say what its data is.
constexpr char kUnknownData[] = "　データの出どころは、接続先のサーバーの案内をご覧ください。";

/// The terms, with the line "%s" replaced by what the data of this installation is.
QString TermsText(const TFolders& folders) {
    const std::optional<QStringList> terms = ReadTextLines(folders.InProgram(kTermsFileName));
    const std::optional<QStringList> note = ReadTextLines(folders.InProgram(kDataNoteFileName));
    QStringList lines = terms ? *terms : QString(kBuiltInTerms).split('\n');
    for (QString& line : lines)
        if (line == "%s")
            line = note && !note->isEmpty() ? note->join('\n') : kUnknownData;
    return lines.join('\n');
}

} // namespace

bool Tf_riyo::MustShow(const TFolders& folders) {
    return QFile::exists(folders.InProgram(kMarkerFileName));
}

Tf_riyo::Tf_riyo(const TFolders& folders) {
    setWindowTitle("Norvel Norvelタルヴォ 利用規約");

    auto* terms = new QPlainTextEdit(TermsText(folders));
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
