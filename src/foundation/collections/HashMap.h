#pragma once

#include <QHash>
#include <QString>

#include <initializer_list>
#include <optional>
#include <utility>
#include <vector>

namespace norvel {

/// One entry of a THashString.
struct TEntryString {
    QString Key;
    QString Value;

    bool operator==(const TEntryString&) const = default;
};

/// Text-to-text dictionary that keeps its keys in the order of first insertion, which is the order on the wire.
class THashString {
public:
    THashString() = default;
    THashString(std::initializer_list<TEntryString> entries);

    /// The value of the key; empty when the key is absent.
    QString Get(const QString& key) const;
    /// Replaces the value in place, or appends the key. An empty key always appends.
    void Put(const QString& key, const QString& value);
    bool ContainsKey(const QString& key) const { return positions_.contains(key); }
    int GetCount() const { return static_cast<int>(entries_.size()); }
    /// The key at a position; empty outside the table.
    QString GetKeyAt(int index) const;
    /// "key=value" pairs joined by "&", without the search history's bookkeeping keys. Nothing is escaped.
    QString ToQueryString() const;

    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }
    bool operator==(const THashString& other) const { return entries_ == other.entries_; }

private:
    std::vector<TEntryString> entries_;
    QHash<QString, int> positions_;
};

/// Reads from a table that may be missing, such as the head of a reply.
QString HashStringGet(const std::optional<THashString>& table, const QString& key);
inline QString HashStringGet(const THashString& table, const QString& key) {
    return table.Get(key);
}

/// One entry of a THashMap.
template <class T>
struct TEntry {
    QString Key;
    T Object;
};

/// Small text-to-object dictionary in insertion order; it owns its objects.
template <class T>
class THashMap {
public:
    /// The object of the key, or null. The pointer lasts until the next HashMapPut.
    friend const T* HashMapFind(const THashMap& map, const QString& key) {
        for (const TEntry<T>& entry : map.entries_) {
            if (entry.Key == key)
                return &entry.Object;
        }
        return nullptr;
    }

    /// Replaces the object in place, or appends the key. An empty key always appends.
    friend void HashMapPut(THashMap& map, QString key, T object) {
        if (!key.isEmpty()) {
            for (TEntry<T>& entry : map.entries_) {
                if (entry.Key == key) {
                    entry.Object = std::move(object);
                    return;
                }
            }
        }
        map.entries_.push_back({std::move(key), std::move(object)});
    }

    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }

private:
    std::vector<TEntry<T>> entries_;
};

} // namespace norvel
