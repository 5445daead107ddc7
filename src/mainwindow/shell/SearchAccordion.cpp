#include "mainwindow/shell/SearchAccordion.h"

#include "controls/FocusInSight.h"
#include "controls/Pictures.h"
#include "controls/Theme.h"
#include "mainwindow/SearchPage.h"

#include <QAbstractButton>
#include <QBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>

namespace norvel {
namespace {

constexpr QColor kColumnColor{205, 219, 255};
constexpr int kTitleHeight = 40;
constexpr int kBorderWidth = 5;
constexpr int kBottomStripHeight = 24;

/// A kind's word in the names of its controls, its picture, and what a screen reader calls it.
struct TKindNames {
    const char* Control;
    const char* Picture;
    const char* Caption;
};

constexpr std::array<TKindNames, kPageCount> kKindNames{{{"Norikae", "norikae_title", "乗り換え案内"},
                                                         {"TimeTable", "timetable_title", "駅の時刻表"},
                                                         {"Bus", "bus_title", "バスの時刻表"},
                                                         {"Air", "air_title", "飛行機の時刻表"}}};

/// A title bar: two corners, the stretched centre between them, and the kind's title on top.
class TTitleBar : public QAbstractButton {
public:
    explicit TTitleBar(const TKindNames& names) : picture_(names.Picture) {
        setObjectName(QString("pnlLeft%1Top").arg(names.Control));
        SetHint(this, names.Caption);
        setFixedHeight(kTitleHeight);
        setFocusPolicy(Qt::NoFocus);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        const auto load = [this](const QString& base) { return LoadPicture(base + (isDown() ? "_on.bmp" : ".bmp")); };
        const QPixmap left = load("search_title_left");
        const QPixmap right = load("search_title_right");
        const int rightWidth = PictureSize(right).width();
        QPainter painter(this);
        painter.drawPixmap(rect().adjusted(PictureSize(left).width(), 0, -rightWidth, 0), load("search_title"));
        painter.drawPixmap(0, 0, left);
        painter.drawPixmap(width() - rightWidth, 0, right);
        painter.drawPixmap(kBorderWidth, 1, load(picture_));
    }

private:
    QString picture_;
};

} // namespace

TSearchAccordion::TSearchAccordion(QWidget* parent) : QWidget(parent) {
    setObjectName("pnlLeftSearch");
    setMinimumWidth(kSearchMinWidth);
    SetBackColor(this, kColumnColor);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins({});
    column->setSpacing(0);

    auto* bottom = new QWidget;
    bottom->setObjectName("pnlSearchBottom");
    bottom->setFixedHeight(kBottomStripHeight);
    SetBackColor(bottom, Qt::white);
    auto* strips = new QHBoxLayout(bottom);
    strips->setContentsMargins({});

    for (int index = 0; index < kPageCount; ++index) {
        const QString name = kKindNames[index].Control;
        TPanel& panel = panels_[index];
        panel = {new TTitleBar(kKindNames[index]), new QWidget, new QScrollArea, new QWidget};
        connect(panel.Title, &QAbstractButton::clicked, this, [this, index] { emit TitleClicked(TPageKind(index)); });

        panel.ScrollBox->setObjectName("scbLeft" + name + "Search");
        panel.ScrollBox->setFrameShape(QFrame::NoFrame);
        panel.ScrollBox->setWidgetResizable(true);
        panel.ScrollBox->setFocusPolicy(Qt::NoFocus);
        panel.ScrollBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        new TFocusInSight(*panel.ScrollBox);
        SetBackColor(panel.ScrollBox, Qt::white);
        panel.Body->setObjectName("pnlLeft" + name + "Search");
        auto* frame = new QVBoxLayout(panel.Body);
        frame->setContentsMargins(kBorderWidth, 0, kBorderWidth, 0);
        frame->addWidget(panel.ScrollBox);
        column->addWidget(panel.Title);
        column->addWidget(panel.Body, 1);

        panel.BottomStrip->setObjectName("pnl" + name + "Bottom");
        (new QHBoxLayout(panel.BottomStrip))->setContentsMargins({});
        strips->addWidget(panel.BottomStrip);
    }
    column->addWidget(bottom);
    OpenSearchPanel(open_);
}

void TSearchAccordion::SetInputs(TPageKind kind, QWidget* inputs, QWidget* bottomStrip) {
    const TPanel& panel = panels_[static_cast<int>(kind)];
    SetFocusZone(inputs, TFocusZone::Inputs);
    panel.ScrollBox->setWidget(inputs);
    FitWidestInputs();
    if (bottomStrip)
        panel.BottomStrip->layout()->addWidget(bottomStrip);
    UpdateEnabled();
}

/// The scroll boxes do not scroll sideways, so the column is as wide as the widest inputs need, with room for a
/// vertical scroll bar; every kind keeps the same width.
void TSearchAccordion::FitWidestInputs() {
    int widest = kSearchMinWidth;
    for (const TPanel& panel : panels_) {
        if (const QWidget* inputs = panel.ScrollBox->widget()) {
            const int scrollBar = panel.ScrollBox->verticalScrollBar()->sizeHint().width();
            widest = std::max(widest, inputs->minimumSizeHint().width() + scrollBar + 2 * kBorderWidth);
        }
    }
    setMinimumWidth(widest);
}

void TSearchAccordion::OpenSearchPanel(TPageKind kind) {
    open_ = kind;
    for (int index = 0; index < kPageCount; ++index) {
        const bool open = TPageKind(index) == kind;
        panels_[index].ScrollBox->verticalScrollBar()->setValue(0);
        panels_[index].Body->setVisible(open);
        panels_[index].BottomStrip->setVisible(open);
    }
    UpdateEnabled();
}

void TSearchAccordion::SetBusy(bool busy) {
    busy_ = busy;
    UpdateEnabled();
}

void TSearchAccordion::UpdateEnabled() {
    for (int index = 0; index < kPageCount; ++index)
        panels_[index].Title->setEnabled(!busy_ && TPageKind(index) != open_ && panels_[index].ScrollBox->widget());
}

} // namespace norvel
