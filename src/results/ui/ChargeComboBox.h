#pragma once

#include "results/pane/PaneLayout.h"

#include <QComboBox>

namespace norvel {

/// The drop-down list of a leg's extra charges, each row in the colours of its seat class.
class TChargeComboBox : public QComboBox {
    Q_OBJECT

public:
    TChargeComboBox(const TChargeChooser& chooser, int pixelSize);

    /// Closes the list and gives the focus back to the pane.
    void CloseDropDown();

signals:
    /// The user picked the charge with that index in the leg's list.
    void OnSelect(int charge);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    std::vector<TChargeOption> options_;
};

} // namespace norvel
