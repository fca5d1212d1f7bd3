#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/files/code_page.h"
#include "platform/store/date.h"
#include "platform/store/schema.h"
#include "platform/store/value.h"

namespace quorvane::platform {

/// A DBF file (or its memo file) that cannot be read or written. The message names the
/// file and, when the fault lies in a record, the record number.
class DbfError : public std::runtime_error {
public:
    /// `recordNumber` is 1-based; 0 for a fault in the header or the field list.
    DbfError(const std::filesystem::path& file, uint32_t recordNumber, const std::string& what);

    const std::filesystem::path& file() const { return m_file; }
    uint32_t recordNumber() const { return m_recordNumber; }

private:
    std::filesystem::path m_file;
    uint32_t m_recordNumber;
};

/// The header of a DBF file as stored.
struct DbfHeader {
    uint8_t version = 0;
    Date lastUpdate;  // empty when the stored date is not a real day
    uint32_t recordCount = 0;
    uint16_t headerLength = 0;
    uint16_t recordLength = 0;  // deleted flag included
    uint8_t tableFlags = 0;
    uint8_t languageByte = 0;  // the code page mark
};

/// Which kind of memo file a table's memo fields point into.
enum class DbfMemoKind { None, FoxPro, DBase3, DBase4 };

/// Reads a DBF table in record order: dBase III/IV and FoxPro/Visual FoxPro files, with
/// the .FPT or .DBT memo file beside them. Field types C N F D L M I Y T B, W G P (memo
/// bytes), V and Q. Text comes back as UTF-8 without trailing blanks; numbers are exact
/// (N and F are parsed as text, never through binary floating point); each field's value
/// has the kind of its FieldDef::kind(). A record is decoded whole or not at all.
class DbfReader {
public:
    /// Opens the table (and its memo file when it has memo fields); throws DbfError when
    /// either is missing, cut short or malformed. The code page comes from the header's
    /// language byte (0 means Windows-1252) unless `codePage` overrides it.
    explicit DbfReader(const std::filesystem::path& file,
                       std::optional<CodePage> codePage = std::nullopt);
    /// As the constructor, but returns null with `error` set instead of throwing.
    static std::unique_ptr<DbfReader> open(const std::filesystem::path& file, std::string& error,
                                           std::optional<CodePage> codePage = std::nullopt);
    ~DbfReader();
    DbfReader(const DbfReader&) = delete;
    DbfReader& operator=(const DbfReader&) = delete;

    const std::filesystem::path& file() const;
    const DbfHeader& header() const;
    CodePage codePage() const;
    DbfMemoKind memoKind() const;
    /// The memo file read; empty when the table has no memo fields.
    const std::filesystem::path& memoFile() const;
    /// The fields as stored: upper-case names, type letters (picture fields read as 'G'),
    /// widths and decimals; hidden system fields (_NullFlags) are left out.
    const std::vector<FieldDef>& fields() const;
    /// Case-insensitive, trailing blanks ignored; -1 when the table has no such field.
    int fieldIndex(std::string_view name) const;
    bool hasField(std::string_view name) const { return fieldIndex(name) >= 0; }

    /// Reads the next record; false after the last one. Throws DbfError for a record that
    /// cannot be decoded (a bad number or date, a memo block outside the memo file); that
    /// record is then skipped and the previous record's values stay current.
    bool next();
    /// As next(), but returns false with `error` set instead of throwing; `error` is
    /// empty when false means the end of the table.
    [[nodiscard]] bool next(std::string& error);
    /// Back to before the first record.
    void rewind();

    /// 1-based number of the current record; 0 before the first.
    uint32_t recordNumber() const;
    bool deleted() const;
    /// The current record's values in field order.
    const std::vector<Value>& values() const;
    const Value& value(size_t index) const;
    /// The field's value; a field the table lacks reads as empty text.
    Value value(std::string_view fieldName) const;
    /// The field's value converted to `kind` as xBase appends by name (text that is not a
    /// number or date gives the kind's empty value); a field the table lacks reads as the
    /// empty value of `kind`.
    Value value(std::string_view fieldName, ValueKind kind) const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

/// The two DBF forms written. FoxPro: version 0x30 (Visual FoxPro), a .FPT memo file when
/// there are memo fields, types C N F D L M I Y T B. DBase3: version 0x03, no memo file,
/// types C N D L.
enum class DbfFormat { FoxPro, DBase3 };

/// Writes a DBF table (and its memo file) under temporary names; commit() puts both in
/// place, so a peer never reads half a file. Text is written in Windows-1252 (code page
/// mark 0x03), characters it lacks as '?'. Values too wide are cut as xBase stores them:
/// text to the field's width, numbers that do not fit as asterisks, never into the next
/// field. Without commit() nothing is left behind and an existing file stays as it was.
class DbfWriter {
public:
    /// Fields as declared: C, N and F keep their widths and decimals; D, L, M, I, Y, T
    /// and B take the format's fixed widths (Y four decimals). Throws DbfError for a field
    /// list the format cannot hold (a bad or repeated name, a type the format lacks, M in
    /// dBase III, widths out of range) and std::runtime_error when the folder cannot be
    /// written. `lastUpdate` goes into the header.
    DbfWriter(const std::filesystem::path& file, std::vector<FieldDef> fields, DbfFormat format,
              Date lastUpdate);
    /// As the constructor, but returns null with `error` set instead of throwing.
    static std::unique_ptr<DbfWriter> create(const std::filesystem::path& file,
                                             std::vector<FieldDef> fields, DbfFormat format,
                                             Date lastUpdate, std::string& error);
    ~DbfWriter();
    DbfWriter(const DbfWriter&) = delete;
    DbfWriter& operator=(const DbfWriter&) = delete;

    const std::filesystem::path& file() const;
    /// The memo file written beside the table; empty when there are no memo fields.
    const std::filesystem::path& memoFile() const;
    /// The fields as written (upper-case names, fixed widths applied).
    const std::vector<FieldDef>& fields() const;
    uint32_t recordCount() const;

    /// Appends one record, values in field order (one per field). A value is converted to
    /// its field's kind; throws DbfError naming the record and field when it cannot be
    /// (text that is not a number, an integer beyond the I range), and the record is then
    /// not written.
    void append(std::span<const Value> values, bool deleted = false);
    /// As append(), but returns false with `error` set instead of throwing.
    [[nodiscard]] bool append(std::span<const Value> values, std::string& error,
                              bool deleted = false);

    /// Completes the header and the end-of-file mark and renames the memo file and then
    /// the table into place. Throws std::runtime_error when a write or rename fails.
    void commit();
    /// As commit(), but returns false with `error` set instead of throwing.
    [[nodiscard]] bool commit(std::string& error);
    /// As commit(), but keeps the complete files under their pending names
    /// (AtomicFile::prepare) for the caller to publish after its own commit: (pending, final)
    /// pairs, the memo file first, as they are to be renamed. Owner-only when `privateFile`.
    /// A memo file an older table of the name left behind is the caller's to remove. Throws
    /// std::runtime_error when a write fails.
    std::vector<std::pair<std::filesystem::path, std::filesystem::path>> prepare(
        bool privateFile = false);

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace quorvane::platform
