/*
 * Totals the quantity and value sold per item over a date range, and shows kit items with their
 * components. Data passes through two work tables. The first gets one row per item from the live
 * data and from each archived year, which soldMergeSql() then folds into one row per item. The
 * second repeats each of those rows once per component and is what the layouts print, so quantity
 * and value are shown on an item's first row only. The spreadsheet is written from the first
 * table, which must therefore stay open as long as the run.
 */
#include "reports/sales/itsoldrp.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "core/session.h"
#include "core/two_list_picker.h"
#include "core/work_selections.h"
#include "platform/report/report_layout.h"
#include "platform/store/connection.h"
#include "platform/store/database.h"
#include "platform/store/dialect.h"
#include "platform/store/schema.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "platform/store/work_table.h"
#include "platform/ui/ui.h"
#include "reports/frame/report_declaration.h"
#include "reports/frame/report_sql.h"
#include "reports/frame/source_key_picker.h"
#include "order_entry/tables.h"
#include "reports/sales/tax_reports.h"

namespace quorvane::reports::sales {

using platform::Date;
using platform::Value;

std::string_view soldOrdersCaption(SoldOrders orders) {
    switch (orders) {
        case SoldOrders::All:
            return "All orders";
        case SoldOrders::Authorized:
            return "All authorized orders";
        case SoldOrders::Shipped:
            return "All shipped (according to shipping company)";
        case SoldOrders::NotShipped:
            return "All NOT shipped";
        case SoldOrders::SentToPos:
            return "All sent to POS";
    }
    // Reached only by a value outside the enum. With no default case, a compiler that checks
    // switches can report an option added later but not handled here.
    return {};
}

std::string_view soldOrdersTip(SoldOrders orders) {
    switch (orders) {
        case SoldOrders::All:
        case SoldOrders::SentToPos:
            return "Uses date ordered to select orders";
        case SoldOrders::Authorized:
            return "Uses date payment authorized to select orders";
        case SoldOrders::Shipped:
            return "Uses ship date to select orders";
        case SoldOrders::NotShipped:
            return "Uses order date to select orders";
    }
    return {};
}

// The same words go into the sort banner that buildReport() puts in the title.
std::string_view soldSortCaption(SoldSort sort) {
    switch (sort) {
        case SoldSort::Item:
            return "Item";
        case SoldSort::MasterSku:
            return "Master SKU";
        case SoldSort::Department:
            return "Department";
    }
    return {};
}

namespace {

/// The sort of the merged rows, as an ORDER BY list of the work table.
std::string sortOrder(SoldSort sort) {
    // For the two grouped sorts the group's own field comes first, so the rows of a group stand
    // together. The item at the end orders the rows within it.
    switch (sort) {
        case SoldSort::Item:
            return "item";
        case SoldSort::MasterSku:
            return "sku, item";
        case SoldSort::Department:
            return "dept_desc, sku, item";
    }
    return "item";
}

// Each name returned here must be one that registerItsoldrpLayouts() adds to the catalog, and its
// grouping must suit the order that sortOrder() gives for the same choice.
std::string_view sortLayout(SoldSort sort) {
    switch (sort) {
        case SoldSort::Item:
            return kItsoldrpLayoutByItem;
        case SoldSort::MasterSku:
            return kItsoldrpLayoutBySku;
        case SoldSort::Department:
            return kItsoldrpLayoutByDept;
    }
    return kItsoldrpLayoutByItem;
}

/// The order-state test of the option, over the orders `o`.
void addOrderStateTest(frame::SqlConditions& where, SoldOrders orders, Date begin, Date end) {
    // A date not filled in is stored as the empty date and not as NULL, so the tests below compare
    // with this value.
    const Value empty{Date()};
    // Shipped is handled apart because its range applies to the ship date. The early return keeps
    // the order date test from being added as well, which would drop orders placed before the
    // range but shipped within it.
    if (orders == SoldOrders::Shipped) {
        frame::addDateTest(where, "o.fxshipdate", begin, end);
        where.add("(o.shiptrack <> '' OR o.fxshipdate <> ?)", {empty});
        return;
    }
    frame::addDateTest(where, "o.odr_date", begin, end);
    switch (orders) {
        case SoldOrders::Authorized:
            where.add("o.processed = ?", {Value(true)});
            break;
        case SoldOrders::NotShipped:
            where.add("o.shiptrack = ''");
            where.add("o.fxshipdate = ?", {empty});
            break;
        case SoldOrders::SentToPos:
            where.add("o.senttopos <> ?", {empty});
            break;
        case SoldOrders::All:
        // Already handled above; listed so that the switch names every option.
        case SoldOrders::Shipped:
            break;
    }
}

}  // namespace

Itsoldrp::Itsoldrp(core::Session& session)
    : ReportScreen(session, frame::FrameDates{.opening = core::ReportRange::Today,
                                              .all = core::kAllBegin1980}),
      m_picker(frame::BuildSKeyPickTables(session)) {}

Itsoldrp::~Itsoldrp() = default;

void Itsoldrp::setSalesId(std::string_view typed) {
    m_salesId = upperField(typed, 3);
}

// Turning the option off opens the key picker at once. Turning it on leaves the picker alone, so
// the keys chosen earlier are still there the next time it is turned off.
void Itsoldrp::setAllskeys(bool on) {
    m_allskeys = on;
    if (!on) {
        selectSourceKeys();
    }
}

void Itsoldrp::selectSourceKeys() {
    guarded([this] { frame::selskeys(session(), *m_picker); });
}

// The text for the title only: ALL, or the chosen keys joined as in "AB, CD", or an empty string
// when none is chosen. The selection itself reads the picker's table and not this text.
std::string Itsoldrp::advert() const {
    if (m_allskeys) {
        return "ALL";
    }
    std::string banner;
    for (const std::string& key : frame::chosenSourceKeys(*m_picker)) {
        banner += (banner.empty() ? "" : ", ") + key;
    }
    return banner;
}

// Names the columns of the first work table: the fields of an order line, then thirteen more.
// soldSelection() must produce its expressions in exactly this order. The department's name is not
// among them because soldMergeSql() fills it later.
std::vector<std::string> soldColumns() {
    std::vector<std::string> columns;
    for (const platform::FieldDef& field : order_entry::itemsFields()) {
        columns.push_back(field.name);
    }
    for (const char* name : {"odr_date", "sales_id", "desc", "payprocdt", "sku", "setsku", "upc",
                             "dept", "onhand", "onorder", "reserved", "sumquanto", "itemtotal"}) {
        columns.push_back(name);
    }
    return columns;
}

// Works in two levels. The inner query groups the matching lines by item and keeps the sums and
// one record number from each table; the outer query joins back on those numbers to fetch the
// remaining columns. This way each item gives one row per pass without every column having to be
// grouped.
frame::Selection soldSelection(const SoldCriteria& criteria, const frame::SelectionSource& source,
                               const platform::Dialect& dialect) {
    // These tests all go into the inner query, so a line they reject adds nothing to the sums. The
    // joins there are inner ones too: a line counts only if its order, payment, item record and
    // SKU record are all found.
    frame::SqlConditions where;
    where.add("o.odr_status <> 'D'");
    where.add("i.it_status IN ('', 'A')");
    addOrderStateTest(where, criteria.orders, source.begdate, source.enddate);
    frame::addSourceKeyTest(where, "o.advert", criteria.allskeys, criteria.useditem);
    frame::addSalesIdTest(where, dialect, "o.sales_id", criteria.salesId);
    // The title says "Credits/returns excluded" when this option is on.
    if (criteria.exclude) {
        where.add("o.odr_type <> 'R'");
    }
    // One row per item: the sums over its lines, the other columns from one of its lines,
    // orders, payments and records (the first of each in stored order).
    const std::string grouped =
        "SELECT i.item AS g_item, MIN(i._recno) AS g_line, MIN(o._recno) AS g_order, "
        "MIN(p._recno) AS g_payment, MIN(k._recno) AS g_sku, MIN(m._recno) AS g_stock, "
        "SUM(i.quanto) AS g_quanto, SUM(i.quanto * " +
        frame::cents(dialect, "i.it_unlist") + ") AS g_cents FROM " + source.items + " i JOIN " +
        source.orders + " o ON o.ordernum = i.ordernum JOIN " + criteria.skus +
        " k ON k.item = i.item JOIN " + criteria.skumast + " m ON m.sku = k.sku JOIN " +
        source.payments + " p ON p.paynum = o.paynum" + where.where() + " GROUP BY i.item";
    std::string lineSelect;
    // Built from the same field list as soldColumns(), so a field added to the order lines appears
    // in both at the same place.
    for (const platform::FieldDef& field : order_entry::itemsFields()) {
        lineSelect += (lineSelect.empty() ? "i." : ", i.") + field.column();
    }
    frame::Selection selection;
    selection.columns = soldColumns();
    // Archived rows carry no UPC and no stock counts.
    selection.select = lineSelect + ", o.odr_date, o.sales_id, " + criteria.description +
                       ", p.payprocdt, k.sku, m.setsku, " + (source.live() ? "m.upc" : "''") +
                       ", m.dept, " +
                       (source.live() ? "m.onhand, m.onorder, m.reserved" : "0, 0, 0") +
                       ", g.g_quanto, " + frame::money(dialect, "g.g_cents");
    // Each alias is joined on a single record number, so this level can neither multiply rows nor
    // change the sums. The line, order and payment are picked separately, so the columns taken
    // from them are samples and need not belong to the same sale.
    selection.from = "FROM (" + grouped + ") g JOIN " + source.items +
                     " i ON i._recno = g.g_line JOIN " + source.orders +
                     " o ON o._recno = g.g_order JOIN " + source.payments +
                     " p ON p._recno = g.g_payment JOIN " + criteria.skus +
                     " k ON k._recno = g.g_sku JOIN " + criteria.skumast +
                     " m ON m._recno = g.g_stock";
    // The question marks stand only in the inner query, so its values are the complete list. A
    // placeholder added to the outer SELECT would come before them and shift them all.
    selection.params = where.params();
    selection.order = "g.g_item";
    return selection;
}

// Returns the statements in the order they have to run: the sums read the rows that the last
// statement deletes.
std::vector<std::string> soldMergeSql(const platform::Dialect& dialect, const std::string& w,
                                      const std::string& subdept) {
    const std::string ordinal(frame::kOrdinalColumn);
    // Ends inside a WHERE clause so that further tests can be added with AND. The alias x stands
    // for all rows of the item, and the bare table name for the row being changed.
    const std::string same = " FROM " + w + " x WHERE x.item = " + w + ".item";
    // Suppose an item has rows with ordinals 4 and 19 and quantities 3 and 2. Row 4 ends with 5
    // and row 19 is deleted, because 4 is the lowest ordinal. An item with a single row fails the
    // EXISTS test and keeps its figures. The department text is placed in the statement between
    // single quotes, so it must not contain one.
    return {
        "UPDATE " + w + " SET dept_desc = COALESCE((SELECT d.dept_desc FROM " + subdept +
            " d WHERE d.dept = " + w + ".dept ORDER BY d._recno " + dialect.limit(1) + "), '" +
            std::string(kDeptNotFound) + "')",
        // The live row and one row per archived year of an item become one: the sums on the
        // first row (the live one when there is one), the others dropped.
        "UPDATE " + w + " SET sumquanto = (SELECT SUM(x.sumquanto)" + same +
            "), quanto = (SELECT SUM(x.quanto)" + same + "), itemtotal = (SELECT " +
            frame::money(dialect, frame::sumCents(dialect, "x.itemtotal")) + same +
            ") WHERE EXISTS (SELECT 1" + same + " AND x." + ordinal + " <> " + w + "." + ordinal +
            ")",
        "DELETE FROM " + w + " WHERE " + ordinal + " > (SELECT MIN(x." + ordinal + ")" + same +
            ")",
    };
}

std::optional<frame::ReportRun> Itsoldrp::buildReport(Output) {
    core::Session& s = session();
    (void)s.closeArea(kItsoldrpRows);
    platform::WaitNotice loading(s.ui(), std::string(frame::kLoadingData));
    platform::Database& work = s.store().work();
    const platform::Dialect& dialect = work.connection().dialect();
    platform::Table& skusTable = core::storedTable(s, "skus");
    const std::string skus = core::sqlSource(skusTable);
    const std::string subdept = core::sqlSource(core::storedTable(s, "subdept"));
    // One set of choices serves every pass, so the live data and the archived years are filtered
    // alike. The chosen source keys are passed as the name of the picker's table, not as a list of
    // values.
    SoldCriteria criteria{.orders = m_orders,
                          .exclude = m_exclude,
                          .allskeys = m_allskeys,
                          .salesId = m_salesId,
                          .useditem = work.qualified(m_picker->selectedTable().physicalName()),
                          .skus = skus,
                          .skumast = core::sqlSource(core::storedTable(s, "skumast")),
                          .description = core::columnOf(skusTable, "k", "desc")};

    frame::ReportDeclaration declaration;
    declaration.workTable = std::string(kItsoldrpRows);
    declaration.withItems = true;
    declaration.withPayments = true;
    // The department sort needs dept_desc, which stays unfilled until the merge statements have
    // run.
    declaration.finalOrder = sortOrder(m_sort);
    // The rows are read in their final order and by SQL only: no tag on an expression.
    declaration.keyedTags = std::vector<std::string>{};
    // This and the step after all passes capture locals by reference. That holds because
    // fillWorkTable() runs both before this method returns.
    declaration.select = [&](const frame::SelectionSource& source) {
        return soldSelection(criteria, source, dialect);
    };
    declaration.afterAll = [&](const frame::PostStep& step) {
        // The merge finds each item's rows by the item: an index for its statements only, so
        // the inserts keep none up.
        const std::string schema = dialect.workSchema();
        const std::string physical = s.area(kItsoldrpRows)->physicalName();
        // The name comes from the physical table, which ties the index to this work table. The
        // index leads with the item and then the ordinal, the two columns by which the merge finds
        // an item's other rows and its lowest one.
        const std::string index = physical + "__merge";
        (void)step.exec(dialect.dropIndexSql(schema, index));
        (void)step.exec(dialect.createIndexSql(
            schema, index, physical, "item, " + std::string(frame::kOrdinalColumn), false));
        for (const std::string& sql : soldMergeSql(dialect, step.workTable, subdept)) {
            (void)step.exec(sql);
        }
        (void)step.exec(dialect.dropIndexSql(schema, index));
    };
    // From here on the table holds one row per item, with sums covering the live data and all
    // archived years visited.
    platform::Table& totals = fillWorkTable(declaration);
    m_sortbanner = "Sort by " + std::string(soldSortCaption(m_sort));

    // The layouts read each kit item once per component of its SKU, each component with its
    // first item record in SKU order; an item that is no kit once, with no component.
    (void)s.closeArea(kItsoldrpKitRows);
    const std::string t = work.qualified(totals.physicalName());
    std::string totalsColumns;
    for (const platform::FieldDef& field : totals.schema().fields()) {
        // The old ordinal is left out because the linked rows get a new one from the last
        // ROW_NUMBER() of the query. Copying it would repeat the same number for each component of
        // a kit.
        if (field.name != frame::kOrdinalColumn) {
            totalsColumns += "t." + field.column() + ", ";
        }
    }
    const std::string bom = core::sqlSource(core::storedTable(s, "bom"));
    // The left joins keep items that are no kit, and components that have no item record, with
    // blanks in place of the missing text. If the first item is a kit of two and the second is no
    // kit, the component numbers are 1, 2 and 0 and the new ordinals 1, 2 and 3. The inner MIN
    // picks one item record per component, so a component SKU shared by several items does not
    // multiply the rows.
    platform::Table& linked = s.addArea(platform::WorkTable::fromQuery(
        work, s.store().registry().layout(kItsoldrpKitRows),
        "SELECT " + totalsColumns +
            "COALESCE(b.compsku, ''), COALESCE(c.item, ''), COALESCE(" +
            core::columnOf(skusTable, "c", "desc") +
            ", ''), CASE WHEN b.compsku IS NULL THEN 0 ELSE ROW_NUMBER() OVER (PARTITION BY t." +
            std::string(frame::kOrdinalColumn) + " ORDER BY b._recno) END, ROW_NUMBER() OVER "
            "(ORDER BY t." + std::string(frame::kOrdinalColumn) + ", b._recno) FROM " + t +
            " t LEFT JOIN " + bom + " b ON b.parentsku = t.sku LEFT JOIN " + skus +
            " c ON c._recno = (SELECT MIN(c2._recno) FROM " + skus +
            " c2 WHERE c2.sku = b.compsku)",
        {}, std::string(kItsoldrpKitRows)));
    (void)linked.setOrder(frame::kOrdinalTag);
    linked.goTop();
    loading.clear();

    frame::ReportRun run;
    run.rowsAlias = std::string(kItsoldrpKitRows);
    // The layouts read the linked rows, but the export still needs the table of one row per item,
    // so that table is handed to the run to close and is not closed here.
    run.alsoClose = {std::string(kItsoldrpRows)};
    run.layout = std::string(sortLayout(m_sort));
    run.noRowsText = std::string(frame::kNoMatchingData);
    // The title lines of itsoldrpLayout() look these values up by name, so a renamed key must be
    // changed there too.
    run.values = {{"sales_id", Value(m_salesId)},
                  {"advert", Value(advert())},
                  {"sortbanner", Value(m_sortbanner)},
                  {"includeorders", Value(std::string(soldOrdersCaption(m_orders)))},
                  {"levelbtn", Value(int64_t{m_level})},
                  {"excludebtn", Value(m_exclude)}};
    // The copy: one row per item (the kit links dropped), every row whatever its count.
    run.exportStep = [&s](platform::Table&) {
        // No file is written when the dialog is cancelled or the name is blank.
        const std::optional<std::string> file = s.ui().saveFile(
            std::string(frame::kFrameExportPrompt),
            frame::exportFileName(kItsoldrpExportFile), {{"XLS", "*.xlsx"}});
        if (!file || platform::alltrim(*file).empty()) {
            return;
        }
        // The table passed to the step is ignored in favour of this one: the linked rows would
        // list a kit of three components three times. The area is looked up when the export runs,
        // and nothing is written if it is no longer open.
        platform::Table* rows = s.area(kItsoldrpRows);
        if (rows != nullptr) {
            writeColumns(s, *rows, {"item", "sumquanto", "itemtotal"}, *file);
        }
    };
    return run;
}

void itsoldrp(core::Session& session) {
    Itsoldrp screen(session);
    session.screens().show(screen);
}

}  // namespace quorvane::reports::sales

