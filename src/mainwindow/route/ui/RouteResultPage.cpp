#include "mainwindow/route/ui/RouteResultPage.h"

#include "controls/MessageDialog.h"
#include "controls/Theme.h"
#include "controls/lists/ResultScrollList.h"
#include "mainwindow/MainContext.h"
#include "mainwindow/SearchPage.h"
#include "mainwindow/route/search/RouteSession.h"
#include "mainwindow/route/search/TransportConditions.h"
#include "mainwindow/route/ui/ConditionPanel.h"
#include "mainwindow/route/ui/ResultButtonBar.h"
#include "mainwindow/route/ui/RouteSummaryStrip.h"
#include "mainwindow/route/ui/RouteTabs.h"
#include "results/ui/ResultPane.h"

#include <QBoxLayout>
#include <QToolButton>

namespace norvel {
namespace {

constexpr int kLeftWidth = 193;
constexpr int kGap = 4;
constexpr QSize kExtendSize{24, 20};
/// The detail frame's border on either side of the pane.
constexpr int kFrameBorders = 2;

/// The conditions column keeps its usual width while the pane has room for a leg's label beside the side bar; on a
/// narrower page it gives way to the pane, down to what its own controls need.
int ConditionColumnWidth(int pageWidth, int paneLeast, int columnLeast) {
    const int left = pageWidth - 2 * kGap - kFrameBorders - paneLeast;
    return std::max(columnLeast, std::min(left, kLeftWidth - kGap));
}

} // namespace

TRouteResultPage::TRouteResultPage(TMainContext& context, TRouteSession& session, TCommandSet& commands,
                                   TResultHost& host, QWidget* parent)
    : QWidget(parent), context_(context), session_(session), services_{context.Stations,
                                                                       context.Settings,
                                                                       context.Session,
                                                                       context.Online,
                                                                       context.Runner.DestinationForecast(),
                                                                       context.Opener,
                                                                       host},
      buttons_(new TResultButtonBar(commands)), left_(new QWidget), conditions_(new TConditionPanel(context)),
      list_(new TResultScrollList), tabs_(new TRouteTabs), extend_(new QToolButton),
      summary_(new TRouteSummaryStrip(commands)), pane_(new TResultPane(services_)) {
    setObjectName("RouteTabSheet");
    left_->setObjectName("pnlRouteLeft");
    list_->setObjectName("scbResultList");
    extend_->setObjectName("TExtendButton");
    ArrangeControls();
    ConnectControls();
    summary_->ShowPassMode(context.Settings.Get().Pass);
    SetFolded(false);
    UpdateEnabled();
}

void TRouteResultPage::ArrangeControls() {
    left_->setFixedWidth(kLeftWidth - kGap);
    auto* left = new QVBoxLayout(left_);
    left->setContentsMargins({});
    left->setSpacing(6);
    left->addWidget(conditions_);
    left->addWidget(list_, 1);

    extend_->setFixedSize(kExtendSize);
    extend_->setAutoRaise(true);
    extend_->setFocusPolicy(Qt::TabFocus);
    auto* tabRow = new QHBoxLayout;
    tabRow->addWidget(tabs_, 1, Qt::AlignBottom);
    tabRow->addWidget(extend_);
    auto* right = new QVBoxLayout;
    right->setSpacing(0);
    right->addLayout(tabRow);
    QWidget* detail = NewDetailFrame();
    right->addWidget(detail, 1);

    auto* body = new QHBoxLayout;
    body->setSpacing(kGap);
    body->addWidget(left_);
    body->addLayout(right, 1);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 2, kGap, kGap);
    column->setSpacing(2);
    column->addWidget(buttons_);
    column->addLayout(body, 1);

    SetFocusZone(conditions_, TFocusZone::Inputs);
    SetFocusZone(list_, TFocusZone::ResultOptions);
    for (QWidget* part : QWidgetList{tabs_, extend_, detail})
        SetFocusZone(part, TFocusZone::ResultDetail);
}

/// The summary above the pane; the frame's colour shows around and between them as a thin line.
QWidget* TRouteResultPage::NewDetailFrame() {
    auto* frame = new QWidget;
    frame->setObjectName("pnlTResultDetail");
    QPalette colors = palette();
    colors.setColor(QPalette::Mid, kBorderColor);
    frame->setPalette(colors);
    frame->setBackgroundRole(QPalette::Mid);
    frame->setAutoFillBackground(true);
    summary_->setBackgroundRole(QPalette::Window);
    pane_->setFrameShape(QFrame::NoFrame);
    pane_->setAutoFillBackground(true);
    auto* column = new QVBoxLayout(frame);
    column->setContentsMargins(1, 1, 1, 1);
    column->setSpacing(1);
    column->addWidget(summary_);
    column->addWidget(pane_, 1);
    return frame;
}

void TRouteResultPage::resizeEvent(QResizeEvent* event) {
    FitConditionColumn();
    QWidget::resizeEvent(event);
}

void TRouteResultPage::FitConditionColumn() {
    const int fitting = ConditionColumnWidth(width(), pane_->LeastWidth(), left_->minimumSizeHint().width());
    if (fitting == left_->width())
        return;
    // At once, so that the pane is laid out once, for the width at which it shows.
    left_->setFixedWidth(fitting);
    layout()->activate();
}

