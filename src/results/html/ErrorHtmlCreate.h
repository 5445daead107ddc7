#pragma once

#include "foundation/calendar/Calendar.h"

#include <QStringList>

// The small pages that stand in place of a result. Both routines throw TError when the file cannot be written.

namespace norvel {

inline constexpr char kErrorPageFile[] = "Error.html";

/// `message` is HTML. A template has the placeholders "@CSSFile" and "@Message"; an empty one is the built-in page.
void CreateErrorHtml(const QString& outputFile, const QString& message, const QStringList& styleSheets = {},
                     const QString& templateText = {});

/// Says that nothing runs on that kind of day.
void CreateNoServiceHtml(TDayKind day, const QString& outputFile);

} // namespace norvel
