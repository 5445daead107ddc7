#include "timetables/ui/alarm/AlarmSettingForm.h"

#include "controls/MessageDialog.h"
#include "controls/MinutesEdit.h"
#include "controls/Pictures.h"
#include "controls/Theme.h"
#include "timetables/ui/Named.h"
#include "timetables/ui/alarm/MediaPanel.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>

namespace norvel {
namespace {

constexpr char kUnplayable[] = "再生できないファイルです。";
constexpr QSize kPreviewSize{233, 113};

/// Selects the file, which is appended first when it is new to the list.
void SelectFile(QComboBox& list, const QString& path) {
    if (list.findData(path) < 0)
        list.addItem(QFileInfo(path).completeBaseName(), path);
    list.setCurrentIndex(list.findData(path));
}

void SelectFileOrFirst(QComboBox& list, const QString& path) {
    if (path.isEmpty())
        list.setCurrentIndex(0);
    else
        SelectFile(list, path);
}

QString SelectedFile(const QComboBox& list) {
    return list.currentData().toString();
}

QComboBox* NewFileList(const char* name, const QStringList& paths) {
    auto* list = Named(new QComboBox, name);
    list->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    for (const QString& path : paths)
        SelectFile(*list, path);
    return list;
}

QPushButton* NewButton(const char* name, const QString& caption) {
    auto* button = Named(new QPushButton(caption), name);
    button->setAutoDefault(false);
    return button;
}

QHBoxLayout* Row(std::initializer_list<QWidget*> widgets, int stretched) {
    auto* row = new QHBoxLayout;
    for (QWidget* widget : widgets)
        row->addWidget(widget, row->count() == stretched ? 1 : 0);
    return row;
}

} // namespace

TAlarmSettingForm::TAlarmSettingForm(const TFolders& folders, TMedia& media, int minMinutes, QWidget* parent)
    : QDialog(parent, Qt::WindowStaysOnTopHint), media_(media), minMinutes_(minMinutes),
      edtMMinutes_(Named(new TMinutesEdit, "edtMMinutes")),
      chkMSound_(Named(new QCheckBox("アラームのサウンド"), "chkMSound")),
      cbxMSound_(NewFileList("cbxMSound", ListAlarmSounds(folders))),
      btnMSoundRef_(NewButton("btnMSoundRef", "参照...")), bbtMAudition_(NewButton("bbtMAudition", {})),
      cbxMAnimation_(NewFileList("cbxMAnimation", ListAlarmImages(folders))),
      bntMAnimationRef_(NewButton("bntMAnimationRef", "参照...")),
      pnlMDisplay_(Named(new TMediaPanel(media), "pnlMDisplay")), btnSet_(NewButton("btnSet", "設定")),
      btnCancel_(NewButton("btnCancel", "キャンセル")) {
    setWindowTitle("アラーム設定");
    LayOut();
    connect(chkMSound_, &QCheckBox::toggled, this, &TAlarmSettingForm::UpdateSoundControls);
    connect(btnMSoundRef_, &QPushButton::clicked, this, &TAlarmSettingForm::BrowseSound);
    connect(bbtMAudition_, &QPushButton::clicked, this, &TAlarmSettingForm::Audition);
    connect(cbxMAnimation_, &QComboBox::activated, this, &TAlarmSettingForm::Preview);
    connect(bntMAnimationRef_, &QPushButton::clicked, this, &TAlarmSettingForm::BrowseImage);
    connect(pnlMDisplay_, &TMediaPanel::Failed, this, &TAlarmSettingForm::DropImage);
    connect(btnSet_, &QPushButton::clicked, this, &TAlarmSettingForm::SetClick);
    connect(btnCancel_, &QPushButton::clicked, this, &QDialog::reject);
    connect(
        edtMMinutes_, &TMinutesEdit::Left, this,
        [this] {
            // "設定" checks for itself, and "キャンセル" needs no minutes.
            if (isVisible() && focusWidget() != btnCancel_ && focusWidget() != btnSet_)
                CheckMinutes();
        },
        Qt::QueuedConnection);
}

void TAlarmSettingForm::LayOut() {
    bbtMAudition_->setIcon(GlyphIcon("play_arrow"));
    bbtMAudition_->setFixedWidth(32);
    SetHint(bbtMAudition_, "試聴");
    pnlMDisplay_->setFrameShape(QFrame::StyledPanel);
    pnlMDisplay_->setMinimumSize(kPreviewSize);
    SetBackColor(pnlMDisplay_, Qt::white);
    btnSet_->setDefault(true);

    auto* column = new QVBoxLayout(this);
    column->setSizeConstraint(QLayout::SetFixedSize);
    column->addLayout(Row({NewPlainLabel("出発"), edtMMinutes_, NewPlainLabel("分前にアラーム")}, 2));
    column->addSpacing(6);
    column->addWidget(chkMSound_);
    column->addLayout(Row({cbxMSound_, btnMSoundRef_, bbtMAudition_}, 0));
    column->addSpacing(6);
    column->addWidget(NewPlainLabel("アラーム画像/動画の指定"));
    column->addLayout(Row({cbxMAnimation_, bntMAnimationRef_}, 0));
    column->addWidget(pnlMDisplay_);
    column->addSpacing(4);
    column->addLayout(Row({new QWidget, btnSet_, btnCancel_}, 0));
    cbxMSound_->setMinimumWidth(130);
}

void TAlarmSettingForm::Prepare(const TAlarmChoice& choice, int maxMinutes) {
    edtMMinutes_->SetRange(minMinutes_, std::min(maxMinutes, kMaxAlarmMinutes));
    edtMMinutes_->SetValue(choice.Minutes);
    SelectFileOrFirst(*cbxMSound_, choice.SoundPath);
    SelectFileOrFirst(*cbxMAnimation_, choice.ImagePath);
    chkMSound_->setChecked(!choice.SoundPath.isEmpty());
    UpdateSoundControls();
    Preview();
    btnSet_->setFocus();
}

TAlarmChoice TAlarmSettingForm::Choice() const {
    return {edtMMinutes_->Value().value_or(0), SelectedFile(*cbxMAnimation_),
            chkMSound_->isChecked() ? SelectedFile(*cbxMSound_) : QString()};
}

void TAlarmSettingForm::hideEvent(QHideEvent* event) {
    if (!event->spontaneous())
        pnlMDisplay_->Clear();
    QDialog::hideEvent(event);
}

void TAlarmSettingForm::UpdateSoundControls() {
    const bool sound = chkMSound_->isChecked();
    cbxMSound_->setEnabled(sound);
    btnMSoundRef_->setEnabled(sound);
    bbtMAudition_->setEnabled(sound && cbxMSound_->count() > 0);
}

void TAlarmSettingForm::BrowseSound() {
    const QString path = QFileDialog::getOpenFileName(this, "開く", {}, "WAV オーディオ (*.wav *.WAV)");
    if (IsAlarmSound(path))
        SelectFile(*cbxMSound_, path);
    else if (!path.isEmpty())
        ShowMessageDlg(kUnplayable, TMsgType::Error);
    UpdateSoundControls();
}

void TAlarmSettingForm::BrowseImage() {
    const QString path =
        QFileDialog::getOpenFileName(this, "開く", {}, "イメージ、ビデオ (*.bmp *.jpg *.avi *.BMP *.JPG *.AVI)");
    if (IsAlarmImage(path)) {
        SelectFile(*cbxMAnimation_, path);
        Preview();
    } else if (!path.isEmpty()) {
        ShowMessageDlg("表示できないファイルです。", TMsgType::Error);
    }
}

void TAlarmSettingForm::Audition() {
    if (media_.PlaySound(SelectedFile(*cbxMSound_)))
        return;
    ShowMessageDlg(kUnplayable, TMsgType::Error);
    cbxMSound_->removeItem(cbxMSound_->currentIndex());
    cbxMSound_->setCurrentIndex(0);
    UpdateSoundControls();
}

void TAlarmSettingForm::Preview() {
    if (cbxMAnimation_->currentIndex() < 0)
        pnlMDisplay_->Clear();
    else
        pnlMDisplay_->Show(SelectedFile(*cbxMAnimation_));
}

void TAlarmSettingForm::DropImage(const QString& path, const QString& reason) {
    if (!isVisible() || path != SelectedFile(*cbxMAnimation_))
        return;
    ShowMessageDlg(reason + "\r\nWindows Media Player の設定をご確認ください。\r\n詳しくはヘルプを参照してください。",
                   TMsgType::Error);
    cbxMAnimation_->removeItem(cbxMAnimation_->currentIndex());
    cbxMAnimation_->setCurrentIndex(0);
    Preview();
}

bool TAlarmSettingForm::CheckMinutes() {
    const std::optional<int> minutes = edtMMinutes_->Value();
    QString complaint;
    if (!minutes)
        complaint = "数値を入力してください。";
    else if (*minutes < minMinutes_)
        complaint = QString("指定できる範囲は%1～%2分です。").arg(minMinutes_).arg(kMaxAlarmMinutes);
    else if (*minutes > edtMMinutes_->Maximum())
        complaint = kAlarmTooLate;
    else
        return true;
    ShowMessageDlg(complaint, TMsgType::Error);
    edtMMinutes_->setFocus();
    return false;
}

void TAlarmSettingForm::SetClick() {
    const TAlarmChoice choice = Choice();
    if (!CheckMinutes() || choice.ImagePath.isEmpty() || (chkMSound_->isChecked() && choice.SoundPath.isEmpty()))
        return;
    if (Commit(choice))
        accept();
    else
        edtMMinutes_->setFocus();
}

} // namespace norvel
