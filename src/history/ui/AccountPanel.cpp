#include "history/ui/AccountPanel.h"

#include "controls/Pictures.h"
#include "controls/Theme.h"
#include "history/ui/Pickers.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

namespace norvel {
namespace {

QPushButton* NewButton(const char* name, const QString& caption, const QString& glyph = {}) {
    auto* button = new QPushButton(caption);
    button->setObjectName(name);
    if (!glyph.isEmpty())
        button->setIcon(GlyphIcon(glyph));
    return button;
}

} // namespace

TAccountPanel::TAccountPanel(QDate first, QDate last)
    : CountSBtn(NewButton("CountSBtn", "計算")), CountCheckBox(new QCheckBox("チェックのみ計算")),
      MacroBtn(NewButton("MacroBtn", "交通費シート（Excel）")),
      ResultLabel(NewPlainLabel("利用回数　 日    回　合計金額       円")), ResultNote(NewPlainLabel({})),
      PrintSBtn(NewButton("PrintSBtn", "印刷", "print")), FileSBtn(NewButton("FileSBtn", "ファイルに出力", "save_alt")),
      EditSBtn(NewButton("EditSBtn", "修正", "edit")), CopySBtn(NewButton("CopySBtn", "コピー", "content_copy")),
      DeleteSBtn(NewButton("DeleteSBtn", "削除", "delete")), first_(NewDatePicker("DateStartPicker")),
      last_(NewDatePicker("DateEndPicker")) {
    setObjectName("AccountPanel");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins({});
    layout->addLayout(MakePeriodRow());
    layout->addWidget(MakeResultPanel());
    auto* entryButtons = new QHBoxLayout;
    for (QPushButton* button : {EditSBtn, CopySBtn, DeleteSBtn})
        entryButtons->addWidget(button);
    entryButtons->addStretch();
    layout->addLayout(entryButtons);

    first_->setDate(first);
    last_->setDate(last);
    connect(first_, &QDateEdit::dateChanged, this, [this](QDate date) {
        const QSignalBlocker quiet(last_);
        last_->setDate(std::max(date, Last()));
        emit PeriodChanged();
    });
    connect(last_, &QDateEdit::dateChanged, this, [this](QDate date) {
        const QSignalBlocker quiet(first_);
        first_->setDate(std::min(date, First()));
        emit PeriodChanged();
    });
}

QLayout* TAccountPanel::MakePeriodRow() {
    SetHint(first_, "この日から表示");
    SetHint(last_, "この日まで表示");
    CountCheckBox->setObjectName("CountCheckBox");
    MacroBtn->setToolTip("ご利用にはMicrosoft Excel が必要です");
    auto* row = new QHBoxLayout;
    row->addWidget(NewPlainLabel("期間"));
    row->addWidget(first_, 1);
    row->addWidget(NewPlainLabel("～"));
    row->addWidget(last_, 1);
    row->addWidget(CountSBtn);
    row->addWidget(CountCheckBox);
    row->addWidget(MacroBtn);
    return row;
}

QWidget* TAccountPanel::MakeResultPanel() {
    ResultLabel->setObjectName("ResultLabel");
    ResultLabel->setFont(UiFont(16, true));
    auto* panel = new QFrame;
    panel->setObjectName("ResultPanel");
    panel->setFrameShape(QFrame::StyledPanel);
    SetBackColor(panel, kPaleAccentColor);
    ResultNote->setObjectName("ResultNote");
    ResultNote->setFont(UiFont(12));
    ResultNote->hide();
    auto* totals = new QVBoxLayout;
    totals->setSpacing(0);
    totals->addWidget(ResultLabel);
    totals->addWidget(ResultNote);
    auto* row = new QHBoxLayout(panel);
    row->setContentsMargins(10, 4, 4, 4);
    row->addLayout(totals, 1);
    row->addWidget(PrintSBtn);
    row->addWidget(FileSBtn);
    return panel;
}

QDate TAccountPanel::First() const {
    return first_->date();
}

QDate TAccountPanel::Last() const {
    return last_->date();
}

void TAccountPanel::ShowTotals(const TMemoRows& rows) {
    ResultLabel->setText(MakeTotalsText(rows));
    ResultNote->setText(TMemoTotals(rows).LeftOut);
    ResultNote->setVisible(!ResultNote->text().isEmpty());
}

void TAccountPanel::EnableButtons(bool hasRows, bool workbookAvailable) {
    for (QPushButton* button : {CountSBtn, PrintSBtn, FileSBtn, EditSBtn, CopySBtn, DeleteSBtn})
        button->setEnabled(hasRows);
    MacroBtn->setEnabled(hasRows && workbookAvailable);
}

} // namespace norvel
