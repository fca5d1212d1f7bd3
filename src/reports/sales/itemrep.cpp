/*
 * Lists the order lines of a date range by source key and item, with an option to shorten the keys
 * so that related ones fall together. buildReport() turns the screen's choices into one SELECT,
 * lets fillWorkTable() run it, and shortens the keys in the work table afterwards. The printed
 * layout and the spreadsheet both read that table, so both show the shortened keys. The
 * spreadsheet takes its columns from the same list that starts the selection.
 */
#include "reports/sales/itemrep.h"

#include <string>
#include <vector>

#include "core/session.h"
#include "core/work_selections.h"
#include "platform/report/report_layout.h"
#include "platform/store/dialect.h"
#include "platform/store/schema.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "platform/ui/ui.h"
#include "reports/frame/report_declaration.h"
#include "reports/frame/report_sql.h"
#include "reports/frame/source_key_picker.h"
#include "reports/sales/report_outputs.h"

namespace quorvane::reports::sales {

using platform::Value;

namespace {

/// The seven columns of the report, in the order the spreadsheet copy holds them.
const std::vector<std::string>& itemrepColumns() {
    // Built on the first call and shared afterwards. Both the selection and the export rely on
    // this order, so a change here must be matched in the SELECT text of buildReport().
    static const std::vector<std::string> columns = {"advert", "odr_total", "sales_id", "item",
                                                     "quanto", "it_desc",   "it_total"};
    return columns;
}

}  // namespace

ItemrepScreen::ItemrepScreen(core::Session& session) : KeyedReportScreen(session, true) {}

bool ItemrepScreen::setNumCharacters(int64_t characters) {
    if (characters < 0 || characters > kItemrepMaxCharacters) {
        return false;
    }
    m_characters = characters;
    return true;
}

std::optional<frame::ReportRun> ItemrepScreen::buildReport(Output) {
    core::Session& s = session();
    platform::WaitNotice loading(s.ui(), std::string(kLoadingOrders));
    // Taken once before the selection runs, so each pass tests the same set of keys.
    const std::string keys = keysForRun();
    const platform::Dialect& dialect = s.store().work().connection().dialect();
    platform::Table& skusTable = core::storedTable(s, "skus");
    const std::string skus = core::sqlSource(skusTable);
    // The item record's description, which this report calls `descrip`.
    const std::string description = core::columnOf(skusTable, "k", "desc");

    frame::ReportDeclaration declaration;
    declaration.workTable = std::string(kItemrepRows);
    declaration.withItems = true;
    declaration.order = "aditem";
    declaration.select = [&](const frame::SelectionSource& source) {
        frame::Selection selection;
        // The seven columns, and the order's number for the layout.
        selection.columns = itemrepColumns();
        // The assignment above copied the shared list, so the order number is added to this
        // selection only and the spreadsheet keeps its seven columns.
        selection.columns.emplace_back("ordernum");
        selection.select = "o.advert, o.odr_total, o.sales_id, i.item, i.quanto, " +
                           description + ", i.it_total, o.ordernum";
        // Each test adds its text and its values together. The values are handed over in that same
        // order, which is what matches them to the question marks.
        frame::SqlConditions where;
        frame::addLiveOrderTest(where, "o");
        if (processedonly()) {
            where.add("o.processed = ?", {Value(true)});
        }
        frame::addSalesIdTest(where, dialect, "o.sales_id", salesId());
        frame::addSourceKeyTest(where, "o.advert", allskeys(), keys);
        frame::addDateTest(where, "o.odr_date", source.begdate, source.enddate);
        // Every line whatever its status; one item record per item number (the first).
        selection.from = "FROM " + source.orders + " o JOIN " + source.items +
                         " i ON i.ordernum = o.ordernum" +
                         firstRowJoin(skus, "k", "item", "i.item") + where.where();
        selection.params = where.params();
        orderPass(selection, "o._recno, i._recno");
        return selection;
    };
    if (m_group) {
        // The number is copied into the step because this local ends with the block, before
        // fillWorkTable() calls the step; a reference would dangle.
        const int64_t characters = m_characters;
        // The keys are shortened after the rows are in, so the source key test above still
        // compares whole keys. With 3 characters, ABC10 and ABC22 both become ABC and share one
        // group.
        declaration.afterAll = [characters](const frame::PostStep& step) {
            // Nine characters or more keep the whole key; none leaves every key blank.
            if (characters >= static_cast<int64_t>(frame::kSourceKeyWidth)) {
                return;
            }
            (void)step.exec("UPDATE " + step.workTable + " SET advert = SUBSTR(advert, 1, CAST(? AS INTEGER))",
                            {Value(characters)});
        };
    }
    platform::Table& rows = fillWorkTable(declaration);
    loading.clear();

    frame::ReportRun run;
    run.rowsAlias = rows.alias();
    run.layout = std::string(kItemrepLayout);
    run.noRowsText = std::string(frame::kNoMatchingData);
    run.values["sales_id"] = Value(salesId());
    run.values["processedonly"] = Value(processedonly());
    run.values["advert"] = Value(advert());
    run.printWithoutDialog = true;
    // The older copy: every row of the seven columns, in source-key and item order.
    run.exportStep = [&s](platform::Table& copied) {
        // Cancelling the dialog or leaving the name blank ends the step before any copy is made.
        const std::optional<std::string> file =
            s.ui().saveFile(std::string(frame::kFrameExportPrompt),
                            frame::exportFileName("Items By Source.XLS"), {{"XLS", "*.xlsx"}});
        if (!file || platform::alltrim(*file).empty()) {
            return;
        }
        // The copy is a separate area, so sorting and writing it leaves the report's own rows
        // alone. It is closed as soon as it is written.
        platform::Table& copy = copyColumns(s, copied, itemrepColumns(), "advert, item");
        (void)writeWholeTable(s, copy, *file);
        (void)s.closeArea(copy.alias());
    };
    return run;
}

void itemrep(core::Session& session) {
    ItemrepScreen screen(session);
    session.screens().show(screen);
}

// --- the layout ----------------------------------------------------------------------------

void registerItemrepLayouts(platform::ReportCatalog& catalog) {
    platform::ReportLayout layout;
    layout.name = std::string(kItemrepLayout);
    layout.title = {platform::TextLine{.text = std::string(kItemrepTitle)},
                    criteriaLine("Source Keys: ")};
    layout.columns = {platform::fieldColumn("Order #", "ordernum", 65),
                      platform::fieldColumn("Item", "item", 90),
                      platform::fieldColumn("Description", "it_desc", 190),
                      platform::fieldColumn("Sales ID", "sales_id", 45),
                      amountColumn("Qty", "quanto", 45, 0),
                      amountColumn("Line Total", "it_total", 75),
                      amountColumn("Order Total", "odr_total", 75)};
    // A group gathers the rows of one key, which relies on the work table being ordered by source
    // key first.
    layout.groups = {platform::GroupLevel{
        .field = "advert", .caption = "Source Key:", .totals = {{"quanto"}, {"it_total"}}}};
    // The order total is left out of the sums because it repeats on each line of its order: three
    // lines of a 100.00 order would add up to 300.00.
    layout.totals = {{"quanto"}, {"it_total"}};
    catalog.add(std::move(layout));
}

}  // namespace quorvane::reports::sales
