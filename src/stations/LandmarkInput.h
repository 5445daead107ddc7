#pragma once

#include <QStringList>

#include <array>
#include <optional>

// How the landmark editor reads and writes its inputs. Positions are whole numbers of 1/100 arc-second.

namespace norvel {

/// What four position fields (degrees, minutes, whole seconds, hundredths) give.
struct TFieldPosition {
    enum class TKind { Missing, Valid, OutOfRange };
    TKind Kind = TKind::Missing; ///< Missing: a field is empty or no whole number
    qint32 Value = 0;
};
/// degrees x 360000 + minutes x 6000 + seconds x 100 + hundredths; minutes and seconds are taken as they stand.
TFieldPosition PositionFromFields(const QStringList& fields);

/// The four fields of a position, each plain decimal; four empty texts for a negative one.
QStringList PositionFields(qint64 position);

/// Whether a clipboard text is a position as map programs copy it: "E139°38′01.23″N35°27′06.06″".
bool IsPositionText(const QString& text);
/// "\"139,38,01.23\",\"35,27,06.06\"", or empty when the text is no position.
QString ConvertPositionText(const QString& text);
/// The eight fields, longitude first, that such a converted text fills in; nothing when its parts are no numbers.
std::optional<std::array<QStringList, 2>> ClipboardPositionFields(const QString& converted);

/// "1,234" for 1234: a whole number, with a comma before the last three of four to six digits.
QString FormatCharge(const QString& text);
/// The charge without its commas; "0" when nothing is left.
QString RemoveSeparators(const QString& text);

/// Hiragana, "ー" and "゛" only; an empty reading passes.
bool IsHiraganaReading(const QString& text);
/// The characters of the text that a landmark name cannot hold, in their order.
QString CharactersOutsideJis(const QString& text);

} // namespace norvel
