/*
 * Writes a DBF table and, when a memo field is declared, the FPT file beside it. The constructor
 * checks the fields and writes headers whose record count and next memo block are still zero. Each
 * append builds one record completely in scratch storage before adding it to the output buffers,
 * which are written out in chunks. Either commit or prepare then finishes the table: the end mark
 * is added, the buffers are emptied and the two header numbers are filled in. After that the
 * writer accepts no more records.
 */
#include "platform/files/dbf_file.h"

#include <filesystem>

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>

#include "platform/files/atomic_file.h"
#include "platform/files/dbf_layout.h"

namespace quorvane::platform {
namespace {

using namespace dbf_layout;

// The types member is a zero-terminated set of type letters that checkFields searches with strchr;
// the two limits bound the number of fields and the width of N and F fields.
struct FormatRules {
    uint8_t version;
    const char* types;
    size_t maxFields;
    int maxNumericWidth;
};

FormatRules rulesOf(DbfFormat format) {
    if (format == DbfFormat::DBase3) {
        return {0x03, "CNDL", 128, 19};
    }
    return {0x30, "CNFDLMIYTB", 255, 20};
}

std::filesystem::path memoPathFor(const std::filesystem::path& file) {
    // The memo file's extension follows the case of the table's: ORDERS.DBF gets ORDERS.FPT and
    // orders.dbf gets orders.fpt. Mixed case or no extension gives the lower-case form.
    std::string ext = file.extension().string();
    bool upperCase = !ext.empty() && upper(ext) == ext;
    std::filesystem::path memo = file;
    memo.replace_extension(upperCase ? ".FPT" : ".fpt");
    return memo;
}

bool isFieldNameChar(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// The text of a number in an N or F field, right-aligned; asterisks when it does not fit.
void appendNumberText(std::string& out, std::string digits, int width, int decimals) {
    // Callers format at most Decimal::kPlaces decimals, so the remaining places of a wider field
    // are filled with zeros here. With kPlaces at six, a field of eight decimals gets two more.
    if (decimals > Decimal::kPlaces) {
        digits.append(static_cast<size_t>(decimals - Decimal::kPlaces), '0');
    }
    auto w = static_cast<size_t>(width);
    // xBase drops the leading zero of a fraction before giving up on the width.
    if (digits.size() > w && digits.starts_with("0.")) {
        // In width 3 the text 0.50 becomes .50, and in width 4 the text -0.50 becomes -.50. A
        // value such as 123.45 in width 5 has no zero to give up and ends as five asterisks,
        // without an exception.
        digits.erase(0, 1);
    } else if (digits.size() > w && digits.starts_with("-0.")) {
        digits.erase(1, 1);
    }
    if (digits.size() > w) {
        out.append(w, '*');
        return;
    }
    out.append(w - digits.size(), ' ');
    out += digits;
}

}  // namespace

// State of one table being written. The buffers hold bytes not yet handed to the files, while
// record and pendingMemos hold only the row under construction. An empty memoPath means that the
// table has no memo field, and headerBytes relies on that. The record length starts at 1 for the
// deletion mark in front of the fields.
struct DbfWriter::Impl {
    std::filesystem::path file;
    std::filesystem::path memoPath;
    DbfFormat format = DbfFormat::FoxPro;
    std::vector<FieldDef> fields;
    uint32_t recordLength = 1;
    uint32_t headerLength = 0;
    std::unique_ptr<AtomicFile> dbf;
    std::unique_ptr<AtomicFile> memo;
    std::string buffer;
    std::string memoBuffer;
    std::string record;
    std::vector<std::string> pendingMemos;
    uint32_t count = 0;
    // The memo header takes up the first 512 / 64 = 8 blocks, numbered 0 to 7, so the first memo
    // goes to block 8. That leaves block number 0 free to mean an empty memo.
    uint64_t nextBlock = kMemoHeaderSize / kFptBlockSize;
    bool committed = false;

    // Record number 0 is passed for a problem with the table itself; append passes the one-based
    // number of the record it is building.
    [[noreturn]] void fail(uint32_t recno, const std::string& what) const {
        throw DbfError(file, recno, what);
    }

