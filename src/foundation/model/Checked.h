#pragma once

#include <QString>

#include <initializer_list>
#include <optional>
#include <utility>
#include <vector>

// Any element of a reply can be missing or malformed. These containers turn access to
// something that is not there into a TError, so readers of the model can chain freely.

namespace norvel {

[[noreturn]] void ThrowMissingElement();
/// Both tell the user the same: a reply that lacks an element and one whose list is too short look alike to them.
[[noreturn]] void ThrowIndexError(int index);

/// An element that a reply may lack. Test it like a pointer; "*" and "->" throw TError when it is missing.
template <class T>
class TOptional {
public:
    using TValue = T;

    TOptional() = default;
    TOptional(std::nullopt_t) {}
    TOptional(T value) : value_(std::move(value)) {}

    explicit operator bool() const { return value_.has_value(); }

    const T& operator*() const {
        if (!value_)
            ThrowMissingElement();
        return *value_;
    }
    T& operator*() { return const_cast<T&>(*std::as_const(*this)); }
    const T* operator->() const { return &**this; }
    T* operator->() { return &**this; }

    /// The element, or null when it is missing.
    const T* Get() const { return value_ ? &*value_ : nullptr; }
    T* Get() { return value_ ? &*value_ : nullptr; }
    /// The element, made empty first when it is missing.
    T& Ensure() { return value_ ? *value_ : value_.emplace(); }

private:
    std::optional<T> value_;
};

/// The items of a reply's list, in order. An index outside the list throws TError.
template <class T>
class TModelList {
public:
    using TItem = T;

    TModelList() = default;
    TModelList(std::initializer_list<T> items) : items_(items) {}

    /// Appends the item and returns its index.
    int Add(T item) {
        items_.push_back(std::move(item));
        return GetCount() - 1;
    }
    int GetCount() const { return static_cast<int>(items_.size()); }
    bool IsEmpty() const { return items_.empty(); }

    const T& GetItem(int index) const {
        if (index < 0 || index >= GetCount())
            ThrowIndexError(index);
        return items_[index];
    }
    T& GetItem(int index) { return const_cast<T&>(std::as_const(*this).GetItem(index)); }
    const T& operator[](int index) const { return GetItem(index); }
    T& operator[](int index) { return GetItem(index); }
    const T& First() const { return GetItem(0); }
    const T& Last() const { return GetItem(GetCount() - 1); }

    /// The first item whose text field equals the value, or null.
    template <class TOwner>
    const T* FindFirst(QString TOwner::*field, const QString& value) const {
        for (const T& item : items_) {
            if (item.*field == value)
                return &item;
        }
        return nullptr;
    }

    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }
    auto begin() { return items_.begin(); }
    auto end() { return items_.end(); }

private:
    std::vector<T> items_;
};

/// The whole number that a text of the reply spells; throws TError when it is none.
int RequireInt(const QString& text);

/// What a Find... routine found; throws TError when that was nothing.
template <class T>
T& Require(T* found) {
    if (!found)
        ThrowMissingElement();
    return *found;
}

} // namespace norvel
