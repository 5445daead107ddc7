#include "tickboard/ui/LinePallet.h"

#include "controls/MessageDialog.h"
#include "controls/Theme.h"
#include "stations/ui/Fillers.h"
#include "tickboard/LinePalette.h"

#include <QBoxLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>

namespace norvel {

/// The map of the areas, drawn from the regions themselves at twice their size.
class TAreaImage : public QWidget {
public:
    static constexpr int kScale = 2;

    explicit TAreaImage(TLinePalletForm& palette) : palette_(palette) {
        setObjectName("AreaImage");
        setFixedSize(kAreaMapSize * kScale);
        setMouseTracking(true);
    }

    void SetSelected(int prefecture) {
        selected_ = prefecture;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        static const std::array<QColor, 10> kAreaColors = {
            QColor(190, 214, 240), QColor(246, 211, 170), QColor(200, 228, 190), QColor(170, 210, 235),
            QColor(214, 200, 236), QColor(238, 226, 160), QColor(180, 222, 214), QColor(240, 196, 200),
            QColor(210, 226, 170), QColor(226, 206, 184)};
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        painter.scale(kScale, kScale);
        // Later regions are drawn first, so that the one a click takes is the one on top.
        for (auto region = AreaMapRegions.rbegin(); region != AreaMapRegions.rend(); ++region) {
            const QColor color = kAreaColors[region->Area % kAreaColors.size()];
            painter.fillRect(region->Bounds, region->Prefecture == selected_  ? color.darker(150)
                                             : region->Prefecture == hovered_ ? color.darker(115)
                                                                              : color);
            painter.setPen(QPen(Qt::white, 0.5));
            painter.drawRect(QRectF(region->Bounds).adjusted(0, 0, 1, 1));
        }
    }

    void mouseMoveEvent(QMouseEvent* event) override {
        const TAreaMapRegion* region = FindAreaMapRegion(event->position().toPoint() / kScale);
        const int hovered = region ? region->Prefecture : 0;
        if (hovered != hovered_) {
            hovered_ = hovered;
            setCursor(region ? Qt::PointingHandCursor : Qt::ArrowCursor);
            update();
        }
    }

    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton)
            palette_.AreaImageMouseDown(event->position().toPoint() / kScale);
    }

private:
    TLinePalletForm& palette_;
    int selected_ = 0;
    int hovered_ = 0;
};

namespace {

QGroupBox* Group(const char* name, const QString& caption, QLayout* layout) {
    auto* box = new QGroupBox(caption);
    box->setObjectName(name);
    box->setLayout(layout);
    return box;
}

QListWidget* NewList(const char* name) {
    auto* list = new QListWidget;
    list->setObjectName(name);
    return list;
}

} // namespace

TLinePalletForm::TLinePalletForm(const TStationData& data, QWidget* parent)
    : QDialog(parent), data_(data), AreaImage_(new TAreaImage(*this)), PrefectureListBox_(NewList("PrefectureListBox")),
      LineListBox_(NewList("LineListBox")), StationListBox_(NewList("StationListBox")),
      LineRadioButton_(new QRadioButton("路線順")), SyllabaryRadioButton_(new QRadioButton("50音順")),
      RegistSBtn_(new QPushButton("設定")) {
    setObjectName("LinePalletForm");
    setWindowTitle("駅検索パレット");
    LineRadioButton_->setObjectName("LineRadioButton");
    SyllabaryRadioButton_->setObjectName("SyllabaryRadioButton");
    LineRadioButton_->setChecked(true);
    RegistSBtn_->setObjectName("RegistSBtn");
    RegistSBtn_->setEnabled(false);
    RegistSBtn_->setAutoDefault(false);
    auto* close = new QPushButton("閉じる");
    close->setObjectName("CloseSBtn");
    close->setAutoDefault(false);

    auto* areaLayout = new QVBoxLayout;
    areaLayout->addWidget(AreaImage_);
    auto* prefectureLayout = new QVBoxLayout;
    prefectureLayout->addWidget(PrefectureListBox_);
    auto* lineLayout = new QVBoxLayout;
    lineLayout->addWidget(LineListBox_);
    auto* orders = new QHBoxLayout;
    orders->addWidget(LineRadioButton_);
    orders->addWidget(SyllabaryRadioButton_);
    auto* stationLayout = new QVBoxLayout;
    stationLayout->addLayout(orders);
    stationLayout->addWidget(StationListBox_);

    auto* top = new QHBoxLayout;
    top->addWidget(Group("AreaGroupBox", "地区選択", areaLayout));
    top->addWidget(Group("PrefectureGroupBox", "都道府県選択", prefectureLayout), 1);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(Group("LineGroupBox", "路線選択", lineLayout), 1);
    bottom->addWidget(Group("StationGroupBox", "駅選択", stationLayout), 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(RegistSBtn_);
    buttons->addWidget(close);
    auto* column = new QVBoxLayout(this);
    column->addLayout(top);
    column->addLayout(bottom, 1);
    column->addLayout(buttons);
    for (QListWidget* list : {LineListBox_, StationListBox_})
        list->setMinimumHeight(160);
    resize(580, 560);

    connect(PrefectureListBox_, &QListWidget::currentRowChanged, this, &TLinePalletForm::PrefectureListBoxClick);
    connect(LineListBox_, &QListWidget::currentRowChanged, this, &TLinePalletForm::LineListBoxClick);
    connect(LineRadioButton_, &QRadioButton::clicked, this, &TLinePalletForm::LineListBoxClick);
    connect(SyllabaryRadioButton_, &QRadioButton::clicked, this, &TLinePalletForm::LineListBoxClick);
    connect(StationListBox_, &QListWidget::itemDoubleClicked, this, &TLinePalletForm::RegistSBtnClick);
    connect(StationListBox_, &QListWidget::itemActivated, this, &TLinePalletForm::RegistSBtnClick);
    connect(RegistSBtn_, &QPushButton::clicked, this, &TLinePalletForm::RegistSBtnClick);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
}

void TLinePalletForm::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape)
        reject();
    else
        QDialog::keyPressEvent(event);
}

