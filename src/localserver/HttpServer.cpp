#include "localserver/HttpServer.h"

#include "localserver/endpoints/Service.h"
#include "localserver/export/Archives.h"

namespace norvel::localserver {
namespace {

constexpr int kInternalError = 500;

/// Whether the client takes gzip.
bool TakesGzip(const std::string& acceptEncoding) {
    return QByteArray::fromStdString(acceptEncoding).toLower().contains("gzip");
}

/// Texts are worth compressing; pictures and archives are compressed already.
bool Compressible(const std::string& contentType) {
    return contentType.starts_with("text/") || contentType.find("xml") != contentType.npos ||
           contentType.find("json") != contentType.npos || contentType.find("javascript") != contentType.npos;
}

/// The path of a request's target, decoded.
QString PathOf(const THttpRequest& in) {
    const std::string path = in.Target.substr(0, in.Target.find('?'));
    return QString::fromUtf8(QByteArray::fromPercentEncoding(QByteArray::fromStdString(path)));
}

THttpResponse Exchange(TService& service, const THttpRequest& in) {
    const size_t question = in.Target.find('?');
    const std::string query = in.Method == "POST"             ? in.Body
                              : question == std::string::npos ? ""
                                                              : in.Target.substr(question + 1);
    const TRequest request(PathOf(in), QByteArray::fromStdString(query));
    TReply reply = service.Answer(request);
    THttpResponse out{reply.HttpStatus, reply.ContentType, reply.Headers, {}};
    // A client asks for compression with the parameter, or in the HTTP way.
    const bool gzip = in.AcceptEncoding.empty() ? request.Text("gzip") == "1"
                                                : TakesGzip(in.AcceptEncoding) && Compressible(reply.ContentType);
    if (gzip) {
        reply.Body = Gzip(reply.Body);
        out.Headers["Content-Encoding"] = "gzip";
    }
    out.Body = reply.Body.toStdString();
    return out;
}

} // namespace

void THttpServer::Serve(TService& service) {
    connections_.Serve(
        [&service](const THttpRequest& in) {
            try {
                return Exchange(service, in);
            } catch (const std::exception& error) {
                qWarning().noquote() << "a request failed:" << error.what();
            } catch (...) {
                qWarning().noquote() << "a request failed";
            }
            return THttpResponse{kInternalError, "text/plain", {}, "Internal Server Error\r\n"};
        },
        [&service](const THttpRequest& in) { return service.IsLight(PathOf(in)) ? TLane::Light : TLane::Search; });
}

} // namespace norvel::localserver
