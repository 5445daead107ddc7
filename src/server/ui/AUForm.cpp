#include "server/ui/AUForm.h"

#include "controls/MessageDialog.h"
#include "controls/Theme.h"
#include "platform/Opener.h"
#include "server/net/ServerSession.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace norvel {
namespace {

constexpr char kProgramVersion[] = "4";
constexpr int kUserAskedState = 3;

QPushButton* NewButton(const char* name, const QString& caption) {
    auto* button = new QPushButton(caption);
    button->setObjectName(name);
    button->setMinimumWidth(96);
    return button;
}

QLabel* NewVersionLabel(const char* name, const QColor& color) {
    QLabel* label = NewPlainLabel({});
    label->setObjectName(name);
    label->setFont(UiFont(12, true));
    SetTextColor(label, color);
    return label;
}

} // namespace

TAUForm::TAUForm(const TServerSession& session, const TOpener& opener, int& updateCheckState, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), session_(session), opener_(opener),
      updateCheckState_(updateCheckState), lblNowVersion_(NewVersionLabel("lblNowVersion", Qt::darkGreen)),
      lblNewVersion_(NewVersionLabel("lblNewVersion", Qt::red)) {
    setObjectName("AUForm");
    setWindowTitle("アプリケーションのバージョンアップのお知らせ");
    SetBackColor(this, Qt::white);
    QLabel* explanation = NewPlainLabel("ご利用ありがとうございます。\nNorvelタルヴォがバージョンアップされています。");
    explanation->setObjectName("lblExplanation");
    QLabel* now = NewPlainLabel("ご利用のバージョン");
    now->setObjectName("lblNowVersionExplanation");
    QLabel* next = NewPlainLabel("新しいバージョン");
    next->setObjectName("lblNewVersionExplanation");
    QPushButton* cancel = NewButton("AUCancel", "キャンセル");
    QPushButton* details = NewButton("AUDetails", "更新内容詳細");
    QPushButton* download = NewButton("AUDownload", "ダウンロード");
    download->setDefault(true);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(details);
    buttons->addStretch();
    buttons->addWidget(cancel);
    buttons->addWidget(download);
    auto* grid = new QGridLayout(this);
    grid->setSizeConstraint(QLayout::SetFixedSize);
    grid->setContentsMargins(24, 20, 24, 16);
    // Wide enough for the whole caption beside the title bar's buttons.
    grid->setColumnMinimumWidth(1, 300);
    grid->setHorizontalSpacing(16);
    grid->setVerticalSpacing(10);
    grid->addWidget(explanation, 0, 0, 1, 2);
    grid->addWidget(now, 1, 0);
    grid->addWidget(lblNowVersion_, 1, 1);
    grid->addWidget(next, 2, 0);
    grid->addWidget(lblNewVersion_, 2, 1);
    grid->addLayout(buttons, 3, 0, 1, 2);

    connect(cancel, &QPushButton::clicked, this, &TAUForm::AUCancelClick);
    connect(details, &QPushButton::clicked, this, &TAUForm::AUDetailsClick);
    connect(download, &QPushButton::clicked, this, &TAUForm::AUDownloadClick);
}

void TAUForm::showEvent(QShowEvent* event) {
    QString now = QString("Version ") + kProgramVersion;
    if (CurrentDate != "00000000" && !CurrentDate.isEmpty())
        now += " (" + CurrentDate + ")";
    lblNowVersion_->setText(now);
    lblNewVersion_->setText("Version " + NewVersion + " (" + NewDate + ")");
    QDialog::showEvent(event);
}

void TAUForm::reject() {
    AUCancelClick();
}

void TAUForm::AUCancelClick() {
    ShowCautionDlg("新機能や不具合修正のためにもバージョンアップをご検討ください。\nバージョンアップは無料です。",
                   TMsgType::Information);
    updateCheckState_ = 0;
    QDialog::reject();
}

QString TAUForm::WithDistribution(const QString& address) const {
    return address + "?oem=" + session_.Oem() + "&media=" + session_.Media();
}

void TAUForm::AUDetailsClick() {
    if (IsWebAddress(DetailsUrl))
        opener_.OpenWebAddress(WithDistribution(DetailsUrl));
}

void TAUForm::AUDownloadClick() {
    if (!IsWebAddress(DownloadUrl))
        return;
    if (updateCheckState_ == kUserAskedState)
        opener_.OpenWebAddress(WithDistribution(DownloadUrl));
    accept();
}

} // namespace norvel
