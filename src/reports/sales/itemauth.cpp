/*
 * Builds the rows, the spreadsheet copy and the printed layout of a report on processed order
 * lines whose pick ticket date is still empty. buildReport() describes one SELECT, which
 * fillWorkTable() applies to the live orders and to every archived year, then marks the chosen
 * sort and returns a ReportRun. That run refers to its rows and its layout by name, so the layout
 * has to be registered under the same name before a run can print. The chosen sort stays on the
 * screen object between runs.
 */
#include "reports/sales/itemauth.h"

#include <string>
#include <vector>

#include "core/session.h"
#include "core/work_selections.h"
#include "platform/report/report_layout.h"
#include "platform/store/schema.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "platform/ui/ui.h"
#include "reports/frame/report_declaration.h"
#include "reports/frame/report_sql.h"
#include "reports/sales/report_outputs.h"

namespace quorvane::reports::sales {

using platform::Value;

ItemauthScreen::ItemauthScreen(core::Session& session)
    : frame::ReportScreen(session, core::ReportRange::All, frame::kAllFrom1980) {}

std::optional<frame::ReportRun> ItemauthScreen::buildReport(Output) {
    core::Session& s = session();
    platform::WaitNotice loading(s.ui(), std::string(frame::kLoadingData));
    platform::Table& skusTable = core::storedTable(s, "skus");
    const std::string skus = core::sqlSource(skusTable);
    // The item record's description (`descrip` to the live pass, `desc_` to the archived
    // years: one field).
    const std::string description = core::columnOf(skusTable, "k", "desc");
    const std::string skumast = core::sqlSource(core::storedTable(s, "skumast"));
    const std::string itemlots = core::sqlSource(core::storedTable(s, "itemlots"));

    frame::ReportDeclaration declaration;
    declaration.workTable = std::string(kItemauthRows);
    declaration.withItems = true;
    declaration.archive = frame::ArchiveVisit::EveryYear;
    declaration.select = [&](const frame::SelectionSource& source) {
        frame::Selection selection;
        // These names pair by position with the expressions of the SELECT text below: a column
        // added to one list needs its partner at the same place in the other.
        selection.columns = {"ordernum", "item", "quanto", "possku", "desc_", "il_lot"};
        selection.select = "o.ordernum, i.item, i.quanto, m.possku, " + description + ", l.il_lot";
        frame::SqlConditions where;
        where.add("o.processed = ?", {Value(true)});
        where.add("o.psprtdate = ?", {Value(platform::Date())});
        // The join to the lots is an inner one. A line for 5 pieces whose item lies in two bins
        // gives two rows, each showing 5, and a line whose item has no lot record gives none.
        selection.from = "FROM " + source.orders + " o JOIN " + source.items +
                         " i ON i.ordernum = o.ordernum" + firstRowJoin(skus, "k", "item", "i.item") +
                         " JOIN " + itemlots + " l ON l.il_item = i.item" +
                         firstRowJoin(skumast, "m", "sku", "k.sku") + where.where();
        selection.params = where.params();
        // Order, line and lot record numbers together fix the sequence, so lines with several bins
        // come out the same way on each run.
        orderPass(selection, "o._recno, i._recno, l._recno");
        return selection;
    };
    // Read once, so that the column filled, the order of the rows and the banner all follow the
    // same choice.
    const bool byBin = m_sort == Sort::BinLocation;
    // Only one of the two bin columns is filled, depending on the sort. The spreadsheet carries
    // both, so the filled one shows which sort was used.
    declaration.afterAll = [byBin](const frame::PostStep& step) {
        (void)step.exec("UPDATE " + step.workTable + (byBin ? " SET binloc = il_lot"
                                                            : " SET binloc1 = il_lot"));
    };
    declaration.order = byBin ? "lotitem" : "item";
    platform::Table& rows = fillWorkTable(declaration);
    m_sortbanner = std::string(byBin ? kSortByBin : kSortBySku);
    loading.clear();

    frame::ReportRun run;
    run.rowsAlias = rows.alias();
    run.layout = std::string(kItemauthLayout);
    run.noRowsText = std::string(frame::kNoMatchingData);
    run.values["sortbanner"] = Value(m_sortbanner);
    run.exportFile = "Items Authorized.XLS";
    // The rows are looked up by area name when the copy is made, so the area has to stay open
    // after buildReport() returns.
    run.exportRows = [](core::Session& session) -> platform::Table& {
        return copyColumns(session, *session.area(kItemauthRows),
                           {"binloc", "binloc1", "item", "desc_", "possku", "quanto"});
    };
    return run;
}

void itemauth(core::Session& session) {
    ItemauthScreen screen(session);
    session.screens().show(screen);
}

// --- the layout ----------------------------------------------------------------------------

void registerItemauthLayouts(platform::ReportCatalog& catalog) {
    platform::ReportLayout layout;
    layout.name = std::string(kItemauthLayout);
    layout.title = {platform::TextLine{.text = std::string(kItemauthTitle)},
                    platform::TextLine{.text = "{sortbanner}"}};
    // The bin column reads il_lot, not binloc or binloc1, so it is filled under either sort.
    layout.columns = {platform::fieldColumn("Bin Location", "il_lot", 80),
                      platform::fieldColumn("Item", "item", 90),
                      platform::fieldColumn("Description", "desc_", 200),
                      platform::fieldColumn("POS SKU", "possku", 90),
                      platform::fieldColumn("Order #", "ordernum", 65),
                      amountColumn("Qty", "quanto", 45, 0)};
    layout.totals = {{"quanto"}};
    catalog.add(std::move(layout));
}

}  // namespace quorvane::reports::sales
