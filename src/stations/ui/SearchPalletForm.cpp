#include "stations/ui/SearchPalletForm.h"

#include "controls/MessageDialog.h"
#include "controls/Theme.h"
#include "controls/lists/Delegates.h"
#include "stations/StationData.h"
#include "stations/queries/NearestStations.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QClipboard>
#include <QComboBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QToolButton>

namespace norvel {
namespace {

QPushButton* NewButton(const char* name, const QString& caption) {
    auto* button = new QPushButton(caption);
    button->setObjectName(name);
    button->setAutoDefault(false);
    return button;
}

QLabel* NewLabel(const char* name, const QString& text) {
    QLabel* label = NewPlainLabel(text);
    label->setObjectName(name);
    label->setWordWrap(true);
    return label;
}

} // namespace

TSearchPalletForm::TSearchPalletForm(const TStationData& data, QWidget* parent)
    : QDialog(parent), data_(data), station_(new QLabel), targets_(new QButtonGroup(this)), via_(new QComboBox),
      range_(new QComboBox), nearest_(new QListWidget), set_(NewButton("btnSet", "設定")) {
    setObjectName("SearchPalletForm");
    setWindowTitle("駅検索パレット");
    setMinimumSize(400, 450);
    station_->setObjectName("stxStName");
    station_->setFrameShape(QFrame::StyledPanel);
    station_->setFrameShadow(QFrame::Sunken);
    station_->setMinimumHeight(22);
    via_->setObjectName("cbxVia");
    via_->addItems({"経由駅１", "経由駅２", "経由駅３", "経由駅４"});
    range_->setObjectName("RangeCmbBox");
    range_->addItems({"１ｋｍ以内", "３ｋｍ以内", "５ｋｍ以内", "１０ｋｍ以内"});
    nearest_->setObjectName("NearestStationList");
    nearest_->setItemDelegate(new TStripedDelegate(nearest_));

    auto* targetRow = new QHBoxLayout;
    const char* names[] = {"BoardRdo", "LeaveRdo", "ViaRdo"};
    const QString captions[] = {"乗車駅", "下車駅", ""};
    for (int index = 0; index < 3; ++index) {
        auto* radio = new QRadioButton(captions[index]);
        radio->setObjectName(names[index]);
        targets_->addButton(radio, index);
        targetRow->addWidget(radio);
    }
    targetRow->addWidget(via_);
    targetRow->addStretch();
    targets_->button(1)->setChecked(true);

    auto* runMap = NewButton("RunZmapBtn", "地図ソフトを起動");
    auto* help = new QToolButton;
    help->setObjectName("PaletteHelpBtn");
    help->setText("？");
    help->setToolTip("ヘルプ");
    auto* close = NewButton("btnClose", "閉じる");

    auto* stationRow = new QHBoxLayout;
    stationRow->addWidget(station_, 1);
    stationRow->addWidget(set_);
    auto* mapRow = new QHBoxLayout;
    mapRow->addWidget(runMap);
    mapRow->addStretch();
    mapRow->addWidget(help);
    auto* rangeRow = new QHBoxLayout;
    rangeRow->addWidget(NewLabel("Label3", "最寄駅"));
    rangeRow->addWidget(range_);
    rangeRow->addStretch();
    auto* closeRow = new QHBoxLayout;
    closeRow->addStretch();
    closeRow->addWidget(close);

    auto* column = new QVBoxLayout(this);
    column->addWidget(NewLabel("lblGuid", "駅検索して設定ボタンを押してください。"));
    column->addLayout(stationRow);
    column->addLayout(targetRow);
    column->addSpacing(6);
    column->addWidget(NewLabel("Label1", "地図ソフトを利用して最寄駅が検索できます。"));
    column->addWidget(NewLabel("Label2", "ボタンを押すと、地図ソフトが起動します。"));
    column->addLayout(mapRow);
    column->addWidget(NewLabel("Label4", "地図ソフトで場所を決めると下に最寄駅が表示されます。"));
    column->addLayout(rangeRow);
    column->addWidget(nearest_, 1);
    column->addLayout(closeRow);
    resize(400, 450);

    connect(via_, &QComboBox::activated, this, [this] { targets_->button(2)->setChecked(true); });
    connect(runMap, &QPushButton::clicked, this, [this] {
        const int result = StartMapProgram ? StartMapProgram() : 1;
        if (result == 1)
            ShowMessageDlg("アプリケーションが見つかりません", TMsgType::Warning);
        else if (result == 2)
            ShowMessageDlg("アプリケーションが起動できません", TMsgType::Error);
    });
    connect(help, &QToolButton::clicked, this, [this] {
        if (OpenHelp)
            OpenHelp("help-palette.cgi");
    });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    connect(set_, &QPushButton::clicked, this, &TSearchPalletForm::Set);
    connect(range_, &QComboBox::activated, this, [this] { Search(false); });
    connect(nearest_, &QListWidget::currentTextChanged, this, [this](const QString& text) {
        if (hits_)
            station_->setText(text);
    });
    connect(nearest_, &QListWidget::itemDoubleClicked, this, [this] {
        if (hits_)
            Set();
    });
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, &TSearchPalletForm::ClipboardChanged);
}

