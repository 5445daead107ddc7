#pragma once

#include "mainwindow/Shell.h"

#include <QWidget>

#include <array>

class QAbstractButton;
class QScrollArea;

namespace norvel {

/// The left column: four title bars, of which one shows its page's inputs below it.
class TSearchAccordion : public QWidget {
    Q_OBJECT

public:
    static constexpr int kSearchMinWidth = 200;

    explicit TSearchAccordion(QWidget* parent = nullptr);

    /// `bottomStrip` may be null. The title bar of a kind without inputs stays disabled.
    void SetInputs(TPageKind kind, QWidget* inputs, QWidget* bottomStrip);
    void OpenSearchPanel(TPageKind kind);
    void SetBusy(bool busy);

signals:
    void TitleClicked(norvel::TPageKind kind);

private:
    struct TPanel {
        QAbstractButton* Title = nullptr;
        QWidget* Body = nullptr;
        QScrollArea* ScrollBox = nullptr;
        QWidget* BottomStrip = nullptr;
    };

    void FitWidestInputs();
    void UpdateEnabled();

    std::array<TPanel, kPageCount> panels_;
    TPageKind open_ = TPageKind::Transfer;
    bool busy_ = false;
};

} // namespace norvel
