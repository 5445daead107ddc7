#pragma once

#include "platform/Files.h"

#include <functional>

namespace norvel {

/// The contents of an INI file. Sections and keys ignore letter case; order, comments and unknown lines are kept.
/// Texts are stored in code page 932, or in UTF-8 in a file that begins with the UTF-8 byte order mark, which some
/// editors add; the mark is kept apart and written back as it was found. Values lose surrounding blanks and one pair
/// of quotes when read.
class TIniDocument {
public:
    TIniDocument() = default;
    explicit TIniDocument(const QByteArray& bytes);

    QStringList Sections() const;
    QStringList Keys(const QString& section) const;
    /// The value as the file holds it, in the file's encoding.
    std::optional<QByteArray> Bytes(const QString& section, const QString& key) const;
    QString Value(const QString& section, const QString& key, const QString& fallback = {}) const;

    /// Line breaks in the value become blanks, so that it can add no key.
    void SetBytes(const QString& section, const QString& key, const QByteArray& value);
    void SetValue(const QString& section, const QString& key, const QString& value);
    void RemoveKey(const QString& section, const QString& key);
    void RemoveSection(const QString& section);

    QByteArray ToBytes() const;

private:
    /// The heading's line and the line after the section's last.
    struct TRange {
        qsizetype Heading;
        qsizetype End;
    };

    std::optional<TRange> FindSection(const QString& section) const;
    std::optional<qsizetype> FindKey(const QString& section, const QString& key) const;

    QByteArrayList lines_;
    TByteOrderMark mark_ = TByteOrderMark::Without;
};

/// An INI file that several programs share: read afresh at each access, changed under a lock, replaced atomically.
class TIniFile {
public:
    explicit TIniFile(QString path, TFileAccess access = TFileAccess::Default);

    const QString& Path() const { return path_; }

    /// Empty when the file is missing or unreadable.
    TIniDocument Load() const;

    /// Applies several changes at once. Fails when the file cannot be read or replaced.
    TWriteResult Update(const std::function<void(TIniDocument&)>& change) const;

    QString ReadString(const QString& section, const QString& key, const QString& fallback = {}) const;
    TWriteResult WriteString(const QString& section, const QString& key, const QString& value) const;

private:
    QString path_;
    TFileAccess access_;
};

} // namespace norvel
