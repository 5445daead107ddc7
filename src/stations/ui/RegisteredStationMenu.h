#pragma once

#include <QString>

#include <optional>

class QLineEdit;
class QToolButton;

namespace norvel {

class TStationData;

/// The "▼" beside a station input of the editors.
QToolButton* NewRegisteredStationButton(const QString& name);

/// Drops the list of registered stations below an input and returns the name of the one chosen; nothing when the
/// user closes the list or there is no registered station.
std::optional<QString> ChooseRegisteredStation(const TStationData& data, QLineEdit& input);

} // namespace norvel
