#pragma once

#include "platform/Files.h"
#include "support/mainwindow/RoutePageTest.h"

#include <QProcess>

namespace norvel {

/// The transfer page, with readers for what leaves the program.
class OutputsTest : public TRoutePageTest {
protected:
    void ShowRoute(const QString& board = "東京", const QString& leave = "横浜") {
        StartWithServer();
        Search(board, leave);
        ASSERT_TRUE(Session().HasResult());
    }

    /// Decides whether the desktop has a mail and a calendar program.
    void SetDesktopHandlers(bool present) {
        const QString query = Sandbox.CommandFolder() + "/xdg-mime";
        ASSERT_TRUE(WriteFileBytes(query, present ? "#!/bin/sh\necho handler.desktop\n" : "#!/bin/sh\n"));
        QFile::setPermissions(query, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    /// What another program prints.
    static QString OutputOf(const QString& program, const QStringList& arguments) {
        QProcess process;
        process.start(program, arguments);
        EXPECT_TRUE(process.waitForFinished(120'000));
        EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
        return QString::fromUtf8(process.readAllStandardOutput());
    }
};

} // namespace norvel
