#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <streambuf>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files/buffered_writer.h"
#include "platform/files/exchange_text.h"
#include "platform/store/value.h"

namespace quorvane::platform {

/// When values are enclosed in quote characters: never, always, only when the value needs
/// it (it holds the separator, a quote, a line break, or blanks a trimming reader would
/// drop), or every text value plus any other value that needs it (the xBase delimited form).
enum class Quoting { None, Always, WhenNeeded, Text };

/// How a quote character inside a quoted value is written: doubled (`""`), or unchanged,
/// for peers whose format has no escaping.
enum class EmbeddedQuotes { Doubled, Verbatim };

/// The rules of one kind of delimited text file, shared by its writer and its reader.
struct DelimitedFormat {
    char separator = ',';
    Quoting quoting = Quoting::WhenNeeded;
    char quote = '"';
    EmbeddedQuotes embeddedQuotes = EmbeddedQuotes::Doubled;
    /// Written after every line; the reader takes "\r\n", "\n" and "\r" alike.
    std::string lineEnd = "\r\n";
    /// The first line holds the column names.
    bool header = false;
    /// Every line ends with one more separator after its last value.
    bool trailingSeparator = false;
    /// Reader: blanks around unquoted values (and around quoted ones) are dropped.
    bool trimUnquoted = false;
    /// Reader: text after a closing quote other than a separator or line end is an error;
    /// when false such a quote is taken as part of the value.
    bool strictQuotes = true;
    /// Reader: empty lines are passed over rather than read as a row of one empty value.
    bool skipBlankLines = true;
    TextEncoding encoding = TextEncoding::Utf8;
    /// Writer: the file starts with the UTF-8 byte order mark (the reader always drops one).
    bool byteOrderMark = false;
    /// Reader: a line (with the line breaks of its quoted values) longer than this is an error.
    size_t maxLineBytes = 1024 * 1024;
    /// Text forms of dates, logicals and text values the writer is given as Values.
    ValueTextOptions values;
    /// Decimals written for numbers, by field position; -1 or past the end: the value's own.
    std::vector<int> decimals;

    /// "ASCII (Comma Delimited)": commas, text values in double quotes with trailing blanks
    /// removed, numbers bare, dates YYYYMMDD, logicals T/F, CR LF, no heading line.
    static DelimitedFormat asciiCommaDelimited();
    /// "CSV": commas, quotes where needed, a heading line, CR LF.
    static DelimitedFormat csv();
    /// "Tab Delimited": tabs, quotes where needed, no heading line, CR LF.
    static DelimitedFormat tabDelimited();
    /// "|" between values, quotes where needed, no heading line, CR LF.
    static DelimitedFormat pipeDelimited();
};

/// Turns a value into the text of field `field` (0-based); replaces the writer's own forms.
using DelimitedValueFormatter = std::function<std::string(const Value& value, size_t field)>;

/// Writes a delimited text file under a temporary name; commit() puts it in place.
class DelimitedWriter {
public:
    DelimitedWriter(std::filesystem::path file, DelimitedFormat format);
    ~DelimitedWriter();
    DelimitedWriter(const DelimitedWriter&) = delete;
    DelimitedWriter& operator=(const DelimitedWriter&) = delete;

    /// Creates the temporary file; false with error() when the folder cannot be written or
    /// the format's encoding is not available.
    [[nodiscard]] bool open();
    void setFormatter(DelimitedValueFormatter formatter) { m_formatter = std::move(formatter); }

    /// The heading line; required first when the format has one. Its names also label
    /// fields in error texts.
    [[nodiscard]] bool writeHeader(const std::vector<std::string>& names);
    /// One line of text values. False with error() naming the file, line and field when a
    /// value cannot be written so a reader gets it back; nothing of that line is written
    /// and the writer can go on with the next one.
    [[nodiscard]] bool writeRow(const std::vector<std::string>& fields);
    /// One line of values in their text forms (the formatter's, else the format's).
    [[nodiscard]] bool writeValues(const std::vector<Value>& values);
    /// Writes out, flushes and renames onto the file; false with error() on failure.
    /// Without commit() the file is left as it was.
    [[nodiscard]] bool commit(bool privateFile = false);
    /// As commit(), but keeps the whole flushed file under its pending name
    /// (AtomicFile::prepare) for the caller to publish after its own commit; empty with
    /// error() on failure.
    [[nodiscard]] std::filesystem::path prepare(bool privateFile = false);

    /// The format's own text for a value in field `field` (for formatters to fall back on).
    std::string defaultText(const Value& value, size_t field) const;

