#include "support/mainwindow/RouteFinderTest.h"

#include <QApplication>

namespace norvel {

TRouteFinderTest::TRouteFinderTest() {
    Sandbox.InstallSuite();
    // Nothing listens on port 1, whereas a developer's own server may be running on the usual port.
    EXPECT_TRUE(TEndpoints("http://127.0.0.1:1").SaveServerOverrides(Folders()));
}

void TRouteFinderTest::Start(const TStartRequest& request) {
    if (Program && !Ended)
        Quit();
    Program.reset();
    Ended = false;
    Program = std::make_unique<TRouteFinder>(Folders(), Clock, Opener);
    QObject::connect(Program.get(), &TRouteFinder::Ended, [this] { Ended = true; });
    Program->Start(request);
    ASSERT_TRUE(WaitUntil([this] { return Program->StartupDone() || Ended; }));
    if (Window().isVisible()) {
        Window().activateWindow();
        ASSERT_TRUE(WaitUntil([this] { return QApplication::activeWindow(); }));
    }
}

void TRouteFinderTest::Quit() {
    Window().Quit();
    ASSERT_TRUE(WaitUntil([this] { return Ended; }));
}

void TRouteFinderTest::Click(const QString& name) {
    QTest::mouseClick(&Find(name), Qt::LeftButton);
}

void TRouteFinderTest::ChooseMenuItem(const QString& name) {
    auto& item = Find<QAction>(name);
    ASSERT_TRUE(item.isEnabled()) << name.toStdString();
    item.trigger();
}

void TRouteFinderTest::PressKey(Qt::Key key, Qt::KeyboardModifiers modifiers) {
    QWidget* focused = QApplication::focusWidget();
    QTest::keyClick(focused ? focused : &Window(), key, modifiers);
}

} // namespace norvel
