#pragma once

#include <QString>
#include <variant>
#include <vector>

namespace norvel {

/// A statement parameter or a cell of a result: NULL, a whole number, an amount or a text.
class TSqlValue {
public:
    /// Stands for input that has no SQL form; a statement that is given one fails.
    struct TInvalid {};
    using TData = std::variant<std::monostate, qint64, double, QString, TInvalid>;

    TSqlValue() = default;
    TSqlValue(int value) : data_(qint64{value}) {}
    TSqlValue(qint64 value) : data_(value) {}
    TSqlValue(double value) : data_(value) {}
    TSqlValue(QString value) : data_(std::move(value)) {}
    TSqlValue(const char* value) : data_(QString::fromUtf8(value)) {}
    TSqlValue(TInvalid value) : data_(value) {}

    const TData& Data() const { return data_; }
    bool IsNull() const { return std::holds_alternative<std::monostate>(data_); }

    /// NULL reads as "" and 0; a whole amount reads without decimals.
    QString Text() const;
    qint64 Int() const;
    double Real() const;

private:
    TData data_;
};

using TSqlValues = std::vector<TSqlValue>;

/// A code given as text; invalid unless it is a whole number.
TSqlValue SqlCode(const QString& code);
/// As SqlCode, but an empty text is NULL.
TSqlValue SqlCodeOrNull(const QString& code);
/// An amount of money given as text; invalid unless it is a number.
TSqlValue SqlAmount(const QString& amount);
/// The form in which an enciphered column stores the text; invalid when it is too long for that.
TSqlValue SqlEnciphered(const QString& text);

/// One result row, read by column position. A column that is not there reads as NULL.
class TRow {
public:
    TRow() = default;
    explicit TRow(TSqlValues cells) : cells_(std::move(cells)) {}

    /// False for the row that stands for "nothing found".
    bool Exists() const { return !cells_.empty(); }
    int ColumnCount() const { return static_cast<int>(cells_.size()); }
    const TSqlValue& At(int column) const;

    bool IsNull(int column) const { return At(column).IsNull(); }
    QString Text(int column) const { return At(column).Text(); }
    int Int(int column) const { return static_cast<int>(At(column).Int()); }
    double Real(int column) const { return At(column).Real(); }
    /// The cell as a whole number in decimal text: "0" for NULL.
    QString Number(int column) const { return QString::number(At(column).Int()); }
    QString Deciphered(int column) const;

private:
    TSqlValues cells_;
};

using TRows = std::vector<TRow>;

} // namespace norvel
