#include "foundation/tables/PictureNames.h"

#include "foundation/text/CommaText.h"
#include "foundation/text/Xango.h"

#include <QFileInfo>

namespace norvel {
namespace {

constexpr char kWalkName[] = "徒歩";
constexpr char kWalkBitmap[] = "walk.bmp";
constexpr char kAnyAirline[] = "airline";

/// Lines of number, means and picture path.
QStringList RailKindLines(const TFolders& folders) {
    return ReadEncipheredLines(folders.InProgram("RailKindData.txt"));
}

bool PictureExists(const TFolders& folders, const QString& name) {
    return QFileInfo(folders.InProgram("bmp/" + name)).isFile();
}

} // namespace

QStringList LoadRailKindNames(const TFolders& folders) {
    QStringList names;
    for (const QString& line : RailKindLines(folders))
        names << SplitCommaText(line).value(1);
    names.removeAll(QString());
    return names.isEmpty() ? QStringList{kWalkName} : names;
}

QString GetRailKindBitmap(const TFolders& folders, const QString& kindName) {
    for (const QString& line : RailKindLines(folders)) {
        const QStringList fields = line.split(u',');
        if (fields.size() < 2 || fields[1] != kindName)
            continue;
        const QString name = fields.value(2).remove("bmp\\");
        return PictureExists(folders, name) ? name : kWalkBitmap;
    }
    return {};
}

QString LookupAirlineImage(const std::vector<TAirline>& airlines, const QString& lineName) {
    QString image;
    for (const TAirline& airline : airlines) {
        for (const QString& fragment : airline.LineNames.split(u',', Qt::SkipEmptyParts)) {
            if (lineName.contains(fragment))
                image = airline.Image;
        }
    }
    return image;
}

bool ResolveAirlineButtonImage(const TFolders& folders, QString& name) {
    for (const QString& base : {QString(name).remove(".bmp"), QString(kAnyAirline)}) {
        if (PictureExists(folders, base + "_enable.bmp") && PictureExists(folders, base + "_down.bmp")) {
            name = base;
            return true;
        }
    }
    name.chop(4);
    name = name.toUpper();
    return false;
}

} // namespace norvel
