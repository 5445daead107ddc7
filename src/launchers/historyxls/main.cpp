// historyxls [CSV file [workbook]]: has the claim workbook's macro read the expense memo's CSV file.
// It shows no messages and always ends with 0; a reason for failing goes to the standard error.

#include "platform/Folders.h"
#include "platform/Opener.h"
#include "platform/Process.h"
#include "platform/Spreadsheet.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>

namespace norvel {
namespace {

constexpr char kDriverScript[] = "run_macro.py";

/// What the macro returned, which for our workbook is the path of the filled copy.
QString RunMacro(const TSpreadsheetProgram& spreadsheet, const QString& driver, const QFileInfo& workbook,
                 const QFileInfo& csvFile) {
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    const QString folder = csvFile.absolutePath();
    process.start(spreadsheet.Python, {driver, spreadsheet.Office, workbook.absoluteFilePath(),
                                       folder.endsWith('/') ? folder : folder + '/', csvFile.completeBaseName()});
    process.waitForFinished(-1);
    return QString::fromUtf8(process.readAllStandardOutput());
}

void Export(const QStringList& arguments) {
    const QString ownFolder = ResolvePath(QCoreApplication::applicationDirPath(), kWorkbookFolder);
    const QFileInfo workbook(arguments.value(1, ResolvePath(ownFolder, kWorkbookFile)));
    const QFileInfo csvFile(arguments.value(0, ResolvePath(workbook.absolutePath(), "sample.csv")));
    const std::optional<TSpreadsheetProgram> spreadsheet = FindSpreadsheetProgram();
    if (!csvFile.isFile()) {
        qWarning(".csv file not found");
    } else if (!workbook.isFile()) {
        qWarning(".xls file not found");
    } else if (!spreadsheet) {
        qWarning("LibreOffice Calc not found");
    } else {
        // The office that made the copy has ended, so the user's own shows it.
        const QString copy = RunMacro(*spreadsheet, ResolvePath(ownFolder, kDriverScript), workbook, csvFile);
        if (!copy.isEmpty())
            TOpener().OpenLocalFile(copy);
    }
}

} // namespace
} // namespace norvel

int main(int argc, char** argv) {
    norvel::IgnoreFileSizeSignal();
    const QCoreApplication application(argc, argv);
    norvel::Export(QCoreApplication::arguments().mid(1));
    return 0;
}
