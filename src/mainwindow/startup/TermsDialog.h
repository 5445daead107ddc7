#pragma once

#include "platform/Folders.h"

#include <QDialog>

namespace norvel {

/// The terms of use. Accepting the dialog means agreeing, which is remembered.
class Tf_riyo : public QDialog {
    Q_OBJECT

public:
    /// Whether the terms are still to be agreed to.
    static bool MustShow(const TFolders& folders);

    explicit Tf_riyo(const TFolders& folders);
};

} // namespace norvel
