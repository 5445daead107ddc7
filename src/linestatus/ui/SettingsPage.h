#pragma once

#include "foundation/settings/SettingsFile.h"
#include "linestatus/StatusPage.h"

#include <QWidget>

#include <chrono>

class QCheckBox;
class QListWidget;
class QSlider;

namespace norvel {

/// The page "運行情報設定": which areas to watch, how often, and how the program behaves.
class TStatusSettingsPage : public QWidget {
    Q_OBJECT
public:
    /// Starts with the shipped areas and the user's settings.
    explicit TStatusSettingsPage(const TFolders& folders);

    TStatusAreas CheckedAreas() const;
    std::chrono::minutes Interval() const;
    bool BalloonsOn() const;
    bool CloseHides() const;
    /// What to write into the settings.
    TSettingValues Values() const;

signals:
    void AreasChanged();
    void IntervalChanged();

private:
    QWidget* MakeAreaGroup();
    QWidget* MakeIntervalGroup();
    void LoadStatusSettings(const TFolders& folders);
    bool IsChecked(size_t area) const;

    TStatusAreas areas_;
    QListWidget* areaList_;
    QSlider* interval_;
    QCheckBox* noBalloon_;
    QCheckBox* closeHides_;
};

} // namespace norvel
