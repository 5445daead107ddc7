#pragma once

#include <QString>

#include <stdexcept>

namespace norvel {

/// A failure whose message is the text that the user will read.
class TError : public std::runtime_error {
public:
    explicit TError(const QString& message) : std::runtime_error(message.toStdString()) {}

    QString Message() const { return QString::fromUtf8(what()); }
};

} // namespace norvel
