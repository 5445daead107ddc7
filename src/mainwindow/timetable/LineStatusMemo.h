#pragma once

#include "server/net/BackgroundJobs.h"

#include <QWidget>

class QPlainTextEdit;

namespace norvel {

struct TMainContext;

/// The service-status reports of the line whose timetable is shown. It is hidden while there are none.
class TLineStatusMemo : public QWidget {
    Q_OBJECT

public:
    explicit TLineStatusMemo(TMainContext& context);

    /// Fetches the reports in the background, in place of those shown. A failure is silent.
    void ShowTimetableLineStatus(const QString& lineName);
    void Clear();

signals:
    void SupportLinkClicked();

private:
    TMainContext& context_;
    QPlainTextEdit* memo_;
    TBackgroundJobs jobs_;
};

} // namespace norvel