    void checkFields(std::vector<FieldDef> declared);
    std::string headerBytes(Date lastUpdate) const;
    void appendField(const FieldDef& f, const Value& v, uint64_t& memoBlocks);
    void flush(bool all);
    /// Writes the end-of-file mark, the record count and the memo file's next block.
    void complete();
};

// Normalizes and checks the declared fields, then derives the record and header lengths from them.
// It must run before headerBytes and appendField, which use the stored widths without checking
// them again. It adds to fields and recordLength, so it is meant to run once per Impl.
void DbfWriter::Impl::checkFields(std::vector<FieldDef> declared) {
    FormatRules rules = rulesOf(format);
    if (declared.empty()) {
        fail(0, "a table needs at least one field");
    }
    if (declared.size() > rules.maxFields) {
        fail(0, std::to_string(declared.size()) + " fields are more than the format's " +
                    std::to_string(rules.maxFields));
    }
    const char* formatName = format == DbfFormat::DBase3 ? "dBase III" : "FoxPro";
    for (FieldDef f : declared) {
        f.name = upper(alltrim(f.name));
        if (f.type >= 'a' && f.type <= 'z') {
            f.type = static_cast<char>(f.type - 'a' + 'A');
        }
        if (f.name.empty() || f.name.size() > 10 || f.name[0] < 'A' || f.name[0] > 'Z' ||
            !std::all_of(f.name.begin(), f.name.end(), isFieldNameChar)) {
            fail(0, "'" + f.name +
                        "' is not a DBF field name (a letter, then up to nine "
                        "letters, digits or underscores)");
        }
        // The stored names are already trimmed and in upper case, so "Name" and " NAME " count as
        // the same field.
        if (std::any_of(fields.begin(), fields.end(),
                        [&](const FieldDef& g) { return g.name == f.name; })) {
            fail(0, "field " + f.name + " appears twice");
        }
        if (f.type == 'M' && format == DbfFormat::DBase3) {
            fail(0, "memo field " + f.name +
                        " cannot be written: dBase III files are written without a memo file");
        }
        // strchr also finds the terminating zero of the list, so a type of '\0' would pass without
        // the second test.
        if (std::strchr(rules.types, f.type) == nullptr || f.type == '\0') {
            fail(0, "field " + f.name + " has type '" + printable(std::string_view(&f.type, 1)) +
                        "', which a " + formatName + " file cannot hold");
        }
        // For these types the layout dictates the width, so whatever width and decimals the caller
        // declared are overwritten, not rejected.
        auto fixed = [&](int width, int decimals) {
            f.width = width;
            f.decimals = decimals;
        };
        switch (f.type) {
            case 'C':
                if (f.width < 1 || f.width > 254) {
                    fail(0, "text field " + f.name + " has width " + std::to_string(f.width) +
                                " (1 to 254)");
                }
                f.decimals = 0;
                break;
            case 'N':
            case 'F':
                if (f.width < 1 || f.width > rules.maxNumericWidth) {
                    fail(0, "numeric field " + f.name + " has width " + std::to_string(f.width) +
                                " (1 to " + std::to_string(rules.maxNumericWidth) + ")");
                }
                // Decimals may be at most one less than the width, which leaves room for the
                // point: width 5 takes four decimals, as in .1234. The test applies only when
                // there are decimals, so width 1 with none is accepted.
                if (f.decimals < 0 || f.decimals > 15 ||
                    (f.decimals > 0 && f.decimals >= f.width)) {
                    fail(0, "numeric field " + f.name + " has " + std::to_string(f.decimals) +
                                " decimals for width " + std::to_string(f.width));
                }
                break;
            case 'D':
                fixed(8, 0);
                break;
            case 'L':
                fixed(1, 0);
                break;
            case 'M':
            case 'I':
                fixed(4, 0);
                break;
            case 'Y':
                fixed(8, 4);
                break;
            case 'T':
                fixed(8, 0);
                break;
            case 'B':
                if (f.decimals < 0 || f.decimals > 15) {
                    fail(0, "double field " + f.name + " has " + std::to_string(f.decimals) +
                                " decimals");
                }
                f.width = 8;
                break;
            default:
                break;
        }
        recordLength += static_cast<uint32_t>(f.width);
        fields.push_back(std::move(f));
    }
    // The header stores the record length in two bytes. The sum is kept in 32 bits so that a total
    // above 65535 is seen here instead of wrapping.
    if (recordLength > std::numeric_limits<uint16_t>::max()) {
        fail(0, "a record of " + std::to_string(recordLength) + " bytes is too long for DBF");
    }
    // The extra byte is the mark that ends the descriptors. A FoxPro table of three fields has 32
    // + 96 + 1 + 263 = 392 bytes of header; the same fields in dBase III need 129.
    headerLength = static_cast<uint32_t>(kFileHeaderSize + kDescriptorSize * fields.size() + 1 +
                                         (format == DbfFormat::FoxPro ? kBacklinkSize : 0));
}

// Builds the header from a zero-filled string, so what is not set here stays zero. That includes
// the record count at byte 4, which complete fills in once it is known, and the back link area of
// a FoxPro table.
std::string DbfWriter::Impl::headerBytes(Date lastUpdate) const {
    std::string h(headerLength, '\0');
    h[0] = static_cast<char>(rulesOf(format).version);
    if (!lastUpdate.isEmpty()) {
        // The year is stored in one byte and the two formats count it differently: 2024 becomes 24
        // for FoxPro and 124 for dBase III, where years outside 1900 to 2155 are clamped.
        int yy = format == DbfFormat::FoxPro ? lastUpdate.year() % 100
                                             : std::clamp(lastUpdate.year() - 1900, 0, 255);
        h[1] = static_cast<char>(yy);
        h[2] = static_cast<char>(lastUpdate.month());
        h[3] = static_cast<char>(lastUpdate.day());
    }
    putLe(h, 8, headerLength, 2);
    putLe(h, 10, recordLength, 2);
    bool anyMemo = !memoPath.empty();
    h[28] = static_cast<char>(anyMemo ? 0x02 : 0x00);
    h[29] = 0x03;  // Windows-1252
    // Field offsets count from the start of the record, whose byte 0 is the deletion mark, so the
    // first field begins at 1. With widths 10 and 8 the fields lie at 1 and 11.
    uint32_t offset = 1;
    for (size_t i = 0; i < fields.size(); ++i) {
        const FieldDef& f = fields[i];
        size_t at = kFileHeaderSize + kDescriptorSize * i;
        // checkFields allows ten characters at most, so the name never reaches the type byte at
        // offset 11 and at least one zero byte follows it.
        std::memcpy(h.data() + at, f.name.data(), f.name.size());
        h[at + 11] = f.type;
        if (format == DbfFormat::FoxPro) {
            putLe(h, at + 12, offset, 4);
        }
        h[at + 16] = static_cast<char>(f.width);
        h[at + 17] = static_cast<char>(f.decimals);
        offset += static_cast<uint32_t>(f.width);
    }
    h[kFileHeaderSize + kDescriptorSize * fields.size()] = kHeaderEnd;
    return h;
}

// Converts one value to the field's type and appends exactly f.width bytes to the record. An
// unsuitable value throws, and append adds the record number and field name to the message. Memo
// text is only queued: memoBlocks counts the blocks this record has claimed so far, and nextBlock
// stays as it is until the whole record has succeeded.
void DbfWriter::Impl::appendField(const FieldDef& f, const Value& v, uint64_t& memoBlocks) {
    auto width = static_cast<size_t>(f.width);
    switch (f.type) {
        case 'C': {
            // The width applies to encoded bytes, so the start is noted before encoding. The
            // resize then both pads and cuts: in width 3, AB is followed by one blank and ABCDE is
            // stored as ABC.
            size_t start = record.size();
            appendEncoded(v.isText() ? v.text() : v.as(ValueKind::Text).text(),
                          CodePage::Windows1252, record);
            record.resize(start + width, ' ');
            return;
        }
        case 'N':
        case 'F': {
            // Integers are formatted directly and never pass through Decimal. With two decimals,
            // 12 becomes 12.00.
            if (v.isInteger()) {
                std::string digits = std::to_string(v.integer());
                if (f.decimals > 0) {
                    digits += '.';
                    digits.append(static_cast<size_t>(std::min(f.decimals, Decimal::kPlaces)), '0');
                }
                appendNumberText(record, std::move(digits), f.width, f.decimals);
                return;
            }
            // Without this check such values would go on to the general conversion to a number
            // below.
            if (v.isLogical() || v.isDate() || v.isDateTime()) {
                throw std::invalid_argument("'" + v.display() + "' is not a number");
            }
            Decimal d = v.isDecimal() ? v.decimal() : v.as(ValueKind::Number).decimal();
            appendNumberText(record, d.toString(std::min(f.decimals, Decimal::kPlaces)), f.width,
                             f.decimals);
            return;
        }
        case 'D': {
            Date d;
            // Text is tried as a Dtos date first, and only text that does not parse that way goes
            // to the general conversion.
            if (v.isDate() || v.isDateTime()) {
                d = v.date();
            } else if (auto dtos = v.isText() ? Date::parseDtos(v.text()) : std::nullopt) {
                d = *dtos;
            } else {
                d = v.as(ValueKind::Date).date();
            }
            record += d.toDtos();
            return;
        }
        case 'L': {
            bool b = v.isLogical() ? v.logical() : v.as(ValueKind::Logical).logical();
            record += b ? 'T' : 'F';
            return;
        }
        case 'M': {
            std::string bytes =
                encodeCodePage(v.isText() ? v.text() : v.display(), CodePage::Windows1252);
            // An empty memo takes no space in the memo file; its pointer is block 0.
            if (bytes.empty()) {
                appendLe(record, 0, 4);
                return;
            }
            // The eight bytes are the memo's own header, its type and its length. The limit keeps
            // the length within the 32-bit number that append writes there.
            if (bytes.size() > std::numeric_limits<uint32_t>::max() - 8) {
                throw std::invalid_argument("a memo of " + std::to_string(bytes.size()) +
                                            " bytes is too long");
            }
            // Several memos in one record follow each other: memoBlocks moves the second one past
            // the first. The block count is rounded up, so 100 bytes of text with the 8-byte
            // header need (108 + 63) / 64 = 2 blocks.
            uint64_t block = nextBlock + memoBlocks;
            uint64_t blocks = (8 + bytes.size() + kFptBlockSize - 1) / kFptBlockSize;
            // The end of the memo is tested, not just its start, because complete stores the next
            // free block as a 32-bit number too.
            if (block + blocks > std::numeric_limits<uint32_t>::max()) {
                throw std::invalid_argument("the memo file has no room left");
            }
            appendLe(record, block, 4);
            memoBlocks += blocks;
            pendingMemos.push_back(std::move(bytes));
            return;
        }
        case 'I': {
            int64_t n = v.isNumeric() ? v.integer() : v.as(ValueKind::Integer).integer();
            if (n < std::numeric_limits<int32_t>::min() ||
                n > std::numeric_limits<int32_t>::max()) {
                throw std::invalid_argument(std::to_string(n) + " does not fit an integer field");
            }
            // Negative numbers are stored in two's complement: -2 becomes FE FF FF FF.
            appendLe(record, static_cast<uint32_t>(static_cast<int32_t>(n)), 4);
            return;
        }
        case 'Y': {
            int64_t units = 0;
            if (v.isInteger()) {
                int64_t n = v.integer();
                // Currency is stored in ten-thousandths, so 12 becomes 120000. The range is tested
                // by division beforehand, because signed multiplication must not overflow.
                if (n > std::numeric_limits<int64_t>::max() / 10000 ||
                    n < std::numeric_limits<int64_t>::min() / 10000) {
                    throw std::invalid_argument(std::to_string(n) +
                                                " does not fit a currency field");
                }
                units = n * 10000;
            } else {
                Decimal d = v.isDecimal() ? v.decimal() : v.as(ValueKind::Number).decimal();
                // A raw value of 1234550, which is 1.23455, gives (1234550 + 50) / 100 = 12346,
                // stored for 1.2346. Integer division drops the fraction, so the negative branch
                // works on the magnitude: -1234550 gives -12346.
                int64_t raw = d.raw();
                // Four places from six, half away from zero as Decimal rounds.
                units = raw >= 0 ? (raw + 50) / 100 : -((-(raw + 1) + 51) / 100);
            }
            appendLe(record, static_cast<uint64_t>(units), 8);
            return;
        }
        case 'T': {
            DateTime t =
                v.isDate() || v.isDateTime() ? v.dateTime() : v.as(ValueKind::DateTime).dateTime();
            if (t.isEmpty()) {
                appendLe(record, 0, 8);
                return;
            }
            // The first four bytes are the Julian day, the last four the milliseconds since
            // midnight. 0001-01-01 at 01:00:00 is stored as 1721426 and 3600000.
            appendLe(record, static_cast<uint32_t>(t.date().dayNumber() + kJulianDayOfDayZero), 4);
            appendLe(record, static_cast<uint32_t>(t.secondsOfDay()) * 1000u, 4);
            return;
        }
        case 'B': {
            double d = 0;
            if (v.isInteger()) {
                d = static_cast<double>(v.integer());
            } else {
                Decimal n = v.isDecimal() ? v.decimal() : v.as(ValueKind::Number).decimal();
                // Rounding is done in decimal, before the conversion to binary, so the stored
                // double is the nearest one to the rounded value.
                d = n.round(std::min(f.decimals, Decimal::kPlaces)).toDouble();
            }
            appendLe(record, std::bit_cast<uint64_t>(d), 8);
            return;
        }
        default:
            break;
    }
}

// Between records a buffer goes out only after reaching kChunkBytes, which keeps the number of
// writes low; with all set, whatever is left is written. The table and the memo buffer fill at
// different rates and are tested separately.
void DbfWriter::Impl::flush(bool all) {
    if (!buffer.empty() && (all || buffer.size() >= kChunkBytes)) {
        dbf->write(buffer);
        buffer.clear();
    }
    if (memo && !memoBuffer.empty() && (all || memoBuffer.size() >= kChunkBytes)) {
        memo->write(memoBuffer);
        memoBuffer.clear();
    }
}

// The final steps shared by commit and prepare. The buffers must be emptied before the header
// numbers are patched in, since writeAt addresses the file and not the buffer. It leaves the
// committed flag to its callers, which set it after their file operations have succeeded.
void DbfWriter::Impl::complete() {
    if (committed) {
        fail(0, "the table is already complete");
    }
    buffer += kEndOfFile;
    flush(true);
    std::string number(4, '\0');
    putLe(number, 0, count, 4);
    dbf->writeAt(4, number);
    if (memo) {
        memo->writeAt(0, bigEndian32(static_cast<uint32_t>(nextBlock)));
    }
}

DbfWriter::DbfWriter(const std::filesystem::path& file, std::vector<FieldDef> fields,
                     DbfFormat format, Date lastUpdate)
    : m_impl(std::make_unique<Impl>()) {
    Impl& m = *m_impl;
    m.file = file;
    m.format = format;
    // The fields are checked and the two paths compared before an AtomicFile is constructed, so a
    // bad definition is reported without touching the disk. The memo path must also be set before
    // headerBytes runs, because the memo flag in the header is taken from it.
    m.checkFields(std::move(fields));
    bool anyMemo = std::any_of(m.fields.begin(), m.fields.end(),
                               [](const FieldDef& f) { return f.type == 'M'; });
    if (anyMemo) {
        m.memoPath = memoPathFor(file);
        if (m.memoPath == file) {
            m.fail(0, "the table cannot have the memo file's name");
        }
    }
    m.dbf = std::make_unique<AtomicFile>(file);
    m.dbf->write(m.headerBytes(lastUpdate));
    if (anyMemo) {
        m.memo = std::make_unique<AtomicFile>(m.memoPath);
        // Bytes 6 and 7 hold the block size in big-endian order, here 00 40 for 64. Bytes 0 to 3
        // stay zero until complete writes the next free block there.
        std::string head(kMemoHeaderSize, '\0');
        head[6] = static_cast<char>(kFptBlockSize >> 8);
        head[7] = static_cast<char>(kFptBlockSize & 0xFF);
        m.memo->write(head);
    }
}

std::unique_ptr<DbfWriter> DbfWriter::create(const std::filesystem::path& file,
                                             std::vector<FieldDef> fields, DbfFormat format,
                                             Date lastUpdate, std::string& error) {
    // Only std::runtime_error is turned into a message and a null result; other exceptions, such
    // as std::bad_alloc, reach the caller.
    try {
        auto writer = std::make_unique<DbfWriter>(file, std::move(fields), format, lastUpdate);
        error.clear();
        return writer;
    } catch (const std::runtime_error& e) {
        error = e.what();
    }
    return nullptr;
}

DbfWriter::~DbfWriter() = default;

const std::filesystem::path& DbfWriter::file() const {
    return m_impl->file;
}

const std::filesystem::path& DbfWriter::memoFile() const {
    return m_impl->memoPath;
}

const std::vector<FieldDef>& DbfWriter::fields() const {
    return m_impl->fields;
}

uint32_t DbfWriter::recordCount() const {
    return m_impl->count;
}

// Adds a record completely or not at all as far as its values go. The fields are converted into
// m.record and m.pendingMemos first; if one throws, the buffers, the count and nextBlock are
// unchanged and the caller can go on with another record.
void DbfWriter::append(std::span<const Value> values, bool deleted) {
    Impl& m = *m_impl;
    uint32_t recno = m.count + 1;
    if (m.committed) {
        m.fail(recno, "the table is already complete");
    }
    if (m.count == std::numeric_limits<uint32_t>::max()) {
        m.fail(recno, "a DBF file holds no more records");
    }
    if (values.size() != m.fields.size()) {
        m.fail(recno, std::to_string(values.size()) + " values for " +
                          std::to_string(m.fields.size()) + " fields");
    }
    m.record.assign(1, deleted ? '*' : ' ');
    m.pendingMemos.clear();
    uint64_t memoBlocks = 0;
    for (size_t i = 0; i < values.size(); ++i) {
        try {
            m.appendField(m.fields[i], values[i], memoBlocks);
        } catch (const std::exception& e) {
            m.fail(recno, "field " + m.fields[i].name + ": " + e.what());
        }
    }
    // The memos are laid out in the order in which appendField queued them, which is what makes
    // the block numbers already stored in the record correct.
    for (const std::string& text : m.pendingMemos) {
        size_t start = m.memoBuffer.size();
        m.memoBuffer += bigEndian32(kFptTextMemo);
        m.memoBuffer += bigEndian32(static_cast<uint32_t>(text.size()));
        m.memoBuffer += text;
        size_t used = m.memoBuffer.size() - start;
        // Pads to a block boundary. After 108 bytes, 64 - 44 = 20 zeros follow; the outer
        // remainder makes the padding 0, not 64, when the memo ends exactly on a boundary.
        m.memoBuffer.append((kFptBlockSize - used % kFptBlockSize) % kFptBlockSize, '\0');
    }
    m.nextBlock += memoBlocks;
    m.buffer += m.record;
    ++m.count;
    m.flush(false);
}

bool DbfWriter::append(std::span<const Value> values, std::string& error, bool deleted) {
    try {
        append(values, deleted);
        error.clear();
        return true;
    } catch (const std::runtime_error& e) {
        error = e.what();
        return false;
    }
}

void DbfWriter::commit() {
    Impl& m = *m_impl;
    m.complete();
    if (m.memo) {
        // The table is renamed last: a peer that finds the new table finds its memos too.
        m.memo->commit();
    }
    m.dbf->commit();
    m.committed = true;
    if (!m.memo) {
        // A memo file left by an earlier table of this name would be read as this table's:
        // readers then take the new table for a damaged one.
        std::filesystem::path target = m.dbf->target();
        // Both cases are tried because file names can be case-sensitive. The new table is already
        // in place at this point, so a file that is absent or cannot be removed does not turn the
        // commit into a failure.
        for (const char* extension : {".fpt", ".FPT", ".dbt", ".DBT"}) {
            std::error_code ignored;
            std::filesystem::remove(std::filesystem::path(target).replace_extension(extension),
                                    ignored);
        }
    }
}

std::vector<std::pair<std::filesystem::path, std::filesystem::path>> DbfWriter::prepare(
    bool privateFile) {
    Impl& m = *m_impl;
    // Finishes the contents as commit does, but returns pairs of prepared path and target path
    // instead of renaming. The memo file comes first in the list, in the same order in which
    // commit handles the two.
    m.complete();
    std::vector<std::pair<std::filesystem::path, std::filesystem::path>> files;
    if (m.memo) {
        files.emplace_back(m.memo->prepare(privateFile), m.memo->target());
    }
    files.emplace_back(m.dbf->prepare(privateFile), m.dbf->target());
    m.committed = true;
    return files;
}

bool DbfWriter::commit(std::string& error) {
    try {
        commit();
        error.clear();
        return true;
    } catch (const std::runtime_error& e) {
        error = e.what();
        return false;
    }
}

}  // namespace quorvane::platform
