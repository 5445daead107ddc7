#pragma once

#include <QDialog>

namespace norvel {

/// "バージョン情報".
class TfrmVersion : public QDialog {
    Q_OBJECT

public:
    /// `programDate` may be empty.
    TfrmVersion(const QString& programDate, QWidget* parent);
};

} // namespace norvel
