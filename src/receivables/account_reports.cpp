/*
 * Builds the rows and layouts of two account reports and runs the screens that show them. Each
 * builder writes one SELECT expression per field of the shared `report` layout and loads the
 * result into that work cursor, which replaces whatever either report left there before. A
 * screen's buildReport fills the cursor and then returns a ReportRun naming the cursor, a layout
 * and the text for an empty result. The layouts refer to cursor fields by name, so they must be
 * registered in the catalog under the names the runs carry, and a field renamed in one place must
 * be renamed in the other.
 */
#include "receivables/account_reports.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "config/settings.h"
#include "core/session.h"
#include "core/work_selections.h"
#include "platform/report/report_layout.h"
#include "platform/store/schema.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "platform/store/work_table.h"
#include "platform/ui/ui.h"

namespace quorvane::receivables {

using platform::Date;
using platform::FieldDef;
using platform::Table;
using platform::Value;

namespace {

/// Fields of `payment_on_account` that never leave the table: the card number's cipher text
/// and its keyed hash.
bool cardSecret(std::string_view field) {
    // Exact names only: the plain `p_cardnum` field is not matched and so may reach the report.
    return field == "p_cardnum_enc" || field == "p_cardnum_hmac";
}

// Closes the old `report` area before filling a new one, because both reports share that alias.
// The close result is dropped since having nothing to close is a normal case. `params` must follow
// the order of the question marks in `select`.
Table& openReportRows(core::Session& session, const std::string& select,
                      const std::vector<Value>& params, std::string_view order) {
    (void)session.closeArea(kAccountReportRows);
    return core::selectIntoWorkTable(session, session.store().registry().layout(kAccountReportRows),
                                     select, params, order);
}

platform::ReportColumn column(std::string caption, std::string field, double width) {
    return platform::fieldColumn(std::move(caption), std::move(field), width);
}

// Same as column(), with thousands separators switched on for the amounts.
platform::ReportColumn moneyColumn(std::string caption, std::string field, double width) {
    platform::ReportColumn made = column(std::move(caption), std::move(field), width);
    made.format.thousands = true;
    return made;
}

// Joins the trimmed names with a comma only when both are there: "Smith" and "Ann" give "Smith,
// Ann", "Smith" alone gives "Smith", and two blanks give an empty string, which the group header
// tests for.
std::string customerName(const platform::Record& row) {
    const std::string last = platform::alltrim(platform::textOf(row.get("lastname")));
    const std::string first = platform::alltrim(platform::textOf(row.get("firstname")));
    if (last.empty() || first.empty()) {
        return last + first;
    }
    return last + ", " + first;
}

}  // namespace

// Walks the layout rather than the tables, so the SELECT list has exactly one expression per
// layout field, in layout order. A field comes from the customer, from the movement, or is filled
// with a blank, tested in that order.
int64_t buildAccountHistory(core::Session& session, Date begin, Date end) {
    Table& poa = core::storedTable(session, "payment_on_account");
    Table& cust = core::storedTable(session, "cust");
    std::shared_ptr<const platform::TableSchema> layout =
        session.store().registry().layout(kAccountReportRows);
    std::vector<Value> params;
    std::string columns;
    for (const FieldDef& field : layout->fields()) {
        std::string expression;
        if (field.name == "company" || field.name == "firstname" || field.name == "lastname") {
            // A movement whose customer is gone is still listed, without a name.
            expression = "COALESCE(" + core::columnOf(cust, "c", field.name) + ", '')";
        } else if (poa.schema().field(field.name) != nullptr && !cardSecret(field.name)) {
            // The three customer fields were taken by the branch above, so this one reads the rest
            // from the movement, `custnum` included. That is why a movement without a customer row
            // still carries its number.
            expression = core::columnOf(poa, "a", field.name);
        } else {
            // Reached by fields the movement table lacks and by the two secret card fields, which
            // are present in the cursor but blank. `params` is passed along so that a blank value
            // can be bound as a parameter.
            expression = core::blankColumnSql(field, params);
        }
        columns += (columns.empty() ? "" : ", ") + expression;
    }
    const std::string transdate = core::columnOf(poa, "a", "transdate");
    // The dates go in after the loop because parameters are matched by position: those of the
    // SELECT list stand before the two of the WHERE clause.
    params.emplace_back(begin);
    params.emplace_back(end);
    // Sorting by `custnum` first keeps a customer's movements together, which the customer group
    // of the layout depends on. `_recno` settles the order within one day.
    const std::string select =
        "SELECT " + columns + " FROM " + core::sqlSource(poa) + " a LEFT JOIN " +
        core::sqlSource(cust) + " c ON " + core::columnOf(cust, "c", "custnum") + " = " +
        core::columnOf(poa, "a", "custnum") + " WHERE " + transdate + " >= ? AND " + transdate +
        " <= ? ORDER BY " + core::columnOf(poa, "a", "custnum") + ", " + transdate + ", a._recno";
    // The empty order leaves the rows as the SELECT sorted them.
    return openReportRows(session, select, params, {}).recordCount();
}

// Reads customers only. The layout is shared with the history report, so the fields that belong to
// movements are still present here and come out blank.
int64_t buildOpenBalances(core::Session& session, OpenBalancesOrder order) {
    Table& cust = core::storedTable(session, "cust");
    std::shared_ptr<const platform::TableSchema> layout =
        session.store().registry().layout(kAccountReportRows);
    std::vector<Value> params;
    std::string columns;
    for (const FieldDef& field : layout->fields()) {
        // A field added to the shared layout stays blank in this report until it is named here as
        // well.
        const bool fromCustomer = field.name == "company" || field.name == "firstname" ||
                                  field.name == "lastname" || field.name == "phone" ||
                                  field.name == "balance";
        columns +=
            (columns.empty() ? "" : ", ") + (fromCustomer ? core::columnOf(cust, "c", field.name)
                                                          : core::blankColumnSql(field, params));
    }
    const std::string balance = core::columnOf(cust, "c", "balance");
    // Balances hold whole cents: one within half a cent of zero is zero on either engine.
    const std::string select = "SELECT " + columns + " FROM " + core::sqlSource(cust) +
                               " c WHERE ABS(" + balance + ") >= 0.005 ORDER BY c._recno";
    // The SELECT delivers customers in record order; the sort the user sees comes from the order
    // named here. A balance of 0.01 or -0.01 passes the filter above, while 0.00 does not.
    return openReportRows(session, select, params,
                          order == OpenBalancesOrder::Balance ? "balance" : "lastname")
        .recordCount();
}

// --- the screens ----------------------------------------------------------------------------

PaymentOnAccountHistory::PaymentOnAccountHistory(core::Session& session)
    : ReportScreen(session, core::ReportRange::Today, reports::frame::kAllFromEmpty, false),
      m_notitles(config::rowLogical(session, "cfg", "notitles")) {}

// Returns nullopt without touching the cursor when the end date is missing. The row count is not
// checked here: the run carries the text for an empty result instead. The output kind is ignored,
// so preview and print get the same rows.
std::optional<reports::frame::ReportRun> PaymentOnAccountHistory::buildReport(Output) {
    if (!requireEnddate()) {
        return std::nullopt;
    }
    {
        // The inner block limits the notice to the time the rows are being gathered.
        platform::WaitNotice wait(session().ui(), std::string(kGatheringData));
        (void)buildAccountHistory(session(), begdate(), enddate());
    }
    reports::frame::ReportRun run;
    run.rowsAlias = std::string(kAccountReportRows);
    run.layout = std::string(kAccountHistoryLayout);
    run.noRowsText = std::string(kNoAccountMovements);
    return run;
}

OpenAccountBalances::OpenAccountBalances(core::Session& session)
    : ReportScreen(session, core::ReportRange::All, reports::frame::kAllFromEmpty, false),
      m_notitles(config::rowLogical(session, "cfg", "notitles")) {}

// Reads the sort choice at the moment of the run, so a change made on the screen takes effect with
// the next preview or print. There is no date check, since balances are current values.
std::optional<reports::frame::ReportRun> OpenAccountBalances::buildReport(Output) {
    (void)buildOpenBalances(session(), m_order);
    reports::frame::ReportRun run;
    run.rowsAlias = std::string(kAccountReportRows);
    run.layout = std::string(kOpenAccountBalancesLayout);
    run.noRowsText = std::string(kNoOpenBalances);
    return run;
}

void payment_on_account_history(core::Session& session) {
    // The screen lives on this stack frame, so it exists only until show() returns.
    PaymentOnAccountHistory screen(session);
    session.screens().show(screen);
}

void open_account_balances(core::Session& session) {
    OpenAccountBalances screen(session);
    session.screens().show(screen);
}

// Each layout is built in its own block and moved into the catalog. The field names used here must
// exist in the `report` work layout that the two builders fill.
void registerAccountReportLayouts(platform::ReportCatalog& catalog) {
    {
        platform::ReportLayout layout;
        layout.name = std::string(kAccountHistoryLayout);
        layout.page.orientation = platform::Orientation::Landscape;
        layout.title = {platform::TextLine{.text = "Payment On Account History Report"},
                        platform::TextLine{.compute = [](const platform::ReportValues& values) {
                            // Gives an empty string when the value is missing or is not a date, so
                            // the title line can be computed without both dates being supplied.
                            const auto date = [&](const char* name) {
                                const auto found = values.find(name);
                                return found == values.end() || !found->second.isDate()
                                           ? std::string()
                                           : found->second.date().toMdy();
                            };
                            const std::string begin = date("begdate");
                            // A blank begin date prints as "All", so a run without a lower bound
                            // reads "All - " followed by the end date.
                            return (platform::alltrim(begin).empty() ? std::string("All") : begin) +
                                   " - " + date("enddate");
                        }}};
        platform::ReportColumn amount = moneyColumn("Amount", "amount", 70);
        layout.columns = {
            column("Date", "transdate", 60),
            column("Time", "transtime", 50),
            column("Trans #", "transnum", 56),
            column("Type", "transtype", 50),
            std::move(amount),
            column("Source", "source", 36),
            column("Ref/Check #", "checknum", 110),
            column("Card", "p_cardtype", 70),
            column("Approval", "approval", 60),
            column("By", "sales_id", 30),
        };
        // One group per customer number. The footer captions a count of `transnum`, so a customer
        // with three movements shows 3 beside "Movements".
        layout.groups = {platform::GroupLevel{
            .field = "custnum",
            .header =
                [](const platform::Record& row, const platform::ReportValues&) {
                    // The number is always printed, while name and company are added only when not
                    // blank: "Customer # 12  Smith, Ann  Acme", or just "Customer # 12" when the
                    // customer row is gone.
                    std::string text =
                        "Customer # " + std::to_string(platform::integerOf(row.get("custnum")));
                    const std::string name = customerName(row);
                    if (!name.empty()) {
                        text += "  " + name;
                    }
                    const std::string company =
                        platform::alltrim(platform::textOf(row.get("company")));
                    if (!company.empty()) {
                        text += "  " + company;
                    }
                    return text;
                },
            .footer = [](const platform::Record&,
                         const platform::ReportValues&) { return std::string("Movements"); },
            .totals = {{"transnum", platform::Aggregate::Count}},
        }};
        // Counts movements over the whole report. Amounts are not summed, neither here nor in the
        // groups.
        layout.totals = {{"transnum", platform::Aggregate::Count}};
        catalog.add(std::move(layout));
    }
    {
        platform::ReportLayout layout;
        layout.name = std::string(kOpenAccountBalancesLayout);
        layout.title = {platform::TextLine{.text = "Open Account Balances Report"}};
        // This column has no field behind it: the expression computes its text from two fields,
        // and `name` is set by hand because there is no field name to identify it.
        platform::ReportColumn name = column("Name", "", 170);
        name.name = "name";
        name.expression = [](const platform::Record& row, const platform::ReportValues&) {
            return Value(customerName(row));
        };
        layout.columns = {
            std::move(name),
            column("Company", "company", 160),
            column("Phone", "phone", 100),
            moneyColumn("Balance", "balance", 80),
        };
        // The sum is net: balances of 50.00 and -20.00 total 30.00.
        layout.totals = {{"balance", platform::Aggregate::Sum}};
        catalog.add(std::move(layout));
    }
}

}  // namespace quorvane::receivables
