#include "mainwindow/shell/NoticeLine.h"

#include "controls/Theme.h"
#include "server/feeds/Osirase.h"

#include <QActionGroup>
#include <QContextMenuEvent>
#include <QPainter>
#include <QTimer>

namespace norvel {
namespace {

constexpr int kHeight = 29;
constexpr int kTextInset = 10;
constexpr qreal kCornerRadius = 5;

} // namespace

TNoticeLine::TNoticeLine(TOsirase& notices, const QString& programFolder, QWidget* parent)
    : QAbstractButton(parent), pumTickerColor_(new QMenu(this)), items_(new QActionGroup(this)) {
    setObjectName("InformationEdit");
    pumTickerColor_->setObjectName("pumTickerColor");
    setFixedHeight(kHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFocusPolicy(Qt::NoFocus);
    setFont(UiFont(14));

    const TTickerColors standard{"標準", RgbToColor(0xFFFFFF), RgbToColor(0x1B6B45)};
    AddTickerColorItem(LoadTickerColors(programFolder, standard));
    for (const TTickerColors& colors : LoadTickerColorList(programFolder))
        AddTickerColorItem(colors);
    ChooseColors(standard.Name);

    // Not the button's text, in which "&" would make a short cut.
    const auto showNotice = [this](const QString& text) {
        SetHint(this, text);
        update();
    };
    showNotice(notices.Text());
    connect(&notices, &TOsirase::TextChanged, this, showNotice);
    auto* timer = new QTimer(this);
    connect(timer, &QTimer::timeout, &notices, &TOsirase::Tick);
    timer->start(TOsirase::kTickIntervalMs);
}

void TNoticeLine::AddTickerColorItem(const TTickerColors& colors) {
    if (items_->findChild<QAction*>(colors.Name))
        return;
    QAction* item = items_->addAction(colors.Name);
    item->setObjectName(colors.Name);
    item->setCheckable(true);
    pumTickerColor_->addAction(item);
    connect(item, &QAction::triggered, this, [this, colors] {
        colors_ = colors;
        setCursor(IsLegible() ? Qt::PointingHandCursor : Qt::ArrowCursor);
        update();
    });
}

void TNoticeLine::ChooseColors(const QString& name) {
    if (auto* item = items_->findChild<QAction*>(name); item && !name.isEmpty())
        item->trigger();
}

void TNoticeLine::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(ColorToRgb(colors_.Background)));
    painter.drawRoundedRect(rect(), kCornerRadius, kCornerRadius);
    if (!IsLegible())
        return;
    painter.setPen(QColor(ColorToRgb(colors_.Text)));
    painter.drawText(rect().adjusted(kTextInset, 0, -kTextInset, 0), Qt::AlignVCenter | Qt::TextSingleLine,
                     accessibleName());
}

void TNoticeLine::contextMenuEvent(QContextMenuEvent* event) {
    pumTickerColor_->popup(event->globalPos());
}

bool TNoticeLine::hitButton(const QPoint& position) const {
    return IsLegible() && QAbstractButton::hitButton(position);
}

} // namespace norvel
