#include "mainwindow/startup/RouteFinder.h"

#include "controls/Guard.h"
#include "controls/Pictures.h"
#include "foundation/calendar/Dates.h"
#include "foundation/startup/Companions.h"
#include "foundation/startup/FolderUpkeep.h"
#include "foundation/startup/StartupFiles.h"
#include "mainwindow/bus/BusAirLinks.h"
#include "mainwindow/history/HistoryLinks.h"
#include "mainwindow/maps/LineMapLinks.h"
#include "mainwindow/maps/MapLinks.h"
#include "mainwindow/options/OptionForm.h"
#include "mainwindow/options/Options.h"
#include "mainwindow/outputs/RouteOutputs.h"
#include "mainwindow/selection/StationPanel.h"
#include "mainwindow/shell/ModalDialogs.h"
#include "mainwindow/shell/PageHost.h"
#include "mainwindow/shell/TrayController.h"
#include "mainwindow/startup/LaunchController.h"
#include "mainwindow/startup/StartupForm.h"
#include "mainwindow/timetable/TimetableLinks.h"
#include "platform/Files.h"
#include "platform/ProgramMessages.h"
#include "platform/UntoldFailures.h"
#include "server/files/OfflineMapData.h"
#include "server/pac/AutoProxy.h"
#include "server/requests/CalendarRequest.h"
#include "server/requests/ServerTime.h"
#include "stations/db/Schema.h"
#include "stations/db/TableGuard.h"
#include "stations/queries/HistoryQueries.h"

#include <QDir>
#include <QScopedValueRollback>

#include <cstring>

