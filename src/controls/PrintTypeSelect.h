#pragma once

#include "foundation/tables/PrintTemplates.h"

#include <QDialog>

#include <optional>

class QButtonGroup;

namespace norvel {

class TSettingsStore;

/// Asks for the paper and the text size of a timetable. The A4 text size is remembered in the settings.
class TfrmPrintTypeSelect : public QDialog {
    Q_OBJECT

public:
    TfrmPrintTypeSelect(TTimetableKind kind, TSettingsStore& settings, QWidget* parent = nullptr);

    /// Nothing unless the dialog was accepted.
    std::optional<TPrintType> PrintTypeChoice() const { return choice_; }

private:
    QWidget* CreateSizeGroup();
    void ChooseA4();
    void Choose(TPrintType type);

    TSettingsStore& settings_;
    QButtonGroup* sizes_;
    std::optional<TPrintType> choice_;
};

/// Shows that dialog modally; nothing when the user cancels.
std::optional<TPrintType> AskPrintType(TTimetableKind kind, TSettingsStore& settings, QWidget* parent = nullptr);

} // namespace norvel