void TLinePalletForm::Fail(const QString& message) {
    ShowMessageDlg(message, TMsgType::Error);
    reject();
}

void TLinePalletForm::AreaImageMouseDown(QPoint point) {
    if (const TAreaMapRegion* region = FindAreaMapRegion(point)) {
        PrfcListLoad(region->Area, region->Prefecture);
        LineListBox_->setFocus();
    }
}

void TLinePalletForm::PrfcListLoad(int area, int prefecture) {
    TChoices prefectures;
    try {
        prefectures = ListAreaPrefectures(data_.Database(), area);
    } catch (const TError& error) {
        return Fail(error.Message());
    }
    const QSignalBlocker blocker(PrefectureListBox_);
    FillChoices(*PrefectureListBox_, prefectures);
    PrefectureListBox_->setCurrentRow(-1);
    for (int row = 0; row < PrefectureListBox_->count(); ++row) {
        if (PrefectureListBox_->item(row)->data(kCodeRole).toString() == QString::number(prefecture))
            PrefectureListBox_->setCurrentRow(row);
    }
    AreaImage_->SetSelected(prefecture);
    PrefectureListBoxClick();
}

void TLinePalletForm::PrefectureListBoxClick() {
    const QSignalBlocker blocker(LineListBox_);
    LineListBox_->clear();
    StationListBox_->clear();
    RegistSBtn_->setEnabled(false);
    QListWidgetItem* prefecture = PrefectureListBox_->currentItem();
    if (!prefecture)
        return;
    AreaImage_->SetSelected(prefecture->data(kCodeRole).toInt());
    try {
        FillChoices(*LineListBox_, ListPrefectureBoardLines(data_.Database(), prefecture->data(kCodeRole).toString()));
    } catch (const TError& error) {
        return Fail(error.Message());
    }
    LineListBox_->setCurrentRow(LineListBox_->count() > 0 ? 0 : -1);
    LineListBoxClick();
}

void TLinePalletForm::LineListBoxClick() {
    StationListBox_->clear();
    RegistSBtn_->setEnabled(false);
    QListWidgetItem* line = LineListBox_->currentItem();
    if (!line)
        return;
    try {
        FillChoices(*StationListBox_, ListLineBoardStations(data_.Database(), line->data(kCodeRole).toString(),
                                                            SyllabaryRadioButton_->isChecked()));
    } catch (const TError& error) {
        return Fail(error.Message());
    }
    StationListBox_->setCurrentRow(StationListBox_->count() > 0 ? 0 : -1);
    RegistSBtn_->setEnabled(StationListBox_->count() > 0);
}

void TLinePalletForm::RegistSBtnClick() {
    QListWidgetItem* station = StationListBox_->currentItem();
    QListWidgetItem* line = LineListBox_->currentItem();
    if (!station || !line)
        return;
    chosen_ = TChosen{station->data(kCodeRole).toString(), line->data(kCodeRole).toString()};
    accept();
}

} // namespace norvel
