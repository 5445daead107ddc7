#include "timetables/ui/stoplist/StopGrid.h"

#include "controls/Theme.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>

namespace norvel {
namespace {

constexpr int kColumnWidth = 64;
constexpr int kRowHeight = 18;
constexpr int kFontPixels = 12;
constexpr int kTextMargin = 2;
constexpr int kHeadingRows = 2;

constexpr QColor kSelectedOwnTrain{255, 141, 141};
constexpr QColor kSelectedTrain{255, 255, 0};
constexpr QColor kSelectedStation{255, 255, 206};
constexpr QColor kHeading{224, 224, 255};
constexpr QColor kStation{239, 239, 255};
constexpr QColor kOwnTrain{255, 200, 141};
constexpr QColor kDoubtfulHeading{204, 204, 204};
constexpr QColor kUnavailableTrain{238, 238, 238};
constexpr QColor kRuleColor{192, 198, 210};

/// Paints fixed cells: one above the other for each line of `text`.
void PaintHeading(QPainter& painter, const QRect& rect, const QString& text, const QColor& color, const QFont& font) {
    const QStringList lines = text.split('\n');
    const int height = rect.height() / static_cast<int>(lines.size());
    painter.fillRect(rect, color);
    painter.setFont(font);
    for (int line = 0; line < lines.size(); ++line) {
        const QRect cell(rect.left(), rect.top() + line * height, rect.width(), height);
        const QRect room = cell.adjusted(kTextMargin, 0, -kTextMargin, 0);
        painter.setPen(kRuleColor);
        painter.drawLine(cell.bottomLeft(), cell.bottomRight());
        painter.drawLine(cell.topRight(), cell.bottomRight());
        painter.setPen(Qt::black);
        painter.drawText(room, Qt::AlignVCenter,
                         painter.fontMetrics().elidedText(lines[line], Qt::ElideRight, room.width()));
    }
}

/// A header that takes its colours from the model, which styles otherwise ignore.
class THeadings : public QHeaderView {
public:
    explicit THeadings(Qt::Orientation orientation) : QHeaderView(orientation) { setSectionsClickable(true); }

protected:
    void paintSection(QPainter* painter, const QRect& rect, int section) const override {
        const auto data = [&](int role) { return model()->headerData(section, orientation(), role); };
        PaintHeading(*painter, rect, data(Qt::DisplayRole).toString(), data(Qt::BackgroundRole).value<QColor>(),
                     data(Qt::FontRole).value<QFont>());
    }
};

/// Names the two heading rows.
class TCorner : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        PaintHeading(painter, rect(), "種別\n行き先", kHeading, font());
    }
};

} // namespace

/// The texts and colours of the grid.
class TStopGridModel : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;

    const TStopTable& Table() const { return table_; }

    void SetTable(TStopTable table, const QFont& font) {
        beginResetModel();
        table_ = std::move(table);
        font_ = font;
        endResetModel();
    }

    void SetCurrent(const QModelIndex& current) { current_ = current; }

    int rowCount(const QModelIndex& = {}) const override { return static_cast<int>(table_.Stations.size()); }
    int columnCount(const QModelIndex& = {}) const override { return static_cast<int>(table_.Trains.size()); }

    QVariant data(const QModelIndex& index, int role) const override {
        const TLineData& train = table_.Trains[index.column()];
        const QString& text = train.Cells[index.row()];
        switch (role) {
        case Qt::DisplayRole:
            return text;
        case Qt::TextAlignmentRole:
            return Qt::AlignCenter;
        case Qt::BackgroundRole:
            return FillOf(index.column(), index.row());
        case Qt::FontRole:
            return FontOf(train.Status == TTrainStatus::Unavailable && text != kPassingMark);
        default:
            return {};
        }
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (section < 0 || section >= (orientation == Qt::Vertical ? rowCount() : columnCount()))
            return {};
        const TLineData* train = orientation == Qt::Horizontal ? &table_.Trains[section] : nullptr;
        const QString text = train ? (train->Note.isEmpty() ? "" : "◆") + train->Kind + '\n' + train->BoundFor
                                   : table_.Stations[section];
        switch (role) {
        case Qt::DisplayRole:
            return text;
        case Qt::ToolTipRole:
            return train ? PlainToolTip(text) : QVariant();
        case Qt::BackgroundRole:
            return train ? FillOf(section, std::nullopt) : section == current_.row() ? kSelectedStation : kStation;
        case Qt::FontRole:
            return FontOf(train && train->Status == TTrainStatus::Unavailable);
        default:
            return {};
        }
    }

