#include "maps/ui/linemap/MapToolPanel.h"

#include "controls/Pictures.h"
#include "controls/Theme.h"
#include "controls/buttons/ImageBtn.h"
#include "maps/ui/linemap/LinePicture.h"
#include "stations/ui/StationEdit.h"

#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QPainter>

namespace norvel {
namespace {

constexpr int kUsualPercent = 100;
constexpr int kLeastPercent = 50;
constexpr int kMostPercent = 150;
constexpr int kPercentStep = 10;
constexpr int kScrollPixels = 8;
constexpr int kScrollIntervalMs = 15;
constexpr int kInputWidth = 112;
constexpr int kLeastInputWidth = 48; // so that the tools fit a map as narrow as it may be

TImageBtn* NewButton(const QString& name, const QString& pictures, const QString& hint) {
    auto* button = new TImageBtn(pictures, hint);
    button->setObjectName(name);
    return button;
}

/// A rounded ground for tools, which keeps the mouse from the map below.
class TCard : public QWidget {
public:
    TCard(TLinePicture& picture, QLayout* contents) : picture_(picture) {
        setAttribute(Qt::WA_NoMousePropagation);
        setCursor(Qt::ArrowCursor);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        contents->setContentsMargins(5, 5, 5, 5);
        setLayout(contents);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(kBorderColor);
        painter.setBrush(kWindowColor);
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
    }
    void enterEvent(QEnterEvent*) override { picture_.ClearHighlight(); }

private:
    TLinePicture& picture_;
};

} // namespace

TMapToolPanel::TMapToolPanel(const TStationData& stations, TLinePicture& picture)
    : QObject(&picture), picture_(picture), search_(new TStationEdit(stations)), kinds_(new QComboBox),
      scale_(NewButton("imgScale", "scale_100", "100%に戻す")) {
    search_->setObjectName("edtStationSearch");
    search_->setPlaceholderText("駅をさがす");
    search_->addAction(GlyphIcon("search", QColor(0xF79646)), QLineEdit::LeadingPosition);
    kinds_->setObjectName("cbxKind");
    kinds_->setAccessibleName("路線の種類");
    // On a narrow map the inputs give up width rather than reach past its edge.
    for (QWidget* input : std::initializer_list<QWidget*>{search_, kinds_}) {
        input->setMinimumWidth(kLeastInputWidth);
        input->setMaximumWidth(kInputWidth);
        input->setSizePolicy(QSizePolicy::Preferred, input->sizePolicy().verticalPolicy());
    }
    FillKindCombo({});

    auto* top = new QGridLayout;
    top->setSpacing(5);
    top->addLayout(NewArrowPad(), 0, 0, 2, 1);
    top->addWidget(search_, 0, 1);
    top->addWidget(kinds_, 1, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addLayout(NewScaleButtons());
    bottom->addLayout(NewHomeButtons());
    auto* layout = new QVBoxLayout(&picture);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(new TCard(picture, top), 0, Qt::AlignLeft);
    layout->addStretch();
    layout->addWidget(new TCard(picture, bottom), 0, Qt::AlignLeft);

    cursorTimer_.setInterval(kScrollIntervalMs);
    connect(&cursorTimer_, &QTimer::timeout, this, [this] { picture_.ScrollBy(scrollStep_); });
    connect(kinds_, &QComboBox::activated, this, [this] {
        picture_.ChangeSelection([this](TMapSelection& selection) { selection.SetKindMask(GetKindMaskValue()); });
    });
    connect(&picture_, &TLinePicture::SelectionChanged, this, &TMapToolPanel::FollowSelection);
}

QLayout* TMapToolPanel::NewArrowPad() {
    constexpr const char* kHints[] = {"左上へ", "上へ", "右上へ", "左へ", "中心へ", "右へ", "左下へ", "下へ", "右下へ"};
    auto* pad = new QGridLayout;
    pad->setSpacing(1);
    for (int index = 0; index < std::ssize(kHints); ++index) {
        const QString name = "cursor" + QString::number(index + 1);
        TImageBtn* arrow = NewButton(name, name, kHints[index]);
        pad->addWidget(arrow, index / 3, index % 3);
        const QPoint step = QPoint(index % 3 - 1, index / 3 - 1) * kScrollPixels;
        if (step.isNull()) {
            connect(arrow, &QAbstractButton::clicked, this, [this] { picture_.ShowDefaultView(false); });
            continue;
        }
        connect(arrow, &QAbstractButton::pressed, this, [this, step] {
            scrollStep_ = step;
            picture_.ScrollBy(step);
            cursorTimer_.start();
        });
        connect(arrow, &QAbstractButton::released, &cursorTimer_, &QTimer::stop);
    }
    return pad;
}

QLayout* TMapToolPanel::NewHomeButtons() {
    auto* row = new QHBoxLayout;
    row->setSpacing(1);
    for (int slot = 0; slot < kHomeCount; ++slot) {
        const QString number = QString::number(slot + 1);
        homes_[slot] = NewButton("btnHome" + number, "home" + number, {});
        row->addWidget(homes_[slot]);
        connect(homes_[slot], &QAbstractButton::clicked, this, [this, slot] { emit HomeClicked(slot); });
    }
    return row;
}

QLayout* TMapToolPanel::NewScaleButtons() {
    TImageBtn* up = NewButton("imgScaleUp", "scaleUp", "拡大");
    TImageBtn* down = NewButton("imgScaleDown", "scaleDown", "縮小");
    connect(up, &QAbstractButton::clicked, this, [this] { ApplyScale(percent_ + kPercentStep); });
    connect(down, &QAbstractButton::clicked, this, [this] { ApplyScale(percent_ - kPercentStep); });
    connect(scale_, &QAbstractButton::clicked, this, [this] { ApplyScale(kUsualPercent); });
    auto* row = new QHBoxLayout;
    row->setSpacing(1);
    for (TImageBtn* button : {up, scale_, down})
        row->addWidget(button);
    return row;
}

void TMapToolPanel::SetHome(int slot, const QString& caption, bool enabled) {
    SetHint(homes_[slot], caption);
    homes_[slot]->setEnabled(enabled);
}

void TMapToolPanel::FillKindCombo(const std::vector<TRouteKind>& kinds) {
    kinds_->clear();
    kinds_->addItem("全ての路線", kAllKinds);
    for (const TRouteKind& kind : kinds)
        kinds_->addItem(kind.Name, kind.Mask);
}

int TMapToolPanel::GetKindMaskValue() const {
    return kinds_->currentData().toInt();
}

void TMapToolPanel::FollowSelection() {
    if (picture_.Scene() && picture_.Scene()->Selection.KindMask() != GetKindMaskValue())
        kinds_->setCurrentIndex(0);
}

bool TMapToolPanel::LoadScaleImage(int percent) {
    const QPixmap image = LoadPicture(QString("scale_%1.bmp").arg(percent));
    if (percent < kLeastPercent || percent > kMostPercent || image.isNull())
        return false;
    percent_ = percent;
    scale_->SetEnableBmp(image);
    return true;
}

void TMapToolPanel::ApplyScale(int percent) {
    if (!picture_.Scene()) {
        emit ReloadWanted();
    } else if (percent != percent_ && LoadScaleImage(percent)) {
        search_->setFocus();
        picture_.SetScale(percent);
    }
}

} // namespace norvel
