#pragma once

#include "stations/StationData.h"

#include <QDialog>

class QListWidget;
class QPushButton;
class QRadioButton;

namespace norvel {

class TAreaImage;

/// The palette "駅検索パレット": a board station picked from a map of the areas, a prefecture, one of its lines and
/// one of the line's stations.
class TLinePalletForm : public QDialog {
    Q_OBJECT

public:
    TLinePalletForm(const TStationData& data, QWidget* parent = nullptr);

    struct TChosen {
        QString StationCode;
        QString LineCode;
    };
    /// What "設定" took.
    const std::optional<TChosen>& Chosen() const { return chosen_; }

    /// As a click on the map at that point of the map's own pixels.
    void AreaImageMouseDown(QPoint point);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void PrfcListLoad(int area, int prefecture);
    void PrefectureListBoxClick();
    void LineListBoxClick();
    void RegistSBtnClick();
    /// A master table could not be read: the palette closes after the message.
    void Fail(const QString& message);

    const TStationData& data_;
    TAreaImage* AreaImage_;
    QListWidget* PrefectureListBox_;
    QListWidget* LineListBox_;
    QListWidget* StationListBox_;
    QRadioButton* LineRadioButton_;
    QRadioButton* SyllabaryRadioButton_;
    QPushButton* RegistSBtn_;
    std::optional<TChosen> chosen_;
};

} // namespace norvel
