#include "tickboard/ui/Bookmark.h"

#include "controls/MessageDialog.h"
#include "controls/Theme.h"
#include "stations/queries/BusQueries.h"
#include "stations/ui/Fillers.h"
#include "stations/ui/StationEdit.h"
#include "tickboard/ui/LinePallet.h"
#include "tickboard/ui/RegisteredStationDrop.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace norvel {
namespace {

constexpr char kNoStationName[] = "駅名を入力してください。";
constexpr char kUnknownStation[] = "駅名は候補リストから選択してください。";
constexpr char kHomeMark[] = "★";
constexpr char kPlainMark[] = "　";

template <class TControl>
TControl* Named(TControl* control, const char* name) {
    control->setObjectName(name);
    return control;
}

QPushButton* NewButton(const char* name, const QString& caption) {
    auto* button = Named(new QPushButton(caption), name);
    button->setAutoDefault(false);
    return button;
}

QLabel* BoldLabel(const QString& text) {
    QLabel* label = NewPlainLabel(text);
    label->setFont(UiFont(12, true));
    return label;
}

} // namespace

TBookmarkForm::TBookmarkForm(TStationData& data, QWidget* parent)
    : QDialog(parent), data_(data), bmStationName_(Named(new TStationEdit(data), "bmStationName")),
      spdbtnStationlist_(NewButton("spdbtnStationlist", "▼")),
      bbtTSearchStation_(NewButton("bbtTSearchStation", "駅パレット")), bmLineName_(Named(new QComboBox, "bmLineName")),
      bmDistrict_(Named(new QComboBox, "bmDistrict")), AddBitBtn_(NewButton("AddBitBtn", "一覧に追加")),
      HomeBitBtn_(NewButton("HomeBitBtn", "★標準に設定")), DeleteBitBtn_(NewButton("DeleteBitBtn", "一覧から削除")),
      BookmarkListBox_(Named(new QListWidget, "BookmarkListBox")), SetBitBtn_(NewButton("SetBitBtn", "設定")),
      lbxStationlist_(Named(new QListWidget(this), "lbxStationlist")) {
    setObjectName("BookmarkForm");
    setWindowTitle("表示駅設定");
    setMinimumSize(354, 301);
    resize(380, 340);
    spdbtnStationlist_->setFixedWidth(26);
    SetTextColor(spdbtnStationlist_, QColor(0, 0, 128));
    bbtTSearchStation_->setToolTip(PlainToolTip("路線から駅を指定"));
    bbtTSearchStation_->setFocusPolicy(Qt::NoFocus);
    AddBitBtn_->setEnabled(false);
    HomeBitBtn_->setEnabled(false);
    DeleteBitBtn_->setEnabled(false);
    SetBitBtn_->setEnabled(false);
    BookmarkListBox_->setFont(FixedFont(12));
    lbxStationlist_->setWindowFlags(Qt::Popup);
    lbxStationlist_->resize(161, 100);

    auto* inputs = new QGridLayout;
    inputs->addWidget(BoldLabel("駅　名"), 0, 0);
    inputs->addWidget(bmStationName_, 0, 1);
    inputs->addWidget(spdbtnStationlist_, 0, 2);
    inputs->addWidget(bbtTSearchStation_, 0, 3);
    inputs->addWidget(BoldLabel("路線名"), 1, 0);
    inputs->addWidget(bmLineName_, 1, 1, 1, 3);
    inputs->addWidget(BoldLabel("方　面"), 2, 0);
    inputs->addWidget(bmDistrict_, 2, 1, 1, 2);
    inputs->addWidget(AddBitBtn_, 2, 3);
    inputs->setColumnStretch(1, 1);
    auto* top = new QVBoxLayout;
    top->setContentsMargins({});
    top->addWidget(NewPlainLabel("表示する駅・路線を選んで追加ボタンを押してください。"));
    top->addLayout(inputs);
    auto* pnlSelectstation = Named(new QWidget, "pnlSelectstation");
    pnlSelectstation->setLayout(top);

    auto* middle = new QHBoxLayout;
    middle->addWidget(NewPlainLabel("表示駅一覧"));
    middle->addStretch(1);
    middle->addWidget(HomeBitBtn_);
    middle->addWidget(DeleteBitBtn_);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(SetBitBtn_);
    auto* cancel = NewButton("btnCancel", "キャンセル");
    bottom->addWidget(cancel);

    auto* column = new QVBoxLayout(this);
    column->addWidget(pnlSelectstation);
    column->addLayout(middle);
    column->addWidget(BookmarkListBox_, 1);
    column->addLayout(bottom);

    connect(bmStationName_, &TStationEdit::CandidatePicked, this, &TBookmarkForm::ChangeFocus);
    connect(bmStationName_, &TStationEdit::Finished, this, [this] {
        if (bmStationName_->text() != lastStationName_)
            ChangeFocus();
    });
    connect(bmStationName_, &TStationEdit::FocusLeft, this, [this] {
        if (bmStationName_->text() != lastStationName_)
            ChangeFocus();
        lastStationName_ = bmStationName_->text();
    });
    connect(bmStationName_, &TStationEdit::RegisteredStationsRequested, this, &TBookmarkForm::spdbtnStationlistClick);
    connect(bmLineName_, &QComboBox::activated, this, &TBookmarkForm::bmLineNameChange);
    connect(bmDistrict_, &QComboBox::activated, this, &TBookmarkForm::bmDistrictChange);
    connect(spdbtnStationlist_, &QPushButton::clicked, this, &TBookmarkForm::spdbtnStationlistClick);
    connect(bbtTSearchStation_, &QPushButton::clicked, this, &TBookmarkForm::bbtTSearchStationClick);
    connect(lbxStationlist_, &QListWidget::itemClicked, this, &TBookmarkForm::TakeRegisteredStation);
    connect(lbxStationlist_, &QListWidget::itemActivated, this, &TBookmarkForm::TakeRegisteredStation);
    connect(AddBitBtn_, &QPushButton::clicked, this, &TBookmarkForm::AddBitBtnClick);
    connect(DeleteBitBtn_, &QPushButton::clicked, this, &TBookmarkForm::DeleteBitBtnClick);
    connect(HomeBitBtn_, &QPushButton::clicked, this, &TBookmarkForm::HomeBitBtnClick);
    connect(SetBitBtn_, &QPushButton::clicked, this, &TBookmarkForm::SetBitBtnClick);
    connect(BookmarkListBox_, &QListWidget::itemClicked, this, &TBookmarkForm::BookmarkListBoxClick);
    connect(BookmarkListBox_, &QListWidget::currentRowChanged, this, &TBookmarkForm::BookmarkListBoxClick);
    connect(BookmarkListBox_, &QListWidget::itemActivated, this, &TBookmarkForm::SetBitBtnClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

bool TBookmarkForm::PrepareForCurrentBoard(const TBoardKey& board) {
    chosen_.reset();
    const TLineAtStation shown = GetLineStationInfo(data_.Database(), board.StationKey);
    bmStationName_->SetStationByCode(shown.StationCode);
    stationCode_ = shown.StationCode;
    lastStationName_ = bmStationName_->text();
    FillStationLineList(*bmLineName_, data_.Database(), stationCode_);
    bmLineName_->setCurrentIndex(bmLineName_->findData(shown.LineCode));
    bmDistrict_->clear();
    entryStationKey_.clear();
    if (bmLineName_->currentIndex() >= 0)
        entryStationKey_ = FillTimetableDirectionCombo(*bmDistrict_, data_.Database(), stationCode_, shown.LineCode);
    bmDistrict_->setCurrentIndex(bmDistrict_->findData(board.DirectionCode));
    entryDirectionCode_ = board.DirectionCode;
    if (bmLineName_->currentIndex() < 0 || bmDistrict_->currentIndex() < 0)
        return false;
    AddBitBtn_->setEnabled(true);
    LoadBookmarkList(&board);
    if (!SelectedEntry())
        AddBitBtn_->setFocus();
    return true;
}

void TBookmarkForm::LoadBookmarkList(const TBoardKey* shown) {
    entries_ = LoadBoardEntries(data_.Database());
    BookmarkListBox_->clear();
    for (const TBoardEntry& entry : entries_)
        BookmarkListBox_->addItem(QString(entry.IsHome ? kHomeMark : kPlainMark) + entry.DisplayText);
    BookmarkListBox_->setCurrentRow(-1);
    HomeBitBtn_->setEnabled(false);
    DeleteBitBtn_->setEnabled(false);
    SetBitBtn_->setEnabled(false);
    if (!shown)
        return;
    // By the board's key: the text of an entry need not be the caption that the board shows.
    const auto found = std::ranges::find_if(entries_, [&](const TBoardEntry& entry) {
        return entry.StationKey == shown->StationKey && entry.DirectionCode == shown->DirectionCode;
    });
    if (found != entries_.end())
        BookmarkListBox_->setCurrentRow(static_cast<int>(found - entries_.begin()));
}

const TBoardEntry* TBookmarkForm::SelectedEntry() const {
    const int row = BookmarkListBox_->currentRow();
    return row >= 0 && row < static_cast<int>(entries_.size()) ? &entries_[row] : nullptr;
}

void TBookmarkForm::BookmarkListBoxClick() {
    bmStationName_->HideCandidates();
    const bool selected = SelectedEntry() != nullptr;
    HomeBitBtn_->setEnabled(selected);
    DeleteBitBtn_->setEnabled(selected);
    SetBitBtn_->setEnabled(selected);
}

void TBookmarkForm::ChangeFocus() {
    const QString name = bmStationName_->text();
    if (name.isEmpty())
        return;
    stationCode_ = data_.GetStationCode(name);
    lastStationName_ = name;
    if (stationCode_.isEmpty()) {
        bmLineName_->clear();
        bmDistrict_->clear();
        entryStationKey_.clear();
        AddBitBtn_->setEnabled(false);
        return;
    }
    FillStationLineList(*bmLineName_, data_.Database(), stationCode_);
    bmLineNameChange();
    if (bmLineName_->currentIndex() >= 0) {
        bmLineName_->setFocus();
    } else {
        bmStationName_->setFocus();
        bmStationName_->selectAll();
    }
}

void TBookmarkForm::TakeStationAndLine(const QString& stationCode, const QString& lineCode) {
    bmStationName_->SetStationByCode(stationCode);
    ChangeFocus();
    const int line = bmLineName_->findData(lineCode);
    bmLineName_->setCurrentIndex(line >= 0 ? line : 0);
    bmLineNameChange();
}

void TBookmarkForm::bmLineNameChange() {
    // A line without directions must leave nothing of the station before behind.
    bmDistrict_->clear();
    entryStationKey_.clear();
    entryDirectionCode_.clear();
    AddBitBtn_->setEnabled(false);
    if (bmLineName_->currentIndex() < 0) {
        bmStationName_->setFocus();
        return;
    }
    entryStationKey_ = FillTimetableDirectionCombo(*bmDistrict_, data_.Database(), stationCode_,
                                                   bmLineName_->currentData().toString());
    bmDistrictChange();
}

void TBookmarkForm::bmDistrictChange() {
    bmStationName_->HideCandidates();
    entryDirectionCode_ = bmDistrict_->currentData().toString();
    AddBitBtn_->setEnabled(bmLineName_->currentIndex() >= 0 && bmDistrict_->currentIndex() >= 0 &&
                           !entryStationKey_.isEmpty());
}

bool TBookmarkForm::ValidateStationName() {
    const QString name = bmStationName_->text();
    const QString complaint = name.isEmpty()                         ? kNoStationName
                              : data_.GetStationCode(name).isEmpty() ? kUnknownStation
                                                                     : QString();
    if (complaint.isEmpty())
        return true;
    ShowMessageDlg(complaint, TMsgType::Error);
    bmStationName_->setFocus();
    return false;
}

void TBookmarkForm::AddBitBtnClick() {
    bmStationName_->HideCandidates();
    AddBitBtn_->setEnabled(false);
    if (!ValidateStationName() || entryStationKey_.isEmpty() || entryDirectionCode_.isEmpty())
        return;
    const QString line = bmLineName_->currentData().toString();
    const TBoardEntry entry{entryStationKey_, entryDirectionCode_,
                            BoardCaption({.Station = bmStationName_->text(),
                                          .Line = bmLineName_->currentText(),
                                          .Direction = bmDistrict_->currentText(),
                                          .IsBus = IsBusRouteLine(data_.Database(), line)}),
                            false};
    try {
        AddBoardEntry(data_.Database(), entry);
    } catch (const TError& error) {
        ShowMessageDlg(error.Message(), TMsgType::Error);
        return;
    }
    LoadBookmarkList();
    BookmarkListBox_->setCurrentRow(0);
    BookmarkListBoxClick();
    SetBitBtn_->setFocus();
}

void TBookmarkForm::DeleteBitBtnClick() {
    const TBoardEntry* entry = SelectedEntry();
    if (!entry)
        return;
    if (const QString reason = ReasonAgainstDeleting(entries_, *entry); !reason.isEmpty()) {
        ShowMessageDlg(reason, TMsgType::Error);
        return;
    }
    try {
        DeleteBoardEntry(data_.Database(), *entry);
    } catch (const TError& error) {
        ShowMessageDlg(error.Told("ブックマークデータの削除でエラーが発生しました。"), TMsgType::Error);
        return;
    }
    LoadBookmarkList();
}

void TBookmarkForm::HomeBitBtnClick() {
    const TBoardEntry* entry = SelectedEntry();
    if (!entry)
        return;
    const int row = BookmarkListBox_->currentRow();
    if (!entry->IsHome) {
        try {
            SetHomeBoardEntry(data_.Database(), *entry);
        } catch (const TError& error) {
            ShowMessageDlg(error.Message(), TMsgType::Error);
        }
        LoadBookmarkList();
    }
    BookmarkListBox_->setCurrentRow(row);
    BookmarkListBoxClick();
}

void TBookmarkForm::SetBitBtnClick() {
    if (const TBoardEntry* entry = SelectedEntry())
        chosen_ = *entry;
    if (chosen_)
        accept();
    else
        reject();
}

void TBookmarkForm::spdbtnStationlistClick() {
    ToggleRegisteredStationDrop(*lbxStationlist_, *spdbtnStationlist_, *bmStationName_, data_.Database());
}

void TBookmarkForm::TakeRegisteredStation() {
    if (QListWidgetItem* item = lbxStationlist_->currentItem())
        bmStationName_->setText(NameOfRegisteredItem(item->text()));
    lbxStationlist_->hide();
    ChangeFocus();
}

void TBookmarkForm::bbtTSearchStationClick() {
    bmStationName_->HideCandidates();
    lbxStationlist_->hide();
    TLinePalletForm palette(data_, this);
    if (palette.exec() == QDialog::Accepted && palette.Chosen())
        TakeStationAndLine(palette.Chosen()->StationCode, palette.Chosen()->LineCode);
}

} // namespace norvel
