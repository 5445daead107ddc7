#pragma once

#include <QString>

namespace norvel {

/// Gives a new control its object name.
template <class TControl>
TControl* Named(TControl* control, const QString& name) {
    control->setObjectName(name);
    return control;
}

} // namespace norvel