    const std::string& error() const { return m_error; }
    /// Lines written so far (the heading line and the line breaks inside values included).
    int64_t linesWritten() const { return m_line - 1; }
    int64_t rowsWritten() const { return m_rows; }
    const std::filesystem::path& file() const { return m_file; }

private:
    struct Field {
        std::string text;
        bool isText = true;
    };
    bool rowAllowed();
    bool writeLine(const std::vector<Field>& fields);
    bool appendField(std::string& line, const Field& field, size_t index);
    std::string fieldLabel(size_t index) const;
    bool fail(std::string message);

    std::filesystem::path m_file;
    DelimitedFormat m_format;
    DelimitedValueFormatter m_formatter;
    BufferedWriter m_out;
    std::unique_ptr<TextCodec> m_codec;
    std::vector<std::string> m_header;
    std::string m_error;
    int64_t m_line = 1;
    int64_t m_rows = 0;
    bool m_headerWritten = false;
};

/// One line of a delimited file read into its fields (UTF-8).
class DelimitedRecord {
public:
    DelimitedRecord() = default;

    size_t size() const { return m_fields.size(); }
    /// The field at a position; empty past the end of the line.
    const std::string& operator[](size_t index) const;
    /// The field under a heading name (case-insensitive); empty when the file has no such
    /// column or the line stops short of it.
    const std::string& field(std::string_view name) const;
    bool hasColumn(std::string_view name) const;
    const std::vector<std::string>& fields() const { return m_fields; }
    /// The line of the file on which this record starts (counted from 1).
    int64_t lineNumber() const { return m_line; }

private:
    friend class DelimitedReader;
    struct Header;
    std::vector<std::string> m_fields;
    std::shared_ptr<const Header> m_header;
    int64_t m_line = 0;
};

/// Reads a delimited text file line by line. A malformed line is an error naming the file
/// and line; it is never returned in part, and the reader stops there.
class DelimitedReader {
public:
    enum class Result { Record, End, Error };

    DelimitedReader(std::filesystem::path file, DelimitedFormat format);
    /// Reads text already in memory; `name` stands for the file in error texts.
    static DelimitedReader fromBytes(std::string bytes, std::string name, DelimitedFormat format);
    ~DelimitedReader();
    DelimitedReader(DelimitedReader&&) noexcept;
    DelimitedReader& operator=(DelimitedReader&&) noexcept;

    /// Opens the file and reads the heading line when the format has one; false with
    /// error() when the file cannot be read or the heading line is malformed.
    [[nodiscard]] bool open();
    /// The next record; Error with error() set on a malformed line (and from then on).
    [[nodiscard]] Result next(DelimitedRecord& record);

    /// The heading names as read (empty without a heading line).
    const std::vector<std::string>& header() const;
    /// Position of a heading name (case-insensitive), or -1.
    int columnIndex(std::string_view name) const;
    const std::string& error() const { return m_error; }
    const std::string& name() const { return m_name; }

    /// Every record of a file; false with `error` (and no records) when any line is malformed.
    [[nodiscard]] static bool readAll(const std::filesystem::path& file,
                                      const DelimitedFormat& format,
                                      std::vector<DelimitedRecord>& records, std::string& error);
    /// As readAll, but throws std::runtime_error with the error text.
    static std::vector<DelimitedRecord> readAllOrThrow(const std::filesystem::path& file,
                                                       const DelimitedFormat& format);

private:
    DelimitedReader() = default;
    enum class Scan { Record, Blank, End, Error };
    Scan scan(std::vector<std::string>& fields, int64_t& startLine);
    int get();
    int peek();
    bool fail(int64_t line, const std::string& what);

    std::filesystem::path m_file;
    std::string m_name;
    DelimitedFormat m_format;
    std::unique_ptr<std::streambuf> m_in;
    std::unique_ptr<TextCodec> m_codec;
    std::shared_ptr<DelimitedRecord::Header> m_header;
    std::string m_memory;
    std::string m_error;
    int64_t m_line = 1;
    size_t m_lineBytes = 0;
    bool m_fromMemory = false;
    bool m_opened = false;
    bool m_lastQuoted = false;
    bool m_failed = false;
    bool m_ended = false;
};

/// The whole of a file as bytes; false when it cannot be read (a folder among them).
[[nodiscard]] bool readFileBytes(const std::filesystem::path& path, std::string& bytes);

/// The first line (counted from 1; CR LF, CR or LF ends a line) holding an odd number of
/// quote characters, or 0. In a file whose records are one line each, that line opens a
/// value it never closes: naming it beats the reader's running on into the lines below.
[[nodiscard]] int64_t unbalancedQuoteLine(std::string_view bytes);

}  // namespace quorvane::platform
