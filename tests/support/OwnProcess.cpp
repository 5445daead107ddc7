#include "support/OwnProcess.h"

#include <QCoreApplication>
#include <QProcess>

#include <gtest/gtest.h>

namespace norvel {

namespace {

constexpr char kOwnProcessVariable[] = "NORVEL_TEST_OWN_PROCESS";

} // namespace

bool RanInAProcessOfItsOwn() {
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    const QString name = QString("%1.%2").arg(test->test_suite_name(), test->name());
    if (qEnvironmentVariable(kOwnProcessVariable) == name)
        return false;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(kOwnProcessVariable, name);
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=" + name, "--gtest_brief=1"});
    const bool ended = process.waitForFinished(300'000);
    EXPECT_TRUE(ended && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0)
        << "alone in a process of its own:\n"
        << process.readAll().toStdString();
    if (!ended)
        process.kill();
    return true;
}

} // namespace norvel
