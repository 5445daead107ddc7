#pragma once

#include "results/ui/ResultServices.h"

#include <QDialog>

namespace norvel {

class TMemo;

/// The service-status reports of a leg, with the offer to search around the disrupted lines. Not modal.
class TJikoForm : public QDialog {
    Q_OBJECT

public:
    TJikoForm(const TResultServices& services, QWidget* parent);

    void SetReport(const QStringList& lines);
    /// The detour is offered only while there are lines to avoid.
    void SetAvoidLineCodes(const QStringList& codes);

signals:
    /// The lines have been added to the lines-to-avoid condition.
    void DetourRequested();

private:
    void btnSubRouteClick();

    TResultServices services_;
    TMemo* memo_;
    QPushButton* detour_;
    QStringList avoidLineCodes_;
};

} // namespace norvel
