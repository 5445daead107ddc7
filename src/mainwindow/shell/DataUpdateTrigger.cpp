#include "mainwindow/shell/DataUpdateTrigger.h"

#include "foundation/calendar/Dates.h"
#include "foundation/startup/Companions.h"
#include "foundation/text/Xango.h"
#include "mainwindow/MainContext.h"

#include <QApplication>
#include <QWidget>

namespace norvel {
namespace {

constexpr int kLiveDataInBackground = 1;
constexpr int kFlashMs = 1500;
constexpr int kLongestWaitSeconds = 24 * 60 * 60;

} // namespace

TDataUpdateTrigger::TDataUpdateTrigger(TMainContext& context, QWidget& window) : context_(context), window_(window) {
    tmrAutoDLKick_.setSingleShot(true);
    connect(&tmrAutoDLKick_, &QTimer::timeout, this, &TDataUpdateTrigger::StartDownloader);
    window.installEventFilter(this);
    connect(&context.Runner, &TRequestRunner::BusyChanged, this, [this](bool busy) {
        if (!busy)
            OfferHeld();
    });
}

void TDataUpdateTrigger::ArmDataDownloadTimer() {
    const TSettings& settings = context_.Settings.Get();
    if (settings.LiveData != kLiveDataInBackground || !context_.Online.GetOnline() || !window_.isVisible() ||
        settings.AutoDLDate.toInt() >= context_.Session.CurrentDate().toInt())
        return;
    tmrAutoDLKick_.start(std::chrono::seconds(std::clamp(settings.AutoDLInterval, 0, kLongestWaitSeconds)));
    context_.Settings.Update([this](TSettings& changed) { changed.AutoDLDate = FormatDate(context_.Clock.Today()); });
}

void TDataUpdateTrigger::StartDownloader() const {
    StartSuiteProgram(context_.Folders, kDatafetchProgram, {Txango::Encipher(context_.Session.CurrentDate())});
}

void TDataUpdateTrigger::DataReady() {
    if (!context_.Online.GetOnline())
        return;
    // A dialog, a search or a hidden window holds the news until it has gone.
    held_ = !window_.isVisible() || QApplication::activeModalWidget() || context_.Runner.IsRequestRunning();
    if (held_)
        return;
    if (window_.isMinimized() || !QApplication::activeWindow())
        QApplication::alert(&window_, kFlashMs);
    dueOnRestore_ = window_.isMinimized();
    if (!dueOnRestore_)
        emit InstallDue();
}

bool TDataUpdateTrigger::eventFilter(QObject*, QEvent* event) {
    if (event->type() == QEvent::WindowStateChange && !window_.isMinimized() && std::exchange(dueOnRestore_, false))
        QMetaObject::invokeMethod(this, &TDataUpdateTrigger::DataReady, Qt::QueuedConnection);
    // The last modal dialog over the window has closed, or the window has come back from the tray.
    if (event->type() == QEvent::WindowUnblocked || event->type() == QEvent::Show)
        OfferHeld();
    return false;
}

void TDataUpdateTrigger::OfferHeld() {
    // Once the dialog's or the search's own loop has returned.
    if (held_)
        QMetaObject::invokeMethod(this, &TDataUpdateTrigger::DataReady, Qt::QueuedConnection);
}

} // namespace norvel
