#include "stations/ui/StationSetForms.h"

#include "controls/MessageDialog.h"
#include "controls/Theme.h"
#include "controls/lists/Grid.h"
#include "foundation/places/Codes.h"
#include "foundation/settings/SettingsFile.h"
#include "foundation/text/Tool.h"
#include "platform/Clock.h"
#include "stations/queries/LandmarkQueries.h"
#include "stations/ui/RegisteredStationMenu.h"
#include "stations/ui/StationEdit.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

#include <algorithm>
#include <array>

namespace norvel {
namespace {

constexpr int kBoard = 0;
constexpr int kLeave = 1;

struct TInputInfo {
    const char* Edit;
    const char* Button;
};
constexpr TInputInfo kInputs[] = {{"BoardEdit", "BoardSBtn"},     {"LeaveEdit", "LeaveSBtn"},
                                  {"ViaEdit", "ViaSBtn"},         {"edtViaSecond", "sbtViaSecond"},
                                  {"edtViaThird", "sbtViaThird"}, {"edtViaFourth", "sbtViaFourth"}};

QPushButton* NewButton(const char* name, const QString& caption) {
    auto* button = new QPushButton(caption);
    button->setObjectName(name);
    button->setAutoDefault(false);
    return button;
}

} // namespace

TStationPalletForm::TStationPalletForm(TStationData& data, const TClock& clock, QWidget* parent)
    : QDialog(parent), data_(data), clock_(clock), protect_(new QCheckBox("保護")), ok_(NewButton("OKButton", "OK")) {
    setObjectName("StationPalletForm");
    setWindowTitle("一括指定パレットの編集");
    protect_->setObjectName("ProtectCheckBox");

    auto* grid = new QGridLayout;
    const auto addGroup = [grid](const char* name, const QString& caption, int row) {
        auto* label = NewPlainLabel(caption);
        label->setObjectName(name);
        grid->addWidget(label, row, 0, Qt::AlignTop | Qt::AlignLeft);
        return label;
    };
    const std::array labels{addGroup("BoardLabel", "乗車駅", 0), addGroup("LeaveLabel", "下車駅", 1),
                            addGroup("ViaLabel", "経由駅", 2)};
    auto* vias = new QVBoxLayout;
    vias->setSpacing(2);
    for (int index = 0; index < kInputCount; ++index) {
        auto* edit = new TStationEdit(data);
        edit->setObjectName(kInputs[index].Edit);
        edit->setMaxLength(50);
        if (index <= kLeave)
            edit->OfferLandmarks([this] { return date_; });
        QToolButton* button = NewRegisteredStationButton(kInputs[index].Button);
        inputs_[index] = edit;
        const auto choose = [this, edit, index] {
            edit->HideCandidates();
            if (const auto name = ChooseRegisteredStation(data_, *edit)) {
                edit->setText(*name);
                FocusNext(index);
            }
        };
        connect(button, &QToolButton::clicked, this, choose);
        connect(edit, &TStationEdit::RegisteredStationsRequested, this, choose);
        connect(edit, &TStationEdit::Finished, this, [this, index] { FocusNext(index); });
        auto* row = new QHBoxLayout;
        row->setSpacing(2);
        row->addWidget(edit, 1);
        row->addWidget(button);
        if (index <= kLeave)
            grid->addLayout(row, index, 1);
        else
            vias->addLayout(row);
        // Each caption stands level with the first input of its group, also beside the four vias.
        if (index <= kLeave + 1)
            labels[index]->setFixedHeight(std::max(edit->sizeHint().height(), button->sizeHint().height()));
    }
    // The vias stand below each other beside one label.
    grid->addLayout(vias, 2, 1);
    grid->setColumnStretch(1, 1);

    auto* advice = NewPlainLabel("保護すると、自動登録とは関係なくリストの上位に表示します。");
    advice->setObjectName("ProtectLabel");
    advice->setWordWrap(true);
    auto* cancel = NewButton("CancelButton", "キャンセル(&C)");
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok_);
    buttons->addWidget(cancel);
    auto* column = new QVBoxLayout(this);
    column->addLayout(grid);
    column->addWidget(protect_);
    column->addWidget(advice);
    column->addLayout(buttons);
    resize(340, sizeHint().height());

