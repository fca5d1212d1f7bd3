/*
 * Reads a delimited, fixed-width or DBF file into a work table as a column layout describes it.
 * The layout is first checked and its columns placed; then one of three readers feeds each line or
 * record to a shared collector, which filters it, checks its values and keeps the row in memory.
 * The first fault stops the read, and the table is made only when the whole file has passed, so a
 * bad file stores nothing. The collector needs its schema set before the first row arrives, and
 * the row's line number goes in the field after the last column.
 */
#include "import/column_layout.h"

#include <algorithm>
#include <cctype>
#include <set>

#include "core/session.h"
#include "platform/files/dbf_file.h"
#include "platform/files/delimited_file.h"
#include "platform/files/exchange_text.h"
#include "platform/files/fixed_width_file.h"
#include "platform/store/database.h"
#include "platform/store/decimal.h"
#include "platform/store/record.h"
#include "platform/store/schema.h"
#include "platform/store/store.h"
#include "platform/store/store_error.h"
#include "platform/store/transaction.h"
#include "platform/store/value.h"
#include "platform/store/work_table.h"
#include "platform/ui/ui.h"

namespace quorvane::import {

using platform::Date;
using platform::DateTime;
using platform::Decimal;
using platform::Value;

namespace {

// Empty text is not digits, so callers need no separate test for a missing part. The lambda takes
// unsigned char because std::isdigit is undefined for negative char values, which bytes above 127
// can be.
bool allDigits(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(),
                                        [](unsigned char c) { return std::isdigit(c) != 0; });
}

/// A date written month/day/year (one or two digits for the month and day, four for the
/// year) or as YYYYMMDD; blank, "/  /" and "00000000" are the empty date.
std::optional<Date> textDate(std::string_view text) {
    // Trimming turns the blank form "  /  /    " into "/  /", so one comparison catches it
    // whatever the outer blanks.
    const std::string t = platform::alltrim(text);
    if (t.empty() || t == "/  /" || t == "00/00/0000" || t == "00000000") {
        return Date();
    }
    // Eight digits without slashes are taken as year first: "20240307" is March 7, 2024.
    // "00000000" must have been caught above to read as the empty date.
    if (t.size() == 8 && allDigits(t)) {
        return Date::parseDtos(t);
    }
    // Both slashes are required, so "3/2024" is refused. A third slash would fall into the year
    // part and fail its test of four digits.
    const size_t first = t.find('/');
    const size_t second = first == std::string::npos ? first : t.find('/', first + 1);
    if (second == std::string::npos) {
        return std::nullopt;
    }
    const std::string month = t.substr(0, first);
    const std::string day = t.substr(first + 1, second - first - 1);
    const std::string year = t.substr(second + 1);
    if (month.empty() || month.size() > 2 || day.empty() || day.size() > 2 || year.size() != 4 ||
        !allDigits(month) || !allDigits(day) || !allDigits(year)) {
        return std::nullopt;
    }
    // One-digit parts are filled to the two digits of the month/day/year form: "3/7/2024" is
    // parsed as "03/07/2024".
    auto pad = [](const std::string& part) { return part.size() == 1 ? "0" + part : part; };
    return Date::parseMdy(pad(month) + "/" + pad(day) + "/" + year);
}

/// A date and time: a date as textDate, then optionally hh:mm or hh:mm:ss and AM or PM.
std::optional<DateTime> textDateTime(std::string_view text) {
    std::string t = platform::alltrim(text);
    // The first blank parts the date from the clock. Without one, substr takes the whole text as
    // the date.
    const size_t blank = t.find(' ');
    std::optional<Date> date = textDate(t.substr(0, blank));
    if (!date) {
        return std::nullopt;
    }
    // A date alone stands for midnight of that day, while an empty date gives an empty DateTime
    // rather than midnight of no day.
    if (blank == std::string::npos) {
        return date->isEmpty() ? DateTime() : DateTime(*date, 0, 0, 0);
    }
    std::string clock = platform::upper(platform::alltrim(t.substr(blank + 1)));
    int add = 0;
    bool twelveHour = false;
    // The size test leaves a bare "AM" or "PM" in place, so it then fails as a clock part that is
    // not digits. The mark may follow the time directly or after a blank.
    if (clock.size() > 2 && (clock.ends_with("AM") || clock.ends_with("PM"))) {
        twelveHour = true;
        add = clock.ends_with("PM") ? 12 : 0;
        clock = platform::alltrim(clock.substr(0, clock.size() - 2));
    }
    // Parts not given stay 0, so "10:45" has 0 seconds.
    int parts[3] = {0, 0, 0};
    int count = 0;
    size_t at = 0;
    while (count < 3) {
        const size_t colon = clock.find(':', at);
        const std::string part = clock.substr(at, colon == std::string::npos ? colon : colon - at);
        if (part.empty() || part.size() > 2 || !allDigits(part)) {
            return std::nullopt;
        }
        parts[count++] = std::stoi(part);
        if (colon == std::string::npos) {
            break;
        }
        at = colon + 1;
    }
    // An hour alone is not a time: "3/7/2024 5 PM" gives one part and is refused. A clock beside
    // an empty date is refused too.
    if (count < 2 || date->isEmpty()) {
        return std::nullopt;
    }
    int hour = parts[0];
    if (twelveHour) {
        if (hour < 1 || hour > 12) {
            return std::nullopt;
        }
        // The remainder makes 12 count as 0 before the PM half day is added: 12:30 AM gives hour
        // 0, 12:30 PM gives 12 and 3 PM gives 15.
        hour = hour % 12 + add;
    }
    if (hour > 23 || parts[1] > 59 || parts[2] > 59) {
        return std::nullopt;
    }
    return DateTime(*date, hour, parts[1], parts[2]);
}

}  // namespace

