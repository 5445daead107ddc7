#include "gadgetcontrol/Operations.h"

#include "foundation/settings/SettingsFile.h"
#include "native/Krn40004.h"
#include "platform/Clock.h"
#include "platform/Codec.h"
#include "platform/OtVersInfo.h"
#include "platform/Process.h"
#include "platform/Registry.h"
#include "platform/SharedLibrary.h"
#include "stations/lists/StationListFiles.h"

#include <QDate>
#include <QDir>

namespace norvel {
namespace {

constexpr char kInstallKey[] = "HKEY_LOCAL_MACHINE\\Software\\Norvel\\norvelTarvo\\INSTDIR";
constexpr char kRouteFinder[] = "norvel";
constexpr char kFallbackDcode[] = "00000000000000000000000000000000";
constexpr qint64 kSmallestDatedList = 9000;
constexpr int kFailed = -1;

} // namespace

std::optional<QString> TGadgetOperations::RegisteredFolder() const {
    const TRegistry registry = TRegistry::Standard();
    if (!registry.KeyExists(kInstallKey))
        return std::nullopt;
    return registry.ReadString(kInstallKey, kDefaultValueName).value_or(QString());
}

QString TGadgetOperations::GetInstallDir() const {
    const QString folder = RegisteredFolder().value_or(QString());
    return folder.isEmpty() ? fallbackFolder_ : QDir::cleanPath(folder);
}

TFolders TGadgetOperations::Folders() const {
    return {GetInstallDir(), XdgDataHome() + "/norvel"};
}

int TGadgetOperations::NorvelParamKick(const QString& text) {
    const QString folder = RegisteredFolder().value_or(fallbackFolder_);
    if (folder.isEmpty())
        return 4;
    const QString program = ProgramPath(folder, kRouteFinder);
    if (!QFileInfo(program).isFile())
        return QFileInfo(folder).isDir() ? 2 : 3;
    ParamStr = text;
    if (!StartProgram(program, text.isEmpty() ? QStringList() : QStringList{"Param=" + text}))
        return kFailed;
    return text.isEmpty() ? 1 : 0;
}

std::optional<QString> TGadgetOperations::InstalledFile(const QString& name) const {
    const QString folder = QFileInfo(GetInstallDir()).canonicalFilePath();
    const QFileInfo file(ProgramPath(folder, name));
    if (folder.isEmpty() || !file.isFile() || !file.canonicalFilePath().startsWith(folder + '/'))
        return std::nullopt;
    return file.canonicalFilePath();
}

int TGadgetOperations::kickfile(const QString& name) const {
    const auto path = InstalledFile(name);
    if (!path)
        return 1;
    return StartProgram(*path) ? 0 : kFailed;
}

int TGadgetOperations::filechk(const QString& name) const {
    return InstalledFile(name) ? 0 : 1;
}

QString TGadgetOperations::getini(const QString& key) const {
    if (key.compare("Password", Qt::CaseInsensitive) == 0)
        return {};
    return ReadIniValue(GetSettingsPath(Folders(), key == "program" ? TSettingsKind::Program : TSettingsKind::User),
                        key);
}

QString TGadgetOperations::getdcode() const {
    const TFolders folders = Folders();
    const TSharedLibrary native(folders.InProgram(kNativeLibraryName));
    const auto digestOf = native.Find<decltype(FXG49741)>("FXG49741");
    const QString text =
        getparamdate() + ReadIniValue(GetSettingsPath(folders, TSettingsKind::Program), kSigningTextKey);
    char digest[kDigestAreaSize];
    return digestOf && digestOf(kGuardDigest, EncodeCp932(text).constData(), digest) == 0 ? digest : kFallbackDcode;
}

QString TGadgetOperations::getappver() const {
    return TOtVersInfo{Folders().InProgram(kRouteFinder)}.GetVersionString("ProductVersion");
}

QString TGadgetOperations::getnorvelocxver() const {
    return TOtVersInfo{Folders().InProgram("norvel90C971B8.ocx")}.GetVersionString("FileVersion");
}

QString TGadgetOperations::getparamdate() const {
    return JapanNow().date().toString("yyyyMMdd");
}

/// The route finder keeps the lists in the user data folder; an installer may have put some beside the programs.
QString TGadgetOperations::ListFolder() const {
    const TFolders folders = Folders();
    return QFile::exists(folders.InProgram(kStationListFiles[0])) ? folders.Program : folders.UserData;
}

int TGadgetOperations::loadincsearch_list() {
    const QString folder = ListFolder();
    const QFileInfo codes(ResolvePath(folder, kStationListFiles[0]));
    if (!codes.exists()) {
        lists_.emplace();
        return -2;
    }
    lists_ = TStoredStationLists::Load(folder);
    if (!lists_)
        return kFailed;
    const QFileInfo table(ResolvePath(folder, "D2000000.DAT"));
    return codes.size() > kSmallestDatedList && table.exists() && codes.lastModified() < table.lastModified() ? 1 : 0;
}

int TGadgetOperations::unloadincsearch_list() {
    lists_.reset();
    return 0;
}

QString TGadgetOperations::getincsearch(const QString& text) {
    incsearch_flg = 0;
    if (!lists_)
        return "-4";
    const TSharedLibrary native(Folders().InProgram(kNativeLibraryName));
    if (!native.IsLoaded()) {
        incsearch_flg = 1;
        return "-1";
    }
    if (!QFile::exists(ResolvePath(ListFolder(), kStationListFiles[0])))
        return "-2";
    return lists_->SearchStationLists(text, native);
}

} // namespace norvel
