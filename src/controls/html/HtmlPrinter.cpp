#include "controls/html/HtmlPrinter.h"

#include <QAbstractTextDocumentLayout>
#include <QFileInfo>
#include <QPointer>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QScreen>

#include "controls/html/PageDocument.h"

namespace norvel {
namespace {

constexpr qreal kPixelsPerInch = 96; // what a page means by "px"
constexpr QMarginsF kMarginsMm{12, 12, 12, 12};
constexpr QSize kPreviewSize{860, 900};

void SetUpPaper(QPrinter& printer, const QString& pagePath) {
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageMargins(kMarginsMm, QPageLayout::Millimeter);
    printer.setDocName(QFileInfo(pagePath).completeBaseName());
}

// The page is laid out in screen pixels and scaled as a whole, so that fonts, pictures and widths keep their ratios.
void Print(const TFolders& folders, const QString& html, const QString& pagePath, QPrinter& printer) {
    TPageDocument page(folders);
    page.setUseDesignMetrics(true);
    page.SetPage(html, pagePath);
    const QSizeF paper = printer.pageLayout().paintRect(QPageLayout::Inch).size() * kPixelsPerInch;
    page.setPageSize(paper);
    const qreal needed = page.documentLayout()->documentSize().width();
    if (needed > paper.width())
        page.setPageSize(paper * (needed / paper.width()));
    page.print(&printer);
}

} // namespace

bool ShowPrintPreview(const TFolders& folders, const QString& pagePath, QWidget* parent) {
    const std::optional<QString> html = ReadPageFile(pagePath);
    if (!html)
        return false;
    QPrinter printer(QPrinter::HighResolution);
    SetUpPaper(printer, pagePath);
    const QPointer preview = new QPrintPreviewDialog(&printer, parent);
    preview->setAttribute(Qt::WA_QuitOnClose, false);
    preview->resize(kPreviewSize.boundedTo(preview->screen()->availableSize() * 0.9));
    QObject::connect(preview, &QPrintPreviewDialog::paintRequested, preview,
                     [&](QPrinter* target) { Print(folders, *html, pagePath, *target); });
    preview->exec();
    delete preview;
    return true;
}

bool PrintPage(const TFolders& folders, const QString& pagePath, QPrinter& printer) {
    const std::optional<QString> html = ReadPageFile(pagePath);
    if (!html)
        return false;
    Print(folders, *html, pagePath, printer);
    return printer.printerState() != QPrinter::Error;
}

bool PrintPageToPdf(const TFolders& folders, const QString& pagePath, const QString& pdfPath) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdfPath);
    SetUpPaper(printer, pagePath);
    return PrintPage(folders, pagePath, printer);
}

} // namespace norvel
