#pragma once

#include "stations/StationData.h"
#include "tickboard/BoardStations.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;

namespace norvel {

class TStationEdit;

/// The form "表示駅設定": the user's list of boards, where entries are composed from a station, one of its lines and
/// one of their directions, marked as the home board, deleted, or chosen to be shown.
class TBookmarkForm : public QDialog {
    Q_OBJECT

public:
    TBookmarkForm(TStationData& data, QWidget* parent = nullptr);

    /// Fills the inputs with the shown board and selects its entry. False when the board's line or direction is not
    /// among those of its station.
    bool PrepareForCurrentBoard(const TBoardKey& board);

    /// The entry that "設定" chose; nothing after "キャンセル".
    const std::optional<TBoardEntry>& Chosen() const { return chosen_; }

    /// Fills the line list for the station name and moves the focus on.
    void ChangeFocus();
    /// Puts a station and one of its lines into the inputs, as the line palette picks them.
    void TakeStationAndLine(const QString& stationCode, const QString& lineCode);

private:
    /// Selects the entry of the board when it is given.
    void LoadBookmarkList(const TBoardKey* shown = nullptr);
    void bmLineNameChange();
    void bmDistrictChange();
    void AddBitBtnClick();
    void DeleteBitBtnClick();
    void HomeBitBtnClick();
    void SetBitBtnClick();
    void BookmarkListBoxClick();
    void spdbtnStationlistClick();
    void TakeRegisteredStation();
    void bbtTSearchStationClick();
    bool ValidateStationName();
    const TBoardEntry* SelectedEntry() const;

    TStationData& data_;
    TStationEdit* bmStationName_;
    QPushButton* spdbtnStationlist_;
    QPushButton* bbtTSearchStation_;
    QComboBox* bmLineName_;
    QComboBox* bmDistrict_;
    QPushButton* AddBitBtn_;
    QPushButton* HomeBitBtn_;
    QPushButton* DeleteBitBtn_;
    QListWidget* BookmarkListBox_;
    QPushButton* SetBitBtn_;
    QListWidget* lbxStationlist_;

    QString stationCode_;
    QString entryStationKey_;
    QString entryDirectionCode_;
    QString lastStationName_;
    std::vector<TBoardEntry> entries_;
    std::optional<TBoardEntry> chosen_;
};

} // namespace norvel
