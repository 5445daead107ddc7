#include "mainwindow/shell/HeaderBar.h"

#include "controls/MessageDialog.h"
#include "controls/Pictures.h"
#include "controls/Theme.h"
#include "controls/buttons/ImageBtn.h"
#include "controls/buttons/RgnBtn.h"
#include "mainwindow/MainContext.h"
#include "mainwindow/shell/NoticeLine.h"

#include <QBoxLayout>
#include <QLabel>

namespace norvel {
namespace {

constexpr int kHeight = 40;
constexpr int kAnimationIntervalMs = 120;
constexpr int kFirstTurningPicture = 2;
constexpr int kLastTurningPicture = 9;

template <class TWidget>
TWidget* Named(TWidget* widget, const char* name) {
    widget->setObjectName(name);
    return widget;
}

} // namespace

THeaderBar::THeaderBar(TMainContext& context, QWidget* parent)
    : QWidget(parent), context_(context), noticeLine_(new TNoticeLine(context.Notices, context.Folders.Program)),
      back_(Named(new TRgnBtn("prev", "戻る"), "bbtTPrev")), forward_(Named(new TRgnBtn("next", "進む"), "bbtTNext")) {
    setObjectName("HeaderPanel");
    setFixedHeight(kHeight);
    SetBackColor(this, kHeaderColor);

    const auto button = [&](const char* name, const QString& picture, const QString& hint, TCommand command) {
        auto* made = Named(new TImageBtn(picture, hint), name);
        context.Commands.Bind(made, command);
        return made;
    };
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(2, 0, 2, 0);
    row->setSpacing(3);
    row->addWidget(back_);
    row->addWidget(button("bbtShowOfflinePallet", "ShowOfflinePallet", "検索履歴", TCommand::SearchHistory));
    row->addWidget(forward_);
    row->addWidget(noticeLine_, 1);
    row->addSpacing(3);
    row->addWidget(button("bbtOption", "Option", "オプション設定", TCommand::Option));
    row->addWidget(button("bbtShowInfo", "ShowInfo", "システムからのお知らせ", TCommand::SystemInformation));
    row->addWidget(button("bbtShowLinestatus", "ShowLinestatus", "タスクバー運行情報", TCommand::Linestatus));
    row->addWidget(CreateModePanel());

    connect(back_, &QAbstractButton::clicked, this, [this] { pageCommands_->Run(TCommand::GoBack); });
    connect(forward_, &QAbstractButton::clicked, this, [this] { pageCommands_->Run(TCommand::GoForward); });
    connect(&context.Online, &TOnlineMode::Changed, this, &THeaderBar::UpdateOnlineImages);
    connect(&context.Runner, &TRequestRunner::BusyChanged, this, &THeaderBar::UpdateOnlineImages);
    connect(&animation_, &QTimer::timeout, this, &THeaderBar::Animate);
    UpdateOnlineImages();
}

QWidget* THeaderBar::CreateModePanel() {
    auto* panel = Named(new QLabel, "imgPanel");
    panel->setPixmap(LoadPicture("header.bmp"));
    panel->setFixedSize(136, kHeight);

    bbtOnLine_ = Named(new TImageBtn(panel), "bbtOnLine");
    bbtOffline_ = Named(new TImageBtn(panel), "bbtOffline");
    imgOnline_ = Named(new QLabel(panel), "imgOnline");
    accessImage_ = Named(new QLabel(panel), "AccessImage");
    bbtOnLine_->setGeometry(9, 6, 40, 18);
    bbtOffline_->setGeometry(49, 6, 40, 18);
    imgOnline_->setGeometry(9, 25, 80, 10);
    accessImage_->setGeometry(93, 0, 40, kHeight);
    SetHint(bbtOnLine_, "オンライン");
    SetHint(bbtOffline_, "オフライン");
    connect(bbtOnLine_, &QAbstractButton::clicked, this, [this] { context_.Online.SetOnline(true); });
    connect(bbtOffline_, &QAbstractButton::clicked, this, &THeaderBar::GoOffline);
    return panel;
}

void THeaderBar::UpdateHistoryButtons(TCommandSet& pageCommands) {
    if (pageCommands_)
        pageCommands_->disconnect(this);
    pageCommands_ = &pageCommands;
    const auto follow = [this] {
        back_->setEnabled(pageCommands_->IsAvailable(TCommand::GoBack));
        forward_->setEnabled(pageCommands_->IsAvailable(TCommand::GoForward));
    };
    connect(pageCommands_, &TCommandSet::Changed, this, follow);
    follow();
}

void THeaderBar::GoOffline() {
    if (!context_.Online.GetOnline())
        return;
    ShowMessageDlg("Norvelタルヴォをオフラインにします。\r\n新たな検索を行うにはオンラインにしてください。",
                   TMsgType::Warning);
    context_.Online.SetOnline(false);
    context_.Commands.Run(TCommand::SearchHistory);
}

void THeaderBar::SetBackgroundBusy(bool busy) {
    backgroundBusy_ = busy;
    UpdateOnlineImages();
}

void THeaderBar::UpdateOnlineImages() {
    const bool online = context_.Online.GetOnline();
    const bool busy = context_.Runner.IsRequestRunning();
    accessImage_->setPixmap(LoadPicture(online ? "1.bmp" : "syarin_disable.bmp"));
    imgOnline_->setPixmap(LoadPicture(online ? "online.bmp" : "offline.bmp"));
    bbtOnLine_->SetEnableBmp(LoadPicture(online ? "online_on.bmp" : "online_off.bmp"));
    bbtOffline_->SetEnableBmp(LoadPicture(online ? "offline_off.bmp" : "offline_on.bmp"));
    bbtOnLine_->setEnabled(!busy);
    bbtOffline_->setEnabled(!busy);
    if (busy || backgroundBusy_)
        animation_.start(kAnimationIntervalMs);
    else
        animation_.stop();
}

void THeaderBar::Animate() {
    animationStep_ = animationStep_ == kLastTurningPicture ? kFirstTurningPicture : animationStep_ + 1;
    accessImage_->setPixmap(LoadPicture(QString::number(animationStep_) + ".bmp"));
}

} // namespace norvel
