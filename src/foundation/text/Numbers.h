#pragma once

#include <QString>

#include <optional>

namespace norvel {

/// A decimal number: optional leading blanks and sign, then ASCII digits and nothing else.
std::optional<int> ParseInt(const QString& text);
std::optional<qint64> ParseInt64(const QString& text);
/// ParseInt, or `fallback` for a text that is no number.
int ParseIntOr(const QString& text, int fallback);
/// One to eight hexadecimal digits without a prefix.
std::optional<unsigned> ParseHex(const QString& text);
/// Two or four hexadecimal digits after an optional "$"; -1 when empty or a digit is bad, 0 for another length.
int HexCodeToInt(const QString& text);

QString PadLeftWithZeros(const QString& text, int width);
QString PadLeftWithZeros(qint64 value, int width);
/// Upper-case hexadecimal digits, at least `width` of them.
QString FormatHex(unsigned value, int width);
/// The pattern "#,##0": 1230 gives "1,230".
QString FormatMoney(qint64 amount);
/// FormatMoney of a number text; any other text comes back unchanged.
QString FormatMoney(const QString& amount);

/// (value div divisor) * factor.
int ScaleByFraction(int value, int divisor, int factor);

} // namespace norvel
