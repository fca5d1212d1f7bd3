#include "marketing/export_file.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <span>
#include <unordered_map>
#include <stdexcept>
#include <utility>
#include <vector>

#include "core/file_dialogs.h"
#include "core/folders.h"
#include "core/next_numbers.h"
#include "core/table_open.h"
#include "core/work_selections.h"
#include "inventory/sku_work_tables.h"
#include "platform/crash_point.h"
#include "platform/files/dbf_file.h"
#include "platform/files/delimited_file.h"
#include "platform/store/connection.h"
#include "platform/store/database.h"
#include "platform/store/record.h"
#include "platform/store/store.h"
#include "platform/store/store_error.h"
#include "platform/store/transaction.h"
#include "platform/store/value.h"
#include "platform/store/work_table.h"

namespace quorvane::marketing {

using platform::Date;
using platform::Decimal;
using platform::FieldDef;
using platform::Table;
using platform::Value;
using platform::ValueKind;

namespace {

constexpr std::string_view kExpTemp = "ExpTemp";

/// The customer fields copied into the bill-to and the ship-to block, in `ExpTemp` order.
constexpr std::string_view kCustomerFields[] = {"custnum", "lastname", "firstname", "addr",
                                                "addr2",   "city",     "state",     "zipcode",
                                                "country", "email"};
constexpr std::string_view kShipToFields[] = {"shcustnum", "shlastname", "shfirstnam", "shaddr",
                                              "shaddr2",   "shcity",     "shstate",    "shzipcode",
                                              "shcountry", "shemail"};
/// The fields of the file under client code 61.
constexpr std::string_view kClient61Fields[] = {"import_dt", "ordernum", "odr_total"};
constexpr int kClientImportDates = 61;

/// One line of an order as the export writes it: its text up to the due date, made once
/// however many rows show it.
struct ExportLine {
    std::string text;
    bool backorderd = false;
    Date due;
};

/// The lines of the orders read, each order's together in their natural order.
struct ExportLines {
    std::vector<ExportLine> lines;
    /// Each order number and its first line in `lines`, in ascending order number.
    std::vector<std::pair<int64_t, size_t>> starts;

