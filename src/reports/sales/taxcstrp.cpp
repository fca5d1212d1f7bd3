/*
 * Runs a report of taxed orders by tax state and customer, limited by date range, state and chosen
 * catalogs. The constructor fills a work table of active catalogs and a matching list in memory;
 * each change of a choice goes to both, because `buildReport` counts the choices in the list but
 * filters orders by joining against the table. `buildReport` then fills the row table and
 * describes the run, whose rows the layout registered at the end prints. The export takes those
 * same rows, either as they are or summed per state and customer.
 */
#include "reports/sales/taxcstrp.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "core/session.h"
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
#include "reports/sales/saltaxrp.h"
#include "reports/sales/tax_reports.h"

namespace quorvane::reports::sales {

using platform::Value;

// "No " carries a trailing blank so that both words take three characters; the work table stores
// plain "No".
std::string TaxCatalog::line() const {
    return cattitle + "  " + (include ? "Yes" : "No ");
}

// The table's 'No' and the list's `false` start in agreement, and the list keeps the table's order
// by `catnum`.
Taxcstrp::Taxcstrp(core::Session& session)
    : ReportScreen(session, frame::FrameDates{.opening = core::ReportRange::MonthToDate,
                                              .all = core::kAllBeginEmpty}) {
    platform::Database& work = session.store().work();
    platform::Table& catalogs = core::storedTable(session, "catalogs");
    m_tmpcats = platform::WorkTable::fromQuery(
        work, session.store().registry().layout(kTaxcstrpCatalogs),
        "SELECT c.catnum, SUBSTR(" + core::columnOf(catalogs, "c", "cattitle") +
            ", 1, 45), 'No' FROM " + core::sqlSource(catalogs) +
            " c WHERE c.active = ? ORDER BY c.catnum, c._recno",
        {Value(true)}, std::string(kTaxcstrpCatalogs));
    for (m_tmpcats->goTop(); !m_tmpcats->eof(); m_tmpcats->skip()) {
        m_catalogs.push_back(TaxCatalog{
            .catnum = m_tmpcats->get("catnum").integer(),
            .cattitle = platform::textOf(m_tmpcats->get("cattitle")),
            .include = false});
    }
}

Taxcstrp::~Taxcstrp() = default;

// Copies one list entry's flag to the work table, finding the row by `catnum`. The word "Yes"
// written here must stay the one that the catalog condition in `buildReport` compares with.
void Taxcstrp::storeInclude(const TaxCatalog& row) {
    platform::Database& work = session().store().work();
    auto st = work.connection().prepare("UPDATE " + work.qualified(m_tmpcats->physicalName()) +
                                        " SET include = ? WHERE catnum = ?");
    st->bindAll({Value(std::string(row.include ? "Yes" : "No")), Value(row.catnum)});
    st->step();
}

// A row number past the end of the list is ignored, which also covers an empty list.
void Taxcstrp::toggleCatalog(size_t row) {
    if (row >= m_catalogs.size()) {
        return;
    }
    m_catalogs[row].include = !m_catalogs[row].include;
    storeInclude(m_catalogs[row]);
}

void Taxcstrp::setAll(bool include) {
    for (TaxCatalog& row : m_catalogs) {
        row.include = include;
        storeInclude(row);
    }
}

// Returns no run when no catalog is chosen, which includes the case of an empty catalog list;
// `m_result` is reset first so that an earlier -1 does not linger.
std::optional<frame::ReportRun> Taxcstrp::buildReport(Output) {
    core::Session& s = session();
    m_result = 0;
    const std::string typed = platform::rtrim(m_state);
    // Passing the full length makes `upperField` change case without cutting: "all  " is trimmed
    // to "all" and matches "ALL". Any other entry keeps its case for the comparison below.
    const bool everyState = typed.empty() || upperField(typed, typed.size()) == "ALL";
    const auto chosen = std::count_if(m_catalogs.begin(), m_catalogs.end(),
                                      [](const TaxCatalog& row) { return row.include; });
    if (chosen == 0) {
        s.ui().message(std::string(kTaxcstrpNoCatalog));
        m_result = -1;
        return std::nullopt;
    }
    // Choosing every listed catalog drops the catalog condition altogether, so orders whose
    // `catnum` is not in the list come through too. With 5 listed, choosing 5 sets no limit, while
    // choosing 4 admits just those four.
    const bool everyCatalog = chosen == static_cast<std::ptrdiff_t>(m_catalogs.size());
    platform::Database& work = s.store().work();
    const std::string tmpcats = work.qualified(m_tmpcats->physicalName());
    platform::Table& ordersTable = core::storedTable(s, "orders");
    const std::string cust = core::sqlSource(core::storedTable(s, "cust"));
    const std::string catalogs = core::sqlSource(core::storedTable(s, "catalogs"));
    const platform::Dialect& dialect = work.connection().dialect();

    // `columns` and `select` must stay in step, entry by entry: the order fields come first, then
    // the customer fields appended below.
    std::vector<std::string> columns = orderColumnsWithoutVault();
    std::string select;
    for (const std::string& name : columns) {
        select += (select.empty() ? "" : ", ") + core::columnOf(ordersTable, "o", name);
    }
    for (const char* name : {"firstname", "lastname", "addr", "addr2", "city", "state", "zipcode"}) {
        columns.push_back(name);
        select += std::string(", c.") + name;
    }

    frame::ReportDeclaration declaration;
    declaration.workTable = std::string(kTaxcstrpRows);
    declaration.finalOrder = "taxstate, custnum";
    // This lambda and `afterAll` capture locals by reference, so the declaration must be used up
    // before the method returns.
    declaration.select = [&](const frame::SelectionSource& source) {
        // The conditions are joined, so an order must meet them all. A NULL in `tax`, `odr_status`
        // or `senttopos` fails its comparison in SQL and leaves the order out, while a negative
        // tax is kept.
        frame::SqlConditions where;
        where.add("o.tax <> 0");
        frame::addDateTest(where, "o.odr_date", source.begdate, source.enddate);
        where.add("o.odr_status <> 'D'");
        where.add("o.processed = ?", {Value(true)});
        where.add("o.senttopos <> ?", {Value(platform::Date())});
        if (!everyState) {
            // The state as typed: only trailing blanks are ignored.
            where.add("o.taxstate = ?", {Value(typed)});
        }
        if (!everyCatalog) {
            where.add("o.catnum IN (SELECT t.catnum FROM " + tmpcats + " t WHERE t.include = ?)",
                      {Value(std::string("Yes"))});
        }
        // The inner join leaves out an order whose `custnum` has no customer row.
        frame::Selection selection;
        selection.columns = columns;
        selection.select = select;
        selection.from = "FROM " + source.orders + " o JOIN " + cust +
                         " c ON c.custnum = o.custnum" + where.where();
        selection.params = where.params();
        selection.order = "o._recno";
        return selection;
    };
    // Refreshes each row's title from the catalog table, cut to 80 characters. If several catalog
    // rows share the number, the one with the lowest `_recno` is taken; if none matches or its
    // title is NULL, `COALESCE` keeps the title already there. Rows with a `catnum` of 0 or less
    // are not touched.
    declaration.afterAll = [&](const frame::PostStep& step) {
        const std::string& w = step.workTable;
        (void)step.exec("UPDATE " + w + " SET cattitle = COALESCE((SELECT SUBSTR(k.cattitle, 1, 80) FROM " +
                        catalogs + " k WHERE k.catnum = " + w + ".catnum ORDER BY k._recno " +
                        dialect.limit(1) + "), cattitle) WHERE catnum > 0");
    };
    (void)fillWorkTable(declaration);

    frame::ReportRun run;
    run.rowsAlias = std::string(kTaxcstrpRows);
    run.layout = std::string(kTaxcstrpLayout);
    run.summaryOnly = m_summary;
    run.printWithoutDialog = true;
    run.noRowsText = std::string(frame::kNoMatchingData);
    // The layout's title line reads `stateparm`, so a blank entry prints as "ALL".
    run.values = {{"stateparm", Value(everyState ? std::string("ALL") : typed)},
                  {"detsumm", Value(std::string(m_summary ? "Summary" : "Detail"))}};
    run.exportFile = std::string(kTaxcstrpExportFile);
    if (m_summary) {
        // One row per tax state and customer, in the report's order.
        run.exportRows = [](core::Session& session) -> platform::Table& {
            // The lambda captures nothing and finds the rows by area name, so the row table must
            // still be open in the session when the export runs.
            platform::Database& db = session.store().work();
            const platform::Dialect& d = db.connection().dialect();
            platform::Table& rows = *session.area(kTaxcstrpRows);
            platform::TableDef def{.name = std::string(frame::kFrameExportRows),
                                   .database = platform::DatabaseKind::Work};
            // The order of the fields must match the select list of the query below.
            def.fields = {core::fieldOf(rows, "taxstate"), core::fieldOf(rows, "custnum"),
                          core::fieldOf(rows, "subtotal"), core::fieldOf(rows, "tax")};
            (void)session.closeArea(frame::kFrameExportRows);
            // Each group takes the place of its first row: if TX/10 holds ordinals 1 and 2 and
            // TX/12 holds 3, their minimums 1 and 3 put TX/10 first.
            platform::Table& copy = session.addArea(platform::WorkTable::fromQuery(
                db, std::make_shared<const platform::TableSchema>(std::move(def)),
                "SELECT taxstate, custnum, " +
                    frame::money(d, frame::sumCents(d, "subtotal")) + ", " +
                    frame::money(d, frame::sumCents(d, "tax")) + " FROM " +
                    db.qualified(rows.physicalName()) +
                    " GROUP BY taxstate, custnum ORDER BY MIN(" +
                    std::string(frame::kOrdinalColumn) + ")",
                {}, std::string(frame::kFrameExportRows)));
            copy.goTop();
            return copy;
        };
    } else {
        run.exportColumns = {"taxstate", "custnum", "lastname", "firstname", "addr",    "addr2",
                             "city",     "ordernum", "odr_date", "subtotal", "tax"};
    }
    return run;
}

// The screen is a local, so `show` must not return before the user is done with it.
void taxcstrp(core::Session& session) {
    Taxcstrp screen(session);
    session.screens().show(screen);
}

// --- the layout ----------------------------------------------------------------------------

void registerTaxcstrpLayouts(platform::ReportCatalog& catalog) {
    platform::ReportLayout layout;
    layout.name = std::string(kTaxcstrpLayout);
    layout.title = {
        platform::TextLine{.text = std::string(kTaxcstrpTitle)},
        platform::TextLine{.compute =
                               [](const platform::ReportValues& values) {
                                   return "From " + bannerValue(values, "begdate") + " To " +
                                          bannerValue(values, "enddate") + "   State: " +
                                          bannerValue(values, "stateparm");
                               }},
    };
    // The customer column reads `lastname` and `firstname`, which `buildReport` adds to the rows
    // from the customer table.
    layout.columns = {platform::fieldColumn("Order", "ordernum", 70),
                      platform::fieldColumn("Date", "odr_date", 60),
                      customerNameColumn(130),
                      platform::fieldColumn("City", "city", 90),
                      platform::fieldColumn("Catalog", "cattitle", 110),
                      moneyColumn("Subtotal", "subtotal"),
                      moneyColumn("Tax", "tax")};
    // The levels nest in the same order as `finalOrder`, state before customer, so the rows of one
    // group lie together and each gets one subtotal.
    layout.groups = {
        platform::GroupLevel{.field = "taxstate",
                             .caption = "Tax State:",
                             .totals = {{"subtotal"}, {"tax"}}},
        platform::GroupLevel{.field = "custnum",
                             .caption = "Customer:",
                             .totals = {{"subtotal"}, {"tax"}}},
    };
    layout.totals = {{"subtotal"}, {"tax"}};
    catalog.add(std::move(layout));
}

}  // namespace quorvane::reports::sales