namespace norvel {
namespace {

/// How long the start waits for the server's time before it goes on with the computer's.
constexpr int kServerTimeDeadlineMs = 700;

/// The largest pictures of the window's first frame and of the splash, in the order in which they are shown; the
/// others are read when they are needed.
const QStringList kFirstFramePictures = {
    "header.bmp",       "norikae_title.bmp",   "timetable_title.bmp", "bus_title.bmp",
    "air_title.bmp",    "area_match_back.bmp", "areaGround.bmp",      "LineMap_default.cur",
    "LineMap_hold.cur", "splash.bmp",          "Delete_Off.bmp",      "AllDelete_Off.bmp",
};

/// Keeps the word of a repair until the user has answered it; the text when no note could keep it.
QStringList NoteRepair(const TFolders& folders, const QString& text) {
    if (text.isEmpty() || KeepUntoldFailure(folders, kRouteFinderProgram.FileName, text, TNoteKind::Repair))
        return {};
    return {text};
}

/// What a start tells, with the file and the cause, when a shipped table could not be copied for the user.
constexpr char kShippedCopyError[] = "データファイルのコピーでエラーが発生しました。";

/// What has to happen before anything reads the user data folder.
const TFolders& PrepareUserData(const TFolders& folders, const TClock& clock, QStringList& unnoted,
                                TWriteResult& shippedCopied) {
    ReserveUntoldNotes(folders, kRouteFinderProgram.FileName);
    unnoted = NoteRepair(folders, KeepDamagedSettings(folders, clock.Now()));
    MigrateDataIni(folders);
    shippedCopied = CopyAreaDataFiles(folders);
    return folders;
}

/// A repaired history names fewer reply copies than its damaged file: those of the lost searches go beside that file,
/// before the clean-up at the end would take them for copies that no search names.
TDamageReport SetAsideLostReplies(const TFolders& folders, const TDatabase& database, TDamageReport report) {
    if (report.Table != kHistoryTable || report.KeptFile.isEmpty())
        return report;
    const std::optional<QStringList> named = ListHistoryFileNames(database);
    if (!named)
        return report;
    report.KeptReplies = report.KeptFile.chopped(qsizetype(std::strlen(kTableFileExtension))) + "-Offline";
    report.KeptReplyCount = SetAsideOfflineFiles(folders, *named, report.KeptReplies);
    return report;
}

/// Removes the raw replies.
void ClearNetFolder(const TFolders& folders) {
    const QString folder = folders.InUserData("Net");
    for (const QString& name : ListFiles(folder))
        QFile::remove(folder + '/' + name);
    QDir().rmdir(folder);
}

} // namespace

TRouteFinder::TRouteFinder(const TFolders& folders, const TClock& clock, const TOpener& opener)
    : context_(PrepareUserData(folders, clock, unnotedRepairs_, shippedCopied_), clock, opener),
      window_(StartLoading()) {
    lineMapLinks_ = std::make_unique<TLineMapLinks>(context_, window_);
    mapLinks_ = std::make_unique<TMapLinks>(context_, window_);
    timetableLinks_ = std::make_unique<TTimetableLinks>(context_, window_);
    busAirLinks_ = std::make_unique<TBusAirLinks>(context_, window_);
    lineMapLinks_->OfferBusTimetable(
        [this](const QString& code) { RunGuarded([&] { busAirLinks_->OpenBusWindowForStation(code); }); });
    historyLinks_ = std::make_unique<THistoryLinks>(context_, window_);
    launches_ = std::make_unique<TLaunchController>(context_, window_);
    connect(this, &TRouteFinder::LaunchRequested, launches_.get(), &TLaunchController::Apply);
    connect(&window_, &TNorvel90C971B8Main::ReleasingWindows, this, [this] { ClearNetFolder(context_.Folders); });
    routeOutputs_ = std::make_unique<TRouteOutputs>(context_, window_, window_.RoutePage());
    stationPanel_ = new TStationPanel(context_, window_);
    connect(&window_, &TNorvel90C971B8Main::ReleasingWindows, this, [this] { routeOutputs_->ReleaseWindows(); });
    options_ = std::make_unique<TOptions>(context_, window_);
    window_.installEventFilter(this);
    connect(&context_.Runner, &TRequestRunner::BusyChanged, this, [this](bool busy) {
        if (!busy)
            OfferHeldHandOver();
    });
    mapLinks_->OpenMapOptions = [this] { options_->Form().Open(TOptionForm::LinkPage); };
    connect(&window_, &TNorvel90C971B8Main::Ended, this, [this] {
        CleanUpFiles();
        emit Ended();
    });
}

TRouteFinder::~TRouteFinder() = default;

void TRouteFinder::Start(const TStartRequest& request) {
    backgroundStart_ = request.BackgroundStart;
    if (request.HasStartRequest())
        pendingLaunch_ = request;
    if (!backgroundStart_) {
        splash_ = std::make_unique<TStartupForm>();
        // The station loader is already running.
        SetSplashProgress(10);
        splash_->show();
    }
}

TMainContext& TRouteFinder::StartLoading() {
    PrefetchPictures(kFirstFramePictures);
    // The landmark loader waits for both the server's date and the user tables.
    // Each repair is noted as its table is replaced, so that a start that ends before the message tells it.
    jobs_.Start(
        [database = context_.Stations.Database(), now = context_.Clock.Now(),
         folders = context_.Folders](std::stop_token) {
            QStringList unnoted;
            const TUserTableCheck check = RunUserTableBackups(database, now, [&](const TDamageReport& report) {
                unnoted << NoteRepair(folders, DamageMessage({SetAsideLostReplies(folders, database, report)}));
            });
            return std::pair(unnoted, check.Created);
        },
        [this](const std::optional<std::pair<QStringList, TWriteResult>>& checked) {
            userTablesChecked_ = true;
            if (checked) {
                unnotedRepairs_ << checked->first;
                userTablesCreated_ = checked->second;
            }
            StartLandmarkLoader();
        });
    // The station lists come from the shipped tables only.
    context_.Stations.StartStationLoader();
    jobs_.Start([&session = context_.Session, ieOption = context_.Settings.Get().IEOption](
                    std::stop_token stop) { return ConnectToServer(session, ieOption, stop); },
                [this](const std::optional<TServerDateTime>& answer) {
                    ServerTimeSettled(answer.value_or(TServerDateTime()));
                    RefreshCalendar();
                });
    QTimer::singleShot(kServerTimeDeadlineMs, this, [this] { ServerTimeSettled({}); });
    return context_;
}

void TRouteFinder::ServerTimeSettled(const TServerDateTime& answer) {
    if (std::exchange(serverTimeSettled_, true))
        return;
    StartLandmarkLoader();

    const QDateTime serverTime(ParseDate(answer.Date), ParseTime(answer.Time));
    const bool known = ParseDate(answer.Date).isValid() && ParseTime(answer.Time).isValid();
    for (TSearchPage* page : window_.Pages().Pages())
        page->InitDateTimeInputs(known ? serverTime : context_.Clock.Now());
    SetSplashProgress(30);
}

void TRouteFinder::StartLandmarkLoader() {
    if (!serverTimeSettled_ || !userTablesChecked_ || std::exchange(landmarkLoaderStarted_, true))
        return;
    connect(&context_.Stations, &TStationData::LoadingEnded, this, &TRouteFinder::FinishStartup,
            Qt::ConnectionType(Qt::QueuedConnection | Qt::SingleShotConnection));
    context_.Stations.StartLandmarkLoader(context_.Session.CurrentDate());
}

void TRouteFinder::RefreshCalendar() {
    jobs_.Start([&session = context_.Session](
                    std::stop_token stop) { return UpdateCalendar(session, session.CurrentDate(), stop); },
                [this](std::optional<TCalendarUpdate> update) {
                    if (update == TCalendarUpdate::Requested)
                        context_.Calendar.Reload();
                });
}

void TRouteFinder::FinishStartup(TLoadState state) {
    if (state == TLoadState::Failed) {
        splash_.reset();
        // Where the disk refused the copies of the shipped tables or the user's empty tables, that is why they
        // cannot be read.
        const TWriteResult& refused = shippedCopied_ ? userTablesCreated_ : shippedCopied_;
        ShowMessageDlg(refused.Told(context_.Stations.LoadFailureText()), TMsgType::Error);
        emit Ended();
        return;
    }
    SetSplashProgress(50);
    context_.Stations.LoadBusLists();
    context_.Stations.LoadLineColors();
    SetSplashProgress(70);
    RunGuarded([this] { lineMapLinks_->StartupFinished(); });
    RunGuarded([this] { stationPanel_->StartupFinished(); });
    for (TSearchPage* page : window_.Pages().Pages())
        RunGuarded([page] { page->StartupFinished(); });
    window_.Tray().FollowSettings();
    context_.OutsideMaps.DetectInstalledMapPrograms();
    StartOfflineCleanup(context_.Folders, jobs_);
    SetSplashProgress(100);

    startupDone_ = true;
    if (!backgroundStart_) {
        window_.show();
        // A window manager gives a new window the keyboard; without one it would have to be clicked first.
        window_.activateWindow();
    }
    splash_.reset();
    // The lists are whole where the disk refused their files; the start goes on, and says what was not saved.
    QMetaObject::invokeMethod(
        this,
        [this, listFiles = context_.Stations.ListFilesWritten()] {
            TellUntoldRepairs(context_.Folders, kRouteFinderProgram.FileName, std::exchange(unnotedRepairs_, {}));
            TellWriteFailure(shippedCopied_, kShippedCopyError);
            TellWriteFailure(listFiles, kListFilesWriteError);
        },
        Qt::QueuedConnection);
    QMetaObject::invokeMethod(this, &TRouteFinder::RunPendingLaunch, Qt::QueuedConnection);
    QMetaObject::invokeMethod(
        this, [this] { options_->StartupFinished(backgroundStart_); }, Qt::QueuedConnection);
}

void TRouteFinder::SetSplashProgress(int percent) {
    if (splash_)
        splash_->SetSplashProgress(percent);
}

void TRouteFinder::HandleMessage(const TProgramMessage& message) {
    if (message.Number == WM_COPYDATA)
        HandOver(ParseCommandLine({QString::fromUtf8(message.Data)}, context_.Folders.Program));
    else if (message.Number == WM_NORVEL_QUIT)
        window_.Quit();
    else if (message.Number == WM_NORVEL_RESTORE && startupDone_)
        window_.Restore();
    else if (message.Number == WM_NORVEL_DATAREADY)
        window_.DataUpdateTrigger().DataReady(); // before the window is up, held until it is
}

void TRouteFinder::HandOver(const TStartRequest& request) {
    // A search, or a dialog that must stay, holds the hand-over until it has gone.
    if (launching_ || context_.Runner.IsRequestRunning() || !CloseDialogsForHandOver()) {
        heldHandOver_ = request;
        return;
    }
    heldHandOver_.reset();
    if (AsksToExit(request)) {
        CloseCompanions(context_.Folders);
        window_.MayQuit = nullptr;
        window_.Quit();
    } else {
        pendingLaunch_ = request;
        // The dialogs that were closed are still on the stack; a timer fires only after they have returned. Before
        // the window is up, the end of the start-up runs it.
        if (startupDone_)
            QTimer::singleShot(0, this, &TRouteFinder::RunPendingLaunch);
    }
}

void TRouteFinder::OfferHeldHandOver() {
    // Once the dialog's or the search's own loop has returned.
    if (heldHandOver_) {
        QTimer::singleShot(0, this, [this] {
            if (std::optional<TStartRequest> held = std::exchange(heldHandOver_, std::nullopt))
                HandOver(*held);
        });
    }
}

bool TRouteFinder::eventFilter(QObject*, QEvent* event) {
    if (event->type() == QEvent::WindowUnblocked)
        OfferHeldHandOver();
    return false;
}

void TRouteFinder::RunPendingLaunch() {
    const std::optional<TStartRequest> request = std::exchange(pendingLaunch_, std::nullopt);
    if (!request)
        return;
    {
        const QScopedValueRollback launching(launching_, true);
        window_.Restore();
        if (request->HasStartRequest())
            emit LaunchRequested(*request);
    }
    OfferHeldHandOver();
}

void TRouteFinder::CleanUpFiles() {
    QFile::remove(context_.Folders.InProgram("QRimage.bmp"));
    PurgeOfflineFolder(context_.Folders, ListHistoryFileNames(context_.Stations.Database()));
}

} // namespace norvel
