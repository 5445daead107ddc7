#pragma once

#include "server/net/ServerErrors.h"
#include "server/net/ServerSession.h"

#include <QStringList>

#include <functional>
#include <stop_token>

namespace norvel {

struct THttpReply;
struct THttpRequest;

/// Carries a parameter table to an endpoint and keeps the reply. It makes three tries, alternating between the
/// proxy and a direct connection, unpacks gzip, and copies search replies into the Offline folder.
///
/// A send blocks its caller. On the user-interface thread it waits in an event loop, so that the windows stay
/// alive; the sender must not be destroyed from inside that loop.
class TSender {
public:
    /// Starts with the session's proxy. A stop request on `stop` acts like Cancel.
    explicit TSender(const TServerSession& session, const std::stop_token& stop = {});
    TSender(const TSender&) = delete;
    TSender& operator=(const TSender&) = delete;

    /// Sends the table and returns the HTTP status. A reply copy's name is put into the table as
    /// `history_file_name`. Throws TTransportError, TCancelledError, or TError when the reply cannot be kept.
    int SendRequest(TEndpoint endpoint, THashString& params);
    /// The same as a POST to any address.
    int SendRequest(const QString& url, const THashString& params);
    /// A plain GET of the address; the reply is in ReplyBody.
    int Fetch(const QString& url);
    /// Takes a reply copy of the Offline folder, packed or not, as the reply.
    void LoadReplyCopy(const QString& name);

    /// Ends the running send at once and refuses later ones. May be called from any thread.
    void Cancel() { stop_.request_stop(); }
    bool IsCancelled() const { return stop_.stop_requested(); }
    /// Lets a further request be cancelled together with this sender.
    std::stop_token StopToken() const { return stop_.get_token(); }

    int GetStatusCode() const { return statusCode_; }
    /// The reply, unpacked. Images have no lines, and a download's lines end with its "/EOD".
    const QByteArray& ReplyBody() const { return replyBody_; }
    const QStringList& ReplyLines() const { return replyLines_; }
    /// The raw header lines; of a map reply, its eight "name=value" lines.
    const QStringList& HeaderLines() const { return headerLines_; }
    /// The file that the last send saved in download mode; empty when it saved none.
    const QString& DownloadFileName() const { return downloadFileName_; }

    TProxy Proxy;
    QString ImagePath;         ///< where a map image is saved; must name a ".png" file
    bool DownloadMode = false; ///< a data file follows the reply's block text
    QString DownloadFolder;    ///< where that file is saved; empty: the user data folder
    /// Called on the sending thread with 0 to 100, in steps of ten.
    std::function<void(int)> OnProgress;

private:
    struct TForwardStop {
        std::stop_source Target;
        void operator()() { Target.request_stop(); }
    };

    THttpReply Transfer(THttpRequest request);
    void TakeBody(const THttpReply& reply);
    void TakeTextReply(const THttpReply& reply);
    void TakeMapReply(const THttpReply& reply, bool isText);

    const TServerSession& session_;
    std::stop_source stop_;
    std::stop_callback<TForwardStop> outerStop_;
    int statusCode_ = 0;
    QByteArray replyBody_;
    QStringList replyLines_;
    QStringList headerLines_;
    QString downloadFileName_;
};

} // namespace norvel
