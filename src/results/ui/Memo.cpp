#include "results/ui/Memo.h"

#include <QTextCursor>

namespace norvel {
namespace {

constexpr int kLineHeightPercent = 135;

} // namespace

TMemo::TMemo(const QString& name, const QString& text) {
    setObjectName(name);
    setReadOnly(true);
    SetText(text);
}

void TMemo::SetText(const QString& text) {
    setPlainText(text);
    QTextBlockFormat format;
    format.setLineHeight(kLineHeightPercent, QTextBlockFormat::ProportionalHeight);
    QTextCursor all(document());
    all.select(QTextCursor::Document);
    all.mergeBlockFormat(format);
}

} // namespace norvel
