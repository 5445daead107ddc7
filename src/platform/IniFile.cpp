#include "platform/IniFile.h"

#include "platform/Codec.h"

#include <QFileInfo>

#include <cerrno>

namespace norvel {
namespace {

bool SameName(const std::optional<QString>& found, const QString& wanted) {
    return found && found->compare(wanted, Qt::CaseInsensitive) == 0;
}

std::optional<QString> SectionOf(const QByteArray& line, TByteOrderMark mark) {
    const QByteArray text = line.trimmed();
    if (!text.startsWith('['))
        return std::nullopt;
    // Decoded first: "]" is also a trail byte.
    const QString name = DecodeText(text.mid(1), mark).section(']', 0, 0);
    return DecodeText(EncodeText(name, mark).trimmed(), mark);
}

std::optional<QString> KeyOf(const QByteArray& line, TByteOrderMark mark) {
    const qsizetype equals = line.indexOf('=');
    if (equals < 0)
        return std::nullopt;
    const QByteArray key = line.left(equals).trimmed();
    if (key.isEmpty() || key.startsWith(';'))
        return std::nullopt;
    return DecodeText(key, mark);
}

QByteArray Unquote(const QByteArray& value) {
    const bool quoted = value.size() >= 2 && (value.front() == '"' || value.front() == '\'');
    return quoted && value.back() == value.front() ? value.mid(1, value.size() - 2) : value;
}

QByteArray OneLine(QByteArray text) {
    return text.replace('\r', ' ').replace('\n', ' ');
}

} // namespace

TIniDocument::TIniDocument(const QByteArray& bytes) {
    auto [text, mark] = SplitByteOrderMark(bytes);
    lines_ = SplitLines(text);
    mark_ = mark;
}

std::optional<TIniDocument::TRange> TIniDocument::FindSection(const QString& section) const {
    for (qsizetype heading = 0; heading < lines_.size(); ++heading) {
        if (!SameName(SectionOf(lines_[heading], mark_), section))
            continue;
        qsizetype end = heading + 1;
        while (end < lines_.size() && !SectionOf(lines_[end], mark_))
            ++end;
        return TRange{heading, end};
    }
    return std::nullopt;
}

std::optional<qsizetype> TIniDocument::FindKey(const QString& section, const QString& key) const {
    if (const auto range = FindSection(section)) {
        for (qsizetype at = range->Heading + 1; at < range->End; ++at) {
            if (SameName(KeyOf(lines_[at], mark_), key))
                return at;
        }
    }
    return std::nullopt;
}

QStringList TIniDocument::Sections() const {
    QStringList sections;
    for (const QByteArray& line : lines_) {
        if (const auto section = SectionOf(line, mark_))
            sections.append(*section);
    }
    return sections;
}

QStringList TIniDocument::Keys(const QString& section) const {
    QStringList keys;
    if (const auto range = FindSection(section)) {
        for (qsizetype at = range->Heading + 1; at < range->End; ++at) {
            if (const auto key = KeyOf(lines_[at], mark_))
                keys.append(*key);
        }
    }
    return keys;
}

std::optional<QByteArray> TIniDocument::Bytes(const QString& section, const QString& key) const {
    const auto at = FindKey(section, key);
    if (!at)
        return std::nullopt;
    const QByteArray& line = lines_[*at];
    return Unquote(line.mid(line.indexOf('=') + 1).trimmed());
}

QString TIniDocument::Value(const QString& section, const QString& key, const QString& fallback) const {
    const auto bytes = Bytes(section, key);
    return bytes ? DecodeText(*bytes, mark_) : fallback;
}

void TIniDocument::SetBytes(const QString& section, const QString& key, const QByteArray& value) {
    const QByteArray line = OneLine(EncodeText(key, mark_) + '=' + value);
    if (const auto at = FindKey(section, key)) {
        lines_[*at] = line;
    } else if (const auto range = FindSection(section)) {
        qsizetype end = range->End;
        while (lines_[end - 1].trimmed().isEmpty())
            --end;
        lines_.insert(end, line);
    } else {
        lines_ << OneLine('[' + EncodeText(section, mark_) + ']') << line;
    }
}

void TIniDocument::SetValue(const QString& section, const QString& key, const QString& value) {
    SetBytes(section, key, EncodeText(value, mark_));
}

void TIniDocument::RemoveKey(const QString& section, const QString& key) {
    while (const auto at = FindKey(section, key))
        lines_.removeAt(*at);
}

void TIniDocument::RemoveSection(const QString& section) {
    while (const auto range = FindSection(section))
        lines_.remove(range->Heading, range->End - range->Heading);
}

QByteArray TIniDocument::ToBytes() const {
    return WithByteOrderMark(lines_.isEmpty() ? QByteArray() : lines_.join("\r\n") + "\r\n", mark_);
}

TIniFile::TIniFile(QString path, TFileAccess access) : path_(std::move(path)), access_(access) {}

TIniDocument TIniFile::Load() const {
    return TIniDocument(ReadFileBytes(path_).value_or(QByteArray()));
}

TWriteResult TIniFile::Update(const std::function<void(TIniDocument&)>& change) const {
    // The folder is locked because the file itself is replaced.
    const QString folder = QFileInfo(path_).absolutePath();
    if (!QFileInfo(folder).isDir())
        return TWriteFailure{path_, ENOENT};
    const TFileLock lock(folder, TFileLock::TWait::Yes);
    if (!lock.IsHeld())
        return TWriteResult::FromErrno(path_);
    const auto before = ReadFileBytes(path_);
    if (!before && QFileInfo::exists(path_))
        return TWriteFailure{path_, QFileInfo(path_).isDir() ? EISDIR : EACCES};
    TIniDocument document(before.value_or(QByteArray()));
    change(document);
    return WriteFileBytes(path_, document.ToBytes(), access_);
}

QString TIniFile::ReadString(const QString& section, const QString& key, const QString& fallback) const {
    return Load().Value(section, key, fallback);
}

TWriteResult TIniFile::WriteString(const QString& section, const QString& key, const QString& value) const {
    return Update([&](TIniDocument& document) { document.SetValue(section, key, value); });
}

} // namespace norvel
