#include "launchers/nt_inst0_40/Inst0.h"

#include "gadgetcontrol/Dispatch.h"
#include "platform/Process.h"
#include "platform/SharedLibrary.h"

#include <QDirIterator>

namespace norvel {
namespace {

constexpr int kToolTimeoutMs = 3'610'000;
constexpr char kShortcutExtension[] = ".desktop";
constexpr char kVendorFolder[] = "VESTRAHOLM";

constexpr const char* kDesktopShortcuts[] = {"norvel Tarvo", "Norvelﾀﾙｳﾞｫ乗り換え案内", "Norvelﾀﾙｳﾞｫ交通費ﾒﾓ"};
constexpr const char* kMenuFolders[] = {"norvelTarvo Online", "VESTRAHOLM\\norvelTarvo Online",
                                        "Norvelタルヴォ(乗り換え案内)", "VESTRAHOLM\\Norvelタルヴォ(乗り換え案内)"};
constexpr const char* kStartupShortcuts[] = {"norvelTarvo Online", "norvelTarvo 運行情報", "norvelTarvo 時刻表",
                                             "norvelTarvo 高速起動", "Norvelタルヴォ 高速起動"};
constexpr const char* kProgramFileMasks[] = {"*.LST", "*.TXT", "*.HTM", "*.PRN", "*.NTO",   "*.URL",
                                             "*.NET", "*.INI", "D*.*",  "*.ocx", "melo*.*", "*.version"};
constexpr const char* kProgramSubfolders[] = {"bmp\\night", "bmp\\noon",     "bmp",   "bus_bmp",
                                              "Icon",       "Net",           "print", "アラートイメージ",
                                              "サウンド",   "旅費精算マクロ"};

void DeleteMatchingFiles(const QString& folder, const QString& mask) {
    for (const QString& name : ListFiles(folder, mask))
        QFile::remove(folder + '/' + name);
}

/// The folder itself goes only when it holds no subfolder. A link to a folder is not followed.
void DeleteFolderFiles(const QString& folder) {
    if (QFileInfo(folder).isSymLink())
        return;
    DeleteMatchingFiles(folder, "*.*");
    QDir().rmdir(folder);
}

void DeleteShortcut(const QString& folder, const QString& name) {
    QFile::remove(ResolvePath(folder, name + kShortcutExtension));
}

void RemoveEmptyFolder(const QString& folder, const QString& name) {
    QDir().rmdir(ResolvePath(folder, name));
}

} // namespace

Tinst0::Tinst0(QString programFolder) : programFolder_(std::move(programFolder)) {}

void Tinst0::Run(const QString& mode) const {
    if (mode == "exterminate")
        return Exterminate();
    RemoveInstallerKeys();
    RemoveAssociations({"nto_auto_file", "nto.file", "ext1.file", ".nto"});
    GrantUsersAccess();
    CallControl("DllRegisterServer");
    AnnounceAssociations();
}

void Tinst0::Exterminate() const {
    CallControl("DllUnregisterServer");
    RemoveAssociations({"nto.file", ".nto"});
    DeleteShortcuts();
    DeleteProgramFiles();
    RemoveInstallerKeys();
    AnnounceAssociations();
}

void Tinst0::RemoveInstallerKeys() const {
    std::ignore = registry_.DeleteKey("HKEY_LOCAL_MACHINE\\Software\\Norvel\\norvelTarvo");
}

/// A file type is a MIME package, the desktop entry that opens it, and a class.
void Tinst0::RemoveAssociations(const QStringList& names) const {
    for (const QString& name : names) {
        QFile::remove(mimeFolder_ + "/packages/" + name + ".xml");
        DeleteShortcut(menuFolder_, name);
        std::ignore = registry_.UnregisterClass(name);
    }
}

void Tinst0::AnnounceAssociations() const {
    if (QFileInfo(mimeFolder_ + "/packages").isDir())
        RunProcessAndWait({}, "update-mime-database", {mimeFolder_}, kToolTimeoutMs);
}

/// The owner may read and write everything; nobody else gains a right.
void Tinst0::GrantUsersAccess() const {
    const auto grant = [](const QFileInfo& entry) {
        const QFile::Permissions enter = entry.isDir() ? QFile::ExeOwner : QFile::Permissions();
        QFile::setPermissions(entry.filePath(), entry.permissions() | QFile::ReadOwner | QFile::WriteOwner | enter);
    };
    grant(QFileInfo(programFolder_));
    QDirIterator entries(programFolder_, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::NoSymLinks,
                         QDirIterator::Subdirectories);
    while (entries.hasNext())
        grant(entries.nextFileInfo());
}

void Tinst0::CallControl(const char* exportName) const {
    const TSharedLibrary control(ResolvePath(programFolder_, "norvel90C971B8.ocx"));
    if (const auto call = control.Find<decltype(DllRegisterServer)>(exportName))
        call();
}

void Tinst0::DeleteShortcuts() const {
    for (const char* name : kMenuFolders)
        DeleteFolderFiles(ResolvePath(menuFolder_, name));
    RemoveEmptyFolder(menuFolder_, kVendorFolder);
    for (const char* name : kDesktopShortcuts)
        DeleteShortcut(DesktopFolder(), name);
    RemoveEmptyFolder(DesktopFolder(), kVendorFolder);
    for (const char* name : kStartupShortcuts)
        DeleteShortcut(XdgConfigHome() + "/autostart", name);
}

void Tinst0::DeleteProgramFiles() const {
    const QString running = RunningProgramPath();
    for (const char* mask : kProgramFileMasks)
        DeleteMatchingFiles(programFolder_, mask);
    for (const char* name : kProgramSubfolders)
        DeleteFolderFiles(ResolvePath(programFolder_, name));
    // The programs have no extension. This one stays for the installer, as it is still in use.
    for (const QFileInfo& file : QDir(programFolder_).entryInfoList(QDir::Files | QDir::Executable)) {
        if (file.suffix().isEmpty() && file.filePath() != running)
            QFile::remove(file.filePath());
    }
}

} // namespace norvel
