#pragma once

#include "stations/queries/Choice.h"

#include <QWidget>

class QComboBox;

namespace norvel {

struct TMainContext;

/// The condition lists above the result list. Four of them mirror the settings; the fifth offers transport presets.
class TConditionPanel : public QWidget {
    Q_OBJECT

public:
    explicit TConditionPanel(TMainContext& context, QWidget* parent = nullptr);

    /// The code of the selected airline; empty without any.
    QString Airline() const;
    void FillOptionSearchCombo(const TChoices& presets);

signals:
    /// The user has changed one of the four conditions, which is in the settings already.
    void ConditionChosen();
    void PresetChosen(const QString& transportPreset);

private:
    QComboBox* AddList(const char* name, const QString& caption, const QStringList& items = {});
    void LoadAirlines();
    void FollowSettings();
    void StoreConditions();
    void TakePreset(int index);

    TMainContext& context_;
    QComboBox* priority_;
    QComboBox* air_;
    QComboBox* express_;
    QComboBox* waiting_;
    QComboBox* presets_;
};

} // namespace norvel
