#pragma once

#include "gadgetcontrol/StationSearch.h"
#include "platform/Folders.h"

namespace norvel {

/// What gadgets can do with the installed suite. The names and the result codes are those that their scripts use.
class TGadgetOperations {
public:
    /// `fallbackFolder` stands for the install folder while the registry names none.
    explicit TGadgetOperations(QString fallbackFolder) : fallbackFolder_(std::move(fallbackFolder)) {}

    /// Starts the route finder with a search text: 0 started, 1 started without a text, 2 the program is missing,
    /// 3 the install folder is missing, 4 none is known, -1 the start failed.
    int NorvelParamKick(const QString& text);

    /// Starts, or looks for, a file of the install folder: 0 done, 1 missing or outside the folder, -1 failed.
    int kickfile(const QString& name) const;
    int filechk(const QString& name) const;

    /// A setting of the user, or the program date for "program". Never the proxy password.
    QString getini(const QString& key) const;

    /// Today's request signature.
    QString getdcode() const;
    QString getappver() const;
    QString getnorvelocxver() const;
    QString getparamdate() const;

    /// 0 loaded, 1 loaded but older than the station table, -2 there are no list files, -1 failed.
    int loadincsearch_list();
    int unloadincsearch_list();

    /// "name,name;code,code", empty without a match, or "-1" (no native library), "-2" (no list files),
    /// "-4" (lists not loaded).
    QString getincsearch(const QString& text);

    QString ParamStr;
    int incsearch_flg = 0;

private:
    std::optional<QString> RegisteredFolder() const;
    QString GetInstallDir() const;
    TFolders Folders() const;
    QString ListFolder() const;
    std::optional<QString> InstalledFile(const QString& name) const;

    QString fallbackFolder_;
    std::optional<TStoredStationLists> lists_;
};

} // namespace norvel
