#include "marketing/export_file.h"

#include <algorithm>
#include <charconv>
#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <span>
#include <unordered_map>
#include <stdexcept>
#include <thread>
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
/// however many rows show it, from what was read of the line and its item.
struct ExportLine {
    std::string text;
    bool backorderd = false;
    Date due;
    std::string item;
    /// The item's description, held by the items read.
    const std::string* desc = nullptr;
    int64_t quanto = 0;
    Decimal price;
    Decimal total;
};

/// The lines of the orders read, each order's together in their natural order.
struct ExportLines {
    std::vector<ExportLine> lines;
    /// Each order number and its first line in `lines`, in ascending order number.
    std::vector<std::pair<int64_t, size_t>> starts;

    /// Makes the text of every line.
    void makeTexts() {
        for (ExportLine& line : lines) {
            line.text = exportItemLine(line.item, *line.desc, line.quanto, line.price, line.total,
                                       Date(), false);
        }
    }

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

/// Sorts `rows` by `less`, a whole order; rows read by ranges of an index mostly come in
/// that order already, and are then left as they are.
template <class Rows, class Less>
void sortUnlessSorted(Rows& rows, Less less) {
    if (!std::is_sorted(rows.begin(), rows.end(), less)) {
        std::sort(rows.begin(), rows.end(), less);
    }
}

/// Appends a figure (ASCII digits and signs) right-aligned in `width` columns, cut to its
/// first `width` characters as padLeft cuts it.
void appendFigure(std::string& out, std::string_view figure, size_t width) {
    if (figure.size() < width) {
        out.append(width - figure.size(), ' ');
    }
    out.append(figure.substr(0, width));
}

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

/// The most keys bound in one statement's list.
constexpr size_t kKeysPerQuery = 500;

/// Runs `head`, a bound list of keys and `tail` for each run of at most kKeysPerQuery of
/// `keys` in turn, handing every row to `take`. The statement of a full run is prepared once.
void forEachKeyRun(platform::Connection& connection, const std::string& head,
                   const std::string& tail, const std::vector<Value>& keys,
                   const std::function<void(const platform::Statement&)>& take) {
    const auto prepare = [&](size_t n) {
        std::string sql = head;
        for (size_t i = 0; i < n; ++i) {
            sql += i == 0 ? "?" : ", ?";
        }
        return connection.prepare(sql + tail);
    };
    std::unique_ptr<platform::Statement> full;
    for (size_t first = 0; first < keys.size(); first += kKeysPerQuery) {
        const size_t n = std::min(kKeysPerQuery, keys.size() - first);
        std::unique_ptr<platform::Statement> last;
        platform::Statement* query = nullptr;
        if (n < kKeysPerQuery) {
            last = prepare(n);
            query = last.get();
        } else if (full == nullptr) {
            full = prepare(n);
            query = full.get();
        } else {
            full->reset();
            query = full.get();
        }
        for (size_t i = 0; i < n; ++i) {
            query->bind(static_cast<int>(i) + 1, keys[first + i]);
        }
        while (query->step()) {
            take(*query);
        }
    }
}

/// Runs `select` (whose source is filtered by a WHERE added here) for the rows whose `column`
/// holds one of `numbers` (sorted, each once), handing every row to `take` in no set order. A
/// run of as many consecutive numbers as a bound list holds is read as one range of the
/// column's index; the numbers outside such runs go by bound lists.
void forEachNumbered(platform::Connection& connection, const std::string& select,
                     const std::string& column, const std::vector<int64_t>& numbers,
                     const std::function<void(const platform::Statement&)>& take) {
    std::vector<Value> listed;
    std::unique_ptr<platform::Statement> range;
    for (size_t first = 0; first < numbers.size();) {
        size_t last = first;
        while (last + 1 < numbers.size() && numbers[last + 1] == numbers[last] + 1) {
            ++last;
        }
        if (last - first + 1 < kKeysPerQuery) {
            listed.insert(listed.end(), numbers.begin() + static_cast<std::ptrdiff_t>(first),
                          numbers.begin() + static_cast<std::ptrdiff_t>(last) + 1);
        } else {
            if (range == nullptr) {
                range = connection.prepare(select + " WHERE " + column + " BETWEEN ? AND ?");
            } else {
                range->reset();
            }
            range->bind(1, Value(numbers[first]));
            range->bind(2, Value(numbers[last]));
            while (range->step()) {
                take(*range);
            }
        }
        first = last + 1;
    }
    range.reset();
    forEachKeyRun(connection, select + " WHERE " + column + " IN (", ")", listed, take);
}

/// An item's description and its stock record's expected date, as a line shows them.
struct ItemShown {
    std::string desc;
    Date due;
};

/// Items already shown, by name.
using ItemsShown = std::unordered_map<std::string, ItemShown>;

/// Adds to `shown` the items named, each by its first `skus` row (in record order, the one a
/// seek by the tag finds) and that row's unit's first `skumast` row; an item without a row is
/// left out.
void itemsShown(core::Session& session, const std::vector<Value>& names, ItemsShown& shown) {
    Table& skus = core::storedTable(session, "skus");
    Table& skumast = core::storedTable(session, "skumast");
    const FieldDef& expectdate = core::fieldOf(skumast, "expectdate");
    const std::string head =
        "SELECT " + core::columnOf(skus, "k", "item") + ", " + core::columnOf(skus, "k", "desc") +
        ", CASE WHEN m._recno IS NULL THEN 0 ELSE 1 END, " +
        core::columnOf(skumast, "m", "expectdate") + " FROM " + core::sqlSource(skus) +
        " k LEFT JOIN " + core::sqlSource(skumast) + " m ON " +
        core::columnOf(skumast, "m", "sku") + " = " + core::columnOf(skus, "k", "sku") + " WHERE " +
        core::columnOf(skus, "k", "item") + " IN (";
    const std::string tail =
        ") ORDER BY " + core::columnOf(skus, "k", "item") + ", k._recno, m._recno";
    forEachKeyRun(skus.database().connection(), head, tail, names,
                  [&](const platform::Statement& query) {
                      const auto [it, added] = shown.try_emplace(query.columnText(0));
                      if (!added) {
                          return;
                      }
                      it->second.desc = platform::rtrim(query.columnText(1));
                      if (query.columnInt(2) != 0) {
                          const Value due = columnAs(query, 3, expectdate);
                          it->second.due = due.isDate() ? due.date() : Date();
                      }
                  });
}

/// The lines of the orders `numbers` (sorted, each once), each order's in its natural order,
/// with the item's description and its stock record's expected date, their texts not yet
/// made; the items not yet in `shown` are read into it, where the lines' descriptions stay.
ExportLines orderLines(core::Session& session, platform::Connection& connection,
                       const std::vector<int64_t>& numbers, ItemsShown& shown) {
    Table& items = core::storedTable(session, "items");
    const std::string iOrdernum = core::columnOf(items, "i", "ordernum");
    const std::string select =
        "SELECT " + iOrdernum + ", i._recno, " + core::columnOf(items, "i", "item") + ", " +
        core::columnOf(items, "i", "quanto") + ", " + core::columnOf(items, "i", "it_unlist") +
        ", " + core::columnOf(items, "i", "it_total") + ", " +
        core::columnOf(items, "i", "backorderd") + " FROM " + core::sqlSource(items) + " i";
    // The lines as read; their texts are made once their items' descriptions are known.
    struct ReadLine {
        int64_t ordernum = 0;
        int64_t recno = 0;
        std::string item;
        int64_t quanto = 0;
        Decimal price;
        Decimal total;
        bool backorderd = false;
    };
    std::vector<ReadLine> read;
    const auto take = [&](const platform::Statement& query) {
        ReadLine& line = read.emplace_back();
        line.ordernum = query.columnInt(0);
        line.recno = query.columnInt(1);
        line.item = query.columnText(2);
        line.quanto = query.columnInt(3);
        line.price = platform::decimalOf(query.column(4, ValueKind::Number, 2));
        line.total = platform::decimalOf(query.column(5, ValueKind::Number, 2));
        line.backorderd = platform::logicalOf(query.column(6, ValueKind::Logical));
    };
    forEachNumbered(connection, select, iOrdernum, numbers, take);
    sortUnlessSorted(read, [](const ReadLine& a, const ReadLine& b) {
        return a.ordernum != b.ordernum ? a.ordernum < b.ordernum : a.recno < b.recno;
    });

    std::unordered_map<std::string, size_t> itemNames;
    for (const ReadLine& line : read) {
        if (!shown.contains(line.item)) {
            (void)itemNames.try_emplace(line.item, itemNames.size());
        }
    }
    if (!itemNames.empty()) {
        std::vector<Value> names(itemNames.size());
        for (const auto& [name, n] : itemNames) {
            names[n] = Value(name);
        }
        itemsShown(session, names, shown);
    }
    static const ItemShown kNotFound;
    ExportLines lines;
    lines.lines.reserve(read.size());
    for (const ReadLine& line : read) {
        if (lines.starts.empty() || lines.starts.back().first != line.ordernum) {
            lines.starts.emplace_back(line.ordernum, lines.lines.size());
        }
        const auto it = shown.find(line.item);
        const ItemShown& item = it == shown.end() ? kNotFound : it->second;
        ExportLine& shownLine = lines.lines.emplace_back();
        shownLine.item = platform::rtrim(line.item);
        shownLine.desc = &item.desc;
        shownLine.quanto = line.quanto;
        shownLine.price = line.price;
        shownLine.total = line.total;
        shownLine.backorderd = line.backorderd;
        shownLine.due = item.due;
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
        return it == m_rows.end() ? nullptr : &it->second.second;
    }
    /// Whether the row `recno` of `number`, read in any order, comes before the one held.
    bool before(int64_t number, int64_t recno) const {
        const auto it = m_rows.find(number);
        return it == m_rows.end() || recno < it->second.first;
    }
    void put(int64_t number, int64_t recno, std::vector<Value> values) {
        m_rows.insert_or_assign(number, std::make_pair(recno, std::move(values)));
    }

private:
    std::unordered_map<int64_t, std::pair<int64_t, std::vector<Value>>> m_rows;
};

/// Adds to `rows` the rows of `table` (as "t") by their field `key`, with `fields`: those of
/// the numbers `numbers` (sorted, each once, none of them in `rows`), or every row when
/// `numbers` is null. Each row holds its
/// values once for each block of `shownAs`, every value as a write to that block's field in
/// turn stores it, so a row shown many times is made ready once.
template <size_t N>
void addNumberedRows(platform::Connection& connection, Table& table, std::string_view key,
                     const std::string_view (&fields)[N], const std::vector<int64_t>* numbers,
                     std::initializer_list<const std::vector<const FieldDef*>*> shownAs,
                     NumberedRows& rows) {
    const std::string keyColumn = core::columnOf(table, "t", key);
    std::string select = "SELECT " + keyColumn + ", t._recno";
    std::vector<const FieldDef*> defs;
    for (std::string_view name : fields) {
        select += ", " + core::columnOf(table, "t", name);
        defs.push_back(&core::fieldOf(table, name));
    }
    select += " FROM " + core::sqlSource(table) + " t";
    std::vector<Value> read(N);
    const auto take = [&](const platform::Statement& query) {
        const int64_t number = query.columnInt(0);
        const int64_t recno = query.columnInt(1);
        if (!rows.before(number, recno)) {
            return;
        }
        for (size_t i = 0; i < N; ++i) {
            read[i] = columnAs(query, static_cast<int>(i) + 2, *defs[i]);
        }
        std::vector<Value> values;
        values.reserve(N * shownAs.size());
        for (const std::vector<const FieldDef*>* block : shownAs) {
            for (size_t i = 0; i < N; ++i) {
                values.push_back(platform::Record::normalise(*(*block)[i], read[i]));
            }
        }
        rows.put(number, recno, std::move(values));
    };
    if (numbers != nullptr) {
        forEachNumbered(connection, select, keyColumn, *numbers, take);
        return;
    }
    std::unique_ptr<platform::Statement> query = connection.prepare(select);
    while (query->step()) {
        take(*query);
    }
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
    char digits[24];
    const std::to_chars_result counted =
        std::to_chars(std::begin(digits), std::end(digits), quantity);
    appendFigure(line, std::string_view(digits, static_cast<size_t>(counted.ptr - digits)), 10);
    line += " x ";
    appendFigure(line, price.toString(2), 10);
    line += " = ";
    appendFigure(line, total.toString(2), 10);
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

namespace {

/// Where the export runs the making and handing over of a pass's rows: in turn, in the
/// order given. wait() returns when every job given has run, and throws what one threw.
class PassRunner {
public:
    virtual ~PassRunner() = default;
    virtual void run(std::function<void()> job) = 0;
    virtual void wait() = 0;
};

/// Runs each job at once, on the caller's thread.
class InlineRunner : public PassRunner {
public:
    void run(std::function<void()> job) override { job(); }
    void wait() override {}
};

/// As forEachExportRow, each pass's rows made and handed to `take` by a job of `runner`.
int64_t forEachExportRow(core::Session& session,
                         const std::function<void(std::span<const Value>)>& take,
                         size_t rowsPerPass, PassRunner& runner);

}  // namespace

int64_t forEachExportRow(core::Session& session,
                         const std::function<void(std::span<const Value>)>& take,
                         size_t rowsPerPass) {
    InlineRunner runner;
    return forEachExportRow(session, take, rowsPerPass, runner);
}

namespace {

int64_t forEachExportRow(core::Session& session,
                         const std::function<void(std::span<const Value>)>& take,
                         size_t rowsPerPass, PassRunner& runner) {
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
    const auto sCol = [&](std::string_view field) { return core::columnOf(*srchtemp, "s", field); };
    const auto oCol = [&](std::string_view field) { return core::columnOf(orders, "o", field); };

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
    constexpr std::string_view kOrderFields[] = {"ordernum",   "odr_type",   "shiptrack",
                                                 "fxshipdate", "shipvia",    "odr_total",
                                                 "import_dt",  "shiptocust", "backodrnum"};
    constexpr size_t kOrderFieldCount = std::size(kOrderFields);
    constexpr size_t kTypeAt = 1;
    constexpr size_t kShipviaAt = 4;
    constexpr size_t kShipToAt = 7;
    constexpr size_t kParentAt = 8;
    // Only the fields shown or used are read (the column of each, -1 for one not read): a
    // wide order row is taken apart only as far as its last column read.
    std::string select = "SELECT " + oCol("ordernum") + ", o._recno";
    std::vector<const FieldDef*> orderDefs;
    std::vector<int> orderTargets;
    std::vector<int> orderColumns;
    int nextColumn = 2;
    for (std::string_view name : kOrderFields) {
        orderDefs.push_back(&core::fieldOf(orders, name));
        const bool used = name == "shiptocust" || name == "backodrnum";
        const bool shown = !used && (name != "import_dt" || importDates);
        orderTargets.push_back(shown ? target(name) : -1);
        orderColumns.push_back(shown || used ? nextColumn++ : -1);
        if (orderColumns.back() >= 0) {
            select += ", " + oCol(name);
        }
    }
    const auto fieldAt = [&](int index) { return &layout.fields()[static_cast<size_t>(index)]; };
    std::vector<int> methodTargets;
    std::vector<const FieldDef*> methodShown;
    for (std::string_view name : {"shipco", "shipphone", "shipweb"}) {
        methodTargets.push_back(target(name));
        methodShown.push_back(fieldAt(methodTargets.back()));
    }
    std::vector<int> billTargets;
    std::vector<int> shipTargets;
    std::vector<const FieldDef*> billShown;
    std::vector<const FieldDef*> shipShown;
    for (size_t i = 0; i < std::size(kCustomerFields); ++i) {
        billTargets.push_back(target(kCustomerFields[i]));
        shipTargets.push_back(target(kShipToFields[i]));
        billShown.push_back(fieldAt(billTargets.back()));
        shipShown.push_back(fieldAt(shipTargets.back()));
    }
    const int iteminfo = target("iteminfo");
    const int bkodrinfo = target("bkodrinfo");

    // The selected rows, put in `srchtemp` order (order number, then customer number) here;
    // the repeats of a row are passed over below.
    struct SelectedRow {
        int64_t ordernum = 0;
        int64_t custnum = 0;
        bool found = false;
        /// The first of the order's values in `orderValues`.
        size_t values = 0;
    };
    std::vector<SelectedRow> selected;
    {
        std::unique_ptr<platform::Statement> query = connection.prepare(
            "SELECT " + sCol("ordernum") + ", " + sCol("custnum") + " FROM " +
            core::sqlSource(*srchtemp) + " s WHERE " + sCol("selected") + " = ?");
        query->bind(1, Value("Yes"));
        while (query->step()) {
            SelectedRow& row = selected.emplace_back();
            row.ordernum = query->columnInt(0);
            row.custnum = query->columnInt(1);
        }
    }
    sortUnlessSorted(selected, [](const SelectedRow& a, const SelectedRow& b) {
        return a.ordernum != b.ordernum ? a.ordernum < b.ordernum : a.custnum < b.custnum;
    });

    constexpr std::string_view kMethodFields[] = {"smname", "smphone", "smwebpage"};
    NumberedRows methods;
    addNumberedRows(connection, shipmeth, "smnum", kMethodFields, nullptr, {&methodShown}, methods);

    // The selection goes by passes of about `rowsPerPass` rows, each pass reading its
    // orders, the customers not read by an earlier pass and the lines of its orders and of
    // their parents, then giving the runner the job of making and handing over its rows; so
    // the rows of one pass may be made and written while the next pass is read. A row and
    // its repeats fall in one pass. The customers read stay where they are while later
    // passes add theirs, so a job may hold them.
    const std::string ordersSelect = select + " FROM " + core::sqlSource(orders) + " o";
    const std::string ordersColumn = oCol("ordernum");
    struct OrderRead {
        int64_t ordernum = 0;
        int64_t recno = 0;
        size_t values = 0;
    };
    std::vector<OrderRead> ordersRead;
    std::vector<int64_t> selectedOrders;
    std::vector<int64_t> customerNumbers;
    std::vector<int64_t> lineOrders;
    // A customer's values as the bill-to block shows them, then as the ship-to block does.
    NumberedRows customers;
    ItemsShown items;
    const auto sortOnce = [](std::vector<int64_t>& numbers) {
        std::sort(numbers.begin(), numbers.end());
        numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
    };

    // Each row's values, every one as a write to `ExpTemp` stores it. The row's buffer is
    // kept from row to row: each row writes every field a row may fill, its blank where the
    // row has no value for it, so a text takes the place of the last row's in its storage.
    std::vector<Value> blanks;
    for (const FieldDef& field : layout.fields()) {
        blanks.push_back(Value::blank(field.kind()));
    }
    std::vector<Value> values = blanks;
    const auto blankAt = [&](int index) {
        values[static_cast<size_t>(index)] = blanks[static_cast<size_t>(index)];
    };
    // A row of a pass that is exported, with its customers.
    struct PassRow {
        int64_t ordernum = 0;
        bool found = false;
        size_t values = 0;
        const std::vector<Value>* bill = nullptr;
        const std::vector<Value>* ship = nullptr;
    };
    struct Pass {
        std::vector<Value> orderValues;
        ExportLines lines;
        std::vector<PassRow> rows;
    };
    // The jobs given to the runner hold this function's state: they must have run before
    // it returns, however it returns.
    struct WaitForJobs {
        PassRunner& runner;
        ~WaitForJobs() {
            try {
                runner.wait();
            } catch (...) {  // NOLINT(bugprone-empty-catch): a fault already on its way wins
            }
        }
    } waitForJobs{runner};
    int64_t count = 0;
    const SelectedRow* last = nullptr;
    for (size_t passBegin = 0; passBegin < selected.size();) {
        // The pass ends after its `rowsPerPass`-th row, not counting repeats.
        size_t passEnd = passBegin + 1;
        for (size_t rowCount = 1; passEnd < selected.size(); ++passEnd) {
            const SelectedRow& row = selected[passEnd];
            const SelectedRow& before = selected[passEnd - 1];
            if ((row.ordernum != before.ordernum || row.custnum != before.custnum) &&
                ++rowCount > rowsPerPass) {
                break;
            }
        }
        const std::span<SelectedRow> pass(selected.data() + passBegin, passEnd - passBegin);
        passBegin = passEnd;

        // The pass's orders, read by number. An order number held by several orders gives
        // the first (in record order), the one a seek by the tag finds.
        selectedOrders.clear();
        for (const SelectedRow& row : pass) {
            if (row.ordernum > 0 &&
                (selectedOrders.empty() || selectedOrders.back() != row.ordernum)) {
                selectedOrders.push_back(row.ordernum);
            }
        }
        auto passData = std::make_shared<Pass>();
        std::vector<Value>& orderValues = passData->orderValues;
        ordersRead.clear();
        forEachNumbered(
            connection, ordersSelect, ordersColumn, selectedOrders,
            [&](const platform::Statement& query) {
                OrderRead& order = ordersRead.emplace_back();
                order.ordernum = query.columnInt(0);
                order.recno = query.columnInt(1);
                order.values = orderValues.size();
                for (size_t n = 0; n < kOrderFieldCount; ++n) {
                    // A field the row neither shows nor uses keeps a blank; one it only shows
                    // is kept as the row's field stores it.
                    const int index = orderTargets[n];
                    if (orderColumns[n] < 0) {
                        orderValues.emplace_back();
                        continue;
                    }
                    Value value = columnAs(query, orderColumns[n], *orderDefs[n]);
                    orderValues.push_back(index >= 0 && n != kTypeAt && n != kShipviaAt
                                              ? platform::Record::normalise(*fieldAt(index), value)
                                              : std::move(value));
                }
            });
        sortUnlessSorted(ordersRead, [](const OrderRead& a, const OrderRead& b) {
            return a.ordernum != b.ordernum ? a.ordernum < b.ordernum : a.recno < b.recno;
        });
        {
            auto order = ordersRead.begin();
            for (SelectedRow& row : pass) {
                while (order != ordersRead.end() && order->ordernum < row.ordernum) {
                    ++order;
                }
                if (row.ordernum > 0 && order != ordersRead.end() &&
                    order->ordernum == row.ordernum) {
                    row.found = true;
                    row.values = order->values;
                }
            }
        }
        const auto orderNumber = [&](const SelectedRow& row, size_t n) {
            return platform::integerOf(orderValues[row.values + n]);
        };

        // The customers (bill-to and ship-to) of the pass's rows not read before, and the
        // lines of its orders and of their parents.
        customerNumbers.clear();
        lineOrders = selectedOrders;
        for (const SelectedRow& row : pass) {
            customerNumbers.push_back(row.custnum);
            if (row.found && orderNumber(row, kShipToAt) != 0) {
                customerNumbers.push_back(orderNumber(row, kShipToAt));
            }
            if (row.found && orderNumber(row, kParentAt) > 0) {
                lineOrders.push_back(orderNumber(row, kParentAt));
            }
        }
        sortOnce(customerNumbers);
        std::erase_if(customerNumbers,
                      [&](int64_t number) { return customers.find(number) != nullptr; });
        sortOnce(lineOrders);
        addNumberedRows(connection, cust, "custnum", kCustomerFields, &customerNumbers,
                        {&billShown, &shipShown}, customers);
        passData->lines = orderLines(session, connection, lineOrders, items);

        // The rows left out are told here, in order, as the pass is read.
        for (const SelectedRow& read : pass) {
            if (last != nullptr && read.ordernum == last->ordernum &&
                read.custnum == last->custnum) {
                continue;
            }
            last = &read;
            const int64_t ordernum = read.ordernum;
            if (ordernum > 0 && !read.found) {
                ui.message(std::string(kMissingOrder) + std::to_string(ordernum));
                continue;
            }
            const std::vector<Value>* bill = customers.find(read.custnum);
            if (bill == nullptr) {
                ui.message(std::string(kMissingBillTo) + std::to_string(read.custnum));
                continue;
            }
            const int64_t shiptocust = read.found ? orderNumber(read, kShipToAt) : int64_t{0};
            const std::vector<Value>* ship = shiptocust != 0 ? customers.find(shiptocust) : bill;
            if (ship == nullptr) {
                ui.message(std::string(kMissingShipTo) + std::to_string(shiptocust));
                continue;
            }
            passData->rows.push_back({ordernum, read.found, read.values, bill, ship});
        }
        count += static_cast<int64_t>(passData->rows.size());
        runner.run([&, passData] {
            Pass& done = *passData;
            done.lines.makeTexts();
            for (const PassRow& read : done.rows) {
                const int64_t ordernum = read.ordernum;
                const std::vector<Value>* bill = read.bill;
                const std::vector<Value>* ship = read.ship;
                const size_t shipAt = billTargets.size();
                for (size_t i = 0; i < billTargets.size(); ++i) {
                    values[static_cast<size_t>(billTargets[i])] = (*bill)[i];
                    values[static_cast<size_t>(shipTargets[i])] = (*ship)[shipAt + i];
                }
                const std::vector<Value>* method = nullptr;
                bool withParent = false;
                if (read.found) {
                    const Value* order = &done.orderValues[read.values];
                    const int64_t parent = platform::integerOf(order[kParentAt]);
                    const bool backOrder = platform::rtrim(platform::textOf(order[kTypeAt])) == "B";
                    method = methods.find(platform::integerOf(order[kShipviaAt]));
                    for (size_t n = 0; n < kOrderFieldCount; ++n) {
                        const int index = orderTargets[n];
                        if (index < 0) {
                            continue;
                        }
                        // The type and the method are kept as read for the tests above; the other
                        // fields were made ready for the row when read.
                        if (n == kTypeAt || n == kShipviaAt) {
                            values[static_cast<size_t>(index)] =
                                platform::Record::normalise(*fieldAt(index), order[n]);
                        } else {
                            values[static_cast<size_t>(index)] = order[n];
                        }
                    }
                    // A memo field keeps its text as it is.
                    values[static_cast<size_t>(iteminfo)] =
                        Value(linesText(done.lines.of(ordernum), backOrder, false));
                    withParent = !backOrder && parent > 0;
                    if (withParent) {
                        values[static_cast<size_t>(bkodrinfo)] =
                            Value(linesText(done.lines.of(parent), true, true));
                    }
                } else {
                    for (int index : orderTargets) {
                        if (index >= 0) {
                            blankAt(index);
                        }
                    }
                    blankAt(iteminfo);
                }
                if (!withParent) {
                    blankAt(bkodrinfo);
                }
                for (size_t i = 0; i < methodTargets.size(); ++i) {
                    if (method != nullptr) {
                        values[static_cast<size_t>(methodTargets[i])] = (*method)[i];
                    } else {
                        blankAt(methodTargets[i]);
                    }
                }
                take(values);
            }
        });
    }
    runner.wait();
    return count;
}

}  // namespace

int64_t buildExpTemp(core::Session& session) {
    session.closeArea(kExpTemp);
    Table& expTemp = session.addArea(platform::WorkTable::create(
        session.store().work(), session.store().registry().layout(kExpTemp),
        std::string(kExpTemp)));
    std::vector<platform::Record> batch;
    const int64_t count = forEachExportRow(session, [&](std::span<const Value> values) {
        platform::Record& row = batch.emplace_back(expTemp.schema());
        for (size_t i = 0; i < values.size(); ++i) {
            row.setAt(static_cast<int>(i), values[i]);
        }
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
    // A file of every field in layout order takes the rows' values as they are.
    m_wholeRows = m_positions.size() == layout->fields().size();
    for (size_t i = 0; m_wholeRows && i < m_positions.size(); ++i) {
        m_wholeRows = m_positions[i] == static_cast<int>(i);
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
    return appendFileValues(error);
}

bool EmailExportWriter::append(std::span<const Value> row, std::string& error) {
    if (m_wholeRows && m_dbf != nullptr) {
        return appendFileValues(error, row);
    }
    m_values.clear();
    for (int position : m_positions) {
        m_values.push_back(row[static_cast<size_t>(position)]);
    }
    return appendFileValues(error);
}

bool EmailExportWriter::appendFileValues(std::string& error, std::span<const Value> whole) {
    try {
        if (m_dbf != nullptr) {
            if (!m_dbf->append(whole.empty() ? std::span<const Value>(m_values) : whole, error)) {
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

namespace {

/// Runs the jobs on a thread of its own, in the order given, while the caller goes on; at
/// most kJobsWaiting wait at a time. After a job throws, the jobs left are dropped and
/// wait() throws what it threw.
class ThreadRunner : public PassRunner {
public:
    ThreadRunner() : m_thread([this] { work(); }) {}
    ~ThreadRunner() override {
        {
            const std::lock_guard lock(m_mutex);
            m_closing = true;
            m_jobs.clear();
        }
        m_toWorker.notify_one();
        m_thread.join();
    }
    ThreadRunner(const ThreadRunner&) = delete;
    ThreadRunner& operator=(const ThreadRunner&) = delete;

    void run(std::function<void()> job) override {
        std::unique_lock lock(m_mutex);
        m_toCaller.wait(lock, [&] { return m_fault || m_jobs.size() < kJobsWaiting; });
        if (m_fault) {
            return;
        }
        m_jobs.push_back(std::move(job));
        lock.unlock();
        m_toWorker.notify_one();
    }

    void wait() override {
        std::unique_lock lock(m_mutex);
        m_toCaller.wait(lock, [&] { return m_jobs.empty() && !m_busy; });
        if (m_fault) {
            std::rethrow_exception(std::exchange(m_fault, nullptr));
        }
    }

private:
    static constexpr size_t kJobsWaiting = 2;

    void work() {
        std::unique_lock lock(m_mutex);
        for (;;) {
            m_toWorker.wait(lock, [&] { return m_closing || !m_jobs.empty(); });
            if (m_jobs.empty()) {
                return;
            }
            std::function<void()> job = std::move(m_jobs.front());
            m_jobs.pop_front();
            m_busy = true;
            lock.unlock();
            std::exception_ptr fault;
            try {
                job();
            } catch (...) {
                fault = std::current_exception();
            }
            job = nullptr;
            lock.lock();
            m_busy = false;
            if (fault) {
                m_fault = fault;
                m_jobs.clear();
            }
            m_toCaller.notify_all();
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_toWorker;
    std::condition_variable m_toCaller;
    std::deque<std::function<void()>> m_jobs;
    bool m_busy = false;
    bool m_closing = false;
    std::exception_ptr m_fault;
    std::thread m_thread;
};

}  // namespace

int64_t writeEmailExport(core::Session& session, const std::filesystem::path& file,
                         EmailExportFormat format, EmailExportTotals& totals, std::string& error,
                         size_t rowsPerPass) {
    EmailExportWriter writer(session, file, format);
    if (!writer.open(error)) {
        return -1;
    }
    totals = {};
    bool failed = false;
    bool any = false;
    const int ordernumAt = session.store().registry().layout(kExpTemp)->fieldIndex("ordernum");
    // The rows are made and written on a thread of their own while the next ones are read;
    // only that thread uses the writer until the last row is written.
    ThreadRunner runner;
    (void)forEachExportRow(
        session,
        [&](std::span<const Value> row) {
            if (failed) {
                return;
            }
            if (!writer.append(row, error)) {
                failed = true;
                return;
            }
            const int64_t ordernum = platform::integerOf(row[static_cast<size_t>(ordernumAt)]);
            totals.firstonum = any ? std::min(totals.firstonum, ordernum) : ordernum;
            totals.lastonum = any ? std::max(totals.lastonum, ordernum) : ordernum;
            any = true;
        },
        rowsPerPass, runner);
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