    connect(ok_, &QPushButton::clicked, this, &TStationPalletForm::Save);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TStationPalletForm::OpenNew() {
    for (TStationEdit* input : inputs_)
        input->clear();
    protect_->setChecked(false);
    old_.reset();
    inputs_[kBoard]->setFocus();
}

void TStationPalletForm::OpenSet(const TStationSetRow& row) {
    inputs_[kBoard]->SetStationByCode(row.Set.Board);
    if (inputs_[kBoard]->text().isEmpty())
        inputs_[kBoard]->setText(row.BoardName);
    inputs_[kLeave]->SetStationByCode(row.Set.Leave);
    if (inputs_[kLeave]->text().isEmpty())
        inputs_[kLeave]->setText(row.LeaveName);
    for (int via = 0; via < kSetViaCount; ++via)
        inputs_[2 + via]->setText(row.ViaNames.value(via));
    protect_->setChecked(row.Set.Protected);
    old_ = row.Set;
    inputs_[kBoard]->setFocus();
}

void TStationPalletForm::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        return event->accept();
    QDialog::keyPressEvent(event);
}

void TStationPalletForm::FocusNext(int input) {
    if (input + 1 < kInputCount)
        inputs_[input + 1]->setFocus();
    else
        protect_->setFocus();
}

bool TStationPalletForm::Refuse(const QString& message, int input) {
    ShowMessageDlg(message, TMsgType::Error);
    inputs_[input]->setFocus();
    return false;
}

QString TStationPalletForm::EndCode(int input) const {
    const TStationEdit& edit = *inputs_[input];
    if (IsLandmarkCode(edit.ChosenCode()))
        return edit.ChosenCode();
    const QString name = TTool::TrimWideSpaces(edit.text());
    if (const QString station = data_.GetStationCode(name); !station.isEmpty())
        return station;
    return LandmarkIdToCode(GetLandmarkCodeByName(data_.Database(), edit.text()));
}

void TStationPalletForm::Save() {
    for (TStationEdit* input : inputs_)
        input->HideCandidates();
    if (TTool::TrimWideSpaces(inputs_[kBoard]->text()).isEmpty())
        return void(Refuse("乗車駅を入力してください。", kBoard));
    if (TTool::TrimWideSpaces(inputs_[kLeave]->text()).isEmpty())
        return void(Refuse("下車駅を入力してください。", kLeave));
    TStationSet set{EndCode(kBoard), EndCode(kLeave), {}, protect_->isChecked()};
    if (set.Board.isEmpty())
        return void(Refuse("駅名は候補リストから選択してください。", kBoard));
    if (set.Leave.isEmpty())
        return void(Refuse("駅名は候補リストから選択してください。", kLeave));
    for (int via = 0; via < kSetViaCount; ++via) {
        const QString name = TTool::TrimWideSpaces(inputs_[2 + via]->text());
        set.Vias[via] = data_.GetStationCode(name);
        if (!name.isEmpty() && set.Vias[via].isEmpty())
            return void(Refuse("駅名は候補リストから選択してください。", 2 + via));
    }
    if (set.Board == set.Leave)
        return void(Refuse("乗車駅と下車駅が同じです。", kBoard));
    MoveEmptyViasToEnd(set);

    if (!old_ || !set.SameStations(*old_)) {
        const std::optional<int> matching = CountMatchingSets(data_.Database(), set);
        if (!matching)
            return void(Refuse("駅パレットデータの検索でエラーが発生しました。", kBoard));
        if (*matching > 0)
            return void(Refuse("入力された駅名の組み合わせは既に登録されています。", kBoard));
    }
    const TWriteResult saved =
        old_ ? UpdateSet(data_.Database(), set, *old_, clock_) : InsertSet(data_.Database(), set, clock_);
    if (!saved) {
        ShowMessageDlg(saved.Told("駅パレットデータの更新でエラーが発生しました。"), TMsgType::Error);
        return reject();
    }
    emit data_.StationSetsChanged();
    accept();
}

