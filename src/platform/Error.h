#pragma once

#include "platform/Files.h"

#include <QString>

#include <optional>
#include <stdexcept>

namespace norvel {

/// A failure whose message is the text that the user will read. A failed save carries its file and cause.
class TError : public std::runtime_error {
public:
    explicit TError(const QString& message, std::optional<TWriteFailure> failure = std::nullopt)
        : std::runtime_error(message.toStdString()), failure_(std::move(failure)) {}

    QString Message() const { return QString::fromUtf8(what()); }
    /// The file and the cause when a save was refused by the disk or a permission.
    const std::optional<TWriteFailure>& Failure() const { return failure_; }
    /// `message` with the file and the cause where they are known.
    QString Told(const QString& message) const { return failure_ ? SaveFailureText(message, *failure_) : message; }

private:
    std::optional<TWriteFailure> failure_;
};

/// `message` with the file and the cause when `error` tells a failed save.
inline QString Told(const std::exception& error, const QString& message) {
    const auto* told = dynamic_cast<const TError*>(&error);
    return told != nullptr ? told->Told(message) : message;
}

/// Throws `message` with the file and the cause when the save failed.
inline void RequireWritten(const TWriteResult& written, const QString& message) {
    if (!written)
        throw TError(written.Told(message), written.Failure());
}

} // namespace norvel
