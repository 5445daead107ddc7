#include "mainwindow/shell/AreaMatchStrip.h"

#include "controls/Pictures.h"
#include "controls/Theme.h"
#include "controls/html/HtmlView.h"
#include "mainwindow/MainContext.h"
#include "mainwindow/SearchPage.h"
#include "platform/Files.h"
#include "stations/queries/StationQueries.h"

#include <QBoxLayout>
#include <QLabel>
#include <QScreen>
#include <QToolButton>

namespace norvel {
namespace {

constexpr char kPageFileName[] = "AreaMatch.html";
constexpr int kBaseMinWidth = 800;
constexpr int kMinHeightWithoutStrip = 480;
constexpr int kHeadHeight = 17;
constexpr int kFoldedHeight = 1;
constexpr int kDefaultHeight = 90;
constexpr int kHeightWithoutPage = 88;
constexpr int kPageMargin = 6;

bool IsNumber(const QString& text) {
    bool number = false;
    text.toInt(&number);
    return number;
}

/// Nothing when the position is unknown.
std::optional<TGetAreaMatch> WithPosition(const TGetAreaMatch& request, const TDatabase& database) {
    if (request.StationCode == "10900" || request.StationCode == "10901")
        return IsNumber(request.Latitude) && IsNumber(request.Longitude) ? std::optional(request) : std::nullopt;
    const auto position = GetStationLatLong(database, request.StationCode);
    if (!position)
        return std::nullopt;
    return TGetAreaMatch{request.StationCode, QString::number(position->Latitude),
                         QString::number(position->Longitude)};
}

} // namespace

TAreaMatchStrip::TAreaMatchStrip(TMainContext& context, QWidget* parent)
    : QWidget(parent), context_(context), toggle_(new QToolButton), view_(new THtmlView(context.Folders)) {
    auto* head = new QLabel;
    head->setObjectName("pnlAreaMatchHead");
    head->setPixmap(LoadPicture("area_match_back.bmp"));
    head->setScaledContents(true);
    head->setFixedHeight(kHeadHeight);
    head->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);

    toggle_->setObjectName("btnAreaMatchToggle");
    toggle_->setFont(UiFont(9));
    toggle_->setFixedSize(30, kHeadHeight - 2);
    toggle_->setAutoRaise(true);
    SetHint(toggle_, "周辺情報");
    SetFocusZone(toggle_, TFocusZone::ResultDetail);
    connect(toggle_, &QToolButton::clicked, this, &TAreaMatchStrip::Toggle);
    auto* headRow = new QHBoxLayout(head);
    headRow->setContentsMargins(0, 0, 4, 0);
    headRow->addWidget(toggle_, 0, Qt::AlignRight);

    view_->setObjectName("wbrLeaveAreaMatch");
    view_->setFrameShape(QFrame::NoFrame);
    view_->setFocusPolicy(Qt::ClickFocus);
    connect(view_, &THtmlView::LinkClicked, this,
            [this](const QString& address) { context_.Opener.OpenWebAddress(address); });

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins({});
    column->setSpacing(0);
    column->addWidget(head);
    column->addWidget(view_);
}

void TAreaMatchStrip::ApplyAreaMatchState(int areaMatchHeight) {
    areaMatchHeight_ = areaMatchHeight > kFoldedHeight ? areaMatchHeight : kDefaultHeight;
    Arrange(areaMatchHeight_);
}

void TAreaMatchStrip::RequestAreaMatch(const QString& code, const QString& latitude, const QString& longitude) {
    const TGetAreaMatch asked{code, latitude, longitude};
    if (!context_.Online.GetOnline() || std::exchange(lastRequest_, asked) == asked)
        return;
    jobs_.CancelAll();
    view_->ShowBlankBrowserPage();
    if (const auto request = WithPosition(asked, context_.Stations.Database())) {
        jobs_.Start([request,
                     &session = context_.Session](std::stop_token stop) { return request->RequestArea(session, stop); },
                    [this](const std::optional<TAreaMatchPage>& page) {
                        if (page)
                            AreaMatchDone(*page);
                    });
    }
}

void TAreaMatchStrip::AreaMatchDone(const TAreaMatchPage& page) {
    const QString path = context_.Folders.InUserData(kPageFileName);
    if (!page.IsUsable() || !WriteTextLines(path, {page.PageText}))
        return ArrangeWithWindow(kHeightWithoutPage);
    view_->LoadFile(path);
    // The sizes are the server's: the window must still fit the screen once the strip has grown.
    const QSize room = screen()->availableSize();
    const int frame = window()->frameGeometry().height() - window()->height();
    const int rest = window()->isMaximized() ? kMinHeightWithoutStrip : window()->height() - view_->height();
    const int highest = std::max(kHeightWithoutPage, room.height() - frame - rest);
    areaMatchWidth_ = std::min(page.PageWidth, room.width() - kPageMargin) + kPageMargin;
    areaMatchHeight_ = std::min(page.PageHeight, highest - kPageMargin) + kPageMargin;
    ArrangeWithWindow(areaMatchHeight_);
}

void TAreaMatchStrip::DeletePageFile() const {
    QFile::remove(context_.Folders.InUserData(kPageFileName));
}

void TAreaMatchStrip::Toggle() {
    context_.Settings.Update([](TSettings& settings) { settings.LeaveAreaMatch = !settings.LeaveAreaMatch; });
    ArrangeWithWindow(areaMatchHeight_);
}

void TAreaMatchStrip::Arrange(int unfoldedHeight) {
    const bool unfolded = context_.Settings.Get().LeaveAreaMatch;
    const int height = unfolded ? unfoldedHeight : kFoldedHeight;
    toggle_->setText(unfolded ? "▲" : "▼");
    view_->setFixedHeight(height);
    window()->setMinimumSize(std::max(kBaseMinWidth, unfolded ? areaMatchWidth_ : 0), kMinHeightWithoutStrip + height);
}

void TAreaMatchStrip::ArrangeWithWindow(int unfoldedHeight) {
    const int heightWithoutStrip = window()->height() - view_->height();
    Arrange(unfoldedHeight);
    if (!window()->isMaximized())
        window()->resize(window()->width(), heightWithoutStrip + view_->height());
}

} // namespace norvel
