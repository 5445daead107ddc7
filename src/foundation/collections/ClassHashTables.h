#pragma once

#include <QString>
#include <QStringList>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace norvel {

/// Rotate-and-xor hash over the key's CP932 bytes.
std::uint32_t Hash(const QString& key);

/// Hash table with a fixed number of chains. Unlike QHash, the order of its keys is the same in every run;
/// the line map lays out its area buttons in that order.
template <class T>
class TObjHashTable {
public:
    explicit TObjHashTable(int bucketCount = 64) : buckets_(std::max(bucketCount, 1)) {}

    int BucketIndex(const QString& key) const { return static_cast<int>(Hash(key) % buckets_.size()); }

    /// Puts an item at the head of its chain without looking for the key.
    void AddNew(const QString& key, T value) { buckets_[BucketIndex(key)].push_back({key, std::move(value)}); }

    /// Sets the value of an existing key; false when the key is absent.
    bool Replace(const QString& key, T value) { return Swap(key, value); }

    /// Exchanges the value of an existing key with the given one; false when the key is absent.
    bool Swap(const QString& key, T& value) {
        T* stored = GetObject(key);
        if (stored)
            std::swap(*stored, value);
        return stored != nullptr;
    }

    /// Stores the value and hands back the one it replaced.
    std::optional<T> Put(const QString& key, T value) {
        if (Swap(key, value))
            return value;
        AddNew(key, std::move(value));
        return std::nullopt;
    }

    /// The stored value, or null. The pointer lasts until the table next changes.
    const T* GetObject(const QString& key) const {
        const TChain& chain = buckets_[BucketIndex(key)];
        const auto found =
            std::find_if(chain.rbegin(), chain.rend(), [&](const TItem& item) { return item.Key == key; });
        return found == chain.rend() ? nullptr : &found->Value;
    }
    T* GetObject(const QString& key) { return const_cast<T*>(std::as_const(*this).GetObject(key)); }

    /// The stored value; the empty text or 0 when the key is absent.
    T GetValue(const QString& key) const {
        const T* value = GetObject(key);
        return value ? *value : T();
    }

    bool HasKey(const QString& key) const { return GetObject(key) != nullptr; }

    /// All keys, bucket by bucket, the newest of each chain first.
    QStringList GetKeys() const {
        QStringList keys;
        for (const TChain& chain : buckets_) {
            for (auto item = chain.rbegin(); item != chain.rend(); ++item)
                keys << item->Key;
        }
        return keys;
    }

    void Clear() {
        for (TChain& chain : buckets_)
            chain.clear();
    }

private:
    struct TItem {
        QString Key;
        T Value;
    };
    /// The head of a chain is the last element.
    using TChain = std::vector<TItem>;

    std::vector<TChain> buckets_;
};

using TStrHashTable = TObjHashTable<QString>;
using TIntHashTable = TObjHashTable<int>;

} // namespace norvel
