#include "maps/ui/linemap/MapListPanel.h"

#include "controls/Theme.h"
#include "controls/lists/Delegates.h"

#include <QBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QScopedValueRollback>

namespace norvel {
namespace {

constexpr int kTitleHeight = 20;

} // namespace

TMapListPanel::TMapListPanel(const QString& title, const char* listName, QWidget* parent)
    : QWidget(parent), list_(new QListWidget) {
    QLabel* caption = NewPlainLabel(title);
    caption->setFont(UiFont(12, true));
    caption->setFixedHeight(kTitleHeight);
    caption->setIndent(6);
    SetBackColor(caption, kAccentColor);
    SetTextColor(caption, Qt::white);
    list_->setObjectName(listName);
    list_->setAccessibleName(title);
    list_->setItemDelegate(new TStripedDelegate(list_));
    list_->setFrameShape(QFrame::NoFrame);
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins({});
    layout->setSpacing(0);
    layout->addWidget(caption);
    layout->addWidget(list_);

    const auto choose = [this] {
        if (const QList<QListWidgetItem*> items = list_->selectedItems(); !showing_ && !items.isEmpty())
            emit RowChosen(list_->row(items.first()));
    };
    connect(list_, &QListWidget::itemSelectionChanged, this, choose);
    connect(list_, &QListWidget::itemClicked, this, choose); // the selected row brings the view back
}

void TMapListPanel::Show(const TMapList& contents) {
    const QScopedValueRollback showing(showing_, true);
    if (contents.Entries != shown_) {
        shown_ = contents.Entries;
        list_->clear();
        for (const TChoice& entry : shown_)
            list_->addItem(entry.Name);
    }
    list_->setCurrentRow(contents.Row, QItemSelectionModel::ClearAndSelect);
}

} // namespace norvel
