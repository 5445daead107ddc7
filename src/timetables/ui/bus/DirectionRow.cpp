#include "timetables/ui/bus/DirectionRow.h"

#include <QComboBox>
#include <QWidget>

namespace norvel {
namespace {

constexpr int kGap = 8;
constexpr int kLineGap = 4;

} // namespace

TDirectionRow::TDirectionRow(QWidget* label, QComboBox* list, QWidget* days) : label_(label), list_(list), days_(days) {
    // Its longest entry is what the list asks for.
    list->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    int index = 0;
    for (QWidget* widget : {label, static_cast<QWidget*>(list), days}) {
        addChildWidget(widget);
        items_[index++] = std::make_unique<QWidgetItem>(widget);
    }
}

TDirectionRow::~TDirectionRow() = default;

// The row holds its three widgets and nothing else.
void TDirectionRow::addItem(QLayoutItem* item) {
    delete item;
}

int TDirectionRow::count() const {
    return static_cast<int>(items_.size());
}

QLayoutItem* TDirectionRow::itemAt(int index) const {
    return index >= 0 && index < count() ? items_[index].get() : nullptr;
}

QLayoutItem* TDirectionRow::takeAt(int) {
    return nullptr;
}

int TDirectionRow::ListLeastWidth() const {
    return std::clamp(list_->sizeHint().width(), list_->minimumWidth(), list_->maximumWidth());
}

TDirectionRow::TPlaces TDirectionRow::Arrange(const QRect& rect) const {
    const QRect room = rect.marginsRemoved(contentsMargins());
    const QSize label = label_->sizeHint();
    const QSize days = days_->sizeHint();
    const int listHeight = list_->sizeHint().height();
    const int least = ListLeastWidth();
    const int listLeft = label.width() + kGap;
    const int line = std::max({label.height(), listHeight, days.height()});
    const auto centred = [](int left, int top, int lineHeight, QSize size) {
        return QRect(left, top + (lineHeight - size.height()) / 2, size.width(), size.height());
    };

    TPlaces places;
    places.Label = centred(room.left(), room.top(), line, label);
    const int beside = room.width() - listLeft - kGap - days.width();
    if (beside >= least) {
        // One line: the list takes what the day buttons leave, up to its widest.
        const int width = std::min(beside, list_->maximumWidth());
        places.List = centred(room.left() + listLeft, room.top(), line, {width, listHeight});
        places.Days = centred(places.List.right() + 1 + kGap, room.top(), line, days);
        places.Height = line;
    } else {
        const int width = std::clamp(room.width() - listLeft, list_->minimumWidth(), least);
        places.List = centred(room.left() + listLeft, room.top(), line, {width, listHeight});
        const int second = room.top() + line + kLineGap;
        const int daysLeft = room.width() - listLeft >= days.width() ? listLeft : 0;
        places.Days = centred(room.left() + daysLeft, second, days.height(), days);
        places.Height = line + kLineGap + days.height();
    }
    return places;
}

QSize TDirectionRow::sizeHint() const {
    const int width = label_->sizeHint().width() + kGap + ListLeastWidth() + kGap + days_->sizeHint().width();
    const QMargins margins = contentsMargins();
    const int fullWidth = width + margins.left() + margins.right();
    return {fullWidth, heightForWidth(fullWidth)};
}

QSize TDirectionRow::minimumSize() const {
    const int width = std::max(label_->sizeHint().width() + kGap + list_->minimumWidth(), days_->sizeHint().width());
    const QMargins margins = contentsMargins();
    const int fullWidth = width + margins.left() + margins.right();
    return {fullWidth, heightForWidth(fullWidth)};
}

Qt::Orientations TDirectionRow::expandingDirections() const {
    return Qt::Horizontal;
}

bool TDirectionRow::hasHeightForWidth() const {
    return true;
}

int TDirectionRow::heightForWidth(int width) const {
    const QMargins margins = contentsMargins();
    return Arrange(QRect(0, 0, width, 0)).Height + margins.top() + margins.bottom();
}

void TDirectionRow::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    const TPlaces places = Arrange(rect);
    label_->setGeometry(places.Label);
    list_->setGeometry(places.List);
    days_->setGeometry(places.Days);
}

} // namespace norvel
