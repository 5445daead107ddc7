#pragma once

#include "foundation/startup/FolderUpkeep.h"
#include "platform/Error.h"
#include "platform/Files.h"
#include "support/Testing.h"
#include "support/http/HttpStub.h"

#include <QCryptographicHash>

namespace norvel {

/// A session whose every endpoint is one scripted stub.
class TServerFixture : public testing::Test {
protected:
    /// The message that the call throws; empty when it does not.
    static QString ErrorOf(const std::function<void()>& call) {
        try {
            call();
        } catch (const TError& error) {
            return error.Message();
        }
        return {};
    }

    /// "date=…&dcode=…", computed without the code under test.
    static QByteArray Signature(const QByteArray& date = THttpStub::kDate) {
        return "date=" + date +
               "&dcode=" + QCryptographicHash::hash(date + "+testing20090101", QCryptographicHash::Md5).toHex();
    }

    static TStubReply Fixture(const QString& name) {
        return TStubReply::Text(QString::fromUtf8(ReadFileBytes(SourcePath("tests/fixtures/replies/" + name)).value()));
    }

    QByteArray LastQuery(const QString& script) const {
        const QList<TStubRequest> requests = stub.Requests(script);
        return requests.isEmpty() ? QByteArray() : requests.last().Query();
    }

    QStringList OfflineFiles() const { return ListFiles(GetOfflineDir(folders)); }

    const QByteArray kDistribution = "oem=none&media=none";
    const QByteArray kVersion = "appver=40&appdate=20090401";
    const QByteArray kSearchBlock = "CHAR=1&AN=0&" + Signature() + "&V=190&ID=tarvo&FC=100&gzip=1&" + kDistribution;

    TSandbox sandbox;
    const TFolders& folders = sandbox.Folders();
    THttpStub stub;
    const std::unique_ptr<TServerSession> ownedSession = stub.MakeSession(folders);
    TServerSession& session = *ownedSession;
};

} // namespace norvel
