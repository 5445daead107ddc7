#pragma once

#include <QDialog>

class QPushButton;
class QToolButton;

namespace norvel {

class TGridMV;
class TStationData;
class TfrmLandmark;

/// The dialog "ランドマーク" that lists the landmarks, lets the user put them in order, and opens the editor.
class TLmListForm : public QDialog {
    Q_OBJECT

public:
    TLmListForm(TStationData& data, TfrmLandmark& editor, QWidget* parent = nullptr);

    /// The date ("yyyymmdd") at which landmarks are listed.
    void SetDate(const QString& date);
    /// Opens a help page of the product's site, such as "help-landmark.cgi".
    std::function<void(const QString&)> OpenHelp;

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    void FillGrid();
    void ClearSortMarks();
    void SetRowButtonsEnabled(bool enabled);
    void SaveOrder();
    void Renumber();
    void SwapWithRow(int offset);
    void HeaderClicked(int column);
    void Dragged(int from, int to);
    void OpenEditor(bool forSelected);

    TStationData& data_;
    TfrmLandmark& editor_;
    QString date_;
    TGridMV* grid_;
    QToolButton* up_;
    QToolButton* down_;
    QPushButton* revise_;
    QStringList directions_;
    int sortColumn_ = 0;
    bool orderChanged_ = false;
};

} // namespace norvel
