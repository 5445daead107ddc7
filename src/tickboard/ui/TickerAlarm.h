#pragma once

#include "timetables/ui/alarm/AlarmSettingForm.h"

#include <QPlainTextEdit>

namespace norvel {

/// The ticker's form "アラーム設定": at least one minute, and the ticker itself decides whether the time can be set.
class TTickerAlarmForm : public TAlarmSettingForm {
    Q_OBJECT

public:
    TTickerAlarmForm(const TFolders& folders, TMedia& media, QWidget* parent = nullptr)
        : TAlarmSettingForm(folders, media, 1, parent) {}
};

/// The window "運行情報": the service reports of the shown line, operator by operator.
class TServiceInfoForm : public QDialog {
    Q_OBJECT

public:
    explicit TServiceInfoForm(QWidget* parent = nullptr);
    void SetReport(const QStringList& lines);

private:
    QPlainTextEdit* memo_;
};

} // namespace norvel
