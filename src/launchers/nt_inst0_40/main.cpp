// nt_inst0_40 [exterminate]: prepares the folder that it stands in after installing, or empties it for uninstalling.

#include "launchers/nt_inst0_40/Inst0.h"
#include "platform/Process.h"

#include <QCoreApplication>

int main(int argc, char** argv) {
    norvel::IgnoreFileSizeSignal();
    const QCoreApplication application(argc, argv);
    norvel::Tinst0(norvel::TFolders::Standard().Program).Run(QCoreApplication::arguments().value(1));
    return 0;
}
