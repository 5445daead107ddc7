#pragma once

#include "results/ui/ResultList.h"
#include "results/ui/ResultServices.h"

#include <QWidget>

class QToolButton;

namespace norvel {

class TCommandSet;
class TConditionPanel;
class TResultButtonBar;
class TResultPane;
class TResultScrollList;
class TRouteSession;
class TRouteSummaryStrip;
class TRouteTabs;
struct TMainContext;

/// The sheet "結果をみる" of the transfer page. It shows whatever the session holds, and tells it the user's choices.
class TRouteResultPage : public QWidget {
    Q_OBJECT

public:
    TRouteResultPage(TMainContext& context, TRouteSession& session, TCommandSet& commands, TResultHost& host,
                     QWidget* parent = nullptr);

    TResultButtonBar& Buttons() const { return *buttons_; }
    TConditionPanel& Conditions() const { return *conditions_; }
    TResultScrollList& List() const { return *list_; }
    TRouteSummaryStrip& Summary() const { return *summary_; }
    TResultPane& Pane() const { return *pane_; }

    /// The next or the previous route, going round at both ends.
    void CycleDetailTab(int direction);

    /// Builds the shown route's pane anew.
    void Redisplay();

    /// Folded, the conditions and the list leave their room to the route.
    bool IsFolded() const;
    void SetFolded(bool folded);

    void SetBusy(bool busy);

signals:
    /// The pane has been built for the session's route.
    void RouteShown();
    void PassSectionCheckRequested();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void ArrangeControls();
    void FitConditionColumn();
    QWidget* NewDetailFrame();
    void ConnectControls();
    void ShowResult();
    void ShowSession(std::optional<TFillMode> fillList, bool buildPane);
    void ChooseRoute(int index);
    void ChoosePassMode(bool passMode);
    void Change(const std::function<void()>& change);
    void UpdateEnabled();

    TMainContext& context_;
    TRouteSession& session_;
    TResultServices services_;
    TResultButtonBar* buttons_;
    QWidget* left_;
    TConditionPanel* conditions_;
    TResultScrollList* list_;
    TRouteTabs* tabs_;
    QToolButton* extend_;
    TRouteSummaryStrip* summary_;
    TResultPane* pane_;
    bool busy_ = false;
};

} // namespace norvel