TStationForm::TStationForm(TStationData& data, const TClock& clock, const TFolders& folders, QWidget* parent)
    : QDialog(parent), data_(data), folders_(folders), grid_(new QTableWidget),
      add_(NewButton("PalletAddButton", "新規")), edit_(NewButton("PalletEditButton", "修正")),
      choose_(NewButton("RegistBitBtn", "選択")), editor_(new TStationPalletForm(data, clock, this)) {
    setObjectName("StationForm");
    setWindowTitle("一括指定");
    setMinimumSize(343, 179);
    grid_->setObjectName("StationSGrid");
    SetUpGrid(*grid_, {"乗車駅", "下車駅", "経由駅"});
    grid_->setColumnWidth(0, 98);
    grid_->setColumnWidth(1, 98);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(add_);
    buttons->addWidget(edit_);
    buttons->addStretch();
    buttons->addWidget(choose_);
    auto* column = new QVBoxLayout(this);
    column->addWidget(grid_, 1);
    column->addLayout(buttons);
    resize(400, 260);
    bool wide = false;
    bool high = false;
    const int width = ReadSetting(folders_, "St_Width").toInt(&wide);
    const int height = ReadSetting(folders_, "St_Height").toInt(&high);
    if (wide && high)
        resize(std::max(width, minimumWidth()), std::max(height, minimumHeight()));

    connect(add_, &QPushButton::clicked, this, [this] { OpenEditor(false); });
    connect(edit_, &QPushButton::clicked, this, [this] { OpenEditor(true); });
    connect(choose_, &QPushButton::clicked, this, &TStationForm::Choose);
    connect(grid_, &QTableWidget::cellDoubleClicked, this, &TStationForm::Choose);
    connect(&data, &TStationData::StationSetsChanged, this, &TStationForm::LoadSets);
}

void TStationForm::SetDate(const QString& date) {
    date_ = date;
    editor_->SetDate(date);
}

void TStationForm::showEvent(QShowEvent* event) {
    chosen_.reset();
    LoadSets();
    grid_->setFocus();
    QDialog::showEvent(event);
}

void TStationForm::done(int result) {
    TellWriteFailure(
        WriteSettings(folders_, {{"St_Width", QString::number(width())}, {"St_Height", QString::number(height())}}));
    QDialog::done(result);
}

void TStationForm::LoadSets() {
    const auto sets =
        ListStationSets(data_.Database(), date_, [this](const QString& code) { return data_.GetStationName(code); });
    sets_ = sets.value_or(std::vector<TStationSetRow>());
    grid_->setRowCount(0);
    for (const TStationSetRow& row : sets_)
        AppendGridRow(*grid_, {row.BoardName, row.LeaveName, row.ViaText()});
    if (!sets_.empty())
        grid_->selectRow(0);
    UpdateEnabled();
    if (!sets) {
        ShowMessageDlg("駅指定データの読み込みでエラーが発生しました。", TMsgType::Error);
        reject();
    }
}

void TStationForm::UpdateEnabled() {
    edit_->setEnabled(!sets_.empty());
    choose_->setEnabled(!sets_.empty());
}

void TStationForm::Choose() {
    const int row = grid_->currentRow();
    if (row < 0 || row >= std::ssize(sets_))
        return;
    chosen_ = sets_[row];
    accept();
}

void TStationForm::OpenEditor(bool forSelected) {
    const int row = grid_->currentRow();
    if (forSelected && (row < 0 || row >= std::ssize(sets_)))
        return;
    if (forSelected)
        editor_->OpenSet(sets_[row]);
    else
        editor_->OpenNew();
    editor_->exec();
    grid_->setFocus();
}

} // namespace norvel