// Makes the date rules of textDate available outside the unnamed namespace, so other code can read
// a date exactly as a column does; nullopt means the text is no date.
std::optional<Date> layoutDate(std::string_view text) {
    return textDate(text);
}

namespace {

/// `text` without its trailing blanks.
std::string_view trailingBlanksOff(std::string_view text) {
    // Cuts blanks only, not tabs, and leaves leading blanks alone. The result is a view into the
    // caller's text and must not outlive it.
    const size_t end = text.find_last_not_of(' ');
    return end == std::string_view::npos ? std::string_view() : text.substr(0, end + 1);
}

/// A numeric column as the field its numbers must fit, made once a read, not once a value.
platform::FieldDef numberField(const LayoutColumn& column) {
    // Carries the column's width and decimals in the form that numberFitsField takes; Reading
    // keeps one for each column, at the column's own index.
    return platform::FieldDef{column.name, 'N', column.width, column.decimals};
}

/// The value of a column from its text in the file (`field`: the column as a numeric
/// field); nullopt with `what` set when the text does not make a value of the column.
std::optional<Value> columnValue(const LayoutColumn& column, const platform::FieldDef& field,
                                 std::string_view text, std::string& what) {
    // The cases are the types that resolve accepts. C and M take whatever text they get, while the
    // others can refuse it and then fill `what`, to which the caller adds the line and the column
    // name.
    switch (column.type) {
        case 'C':
            // Trailing blanks go before the cut to the column's width. Text that is too long is
            // shortened and not reported, unlike a number that is too large.
            return Value(platform::cutToWidth(trailingBlanksOff(text),
                                              static_cast<size_t>(column.width)));
        case 'M':
            // A memo has no width to keep to, so only its end is trimmed.
            return Value(platform::rtrim(text));
        case 'N': {
            const std::string t = platform::alltrim(text);
            // Blank text becomes a default Decimal instead of a fault, so an empty numeric value
            // does not stop the import.
            std::optional<Decimal> number = t.empty() ? Decimal() : Decimal::parse(t);
            if (!number || !platform::numberFitsField(field, *number)) {
                // Digits that make no number only because there are too many of them do
                // not fit either.
                const std::string body = t.front() == '-' || t.front() == '+' ? t.substr(1) : t;
                const size_t point = body.find('.');
                // Chooses between the two messages. For a column of 5 places and 0 decimals,
                // "1234567" is all digits and is said not to fit, while "12a" is said not to be a
                // number. A point with nothing after it still counts as numeric.
                const bool numeric =
                    allDigits(body.substr(0, point)) &&
                    (point == std::string::npos || body.substr(point + 1).empty() ||
                     allDigits(body.substr(point + 1)));
                what = numeric ? "\"" + t + "\" does not fit in " + std::to_string(column.width) +
                                     " places with " + std::to_string(column.decimals) + " decimals"
                               : "\"" + t + "\" is not a number";
                return std::nullopt;
            }
            // The fit was tested on the number as parsed; only then is it rounded to the column's
            // decimals and turned into the field's own kind of value.
            return Value(number->round(column.decimals)).as(field.kind());
        }
        case 'D': {
            std::optional<Date> date = textDate(text);
            if (!date) {
                what = "\"" + platform::alltrim(text) + "\" is not a date (month/day/year)";
                return std::nullopt;
            }
            return Value(*date);
        }
        case 'T': {
            std::optional<DateTime> stamp = textDateTime(text);
            if (!stamp) {
                what = "\"" + platform::alltrim(text) +
                       "\" is not a date and time (month/day/year hh:mm:ss)";
                return std::nullopt;
            }
            return Value(*stamp);
        }
        case 'L': {
            std::optional<bool> logical = platform::exchangeLogical(text);
            if (!logical) {
                what = "\"" + platform::alltrim(text) + "\" is not a logical value (T/F, Y/N)";
                return std::nullopt;
            }
            return Value(*logical);
        }
        default:
            what = "the column type is unknown";
            return std::nullopt;
    }
}

/// A DBF field's value as a column's: text is read as a file's text is, typed values are
/// checked against the column.
std::optional<Value> dbfColumnValue(const LayoutColumn& column, const platform::FieldDef& field,
                                    const Value& stored, std::string& what) {
    // Text is converted whatever type the column has, so a character field that holds "03/07/2024"
    // can fill a date column.
    if (stored.isText()) {
        return columnValue(column, field, stored.text(), what);
    }
    switch (column.type) {
        case 'C':
        case 'M':
            // Typed values go in their display form through the text rules, so a C column cuts
            // them to its width as it does text from a file.
            return columnValue(column, field, stored.display(), what);
        case 'N':
            if (stored.isNumeric()) {
                // Going by way of text gives DBF numbers the same test of fit, the same rounding
                // and the same messages as numbers from a text file.
                return columnValue(column, field, stored.display(), what);
            }
            break;
        case 'D':
            if (stored.isDate()) {
                return stored;
            }
            // A date column keeps the day and drops the time.
            if (stored.isDateTime()) {
                return Value(stored.dateTime().date());
            }
            break;
        case 'T':
            if (stored.isDateTime()) {
                return stored;
            }
            // A plain date becomes midnight of that day, and an empty date stays empty, as in
            // textDateTime.
            if (stored.isDate()) {
                return stored.date().isEmpty() ? Value(DateTime())
                                               : Value(DateTime(stored.date(), 0, 0, 0));
            }
            break;
        case 'L':
            if (stored.isLogical()) {
                return stored;
            }
            break;
        default:
            break;
    }
    // Reached by the cases that break: a stored type with no conversion to the column's, such as a
    // logical value for a numeric column.
    what = "the field's value \"" + stored.display() + "\" is not of the column's type";
    return std::nullopt;
}

/// The layout's work table: its columns and the line each row came from.
std::shared_ptr<const platform::TableSchema> workLayout(const std::vector<LayoutColumn>& columns,
                                                        const std::string& alias) {
    platform::TableDef def{.name = alias, .database = platform::DatabaseKind::Work};
    for (const LayoutColumn& column : columns) {
        const char type = column.type;
        // D, T, L and M have fixed widths whatever the layout says, which is why resolve tests the
        // width of C and N columns only.
        const int width = type == 'D' || type == 'T' ? 8
                          : type == 'L'              ? 1
                          : type == 'M'              ? 10
                                                     : column.width;
        def.fields.push_back({platform::lower(column.name), type, width, column.decimals});
    }
    // Must stay last: Reading fills the columns by index and puts the line number at index
    // columns.size(). resolve refuses a column of this name, so the two cannot clash.
    def.fields.push_back({std::string(ColumnLayout::kLineColumn), 'N', 10, 0});
    return std::make_shared<const platform::TableSchema>(def);
}

/// The file's name in messages.
std::string fileLabel(const std::filesystem::path& file) {
    return file.filename().string();
}

/// What one read collects before anything is stored: its rows, or the first fault.
class Reading {
public:
    // Keeps references to the layout and the columns, so both must outlive the object. The schema
    // is not set here; setSchema has to come before the first row.
    Reading(const ColumnLayout& layout, const std::vector<LayoutColumn>& columns,
            std::filesystem::path file)
        : m_layout(layout), m_columns(columns), m_file(std::move(file)) {
        for (const LayoutColumn& column : m_columns) {
            m_numberFields.push_back(numberField(column));
        }
        // A delimited line carries a value for each place up to the last column's; a
        // fixed-width one a value for each field it reaches.
        int places = static_cast<int>(m_columns.size());
        // Columns may skip places in a delimited line: with columns at positions 1, 2 and 5 a line
        // needs 5 values by default, not 3.
        if (m_layout.kind == ColumnLayout::Kind::Delimited) {
            for (const LayoutColumn& column : m_columns) {
                places = std::max(places, column.position);
            }
        }
        // A bound in the layout that is not above 0 means none was given, and the number of places
        // stands in for it. With neither given, a line must carry exactly that many values.
        m_least = m_layout.leastValues > 0 ? m_layout.leastValues : places;
        m_most = m_layout.mostValues > 0 ? m_layout.mostValues : places;
    }

