// The line table of one printed order: its own lines, the related lines of its family,
// sets exploded into their components, ship-alone groups and bin locations.

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "config/settings.h"
#include "core/custom_code.h"
#include "core/session.h"
#include "core/table_open.h"
#include "core/work_selections.h"
#include "inventory/sku_work_tables.h"
#include "inventory/stock_availability.h"
#include "platform/store/connection.h"
#include "platform/store/decimal.h"
#include "platform/store/record.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "platform/store/transaction.h"
#include "platform/store/value.h"
#include "platform/store/work_table.h"
#include "printing/print_job_reads.h"
#include "printing/print_order.h"
#include "printing/print_order_internal.h"

namespace quorvane::printing {

using platform::Decimal;
using platform::Record;
using platform::SeekMode;
using platform::Table;
using platform::Value;

namespace {

bool isActiveStatus(std::string_view status) {
    return status.empty() || status == "A";
}

/// Lines of these statuses never print: removed and no longer available.
bool neverPrinted(std::string_view status) {
    return status == "D" || status == "N";
}

std::string money(const Value& value, int width) {
    return platform::padLeft(platform::decimalOf(value).round(2).toString(2), width);
}

/// The line as one fixed-width text: item, quantity, price, discount, gift wrap, taxable.
std::string descline(const Record& row) {
    std::string line =
        platform::padRight(platform::cutToWidth(platform::textOf(row.get("item")), 11), 11);
    line += std::string(29, ' ') + " ";
    line += platform::padLeft(std::to_string(platform::integerOf(row.get("quanto"))), 4);
    line += " " + money(row.get("it_unlist"), 8);
    line += " " + money(row.get("discount"), 6);
    const std::string wrap = platform::alltrim(platform::textOf(row.get("giftwrap")));
    line += " " + (wrap.empty() ? std::string("No ") : platform::padRight(wrap, 3));
    line += std::string(11, ' ');
    line += platform::logicalOf(row.get("taxable")) ? "Yes" : "No ";
    return line;
}

/// A quantity text multiplied (the text columns `quantf` and `quants`).
Value timesText(const Value& value, int64_t factor) {
    const std::string text = platform::alltrim(platform::textOf(value));
    if (text.empty()) {
        return value;
    }
    const std::optional<Decimal> number = Decimal::parse(text);
    if (!number) {
        return value;
    }
    return Value((*number * Decimal(factor)).toString(0));
}

/// copyShared for the rows of one layout into records of another: the fields the two share
/// are found once, and again only when either layout changes.
class SharedCopier {
public:
    void copy(const Record& from, Record& to) {
        if (!m_shared || m_from != &from.schema() || m_to != &to.schema()) {
            m_shared.emplace(from.schema(), to.schema());
            m_from = &from.schema();
            m_to = &to.schema();
        }
        m_shared->copy(from, to);
    }

private:
    const platform::TableSchema* m_from = nullptr;
    const platform::TableSchema* m_to = nullptr;
    std::optional<platform::SharedFields> m_shared;
};

/// A line row of `itemp` made from an `items` line.
Record lineRow(const platform::TableSchema& schema, const Record& line, SharedCopier& copier) {
    Record row(schema);
    copier.copy(line, row);
    for (const char* blank : {"desc", "possku", "upc", "sglcatsku", "il_lot", "setgroup",
                              "it_gcnum", "setsku", "mastsku", "setdesc"}) {
        row.set(blank, Value(std::string()));
    }
    row.set("itemtotal", Value(Decimal()));
    row.set("bkodritem", Value(false));
    row.set("expdate", Value(platform::Date()));
    row.set("shipalone", Value(false));
    row.set("setparent", Value(false));
    row.set("sa_group", Value(platform::padLeft(
                            std::to_string(platform::integerOf(line.get("sa_group"))), 10)));
    const std::string status = platform::alltrim(platform::textOf(line.get("it_status")));
    row.set("status", Value(isActiveStatus(status) ? std::string() : status));
    row.set("statline", Value(kOwnLinesHeading));
    row.set("descline", Value(descline(row)));
    return row;
}

int64_t groupOf(const Record& row) {
    return platform::integerOf(Value(platform::alltrim(platform::textOf(row.get("sa_group"))))
                                   .as(platform::ValueKind::Integer));
}

/// The lines of `items` of one order, in line-number order: as the run's print job read
/// them, else from the store.
std::vector<Record> orderLines(core::Session& session, Table& items, int64_t ordernum) {
    std::vector<Record> lines;
    if (std::optional<std::vector<Record>> read = session.part<JobReads>().takeLines(ordernum)) {
        lines = std::move(*read);
    } else {
        // What the store gives shows the groups the job gave lines so far.
        detail::writeHeldGroups(session);
        for (bool found = items.seek(Value(ordernum), SeekMode::Exact);
             found && !items.eof() && platform::integerOf(items.get("ordernum")) == ordernum;
             items.skip()) {
            lines.push_back(items.record());
        }
    }
    std::stable_sort(lines.begin(), lines.end(), [](const Record& a, const Record& b) {
        return platform::integerOf(a.get("itemnum")) < platform::integerOf(b.get("itemnum"));
    });
    return lines;
}

/// A line's row in `items` and the ship-alone group it holds.
struct HeldGroup {
    int64_t recno = 0;
    int64_t group = 0;
};

/// The row and group of each line of `written` in `items` (on its `itemnum` tag), as a seek
/// finds the line: one query for them all. A line not there has no entry.
std::map<int64_t, HeldGroup> heldGroups(Table& items,
                                        const std::vector<std::pair<int64_t, int64_t>>& written) {
    std::map<int64_t, HeldGroup> held;
    std::vector<Value> numbers;
    for (const auto& [itemnum, group] : written) {
        if (itemnum > 0 && held.emplace(itemnum, HeldGroup{}).second) {
            numbers.emplace_back(itemnum);
        }
    }
    held.clear();
    if (numbers.empty()) {
        return held;
    }
    const std::string list = detail::keyList(numbers);
    platform::Statement& statement = items.database().connection().cached(
        "SELECT " + core::columnOf(items, "i", "itemnum") + ", " +
        core::columnOf(items, "i", "sa_group") + ", i._recno FROM " + core::sqlSource(items) +
        " i WHERE " + core::columnOf(items, "i", "itemnum") + " IN (" + list +
        ") ORDER BY i._recno");
    statement.bindAll(numbers);
    while (statement.step()) {
        // Rows of one number: a seek meets the first.
        held.emplace(statement.columnInt(0),
                     HeldGroup{statement.columnInt(2), statement.columnInt(1)});
    }
    statement.reset();
    return held;
}

/// The lines of the other orders of the printed order's family, as related rows.
std::vector<Record> relatedRows(core::Session& session, const platform::TableSchema& schema,
                                const Record& order, Table& items) {
    const int64_t ordernum = platform::integerOf(order.get("ordernum"));
    const bool backOrder = platform::alltrim(platform::textOf(order.get("odr_type"))) == "B";
    const int64_t main = backOrder ? platform::integerOf(order.get("backodrnum")) : ordernum;
    if (main <= 0) {
        return {};
    }
    std::vector<Record> family;
    if (std::optional<std::vector<Record>> read = session.part<JobReads>().family(main)) {
        family = std::move(*read);
    } else {
        core::ApartTable orders = core::dataSetApart(session, "orders", "_family", "ordernum");
        core::ApartTable children =
            core::dataSetApart(session, "orders", "_children", "backodrnum");
        if (orders == nullptr || children == nullptr) {
            return {};
        }
        if (orders->seek(Value(main), SeekMode::Exact)) {
            family.push_back(orders->record());
        }
        for (bool found = children->seek(Value(main), SeekMode::Exact);
             found && !children->eof() && platform::integerOf(children->get("backodrnum")) == main;
             children->skip()) {
            if (platform::integerOf(children->get("ordernum")) != main) {
                family.push_back(children->record());
            }
        }
    }
    std::stable_sort(family.begin(), family.end(), [](const Record& a, const Record& b) {
        return platform::integerOf(a.get("ordernum")) < platform::integerOf(b.get("ordernum"));
    });
    const bool includeShipped = config::rowLogical(session, "datacfg", "ps_incshpd");
    std::vector<Record> rows;
    SharedCopier copier;
    for (const Record& member : family) {
        const int64_t number = platform::integerOf(member.get("ordernum"));
        if (number == ordernum ||
            platform::alltrim(platform::textOf(member.get("odr_status"))) == "D" ||
            platform::alltrim(platform::textOf(member.get("odr_type"))) == "R") {
            continue;
        }
        std::string status = "B";
        std::string_view heading = kBackOrderedHeading;
        if (!member.get("fxshipdate").isEmpty() ||
            !platform::alltrim(platform::textOf(member.get("shiptrack"))).empty()) {
            status = "S";
            heading = kShippedHeading;
        } else if (platform::integerOf(member.get("psbatchnum")) > 0 &&
                   !member.get("psprtdate").isEmpty()) {
            status = "P";
            heading = kSeparateHeading;
        }
        if (status != "B" && !includeShipped) {
            continue;
        }
        for (const Record& line : orderLines(session, items, number)) {
            if (neverPrinted(platform::alltrim(platform::textOf(line.get("it_status"))))) {
                continue;
            }
            Record row = lineRow(schema, line, copier);
            row.set("ordernum", Value(ordernum));
            row.set("bkodritem", Value(platform::logicalOf(line.get("backorderd"))));
            row.set("status", Value(status));
            row.set("statline", Value(heading));
            row.set("it_unlist", Value(Decimal()));
            row.set("it_total", Value(Decimal()));
            row.set("itemtotal", Value(Decimal()));
            rows.push_back(std::move(row));
        }
    }
    return rows;
}

/// The first row of a stored table (open apart as `table`, on the tag the key belongs to)
/// with the key, as the print job read it, else by an exact seek.
std::optional<Record> firstRow(core::Session& session, Table& table, std::string_view name,
                               const Value& key) {
    if (std::optional<std::optional<Record>> read = session.part<JobReads>().find(name, key)) {
        return *read;
    }
    if (table.seek(key, SeekMode::Exact)) {
        return table.record();
    }
    return std::nullopt;
}

std::string textField(const Record& row, const char* field) {
    return platform::alltrim(platform::textOf(row.get(field)));
}

/// Line rows in the order the documents print them: by order, status, ship-alone group,
/// (with `byLotItem`, set group,) bin and (with `byLotItem`) item; rows that tie keep theirs.
void sortRows(std::vector<Record>& rows, bool byLotItem) {
    auto key = [byLotItem](const Record& row) {
        std::vector<std::string> parts{
            platform::padLeft(std::to_string(platform::integerOf(row.get("ordernum"))), 10),
            platform::textOf(row.get("status")),
            platform::padLeft(std::to_string(groupOf(row)), 10)};
        if (byLotItem) {
            parts.push_back(
                platform::padRight(platform::rtrim(platform::textOf(row.get("setgroup"))), 19));
        }
        parts.push_back(
            platform::padRight(platform::rtrim(platform::textOf(row.get("il_lot"))), 10));
        if (byLotItem) {
            parts.push_back(platform::rtrim(platform::textOf(row.get("item"))));
        }
        return parts;
    };
    std::vector<std::pair<std::vector<std::string>, size_t>> keys;
    keys.reserve(rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        keys.emplace_back(key(rows[i]), i);
    }
    std::stable_sort(keys.begin(), keys.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<Record> sorted;
    sorted.reserve(rows.size());
    for (const auto& [parts, at] : keys) {
        sorted.push_back(std::move(rows[at]));
    }
    rows = std::move(sorted);
}

}  // namespace

namespace detail {

platform::WorkTable& freshWorkTable(core::Session& session, std::string_view alias) {
    if (Table* open = session.area(alias)) {
        if (auto* work = dynamic_cast<platform::WorkTable*>(open)) {
            work->zap();
            return *work;
        }
        session.closeArea(alias);
    }
    platform::Store& store = session.store();
    // The tables of one order's printing hold a few rows and are filled anew for every
    // order, and the batch's gift cards are filled whole and printed from the top: their
    // one-field tags order without an index of their own to keep up.
    constexpr std::string_view kOrderTables[] = {"billcust", "tocust",   "CurAdvert",
                                                 "itemp",    "bk_itemp", "t_gftcrd"};
    std::shared_ptr<const platform::TableSchema> layout =
        store.registry().layout(std::string(alias));
    Table& made = session.addArea(
        std::ranges::find(kOrderTables, alias) != std::end(kOrderTables)
            ? platform::WorkTable::createIndexing(store.work(), layout, {}, std::string(alias))
            : platform::WorkTable::create(store.work(), layout, std::string(alias)));
    return dynamic_cast<platform::WorkTable&>(made);
}

std::vector<Record> rowsOf(Table& table) {
    return table.readAll();
}

std::string keyList(std::vector<Value>& values) {
    size_t size = 1;
    while (size < values.size()) {
        size *= 2;
    }
    if (!values.empty()) {
        values.resize(size, values.back());
    }
    std::string list = "?";
    for (size_t i = 1; i < size; ++i) {
        list += ", ?";
    }
    return list;
}

void writeHeldGroups(core::Session& session) {
    HeldGroupWrites& held = session.part<HeldGroupWrites>();
    if (held.groups.empty()) {
        return;
    }
    const std::vector<std::pair<int64_t, int64_t>> groups = std::move(held.groups);
    held.groups.clear();
    core::ApartTable lines = core::dataSetApart(session, "items", "_sagroup", "itemnum");
    if (lines == nullptr) {
        return;
    }
    // Read inside the job's transaction, the groups held are the rows' own until it ends;
    // a few hundred lines a query.
    constexpr size_t kLinesPerRead = 256;
    std::map<int64_t, HeldGroup> stored;
    for (size_t from = 0; from < groups.size(); from += kLinesPerRead) {
        const auto end = groups.begin() + static_cast<std::ptrdiff_t>(
                                              std::min(groups.size(), from + kLinesPerRead));
        stored.merge(heldGroups(
            *lines, std::vector<std::pair<int64_t, int64_t>>(
                        groups.begin() + static_cast<std::ptrdiff_t>(from), end)));
    }
    // Each line ends with the last group given it; the rows of one group are written
    // together.
    std::map<int64_t, int64_t> last;  // row -> group
    for (const auto& [itemnum, group] : groups) {
        if (const auto line = stored.find(itemnum); line != stored.end()) {
            last[line->second.recno] = group;
        }
    }
    std::map<int64_t, int64_t> first;  // row -> group held
    for (const auto& [itemnum, line] : stored) {
        first[line.recno] = line.group;
    }
    std::map<int64_t, std::vector<int64_t>> rowsOfGroup;
    for (const auto& [recno, group] : last) {
        if (first[recno] != group) {
            rowsOfGroup[group].push_back(recno);
        }
    }
    if (rowsOfGroup.empty()) {
        return;
    }
    platform::Transaction transaction(lines->database().connection());
    for (const auto& [group, recnos] : rowsOfGroup) {
        lines->replaceRows(recnos, {{"sa_group", Value(group)}});
    }
    transaction.commit();
}

void rewrite(platform::WorkTable& table, const std::vector<Record>& rows) {
    table.zap();
    if (!rows.empty()) {
        table.appendAll(rows);
    }
    table.goTop();
}

void sortLines(platform::WorkTable& itemp, bool byLotItem) {
    std::vector<Record> rows = rowsOf(itemp);
    sortRows(rows, byLotItem);
    rewrite(itemp, rows);
}

}  // namespace detail

namespace {

/// Holds a table on a tag and sets its own order back at the end.
class KeepOrder {
public:
    KeepOrder(Table* table, std::string_view tag) : m_table(table) {
        if (m_table != nullptr) {
            m_order = m_table->order();
            (void)m_table->setOrder(tag);
        }
    }
    ~KeepOrder() {
        if (m_table != nullptr) {
            (void)m_table->setOrder(m_order);
        }
    }
    KeepOrder(const KeepOrder&) = delete;
    KeepOrder& operator=(const KeepOrder&) = delete;

private:
    Table* m_table;
    std::string m_order;
};

/// Reads the stock rows of the line items for the sets pass: as the print job read them, else
/// through the session's `skus` and `skumast` areas (as SetSKUSTables seeks them).
class SetStockReader {
public:
    explicit SetStockReader(core::Session& session) : m_session(session) {}

