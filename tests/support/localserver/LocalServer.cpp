#include "support/localserver/LocalServer.h"

#include "platform/Error.h"
#include "platform/Files.h"

#include <csignal>
#include <sys/prctl.h>

namespace norvel {
namespace {

constexpr int kPatienceMs = 120'000;

void WriteServerOverrides(const TFolders& folders, const QString& origin) {
    constexpr std::pair<const char*, const char*> kScripts[] = {
        {"Norikae", "norikae"},
        {"DownLoad", "download"},
        {"Time", "time"},
        {"Linestatus", "linestatus"},
        {"Info", "info"},
        {"Bus", "bus"},
        {"Koukoku", "koukoku3"},
        {"Webpush", "webpush"},
        {"Tenki", "tenki"},
        {"Calendar", "calendar"},
        {"AirLink", "airport_link"},
        {"Map", "getMap"},
        {"AreaMatch", "area_match"},
    };
    QStringList lines{"ConfWebHost\t" + origin};
    for (const auto& [key, script] : kScripts)
        lines += QString("Conf%1API\t%2/cgi-bin/%3.cgi").arg(key, origin, script);
    for (const QString& folder : {folders.Program, folders.UserData})
        if (!WriteTextLines(folder + "/server.txt", lines))
            throw TError("cannot write server.txt");
}

/// Leaves a file that is there already.
void CopyFromSuite(const QString& name, const QString& folder) {
    const QString target = folder + '/' + name;
    if (!QFile::exists(target) && !QFile::copy(SuiteFolder() + '/' + name, target))
        throw TError("cannot copy " + name + "; has suite_data been built?");
}

} // namespace

TLocalServer::TLocalServer(const TSandbox& sandbox, const QString& now, const QString& network) {
    QStringList arguments{"serve", "--network", network, "--port", "0"};
    if (!now.isEmpty())
        arguments << "--now" << now;
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process_.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
    process_.start(SuiteFolder() + "/norvel-server", arguments);
    while (!process_.canReadLine())
        if (!process_.waitForReadyRead(kPatienceMs))
            throw TError("norvel-server did not start: " + process_.errorString());
    origin_ = QString::fromUtf8(process_.readLine().trimmed()).section(' ', -1);
    WriteServerOverrides(sandbox.Folders(), origin_);
    CopyFromSuite("norvel.ini", sandbox.Folders().Program);
}

TLocalServer::~TLocalServer() {
    Stop();
}

void TLocalServer::Stop() {
    process_.kill();
    process_.waitForFinished(kPatienceMs);
}

void InstallSampleData(const TSandbox& sandbox) {
    for (const QString& name : ListFiles(SuiteFolder(), "D??000??.*") + QStringList("data.ini"))
        CopyFromSuite(name, sandbox.Folders().UserData);
    CopyFromSuite("LineMapArea.txt", sandbox.Folders().Program);
}

} // namespace norvel
