#include "results/ui/PositionInfo.h"

#include "controls/MessageDialog.h"
#include "controls/Theme.h"
#include "foundation/settings/SettingsFile.h"
#include "foundation/settings/SettingsStore.h"
#include "platform/Opener.h"
#include "results/route/BoardingPosition.h"
#include "results/ui/FormationDrawing.h"
#include "results/ui/Memo.h"
#include "server/net/ServerSession.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>

namespace norvel {
namespace {

constexpr QSize kMinimumSize(420, 300);
constexpr int kPanelMargin = 6;
constexpr int kMemoPadding = 15;
/// Three of these make one notch of the wheel.
constexpr int kScrollStep = 4;

constexpr char kCautionText[] = "※進行方向の先頭車両から○○両目を\n"
                                "　　表しています。\n"
                                "　　号車番号ではありません\n"
                                "※「乗り入れ駅」における「乗車位置」案\n"
                                "　　内は、当該駅での列車の下車乗車を\n"
                                "　　表すものではありません。\n"
                                "　　　次の乗換駅での推奨車両位置を示\n"
                                "　　していますのでご注意ください。\n"
                                "　　　また、連結・切り離しにより途中駅に\n"
                                "　　おいて車両編成が変更する場合がご\n"
                                "　　ざいます。\n"
                                "　　　列車内で推奨車両位置へ移動でき\n"
                                "　　ないこともありますのでご注意ください。\n"
                                "※工事等の理由により変更になっている\n"
                                "　 場合があります。\n"
                                "※経路の途中で車両の増結・切り離しが\n"
                                " 　ある場合は、乗車駅での編成で最適な\n"
                                "　 乗車位置を案内しています。";

QPushButton* AddButton(QVBoxLayout& column, const QString& name, const QString& caption) {
    auto* button = new QPushButton(caption);
    button->setObjectName(name);
    button->setAutoDefault(false);
    button->setMinimumWidth(105);
    column.addWidget(button, 0, Qt::AlignRight);
    return button;
}

} // namespace

TfrmPositionInfo::TfrmPositionInfo(const TResultServices& services, const TLine& leg, QWidget* parent)
    : QDialog(parent), services_(services), drawing_(new QScrollArea(this)) {
    setObjectName("frmPositionInfo");
    setWindowTitle("乗車位置案内");

    auto* image = new QLabel;
    image->setObjectName("imgPositionInfo");
    image->setPixmap(DrawFormations(leg, devicePixelRatioF()));
    drawing_->setObjectName("scbPositionInfo");
    drawing_->setBackgroundRole(QPalette::Base);
    drawing_->setWidget(image);
    drawing_->verticalScrollBar()->setSingleStep(kScrollStep);
    drawing_->setFocus();

    const QStringList advice = PositionAdvice(leg);
    right_ = CreateRightPanel(advice);
    neededWidth_ = MemoWidthFor(kPositionAdviceEnd);
    setMinimumSize(kMinimumSize.expandedTo({2 * neededWidth_, 0}));
    for (const QString& line : advice)
        neededWidth_ = std::max(neededWidth_, MemoWidthFor(line));
    resize(services.Settings.Get().PIWidth, services.Settings.Get().PIHeight);
}

QWidget* TfrmPositionInfo::CreateRightPanel(const QStringList& advice) {
    auto* panel = new QWidget(this);
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(kPanelMargin, 8, kPanelMargin, 8);

    connect(AddButton(*column, "btnMapHelp", "乗車位置について"), &QPushButton::clicked, this,
            [this] { services_.Opener.OpenWebAddress(services_.Session.PageUrl("help-about-exitinfo.cgi")); });
    column->addWidget(new TMemo("memStringInfo", advice.join('\n')), 1);
    column->addWidget(NewPlainLabel("ご注意"));
    auto* caution = new TMemo("memNotice", kCautionText);
    caution->setFont(UiFont(11));
    caution->setFixedHeight(99);
    QPalette colors = caution->palette();
    colors.setColor(QPalette::Base, kWindowColor);
    caution->setPalette(colors);
    column->addWidget(caution);
    connect(AddButton(*column, "btnClose", "閉じる"), &QPushButton::clicked, this, &QWidget::close);
    return panel;
}

int TfrmPositionInfo::MemoWidthFor(const QString& line) const {
    return fontMetrics().horizontalAdvance(line) + kMemoPadding + style()->pixelMetric(QStyle::PM_ScrollBarExtent) +
           2 * kPanelMargin;
}

/// The advice gets the width that it needs, up to half of the window; the drawing gets the rest.
void TfrmPositionInfo::resizeEvent(QResizeEvent*) {
    const int rightWidth = std::min(neededWidth_, width() - width() / 2);
    drawing_->setGeometry(0, 0, width() - rightWidth, height());
    right_->setGeometry(width() - rightWidth, 0, rightWidth, height());
}

void TfrmPositionInfo::done(int result) {
    services_.Settings.Update([this](TSettings& settings) {
        settings.PIWidth = width();
        settings.PIHeight = height();
    });
    TellWriteFailure(WriteSettings(services_.Settings.Folders(),
                                   {{"PIWidth", QString::number(width())}, {"PIHeight", QString::number(height())}}));
    QDialog::done(result);
}

} // namespace norvel
