#pragma once

#include "platform/Folders.h"
#include "stations/queries/StationRegistry.h"

#include <QDialog>

#include <array>

class QCheckBox;
class QPushButton;
class QTableWidget;

namespace norvel {

class TClock;
class TStationData;
class TStationEdit;

/// The dialog "一括指定パレットの編集": the stations of one set, and its protect flag.
class TStationPalletForm : public QDialog {
    Q_OBJECT

public:
    TStationPalletForm(TStationData& data, const TClock& clock, QWidget* parent = nullptr);

    /// The landmarks offered for board and leave are those valid at the date ("yyyymmdd"); empty offers all.
    void SetDate(const QString& date) { date_ = date; }

    /// Empty, for a new set.
    void OpenNew();
    /// For a set as a list shows it.
    void OpenSet(const TStationSetRow& row);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    static constexpr int kInputCount = 2 + kSetViaCount;

    void Save();
    /// The code of an end, station or landmark; empty when the text names neither.
    QString EndCode(int input) const;
    bool Refuse(const QString& message, int input);
    void FocusNext(int input);

    TStationData& data_;
    const TClock& clock_;
    std::array<TStationEdit*, kInputCount> inputs_{};
    QCheckBox* protect_;
    QPushButton* ok_;
    QString date_;
    std::optional<TStationSet> old_;
};

/// The list "一括指定" of the saved station sets, from which one is chosen for the route search.
class TStationForm : public QDialog {
    Q_OBJECT

public:
    /// The list keeps its size in the settings of `folders`.
    TStationForm(TStationData& data, const TClock& clock, const TFolders& folders, QWidget* parent = nullptr);

    /// The date ("yyyymmdd") of the search, for the landmarks that are valid then.
    void SetDate(const QString& date);
    /// Refills the list.
    void LoadSets();

    /// The set chosen with "選択".
    const std::optional<TStationSetRow>& Chosen() const { return chosen_; }

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    void Choose();
    void OpenEditor(bool forSelected);
    void UpdateEnabled();

    TStationData& data_;
    const TFolders folders_;
    QString date_;
    QTableWidget* grid_;
    QPushButton* add_;
    QPushButton* edit_;
    QPushButton* choose_;
    TStationPalletForm* editor_;
    std::vector<TStationSetRow> sets_;
    std::optional<TStationSetRow> chosen_;
};

} // namespace norvel
