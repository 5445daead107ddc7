#pragma once

#include <QDialog>

class QCheckBox;
class QPushButton;

namespace norvel {

class TStationData;
class TStationEdit;
class TClock;

/// The dialog "登録駅の編集": adds a registered station, or changes the one it was opened with.
class TStationRegForm : public QDialog {
    Q_OBJECT

public:
    TStationRegForm(TStationData& data, const TClock& clock, QWidget* parent = nullptr);

    /// Empty, for a new entry.
    void OpenNew();
    /// For the entry of this station, with its stored flag.
    void OpenEntry(const QString& stationName);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Save();
    void Refuse(const QString& message);

    TStationData& data_;
    const TClock& clock_;
    TStationEdit* station_;
    QCheckBox* protect_;
    QPushButton* ok_;
    QString openedCode_;
};

} // namespace norvel
