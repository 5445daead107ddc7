#include "server/net/HttpTransfer.h"

#include "platform/Codec.h"

#include <curl/curl.h>
#include <memory>
#include <openssl/ssl.h>

namespace norvel {
namespace {

using TSteadyClock = std::chrono::steady_clock;

constexpr char kUserAgent[] = "Mozilla/3.0 (compatible; norvelTarvo)";
constexpr long kFirstErrorStatus = 400;
constexpr qsizetype kLargestReply = qsizetype(1) << 30;
constexpr int kLongestPollMs = 1000;

/// What the callbacks of one transfer write to.
struct TReceiver {
    const THttpRequest& Request;
    CURL* Handle;
    THttpReply Reply = {};
    TSteadyClock::time_point LastHeard = TSteadyClock::now();
};

size_t ReceiveHeader(char* data, size_t, size_t size, void* context) {
    auto& receiver = *static_cast<TReceiver*>(context);
    receiver.LastHeard = TSteadyClock::now();
    const QByteArray line = QByteArray(data, static_cast<qsizetype>(size)).trimmed();
    if (line.startsWith("HTTP/")) {
        receiver.Reply.Headers.clear(); // those of a proxy's own answer
    } else if (!line.isEmpty()) {
        receiver.Reply.Headers << line;
    }
    return size;
}

size_t ReceiveBody(char* data, size_t, size_t size, void* context) {
    auto& receiver = *static_cast<TReceiver*>(context);
    receiver.LastHeard = TSteadyClock::now();
    if (receiver.Reply.Body.size() > kLargestReply)
        return 0;
    receiver.Reply.Body.append(data, static_cast<qsizetype>(size));
    if (receiver.Request.OnProgress) {
        curl_off_t announced = 0;
        curl_easy_getinfo(receiver.Handle, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced);
        receiver.Request.OnProgress(receiver.Reply.Body.size(), std::max<qint64>(announced, 0));
    }
    return size;
}

/// Always explicit, so that curl never picks a proxy from the environment by itself.
void ConfigureProxy(CURL* handle, const TProxy& proxy) {
    curl_easy_setopt(handle, CURLOPT_NOPROXY, "");
    curl_easy_setopt(handle, CURLOPT_PROXY, proxy.InUse ? proxy.Host.toUtf8().constData() : "");
    if (!proxy.InUse)
        return;
    curl_easy_setopt(handle, CURLOPT_PROXYPORT, proxy.Port.toLong());
    if (proxy.User.isEmpty())
        return;
    curl_easy_setopt(handle, CURLOPT_PROXYAUTH, CURLAUTH_BASIC);
    // curl percent-decodes the credentials of a proxy.
    curl_easy_setopt(
        handle, CURLOPT_PROXYUSERPWD,
        (EncodeCp932(proxy.User).toPercentEncoding() + ':' + EncodeCp932(proxy.Password).toPercentEncoding())
            .constData());
}

void Configure(TReceiver& receiver) {
    CURL* handle = receiver.Handle;
    const THttpRequest& request = receiver.Request;
    curl_easy_setopt(handle, CURLOPT_URL, request.Url.constData());
    curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(handle, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_0));
    curl_easy_setopt(handle, CURLOPT_USERAGENT, kUserAgent);
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(handle, CURLOPT_QUICK_EXIT, 1L); // a cancel does not wait for a name lookup
    curl_easy_setopt(handle, CURLOPT_HEADERFUNCTION, ReceiveHeader);
    curl_easy_setopt(handle, CURLOPT_HEADERDATA, &receiver);
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, ReceiveBody);
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, &receiver);
    if (request.Body) {
        curl_easy_setopt(handle, CURLOPT_POSTFIELDSIZE, static_cast<long>(request.Body->size()));
        curl_easy_setopt(handle, CURLOPT_POSTFIELDS, request.Body->constData());
    }
    ConfigureProxy(handle, request.Proxy);
}

/// Whether the transfer ran to its end without a fault.
bool Drive(CURLM* multi, const TReceiver& receiver, const std::stop_token& stop) {
    const std::stop_callback wake(stop, [multi] { curl_multi_wakeup(multi); });
    int running = 1;
    while (!stop.stop_requested() && curl_multi_perform(multi, &running) == CURLM_OK && running > 0) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(
            receiver.LastHeard + receiver.Request.ReadTimeout - TSteadyClock::now());
        if (left.count() <= 0)
            return false;
        curl_multi_poll(multi, nullptr, 0, static_cast<int>(std::min<qint64>(left.count(), kLongestPollMs)), nullptr);
    }
    int queued = 0;
    const CURLMsg* message = curl_multi_info_read(multi, &queued);
    return message && message->msg == CURLMSG_DONE && message->data.result == CURLE_OK;
}

/// A failed transfer is told by its codes alone, so the TLS library's tables of error texts, which every idle program
/// would carry, are never loaded. Its configuration is read as usual.
CURLcode InitialiseCurl() {
    OPENSSL_init_ssl(OPENSSL_INIT_NO_LOAD_SSL_STRINGS | OPENSSL_INIT_NO_LOAD_CRYPTO_STRINGS, nullptr);
    return curl_global_init(CURL_GLOBAL_DEFAULT);
}

} // namespace

QByteArray THttpReply::Header(const QByteArray& name) const {
    const QByteArray prefix = name.toLower() + ':';
    for (const QByteArray& line : Headers) {
        if (line.toLower().startsWith(prefix))
            return line.mid(prefix.size()).trimmed();
    }
    return {};
}

THttpReply PerformHttp(const THttpRequest& request, const std::stop_token& stop) {
    static const CURLcode initialised = InitialiseCurl();
    const std::unique_ptr<CURLM, decltype(&curl_multi_cleanup)> multi(curl_multi_init(), curl_multi_cleanup);
    const std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> handle(curl_easy_init(), curl_easy_cleanup);
    if (initialised != CURLE_OK || !multi || !handle)
        return {};

    TReceiver receiver{request, handle.get()};
    Configure(receiver);
    curl_multi_add_handle(multi.get(), handle.get());
    const bool complete = Drive(multi.get(), receiver, stop);
    curl_multi_remove_handle(multi.get(), handle.get());

    long status = 0;
    curl_easy_getinfo(handle.get(), CURLINFO_RESPONSE_CODE, &status);
    receiver.Reply.StatusCode = static_cast<int>(status);
    receiver.Reply.Succeeded = complete && status < kFirstErrorStatus;
    return std::move(receiver.Reply);
}

} // namespace norvel
