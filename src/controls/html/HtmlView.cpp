#include "controls/html/HtmlView.h"

#include <QMimeData>
#include <QTextDocumentFragment>

#include <QKeyEvent>
#include <QScrollBar>

#include "controls/html/PageDocument.h"

namespace norvel {
namespace {

constexpr int kLongPageBlocks = 200;

} // namespace

THtmlView::THtmlView(const TFolders& folders, QWidget* parent)
    : QTextBrowser(parent), page_(new TPageDocument(folders, this)) {
    setDocument(page_);
    setOpenLinks(false);
    setContextMenuPolicy(Qt::NoContextMenu);
    connect(this, &QTextBrowser::anchorClicked, this,
            [this](const QUrl& url) { emit LinkClicked(QString::fromLatin1(url.toEncoded())); });
}

bool THtmlView::LoadFile(const QString& path, const QString& anchor) {
    const std::optional<QString> html = ReadPageFile(path);
    ShowPage(html.value_or(QString()), html ? path : QString());
    if (html && !anchor.isEmpty())
        ScrollToAnchor(anchor);
    return html.has_value();
}

void THtmlView::LoadBrowserDocument(const QString& html) {
    ShowPage(html, {});
}

void THtmlView::ShowBlankBrowserPage() {
    ShowPage({}, {});
}

QString THtmlView::ShownText() const {
    return toPlainText().remove(QChar(0x2060));
}

QMimeData* THtmlView::createMimeDataFromSelection() const {
    auto* data = new QMimeData;
    data->setText(textCursor().selection().toPlainText().remove(QChar(0x2060)));
    return data;
}

void THtmlView::FocusBrowserDocument() {
    if (isVisible())
        setFocus();
}

void THtmlView::ScrollToAnchor(const QString& anchor) {
    if (isVisible())
        scrollToAnchor(anchor);
    else
        pendingAnchor_ = anchor;
}

void THtmlView::ShowPage(const QString& html, const QString& path) {
    path_ = path;
    pendingAnchor_.clear();
    // Laying a long page out is slow, so it is done once: afterwards, and with the scroll bar's room already taken.
    page_->setLayoutEnabled(false);
    page_->SetPage(html, path);
    const Qt::ScrollBarPolicy policy = verticalScrollBarPolicy();
    if (policy == Qt::ScrollBarAsNeeded && page_->blockCount() > kLongPageBlocks)
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setTextCursor(QTextCursor(page_));
    page_->setLayoutEnabled(true);
    setVerticalScrollBarPolicy(policy);
    verticalScrollBar()->setValue(0);
    horizontalScrollBar()->setValue(0);
}

void THtmlView::showEvent(QShowEvent* event) {
    QTextBrowser::showEvent(event);
    scrollToAnchor(std::exchange(pendingAnchor_, {}));
}

// Alt and an arrow key would walk the browser's history; they belong to the window.
void THtmlView::keyPressEvent(QKeyEvent* event) {
    if (event->modifiers() & Qt::AltModifier)
        event->ignore();
    else
        QTextBrowser::keyPressEvent(event);
}

} // namespace norvel
