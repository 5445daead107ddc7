#include "server/net/Sender.h"

#include "foundation/startup/FolderUpkeep.h"
#include "foundation/text/TextLines.h"
#include "platform/Codec.h"
#include "platform/Files.h"
#include "server/net/Gunzip.h"
#include "server/net/HttpTransfer.h"
#include "server/net/Query.h"
#include "server/net/ReplyFiles.h"
#include "server/net/Responsive.h"

#include <condition_variable>

namespace norvel {
namespace {

constexpr int kTries = 3;
constexpr char kMapTextFunction[] = "21";
constexpr const char* kMapHeaders[] = {"X-Xemo-Sts",  "X-Xemo-CsDist", "X-Xemo-LnDist", "X-Xemo-Rail",
                                       "X-Xemo-Adrs", "X-Xemo-Geo",    "X-Xemo-Bound",  "X-NORVEL-TIME"};

bool UsesGet(TEndpoint endpoint) {
    return endpoint == TEndpoint::Koukoku || endpoint == TEndpoint::AirLink || endpoint == TEndpoint::Map ||
           endpoint == TEndpoint::AreaMatch;
}

bool KeepsCopy(TEndpoint endpoint, const THashString& params) {
    return (endpoint == TEndpoint::Norikae || endpoint == TEndpoint::Bus) && params.Get("history_off") != "1";
}

THttpRequest MakeRequest(const QString& url, const THashString& params, THttpMethod method) {
    THttpRequest request;
    request.Url = url.toUtf8().trimmed();
    if (method == THttpMethod::Get) {
        request.Url += '?' + BuildQuery(params, method);
    } else {
        request.Body = BuildQuery(params, method);
    }
    return request;
}

void Pause(std::chrono::milliseconds length, const std::stop_token& stop) {
    std::mutex mutex;
    std::unique_lock lock(mutex);
    std::condition_variable_any().wait_for(lock, stop, length, [] { return false; });
}

THttpReply PerformTries(THttpRequest request, std::chrono::milliseconds pause, const std::stop_token& stop) {
    const bool alternates = request.Proxy.InUse && request.Proxy.FallBackToDirect;
    for (int attempt = 1;; ++attempt) {
        THttpReply reply = PerformHttp(request, stop);
        if (reply.Succeeded || attempt == kTries || stop.stop_requested())
            return reply;
        if (alternates)
            request.Proxy.InUse = !request.Proxy.InUse;
        Pause(pause, stop);
    }
}

} // namespace

TSender::TSender(const TServerSession& session, const std::stop_token& stop)
    : Proxy(session.Proxy()), session_(session), outerStop_(stop, TForwardStop{stop_}) {}

int TSender::SendRequest(TEndpoint endpoint, THashString& params) {
    const THttpMethod method = UsesGet(endpoint) ? THttpMethod::Get : THttpMethod::Post;
    const THttpReply reply = Transfer(MakeRequest(session_.Endpoints().Url(endpoint), params, method));
    if (endpoint == TEndpoint::Map) {
        TakeMapReply(reply, params.Get("fc") == kMapTextFunction);
    } else {
        TakeTextReply(reply);
    }
    if (KeepsCopy(endpoint, params))
        params.Put("history_file_name", SaveReplyCopy(session_.Folders(), reply.Body));
    return statusCode_;
}

int TSender::SendRequest(const QString& url, const THashString& params) {
    TakeTextReply(Transfer(MakeRequest(url, params, THttpMethod::Post)));
    return statusCode_;
}

int TSender::Fetch(const QString& url) {
    THttpRequest request;
    request.Url = url.toUtf8();
    TakeBody(Transfer(request));
    return statusCode_;
}

void TSender::LoadReplyCopy(const QString& name) {
    const QByteArray stored = ReadFileBytes(OfflineFilePath(session_.Folders(), name)).value_or(QByteArray());
    replyBody_ = IsGzip(stored) ? Gunzip(stored) : stored;
    replyLines_ = DecodeLines(replyBody_);
}

THttpReply TSender::Transfer(THttpRequest request) {
    replyBody_.clear();
    replyLines_.clear();
    headerLines_.clear();
    downloadFileName_.clear();
    request.Proxy = Proxy;
    request.ReadTimeout = session_.Timing().ReadTimeout;

    THttpReply reply;
    RunResponsively(stop_, [&](const TPostToCaller& post) {
        if (OnProgress) {
            request.OnProgress = [this, &post, shown = 0](qint64 received, qint64 announced) mutable {
                const int percent = announced > 0 ? static_cast<int>(received * 10 / announced * 10) : shown;
                if (std::exchange(shown, percent) != percent)
                    post([this, percent] { OnProgress(percent); });
            };
        }
        reply = PerformTries(request, session_.Timing().RetryPause, stop_.get_token());
    });
    statusCode_ = reply.StatusCode;
    if (IsCancelled())
        throw TCancelledError();
    if (!reply.Succeeded)
        throw TTransportError();
    if (OnProgress)
        OnProgress(100);
    return reply;
}

void TSender::TakeBody(const THttpReply& reply) {
    replyBody_ = reply.Header("Content-Encoding").toUpper() == "GZIP" ? Gunzip(reply.Body) : reply.Body;
}

void TSender::TakeTextReply(const THttpReply& reply) {
    TakeBody(reply);
    for (const QByteArray& header : reply.Headers)
        headerLines_ << DecodeCp932(header);
    if (!DownloadMode) {
        replyLines_ = DecodeLines(replyBody_);
        return;
    }
    const TDownloadReply download = SplitDownloadReply(replyBody_);
    replyLines_ = download.Lines;
    const TFolders& folders = session_.Folders();
    downloadFileName_ =
        SaveDownloadedFile(DownloadFolder.isEmpty() ? folders : TFolders{folders.Program, DownloadFolder}, download);
}

void TSender::TakeMapReply(const THttpReply& reply, bool isText) {
    TakeBody(reply);
    for (const char* name : kMapHeaders)
        headerLines_ << QString(name) + "=" + DecodeCp932(reply.Header(name));
    if (isText) {
        replyLines_ = DecodeLines(replyBody_);
    } else if (ImagePath.contains(kMapImageExtension) && !WriteFileBytes(ImagePath, replyBody_)) {
        throw FileCreationError(ImagePath);
    }
}

} // namespace norvel
