#include "foundation/settings/SettingsFile.h"
#include "localserver/Addresses.h"
#include "localserver/HttpServer.h"
#include "localserver/endpoints/Service.h"
#include "localserver/export/Export.h"
#include "localserver/export/ExportFolder.h"
#include "localserver/network/FeedArchive.h"
#include "localserver/routing/Fares.h"
#include "platform/Clock.h"
#include "platform/ExportMoves.h"
#include "platform/Files.h"
#include "platform/Process.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>

#include <cstdio>
#include <optional>

using namespace norvel;
using namespace norvel::localserver;

namespace {

constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;

QString Required(const QCommandLineParser& arguments, const QString& option) {
    if (arguments.value(option).isEmpty())
        throw TError("--" + option + " is missing");
    return arguments.value(option);
}

int PortOf(const QCommandLineParser& arguments) {
    bool valid = false;
    const int port = arguments.value("port").toUShort(&valid);
    if (!valid)
        throw TError("--port must be a number from 0 to 65535");
    return port;
}

void ShowStep(TLoadStep step) {
    constexpr const char* kSteps[] = {"reading the feed", "stations", "readings", "lines and trips", "writing"};
    std::printf("norvel-server: %s\n", kSteps[int(step)]);
    std::fflush(stdout);
}

TLoadProgress ProgressOf(const QCommandLineParser& arguments) {
    return arguments.isSet("progress") ? TLoadProgress(ShowStep) : TLoadProgress();
}

// What a feed leaves out goes to the standard error; the rest is served. A feed is a folder, or a .zip of one as
// operators publish it, which is read once and needed no more.
TNetwork Load(const QCommandLineParser& arguments) {
    const QString feed = Required(arguments, "network");
    const QFileInfo info(feed);
    if (!info.exists())
        throw TError(QString("--network %1: does not exist").arg(feed));
    std::optional<TFeedArchive> archive;
    if (!info.isDir()) {
        if (!TFeedArchive::IsArchive(feed))
            throw TError(QString("--network %1: is neither a folder nor a zip archive").arg(feed));
        archive.emplace(feed);
    }
    return LoadNetwork(
        archive ? archive->Folder() : feed,
        [](const QString& warning) { std::fprintf(stderr, "norvel-server: %s\n", qPrintable(warning)); },
        ProgressOf(arguments));
}

void Serve(const QCommandLineParser& arguments) {
    const TFolders folders{QCoreApplication::applicationDirPath(), {}};
    const QString settings = GetSettingsPath(folders, TSettingsKind::Program);
    TServiceOptions options{ReadIniValue(settings, "SigningText"), ReadIniValue(settings, "program")};
    if (options.SigningText.isEmpty())
        throw TError(settings + " has no SigningText");
    if (arguments.isSet("now")) {
        options.StartTime = ParseJapanTime(arguments.value("now"));
        if (!options.StartTime.isValid())
            throw TError("--now must be a moment, written yyyymmddhhnnss");
    }
    options.LinksFile = arguments.value("links");
    const TNetwork network = Load(arguments);
    THttpServer server(PortOf(arguments));
    options.Origin = OriginOf(server.Port());
    TService service(network, options);
    std::printf("listening on %s\n", qPrintable(options.Origin));
    std::fflush(stdout);
    server.Serve(service);
}

// Rides that the feed's fares leave out are priced by distance, and the operator may want to know.
void Export(const QCommandLineParser& arguments) {
    const QString out = Required(arguments, "out");
    const TNetwork network = Load(arguments);
    if (const int pairs = CountPairsPricedByDistance(network); pairs > 0) {
        std::fprintf(stderr, "norvel-server: %s gives no fare for %d %s; %s priced by distance\n",
                     network.Fares.Legs ? "fare_leg_rules.txt" : "fare_rules.txt", pairs,
                     pairs == 1 ? "pair of stops" : "pairs of stops", pairs == 1 ? "it is" : "they are");
    }
    // An old feed exports as well as any, but its searches of today find nothing.
    if (const QDate today = JapanNow().date(); network.Calendar.Last < today) {
        std::fprintf(stderr,
                     "norvel-server: the timetable ended on %s; searches of a later date find no trains or buses\n",
                     qPrintable(network.Calendar.Last.toString(Qt::ISODate)));
    }
    if (const TLoadProgress progress = ProgressOf(arguments))
        progress(TLoadStep::Writing);
    ExportNetwork(network, out, OriginOf(PortOf(arguments)));
    if (const size_t guessed = network.GuessedReadings.size(); guessed > 0) {
        std::fprintf(stderr,
                     "norvel-server: %zu %s guessed by the dictionary; check %s and add its rows to the feed's "
                     "translations.txt\n",
                     guessed, guessed == 1 ? "reading was" : "readings were",
                     qPrintable(QDir(out).filePath(kGuessedReadingsFile)));
    }
}

// An export that was interrupted while it put its files in place is completed or rolled back, for a script that reads
// the folder before any program does.
void Settle(const QCommandLineParser& arguments) {
    const QString out = Required(arguments, "out");
    if (!QFileInfo(out).isDir())
        return; // nothing was exported there
    const TFileLock lock(out, TFileLock::TWait::Yes);
    if (!lock.IsHeld())
        throw TError(out + ": cannot be locked");
    if (const TWriteResult settled = SettleExportFolderLocked(out); !settled)
        throw TError(SettleFailureLine(*settled.Failure()));
}

// Serving draws maps, which takes fonts but never a screen.
std::unique_ptr<QCoreApplication> MakeApplication(int& argc, char* argv[]) {
    if (std::find(argv, argv + argc, std::string_view("serve")) == argv + argc)
        return std::make_unique<QCoreApplication>(argc, argv);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qunsetenv("QT_QPA_PLATFORMTHEME");
    return std::make_unique<QGuiApplication>(argc, argv);
}

} // namespace

int main(int argc, char* argv[]) {
    IgnoreFileSizeSignal();
    const std::unique_ptr<QCoreApplication> application = MakeApplication(argc, argv);
    QCommandLineParser arguments;
    arguments.setApplicationDescription(
        "Answers the requests of the Norvel programs from a GTFS folder, or exports its tables.");
    arguments.addHelpOption();
    arguments.addPositionalArgument("command", "serve, export, or settle (an interrupted export in --out)");
    arguments.addOptions({
        {"network", "The GTFS folder, or a .zip of it.", "feed"},
        {"port", "The port to serve on (0 for any free one), or that exported links lead to.", "number",
         QString::number(kDefaultPort)},
        {"now", "serve: start the clock at this moment of Japan time.", "yyyymmddhhnnss"},
        {"links",
         "serve: keep the routes shared by mail and QR code in this file, so that their links outlive the "
         "server.",
         "file"},
        {"out", "export: the folder to write into; settle: the folder to settle.", "folder"},
        {"progress", "export: tell each step on the standard output."},
    });
    arguments.process(*application);

    const QString command = arguments.positionalArguments().join(' ');
    if (command != "serve" && command != "export" && command != "settle")
        arguments.showHelp(kExitUsage);
    try {
        if (command == "serve")
            Serve(arguments);
        else if (command == "export")
            Export(arguments);
        else
            Settle(arguments);
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "norvel-server: %s\n", error.what());
        return kExitFailure;
    }
}
