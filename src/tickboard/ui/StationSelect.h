#pragma once

#include "platform/Clock.h"
#include "platform/Folders.h"
#include "stations/StationData.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace norvel {

class TStationEdit;

/// The form "下車駅を指定して検索": a destination station or landmark for a route search from the board's station,
/// which the route finder then runs.
class TfrmTimeTickStationSelectForm : public QDialog {
    Q_OBJECT

public:
    TfrmTimeTickStationSelectForm(const TFolders& folders, TStationData& data, const TClock& clock,
                                  QWidget* parent = nullptr);

    /// `time` is "hhmm", or empty when no train was chosen; `serviceDate` selects the valid landmarks.
    void PrepareForRow(const QString& stationCode, const QString& time, const QString& serviceDate);

private:
    void btnAppKickClick();
    void EnableSearchIfNamed();
    void spdbtnStationlistClick();
    void TakeRegisteredStation();
    bool Refuse(const QString& message);

    TFolders folders_;
    TStationData& data_;
    const TClock& clock_;
    QLabel* lblDHatujikan_;
    QLineEdit* edtStationFrom_;
    TStationEdit* edtStationTo_;
    QPushButton* spdbtnStationlist_;
    QPushButton* btnAppKick_;
    QListWidget* lbxStationlist_;
    QString fromStationCode_;
    QString departureTime_;
    QString serviceDate_;
};

} // namespace norvel
