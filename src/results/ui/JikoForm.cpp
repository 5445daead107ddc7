#include "results/ui/JikoForm.h"

#include "controls/MessageDialog.h"
#include "platform/Opener.h"
#include "results/ui/Memo.h"
#include "server/net/ServerSession.h"

#include <QBoxLayout>
#include <QPushButton>
#include <QTabWidget>

namespace norvel {
namespace {

QPushButton* NewButton(const QString& name, const QString& caption) {
    auto* button = new QPushButton(caption);
    button->setObjectName(name);
    button->setAutoDefault(false);
    return button;
}

} // namespace

TJikoForm::TJikoForm(const TResultServices& services, QWidget* parent)
    : QDialog(parent), services_(services), memo_(new TMemo("JikoMemo")),
      detour_(NewButton("btnSubRoute", "この経路を迂回（うかい）して再検索")) {
    setObjectName("JikoForm");
    setWindowTitle("運行情報");
    resize(430, 290);

    memo_->setFrameShape(QFrame::NoFrame);
    memo_->setFocusPolicy(Qt::ClickFocus);
    QPushButton* support = NewButton("btnSupportLink", "サポート範囲");
    auto* pages = new QTabWidget;
    pages->setFocusPolicy(Qt::NoFocus);
    pages->addTab(memo_, "運行情報");
    pages->setCornerWidget(support);

    QPushButton* closeButton = NewButton("JikoBtn", "閉じる");
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(detour_);
    buttons->addStretch();
    buttons->addWidget(closeButton);

    auto* column = new QVBoxLayout(this);
    column->addWidget(pages);
    column->addLayout(buttons);
    closeButton->setFocus();

    connect(closeButton, &QPushButton::clicked, this, &QWidget::close);
    connect(detour_, &QPushButton::clicked, this, &TJikoForm::btnSubRouteClick);
    connect(support, &QPushButton::clicked, this,
            [this] { services_.Opener.OpenWebAddress(services_.Session.PageUrl("linestatus_support.cgi")); });
}

void TJikoForm::SetReport(const QStringList& lines) {
    memo_->SetText(lines.join('\n'));
}

void TJikoForm::SetAvoidLineCodes(const QStringList& codes) {
    avoidLineCodes_ = codes;
    detour_->setVisible(!codes.isEmpty());
}

void TJikoForm::btnSubRouteClick() {
    if (services_.Host.AddAvoidedLines(avoidLineCodes_))
        emit DetourRequested();
    else
        ShowMessageDlg("迂回経路検索ができませんでした", TMsgType::Error);
    close();
}

} // namespace norvel
