#include "controls/PrintTypeSelect.h"

#include "controls/Pictures.h"
#include "foundation/settings/SettingsStore.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>

namespace norvel {
namespace {

constexpr QSize kStartSize{356, 339};
constexpr const char* kSizeCaptions[] = {"サイズ大", "サイズ中", "サイズ小"}; // text sizes 1 to 3

QPushButton* NewPaperButton(const char* name, const QString& caption, const QString& pictureName, int pixelSize) {
    auto* button = new QPushButton(caption);
    const QPixmap picture = LoadPicture(pictureName);
    button->setObjectName(name);
    button->setFont(UiFont(pixelSize, true));
    button->setIcon(picture);
    button->setIconSize(PictureSize(picture));
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    return button;
}

} // namespace

TfrmPrintTypeSelect::TfrmPrintTypeSelect(TTimetableKind kind, TSettingsStore& settings, QWidget* parent)
    : QDialog(parent), settings_(settings), sizes_(new QButtonGroup(this)) {
    setWindowTitle("印刷");
    setAttribute(Qt::WA_QuitOnClose, false);
    auto* prompt = NewPlainLabel("用紙サイズと文字の大きさを選んでください。");
    prompt->setObjectName("lblSelectSize");
    auto* a4 = NewPaperButton("bbtA4", "A4サイズ", "paper_a4.bmp", 21);
    auto* pocket = NewPaperButton("bbtPocket", "ポケット時刻表サイズ", "paper_pocket.bmp", 16);
    pocket->setEnabled(kind != TTimetableKind::Air);
    auto* cancel = new QPushButton("キャンセル(&C)");
    cancel->setObjectName("btnCan");

    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(16, 16, 16, 14);
    layout->setSpacing(12);
    layout->addWidget(prompt, 0, 0, 1, 2);
    layout->addWidget(a4, 1, 0);
    layout->addWidget(CreateSizeGroup(), 1, 1);
    layout->addWidget(pocket, 2, 0, 1, 2);
    layout->addWidget(cancel, 3, 0, 1, 2, Qt::AlignRight);
    setFixedSize(kStartSize.expandedTo(sizeHint()));
    a4->setDefault(true);

    connect(a4, &QPushButton::clicked, this, &TfrmPrintTypeSelect::ChooseA4);
    connect(pocket, &QPushButton::clicked, this, [this] { Choose(TPrintType::Pocket); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

QWidget* TfrmPrintTypeSelect::CreateSizeGroup() {
    auto* group = new QGroupBox("文字サイズ(A4)");
    group->setObjectName("rgpA4FontSize");
    auto* column = new QVBoxLayout(group);
    for (int size = 1; const char* caption : kSizeCaptions) {
        auto* radio = new QRadioButton(caption);
        radio->setChecked(A4PrintType(size) == A4PrintType(settings_.Get().A4PrintSize));
        sizes_->addButton(radio, size++);
        column->addWidget(radio);
    }
    return group;
}

void TfrmPrintTypeSelect::ChooseA4() {
    const int size = sizes_->checkedId();
    settings_.Update([size](TSettings& settings) { settings.A4PrintSize = size; });
    Choose(A4PrintType(size));
}

void TfrmPrintTypeSelect::Choose(TPrintType type) {
    choice_ = type;
    accept();
}

std::optional<TPrintType> AskPrintType(TTimetableKind kind, TSettingsStore& settings, QWidget* parent) {
    const QPointer dialog = new TfrmPrintTypeSelect(kind, settings, parent);
    dialog->exec();
    const std::optional<TPrintType> choice = dialog ? dialog->PrintTypeChoice() : std::nullopt;
    delete dialog;
    return choice;
}

} // namespace norvel
