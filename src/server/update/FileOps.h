#pragma once

#include <QStringList>

#include "platform/Files.h"

namespace norvel {

/// The file operations that installing data is made of, each telling whether it worked. Tests replace them to make
/// any one of them fail.
class TFileOps {
public:
    virtual ~TFileOps() = default;

    /// Replaces `to` atomically by a copy of `from`.
    virtual bool Copy(const QString& from, const QString& to);
    /// Renames, replacing `to`.
    virtual bool Move(const QString& from, const QString& to);
    /// Removing a file that is not there works.
    virtual bool Remove(const QString& path);
    virtual bool MakeFolder(const QString& path);
    /// Replaces the file atomically by the lines.
    virtual bool WriteLines(const QString& path, const QStringList& lines);

    /// The file and the cause of the last operation that the system refused; kept until the next refusal.
    std::optional<TWriteFailure> LastFailure;

protected:
    /// Keeps the failure of `written` and passes on whether it worked.
    bool Note(const TWriteResult& written);
};

} // namespace norvel
