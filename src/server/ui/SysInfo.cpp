#include "server/ui/SysInfo.h"

#include "controls/MessageDialog.h"
#include "platform/Codec.h"
#include "platform/Opener.h"
#include "stations/StationData.h"
#include "stations/queries/NoticeLog.h"

#include <QBoxLayout>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

namespace norvel {
namespace {

constexpr int kPixelsPerByte = 7;

} // namespace

TSysInfoForm::TSysInfoForm(const TDatabase& database, const TOpener& opener, QDate today, QString distribution,
                           std::function<void()> noticeRead, QWidget* parent)
    : QDialog(parent), database_(database), opener_(opener), today_(today), distribution_(std::move(distribution)),
      noticeRead_(std::move(noticeRead)), headlines_(new QListWidget), text_(new QPlainTextEdit),
      linkButton_(new QPushButton("お知らせ")) {
    setObjectName("SysInfoForm");
    setWindowTitle("システムからのお知らせ");
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    resize(312, 229);
    headlines_->setObjectName("HeadlineListBox");
    text_->setObjectName("InfoMemo");
    text_->setReadOnly(true);
    text_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    linkButton_->setObjectName("SysInfoButton");
    linkButton_->hide();
    auto* close = new QPushButton("閉じる");
    close->setObjectName("CloseButton");

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(linkButton_);
    buttons->addStretch(1);
    buttons->addWidget(close);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(8, 8, 8, 8);
    column->addWidget(headlines_, 2);
    column->addWidget(text_, 3);
    column->addLayout(buttons);

    connect(headlines_, &QListWidget::currentRowChanged, this, &TSysInfoForm::ShowNotice);
    connect(linkButton_, &QPushButton::clicked, this, &TSysInfoForm::OpenLink);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    LoadHeadlines();
}

void TSysInfoForm::LoadHeadlines() {
    try {
        for (const TNoticeHeadline& notice : ListRecentNotices(database_, today_)) {
            headlines_->addItem(notice.Date + "   " + notice.Headline);
            ids_ << notice.Id;
        }
    } catch (const TError&) {
        ShowMessageDlg(kDatabaseLoadError, TMsgType::Error);
    }
    if (ids_.isEmpty()) {
        headlines_->addItem("おしらせはありません。");
        headlines_->setEnabled(false);
    } else {
        headlines_->setCurrentRow(0);
    }
    headlines_->setFocus();
}

void TSysInfoForm::ShowNotice(int row) {
    if (row < 0 || row >= ids_.size())
        return;
    text_->clear();
    link_.clear();
    linkButton_->hide();
    const QString& id = ids_[row];
    if (const std::optional<TNotice> notice = ReadNotice(database_, id)) {
        text_->setPlainText(notice->Text);
        linkButton_->setText(notice->ButtonText);
        linkButton_->setMinimumWidth(kPixelsPerByte * Cp932Length(notice->ButtonText));
        // Only a link gets the distribution codes and the button, and only a web address can be opened.
        if (!notice->Link.isEmpty() && IsWebAddress(notice->Link)) {
            link_ = notice->Link + distribution_;
            linkButton_->show();
        }
    }
    if (MarkNoticeRead(database_, id) && noticeRead_)
        noticeRead_();
}

void TSysInfoForm::OpenLink() {
    if (!link_.isEmpty())
        opener_.OpenWebAddress(link_);
}

} // namespace norvel
