#pragma once

#include "foundation/settings/Settings.h"

#include <QObject>

#include <functional>

namespace norvel {

/// Owns a program's current settings and tells about changes. User-interface thread only; workers get a copy.
class TSettingsStore : public QObject {
    Q_OBJECT

public:
    /// Starts with what the user's file holds.
    explicit TSettingsStore(TFolders folders, QObject* parent = nullptr);
    TSettingsStore(TFolders folders, TSettings settings, QObject* parent = nullptr);

    const TFolders& Folders() const { return folders_; }
    const TSettings& Get() const { return settings_; }

    /// These two change the values in memory only.
    void Set(const TSettings& settings);
    void Update(const std::function<void(TSettings&)>& change);

    /// Writes the current values to the user's file.
    TWriteResult Save(TSaveScope scope) const;
    /// Writes the options and then makes them current; when the file cannot be written nothing changes.
    TWriteResult Apply(const TSettings& settings);

signals:
    void Changed(const norvel::TSettings& now, const norvel::TSettings& before);

private:
    TFolders folders_;
    TSettings settings_;
};

} // namespace norvel
