#pragma once

#include "results/print/PrnFile.h"
#include "results/text/TrainToText.h"

#include <optional>

namespace norvel {

inline constexpr char kRouteTemplate[] = "norikae_template_b.txt";
inline constexpr char kRouteTemplateWithoutMaps[] = "norikae_template_b2.txt";

/// Takes one route through its text files and its print file to an HTML page, and gives the page's path.
/// Nothing, or a TError, when any of them was not written anew.
std::optional<QString> MakeRoutePage(const TFolders& folders, const TTrainToText& writer, int routeIndex, bool passMode,
                                     const TPrnOptions& options);

} // namespace norvel
