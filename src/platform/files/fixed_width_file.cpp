/*
 * Turns rows of values into lines of fixed columns and cuts such lines back into fields, both
 * driven by one layout. Opening a writer or reader first runs the layout's resolve(), which fills
 * in the start columns that later column arithmetic relies on. Writing goes from value to padded
 * UTF-8 text to encoded bytes, gathered in a line handed over whole; commit() comes last. Reading
 * goes from stream to line to slices to a record, which shares the reader's layout so that it can
 * strip padding and place decimals when asked. A writer can go on after a refused record, while a
 * reader stays failed after its first error.
 */
#include "platform/files/fixed_width_file.h"

#include "platform/files/record_reading.h"

#include <algorithm>
#include <sstream>
#include <stdexcept>

namespace quorvane::platform {
namespace {

// raw() returns a reference, so an index out of range needs a string that outlives the call.
const std::string kEmpty;

// Byte counts equal character counts in Windows-1252; only UTF-8 beyond ASCII differs.
bool countsBytes(const FixedWidthLayout& layout) {
    // True when a column can be found by plain byte offset in the undecoded line, which lets
    // next() slice first and decode each field afterwards.
    return layout.unit == WidthUnit::Bytes || layout.encoding != TextEncoding::Utf8;
}

// Measures text that is still UTF-8 in memory, in the columns it will take up in the file. Only a
// UTF-8 layout with byte widths counts bytes. For Windows-1252 an "é" is two bytes here but one in
// the file, so characters are counted even when the unit is Bytes.
size_t measure(const FixedWidthLayout& layout, std::string_view text) {
    return layout.unit == WidthUnit::Bytes && layout.encoding == TextEncoding::Utf8
               ? text.size()
               : utf8Length(text);
}

// Must choose its unit exactly as measure() does, because aligned() subtracts the measured length
// of what is returned here from the field width.
std::string cut(const FixedWidthLayout& layout, std::string_view text, size_t width) {
    if (layout.unit == WidthUnit::Bytes && layout.encoding == TextEncoding::Utf8) {
        return cutToBytes(text, width);
    }
    return std::string(text.substr(0, utf8Offset(text, width)));
}

std::string aligned(const FixedWidthField& field, const FixedWidthLayout& layout,
                    const std::string& text) {
    // The text must already measure no more than the field width: the subtraction below is
    // unsigned, and a longer text would wrap round to a huge fill. formatField() cuts text or
    // rejects long numbers before coming here.
    size_t length = measure(layout, text);
    std::string fill(static_cast<size_t>(field.width) - length, field.pad);
    return field.align == FieldAlign::Right ? fill + text : text + fill;
}

// Numbers fields from 1 for error messages, so index 0 with the name "id" gives "field 1 (id)".
std::string fieldLabel(const FixedWidthLayout& layout, size_t index) {
    std::string label = "field " + std::to_string(index + 1);
    if (!layout.fields[index].name.empty()) {
        label += " (" + layout.fields[index].name + ")";
    }
    return label;
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Layout

bool FixedWidthLayout::resolve(std::string& error) {
    // Fields must be listed in column order, since each one is checked only against the end of the
    // one before. Widths 5 and 3 with no starts get columns 1 and 6 and leave end at 9. Starts
    // filled in here are no longer 0, so resolving the same layout again gives the same columns.
    int end = 1;  // first free column
    for (size_t i = 0; i < fields.size(); ++i) {
        FixedWidthField& f = fields[i];
        std::string label = "field " + std::to_string(i + 1) +
                            (f.name.empty() ? std::string() : " (" + f.name + ")");
        if (f.width <= 0) {
            error = "The layout's " + label + " has no width";
            return false;
        }
        if (f.start == 0) {
            f.start = end;
        }
        // Gaps are allowed and overlaps are not; negative starts are caught here too, because end
        // is at least 1.
        if (f.start < end) {
            error = "The layout's " + label + " starts at column " + std::to_string(f.start) +
                    ", inside the field before it";
            return false;
        }
        // This limit also bounds the power of ten that number() builds for an implied point.
        if (f.decimals > Decimal::kPlaces) {
            error = "The layout's " + label + " has more than " + std::to_string(Decimal::kPlaces) +
                    " decimals";
            return false;
        }
        // With decimals at -1 each value would keep its own number of places, and once the point
        // was dropped a reader could not tell where it belonged.
        if (f.impliedDecimal && f.decimals < 0) {
            error = "The layout's " + label + " has an implied decimal point but no decimals";
            return false;
        }
        // Overrides a Left alignment in the layout, so that values which are not numbers line up
        // on the right in such a field as well.
        if (f.zeroPad) {
            f.align = FieldAlign::Right;
        }
        end = f.start + f.width;
    }
    // Names are compared without case because fieldIndex() looks them up that way and would only
    // ever find the first of two. Any number of fields may be unnamed.
    for (size_t i = 0; i < fields.size(); ++i) {
        for (size_t j = 0; j < i; ++j) {
            if (!fields[i].name.empty() && lower(fields[i].name) == lower(fields[j].name)) {
                error = "The layout names two fields " + fields[i].name;
                return false;
            }
        }
    }
    if (lineEnd.empty()) {
        error = "The layout has no line end";
        return false;
    }
    return true;
}

// Call after resolve(): a start still at 0 would count one column too few. A field starting at 6
// with width 3 ends at column 8.
int FixedWidthLayout::width() const {
    int end = 0;
    for (const auto& f : fields) {
        end = std::max(end, f.start - 1 + f.width);
    }
    return std::max(end, recordWidth);
}

int FixedWidthLayout::fieldIndex(std::string_view name) const {
    // Only the name asked for is trimmed; the layout's names are compared as they stand, apart
    // from case.
    std::string key = lower(alltrim(name));
    for (size_t i = 0; i < fields.size(); ++i) {
        if (lower(fields[i].name) == key) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// ---------------------------------------------------------------------------------------
// Writer

FixedWidthWriter::FixedWidthWriter(std::filesystem::path file, FixedWidthLayout layout)
    : m_file(std::move(file)),
      m_layout(std::move(layout)),
      m_out(m_file),
      m_codec(std::make_unique<TextCodec>(m_layout.encoding)) {}

FixedWidthWriter::~FixedWidthWriter() = default;

// Returns false so that callers can record the message and leave in one statement.
bool FixedWidthWriter::fail(std::string message) {
    m_error = std::move(message);
    return false;
}

// The layout and the encoding are checked before the output is opened, so a layout that cannot be
// used creates no file. Once the output has been opened, further calls return true without
// repeating the checks.
bool FixedWidthWriter::open() {
    if (m_out.opened()) {
        return true;
    }
    std::string error;
    if (!m_layout.resolve(error)) {
        return fail(m_file.string() + ": " + error);
    }
    if (!m_codec->isAvailable()) {
        return fail(m_file.string() + ": the " + encodingName(m_layout.encoding) +
                    " encoding is not available on this system");
    }
    return m_out.open(m_error);
}

bool FixedWidthWriter::formatField(const FixedWidthField& field, const Value& value,
                                   const FixedWidthLayout& layout, std::string& out,
                                   std::string& error) {
    const auto width = static_cast<size_t>(field.width);
    if (value.isText()) {
        std::string text = exchangeValueText(value, layout.values);
        // A line break inside a value would split the record in two for any reader, so it is
        // refused even when the cut below would have removed it.
        if (text.find_first_of("\r\n") != std::string::npos) {
            error = "the value holds a line break";
            return false;
        }
        out = aligned(field, layout, cut(layout, text, width));
        return true;
    }
    std::string text;
    if (value.isNumeric()) {
        // Whole numbers without decimals skip Decimal and are printed straight from the integer.
        // With decimals above 0 an integer takes the other branch and gets its places too.
        if (value.isInteger() && field.decimals <= 0) {
            text = std::to_string(value.integer());
        } else {
            Decimal d = value.decimal();
            text = field.decimals < 0 ? d.toString() : d.toString(field.decimals);
        }
        // Dropping the point keeps the decimal digits: 5 with 2 decimals is "5.00" and becomes
        // "500". The width check below therefore sees the text without its point.
        if (field.impliedDecimal) {
            auto dot = text.find('.');
            if (dot != std::string::npos) {
                text.erase(dot, 1);
            }
        }
    } else {
        // Values that are neither text nor numbers, such as dates and logicals, take their form
        // from the layout's options. Unlike text they are never cut, since part of a date would
        // read as a different value.
        text = exchangeValueText(value, layout.values);
    }
    // The bytes of the text are compared with the width, sign and decimal point included.
    if (text.size() > width) {
        if (field.overflow == NumberOverflow::Asterisks) {
            out.assign(width, '*');
            return true;
        }
        error = "the value " + text + " does not fit in " + std::to_string(width) + " characters";
        return false;
    }
    if (field.zeroPad && value.isNumeric()) {
        // The sign is taken off first so that the zeros go between it and the digits. For "-1234"
        // in a width of 8, three zeros are added to give "-0001234"; filling in front of the sign
        // would give text that is not a number.
        bool negative = !text.empty() && text.front() == '-';
        std::string digits = negative ? text.substr(1) : text;
        out = (negative ? "-" : "") + std::string(width - text.size(), '0') + digits;
        return true;
    }
    out = aligned(field, layout, text);
    return true;
}

// The line is built in a local string and passed on only when every field has succeeded, which is
// why a refused record leaves nothing behind and does not advance the record count.
bool FixedWidthWriter::writeRecord(const std::vector<Value>& values) {
    if (!m_out.writable()) {
        return fail(m_file.string() + ": the file is not open for writing");
    }
    const int64_t lineNumber = m_records + 1;
    const auto& fields = m_layout.fields;
    if (values.size() > fields.size()) {
        return fail(m_file.string() + ", line " + std::to_string(lineNumber) + ": " +
                    std::to_string(values.size()) + " values for a layout of " +
                    std::to_string(fields.size()) + " fields");
    }
    std::string line;
    int column = 1;
    for (size_t i = 0; i < fields.size(); ++i) {
        const FixedWidthField& f = fields[i];
        // Fills the gap before a field with blanks, whatever the field's own pad character. If the
        // previous field ended at column 5, column is 6, and a start of 8 adds two blanks.
        // resolve() guarantees that the difference is not negative.
        line.append(static_cast<size_t>(f.start - column), ' ');
        std::string text;
        std::string reason;
        // Stands in for values missing at the end of the row, so those fields still take up their
        // full width.
        Value blank;
        if (!formatField(f, i < values.size() ? values[i] : blank, m_layout, text, reason)) {
            return fail(m_file.string() + ", line " + std::to_string(lineNumber) + ", " +
                        fieldLabel(m_layout, i) + ": " + reason);
        }
        std::string bytes;
        // Padding is done before encoding because formatField() works on UTF-8 text. measure() has
        // already counted in the file's units, so the encoded bytes fill the intended columns.
        if (!m_codec->encode(text, bytes)) {
            return fail(m_file.string() + ", line " + std::to_string(lineNumber) + ", " +
                        fieldLabel(m_layout, i) +
                        (isValidUtf8(text)
                             ? ": the value holds a character that cannot be written in " +
                                   std::string(encodingName(m_layout.encoding))
                             : std::string(": the value is not valid UTF-8 text")));
        }
        line += bytes;
        column = f.start + f.width;
    }
    // Here column is the first one after the last field, hence the + 1. With the last field ending
    // at 8, column is 9, and a record width of 10 adds two blanks. A width of 0, or one the fields
    // already reach, adds nothing.
    if (m_layout.recordWidth >= column) {
        line.append(static_cast<size_t>(m_layout.recordWidth - column + 1), ' ');
    }
    // The line end is appended as raw bytes and does not pass through the codec.
    line += m_layout.lineEnd;
    ++m_records;
    return m_out.write(line, m_error);
}

bool FixedWidthWriter::commit(bool privateFile) {
    // Without this check a commit on a writer that was never opened would have no message of its
    // own.
    if (!m_out.writable()) {
        return fail(m_file.string() + ": the file is not open for writing");
    }
    return m_out.commit(privateFile, m_error);
}

// ---------------------------------------------------------------------------------------
// Records

const std::string& FixedWidthRecord::raw(size_t index) const {
    return index < m_fields.size() ? m_fields[index] : kEmpty;
}

std::string FixedWidthRecord::text(size_t index) const {
    // A default-constructed record has no layout and reads as empty. next() creates one entry for
    // each layout field, so the test against m_fields also covers the index into the layout.
    if (!m_layout || index >= m_fields.size()) {
        return {};
    }
    const FixedWidthField& f = m_layout->fields[index];
    std::string_view v = m_fields[index];
    // Zero-filled numbers keep their zeros, which are digits to Decimal::parse. Other pad
    // characters are stripped only on the side the writer filled: a left-aligned "AB.." with pad
    // '.' gives "AB", while a leading '.' would stay. A field made up of padding alone becomes
    // empty.
    if (!f.zeroPad && f.pad != ' ') {
        if (f.align == FieldAlign::Left) {
            size_t end = v.find_last_not_of(f.pad);
            v = end == std::string_view::npos ? std::string_view() : v.substr(0, end + 1);
        } else {
            size_t begin = v.find_first_not_of(f.pad);
            v = begin == std::string_view::npos ? std::string_view() : v.substr(begin);
        }
    }
    return alltrim(v);
}

std::string FixedWidthRecord::text(std::string_view name) const {
    if (!m_layout) {
        return {};
    }
    // fieldIndex() reports an unknown name as -1, which must be caught before the cast to size_t
    // turns it into a huge index.
    int i = m_layout->fieldIndex(name);
    return i < 0 ? std::string() : text(static_cast<size_t>(i));
}

std::optional<Decimal> FixedWidthRecord::number(size_t index) const {
    if (!m_layout || index >= m_fields.size()) {
        return std::nullopt;
    }
    const FixedWidthField& f = m_layout->fields[index];
    std::string t = text(index);
    if (t.empty()) {
        return Decimal();
    }
    auto d = Decimal::parse(t);
    if (!d) {
        return std::nullopt;
    }
    // A point actually present in the text wins over the implied one. Otherwise the parsed number
    // is divided by a power of ten: "1234" with 2 decimals gives a scale of 100 and reads as
    // 12.34.
    if (f.impliedDecimal && t.find('.') == std::string::npos) {
        int64_t scale = 1;
        for (int k = 0; k < f.decimals; ++k) {
            scale *= 10;
        }
        return Decimal::fromRaw(d->raw() / scale);
    }
    return d;
}

std::optional<Decimal> FixedWidthRecord::number(std::string_view name) const {
    if (!m_layout) {
        return std::nullopt;
    }
    int i = m_layout->fieldIndex(name);
    return i < 0 ? std::nullopt : number(static_cast<size_t>(i));
}

bool FixedWidthRecord::hasField(std::string_view name) const {
    return m_layout && m_layout->fieldIndex(name) >= 0;
}

// ---------------------------------------------------------------------------------------
// Reader

FixedWidthReader::FixedWidthReader(std::filesystem::path file, FixedWidthLayout layout)
    : m_file(std::move(file)),
      m_name(m_file.string()),
      m_layout(std::make_shared<FixedWidthLayout>(std::move(layout))) {}

// Leaves m_file empty; m_fromMemory is what makes open() take the bytes instead of a path. Nothing
// is checked until then.
FixedWidthReader FixedWidthReader::fromBytes(std::string bytes, std::string name,
                                             FixedWidthLayout layout) {
    FixedWidthReader r;
    r.m_name = std::move(name);
    r.m_layout = std::make_shared<FixedWidthLayout>(std::move(layout));
    r.m_memory = std::move(bytes);
    r.m_fromMemory = true;
    return r;
}

FixedWidthReader::~FixedWidthReader() = default;
FixedWidthReader::FixedWidthReader(FixedWidthReader&&) noexcept = default;
FixedWidthReader& FixedWidthReader::operator=(FixedWidthReader&&) noexcept = default;

bool FixedWidthReader::fail(int64_t line, const std::string& what) {
    m_failed = true;
    m_error = m_name + (line > 0 ? ", line " + std::to_string(line) : std::string()) + ": " + what;
    return false;
}

bool FixedWidthReader::open() {
    if (m_opened) {
        return !m_failed;
    }
    // Set before the checks so that a failed open is not tried again; later calls just report the
    // same outcome.
    m_opened = true;
    std::string error;
    if (!m_layout->resolve(error)) {
        return fail(0, error);
    }
    m_codec = std::make_unique<TextCodec>(m_layout->encoding);
    if (!m_codec->isAvailable()) {
        return fail(0, std::string("the ") + encodingName(m_layout->encoding) +
                           " encoding is not available on this system");
    }
    if (m_fromMemory) {
        // The bytes move into the stream buffer, leaving one copy of the text, and the rest of the
        // reader handles both sources alike.
        m_in = std::make_unique<std::stringbuf>(std::move(m_memory), std::ios::in);
    } else {
        // The error text is filled in by the call itself, so only the flag is set here instead of
        // going through fail().
        m_in = openExchangeFile(m_file, m_error);
        if (!m_in) {
            m_failed = true;
            return false;
        }
    }
    // Skips a UTF-8 byte order mark, which would otherwise count as part of the first field and
    // shift every column of the first line. The first byte is only peeked at, so the stream is
    // rewound only when 0xEF turns out to start something else.
    if (m_layout->encoding == TextEncoding::Utf8 && m_in->sgetc() == 0xEF) {
        m_in->sbumpc();
        if (!(m_in->sbumpc() == 0xBB && m_in->sbumpc() == 0xBF)) {
            m_in->pubseekpos(0, std::ios::in);
        }
    }
    return true;
}

// Returns one line without its line end and counts it in m_line, empty ones included, so that
// error messages match the file. A last line with no line end is still returned as a line.
FixedWidthReader::LineRead FixedWidthReader::readLine(std::string& line) {
    using Traits = std::streambuf::traits_type;
    line.clear();
    int c = m_in->sbumpc();
    if (c == Traits::eof()) {
        return LineRead::End;
    }
    ++m_line;
    for (;;) {
        if (c == Traits::eof()) {
            return LineRead::Line;
        }
        if (c == '\n') {
            return LineRead::Line;
        }
        if (c == '\r') {
            // "\r\n" must be consumed as one line end; leaving the "\n" would produce an extra
            // empty line and throw off the line count.
            if (m_in->sgetc() == '\n') {
                m_in->sbumpc();
            }
            return LineRead::Line;
        }
        // The DOS end-of-file mark some programs still write after the last line.
        if (c == 0x1A && m_in->sgetc() == Traits::eof()) {
            // A mark on a line of its own is not a line, so the count is taken back. After text,
            // as in "AB" and then the mark, "AB" is returned and the next call finds the end.
            // Anywhere but at the very end, the byte is ordinary data.
            if (line.empty()) {
                --m_line;
                return LineRead::End;
            }
            return LineRead::Line;
        }
        line += static_cast<char>(c);
        // Checked as the line grows, so a file without line ends cannot fill memory. A line of
        // exactly maxLineBytes still passes.
        if (line.size() > m_layout->maxLineBytes) {
            fail(m_line,
                 "the line is longer than " + std::to_string(m_layout->maxLineBytes) + " bytes");
            return LineRead::Error;
        }
        c = m_in->sbumpc();
    }
}

FixedWidthReader::Result FixedWidthReader::next(FixedWidthRecord& record) {
    // Calling open() first is optional; the first call here does it.
    if (!m_opened && !open()) {
        return Result::Error;
    }
    if (m_failed) {
        return Result::Error;
    }
    if (m_ended) {
        return Result::End;
    }
    std::string line;
    for (;;) {
        LineRead r = readLine(line);
        if (r == LineRead::Error) {
            return Result::Error;
        }
        if (r == LineRead::End) {
            m_ended = true;
            return Result::End;
        }
        // Only lines with no bytes at all are passed over. A line of blanks is treated as a record
        // and goes through the length checks.
        if (!line.empty()) {
            break;
        }
    }
    const FixedWidthLayout& layout = *m_layout;
    // Single-byte text and byte columns are cut before decoding; UTF-8 character columns
    // after, so a column never falls inside a character.
    const bool byBytes = countsBytes(layout);
    std::string decodedLine;
    if (!byBytes) {
        if (!m_codec->decode(line, decodedLine)) {
            fail(m_line,
                 std::string("the line is not valid ") + encodingName(layout.encoding) + " text");
            return Result::Error;
        }
    }
    std::string_view source = byBytes ? std::string_view(line) : std::string_view(decodedLine);
    const size_t length = byBytes ? source.size() : utf8Length(source);
    // Takes a zero-based column and a count in the layout's units. The view points into line or
    // decodedLine, so neither may change while a slice is in use. The test on from matters for
    // short lines, because substr throws when it starts beyond the end.
    auto slice = [&](size_t from, size_t count) -> std::string_view {
        if (byBytes) {
            return from >= source.size() ? std::string_view() : source.substr(from, count);
        }
        size_t b = utf8Offset(source, from);
        size_t e = utf8Offset(source, from + count);
        return source.substr(b, e - b);
    };

    // Only the fields count here, not recordWidth. With fields ending at column 8 and a record
    // width of 10, the two closing blanks are extra text that the check for long lines accepts.
    size_t needed = 0;
    for (const auto& f : layout.fields) {
        needed = std::max(needed, static_cast<size_t>(f.start - 1 + f.width));
    }
    if (length < needed && !layout.allowShortLastFields) {
        fail(m_line, "the line is " + std::to_string(length) + " characters long; a record needs " +
                         std::to_string(needed));
        return Result::Error;
    }
    if (length > needed && !layout.allowLongLines) {
        std::string_view rest = slice(needed, length - needed);
        if (rest.find_first_not_of(' ') != std::string_view::npos) {
            fail(m_line, "the line holds text after column " + std::to_string(needed));
            return Result::Error;
        }
    }
    // Fields are collected locally and moved into the record at the end, so a decoding error
    // leaves the caller's record as it was.
    std::vector<std::string> fields(layout.fields.size());
    for (size_t i = 0; i < layout.fields.size(); ++i) {
        const FixedWidthField& f = layout.fields[i];
        // Columns count from 1 and slices from 0: start 6 with width 3 takes positions 5 to 7.
        std::string_view piece =
            slice(static_cast<size_t>(f.start - 1), static_cast<size_t>(f.width));
        if (!byBytes) {
            fields[i] = std::string(piece);
        } else if (!m_codec->decode(piece, fields[i])) {
            fail(m_line, fieldLabel(layout, i) + " is not valid " + encodingName(layout.encoding) +
                             " text");
            return Result::Error;
        }
    }
    record.m_fields = std::move(fields);
    // Sharing the layout instead of copying it keeps records small and lets them outlive the
    // reader.
    record.m_layout = m_layout;
    record.m_line = m_line;
    return Result::Record;
}

bool FixedWidthReader::readAll(const std::filesystem::path& file, const FixedWidthLayout& layout,
                               std::vector<FixedWidthRecord>& records, std::string& error) {
    // The record type is deduced from the vector passed in.
    return readAllRecords<FixedWidthReader>(file, layout, records, error);
}

std::vector<FixedWidthRecord> FixedWidthReader::readAllOrThrow(const std::filesystem::path& file,
                                                               const FixedWidthLayout& layout) {
    // The record type has to be named here, since no argument carries it.
    return readAllRecordsOrThrow<FixedWidthReader, FixedWidthRecord>(file, layout);
}

}  // namespace quorvane::platform
