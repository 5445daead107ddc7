#pragma once

#include "foundation/model/Line.h"
#include "results/ui/ResultServices.h"

#include <QDialog>

class QScrollArea;

namespace norvel {

/// Tells, as a drawing and in words, in which car to board a leg for a convenient change. It is modal and
/// remembers its size.
class TfrmPositionInfo : public QDialog {
    Q_OBJECT

public:
    TfrmPositionInfo(const TResultServices& services, const TLine& leg, QWidget* parent);

    void done(int result) override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* CreateRightPanel(const QStringList& advice);
    /// The room that a text needs in the advice memo.
    int MemoWidthFor(const QString& line) const;

    TResultServices services_;
    QScrollArea* drawing_;
    QWidget* right_;
    int neededWidth_ = 0;
};

} // namespace norvel
