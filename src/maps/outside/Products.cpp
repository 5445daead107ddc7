#include "maps/outside/Products.h"

#include "foundation/text/CommaText.h"
#include "platform/Process.h"
#include "platform/Registry.h"

#include <QFile>

namespace norvel {
namespace {

constexpr int kQueryTimeoutMs = 10'000;
constexpr int kShowTimeoutMs = 120'000;
constexpr int kInvUnreachable = 2;
constexpr int kOldestKvqVersion = 410;
constexpr double kOldestZisVersion = 7.0;
constexpr char kZisKey[] = "HKEY_CURRENT_USER\\Software\\ZENRIN\\EMAPZ\\InstallInfo";

QString ReadRegString(const QString& key, const QString& name) {
    return TRegistry::Standard().ReadString(key, name).value_or(QString());
}

QString InvProgId() {
    return ReadRegString("HKEY_CLASSES_ROOT\\CLSID\\{21486FE3-D5F1-498E-9F88-39C29EE3E07E}\\ProgID", kDefaultValueName);
}

/// The value in the first edition of the atlas program that has it.
QString ReadAtlasValue(const QString& name) {
    for (const char* edition : {"Alps_Mapping_K.K.\\PROATLASSV", "ALPS\\RDW40", "ALPS\\RDW50", "ALPS\\RDW60",
                                "ALPS\\PROATLAS", "ALPS\\PROATLASW2", "ALPS\\PROATLASW3", "ALPS\\PROATLASSV"}) {
        if (const QString value = ReadRegString(QString("HKEY_LOCAL_MACHINE\\SOFTWARE\\") + edition, name);
            !value.isEmpty())
            return value;
    }
    return {};
}

int RunLauncher(const TFolders& folders, const QString& name, const QStringList& arguments, int timeoutMs) {
    return RunProcessAndWait(folders.Program, folders.InProgram(name), arguments, timeoutMs);
}

int RunGeolink(const TFolders& folders, const QStringList& request, int timeoutMs) {
    if (!WriteTextLines(folders.InProgram("MapFan.txt"), {JoinQuotedFields(QStringList{".net"} + request)}))
        return kProcessNotStarted;
    return RunLauncher(folders, "geolink", {}, timeoutMs);
}

} // namespace

bool IsInvInstalled() {
    return InvProgId().contains("AppCoope", Qt::CaseInsensitive);
}

int StartInvMap(const QString& command) {
    const int result = TRegistry::Standard().CallClassMethod(InvProgId(), "StartApp", {command}, kShowTimeoutMs);
    return result < 0 ? kInvUnreachable : result;
}

bool IsAtlInstalled() {
    return !ReadAtlasValue("inifile").isEmpty();
}

TMpsAssociation CheckMpsAssociation(const TFolders& folders) {
    const QString probe = folders.InProgram("test.mps");
    if (!WriteFileBytes(probe, {}) || !QFile::remove(probe))
        return TMpsAssociation::Error;
    if (ReadAtlasValue("AppPath").isEmpty())
        return TMpsAssociation::NoProgram;
    const bool associated =
        ReadRegString("HKEY_CLASSES_ROOT\\.mps", kDefaultValueName).contains("ALPS", Qt::CaseInsensitive);
    return associated ? TMpsAssociation::Associated : TMpsAssociation::NotAssociated;
}

int QueryGeobridgeVersion(const TFolders& folders) {
    if (RunLauncher(folders, "geobridge", {"-I"}, kQueryTimeoutMs) != 0)
        return -1;
    return RunLauncher(folders, "geobridge", {"-V"}, kQueryTimeoutMs);
}

bool IsKvqInstalled(const TFolders& folders) {
    return QueryGeobridgeVersion(folders) >= kOldestKvqVersion;
}

bool IsZisInstalled() {
    return !GetZisProgram().isEmpty() && ReadRegString(kZisKey, "Version").toDouble() >= kOldestZisVersion;
}

QString GetZisProgram() {
    return ReadRegString(kZisKey, "Directory");
}

bool IsMfnInstalled(const TFolders& folders) {
    return RunGeolink(folders, {"CheckInstalled", "", "", ""}, kQueryTimeoutMs) == 1;
}

int CallMapFan(const TFolders& folders, int latitude, int longitude) {
    const auto in256ths = [](qint64 hundredths) { return QString::number(hundredths * 256 / 100); };
    return RunGeolink(folders, {"CallMap", in256ths(longitude), in256ths(latitude), "3125"}, kShowTimeoutMs);
}

} // namespace norvel
