#pragma once

#include "platform/Process.h"
#include "platform/Registry.h"
#include "support/Testing.h"

namespace norvel {

/// Runs the small programs from a copy of the suite.
class Launchers : public testing::Test {
protected:
    Launchers() { Sandbox.InstallSuite(); }

    int Run(const QString& program, const QStringList& arguments = {}) const {
        return RunProcessAndWait(Folders.Program, Folders.InProgram(program), arguments, -1);
    }

    /// Makes a file and the folders above it.
    static QString Touch(const QString& path, const QByteArray& content = {}) {
        QDir().mkpath(QFileInfo(path).path());
        EXPECT_TRUE(WriteFileBytes(path, content));
        return path;
    }

    QList<QStringList> AwaitRuns(const QString& recorder, int count) const {
        EXPECT_TRUE(WaitUntil([&] { return Sandbox.RecordedRuns(recorder).size() >= count; }));
        return Sandbox.RecordedRuns(recorder);
    }

    TSandbox Sandbox;
    const TFolders& Folders = Sandbox.Folders();
    TRegistry Registry = TRegistry::Standard();
};

} // namespace norvel
