#pragma once

#include <QAbstractButton>

namespace norvel {

/// The wide picture button of the stop list.
class TResearchButton : public QAbstractButton {
    Q_OBJECT

public:
    enum class TMode {
        Search,
        Unavailable, ///< the selected train cannot be chosen
        Cancel,      ///< other trains are being fetched
    };

    explicit TResearchButton(QWidget* parent = nullptr);

    void SetMode(TMode mode);
    /// Whether the timetable is of buses, which the caption and hint then name.
    void SetBus(bool bus);
    TMode Mode() const { return mode_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TMode mode_ = TMode::Search;
    bool bus_ = false;
};

} // namespace norvel
