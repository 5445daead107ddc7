#include "results/ui/ResultPane.h"

#include "controls/FocusInSight.h"
#include "controls/Guard.h"
#include "controls/MessageDialog.h"
#include "foundation/settings/SettingsStore.h"
#include "platform/Error.h"
#include "platform/Opener.h"
#include "results/route/Disruption.h"
#include "results/route/RouteTexts.h"
#include "results/ui/ChargeComboBox.h"
#include "results/ui/JikoForm.h"
#include "results/ui/NorikaeTimeList.h"
#include "results/ui/PaneButtons.h"
#include "results/ui/PositionInfo.h"
#include "results/ui/RouteCanvas.h"
#include "results/ui/SideBar.h"
#include "server/net/ServerSession.h"
#include "server/run/OnlineMode.h"
#include "stations/StationData.h"
#include "stations/queries/LinkQueries.h"

#include <QApplication>
#include <QBoxLayout>
#include <QKeyEvent>
#include <QScrollBar>
#include <QStyle>

#include <algorithm>

namespace norvel {
namespace {

constexpr int kVerticalKeyStep = 10;
constexpr int kHorizontalKeyStep = 5;
constexpr int kWheelUnitsPerPixel = 10;
constexpr int kMinPercent = 50;
constexpr int kMaxPercent = 300;
/// Room kept above and below a side-bar command that the keyboard brings into view.
constexpr int kSideBarFocusMargin = 8;

QStringList TownCodes(const TPaneLayout& layout) {
    QStringList codes;
    for (const TStationRow& row : layout.Rows)
        codes << row.Code;
    return codes;
}

} // namespace

TResultPane::TResultPane(const TResultServices& services, QWidget* parent)
    : QScrollArea(parent), services_(services), canvas_(new TRouteCanvas), sideColumn_(new QWidget(this)),
      sideBar_(new TSideBar(services)) {
    setObjectName("TResultScreen");
    setFocusPolicy(Qt::StrongFocus);
    setBackgroundRole(QPalette::Base);
    setWidgetResizable(true);
    verticalScrollBar()->setSingleStep(kVerticalKeyStep);
    horizontalScrollBar()->setSingleStep(kHorizontalKeyStep);

    // The route scrolls both ways; the side bar stands in a column of its own at the right edge, clear of the
    // viewport, and only follows the route up and down, as far as the taller of the two reaches.
    auto* content = new QWidget;
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins({});
    row->setSpacing(0);
    row->addStrut(sideBar_->minimumSizeHint().height());
    row->addWidget(canvas_, 0, Qt::AlignTop);
    row->addStretch();
    setWidget(content);
    sideColumn_->setObjectName("pnlSideColumn");
    sideBar_->setParent(sideColumn_);
    setViewportMargins(0, 0, sideBar_->width(), 0);
    sideBar_->hide();
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &TResultPane::PlaceSideBar);
    content->installEventFilter(this);
    viewport()->installEventFilter(this);
    new TFocusInSight(*this, [this](const QWidget& control) { BringSideBarControlIntoSight(control); });

    connect(canvas_, &TRouteCanvas::StationClicked, sideBar_, &TSideBar::ShowStationInSideBar);
    connect(canvas_, &TRouteCanvas::LinkClicked, this, &TResultPane::FollowLink);
    connect(sideBar_, &TSideBar::StationShown, this, [this] { canvas_->SelectTownIcon(sideBar_->CurrentTownIndex()); });
    connect(sideBar_, &TSideBar::PositionRequested, this, &TResultPane::ShowPositionInfo);
}

const TPaneLayout& TResultPane::RouteLayout() const {
    return canvas_->RouteLayout();
}

int TResultPane::LeastWidth() const {
    const int percent = std::clamp(services_.Settings.Get().PainSize, kMinPercent, kMaxPercent);
    const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    return LeastLabelScreenWidth(percent) + sideBar_->width() + scrollBar + 2 * frameWidth();
}