void TRouteResultPage::ConnectControls() {
    connect(&session_, &TRouteSession::ResultReplaced, this, &TRouteResultPage::ShowResult);
    connect(&context_.Settings, &TSettingsStore::Changed, this, &TRouteResultPage::FitConditionColumn);
    connect(&session_, &TRouteSession::RouteReplaced, this, [this] { ShowSession(TFillMode::Update, true); });
    connect(&session_, &TRouteSession::SelectionChanged, this, &TRouteResultPage::Redisplay);
    connect(&session_, &TRouteSession::PassModeChanged, this, [this] { ShowSession(TFillMode::Update, true); });
    connect(&session_, &TRouteSession::FareChanged, this, [this] { ShowSession(TFillMode::Update, false); });

    connect(list_, &TResultScrollList::OnSelect, this, [this] { ChooseRoute(list_->GetSelectedData() - 1); });
    connect(tabs_, &QTabBar::currentChanged, this, &TRouteResultPage::ChooseRoute);
    connect(summary_, &TRouteSummaryStrip::PassModeChosen, this, &TRouteResultPage::ChoosePassMode);
    connect(summary_, &TRouteSummaryStrip::PassSectionCheckRequested, this,
            &TRouteResultPage::PassSectionCheckRequested);
    connect(extend_, &QAbstractButton::clicked, this, [this] { SetFolded(!IsFolded()); });
    connect(pane_, &TResultPane::ChargeChosen, this,
            [this](int leg, int charge) { Change([&] { session_.ApplyChargeChoice(leg, charge); }); });
    connect(pane_, &TResultPane::VisibleWidthChanged, this, [this] {
        if (session_.HasResult() &&
            !pane_->BuildResultPane(session_.Document(), session_.RouteIndex(), session_.PassMode()))
            session_.DropShownResult();
    });
}

void TRouteResultPage::ShowResult() {
    list_->Clear();
    if (session_.HasResult()) {
        ShowSession(TFillMode::Rebuild, true);
    } else {
        tabs_->ShowRoutes(0, 0);
        conditions_->FillOptionSearchCombo({});
        summary_->Clear();
        pane_->Clear();
    }
    UpdateEnabled();
}

void TRouteResultPage::Redisplay() {
    if (session_.HasResult())
        ShowSession(std::nullopt, true);
}

/// The one way by which the session reaches the screen. A result that turns out to be broken is dropped: a new
/// one gives way to the one that it replaced.
void TRouteResultPage::ShowSession(std::optional<TFillMode> fillList, bool buildPane) {
    const int index = session_.RouteIndex();
    const bool passMode = session_.PassMode();
    try {
        if (fillList)
            FillResultList(session_.Document(), *list_, passMode, *fillList);
        if (list_->SelectedIndex() != index + 1)
            list_->SelectRow(index + 1);
        tabs_->ShowRoutes(session_.RouteCount(), index);
        summary_->ShowRouteSummaryLabels(session_.Route(), passMode);
    } catch (const TError& error) {
        session_.DropShownResult();
        ShowMessageDlg(error.Told("結果が取得できませんでした"), TMsgType::Error);
        return;
    }
    if (!buildPane)
        return;
    conditions_->FillOptionSearchCombo(ListTransportPresets(session_.Route(), passMode, session_.Params().Get("TU")));
    if (pane_->BuildResultPane(session_.Document(), index, passMode))
        emit RouteShown();
    else
        session_.DropShownResult();
}

void TRouteResultPage::ChooseRoute(int index) {
    Change([&] { session_.SelectRoute(index); });
}

void TRouteResultPage::ChoosePassMode(bool passMode) {
    Change([&] {
        session_.SetPassMode(passMode);
        context_.Settings.Update([passMode](TSettings& settings) { settings.Pass = passMode; });
    });
}

/// When the session refuses a choice, the controls return to what it holds.
void TRouteResultPage::Change(const std::function<void()>& change) {
    try {
        change();
    } catch (const TError&) {
        Redisplay();
    }
}

void TRouteResultPage::CycleDetailTab(int direction) {
    if (const int count = session_.RouteCount(); count > 0)
        tabs_->setCurrentIndex((session_.RouteIndex() + direction + count) % count);
}

bool TRouteResultPage::IsFolded() const {
    return left_->isHidden();
}

void TRouteResultPage::SetFolded(bool folded) {
    left_->setHidden(folded);
    extend_->setText(folded ? "▼" : "▲");
    SetHint(extend_, folded ? "元のサイズにもどす" : "結果を最大化");
}

void TRouteResultPage::SetBusy(bool busy) {
    busy_ = busy;
    UpdateEnabled();
}

void TRouteResultPage::UpdateEnabled() {
    conditions_->setEnabled(!busy_);
    extend_->setEnabled(!busy_);
    for (QWidget* part : QWidgetList{list_, tabs_, summary_, pane_})
        part->setEnabled(!busy_ && session_.HasResult());
}

} // namespace norvel
