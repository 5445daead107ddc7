#pragma once

#include <QStringList>

namespace norvel {

/// Splits a line of comma text. Blanks before a field are skipped; a quoted field may hold commas, blanks and
/// doubled quotes; any other field ends at a comma or a blank; a final comma adds an empty field.
QStringList SplitCommaText(const QString& line);
/// The inverse: quotes only the fields that hold a comma, a quote or a blank.
QString JoinCommaText(const QStringList& fields);

/// The field in double quotes, with the quotes inside it doubled.
QString QuoteField(const QString& field);
/// Every field quoted, joined by commas.
QString JoinQuotedFields(const QStringList& fields);

/// The value of the first "name=value" line with that name (letter case ignored); empty when there is none.
QString FindNamedValue(const QStringList& lines, const QString& name);

/// A line cut at the first separator.
struct TKeyValue {
    QString Key;
    QString Value;
};
/// Both halves are empty when the separator does not occur.
TKeyValue SplitKeyValue(const QString& line, const QString& separator = "\t");

} // namespace norvel
