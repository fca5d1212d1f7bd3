/*
 * Finds the ordered column list of a shipping file, reads a returned file by it into a staging
 * table, and carries rows that could not be applied over to a later import. A list comes from the
 * data set's layout table or, failing that, from the built-in names; position in the list is what
 * ties a value to a field. Reading converts each value to its field's type and appends the rows
 * only once the whole file has parsed. Pending exceptions are then staged beside the file's rows,
 * and each stays pending until it is marked taken. The work areas live in the session, so callers
 * share one open exceptions table and its current record.
 */
#include "shipping/ship_file_layouts.h"

#include <cctype>
#include <optional>

#include "core/session.h"
#include "core/table_open.h"
#include "platform/files/delimited_file.h"
#include "platform/store/database.h"
#include "platform/store/date.h"
#include "platform/store/schema.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "platform/store/transaction.h"
#include "platform/store/value.h"
#include "platform/store/work_table.h"

namespace quorvane::shipping {

using platform::Decimal;
using platform::Record;
using platform::Table;
using platform::Value;

namespace {

std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return out;
}

/// Whether a number fits an N(width, decimals) field as xBase would store it.
bool fitsField(Decimal value, const platform::FieldDef& field) {
    if (field.type != 'N' && field.type != 'F') {
        return true;
    }
    int whole = field.width - field.decimals - (field.decimals > 0 ? 1 : 0);
    if (value < Decimal(0)) {
        --whole;
    }
    // With no room for a whole digit, only a value that rounds to zero is accepted.
    if (whole <= 0) {
        return value.round(field.decimals) == Decimal(0);
    }
    Decimal limit(1);
    // The cap of 12 matches the most whole digits leadingNumber lets through, and keeps the limit
    // from growing further for very wide fields.
    for (int i = 0; i < whole && i < 12; ++i) {
        limit = limit * Decimal(10);
    }
    // Rounding comes before the comparison because it can add a digit: in N(8,2), 99999.996
    // becomes 100000.00 and is refused.
    return value.abs().round(field.decimals) < limit;
}

platform::Database* dataSetDatabase(core::Session& session) {
    return core::folderDatabase(session, session.dataSet.datadir);
}

}  // namespace

// --- staging --------------------------------------------------------------------------------

Table& createImpfile(core::Session& session) {
    // The name is freed first, so that the new table can take the work area an earlier import may
    // still hold. References to the earlier table must not be used after this.
    session.closeArea(kImpfile);
    platform::Store& store = session.store();
    return session.addArea(platform::WorkTable::create(
        store.work(), store.registry().layout(kImpfile), std::string(kImpfile)));
}

void closeImpfile(core::Session& session) {
    (void)session.closeArea(kImpfile);
}

// --- layouts --------------------------------------------------------------------------------

const std::vector<std::string>& fedexBuiltInFields() {
    static const std::vector<std::string> fields = {
        "fg_shpdate", "fg_gap1",    "fg_odrnum", "fg_gap2",   "fg_weight", "fg_gap3",
        "fg_total",   "fg_gap4",    "fg_shpcst", "fg_reschg", "fg_gap5",   "fg_hdlgchg",
        "fg_ref1",    "fg_trcknum", "fg_gap6",   "fg_ref2",
    };
    return fields;
}

const std::vector<std::string>& starshipBuiltInFields() {
    static const std::vector<std::string> fields = {
        "ordernum", "onum2",  "trackingno", "zone",   "weight",   "unknown",  "carrier",
        "shipcost", "scost2", "cdate",      "packer", "shipdate", "imported",
    };
    return fields;
}

const std::vector<std::string>& genericImportBuiltInFields() {
    static const std::vector<std::string> fields = {
        "ordernum", "trackingno", "weight", "carrier", "shipcost", "cdate", "packer",
    };
    return fields;
}

const std::vector<std::string>& manifestExportBuiltInFields() {
    static const std::vector<std::string> fields = {
        "ordernum", "attn",    "name",    "addr",  "addr2",   "city",
        "state",    "zipcode", "country", "phone", "service", "email",
    };
    return fields;
}

