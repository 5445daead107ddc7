#include "localserver/endpoints/LinkStore.h"

#include "platform/Files.h"

#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace norvel::localserver {
namespace {

constexpr char kDateFormat[] = "yyyyMMdd";
constexpr int kFields = 3;

/// "id TAB yyyymmdd TAB page in Base64", so that no page can break its line.
QByteArray LineOf(const QString& id, QDate expiry, const QString& html) {
    return id.toLatin1() + '\t' + expiry.toString(kDateFormat).toLatin1() + '\t' + html.toUtf8().toBase64() + '\n';
}

bool IsIdentifier(const QByteArray& text) {
    return !text.isEmpty() && std::ranges::all_of(text, [](char c) { return std::isalnum(uchar(c)) != 0; });
}

} // namespace

TLinkStore::TLinkStore(QString file, QDate today) : file_(std::move(file)) {
    if (!file_.isEmpty())
        Load(today);
}

void TLinkStore::Load(QDate today) {
    const std::optional<QByteArray> bytes = ReadFileBytes(file_);
    if (!bytes)
        return;
    QByteArrayList damaged;
    const QByteArrayList lines = SplitLines(*bytes);
    for (const QByteArray& line : lines) {
        const QByteArrayList fields = line.split('\t');
        const QDate expiry =
            fields.size() == kFields ? QDate::fromString(QString::fromLatin1(fields[1]), kDateFormat) : QDate();
        const auto html = QByteArray::fromBase64Encoding(fields.value(2), QByteArray::AbortOnBase64DecodingErrors);
        if (!expiry.isValid() || !IsIdentifier(fields[0]) || !html) {
            damaged << line;
            continue;
        }
        // The file runs from the oldest route to the newest, and the newest are kept.
        if (today <= expiry) {
            links_.push_back({QString::fromLatin1(fields[0]), QString::fromUtf8(*html), expiry});
            if (links_.size() > kCapacity)
                links_.pop_front();
        }
    }
    if (!damaged.isEmpty()) {
        if (const TWriteResult kept = KeepDamagedLines(damaged); !kept) {
            std::fprintf(stderr, "norvel-server: %s\n",
                         qPrintable(kept.Told(file_ + " has lines that cannot be read; they are left in it")));
            // The damaged lines stay in the file until they are kept elsewhere.
            linesInFile_ = size_t(lines.size());
            return;
        }
        std::fprintf(stderr, "norvel-server: %s has lines that cannot be read; they are kept in %s.damaged\n",
                     qPrintable(file_), qPrintable(file_));
    }
    linesInFile_ = size_t(lines.size());
    if (linesInFile_ != links_.size())
        Compact();
}

TWriteResult TLinkStore::KeepDamagedLines(const QByteArrayList& damaged) const {
    // Beside those that an earlier start kept, which a copy that cannot be read would lose.
    const QString keptFile = file_ + ".damaged";
    const std::optional<QByteArray> earlier = ReadFileBytes(keptFile);
    if (!earlier && QFile::exists(keptFile))
        return TWriteFailure{keptFile, ReadError(keptFile)};
    QByteArray kept = earlier.value_or(QByteArray());
    const QByteArrayList keptLines = SplitLines(kept);
    if (!kept.isEmpty() && !kept.endsWith('\n'))
        kept += '\n';
    for (const QByteArray& line : damaged)
        if (!keptLines.contains(line))
            kept += line + '\n';
    return WriteFileBytes(keptFile, kept, TFileAccess::OwnerOnly);
}

void TLinkStore::Compact() {
    QByteArray bytes;
    for (const TLink& link : links_)
        bytes += LineOf(link.Id, link.Expiry, link.Html);
    if (const TWriteResult saved = WriteFileBytes(file_, bytes, TFileAccess::OwnerOnly); !saved) {
        std::fprintf(stderr, "norvel-server: %s\n", qPrintable(saved.Told("the shared routes could not be saved")));
        return;
    }
    linesInFile_ = links_.size();
}

void TLinkStore::Append(const TLink& link) {
    if (linesInFile_ >= 2 * kCapacity)
        return Compact();
    const QByteArray line = LineOf(link.Id, link.Expiry, link.Html);
    const int file = ::open(QFile::encodeName(file_).constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    qsizetype written = 0;
    while (file >= 0 && written < line.size()) {
        const ssize_t now = ::write(file, line.constData() + written, size_t(line.size() - written));
        if (now == 0)
            errno = EIO;
        if (now <= 0 && errno != EINTR)
            break;
        written += std::max<ssize_t>(now, 0);
    }
    TWriteResult saved;
    if (file < 0 || written < line.size() || ::fsync(file) != 0)
        saved = TWriteResult::FromErrno(file_);
    if (file >= 0)
        ::close(file);
    if (!saved) {
        std::fprintf(stderr, "norvel-server: %s\n",
                     qPrintable(saved.Told("a shared route could not be saved; it lasts until the server ends")));
        // A line cut short is read as damaged at the next start; writing the file anew drops it now.
        if (written > 0)
            Compact();
        return;
    }
    ++linesInFile_;
}

QString TLinkStore::Add(const QString& html, QDate expiry, QDate today) {
    const std::scoped_lock lock(mutex_);
    std::erase_if(links_, [&](const TLink& link) { return link.Expiry < today; });
    if (links_.size() == kCapacity)
        links_.pop_front();
    QString id;
    do
        id = QString::number(QRandomGenerator::global()->generate64(), 36);
    while (std::ranges::any_of(links_, [&](const TLink& link) { return link.Id == id; }));
    links_.push_back({id, html, expiry});
    if (!file_.isEmpty())
        Append(links_.back());
    return id;
}

QString TLinkStore::Find(const QString& id, QDate today) const {
    const std::scoped_lock lock(mutex_);
    for (const TLink& link : links_)
        if (link.Id == id && today <= link.Expiry)
            return link.Html;
    return {};
}

} // namespace norvel::localserver