    /// "Line N of <file>: " or "Record N of <file>: ".
    std::string where(int64_t line) const {
        return std::string(m_layout.kind == ColumnLayout::Kind::Dbf ? "Record " : "Line ") +
               std::to_string(line) + " of " + fileLabel(m_file) + ": ";
    }
    // Returns false every time, so a caller can record the fault and leave with one return
    // statement.
    bool fail(std::string message) {
        m_error = std::move(message);
        return false;
    }
    bool failAt(int64_t line, const std::string& what) { return fail(where(line) + what); }

    /// Whether a line's texts are passed over by the layout's filters.
    bool filtered(const std::vector<std::string>& texts) const {
        // One matching filter is enough to pass a line over. Column names, heading texts and
        // prefixes are compared without regard to case, and values and filter texts are trimmed
        // first.
        for (const LineFilter& filter : m_layout.filters) {
            const std::string key = platform::lower(filter.column);
            for (size_t i = 0; i < m_columns.size(); ++i) {
                if (platform::lower(m_columns[i].name) != key) {
                    continue;
                }
                const std::string value = platform::alltrim(texts[i]);
                const std::string text = platform::lower(platform::alltrim(filter.text));
                switch (filter.kind) {
                    // Looks at the value alone; the filter's text plays no part for this kind.
                    case LineFilter::Kind::EmptyKey:
                        if (value.empty()) {
                            return true;
                        }
                        break;
                    case LineFilter::Kind::Heading:
                        if (platform::lower(value) == text) {
                            return true;
                        }
                        break;
                    case LineFilter::Kind::Prefix:
                        // A blank filter text matches each line here, because any text starts with
                        // an empty one.
                        if (platform::lower(value).starts_with(text)) {
                            return true;
                        }
                        break;
                }
            }
        }
        return false;
    }

