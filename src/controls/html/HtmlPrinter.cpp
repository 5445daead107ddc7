#include "controls/html/HtmlPrinter.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QPointer>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QRegularExpression>
#include <QScreen>
#include <QTextDocumentFragment>

#include "controls/html/PageBreaks.h"
#include "controls/html/PageDocument.h"

namespace norvel {
namespace {

constexpr qreal kPixelsPerInch = 96; // what a page means by "px"
constexpr QMarginsF kMarginsMm{12, 12, 12, 12};
constexpr QSize kPreviewSize{860, 900};

/// What the preview, the print queue and a PDF call the page: its own title, else `fallback`. The name of its file
/// means nothing to the user.
QString DocumentName(const QString& html, const QString& fallback) {
    static const QRegularExpression kTitle("<title[^>]*>(.*?)</title>",
                                           QRegularExpression::CaseInsensitiveOption |
                                               QRegularExpression::DotMatchesEverythingOption);
    QString title = QTextDocumentFragment::fromHtml(kTitle.match(html).captured(1)).toPlainText();
    title.replace(QRegularExpression("[\\r\\n\\t]+"), " ");
    // The word joiners that keep a heading's words whole on the page.
    title.remove(QChar(0x2060));
    while (title.startsWith(' '))
        title.remove(0, 1);
    while (title.endsWith(' '))
        title.chop(1);
    return title.isEmpty() ? fallback : title;
}

void SetUpPaper(QPrinter& printer, const QString& name) {
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageMargins(kMarginsMm, QPageLayout::Millimeter);
    printer.setDocName(name);
}

void PrintInSlices(QTextDocument& page, const QSizeF& sheet, QPrinter& printer) {
    const QList<qreal> breaks = FindPageBreaks(page, sheet.height());
    QPainter painter(&printer);
    const qreal scale = printer.width() / sheet.width();
    const QPageRanges wanted = printer.pageRanges();
    bool first = true;
    for (int number = 1; number <= breaks.size() && painter.isActive(); ++number) {
        if (!wanted.isEmpty() && !wanted.contains(number))
            continue;
        if (!std::exchange(first, false))
            printer.newPage();
        const qreal top = breaks.value(number - 2, 0);
        QAbstractTextDocumentLayout::PaintContext context;
        context.palette.setColor(QPalette::Text, Qt::black);
        // One pixel more at both ends, so that each sheet gets the rule between two rows.
        context.clip = QRectF(0, top - 1, sheet.width(), breaks[number - 1] - top + 2);
        painter.setTransform(QTransform::fromScale(scale, scale).translate(0, -context.clip.top()));
        painter.setClipRect(context.clip);
        page.documentLayout()->draw(&painter, context);
    }
}

/// The page is laid out in screen pixels and scaled as a whole, so that fonts, pictures and widths keep their ratios.
void Print(const TFolders& folders, const QString& html, const QString& pagePath, QPrinter& printer) {
    TPageDocument page(folders);
    page.setUseDesignMetrics(true);
    page.SetPage(html, pagePath);
    const QSizeF paper = printer.pageLayout().paintRect(QPageLayout::Inch).size() * kPixelsPerInch;
    page.setTextWidth(paper.width());
    const QSizeF sheet = paper * std::max(1.0, page.size().width() / paper.width());
    if (HasFloats(page)) {
        page.setTextWidth(sheet.width());
        PrintInSlices(page, sheet, printer);
    } else {
        page.setPageSize(sheet);
        page.print(&printer);
    }
}

} // namespace

bool ShowPrintPreview(const TFolders& folders, const QString& pagePath, QWidget* parent, const QString& caption) {
    const std::optional<QString> html = ReadPageFile(pagePath);
    if (!html)
        return false;
    QPrinter printer(QPrinter::HighResolution);
    const QString name = !caption.isEmpty() || !parent ? caption : parent->window()->windowTitle();
    SetUpPaper(printer, DocumentName(*html, name));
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
    const std::optional<QString> html = ReadPageFile(pagePath);
    if (!html)
        return false;
    SetUpPaper(printer, DocumentName(*html, {}));
    return PrintPage(folders, pagePath, printer);
}

} // namespace norvel
