#pragma once

#include <QPushButton>

namespace norvel {

/// A new control with its object name. A push button is not pressed by Enter in its dialog.
template <class TControl, class... TArguments>
TControl* NewControl(const QString& name, TArguments&&... arguments) {
    auto* control = new TControl(std::forward<TArguments>(arguments)...);
    control->setObjectName(name);
    if constexpr (std::is_base_of_v<QPushButton, TControl>)
        control->setAutoDefault(false);
    return control;
}

} // namespace norvel