    /// A line of texts, one a column (empty where the line stops short), that carries
    /// `values` values; false with the fault set.
    bool addTexts(int64_t line, const std::vector<std::string>& texts, int values) {
        // Filters run before the count of values and the conversion, so a heading or a total line
        // with too few values or with words in a numeric column is passed over instead of failing
        // the file. True then means "go on", not that a row was added.
        if (!m_layout.filters.empty() && filtered(texts)) {
            return true;
        }
        const int least = m_least;
        const int most = m_most;
        if (values < least) {
            // Names the first column the line does not reach. With columns at positions 1, 2 and 5
            // and a line of 3 values, that is the third column. The last column is the answer when
            // each column is reached but the layout asks for still more values.
            size_t missing = m_columns.size() - 1;
            for (size_t i = 0; i < m_columns.size(); ++i) {
                const int place = m_layout.kind == ColumnLayout::Kind::Delimited
                                      ? m_columns[i].position
                                      : static_cast<int>(i) + 1;
                if (place > values) {
                    missing = i;
                    break;
                }
            }
            return failAt(line, m_columns[missing].name + ": the line ends before this column (" +
                                    std::to_string(values) + " values where at least " +
                                    std::to_string(least) + " are needed)");
        }
        // Extra values are a fault rather than ignored, since a stray separator would shift the
        // values after it into the wrong columns.
        if (values > most) {
            return failAt(line, std::to_string(values) + " values where at most " +
                                    std::to_string(most) + " are allowed");
        }
        platform::Record row(*m_schema);
        for (size_t i = 0; i < m_columns.size(); ++i) {
            std::string what;
            std::optional<Value> value =
                columnValue(m_columns[i], m_numberFields[i], texts[i], what);
            if (!value) {
                return failAt(line, m_columns[i].name + ": " + what);
            }
            // Index i is the same column in the layout, in m_numberFields and in the schema, as
            // workLayout adds the fields in column order.
            row.setAt(static_cast<int>(i), *value);
        }
        row.setAt(static_cast<int>(m_columns.size()), Value(line));
        m_rows.push_back(std::move(row));
        return true;
    }

