#include "tickboard/ui/TickerAlarm.h"

#include "controls/Theme.h"

#include <QBoxLayout>
#include <QDialogButtonBox>
#include <QPushButton>

namespace norvel {

TServiceInfoForm::TServiceInfoForm(QWidget* parent) : QDialog(parent), memo_(new QPlainTextEdit) {
    setObjectName("JikoForm");
    setWindowTitle("運行情報");
    memo_->setObjectName("JikoMemo");
    memo_->setReadOnly(true);
    memo_->setFont(FixedFont(12));
    memo_->setLineWrapMode(QPlainTextEdit::NoWrap);
    auto* close = new QPushButton("閉じる");
    close->setObjectName("btnClose");
    auto* column = new QVBoxLayout(this);
    column->addWidget(memo_, 1);
    column->addWidget(close, 0, Qt::AlignRight);
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    resize(520, 300);
}

void TServiceInfoForm::SetReport(const QStringList& lines) {
    memo_->setPlainText(lines.join('\n'));
}

} // namespace norvel
