#pragma once

#include "stations/ui/StationEdit.h"

#include <QTimeEdit>

namespace norvel {

/// A station input whose frame stays orange while it has the focus, as the place where a picked station will go.
class TRouteStationEdit : public TStationEdit {
public:
    using TStationEdit::TStationEdit;

protected:
    void paintEvent(QPaintEvent* event) override;
};

/// A time input whose steps carry: one up from 10:59 is 11:00.
class TCarryingTimeEdit : public QTimeEdit {
public:
    explicit TCarryingTimeEdit(QWidget* parent = nullptr);

    void stepBy(int steps) override;

protected:
    StepEnabled stepEnabled() const override { return StepUpEnabled | StepDownEnabled; }
    void keyPressEvent(QKeyEvent* event) override;
};

} // namespace norvel