// --- the layouts -----------------------------------------------------------------------------

namespace quorvane::reports::sales {

namespace {

/// The item's figures on its first row only, so a kit read once per component counts once.
platform::RowExpression onFirstLink(std::string field) {
    // Component number 0 marks an item that is no kit and 1 the first component of a kit, so both
    // show the figure. Later components give an empty value, so a kit of three that sold 10 adds
    // 10 to the totals, not 30. The field name is moved into the closure because the layout uses
    // it long after this call has ended.
    return [field = std::move(field)](const platform::Record& row,
                                      const platform::ReportValues&) -> Value {
        return row.get("compseq").integer() <= 1 ? row.get(field) : Value();
    };
}

// Builds the shape that all three layouts share. A null group field means a plain list with grand
// totals only; otherwise the rows are also grouped and totalled by that field.
platform::ReportLayout itsoldrpLayout(std::string_view name, const char* groupField,
                                      const char* groupCaption) {
    platform::ReportLayout layout;
    layout.name = std::string(name);
    layout.title = {
        platform::TextLine{.text = std::string(kItsoldrpTitle)},
        platform::TextLine{.compute =
                               [](const platform::ReportValues& values) {
                                   // The sales ID is mentioned only when one was entered.
                                   const std::string id = bannerValue(values, "sales_id");
                                   return "From " + bannerValue(values, "begdate") + " To " +
                                          bannerValue(values, "enddate") + "   " +
                                          bannerValue(values, "sortbanner") +
                                          (id.empty() ? "" : "   Sales ID: " + id);
                               }},
        platform::TextLine{.compute =
                               [](const platform::ReportValues& values) {
                                   // The checks run in this order so that the value is read as a
                                   // logical only once it is known to be present and of that type.
                                   // In any other case the note about credits is left off.
                                   const bool exclude = values.contains("excludebtn") &&
                                                        values.at("excludebtn").isLogical() &&
                                                        values.at("excludebtn").logical();
                                   return bannerValue(values, "includeorders") +
                                          "   Source Keys: " + bannerValue(values, "advert") +
                                          (exclude ? "   Credits/returns excluded" : "");
                               }},
    };
    // Built by hand instead of with fieldColumn() because the figure comes from an expression. The
    // column keeps the field's name, and the totals below refer to it by that name.
    platform::ReportColumn quantity{.name = "sumquanto", .caption = "Qty Sold",
                                    .expression = onFirstLink("sumquanto"), .width = 60};
    quantity.format.decimals = 0;
    quantity.format.thousands = true;
    platform::ReportColumn value{.name = "itemtotal", .caption = "Value",
                                 .expression = onFirstLink("itemtotal"), .width = 80};
    value.format.decimals = 2;
    value.format.thousands = true;
    layout.columns = {platform::fieldColumn("Item", "item", 80),
                      platform::fieldColumn("Description", "desc", 150),
                      platform::fieldColumn("SKU", "sku", 80),
                      platform::fieldColumn("Component", "compitem", 80),
                      platform::fieldColumn("Component Description", "compdesc", 130),
                      std::move(quantity), std::move(value)};
    if (groupField != nullptr) {
        layout.groups = {platform::GroupLevel{.field = groupField,
                                              .caption = groupCaption,
                                              .totals = {{"sumquanto"}, {"itemtotal"}}}};
    }
    layout.totals = {{"sumquanto"}, {"itemtotal"}};
    return layout;
}

}  // namespace

void registerItsoldrpLayouts(platform::ReportCatalog& catalog) {
    // The name, group field and caption given here must agree with sortLayout() and sortOrder():
    // the rows arrive already sorted by the group field, which keeps each SKU or department in a
    // single group.
    catalog.add(itsoldrpLayout(kItsoldrpLayoutByItem, nullptr, nullptr));
    catalog.add(itsoldrpLayout(kItsoldrpLayoutBySku, "sku", "SKU:"));
    catalog.add(itsoldrpLayout(kItsoldrpLayoutByDept, "dept_desc", "Department:"));
}

}  // namespace quorvane::reports::sales
