#include "stations/db/SqlValue.h"

#include <QLocale>
#include <cmath>

#include "foundation/text/Xango.h"

namespace norvel {

QString TSqlValue::Text() const {
    if (const auto* text = std::get_if<QString>(&data_))
        return *text;
    if (const auto* number = std::get_if<qint64>(&data_))
        return QString::number(*number);
    if (const auto* amount = std::get_if<double>(&data_))
        return QString::number(*amount, 'f', QLocale::FloatingPointShortest);
    return {};
}

qint64 TSqlValue::Int() const {
    if (const auto* number = std::get_if<qint64>(&data_))
        return *number;
    if (const auto* amount = std::get_if<double>(&data_))
        return std::llround(*amount);
    return Text().toLongLong();
}

double TSqlValue::Real() const {
    if (const auto* amount = std::get_if<double>(&data_))
        return *amount;
    return Text().toDouble();
}

TSqlValue SqlCode(const QString& code) {
    bool ok = false;
    const int number = code.toInt(&ok);
    return ok ? TSqlValue(number) : TSqlValue::TInvalid{};
}

TSqlValue SqlCodeOrNull(const QString& code) {
    return code.isEmpty() ? TSqlValue() : SqlCode(code);
}

TSqlValue SqlAmount(const QString& amount) {
    bool ok = false;
    const double number = amount.toDouble(&ok);
    return ok && std::isfinite(number) ? TSqlValue(number) : TSqlValue::TInvalid{};
}

TSqlValue SqlEnciphered(const QString& text) {
    const QString stored = Txango::Encipher(text);
    if (stored.isEmpty() && !text.isEmpty())
        return TSqlValue::TInvalid{};
    return stored;
}

const TSqlValue& TRow::At(int column) const {
    static const TSqlValue kNull;
    return column >= 0 && column < ColumnCount() ? cells_[static_cast<size_t>(column)] : kNull;
}

QString TRow::Deciphered(int column) const {
    return Txango::Decipher(Text(column));
}

} // namespace norvel