private:
    /// Without a row, the colour of the train's heading.
    QColor FillOf(int column, std::optional<int> row) const {
        const TTrainStatus status = table_.Trains[column].Status;
        if (column == current_.column())
            return status == TTrainStatus::Own ? kSelectedOwnTrain : kSelectedTrain;
        if (row == current_.row())
            return kSelectedStation;
        if (status == TTrainStatus::Own)
            return kOwnTrain;
        if (!row)
            return status == TTrainStatus::Other ? kHeading : kDoubtfulHeading;
        return status == TTrainStatus::Unavailable ? kUnavailableTrain : Qt::white;
    }

    QFont FontOf(bool italic) const {
        QFont font = font_;
        font.setItalic(italic);
        return font;
    }

    TStopTable table_;
    QFont font_;
    QPersistentModelIndex current_;
};

TStopGrid::TStopGrid(QWidget* parent) : QTableView(parent), model_(new TStopGridModel(this)) {
    setHorizontalHeader(new THeadings(Qt::Horizontal));
    setVerticalHeader(new THeadings(Qt::Vertical));
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setMinimumSectionSize(1);
    setModel(model_);
    setSelectionMode(NoSelection);
    setTabKeyNavigation(false);
    setCornerButtonEnabled(false);
    setWordWrap(false);
    corner_ = new TCorner(this);

    // A heading moves the current cell along its own axis only.
    for (QHeaderView* header : {horizontalHeader(), verticalHeader()}) {
        disconnect(header, SIGNAL(sectionPressed(int)), this, nullptr);
        disconnect(header, SIGNAL(sectionEntered(int)), this, nullptr);
    }
    connect(horizontalHeader(), &QHeaderView::sectionPressed, this,
            [this](int train) { setCurrentIndex(currentIndex().siblingAtColumn(train)); });
    connect(verticalHeader(), &QHeaderView::sectionPressed, this,
            [this](int station) { setCurrentIndex(currentIndex().siblingAtRow(station)); });
    connect(horizontalHeader(), &QHeaderView::sectionDoubleClicked, this, &TStopGrid::TrainActivated);
    connect(this, &QTableView::doubleClicked, this, &TStopGrid::TrainActivated);
}

void TStopGrid::SetTable(TStopTable table, int percent) {
    const QFont font = FixedFont(kFontPixels * percent / 100);
    const int rowHeight = kRowHeight * percent / 100;
    int stationWidth = kColumnWidth * percent / 100;
    horizontalHeader()->setDefaultSectionSize(stationWidth);
    for (const QString& station : std::as_const(table.Stations))
        stationWidth = std::max(stationWidth, QFontMetrics(font).horizontalAdvance(station) + 1);
    stationWidth += 2 * kTextMargin;
    model_->SetTable(std::move(table), font);
    horizontalHeader()->setFixedHeight(kHeadingRows * rowHeight);
    verticalHeader()->setFixedWidth(stationWidth);
    verticalHeader()->setDefaultSectionSize(rowHeight);
    corner_->setFont(font);
    corner_->setGeometry(frameWidth(), frameWidth(), stationWidth, kHeadingRows * rowHeight);
    updateGeometries();
}

const TStopTable& TStopGrid::Table() const {
    return model_->Table();
}

const TLineData* TStopGrid::SelectedTrain() const {
    return currentIndex().isValid() ? &Table().Trains[currentIndex().column()] : nullptr;
}

void TStopGrid::SelectTrain(int index) {
    setCurrentIndex(model_->index(0, index));
    scrollTo(currentIndex(), PositionAtCenter);
}

void TStopGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTableView::currentChanged(current, previous);
    model_->SetCurrent(current);
    for (QWidget* area : {viewport(), horizontalHeader()->viewport(), verticalHeader()->viewport()})
        area->update();
    emit SelectedTrainChanged();
}

void TStopGrid::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        emit TrainActivated();
    else
        QTableView::keyPressEvent(event);
}

} // namespace norvel
