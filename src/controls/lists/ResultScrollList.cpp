#include "controls/lists/ResultScrollList.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include "controls/Theme.h"

#include <algorithm>

namespace norvel {
namespace {

constexpr int kRowGap = 2;
constexpr int kBandHeight = 18;
constexpr int kTextLeft = 3;
constexpr int kTextTop = 7;
constexpr int kLineStep = 16;
constexpr int kWheelNotchesPerRow = 10;
constexpr QColor kFrameColor{0, 0, 0, 90};
constexpr int kLeastStretch = 75;

} // namespace

QFont FittedLineFont(const QFont& font, const QString& line, int width) {
    const int natural = QFontMetrics(font).horizontalAdvance(line);
    if (natural <= width || natural <= 0)
        return font;
    QFont condensed = font;
    // Glyphs do not scale exactly with the stretch: narrower by a step until the line fits.
    for (int stretch = std::max(kLeastStretch, width * 100 / natural); stretch >= kLeastStretch; --stretch) {
        condensed.setStretch(stretch);
        if (QFontMetrics(condensed).horizontalAdvance(line) <= width)
            break;
    }
    return condensed;
}

TResultScrollList::TResultScrollList(QWidget* parent) : QAbstractScrollArea(parent) {
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFocusPolicy(Qt::StrongFocus);
    setFont(UiFont());
}

void TResultScrollList::Clear() {
    rows_.clear();
    PendingLineColors.clear();
    selected_ = pressed_ = 0;
    LayoutRows();
}

void TResultScrollList::AddRow(int value, const QStringList& lines, const QString& key, const QPixmap& badge,
                               int indent) {
    rows_.push_back({value, lines, key, badge, indent, std::exchange(PendingLineColors, {}), BandColor});
    LayoutRows();
}

void TResultScrollList::UpdateRow(int index, const QStringList& lines, const QString& key, const QPixmap& badge,
                                  int indent) {
    if (!HasRow(index))
        return;
    TResultDetail& row = rows_[index - 1];
    row.Lines = lines;
    row.Key = key;
    row.BadgeBitmap = badge;
    row.TextIndent = indent;
    viewport()->update();
}

void TResultScrollList::SelectRow(int index) {
    if (!HasRow(index))
        return;
    selected_ = index;
    setAccessibleDescription(rows_[index - 1].Lines.join(' '));

    // One row's step when that is enough, else the row goes to the top.
    const int position = verticalScrollBar()->value();
    const int top = RowHeight * (index - 1);
    const int hiddenBelow = top + RowHeight - position - viewport()->height();
    if (hiddenBelow > 0)
        verticalScrollBar()->setValue(hiddenBelow < RowHeight ? position + RowHeight : top);
    else if (top < position)
        verticalScrollBar()->setValue(qMin(top, position - RowHeight));
    viewport()->update();
}

int TResultScrollList::GetSelectedData() const {
    return HasRow(selected_) ? rows_[selected_ - 1].Data : 0;
}

QString TResultScrollList::GetRowKey(int index) const {
    return HasRow(index) ? rows_[index - 1].Key : QString();
}

QRect TResultScrollList::RowRect(int index) const {
    return {0, RowHeight * (index - 1) - verticalScrollBar()->value(), viewport()->width(), RowHeight};
}

int TResultScrollList::RowAt(const QPoint& position) const {
    if (!viewport()->rect().contains(position) || RowHeight <= 0)
        return 0;
    const int index = (position.y() + verticalScrollBar()->value()) / RowHeight + 1;
    return HasRow(index) ? index : 0;
}

void TResultScrollList::Choose(int index) {
    if (!HasRow(index))
        return;
    SelectRow(index);
    setFocus();
    emit OnSelect(index);
}

void TResultScrollList::LayoutRows() {
    verticalScrollBar()->setRange(0, qMax(0, RowCount() * RowHeight - viewport()->height()));
    verticalScrollBar()->setPageStep(viewport()->height());
    verticalScrollBar()->setSingleStep(kLineStep);
    viewport()->update();
}

void TResultScrollList::PaintRow(QPainter& painter, int index) const {
    const TResultDetail& row = rows_[index - 1];
    const bool selected = index == selected_;
    const QRect box = RowRect(index).adjusted(0, kRowGap, 0, 0);
    const QRect band = row.BandColor ? QRect(box.topLeft(), QSize(box.width(), kBandHeight)) : box;
    painter.fillRect(band, selected ? kAccentColor : row.BandColor.value_or(Qt::white));
    painter.setPen(
        QPen(selected && hasFocus() ? kDeepAccentColor : kFrameColor, 1, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    painter.drawRect(QRectF(box).adjusted(0.5, 0.5, -0.5, -0.5));

    if (row.TextIndent > 0)
        painter.drawPixmap(kTextLeft, box.top() - kRowGap + kTextTop, row.BadgeBitmap);
    QRect line(box.topLeft() + QPoint(kTextLeft + qMax(0, row.TextIndent), 2),
               QPoint(box.right() - 2, box.top() + 1 + kLineStep));
    for (int i = 0; i < row.Lines.size(); ++i, line.translate(0, kLineStep)) {
        QColor color = row.LineColors.value(i).isValid() ? row.LineColors[i] : QColor(Qt::black);
        if (!isEnabled())
            color = kMutedTextColor;
        if (selected && (i == 0 || !row.BandColor))
            color = Qt::white;
        painter.setPen(color);
        // A line that is too long for a narrow list is condensed before it is cut.
        const QFont fitted = FittedLineFont(font(), row.Lines[i], line.width());
        painter.setFont(fitted);
        painter.drawText(line, Qt::AlignVCenter | Qt::TextSingleLine,
                         QFontMetrics(fitted).elidedText(row.Lines[i], Qt::ElideRight, line.width()));
    }
}

void TResultScrollList::paintEvent(QPaintEvent* event) {
    QPainter painter(viewport());
    painter.fillRect(event->rect(), Qt::white);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setFont(font());
    for (int index = 1; index <= RowCount(); ++index)
        if (RowRect(index).intersects(event->rect()))
            PaintRow(painter, index);
}

void TResultScrollList::resizeEvent(QResizeEvent*) {
    LayoutRows();
}

void TResultScrollList::mousePressEvent(QMouseEvent* event) {
    pressed_ = event->button() == Qt::LeftButton ? RowAt(event->pos()) : 0;
}

void TResultScrollList::mouseReleaseEvent(QMouseEvent* event) {
    const int index = std::exchange(pressed_, 0);
    if (index == RowAt(event->pos()))
        Choose(index);
}

void TResultScrollList::mouseDoubleClickEvent(QMouseEvent* event) {
    const int index = event->button() == Qt::LeftButton ? RowAt(event->pos()) : 0;
    pressed_ = 0;
    if (index == 0)
        return;
    SelectRow(index);
    QMetaObject::invokeMethod(
        this,
        [this, index] {
            if (HasRow(index))
                emit OnDblClick(index);
        },
        Qt::QueuedConnection);
}

void TResultScrollList::keyPressEvent(QKeyEvent* event) {
    const bool plain = !(event->modifiers() & ~Qt::KeypadModifier);
    if (plain && event->key() == Qt::Key_Up)
        Choose(selected_ - 1);
    else if (plain && event->key() == Qt::Key_Down)
        Choose(selected_ + 1);
    else
        QAbstractScrollArea::keyPressEvent(event);
}

// A touch pad sends fractions of a notch, which add up.
void TResultScrollList::wheelEvent(QWheelEvent* event) {
    constexpr int kUnitsPerPixel = QWheelEvent::DefaultDeltasPerStep * kWheelNotchesPerRow;
    wheelRest_ += event->angleDelta().y() * RowHeight;
    verticalScrollBar()->setValue(verticalScrollBar()->value() - wheelRest_ / kUnitsPerPixel);
    wheelRest_ %= kUnitsPerPixel;
    event->accept();
}

} // namespace norvel
