#pragma once

#include <QFrame>

class QProgressBar;

namespace norvel {

/// The splash that stands while the local data is loaded. The user cannot close it.
class TStartupForm : public QFrame {
    Q_OBJECT

public:
    TStartupForm();

    void SetSplashProgress(int percent);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QProgressBar* pgbTitle_;
};

} // namespace norvel
