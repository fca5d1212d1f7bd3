/*
 * Builds and maintains the `skutemp` work table behind the SKU list. GetSKUData turns the
 * session's SkuListState into one query over the stock table, loads the result into a fresh work
 * table and then fills `descline` row by row with skuDescLine. UpdateDescLine and appendSkuTempRow
 * use the same formatter, so a line reads the same whether it was built in bulk, refreshed or
 * appended. The settings live in the session, and the table is found again through its alias.
 */
#include "inventory/sku_list.h"

#include <string>
#include <string_view>

#include "inventory/item_tables.h"
#include "core/report_services.h"
#include "core/session.h"
#include "core/table_open.h"
#include "platform/store/database.h"
#include "platform/store/dialect.h"
#include "platform/store/decimal.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "platform/store/value.h"
#include "platform/store/work_table.h"
#include "platform/ui/ui.h"

namespace quorvane::inventory {

using core::Session;
using platform::Record;
using platform::Table;
using platform::Value;

namespace {

// A field the record lacks counts as false, so a record without it can still be formatted.
bool logicalField(const Record& row, std::string_view field) {
    return row.has(field) && platform::logicalOf(row.get(field));
}

/// The first `width` characters of `text`, blank-padded to `width`.
std::string column(std::string_view text, size_t width) {
    // `substr` stops at the end of a short text, so "AB" at width 4 passes whole and `resize`
    // makes it "AB  ".
    std::string cut(text.substr(0, width));
    cut.resize(width, ' ');
    return cut;
}

/// `text` right-aligned in `width` positions; asterisks when it does not fit, so a figure
/// never shifts the columns after it or shows cut down to other digits.
std::string rightAligned(const std::string& text, size_t width) {
    // Besides showing the overflow, this test keeps the unsigned subtraction below from wrapping.
    // A text of exactly `width` passes with no blanks added.
    if (text.size() > width) {
        return std::string(width, '*');
    }
    return std::string(width - text.size(), ' ') + text;
}

/// A count with thousands separators, right-aligned.
std::string countColumn(const Record& row, std::string_view field, size_t width) {
    const int64_t count = row.has(field) ? platform::integerOf(row.get(field)) : 0;
    return rightAligned(core::withThousands(count), width);
}

/// Money as "$1,234.56" (the sign before the currency sign), right-aligned.
std::string moneyColumn(const Record& row, std::string_view field, size_t width) {
    const platform::Decimal amount =
        row.has(field) ? platform::decimalOf(row.get(field)).round(2) : platform::Decimal();
    // 1234.56 has a raw value of 1,234,560,000, which gives 123,456 cents. Rounding to two places
    // first means this truncating division drops only zeros.
    const int64_t cents = amount.raw() / 10'000;  // six decimals kept, two shown
    // The sign is taken off before splitting: -5 cents divided by 100 is plain 0, so without the
    // test on `cents` below it would read as a positive amount instead of "-$0.05".
    const int64_t magnitude = cents < 0 ? -cents : cents;
    std::string fraction = std::to_string(magnitude % 100);
    // 1205 cents leave a remainder of 5, which must read ".05" and not ".5".
    if (fraction.size() < 2) {
        fraction.insert(0, "0");
    }
    std::string text = "$" + core::withThousands(magnitude / 100) + "." + fraction;
    if (cents < 0) {
        text.insert(0, "-");
    }
    return rightAligned(text, width);
}

/// The condition of a three-way choice on a logical field: none for "All".
void flagCondition(SkuFlagFilter choice, std::string_view column, std::string& where,
                   std::vector<Value>& params) {
    // `column` is joined into the SQL text, so callers pass fixed names; only the value is bound.
    // Without binds false and Only binds true.
    if (choice == SkuFlagFilter::All) {
        return;
    }
    where += " AND " + std::string(column) + " = ?";
    params.emplace_back(choice == SkuFlagFilter::Only);
}

}  // namespace

void resetSkuListState(Session& session) {
    SkuListState& state = session.part<SkuListState>();
    // The whole object is assigned, so nothing from an earlier run survives, while references to
    // the session's state stay valid.
    state = SkuListState{};
    const auto& departments = session.arrays.ardepts;
    // A department row holds its code in the second element. With no rows, or a short first row,
    // `deptname` stays empty.
    if (!departments.empty() && departments.front().size() > 1) {
        const Value& code = departments.front()[1];
        state.deptname = code.isText() ? platform::rtrim(code.text()) : std::string();
    }
    const platform::Date today = session.clock().today();
    state.begdate = today;
    state.enddate = today;
}

Table* skutempTable(Session& session) {
    return session.area(kSkuTemp);
}

Table& openSkuTemp(Session& session) {
    const std::string selected = session.selected();
    // The old area goes first because its successor takes the same alias.
    session.closeArea(kSkuTemp);
    Table& list = session.addArea(platform::WorkTable::create(
        session.store().work(), session.store().registry().layout(std::string(kSkuTemp)),
        std::string(kSkuTemp)));
    (void)list.setOrder("sku");
    session.select(selected);
    return list;
}

void closeSkuTemp(Session& session) {
    session.closeArea(kSkuTemp);
}

std::string skuDescLine(const Record& row) {
    std::string line;
    line += column(textField(row, "sku"), 14);
    line += " " + column(textField(row, "possku"), 14);
    const std::string description = textField(row, "defaultdsc");
    // Both forms take 31 positions (6 + 25 or 1 + 30), so the figures after them line up for sets
    // and single SKUs alike.
    if (logicalField(row, "setsku")) {
        line += " {Set}" + column(description, 25);
    } else {
        line += " " + column(description, 30);
    }
    // Nine positions just hold "$1,234.56"; "$12,345.67" needs ten and shows as nine asterisks.
    line += " " + moneyColumn(row, "unlist", 9);
    line += "  " + countColumn(row, "onhand", 7) + " ";
    line += "  " + countColumn(row, "reserved", 5) + "  ";
    line += "  " + countColumn(row, "onorder", 5) + "  ";
    line += logicalField(row, "active") ? "Yes" : "No ";
    line += logicalField(row, "taxable") ? "  Taxable" : "    ";
    return line;
}

int UpdateDescLine(Session& session) {
    Table* list = skutempTable(session);
    if (list == nullptr || list->eof() || list->bof() || list->recno() == 0) {
        return 0;
    }
    list->replace("descline", Value(skuDescLine(list->record())));
    return 0;
}


int GetSKUData(Session& session) {
    platform::WaitNotice notice(session.ui(), std::string(kFilteringText));
    const SkuListState& state = session.part<SkuListState>();
    platform::Store& store = session.store();
    Table* stock = stockRecords(session);
    // The catalog table is asked for only when a catalog find is set, so a plain list does not
    // depend on it.
    Table* items = state.catskufilter.empty() ? nullptr : itemMap(session);
    const std::string selected = session.selected();
    if (stock == nullptr || (!state.catskufilter.empty() && items == nullptr)) {
        // Nothing to read from: the list opens empty.
        (void)openSkuTemp(session);
        return 0;
    }
    const platform::Dialect& dialect = store.connection().dialect();
    const platform::TableSchema& layout = *store.registry().layout(std::string(kSkuTemp));
    std::string columns;
    // The columns follow the work table's layout. `descline` has no stock column, so an empty
    // literal holds its place until the pass at the end.
    for (const platform::FieldDef& field : layout.fields()) {
        columns += columns.empty() ? "" : ", ";
        columns += field.name == "descline" ? std::string("''") : "m." + field.column();
    }
    // The always-true condition lets each later one start with AND. Values are bound by position,
    // so a condition must append its text and its values in the same order.
    std::string where = " WHERE 1 = 1";
    std::vector<Value> params;
    if (!state.viewall) {
        where += " AND m.dept = ?";
        params.emplace_back(platform::rtrim(state.deptname));
    }
    const std::string skuFind = platform::alltrim(state.skufilter);
    if (!skuFind.empty()) {
        where += " AND " + dialect.likeCondition("m.sku");
        params.emplace_back(platform::likePattern(skuFind, platform::LikeMatch::Prefix));
    }
    const std::string itemFind = platform::alltrim(state.catskufilter);
    // EXISTS lists a SKU once even when several of its items match; a join would repeat it. A find
    // of blanks only is empty after trimming and adds no condition.
    if (items != nullptr && !itemFind.empty()) {
        where += " AND EXISTS (SELECT 1 FROM " +
                 items->database().qualified(items->physicalName()) +
                 " s WHERE s.sku = m.sku AND " + dialect.likeCondition("s.item") + ")";
        params.emplace_back(platform::likePattern(itemFind, platform::LikeMatch::Prefix));
    }
    if (!state.showinactive) {
        where += " AND m.active = ?";
        params.emplace_back(true);
    }
    if (state.noinventoryonly) {
        where += " AND m.onhand <= 0";
    }
    // Both ends are included, so equal dates select that one day.
    if (state.usedaterange) {
        where += " AND m.addeddate >= ? AND m.addeddate <= ?";
        params.emplace_back(state.begdate);
        params.emplace_back(state.enddate);
    }
    flagCondition(state.onlysets, "m.setsku", where, params);
    flagCondition(state.nlafilter, "m.nla", where, params);
    flagCondition(state.outofstockfilter, "m.outofstk", where, params);

    session.closeArea(kSkuTemp);
    Table& list = session.addArea(platform::WorkTable::fromQuery(
        store.work(), store.registry().layout(std::string(kSkuTemp)),
        "SELECT " + columns + " FROM " + stock->database().qualified(stock->physicalName()) + " m" +
            where + " ORDER BY m.sku, m._recno",
        params, std::string(kSkuTemp)));
    session.select(selected);
    (void)list.setOrder("sku");
    // Only `descline` is rewritten, not the order's key `sku`, so a row does not move during the
    // walk.
    for (list.goTop(); !list.eof(); list.skip()) {
        list.replace("descline", Value(skuDescLine(list.record())));
    }
    list.goTop();
    return 0;
}

int64_t appendSkuTempRow(Session& session, const Record& stock) {
    Table* list = skutempTable(session);
    if (list == nullptr) {
        return 0;
    }
    // Fields are matched by name, and those the stock record lacks keep the new record's initial
    // values. `descline` is made last because it is computed from the copied fields.
    Record row(list->schema());
    for (const platform::FieldDef& field : list->schema().fields()) {
        if (stock.has(field.name)) {
            row.set(field.name, stock.get(field.name));
        }
    }
    row.set("descline", Value(skuDescLine(row)));
    const int64_t recno = list->append(row);
    (void)list->go(recno);
    return recno;
}

}  // namespace quorvane::inventory
