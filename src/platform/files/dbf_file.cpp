/*
 * Reads a DBF table record by record and turns the bytes of each field into a typed Value. Opening
 * checks the header, builds the columns from the field descriptors, compares the record count with
 * the file size, settles the code page and opens the memo file if a column needs one. next() then
 * takes records in order from a chunk held in memory, loading another when the wanted one lies
 * outside it. Bad data is thrown as DbfError, which the calls with an error string turn into text.
 */
#include "platform/files/dbf_file.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <map>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/files/dbf_layout.h"

namespace quorvane::platform {
namespace {

using namespace dbf_layout;

std::string hexByte(unsigned value) {
    char buf[8];
    // The mask keeps the result at four characters, which fits the buffer; 4 gives "0x04".
    std::snprintf(buf, sizeof buf, "0x%02X", value & 0xFF);
    return buf;
}

// Strips spaces and NUL bytes from both ends and returns a view into the caller's bytes. Input of
// nothing but padding gives an empty view, because the second loop stops where the first one
// ended.
std::string_view trimBlanks(std::string_view s) {
    size_t b = 0;
    while (b < s.size() && (s[b] == ' ' || s[b] == '\0')) {
        ++b;
    }
    size_t e = s.size();
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\0')) {
        --e;
    }
    return s.substr(b, e - b);
}

// An empty text is not a number, although all_of() alone would accept it.
bool isDigits(std::string_view s) {
    return !s.empty() &&
           std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Reads at a fixed offset without moving the file position and repeats after short reads.
// `complete` becomes false at the end of the file or on an error, and `out` may then be partly
// filled.
void readExactly(int fd, char* out, size_t size, uint64_t offset, bool& complete) {
    size_t done = 0;
    complete = true;
    while (done < size) {
        ssize_t n = ::pread(fd, out + done, size - done, static_cast<off_t>(offset + done));
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            complete = false;
            return;
        }
        done += static_cast<size_t>(n);
    }
}

// Looks for the table's companion file: first with the extension in lower and upper case, then by
// comparing every name in the folder without regard to case. `ext` must include its dot, as it is
// joined directly to the stem. For Orders.DBF and ".fpt" the scan looks for ORDERS.FPT.
std::filesystem::path findBeside(const std::filesystem::path& table, std::string_view ext) {
    for (const std::string& e : {lower(ext), upper(ext)}) {
        std::filesystem::path p = table;
        p.replace_extension(e);
        std::error_code ec;
        if (std::filesystem::is_regular_file(p, ec)) {
            return p;
        }
    }
    // Files copied from Windows come in any letter case.
    std::string wanted = upper(table.stem().string()) + upper(ext);
    std::filesystem::path dir = table.parent_path();
    std::error_code ec;
    // A folder that cannot be opened gives no entries, so the result is an empty path, which the
    // caller reports as a missing file.
    for (const auto& entry : std::filesystem::directory_iterator(dir.empty() ? "." : dir, ec)) {
        if (entry.is_regular_file(ec) && upper(entry.path().filename().string()) == wanted) {
            return entry.path();
        }
    }
    return {};
}

std::optional<CodePage> codePageOfMark(uint8_t mark) {
    constexpr std::array<uint8_t, 10> kDos437 = {0x01, 0x09, 0x0B, 0x0D, 0x0F,
                                                 0x11, 0x15, 0x18, 0x19, 0x1B};
    constexpr std::array<uint8_t, 11> kDos850 = {0x02, 0x0A, 0x0E, 0x10, 0x12, 0x14,
                                                 0x16, 0x1A, 0x1D, 0x25, 0x37};
    // 0x00 is listed here, so a table with that mark counts as known Windows-1252 and not as
    // unmarked.
    constexpr std::array<uint8_t, 5> kWindows1252 = {0x00, 0x03, 0x57, 0x58, 0x59};
    auto in = [mark](const auto& marks) {
        return std::find(marks.begin(), marks.end(), mark) != marks.end();
    };
    if (in(kDos437)) {
        return CodePage::Dos437;
    }
    if (in(kDos850)) {
        return CodePage::Dos850;
    }
    if (in(kWindows1252)) {
        return CodePage::Windows1252;
    }
    return std::nullopt;
}

// Decides which memo extension is tried first and whether the system flag of a field descriptor is
// believed.
bool isFoxProVersion(uint8_t version) {
    return version == 0x30 || version == 0x31 || version == 0x32 || version == 0xF5 ||
           version == 0xFB;
}

// Narrower than isFoxProVersion(): for 0xF5 and 0xFB a field of type B is a memo, while for these
// three versions it is an 8-byte double.
bool isVisualFoxPro(uint8_t version) {
    return version == 0x30 || version == 0x31 || version == 0x32;
}

bool isKnownVersion(uint8_t version) {
    constexpr std::array<uint8_t, 11> kVersions = {0x03, 0x30, 0x31, 0x32, 0x43, 0x63,
                                                   0x83, 0x8B, 0xCB, 0xF5, 0xFB};
    return std::find(kVersions.begin(), kVersions.end(), version) != kVersions.end();
}

// How a field's bytes are stored, which the type letter alone does not settle, as type B shows.
// readFields() chooses it once for each column and decodeField() switches on it for every record.
enum class Decode {
    Text,
    Numeric,
    Date,
    Logical,
    TextMemo,
    BytesMemo,
    Integer,
    Currency,
    DateTime,
    Double,
    Bytes,
};

struct Column {
    FieldDef def;
    ValueKind kind = ValueKind::Text;
    Decode decode = Decode::Text;
    // Counted from the start of the record, whose byte 0 is the deletion mark, so the first field
    // has offset 1.
    uint32_t offset = 0;
    uint32_t width = 0;
};

}  // namespace

