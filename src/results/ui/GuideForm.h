#pragma once

#include <QDialog>

namespace norvel {

/// The legend of the route pane; show it with exec().
class TGuideForm : public QDialog {
    Q_OBJECT

public:
    explicit TGuideForm(QWidget* parent = nullptr);
};

} // namespace norvel
