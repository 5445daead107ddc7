#pragma once

#include <QWidget>

class QAbstractButton;
class QBoxLayout;
class QLabel;
class QRadioButton;

namespace norvel {

class TCommandSet;
struct TRoute;

/// The head of the result screen: a route's time, fare and changes, the commuter-pass switch and the mobile link.
class TRouteSummaryStrip : public QWidget {
    Q_OBJECT

public:
    explicit TRouteSummaryStrip(TCommandSet& commands, QWidget* parent = nullptr);

    /// Throws TError for a route that lacks a value.
    void ShowRouteSummaryLabels(const TRoute& route, bool passMode);
    void Clear();
    void ShowPassMode(bool passMode);

    /// While set, the link's place says that the route's address is being fetched.
    void SetFetchingUrl(bool fetching);

signals:
    void PassModeChosen(bool passMode);
    /// The user asks which commuter-pass section is registered.
    void PassSectionCheckRequested();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    /// A number with its unit; both are hidden while there is no number.
    struct TFigure {
        QLabel* Value = nullptr;
        QLabel* Unit = nullptr;

        void Show(const QString& value) const;
    };

    QLayout* NewFigures();
    QLayout* NewPassSwitch();
    QLayout* NewLinkRow(TCommandSet& commands);

    QBoxLayout* top_;
    TFigure hours_;
    TFigure minutes_;
    TFigure fare_;
    TFigure transfers_;
    QRadioButton* passOn_ = nullptr;
    QRadioButton* passOff_ = nullptr;
    QLabel* urlLabel_ = nullptr;
    QAbstractButton* mailLink_ = nullptr;
};

} // namespace norvel
