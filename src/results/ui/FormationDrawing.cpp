#include "results/ui/FormationDrawing.h"

#include "controls/Pictures.h"
#include "controls/Theme.h"
#include "foundation/text/Numbers.h"
#include "foundation/text/Tool.h"
#include "platform/Codec.h"
#include "results/route/BoardingPosition.h"

#include <QPainter>

#include <algorithm>

namespace norvel {
namespace {

constexpr int kMargin = 5;
constexpr int kGap = 20;
constexpr int kLabelOffset = 15;
constexpr int kCharWidth = 6;
constexpr int kBottomMargin = 15;
constexpr int kLabelTop = 2 * kMargin + kLabelOffset;
constexpr int kCarsTop = kLabelTop + kLabelOffset;
constexpr QSize kDefaultCarSize(20, 20);
constexpr int kDefaultArrowWidth = 16;
// Bounds on the drawing's size, which a reply would otherwise dictate.
constexpr int kMaxCars = 99;
constexpr int kMaxFormations = 50;
constexpr int kMaxWidth = 4000;

QPixmap CarPicture(int car, int carCount, bool recommended) {
    const char* place = car == 1 ? "sento" : car == carCount ? "ushiro" : "naka";
    return LoadPicture(QString("ichi_%1_%2.bmp").arg(place, recommended ? "g" : "w"));
}

QSize CarSize(const QPixmap& picture) {
    return picture.isNull() ? kDefaultCarSize : PictureSize(picture);
}

/// The top of a car; for the one after the last, the end of the train.
int CarTop(int car, int carCount) {
    int top = kCarsTop;
    for (int before = 1; before < car; ++before)
        top += CarSize(CarPicture(before, carCount, false)).height();
    return top;
}

int CarCount(const TTrainFormationInfo& formation) {
    return ParseIntOr(formation.NumberOfCarInfo, -1);
}

void DrawTextAt(QPainter& painter, int left, int top, const QString& text) {
    painter.drawText(left, top + painter.fontMetrics().ascent(), text);
}

void DrawFormation(QPainter& painter, int left, const TTrainFormationInfo& formation) {
    const int carCount = CarCount(formation);
    DrawTextAt(painter, carCount > 9 ? left - 4 : left, kLabelTop,
               TTool::ToFullWidth(formation.NumberOfCarInfo) + "両");
    for (int car = 1; car <= carCount; ++car) {
        const bool recommended = std::ranges::any_of(formation.NumberOfCarWithNumber,
                                                     [car](const QString& number) { return ParseInt(number) == car; });
        painter.drawPixmap(left, CarTop(car, carCount), CarPicture(car, carCount, recommended));
    }
}

void DrawCarNumbers(QPainter& painter, int left, int carCount) {
    for (int car = 1; car <= carCount; ++car) {
        const int top = CarTop(car, carCount);
        painter.drawText(QRect(left, top, kCharWidth + kMargin, CarTop(car + 1, carCount) - top),
                         Qt::AlignCenter | Qt::TextDontClip, QString::number(car));
    }
}

} // namespace

QPixmap DrawFormations(const TLine& leg, qreal pixelRatio) {
    const TTransferPositionInfo* formations = leg.TransferPositionInfo.Get();
    if (!formations || formations->GetCount() > kMaxFormations)
        return {};
    int longest = 0;
    for (const TTrainFormationInfo& formation : *formations) {
        if (CarCount(formation) < 0 || CarCount(formation) > kMaxCars)
            return {};
        longest = std::max(longest, CarCount(formation));
    }

    const QString heading = PositionHeading(leg);
    const QPixmap arrow = LoadPicture("ichi_arrow.bmp");
    const int carWidth = CarSize(LoadPicture("ichi_naka_w.bmp")).width();
    const int numbersLeft = (arrow.isNull() ? kDefaultArrowWidth : PictureSize(arrow).width()) + 2 * kGap;
    const int width =
        std::max({numbersLeft + (carWidth + numbersLeft) * formations->GetCount(), kCharWidth * Cp932Length(heading),
                  QFontMetrics(UiFont()).horizontalAdvance(heading) + 2 * kMargin});

    QPixmap drawing(QSize(std::min(width, kMaxWidth), CarTop(longest + 1, longest) + kBottomMargin) * pixelRatio);
    drawing.setDevicePixelRatio(pixelRatio);
    drawing.fill(Qt::transparent);
    QPainter painter(&drawing);
    painter.setFont(UiFont());
    painter.setPen(Qt::black);
    DrawTextAt(painter, kMargin, kMargin, heading);
    int left = kGap + numbersLeft + kCharWidth;
    for (const TTrainFormationInfo& formation : *formations) {
        DrawFormation(painter, left, formation);
        left += carWidth + 2 * kGap;
    }
    DrawCarNumbers(painter, numbersLeft, longest);
    painter.drawPixmap(kGap, kLabelTop, arrow);
    painter.end();
    return drawing;
}

} // namespace norvel
