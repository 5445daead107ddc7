#pragma once

#include "timetables/alarm/AlarmMedia.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace norvel {

class TMedia;
class TMediaPanel;
class TMinutesEdit;

/// The dialog "アラーム設定" of the route finder and of the ticker: minutes, sound and picture. Keep one for the life
/// of the program, because files that the user adds stay in its lists.
class TAlarmSettingForm : public QDialog {
    Q_OBJECT

public:
    /// Fewer minutes than `minMinutes`, 0 or 1, are refused.
    TAlarmSettingForm(const TFolders& folders, TMedia& media, int minMinutes, QWidget* parent = nullptr);

    /// Fills the form before exec(). Without a picture or a sound the first of each list is selected.
    /// Minutes above `maxMinutes` are refused as too late.
    void Prepare(const TAlarmChoice& choice, int maxMinutes);

    TAlarmChoice Choice() const;

protected:
    /// "設定" was pressed with valid inputs. False keeps the form open, with the focus in the minutes.
    virtual bool Commit(const TAlarmChoice& /*choice*/) { return true; }

    void hideEvent(QHideEvent* event) override;

private:
    void LayOut();
    void UpdateSoundControls();
    void BrowseSound();
    void BrowseImage();
    void Audition();
    void Preview();
    void DropImage(const QString& path, const QString& reason);
    bool CheckMinutes();
    void SetClick();

    TMedia& media_;
    int minMinutes_;
    TMinutesEdit* edtMMinutes_;
    QCheckBox* chkMSound_;
    QComboBox* cbxMSound_;
    QPushButton* btnMSoundRef_;
    QPushButton* bbtMAudition_;
    QComboBox* cbxMAnimation_;
    QPushButton* bntMAnimationRef_;
    TMediaPanel* pnlMDisplay_;
    QPushButton* btnSet_;
    QPushButton* btnCancel_;
};

} // namespace norvel
