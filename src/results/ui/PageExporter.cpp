#include "results/ui/PageExporter.h"

#include "controls/MessageDialog.h"
#include "controls/PrintTypeSelect.h"
#include "controls/html/HtmlPrinter.h"
#include "foundation/settings/SettingsStore.h"
#include "platform/Error.h"
#include "platform/Files.h"
#include "platform/Opener.h"

#include <QFileDialog>
#include <QPointer>

namespace norvel {
namespace {

std::optional<QString> TryMakePage(const TPageMaker& makePage) {
    try {
        return makePage();
    } catch (const TError&) {
        return std::nullopt;
    }
}

} // namespace

QString AskSaveFile(QString name, const QStringList& filters, const QString& suffix, QWidget* parent) {
    const QPointer dialog = new QFileDialog(parent, "名前を付けて保存", DesktopFolder());
    dialog->setObjectName("sdg_HtmlOutDialg");
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setNameFilters(filters);
    dialog->selectNameFilter(filters.last());
    dialog->setDefaultSuffix(suffix);
    dialog->selectFile(name.replace('/', "／") + '.' + suffix);
    const QString file = dialog->exec() == QDialog::Accepted && dialog ? dialog->selectedFiles().value(0) : QString();
    delete dialog;
    return file;
}

void OpenResultText(const QString& path, const TOpener& opener, const std::function<QStringList()>& makeLines) {
    const auto write = [&] { return WriteTextLines(path, makeLines()) ? std::optional(path) : std::nullopt; };
    if (TryMakePage(write))
        opener.OpenLocalFile(path);
}

void PrintResultPage(const TFolders& folders, const TPageMaker& makePage, QWidget* parent) {
    if (const std::optional<QString> page = TryMakePage(makePage))
        ShowPrintPreview(folders, *page, parent);
}

void SaveResultPage(const QString& name, const TPageMaker& makePage, QWidget* parent) {
    const QString file = AskSaveFile(name, {"HTMファイル(*.htm)", "HTMLファイル(*.html)"}, "html", parent);
    if (file.isEmpty())
        return;
    constexpr char kFailed[] = "HTML保存に失敗しました。";
    std::optional<QByteArray> bytes;
    try {
        const std::optional<QString> page = makePage();
        bytes = page ? ReadFileBytes(*page) : std::nullopt;
    } catch (const TError& error) {
        ShowMessageDlg(error.Told(kFailed), TMsgType::Warning);
        return;
    }
    const TWriteResult written = bytes ? WriteFileBytes(file, *bytes) : TWriteResult(TWriteFailure{file, 0});
    if (written)
        ShowMessageDlg("HTMLを保存しました。", TMsgType::Information);
    else
        ShowMessageDlg(bytes ? written.Told(kFailed) : QString(kFailed), TMsgType::Warning);
}

void PrintTimetable(TSettingsStore& settings, const TTimetableSource& source, QWidget* parent,
                    const QString& pagePath) {
    std::optional<TPrintType> printType;
    if (source.Kind != TTimetableKind::StationDetailed && !(printType = AskPrintType(source.Kind, settings, parent)))
        return;
    const TFolders& folders = settings.Folders();
    PrintResultPage(
        folders, [&] { return MakePrintablePage(folders, source, printType, pagePath); }, parent);
}

void SaveTimetable(const TFolders& folders, const TTimetableSource& source, const QString& name, QWidget* parent) {
    SaveResultPage(
        name, [&] { return MakePrintablePage(folders, source); }, parent);
}

} // namespace norvel
