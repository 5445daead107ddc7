#pragma once

#include <QDialog>

namespace norvel {

/// Explains that routes are shown by an outside map program. It is accepted when the user wants to choose one.
class TAtlasSampleForm : public QDialog {
    Q_OBJECT
public:
    explicit TAtlasSampleForm(QWidget* parent = nullptr);

signals:
    void HelpWanted();
};

} // namespace norvel
