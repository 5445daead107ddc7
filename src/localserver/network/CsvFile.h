#pragma once

#include <QByteArray>
#include <QDate>
#include <QFile>
#include <QString>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace norvel::localserver {

/// One file of a feed, read row by row: UTF-8, comma-separated, with a row of column names.
/// Whatever is wrong with it is thrown as a TError that names the file and the line.
class TCsvFile {
public:
    enum class TPresence { Required, Optional };
    /// A stretch of whole rows, which a reader of its own can read while others read the rest of the file.
    struct TPiece {
        size_t Begin = 0;
        size_t End = 0;
        int Line = 0;  ///< of its first row
        int Lines = 0; ///< the line ends within it, which no row can outnumber by more than one
    };

    TCsvFile(const QString& folder, const QString& name, TPresence presence);
    /// Reads one piece of `file` with its columns. It is valid as long as `file`, and gives back the pages that lie
    /// wholly within the piece once it has read them.
    TCsvFile(const TCsvFile& file, const TPiece& piece);
    TCsvFile(const TCsvFile&) = delete;
    TCsvFile& operator=(const TCsvFile&) = delete;
    ~TCsvFile();

    bool Exists() const { return exists_; }
    /// Moves to the next row that is not blank; false at the end. A row that is not UTF-8, or has more fields than
    /// columns, is thrown, and the next call moves on past it.
    bool Next();
    /// Like Next, passing over the rows that Next throws alone, which a first reading of the file told.
    bool NextWhole();
    /// Whether what Next last threw was a fault of its row alone, which costs that row.
    bool SpoiltRow() const { return spoilt_; }
    /// Whether a quote was left open, so that where the rows after it begin cannot be known.
    bool Broken() const { return broken_; }
    int Line() const { return line_; }
    /// The line ends after the current row, which the rows that follow outnumber by one at most.
    int LinesLeft() const { return LinesAfter(position_); }
    /// Cuts the rows after the current one into pieces of about `bytes` each.
    std::vector<TPiece> Pieces(size_t bytes) const;

    /// The field of the current row; empty when the file has no such column. Valid as long as the file, though one
    /// of a row read long ago may then show the quotes of the file again.
    std::string_view Field(std::string_view column) const;
    std::string_view Required(std::string_view column) const;
    QString Text(std::string_view column) const;
    double Real(std::string_view column, double least, double most) const;
    int Integer(std::string_view column, int least, int most) const;
    std::optional<int> OptionalInteger(std::string_view column, int least, int most) const;
    /// "h:mm:ss" or "h:mm" as seconds; the hours may pass 24, up to 72.
    static std::optional<int> SecondsOf(std::string_view text);
    /// A whole number, or nothing for a field that is not one.
    static std::optional<int> IntegerOf(std::string_view text);
    /// A number, or nothing for a field that is not one.
    static std::optional<double> RealOf(std::string_view text);
    std::optional<int> OptionalSeconds(std::string_view column) const;
    int Seconds(std::string_view column) const;
    QDate Date(std::string_view column) const;

    /// "stop_times.txt:12: " and the reason.
    QString Describe(int line, const QString& reason) const;
    /// The column and its field in the current row, and the reason: `stop_id "X9" is unknown`.
    QString DescribeField(std::string_view column, const QString& reason) const;

    [[noreturn]] void Fail(const QString& reason) const;
    [[noreturn]] void FailField(std::string_view column, const QString& reason) const;
    [[noreturn]] void FailAt(int line, const QString& reason) const;

private:
    bool ReadUtf16(QFile& file);
    void CheckText();
    void Release(size_t end);
    /// Gives back the pages that lie wholly between the two.
    void GiveBack(size_t begin, size_t end) const;
    /// The line ends from `from` to the end of the file.
    int LinesAfter(size_t from) const;
    void ReadRow();
    std::string_view ReadQuotedField();
    std::string_view ReadPlainField();
    /// The first start of a row at `target` or after it, reading rows from `from`, where one begins. Only a file
    /// with quotes has to be read row by row for that.
    size_t RowStartFrom(size_t from, size_t target, bool quoted) const;

    QString name_;
    bool exists_ = false;
    char* bytes_ = nullptr; ///< the file, mapped privately: a quoted field is undone in place
    size_t size_ = 0;       ///< of a piece, where it ends
    bool mapped_ = false;   ///< false in the reader of a piece, which shares the mapping
    size_t released_ = 0;   ///< the bytes before this have been given back to the system
    size_t position_ = 0;
    int line_ = 0;
    int nextLine_ = 1;
    bool pagesOfFile_ = true; ///< whether the bytes are the file's own pages, which can be given back
    bool quoted_ = false;     ///< whether there is a quote anywhere
    bool spoilt_ = false;
    /// The lines that are not UTF-8, from where they begin to where they end, shared with the readers of pieces.
    std::shared_ptr<const std::vector<std::pair<size_t, size_t>>> garbled_;
    bool broken_ = false;
    std::vector<TPiece> stretches_; ///< of the check of the text, which counts their lines
    std::vector<std::string> header_;
    std::vector<std::string_view> columns_;
    std::vector<std::string_view> fields_;
    std::vector<char> converted_; ///< the text of a file in UTF-16, as UTF-8
};

} // namespace norvel::localserver
