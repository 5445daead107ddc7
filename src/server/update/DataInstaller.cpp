#include "server/update/DataInstaller.h"

#include "platform/Files.h"
#include "server/update/DataVersions.h"

#include <QDir>
#include <QFileInfo>

namespace norvel {
namespace {

constexpr char kBackFolderName[] = "Back";
constexpr char kAddedListName[] = "added.lst";
constexpr char kCopyName[] = "temp.bak";

} // namespace

TDataInstaller::TDataInstaller(const TFolders& folders, TFileOps& ops)
    : data_(folders.UserData), back_(folders.UserData + '/' + kBackFolderName), ops_(ops) {}

bool TDataInstaller::HasBackup() const {
    return !ListFiles(back_).isEmpty();
}

bool TDataInstaller::BeginRun() {
    if (!ops_.MakeFolder(back_))
        return false;
    for (const QString& name : ListFiles(back_)) {
        if (!ops_.Remove(back_ + '/' + name))
            return false;
    }
    return true;
}

QStringList TDataInstaller::AddedNames() const {
    return ReadTextLines(back_ + '/' + kAddedListName).value_or(QStringList());
}

bool TDataInstaller::KeepOldFile(const QString& name, const QStringList& added) {
    const QString kept = back_ + '/' + name;
    if (added.contains(name) || QFileInfo::exists(kept) || !QFileInfo::exists(data_ + '/' + name))
        return true;
    const QString copy = back_ + '/' + kCopyName;
    return ops_.Copy(data_ + '/' + name, copy) && ops_.Move(copy, kept);
}

bool TDataInstaller::InstallSet(const QString& source, const QStringList& names, const QStringList& stale,
                                bool keepSource) {
    if (!std::ranges::all_of(names, IsDataKindFileName) || !std::ranges::all_of(stale, IsDataKindFileName) ||
        !ops_.MakeFolder(back_))
        return false;
    // The list of new names is written before any of them exists, so that an end at any moment can be undone.
    QStringList added = AddedNames();
    const qsizetype known = added.size();
    for (const QString& name : names) {
        if (!QFileInfo::exists(data_ + '/' + name) && !QFileInfo::exists(back_ + '/' + name) && !added.contains(name))
            added << name;
    }
    if (added.size() > known && !ops_.WriteLines(back_ + '/' + kAddedListName, added))
        return false;
    for (const QString& name : names + stale) {
        if (!KeepOldFile(name, added))
            return false;
    }
    for (const QString& name : stale) {
        if (!ops_.Remove(data_ + '/' + name))
            return false;
    }
    for (const QString& name : names) {
        const QString from = source + '/' + name;
        const QString to = data_ + '/' + name;
        if (!(keepSource ? ops_.Copy(from, to) : ops_.Move(from, to)))
            return false;
    }
    return true;
}

bool TDataInstaller::RollBack() {
    bool restored = true;
    for (const QString& name : ListFiles(back_)) {
        if (IsDataKindFileName(name) && !ops_.Move(back_ + '/' + name, data_ + '/' + name))
            restored = false;
    }
    for (const QString& name : AddedNames()) {
        if (IsDataKindFileName(name) && !QFileInfo::exists(back_ + '/' + name) && !ops_.Remove(data_ + '/' + name))
            restored = false;
    }
    if (restored)
        RemoveBack();
    return restored;
}

void TDataInstaller::Commit() {
    RemoveBack();
}

void TDataInstaller::RemoveBack() {
    // The list of added files goes last: until then a broken run can still be undone.
    for (const QString& name : ListFiles(back_)) {
        if (name != kAddedListName)
            ops_.Remove(back_ + '/' + name);
    }
    ops_.Remove(back_ + '/' + kAddedListName);
    QDir().rmdir(back_);
}

} // namespace norvel
