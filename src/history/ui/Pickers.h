#pragma once

#include <QDateTimeEdit>

namespace norvel {

/// A date field with a calendar, from 2002 on.
QDateEdit* NewDatePicker(const char* name);

/// A field for a stored time "hhmm" whose minutes carry into the hour when they are stepped.
class TTimePicker : public QTimeEdit {
public:
    explicit TTimePicker(const char* name);

    void SetStoredTime(const QString& time);
    /// An untouched time keeps its form, which may be empty or have an hour from 24 on.
    QString StoredTime() const;

    void stepBy(int steps) override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QString loadedText_;
    QTime loadedTime_;
};

} // namespace norvel
