#include "customers/customer_file.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

#include "core/field_input.h"
#include "core/table_grid.h"
#include "core/table_open.h"
#include "customers/customer_card.h"
#include "platform/crypto/card_vault.h"
#include "platform/files/dbf_file.h"
#include "platform/files/delimited_file.h"
#include "platform/files/exchange_text.h"
#include "platform/store/database.h"
#include "platform/store/store.h"
#include "platform/store/store_error.h"
#include "platform/store/transaction.h"
#include "platform/store/work_table.h"

namespace quorvane::customers {

using platform::Record;
using platform::Table;
using platform::Value;

namespace {

constexpr std::string_view kLayoutTable = "cust_import_file";
// Rows written per transaction: a kill loses at most the chunk in work.
constexpr size_t kChunkRows = 1000;

/// The card fields a loaded row holds instead of a clear number.
const std::vector<platform::FieldDef>& cardFields() {
    static const std::vector<platform::FieldDef> fields{
        {"cardnum", 'C', 20, 0},       {"cardnum_enc", 'M', 10, 0},  {"cardnum_hmac", 'C', 64, 0},
        {"cardnum_first6", 'C', 6, 0}, {"cardnum_last4", 'C', 4, 0},
    };
    return fields;
}

std::string lowerText(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

/// A row's place in a message: "<file>, line N".
std::string at(const std::string& path, int64_t line) {
    return path + ", line " + std::to_string(line);
}

/// What the loader of one file needs while it reads: the session's vault, made on the first
/// card number, and the message of the first fault.
class Loading {
public:
    Loading(core::Session& session, std::string path)
        : m_session(session), m_path(std::move(path)) {}

    core::Session& session() { return m_session; }
    const std::string& path() const { return m_path; }

    /// Puts the safe forms of a card text into the row: a text without digits is kept as it
    /// is (there is nothing to hide), digits are vaulted. False with the fault set for a
    /// text with digits that is no card number, or without a vault.
    bool setCard(Record& row, std::string_view text, const std::string& where) {
        const std::string trimmed = platform::alltrim(text);
        if (core::digitsOf(trimmed).empty()) {
            row.set("cardnum", Value(trimmed));
            return true;
        }
        if (platform::cardFirst6(trimmed).empty()) {
            return fail(where +
                        ": the card number holds characters other than digits, blanks "
                        "and dashes.");
        }
        if (m_vault == nullptr) {
            std::string error;
            m_vault = m_session.context().cardVault(error);
            if (m_vault == nullptr) {
                return fail("Unable to open the card key file: " + error);
            }
        }
        const std::string digits = core::digitsOf(trimmed);
        row.set("cardnum", Value(platform::maskCardNumber(digits)));
        row.set("cardnum_enc", Value(m_vault->encrypt(digits, kCustCardContext)));
        row.set("cardnum_hmac", Value(m_vault->keyedHash(digits)));
        row.set("cardnum_first6", Value(platform::cardFirst6(digits)));
        row.set("cardnum_last4", Value(platform::cardLast4(digits)));
        return true;
    }

    bool fail(std::string message) {
        if (m_fault.empty()) {
            m_fault = std::move(message);
        }
        return false;
    }
    const std::string& fault() const { return m_fault; }

private:
    core::Session& m_session;
    std::string m_path;
    platform::CardVault* m_vault = nullptr;
    std::string m_fault;
};

// --- the text forms of an ASCII file ---------------------------------------------------------

/// A date as an ASCII customer file may write it: empty (or blanks), YYYYMMDD, MM/DD/YYYY
/// (one-digit month and day too) or YYYY-MM-DD.
std::optional<platform::Date> fileDate(std::string_view text) {
    const std::string t = platform::alltrim(text);
    if (t.empty() || t == "/  /" || t == "00000000") {
        return platform::Date();
    }
    if (t.size() == 8 &&
        std::all_of(t.begin(), t.end(), [](unsigned char c) { return std::isdigit(c) != 0; })) {
        return platform::Date::parseDtos(t);
    }
    if (t.find('-') != std::string::npos) {
        return platform::Date::parseIso(t);
    }
    const size_t first = t.find('/');
    const size_t second = first == std::string::npos ? first : t.find('/', first + 1);
    if (second == std::string::npos || first == 0 || first > 2 || second - first < 2 ||
        second - first > 3 || t.size() - second != 5) {
        return std::nullopt;
    }
    auto pad = [](std::string part) { return part.size() == 1 ? "0" + part : part; };
    return platform::Date::parseMdy(pad(t.substr(0, first)) + "/" +
                                    pad(t.substr(first + 1, second - first - 1)) +
                                    t.substr(second));
}

/// One line of the file into a row of the layout table; false with the fault set.
bool fillFromLine(Loading& loading, const std::vector<std::string>& columns,
                  const platform::DelimitedRecord& line, Record& row) {
    const std::string where = at(loading.path(), line.lineNumber());
    if (line.size() != columns.size()) {
        return loading.fail(where + ": " + std::to_string(line.size()) + " columns where " +
                            std::to_string(columns.size()) + " were expected.");
    }
    for (size_t i = 0; i < columns.size(); ++i) {
        const std::string& name = columns[i];
        const std::string& text = line[i];
        if (text.find('\0') != std::string::npos) {
            return loading.fail(where + ": the file is not a text file.");
        }
        const platform::FieldDef* field = row.schema().field(name);
        if (field == nullptr) {
            continue;  // a column the layout does not keep
        }
        if (name == "cardnum") {
            if (!loading.setCard(row, text, where)) {
                return false;
            }
            continue;
        }
        switch (field->type) {
            case 'D': {
                std::optional<platform::Date> date = fileDate(text);
                if (!date) {
                    return loading.fail(where + ": \"" + text + "\" in " + name +
                                        " is not a date (MM/DD/YYYY, YYYYMMDD or YYYY-MM-DD).");
                }
                row.set(name, Value(*date));
                break;
            }
            case 'L': {
                std::optional<bool> logical = platform::exchangeLogical(text);
                if (!logical) {
                    return loading.fail(where + ": \"" + text + "\" in " + name +
                                        " is not a true or false value (T/F, Y/N, TRUE/FALSE, "
                                        "1/0).");
                }
                row.set(name, Value(*logical));
                break;
            }
            case 'C':
            case 'M':
                row.set(name, Value(platform::cutToWidth(platform::rtrim(text),
                                                         static_cast<size_t>(field->width))));
                break;
            default: {
                Value value = Value(platform::alltrim(text)).as(field->kind());
                row.set(name, value);
                break;
            }
        }
    }
    return true;
}

/// Writes the rows of one chunk in one transaction; false with the fault set.
bool writeChunk(Loading& loading, Table& table, std::vector<Record>& chunk) {
    if (chunk.empty()) {
        return true;
    }
    try {
        platform::Transaction transaction(table.database().connection());
        table.appendAll(chunk);
        transaction.commit();
    } catch (const platform::StoreError& error) {
        return loading.fail(loading.path() + ": " + error.what());
    }
    chunk.clear();
    return true;
}

/// The rows of a load on their way to `impfile`: a chunk is written in one transaction as
/// soon as it is full, so that a kill loses at most the chunk being read.
class ChunkedRows {
public:
    ChunkedRows(Loading& loading, Table& table) : m_loading(loading), m_table(table) {}

    /// Takes a row; a full chunk is written and the progress moved on to `position`. False,
    /// with the fault set, when the write failed.
    [[nodiscard]] bool add(Record row, platform::Progress& progress, long long position) {
        m_chunk.push_back(std::move(row));
        ++m_count;
        if (m_chunk.size() < kChunkRows) {
            return true;
        }
        if (!writeChunk(m_loading, m_table, m_chunk)) {
            return false;
        }
        (void)progress.update(position);
        return true;
    }
    /// Writes the rows of the last chunk; false with the fault set.
    [[nodiscard]] bool finish() { return writeChunk(m_loading, m_table, m_chunk); }
    /// The rows taken so far.
    int64_t count() const { return m_count; }

private:
    Loading& m_loading;
    Table& m_table;
    std::vector<Record> m_chunk;
    int64_t m_count = 0;
};

/// Runs `read`, which fills `impfile` and tells whether every row loaded, under a progress
/// bar of `steps` steps. A load that failed or threw closes `impfile` (the layout table's
/// exclusive use given back); a whole one leaves `table` at its first row.
template <class Read>
bool readUnderProgress(core::Session& session, Table& table, const std::string& path,
                       long long steps, Read read) {
    std::unique_ptr<platform::Progress> progress =
        session.ui().progress("Loading " + path, std::max(steps, 1LL), false);
    bool loaded = false;
    try {
        loaded = read(*progress);
    } catch (...) {
        progress.reset();
        closeCustomerFile(session);
        throw;
    }
    progress.reset();
    if (!loaded) {
        closeCustomerFile(session);
        return false;
    }
    table.goTop();
    return true;
}

/// The file's bytes; nullopt with the fault set for a file that cannot be read.
std::optional<std::string> fileBytes(Loading& loading) {
    std::ifstream in(loading.path(), std::ios::binary);
    if (!in) {
        loading.fail("Unable to read " + loading.path() + ".");
        return std::nullopt;
    }
    return std::string(std::istreambuf_iterator<char>(in), {});
}

/// The line a byte offset falls on.
int64_t lineOf(const std::string& bytes, size_t offset) {
    return 1 + std::count(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(offset), '\n');
}

/// Empties the layout table (through its full table: deleted rows go as well).
void emptyTable(Table& table) {
    table.database().connection().exec("DELETE FROM " +
                                       table.database().qualified(table.physicalName() + "__all"));
    table.goTop();
}

std::optional<int64_t> loadDelimited(Loading& loading, const CustomerFileFormat& format) {
    core::Session& session = loading.session();
    std::optional<std::string> bytes = fileBytes(loading);
    if (!bytes) {
        return std::nullopt;
    }
    const std::string& path = loading.path();
    std::string_view text(*bytes);
    if (text.substr(0, 3) == "\xEF\xBB\xBF") {
        text.remove_prefix(3);
    }
    if (std::all_of(text.begin(), text.end(), [](unsigned char c) {
            return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == 0x1A;
        })) {
        loading.fail(path + ": the file is empty.");
        return std::nullopt;
    }
    // NUL bytes or other control characters than tabs and line ends: not a text file.
    for (size_t i = 0; i < bytes->size(); ++i) {
        const auto c = static_cast<unsigned char>((*bytes)[i]);
        if (c < 0x20 && c != '\t' && c != '\n' && c != '\r' && c != 0x1A) {
            loading.fail(at(path, lineOf(*bytes, i)) + ": the file is not a text file.");
            return std::nullopt;
        }
    }
    platform::DelimitedFormat delimited;
    delimited.separator = ',';
    delimited.quote = '"';
    delimited.header = format.heading;
    delimited.trimUnquoted = true;
    delimited.skipBlankLines = true;
    // A file that is not UTF-8 was written by a Windows program in its own code page.
    delimited.encoding = platform::isValidUtf8(*bytes) ? platform::TextEncoding::Utf8
                                                       : platform::TextEncoding::Windows1252;
    // The end-of-file mark of DOS programs closes the text.
    std::string content = *bytes;
    if (size_t eof = content.find('\x1A'); eof != std::string::npos) {
        content.resize(eof);
    }
    const auto lines = static_cast<long long>(std::count(content.begin(), content.end(), '\n'));
    platform::DelimitedReader reader =
        platform::DelimitedReader::fromBytes(std::move(content), path, delimited);
    if (!reader.open()) {
        loading.fail(reader.error());
        return std::nullopt;
    }

    std::string layoutPath = session.dataSet.datadir;
    if (!layoutPath.empty() && layoutPath.back() != '/' && layoutPath.back() != '\\') {
        layoutPath += '/';
    }
    if (!core::Open_Exclusive(session, layoutPath + std::string(kLayoutTable),
                              kCustomerFileAlias)) {
        loading.fail("The customer import table " + core::tableLabel(kLayoutTable) +
                     " is in use at another workstation (a customer import or an NCOA update "
                     "there). Please try again when it is done.");
        return std::nullopt;
    }
    Table& table = *session.area(kCustomerFileAlias);
    ChunkedRows rows(loading, table);
    const auto readLines = [&](platform::Progress& progress) {
        emptyTable(table);
        bool whole = true;
        platform::DelimitedRecord line;
        for (;;) {
            const platform::DelimitedReader::Result result = reader.next(line);
            if (result == platform::DelimitedReader::Result::End) {
                break;
            }
            if (result == platform::DelimitedReader::Result::Error) {
                whole = loading.fail(reader.error());
                break;
            }
            Record row(table.schema());
            if (!fillFromLine(loading, format.columns, line, row) ||
                !rows.add(std::move(row), progress, line.lineNumber())) {
                whole = false;
                break;
            }
        }
        if (whole) {
            whole = rows.finish();
        }
        if (whole && rows.count() == 0) {
            whole = loading.fail(path + ": the file holds no customer rows.");
        }
        if (!whole) {
            emptyTable(table);
        }
        return whole;
    };
    if (!readUnderProgress(session, table, path, lines, readLines)) {
        return std::nullopt;
    }
    return rows.count();
}

/// The field of a DBF as a field of the work table; nullopt for a field of picture or
/// binary bytes, which no customer field takes.
std::optional<platform::FieldDef> workField(const platform::FieldDef& stored) {
    platform::FieldDef field = stored;
    field.name = lowerText(stored.name);
    // The card's safe forms are the loader's own; a security code is never kept.
    if (field.name.empty() || field.name.front() == '_' || core::isSafeFormColumn(field.name) ||
        field.name == "cvv2") {
        return std::nullopt;
    }
    switch (stored.type) {
        case 'C':
        case 'N':
        case 'D':
        case 'L':
        case 'M':
        case 'I':
        case 'Y':
        case 'T':
        case 'B':
            return field;
        case 'F':
            field.type = 'N';
            return field;
        case 'V':
            field.type = 'C';
            return field;
        default:
            return std::nullopt;
    }
}

std::optional<int64_t> loadDbf(Loading& loading, const CustomerFileFormat& format) {
    core::Session& session = loading.session();
    const std::string& path = loading.path();
    std::string error;
    std::unique_ptr<platform::DbfReader> reader = platform::DbfReader::open(path, error);
    if (reader == nullptr) {
        loading.fail(error);
        return std::nullopt;
    }
    std::vector<std::string> missing;
    for (const std::string& column : format.columns) {
        if (!reader->hasField(column)) {
            missing.push_back(column);
        }
    }
    if (!missing.empty()) {
        std::string list;
        for (const std::string& column : missing) {
            list += (list.empty() ? "" : ", ") + column;
        }
        loading.fail(path + " lacks the fields " + list + ".");
        return std::nullopt;
    }

    // The work table: the file's fields, the card number as its safe forms.
    platform::TableDef def{.name = std::string(kCustomerFileAlias),
                           .database = platform::DatabaseKind::Work};
    std::vector<int> source;  // the DBF field of each work field, -1 for the card's safe forms
    int cardAt = -1;
    for (size_t i = 0; i < reader->fields().size(); ++i) {
        std::optional<platform::FieldDef> field = workField(reader->fields()[i]);
        if (!field) {
            continue;
        }
        if (field->name == "cardnum") {
            cardAt = static_cast<int>(i);
            for (const platform::FieldDef& card : cardFields()) {
                def.fields.push_back(card);
                source.push_back(-1);
            }
            continue;
        }
        if (std::any_of(def.fields.begin(), def.fields.end(),
                        [&](const platform::FieldDef& f) { return f.name == field->name; })) {
            continue;  // a second field of a name already taken (a safe-form name, say)
        }
        def.fields.push_back(*field);
        source.push_back(static_cast<int>(i));
    }
    if (def.fields.empty()) {
        loading.fail(path + " has no fields a customer row can take.");
        return std::nullopt;
    }
    auto layout = std::make_shared<const platform::TableSchema>(def);
    closeCustomerFile(session);
    platform::Store& store = session.store();
    Table& table = session.addArea(
        platform::WorkTable::create(store.work(), layout, std::string(kCustomerFileAlias)));

    ChunkedRows rows(loading, table);
    const auto readRecords = [&](platform::Progress& progress) {
        for (;;) {
            if (!reader->next(error)) {
                return error.empty() ? rows.finish() : loading.fail(error);
            }
            if (reader->deleted()) {
                continue;
            }
            Record row(table.schema());
            const std::string where = path + ", record " + std::to_string(reader->recordNumber());
            for (size_t f = 0; f < source.size(); ++f) {
                if (source[f] >= 0) {
                    const platform::FieldDef& field = def.fields[f];
                    row.setAt(static_cast<int>(f),
                              reader->value(static_cast<size_t>(source[f])).as(field.kind()));
                }
            }
            if (cardAt >= 0) {
                const Value& card = reader->value(static_cast<size_t>(cardAt));
                if (!loading.setCard(row, card.isText() ? card.text() : card.display(), where)) {
                    return false;
                }
            }
            if (!rows.add(std::move(row), progress, reader->recordNumber())) {
                return false;
            }
        }
    };
    if (!readUnderProgress(session, table, path, reader->header().recordCount, readRecords)) {
        return std::nullopt;
    }
    return rows.count();
}

}  // namespace

const std::vector<std::string>& customerImportColumns() {
    static const std::vector<std::string> columns{
        "lastname", "firstname", "company",    "title",      "addr",       "addr2",
        "city",     "state",     "zipcode",    "country",    "phone",      "phone2",
        "fax",      "email",     "cardtype",   "cardnum",    "exp",        "donotmail",
        "badaddr",  "donotrent", "custadvert", "importcode", "altcustnum", "entdate",
        "revdate",  "sales_id",  "custnum",    "move",       "ncoadate",   "nixie",
    };
    return columns;
}

std::optional<int64_t> loadCustomerFile(core::Session& session, const std::string& path,
                                        const CustomerFileFormat& format) {
    closeCustomerFile(session);
    std::error_code ec;
    if (path.empty() || !std::filesystem::is_regular_file(path, ec)) {
        session.ui().message("Error: " + path + " does not exsist. ");
        return std::nullopt;
    }
    Loading loading(session, path);
    std::optional<int64_t> count = format.kind == CustomerFileFormat::Kind::Dbf
                                       ? loadDbf(loading, format)
                                       : loadDelimited(loading, format);
    if (!count) {
        session.ui().message(loading.fault().empty() ? "Unable to load " + path + "."
                                                     : loading.fault());
    }
    return count;
}

void closeCustomerFile(core::Session& session) {
    (void)session.closeArea(kCustomerFileAlias);
}

}  // namespace quorvane::customers
