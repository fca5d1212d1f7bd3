/*
 * Reads a whole item file, delimited text or a DBF table, into records of a table schema and
 * refuses it at the first bad row. readItemFile turns a layout into a column list for
 * readItemFileColumns, which picks readText or readTable. Both readers gather a row as a list of
 * text pointers and pass it to fillRow, so the checks in ItemTextCodec::readValue serve both kinds
 * of file. Rows collect in a local list and reach the caller after the last one has passed.
 */
#include "inventory/item_import.h"

#include "platform/files/dbf_file.h"
#include "platform/files/delimited_file.h"
#include "platform/files/exchange_text.h"
#include "platform/store/decimal.h"

#include <cstddef>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>

namespace quorvane::inventory {

using platform::Date;
using platform::Decimal;
using platform::FieldDef;
using platform::Value;
using platform::ValueKind;

namespace {

std::string inQuotes(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

/// A number of a field N(width, decimals) fits when its text with the field's decimals
/// takes no more than the width, sign and point included, as xBase stores it.
bool fits(Decimal value, const FieldDef& field) {
    // In a field N(6,2), 999.99 takes six characters and fits, while 1000.00 and -100.00 take
    // seven and do not.
    return static_cast<int>(value.toString(field.decimals).size()) <= field.width;
}

// Positions count from zero in the code and from one in the message, so the standard layout's
// first column is "field 1 (sku)". For a table file this is the place in the requested column
// list, not in the file.
std::string fieldLabel(size_t position, const FieldDef& field) {
    return "field " + std::to_string(position + 1) + " (" + field.name + ")";
}

/// The reader's "<name>, line N: what" as "Line N of <name>: what".
std::string lineError(const std::string& readerError, const std::string& name) {
    const std::string prefix = name + ", line ";
    if (readerError.compare(0, prefix.size(), prefix) == 0) {
        const size_t colon = readerError.find(": ", prefix.size());
        if (colon != std::string::npos) {
            return "Line " + readerError.substr(prefix.size(), colon - prefix.size()) + " of " +
                   name + readerError.substr(colon);
        }
    }
    return readerError;
}

/// The file's columns as positions and fields of the layout, looked up once a file.
struct LayoutColumns {
    LayoutColumns(const std::vector<std::string_view>& columns, const platform::TableSchema& schema,
                  std::string_view key)
        : names(columns), sku(schema.fieldIndex(key)) {
        // Each name must be a field of the schema, since fillRow uses the index and the pointer
        // without checking them. The two lists grow together, so entry i of each belongs to
        // names[i].
        for (std::string_view name : names) {
            index.push_back(schema.fieldIndex(name));
            fields.push_back(schema.field(name));
        }
    }
    // A reference, so the caller's column list must outlive this object, and so must the schema
    // the field pointers come from.
    const std::vector<std::string_view>& names;
    std::vector<int> index;
    std::vector<const FieldDef*> fields;
    // Negative when the schema has no field of the key's name, which turns off the empty-key check
    // in fillRow.
    int sku;
};

/// Checks one row's values into its record; false with `what` on the first bad field.
bool fillRow(const LayoutColumns& columns, const std::vector<const std::string*>& texts,
             ItemFileRow& row, std::string& what) {
    static const std::string empty;
    std::string why;
    for (size_t i = 0; i < columns.names.size(); ++i) {
        const FieldDef& field = *columns.fields[i];
        Value value;
        // A null pointer marks a value the file does not have. It is read as empty text and
        // becomes empty text, zero, false or the empty date, according to the field's kind.
        const std::string& text = texts[i] != nullptr ? *texts[i] : empty;
        if (!ItemTextCodec::readValue(text, field, value, why)) {
            what = fieldLabel(i, field) + ": " + why;
            return false;
        }
        // Values are stored by schema index, not by file position, so the file's column order may
        // differ from the table's field order.
        row.record.setAt(columns.index[i], value);
    }
    // The key is tested on the stored value after the loop, so a key of blanks counts as empty,
    // and a bad field anywhere in the row is reported first.
    if (columns.sku >= 0 && platform::alltrim(row.record.at(columns.sku).text()).empty()) {
        what = "the SKU is empty";
        return false;
    }
    return true;
}

bool readText(const std::filesystem::path& path, const ItemFileColumns& options,
              const platform::TableSchema& layout, std::vector<ItemFileRow>& rows,
              std::string& error) {
    const std::string name = path.string();
    std::string bytes;
    if (!platform::readFileBytes(path, bytes)) {
        error = name + ": the file cannot be read";
        return false;
    }
    // A result above zero is the line to report. The test needs the raw bytes, before the reader
    // splits them into records.
    if (const int64_t line = platform::unbalancedQuoteLine(bytes); line > 0) {
        error = "Line " + std::to_string(line) + " of " + name +
                ": the quotes on the line are not balanced";
        return false;
    }
    platform::DelimitedFormat format = ItemTextCodec::textFormat();
    format.header = options.header;
    // Files written by older programs are Windows-1252; anything that is valid UTF-8 is
    // taken as UTF-8.
    format.encoding = platform::isValidUtf8(bytes) ? platform::TextEncoding::Utf8
                                                   : platform::TextEncoding::Windows1252;
    // The bytes are moved into the reader here, so the quote check and the UTF-8 test have to come
    // before this.
    platform::DelimitedReader reader =
        platform::DelimitedReader::fromBytes(std::move(bytes), name, format);
    if (!reader.open()) {
        error = lineError(reader.error(), name);
        return false;
    }
    const LayoutColumns columns(options.columns, layout, options.key);
    std::vector<const std::string*> texts(columns.names.size());
    platform::DelimitedRecord record;
    for (;;) {
        const platform::DelimitedReader::Result result = reader.next(record);
        if (result == platform::DelimitedReader::Result::End) {
            break;
        }
        if (result == platform::DelimitedReader::Result::Error) {
            error = lineError(reader.error(), name);
            return false;
        }
        const std::string lineText = "Line " + std::to_string(record.lineNumber()) + " of " + name;
        for (size_t i = 0; i < texts.size(); ++i) {
            // The pointers lead into `record`, which next() refills, so they are set anew for each
            // row. With 14 columns and 12 values on the line, entries 12 and 13 are null; a 15th
            // value would not be looked at.
            texts[i] = i < record.size() ? &record[i] : nullptr;
        }
        ItemFileRow row{record.lineNumber(), platform::Record(layout)};
        std::string what;
        if (!fillRow(columns, texts, row, what)) {
            error = lineText + ": " + what;
            return false;
        }
        rows.push_back(std::move(row));
    }
    return true;
}

/// A table file's value as the text the codec reads, so both kinds of file pass one check.
std::string tableText(const Value& value, const FieldDef& field) {
    // Values other than text are written with the layout's field, not the table's own, and then
    // judged by that text. A logical true headed for a number field arrives as "T" and is refused
    // as not a number.
    if (value.isText()) {
        return value.text();
    }
    return ItemTextCodec::writeValue(value, field);
}

bool readTable(const std::filesystem::path& path, const ItemFileColumns& options,
               const platform::TableSchema& layout, std::vector<ItemFileRow>& rows,
               std::string& error) {
    const std::string name = path.string();
    std::unique_ptr<platform::DbfReader> dbf;
    // A DbfError is turned into false and an error text here and around next(), so these failures
    // reach the caller in the same form as those of a text file.
    try {
        dbf = std::make_unique<platform::DbfReader>(path);
    } catch (const platform::DbfError& fault) {
        error = tableFileError(fault, name);
        return false;
    }
    const LayoutColumns columns(options.columns, layout, options.key);
    std::vector<int> positions;
    positions.reserve(columns.names.size());
    for (std::string_view column : columns.names) {
        // A column the table lacks gets a negative position and reads as empty in each row. It is
        // not an error in itself, but a table without the key column fails at the empty-SKU check.
        positions.push_back(dbf->fieldIndex(column));
    }
    // `texts` points into this list. Its size stays fixed through the loop, so the addresses hold
    // while the strings are replaced row by row.
    std::vector<std::string> values(columns.names.size());
    std::vector<const std::string*> texts(columns.names.size());
    for (;;) {
        try {
            if (!dbf->next()) {
                break;
            }
        } catch (const platform::DbfError& fault) {
            error = tableFileError(fault, name);
            return false;
        }
        // Deleted DBF records stay in the file with a mark. They are passed over before their
        // values are checked, so a bad value in one does not refuse the file.
        if (dbf->deleted()) {
            continue;
        }
        for (size_t i = 0; i < texts.size(); ++i) {
            if (positions[i] < 0) {
                texts[i] = nullptr;
                continue;
            }
            values[i] =
                tableText(dbf->value(static_cast<size_t>(positions[i])), *columns.fields[i]);
            texts[i] = &values[i];
        }
        // The number comes from the reader, not from a count of the kept rows, so skipped deleted
        // records do not shift the number shown in an error.
        const int64_t number = dbf->recordNumber();
        ItemFileRow row{number, platform::Record(layout)};
        std::string what;
        if (!fillRow(columns, texts, row, what)) {
            error = "Record " + std::to_string(number) + " of " + name + ": " + what;
            return false;
        }
        rows.push_back(std::move(row));
    }
    return true;
}

}  // namespace

std::string tableFileError(const platform::DbfError& fault, const std::string& name) {
    std::string what = fault.what();
    // The fault's text may already name the file and record, so those parts are cut off before the
    // new heading goes on: for record 12, "items.dbf: record 12: bad" becomes "Record 12 of
    // items.dbf: bad". The file part goes first, because the record part is matched at the start
    // of what is left.
    const std::string file = fault.file().string() + ": ";
    if (what.compare(0, file.size(), file) == 0) {
        what.erase(0, file.size());
    }
    if (fault.recordNumber() == 0) {
        return name + ": " + what;
    }
    const std::string record = "record " + std::to_string(fault.recordNumber()) + ": ";
    if (what.compare(0, record.size(), record) == 0) {
        what.erase(0, record.size());
    }
    return "Record " + std::to_string(fault.recordNumber()) + " of " + name + ": " + what;
}

// --- the codec -----------------------------------------------------------------------------

std::string ItemTextCodec::writeDate(Date date) {
    return date.isEmpty() ? std::string() : date.toMdy();
}

std::string ItemTextCodec::writeLogical(bool value) {
    return value ? "T" : "F";
}

std::string ItemTextCodec::writeValue(const Value& value, const FieldDef& field) {
    if (value.isLogical()) {
        return writeLogical(value.logical());
    }
    if (value.isDate() || value.isDateTime()) {
        // A date-time loses its time of day here, as writeDate puts out the date alone.
        return writeDate(value.date());
    }
    if (value.isNumeric()) {
        return value.decimal().toString(field.decimals);
    }
    if (value.isText()) {
        return value.text();
    }
    return value.display();
}

bool ItemTextCodec::readDate(std::string_view text, Date& out) {
    const std::string trimmed = platform::alltrim(text);
    // Tested before parsing, because the empty date is a valid value while a failed parse means
    // refusal. On refusal `out` keeps its old value.
    if (trimmed.find_first_not_of(" /") == std::string::npos) {
        out = Date();
        return true;
    }
    std::optional<Date> date = Date::parseMdy(trimmed);
    if (!date) {
        return false;
    }
    out = *date;
    return true;
}

bool ItemTextCodec::readLogical(std::string_view text, bool& out) {
    const std::string word = platform::upper(platform::alltrim(text));
    if (word.empty() || word == "F" || word == "N" || word == ".F." || word == "FALSE" ||
        word == "0") {
        out = false;
        return true;
    }
    if (word == "T" || word == "Y" || word == ".T." || word == "TRUE" || word == "1") {
        out = true;
        return true;
    }
    return false;
}

// Sets `out` on success or `error` on failure and leaves the other as it was.
bool ItemTextCodec::readValue(std::string_view text, const FieldDef& field, Value& out,
                              std::string& error) {
    switch (field.kind()) {
        case ValueKind::Text: {
            std::string value = platform::rtrim(text);
            if (field.type != 'M') {
                // A UTF-8 character can take several bytes, so the cut goes to the byte offset
                // found for the field's width; a cut at that many bytes could split a character.
                // Fields of type M are not cut.
                value.resize(platform::utf8Offset(value, static_cast<size_t>(field.width)));
            }
            out = Value(std::move(value));
            return true;
        }
        case ValueKind::Integer:
        case ValueKind::Number: {
            const std::string trimmed = platform::alltrim(text);
            // An empty number is zero and is not given to the parser, so a blank column does not
            // refuse the row.
            std::optional<Decimal> number =
                trimmed.empty() ? std::optional<Decimal>(Decimal()) : Decimal::parse(trimmed);
            if (!number) {
                error = inQuotes(trimmed) + " is not a number";
                return false;
            }
            // Rounding comes before the width test, since it can change the length. In N(5,2),
            // 12.3456 is kept as 12.35, but 99.996 becomes 100.00, takes six characters and is
            // refused.
            const Decimal rounded = number->round(field.decimals);
            if (!fits(rounded, field)) {
                error = inQuotes(trimmed) + " does not fit in " + std::to_string(field.width) +
                        " digits with " + std::to_string(field.decimals) + " decimals";
                return false;
            }
            out = field.kind() == ValueKind::Integer ? Value(rounded.wholePart()) : Value(rounded);
            return true;
        }
        case ValueKind::Logical: {
            bool value = false;
            if (!readLogical(text, value)) {
                error = inQuotes(platform::alltrim(text)) + " is not a logical value (T or F)";
                return false;
            }
            out = Value(value);
            return true;
        }
        case ValueKind::Date:
        // Both kinds are read from a date alone; no time of day is taken from the text.
        case ValueKind::DateTime: {
            Date value;
            if (!readDate(text, value)) {
                error = inQuotes(platform::alltrim(text)) + " is not a date (MM/DD/YYYY)";
                return false;
            }
            out = Value(value);
            return true;
        }
        // A blob field ends in the error below even for empty text, so a column list that names
        // one has its first row refused.
        case ValueKind::Blob:
            break;
    }
    error = "the field cannot be read from a text file";
    return false;
}

platform::DelimitedFormat ItemTextCodec::textFormat() {
    // These are the settings common to item files. readText starts from them and then sets the
    // heading line and the encoding for the file at hand.
    platform::DelimitedFormat format = platform::DelimitedFormat::asciiCommaDelimited();
    format.values.dateStyle = platform::DateStyle::Mdy;
    format.values.trueText = "T";
    format.values.falseText = "F";
    format.header = false;
    format.trimUnquoted = true;
    return format;
}

// --- the layouts ---------------------------------------------------------------------------

const std::vector<std::string_view>& itemFileColumns(ItemFileLayout layout) {
    // In a text file a value's position decides its field, so a name added in the middle of a list
    // shifts the columns after it. A table file is read by name and does not depend on the order.
    static const std::vector<std::string_view> standard = {
        "sku",      "defaultdsc", "upc",        "unlist",   "uncost", "onhand",
        "taxable",  "dept",       "onorder",    "itemlots", "vendor", "vendornum",
        "dropship", "shipalone",  "sku_weight", "selected", "item"};
    static const std::vector<std::string_view> catalog = {
        "catnum",   "cattitle",   "item",      "sku",      "defaultdsc", "onhand",
        "unlist",   "expectdate", "bkodrcmts", "reserved", "safetystk",  "nla",
        "outofstk", "sc_rootsku", "exported",  "selected", "upc",        "uncost",
        "taxable",  "dept",       "onorder",   "itemlots", "vendor",     "vendornum",
        "dropship", "shipalone",  "sku_weight"};
    // Leaves out `onorder`, `selected` and `item`, so 17 columns become 14. The ninth value of a
    // line is `itemlots` here and `onorder` in the standard order.
    static const std::vector<std::string_view> client68 = {
        "sku",  "defaultdsc", "upc",    "unlist",    "uncost",   "onhand",    "taxable",
        "dept", "itemlots",   "vendor", "vendornum", "dropship", "shipalone", "sku_weight"};
    switch (layout) {
        case ItemFileLayout::CatalogExport:
            return catalog;
        case ItemFileLayout::Client68:
            return client68;
        case ItemFileLayout::Standard:
            break;
    }
    return standard;
}

// --- reading -------------------------------------------------------------------------------

bool readItemFile(const std::filesystem::path& path, const ItemFileOptions& options,
                  const platform::TableSchema& layout, std::vector<ItemFileRow>& rows,
                  std::string& error) {
    // This local list must last through the call, because the readers keep a reference to its
    // columns.
    const ItemFileColumns columns{.columns = itemFileColumns(options.layout),
                                  .key = "sku",
                                  .table = options.table,
                                  .header = options.header};
    return readItemFileColumns(path, columns, layout, rows, error);
}

bool readItemFileColumns(const std::filesystem::path& path, const ItemFileColumns& options,
                         const platform::TableSchema& layout, std::vector<ItemFileRow>& rows,
                         std::string& error) {
    // The caller's rows are emptied first and filled from `read` after success, so a refusal at
    // row 500 does not hand over the 499 good rows before it.
    rows.clear();
    std::vector<ItemFileRow> read;
    const bool ok = options.table ? readTable(path, options, layout, read, error)
                                  : readText(path, options, layout, read, error);
    if (ok) {
        rows = std::move(read);
    }
    return ok;
}

}  // namespace quorvane::inventory
