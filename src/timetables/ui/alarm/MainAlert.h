#pragma once

#include "timetables/alarm/AlarmMedia.h"

#include <QDialog>

class QLabel;

namespace norvel {

class TMedia;
class TMediaPanel;

/// The pop-up "アラーム" of the route finder and of the ticker: the train's two lines over a picture or a video.
/// OK, Enter, Esc and a click on the picture close it.
class TNorvelMainAlert : public QDialog {
    Q_OBJECT

public:
    explicit TNorvelMainAlert(TMedia& media, QWidget* parent = nullptr);

    /// Starts the sound and shows the pop-up, modally but without waiting; `finished` tells when it has closed.
    /// It also appears when sound or picture fail.
    void ShowAlert(const QStringList& trainInfo, const TAlarmChoice& choice);

protected:
    void hideEvent(QHideEvent* event) override;

private:
    void FitToContent();

    TMedia& media_;
    QLabel* lbxInfo_;
    TMediaPanel* pnlAlertDisp_;
};

} // namespace norvel