    /// A DBF record's values, one a column; false with the fault set.
    bool addValues(int64_t record, const std::vector<Value>& values) {
        std::vector<std::string> texts;
        // Filters work on text, so typed values are given their display form for the comparison
        // only; the row below is made from the values themselves.
        for (const Value& value : values) {
            texts.push_back(value.isText() ? value.text() : value.display());
        }
        if (filtered(texts)) {
            return true;
        }
        // There is no count of values to check as in addTexts, because the reader supplies one
        // value a column, empty where the file has no such field.
        platform::Record row(*m_schema);
        for (size_t i = 0; i < m_columns.size(); ++i) {
            std::string what;
            std::optional<Value> value =
                dbfColumnValue(m_columns[i], m_numberFields[i], values[i], what);
            if (!value) {
                return failAt(record, m_columns[i].name + ": " + what);
            }
            row.setAt(static_cast<int>(i), *value);
        }
        row.setAt(static_cast<int>(m_columns.size()), Value(record));
        m_rows.push_back(std::move(row));
        return true;
    }

    // Must be called before addTexts or addValues, which both dereference the schema to make a
    // row.
    void setSchema(std::shared_ptr<const platform::TableSchema> schema) {
        m_schema = std::move(schema);
    }
    const std::shared_ptr<const platform::TableSchema>& schema() const { return m_schema; }
    std::vector<platform::Record>& rows() { return m_rows; }
    const std::string& error() const { return m_error; }
    const std::filesystem::path& file() const { return m_file; }

private:
    const ColumnLayout& m_layout;
    const std::vector<LayoutColumn>& m_columns;
    // Built once in the constructor and used by index beside m_columns.
    std::vector<platform::FieldDef> m_numberFields;  // each column as a numeric field
    int m_least = 0;                                 // values a line carries at least
    int m_most = 0;                                  // and at most
    std::filesystem::path m_file;
    // Null until setSchema; the work table is later created from this same schema, so the
    // collected rows match it.
    std::shared_ptr<const platform::TableSchema> m_schema;
    // Holds the accepted rows of the whole file in memory until the read has succeeded.
    std::vector<platform::Record> m_rows;
    // The first fault, complete with its place; the readers stop as soon as it is set.
    std::string m_error;
};

/// A codec's fault ("<name>, line N: <what>") in the reader's own words.
std::string codecFault(const Reading& reading, const std::string& name, const std::string& error) {
    const std::string prefix = name + ", line ";
    if (error.rfind(prefix, 0) == 0) {
        const size_t colon = error.find(": ", prefix.size());
        const std::string number = error.substr(prefix.size(), colon - prefix.size());
        // Without a colon or a plain number after the prefix the text is not of the expected form
        // and is handed back unchanged.
        if (colon != std::string::npos && allDigits(number)) {
            return reading.where(std::stoll(number)) + error.substr(colon + 2);
        }
    }
    return error;
}

/// The text of a file as the text readers take it: the DOS end-of-file mark and what follows
/// it gone, the heading lines blanked (their line ends kept, so lines keep their numbers),
/// and whether it is UTF-8.
struct FileText {
    std::string bytes;
    // Describes `bytes` and has to be passed to the reader along with them.
    platform::TextEncoding encoding = platform::TextEncoding::Utf8;
    // True when the text holds nothing to read; whether that is a fault is decided in readWhole.
    bool empty = true;
};

FileText fileText(std::string bytes, int headingLines) {
    FileText text;
    // The cut comes first, so whatever follows the mark has no say in the encoding, the test for
    // emptiness or the search for control characters.
    if (size_t eof = bytes.find('\x1A'); eof != std::string::npos) {
        bytes.resize(eof);
    }
    // Bytes that are not valid UTF-8 are taken as Windows-1252. The heading lines are still
    // present here and count towards the decision.
    text.encoding = platform::isValidUtf8(bytes) ? platform::TextEncoding::Utf8
                                                 : platform::TextEncoding::Windows1252;
    // A byte order mark is stepped over, so blanking the first heading line leaves it at the start
    // of the text.
    size_t at = bytes.rfind("\xEF\xBB\xBF", 0) == 0 ? 3 : 0;
    for (int line = 0; line < headingLines && at < bytes.size(); ++line) {
        // Lines are counted by their raw ends, without regard to quotes: a line break inside a
        // quoted heading ends that heading line.
        size_t end = bytes.find_first_of("\r\n", at);
        if (end == std::string::npos) {
            end = bytes.size();
        }
        bytes.erase(at, end - at);
        at = bytes.find_first_of("\r\n", at);
        if (at == std::string::npos) {
            break;
        }
        // CR LF is stepped over as one line end; taking it as two would use up a heading line too
        // many.
        at += bytes.compare(at, 2, "\r\n") == 0 ? 2 : 1;
    }
    // Judged after the headings are blanked, so a file without a byte order mark that holds only
    // headings counts as empty. A byte order mark with nothing after it does too.
    text.empty = std::all_of(bytes.begin(), bytes.end(),
                             [](unsigned char c) {
                                 return c == ' ' || c == '\t' || c == '\r' || c == '\n';
                             }) ||
                 (bytes.rfind("\xEF\xBB\xBF", 0) == 0 && bytes.size() == 3);
    text.bytes = std::move(bytes);
    return text;
}

/// The line (counted from 1, CR LF, CR or LF ending a line) of the first control character
/// other than a tab or a line end, or 0: such a file is no text, whatever its values say.
int64_t controlCharacterLine(std::string_view bytes) {
    int64_t line = 1;
    for (size_t i = 0; i < bytes.size(); ++i) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        // A CR directly before an LF is not counted, so the pair adds one line when the LF is
        // reached, while a lone CR adds one by itself. In "a\r\nb\x01" the answer is 2.
        if (c == '\n' || (c == '\r' && (i + 1 == bytes.size() || bytes[i + 1] != '\n'))) {
            ++line;
        } else if (c < 0x20 && c != '\t' && c != '\r') {
            return line;
        }
    }
    return 0;
}

