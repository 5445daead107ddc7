#include "results/ui/share/MailForm.h"

#include "controls/Theme.h"
#include "platform/DesktopHandlers.h"
#include "results/ui/Memo.h"
#include "results/ui/NewControl.h"

#include <QGridLayout>
#include <QLabel>

namespace norvel {

TMailForm::TMailForm(QWidget* parent) : QDialog(parent), memo_(new TMemo("TextMemo")) {
    setObjectName("MailForm");
    setWindowTitle("メール");
    resize(456, 253);

    auto* advice = NewControl<QLabel>("TextLabel", "メールソフトに下のＵＲＬをコピー・貼り付けしてご利用ください。");
    advice->setFont(UiFont(13, true));
    auto* copy = NewControl<QPushButton>("ClipBoardButton", "文章をコピー");
    copy->setToolTip("文章をクリップボードにコピー");
    connect(copy, &QPushButton::clicked, this, [this] {
        memo_->selectAll();
        memo_->copy();
    });
    memo_->setReadOnly(false);
    memo_->setAcceptRichText(false);
    // The route's address is one long word: it breaks anywhere on screen, and is copied and sent whole.
    memo_->setLineWrapMode(QTextEdit::WidgetWidth);
    memo_->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    auto* closeButton = NewControl<QPushButton>("CloseButton", "閉じる");
    connect(closeButton, &QPushButton::clicked, this, &QDialog::reject);

    auto* grid = new QGridLayout(this);
    grid->addWidget(advice, 0, 0);
    grid->addWidget(copy, 0, 1);
    grid->addWidget(memo_, 1, 0, 1, 2);
    grid->addWidget(closeButton, 2, 1);
    grid->setColumnStretch(0, 1);
}

void TMailForm::SendText(const QStringList& lines) {
    if (!ComposeMail("please-input-mail-address", lines.join("\r\n")))
        ShowText(lines);
}

void TMailForm::ShowText(const QStringList& lines) {
    memo_->SetText(lines.join('\n'));
    show();
    raise();
}

} // namespace norvel