    std::span<const ExportLine> of(int64_t ordernum) const {
        const auto it = std::lower_bound(
            starts.begin(), starts.end(), ordernum,
            [](const std::pair<int64_t, size_t>& start, int64_t n) { return start.first < n; });
        if (it == starts.end() || it->first != ordernum) {
            return {};
        }
        const size_t end = it + 1 == starts.end() ? lines.size() : (it + 1)->second;
        return std::span<const ExportLine>(lines).subspan(it->second, end - it->second);
    }
};

ValueKind kindOf(const FieldDef& field) {
    switch (field.type) {
        case 'N':
        case 'F':
        case 'Y':
            return field.decimals > 0 || field.type == 'Y' ? ValueKind::Number : ValueKind::Integer;
        case 'I':
            return ValueKind::Integer;
        case 'L':
            return ValueKind::Logical;
        case 'D':
            return ValueKind::Date;
        case 'T':
            return ValueKind::DateTime;
        default:
            return ValueKind::Text;
    }
}

/// Reads a column as its field declares it; a date with a time of day gives its day.
Value columnAs(const platform::Statement& row, int column, const FieldDef& field) {
    if (field.type == 'T') {
        const Value stamp = row.column(column, ValueKind::DateTime);
        return stamp.isDateTime() ? Value(stamp.dateTime().date()) : Value(Date());
    }
    return row.column(column, kindOf(field), field.decimals);
}

/// An item's description and its stock record's expected date, as a line shows them.
struct ItemShown {
    std::string desc;
    Date due;
};

/// The items named, each by its first `skus` row (in record order, the one a seek by the tag
/// finds) and that row's unit's first `skumast` row; an item without a row is left out.
std::unordered_map<std::string, ItemShown> itemsShown(core::Session& session,
                                                      const std::vector<std::string>& names) {
    Table& skus = core::storedTable(session, "skus");
    Table& skumast = core::storedTable(session, "skumast");
    const FieldDef& expectdate = core::fieldOf(skumast, "expectdate");
    const std::string head =
        "SELECT " + core::columnOf(skus, "k", "item") + ", " + core::columnOf(skus, "k", "desc") +
        ", CASE WHEN m._recno IS NULL THEN 0 ELSE 1 END, " +
        core::columnOf(skumast, "m", "expectdate") + " FROM " + core::sqlSource(skus) +
        " k LEFT JOIN " + core::sqlSource(skumast) + " m ON " +
        core::columnOf(skumast, "m", "sku") + " = " + core::columnOf(skus, "k", "sku") +
        " WHERE " + core::columnOf(skus, "k", "item") + " IN (";
    const std::string tail = ") ORDER BY " + core::columnOf(skus, "k", "item") +
                             ", k._recno, m._recno";
    // The names go in bound lists of a bounded length, a statement for each list.
    constexpr size_t kNamesPerQuery = 500;
    std::unordered_map<std::string, ItemShown> shown;
    for (size_t first = 0; first < names.size(); first += kNamesPerQuery) {
        const size_t n = std::min(kNamesPerQuery, names.size() - first);
        std::string sql = head;
        for (size_t i = 0; i < n; ++i) {
            sql += i == 0 ? "?" : ", ?";
        }
        sql += tail;
        std::unique_ptr<platform::Statement> query = skus.database().connection().prepare(sql);
        for (size_t i = 0; i < n; ++i) {
            query->bind(static_cast<int>(i) + 1, Value(names[first + i]));
        }
        while (query->step()) {
            const auto [it, added] = shown.try_emplace(query->columnText(0));
            if (!added) {
                continue;
            }
            it->second.desc = platform::rtrim(query->columnText(1));
            if (query->columnInt(2) != 0) {
                const Value due = columnAs(*query, 3, expectdate);
                it->second.due = due.isDate() ? due.date() : Date();
            }
        }
    }
    return shown;
}

/// The lines of the orders named, each order's in its natural order, with the item's
/// description and its stock record's expected date.
ExportLines orderLines(core::Session& session, const std::string& orderNumbersSql,
                       const std::vector<Value>& params) {
    Table& items = core::storedTable(session, "items");
    const std::string sql =
        "SELECT " + core::columnOf(items, "i", "ordernum") + ", " +
        core::columnOf(items, "i", "item") + ", " + core::columnOf(items, "i", "quanto") + ", " +
        core::columnOf(items, "i", "it_unlist") + ", " + core::columnOf(items, "i", "it_total") +
        ", " + core::columnOf(items, "i", "backorderd") + " FROM " + core::sqlSource(items) +
        " i WHERE " + core::columnOf(items, "i", "ordernum") + " IN (" + orderNumbersSql +
        ") ORDER BY " + core::columnOf(items, "i", "ordernum") + ", i._recno";
    // The lines as read; their texts are made once their items' descriptions are known.
    struct ReadLine {
        std::string item;
        int64_t quanto = 0;
        Decimal price;
        Decimal total;
    };
    std::vector<ReadLine> read;
    std::unordered_map<std::string, size_t> itemNames;
    ExportLines lines;
    std::unique_ptr<platform::Statement> query = items.database().connection().prepare(sql);
    query->bindAll(params);
    while (query->step()) {
        const int64_t ordernum = query->columnInt(0);
        if (lines.starts.empty() || lines.starts.back().first != ordernum) {
            lines.starts.emplace_back(ordernum, lines.lines.size());
        }
        ReadLine& line = read.emplace_back();
        line.item = query->columnText(1);
        line.quanto = query->columnInt(2);
        line.price = platform::decimalOf(query->column(3, ValueKind::Number, 2));
        line.total = platform::decimalOf(query->column(4, ValueKind::Number, 2));
        (void)itemNames.try_emplace(line.item, itemNames.size());
        lines.lines.emplace_back().backorderd =
            platform::logicalOf(query->column(5, ValueKind::Logical));
    }
    std::vector<std::string> names(itemNames.size());
    for (const auto& [name, n] : itemNames) {
        names[n] = name;
    }
    const std::unordered_map<std::string, ItemShown> shown = itemsShown(session, names);
    static const ItemShown kNotFound;
    for (size_t i = 0; i < read.size(); ++i) {
        const auto it = shown.find(read[i].item);
        const ItemShown& item = it == shown.end() ? kNotFound : it->second;
        lines.lines[i].text = exportItemLine(platform::rtrim(read[i].item), item.desc,
                                             read[i].quanto, read[i].price, read[i].total, Date(),
                                             false);
        lines.lines[i].due = item.due;
    }
    return lines;
}

std::string linesText(std::span<const ExportLine> lines, bool allLines, bool withDue) {
    std::string text;
    for (const ExportLine& line : lines) {
        if (!allLines && line.backorderd) {
            continue;
        }
        if (!text.empty()) {
            text += '\r';
        }
        text += line.text;
        if (withDue && !line.due.isEmpty()) {
            text += "   DUE: ";
            text += line.due.toMdy();
        }
    }
    return text;
}

/// Rows of a table found by a whole number: the values of some of their fields, the first
/// row of each number (in record order) being the one a seek by the number's tag finds.
class NumberedRows {
public:
    const std::vector<Value>* find(int64_t number) const {
        const auto it = m_rows.find(number);
        return it == m_rows.end() ? nullptr : &it->second;
    }
    void add(int64_t number, std::vector<Value> values) {
        (void)m_rows.try_emplace(number, std::move(values));
    }
    bool has(int64_t number) const { return m_rows.contains(number); }

private:
    std::unordered_map<int64_t, std::vector<Value>> m_rows;
};

/// The rows of `table` (as "t") that `where` keeps, by their field `key`, with `fields`.
template <size_t N>
NumberedRows numberedRows(platform::Connection& connection, Table& table, std::string_view key,
                          const std::string_view (&fields)[N], const std::string& where,
                          const std::vector<Value>& params) {
    std::string sql = "SELECT " + core::columnOf(table, "t", key);
    std::vector<const FieldDef*> defs;
    for (std::string_view name : fields) {
        sql += ", " + core::columnOf(table, "t", name);
        defs.push_back(&core::fieldOf(table, name));
    }
    sql += " FROM " + core::sqlSource(table) + " t" + where + " ORDER BY " +
           core::columnOf(table, "t", key) + ", t._recno";
    NumberedRows rows;
    std::unique_ptr<platform::Statement> query = connection.prepare(sql);
    query->bindAll(params);
    while (query->step()) {
        const int64_t number = query->columnInt(0);
        if (rows.has(number)) {
            continue;
        }
        std::vector<Value> values;
        values.reserve(N);
        for (size_t i = 0; i < N; ++i) {
            values.push_back(columnAs(*query, static_cast<int>(i) + 1, *defs[i]));
        }
        rows.add(number, std::move(values));
    }
    return rows;
}

/// The fields the file carries under the session's client code, as `ExpTemp` declares them.
std::vector<FieldDef> fileFields(core::Session& session, const platform::TableSchema& layout,
                                 EmailExportFormat format) {
    std::vector<FieldDef> fields;
    if (session.startup.versioncode == kClientImportDates) {
        for (std::string_view name : kClient61Fields) {
            fields.push_back(*layout.field(name));
        }
        return fields;
    }
    for (const FieldDef& field : layout.fields()) {
        if (format == EmailExportFormat::Dbf || field.type != 'M') {
            fields.push_back(field);
        }
    }
    return fields;
}

}  // namespace

std::string exportItemLine(std::string_view item, std::string_view desc, int64_t quantity,
                           const Decimal& price, const Decimal& total, Date due, bool withDue) {
    std::string line;
    line.reserve(item.size() + desc.size() + 60);
    line.append(item);
    line += ' ';
    line.append(desc);
    line += ' ';
    line += platform::padLeft(std::to_string(quantity), 10);
    line += " x ";
    line += platform::padLeft(price.toString(2), 10);
    line += " = ";
    line += platform::padLeft(total.toString(2), 10);
    if (withDue && !due.isEmpty()) {
        line += "   DUE: ";
        line += due.toMdy();
    }
    return line;
}

bool exportFileNameAllowed(std::string_view name) {
    return core::isPlainFileName(name) && name.find("..") == std::string_view::npos &&
           name.find('\x7f') == std::string_view::npos;
}

std::filesystem::path emailExportPath(std::string_view folder, std::string_view name,
                                      EmailExportFormat format) {
    std::filesystem::path file = std::filesystem::path(std::string(folder)) / std::string(name);
    if (!file.has_extension()) {
        file += format == EmailExportFormat::Dbf ? ".dbf" : ".txt";
    }
    return file;
}

int64_t forEachExportRow(core::Session& session,
                         const std::function<void(const platform::Record&)>& take) {
    platform::Ui& ui = session.ui();
    Table* srchtemp = session.area(kSrchtemp);
    if (srchtemp == nullptr) {
        return 0;
    }
    // The item tables are read below; in SQL-server mode their local copies are refreshed.
    (void)inventory::RequeryRemoteCursor(session, {Value("SKUS")});
    (void)inventory::RequeryRemoteCursor(session, {Value("SKUMAST")});

    Table& orders = core::storedTable(session, "orders");
    Table& cust = core::storedTable(session, "cust");
    Table& shipmeth = core::storedTable(session, "shipmeth");
    platform::Connection& connection = session.store().work().connection();
    const std::string s = core::sqlSource(*srchtemp);
    const auto sCol = [&](std::string_view field) { return core::columnOf(*srchtemp, "s", field); };
    const auto oCol = [&](std::string_view field) { return core::columnOf(orders, "o", field); };
    const std::string selectedOrders = s + " s ON " + sCol("ordernum") + " > 0 AND " +
                                       oCol("ordernum") + " = " + sCol("ordernum") + " WHERE " +
                                       sCol("selected") + " = ?";

    // The customers of the rows (bill-to and ship-to) and the shipping methods are read once
    // each, the first row of a number (in record order) being the one a seek by the tag finds.
    const NumberedRows customers = numberedRows(
        connection, cust, "custnum", kCustomerFields,
        " WHERE " + core::columnOf(cust, "t", "custnum") + " IN (SELECT " + sCol("custnum") +
            " FROM " + s + " s WHERE " + sCol("selected") + " = ? UNION SELECT " +
            oCol("shiptocust") + " FROM " + core::sqlSource(orders) + " o JOIN " +
            selectedOrders + " AND " + oCol("shiptocust") + " <> 0)",
        {Value("Yes"), Value("Yes")});
    constexpr std::string_view kMethodFields[] = {"smname", "smphone", "smwebpage"};
    const NumberedRows methods = numberedRows(connection, shipmeth, "smnum", kMethodFields, "", {});

    // Each row's order (and for a non-back order its parent) lines, read in one pass.
    const std::string wanted =
        "SELECT " + sCol("ordernum") + " FROM " + s + " s WHERE " + sCol("selected") + " = ? AND " +
        sCol("ordernum") + " > 0 UNION SELECT " + oCol("backodrnum") + " FROM " +
        core::sqlSource(orders) + " o JOIN " + s + " s ON " + oCol("ordernum") + " = " +
        sCol("ordernum") + " WHERE " + sCol("selected") + " = ? AND " + oCol("backodrnum") + " > 0";
    const ExportLines lines = orderLines(session, wanted, {Value("Yes"), Value("Yes")});

    const std::shared_ptr<const platform::TableSchema> expLayout =
        session.store().registry().layout(kExpTemp);
    const platform::TableSchema& layout = *expLayout;
    const auto target = [&](std::string_view name) {
        const int index = layout.fieldIndex(name);
        if (index < 0) {
            throw std::logic_error("ExpTemp has no field " + std::string(name));
        }
        return index;
    };
    const bool importDates = session.startup.versioncode == kClientImportDates;
    // The order's fields, each with the `ExpTemp` field it fills (-1: read for the row's own
    // use), then the shipping method's and the two customer blocks' fields.
    constexpr std::string_view kOrderFields[] = {"ordernum",  "odr_type",   "shiptrack",
                                                 "fxshipdate", "shipvia",   "odr_total",
                                                 "import_dt",  "shiptocust", "backodrnum"};
    constexpr size_t kTypeAt = 1;
    constexpr size_t kShipviaAt = 4;
    constexpr size_t kShipToAt = 7;
    constexpr size_t kParentAt = 8;
    std::string select = sCol("ordernum") + ", " + sCol("custnum") +
                         ", CASE WHEN o._recno IS NULL THEN 0 ELSE 1 END";
    std::vector<const FieldDef*> orderDefs;
    std::vector<int> orderTargets;
    for (std::string_view name : kOrderFields) {
        select += ", " + oCol(name);
        orderDefs.push_back(&core::fieldOf(orders, name));
        const bool shown = name != "shiptocust" && name != "backodrnum" &&
                           (name != "import_dt" || importDates);
        orderTargets.push_back(shown ? target(name) : -1);
    }
    std::vector<int> methodTargets;
    for (std::string_view name : {"shipco", "shipphone", "shipweb"}) {
        methodTargets.push_back(target(name));
    }
    std::vector<int> billTargets;
    std::vector<int> shipTargets;
    for (size_t i = 0; i < std::size(kCustomerFields); ++i) {
        billTargets.push_back(target(kCustomerFields[i]));
        shipTargets.push_back(target(kShipToFields[i]));
    }
    const int iteminfo = target("iteminfo");
    const int bkodrinfo = target("bkodrinfo");
    constexpr int kFirstOrderColumn = 3;
    const auto orderValue = [&](const platform::Statement& row, size_t n) {
        return columnAs(row, kFirstOrderColumn + static_cast<int>(n), *orderDefs[n]);
    };

    // An order number held by several orders joins each of them: the first (in record
    // order) is the one a seek by the tag finds, and the repeats of a `srchtemp` row are
    // passed over below.
    const std::string sql = "SELECT " + select + " FROM " + s + " s LEFT JOIN " +
                            core::sqlSource(orders) + " o ON " + sCol("ordernum") + " > 0 AND " +
                            oCol("ordernum") + " = " + sCol("ordernum") + " WHERE " +
                            sCol("selected") + " = ? ORDER BY " + sCol("ordernum") + ", " +
                            sCol("custnum") + ", o._recno";
    std::unique_ptr<platform::Statement> query = connection.prepare(sql);
    query->bind(1, Value("Yes"));
    platform::Record row(layout);
    int64_t count = 0;
    bool any = false;
    int64_t lastOrder = 0;
    int64_t lastCustomer = 0;
    while (query->step()) {
        const int64_t ordernum = query->columnInt(0);
        const int64_t custnum = query->columnInt(1);
        if (any && ordernum == lastOrder && custnum == lastCustomer) {
            continue;
        }
        any = true;
        lastOrder = ordernum;
        lastCustomer = custnum;
        if (ordernum > 0 && query->columnInt(2) == 0) {
            ui.message(std::string(kMissingOrder) + std::to_string(ordernum));
            continue;
        }
        const std::vector<Value>* bill = customers.find(custnum);
        if (bill == nullptr) {
            ui.message(std::string(kMissingBillTo) + std::to_string(custnum));
            continue;
        }
        const int64_t shiptocust =
            ordernum > 0 ? platform::integerOf(orderValue(*query, kShipToAt)) : int64_t{0};
        const std::vector<Value>* ship = shiptocust != 0 ? customers.find(shiptocust) : bill;
        if (ship == nullptr) {
            ui.message(std::string(kMissingShipTo) + std::to_string(shiptocust));
            continue;
        }
        row.clear();
        for (size_t i = 0; i < billTargets.size(); ++i) {
            row.setAt(billTargets[i], (*bill)[i]);
            row.setAt(shipTargets[i], (*ship)[i]);
        }
        if (ordernum > 0) {
            bool backOrder = false;
            const std::vector<Value>* method = nullptr;
            for (size_t n = 0; n < orderTargets.size(); ++n) {
                if (orderTargets[n] < 0) {
                    continue;
                }
                const Value value = orderValue(*query, n);
                if (n == kTypeAt) {
                    backOrder = platform::rtrim(platform::textOf(value)) == "B";
                } else if (n == kShipviaAt) {
                    method = methods.find(platform::integerOf(value));
                }
                row.setAt(orderTargets[n], value);
            }
            if (method != nullptr) {
                for (size_t i = 0; i < methodTargets.size(); ++i) {
                    row.setAt(methodTargets[i], (*method)[i]);
                }
            }
            row.setAt(iteminfo, Value(linesText(lines.of(ordernum), backOrder, false)));
            const int64_t parent = platform::integerOf(orderValue(*query, kParentAt));
            if (!backOrder && parent > 0) {
                row.setAt(bkodrinfo, Value(linesText(lines.of(parent), true, true)));
            }
        }
        take(row);
        ++count;
    }
    return count;
}

int64_t buildExpTemp(core::Session& session) {
    session.closeArea(kExpTemp);
    Table& expTemp = session.addArea(platform::WorkTable::create(
        session.store().work(), session.store().registry().layout(kExpTemp),
        std::string(kExpTemp)));
    std::vector<platform::Record> batch;
    const int64_t count = forEachExportRow(session, [&](const platform::Record& row) {
        batch.push_back(row);
        if (batch.size() >= 1000) {
            expTemp.appendAll(batch);
            batch.clear();
        }
    });
    if (!batch.empty()) {
        expTemp.appendAll(batch);
    }
    expTemp.goTop();
    return count;
}

EmailExportWriter::EmailExportWriter(core::Session& session, std::filesystem::path file,
                                     EmailExportFormat format)
    : m_session(session), m_file(std::move(file)), m_format(format) {
    const std::shared_ptr<const platform::TableSchema> layout =
        session.store().registry().layout(kExpTemp);
    m_fields = fileFields(session, *layout, format);
    for (const FieldDef& field : m_fields) {
        m_positions.push_back(layout->fieldIndex(field.name));
    }
}

EmailExportWriter::~EmailExportWriter() = default;

bool EmailExportWriter::open(std::string& error) {
    try {
        if (m_format == EmailExportFormat::Dbf) {
            m_dbf = platform::DbfWriter::create(m_file, m_fields, platform::DbfFormat::FoxPro,
                                                m_session.clock().today(), error);
            return m_dbf != nullptr;
        }
        platform::DelimitedFormat text = platform::DelimitedFormat::asciiCommaDelimited();
        for (const FieldDef& field : m_fields) {
            text.decimals.push_back(field.type == 'N' ? field.decimals : -1);
        }
        m_text = std::make_unique<platform::DelimitedWriter>(m_file, text);
        if (!m_text->open()) {
            error = m_text->error();
            return false;
        }
        return true;
    } catch (const std::runtime_error& fault) {
        error = fault.what();
        return false;
    }
}

bool EmailExportWriter::append(const platform::Record& row, std::string& error) {
    m_values.clear();
    for (int position : m_positions) {
        m_values.push_back(row.at(position));
    }
    try {
        if (m_dbf != nullptr) {
            if (!m_dbf->append(m_values, error)) {
                return false;
            }
        } else if (!m_text->writeValues(m_values)) {
            error = m_text->error();
            return false;
        }
    } catch (const std::runtime_error& fault) {
        error = fault.what();
        return false;
    }
    ++m_rows;
    return true;
}

bool EmailExportWriter::commit(std::string& error) {
    platform::crashPoint(kBeforeRenameCrashPoint);
    try {
        if (m_dbf != nullptr) {
            return m_dbf->commit(error);
        }
        if (!m_text->commit()) {
            error = m_text->error();
            return false;
        }
        return true;
    } catch (const std::runtime_error& fault) {
        error = fault.what();
        return false;
    }
}

int64_t writeEmailExportFile(core::Session& session, Table& expTemp,
                             const std::filesystem::path& file, EmailExportFormat format,
                             std::string& error) {
    EmailExportWriter writer(session, file, format);
    if (!writer.open(error)) {
        return -1;
    }
    for (expTemp.goTop(); !expTemp.eof(); expTemp.skip()) {
        if (!writer.append(expTemp.record(), error)) {
            return -1;
        }
    }
    return writer.commit(error) ? writer.rows() : -1;
}

int64_t writeEmailExport(core::Session& session, const std::filesystem::path& file,
                         EmailExportFormat format, EmailExportTotals& totals, std::string& error) {
    EmailExportWriter writer(session, file, format);
    if (!writer.open(error)) {
        return -1;
    }
    totals = {};
    bool failed = false;
    bool any = false;
    (void)forEachExportRow(session, [&](const platform::Record& row) {
        if (failed) {
            return;
        }
        if (!writer.append(row, error)) {
            failed = true;
            return;
        }
        const int64_t ordernum = platform::integerOf(row.get("ordernum"));
        totals.firstonum = any ? std::min(totals.firstonum, ordernum) : ordernum;
        totals.lastonum = any ? std::max(totals.lastonum, ordernum) : ordernum;
        any = true;
    });
    if (failed || !writer.commit(error)) {
        return -1;
    }
    totals.count = writer.rows();
    return totals.count;
}

void recordExportBatch(core::Session& session, const BatchInHand& batch, int64_t count,
                       int64_t firstonum, int64_t lastonum) {
    Table* embhinfo = core::dataSetTable(session, "embhinfo", "embatchno");
    if (embhinfo == nullptr) {
        throw std::runtime_error("embhinfo cannot be opened");
    }
    platform::Transaction transaction(embhinfo->database().connection());
    if (!embhinfo->seek(Value(batch.batchnum), platform::SeekMode::Exact)) {
        platform::Record row(embhinfo->schema());
        row.set("embatchno", Value(batch.batchnum));
        row.set("eventnum", Value(batch.eventnum));
        row.set("begdateprm", Value(batch.begin));
        row.set("enddateprm", Value(batch.end));
        (void)embhinfo->append(row);
    }
    const platform::DateTime now = session.clock().now();
    embhinfo->replace({{"batchdate", Value(now.date())},
                       {"batchtime", Value(now.timeText())},
                       {"exported", Value(true)},
                       {"expcount", Value(count)},
                       {"firstonum", Value(firstonum)},
                       {"lastonum", Value(lastonum)}});
    transaction.commit();
}

// --- the output screen ------------------------------------------------------------------------

Bhemoput::Bhemoput(core::Session& session, BatchInHand& batch)
    : m_session(session), m_batch(batch) {
    if (Table* cfg = session.area("cfg"); cfg != nullptr && !cfg->eof()) {
        cfg->refresh();
        m_directory = platform::rtrim(platform::textOf(cfg->get("emaildir")));
        m_fileName = platform::rtrim(platform::textOf(cfg->get("emailfile")));
    }
}

void Bhemoput::browse() {
    guarded([this] {
        if (std::optional<std::string> chosen =
                m_session.ui().chooseFolder(std::string(kEmailBrowseTitle), m_directory)) {
            m_directory = *chosen;
        }
        m_focus = Focus::Directory;
    });
}

void Bhemoput::exportBatch() {
    guarded([this] {
        platform::Ui& ui = m_session.ui();
        if (platform::alltrim(m_directory).empty()) {
            ui.message(std::string(kNoExportDirectory));
            m_focus = Focus::Directory;
            return;
        }
        if (platform::alltrim(m_fileName).empty()) {
            ui.message(std::string(kNoExportFilename));
            m_focus = Focus::FileName;
            return;
        }
        const std::string fileName = platform::alltrim(m_fileName);
        if (!exportFileNameAllowed(fileName)) {
            ui.message(std::string(kBadExportFilename));
            m_focus = Focus::FileName;
            return;
        }
        const std::string directory =
            core::withTrailingSeparator(core::shownFolder(m_session, m_directory));
        m_directory = directory;
        m_fileName = fileName;
        if (Table* cfg = m_session.area("cfg"); cfg != nullptr && !cfg->eof()) {
            try {
                cfg->replace("emaildir", Value(directory));
                cfg->replace("emailfile", Value(fileName));
            } catch (const platform::StoreError&) {
                // Another workstation holds the settings row: the folder is not remembered.
            }
        }
        if (m_batch.batchnum <= 0) {
            const int64_t number = core::GetRecNo(m_session, "embhinfo", "embatchno");
            if (number < 0) {
                ui.message(std::string(kNoBatchNumber));
                return;
            }
            m_batch.batchnum = number;
        }
        const std::filesystem::path file =
            emailExportPath(core::localFolder(m_session, directory), fileName, m_format);
        std::string error;
        EmailExportTotals totals;
        const int64_t written = writeEmailExport(m_session, file, m_format, totals, error);
        if (written < 0) {
            ui.message("The export to " + file.string() + " could not be written: " + error);
            return;
        }
        recordExportBatch(m_session, m_batch, written, totals.firstonum, totals.lastonum);
        m_exported = written;
        ui.message(std::string(kExportComplete) + std::to_string(written) +
                   std::string(kExportCompleteTail));
        close();
    });
}

void Bhemoput::exit() {
    m_batch.cancelled = true;
    close();
}

void bhemoput(core::Session& session, BatchInHand& batch) {
    batch.cancelled = false;
    Bhemoput screen(session, batch);
    session.screens().show(screen);
    if (screen.exported() < 0) {
        batch.cancelled = true;
    }
}

}  // namespace quorvane::marketing
