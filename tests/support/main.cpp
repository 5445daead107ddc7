#include "support/Sandbox.h"

#include <QApplication>

#include <gmock/gmock.h>

/// Tests run without a display, and in a home of their own even when they make no sandbox.
int main(int argc, char** argv) {
    testing::InitGoogleMock(&argc, argv);
    qputenv("QT_QPA_PLATFORM", qEnvironmentVariable("NORVEL_TEST_PLATFORM", "offscreen").toUtf8());
    qputenv("LC_ALL", "C.UTF-8");
    qunsetenv("http_proxy");
    qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    const norvel::TSandbox home;
    QApplication application(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    return RUN_ALL_TESTS();
}