    /// The stock row of the item; nullopt when its SKU or stock row is missing.
    std::optional<Record> stockOf(const std::string& item) {
        JobReads& reads = m_session.part<JobReads>();
        if (const std::optional<std::optional<Record>> sku = reads.find("skus", Value(item))) {
            if (!*sku) {
                return std::nullopt;
            }
            if (const std::optional<std::optional<Record>> stock =
                    reads.find("skumast", Value(textField(**sku, "sku")))) {
                return *stock;
            }
        }
        if (!m_areas) {
            // SetSKUSTables seeks on these orders and goes back to the table's own after each
            // line: on them for the whole pass, each look-up keeps its reading statements.
            Table* skus = core::openedTable(m_session, "skus", m_session.dataSet.datadir);
            Table* masters = core::openedTable(m_session, "skumast", m_session.dataSet.datadir);
            m_skusOrder.emplace(skus, "item");
            m_mastersOrder.emplace(masters, "sku");
            m_areas = true;
        }
        if (inventory::SetSKUSTables(m_session, item) != "OK") {
            return std::nullopt;
        }
        return m_session.area("skumast")->record();
    }

    /// The components of the set whose stock row is `stock`, as GetChildren gives them.
    std::vector<inventory::KitChild> childrenOf(const std::string& setSku) {
        const std::optional<std::vector<Record>> rows =
            m_session.part<JobReads>().components(setSku);
        if (!rows) {
            return inventory::GetChildren(m_session, setSku);
        }
        std::vector<inventory::KitChild> children;
        for (const Record& row : *rows) {
            children.push_back({platform::textOf(row.get("compsku")), platform::rtrim(setSku),
                                platform::integerOf(row.get("qty"))});
        }
        if (children.empty()) {
            children.emplace_back();
        }
        return children;
    }

private:
    core::Session& m_session;
    bool m_areas = false;
    std::optional<KeepOrder> m_skusOrder;
    std::optional<KeepOrder> m_mastersOrder;
};

/// Replaces the set lines of `rows` by their components (after the other lines). -1 when a
/// line's SKU or stock row is missing or a set has no components: the sets handled so far
/// stay removed and their components are not added.
int replaceSetRows(core::Session& session, std::vector<Record>& rows) {
    SetStockReader reader(session);
    const bool keepSetLine = session.startup.versioncode == 53;
    std::vector<Record> kept;
    std::vector<Record> sets;
    int result = 0;
    size_t n = 0;
    for (; n < rows.size(); ++n) {
        const Record& row = rows[n];
        const std::optional<Record> stock = reader.stockOf(textField(row, "item"));
        if (!stock) {
            result = -1;
            break;
        }
        if (!platform::logicalOf(stock->get("setsku"))) {
            kept.push_back(row);
            continue;
        }
        const std::string setSku = platform::alltrim(platform::textOf(stock->get("sku")));
        const std::string setDesc = platform::textOf(stock->get("defaultdsc"));
        const std::vector<inventory::KitChild> children = reader.childrenOf(setSku);
        if (children.size() == 1 && platform::alltrim(children[0].compsku).empty()) {
            result = -1;
            break;
        }
        if (keepSetLine) {
            Record parent = row;
            parent.set("setgroup", Value(setSku));
            parent.set("setparent", Value(true));
            kept.push_back(std::move(parent));
        }
        for (const inventory::KitChild& child : children) {
            Record part = row;
            part.set("item", Value(platform::alltrim(child.compsku)));
            part.set("setsku", Value(setSku));
            part.set("setgroup", Value(setSku + "c"));
            part.set("setdesc", Value(setDesc));
            part.set("quanto", Value(platform::integerOf(row.get("quanto")) * child.qty));
            part.set("quantf", timesText(row.get("quantf"), child.qty));
            part.set("quants", timesText(row.get("quants"), child.qty));
            for (const char* zero : {"it_unlist", "discount", "it_total", "itemtotal"}) {
                part.set(zero, Value(Decimal()));
            }
            part.set("descline", Value(descline(part)));
            sets.push_back(std::move(part));
        }
    }
    if (result == -1) {
        for (size_t rest = n; rest < rows.size(); ++rest) {
            kept.push_back(std::move(rows[rest]));
        }
        rows = std::move(kept);
        return -1;
    }
    kept.insert(kept.end(), std::make_move_iterator(sets.begin()),
                std::make_move_iterator(sets.end()));
    rows = std::move(kept);
    return 0;
}

}  // namespace

int ReplaceSetSkus(core::Session& session, Table& table) {
    auto* work = dynamic_cast<platform::WorkTable*>(&table);
    if (work == nullptr) {
        return -1;
    }
    std::vector<Record> rows = detail::rowsOf(table);
    const int result = replaceSetRows(session, rows);
    detail::rewrite(*work, rows);
    return result;
}

int UpdateItemLotTable(core::Session& session, const Record& order, std::string_view mode,
                       bool& gwbannerflag) {
    return detail::updateItemLotTable(session, order, mode, gwbannerflag, false);
}

int detail::updateItemLotTable(core::Session& session, const Record& order, std::string_view mode,
                               bool& gwbannerflag, bool byLotItem, std::vector<Record>* written) {
    const int client = session.startup.versioncode;
    const bool allModesRelated = client == 53 || client == 85 || client == 86;
    const int64_t ordernum = platform::integerOf(order.get("ordernum"));
    const bool orderIsBackOrder = platform::alltrim(platform::textOf(order.get("odr_type"))) == "B";

    core::ReusedApartTables reused(session);
    core::ApartTable items = core::dataSetApart(session, "items", "_lines", "ordernum");
    // The rows are built here and written to `itemp` once, at the end.
    platform::WorkTable* itemp = nullptr;
    std::vector<Record> rows;
    if (core::Check_For_Custom_Code(session, kBuildLinesHook, client)) {
        itemp = dynamic_cast<platform::WorkTable*>(session.area("itemp"));
        if (itemp != nullptr) {
            rows = detail::rowsOf(*itemp);
        }
    }
    if (itemp == nullptr) {
        itemp = &detail::freshWorkTable(session, "itemp");
        if (items != nullptr) {
            SharedCopier copier;
            for (const Record& line : orderLines(session, *items, ordernum)) {
                const std::string status = textField(line, "it_status");
                if (!neverPrinted(status)) {
                    rows.push_back(lineRow(itemp->schema(), line, copier));
                }
            }
        }
    }
    if ((mode == "PACK" || allModesRelated) && items != nullptr) {
        std::vector<Record> related = relatedRows(session, itemp->schema(), order, *items);
        if (Table* bk = &detail::freshWorkTable(session, "bk_itemp"); !related.empty()) {
            bk->appendAll(related);
        }
        rows.insert(rows.end(), std::make_move_iterator(related.begin()),
                    std::make_move_iterator(related.end()));
    }
    if (mode == "PICK" && replaceSetRows(session, rows) == -1) {
        detail::rewrite(*itemp, rows);
        return -1;
    }

    core::ApartTable skus = core::dataSetApart(session, "skus", "_lines", "item");
    core::ApartTable skumast = core::dataSetApart(session, "skumast", "_lines", "sku");
    core::ApartTable itemlots = core::dataSetApart(session, "itemlots", "_lines", "il_item");
    core::ApartTable giftcert = core::dataSetApart(session, "giftcert", "_lines", "gc_itemnum");
    const platform::Date today = session.clock().today();
    int64_t highestGroup = 0;
    for (const Record& row : rows) {
        highestGroup = std::max(highestGroup, groupOf(row));
    }
    std::vector<std::pair<int64_t, int64_t>> groupsWritten;  // itemnum, group
    for (Record& row : rows) {
        const bool backOrdered = platform::logicalOf(row.get("bkodritem"));
        std::string sku;
        std::optional<Record> skuRow;
        if (!textField(row, "setsku").empty()) {
            sku = textField(row, "item");
        } else if (skus != nullptr &&
                   (skuRow = firstRow(session, *skus, "skus", Value(textField(row, "item"))))) {
            sku = textField(*skuRow, "sku");
        } else {
            row.set("desc", Value(kSkuNotFound));
        }
        std::optional<Record> stock;
        if (!sku.empty() && skumast != nullptr) {
            stock = firstRow(session, *skumast, "skumast", Value(sku));
        }
        if (stock) {
            row.set("desc", stock->get("defaultdsc"));
            row.set("possku", stock->get("possku"));
            const bool shipAlone = platform::logicalOf(stock->get("shipalone"));
            row.set("shipalone", Value(shipAlone));
            int64_t group = 0;
            if (shipAlone && !backOrdered) {
                group = groupOf(row) > 0 ? groupOf(row) : ++highestGroup;
            }
            row.set("sa_group", Value(platform::padLeft(std::to_string(group), 10)));
            if (group > 0) {
                row.set("statline", Value(kShipAloneHeading));
            }
            groupsWritten.emplace_back(platform::integerOf(row.get("itemnum")), group);
            const platform::Date expect = detail::dateOf(stock->get("expectdate"));
            if (backOrdered && !expect.isEmpty() && expect >= today) {
                row.set("expdate", Value(expect));
            }
            if (client == 75 && textField(row, "status") == "N") {
                std::string desc = textField(row, "desc");
                const std::string notes = textField(*stock, "bkodrcmts");
                desc = desc.empty() ? notes : desc + "      INFO: " + notes;
                if (!expect.isEmpty() && expect > today) {
                    desc += "    EXPECTED: " + expect.toMdy();
                }
                row.set("desc", Value(desc));
            }
            row.set("upc", stock->get("upc"));
            row.set("mastsku", stock->get("sku"));
        }
        row.set("itemtotal",
                backOrdered && !orderIsBackOrder ? Value(Decimal()) : row.get("it_total"));
        if (const std::optional<Record> certificate =
                giftcert != nullptr ? firstRow(session, *giftcert, "giftcert",
                                               Value(platform::integerOf(row.get("itemnum"))))
                                    : std::nullopt) {
            const std::string number = textField(*certificate, "gc_gcnum");
            row.set("it_gcnum", Value(number));
            row.set("desc", Value(textField(row, "desc") + " (GC# " +
                                  (number.empty() ? std::string("BLANK") : number) + ")"));
        }
        if (!textField(row, "status").empty()) {
            row.set("it_unlist", Value(Decimal()));
            row.set("itemtotal", Value(Decimal()));
        } else if (platform::logicalOf(row.get("gwcharge"))) {
            gwbannerflag = true;
        }
        if (backOrdered) {
            row.set("il_lot", Value("BACKORDER"));
            const platform::Date expdate = detail::dateOf(row.get("expdate"));
            if (!expdate.isEmpty()) {
                row.set("desc", Value(textField(row, "desc") + " Expected: " + expdate.toMdy()));
            }
        } else if (const std::optional<Record> bin =
                       !sku.empty() && itemlots != nullptr
                           ? firstRow(session, *itemlots, "itemlots", Value(sku))
                           : std::nullopt) {
            row.set("il_lot", Value(" " + textField(*bin, "il_lot")));
        }
    }
    // Sorted on the longer key alone, rows come out as sorted on the shorter key first: rows
    // that tie on the longer key tie on the shorter one too.
    sortRows(rows, byLotItem);
    detail::rewrite(*itemp, rows);

    // Ship-alone groups stay with the lines, so a reprint shows the same groups.
    if (detail::HeldGroupWrites& held = session.part<detail::HeldGroupWrites>();
        held.held && !groupsWritten.empty()) {
        held.groups.insert(held.groups.end(), groupsWritten.begin(), groupsWritten.end());
    } else if (!groupsWritten.empty()) {
        core::ApartTable lines = core::dataSetApart(session, "items", "_sagroup", "itemnum");
        if (lines != nullptr) {
            platform::Connection& connection = lines->database().connection();
            // Read inside the caller's transaction, the groups held are the rows' own until
            // it ends: the rows are written by their numbers. Read before one, a line is
            // sought again inside the transaction that writes it.
            const bool readInside = connection.inTransaction();
            std::map<int64_t, HeldGroup> held = heldGroups(*lines, groupsWritten);
            std::optional<platform::Transaction> transaction;
            for (const auto& [itemnum, group] : groupsWritten) {
                const auto line = held.find(itemnum);
                if (line == held.end() || line->second.group == group) {
                    continue;
                }
                if (!transaction) {
                    transaction.emplace(connection);
                }
                if (readInside) {
                    lines->replaceRows({line->second.recno}, {{"sa_group", Value(group)}});
                } else if (lines->seek(Value(itemnum), SeekMode::Exact) &&
                           platform::integerOf(lines->get("sa_group")) != group) {
                    lines->replace("sa_group", Value(group));
                }
                line->second.group = group;
            }
            if (transaction) {
                transaction->commit();
            }
        }
    }
    if (written != nullptr) {
        *written = std::move(rows);
    }
    return 0;
}

}  // namespace quorvane::printing
