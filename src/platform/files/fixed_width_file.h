#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <streambuf>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files/buffered_writer.h"
#include "platform/files/exchange_text.h"
#include "platform/store/value.h"

namespace quorvane::platform {

enum class FieldAlign { Left, Right };

/// What the writer does with a number (or date, or logical) wider than its field: refuse
/// the line, or fill the field with asterisks as xBase str() does.
enum class NumberOverflow { Error, Asterisks };

/// Whether widths and columns count characters or bytes of the file's encoding (the same
/// for Windows-1252; different for UTF-8 text beyond ASCII).
enum class WidthUnit { Characters, Bytes };

/// One field of a fixed-width record.
struct FixedWidthField {
    std::string name;
    int width = 0;
    /// First column, counted from 1; 0 places the field right after the one before it.
    int start = 0;
    FieldAlign align = FieldAlign::Left;
    char pad = ' ';
    /// Numbers: decimals written, rounded half away from zero; -1 the value's own.
    int decimals = -1;
    /// Numbers: the decimal point is left out ("12.34" with 2 decimals is "1234").
    bool impliedDecimal = false;
    /// Numbers: right-aligned and filled with zeros after the sign ("-0001234").
    bool zeroPad = false;
    NumberOverflow overflow = NumberOverflow::Error;
};

/// The layout of the records of a fixed-width text file.
struct FixedWidthLayout {
    std::vector<FixedWidthField> fields;
    /// Written after every record; the reader takes "\r\n", "\n" and "\r" alike.
    std::string lineEnd = "\r\n";
    /// Records are padded with blanks to this width; 0: they end with their last field.
    int recordWidth = 0;
    TextEncoding encoding = TextEncoding::Utf8;
    WidthUnit unit = WidthUnit::Characters;
    /// Text forms of dates and logicals; text values are trimmed as these say, then cut.
    ValueTextOptions values;
    /// Reader: a line may stop before its last fields end; what is missing reads empty.
    bool allowShortLastFields = false;
    /// Reader: text other than blanks after the record's end is ignored rather than an error.
    bool allowLongLines = false;
    /// Reader: a line longer than this is an error.
    size_t maxLineBytes = 1024 * 1024;

    /// Checks the fields (names, widths, no overlaps) and fills in every start column;
    /// false with `error` when the layout cannot be used.
    [[nodiscard]] bool resolve(std::string& error);
    /// The width of a record: the end of its last field, or recordWidth when larger.
    int width() const;
    /// Position of a field by name (case-insensitive), or -1.
    int fieldIndex(std::string_view name) const;
};

/// Writes a fixed-width text file under a temporary name; commit() puts it in place.
class FixedWidthWriter {
public:
    FixedWidthWriter(std::filesystem::path file, FixedWidthLayout layout);
    ~FixedWidthWriter();
    FixedWidthWriter(const FixedWidthWriter&) = delete;
    FixedWidthWriter& operator=(const FixedWidthWriter&) = delete;

    /// Checks the layout and creates the temporary file; false with error().
    [[nodiscard]] bool open();
    /// One record, values in layout order (missing trailing values are written blank).
    /// Text is cut to its field's width; a number that does not fit is an error naming the
    /// file, line and field, or asterisks, as the field says. Nothing of a refused record is
    /// written and the writer can go on with the next one.
    [[nodiscard]] bool writeRecord(const std::vector<Value>& values);
    /// Writes out, flushes and renames onto the file; false with error() on failure.
    [[nodiscard]] bool commit(bool privateFile = false);

    const std::string& error() const { return m_error; }
    int64_t recordsWritten() const { return m_records; }

    /// The text of one field exactly `field.width` wide (before encoding); false with
    /// `error` (the reason only) when a value does not fit and the field asks for an error.
    [[nodiscard]] static bool formatField(const FixedWidthField& field, const Value& value,
                                          const FixedWidthLayout& layout, std::string& out,
                                          std::string& error);

private:
    bool fail(std::string message);

    std::filesystem::path m_file;
    FixedWidthLayout m_layout;
    BufferedWriter m_out;
    std::unique_ptr<TextCodec> m_codec;
    std::string m_error;
    int64_t m_records = 0;
};

/// One record of a fixed-width file, its fields cut out by the layout (UTF-8).
class FixedWidthRecord {
public:
    FixedWidthRecord() = default;

    size_t size() const { return m_fields.size(); }
    /// A field exactly as it stands in the line, padding included; empty past the line.
    const std::string& raw(size_t index) const;
    /// A field without its padding (the pad characters on the side the field is aligned
    /// away from, and blanks at both ends); empty for an unknown name.
    std::string text(std::string_view name) const;
    std::string text(size_t index) const;
    /// A number field read with its decimals (implied decimals placed); blank reads 0;
    /// nullopt for text that is not a number (asterisks among them) or an unknown name.
    std::optional<Decimal> number(std::string_view name) const;
    std::optional<Decimal> number(size_t index) const;
    bool hasField(std::string_view name) const;
    /// The line of the file holding this record (counted from 1).
    int64_t lineNumber() const { return m_line; }

private:
    friend class FixedWidthReader;
    std::vector<std::string> m_fields;
    std::shared_ptr<const FixedWidthLayout> m_layout;
    int64_t m_line = 0;
};

/// Reads a fixed-width text file record by record. A malformed line (short, too long, bad
/// text) is an error naming the file and line; it is never returned, and the reader stops.
class FixedWidthReader {
public:
    enum class Result { Record, End, Error };

    FixedWidthReader(std::filesystem::path file, FixedWidthLayout layout);
    /// Reads text already in memory; `name` stands for the file in error texts.
    static FixedWidthReader fromBytes(std::string bytes, std::string name, FixedWidthLayout layout);
    ~FixedWidthReader();
    FixedWidthReader(FixedWidthReader&&) noexcept;
    FixedWidthReader& operator=(FixedWidthReader&&) noexcept;

    /// Checks the layout and opens the file; false with error().
    [[nodiscard]] bool open();
    /// The next record; empty lines are passed over. Error with error() set.
    [[nodiscard]] Result next(FixedWidthRecord& record);

    const std::string& error() const { return m_error; }

    /// Every record of a file; false with `error` (and no records) when any line is malformed.
    [[nodiscard]] static bool readAll(const std::filesystem::path& file,
                                      const FixedWidthLayout& layout,
                                      std::vector<FixedWidthRecord>& records, std::string& error);
    /// As readAll, but throws std::runtime_error with the error text.
    static std::vector<FixedWidthRecord> readAllOrThrow(const std::filesystem::path& file,
                                                        const FixedWidthLayout& layout);

private:
    FixedWidthReader() = default;
    bool fail(int64_t line, const std::string& what);
    enum class LineRead { Line, End, Error };
    LineRead readLine(std::string& line);

    std::filesystem::path m_file;
    std::string m_name;
    std::shared_ptr<FixedWidthLayout> m_layout;
    std::unique_ptr<std::streambuf> m_in;
    std::unique_ptr<TextCodec> m_codec;
    std::string m_memory;
    std::string m_error;
    int64_t m_line = 0;
    bool m_fromMemory = false;
    bool m_opened = false;
    bool m_failed = false;
    bool m_ended = false;
};

}  // namespace quorvane::platform
