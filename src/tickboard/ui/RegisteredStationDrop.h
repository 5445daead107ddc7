#pragma once

#include <QString>

class QListWidget;
class QWidget;

namespace norvel {

class TDatabase;
class TStationEdit;

/// The drop-down list of registered stations beside `button`: shown, filled and focused when it is hidden, with the
/// candidates of `edit` closed; hidden when it is shown.
void ToggleRegisteredStationDrop(QListWidget& list, const QWidget& button, TStationEdit& edit,
                                 const TDatabase& database);

/// The registered station's name: the item up to its first blank.
QString NameOfRegisteredItem(const QString& item);

} // namespace norvel
