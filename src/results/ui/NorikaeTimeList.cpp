#include "results/ui/NorikaeTimeList.h"

#include "controls/Guard.h"
#include "controls/MessageDialog.h"

#include <QKeyEvent>
#include <QPointer>

#include <algorithm>

namespace norvel {
namespace {

constexpr int kItemHeight = 15;
constexpr int kWidth = 60;
constexpr int kPageRows = 8;

bool ConfirmShortTransfer() {
    return ShowCautionDlg(
               "標準より短い時間を設定します。\r\n乗り換えができないこともありますので、\r\n安全に注意してご利用ください。",
               TMsgType::Warning, kMbOK | kMbCancel) == TModalResult::OK;
}

/// The row to which a key moves the selection.
int RowAfterKey(int key, int row) {
    switch (key) {
    case Qt::Key_PageUp:
        return row - kPageRows;
    case Qt::Key_PageDown:
        return row + kPageRows;
    case Qt::Key_Home:
        return 0;
    case Qt::Key_Up:
    case Qt::Key_End:
        return row - 1;
    case Qt::Key_Down:
        return row + 1;
    default:
        return row;
    }
}

} // namespace

TNorikaeTimeList::TNorikaeTimeList(TTransferTime transfer, QWidget* parent)
    : QListWidget(parent), transfer_(std::move(transfer)), values_(transfer_.Choices()) {
    setObjectName("NorikaeTimeList");
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    for (const int minutes : values_) {
        auto* item =
            new QListWidgetItem(minutes == kUnspecifiedMinutes ? "指定なし" : QString::number(minutes) + "分", this);
        item->setSizeHint({0, kItemHeight});
    }
    setCurrentRow(RowOf(transfer_.Minutes.value_or(kUnspecifiedMinutes)));
    resize(kWidth, count() * kItemHeight + 4);
    // Queued, so that the question is not asked from within the list's own mouse handling.
    connect(this, &QListWidget::clicked, this, &TNorikaeTimeList::ApplySelection, Qt::QueuedConnection);
}

int TNorikaeTimeList::RowOf(int minutes) const {
    const auto found = std::ranges::find(values_, minutes);
    return found == values_.end() ? RowOf(kUnspecifiedMinutes) : static_cast<int>(found - values_.begin());
}

void TNorikaeTimeList::OpenAt(const QPoint& anchor) {
    const int top = anchor.y() - RowOf(kUnspecifiedMinutes) * kItemHeight;
    move(anchor.x(), std::max(0, std::min(top, parentWidget()->height() - height())));
    show();
    raise();
    setFocus();
}

void TNorikaeTimeList::CloseList() {
    hide();
    deleteLater();
}

void TNorikaeTimeList::ApplySelection() {
    if (isHidden() || currentRow() < 0)
        return;
    const int minutes = values_[currentRow()];
    const QPointer<TNorikaeTimeList> alive(this);
    if (minutes != kUnspecifiedMinutes && transfer_.IsShorterThanStandard(minutes) && !ConfirmShortTransfer())
        return;
    if (!alive || isHidden())
        return;
    RunGuarded([&] { emit Chosen(transfer_.ParamNT(minutes)); });
    CloseList();
}

void TNorikaeTimeList::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        QMetaObject::invokeMethod(this, &TNorikaeTimeList::ApplySelection, Qt::QueuedConnection);
    else
        setCurrentRow(std::clamp(RowAfterKey(event->key(), currentRow()), 0, count() - 1));
}

void TNorikaeTimeList::focusOutEvent(QFocusEvent* event) {
    QListWidget::focusOutEvent(event);
    if (event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason)
        CloseList();
}

} // namespace norvel
