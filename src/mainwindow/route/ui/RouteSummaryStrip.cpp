#include "mainwindow/route/ui/RouteSummaryStrip.h"

#include "controls/Theme.h"
#include "controls/buttons/FlatBitBtn.h"
#include "foundation/model/Route.h"
#include "mainwindow/Commands.h"
#include "results/route/RouteTexts.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace norvel {
namespace {

constexpr QColor kFigureColor{204, 0, 0};
constexpr int kFigureRowHeight = 22;
constexpr int kLinkRowHeight = 16;

/// From this width on, the pass switch stands beside the figures.
constexpr int kOneRowWidth = 580;

constexpr char kUrlCaption[] = "検索結果をケータイに送ろう！ケータイ用ＵＲＬ";

QLabel* NewCaption(const QString& text) {
    QLabel* label = NewPlainLabel(text);
    label->setFont(UiFont(11));
    SetTextColor(label, kMutedTextColor);
    return label;
}

} // namespace

TRouteSummaryStrip::TRouteSummaryStrip(TCommandSet& commands, QWidget* parent)
    : QWidget(parent), top_(new QBoxLayout(QBoxLayout::TopToBottom)) {
    setObjectName("pgsTResultDetail");
    SetBackColor(this, Qt::white);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(10, 4, 10, 4);
    column->setSpacing(1);
    column->addLayout(top_);
    top_->addLayout(NewFigures(), 1);
    top_->addLayout(NewPassSwitch());
    column->addLayout(NewLinkRow(commands));
    Clear();
}

QLayout* TRouteSummaryStrip::NewFigures() {
    auto* row = new QHBoxLayout;
    row->addStrut(kFigureRowHeight);
    const auto addCaption = [row](const QString& text) {
        if (row->count() > 1)
            row->addSpacing(12);
        QLabel* caption = NewCaption(text);
        caption->setContentsMargins(0, 0, 3, 2);
        row->addWidget(caption, 0, Qt::AlignBottom);
    };
    const auto addFigure = [row](const char* valueName, const char* unitName, const QString& unit) {
        const TFigure figure{NewPlainLabel({}), NewPlainLabel(unit)};
        figure.Value->setObjectName(valueName);
        figure.Value->setFont(UiFont(17, true));
        figure.Value->setContentsMargins(0, 0, 0, 1);
        SetTextColor(figure.Value, kFigureColor);
        figure.Unit->setObjectName(unitName);
        figure.Unit->setContentsMargins(0, 0, 0, 2);
        row->addWidget(figure.Value, 0, Qt::AlignBottom);
        row->addWidget(figure.Unit, 0, Qt::AlignBottom);
        return figure;
    };
    addCaption("所要時間");
    hours_ = addFigure("TDetailRequiredLabel2", "TDetailRequiredLabel3", "時間");
    minutes_ = addFigure("TDetailRequiredLabel4", "TDetailRequiredLabel5", "分");
    addCaption("料金");
    fare_ = addFigure("TDetailFareLabel2", "TDetailFareLabel3", "円");
    addCaption("乗り換え");
    transfers_ = addFigure("TDetailTransLabel2", "TDetailTransLabel3", "回");
    row->addStretch();
    return row;
}

QLayout* TRouteSummaryStrip::NewPassSwitch() {
    auto* row = new QHBoxLayout;
    row->setSpacing(6);
    row->setContentsMargins(0, 2, 0, 0);
    row->addWidget(NewCaption("定期利用料金表示"));
    const auto addRadio = [this, row](const char* name, const QString& caption, bool passMode) {
        auto* radio = new QRadioButton(caption);
        radio->setObjectName(name);
        connect(radio, &QAbstractButton::clicked, this, [this, passMode] { emit PassModeChosen(passMode); });
        row->addWidget(radio);
        return radio;
    };
    passOn_ = addRadio("TPassRadioOn", "する", true);
    passOff_ = addRadio("TPassRadioOff", "しない", false);
    auto* check = new QPushButton("登録区間の確認");
    check->setObjectName("TDetailRegSChkButton");
    check->setAutoDefault(false);
    check->setFocusPolicy(Qt::TabFocus);
    connect(check, &QPushButton::clicked, this, &TRouteSummaryStrip::PassSectionCheckRequested);
    row->addWidget(check);
    row->addStretch();
    return row;
}

QLayout* TRouteSummaryStrip::NewLinkRow(TCommandSet& commands) {
    urlLabel_ = NewCaption(kUrlCaption);
    urlLabel_->setObjectName("TURLLabel");

    auto* link = new TFlatStrBitBtn;
    link->setObjectName("TMailURLLabel");
    link->setText("メールで送信");
    QFont font = UiFont(11);
    font.setUnderline(true);
    link->setFont(font);
    link->SetColor(Qt::white);
    link->SetFontColor(kDeepAccentColor);
    link->SetMouseEnterShadow(false);
    link->setCursor(Qt::PointingHandCursor);
    link->setFixedHeight(kLinkRowHeight);
    commands.Bind(link, TCommand::Mail);
    mailLink_ = link;

    auto* row = new QHBoxLayout;
    row->addStrut(kLinkRowHeight);
    row->addWidget(urlLabel_);
    row->addWidget(mailLink_);
    row->addStretch();
    return row;
}

void TRouteSummaryStrip::TFigure::Show(const QString& value) const {
    Value->setText(value);
    Value->setVisible(!value.isEmpty());
    Unit->setVisible(!value.isEmpty());
}

void TRouteSummaryStrip::ShowRouteSummaryLabels(const TRoute& route, bool passMode) {
    const QStringList time = TravelTimeText(*route.Time).remove("分").split("時間");
    hours_.Show(time.size() > 1 ? time.first() : QString());
    minutes_.Show(time.last());
    fare_.Show(ShownFareText(route, passMode));
    transfers_.Show(QString::number(route.GetTransferCount()));
    ShowPassMode(passMode);
    urlLabel_->show();
    mailLink_->show();
}

void TRouteSummaryStrip::Clear() {
    for (const TFigure& figure : {hours_, minutes_, fare_, transfers_})
        figure.Show({});
    urlLabel_->hide();
    mailLink_->hide();
}

void TRouteSummaryStrip::ShowPassMode(bool passMode) {
    (passMode ? passOn_ : passOff_)->setChecked(true);
}

void TRouteSummaryStrip::SetFetchingUrl(bool fetching) {
    urlLabel_->setText(fetching ? "URLを取得中です・・・" : kUrlCaption);
    mailLink_->setVisible(!fetching && !urlLabel_->isHidden());
}

void TRouteSummaryStrip::resizeEvent(QResizeEvent*) {
    top_->setDirection(width() >= kOneRowWidth ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
}

} // namespace norvel
