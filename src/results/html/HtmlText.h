#pragma once

#include "platform/Files.h"
#include "platform/Folders.h"

#include <QMap>
#include <QStringList>

// What all page makers share.

namespace norvel {

inline constexpr char kCrLf[] = "\r\n";

/// A text of a reply for an element or an attribute. "&" stays, because replies carry character references.
QString EscapeHtml(QString text);

/// Escaped heading text whose words break only at the spaces between them: a line may break between any two
/// ideographs, so a word such as 平日 or 現在 would otherwise be split at the end of a narrow line. The characters of
/// each word are joined by word joiners, written as character references for the code page's sake.
QString KeepWordsWhole(const QString& html);

/// The colour when it is "#" and six hexadecimal digits, else black.
QString SafeHtmlColor(const QString& color);

/// The lines of a template, each ended by CR LF; nothing when it cannot be read.
std::optional<QString> LoadTemplate(const QString& path);
/// The failure of a page whose source file is missing or unreadable.
TWriteResult UnreadableSource(const QString& path);

/// Placeholders, such as "%HEADER", and their HTML.
using TPlaceholders = QMap<QString, QString>;

/// Replaces all placeholders in one pass, so that what is filled in is never taken for one.
QString FillTemplate(const QString& text, const TPlaceholders& values);

/// Replaces the file atomically by the page in code page 932.
TWriteResult WriteHtmlFile(const QString& path, const QString& html);

} // namespace norvel
