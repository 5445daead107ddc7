#pragma once

#include "foundation/model/TrainDoc.h"
#include "foundation/settings/Settings.h"
#include "server/net/Sender.h"
#include "server/net/ServerSession.h"
#include "server/requests/Norikae.h"
#include "stations/db/Database.h"
#include "support/Testing.h"
#include "support/localserver/LocalServer.h"

namespace norvel {

/// The real server on the sample, asked through the suite's own requests and readers.
class TSampleClient : public testing::Test {
protected:
    TSampleClient() { session_.SetCurrentDate(TLocalServer::kUsualDate); }

    static THashString With(THashString params, const THashString& more) {
        for (const auto& [key, value] : more)
            params.Put(key, value);
        return params;
    }

    THashString Signed(const THashString& params) const {
        THashString common{{"history_off", "1"}};
        session_.AddCommonSearchParams(common);
        return With(common, params);
    }

    TTrainDoc Search(const THashString& params) {
        THashString all = Signed(params);
        TNorikae request(session_, all);
        request.Execute();
        return std::move(*request.GetResult());
    }

    QStringList Send(TEndpoint endpoint, THashString params) {
        TSender sender(session_);
        sender.SendRequest(endpoint, params);
        return sender.ReplyLines();
    }

    /// The code under which the exported table knows a station.
    QString Code(const QString& name) const {
        return shipped_.FirstRow("SELECT D20_COL1 FROM D2000000 WHERE D20_COL2 = ?", {SqlEnciphered(name)}).Text(0);
    }

    static QString Clock(const TStationPoint& point) { return point.Time->Hour + ':' + point.Time->Minute; }

    TSandbox sandbox_;
    TLocalServer server_{sandbox_};
    TServerSession session_{sandbox_.Folders(), TSettings()};
    TDatabase shipped_{SuiteFolder()};
};

} // namespace norvel
