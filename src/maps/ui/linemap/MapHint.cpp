#include "maps/ui/linemap/MapHint.h"

#include "controls/Theme.h"

#include <QBoxLayout>
#include <QLabel>

namespace norvel {
namespace {

constexpr int kOffset = 15;
constexpr int kFlippedOffset = 5;

QLabel* NewHintLabel(const char* name, const QColor& ground, const QColor& text) {
    QLabel* label = NewPlainLabel({});
    label->setObjectName(name);
    label->setContentsMargins(6, 4, 6, 4);
    SetBackColor(label, ground);
    SetTextColor(label, text);
    return label;
}

int Place(int mouse, int length, int room) {
    return mouse + kOffset + length > room ? std::max(0, mouse - length - kFlippedOffset) : mouse + kOffset;
}

} // namespace

TMapHint::TMapHint(QWidget* view)
    : QWidget(view), title_(NewHintLabel("HintTitle", QColor(0xCCCCEE), QColor(0x0303FE))),
      lines_(NewHintLabel("HintLines", QColor(0xECECEC), Qt::black)) {
    setObjectName("pnlHint");
    setAttribute(Qt::WA_TransparentForMouseEvents);
    SetBackColor(this, kMutedTextColor); // shows as the frame
    title_->setFont(UiFont(12, true));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(0);
    layout->addWidget(title_);
    layout->addWidget(lines_);
    hide();
}

void TMapHint::ShowAt(QPoint mouse, const QString& title, QStringList lines) {
    lines.removeAll(QString());
    title_->setText(title);
    title_->setHidden(title.isEmpty());
    lines_->setText(lines.join('\n'));
    lines_->setHidden(lines.isEmpty());
    adjustSize();
    move(Place(mouse.x(), width(), parentWidget()->width()), Place(mouse.y(), height(), parentWidget()->height()));
    raise();
    show();
}

} // namespace norvel
