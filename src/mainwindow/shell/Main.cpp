#include "mainwindow/shell/Main.h"

#include "controls/MessageDialog.h"
#include "foundation/settings/WindowPlacement.h"
#include "foundation/startup/Companions.h"
#include "mainwindow/MainContext.h"
#include "mainwindow/Product.h"
#include "mainwindow/air/AirPage.h"
#include "mainwindow/bus/BusPage.h"
#include "mainwindow/route/RoutePage.h"
#include "mainwindow/shell/AreaMatchStrip.h"
#include "mainwindow/shell/HeaderBar.h"
#include "mainwindow/shell/KeyRouter.h"
#include "mainwindow/shell/MainMenu.h"
#include "mainwindow/shell/ModalDialogs.h"
#include "mainwindow/shell/NoticeLine.h"
#include "mainwindow/shell/PageHost.h"
#include "mainwindow/shell/StationSelection.h"
#include "mainwindow/shell/TrayController.h"
#include "mainwindow/shell/WindowCommands.h"
#include "mainwindow/timetable/TimetablePage.h"
#include "stations/ui/CandidateList.h"

#include <QBoxLayout>
#include <QCloseEvent>
#include <QScreen>
#include <QStyle>

namespace norvel {

TNorvel90C971B8Main::TNorvel90C971B8Main(TMainContext& context)
    : context_(context), menu_(new TMainMenu(context.Commands)), header_(new THeaderBar(context)),
      pages_(new TPageHost), areaMatch_(new TAreaMatchStrip(context)),
      tray_(new TTrayController(context.Settings, *this)), dataUpdateTrigger_(context, *this),
      keys_(std::make_unique<TKeyRouter>(*pages_, context.Runner)) {
    setObjectName("Norvel90C971B8Main");
    setWindowTitle(QString(kProductName) + " Version " + kProductVersion);
    setMenuBar(menu_);
    setCentralWidget(new QWidget);
    auto* column = new QVBoxLayout(centralWidget());
    column->setContentsMargins({});
    column->setSpacing(0);
    column->addWidget(header_);
    column->addWidget(pages_, 1);
    column->addWidget(areaMatch_);

    AddPages();
    OfferPageCommands();
    OfferWindowCommands(context, *this);
    PageChanged();
    RestoreLayout();

    connect(pages_, &TPageHost::PageChanged, this, &TNorvel90C971B8Main::PageChanged);
    connect(&context.Runner, &TRequestRunner::BusyChanged, this, &TNorvel90C971B8Main::BusyChanged);
    connect(&header_->NoticeLine(), &TNoticeLine::clicked, this, [this] { OpenProductPage("top-info.cgi"); });
    connect(tray_, &TTrayController::ShowRequested, this, &TNorvel90C971B8Main::Restore);
    connect(tray_, &TTrayController::QuitRequested, this, &TNorvel90C971B8Main::Quit);
}

TNorvel90C971B8Main::~TNorvel90C971B8Main() {
    // The pages refer to this window as their shell, so they go while it is still whole.
    keys_.reset();
    delete centralWidget();
}

void TNorvel90C971B8Main::AddPages() {
    routePage_ = &pages_->AddPage(TPageKind::Transfer, std::make_unique<TRoutePage>(context_, *this));
    timetablePage_ = &pages_->AddPage(TPageKind::Timetable, std::make_unique<TTimetablePage>(context_, *this));
    pages_->StationSelection().SetSection(TStationSelection::TSection::SavedTimetables,
                                          timetablePage_->SavedTimetables());
    connect(timetablePage_, &TTimetablePage::CheckingRevisions, header_, &THeaderBar::SetBackgroundBusy);
    busPage_ = &pages_->AddPage(TPageKind::Bus, std::make_unique<TBusPage>(context_, *this));
    airPage_ = &pages_->AddPage(TPageKind::Air, std::make_unique<TAirPage>(context_, *this));
}

void TNorvel90C971B8Main::OfferPageCommands() {
    const TCommand commands[] = {TCommand::Transfer, TCommand::TimeTable, TCommand::BusTimeTable,
                                 TCommand::AirTimeTable};
    for (int index = 0; index < kPageCount; ++index) {
        if (pages_->HasPage(TPageKind(index)))
            context_.Commands.Offer(commands[index], [this, index] { pages_->ShowSearchPage(TPageKind(index)); });
    }
}

TPageKind TNorvel90C971B8Main::ActivePage() const {
    return pages_->ActiveKind();
}

void TNorvel90C971B8Main::ShowSearchPage(TPageKind kind, TSubPage subPage) {
    pages_->ShowSearchPage(kind, subPage);
}

void TNorvel90C971B8Main::FocusFirstInput() {
    pages_->ActivePage().FocusFirstInput();
}

void TNorvel90C971B8Main::RequestAreaMatch(const QString& code, const QString& latitude, const QString& longitude) {
    areaMatch_->RequestAreaMatch(code, latitude, longitude);
}

void TNorvel90C971B8Main::OpenProductPage(const QString& page) {
    if (!context_.Opener.OpenWebAddress(context_.Session.PageUrl(page)))
        ShowMessageDlg("ブラウザが起動できません", TMsgType::Error);
}

QDateTime TNorvel90C971B8Main::InputDateTime() const {
    const TRouteQuery query = RoutePage().Query();
    return {query.Date, query.Time};
}

void TNorvel90C971B8Main::SearchEnded() {
    ShowPendingNoticeMessage();
    dataUpdateTrigger_.ArmDataDownloadTimer();
}

void TNorvel90C971B8Main::ShowPendingNoticeMessage() {
    if (isVisible() && !closeWhenIdle_ && context_.Commands.IsAvailable(TCommand::SystemInformation) &&
        std::exchange(context_.NewNoticePending, false)) {
        ShowMessageDlg("システムより新規のお知らせがあります。", TMsgType::Information);
        context_.Commands.Run(TCommand::SystemInformation);
    }
}

void TNorvel90C971B8Main::PageChanged() {
    menu_->SyncMenusWithPage(pages_->ActivePage().Commands());
    header_->UpdateHistoryButtons(pages_->ActivePage().Commands());
}

void TNorvel90C971B8Main::BusyChanged(bool busy) {
    menu_->setEnabled(!busy);
    pages_->SetBusy(busy);
    if (!busy && closeWhenIdle_)
        QMetaObject::invokeMethod(
            this, [this] { sessionEnding_ ? CloseNow() : void(close()); }, Qt::QueuedConnection);
}

void TNorvel90C971B8Main::Restore() {
    setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
    BringDialogsToFront();
}

void TNorvel90C971B8Main::Quit() {
    quitOnClose_ = true;
    CloseNow();
}

void TNorvel90C971B8Main::EndSession() {
    // Nobody is left to answer the alarm question, and a resident window has nowhere to hide.
    if (!std::exchange(sessionEnding_, true))
        CloseNow();
}

void TNorvel90C971B8Main::CloseNow() {
    // Not close(), which a window behind a modal dialog would not get.
    QCloseEvent event;
    closeEvent(&event);
}

void TNorvel90C971B8Main::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (event->spontaneous())
        return;
    for (TSearchPage* page : pages_->Pages())
        page->WindowShown();
    FocusFirstInput();
    QMetaObject::invokeMethod(this, &TNorvel90C971B8Main::ShowPendingNoticeMessage, Qt::QueuedConnection);
    // What the last end of a session could not save is told over the window, which a start in the background
    // shows only when the user asks for it.
    QMetaObject::invokeMethod(
        this, [this] { TellUntoldFailures(context_.Folders, kRouteFinderProgram.FileName); }, Qt::QueuedConnection);
}

