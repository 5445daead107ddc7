#include "mainwindow/shell/MainMenu.h"

#include "stations/ui/CandidateList.h"

namespace norvel {

TMainMenu::TMainMenu(TCommandSet& windowCommands, QWidget* parent) : QMenuBar(parent), windowCommands_(windowCommands) {
    setObjectName("mnuMain");
    AddFileMenu();
    AddSearchMenu();
    AddShowMenu();
    AddToolMenu();
    AddHelpMenu();
    SetAlarmArmed(false);
    connect(&windowCommands_, &TCommandSet::Changed, this, &TMainMenu::UpdateEnabled);
    UpdateEnabled();
}

void TMainMenu::AddFileMenu() {
    QMenu* menu = AddMenu("mnuFile", "ファイル(&F)");
    AddItem(menu, "mnuSaveNto", "乗り換えショートカット保存...(&E)", TCommand::SaveNto);
    AddItem(menu, "mnuSaveHtml", "HTMLで保存...(&S)", TCommand::SaveHtml, Qt::CTRL | Qt::Key_S);
    menu->addSeparator();
    AddItem(menu, "mnuShowText", "テキスト表示(&T)", TCommand::ShowText, Qt::CTRL | Qt::Key_T);
    AddItem(menu, "mnuPrint", "印刷...(&P)", TCommand::Print, Qt::CTRL | Qt::Key_P);
    menu->addSeparator();
    AddItem(menu, "mnuOutlook", "Outlook予定表に登録", TCommand::Outlook);
    menu->addSeparator();
    AddItem(menu, "mnuExit", "終了(&X)", TCommand::Exit);
}

void TMainMenu::AddSearchMenu() {
    QMenu* menu = AddMenu("mnuSearch", "検索(&S)");
    AddItem(menu, "mnuSearchExec", "検索実行(&R)", TCommand::SearchExec, Qt::CTRL | Qt::Key_R);
    menu->addSeparator();
    AddItem(menu, "mnuSearchNow", "現時刻で出発(&N)", TCommand::SearchNow, Qt::CTRL | Qt::Key_N);
    AddItem(menu, "mnuSearchTen", "１０分後発(&J)", TCommand::SearchTen, Qt::CTRL | Qt::Key_J);
    AddItem(menu, "mnuSearchFifteen", "１５分後発(&K)", TCommand::SearchFifteen, Qt::CTRL | Qt::Key_K);
    AddItem(menu, "mnuSearchTwenty", "２０分後発(&L)", TCommand::SearchTwenty, Qt::CTRL | Qt::Key_L);
    menu->addSeparator();
    AddItem(menu, "mnuSearchHistory", "検索履歴(&H)", TCommand::SearchHistory, Qt::CTRL | Qt::Key_H);
}

void TMainMenu::AddShowMenu() {
    QMenu* menu = AddMenu("mnuShow", "表示(&V)");
    AddItem(menu, "mnuSystemInformation", "システムからのお知らせ(&I)", TCommand::SystemInformation,
            Qt::CTRL | Qt::Key_I);
    menu->addSeparator();
    AddItem(menu, "mnuTransfer", "乗り換え案内(&N)", TCommand::Transfer);
    AddItem(menu, "mnuTimeTable", "駅の時刻表(&T)", TCommand::TimeTable);
    AddItem(menu, "mnuBusTimeTable", "バスの時刻表(&B)", TCommand::BusTimeTable);
    AddItem(menu, "mnuAirTimeTable", "飛行機の時刻表(&A)", TCommand::AirTimeTable);
}

void TMainMenu::AddToolMenu() {
    QMenu* menu = AddMenu("mnuTool", "ツール(&T)");
    AddItem(menu, "mnuTransportationExpenses", "交通費メモ(&1)", TCommand::TransportationExpenses,
            Qt::CTRL | Qt::Key_1);
    AddItem(menu, "mnuLinestatus", "タスクバー運行情報(&2)", TCommand::Linestatus, Qt::CTRL | Qt::Key_2);
    AddItem(menu, "mnuTickboardRun", "時刻表電光掲示板(&3)", TCommand::TickboardRun, Qt::CTRL | Qt::Key_3);
    menu->addSeparator();
    AddItem(menu, "mnuOption", "オプション設定...(&O)", TCommand::Option, Qt::CTRL | Qt::Key_O);
    menu->addSeparator();
    mnuMainAlarm_ = AddItem(menu, "mnuMainAlarm", {}, TCommand::MainAlarm);
}

void TMainMenu::AddHelpMenu() {
    QMenu* menu = AddMenu("mnuHelp", "ヘルプ(&H)");
    AddItem(menu, "mnuOnlineHelp", "Norvelタルヴォ ヘルプ(&H)", TCommand::OnlineHelp, Qt::Key_F1);
    AddItem(menu, "mnuHomePage", "Norvelタルヴォ ホームページ(&W)", TCommand::HomePage);
    AddItem(menu, "mnuResultView", "結果の見方", TCommand::ResultView);
    menu->addSeparator();
    AddItem(menu, "mnuVersion", "バージョン情報(&A)", TCommand::Version);
}

QMenu* TMainMenu::AddMenu(const char* name, const QString& caption) {
    QMenu* menu = addMenu(caption);
    menu->setObjectName(name);
    connect(menu, &QMenu::aboutToShow, this, [this] { TCandidateList::DismissAll(window()); });
    return menu;
}

QAction* TMainMenu::AddItem(QMenu* menu, const char* name, const QString& caption, TCommand command,
                            const QKeySequence& shortCut) {
    QAction* item = menu->addAction(caption, shortCut, this, [this, command] { SetFor(command).Run(command); });
    item->setObjectName(name);
    items_.emplace_back(item, command);
    return item;
}

void TMainMenu::SyncMenusWithPage(TCommandSet& pageCommands) {
    disconnect(pageConnection_);
    pageCommands_ = &pageCommands;
    pageConnection_ = connect(pageCommands_, &TCommandSet::Changed, this, &TMainMenu::UpdateEnabled);
    UpdateEnabled();
}

void TMainMenu::SetAlarmArmed(bool armed) {
    mnuMainAlarm_->setText(armed ? "お出かけアラーム解除" : "お出かけアラーム設定");
}

TCommandSet& TMainMenu::SetFor(TCommand command) const {
    return pageCommands_ && pageCommands_->IsAvailable(command) ? *pageCommands_ : windowCommands_;
}

void TMainMenu::UpdateEnabled() {
    for (const auto& [item, command] : items_)
        item->setEnabled(SetFor(command).IsAvailable(command));
}

} // namespace norvel
