#pragma once

#include "foundation/tables/ColorTables.h"

#include <QAbstractButton>
#include <QMenu>

namespace norvel {

class TOsirase;

/// The running notice in the header. Its context menu chooses the colours.
class TNoticeLine : public QAbstractButton {
    Q_OBJECT

public:
    TNoticeLine(TOsirase& notices, const QString& programFolder, QWidget* parent = nullptr);

    /// The name of the chosen colours. An unknown name changes nothing.
    QString ColorName() const { return colors_.Name; }
    void ChooseColors(const QString& name);

protected:
    void paintEvent(QPaintEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool hitButton(const QPoint& position) const override;

private:
    void AddTickerColorItem(const TTickerColors& colors);
    bool IsLegible() const { return colors_.Text != colors_.Background; }

    QMenu* pumTickerColor_;
    QActionGroup* items_;
    TTickerColors colors_;
};

} // namespace norvel
