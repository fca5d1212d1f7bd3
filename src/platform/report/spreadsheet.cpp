/*
 * Copies a table's rows into an .xlsx workbook or a CSV file, one header row of field names first.
 * Both ways walk the table with goTop(), skip() and eof(), turn each field into a cell by its
 * kind, report through Progress, and put the file in place with a commit step reached once all
 * rows are written and the callback has not stopped the copy. The xlsx way lives in XlsxCopy,
 * which opens a temporary workbook, starts sheets as they fill up, writes rows and then commits;
 * the CSV way hands finished texts to a DelimitedWriter. Both repair bad UTF-8 with
 * sequenceLength(). The public functions save the table's position before the walk and restore it
 * afterwards.
 */
#include "platform/report/spreadsheet.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <xlsxwriter.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "platform/files/delimited_file.h"
#include "platform/files/exchange_text.h"
#include "platform/store/date.h"
#include "platform/store/decimal.h"
#include "platform/store/record.h"
#include "platform/store/schema.h"
#include "platform/store/table.h"
#include "platform/store/value.h"

namespace quorvane::platform {
namespace {

constexpr const char* kDateFormat = "mm/dd/yyyy";
// In an Excel format code "mm" means minutes when it follows "hh" and months elsewhere, so the
// same two letters serve both here.
constexpr const char* kDateTimeFormat = "mm/dd/yyyy hh:mm:ss";
// Excel keeps 15 significant digits; a larger integer goes out as its digits in text so that
// none is lost.
constexpr int64_t kExactIntegerLimit = 1'000'000'000'000'000;
// Past this many cells the sheet files may pass 4 GB, which a zip needs ZIP64 for; below
// it the plain form is kept, which every reader opens.
constexpr int64_t kZip64Cells = 40'000'000;
// In character widths; columnWidth() never answers more than this.
constexpr int kMaxColumnWidth = 60;
// U+FFFD in UTF-8: three bytes, but one UTF-16 unit, which is why cellText() charges 1 for it.
constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

std::string failure(const std::filesystem::path& file, std::string_view why) {
    return "Cannot write " + file.string() + ": " + std::string(why);
}

// Leaves `ok` false and `rows` at 0, so rows already walked before a failure are not reported as
// copied.
SpreadsheetResult failed(std::string error) {
    SpreadsheetResult result;
    result.error = std::move(error);
    return result;
}

// Sets both the error text and the flag, so a caller that looks only at `error` still has a
// message to show.
SpreadsheetResult cancelled(const std::filesystem::path& file) {
    SpreadsheetResult result = failed("The copy to " + file.string() + " was cancelled.");
    result.cancelled = true;
    return result;
}

/// Calls the caller's progress callback every so many rows and once at the end.
class Progress {
public:
    // The maximum keeps a zero or negative `progressEvery` from becoming a modulo by zero in
    // row(); such a value means a call on every row. The callback is held by reference, so the
    // options must outlive this object.
    explicit Progress(const SpreadsheetOptions& options)
        : m_callback(options.progress), m_every(std::max<int64_t>(1, options.progressEvery)) {}

