#pragma once

#include "mainwindow/route/search/RouteQuery.h"

#include <QWidget>

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QDateEdit;
class QLayout;
class QTimeEdit;

namespace norvel {

class TSearchButton;
class TStationEdit;
struct TMainContext;

/// The transfer page's inputs in the left column. The kind of time and the via check box mirror the settings.
class TRouteInputPanel : public QWidget {
    Q_OBJECT

public:
    explicit TRouteInputPanel(TMainContext& context, QWidget* parent = nullptr);

    /// Fill in, and take over, the query's places, date and time. A place is shown by its code if that is known and
    /// else by its name; an invalid date or time leaves its input alone.
    void ReadInto(TRouteQuery& query) const;
    void Apply(const TRouteQuery& query);
    void SetDateTime(const QDateTime& time);

    /// Puts a station or landmark into an input, or the current one, and moves on as after Enter.
    void TakeStation(const QString& code, std::optional<TRouteField> field = {});

    /// The station input that had the focus last.
    TRouteField CurrentField() const { return current_; }
    void FocusField(TRouteField field);

    /// Strips stray blanks and closes the gaps between the vias.
    void TidyStations();
    void ForgetFreeNames() { freeNames_ = {}; }
    bool HasBothEnds() const;

    /// Whether the search button is on: the inputs have changed since the last result.
    bool SearchDue() const { return searchDue_; }
    void SetSearchDue(bool due);

    /// An input or a condition has changed; with both ends filled in, that makes a search due.
    void InputChanged();

    /// Follows the busy state. While the request is the page's own, the search button reads "中断".
    void SetBusy(bool busy, bool cancellable);
    TSearchButton& SearchButton() const { return *search_; }

signals:
    /// SearchDue, HasBothEnds or the kind of time may have changed.
    void StateChanged();
    void CurrentFieldChanged(norvel::TRouteField field);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    static constexpr int kFieldCount = 2 + kMaxVias;

    // RouteInputLayout.cpp
    void CreateControls();
    void CreateStationInputs();
    void ArrangeControls();
    QLayout* NewViaRows();

    void ConnectControls();
    TStationEdit& Edit(TRouteField field) const { return *edits_[static_cast<int>(field)]; }
    TRoutePlace Place(TRouteField field) const;
    void SetPlace(TRouteField field, const TRoutePlace& place);
    std::vector<TRoutePlace> FilledVias() const;
    void SetVias(const std::vector<TRoutePlace>& vias);
    void SetCurrentField(TRouteField field);
    void FinishStationInput(TRouteField field);
    void FocusSearchButtonOr(TRouteField fallback);
    void Swap();
    void Clear();
    void FollowSettings();
    void UpdateEnabled();

    TMainContext& context_;
    std::array<TStationEdit*, kFieldCount> edits_{};
    std::array<bool, kFieldCount> freeNames_{};
    QAbstractButton* swap_ = nullptr;
    QAbstractButton* clear_ = nullptr;
    QAbstractButton* now_ = nullptr;
    QDateEdit* date_ = nullptr;
    QTimeEdit* time_ = nullptr;
    QButtonGroup* timeKinds_ = nullptr;
    TSearchButton* search_ = nullptr;
    QCheckBox* absoluteTransfer_ = nullptr;
    TRouteField current_ = TRouteField::Board;
    bool searchDue_ = false;
    bool busy_ = false;
    bool cancellable_ = false;
};

} // namespace norvel