// Record number 0 stands for trouble with the table as a whole and is left out of the message; any
// other number is the 1-based record.
DbfError::DbfError(const std::filesystem::path& file, uint32_t recordNumber,
                   const std::string& what)
    : std::runtime_error(
          file.string() + ": " +
          (recordNumber > 0 ? "record " + std::to_string(recordNumber) + ": " : std::string()) +
          what),
      m_file(file),
      m_recordNumber(recordNumber) {}

// ============================================================================ reader

struct DbfReader::Impl {
    std::filesystem::path file;
    std::filesystem::path memoPath;
    DbfHeader header;
    CodePage codePage = CodePage::Windows1252;
    DbfMemoKind memoKind = DbfMemoKind::None;
    std::vector<FieldDef> fields;
    // Runs parallel to `fields` and to `values`: the same index means the same field in all three.
    // Skipped system fields are in none of them.
    std::vector<Column> columns;
    std::map<std::string, int, std::less<>> byName;  // upper-case name -> index
    int fd = -1;
    int memoFd = -1;
    uint64_t fileSize = 0;
    uint64_t memoSize = 0;
    uint32_t memoBlockSize = 0;

    std::string chunk;
    // chunkFirst and chunkCount tell which records `chunk` holds; a count of 0 makes the first
    // next() load one.
    uint32_t chunkFirst = 0;  // 0-based index of the chunk's first record
    uint32_t chunkCount = 0;
    uint32_t recordsPerChunk = 1;
    uint32_t nextIndex = 0;  // 0-based index of the record next() reads
    uint32_t current = 0;    // 1-based number of the current record
    bool deleted = false;
    std::vector<Value> values;
    // Receives the record being decoded, so that `values` keeps the previous one until every field
    // has succeeded.
    std::vector<Value> scratch;
    // Filled by readMemo() and overwritten by the next memo, so decodeField() must use it at once.
    std::string memoBytes;

    // Also runs when open() throws, because the reader already owns this object by then; a failed
    // opening therefore leaves no descriptor behind.
    ~Impl() {
        if (fd >= 0) {
            ::close(fd);
        }
        if (memoFd >= 0) {
            ::close(memoFd);
        }
    }

    [[noreturn]] void fail(uint32_t record, const std::string& what) const {
        throw DbfError(file, record, what);
    }

    void open(std::optional<CodePage> forced);
    void readFields(const std::string& head);
    void openMemo();
    void loadChunk();
    void decodeRecord(const char* rec, uint32_t recno);
    Value decodeField(const Column& c, const char* p, uint32_t recno);
    Value decodeNumeric(const Column& c, std::string_view raw, uint32_t recno) const;
    Value decodeDate(const Column& c, std::string_view raw, uint32_t recno) const;
    Value decodeDateTime(const Column& c, const char* p, uint32_t recno) const;
    uint64_t memoBlock(const Column& c, const char* p, uint32_t recno) const;
    void readMemo(const Column& c, uint64_t block, uint32_t recno, bool& textMemo);
    std::string text(std::string_view raw) const;
};

