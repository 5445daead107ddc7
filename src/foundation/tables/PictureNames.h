#pragma once

#include "platform/Folders.h"

#include <QStringList>

#include <vector>

namespace norvel {

/// The means by which a landmark is reached, from "RailKindData.txt"; "徒歩" alone when there is no such file.
QStringList LoadRailKindNames(const TFolders& folders);
/// The file in "bmp" that pictures such a means: "walk.bmp" when its own is missing, empty for an unknown means.
QString GetRailKindBitmap(const TFolders& folders, const QString& kindName);

/// An airline of the shipped airline table.
struct TAirline {
    QString Name;
    QString LineNames; ///< comma-separated fragments of its flights' line names
    QString Image;
};

/// The picture name of the last airline that has a fragment occurring in the line name; empty when none has.
QString LookupAirlineImage(const std::vector<TAirline>& airlines, const QString& lineName);

/// True when there are button pictures `name` + "_enable.bmp" and "_down.bmp", where `name` has become the
/// airline's own base name or "airline". Otherwise `name` becomes a caption: no extension, upper case.
bool ResolveAirlineButtonImage(const TFolders& folders, QString& name);

} // namespace norvel