bool TNorvel90C971B8Main::event(QEvent* event) {
    if (event->type() == QEvent::WindowDeactivate)
        TCandidateList::DismissAll(this);
    return QMainWindow::event(event);
}

void TNorvel90C971B8Main::closeEvent(QCloseEvent* event) {
    event->ignore();
    // A running request is still on the stack below this call: it unwinds first.
    closeWhenIdle_ = context_.Runner.IsRequestRunning();
    if (closeWhenIdle_)
        return context_.Runner.CancelSearch();

    // Resident, the window hides; where the desktop has no tray to hold the program, it ends all the same.
    const bool quit = std::exchange(quitOnClose_, false) || sessionEnding_ || !context_.Settings.Get().STE ||
                      !TTaskTrayIcon::IsAreaAvailable();
    if (quit && !sessionEnding_ && MayQuit && !MayQuit())
        return;
    // Told before the window goes, so that the user still sees what was not kept.
    TWriteResult saved = SaveLayout();
    for (const auto& save : closeSaves_) {
        if (const TWriteResult written = save(); !written && saved)
            saved = written;
    }
    if (const TWriteResult written = context_.Settings.Save(TSaveScope::Conditions); !written && saved)
        saved = written;
    TellSaveAtClose(saved, sessionEnding_ ? TClosing::BySessionEnd : TClosing::ByUser, context_.Folders,
                    kRouteFinderProgram.FileName);
    for (TSearchPage* page : pages_->Pages())
        page->ReleaseWindows();
    emit ReleasingWindows();
    hide();
    if (quit) {
        areaMatch_->DeletePageFile();
        tray_->SetTrayIcon(false);
        emit Ended();
    }
}

void TNorvel90C971B8Main::RestoreLayout() {
    const TMainWindowLayout layout =
        ReadMainWindowLayout(context_.Folders, screen()->availableGeometry(), screen()->size(),
                             style()->pixelMetric(QStyle::PM_TitleBarHeight));
    areaMatch_->ApplyAreaMatchState(layout.AreaMatchHeight);
    normalBounds_ = layout.Window.Bounds;
    setGeometry(normalBounds_);
    if (layout.Window.Maximized)
        setWindowState(Qt::WindowMaximized);
    pages_->SetSearchPanelWidth(layout.SpaLeft);
    header_->NoticeLine().ChooseColors(context_.Settings.Get().TickerColor);
}

TWriteResult TNorvel90C971B8Main::SaveLayout() {
    if (normalGeometry().isValid())
        normalBounds_ = normalGeometry();
    const TSettings& settings = context_.Settings.Get();
    const auto number = [](int value) { return QString::number(value); };
    TSettingValues values{{"Left", number(normalBounds_.x())},
                          {"Top", number(normalBounds_.y())},
                          {"Width", number(normalBounds_.width())},
                          {"Height", number(normalBounds_.height())},
                          {"WindowState", isMinimized()   ? "1"
                                          : isMaximized() ? "2"
                                                          : "0"},
                          {"AreaMatchHeight", number(areaMatch_->AreaMatchHeight())},
                          {"PIWidth", number(settings.PIWidth)},
                          {"PIHeight", number(settings.PIHeight)},
                          {"DfRange", number(settings.DfRange)},
                          {"INSTDIR", context_.Folders.Program + '/'},
                          {"AutoDLDate", settings.AutoDLDate},
                          {"SpaLeft", number(pages_->SearchPanelWidth())},
                          {"LeaveAreaMatch", number(settings.LeaveAreaMatch)},
                          {"TickerColor", header_->NoticeLine().ColorName()}};
    for (const TSearchPage* page : pages_->Pages())
        std::ranges::copy(page->ViewSettings(), std::back_inserter(values));
    return WriteSettings(context_.Folders, values);
}

} // namespace norvel
