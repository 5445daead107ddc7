#include "mainwindow/shell/StationSelection.h"

#include <QBoxLayout>

namespace norvel {
namespace {

constexpr int kColumnMinWidth = 180;
constexpr int kLineMapMinWidth = 330;
constexpr int kLineMapMinHeight = 100;
constexpr int kSplitterWidth = 6;

struct TSectionLayout {
    const char* Name;
    int MinHeight;
    bool OnTransfer;
    bool OnTimetable;
};

constexpr TSectionLayout kSections[] = {{"pnlTSearchLeft", 89, true, true},
                                        {"pnlStationS", 95, true, false},
                                        {"pnlTSearchRight", 78, true, false},
                                        {"pnlTimeTableList", 120, false, true}};

QWidget* NewHolder(const char* name) {
    auto* holder = new QWidget;
    holder->setObjectName(name);
    auto* layout = new QVBoxLayout(holder);
    layout->setContentsMargins({});
    layout->setSpacing(0);
    return holder;
}

} // namespace

TStationSelection::TStationSelection(QWidget* parent)
    : QSplitter(Qt::Horizontal, parent), column_(NewHolder("pnlSelectStation")), lists_(new QSplitter(Qt::Vertical)),
      lineMap_(NewHolder("pnlLineMap")) {
    setObjectName("pnlLineStation");
    lists_->setObjectName("spaStation");
    for (QSplitter* splitter : {static_cast<QSplitter*>(this), lists_}) {
        splitter->setChildrenCollapsible(false);
        splitter->setHandleWidth(kSplitterWidth);
    }
    for (const TSectionLayout& section : kSections) {
        QWidget* holder = NewHolder(section.Name);
        holder->setMinimumHeight(section.MinHeight);
        lists_->addWidget(holder);
        heights_[0].append(section.OnTransfer ? section.MinHeight * 2 : 0);
        heights_[1].append(section.OnTimetable ? section.MinHeight * 2 : 0);
    }
    column_->setMinimumWidth(kColumnMinWidth);
    column_->layout()->addWidget(lists_);
    lineMap_->setMinimumSize(kLineMapMinWidth, kLineMapMinHeight);
    addWidget(column_);
    addWidget(lineMap_);
    setStretchFactor(1, 1);
    setSizes({kColumnMinWidth, kLineMapMinWidth});
    ArrangeFor(kind_);
}

void TStationSelection::SetSection(TSection section, QWidget* content) {
    lists_->widget(static_cast<int>(section))->layout()->addWidget(content);
}

void TStationSelection::SetAddressStrip(QWidget* content) {
    column_->layout()->addWidget(content);
}

void TStationSelection::SetLineMap(QWidget* content) {
    lineMap_->layout()->addWidget(content);
}

void TStationSelection::ArrangeFor(TPageKind kind) {
    if (lists_->testAttribute(Qt::WA_Resized) && kind != kind_)
        heights_[kind_ == TPageKind::Timetable] = lists_->sizes();
    kind_ = kind;
    const bool timetable = kind == TPageKind::Timetable;
    for (int index = 0; index < lists_->count(); ++index)
        lists_->widget(index)->setVisible(timetable ? kSections[index].OnTimetable : kSections[index].OnTransfer);
    lists_->setSizes(heights_[timetable]);
}

} // namespace norvel
