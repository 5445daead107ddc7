#pragma once

#include "platform/Folders.h"
#include "stations/queries/HistoryRecords.h"

#include <QStringList>

namespace norvel {

/// A stack of texts of bounded depth: a push on a full stack drops the oldest.
class TStringStack {
public:
    explicit TStringStack(int capacity) : capacity_(std::max(capacity, 1)) {}

    int Count() const { return static_cast<int>(slots_.size()); }
    void Push(const QString& text);
    /// Empty when the stack is.
    QString Pop();
    QString Peek() const { return slots_.isEmpty() ? QString() : slots_.last(); }
    /// Removes the lowest equal entry.
    bool Remove(const QString& text);
    void Clear() { slots_.clear(); }

private:
    int capacity_;
    QStringList slots_; ///< the bottom first
};

/// Back and forward through texts: the top of the back stack is the current one, the forward stack holds those
/// stepped back over.
class TPrevNextCtrl {
public:
    TPrevNextCtrl(int backDepth, int forwardDepth) : back_(backDepth), forward_(forwardDepth) {}

    QString GetCurrent() const { return back_.Peek(); }
    /// Becomes the current entry; the forward stack is emptied.
    void Push(const QString& entry);
    int GetNextCount() const { return forward_.Count(); }
    int GetPrevCount() const { return std::max(back_.Count() - 1, 0); }
    bool GoNext();
    bool GoPrev();
    /// From the forward stack or, when it is not there, from the back stack.
    void Remove(const QString& entry);
    void Clear();

private:
    TStringStack back_;
    TStringStack forward_;
};

/// The form in which the navigators hold a search: "\"yyyymmdd\",\"hhnnss\"".
QString NavigationEntry(const THistoryKey& key);

enum class TStepDirection { Back, Forward };

/// The searches that one page has recorded since the start, for its back and forward buttons. An entry whose reply
/// copies are gone is stepped over.
class TNorvelPNCtrl : public TPrevNextCtrl {
public:
    static constexpr int kDepth = 100;

    TNorvelPNCtrl(const TDatabase& database, const TFolders& folders);

    void Push(const THistoryKey& key) { TPrevNextCtrl::Push(NavigationEntry(key)); }
    void Remove(const THistoryKey& key) { TPrevNextCtrl::Remove(NavigationEntry(key)); }

    /// The record of an entry; nothing when the entry is malformed or names no record. Throws TDatabaseError.
    std::optional<THistoryRecord> LoadEntry(const QString& entry) const;

    /// Steps until an entry whose copies are all there and returns its record, to be shown; nothing when the stack
    /// runs out, or when the entry found cannot be shown. Throws TDatabaseError.
    std::optional<THistoryRecord> Step(TStepDirection direction);

private:
    bool CopyExists(const QString& name) const;

    TDatabase database_;
    TFolders folders_;
};

} // namespace norvel
