#include "foundation/reply/TextParser.h"

#include "foundation/reply/TextResult.h"
#include "foundation/text/Tool.h"

#include <type_traits>

namespace norvel {
namespace {

/// The lines that open and close one kind of block.
struct TMarkers {
    QStringView Open;
    QStringView Close;
    TBlockKind Kind;
};

constexpr TMarkers kMarkers[] = {
    {u"/HEAD", u"/EOH", TBlockKind::Head},
    {u"/DATA", u"/EOD", TBlockKind::Data},
    {u"/INFO", u"/EOI", TBlockKind::Info},
    {u"/TEXT", u"/EOT", TBlockKind::Text},
};

void ReadLine(QStringView line, TTextResult& result) {
    if (line.startsWith('<'))
        return;
    for (const TMarkers& markers : kMarkers) {
        if (line == markers.Open)
            return result.OpenBlock(markers.Kind);
        if (line == markers.Close)
            return result.CloseBlock(markers.Kind);
    }
    result.AddLine(line);
}

} // namespace

template <class TRoot>
TRoot TTextParser::ParseTextResponse(const QStringList& lines) {
    TTextResult result(std::is_same_v<TRoot, TMove> ? TTextMode::Operation : TTextMode::Information);
    for (const QString& line : lines)
        ReadLine(TTool::Trim(line), result);
    return std::get<TRoot>(result.GetResult());
}

template TInformation TTextParser::ParseTextResponse<TInformation>(const QStringList&);
template TMove TTextParser::ParseTextResponse<TMove>(const QStringList&);

} // namespace norvel
