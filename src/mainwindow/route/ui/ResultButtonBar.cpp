#include "mainwindow/route/ui/ResultButtonBar.h"

#include "controls/buttons/ImageBtn.h"
#include "mainwindow/Commands.h"

#include <QBoxLayout>

namespace norvel {
namespace {

constexpr TCommandButton kButtons[] = {
    {TCommand::Print, "bbtTPrint", "Print", "この結果を印刷"},
    {TCommand::ShowText, "bbtTShowText", "Text", "結果をテキストで表示"},
    {TCommand::SaveHtml, "bbtTSaveHTML", "HTML", "この結果をHTMLで保存"},
    {TCommand::Mail, "bbtTMail", "Mail", "この結果条件のURLを電子メールで送信", true},
    {TCommand::QRCode, "bbtTQRCode", "QRCode", "この結果のＵＲＬをケータイでとりこめます"},
    {TCommand::TransitInfo, "bbtTTransitInfo", "TransitInfo", "この結果の通過駅や途中停車駅を表示", true},
    {TCommand::LineMapRoute, "bbtTLineMapRoute", "LineMapRoute", "この結果を路線図で表示"},
    {TCommand::ShowMap, "bbtTShowMap", "ShowMap", "この結果を地図ソフトで経路表示"},
    {TCommand::SaveMemo, "bbtTSaveMemo", "SaveMemo", "この結果を交通費メモに記録", true},
    {TCommand::RegPass, "bbtTRegPass", "RegPass", "定期利用料金表示時の定期区間に登録"},
    {TCommand::MainAlarm, "bbtTMainAlarm", "MainAlarmOFF", "ｱﾗｰﾑ設定"},
};

} // namespace

TResultButtonBar::TResultButtonBar(TCommandSet& commands, QWidget* parent) : QWidget(parent) {
    setObjectName("pnlTResultMenu");
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins({});
    row->setSpacing(0);
    const std::vector<TImageBtn*> buttons = AddCommandButtons(*row, kButtons, commands);
    for (std::size_t at = 0; at < buttons.size(); ++at) {
        if (kButtons[at].Command == TCommand::MainAlarm)
            alarm_ = buttons[at];
    }
    row->addStretch();
}

} // namespace norvel