bool readDelimited(const ColumnLayout& layout, const std::vector<LayoutColumn>& columns,
                   const FileText& text, Reading& reading) {
    platform::DelimitedFormat format;
    format.separator = layout.separator;
    // A quote of '\0' in the layout means the file has no quoting. The quote character set below
    // is then only a filler.
    format.quoting = layout.quote == '\0' ? platform::Quoting::None : platform::Quoting::WhenNeeded;
    format.quote = layout.quote == '\0' ? '"' : layout.quote;
    // The headings were blanked by fileText, so the reader must not take the first data line for
    // one; skipBlankLines passes over the lines they left.
    format.header = false;
    format.trimUnquoted = true;
    format.strictQuotes = true;
    format.skipBlankLines = true;
    format.encoding = text.encoding;
    // The same string goes to the reader and to codecFault, which has to find it at the start of
    // the reader's messages.
    const std::string name = reading.file().string();
    platform::DelimitedReader reader =
        platform::DelimitedReader::fromBytes(text.bytes, name, format);
    if (!reader.open()) {
        return reading.fail(codecFault(reading, name, reader.error()));
    }
    platform::DelimitedRecord record;
    std::vector<std::string> texts(columns.size());
    for (;;) {
        const platform::DelimitedReader::Result result = reader.next(record);
        if (result == platform::DelimitedReader::Result::End) {
            return true;
        }
        if (result == platform::DelimitedReader::Result::Error) {
            return reading.fail(codecFault(reading, name, reader.error()));
        }
        for (size_t i = 0; i < columns.size(); ++i) {
            // Positions count from 1 and the record's values from 0. resolve has already replaced
            // each position of 0.
            texts[i] = record[static_cast<size_t>(columns[i].position - 1)];
        }
        // The record's own size is passed on, not the number of columns, so addTexts can tell a
        // short or overlong line.
        if (!reading.addTexts(record.lineNumber(), texts, static_cast<int>(record.size()))) {
            return false;
        }
    }
}

bool readFixedWidth(const std::vector<LayoutColumn>& columns, const FileText& text,
                    Reading& reading) {
    platform::FixedWidthLayout fixed;
    for (const LayoutColumn& column : columns) {
        // The position goes to the reader as the layout gives it, since resolve numbers the
        // columns of delimited files only.
        fixed.fields.push_back({.name = platform::lower(column.name),
                                .width = column.width,
                                .start = column.position});
    }
    fixed.encoding = text.encoding;
    // Lines that stop early get past the reader, and addTexts then decides by the least number of
    // values; lines that are too long are refused by the reader.
    fixed.allowShortLastFields = true;
    fixed.allowLongLines = false;
    const std::string name = reading.file().string();
    platform::FixedWidthReader reader =
        platform::FixedWidthReader::fromBytes(text.bytes, name, fixed);
    if (!reader.open()) {
        return reading.fail(codecFault(reading, name, reader.error()));
    }
    platform::FixedWidthRecord record;
    std::vector<std::string> texts(columns.size());
    for (;;) {
        const platform::FixedWidthReader::Result result = reader.next(record);
        if (result == platform::FixedWidthReader::Result::End) {
            return true;
        }
        if (result == platform::FixedWidthReader::Result::Error) {
            return reading.fail(codecFault(reading, name, reader.error()));
        }
        // Counts up to the last field that has raw text, so empty ones before it are included. If
        // a line of four columns ends inside the third, the count is 3, and by default addTexts
        // reports the fourth column as missing.
        int values = 0;
        for (size_t i = 0; i < columns.size(); ++i) {
            texts[i] = record.text(i);
            if (!record.raw(i).empty()) {
                values = static_cast<int>(i) + 1;
            }
        }
        if (!reading.addTexts(record.lineNumber(), texts, values)) {
            return false;
        }
    }
}

