#include "foundation/calendar/Dates.h"
#include "localserver/Addresses.h"
#include "localserver/endpoints/Endpoints.h"
#include "localserver/export/Archives.h"

namespace norvel::localserver {
namespace {

enum TFunction { VersionList = 10, Archive = 20 };

// An empty address after a kind's date means this endpoint.
void WriteVersions(TReplyWriter& out, const TContext& context) {
    out.Field("PROGVER", "4.0");
    out.Field("PROGRAM", context.ProgramDate + ',' + PageAddress(context.Origin, "program.cgi"));
    out.Field("LOGAPP", PageAddress(context.Origin, "program.cgi"));
    out.Field("LOGDAT", PageAddress(context.Origin, "data.cgi"));
    for (const auto& [kind, archive] : context.Archives.Archives())
        out.Field(kind, FormatDate(context.Network.Version) + ',');
}

QByteArray WriteArchiveFields(TReplyWriter& out, const TContext& context, const TRequest& request) {
    const auto found = context.Archives.Archives().find(request.Text("id"));
    if (found == context.Archives.Archives().end())
        request.Refuse("id");
    const auto& [kind, archive] = *found;
    out.Field("FNAME", "update" + kind + ".tar.gz");
    out.Field("LENGTH", int(archive.Bytes.size()));
    out.Field("CRC", archive.Crc);
    out.Field("VER", FormatDate(context.Network.Version));
    return archive.Bytes;
}

} // namespace

TReply AnswerDownload(const TContext& context, const TRequest& request) {
    const int function = request.Text("FC").toInt();
    if (function != VersionList && function != Archive)
        request.Refuse("FC");
    TReplyWriter out;
    QByteArray attachment;
    out.Head(context.Now);
    if (const auto data = out.Block("/DATA", "/EOD"); function == VersionList)
        WriteVersions(out, context);
    else
        attachment = WriteArchiveFields(out, context, request);
    return {out.Reply().Body + attachment, "application/octet-stream"};
}

} // namespace norvel::localserver