void TSearchPalletForm::Prepare(bool chooseTarget, int rangeIndex, int coordinateSet) {
    for (QAbstractButton* radio : targets_->buttons())
        radio->setEnabled(chooseTarget);
    via_->setEnabled(chooseTarget);
    targets_->button(1)->setChecked(true);
    via_->setCurrentIndex(0);
    rangeIndex_ = rangeIndex;
    coordinateSet_ = coordinateSet;
}

void TSearchPalletForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    chosen_.clear();
    nearest_->clear();
    hits_ = false;
    set_->setEnabled(false);
    station_->clear();
    range_->setCurrentIndex(rangeIndex_);
    range_->setEnabled(false);
    // What the clipboard holds already was not chosen for this search.
    lastClipboard_ = QGuiApplication::clipboard()->text();
}

void TSearchPalletForm::changeEvent(QEvent* event) {
    // Some desktops tell only the focused window about the clipboard.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() &&
        QGuiApplication::clipboard()->text() != lastClipboard_)
        ClipboardChanged();
    QDialog::changeEvent(event);
}

void TSearchPalletForm::ClipboardChanged() {
    const QString text = QGuiApplication::clipboard()->text();
    if (!isVisible())
        return;
    lastClipboard_ = text;
    const QString position = ConvertZenrinText(text);
    if (position.isEmpty())
        return;
    pending_ = position;
    Search(true);
    range_->setEnabled(true);
}

void TSearchPalletForm::ShowAdvice() {
    hits_ = false;
    nearest_->clear();
    nearest_->addItems({"最寄駅が見つかりませんでした。", "範囲を変えて試してください。"});
    set_->setEnabled(false);
    station_->clear();
}

void TSearchPalletForm::Search(bool fromClipboard) {
    if (pending_.isEmpty())
        return;
    const TNearestStations found =
        FindNearestStations(data_.Database(), pending_, RangeBox(range_->currentIndex()), coordinateSet_,
                            [this](const QString& code) { return data_.GetStationName(code); });
    if (fromClipboard && found.Status == TNearestStatus::Error) {
        set_->setEnabled(false);
        station_->clear();
        nearest_->setFocus();
        return;
    }
    if (fromClipboard) {
        raise();
        activateWindow();
    }
    if (found.Status != TNearestStatus::Hit) {
        ShowAdvice();
        (fromClipboard ? static_cast<QWidget*>(nearest_) : range_)->setFocus();
        return;
    }
    hits_ = true;
    nearest_->clear();
    nearest_->addItems(found.Names);
    nearest_->setCurrentRow(0);
    set_->setEnabled(true);
    station_->setText(found.Names.first());
    nearest_->setFocus();
}

TSearchPalletForm::TTarget TSearchPalletForm::Target() const {
    switch (targets_->checkedId()) {
    case 0:
        return TTarget::Board;
    case 1:
        return TTarget::Leave;
    default:
        return TTarget(static_cast<int>(TTarget::Via1) + via_->currentIndex());
    }
}

void TSearchPalletForm::Set() {
    if (!hits_ || !nearest_->currentItem())
        return;
    chosen_ = nearest_->currentItem()->text();
    accept();
}

} // namespace norvel
