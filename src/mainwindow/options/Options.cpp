#include "mainwindow/options/Options.h"

#include "mainwindow/MainContext.h"
#include "mainwindow/options/OptionForm.h"
#include "mainwindow/shell/Main.h"
#include "server/ui/AutoDataUpForm.h"

#include <QEvent>

namespace norvel {

TOptions::TOptions(TMainContext& context, TNorvel90C971B8Main& window)
    : context_(context), window_(window), updateCheck_(context) {
    context.Commands.Offer(TCommand::Option, [this] { Form().Open(); });
    connect(&window.DataUpdateTrigger(), &TDataUpdateTrigger::InstallDue, this, &TOptions::InstallFetchedData);
    window.installEventFilter(this);
}

TOptions::~TOptions() = default;

TOptionForm& TOptions::Form() {
    if (!form_)
        form_ = std::make_unique<TOptionForm>(context_, updateCheck_, &window_);
    return *form_;
}

void TOptions::StartupFinished(bool backgroundStart) {
    updateCheck_.RunStartupCheck(&window_, backgroundStart);
    OpenPendingDownloadPage();
}

void TOptions::OpenPendingDownloadPage() {
    if (!window_.isVisible() || updateCheck_.UpdateNoticeState != TUpdateNotice::OpenOnShow)
        return;
    updateCheck_.UpdateNoticeState = TUpdateNotice::None;
    if (const QString page = updateCheck_.TakePendingDownloadPage(); !page.isEmpty())
        context_.Opener.OpenWebAddress(page);
}

bool TOptions::eventFilter(QObject*, QEvent* event) {
    if (event->type() == QEvent::Show)
        QMetaObject::invokeMethod(this, &TOptions::OpenPendingDownloadPage, Qt::QueuedConnection);
    return false;
}

void TOptions::InstallFetchedData() {
    TAutoDataUpForm form(context_.Folders, context_.Stations, context_.Session.CurrentDate(), &window_);
    form.exec();
    if (form_)
        form_->ShowDataDate();
}

} // namespace norvel
