#include "stations/ui/CandidateList.h"

#include "controls/lists/Delegates.h"
#include "foundation/places/Codes.h"

#include <QApplication>

#include <algorithm>

namespace norvel {
namespace {

constexpr int kIndent = 8;
constexpr int kMinWidth = 206;
constexpr int kRowsPerPage = 8;
constexpr int kRowPadding = 4;

} // namespace

/// The candidates as a list model; one letter can match thousands.
class TCandidateModel : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    const TChoices& Candidates() const { return candidates_; }

    void SetCandidates(TChoices candidates) {
        beginResetModel();
        candidates_ = std::move(candidates);
        endResetModel();
    }

    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : static_cast<int>(candidates_.size());
    }

    QVariant data(const QModelIndex& index, int role) const override {
        const TChoice& candidate = candidates_.at(index.row());
        switch (role) {
        case Qt::DisplayRole:
        case Qt::ToolTipRole: // the whole name, where the list cuts it
            return candidate.Name;
        case kCodeRole:
            return candidate.Code;
        case kLandmarkRole:
            return IsLandmarkCode(candidate.Code);
        case Qt::SizeHintRole:
            return QSize(0, RowHeight);
        default:
            return {};
        }
    }

    int RowHeight = 0;

private:
    TChoices candidates_;
};

TCandidateList::TCandidateList(QWidget* input) : QListView(input), input_(input), model_(new TCandidateModel(this)) {
    setObjectName("StListBox");
    setModel(model_);
    setItemDelegate(new TStationListDelegate(this));
    setUniformItemSizes(true);
    setFocusPolicy(Qt::NoFocus);
    setEditTriggers(NoEditTriggers);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Namesakes differ at their end ("34 St-Penn Station(…)"), so a name too long for the list loses its middle.
    setTextElideMode(Qt::ElideMiddle);
    hide();
    connect(this, &QAbstractItemView::clicked, this, &TCandidateList::CandidateClicked);
}

const TChoices& TCandidateList::Candidates() const {
    return model_->Candidates();
}

void TCandidateList::SetCandidates(TChoices candidates) {
    model_->RowHeight = input_->fontMetrics().height() + kRowPadding;
    model_->SetCandidates(std::move(candidates));
    Select(0);
}

void TCandidateList::KeepOnly(const TChoices& matching) {
    TChoices kept;
    for (const TChoice& candidate : Candidates())
        if (std::find(matching.begin(), matching.end(), candidate) != matching.end())
            kept.push_back(candidate);
    if (kept.empty())
        return Dismiss();
    if (kept.size() == Candidates().size())
        return;
    const std::optional<TChoice> selected = Selected();
    SetCandidates(kept);
    if (const auto at = std::find(kept.begin(), kept.end(), selected); at != kept.end())
        Select(static_cast<int>(at - kept.begin()));
    Place();
}

std::optional<TChoice> TCandidateList::Selected() const {
    if (!currentIndex().isValid())
        return std::nullopt;
    return Candidates().at(currentIndex().row());
}

bool TCandidateList::MoveSelection(int key) {
    const int row = currentIndex().row();
    const QHash<int, int> targets = {
        {Qt::Key_Up, row - 1},
        {Qt::Key_Down, row + 1},
        {Qt::Key_PageUp, row - kRowsPerPage},
        {Qt::Key_PageDown, row + kRowsPerPage},
        {Qt::Key_Home, 0},
        {Qt::Key_End, model_->rowCount() - 1},
    };
    if (!targets.contains(key))
        return false;
    Select(targets[key]);
    return true;
}

void TCandidateList::Open() {
    if (Candidates().empty())
        return Dismiss();
    if (parentWidget() != input_->window())
        setParent(input_->window());
    setFont(input_->font());
    Place();
    show();
    raise();
    qApp->installEventFilter(this);
}

void TCandidateList::Dismiss() {
    qApp->removeEventFilter(this);
    hide();
    model_->SetCandidates({});
}

void TCandidateList::DismissAll(QWidget* window) {
    for (TCandidateList* list : window->findChildren<TCandidateList*>())
        list->Dismiss();
}

bool TCandidateList::eventFilter(QObject* watched, QEvent* event) {
    const auto* widget = qobject_cast<QWidget*>(watched);
    if (widget == nullptr || isHidden())
        return false;
    const QEvent::Type type = event->type();
    if (type == QEvent::MouseButtonPress) {
        // The input and the list accept their own clicks, so those do not come by again for a parent.
        if (widget != input_ && !isAncestorOf(widget))
            Dismiss();
    } else if (widget == input_ && (type == QEvent::Hide || type == QEvent::EnabledChange)) {
        Dismiss();
    } else if ((type == QEvent::Move || type == QEvent::Resize) && widget->isAncestorOf(input_)) {
        Place();
    }
    return false;
}

void TCandidateList::Place() {
    const QRect room = parentWidget()->rect();
    const QRect input(input_->mapTo(parentWidget(), QPoint()), input_->size());
    const int rowHeight = input_->fontMetrics().height() + kRowPadding;
    const int border = 2 * frameWidth();
    const int wantedRows = std::clamp(model_->rowCount(), 1, kRowsPerPage);
    const int rowsBelow = (room.bottom() - input.bottom() - border) / rowHeight;
    const int rowsAbove = (input.top() - border) / rowHeight;

    // Only an input at the very bottom of its window gets the list above it.
    const bool above = rowsBelow < kRowsPerPage / 2 && rowsAbove > rowsBelow;
    const int height = std::clamp(above ? rowsAbove : rowsBelow, 1, wantedRows) * rowHeight + border;
    const int width = std::min(std::max(kMinWidth, input.width() - kIndent), room.width());
    setGeometry(std::min(input.left() + kIndent, room.width() - width),
                above ? input.top() - height : input.bottom() + 1, width, height);
}

void TCandidateList::Select(int row) {
    if (model_->rowCount() > 0)
        setCurrentIndex(model_->index(std::clamp(row, 0, model_->rowCount() - 1)));
}

} // namespace norvel
