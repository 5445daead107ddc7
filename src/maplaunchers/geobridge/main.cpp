// geobridge [-M] [-C] [-I] [-V] [/LAT= /LON=] [/LATW= /LONW=] [OPTION...]: the way to the map product Pindle Explorer.

#include "maplaunchers/geobridge/GeoBridge.h"
#include "platform/Folders.h"
#include "platform/Process.h"

#include <QCoreApplication>

using namespace norvel;

int main(int argc, char** argv) {
    IgnoreFileSizeSignal();
    const QCoreApplication application(argc, argv);
    const QString iniPath = ResolvePath(QCoreApplication::applicationDirPath(), "geobridge.ini");
    return ReportExitCode(geobridge_main(QCoreApplication::arguments().mid(1), iniPath));
}