// Matches the other manifest export list up to `phone`; then `hcode` and `windbookfd` stand where
// that one has `service`.
const std::vector<std::string>& windowBookExportBuiltInFields() {
    static const std::vector<std::string> fields = {
        "ordernum", "attn",    "name",  "addr",  "addr2",      "city",  "state",
        "zipcode",  "country", "phone", "hcode", "windbookfd", "email",
    };
    return fields;
}

// Each failure gives the same empty text as an empty list, so a caller cannot tell them apart and
// simply falls back.
std::string shipFilesLayout(core::Session& session, std::string_view key, LayoutList list) {
    platform::Database* data = dataSetDatabase(session);
    const platform::TableSchema* schema = session.store().registry().find(kShipFilesFieldLayouts);
    if (data == nullptr || schema == nullptr || !data->hasTable(*schema)) {
        return {};
    }
    std::unique_ptr<Table> layouts =
        core::openApart(session, session.dataSet.datadir, kShipFilesFieldLayouts,
                        "ship_files_field_layouts_lookup");
    if (layouts == nullptr) {
        return {};
    }
    // Keys are few; the editor keeps them as the settings spell them, so the match is
    // made without regard to case rather than through the tag.
    const std::string sought = platform::upper(platform::alltrim(key));
    for (layouts->goTop(); !layouts->eof(); layouts->skip()) {
        if (platform::upper(platform::alltrim(layouts->get("carrier").text())) == sought) {
            // The first matching row decides, even when its list is empty; a later row with the
            // same key is never looked at.
            const Value& text =
                layouts->get(list == LayoutList::Import ? "impfields" : "expfields");
            return text.isText() ? platform::alltrim(text.text()) : std::string();
        }
    }
    return {};
}

// Empty names vanish rather than hold a place: "ordernum,,weight" gives two names, and weight then
// takes the second value of a line. To skip a column, the list needs a name the table lacks, which
// readFileByList passes over together with its value.
std::vector<std::string> layoutFieldNames(std::string_view listText) {
    std::vector<std::string> names;
    size_t start = 0;
    // The bound includes the size itself, so an empty text or a trailing comma yields one last
    // empty piece, which is dropped. After the last piece `start` is one past the size and the
    // loop ends.
    while (start <= listText.size()) {
        size_t comma = listText.find(',', start);
        if (comma == std::string_view::npos) {
            comma = listText.size();
        }
        std::string name = lower(platform::alltrim(listText.substr(start, comma - start)));
        // A list kept in a memo may break its lines anywhere between names.
        std::erase_if(name, [](char c) { return c == '\r' || c == '\n' || c == '\t'; });
        if (!name.empty()) {
            names.push_back(std::move(name));
        }
        start = comma + 1;
    }
    return names;
}

std::vector<std::string> layoutOrBuiltIn(core::Session& session, std::string_view key,
                                         LayoutList list, const std::vector<std::string>& builtIn) {
    std::vector<std::string> names = layoutFieldNames(shipFilesLayout(session, key, list));
    // The test is on the parsed names, so a stored list of nothing but commas and blanks also
    // gives way to the built-in one.
    return names.empty() ? builtIn : names;
}

// --- reading by a list ----------------------------------------------------------------------

Decimal leadingNumber(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) {
        ++i;
    }
    std::string digits;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        if (text[i] == '-') {
            digits += '-';
        }
        ++i;
    }
    bool point = false;
    bool any = false;
    int whole = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (std::isdigit(static_cast<unsigned char>(c)) != 0) {
            any = true;
            // Leading zeros count too, so a text with 13 digits before the point gives 0 whatever
            // its value.
            if (!point && ++whole > 12) {
                // Beyond what any field of a shipping file holds.
                return Decimal(0);
            }
            digits += c;
        } else if (c == '.' && !point) {
            point = true;
            digits += c;
        } else {
            break;
        }
    }
    // A lone sign or point has no digit and ends here; past this test `digits` is not empty, which
    // the call to back() relies on.
    if (!any) {
        return Decimal(0);
    }
    if (digits.back() == '.') {
        digits.pop_back();
    }
    // The decimals beyond what Decimal keeps are dropped.
    const size_t dot = digits.find('.');
    if (dot != std::string::npos && digits.size() - dot - 1 > 6) {
        // Keeps the point and six decimals: in "1.2345678" the point is at 1, so the text is cut
        // to 8 characters, "1.234567".
        digits.resize(dot + 7);
    }
    return Decimal::parse(digits).value_or(Decimal(0));
}

