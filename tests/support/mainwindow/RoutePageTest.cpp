#include "support/mainwindow/RoutePageTest.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>

namespace norvel {

void TRoutePageTest::StartWithServer() {
    Server.emplace(Sandbox);
    Clock.Time = QDateTime::fromString(TLocalServer::kUsualTime, "yyyyMMddHHmmss");
    Start();
}

void TRoutePageTest::Type(const QString& input, const QString& text) {
    auto& edit = Find<QLineEdit>(input);
    edit.setFocus();
    edit.selectAll();
    QTest::keyClick(&edit, Qt::Key_Delete);
    QInputMethodEvent event;
    event.setCommitString(text);
    QApplication::sendEvent(&edit, &event);
}

void TRoutePageTest::EnterStations(const QString& board, const QString& leave) {
    for (const auto& [input, name] : {std::pair{"TBoardEdit", board}, std::pair{"TLeaveEdit", leave}}) {
        Type(input, name);
        QTest::keyClick(&Find(input), Qt::Key_Return);
        ASSERT_EQ(TextOf(input), name);
    }
}

void TRoutePageTest::Search(const QString& board, const QString& leave) {
    EnterStations(board, leave);
    Click("TSearchBitBtn");
}

void TRoutePageTest::Choose(const QString& list, const QString& item) {
    auto& box = Find<QComboBox>(list);
    const int row = box.findText(item);
    ASSERT_TRUE(box.isEnabled() && row >= 0) << item.toStdString();
    box.showPopup();
    QTest::keyClick(box.view(), Qt::Key_Home);
    for (int step = 0; step < row; ++step)
        QTest::keyClick(box.view(), Qt::Key_Down);
    QTest::keyClick(box.view(), Qt::Key_Return);
}

QString TRoutePageTest::FocusedName() {
    const QWidget* focused = Window().focusWidget();
    return focused ? focused->objectName() : QString();
}

} // namespace norvel