// Each check here prepares the next step: sizes are compared before they are used for reading, and
// the fields are known before records are counted or the memo file is sought.
void DbfReader::Impl::open(std::optional<CodePage> forced) {
    fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        fail(0, std::string("cannot be opened: ") + std::strerror(errno));
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        fail(0, "is not a file");
    }
    fileSize = static_cast<uint64_t>(st.st_size);
    if (fileSize < kFileHeaderSize) {
        fail(0, "is not a DBF file: it is shorter than the 32-byte header");
    }
    std::string head(kFileHeaderSize, '\0');
    bool complete = false;
    readExactly(fd, head.data(), head.size(), 0, complete);
    if (!complete) {
        fail(0, "cannot be read");
    }
    header.version = static_cast<uint8_t>(head[0]);
    // Tested before the list of known versions, which holds no such byte, so that dBase 7 gets a
    // message of its own. For 0x8C the low three bits give 4.
    if ((header.version & 0x07) == 0x04) {
        fail(0, "is a dBase 7 table (version byte " + hexByte(header.version) +
                    "), which is not read");
    }
    if (!isKnownVersion(header.version)) {
        fail(0, "is not a DBF file (version byte " + hexByte(header.version) + ")");
    }
    // FoxPro writes the year as two digits, dBase as years since 1900.
    int yy = static_cast<unsigned char>(head[1]);
    // The byte 124 gives 2024, as does 24, while 95 gives 1995; two-digit years from 80 up belong
    // to the 1900s.
    int year = yy >= 100 ? 1900 + yy : yy < 80 ? 2000 + yy : 1900 + yy;
    int month = static_cast<unsigned char>(head[2]);
    int day = static_cast<unsigned char>(head[3]);
    // An impossible date does not stop the reading; lastUpdate just keeps its initial value. The
    // month is tested first because daysInMonth() depends on it.
    if (month >= 1 && month <= 12 && day >= 1 && day <= Date::daysInMonth(year, month)) {
        header.lastUpdate = Date(year, month, day);
    }
    header.recordCount = le32(head.data() + 4);
    header.headerLength = le16(head.data() + 8);
    header.recordLength = le16(head.data() + 10);
    header.tableFlags = static_cast<uint8_t>(head[28]);
    header.languageByte = static_cast<uint8_t>(head[29]);

    // The extra byte is the end mark, which even an empty field list needs.
    if (header.headerLength < kFileHeaderSize + 1) {
        fail(0, "the header length " + std::to_string(header.headerLength) +
                    " cannot hold a field list");
    }
    if (header.headerLength > fileSize) {
        fail(0, "the header declares " + std::to_string(header.headerLength) +
                    " bytes, but the file has only " + std::to_string(fileSize));
    }
    // The header is read again from offset 0, so that positions in `head` are also positions in
    // the file.
    head.resize(header.headerLength);
    readExactly(fd, head.data(), head.size(), 0, complete);
    if (!complete) {
        fail(0, "the header cannot be read");
    }
    // This must come before the division below: it guarantees at least one field and a record
    // length that covers the fields plus the deletion mark, so the length cannot be 0.
    readFields(head);

    if (header.recordCount > 0) {
        uint64_t available = fileSize - header.headerLength;
        // With 1,000 bytes, a 200-byte header and 100-byte records, 8 records are whole. If the
        // header counts 10, the error names record 9, the first one cut off.
        uint64_t whole = available / header.recordLength;
        if (whole < header.recordCount) {
            fail(static_cast<uint32_t>(whole + 1),
                 "the file ends inside this record; the header counts " +
                     std::to_string(header.recordCount) + " records of " +
                     std::to_string(header.recordLength) + " bytes");
        }
    }

    if (forced) {
        codePage = *forced;
    } else {
        // An unknown mark is read as Windows-1252: every byte still reads as some
        // character, and the caller can force the right code page.
        codePage = codePageOfMark(header.languageByte).value_or(CodePage::Windows1252);
    }
    openMemo();

    // At least one record is loaded at a time, even if a single record is longer than the chunk
    // size.
    recordsPerChunk =
        std::max<uint32_t>(1, static_cast<uint32_t>(kChunkBytes / header.recordLength));
    values.reserve(columns.size());
    for (const Column& c : columns) {
        values.push_back(Value::blank(c.kind));
    }
    // Both lists need their full length now, since decodeRecord() assigns by index and swaps them.
    scratch = values;
}

