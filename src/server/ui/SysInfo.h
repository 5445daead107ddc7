#pragma once

#include "stations/db/Database.h"

#include <QDialog>

#include <functional>

class QListWidget;
class QPlainTextEdit;
class QPushButton;

namespace norvel {

class TOpener;

/// The dialog "システムからのお知らせ": the logged notices of about the last year, the chosen one's text, and a
/// button to its link. Showing a notice marks it read.
class TSysInfoForm : public QDialog {
    Q_OBJECT

public:
    /// `distribution` is "?oem=…&media=…", which follows every link; `noticeRead` is called when one was shown.
    TSysInfoForm(const TDatabase& database, const TOpener& opener, QDate today, QString distribution,
                 std::function<void()> noticeRead, QWidget* parent = nullptr);

    /// The address that the button opens; empty while it is hidden.
    const QString& Link() const { return link_; }

private:
    void LoadHeadlines();
    void ShowNotice(int row);
    void OpenLink();

    TDatabase database_;
    const TOpener& opener_;
    QDate today_;
    QString distribution_;
    std::function<void()> noticeRead_;
    QListWidget* headlines_;
    QPlainTextEdit* text_;
    QPushButton* linkButton_;
    QStringList ids_;
    QString link_;
};

} // namespace norvel
