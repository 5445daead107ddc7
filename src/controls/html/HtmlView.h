#pragma once

#include <QTextBrowser>

#include "platform/Folders.h"

namespace norvel {

class TPageDocument;

/// Shows the suite's own pages. It never navigates by itself, has no context menu, and loads pictures and style
/// sheets only from the program folder and the user data folder.
class THtmlView : public QTextBrowser {
    Q_OBJECT

public:
    explicit THtmlView(const TFolders& folders, QWidget* parent = nullptr);

    /// Shows a Shift-JIS page from the top, or from `anchor` ("#15_00", as the page spells the name). When the file
    /// cannot be read the view is blank and the result false.
    bool LoadFile(const QString& path, const QString& anchor = {});
    /// Shows a page that is held in memory.
    void LoadBrowserDocument(const QString& html);
    void ShowBlankBrowserPage();
    /// Gives the page the keyboard, when it is on screen.
    void FocusBrowserDocument();
    /// Like scrollToAnchor, but also holds for a view that gets its size later.
    void ScrollToAnchor(const QString& anchor);

    /// The file shown; empty for any other page.
    QString PagePath() const { return path_; }
    /// The page's text as a reader sees it, without the word joiners that keep a heading's words whole.
    QString ShownText() const;

signals:
    /// A link was clicked or chosen by keyboard. `address` is percent-encoded as in the page.
    void LinkClicked(const QString& address);

protected:
    /// A copy leaves out the word joiners that keep a heading's words whole.
    QMimeData* createMimeDataFromSelection() const override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void ShowPage(const QString& html, const QString& path);

    TPageDocument* page_;
    QString path_;
    QString pendingAnchor_;
};

} // namespace norvel
