#include "mainwindow/shell/PageHost.h"

#include "controls/Pictures.h"
#include "mainwindow/shell/SearchAccordion.h"
#include "mainwindow/shell/StationSelection.h"
#include "stations/ui/CandidateList.h"

#include <QBoxLayout>
#include <QStackedWidget>
#include <QTabWidget>

namespace norvel {
namespace {

constexpr int kSplitterWidth = 6;

} // namespace

TPageHost::TPageHost(QWidget* parent)
    : QSplitter(Qt::Horizontal, parent), accordion_(new TSearchAccordion), mainPageControl_(new QStackedWidget),
      selection_(new TStationSelection(mainPageControl_)), searchPanelWidth_(TSearchAccordion::kSearchMinWidth) {
    setObjectName("spaTopLR");
    mainPageControl_->setObjectName("MainPageControl");
    setChildrenCollapsible(false);
    setHandleWidth(kSplitterWidth);
    addWidget(accordion_);
    addWidget(mainPageControl_);
    setStretchFactor(1, 1);
    connect(this, &QSplitter::splitterMoved, this, [this](int position) { searchPanelWidth_ = position; });
    connect(accordion_, &TSearchAccordion::TitleClicked, this, [this](TPageKind kind) { ShowSearchPage(kind); });
}

TPageHost::~TPageHost() {
    // Widgets signal as they lose the focus, so they leave it while their pages are still there.
    if (QWidget* focused = focusWidget())
        focused->clearFocus();
}

void TPageHost::Adopt(TPageKind kind, std::unique_ptr<TSearchPage> page) {
    const int index = static_cast<int>(kind);
    const bool selectsStations = kind == TPageKind::Transfer || kind == TPageKind::Timetable;
    accordion_->SetInputs(kind, page->InputPanel(), page->BottomStrip());
    sheets_[index] = selectsStations ? NewSubPages(kind, page->ResultPanel()) : page->ResultPanel();
    mainPageControl_->addWidget(sheets_[index]);
    pages_[index] = std::move(page);
    if (kind == active_)
        subPages_[index]->widget(0)->layout()->addWidget(selection_);
}

QWidget* TPageHost::NewSubPages(TPageKind kind, QWidget* result) {
    auto* selectionSheet = new QWidget;
    (new QVBoxLayout(selectionSheet))->setContentsMargins(0, 2, 0, 0);
    auto* tabs = new QTabWidget;
    tabs->setObjectName(kind == TPageKind::Transfer ? "NorikaePageControl" : "TimeTablePageControl");
    tabs->setDocumentMode(true);
    tabs->addTab(selectionSheet, LoadPicture("tab_station.bmp"), "駅をえらぶ");
    tabs->addTab(result, LoadPicture("tab_result.bmp"), "結果をみる");
    return subPages_[static_cast<int>(kind)] = tabs;
}

std::vector<TSearchPage*> TPageHost::Pages() const {
    std::vector<TSearchPage*> pages;
    for (const auto& page : pages_) {
        if (page)
            pages.push_back(page.get());
    }
    return pages;
}

void TPageHost::ShowSearchPage(TPageKind kind, std::optional<TSubPage> subPage) {
    if (QTabWidget* tabs = subPages_[static_cast<int>(kind)]; tabs && subPage)
        tabs->setCurrentIndex(static_cast<int>(*subPage));
    if (busy_ || kind == active_ || !HasPage(kind))
        return;
    active_ = kind;
    MainPageControlChange();
}

void TPageHost::MainPageControlChange() {
    const int index = static_cast<int>(active_);
    TCandidateList::DismissAll(window());
    accordion_->OpenSearchPanel(active_);
    if (subPages_[index]) {
        subPages_[index]->widget(0)->layout()->addWidget(selection_);
        selection_->ArrangeFor(active_);
    }
    mainPageControl_->setCurrentWidget(sheets_[index]);
    emit PageChanged(active_);
    ActivePage().Activate();
}

void TPageHost::CycleMainPage(int direction) {
    int index = static_cast<int>(active_);
    do {
        index = (index + direction + kPageCount) % kPageCount;
    } while (!pages_[index]);
    ShowSearchPage(TPageKind(index));
}

void TPageHost::SetBusy(bool busy) {
    busy_ = busy;
    accordion_->SetBusy(busy);
    selection_->setEnabled(!busy);
    for (TSearchPage* page : Pages())
        page->Commands().SetBusy(busy);
}

int TPageHost::SearchPanelWidth() const {
    return searchPanelWidth_;
}

void TPageHost::SetSearchPanelWidth(int width) {
    searchPanelWidth_ = width;
    setSizes({width, window()->width() - width - kSplitterWidth});
}

} // namespace norvel
