/*
 * Writes and reads text files of separated values according to a DelimitedFormat. The writer
 * encodes each value, decides whether it needs quotes and assembles a whole line before handing it
 * to the output file, which commit or prepare finishes. The reader splits the raw bytes into
 * fields with a small scanner and decodes them afterwards; its first call to next opens the input
 * if open was not called. Both sides count physical lines, so their messages point to the place in
 * the file even when quoted values span several lines. Failures are reported through return values
 * and a stored message.
 */
#include "platform/files/delimited_file.h"

#include "platform/files/record_reading.h"

#include <fstream>
#include <sstream>
#include <system_error>
#include <stdexcept>

namespace quorvane::platform {

// The column names of one input. The reader and the records it fills share it through a shared
// pointer, so a record can still be asked by column name after the reader is gone.
struct DelimitedRecord::Header {
    std::vector<std::string> names;
    std::vector<std::string> keys;  // names trimmed and in lower case, for look-ups

    int index(std::string_view name) const {
        std::string key = lower(alltrim(name));
        // The search runs from the left, so with duplicate column names the first one is found.
        for (size_t i = 0; i < keys.size(); ++i) {
            if (keys[i] == key) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }
};

namespace {

// These give the accessors that return references something lasting to refer to when there is no
// field or heading.
const std::string kEmpty;
const std::vector<std::string> kNoNames;

std::string separatorName(char c) {
    switch (c) {
        case '\t':
            return "tab";
        case ',':
            return "comma";
        default:
            return std::string("\"") + c + "\"";
    }
}

// Line breaks inside a value, counted as a reader counts lines: CR LF, LF and CR each once.
int64_t countLineBreaks(std::string_view text) {
    int64_t n = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++n;
        } else if (text[i] == '\r') {
            ++n;
            // The LF of a CR LF pair is skipped so that the pair counts once: "a\r\nb\rc" has two
            // breaks.
            if (i + 1 < text.size() && text[i + 1] == '\n') {
                ++i;
            }
        }
    }
    return n;
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Formats

DelimitedFormat DelimitedFormat::asciiCommaDelimited() {
    DelimitedFormat f;
    // With this setting values flagged as text are always quoted, while numbers and dates are
    // quoted only if their bytes require it.
    f.quoting = Quoting::Text;
    f.values.dateStyle = DateStyle::Dtos;
    f.values.textTrim = TextTrim::Right;
    return f;
}

DelimitedFormat DelimitedFormat::csv() {
    DelimitedFormat f;
    // This makes the writer refuse rows and commit until writeHeader has been called, and makes
    // the reader take the first record as column names.
    f.header = true;
    return f;
}

DelimitedFormat DelimitedFormat::tabDelimited() {
    DelimitedFormat f;
    f.separator = '\t';
    return f;
}

DelimitedFormat DelimitedFormat::pipeDelimited() {
    DelimitedFormat f;
    f.separator = '|';
    return f;
}

// ---------------------------------------------------------------------------------------
// Writer

DelimitedWriter::DelimitedWriter(std::filesystem::path file, DelimitedFormat format)
    : m_file(std::move(file)),
      m_format(std::move(format)),
      m_out(m_file),
      m_codec(std::make_unique<TextCodec>(m_format.encoding)) {}

DelimitedWriter::~DelimitedWriter() = default;

// Returns false so that a caller can store the message and leave in one statement.
bool DelimitedWriter::fail(std::string message) {
    m_error = std::move(message);
    return false;
}

// Does nothing when the file is already open. The encoding and the separator are checked before
// the output is opened, so an unusable format creates no file.
bool DelimitedWriter::open() {
    if (m_out.opened()) {
        return true;
    }
    if (!m_codec->isAvailable()) {
        return fail(m_file.string() + ": the " + encodingName(m_format.encoding) +
                    " encoding is not available on this system");
    }
    // A separator equal to the quote or to a line break could not be told from it by the scanner.
    if (m_format.separator == m_format.quote || m_format.separator == '\r' ||
        m_format.separator == '\n') {
        return fail(m_file.string() + ": the separator cannot be a quote or a line break");
    }
    if (!m_out.open(m_error)) {
        return false;
    }
    if (m_format.byteOrderMark && m_format.encoding == TextEncoding::Utf8) {
        return m_out.write("\xEF\xBB\xBF", m_error);
    }
    return true;
}

// m_line is advanced only after all fields of a line have been added, so the label names the line
// on which the row begins. The column name is added when a heading was written and has one for
// this position.
std::string DelimitedWriter::fieldLabel(size_t index) const {
    std::string label = m_file.string() + ", line " + std::to_string(m_line) + ", field " +
                        std::to_string(index + 1);
    if (index < m_header.size() && !m_header[index].empty()) {
        label += " (" + m_header[index] + ")";
    }
    return label;
}

bool DelimitedWriter::writeHeader(const std::vector<std::string>& names) {
    if (!m_out.writable()) {
        return fail(m_file.string() + ": the file is not open for writing");
    }
    // A row written earlier also rules out a heading, even if the format does not ask for one.
    if (m_headerWritten || m_rows > 0) {
        return fail(m_file.string() + ": the heading line must be the first line");
    }
    std::vector<Field> fields;
    fields.reserve(names.size());
    for (const auto& name : names) {
        fields.push_back({name, true});
    }
    if (!writeLine(fields)) {
        return false;
    }
    // The names are kept only after the line was accepted; until then fieldLabel gives positions
    // alone.
    m_header = names;
    m_headerWritten = true;
    return true;
}

bool DelimitedWriter::writeRow(const std::vector<std::string>& values) {
    if (!rowAllowed()) {
        return false;
    }
    std::vector<Field> fields;
    fields.reserve(values.size());
    for (const auto& v : values) {
        // Every value counts as text here, so Quoting::Text quotes them all, even those that look
        // like numbers. Use writeValues to have numbers left bare.
        fields.push_back({exchangeValueText(Value(v), m_format.values), true});
    }
    if (!writeLine(fields)) {
        return false;
    }
    ++m_rows;
    return true;
}

bool DelimitedWriter::writeValues(const std::vector<Value>& values) {
    if (!rowAllowed()) {
        return false;
    }
    std::vector<Field> fields;
    fields.reserve(values.size());
    for (size_t i = 0; i < values.size(); ++i) {
        // A formatter, if set, replaces the default text entirely, including the decimals of the
        // format. Whether the value counts as text still depends on the original value and not on
        // the formatter's result.
        std::string text = m_formatter ? m_formatter(values[i], i) : defaultText(values[i], i);
        fields.push_back({std::move(text), values[i].isText()});
    }
    if (!writeLine(fields)) {
        return false;
    }
    ++m_rows;
    return true;
}

bool DelimitedWriter::rowAllowed() {
    // The test for a writable file leaves the case of an unopened file to writeLine, which has the
    // more fitting message.
    if (m_format.header && !m_headerWritten && m_out.writable()) {
        return fail(m_file.string() + ": the heading line has not been written");
    }
    return true;
}

std::string DelimitedWriter::defaultText(const Value& value, size_t field) const {
    // The decimals list may be shorter than the row; fields beyond it get -1 for "no fixed number
    // of places".
    int places = field < m_format.decimals.size() ? m_format.decimals[field] : -1;
    return exchangeValueText(value, m_format.values, places);
}

// Builds the complete line in memory, so a value that is refused halfway leaves no part of its
// line in the file and does not advance m_line.
bool DelimitedWriter::writeLine(const std::vector<Field>& fields) {
    if (!m_out.writable()) {
        return fail(m_file.string() + ": the file is not open for writing");
    }
    if (fields.empty()) {
        return fail(m_file.string() + ", line " + std::to_string(m_line) +
                    ": a line needs at least one value");
    }
    std::string line;
    for (size_t i = 0; i < fields.size(); ++i) {
        if (i > 0) {
            line += m_format.separator;
        }
        // A line holding one empty value would read back as an empty line.
        bool soleEmpty =
            fields.size() == 1 && fields[i].text.empty() && !m_format.trailingSeparator;
        if (soleEmpty && m_format.quoting == Quoting::None) {
            return fail(fieldLabel(i) +
                        ": a line of one empty value cannot be told from an empty line when "
                        "values are not quoted");
        }
        if (!appendField(line, fields[i], i)) {
            return false;
        }
        // appendField leaves an empty value bare under this setting. The added pair of quotes
        // makes the scanner see a record with one empty field instead of a blank line.
        if (soleEmpty && m_format.quoting == Quoting::WhenNeeded) {
            line += m_format.quote;
            line += m_format.quote;
        }
    }
    if (m_format.trailingSeparator) {
        line += m_format.separator;
    }
    // Line breaks inside quoted values move the count too: a row whose values hold one CR LF
    // advances it by 2. The count is taken before the line end is added, which the 1 stands for.
    m_line += 1 + countLineBreaks(line);
    line += m_format.lineEnd;
    return m_out.write(line, m_error);
}

// Encodes one value and appends it, quoted if the format or the contents call for it. The tests
// look at the encoded bytes, since those are what the scanner will split.
bool DelimitedWriter::appendField(std::string& line, const Field& field, size_t index) {
    std::string bytes;
    if (!m_codec->encode(field.text, bytes)) {
        // The encoder reports only failure, so the text is examined again to tell malformed input
        // from a character the target encoding lacks.
        if (!isValidUtf8(field.text)) {
            return fail(fieldLabel(index) + ": the value is not valid UTF-8 text");
        }
        return fail(fieldLabel(index) + ": the value holds a character that cannot be written in " +
                    encodingName(m_format.encoding));
    }
    const char sep = m_format.separator;
    const char quote = m_format.quote;
    bool hasSeparator = bytes.find(sep) != std::string::npos;
    bool hasQuote = bytes.find(quote) != std::string::npos;
    bool hasBreak = bytes.find_first_of("\r\n") != std::string::npos;
    // A reader that trims unquoted values would strip these blanks, so " a" has to be quoted to
    // survive. Where the tab is the separator, hasSeparator already covers it.
    bool edgeBlanks = m_format.trimUnquoted && !bytes.empty() &&
                      (bytes.front() == ' ' || bytes.back() == ' ' ||
                       (sep != '\t' && (bytes.front() == '\t' || bytes.back() == '\t')));
    bool needed = hasSeparator || hasQuote || hasBreak || edgeBlanks;

    bool quoted = false;
    switch (m_format.quoting) {
        // A quote character is let through in this mode, because the scanner treats quotes as
        // ordinary bytes when quoting is off.
        case Quoting::None:
            if (hasSeparator) {
                return fail(fieldLabel(index) + ": the value holds the separator (" +
                            separatorName(sep) + ") and the format does not quote values");
            }
            if (hasBreak) {
                return fail(fieldLabel(index) +
                            ": the value holds a line break and the format does not quote "
                            "values");
            }
            break;
        case Quoting::Always:
            quoted = true;
            break;
        case Quoting::WhenNeeded:
            quoted = needed;
            break;
        case Quoting::Text:
            quoted = field.isText || needed;
            break;
    }
    if (!quoted) {
        line += bytes;
        return true;
    }
    // This applies even though the value would be quoted: in a Verbatim format quotes do not
    // protect a line break.
    if (m_format.embeddedQuotes == EmbeddedQuotes::Verbatim && hasBreak) {
        return fail(fieldLabel(index) +
                    ": the value holds a line break, which this format cannot carry");
    }
    line += quote;
    for (char c : bytes) {
        // The value a"b is written as "a""b" when quotes are doubled and as "a"b" when they are
        // kept verbatim.
        if (c == quote && m_format.embeddedQuotes == EmbeddedQuotes::Doubled) {
            line += quote;
        }
        line += c;
    }
    line += quote;
    return true;
}

bool DelimitedWriter::commit(bool privateFile) {
    if (!m_out.writable()) {
        return fail(m_file.string() + ": the file is not open for writing");
    }
    // A file without rows still needs its heading line, so an export that found no data must call
    // writeHeader as well.
    if (m_format.header && !m_headerWritten) {
        return fail(m_file.string() + ": the heading line has not been written");
    }
    return m_out.commit(privateFile, m_error);
}

// Applies the same conditions as commit. An empty path means failure, with the reason in m_error.
std::filesystem::path DelimitedWriter::prepare(bool privateFile) {
    if (!m_out.writable()) {
        (void)fail(m_file.string() + ": the file is not open for writing");
        return {};
    }
    if (m_format.header && !m_headerWritten) {
        (void)fail(m_file.string() + ": the heading line has not been written");
        return {};
    }
    return m_out.prepare(privateFile, m_error);
}

// ---------------------------------------------------------------------------------------
// Records

const std::string& DelimitedRecord::operator[](size_t index) const {
    // Rows may have fewer fields than the heading, so an index past the end gives an empty string
    // instead of an error.
    return index < m_fields.size() ? m_fields[index] : kEmpty;
}

// An unknown column, a short row and an empty value all give the same empty string; hasColumn
// tells whether the column exists.
const std::string& DelimitedRecord::field(std::string_view name) const {
    if (!m_header) {
        return kEmpty;
    }
    int i = m_header->index(name);
    return i < 0 ? kEmpty : (*this)[static_cast<size_t>(i)];
}

bool DelimitedRecord::hasColumn(std::string_view name) const {
    return m_header && m_header->index(name) >= 0;
}

// ---------------------------------------------------------------------------------------
// Reader

DelimitedReader::DelimitedReader(std::filesystem::path file, DelimitedFormat format)
    : m_file(std::move(file)), m_name(m_file.string()), m_format(std::move(format)) {}

// Reads from bytes in memory instead of a file; the name serves only to identify the input in
// messages. The bytes are handed over to the stream when the reader is opened.
DelimitedReader DelimitedReader::fromBytes(std::string bytes, std::string name,
                                           DelimitedFormat format) {
    DelimitedReader r;
    r.m_name = std::move(name);
    r.m_format = std::move(format);
    r.m_memory = std::move(bytes);
    r.m_fromMemory = true;
    return r;
}

DelimitedReader::~DelimitedReader() = default;
DelimitedReader::DelimitedReader(DelimitedReader&&) noexcept = default;
DelimitedReader& DelimitedReader::operator=(DelimitedReader&&) noexcept = default;

// The failure is permanent: once m_failed is set, each later call to next returns Error without
// reading on.
bool DelimitedReader::fail(int64_t line, const std::string& what) {
    m_failed = true;
    m_error = m_name + ", line " + std::to_string(line) + ": " + what;
    return false;
}

// Consumes one byte and counts it towards the length limit of the current line. Bytes come back as
// 0 to 255 and the end as -1, which is why scan compares them with separators cast to unsigned
// char.
int DelimitedReader::get() {
    int c = m_in->sbumpc();
    if (c == std::streambuf::traits_type::eof()) {
        return -1;
    }
    ++m_lineBytes;
    return c;
}

int DelimitedReader::peek() {
    int c = m_in->sgetc();
    return c == std::streambuf::traits_type::eof() ? -1 : c;
}

bool DelimitedReader::open() {
    if (m_opened) {
        return !m_failed;
    }
    // The flag is set before the work starts for two reasons: a failed open is not tried again,
    // and the call to next for the heading line does not come back in here.
    m_opened = true;
    m_codec = std::make_unique<TextCodec>(m_format.encoding);
    if (!m_codec->isAvailable()) {
        m_failed = true;
        m_error = m_name + ": the " + encodingName(m_format.encoding) +
                  " encoding is not available on this system";
        return false;
    }
    if (m_fromMemory) {
        m_in = std::make_unique<std::stringbuf>(std::move(m_memory), std::ios::in);
    } else {
        m_in = openExchangeFile(m_file, m_error);
        if (!m_in) {
            m_failed = true;
            return false;
        }
    }
    // The bytes EF BB BF at the start are a byte order mark and are skipped. If the first byte
    // matches but the others do not, they belong to the data and reading starts again at position
    // 0.
    if (m_format.encoding == TextEncoding::Utf8 && peek() == 0xEF) {
        get();
        if (!(get() == 0xBB && get() == 0xBF)) {
            m_in->pubseekpos(0, std::ios::in);
        }
    }
    // Created even for formats without a heading, in which case look-ups by name find nothing.
    m_header = std::make_shared<DelimitedRecord::Header>();
    if (!m_format.header) {
        return true;
    }
    DelimitedRecord names;
    m_format.header = false;  // read the heading line as a plain line
    Result r = next(names);
    m_format.header = true;
    if (r == Result::Error) {
        return false;
    }
    // An input without a heading line is not an error: the reader opens with no columns and next
    // reports the end.
    if (r == Result::End) {
        m_ended = true;
        return true;
    }
    m_header->names = names.m_fields;
    for (const auto& n : m_header->names) {
        m_header->keys.push_back(lower(alltrim(n)));
    }
    return true;
}

// Reads one record's worth of raw bytes, which may span several physical lines if quoted values
// hold line breaks. startLine is the line where it began, while m_line moves on. Blank means a
// line with nothing on it, for which fields holds one empty string; End means that nothing was
// left to read.
DelimitedReader::Scan DelimitedReader::scan(std::vector<std::string>& fields, int64_t& startLine) {
    fields.clear();
    startLine = m_line;
    m_lineBytes = 0;
    const char sep = m_format.separator;
    const char quote = m_format.quote;
    const bool quotes = m_format.quoting != Quoting::None;
    const bool trim = m_format.trimUnquoted;
    // Lenient reading accepts a quote inside a quoted value that is not doubled. Verbatim formats
    // need it, as their writer leaves such quotes alone.
    const bool lenient =
        !m_format.strictQuotes || m_format.embeddedQuotes == EmbeddedQuotes::Verbatim;
    // A separator is never a blank. Otherwise trimming a tab-delimited line would swallow its
    // empty fields.
    auto isBlank = [&](int c) { return (c == ' ' && sep != ' ') || (c == '\t' && sep != '\t'); };
    // Limits how much is gathered for one record. Without it, a quote that is never closed would
    // pull the rest of the input into a single field.
    auto tooLong = [&]() {
        if (m_lineBytes <= m_format.maxLineBytes) {
            return false;
        }
        fail(startLine,
             "the line is longer than " + std::to_string(m_format.maxLineBytes) + " bytes");
        return true;
    };

    bool any = false;  // whether the line held anything at all
    m_lastQuoted = false;
    for (;;) {
        std::string field;
        bool quoted = false;
        // Leading blanks are skipped before looking for the quote, so a quoted value is recognized
        // even when blanks stand in front of it.
        if (trim) {
            while (isBlank(peek())) {
                get();
                any = true;
                if (tooLong()) {
                    return Scan::Error;
                }
            }
        }
        if (quotes && peek() == static_cast<unsigned char>(quote)) {
            get();
            quoted = true;
            any = true;
            for (;;) {
                int c = get();
                if (c == -1) {
                    fail(startLine, "a quoted value is not closed before the end of the file");
                    return Scan::Error;
                }
                if (tooLong()) {
                    return Scan::Error;
                }
                if (c == static_cast<unsigned char>(quote)) {
                    // Two quotes in a row stand for one: "a""b" gives a"b.
                    if (peek() == static_cast<unsigned char>(quote)) {
                        get();
                        field += quote;
                        continue;
                    }
                    std::string blanks;
                    if (trim) {
                        while (isBlank(peek())) {
                            blanks += static_cast<char>(get());
                        }
                    }
                    // Whether a quote closes the value is decided by what follows it, after blanks
                    // if trimming is on. In lenient mode "5" pipe" gives 5" pipe: the quote after
                    // 5 is followed by text, so the quote and the blanks already consumed are put
                    // back into the value.
                    int n = peek();
                    if (n == -1 || n == static_cast<unsigned char>(sep) || n == '\r' || n == '\n') {
                        break;
                    }
                    if (!lenient) {
                        fail(m_line, "text follows the closing quote of a value");
                        return Scan::Error;
                    }
                    field += quote;
                    field += blanks;
                    continue;
                }
                // A line break inside quotes is part of the value and keeps its original bytes,
                // with CR LF counted as one line.
                if (c == '\r' || c == '\n') {
                    field += static_cast<char>(c);
                    if (c == '\r' && peek() == '\n') {
                        field += static_cast<char>(get());
                    }
                    ++m_line;
                    continue;
                }
                field += static_cast<char>(c);
            }
        } else {
            for (;;) {
                int c = peek();
                if (c == -1 || c == static_cast<unsigned char>(sep) || c == '\r' || c == '\n') {
                    break;
                }
                get();
                // The DOS end-of-file mark some programs still write after the last line.
                if (c == 0x1A && peek() == -1) {
                    // Leaving before any is set means that the mark alone on the last line ends
                    // the input instead of adding a record.
                    break;
                }
                any = true;
                if (tooLong()) {
                    return Scan::Error;
                }
                field += static_cast<char>(c);
            }
            if (trim) {
                // Only unquoted values are trimmed at the end; blanks inside quotes stay.
                size_t end = field.size();
                while (end > 0 && isBlank(static_cast<unsigned char>(field[end - 1]))) {
                    --end;
                }
                field.resize(end);
            }
        }
        fields.push_back(std::move(field));
        m_lastQuoted = quoted;
        int c = get();
        // Another round follows even if the line ends right after the separator, so "a,b," yields
        // three fields, the last one empty.
        if (c == static_cast<unsigned char>(sep)) {
            any = true;
            continue;
        }
        if (c == '\r' || c == '\n') {
            if (c == '\r' && peek() == '\n') {
                get();
            }
            ++m_line;
        }
        // A last line without a line break still counts as a record if it held anything; the
        // following call then reports the end.
        if (!any) {
            return c == -1 ? Scan::End : Scan::Blank;
        }
        return Scan::Record;
    }
}

DelimitedReader::Result DelimitedReader::next(DelimitedRecord& record) {
    // When this opens the input, a format with a heading has that line consumed first, so the
    // caller receives the first data record.
    if (!m_opened && !open()) {
        return Result::Error;
    }
    if (m_failed) {
        return Result::Error;
    }
    if (m_ended) {
        return Result::End;
    }
    std::vector<std::string> raw;
    int64_t startLine = 0;
    for (;;) {
        Scan s = scan(raw, startLine);
        if (s == Scan::Error) {
            return Result::Error;
        }
        if (s == Scan::End) {
            m_ended = true;
            return Result::End;
        }
        // If blank lines are not skipped, one is returned as a record with a single empty field.
        if (s == Scan::Blank && m_format.skipBlankLines) {
            continue;
        }
        break;
    }
    // Removes the empty field that a closing separator leaves behind: "a,b," becomes a and b. A
    // last value written as "" was quoted and is kept, and a record with just one field is never
    // reduced to none.
    if (m_format.trailingSeparator && raw.size() > 1 && raw.back().empty() && !m_lastQuoted) {
        raw.pop_back();
    }
    // Fields are decoded after splitting, into a separate vector, so the caller's record keeps its
    // old contents if one of them fails.
    std::vector<std::string> fields(raw.size());
    for (size_t i = 0; i < raw.size(); ++i) {
        if (!m_codec->decode(raw[i], fields[i])) {
            fail(startLine, "field " + std::to_string(i + 1) + " is not valid " +
                                encodingName(m_format.encoding) + " text");
            return Result::Error;
        }
    }
    record.m_fields = std::move(fields);
    record.m_header = m_header;
    record.m_line = startLine;
    return Result::Record;
}

const std::vector<std::string>& DelimitedReader::header() const {
    // Before the reader is opened there is no heading object, and the list is empty.
    return m_header ? m_header->names : kNoNames;
}

int DelimitedReader::columnIndex(std::string_view name) const {
    return m_header ? m_header->index(name) : -1;
}

bool DelimitedReader::readAll(const std::filesystem::path& file, const DelimitedFormat& format,
                              std::vector<DelimitedRecord>& records, std::string& error) {
    return readAllRecords<DelimitedReader>(file, format, records, error);
}

std::vector<DelimitedRecord> DelimitedReader::readAllOrThrow(const std::filesystem::path& file,
                                                             const DelimitedFormat& format) {
    return readAllRecordsOrThrow<DelimitedReader, DelimitedRecord>(file, format);
}

bool readFileBytes(const std::filesystem::path& path, std::string& bytes) {
    std::error_code ignored;
    // On some platforms a directory can be opened as a stream and fails only when it is read, so
    // it is ruled out first.
    if (std::filesystem::is_directory(path, ignored)) {
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    std::ostringstream out;
    // Inserting an empty buffer sets the fail bit of out, not of in, so an empty file counts as a
    // success with no bytes.
    out << in.rdbuf();
    bytes = std::move(out).str();
    return !in.bad();
}

int64_t unbalancedQuoteLine(std::string_view bytes) {
    int64_t line = 1;
    bool odd = false;
    for (size_t i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c == '"') {
            odd = !odd;
        } else if (c == '\n' || c == '\r') {
            if (odd) {
                return line;
            }
            if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') {
                ++i;
            }
            ++line;
        }
    }
    // The last line may lack a line break, so its state is checked here.
    return odd ? line : 0;
}

}  // namespace quorvane::platform
