#include "stations/ui/PassForms.h"

#include "controls/MessageDialog.h"
#include "controls/Theme.h"
#include "stations/queries/UsageQueries.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

namespace norvel {
namespace {

constexpr char kDeleted[] = "定期利用区間登録を削除しました。";
constexpr char kDeleteFailed[] = "定期利用区間登録を削除出来ませんでした。";

QPushButton* NewButton(const char* name, const QString& caption) {
    auto* button = new QPushButton(caption);
    button->setObjectName(name);
    button->setAutoDefault(false);
    return button;
}

QLabel* NewSectionText(const char* name) {
    QLabel* label = NewPlainLabel({});
    label->setObjectName(name);
    label->setWordWrap(true);
    label->setMinimumWidth(260);
    return label;
}

QLabel* NewCaption(const char* name, const QString& text) {
    QLabel* label = NewPlainLabel(text);
    label->setObjectName(name);
    return label;
}

/// Deletes the registered section and tells the user; true when it is gone.
bool DeleteRegistered(const TDatabase& database) {
    try {
        DeletePassSection(database);
    } catch (const std::exception& error) {
        ShowMessageDlg(Told(error, kDeleteFailed), TMsgType::Error);
        return false;
    }
    ShowMessageDlg(kDeleted, TMsgType::Information);
    return true;
}

} // namespace

TPassForm::TPassForm(const TDatabase& database, QWidget* parent)
    : QDialog(parent), database_(database), fares_(new QLineEdit), newSection_(NewSectionText("TNewRegistSectionText")),
      nowSection_(NewSectionText("TNowRegistSectionText")), register_(NewButton("TRegistButton", "登録")),
      delete_(NewButton("TDeleteButton", "削除")), close_(NewButton("TCloseButton", "閉じる")) {
    setObjectName("PassForm");
    setWindowTitle("定期運賃");
    fares_->setObjectName("TDetailPassFareLabel");
    fares_->setReadOnly(true);
    fares_->setFrame(false);
    fares_->setStyleSheet("background: transparent");

    auto* fareGroup = new QGroupBox("定期運賃");
    fareGroup->setObjectName("gbxPassFare");
    (new QVBoxLayout(fareGroup))->addWidget(fares_);

    auto* sectionGroup = new QGroupBox("定期利用区間");
    sectionGroup->setObjectName("TPassSection");
    auto* advice =
        NewCaption("TRegistSectionLabel", "定期区間を登録すると、定期を考慮した料金計算ができるようになります。");
    advice->setWordWrap(true);
    auto* grid = new QGridLayout(sectionGroup);
    grid->addWidget(advice, 0, 0, 1, 3);
    grid->addWidget(NewCaption("TNewRegistSectionLabel", "新しい登録区間"), 1, 0, Qt::AlignTop);
    grid->addWidget(newSection_, 1, 1);
    grid->addWidget(register_, 1, 2, Qt::AlignTop);
    grid->addWidget(NewCaption("TNowRegistSectionLabel", "現在の登録区間"), 2, 0, Qt::AlignTop);
    grid->addWidget(nowSection_, 2, 1);
    grid->addWidget(delete_, 2, 2, Qt::AlignTop);
    grid->setColumnStretch(1, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(close_);
    auto* column = new QVBoxLayout(this);
    column->addWidget(fareGroup);
    column->addWidget(sectionGroup, 1);
    column->addLayout(buttons);
    resize(420, 314);

    connect(register_, &QPushButton::clicked, this, &TPassForm::Register);
    connect(delete_, &QPushButton::clicked, this, &TPassForm::Delete);
    connect(close_, &QPushButton::clicked, this, &QDialog::reject);
}

void TPassForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    nowSection_->setText(GetCommuterPassSection(database_));
    delete_->setEnabled(!nowSection_->text().isEmpty());
    const bool offered = offer_ && !offer_->Key.isEmpty() && !offer_->Section.isEmpty();
    newSection_->setText(offered ? offer_->Section : QString());
    register_->setEnabled(offered);
    (offered ? register_ : close_)->setFocus();
    fares_->setText(offer_ ? offer_->FareLine : QString());
    fares_->setEnabled(!fares_->text().isEmpty());
}

void TPassForm::Register() {
    if (!offer_)
        return;
    try {
        RegisterPassSection(database_, offer_->Key, offer_->Section);
    } catch (const std::exception& error) {
        ShowMessageDlg(Told(error, "定期利用区間を登録出来ませんでした。"), TMsgType::Error);
        return;
    }
    ShowMessageDlg("定期利用区間を登録しました。", TMsgType::Information);
    accept();
}

void TPassForm::Delete() {
    if (DeleteRegistered(database_))
        accept();
}

TPassCheckForm::TPassCheckForm(const TDatabase& database, QWidget* parent)
    : QDialog(parent), database_(database), nowSection_(NewSectionText("TNowRegistSectionText")),
      delete_(NewButton("TDeleteButton", "現在の登録区間を削除")), close_(NewButton("TCloseButton", "閉じる")) {
    setObjectName("PassCheckForm");
    setWindowTitle("定期利用区間確認");
    auto* grid = new QGridLayout(this);
    grid->addWidget(NewCaption("TRegistSectionLabel", "定期利用区間：定期利用料金計算される区間です。"), 0, 0, 1, 2);
    grid->addWidget(NewCaption("TNowRegistSectionLabel", "現在の登録区間"), 1, 0, Qt::AlignTop);
    grid->addWidget(nowSection_, 1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(delete_);
    buttons->addStretch();
    buttons->addWidget(close_);
    grid->addLayout(buttons, 2, 0, 1, 2);
    grid->setColumnStretch(1, 1);
    resize(477, 156);

    connect(delete_, &QPushButton::clicked, this, [this] {
        if (DeleteRegistered(database_))
            accept();
    });
    connect(close_, &QPushButton::clicked, this, &QDialog::reject);
}

void TPassCheckForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    nowSection_->setText(GetCommuterPassSection(database_));
    delete_->setEnabled(!nowSection_->text().isEmpty());
    close_->setFocus();
}

} // namespace norvel
