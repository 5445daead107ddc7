#pragma once

#include "platform/Folders.h"

#include <QStringList>

#include <vector>

namespace norvel {

struct TSettings;

// The kinds of map program, as the settings `CMap` and `RMap` store them.
inline constexpr char kOwnMap[] = "NRV";
inline constexpr char kInvMap[] = "INV";
inline constexpr char kAtlasMap[] = "ATL";
inline constexpr char kPindleMap[] = "KVQ";
inline constexpr char kZenrinMap[] = "ZIS";
inline constexpr char kMapFan[] = "MFN";

/// One map program.
struct TMapInfo {
    QString Code;
    QString Name;
    bool InStationList = false;
    bool InRouteList = false;
    int Order = 0;
    bool Installed = false;
};

/// The map programs that the options offer, in their order.
class TMapProgramTable {
public:
    /// From "MapConfig.txt" of the program folder when there is one, else the built-in rows.
    static TMapProgramTable LoadMapProgramTable(const TFolders& folders);

    /// Reads the registry and runs both launchers, so it takes a moment. May be called on any thread.
    void DetectInstalledMapPrograms(const TFolders& folders);

    const std::vector<TMapInfo>& Rows() const { return rows_; }
    bool IsMapProgramInstalled(const QString& code) const { return FindMapProgram(code).Installed; }
    bool AnyMapProgramInstalled() const;
    QString GetMapProgramName(const QString& code) const { return FindMapProgram(code).Name; }
    QString GetMapProgramCode(const QString& name) const;

    /// An empty row for an unknown code.
    TMapInfo FindMapProgram(const QString& code) const;

    /// The kinds that the settings choose: for stations the first of the list unless another is stored, for routes
    /// possibly none.
    QString StationMapKind(const TSettings& settings) const;
    QString RouteMapKind(const TSettings& settings) const;

    /// Turns the list positions that old versions stored into codes.
    void ConvertMapSettings(TSettings& settings) const;

private:
    void AddConfiguredRow(const QStringList& items);

    std::vector<TMapInfo> rows_;
};

} // namespace norvel
