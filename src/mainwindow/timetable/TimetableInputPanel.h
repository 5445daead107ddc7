#pragma once

#include "stations/queries/Choice.h"

#include <QWidget>

class QListWidget;
class QPushButton;

namespace norvel {

class TLineStatusMemo;
class TStationEdit;
struct TMainContext;

/// The left column of the timetable page: a station, its lines, the search button and the line's service status.
class TTimetableInputPanel : public QWidget {
    Q_OBJECT

public:
    explicit TTimetableInputPanel(TMainContext& context);

    TStationEdit& StationEdit() const { return *station_; }
    QPushButton& SearchButton() const { return *search_; }
    TLineStatusMemo& LineStatus() const { return *lineStatus_; }

    /// Puts a station in and lists its lines.
    void SetStation(const QString& code);

    /// For a timetable that the shipped tables no longer know.
    void SetUnlistedStation(const QString& name, const TChoice& line);

    /// An unknown code leaves the selection as it is.
    void SelectLine(const QString& code);

    /// Empty when no line is selected.
    TChoice SelectedLine() const;

    /// The code of the station that the text names; throws the user's message when there is none.
    QString ValidateSearchInput();

    /// A search makes sense from a change of the inputs until a timetable has been shown for them.
    bool CanSearch() const { return canSearch_; }
    void SetCanSearch(bool canSearch);

    /// Enter in the line list moves on to the search button. False when the list does not have the focus.
    bool AcceptLine();

signals:
    /// The station's text or the line has changed, so directions and days no longer belong to them.
    void InputsEdited();

    /// The station's lines have been listed.
    void StationEntered(const QString& code, bool hasLines);
    void CanSearchChanged();

private:
    void FinishStationInput(bool moveFocus);
    void LoadLinesOfChangedText();
    void UpdateEnabled();

    TMainContext& context_;
    TStationEdit* station_;
    QListWidget* lines_;
    QPushButton* search_;
    TLineStatusMemo* lineStatus_;
    QString lastStationText_;
    bool canSearch_ = false;
};

} // namespace norvel
