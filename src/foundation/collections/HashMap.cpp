#include "foundation/collections/HashMap.h"

#include <QStringList>

namespace norvel {
namespace {

/// Parameters that the requests read for themselves; they never reach a server.
bool IsBookkeepingKey(const QString& key) {
    return key == u"history_file_name" || key == u"history_file_name2" || key == u"access_date" ||
           key == u"access_time" || key == u"history_off";
}

} // namespace

THashString::THashString(std::initializer_list<TEntryString> entries) {
    for (const TEntryString& entry : entries)
        Put(entry.Key, entry.Value);
}

QString THashString::Get(const QString& key) const {
    const auto found = positions_.constFind(key);
    return found == positions_.cend() ? QString() : entries_[*found].Value;
}

void THashString::Put(const QString& key, const QString& value) {
    const auto found = positions_.constFind(key);
    if (found == positions_.cend()) {
        positions_.insert(key, GetCount());
    } else if (!key.isEmpty()) {
        entries_[*found].Value = value;
        return;
    }
    entries_.push_back({key, value});
}

QString THashString::GetKeyAt(int index) const {
    return index >= 0 && index < GetCount() ? entries_[index].Key : QString();
}

QString THashString::ToQueryString() const {
    QStringList pairs;
    for (const auto& [key, value] : entries_) {
        if (!IsBookkeepingKey(key))
            pairs << key + '=' + value;
    }
    return pairs.join('&');
}

QString HashStringGet(const std::optional<THashString>& table, const QString& key) {
    return table ? table->Get(key) : QString();
}

} // namespace norvel
