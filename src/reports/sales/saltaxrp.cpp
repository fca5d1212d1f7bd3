/*
 * Selects the orders of a date range, groups them by tax state and prints or exports them with
 * their tax. The screen keeps its options in fields; buildReport turns them into one SQL selection
 * per data source, has the work table filled in order of taxstate and returns a ReportRun. The
 * closure in that run does the output on the filled rows: custom code or printLayout first, then
 * offerCopy. The layout registered at the end carries the name that printLayout requests, so it
 * has to be in the catalog before anything is printed.
 */
#include "reports/sales/saltaxrp.h"

#include <utility>

#include "core/custom_code.h"
#include "core/report_services.h"
#include "core/session.h"
#include "core/user_login.h"
#include "core/work_selections.h"
#include "order_entry/tables.h"
#include "platform/report/report_layout.h"
#include "platform/report/report_service.h"
#include "platform/store/database.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "platform/ui/ui.h"
#include "reports/frame/report_declaration.h"
#include "reports/frame/report_sql.h"
#include "reports/sales/tax_reports.h"

namespace quorvane::reports::sales {

using platform::Value;

std::string_view taxBasisCaption(TaxBasis basis) {
    switch (basis) {
        case TaxBasis::PaymentProcessed:
            return "Date payment processed";
        case TaxBasis::Ordered:
            return "Date Ordered";
        case TaxBasis::SentToPos:
            return "Date sent to POS";
        case TaxBasis::Shipped:
            return "Date Order Shipped";
    }
    return {};
}

// Filters by name ending alone: abc_enc and abc_hmac are dropped, abc stays, so a new vault column
// must carry one of those endings to be left out. The order of ordersFields() is kept, and
// buildReport relies on it to line up its SELECT list with the column names.
std::vector<std::string> orderColumnsWithoutVault() {
    std::vector<std::string> columns;
    for (const platform::FieldDef& field : order_entry::ordersFields()) {
        if (!field.name.ends_with("_enc") && !field.name.ends_with("_hmac")) {
            columns.push_back(field.name);
        }
    }
    return columns;
}

// offerCopy exports exactly these columns. buildReport lists the added names itself, without
// mopname, so a column added here must be added there too if it is to be filled.
std::vector<std::string> Saltaxrp::reportColumns() {
    std::vector<std::string> columns = orderColumnsWithoutVault();
    for (const char* name : {"paymop", "paycctype", "payapprov", "payprocdt", "paysettldt",
                             "mopname", "lastname", "firstname", "state"}) {
        columns.push_back(name);
    }
    return columns;
}

Saltaxrp::Saltaxrp(core::Session& session)
    : ReportScreen(session, frame::FrameDates{.opening = std::nullopt, .all = core::kAllBeginEmpty},
                   false) {}

void Saltaxrp::setUsedates(TaxBasis basis) {
    // The note appears whenever Ordered is set, even if it is already the basis. A new screen
    // starts on Shipped and shows none.
    if (basis == TaxBasis::Ordered) {
        session().ui().message(std::string(kSaltaxrpOrderedNote));
    }
    m_basis = basis;
}

void Saltaxrp::setExportBox(bool on) {
    m_export = on;
    core::storeRpttoxls(session(), on);
}

std::optional<frame::ReportRun> Saltaxrp::buildReport(Output) {
    core::Session& s = session();
    platform::WaitNotice loading(s.ui(), std::string(frame::kLoadingData));
    platform::Table& ordersTable = core::storedTable(s, "orders");
    platform::Table& custTable = core::storedTable(s, "cust");
    const std::string cust = core::sqlSource(custTable);
    const TaxBasis basis = m_basis;
    const bool returns = m_returns;
    const bool taxOnly = m_taxOnly;
    // Ordered is the one basis that does not read payments. The payment join below is an inner
    // one, so using it here would drop the unpaid orders this basis is meant to include.
    const bool withPayment = basis != TaxBasis::Ordered;

    std::string orderSelect;
    for (const std::string& name : orderColumnsWithoutVault()) {
        orderSelect += (orderSelect.empty() ? "" : ", ") + core::columnOf(ordersTable, "o", name);
    }
    frame::ReportDeclaration declaration;
    declaration.workTable = std::string(kSaltaxrpRows);
    declaration.withPayments = withPayment;
    declaration.archive = basis == TaxBasis::PaymentProcessed || basis == TaxBasis::SentToPos
                              ? frame::ArchiveVisit::EveryYear
                              : frame::ArchiveVisit::Range;
    // The report's order: by tax state, each state's orders in stored order.
    declaration.finalOrder = "taxstate";
    // Runs for each source with that source's table names and dates, so the conditions are built
    // afresh every time. It refers to locals of buildReport and must not be kept beyond the
    // fillWorkTable call.
    declaration.select = [&](const frame::SelectionSource& source) {
        frame::SqlConditions where;
        frame::addLiveOrderTest(where, "o");
        if (!returns) {
            where.add("o.odr_type <> 'R'");
        }
        if (basis == TaxBasis::PaymentProcessed || basis == TaxBasis::SentToPos) {
            where.add("o.processed = ?", {Value(true)});
        }
        switch (basis) {
            case TaxBasis::PaymentProcessed:
                frame::addDateTest(where, "p.payprocdt", source.begdate, source.enddate);
                break;
            case TaxBasis::SentToPos:
                frame::addDateTest(where, "o.senttopos", source.begdate, source.enddate);
                break;
            case TaxBasis::Ordered:
                frame::addDateTest(where, "o.odr_date", source.begdate, source.enddate);
                break;
            case TaxBasis::Shipped: {
                frame::SqlConditions shipped;
                frame::addDateTest(shipped, "o.fxshipdate", source.begdate, source.enddate);
                if (!returns) {
                    where.append(shipped);
                    break;
                }
                // A return counts by the date its payment settled.
                frame::SqlConditions settled;
                // With March as the range, a return shipped in February whose payment settled on 5
                // March comes in through this half. A sale settled that day does not; it needs a
                // ship date in March.
                settled.add("o.odr_type = 'R'");
                frame::addDateTest(settled, "p.paysettldt", source.begdate, source.enddate);
                // Values are matched to placeholders by position, so the combined list follows the
                // text of the OR: the ship-date test first, the settlement test second.
                std::vector<Value> params = shipped.params();
                params.insert(params.end(), settled.params().begin(), settled.params().end());
                where.add("((" + shipped.joined() + ") OR (" + settled.joined() + "))",
                          std::move(params));
                break;
            }
        }
        // The test is for non-zero, not for positive: a return with a tax of -3.20 stays in, while
        // a tax of 0 is left out.
        if (taxOnly) {
            where.add("o.tax <> 0");
        }
        // `mopname` stays blank; under "Date Ordered" the payment's columns are the order's
        // own method of payment and blanks.
        frame::Selection selection;
        selection.columns = orderColumnsWithoutVault();
        const std::vector<std::string> added =
            withPayment ? std::vector<std::string>{"paymop", "paycctype", "payapprov",
                                                   "payprocdt", "paysettldt"}
                        : std::vector<std::string>{"paymop"};
        // The column names and the SELECT expressions are parallel lists matched by position: five
        // payment names meet five p. columns, or the single paymop meets o.mop. Change both
        // together.
        selection.columns.insert(selection.columns.end(), added.begin(), added.end());
        for (const char* name : {"lastname", "firstname", "state"}) {
            selection.columns.push_back(name);
        }
        selection.select = orderSelect +
                           (withPayment ? ", p.paymop, p.paycctype, p.payapprov, p.payprocdt, "
                                          "p.paysettldt"
                                        : ", o.mop") +
                           ", c.lastname, c.firstname, c.state";
        // Both joins are inner: an order without a cust row is left out on every basis, and one
        // without a payment row on every basis but Ordered. Customers come from the same table for
        // each source.
        selection.from = "FROM " + source.orders + " o JOIN " + cust +
                         " c ON c.custnum = o.custnum" +
                         (withPayment ? " JOIN " + source.payments + " p ON p.paynum = o.paynum"
                                      : std::string()) +
                         where.where();
        selection.params = where.params();
        selection.order = "o._recno";
        return selection;
    };
    (void)fillWorkTable(declaration);
    loading.clear();

    frame::ReportRun run;
    run.rowsAlias = std::string(kSaltaxrpRows);
    run.layout = std::string(kSaltaxrpLayout);
    run.summaryOnly = m_summary;
    run.noRowsText = std::string(frame::kNoMatchingData);
    run.values = {{"usedates", Value(std::string(taxBasisCaption(m_basis)))},
                  {"detsumm", Value(std::string(m_summary ? "Summary" : "Detail"))}};
    // The printing (or the client program of hook 3 in its place), then this screen's offer.
    run.replacesPrinting = [this, &s](Output output, platform::Table& rows) {
        // An output other than Print is announced as PREVIEW. When the hook reports that it ran,
        // the built-in layout is skipped, but the copy is offered either way. This closure is
        // called after buildReport has returned, so it may use the screen's members and the
        // session but none of the function's other locals, and the screen must still exist.
        const bool hooked = core::Check_For_Custom_Code(
            s, kSaltaxrpHook, s.startup.versioncode,
            {Value(output == Output::Print ? "PRINT" : "PREVIEW"),
             Value(std::string(m_summary ? "Summary" : "Detail"))});
        if (!hooked) {
            printLayout(output, rows);
        }
        offerCopy(rows);
        return true;
    };
    return run;
}

void Saltaxrp::printLayout(Output output, platform::Table& rows) {
    platform::ReportService* reports = session().context().reports();
    if (reports == nullptr) {
        return;
    }
    // The report has to start at the first row wherever the cursor stands, so the current place is
    // kept before the move.
    platform::KeptPlace kept(rows);
    rows.goTop();
    platform::ReportRequest request;
    request.layout = std::string(kSaltaxrpLayout);
    request.rows = &rows;
    request.values = {{"begdate", Value(begdate())},
                      {"enddate", Value(enddate())},
                      {"usedates", Value(std::string(taxBasisCaption(m_basis)))}};
    request.summaryOnly = m_summary;
    request.output = output == Output::Print ? platform::ReportRequest::Output::PrintDialog
                                             : platform::ReportRequest::Output::PreviewPrintDialog;
    (void)reports->run(request);
}

void Saltaxrp::offerCopy(platform::Table& rows) {
    core::Session& s = session();
    platform::Ui& ui = s.ui();
    if (!m_export || !ui.yesno(std::string(frame::kFrameExportQuestion), true)) {
        return;
    }
    const std::optional<std::string> file =
        ui.saveFile(std::string(frame::kFrameExportPrompt),
                    frame::exportFileName(kSaltaxrpExportFile), {{"XLS", "*.xlsx"}});
    if (!file || platform::alltrim(*file).empty()) {
        return;
    }
    platform::Table& copy = columnCopy(s, rows, reportColumns());
    // Copy2XLS receives the session and a file name but no table, so the copy must be the selected
    // area when it runs. The former selection is restored before the copy is closed, which keeps
    // the session from being left on a closed area.
    const std::string selected = s.selected();
    s.select(copy.alias());
    (void)core::Copy2XLS(s, Value(*file));
    s.select(selected);
    (void)s.closeArea(copy.alias());
}

void saltaxrp(core::Session& session) {
    Saltaxrp screen(session);
    session.screens().show(screen);
}

// --- the layout ----------------------------------------------------------------------------

void registerSaltaxrpLayouts(platform::ReportCatalog& catalog) {
    platform::ReportLayout layout;
    layout.name = std::string(kSaltaxrpLayout);
    layout.title = {
        platform::TextLine{.text = std::string(kSaltaxrpTitle)},
        platform::TextLine{.compute =
                               [](const platform::ReportValues& values) {
                                   return "From " + bannerValue(values, "begdate") + " To " +
                                          bannerValue(values, "enddate") + "   by " +
                                          bannerValue(values, "usedates");
                               }},
    };
    layout.columns = {platform::fieldColumn("Order", "ordernum", 70),
                      platform::fieldColumn("Date", "odr_date", 60),
                      platform::fieldColumn("Type", "odr_type", 30),
                      customerNameColumn(140),
                      platform::fieldColumn("MOP", "paymop", 30),
                      moneyColumn("Subtotal", "subtotal"),
                      moneyColumn("Tax", "tax"),
                      moneyColumn("Total", "odr_total")};
    // A group ends where taxstate changes between neighbouring rows, so this depends on the final
    // order set in buildReport: rows in the order TX, NY, TX would print TX twice with split
    // totals.
    layout.groups = {platform::GroupLevel{.field = "taxstate",
                                          .caption = "Tax State:",
                                          .totals = {{"subtotal"}, {"tax"}, {"odr_total"}}}};
    layout.totals = {{"subtotal"}, {"tax"}, {"odr_total"}};
    catalog.add(std::move(layout));
}

}  // namespace quorvane::reports::sales