// Walks the descriptors up to the end mark, adding up the widths to find where each field lies in
// a record. It fails on a layout the decoders could not read within the record.
void DbfReader::Impl::readFields(const std::string& head) {
    size_t pos = kFileHeaderSize;
    uint32_t offset = 1;
    bool visualFoxPro = isVisualFoxPro(header.version);
    for (;;) {
        // The end mark may be the very last byte of the header, but a descriptor must fit whole.
        if (pos >= head.size() ||
            (head[pos] != kHeaderEnd && pos + kDescriptorSize > head.size())) {
            fail(0, "the field list has no end mark (0x0D) within the " +
                        std::to_string(head.size()) + "-byte header");
        }
        if (head[pos] == kHeaderEnd) {
            break;
        }
        const char* d = head.data() + pos;
        pos += kDescriptorSize;
        std::string_view rawName(d, 11);
        // The name ends at its first NUL; without one, all 11 bytes count.
        rawName = rawName.substr(0, std::min(rawName.find('\0'), rawName.size()));
        // Names are always read as Windows-1252, since the table's own code page is chosen only
        // after this method. Upper case lets fieldIndex() find them in any letter case.
        std::string name = upper(rtrim(decodeCodePage(rawName, CodePage::Windows1252)));
        char type = d[11];
        uint32_t width = static_cast<unsigned char>(d[16]);
        int decimals = static_cast<unsigned char>(d[17]);
        auto flags = static_cast<uint8_t>(d[18]);
        if (type == 'C') {
            // Clipper and Harbour keep the high byte of a long text width in the decimals.
            width |= static_cast<uint32_t>(decimals) << 8;
            decimals = 0;
        }
        if (width == 0) {
            fail(0, "field " + name + " has width 0");
        }
        uint32_t fieldOffset = offset;
        // Advanced before the skip below, because a hidden field still takes up its bytes and the
        // fields after it would otherwise be read from the wrong place.
        offset += width;
        // _NullFlags is FoxPro's bookkeeping, not data; dBase leaves the flag byte to
        // multi-user use, so only FoxPro's flag is trusted.
        if (type == '0' || (isFoxProVersion(header.version) && (flags & kSystemField) != 0)) {
            continue;
        }
        if (name.empty()) {
            fail(0, "a field has no name");
        }
        // The decoders of these types read a set number of bytes whatever the column's width says,
        // so another width has to be refused here.
        auto fixedWidth = [&](uint32_t w) {
            if (width != w) {
                fail(0, "field " + name + " of type " + std::string(1, type) + " has width " +
                            std::to_string(width) + " instead of " + std::to_string(w));
            }
        };
        Column c;
        c.offset = fieldOffset;
        c.width = width;
        c.def.name = name;
        c.def.type = type;
        c.def.width = static_cast<int>(width);
        c.def.decimals = decimals;
        switch (type) {
            case 'C':
            case 'V':
                c.decode = Decode::Text;
                break;
            case 'N':
            case 'F':
                c.decode = Decode::Numeric;
                break;
            case 'D':
                fixedWidth(8);
                c.decode = Decode::Date;
                break;
            case 'L':
                fixedWidth(1);
                c.decode = Decode::Logical;
                break;
            case 'M':
                c.decode = Decode::TextMemo;
                break;
            case 'W':
            case 'G':
            case 'P':
                // Type P is reported to callers as G, and both are read as raw bytes.
                c.def.type = type == 'P' ? 'G' : type;
                c.decode = Decode::BytesMemo;
                break;
            case 'B':
                if (visualFoxPro) {
                    fixedWidth(8);
                    c.decode = Decode::Double;
                } else {
                    // dBase keeps binary memos under B.
                    c.def.type = 'G';
                    c.decode = Decode::BytesMemo;
                }
                break;
            case 'I':
                fixedWidth(4);
                c.decode = Decode::Integer;
                break;
            case 'Y':
                fixedWidth(8);
                c.decode = Decode::Currency;
                break;
            case 'T':
                fixedWidth(8);
                c.decode = Decode::DateTime;
                break;
            case 'Q':
                c.decode = Decode::Bytes;
                break;
            default:
                fail(0, "field " + name + " has type '" + printable(std::string_view(&type, 1)) +
                            "', which is not a DBF field type");
        }
        // memoBlock() knows two forms of block number: 4 bytes in binary, or 10 characters of
        // digits. The test comes after the switch because only there is it known whether type B is
        // a memo.
        if ((c.decode == Decode::TextMemo || c.decode == Decode::BytesMemo) && width != 4 &&
            width != 10) {
            fail(0, "memo field " + name + " has width " + std::to_string(width));
        }
        // Taken from the finished definition, after the switch may have replaced the type letter.
        c.kind = c.def.kind();
        if (byName.contains(name)) {
            fail(0, "field " + name + " appears twice");
        }
        // The size before the push is the index the new column is about to get.
        byName.emplace(name, static_cast<int>(columns.size()));
        fields.push_back(c.def);
        columns.push_back(std::move(c));
    }
    if (columns.empty()) {
        fail(0, "the table has no fields");
    }
    // Spare bytes at the end of a record are allowed and ignored; too few would make decodeField()
    // read beyond the record.
    if (offset > header.recordLength) {
        fail(0, "the fields need " + std::to_string(offset) +
                    " bytes a record, but the header gives " + std::to_string(header.recordLength));
    }
}

