#pragma once

#include <QListView>
#include <optional>

#include "stations/queries/Choice.h"

namespace norvel {

class TCandidateModel;

/// The list of candidates that floats under an input. It lies over the input's window rather than in a
/// window of its own and never takes the focus, so the input method goes on working while it is shown.
class TCandidateList : public QListView {
    Q_OBJECT

public:
    explicit TCandidateList(QWidget* input);

    const TChoices& Candidates() const;
    /// Replaces the candidates and selects the first. Landmarks get their icon.
    void SetCandidates(TChoices candidates);
    /// Keeps only the candidates that are also among `matching`, the selected one staying selected while it is
    /// kept; a list left with none is dismissed.
    void KeepOnly(const TChoices& matching);
    std::optional<TChoice> Selected() const;
    /// Moves the selection for Up, Down, Page Up, Page Down, Home and End; false for any other key.
    bool MoveSelection(int key);

    /// Shows the list under its input; a list without candidates stays hidden.
    void Open();
    /// Hides and empties it. A click elsewhere, or the input being hidden or disabled, does this too.
    void Dismiss();
    /// Dismisses every candidate list of the window.
    static void DismissAll(QWidget* window);

signals:
    void CandidateClicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Place();
    void Select(int row);

    QWidget* input_;
    TCandidateModel* model_;
};

} // namespace norvel
