#include "results/ui/RouteCanvas.h"

#include "controls/Pictures.h"
#include "controls/Theme.h"

#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include <ranges>

namespace norvel {
namespace {

constexpr char kTownOff[] = "town_off.bmp";
constexpr char kTownOn[] = "town_on.bmp";

void PaintPassMark(QPainter& painter, const TPaneItem& mark, int percent) {
    const qreal pen = std::max(1, percent / 100);
    const qreal radius = mark.Bounds.width() / 6.0;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(mark.Color), pen));
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(QRectF(mark.Bounds).adjusted(pen / 2, pen / 2, -pen / 2, -pen / 2), radius, radius);
    painter.restore();
}

void PaintSlant(QPainter& painter, const TPaneItem& slant, int percent) {
    const QRectF box = slant.Bounds;
    const qreal bar = kLineBarWidth * percent / 100;
    const bool toRight = slant.Kind == TPaneItem::TKind::SlantRight;
    const qreal top = toRight ? box.left() : box.right() - bar;
    const qreal bottom = toRight ? box.right() - bar : box.left();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(slant.Color));
    painter.drawPolygon(
        QPolygonF({{top, box.top()}, {top + bar, box.top()}, {bottom + bar, box.bottom()}, {bottom, box.bottom()}}));
    painter.restore();
}

// A text that wraps within a width, with its lines broken at its spaces where its words fit, so that the name of a
// line or a station is split only where it is wider than the width by itself.
QString BreakAtSpaces(const QString& text, const QFontMetrics& metrics, int width) {
    QString result;
    QString line;
    for (const QString& word : text.split(' ')) {
        const QString longer = line.isEmpty() ? word : line + ' ' + word;
        if (line.isEmpty() || metrics.horizontalAdvance(longer) <= width) {
            line = longer;
            continue;
        }
        result += line + '\n';
        line = word;
    }
    return result + line;
}

} // namespace

QFont ToQFont(const TPaneFont& font) {
    QFont result = UiFont(font.PixelSize, font.Bold);
    result.setUnderline(font.Underline);
    return result;
}

QSize TScreenMetrics::TextSize(const QString& text, const TPaneFont& font, int wrapWidth) const {
    const QFontMetrics metrics(ToQFont(font));
    if (wrapWidth > 0)
        return metrics
            .boundingRect(QRect(0, 0, wrapWidth, 0), Qt::TextWordWrap, BreakAtSpaces(text, metrics, wrapWidth))
            .size();
    return {metrics.horizontalAdvance(text), metrics.height()};
}

QSize TScreenMetrics::PictureSize(const QString& name, int percent) const {
    return norvel::PictureSize(LoadPicture(name, percent));
}

TRouteCanvas::TRouteCanvas(QWidget* parent) : QWidget(parent) {
    setObjectName("pnlTPain");
    setMouseTracking(true);
    setFixedSize(layout_.Size);
}

void TRouteCanvas::SetRouteLayout(TPaneLayout layout) {
    pressed_ = nullptr;
    litRow_ = -1;
    layout_ = std::move(layout);
    setFixedSize(layout_.Size);
    update();
}

void TRouteCanvas::SelectTownIcon(int row) {
    litRow_ = row;
    update();
}

QString TRouteCanvas::HintAt(const QPoint& position) const {
    for (const TPaneItem& item : layout_.Items | std::views::reverse) {
        if (!item.Hint.isEmpty() && item.Bounds.contains(position))
            return item.Hint;
    }
    return {};
}

const TLegLink* TRouteCanvas::LinkAt(const QPoint& position) const {
    for (const TPaneItem& item : layout_.Items) {
        if (item.Link && item.Bounds.contains(position))
            return &*item.Link;
    }
    return nullptr;
}

bool TRouteCanvas::IsOnTownIcon(const QPoint& position) const {
    const QSize size = PictureSize(LoadPicture(kTownOff, layout_.Percent));
    return std::ranges::any_of(layout_.Rows,
                               [&](const TStationRow& row) { return QRect(row.TownIcon, size).contains(position); });
}

bool TRouteCanvas::event(QEvent* event) {
    if (event->type() != QEvent::ToolTip)
        return QWidget::event(event);
    const auto* help = static_cast<QHelpEvent*>(event);
    QToolTip::showText(help->globalPos(), PlainToolTip(HintAt(help->pos())), this);
    return true;
}

void TRouteCanvas::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    for (const TPaneItem& item : layout_.Items)
        PaintItem(painter, item);
    for (int row = 0; row < std::ssize(layout_.Rows); ++row)
        painter.drawPixmap(layout_.Rows[row].TownIcon,
                           LoadPicture(row == litRow_ ? kTownOn : kTownOff, layout_.Percent));
}

void TRouteCanvas::PaintItem(QPainter& painter, const TPaneItem& item) const {
    switch (item.Kind) {
    case TPaneItem::TKind::Box:
        return painter.fillRect(item.Bounds, QColor(item.Color));
    case TPaneItem::TKind::Picture:
        return painter.drawPixmap(item.Bounds.topLeft(), LoadPicture(item.Text, layout_.Percent));
    case TPaneItem::TKind::SlantRight:
    case TPaneItem::TKind::SlantLeft:
        return PaintSlant(painter, item, layout_.Percent);
    case TPaneItem::TKind::PassMark:
        PaintPassMark(painter, item, layout_.Percent);
        [[fallthrough]];
    case TPaneItem::TKind::Text:
        painter.setFont(ToQFont(item.Font));
        painter.setPen(QColor(item.Color));
        const bool wraps = item.TextFlags & Qt::TextWordWrap;
        painter.drawText(item.Bounds, item.TextFlags | Qt::TextDontClip,
                         wraps ? BreakAtSpaces(item.Text, painter.fontMetrics(), item.Bounds.width()) : item.Text);
    }
}

void TRouteCanvas::mouseMoveEvent(QMouseEvent* event) {
    setCursor(LinkAt(event->pos()) || IsOnTownIcon(event->pos()) ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void TRouteCanvas::mousePressEvent(QMouseEvent* event) {
    pressed_ = event->button() == Qt::LeftButton ? LinkAt(event->pos()) : nullptr;
    const auto row = std::ranges::find_if(
        layout_.Rows, [event](const TStationRow& candidate) { return candidate.Bounds.contains(event->pos()); });
    if (row != layout_.Rows.end())
        emit StationClicked(static_cast<int>(row - layout_.Rows.begin()));
}

void TRouteCanvas::mouseReleaseEvent(QMouseEvent* event) {
    const TLegLink* link = std::exchange(pressed_, nullptr);
    if (link && link == LinkAt(event->pos()))
        emit LinkClicked(TLegLink(*link));
}

} // namespace norvel
