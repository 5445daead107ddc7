#include "results/html/RoutePages.h"

#include "platform/Error.h"
#include "results/html/MakeHtml.h"

namespace norvel {

std::optional<QString> MakeRoutePage(const TFolders& folders, const TTrainToText& writer, int routeIndex, bool passMode,
                                     const TPrnOptions& options) {
    if (routeIndex >= writer.GetDocument().RouteList->GetCount())
        return std::nullopt;
    writer.WriteRouteDetail(routeIndex, passMode);
    writer.WriteRouteSummary(routeIndex, passMode);

    Pmakehtml maker(folders);
    maker.TemplateFileName = options.PrintMap ? kRouteTemplate : kRouteTemplateWithoutMaps;
    const QString page = SiblingOfItemsFile(folders, writer.ItemsPath(), ".htm");
    RequireWritten(WritePrnFile(folders, TPrnKind::Route, writer.HeadingPath(), writer.ItemsPath(), options), {});
    RequireWritten(maker.MakeRouteHtml(SiblingOfItemsFile(folders, writer.ItemsPath()), page), {});
    return page;
}

} // namespace norvel
