#include "localserver/network/CsvFile.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>
#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <sys/mman.h>
#include <unistd.h>

#include "localserver/network/Parallel.h"
#include "platform/Error.h"

namespace norvel::localserver {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
// The reference puts no limit on hours. No trip runs three days after its service day begins, and a time beyond that
// is a slip of the publisher's that would make a frequencies row run for ever.
constexpr unsigned kLatestHour = 72;

// The columns without which a required file has no row that could be read.
struct TRequiredColumns {
    std::string_view File;
    std::array<std::string_view, 3> Columns;
};
constexpr TRequiredColumns kRequiredColumns[] = {
    {"agency.txt", {"agency_name"}},
    {"stops.txt", {"stop_id"}},
    {"routes.txt", {"route_id", "route_type"}},
    {"trips.txt", {"route_id", "service_id", "trip_id"}},
    {"stop_times.txt", {"trip_id", "stop_id", "stop_sequence"}},
};
/// Rows this far behind are given back to the system, so that a large file is never wholly in memory.
constexpr size_t kReleaseBytes = size_t(32) << 20;
/// The text is checked in stretches of this size side by side.
constexpr size_t kCheckBytes = size_t(4) << 20;

QString ToText(std::string_view bytes) {
    return QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
}

template <typename TNumber>
std::optional<TNumber> Parse(std::string_view text) {
    TNumber value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

} // namespace

TCsvFile::TCsvFile(const QString& folder, const QString& name, TPresence presence) : name_(name) {
    QFile file(QDir(folder).filePath(name));
    if (!file.exists() && presence == TPresence::Optional)
        return;
    if (!file.open(QIODevice::ReadOnly))
        throw TError(file.fileName() + ": " + file.errorString());
    exists_ = true;
    size_ = size_t(file.size());
    if (!ReadUtf16(file) && size_ > 0) {
        void* mapped = ::mmap(nullptr, size_, PROT_READ | PROT_WRITE, MAP_PRIVATE, file.handle(), 0);
        if (mapped == MAP_FAILED)
            throw TError(file.fileName() + ": cannot be read");
        bytes_ = static_cast<char*>(mapped);
        mapped_ = true;
    }
    CheckText();
    if (std::string_view(bytes_, size_).starts_with(kByteOrderMark))
        position_ = kByteOrderMark.size();
    if (Next()) {
        header_.assign(fields_.begin(), fields_.end());
        columns_.assign(header_.begin(), header_.end());
    }
    if (presence == TPresence::Required && columns_.empty())
        FailAt(1, "the file is empty");
    for (const TRequiredColumns& required : kRequiredColumns) {
        if (presence != TPresence::Required || required.File != name.toStdString())
            continue;
        for (const std::string_view column : required.Columns) {
            if (!column.empty() && std::ranges::find(columns_, column) == columns_.end())
                FailAt(1, QString("there is no column %1").arg(ToText(column)));
        }
    }
}

TCsvFile::TCsvFile(const TCsvFile& file, const TPiece& piece)
    : name_(file.name_), exists_(file.exists_), bytes_(file.bytes_), size_(piece.End), position_(piece.Begin),
      nextLine_(piece.Line), pagesOfFile_(file.pagesOfFile_), garbled_(file.garbled_), columns_(file.columns_) {
    static const size_t kPage = size_t(::sysconf(_SC_PAGESIZE));
    released_ = (piece.Begin + kPage - 1) / kPage * kPage;
}

TCsvFile::~TCsvFile() {
    if (mapped_)
        ::munmap(bytes_, size_);
}

// Some publishers save their files as UTF-16 with a byte order mark; such a file is read as the same text in UTF-8.
bool TCsvFile::ReadUtf16(QFile& file) {
    const QByteArray start = file.peek(2);
    const bool little = start == QByteArray("\xFF\xFE", 2);
    if (!little && start != QByteArray("\xFE\xFF", 2))
        return false;
    const QByteArray bytes = file.readAll();
    QStringDecoder decoder(little ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE);
    const QString text = decoder(bytes);
    if (decoder.hasError())
        FailAt(1, "the text is not UTF-16, though it begins as UTF-16 does");
    const QByteArray utf8 = text.toUtf8();
    converted_.assign(utf8.begin(), utf8.end());
    bytes_ = converted_.data();
    size_ = converted_.size();
    pagesOfFile_ = false;
    return true;
}

std::vector<TCsvFile::TPiece> TCsvFile::Pieces(size_t bytes) const {
    std::vector<TPiece> pieces;
    for (size_t begin = position_; begin < size_;) {
        const size_t end = RowStartFrom(begin, std::min(size_, begin + std::max<size_t>(bytes, 1)), quoted_);
        pieces.push_back({begin, end, 0, 0});
        // Quotes are followed row by row, which reads the whole piece.
        if (quoted_)
            GiveBack(begin, end);
        begin = end;
    }
    // A row's line is one more than the line ends before it, also those within quotes: the lines of the stretches
    // that the check counted, and of what lies between the start of a stretch and that of a piece.
    size_t at = position_;
    int line = nextLine_;
    auto stretch = std::ranges::upper_bound(stretches_, position_, {}, &TPiece::Begin);
    for (TPiece& piece : pieces) {
        for (; stretch != stretches_.end() && stretch->Begin <= piece.Begin; ++stretch) {
            at = stretch->Begin;
            line = stretch->Line;
        }
        line += int(std::count(bytes_ + at, bytes_ + piece.Begin, '\n'));
        at = piece.Begin;
        piece.Line = line;
    }
    for (size_t piece = 0; piece < pieces.size(); ++piece) {
        const int next = piece + 1 < pieces.size() ? pieces[piece + 1].Line : nextLine_ + LinesAfter(position_);
        pieces[piece].Lines = next - pieces[piece].Line;
    }
    return pieces;
}

int TCsvFile::LinesAfter(size_t from) const {
    const auto first = std::ranges::upper_bound(stretches_, from, {}, &TPiece::Begin);
    int lines = int(std::count(bytes_ + from, bytes_ + (first == stretches_.end() ? size_ : first->Begin), '\n'));
    for (auto stretch = first; stretch != stretches_.end(); ++stretch)
        lines += stretch->Lines;
    return lines;
}

// Only a quote that begins a field opens one, and only a quote that is not doubled closes it.
size_t TCsvFile::RowStartFrom(size_t from, size_t target, bool quoted) const {
    if (target >= size_)
        return size_;
    const std::string_view bytes(bytes_, size_);
    if (!quoted) {
        const size_t end = bytes.find('\n', std::max(from, target - 1));
        return end == bytes.npos ? size_ : end + 1;
    }
    size_t at = from;
    while (at < target) {
        for (bool fieldStart = true;;) {
            if (at >= size_)
                return size_;
            if (fieldStart && bytes_[at] == '"') {
                for (++at;; at += 2) {
                    at = bytes.find('"', at);
                    if (at == bytes.npos)
                        return size_;
                    if (at + 1 >= size_ || bytes_[at + 1] != '"')
                        break;
                }
                ++at;
                fieldStart = false;
                continue;
            }
            const char byte = bytes_[at++];
            if (byte == '\n')
                break;
            fieldStart = byte == ',';
        }
    }
    return at;
}

// Pages that hold only bytes before `end` are read again from the file, should they be needed.
void TCsvFile::Release(size_t end) {
    if (!pagesOfFile_)
        return;
    static const size_t kPage = size_t(::sysconf(_SC_PAGESIZE));
    const size_t until = end / kPage * kPage;
    if (until <= released_)
        return;
    ::madvise(bytes_ + released_, until - released_, MADV_DONTNEED);
    released_ = until;
}

// Identifiers are text as much as names are: a row that is not UTF-8 is told as such, not as one of an unknown stop,
// and costs that row. The file is checked in stretches side by side, each ending with a line and given back once
// checked; they also count their lines and look for quotes, which tell where pieces of the file can begin.
void TCsvFile::CheckText() {
    const std::string_view bytes(bytes_, size_);
    for (size_t start = 0; start < size_;) {
        const size_t end = RowStartFrom(start, std::min(size_, start + kCheckBytes), false);
        stretches_.push_back({start, end, 0});
        start = end;
    }
    std::vector<char> valid(stretches_.size()), quoted(stretches_.size());
    ForEachInParallel(stretches_.size(), [&](size_t each) {
        const TPiece& stretch = stretches_[each];
        const std::string_view text = bytes.substr(stretch.Begin, stretch.End - stretch.Begin);
        valid[each] = QByteArrayView(text.data(), qsizetype(text.size())).isValidUtf8();
        quoted[each] = text.find('"') != text.npos;
        stretches_[each].Lines = int(std::ranges::count(text, '\n'));
        GiveBack(stretch.Begin, stretch.End);
    });
    quoted_ = std::ranges::find(quoted, 1) != quoted.end();
    for (int stretch = 0, line = 1; stretch < int(stretches_.size()); line += stretches_[stretch++].Lines)
        stretches_[stretch].Line = line;
    if (std::ranges::find(valid, 0) == valid.end())
        return;
    auto garbled = std::make_shared<std::vector<std::pair<size_t, size_t>>>();
    for (size_t each = 0; each < stretches_.size(); ++each) {
        if (valid[each])
            continue;
        for (size_t start = stretches_[each].Begin; start < stretches_[each].End;) {
            const size_t end = std::min(bytes.find('\n', start), size_);
            if (!QByteArrayView(bytes_ + start, qsizetype(end - start)).isValidUtf8())
                garbled->emplace_back(start, end);
            start = end + 1;
        }
    }
    garbled_ = std::move(garbled);
}

void TCsvFile::GiveBack(size_t begin, size_t end) const {
    if (!pagesOfFile_)
        return;
    static const size_t kPage = size_t(::sysconf(_SC_PAGESIZE));
    const size_t from = (begin + kPage - 1) / kPage * kPage;
    const size_t until = end / kPage * kPage;
    if (from < until)
        ::madvise(bytes_ + from, until - from, MADV_DONTNEED);
}

bool TCsvFile::Next() {
    if (position_ > released_ + 2 * kReleaseBytes)
        Release(position_ - kReleaseBytes);
    while (position_ < size_) {
        const size_t start = position_;
        ReadRow();
        if (fields_.size() == 1 && fields_.front().empty())
            continue;
        spoilt_ = false;
        if (garbled_) {
            const auto line = std::ranges::upper_bound(*garbled_, start, {}, &std::pair<size_t, size_t>::second);
            if (line != garbled_->end() && line->first < position_) {
                spoilt_ = true;
                Fail("the text is not UTF-8");
            }
        }
        // Commas at the end of a row add nothing; a field beyond the columns, which belongs to none, spoils it.
        if (!columns_.empty() && fields_.size() > columns_.size()) {
            if (std::all_of(fields_.begin() + ptrdiff_t(columns_.size()), fields_.end(),
                            [](std::string_view field) { return field.empty(); })) {
                fields_.resize(columns_.size());
            } else {
                spoilt_ = true;
                Fail("more fields than columns");
            }
        }
        return true;
    }
    if (!mapped_ && bytes_ != nullptr)
        Release(size_);
    return false;
}

bool TCsvFile::NextWhole() {
    for (;;) {
        try {
            return Next();
        } catch (const TError&) {
            if (!spoilt_)
                throw;
        }
    }
}

void TCsvFile::ReadRow() {
    fields_.clear();
    line_ = nextLine_++;
    do {
        fields_.push_back(position_ < size_ && bytes_[position_] == '"' ? ReadQuotedField() : ReadPlainField());
    } while (position_ < size_ && bytes_[position_++] == ',');
}

std::string_view TCsvFile::ReadPlainField() {
    const size_t start = position_;
    while (position_ < size_ && bytes_[position_] != ',' && bytes_[position_] != '\n')
        ++position_;
    std::string_view field(bytes_ + start, position_ - start);
    while (field.ends_with('\r') || field.ends_with(' '))
        field.remove_suffix(1);
    while (field.starts_with(' '))
        field.remove_prefix(1);
    return field;
}

// Doubled quotes are undone in place. A field whose quoted text is followed by more, as publishers write a name that
// begins with a quoted word ("C" CROSS RD.JN.), is read as it is written, its quotes kept: the quotes are part of the
// name, and the row costs nothing.
std::string_view TCsvFile::ReadQuotedField() {
    const size_t start = ++position_;
    size_t end = start;
    for (;; ++position_) {
        if (position_ >= size_) {
            broken_ = true;
            Fail("a quote is not closed");
        }
        if (bytes_[position_] == '"' && (++position_ >= size_ || bytes_[position_] != '"'))
            break;
        if (bytes_[position_] == '\n')
            ++nextLine_;
        bytes_[end++] = bytes_[position_];
    }
    const size_t closed = position_;
    const std::string_view rest = ReadPlainField();
    if (rest.empty())
        return {bytes_ + start, end - start};
    const size_t restEnd = size_t(rest.data() + rest.size() - bytes_);
    bytes_[end++] = '"';
    std::memmove(bytes_ + end, bytes_ + closed, restEnd - closed);
    end += restEnd - closed;
    return {bytes_ + start - 1, end - start + 1};
}

std::string_view TCsvFile::Field(std::string_view column) const {
    const size_t index = std::ranges::find(columns_, column) - columns_.begin();
    return index < fields_.size() ? fields_[index] : std::string_view();
}

std::string_view TCsvFile::Required(std::string_view column) const {
    const std::string_view field = Field(column);
    if (field.empty()) {
        // A field that the row has, left empty, is told as such; one that the header or the row lacks is missing.
        const size_t index = std::ranges::find(columns_, column) - columns_.begin();
        Fail(ToText(column) + (index < fields_.size() ? " is empty" : " is missing"));
    }
    return field;
}

QString TCsvFile::Text(std::string_view column) const {
    const std::string_view field = Field(column);
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder(QByteArrayView(field.data(), qsizetype(field.size())));
    if (decoder.hasError())
        Fail(ToText(column) + " is not UTF-8");
    return text;
}

double TCsvFile::Real(std::string_view column, double least, double most) const {
    const std::optional<double> value = Parse<double>(Required(column));
    if (!value || !(*value >= least && *value <= most)) {
        FailField(column, QString("is not a number from %1 to %2").arg(least).arg(most));
    }
    return *value;
}

int TCsvFile::Integer(std::string_view column, int least, int most) const {
    const std::optional<int> value = Parse<int>(Required(column));
    if (!value || *value < least || *value > most) {
        FailField(column, QString("is not a whole number from %1 to %2").arg(least).arg(most));
    }
    return *value;
}

std::optional<int> TCsvFile::OptionalInteger(std::string_view column, int least, int most) const {
    return Field(column).empty() ? std::nullopt : std::optional(Integer(column, least, most));
}

std::optional<int> TCsvFile::OptionalSeconds(std::string_view column) const {
    return Field(column).empty() ? std::nullopt : std::optional(Seconds(column));
}

// "h:mm:ss", and "h:mm" as many publishers write it; the hours may pass 24.
std::optional<int> TCsvFile::SecondsOf(std::string_view text) {
    const size_t colon = text.find(':');
    if (colon == text.npos || colon == 0)
        return std::nullopt;
    const std::string_view rest = text.substr(colon + 1);
    if (rest.size() != 2 && !(rest.size() == 5 && rest[2] == ':'))
        return std::nullopt;
    const auto hour = Parse<unsigned>(text.substr(0, colon));
    const auto minute = Parse<unsigned>(rest.substr(0, 2));
    const auto second = rest.size() == 5 ? Parse<unsigned>(rest.substr(3)) : std::optional<unsigned>(0);
    if (!hour || !minute || !second || *minute >= 60 || *second >= 60 || *hour > kLatestHour ||
        (*hour == kLatestHour && (*minute > 0 || *second > 0)))
        return std::nullopt;
    return int(*hour * 3600 + *minute * 60 + *second);
}

std::optional<int> TCsvFile::IntegerOf(std::string_view text) {
    return Parse<int>(text);
}

std::optional<double> TCsvFile::RealOf(std::string_view text) {
    return Parse<double>(text);
}

int TCsvFile::Seconds(std::string_view column) const {
    if (const std::optional<int> seconds = SecondsOf(Required(column)))
        return *seconds;
    FailField(column, QString("is not a time up to %1:00:00").arg(kLatestHour));
}

// "yyyymmdd", and "yyyy-mm-dd" as some publishers write it.
QDate TCsvFile::Date(std::string_view column) const {
    const QString text = ToText(Required(column));
    const QDate date = QDate::fromString(text, text.size() == 10 ? "yyyy-MM-dd" : "yyyyMMdd");
    if (!date.isValid())
        FailField(column, "is not a date");
    return date;
}

QString TCsvFile::Describe(int line, const QString& reason) const {
    return QString("%1:%2: %3").arg(name_, QString::number(line), reason);
}

QString TCsvFile::DescribeField(std::string_view column, const QString& reason) const {
    return QString("%1 \"%2\" %3").arg(ToText(column), ToText(Field(column)), reason);
}

void TCsvFile::Fail(const QString& reason) const {
    FailAt(line_, reason);
}

void TCsvFile::FailField(std::string_view column, const QString& reason) const {
    Fail(DescribeField(column, reason));
}

void TCsvFile::FailAt(int line, const QString& reason) const {
    throw TError(Describe(line, reason));
}

} // namespace norvel::localserver
