/*
 * Gathers the order lines tied to out-of-stock or no-longer-available batches and describes the
 * run that previews, prints or exports them. One screen class serves both reports; the differences
 * sit in two `BatchLinesNames` records picked by kind. `buildReport` checks the dates, fills the
 * work table from one SQL selection, adds the shown order numbers and returns the layout name,
 * texts and export columns. The layouts registered at the end read the same work-table columns, so
 * the column names must match on both sides.
 */
#include "reports/operations/warehouse_backorders.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "core/modules.h"
#include "core/session.h"
#include "core/work_selections.h"
#include "payments/payment_helpers.h"
#include "platform/report/report_layout.h"
#include "platform/store/table.h"
#include "reports/frame/report_declaration.h"
#include "reports/frame/report_sql.h"
#include "reports/sales/report_outputs.h"

namespace quorvane::reports::operations {

using platform::Table;
using platform::Value;

namespace {

// `compFlag` and the two column names are spliced into SQL or used as work-table fields, so they
// must be real column names. `formName` doubles as the name of the work table and of the layout.
const BatchLinesNames kOutOfStock{
    .formName = BatchLinesScreen::kWarehboForm,
    .windowTitle = "Warehouse Back Orders Report",
    .heading = "Warehouse Backorders Report",
    .noRows = kWarehboNoRows,
    .exportFile = "Warehouse Backorders.XLS",
    .compColumn = "ooscompsku",
    .parentColumn = "oosprntsku",
    .compFlag = "outofstk",
    .needsBegdate = true,
};

// Without a required begin date, only the end date can stop this report from being built.
const BatchLinesNames kNoLongerAvailable{
    .formName = BatchLinesScreen::kNlaitrepForm,
    .windowTitle = "NLA Items Report",
    .heading = "NLA Items Report",
    .noRows = kNlaitrepNoRows,
    .exportFile = "NLA Items.XLS",
    .compColumn = "nlacompsku",
    .parentColumn = "nlaprntsku",
    .compFlag = "nla",
    .needsBegdate = false,
};

/// Writes the shown order number into every row, one statement per distinct number.
void showOrderNumbers(Table& rows) {
    // Row numbers are gathered by shown text first and written after the scan. Three lines with
    // the same order number and type fall under one key and cost one `replaceRows` call with three
    // row numbers.
    std::map<std::string, std::vector<int64_t>> byShown;
    for (rows.goTop(); !rows.eof(); rows.skip()) {
        byShown[payments::ReformatBORTNNumber(platform::integerOf(rows.get("ordernum")),
                                              platform::textOf(rows.get("odr_type")))]
            .push_back(rows.recno());
    }
    for (const auto& [shown, recnos] : byShown) {
        rows.replaceRows(recnos, {{"dispbonum", Value(shown)}});
    }
}

}  // namespace

const BatchLinesNames& batchLinesNames(BatchLines kind) {
    // Returns a reference to one of the constants above, so callers may keep it. A kind other than
    // `OutOfStock` gets the NLA names.
    return kind == BatchLines::OutOfStock ? kOutOfStock : kNoLongerAvailable;
}

BatchLinesScreen::BatchLinesScreen(core::Session& session, BatchLines kind)
    : ReportScreen(session, core::ReportRange::Today, frame::kAllFromEmpty), m_kind(kind) {
    setPickerStyle(frame::PickerStyle::Screen);
}

std::optional<frame::ReportRun> BatchLinesScreen::buildReport(Output) {
    const BatchLinesNames& n = names();
    // The begin date is tested first, and when it is refused the end date is not asked about. An
    // empty result means no report is built.
    if ((n.needsBegdate && !requireBegdate()) || !requireEnddate()) {
        return std::nullopt;
    }
    core::Session& s = session();
    const std::string miscbtch = core::sqlSource(core::storedTable(s, "miscbtch"));
    const std::string skus = core::sqlSource(core::storedTable(s, "skus"));
    const std::string skumast = core::sqlSource(core::storedTable(s, "skumast"));
    const std::string bom = core::sqlSource(core::storedTable(s, "bom"));
    // Compared with `b.nla` below: the out-of-stock report takes the batches where it is false,
    // the NLA report those where it is true.
    const bool nla = m_kind == BatchLines::NoLongerAvailable;
    const bool expand = m_showCompSku;
    const std::string compColumn(n.compColumn);
    const std::string parentColumn(n.parentColumn);
    const std::string compFlag(n.compFlag);

    frame::ReportDeclaration declaration;
    declaration.workTable = std::string(n.formName);
    declaration.withItems = true;
    declaration.archive = frame::ArchiveVisit::None;
    declaration.waitText = std::string(kBatchLinesGathering);
    // Captures the locals of `buildReport` by reference, so it may only run while this method is
    // active.
    declaration.select = [&](const frame::SelectionSource& source) {
        // The line's SKU: the first `skus` row of its item, or the item itself.
        const std::string lineSku = "(CASE WHEN k._recno IS NULL THEN i.item ELSE k.sku END)";
        // The `?` marks are filled by position, so `params` must grow in the order of the finished
        // statement: select list, joins, then conditions. With components shown that is the "Item
        // Not Found" text, the blank component, the flag value, `nla` and then the date values.
        frame::Selection selection;
        selection.columns = {"ordernum", "odr_type", "item", "batchdate", "batchno", "desc",
                             parentColumn};
        // `k._recno` is NULL only when the left join found no `skus` row, which is the test behind
        // both the description and the SKU. The expressions stand in the order of `columns`.
        selection.select = "o.ordernum, o.odr_type, i.item, b.batchdate, b.batchno, (CASE WHEN "
                           "k._recno IS NULL THEN ? ELSE SUBSTR(k.desc, 1, 50) END), " + lineSku;
        selection.params = {Value(std::string(kItemNotFound))};
        // Column name, expression and parameter are added together; leaving one out would shift
        // the values after it.
        if (expand) {
            selection.columns.push_back(compColumn);
            selection.select += ", COALESCE(c.compsku, ?)";
            selection.params.emplace_back(std::string());
        }
        // The joins to orders and batches are inner joins, so a line without a matching order or
        // batch is not listed. The left join to `skus` keeps lines whose item is unknown.
        selection.from = "FROM " + source.items + " i JOIN " + source.orders +
                         " o ON o.ordernum = i.ordernum JOIN " + miscbtch +
                         " b ON b.batchno = i.it_batchno LEFT" +
                         sales::firstRowJoin(skus, "k", "item", "i.item");
        // The subquery drops a component as soon as one `skumast` row for it has the flag false. A
        // kit of three components, one flagged, one unflagged and one not in `skumast`, thus
        // yields two rows.
        if (expand) {
            // The kit's components that stay listed: flagged, or without a stock record. A
            // line without one keeps its single row with a blank component.
            selection.from += " LEFT JOIN (SELECT bb._recno AS bomrec, bb.parentsku, "
                              "bb.compsku FROM " + bom + " bb WHERE NOT EXISTS (SELECT 1 FROM " +
                              skumast + " sm WHERE sm.sku = bb.compsku AND sm." + compFlag +
                              " = ?)) c ON c.parentsku = " + lineSku;
            selection.params.emplace_back(false);
        }
        frame::SqlConditions where;
        where.add("b.nla = ?", {Value(nla)});
        frame::addDateTest(where, "b.batchdate", begdate(), enddate());
        selection.from += where.where();
        selection.params.insert(selection.params.end(), where.params().begin(),
                                where.params().end());
        // The alias `c` exists only when components are joined, so the plain selection must not
        // sort by it.
        sales::orderPass(selection, expand ? "i._recno, c.bomrec" : "i._recno");
        return selection;
    };
    Table& rows = fillWorkTable(declaration);
    // `dispbonum` is not part of the selection and is blank until this step. It has to be filled
    // before the rows are read in item and shown-number order.
    if (rows.count() > 0) {
        showOrderNumbers(rows);
    }
    (void)rows.setOrder("itemodrnum");

    frame::ReportRun run;
    run.rowsAlias = rows.alias();
    run.layout = std::string(n.formName);
    run.noRowsText = std::string(n.noRows);
    // Fills the `{lcrepbanner}` title line of the layout; without components the line gets empty
    // text.
    run.values["lcrepbanner"] = Value(std::string(expand ? kShowComponentSkus : ""));
    run.exportFile = std::string(n.exportFile);
    // The component column is not among the exported ones, whether or not components are shown.
    run.exportColumns = {"item", parentColumn, "desc", "dispbonum", "batchno", "batchdate"};
    return run;
}

void warehbo(core::Session& session) {
    // The screen is a local object, so `show` must be finished with it when it returns.
    BatchLinesScreen screen(session, BatchLines::OutOfStock);
    session.screens().show(screen);
}

void nlaitrep(core::Session& session) {
    BatchLinesScreen screen(session, BatchLines::NoLongerAvailable);
    session.screens().show(screen);
}

void registerBatchLinesModules(core::Modules& modules) {
    modules.add("warehbo", [](core::Session& session, const std::vector<Value>&) {
        warehbo(session);
    });
    modules.add("nlaitrep", [](core::Session& session, const std::vector<Value>&) {
        nlaitrep(session);
    });
}

// --- the layouts ---------------------------------------------------------------------------

void registerBatchLinesLayouts(platform::ReportCatalog& catalog) {
    // Both layouts carry the component column in either mode; the selection fills it only when
    // components are shown. The layout name has to equal the `run.layout` set in `buildReport`.
    for (const BatchLines kind : {BatchLines::OutOfStock, BatchLines::NoLongerAvailable}) {
        const BatchLinesNames& n = batchLinesNames(kind);
        platform::ReportLayout layout;
        layout.name = std::string(n.formName);
        layout.title = {platform::TextLine{.text = std::string(n.heading)},
                        platform::TextLine{.text = "{lcrepbanner}"}};
        layout.columns = {platform::fieldColumn("Item", "item", 90),
                          platform::fieldColumn("SKU", std::string(n.parentColumn), 90),
                          platform::fieldColumn("Description", "desc", 170),
                          platform::fieldColumn("Order #", "dispbonum", 70),
                          platform::fieldColumn("Batch", "batchno", 50),
                          platform::fieldColumn("Batch Date", "batchdate", 65),
                          platform::fieldColumn("Component", std::string(n.compColumn), 90)};
        catalog.add(std::move(layout));
    }
}

}  // namespace quorvane::reports::operations
