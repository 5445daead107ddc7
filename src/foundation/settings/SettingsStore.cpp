#include "foundation/settings/SettingsStore.h"

namespace norvel {

TSettingsStore::TSettingsStore(TFolders folders, QObject* parent)
    : TSettingsStore(folders, ReadSettings(folders), parent) {}

TSettingsStore::TSettingsStore(TFolders folders, TSettings settings, QObject* parent)
    : QObject(parent), folders_(std::move(folders)), settings_(std::move(settings)) {}

void TSettingsStore::Set(const TSettings& settings) {
    if (settings == settings_)
        return;
    const TSettings before = std::exchange(settings_, settings);
    emit Changed(settings_, before);
}

void TSettingsStore::Update(const std::function<void(TSettings&)>& change) {
    TSettings changed = settings_;
    change(changed);
    Set(changed);
}

TWriteResult TSettingsStore::Save(TSaveScope scope) const {
    return SaveSettings(folders_, settings_, scope);
}

TWriteResult TSettingsStore::Apply(const TSettings& settings) {
    TWriteResult saved = SaveSettings(folders_, settings, TSaveScope::Options);
    if (saved)
        Set(settings);
    return saved;
}

} // namespace norvel
