#pragma once

#include <QWidget>

namespace norvel {

class TCommandSet;
class TImageBtn;

/// The row of things to do with a route result. Each button follows its command.
class TResultButtonBar : public QWidget {
public:
    explicit TResultButtonBar(TCommandSet& commands, QWidget* parent = nullptr);

    /// Its pictures and hint tell whether the departure alarm is set.
    TImageBtn& AlarmButton() const { return *alarm_; }

private:
    TImageBtn* alarm_ = nullptr;
};

} // namespace norvel