Value stagedValue(const platform::FieldDef& field, std::string_view text) {
    switch (field.kind()) {
        case platform::ValueKind::Number: {
            const Decimal n = leadingNumber(text);
            // A number too large for the field is staged as 0, not cut or reported, so the import
            // gets no sign of it from here.
            return Value(fitsField(n, field) ? n.round(field.decimals) : Decimal(0));
        }
        case platform::ValueKind::Integer: {
            const Decimal n = leadingNumber(text);
            return Value(fitsField(n, field) ? n.wholePart() : int64_t{0});
        }
        case platform::ValueKind::Date: {
            const std::string t = platform::alltrim(text);
            std::optional<platform::Date> d;
            // The length picks the form, and is tested before the fifth character is read.
            // "20240131" and "2024-01-31" are read; "01/31/2024" has ten characters but no dash in
            // that place, so it gives an empty date, as does a text that fails to parse.
            if (t.size() == 8) {
                d = platform::Date::parseDtos(t);
            } else if (t.size() == 10 && t[4] == '-') {
                d = platform::Date::parseIso(t);
            }
            return Value(d.value_or(platform::Date()));
        }
        case platform::ValueKind::Logical: {
            const std::string t = platform::upper(platform::alltrim(text));
            // Only the first letter counts: "Yes" and "true" are true, while "1" and an empty text
            // are false.
            return Value(!t.empty() && (t[0] == 'T' || t[0] == 'Y'));
        }
        case platform::ValueKind::Text:
            return Value(std::string(text));
        default:
            return Value::blank(field.kind());
    }
}

ListReading readFileByList(Table& staging, const std::filesystem::path& file,
                           const std::vector<std::string>& fields, const StagedRowCondition& keep,
                           const StagedRowFill& fill) {
    ListReading result;
    std::string bytes;
    if (!platform::readFileBytes(file, bytes)) {
        result.error = "The file " + file.string() + " cannot be read.";
        return result;
    }
    // Checked over the whole text before the reader is built, because the reader below is set not
    // to be strict about quotes and because the bytes are moved into it.
    if (const int64_t line = platform::unbalancedQuoteLine(bytes); line > 0) {
        result.error = "The file " + file.string() + " cannot be read: line " +
                       std::to_string(line) + " opens a quote it never closes.";
        return result;
    }
    platform::DelimitedFormat format;
    format.quoting = platform::Quoting::WhenNeeded;
    format.embeddedQuotes = platform::EmbeddedQuotes::Verbatim;
    format.strictQuotes = false;
    format.skipBlankLines = true;
    // Shipping software on the workstations writes Windows text; every byte reads.
    format.encoding = platform::TextEncoding::Windows1252;
    platform::DelimitedReader reader =
        platform::DelimitedReader::fromBytes(std::move(bytes), file.string(), format);
    if (!reader.open()) {
        result.error = reader.error();
        return result;
    }
    const platform::TableSchema& schema = staging.schema();
    std::vector<int> columns;
    columns.reserve(fields.size());
    for (const std::string& name : fields) {
        // Names are resolved once for the whole file. An unknown one stays as a negative index, so
        // that the columns after it keep their positions: with ordernum, an unknown name and
        // weight, the line "1001,x,2.5" puts 2.5 in weight.
        columns.push_back(schema.fieldIndex(name));
    }
    // Rows are held in memory until the file ends, so an error on a late line returns with the
    // staging table untouched.
    std::vector<Record> rows;
    platform::DelimitedRecord line;
    for (;;) {
        const platform::DelimitedReader::Result r = reader.next(line);
        if (r == platform::DelimitedReader::Result::Error) {
            result.error = reader.error();
            return result;
        }
        if (r == platform::DelimitedReader::Result::End) {
            break;
        }
        Record row(schema);
        for (size_t i = 0; i < columns.size() && i < line.size(); ++i) {
            if (columns[i] < 0) {
                continue;
            }
            const platform::FieldDef& field = schema.fields()[static_cast<size_t>(columns[i])];
            row.setAt(columns[i], stagedValue(field, line[i]));
        }
        // Filling comes first so that the condition can test the filled fields as well.
        if (fill) {
            fill(row);
        }
        if (keep && !keep(row)) {
            ++result.dropped;
            continue;
        }
        rows.push_back(std::move(row));
    }
    if (!rows.empty()) {
        platform::Transaction transaction(staging.database().connection());
        staging.appendAll(rows);
        transaction.commit();
    }
    result.staged = static_cast<int64_t>(rows.size());
    // A file with no rows, or with every row dropped, is still a success; callers must look at the
    // counts to notice it.
    result.ok = true;
    return result;
}

