#include "results/ui/PaneButtons.h"

#include "controls/Pictures.h"
#include "controls/Theme.h"
#include "controls/buttons/ImageBtn.h"
#include "results/ui/RouteCanvas.h"

#include <QPainter>

namespace norvel {
namespace {

/// The name, hint and picture of a re-search button.
struct TResearchLook {
    const char* Name;
    const char* Hint;
    const char* Picture;
};

/// In the order of TResearchKind.
constexpr TResearchLook kResearchLooks[] = {
    {"next", "１本後の出発で再検索", "pain_dep_next.bmp"},
    {"prev", "１本前の出発で再検索", "pain_dep_prev.bmp"},
    {"next_st", "１本後の到着で再検索", "pain_arv_next.bmp"},
    {"prev_st", "１本前の到着で再検索", "pain_arv_prev.bmp"},
};

void SetUp(QAbstractButton& button, const QString& name, const QString& hint) {
    button.setObjectName(name);
    button.setCursor(Qt::PointingHandCursor);
    SetHint(&button, hint);
}

} // namespace

TPrevNextBtn::TPrevNextBtn(TResearchKind kind, int percent) {
    const TResearchLook& look = kResearchLooks[static_cast<int>(kind) - 1];
    SetUp(*this, look.Name, look.Hint);
    SetEnableBmp(LoadPicture(look.Picture, percent));
    SetColor(QColor(kStationRowColor));
}

TNorikaeTimeBtn::TNorikaeTimeBtn(const TTransferTime& transfer, TPaneFont font, int percent)
    : textColor_(transfer.Minutes && transfer.IsShorterThanStandard(*transfer.Minutes) ? Qt::red : Qt::darkBlue) {
    SetUp(*this, "NorikaeTimeBtn", "乗り換え時間を変更して再検索");
    SetEnableBmp(LoadPicture("watch.bmp", percent));
    SetColor(QColor(kStationRowColor));
    setText(transfer.Caption());
    font.Bold = transfer.Minutes.has_value();
    setFont(ToQFont(font));
}

void TNorikaeTimeBtn::paintEvent(QPaintEvent* event) {
    TFlatBitBtn::paintEvent(event);
    const int offset = isDown() ? 1 : 0;
    QPainter painter(this);
    painter.setPen(textColor_);
    // Centred under the stopwatch.
    painter.drawText(rect().adjusted(2, height() / 2 + 2, -2, -2).translated(offset, offset),
                     Qt::AlignHCenter | Qt::AlignTop | Qt::TextDontClip, text());
}

TJikoBtnImage::TJikoBtnImage(int percent) {
    SetUp(*this, "JikoBtnImage", "事故・遅れの情報の詳細を表示します");
    SetEnableBmp(LoadPicture("bikkuri_enable.bmp", percent));
}

QAbstractButton* NewAirSeatButton(const TSeatInquiryButton& inquiry, const TPaneFont& font, int percent) {
    QAbstractButton* button = nullptr;
    if (inquiry.HasPictures) {
        auto* image = new TImageBtn;
        image->SetEnableBmp(LoadPicture(inquiry.Name + "_enable.bmp", percent));
        image->SetDownBmp(LoadPicture(inquiry.Name + "_down.bmp", percent));
        button = image;
    } else {
        auto* captioned = new TFlatStrBitBtn;
        captioned->setText(inquiry.Name);
        captioned->setFont(ToQFont(font));
        captioned->SetColor(kWindowColor);
        captioned->SetShadow(true);
        button = captioned;
    }
    SetUp(*button, "AirSeatButton", "航空便の空席照会");
    return button;
}

} // namespace norvel
