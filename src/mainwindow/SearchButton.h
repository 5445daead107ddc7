#pragma once

#include <QPushButton>

namespace norvel {

/// The main button of a page's inputs: "検索", or "中断" while the page's request runs. Enter presses it.
class TSearchButton : public QPushButton {
public:
    explicit TSearchButton(QWidget* parent = nullptr);

    void SetCancelling(bool cancelling);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool cancelling_ = false;
};

} // namespace norvel