    /// False when the caller asked to stop.
    bool row(int64_t rows) {
        if (!m_callback || rows % m_every != 0) {
            return true;
        }
        m_last = rows;
        return m_callback(rows);
    }
    // Skips the call when row() has just reported the same count. With every 1000, a table of 2500
    // rows gives 1000, 2000 and 2500, while one of 2000 rows gives 1000 and 2000 once each. An
    // empty table still gets one call with 0, because m_last starts at -1.
    bool finish(int64_t rows) {
        if (!m_callback || rows == m_last) {
            return true;
        }
        m_last = rows;
        return m_callback(rows);
    }

private:
    const std::function<bool(int64_t)>& m_callback;
    int64_t m_every;
    int64_t m_last = -1;
};

// --- text -----------------------------------------------------------------------------------

/// Length of the valid UTF-8 sequence at s, or 0 when the bytes there are not one. Code
/// points XML does not allow in a document (surrogates, U+FFFE, U+FFFF) count as invalid.
size_t sequenceLength(const unsigned char* s, size_t left) {
    // Reads the first byte unchecked, so `left` must be at least 1; the loops that call this stop
    // at the end of the text.
    const unsigned char c = s[0];
    if (c < 0x80) {
        return 1;
    }
    // Tests the bound before reading, so a sequence cut off by the end of the text counts as
    // invalid instead of being read past.
    auto cont = [&](size_t i) { return i < left && (s[i] & 0xC0) == 0x80; };
    // Lead bytes C0 and C1 are left out because they could only spell ASCII characters in an
    // overlong form; they fall through to the 0 at the end.
    if (c >= 0xC2 && c <= 0xDF) {
        return cont(1) ? 2 : 0;
    }
    if (c >= 0xE0 && c <= 0xEF) {
        if (!cont(1) || !cont(2)) {
            return 0;
        }
        // After E0 a second byte below A0 is an overlong form; after ED one from A0 up is a
        // surrogate, U+D800 to U+DFFF.
        if ((c == 0xE0 && s[1] < 0xA0) || (c == 0xED && s[1] >= 0xA0)) {
            return 0;
        }
        if (c == 0xEF && s[1] == 0xBF && (s[2] == 0xBE || s[2] == 0xBF)) {
            return 0;
        }
        return 3;
    }
    if (c >= 0xF0 && c <= 0xF4) {
        if (!cont(1) || !cont(2) || !cont(3)) {
            return 0;
        }
        // After F0 a second byte below 90 is an overlong form; after F4 one from 90 up lies past
        // U+10FFFF, the last code point.
        if ((c == 0xF0 && s[1] < 0x90) || (c == 0xF4 && s[1] >= 0x90)) {
            return 0;
        }
        return 4;
    }
    return 0;
}

bool isHex(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

/// "_xHHHH_" is how the format writes a character XML cannot hold; such text of the
/// user's own must be escaped in turn, or a reader would decode it.
bool looksEscaped(std::string_view s, size_t i) {
    // The length test comes first, so none of the seven positions read after it can lie outside
    // the text.
    return i + 7 <= s.size() && s[i] == '_' && s[i + 1] == 'x' && isHex(s[i + 2]) &&
           isHex(s[i + 3]) && isHex(s[i + 4]) && isHex(s[i + 5]) && s[i + 6] == '_';
}

/// A text as an xlsx cell takes it: invalid UTF-8 replaced by U+FFFD, literal escapes
/// escaped, and cut to the cell's limit without splitting a character. Returns `in` itself
/// when nothing needs changing.
std::string_view cellText(std::string_view in, std::string& buffer) {
    // The quick way out for common text: ASCII without an underscore, where one byte is one unit,
    // needs neither repair nor escape. Longer or other text takes the loop below and may still
    // come out unchanged, but then as a copy in `buffer`. The view returned then points into
    // `buffer` and holds until the next call that uses the same buffer.
    bool plain = in.size() <= kXlsxCellTextMax;
    for (size_t i = 0; plain && i < in.size(); ++i) {
        const auto c = static_cast<unsigned char>(in[i]);
        plain = c < 0x80 && c != '_';
    }
    if (plain) {
        return in;
    }
    buffer.clear();
    const auto* bytes = reinterpret_cast<const unsigned char*>(in.data());
    size_t units = 0;
    size_t i = 0;
    while (i < in.size()) {
        const size_t length = sequenceLength(bytes + i, in.size() - i);
        // The user's text "_x0041_" becomes "_x005F_x0041_": the escape stands for the underscore,
        // and a reader gets the seven characters back instead of "A". The cost of 7 is the six
        // characters of "_x005F" plus the underscore itself. A four-byte character costs 2 because
        // UTF-16 holds it as a surrogate pair.
        const bool escape = length == 1 && looksEscaped(in, i);
        // The escape's "_x005F" is counted too: the writer checks the length it is given.
        const size_t cost = escape ? 7 : (length == 4 ? 2 : 1);
        // Stops before the character that would not fit whole: with 32,766 units used, a four-byte
        // character would make 32,768, so the text ends at 32,766.
        if (units + cost > kXlsxCellTextMax) {
            break;
        }
        units += cost;
        // Steps over one byte only, so that good characters right after a bad byte survive: the
        // bytes C3 41 give U+FFFD and then "A".
        if (length == 0) {
            buffer += kReplacement;
            ++i;
            continue;
        }
        if (escape) {
            buffer += "_x005F";
        }
        buffer.append(in.substr(i, length));
        i += length;
    }
    return buffer;
}

// --- xlsx -----------------------------------------------------------------------------------

/// What the copy does with one field's values.
enum class Cell { Text, Integer, Number, Logical, Date, DateTime, Empty };

Cell cellOf(const FieldDef& field) {
    switch (field.kind()) {
        case ValueKind::Text:
            return Cell::Text;
        case ValueKind::Integer:
            return Cell::Integer;
        case ValueKind::Number:
            return Cell::Number;
        case ValueKind::Logical:
            return Cell::Logical;
        case ValueKind::Date:
            return Cell::Date;
        case ValueKind::DateTime:
            return Cell::DateTime;
        case ValueKind::Blob:
            break;
    }
    // Binary fields have no spreadsheet form; their column stays empty.
    return Cell::Empty;
}

// Dates, datetimes and logicals get the length of their longest shown form: 10 for mm/dd/yyyy, 19
// with the time, 5 for FALSE. The column is then widened to its heading, given one character of
// room and capped. A date field with a four-letter name gets 11; one with a 14-letter name gets
// 15.
double columnWidth(const FieldDef& field, Cell cell) {
    int width = field.width;
    switch (cell) {
        case Cell::Date:
            width = 10;
            break;
        case Cell::DateTime:
            width = 19;
            break;
        case Cell::Logical:
            width = 5;
            break;
        default:
            break;
    }
    if (field.type == 'M') {
        width = kMaxColumnWidth;
    }
    width = std::max(width, static_cast<int>(field.name.size()));
    return std::min(width + 1, kMaxColumnWidth);
}

/// One xlsx copy: the workbook under a temporary name beside the target, renamed onto the
/// target once libxlsxwriter has closed it. Whatever is not committed is removed.
class XlsxCopy {
public:
    XlsxCopy(Table& table, std::filesystem::path file, const SpreadsheetOptions& options)
        : m_table(table), m_file(std::move(file)), m_options(options) {}
    // After a successful commit() both members are already cleared and nothing happens here. On
    // every other way out this frees a workbook that was not closed and removes the temporary
    // file, leaving the target untouched.
    ~XlsxCopy() {
        if (m_workbook != nullptr) {
            lxw_workbook_free(m_workbook);
        }
        if (!m_temporary.empty()) {
            ::unlink(m_temporary.c_str());
        }
    }
    XlsxCopy(const XlsxCopy&) = delete;
    XlsxCopy& operator=(const XlsxCopy&) = delete;

    SpreadsheetResult run() {
        const auto& fields = m_table.schema().fields();
        // Tested before open(), so a table that is too wide creates no temporary file.
        if (static_cast<int64_t>(fields.size()) > LXW_COL_MAX) {
            return failed(failure(m_file, "the table has more fields than a sheet has columns"));
        }
        if (std::string error; !open(error)) {
            return failed(failure(m_file, error));
        }
        // The workbook must be open by now, since numberFormat() adds formats to it, and both
        // lists must be filled before the first addSheet() and writeRow(), which index them by
        // column.
        m_cells.reserve(fields.size());
        for (const auto& field : fields) {
            m_cells.push_back(cellOf(field));
            m_numberFormats.push_back(numberFormat(field));
        }
        // At least 1 keeps the modulo below valid; at most kXlsxSheetRows leaves room for the
        // header row.
        const int64_t perSheet = std::clamp<int64_t>(m_options.sheetRows, 1, kXlsxSheetRows);
        Progress progress(m_options);
        int64_t rows = 0;
        for (m_table.goTop(); !m_table.eof(); m_table.skip()) {
            // True for the first record as well, so this also makes the first sheet. With 1000
            // rows per sheet, the 1001st record finds rows == 1000 and starts the second one.
            if (rows % perSheet == 0 && !addSheet()) {
                return failed(failure(m_file, lxw_strerror(m_error)));
            }
            // Row 0 holds the header, so the counter moves on before the write and the first
            // record of a sheet lands in row 1.
            ++m_row;
            if (!writeRow(m_table.record())) {
                return failed(failure(m_file, lxw_strerror(m_error)));
            }
            ++rows;
            if (!progress.row(rows)) {
                return cancelled(m_file);
            }
        }
        // A table without visible rows has made no sheet yet; it still gets one with its header
        // row.
        if (m_sheet == nullptr && !addSheet()) {
            return failed(failure(m_file, lxw_strerror(m_error)));
        }
        if (!progress.finish(rows)) {
            return cancelled(m_file);
        }
        if (std::string error; !commit(error)) {
            return failed(failure(m_file, error));
        }
        SpreadsheetResult result;
        result.ok = true;
        result.rows = rows;
        return result;
    }

private:
    bool open(std::string& error) {
        // A name of our own in the target's folder, held by an empty file until the
        // workbook is written over it, so the rename at the end never crosses a file system.
        const auto folder = m_file.parent_path();
        // mkostemp() replaces the six X in place, so `pattern` holds the real name afterwards.
        std::string pattern = "." + m_file.filename().string() + ".XXXXXX";
        if (!folder.empty()) {
            pattern = (folder / pattern).string();
        }
        const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
        if (fd < 0) {
            error = std::strerror(errno);
            return false;
        }
        ::close(fd);
        // Set as soon as the file exists, so the destructor removes it if any later step fails.
        m_temporary = pattern;

        const int64_t cells =
            m_table.count() * static_cast<int64_t>(m_table.schema().fields().size());
        lxw_workbook_options options{};
        // libxlsxwriter then keeps just the current row in memory and writes out earlier ones, so
        // rows must be written from the top down and a finished row cannot be changed. This is why
        // addSheet() writes the header before any record.
        options.constant_memory = LXW_TRUE;
        // With 20 fields, a count of 2,000,000 is exactly 40 million cells and stays plain; one
        // row more switches to ZIP64.
        options.use_zip64 = cells > kZip64Cells ? LXW_TRUE : LXW_FALSE;
        m_workbook = workbook_new_opt(m_temporary.c_str(), &options);
        if (m_workbook == nullptr) {
            error = "the spreadsheet writer could not start";
            return false;
        }
        if (m_options.created != 0) {
            lxw_doc_properties properties{};
            properties.created = m_options.created;
            (void)workbook_set_properties(m_workbook, &properties);
        }
        // The formats belong to the workbook, which frees them; the pointers kept here must not be
        // used once it is closed.
        m_header = workbook_add_format(m_workbook);
        format_set_bold(m_header);
        m_date = workbook_add_format(m_workbook);
        format_set_num_format(m_date, kDateFormat);
        m_dateTime = workbook_add_format(m_workbook);
        format_set_num_format(m_dateTime, kDateTimeFormat);
        return true;
    }

    /// The number format showing a field's decimals ("0.00"), made once per count.
    lxw_format* numberFormat(const FieldDef& field) {
        if (cellOf(field) != Cell::Number || field.decimals <= 0) {
            return nullptr;
        }
        const int places = std::min(field.decimals, Decimal::kPlaces);
        // Fields with the same number of decimals share one format. Slot 0 stays empty, because a
        // field without decimals has returned above and uses the default format.
        auto& format = m_byPlaces[static_cast<size_t>(places)];
        if (format == nullptr) {
            format = workbook_add_format(m_workbook);
            format_set_num_format(format,
                                  ("0." + std::string(static_cast<size_t>(places), '0')).c_str());
        }
        return format;
    }

    bool addSheet() {
        m_sheet = workbook_add_worksheet(m_workbook, nullptr);
        if (m_sheet == nullptr) {
            // The library gives no code along with a null sheet, so one is set here for the
            // message run() builds from m_error.
            m_error = LXW_ERROR_MEMORY_MALLOC_FAILED;
            return false;
        }
        m_row = 0;
        const auto& fields = m_table.schema().fields();
        for (size_t c = 0; c < fields.size(); ++c) {
            const auto col = static_cast<lxw_col_t>(c);
            // Widths are set again on each sheet, as they belong to the sheet and not to the
            // workbook. The name passes through cellText() like any other text, and the temporary
            // string lasts until the write call returns.
            if (!ok(worksheet_set_column(m_sheet, col, col, columnWidth(fields[c], m_cells[c]),
                                         nullptr)) ||
                !ok(worksheet_write_string(m_sheet, 0, col,
                                           std::string(cellText(fields[c].name, m_text)).c_str(),
                                           m_header))) {
                return false;
            }
        }
        worksheet_freeze_panes(m_sheet, 1, 0);
        return true;
    }

    bool writeRow(const Record& record) {
        const auto row = static_cast<lxw_row_t>(m_row);
        for (size_t c = 0; c < m_cells.size(); ++c) {
            const auto col = static_cast<lxw_col_t>(c);
            const Value& value = record.at(static_cast<int>(c));
            if (!writeCell(row, col, c, value)) {
                return false;
            }
        }
        return true;
    }

    bool writeCell(lxw_row_t row, lxw_col_t col, size_t c, const Value& value) {
        switch (m_cells[c]) {
            case Cell::Text: {
                const std::string_view text = cellText(value.text(), m_text);
                if (text.empty()) {
                    return true;
                }
                // libxlsxwriter wants a terminated string; a view into the record is not one
                // when it was cut.
                if (text.data() == m_text.data()) {
                    return ok(worksheet_write_string(m_sheet, row, col, m_text.c_str(), nullptr));
                }
                return ok(worksheet_write_string(m_sheet, row, col, value.text().c_str(), nullptr));
            }
            case Cell::Integer: {
                const int64_t n = value.integer();
                // 999,999,999,999,999 still goes out as a number, 1,000,000,000,000,000 as text;
                // the same holds for negative values.
                if (n >= kExactIntegerLimit || n <= -kExactIntegerLimit) {
                    return ok(worksheet_write_string(m_sheet, row, col, std::to_string(n).c_str(),
                                                     nullptr));
                }
                return ok(
                    worksheet_write_number(m_sheet, row, col, static_cast<double>(n), nullptr));
            }
            case Cell::Number:
                return ok(worksheet_write_number(m_sheet, row, col, value.decimal().toDouble(),
                                                 m_numberFormats[c]));
            case Cell::Logical:
                return ok(
                    worksheet_write_boolean(m_sheet, row, col, value.logical() ? 1 : 0, nullptr));
            case Cell::Date:
                return writeDate(row, col, value.date(), std::nullopt);
            case Cell::DateTime: {
                const DateTime t = value.dateTime();
                return writeDate(row, col, t.date(), t.secondsOfDay());
            }
            case Cell::Empty:
                return true;
        }
        return true;
    }

    /// A date, or a datetime when `seconds` (of the day) is given; the empty date is an
    /// empty cell.
    bool writeDate(lxw_row_t row, lxw_col_t col, Date date, std::optional<int> seconds) {
        if (date.isEmpty()) {
            return true;
        }
        const int64_t day = date.dayNumber();
        // The time is taken apart from the seconds of the day: 45,296 gives 45296 / 3600 = 12
        // hours, 754 % 60 = 34 minutes and 56 seconds.
        if (day < m_jan1900) {
            // Excel has no days before 1900; the date is kept as text in the same form.
            const std::string text =
                seconds ? DateTime(date, *seconds / 3600, *seconds / 60 % 60, *seconds % 60).toMdy()
                        : date.toMdy();
            return ok(worksheet_write_string(m_sheet, row, col, text.c_str(), nullptr));
        }
        // Excel counts a 29 February 1900 that never was: from March 1900 its serials run
        // from 1899-12-30, before then from 1899-12-31.
        const int64_t serial = day - (day >= m_march1900 ? m_epoch : m_epoch + 1);
        return ok(worksheet_write_number(
            m_sheet, row, col, static_cast<double>(serial) + seconds.value_or(0) / 86400.0,
            seconds ? m_dateTime : m_date));
    }

    bool commit(std::string& error) {
        // workbook_close() assembles the file and frees the workbook even when it fails, so the
        // pointer is cleared before the result is looked at; otherwise the destructor would free
        // it a second time.
        const lxw_error closed = workbook_close(m_workbook);
        m_workbook = nullptr;
        if (closed != LXW_NO_ERROR) {
            error = lxw_strerror(closed);
            return false;
        }
        const int fd = ::open(m_temporary.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) {
            error = std::strerror(errno);
            return false;
        }
        // mkostemp() creates the file readable by its owner alone, hence the new mode. The data is
        // flushed before the rename, so that after a crash the target's name does not stand for a
        // file whose contents never reached the disk.
        const bool synced = ::fchmod(fd, 0644) == 0 && ::fsync(fd) == 0;
        // Kept because close() may overwrite errno before the message is built.
        const int savedErrno = errno;
        ::close(fd);
        if (!synced) {
            error = std::strerror(savedErrno);
            return false;
        }
        if (::rename(m_temporary.c_str(), m_file.c_str()) != 0) {
            error = std::strerror(errno);
            return false;
        }
        // The temporary name no longer exists after the rename; clearing it tells the destructor
        // there is nothing to remove.
        m_temporary.clear();
        return true;
    }

    // Keeps the latest library code so that run() can put it into words after a false has come
    // back through writeCell(), writeRow() or addSheet().
    bool ok(lxw_error error) {
        m_error = error;
        return error == LXW_NO_ERROR;
    }

    Table& m_table;
    std::filesystem::path m_file;
    const SpreadsheetOptions& m_options;
    std::string m_temporary;
    lxw_workbook* m_workbook = nullptr;
    lxw_worksheet* m_sheet = nullptr;
    lxw_format* m_header = nullptr;
    lxw_format* m_date = nullptr;
    lxw_format* m_dateTime = nullptr;
    lxw_format* m_byPlaces[Decimal::kPlaces + 1] = {};
    std::vector<Cell> m_cells;
    std::vector<lxw_format*> m_numberFormats;
    // Scratch space for cellText(), reused from cell to cell; each call that changes a text
    // overwrites the one before.
    std::string m_text;
    int64_t m_row = 0;
    lxw_error m_error = LXW_NO_ERROR;
    const int64_t m_epoch = Date(1899, 12, 30).dayNumber();
    const int64_t m_jan1900 = Date(1900, 1, 1).dayNumber();
    const int64_t m_march1900 = Date(1900, 3, 1).dayNumber();
};

// --- csv ------------------------------------------------------------------------------------

/// Invalid UTF-8 bytes replaced by U+FFFD, as in the xlsx copy, so one bad byte in a
/// memo does not cost the whole copy.
std::string repairedText(std::string_view in) {
    std::string out;
    const auto* bytes = reinterpret_cast<const unsigned char*>(in.data());
    size_t i = 0;
    while (i < in.size()) {
        const size_t length = sequenceLength(bytes + i, in.size() - i);
        if (length == 0) {
            out += kReplacement;
            ++i;
        } else {
            out.append(in.substr(i, length));
            i += length;
        }
    }
    return out;
}

// The guard looks at the first character after repair: "=1+1" becomes "'=1+1", and a text such as
// "-5" gets the apostrophe too. Integer and number fields do not pass through here, so a negative
// amount stays a plain number.
std::string csvText(const std::string& text, bool guard) {
    std::string out = isValidUtf8(text) ? text : repairedText(text);
    if (guard && !out.empty() &&
        (out[0] == '=' || out[0] == '+' || out[0] == '-' || out[0] == '@' || out[0] == '\t' ||
         out[0] == '\r')) {
        out.insert(out.begin(), '\'');
    }
    return out;
}

std::string csvValue(const FieldDef& field, const Value& value, bool guard) {
    switch (field.kind()) {
        case ValueKind::Text:
            return csvText(value.text(), guard);
        case ValueKind::Integer:
            return std::to_string(value.integer());
        case ValueKind::Number:
            // Writes the field's declared decimals, held within what Decimal can carry.
            return value.decimal().toString(std::clamp(field.decimals, 0, Decimal::kPlaces));
        case ValueKind::Logical:
            return value.logical() ? "TRUE" : "FALSE";
        case ValueKind::Date:
            // An empty date gives an empty value, as it gives an empty cell in the xlsx copy.
            return value.date().isEmpty() ? std::string() : value.date().toMdy();
        case ValueKind::DateTime:
            return value.dateTime().isEmpty() ? std::string() : value.dateTime().toMdy();
        case ValueKind::Blob:
            break;
    }
    return {};
}

SpreadsheetResult copyCsv(Table& table, const std::filesystem::path& file,
                          const SpreadsheetOptions& options) {
    const auto& fields = table.schema().fields();
    DelimitedFormat format = DelimitedFormat::csv();
    format.byteOrderMark = options.csvByteOrderMark;
    DelimitedWriter writer(file, format);
    // One list serves the header and then every row; it keeps one entry per field, and each row
    // overwrites all of them.
    std::vector<std::string> texts;
    texts.reserve(fields.size());
    for (const auto& field : fields) {
        texts.push_back(csvText(field.name, false));
    }
    if (!writer.open() || !writer.writeHeader(texts)) {
        return failed(writer.error());
    }
    Progress progress(options);
    int64_t rows = 0;
    for (table.goTop(); !table.eof(); table.skip()) {
        const Record& record = table.record();
        for (size_t c = 0; c < fields.size(); ++c) {
            texts[c] = csvValue(fields[c], record.at(static_cast<int>(c)), options.csvFormulaGuard);
        }
        if (!writer.writeRow(texts)) {
            return failed(writer.error());
        }
        ++rows;
        if (!progress.row(rows)) {
            return cancelled(file);
        }
    }
    if (!progress.finish(rows)) {
        return cancelled(file);
    }
    // Reached only after the last progress call has agreed; a cancelled or failed copy returns
    // earlier without committing.
    if (!writer.commit()) {
        return failed(writer.error());
    }
    SpreadsheetResult result;
    result.ok = true;
    result.rows = rows;
    return result;
}

}  // namespace

SpreadsheetResult writeXlsx(Table& table, const std::filesystem::path& file,
                            const SpreadsheetOptions& options) {
    const Table::Position position = table.position();
    SpreadsheetResult result;
    {
        XlsxCopy copy(table, file, options);
        result = copy.run();
    }
    table.restore(position);
    return result;
}

SpreadsheetResult writeCsv(Table& table, const std::filesystem::path& file,
                           const SpreadsheetOptions& options) {
    const Table::Position position = table.position();
    SpreadsheetResult result = copyCsv(table, file, options);
    table.restore(position);
    return result;
}

SpreadsheetResult writeSpreadsheet(Table& table, const std::filesystem::path& file,
                                   SpreadsheetFormat format, const SpreadsheetOptions& options) {
    return format == SpreadsheetFormat::Csv ? writeCsv(table, file, options)
                                            : writeXlsx(table, file, options);
}

SpreadsheetFormat spreadsheetFormatFor(const std::filesystem::path& file) {
    std::string extension = file.extension().string();
    // Taking the character as unsigned matters: std::tolower() is undefined for negative values,
    // which a plain char can have for bytes outside ASCII. "Stock.CSV" gives ".csv" and so Csv; a
    // name without an extension gives Xlsx.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension == ".csv" ? SpreadsheetFormat::Csv : SpreadsheetFormat::Xlsx;
}

}  // namespace quorvane::platform
