#pragma once

#include "foundation/text/Color.h"

#include <QStringList>

namespace norvel {

/// The suite's common text routines. Positions are 1-based.
struct TTool {
    TTool() = delete;

    /// The pieces between the delimiters; empty pieces and the last piece are always kept.
    static QStringList SplitText(const QString& delimiter, const QString& text);
    /// Strips blanks and control characters from both ends; a full-width space is data and stays.
    static QString Trim(const QString& text);
    /// Like Trim, but also strips full-width spaces.
    static QString TrimWideSpaces(const QString& text);
    /// The text without any half- or full-width space.
    static QString RemoveSpaces(const QString& text);
    /// Moves the empty entries behind the others, which keep their order.
    static void MoveEmptyToEnd(QStringList& list);

    static bool IsDigitChar(QChar c);
    static bool IsHexDigitChar(QChar c);
    /// Clears bit 5, which turns an ASCII letter into its capital.
    static QChar UpCaseChar(QChar c);
    /// Whether `count` characters from `start` (cut at the end of the text) are digits; false for an empty range.
    static bool IsDigitRange(const QString& text, int start, int count);
    /// Whether the text is one or more ASCII digits.
    static bool IsNumeric(const QString& text);
    /// Whether the text is "TRUE" or "FALSE" in any letter case.
    static bool IsBooleanText(const QString& text);

    /// Reads a colour name ("clRed"), a decimal number or "$00BBGGRR"; `color` is untouched on failure.
    static bool TryTextToColor(const QString& text, TColor& color);
    /// Reads "RRGGBB", "#RRGGBB" or "0xRRGGBB"; 0 for another length, -1 for a bad digit.
    static TColor HtmlColorToColor(const QString& text);

    /// File names have no short form here, so this is the path itself.
    static QString GetShortPath(const QString& path);

    /// Whether the first character is a vendor or user-defined one, or has no code page 932 code at all.
    static bool IsOutsideJisX0208(const QString& text);
    /// ASCII and half-width kana in their full-width forms, with voicing marks composed.
    static QString ToFullWidth(const QString& text);
    /// Only the characters that take two bytes in code page 932.
    static QString RemoveSingleByteChars(const QString& text);

    /// A station's name followed by "駅", unless the name holds a 駅 already, as the stop of a tram or bus named
    /// after a station does ("宇都宮駅東口").
    static QString StationWithWord(const QString& name);
};

} // namespace norvel
