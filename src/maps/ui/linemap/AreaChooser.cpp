#include "maps/ui/linemap/AreaChooser.h"

#include "controls/Pictures.h"
#include "controls/Theme.h"
#include "controls/buttons/RgnBtn.h"

namespace norvel {
namespace {

constexpr QSize kCanvas(193, 236);
constexpr QColor kSeaColor(0xE3, 0xEE, 0xFB);

/// What the pictures of the areas say.
constexpr std::pair<const char*, const char*> kAreaCaptions[] = {
    {"hokkaido", "北海道"}, {"tohoku", "東北"}, {"koshinetsu", "甲信越"}, {"hokuriku", "北陸"}, {"syutoken", "首都圏"},
    {"tokai", "東海"},      {"kansai", "関西"}, {"chugoku", "中国"},      {"shikoku", "四国"},  {"kyushu", "九州"}};

QString AreaCaption(const QString& value) {
    for (const auto& [areaValue, caption] : kAreaCaptions)
        if (value == areaValue)
            return caption;
    return value;
}

QString AreaPictureName(const QString& value, const char* look) {
    return "area_" + value + '_' + look + ".bmp";
}

QPixmap AreaPicture(const QString& value, const char* look) {
    return LoadPicture(AreaPictureName(value, look));
}

} // namespace

TAreaChooser::TAreaChooser(QWidget* parent) : QLabel(parent) {
    setObjectName("pnlArea");
    setFixedSize(kCanvas);
    SetBackColor(this, kSeaColor);
    setPixmap(LoadPicture("areaGround.bmp"));
}

void TAreaChooser::BuildAreaButtons(const TStrHashTable& areas, const QStringList& available) {
    for (const TAreaRgn& area : std::exchange(areas_, {}))
        delete area.Button;
    selectedKey_.clear();
    QStringList pictures;
    for (const QString& key : areas.GetKeys()) {
        // An area that can be chosen will be, once at least: its chosen look is read with the others.
        pictures << AreaPictureName(areas.GetValue(key), "default")
                 << AreaPictureName(areas.GetValue(key), available.contains(key) ? "select" : "disable");
    }
    PreloadPictures(pictures);
    for (const QString& key : areas.GetKeys()) {
        const QString value = areas.GetValue(key);
        auto* button = new TRgnBtn(this);
        button->setObjectName("area_" + value);
        button->setCursor(Qt::PointingHandCursor);
        SetHint(button, AreaCaption(value));
        button->SetEnableBmp(AreaPicture(value, "default"));
        // Availability changes only with a new set of buttons, so an available area never shows its grey picture.
        const bool isAvailable = available.contains(key);
        if (!isAvailable)
            button->SetDisableBmp(AreaPicture(value, "disable"));
        button->SetFitSize(true);
        button->setEnabled(isAvailable);
        button->setVisible(!button->Picture().isNull());
        connect(button, &QAbstractButton::clicked, this, [this, key] { emit AreaClicked(key); });
        areas_.push_back({key, value, button});
    }
}

void TAreaChooser::SelectAreaButton(const QString& key) {
    // A new picture means a new shape to compute, so only the two buttons that change get one.
    for (const TAreaRgn& area : areas_) {
        if ((area.Key == key) != (area.Key == selectedKey_))
            area.Button->SetEnableBmp(AreaPicture(area.AreaValue, area.Key == key ? "select" : "default"));
    }
    selectedKey_ = key;
}

} // namespace norvel
