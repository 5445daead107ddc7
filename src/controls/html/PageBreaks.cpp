#include "controls/html/PageBreaks.h"

#include <QAbstractTextDocumentLayout>
#include <QTextTable>

#include <algorithm>

namespace norvel {
namespace {

/// From top to bottom, something that should stay on one sheet.
using TSpan = std::pair<qreal, qreal>;

TSpan SpanOfText(const QTextDocument& page, int from, int to) {
    QRectF area;
    for (QTextBlock block = page.findBlock(from); block.isValid() && block.position() <= to; block = block.next())
        if (block.length() > 1)
            area |= page.documentLayout()->blockBoundingRect(block);
    return {area.top(), area.bottom()};
}

void AddRowSpans(const QTextFrame& frame, qreal maxHeight, QList<TSpan>& spans) {
    if (const auto* table = qobject_cast<const QTextTable*>(&frame)) {
        for (int row = 0; row < table->rows(); ++row) {
            const TSpan span = SpanOfText(*frame.document(), table->cellAt(row, 0).firstPosition(),
                                          table->cellAt(row, table->columns() - 1).lastPosition());
            if (span.second - span.first <= maxHeight)
                spans.append(span);
        }
    }
    for (const QTextFrame* child : frame.childFrames())
        AddRowSpans(*child, maxHeight, spans);
}

/// The middle of every gap between spans, from the top.
QList<qreal> FindGaps(const QTextDocument& page, qreal paperHeight) {
    QList<TSpan> spans;
    for (QTextBlock block = page.begin(); block.isValid(); block = block.next())
        spans.append(SpanOfText(page, block.position(), block.position()));
    AddRowSpans(*page.rootFrame(), paperHeight / 2, spans);
    std::ranges::sort(spans);
    QList<qreal> gaps;
    qreal covered = 0;
    for (const auto& [top, bottom] : spans) {
        if (covered > 0 && top >= covered)
            gaps.append((covered + top) / 2);
        covered = std::max(covered, bottom);
    }
    return gaps;
}

} // namespace

bool HasFloats(const QTextDocument& page) {
    return std::ranges::any_of(page.allFormats(), [](const QTextFormat& format) {
        return format.isTableFormat() && format.toFrameFormat().position() != QTextFrameFormat::InFlow;
    });
}

QList<qreal> FindPageBreaks(const QTextDocument& page, qreal paperHeight) {
    const qreal height = page.size().height() - page.documentMargin();
    const QList<qreal> gaps = FindGaps(page, paperHeight);
    QList<qreal> breaks;
    for (qreal top = 0; top + paperHeight < height; top = breaks.last()) {
        const auto beyond = std::ranges::upper_bound(gaps, top + paperHeight);
        breaks.append(beyond != gaps.begin() && beyond[-1] > top ? beyond[-1] : top + paperHeight);
    }
    breaks.append(height);
    return breaks;
}

} // namespace norvel
