#pragma once

#include "results/pane/PaneLayout.h"
#include "results/ui/ResultServices.h"

#include <QPointer>
#include <QScrollArea>

#include <functional>

namespace norvel {

class TJikoForm;
class TNorikaeTimeList;
class TRouteCanvas;
class TSideBar;

/// The result screen: the picture of one route, its fare column and the station side bar.
///
/// It keeps a copy of what it shows, and opens its web pages, the minutes list, the service-status window and the
/// boarding-position window by itself. Its signals come from the event loop, so a receiver may rebuild it.
/// Disable it while a request runs; that also disables its service-status window.
class TResultPane : public QScrollArea {
    Q_OBJECT

public:
    explicit TResultPane(const TResultServices& services, QWidget* parent = nullptr);

    /// Shows a route at the current `PAINSIZE`, with its arrival in the side bar. In the document, a leg without
    /// a default charge gets its first one flagged. For a broken route the pane is left empty, the user is told
    /// and the result is false.
    bool BuildResultPane(TTrainDoc& document, int routeIndex, bool passMode);
    void Clear();

    /// Its signals tell what it asks of other windows.
    TSideBar& SideBar() const { return *sideBar_; }
    const TPaneLayout& RouteLayout() const;
    /// The width below which a leg's label can no longer be read whole beside the side bar.
    int LeastWidth() const;

    /// Does what a click on that re-search button does; false when the route has no such button.
    bool ClickResearchButton(TResearchKind kind);

signals:
    /// Search the shown route again with `FM` = kind and `FT` = its previous/next-train key. The program is online.
    void NeighbourTrainRequested(norvel::TResearchKind kind);
    /// Search it again with this `NT`, `NM` = "1", `FM` = "0" and `FT` as above. The program is online.
    void TransferTimeChosen(const QString& paramNT);
    /// Lines were added through TResultHost::AddAvoidedLines: search again with the option conditions.
    void DetourRequested();
    /// Show `message` as a warning unless it is empty, then the train timetable of `linkKey`.
    void TrainLinkClicked(const QString& linkKey, const QString& message, bool bus);
    /// Hand the walk or move of that group id to the outside map program.
    void LegMapClicked(const QString& groupId);
    /// Pass this to ApplyChargeChoice and refresh the totals; the pane needs no rebuild.
    void ChargeChosen(int leg, int charge);
    /// The pane's screen has become wider or narrower than the route was laid out for: build it again, so that its
    /// labels wrap within the new width. It comes from the pane's resize, before anything else can reach the controls
    /// that the new build replaces.
    void VisibleWidthChanged();

protected:
    void wheelEvent(QWheelEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* CreateControl(const TResearchKind& kind);
    QWidget* CreateControl(const TTransferTime& transfer);
    QWidget* CreateControl(const TDisruptionButton& disruption);
    QWidget* CreateControl(const TSeatInquiryButton& inquiry);
    QWidget* CreateControl(const TChargeChooser& chooser);

    void PlaceSideBar();
    void BringSideBarControlIntoSight(const QWidget& control);
    void ResearchClick(TResearchKind kind);
    void ShowTimeList(const QRect& button, const TTransferTime& transfer);
    void ShowJikoForm(int leg);
    void OpenSeatInquiry(const TSeatInquiryButton& inquiry);
    void ShowPositionInfo(int leg);
    void FollowLink(const TLegLink& link);
    /// Runs the action from the event loop, unless another route is shown by then.
    void Later(std::function<void()> action);

    TResultServices services_;
    TRouteCanvas* canvas_;
    QWidget* sideColumn_; ///< clips the side bar to the height of the viewport
    TSideBar* sideBar_;
    QPointer<TNorikaeTimeList> timeList_;
    TJikoForm* jikoForm_ = nullptr;
    TRoute route_;
    int buildNumber_ = 0;
    int builtWidth_ = 0; ///< the width of the screen that the shown route was laid out for
};

} // namespace norvel
