#pragma once

#include "foundation/reply/CgiData.h"
#include "foundation/reply/TextData.h"
#include "server/net/Sender.h"

namespace norvel {

/// One exchange with an endpoint that answers in block text: make it, Execute it once, read the reply.
/// Execute throws TError with the user's text; see ServerErrors.h for the ones that callers tell apart.
class TServerRcvs {
public:
    /// Goes through the session's proxy. A stop request on `stop` acts like CancelRequest.
    explicit TServerRcvs(TServerSession& session, const std::stop_token& stop = {});
    virtual ~TServerRcvs() = default;

    virtual void Execute() = 0;

    /// Uses this proxy instead of the session's.
    void SetProxy(const TProxy& proxy) { sender_.Proxy = proxy; }
    /// See TSender::OnProgress.
    void SetProgressHandler(std::function<void(int)> handler) { sender_.OnProgress = std::move(handler); }

    /// Makes the running Execute throw TCancelledError. May be called from any thread.
    void CancelRequest() { sender_.Cancel(); }
    bool IsCancelled() const { return sender_.IsCancelled(); }

    /// The reply header, also after Execute has thrown over its answer code.
    const TCgiData& GetCgiData() const { return cgiData_; }

protected:
    /// Runs `send` and parses the reply. When the server disagrees with our date, signs `params` with the
    /// server's and runs `send` once more.
    template <class TRoot = TInformation>
    TRoot ExchangeWithClockRetry(THashString& params, const std::function<void()>& send);
    /// Parses the last reply.
    TInformation ReadReply() const;

    /// Copies the answer code and status into the header; a reply without a head gets the code "40".
    void TakeAnswerCode(const TTextData& reply);
    /// Throws "OVERACCESS" when the server is overloaded.
    void CheckOverAccess() const;
    /// Throws "通信エラー(00nn)" when the answer code is "40" or one of `errorCodes`.
    void CheckAnswerCode(const QStringList& errorCodes) const;

    TServerSession& session_;
    TSender sender_;
    TCgiData cgiData_;

private:
    /// Asks for the server's date and makes it the session's.
    QString RefreshServerTime();
};

} // namespace norvel