bool TResultPane::BuildResultPane(TTrainDoc& document, int routeIndex, bool passMode) {
    Clear();
    const TPaneOptions options{passMode, std::clamp(services_.Settings.Get().PainSize, kMinPercent, kMaxPercent),
                               services_.Host.PickerDate(), viewport()->width()};
    builtWidth_ = options.VisibleWidth;
    try {
        TRoute& route = document.RouteList->GetItem(routeIndex);
        FlagDefaultCharges(route, passMode);
        canvas_->SetRouteLayout(LayOutRoute({services_.Stations, services_.Settings.Folders()}, document, routeIndex,
                                            options, TScreenMetrics()));
        route_ = route;
    } catch (const TError&) {
        ShowMessageDlg("結果が取得できませんでした", TMsgType::Error);
        return false;
    }

    QWidget* previous = this;
    for (const TPaneControl& control : RouteLayout().Controls) {
        QWidget* widget = std::visit([this](const auto& what) { return CreateControl(what); }, control.What);
        widget->setParent(canvas_);
        widget->setGeometry(control.Bounds);
        widget->show();
        setTabOrder(std::exchange(previous, widget), widget);
    }
    sideBar_->show();
    sideBar_->SetRoute(TownCodes(RouteLayout()), RouteLayout().StationInfoTable);
    return true;
}

