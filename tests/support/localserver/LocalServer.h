#pragma once

#include "support/Sandbox.h"

#include <QProcess>

namespace norvel {

/// The real norvel-server on the sample network and a free port, for as long as this object lives.
/// docs/local-server.md lists stations, lines and stops of the sample that are useful in tests.
class TLocalServer {
public:
    /// A Wednesday morning, in Japan time.
    static constexpr char kUsualTime[] = "20250611090000";
    static constexpr char kUsualDate[] = "20250611";

    /// Starts the server with its clock at `now` ("yyyymmddhhnnss"; empty for the real time) and writes "server.txt"
    /// into both folders of the sandbox. A program folder without "norvel.ini" gets the shipped one, so that
    /// requests can be signed. Throws TError.
    explicit TLocalServer(const TSandbox& sandbox, const QString& now = kUsualTime,
                          const QString& network = SourcePath("sample"));
    ~TLocalServer();
    Q_DISABLE_COPY_MOVE(TLocalServer)

    /// "http://127.0.0.1:" and the port.
    const QString& Origin() const { return origin_; }
    /// Ends the server early; from then on connections are refused.
    void Stop();

private:
    QProcess process_;
    QString origin_;
};

/// Copies the sample's tables, line maps and "data.ini" into the user data folder, as the first start of the suite
/// does, and "LineMapArea.txt" into the program folder.
void InstallSampleData(const TSandbox& sandbox);

} // namespace norvel