bool readDbf(const std::vector<LayoutColumn>& columns, Reading& reading, bool& empty) {
    std::string error;
    std::unique_ptr<platform::DbfReader> reader = platform::DbfReader::open(reading.file(), error);
    if (reader == nullptr) {
        return reading.fail(error);
    }
    std::vector<int> fields;
    for (const LayoutColumn& column : columns) {
        // The file's field is looked up under the column's `field` name, or under the column's own
        // name when that is blank. A negative index marks a field the file does not have.
        fields.push_back(reader->fieldIndex(column.field.empty() ? column.name : column.field));
    }
    std::vector<Value> values(columns.size());
    for (;;) {
        try {
            if (!reader->next()) {
                return true;
            }
        } catch (const platform::DbfError& fault) {
            // The codec's text names the file and record itself: keep only its reason.
            const std::string prefix =
                reading.file().string() + ": record " + std::to_string(fault.recordNumber()) + ": ";
            std::string what = fault.what();
            if (what.rfind(prefix, 0) == 0) {
                what = what.substr(prefix.size());
            }
            // A fault with no record number concerns the file as a whole and is reported without a
            // "Record N" in front.
            return fault.recordNumber() > 0 ? reading.failAt(fault.recordNumber(), what)
                                            : reading.fail(what);
        }
        // Deleted records are skipped before `empty` is cleared, so a file with nothing but
        // deleted records counts as empty.
        if (reader->deleted()) {
            continue;
        }
        // Cleared before the filters run: a file whose records are all filtered out is not an
        // empty file and gives a table without rows.
        empty = false;
        for (size_t i = 0; i < columns.size(); ++i) {
            // A field the file lacks reads empty.
            values[i] = fields[i] < 0 ? Value(std::string())
                                      : reader->value(static_cast<size_t>(fields[i]));
        }
        if (!reading.addValues(reader->recordNumber(), values)) {
            return false;
        }
    }
}

}  // namespace

// Sets only what the caller passes; quoting, filters, bounds and the rest keep their defaults
// until the caller changes them.
ColumnLayout ColumnLayout::delimited(std::vector<LayoutColumn> columns, char separator,
                                     int headingLines) {
    ColumnLayout layout;
    layout.kind = Kind::Delimited;
    layout.columns = std::move(columns);
    layout.separator = separator;
    layout.headingLines = headingLines;
    return layout;
}

// Takes no separator or heading lines, as neither is used when a DBF file is read.
ColumnLayout ColumnLayout::dbf(std::vector<LayoutColumn> columns) {
    ColumnLayout layout;
    layout.kind = Kind::Dbf;
    layout.columns = std::move(columns);
    return layout;
}

// Each column's position and width matter here, as they say where its text lies in the line.
ColumnLayout ColumnLayout::fixedWidth(std::vector<LayoutColumn> columns) {
    ColumnLayout layout;
    layout.kind = Kind::FixedWidth;
    layout.columns = std::move(columns);
    return layout;
}

// Checks the layout and gives `placed` a copy of the columns with positions filled in; the layout
// itself stays unchanged. On false `error` holds the reason and `placed` must not be used.
bool ColumnLayout::resolve(std::vector<LayoutColumn>& placed, std::string& error) const {
    placed = columns;
    if (placed.empty()) {
        error = "The file layout has no columns.";
        return false;
    }
    std::set<std::string> names;
    int next = 1;
    for (LayoutColumn& column : placed) {
        const std::string name = platform::lower(column.name);
        // Names are compared in lower case because the work table's fields are made so: "Qty" and
        // "QTY" would be the same field. The name kept for the line number is refused too.
        if (name.empty() || name == kLineColumn || !names.insert(name).second) {
            error = "The file layout has an empty or repeated column name \"" + column.name + "\".";
            return false;
        }
        // Decimals must be fewer than the width: a numeric column of 5 places may have at most 4.
        if (std::string_view("CMNDLT").find(column.type) == std::string_view::npos ||
            ((column.type == 'C' || column.type == 'N') && column.width < 1) ||
            (column.type == 'N' && (column.decimals < 0 || column.decimals >= column.width))) {
            error = "The file layout's column " + column.name + " has no usable type and width.";
            return false;
        }
        if (kind == Kind::Delimited) {
            // A position of 0 means the place after the previous column: 0, 0, 5, 0 become 1, 2,
            // 5, 6.
            if (column.position == 0) {
                column.position = next;
            }
            next = column.position + 1;
        }
    }
    // Runs once all names are collected, so a filter may name any column. Reading::filtered
    // ignores a name it does not find, so a misspelt one has to be stopped here.
    for (const LineFilter& filter : filters) {
        if (names.count(platform::lower(filter.column)) == 0) {
            error = "The file layout's line filter names no column of the layout (\"" +
                    filter.column + "\").";
            return false;
        }
    }
    if (kind == Kind::Delimited && (separator == quote || separator == '\r' || separator == '\n')) {
        error = "The file layout's separator cannot be a quote or a line break.";
        return false;
    }
    return true;
}