// --- exceptions -----------------------------------------------------------------------------

Table* openImportExceptions(core::Session& session) {
    // An area already open is reused as it stands, including its current record, which the other
    // exceptions functions here move.
    if (Table* open = session.area(kShipImportExceptionsAlias)) {
        return open;
    }
    platform::Database* data = dataSetDatabase(session);
    const platform::TableSchema* schema = session.store().registry().find(kShipImportExceptions);
    if (data == nullptr || schema == nullptr) {
        return nullptr;
    }
    data->ensureTable(*schema);
    core::OpenAliasTable(session, kShipImportExceptions, session.dataSet.datadir,
                         core::ModeClause::SHARED, {}, kShipImportExceptionsAlias);
    return session.area(kShipImportExceptionsAlias);
}

// Since nothing is marked, calling this twice before the rows are taken stages each of them twice.
int64_t takeBackImportExceptions(core::Session& session, Table& staging) {
    Table* exceptions = openImportExceptions(session);
    if (exceptions == nullptr) {
        return 0;
    }
    std::vector<Record> rows;
    const int recnoField = staging.schema().fieldIndex(kExceptionRecnoField);
    for (exceptions->goTop(); !exceptions->eof(); exceptions->skip()) {
        if (!exceptions->get("imported").isEmpty()) {
            continue;
        }
        Record row(staging.schema());
        platform::copyShared(exceptions->record(), row);
        // The record number is the staged row's only link back to its exceptions row; it is what
        // takeImportException later needs.
        if (recnoField >= 0) {
            row.setAt(recnoField, Value(exceptions->recno()));
        }
        rows.push_back(std::move(row));
    }
    if (!rows.empty()) {
        platform::Transaction transaction(staging.database().connection());
        staging.appendAll(rows);
        transaction.commit();
    }
    return static_cast<int64_t>(rows.size());
}

bool takeImportException(core::Session& session, int64_t recno) {
    // A row of the file has no exceptions row to claim, so it passes without the table being
    // opened.
    if (recno <= 0) {
        return true;
    }
    Table* exceptions = openImportExceptions(session);
    if (exceptions == nullptr) {
        return false;
    }
    platform::Transaction transaction(exceptions->database().connection());
    // The row as it stands under its engine lock: an import that took it first has
    // committed its date, and this one then leaves the row (and its staged copy) alone.
    if (!exceptions->goLockingRow(recno) || !exceptions->get("imported").isEmpty()) {
        return false;
    }
    // The clock is read once, so the date and the time stamp cannot fall on different days around
    // midnight.
    const platform::DateTime now = session.clock().now();
    // A filled `imported` is what keeps takeBackImportExceptions from staging the row again.
    exceptions->replace(
        {{"imported", Value(now.date())}, {"impaptdt", Value(now)}, {"imp_comp", Value(true)}});
    transaction.commit();
    return true;
}

int64_t recordImportException(core::Session& session, const Record& staged,
                              std::string_view reason) {
    Table* exceptions = openImportExceptions(session);
    if (exceptions == nullptr) {
        return 0;
    }
    Record row(exceptions->schema());
    // The copy must come before the three fields set below, or staged values of the same names
    // would overwrite them. `imported` is not reset here: if the staged row carries a date in it,
    // the new row does not count as pending.
    platform::copyShared(staged, row);
    row.set("comments", Value(std::string(reason)));
    row.set("impaptdt", Value::blank(platform::ValueKind::DateTime));
    row.set("imp_comp", Value(false));
    platform::Transaction transaction(exceptions->database().connection());
    const int64_t recno = exceptions->append(row);
    transaction.commit();
    return recno;
}

}  // namespace quorvane::shipping