// A table without memo fields returns at once, so a missing memo file is an error only where a
// field refers to it.
void DbfReader::Impl::openMemo() {
    bool anyMemo = std::any_of(columns.begin(), columns.end(), [](const Column& c) {
        return c.decode == Decode::TextMemo || c.decode == Decode::BytesMemo;
    });
    if (!anyMemo) {
        return;
    }
    bool foxPro = isFoxProVersion(header.version);
    memoPath = findBeside(file, foxPro ? ".fpt" : ".dbt");
    if (memoPath.empty()) {
        // The other product's extension is tried second, so a FoxPro table with only a .dbt beside
        // it still opens.
        memoPath = findBeside(file, foxPro ? ".dbt" : ".fpt");
    }
    if (memoPath.empty()) {
        std::filesystem::path expected = file;
        expected.replace_extension(foxPro ? ".FPT" : ".DBT");
        fail(0, "its memo file " + expected.filename().string() + " is missing");
    }
    memoFd = ::open(memoPath.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat st {};
    if (memoFd < 0 || ::fstat(memoFd, &st) != 0) {
        fail(0,
             "its memo file " + memoPath.string() + " cannot be opened: " + std::strerror(errno));
    }
    memoSize = static_cast<uint64_t>(st.st_size);
    char head[32] = {};
    bool complete = false;
    readExactly(memoFd, head, sizeof head, 0, complete);
    if (!complete) {
        fail(0, "its memo file " + memoPath.string() + " is shorter than a memo file header");
    }
    // The format follows the extension of the file found, not the table's version: a dBase table
    // with an .fpt file is read as FoxPro. That format keeps its block size high byte first, the
    // dBase IV file low byte first.
    if (upper(memoPath.extension().string()) == ".FPT") {
        memoKind = DbfMemoKind::FoxPro;
        memoBlockSize = be16(head + 6);
        if (memoBlockSize == 0) {
            fail(0, "its memo file " + memoPath.string() + " gives a block size of 0");
        }
    } else if (header.version == 0x8B || header.version == 0xCB) {
        memoKind = DbfMemoKind::DBase4;
        memoBlockSize = le16(head + 20);
        if (memoBlockSize == 0) {
            // A dBase IV file that gives no block size uses the fixed one of the older format.
            memoBlockSize = kDbtBlockSize;
        }
    } else {
        memoKind = DbfMemoKind::DBase3;
        memoBlockSize = kDbtBlockSize;
    }
}

void DbfReader::Impl::loadChunk() {
    // nextIndex must be below the record count, which next() checks, or the subtraction would wrap
    // around. The last chunk may be shorter than the others.
    uint32_t count = std::min(recordsPerChunk, header.recordCount - nextIndex);
    size_t bytes = static_cast<size_t>(count) * header.recordLength;
    chunk.resize(bytes);
    bool complete = false;
    readExactly(fd, chunk.data(), bytes,
                header.headerLength + static_cast<uint64_t>(nextIndex) * header.recordLength,
                complete);
    if (!complete) {
        // open() found room for all records, so this means that the file shrank since then or
        // could not be read.
        fail(nextIndex + 1, "the file ends inside this record");
    }
    chunkFirst = nextIndex;
    chunkCount = count;
}

std::string DbfReader::Impl::text(std::string_view raw) const {
    // Plain ASCII is the same in all three code pages, so it can be copied without the table.
    bool ascii = std::all_of(raw.begin(), raw.end(),
                             [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (ascii) {
        return std::string(raw);
    }
    return decodeCodePage(raw, codePage);
}

// Reads digits stored as text. Integer columns take a direct path when the digits fit; anything
// else goes through Decimal, so "12.00" in an integer column still gives 12. Blank fields become a
// blank value of the column's kind.
Value DbfReader::Impl::decodeNumeric(const Column& c, std::string_view raw, uint32_t recno) const {
    std::string_view s = trimBlanks(raw);
    // xBase stores asterisks for a number too wide for its field: the value is lost.
    if (s.empty() || s.front() == '*') {
        return Value::blank(c.kind);
    }
    if (c.kind == ValueKind::Integer) {
        size_t i = s.front() == '-' || s.front() == '+' ? 1 : 0;
        // Nineteen digits cannot overflow the unsigned 64-bit sum. A result above the signed
        // maximum is not converted here but falls through to Decimal.
        if (s.size() - i <= 19 && isDigits(s.substr(i))) {
            uint64_t v = 0;
            for (size_t k = i; k < s.size(); ++k) {
                v = v * 10 + static_cast<uint64_t>(s[k] - '0');
            }
            if (v <= static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) {
                auto n = static_cast<int64_t>(v);
                return Value(s.front() == '-' ? -n : n);
            }
        }
    }
    std::optional<Decimal> d = Decimal::parse(s);
    // A decimal comma is accepted only when the text did not parse as it stood: "12,5" is tried
    // again as "12.5".
    if (!d && s.find(',') != std::string_view::npos) {
        std::string comma(s);
        std::replace(comma.begin(), comma.end(), ',', '.');
        d = Decimal::parse(comma);
    }
    if (!d) {
        fail(recno, "field " + c.def.name + " holds '" + printable(s) +
                        "', which is not a number this program can hold");
    }
    if (c.kind == ValueKind::Integer) {
        return Value(d->round(0).wholePart());
    }
    return Value(*d);
}

Value DbfReader::Impl::decodeDate(const Column& c, std::string_view raw, uint32_t recno) const {
    // Spaces, zeros and NUL bytes in any mixture mean that no date was entered, so "00000000"
    // gives an empty date and not an error.
    if (std::all_of(raw.begin(), raw.end(),
                    [](char ch) { return ch == ' ' || ch == '0' || ch == '\0'; })) {
        return Value(Date());
    }
    if (isDigits(raw)) {
        auto num = [&](size_t at, size_t n) {
            int v = 0;
            for (size_t k = at; k < at + n; ++k) {
                v = v * 10 + (raw[k] - '0');
            }
            return v;
        };
        // readFields() has fixed the width at 8, so these positions exist. "20240229" gives 2024,
        // 2 and 29 and passes; "20230229" fails, as that February has 28 days.
        int y = num(0, 4), m = num(4, 2), d = num(6, 2);
        if (y >= 1 && m >= 1 && m <= 12 && d >= 1 && d <= Date::daysInMonth(y, m)) {
            return Value(Date(y, m, d));
        }
    }
    fail(recno, "field " + c.def.name + " holds '" + printable(raw) + "', which is not a date");
}

// The first four bytes hold a Julian day number, the last four the milliseconds since midnight.
// Blank bytes or day 0 give an empty value; a day outside the supported range is an error.
Value DbfReader::Impl::decodeDateTime(const Column& c, const char* p, uint32_t recno) const {
    std::string_view raw(p, 8);
    if (std::all_of(raw.begin(), raw.end(), [](char ch) { return ch == ' ' || ch == '\0'; })) {
        return Value(DateTime());
    }
    auto julian = static_cast<int32_t>(le32(p));
    uint32_t ms = le32(p + 4);
    if (julian == 0) {
        return Value(DateTime());
    }
    int64_t dayNumber = julian - kJulianDayOfDayZero;
    // The upper limit itself is allowed: 86,400,000 milliseconds are midnight at the end of the
    // day.
    if (dayNumber < 1 || dayNumber > kLastDayNumber || ms > 86'400'000u) {
        fail(recno, "field " + c.def.name + " does not hold a date and time");
    }
    // The time is kept in milliseconds, often a hair off the second that was stored.
    int64_t seconds = (static_cast<int64_t>(ms) + 500) / 1000;
    // Adding to midnight lets the rounding carry into the next day: 86,399,999 milliseconds round
    // to 86,400 seconds, which is 00:00:00 of the day after. 45,296,999 round to 45,297, which is
    // 12:34:57.
    DateTime at(Date::fromDayNumber(dayNumber), 0, 0, 0);
    return Value(at.addSeconds(seconds));
}

// Returns the number of the block where the memo begins. 0 means that the record has no memo, and
// blank digits count as 0.
uint64_t DbfReader::Impl::memoBlock(const Column& c, const char* p, uint32_t recno) const {
    if (c.width == 4) {
        return le32(p);
    }
    std::string_view s = trimBlanks(std::string_view(p, c.width));
    if (s.empty()) {
        return 0;
    }
    if (!isDigits(s)) {
        fail(recno, "memo field " + c.def.name + " holds '" + printable(s) +
                        "', which is not a block number");
    }
    uint64_t block = 0;
    for (char ch : s) {
        block = block * 10 + static_cast<uint64_t>(ch - '0');
    }
    // Ten digits can exceed 32 bits but not 64; readMemo() refuses the numbers that are too large.
    return block;
}

// Leaves the memo's bytes in memoBytes. FoxPro blocks and marked dBase IV blocks state their
// length in an 8-byte head; other blocks are read up to an end-of-file mark.
void DbfReader::Impl::readMemo(const Column& c, uint64_t block, uint32_t recno, bool& textMemo) {
    auto outside = [&]() {
        fail(recno, "memo block " + std::to_string(block) + " of field " + c.def.name +
                        " lies outside the memo file " + memoPath.string());
    };
    auto readAt = [&](char* out, size_t n, uint64_t at) {
        bool complete = false;
        readExactly(memoFd, out, n, at, complete);
        if (!complete) {
            outside();
        }
    };
    // Block numbers count from the start of the memo file, header included, so a low number that
    // lands in the header is refused along with one past the end.
    uint64_t offset = block * memoBlockSize;
    if (block > std::numeric_limits<uint32_t>::max() || offset < kMemoHeaderSize ||
        offset >= memoSize) {
        outside();
    }
    textMemo = true;
    if (memoKind == DbfMemoKind::FoxPro || memoKind == DbfMemoKind::DBase4) {
        char head[8];
        // A dBase IV block with fewer than 8 bytes left has no room for a head and is read as
        // marked text below; for FoxPro the head is compulsory.
        if (offset + sizeof head <= memoSize) {
            readAt(head, sizeof head, offset);
            // Without these four bytes a dBase IV block is taken for the older form that runs to
            // an end mark.
            bool dBase4Block =
                head[0] == '\xFF' && head[1] == '\xFF' && head[2] == '\x08' && head[3] == '\x00';
            if (memoKind == DbfMemoKind::FoxPro || dBase4Block) {
                uint64_t length = memoKind == DbfMemoKind::FoxPro ? be32(head + 4) : le32(head + 4);
                if (memoKind == DbfMemoKind::DBase4) {
                    // dBase IV counts the 8-byte head in the length, FoxPro does not: 108 means
                    // 100 bytes of memo. A length below 8 gives an empty memo, where a plain
                    // subtraction would wrap around.
                    length = length >= 8 ? length - 8 : 0;
                } else {
                    textMemo = be32(head) == kFptTextMemo;
                }
                // Tested before the buffer is resized, so a damaged length cannot ask for more
                // memory than the memo file has bytes.
                if (offset + 8 + length > memoSize) {
                    fail(recno, "memo block " + std::to_string(block) + " of field " + c.def.name +
                                    " runs past the end of the memo file " + memoPath.string());
                }
                memoBytes.resize(length);
                readAt(memoBytes.data(), length, offset + 8);
                return;
            }
        } else if (memoKind == DbfMemoKind::FoxPro) {
            outside();
        }
    }
    // dBase III: the text runs to an end-of-file mark (or to the end of the memo file).
    memoBytes.clear();
    uint64_t at = offset;
    char block512[kDbtBlockSize];
    while (at < memoSize) {
        // The last piece may be shorter than a block, as the file need not end on a block
        // boundary.
        size_t n = static_cast<size_t>(std::min<uint64_t>(sizeof block512, memoSize - at));
        readAt(block512, n, at);
        const char* end = static_cast<const char*>(std::memchr(block512, kEndOfFile, n));
        if (end != nullptr) {
            // The mark itself is left out, and whatever follows it in the block is ignored.
            memoBytes.append(block512, static_cast<size_t>(end - block512));
            return;
        }
        memoBytes.append(block512, n);
        at += n;
    }
}

// Turns one field of a record into a Value. `rec` points to the start of the record, deletion mark
// included, and the column's offset leads to the field.
Value DbfReader::Impl::decodeField(const Column& c, const char* rec, uint32_t recno) {
    const char* p = rec + c.offset;
    switch (c.decode) {
        case Decode::Text: {
            std::string_view raw(p, c.width);
            size_t end = raw.size();
            // Only the padding at the end goes; leading spaces are part of the text, so "  AB  "
            // becomes "  AB".
            while (end > 0 && (raw[end - 1] == ' ' || raw[end - 1] == '\0')) {
                --end;
            }
            return Value(text(raw.substr(0, end)));
        }
        case Decode::Numeric:
            return decodeNumeric(c, std::string_view(p, c.width), recno);
        case Decode::Date:
            return decodeDate(c, std::string_view(p, 8), recno);
        case Decode::Logical:
            switch (*p) {
                case 'T':
                case 't':
                case 'Y':
                case 'y':
                    return Value(true);
                case 'F':
                case 'f':
                case 'N':
                case 'n':
                case ' ':
                case '?':
                case '\0':
                    // A value never filled in, stored as a blank, a question mark or NUL, reads as
                    // false and cannot be told from a stored F.
                    return Value(false);
                default:
                    fail(recno, "logical field " + c.def.name + " holds '" +
                                    printable(std::string_view(p, 1)) + "'");
            }
        case Decode::TextMemo:
        case Decode::BytesMemo: {
            uint64_t block = memoBlock(c, p, recno);
            if (block == 0) {
                return Value(std::string());
            }
            bool textMemo = true;
            readMemo(c, block, recno, textMemo);
            // Binary memos are returned byte for byte; decoding them with the code page would
            // change every byte from 0x80 up.
            if (c.decode == Decode::BytesMemo) {
                return Value(memoBytes);
            }
            return Value(text(memoBytes));
        }
        case Decode::Integer:
            // The step through int32_t keeps the sign: the bytes FE FF FF FF give -2 and not
            // 4,294,967,294.
            return Value(static_cast<int64_t>(static_cast<int32_t>(le32(p))));
        case Decode::Currency: {
            auto v = static_cast<int64_t>(le64(p));
            // Checked against a hundredth of the limits, because the multiplication by 100 below
            // would otherwise overflow.
            if (v > std::numeric_limits<int64_t>::max() / 100 ||
                v < std::numeric_limits<int64_t>::min() / 100) {
                fail(recno, "currency field " + c.def.name +
                                " holds a value too large for this program's numbers");
            }
            // The field counts ten-thousandths and the factor 100 turns them into millionths:
            // 12.50 is stored as 125,000 and becomes 12,500,000.
            return Value(Decimal::fromRaw(v * 100));
        }
        case Decode::DateTime:
            return decodeDateTime(c, p, recno);
        case Decode::Double: {
            auto d = std::bit_cast<double>(le64(p));
            // NaN needs the isfinite() test, since every comparison with it is false and it would
            // pass the limit.
            if (!std::isfinite(d) || std::fabs(d) >= 9.2e12) {
                fail(recno, "field " + c.def.name + " holds a number this program cannot hold");
            }
            // Rounding to the field's own decimals removes the binary remainder of the double,
            // with Decimal's number of places as the upper bound.
            return Value(Decimal::fromDouble(d).round(std::min(c.def.decimals, Decimal::kPlaces)));
        }
        case Decode::Bytes:
            return Value(std::string(p, c.width));
    }
    return Value();
}

void DbfReader::Impl::decodeRecord(const char* rec, uint32_t recno) {
    for (size_t i = 0; i < columns.size(); ++i) {
        scratch[i] = decodeField(columns[i], rec, recno);
    }
    // Reached only when all fields were decoded. If one throws, the values, deletion flag and
    // record number still describe the record before.
    std::swap(values, scratch);
    deleted = rec[0] == '*';
    current = recno;
}

DbfReader::DbfReader(const std::filesystem::path& file, std::optional<CodePage> codePage)
    : m_impl(std::make_unique<Impl>()) {
    m_impl->file = file;
    m_impl->open(codePage);
}

std::unique_ptr<DbfReader> DbfReader::open(const std::filesystem::path& file, std::string& error,
                                           std::optional<CodePage> codePage) {
    // The constructor does the work and this turns its failure into a null pointer with a text.
    // DbfError already names the file, so only the file system's message gets the name put in
    // front. Other exceptions, such as running out of memory, pass through.
    try {
        auto reader = std::make_unique<DbfReader>(file, codePage);
        error.clear();
        return reader;
    } catch (const DbfError& e) {
        error = e.what();
    } catch (const std::filesystem::filesystem_error& e) {
        error = file.string() + ": " + e.what();
    }
    return nullptr;
}

// Defined here because the owning pointer can delete Impl only where that type is complete.
DbfReader::~DbfReader() = default;

const std::filesystem::path& DbfReader::file() const {
    return m_impl->file;
}

const DbfHeader& DbfReader::header() const {
    return m_impl->header;
}

CodePage DbfReader::codePage() const {
    return m_impl->codePage;
}

DbfMemoKind DbfReader::memoKind() const {
    return m_impl->memoKind;
}

const std::filesystem::path& DbfReader::memoFile() const {
    return m_impl->memoPath;
}

const std::vector<FieldDef>& DbfReader::fields() const {
    return m_impl->fields;
}

int DbfReader::fieldIndex(std::string_view name) const {
    // The name is brought into the form readFields() stored, so "name " finds NAME.
    auto it = m_impl->byName.find(upper(rtrim(name)));
    return it == m_impl->byName.end() ? -1 : it->second;
}

// Moves to the next record in file order, deleted ones included, which the caller recognises by
// deleted(). At the end it returns false and leaves the last record's values in place.
bool DbfReader::next() {
    Impl& m = *m_impl;
    if (m.nextIndex >= m.header.recordCount) {
        return false;
    }
    if (m.nextIndex < m.chunkFirst || m.nextIndex >= m.chunkFirst + m.chunkCount) {
        m.loadChunk();
    }
    // The index moves on before decoding, so after a bad field the next call goes on with the
    // following record. A failed chunk load happens earlier, so the next call tries the same
    // record again.
    uint32_t index = m.nextIndex++;
    const char* rec =
        m.chunk.data() + static_cast<size_t>(index - m.chunkFirst) * m.header.recordLength;
    m.decodeRecord(rec, index + 1);
    return true;
}

// False has two meanings, told apart by `error`: empty at the end of the table, filled when a
// record could not be read.
bool DbfReader::next(std::string& error) {
    try {
        error.clear();
        return next();
    } catch (const DbfError& e) {
        error = e.what();
        return false;
    }
}

// Values keep the last record read until next() succeeds, although the record number is already 0.
// The chunk is kept too, so a small table is not read from disk again.
void DbfReader::rewind() {
    m_impl->nextIndex = 0;
    m_impl->current = 0;
    m_impl->deleted = false;
}

uint32_t DbfReader::recordNumber() const {
    return m_impl->current;
}

bool DbfReader::deleted() const {
    return m_impl->deleted;
}

// decodeRecord() swaps this list with its scratch list, so a reference to a single Value no longer
// belongs to the current record after next(). Copy what has to last longer.
const std::vector<Value>& DbfReader::values() const {
    return m_impl->values;
}

const Value& DbfReader::value(size_t index) const {
    // An index out of range throws std::out_of_range, unlike an unknown name in the overloads
    // below.
    return m_impl->values.at(index);
}

Value DbfReader::value(std::string_view fieldName) const {
    int i = fieldIndex(fieldName);
    return i < 0 ? Value() : m_impl->values[static_cast<size_t>(i)];
}

// An unknown field and a value that cannot be converted both give a blank of the wanted kind, so
// the caller cannot tell them from an empty field; fieldIndex() shows whether the field exists.
Value DbfReader::value(std::string_view fieldName, ValueKind kind) const {
    int i = fieldIndex(fieldName);
    if (i < 0) {
        return Value::blank(kind);
    }
    try {
        return m_impl->values[static_cast<size_t>(i)].as(kind);
    } catch (const std::exception&) {
        return Value::blank(kind);
    }
}

}  // namespace quorvane::platform