void TResultPane::Clear() {
    ++buildNumber_;
    if (widget()->isAncestorOf(QApplication::focusWidget()))
        setFocus();
    if (timeList_)
        timeList_->CloseList();
    if (jikoForm_)
        jikoForm_->SetAvoidLineCodes({});
    qDeleteAll(canvas_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
    canvas_->SetRouteLayout({});
    route_ = {};
    sideBar_->hide();
    sideBar_->SetRoute({}, {});
    verticalScrollBar()->setValue(0);
}

void TResultPane::Later(std::function<void()> action) {
    const auto run = [this, build = buildNumber_, action = std::move(action)] {
        if (build == buildNumber_ && isEnabled())
            RunGuarded(action);
    };
    QMetaObject::invokeMethod(this, run, Qt::QueuedConnection);
}

QWidget* TResultPane::CreateControl(const TResearchKind& kind) {
    auto* button = new TPrevNextBtn(kind, RouteLayout().Percent);
    connect(button, &QAbstractButton::clicked, this, [this, kind] { ResearchClick(kind); });
    return button;
}

QWidget* TResultPane::CreateControl(const TTransferTime& transfer) {
    auto* button = new TNorikaeTimeBtn(transfer, RouteLayout().SmallFont, RouteLayout().Percent);
    connect(button, &QAbstractButton::clicked, this, [this, button, transfer] {
        Later([this, bounds = button->geometry(), transfer] { ShowTimeList(bounds, transfer); });
    });
    return button;
}

QWidget* TResultPane::CreateControl(const TDisruptionButton& disruption) {
    auto* button = new TJikoBtnImage(RouteLayout().Percent);
    connect(button, &QAbstractButton::clicked, this, [this, leg = disruption.Leg] { ShowJikoForm(leg); });
    return button;
}

QWidget* TResultPane::CreateControl(const TSeatInquiryButton& inquiry) {
    QAbstractButton* button = NewAirSeatButton(inquiry, RouteLayout().SmallFont, RouteLayout().Percent);
    connect(button, &QAbstractButton::clicked, this, [this, inquiry] { OpenSeatInquiry(inquiry); });
    return button;
}

QWidget* TResultPane::CreateControl(const TChargeChooser& chooser) {
    auto* box = new TChargeComboBox(chooser, RouteLayout().MediumFont.PixelSize);
    connect(box, &TChargeComboBox::OnSelect, this,
            [this, leg = chooser.Leg](int charge) { Later([this, leg, charge] { emit ChargeChosen(leg, charge); }); });
    return box;
}

bool TResultPane::ClickResearchButton(TResearchKind kind) {
    const bool offered = std::ranges::any_of(RouteLayout().Controls, [kind](const TPaneControl& control) {
        const auto* offer = std::get_if<TResearchKind>(&control.What);
        return offer && *offer == kind;
    });
    if (offered)
        ResearchClick(kind);
    return offered;
}

void TResultPane::ResearchClick(TResearchKind kind) {
    Later([this, kind] {
        if (services_.Online.EnsureOnline())
            emit NeighbourTrainRequested(kind);
    });
}

void TResultPane::ShowTimeList(const QRect& button, const TTransferTime& transfer) {
    if (timeList_)
        timeList_->CloseList();
    if (!services_.Online.EnsureOnline())
        return;
    timeList_ = new TNorikaeTimeList(transfer, widget());
    connect(timeList_, &TNorikaeTimeList::Chosen, this, [this](const QString& paramNT) {
        setFocus();
        Later([this, paramNT] { emit TransferTimeChosen(paramNT); });
    });
    timeList_->OpenAt(canvas_->mapTo(widget(), button.topLeft() + QPoint(button.width(), button.height() / 2)));
    ensureWidgetVisible(timeList_, 0, 0);
}

void TResultPane::ShowJikoForm(int leg) {
    if (!jikoForm_) {
        jikoForm_ = new TJikoForm(services_, this);
        connect(jikoForm_, &TJikoForm::DetourRequested, this, [this] { Later([this] { emit DetourRequested(); }); });
    }
    const TLine& line = route_.LineList->GetItem(leg);
    jikoForm_->SetAvoidLineCodes(LinesToAvoid(line));
    jikoForm_->SetReport(DisruptionLines(services_.Stations.Database(), route_, line));
    jikoForm_->show();
    jikoForm_->raise();
    jikoForm_->activateWindow();
}

void TResultPane::OpenSeatInquiry(const TSeatInquiryButton& inquiry) {
    const TLine& flight = route_.LineList->GetItem(inquiry.Leg);
    const QDate flightDate = inquiry.HasPictures ? ToQDate(flight.StationFrom->Date) : QDate();
    services_.Opener.OpenWebAddress(
        SeatInquiryUrl(GetReserveLinkUrl(services_.Stations.Database(), services_.Session.Endpoints()), flight,
                       flightDate.isValid() ? flightDate : services_.Host.PickerDate()));
}

void TResultPane::ShowPositionInfo(int leg) {
    Later([this, leg] {
        auto* window = new TfrmPositionInfo(services_, route_.LineList->GetItem(leg), this);
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->setModal(true);
        window->show();
    });
}

void TResultPane::FollowLink(const TLegLink& link) {
    Later([this, link] {
        if (link.Target == TLegLink::TTarget::OutsideMap)
            emit LegMapClicked(link.LinkKey);
        else
            emit TrainLinkClicked(link.LinkKey, link.LinkMessage, link.Bus);
    });
}

void TResultPane::resizeEvent(QResizeEvent* event) {
    QScrollArea::resizeEvent(event);
    PlaceSideBar();
    // A scroll bar that comes or goes is no reason: a new layout could make it go or come again.
    const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    if (!RouteLayout().Items.empty() && std::abs(viewport()->width() - builtWidth_) > scrollBar + 1)
        emit VisibleWidthChanged();
}

bool TResultPane::eventFilter(QObject* watched, QEvent* event) {
    // The viewport narrows or widens as a scroll bar comes or goes, and the route's height sets the side bar's.
    if ((watched == widget() || watched == viewport()) && event->type() == QEvent::Resize)
        PlaceSideBar();
    return QScrollArea::eventFilter(watched, event);
}

void TResultPane::PlaceSideBar() {
    const QRect shown = viewport()->geometry();
    sideColumn_->setGeometry(shown.right() + 1, shown.top(), sideBar_->width(), shown.height());
    sideBar_->setGeometry(0, -verticalScrollBar()->value(), sideBar_->width(),
                          std::max(widget()->height(), shown.height()));
}

void TResultPane::BringSideBarControlIntoSight(const QWidget& control) {
    if (!sideBar_->isAncestorOf(&control))
        return;
    QScrollBar& upDown = *verticalScrollBar();
    const int top = control.mapTo(sideBar_, QPoint()).y() - kSideBarFocusMargin;
    const int bottom = top + control.height() + 2 * kSideBarFocusMargin;
    if (top < upDown.value())
        upDown.setValue(top);
    else if (bottom > upDown.value() + viewport()->height())
        upDown.setValue(std::min(top, bottom - viewport()->height()));
}

void TResultPane::wheelEvent(QWheelEvent* event) {
    if (event->angleDelta().y() == 0 || !event->pixelDelta().isNull())
        return QScrollArea::wheelEvent(event);
    verticalScrollBar()->setValue(verticalScrollBar()->value() - event->angleDelta().y() / kWheelUnitsPerPixel);
}

} // namespace norvel
