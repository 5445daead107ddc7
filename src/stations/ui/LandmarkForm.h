#pragma once

#include "platform/Folders.h"
#include "stations/LandmarkInput.h"
#include "stations/LmEntry.h"

#include <QDialog>

#include <array>
#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace norvel {

class TClock;
class TLandmarkMapPane;
class TMinutesEdit;
class TStationData;
class TStationEdit;

/// The dialog "ランドマーク" in which a landmark is added or changed: its name, reading, up to three nearest
/// stations with the way from each, and its position, which a map, the clipboard or the stations can give.
class TfrmLandmark : public QDialog {
    Q_OBJECT

public:
    /// The editor takes `map` over.
    TfrmLandmark(TStationData& data, const TFolders& folders, const TClock& clock, TLandmarkMapPane* map,
                 QWidget* parent = nullptr);
    ~TfrmLandmark() override;

    /// The date ("yyyymmdd") at which landmarks are listed and loaded.
    void SetDate(const QString& date) { date_ = date; }
    /// Opens a help page of the product's site, such as "help-landmark-add.cgi".
    std::function<void(const QString&)> OpenHelp;

    /// Empty, for a new landmark.
    void OpenNew();
    /// Filled from the stored landmark of that name, or from the sample.
    void OpenLandmark(const QString& name);

signals:
    /// A landmark was added or changed.
    void Saved();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    static constexpr int kRows = 3;
    struct TStationRow {
        TStationEdit* Station;
        QToolButton* Registered;
        QComboBox* Means;
        TMinutesEdit* Minutes;
        QLineEdit* Charge;
    };

    // LandmarkFormLayout.cpp
    void CreateControls();
    QWidget* NewStationGroup();
    QWidget* NewPositionGroup();

    void ConnectControls();
    void ClearInputs();
    void SetInputsEnabled(bool enabled);
    void Save();
    bool CheckStationNames();
    bool Refuse(const QString& message, QWidget* field, bool selectAll = true);
    std::optional<TLmEntry> BuildEntry();
    void StationChosen(int row);

    // Position and map
    QStringList LatitudeTexts() const;
    QStringList LongitudeTexts() const;
    TFieldPosition Latitude() const;
    TFieldPosition Longitude() const;
    void SetPositionFields(qint64 latitude, qint64 longitude);
    void CheckPositionField(QLineEdit* field);
    void EstimatePosition();
    void ShowPositionMap();
    void ReadClipboardPosition();
    void TakeClipboardPosition();

    // Checks on single fields
    void CheckMinutes(int row, bool leaving);
    void CheckCharge(int row, bool leaving);
    void CheckReading();
    void Restore(QWidget* field, const QString& message);

    TStationData& data_;
    const TFolders folders_;
    const TClock& clock_;
    TLandmarkMapPane* map_;
    QString date_;
    QString editCode_;   ///< of the landmark being changed; empty for a new one
    QString openedName_; ///< the name it was opened with

    QLineEdit* name_ = nullptr;
    QLineEdit* reading_ = nullptr;
    std::array<TStationRow, kRows> rows_{};
    std::array<QLineEdit*, 4> longitude_{};
    std::array<QLineEdit*, 4> latitude_{};
    QPushButton* clipboard_ = nullptr;
    QPushButton* loadMap_ = nullptr;
    QPushButton* save_ = nullptr;
    QToolButton* help_ = nullptr;
    QLabel* periodCaption_ = nullptr;
    QLabel* period_ = nullptr;

    QHash<QWidget*, QString> previous_; ///< the texts when the form was shown, which a wrong entry gets back
    bool noPosition_ = false;
    bool mapShown_ = false;
    bool mapPosition_ = false;
    bool checking_ = false; ///< a check's message is up; the focus changes that it causes are not checked again
    QString pendingClipboard_;
};

} // namespace norvel
