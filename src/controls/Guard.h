#pragma once

#include <exception>
#include <utility>

#include "controls/MessageDialog.h"
#include "platform/Error.h"

namespace norvel {

/// Runs the body of an event handler. A TError, or any other failure, is shown by ShowServerError (so a cancel shows
/// nothing) and never reaches the event loop. True when the body ran to its end.
template <typename TBody>
bool RunGuarded(TBody&& body) {
    QString failure;
    try {
        std::forward<TBody>(body)();
        return true;
    } catch (const std::exception& error) {
        failure = QString::fromUtf8(error.what());
    }
    ShowServerError(failure);
    return false;
}

/// A slot without arguments that does the same: connect(button, &QAbstractButton::clicked, this, Guarded([this] { …
/// })).
template <typename TBody>
auto Guarded(TBody body) {
    return [body = std::move(body)] { RunGuarded(body); };
}

} // namespace norvel