std::unique_ptr<platform::WorkTable> ColumnLayout::read(platform::Database& work,
                                                        const std::filesystem::path& file,
                                                        const std::string& alias,
                                                        std::string& error) const {
    // The empty function means there is nothing to do between the end of the read and the making
    // of the table.
    return readWhole(work, file, alias, error, {});
}

// Returns null with `error` set when the layout or the file is refused. `beforeMaking` is called
// at most once, after the last of these refusals and before the table is created.
std::unique_ptr<platform::WorkTable> ColumnLayout::readWhole(
    platform::Database& work, const std::filesystem::path& file, const std::string& alias,
    std::string& error, const std::function<void()>& beforeMaking) const {
    std::vector<LayoutColumn> placed;
    if (!resolve(placed, error)) {
        return nullptr;
    }
    // Refers to `placed` from here on, so that vector must not change or go away while `reading`
    // is in use.
    Reading reading(*this, placed, file);
    reading.setSchema(workLayout(placed, alias));
    bool empty = true;
    bool whole = false;
    std::error_code ec;
    // The error code overload reports a missing file or a folder as false instead of throwing.
    if (!std::filesystem::is_regular_file(file, ec)) {
        error = "Unable to read " + file.string() + ".";
        return nullptr;
    }
    if (kind == Kind::Dbf) {
        whole = readDbf(placed, reading, empty);
    } else {
        std::string bytes;
        if (!platform::readFileBytes(file, bytes)) {
            error = "Unable to read " + file.string() + ".";
            return nullptr;
        }
        // Sees the bytes as they are in the file, before the end mark is cut, the headings are
        // blanked and the encoding is judged, so its changes count for all of these.
        if (prepareText) {
            prepareText(bytes);
        }
        FileText text = fileText(std::move(bytes), headingLines);
        empty = text.empty;
        // Runs on the cut text, so the DOS end-of-file mark does not count as a control character,
        // and neither does anything in a blanked heading.
        if (const int64_t line = controlCharacterLine(text.bytes); line > 0) {
            error = reading.where(line) +
                    "the line holds a control character; this is not a "
                    "text file";
            return nullptr;
        }
        // Empty text goes to no reader and counts as read whole, which leaves the decision to
        // emptyAllowed below.
        whole = empty || (kind == Kind::Delimited ? readDelimited(*this, placed, text, reading)
                                                  : readFixedWidth(placed, text, reading));
    }
    if (!whole) {
        error = reading.error();
        return nullptr;
    }
    if (empty && !emptyAllowed) {
        error = fileLabel(file) + " is empty.";
        return nullptr;
    }
    if (beforeMaking) {
        beforeMaking();
    }
    std::unique_ptr<platform::WorkTable> table =
        platform::WorkTable::create(work, reading.schema(), alias);
    // The rows go in under a single transaction, and a file without rows needs none.
    if (!reading.rows().empty()) {
        platform::Transaction transaction(work.connection());
        table->appendAll(reading.rows());
        transaction.commit();
    }
    // Leaves the table at its first row for the caller.
    table->goTop();
    return table;
}

platform::Table* ColumnLayout::readInto(core::Session& session, const std::filesystem::path& file,
                                        const std::string& alias) const {
    std::string error;
    // The session's table of the alias goes only once the file has been read whole, so a
    // bad file leaves it as it was.
    std::unique_ptr<platform::WorkTable> table =
        readWhole(session.store().work(), file, alias, error,
                  [&session, &alias] { (void)session.closeArea(alias); });
    if (table == nullptr) {
        // The fault is shown to the user here, so a caller that gets null need not report it
        // again.
        session.ui().message(error);
        return nullptr;
    }
    // The session takes over the table; the caller gets a plain pointer that it must not delete.
    return &session.addArea(std::move(table));
}

}  // namespace quorvane::import
