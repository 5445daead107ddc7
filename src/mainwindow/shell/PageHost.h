#pragma once

#include "mainwindow/SearchPage.h"

#include <QSplitter>

#include <array>
#include <memory>
#include <vector>

class QStackedWidget;
class QTabWidget;

namespace norvel {

class TSearchAccordion;
class TStationSelection;

/// Owns the pages and shows one of them: its inputs in the left column and its result on the right.
class TPageHost : public QSplitter {
    Q_OBJECT

public:
    explicit TPageHost(QWidget* parent = nullptr);
    ~TPageHost() override;

    template <class TPage>
    TPage& AddPage(TPageKind kind, std::unique_ptr<TPage> page) {
        TPage& added = *page;
        Adopt(kind, std::move(page));
        return added;
    }

    bool HasPage(TPageKind kind) const { return pages_[static_cast<int>(kind)] != nullptr; }
    std::vector<TSearchPage*> Pages() const;
    TPageKind ActiveKind() const { return active_; }
    TSearchPage& ActivePage() const { return *pages_[static_cast<int>(active_)]; }
    TStationSelection& StationSelection() const { return *selection_; }

    /// Without a sub-page the page keeps the one it showed last. While busy only the sub-page changes.
    void ShowSearchPage(TPageKind kind, std::optional<TSubPage> subPage = {});

    /// The next or the previous page, going round at both ends.
    void CycleMainPage(int direction);
    void SetBusy(bool busy);

    int SearchPanelWidth() const;
    void SetSearchPanelWidth(int width);

signals:
    void PageChanged(norvel::TPageKind kind);

private:
    void Adopt(TPageKind kind, std::unique_ptr<TSearchPage> page);
    QWidget* NewSubPages(TPageKind kind, QWidget* result);
    void MainPageControlChange();

    TSearchAccordion* accordion_;
    QStackedWidget* mainPageControl_;
    TStationSelection* selection_;
    std::array<std::unique_ptr<TSearchPage>, kPageCount> pages_;
    std::array<QWidget*, kPageCount> sheets_{};
    std::array<QTabWidget*, kPageCount> subPages_{};
    TPageKind active_ = TPageKind::Transfer;
    int searchPanelWidth_;
    bool busy_ = false;
};

} // namespace norvel
