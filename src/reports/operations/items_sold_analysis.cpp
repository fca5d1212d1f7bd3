/*
 * Turns a start month and a stop month into a date range, has the sold-items data updated, and
 * copies the matching `skus_sold` rows, joined with their `skumast` descriptions, into one work
 * table. The screen holds the input, `buildReport` does the work, and the returned run tells the
 * report frame which table, layout and title values to use. The layout registered at the end reads
 * that table's columns and the two month texts by name, so both sides have to agree on the names.
 */
#include "reports/operations/items_sold_analysis.h"

#include <string>
#include <vector>

#include "core/modules.h"
#include "core/session.h"
#include "core/work_selections.h"
#include "platform/report/report_layout.h"
#include "platform/store/connection.h"
#include "platform/store/database.h"
#include "platform/store/dialect.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "platform/store/work_table.h"
#include "platform/ui/ui.h"
#include "reports/frame/sku_picker.h"
#include "reports/operations/items_sold.h"

namespace quorvane::reports::operations {

using platform::Date;
using platform::Table;
using platform::Value;

namespace {

constexpr std::string_view kRows = "temp_m2m";

/// The month number (1 to 12) of an abbreviation of month_arr(); 0 for none.
int monthNumber(std::string_view abbreviation) {
    // The match is exact and case-sensitive: "APR" sits at index 3 and gives 4, while "apr" gives
    // 0.
    const auto& months = month_arr();
    for (size_t m = 0; m < months.size(); ++m) {
        if (months[m] == abbreviation) {
            return static_cast<int>(m) + 1;
        }
    }
    return 0;
}

}  // namespace

const std::array<std::string_view, 12>& month_arr() {
    static const std::array<std::string_view, 12> kMonths = {
        "JAN", "FEB", "MAR", "APR", "MAY", "JUN", "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
    return kMonths;
}

ItemsSoldAnalysisScreen::ItemsSoldAnalysisScreen(core::Session& session)
    : ReportScreen(session, core::ReportRange::Custom, frame::kAllFromEmpty, true) {
    setPickerStyle(frame::PickerStyle::Screen);
    const Date today = session.clock().today();
    // The month number counts from 1 and the list from 0, so April (4) takes index 3, "APR".
    c_start_month = c_stop_month = std::string(month_arr()[static_cast<size_t>(today.month() - 1)]);
    n_start_year = n_stop_year = today.year();
}

void ItemsSoldAnalysisScreen::setAllSkus(bool on) {
    // The flag is stored first because `selectSkus` returns at once while it is still true.
    m_allSkus = on;
    if (!on) {
        selectSkus();
    }
}

void ItemsSoldAnalysisScreen::selectSkus() {
    if (m_allSkus) {
        return;
    }
    guarded([this] { frame::select_skus(session()); });
}

std::optional<frame::ReportRun> ItemsSoldAnalysisScreen::buildReport(Output) {
    core::Session& s = session();
    platform::WaitNotice wait(s.ui(), " Gathering data for report... ");
    // These texts, such as "APR 2023", serve the title only; the query works with the dates below.
    const std::string begText = c_start_month + " " + std::to_string(n_start_year);
    const std::string endText = c_stop_month + " " + std::to_string(n_stop_year);
    const int startMonth = monthNumber(c_start_month);
    const int stopMonth = monthNumber(c_stop_month);
    // A month that is not in the list gives an empty date, so no date is built with month 0.
    const Date begin = startMonth == 0 ? Date{} : Date(n_start_year, startMonth, 1);
    const Date end =
        stopMonth == 0 ? Date{} : Date(n_stop_year, stopMonth, 1).addMonths(1).addDays(-1);
    (void)update_items_sold(s, true, false);
    wait.clear();
    platform::WaitNotice gathering(s.ui(), "Gathering data for the report...");

    const platform::Dialect& dialect = s.store().work().connection().dialect();
    // The month name is cut out of one long string by position. For 2023-04-15 the month is 4, 4 *
    // 3 - 2 = 10, and three characters from position 10 are "APR"; with the year this makes "APR
    // 2023".
    const std::string iso = dialect.isoDateText("k.sold_date");
    std::vector<Value> params{Value(begin), Value(end)};
    std::string select =
        "SELECT k.sku, k.sold_date, k.qty_sold, k.dllrs_sold, k.qty_ret, k.dllrs_ret, "
        "k.qty_usage, k.update_dt, m.defaultdsc, SUBSTR(?, CAST(SUBSTR(" + iso +
        ", 6, 2) AS INTEGER) * 3 - 2, 3) || ' ' || SUBSTR(" + iso + ", 1, 4) FROM " +
        core::sqlSource(core::storedTable(s, "skus_sold")) + " k JOIN " +
        core::sqlSource(core::storedTable(s, "skumast")) +
        " m ON m.sku = k.sku WHERE k.sold_date >= ? AND k.sold_date <= ? AND k.sold_date > ?";
    // Placeholders are filled in text order. The month string stands in the select list, ahead of
    // the dates in the WHERE clause, so it goes to the front.
    params.insert(params.begin(), Value("JANFEBMARAPRMAYJUNJULAUGSEPOCTNOVDEC"));
    // Fills the last test, `k.sold_date > ?`, which leaves out rows whose date is empty.
    params.emplace_back(Date{});
    if (!m_allSkus) {
        // Without an open `useditem` area there is no choice to read, and the false condition
        // yields no rows instead of those of every SKU.
        Table* used = s.area("useditem");
        select += used != nullptr
                      ? " AND k.sku IN (SELECT u.sku FROM " + core::sqlSource(*used) + " u)"
                      : " AND 1 = 0";
    }
    (void)s.closeArea(kRows);
    // The computed month column has no alias in the select and is printed as `month_year`, so the
    // select list must keep the column order of the work table's layout.
    Table& rows = s.addArea(platform::WorkTable::fromQuery(
        s.store().work(), s.store().registry().layout(kRows), select, params));
    (void)rows.setOrder("sku_date");
    rows.goTop();
    frame::ReportRun run;
    run.rowsAlias = std::string(kRows);
    run.layout = "Items_Sold_Analysis";
    run.noRowsText = std::string(kItemsSoldNoRows);
    run.exportFile = "General Inventory.XLS";
    run.values["vc_begdate"] = Value(begText);
    run.values["vc_enddate"] = Value(endText);
    return run;
}

void Items_Sold_Analysis(core::Session& session) {
    ItemsSoldAnalysisScreen screen(session);
    session.screens().show(screen);
}

void registerItemsSoldAnalysisModules(core::Modules& modules) {
    modules.add("Items_Sold_Analysis", [](core::Session& session, const std::vector<Value>&) {
        Items_Sold_Analysis(session);
    });
}

void registerItemsSoldAnalysisLayouts(platform::ReportCatalog& catalog) {
    const auto column = platform::fieldColumn;
    platform::ReportLayout layout;
    layout.name = "Items_Sold_Analysis";
    layout.title = {platform::TextLine{.text = "Items Sold Month-to-Month Analysis"},
                    platform::TextLine{.compute = [](const platform::ReportValues& values) {
                        const auto text = [&values](const char* name) {
                            const auto found = values.find(name);
                            // A value missing from the run prints as empty text.
                            return found == values.end() ? std::string()
                                                         : platform::textOf(found->second);
                        };
                        return text("vc_begdate") + " - " + text("vc_enddate");
                    }}};
    layout.columns = {column("SKU", "sku", 90),           column("Description", "defaultdsc", 150),
                      column("Month", "month_year", 60),  column("Qty Sold", "qty_sold", 55),
                      column("$ Sold", "dllrs_sold", 65), column("Qty Ret", "qty_ret", 55),
                      column("$ Ret", "dllrs_ret", 65),   column("Usage", "qty_usage", 55)};
    layout.totals = {{"qty_sold", platform::Aggregate::Sum}, {"dllrs_sold", platform::Aggregate::Sum},
                     {"qty_ret", platform::Aggregate::Sum}, {"dllrs_ret", platform::Aggregate::Sum}};
    catalog.add(std::move(layout));
}

}  // namespace quorvane::reports::operations
