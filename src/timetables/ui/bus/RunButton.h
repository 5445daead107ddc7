#pragma once

#include "server/run/RequestRunner.h"

#include <QPushButton>

namespace norvel {

/// A button that starts a request: while its own request runs it reads "中断" and cancels it; while another runs a
/// click does nothing at all.
class TRunButton : public QPushButton {
    Q_OBJECT

public:
    TRunButton(const QString& caption, TRequestRunner& runner, QWidget* parent = nullptr);

    /// Whether the button may start its request when idle.
    void SetCanStart(bool canStart);
    bool CanStart() const { return canStart_; }

signals:
    /// Clicked while nothing runs.
    void Start();

protected:
    /// Enter presses the button that has the focus, as the inputs hand it on after a stop is chosen.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Clicked();
    void UpdateState();

    TRequestRunner& runner_;
    QString caption_;
    bool canStart_ = false;
};

} // namespace norvel
