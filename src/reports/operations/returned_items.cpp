/*
 * Gathers the lines of refund orders into a work table, completes the rows with SQL updates and
 * describes the result for print and export. buildReport fills a declaration: its select callback
 * gives the query for a source, and its after-hooks amend the rows already gathered. The order of
 * the hooks matters, because the accepted quantity is worked out from RSqty before afterAll moves
 * that quantity to the defective columns. The hooks share a mark of the last row handled, so a
 * pass updates only its own rows. The functions at the end register the module and the printed
 * layout.
 */
#include "reports/operations/returned_items.h"

#include <memory>
#include <utility>
#include <vector>

#include "core/modules.h"
#include "core/session.h"
#include "core/work_selections.h"
#include "platform/report/report_layout.h"
#include "platform/store/connection.h"
#include "platform/store/database.h"
#include "platform/store/schema.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "platform/store/value.h"
#include "platform/ui/screens.h"
#include "reports/frame/report_declaration.h"
#include "reports/frame/report_sql.h"
#include "reports/sales/associates.h"

namespace quorvane::reports::operations {

using platform::Value;

namespace {

/// The spreadsheet's columns: the heading each takes and the work-table column it copies.
const std::vector<std::pair<const char*, const char*>> kExportColumns = {
    {"item", "item"},          {"order", "OrigOnum"},    {"date", "OrigOdate"},
    {"shipped", "OrigSdate"},  {"returned", "RetOdate"}, {"rstckqty", "RSqty"},
    {"rstckbin", "RSbin"},     {"defectqty", "DFqty"},   {"defectbin", "DFbin"},
    {"accepted", "AcptQty"},   {"sales_id", "sales_id"},
};

/// Fills the refunded order's date and ship date and the accepted quantity of the rows past
/// `after` (the pass just run) from `orders` and `items`, the tables of that same pass.
void lookUpRefundedOrders(const frame::PostStep& step, const platform::TableSchema& layout,
                          int64_t after) {
    // The w. prefix ties a name inside the subqueries to the row being updated. A plain item there
    // would resolve to i.item, and the line would be compared with itself.
    const auto c = [&layout](std::string_view name) {
        return "w." + layout.field(name)->column();
    };
    // Targets of SET take the plain column name; standard SQL allows no alias there.
    const auto bare = [&layout](std::string_view name) { return layout.field(name)->column(); };
    const std::string orders = step.source.orders;
    // The accepted quantity is the refunded line's quantity less the return: 5 sold and 2 returned
    // leave 3. Without a line the left side is NULL, the difference is NULL too, and COALESCE
    // makes it 0.
    const std::string items = step.source.items;
    // Yields one value even if an order number occurs twice: the record with the lowest _recno
    // wins. Without a match the subquery is NULL, and the COALESCE around it keeps what the row
    // already holds.
    const auto orderField = [&](const char* field) {
        return "(SELECT o." + std::string(field) + " FROM " + orders + " o WHERE o.ordernum = " +
               c("OrigOnum") + " ORDER BY o._recno LIMIT 1)";
    };
    // An order found without a line of the item accepts nothing, as does one not found.
    const std::string line = "CASE WHEN EXISTS (SELECT 1 FROM " + orders +
                             " o WHERE o.ordernum = " + c("OrigOnum") +
                             ") THEN (SELECT i.quanto FROM " + items + " i WHERE i.ordernum = " +
                             c("OrigOnum") + " AND i.item = " + c("item") +
                             " ORDER BY i._recno LIMIT 1) END";
    (void)step.exec("UPDATE " + step.workTable + " AS w SET " + bare("OrigOdate") +
                        " = COALESCE(" + orderField("odr_date") + ", " + c("OrigOdate") + "), " +
                        bare("OrigSdate") + " = COALESCE(" + orderField("fxshipdate") + ", " +
                        c("OrigSdate") + "), " + bare("AcptQty") + " = COALESCE(" + line +
                        " - " + c("RSqty") + ", 0) WHERE w." +
                        std::string(frame::kOrdinalColumn) + " > ?",
                    {Value(after)});
}

// Reads the highest row number so far, the lower bound for the next pass. MAX gives NULL for an
// empty table, which COALESCE turns into 0, so a pass without rows leaves the mark at 0.
int64_t lastOrdinal(const frame::PostStep& step) {
    return step.session.store()
        .work()
        .connection()
        .queryInt("SELECT COALESCE(MAX(" + std::string(frame::kOrdinalColumn) + "), 0) FROM " +
                  step.workTable)
        .value_or(0);
}

}  // namespace

std::string_view returnedItemsTitle(ReturnedItemsChoice choice) {
    switch (choice) {
        case ReturnedItemsChoice::Restocked:
            return "Restocked Returns Only";
        case ReturnedItemsChoice::Defective:
            return "Defective Returns Only";
        case ReturnedItemsChoice::All:
            break;
    }
    // Reached for All, and also for a value outside the enumeration.
    return "All Returns";
}

ReturnedItemsScreen::ReturnedItemsScreen(core::Session& session)
    : frame::ReportScreen(session, core::ReportRange::Today, frame::kAllFromEmpty) {
    setPickerStyle(frame::PickerStyle::Screen);
}

// Checks the dates, declares the selection with its follow-up updates, fills the work table and
// returns the description of the run. A missing date gives nullopt before anything is selected.
// The output argument is unused, so the rows do not depend on where they go.
std::optional<frame::ReportRun> ReturnedItemsScreen::buildReport(Output) {
    // The test stops at the first refusal, so with both dates empty only the begin date is
    // complained of.
    if (!requireBegdate() || !requireEnddate()) {
        return std::nullopt;
    }
    core::Session& s = session();
    // The hooks capture this shared pointer by value, which keeps the layout alive as long as they
    // are.
    const std::shared_ptr<const platform::TableSchema> layout =
        s.store().registry().layout(kReturnedItemsRows);
    const ReturnedItemsChoice choice = m_outputtype;

    frame::ReportDeclaration declaration;
    declaration.workTable = std::string(kReturnedItemsRows);
    declaration.withItems = true;
    declaration.waitText = std::string(kReturnedItemsWait);
    declaration.archiveWaitText = std::string(kReturnedItemsArchiveWait);
    // Builds the query from the table names and dates of the source it is given, so the same rules
    // serve live and archived orders. The choice is captured as a copy.
    declaration.select = [choice](const frame::SelectionSource& source) {
        frame::SqlConditions where;
        where.add("o.odr_type = ?", {Value("R")});
        frame::addDateTest(where, "o.odr_date", source.begdate, source.enddate);
        where.add("o.odr_status <> ?", {Value("D")});
        // Restocked and Defective are opposite tests on one flag; All adds no test.
        if (choice == ReturnedItemsChoice::Restocked) {
            where.add("i.refrestock");
        } else if (choice == ReturnedItemsChoice::Defective) {
            where.add("NOT i.refrestock");
        }
        frame::Selection selection;
        // Pairs by position with the select list below: OrigOnum takes o.backodrnum and RetOdate
        // takes o.odr_date. RSqty first takes the quantity of defective lines too, without its
        // sign, so -2 arrives as 2.
        selection.columns = {"item",       "OrigOnum", "sales_id", "RetOdate",
                             "refrestock", "RSqty",    "RSbin"};
        selection.select =
            "i.item, o.backodrnum, o.sales_id, o.odr_date, i.refrestock, ABS(i.quanto), i.refbin";
        selection.from = "FROM " + source.items + " i JOIN " + source.orders +
                         " o ON o.ordernum = i.ordernum" + where.where();
        selection.params = where.params();
        // Sorting by the order's record and then the line's keeps the lines of one refund
        // together.
        selection.order = "o._recno, i._recno";
        return selection;
    };
    // Each pass looks its refunded orders up in its own tables only.
    auto looked = std::make_shared<int64_t>(0);
    // afterLive and afterYear hold separate copies of this lambda, but the shared pointer makes
    // both advance one mark. If the live pass ends at ordinal 40, the mark becomes 40 and the next
    // pass updates rows from 41 on. Advancing the mark before the lookup would leave the new rows
    // out of the update.
    const auto lookUp = [layout, looked](const frame::PostStep& step) {
        lookUpRefundedOrders(step, *layout, *looked);
        *looked = lastOrdinal(step);
    };
    declaration.afterLive = lookUp;
    declaration.afterYear = lookUp;
    // Lines not restocked are defective: their quantity and bin move across.
    declaration.afterAll = [layout](const frame::PostStep& step) {
        // The right-hand sides of an UPDATE read the row as it was before the statement, so DFqty
        // can take RSqty while RSqty is zeroed: a defective row with RSqty 2 ends with DFqty 2 and
        // RSqty 0. It has to follow the lookups, which subtract RSqty.
        const auto c = [&layout](std::string_view name) { return layout->field(name)->column(); };
        (void)step.exec("UPDATE " + step.workTable + " SET " + c("DFqty") + " = " + c("RSqty") +
                            ", " + c("RSqty") + " = 0, " + c("DFbin") + " = " + c("RSbin") +
                            ", " + c("RSbin") + " = ? WHERE NOT " + c("refrestock"),
                        {Value(std::string())});
    };
    // The layout turns the field name into the table's column name. A value other than ByDate
    // sorts by item.
    declaration.finalOrder =
        layout->field(m_orderby == ReturnedItemsOrder::ByDate ? "RetOdate" : "item")->column();
    (void)fillWorkTable(declaration);

    frame::ReportRun run;
    run.rowsAlias = std::string(kReturnedItemsRows);
    run.layout = std::string(kReturnedItemsLayout);
    run.noRowsText = std::string(frame::kNoMatchingData);
    // Supplies the {outputtype} line of the layout's title.
    run.values["outputtype"] = Value(std::string(returnedItemsTitle(choice)));
    run.exportFile = "Returned Items.XLS";
    // Captures nothing and finds the rows by alias in the session it is given, so the work table
    // must still be open when the export runs.
    run.exportRows = [](core::Session& session) -> platform::Table& {
        const platform::Table& rows = *session.area(kReturnedItemsRows);
        std::vector<platform::FieldDef> fields;
        std::string select;
        for (const auto& [heading, name] : kExportColumns) {
            platform::FieldDef field = core::fieldOf(rows, name);
            // The column is read before the field is renamed: the query needs the column of
            // OrigOnum, while the export table shows the heading order. The select list and the
            // fields grow together and must stay in step.
            select += (select.empty() ? "" : ", ") + field.column();
            field.name = heading;
            fields.push_back(std::move(field));
        }
        return sales::fillFieldsTable(session, frame::kFrameExportRows, std::move(fields),
                                      "SELECT " + select + " FROM " +
                                          sales::workSql(session, rows) + " ORDER BY " +
                                          std::string(frame::kOrdinalColumn),
                                      {});
    };
    return run;
}

void rpInvRet(core::Session& session) {
    ReturnedItemsScreen screen(session);
    session.screens().show(screen);
}

void registerReturnedItemsModules(core::Modules& modules) {
    // Arguments passed by the caller are ignored; the screen opens with its own defaults.
    modules.add("rpInvRet",
                [](core::Session& session, const std::vector<Value>&) { rpInvRet(session); });
}

void registerReturnedItemsLayouts(platform::ReportCatalog& catalog) {
    const auto column = platform::fieldColumn;
    platform::ReportLayout layout;
    layout.name = std::string(kReturnedItemsLayout);
    layout.page.orientation = platform::Orientation::Landscape;
    // Names in braces stand for run values; of these three buildReport itself sets only
    // outputtype.
    layout.title = {
        platform::TextLine{.text = std::string(kReturnedItemsTitle),
                           .alignment = platform::Alignment::Center},
        platform::TextLine{.text = "{outputtype}", .alignment = platform::Alignment::Center},
        platform::TextLine{.text = "{begdate} to {enddate}",
                           .alignment = platform::Alignment::Center}};
    // Two columns share the heading Bin, and only the field behind each, RSbin or DFbin, tells
    // them apart. A defective row shows 0 under Restocked because afterAll cleared RSqty.
    layout.columns = {column("Item", "item", 90),          column("Order #", "OrigOnum", 62),
                      column("Ordered", "OrigOdate", 60),  column("Shipped", "OrigSdate", 60),
                      column("Returned", "RetOdate", 60),  column("Restocked", "RSqty", 54),
                      column("Bin", "RSbin", 70),          column("Defective", "DFqty", 54),
                      column("Bin", "DFbin", 70),          column("Accepted", "AcptQty", 54),
                      column("Sales ID", "sales_id", 44)};
    // A returned unit is summed under Restocked or under Defective, not both, because the move
    // between the columns clears the source.
    layout.totals = {{"RSqty", platform::Aggregate::Sum},
                     {"DFqty", platform::Aggregate::Sum},
                     {"AcptQty", platform::Aggregate::Sum}};
    catalog.add(std::move(layout));
}

}  // namespace quorvane::reports::operations
