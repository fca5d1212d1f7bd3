/*
 * Builds four daily sales layouts and the profit analysis layout and adds them to the report
 * catalog. The daily ones go through dailyLayout, which fixes page, banner, groups, totals and
 * summary, so they differ only in their name and in the columns placed before the shared money
 * columns. Names in braces are filled in at run time; MopReportScreen::layoutValues supplies the
 * banner, basis, sales ID and summary figures under the same names, so a rename has to be made on
 * both sides.
 */
#include "reports/sales/mop_layouts.h"

#include <string>
#include <utility>

#include "platform/report/report_layout.h"
#include "platform/store/record.h"
#include "platform/store/value.h"

namespace quorvane::reports::sales {

namespace {

using platform::ReportColumn;
using platform::ReportLayout;
using platform::ReportValues;
using platform::TextLine;

ReportColumn text(std::string caption, std::string field, double width) {
    return platform::fieldColumn(std::move(caption), std::move(field), width);
}

// Differs from text() only in the number format, two decimals with thousands separators. It adds
// no currency sign, which is why the "Profit %" column can use it too.
ReportColumn money(std::string caption, std::string field, double width) {
    ReportColumn made = platform::fieldColumn(std::move(caption), std::move(field), width);
    made.format.decimals = 2;
    made.format.thousands = true;
    return made;
}

/// The banner lines every layout of the two screens shows under its title.
std::vector<TextLine> criteriaLines() {
    return {
        {.text = "From {begdate} To {enddate}"},
        {.text = "Source Keys: {advert}"},
        {.text = "Dates: {usedates}   Sales ID: {sales_id}"},
    };
}

/// Groups by method of payment, then card type, with the money columns totalled.
std::vector<platform::GroupLevel> mopGroups(const std::vector<platform::TotalSpec>& totals) {
    // The group breaks on the code in `paymop`, while its heading and total line print `mopname`
    // from the row they are given.
    platform::GroupLevel byMop{.field = "paymop"};
    byMop.header = [](const platform::Record& row, const ReportValues&) {
        return platform::rtrim(platform::textOf(row.get("mopname")));
    };
    byMop.footer = [](const platform::Record& row, const ReportValues&) {
        return "Total " + platform::rtrim(platform::textOf(row.get("mopname")));
    };
    byMop.totals = totals;
    platform::GroupLevel byCard{.field = "paycctype", .caption = "Card type"};
    // Both levels take a copy of the same totals, so every money total is printed per card type,
    // per method of payment and, through dailyLayout, for the whole report.
    byCard.totals = totals;
    return {std::move(byMop), std::move(byCard)};
}

// Takes field names, not captions: the column headed "Total" is totalled as `odr_total`.
std::vector<platform::TotalSpec> moneyTotals(std::initializer_list<const char*> columns) {
    std::vector<platform::TotalSpec> totals;
    for (const char* column : columns) {
        totals.push_back({.column = column});
    }
    return totals;
}

/// The figures under the grand totals.
std::vector<TextLine> dailySummary() {
    return {
        {.text = "Total dollars: {total_dollars}"},
        {.text = "Number of orders (not back orders): {numstdorders}"},
        {.text = "Average dollars per order: {average_dollars_per_call}"},
    };
}

ReportLayout dailyLayout(std::string name, std::vector<ReportColumn> columns) {
    ReportLayout layout;
    layout.name = std::move(name);
    layout.page.orientation = platform::Orientation::Landscape;
    layout.title = {{.text = "Daily Sales (MOP) Report"}};
    layout.pageHeader = criteriaLines();
    layout.columns = std::move(columns);
    // These are the five fields of moneyColumns(). A money column added there gets no total until
    // its field is listed here as well; the accounting format's `prime_amt` and `payothamt` are
    // printed without one.
    const auto totals =
        moneyTotals({"subtotal", "shipping", "tax", "odr_total", "prorat_col"});
    layout.groups = mopGroups(totals);
    layout.totals = totals;
    layout.summary = dailySummary();
    return layout;
}

std::vector<ReportColumn> moneyColumns() {
    // The widths add up to 296, which each daily layout carries on top of its own columns: the
    // standard one has 494 of its own, 790 in all, and the accounting format 526, 822 in all.
    // Widening a column here therefore widens four layouts.
    return {money("Subtotal", "subtotal", 62), money("Shipping", "shipping", 56),
            money("Tax", "tax", 50), money("Total", "odr_total", 64),
            money("Collected", "prorat_col", 64)};
}

std::vector<ReportColumn> withMoney(std::vector<ReportColumn> columns) {
    // The temporary list lives until the loop ends and nothing else refers to it, so its columns
    // can be moved out. Appending them keeps the money columns at the right-hand end of every
    // daily layout.
    for (ReportColumn& column : moneyColumns()) {
        columns.push_back(std::move(column));
    }
    return columns;
}

}  // namespace

void registerMopLayouts(platform::ReportCatalog& catalog) {
    catalog.add(dailyLayout(std::string(kDailyrepLayout),
                            withMoney({text("Order #", "ordernum", 60),
                                       text("Date", "odr_date", 56), text("Type", "odr_type", 28),
                                       text("Last Name", "lastname", 90),
                                       text("First Name", "firstname", 80),
                                       text("Company", "company", 110),
                                       text("Approval", "approval", 70)})));
    // Client 33: the approval column leads (the settlement approval under the settled date).
    catalog.add(dailyLayout(std::string(kDailyrepFennickLayout),
                            withMoney({text("Approval", "approval", 80),
                                       text("Order #", "ordernum", 60),
                                       text("Date", "odr_date", 56), text("Type", "odr_type", 28),
                                       text("Last Name", "lastname", 90),
                                       text("First Name", "firstname", 80),
                                       text("Card", "paycctype", 30)})));
    // Client 65: the order's number in the outside system beside ours.
    catalog.add(dailyLayout(std::string(kDailyrepWdxLayout),
                            withMoney({text("Order #", "ordernum", 60),
                                       text("Alt Order #", "oth_odrnum", 80),
                                       text("Date", "odr_date", 56), text("Type", "odr_type", 28),
                                       text("Last Name", "lastname", 90),
                                       text("First Name", "firstname", 80),
                                       text("Approval", "approval", 70)})));
    // The accounting settlement format: the payment's own columns.
    catalog.add(dailyLayout(std::string(kDailyrepExpandedLayout),
                            withMoney({text("Order #", "ordernum", 56),
                                       text("Type", "odr_type", 26),
                                       text("Last Name", "lastname", 80),
                                       text("Pay #", "paynum", 50),
                                       text("Approval", "payapprov", 64),
                                       text("Processed", "payprocdt", 56),
                                       text("Settle Appr", "paysettlap", 64),
                                       money("Primary", "prime_amt", 56),
                                       text("2nd", "payothmop", 22),
                                       money("2nd Amt", "payothamt", 52)})));

    // Built apart from dailyLayout because it lists order lines: it has no groups, and its columns
    // mix line figures such as `it_unlist` and `it_uncost` with payment fields.
    ReportLayout profit;
    profit.name = std::string(kProfitAnalysisLayout);
    profit.page.orientation = platform::Orientation::Landscape;
    profit.title = {{.text = "Profit Analysis Report"}};
    profit.pageHeader = criteriaLines();
    profit.columns = {
        text("Order #", "ordernum", 56),    text("Cust #", "custnum", 50),
        text("Last Name", "lastname", 80),  text("Item", "item", 80),
        text("Description", "item_desc", 120), text("Qty", "quanto", 34),
        money("List", "it_unlist", 52),     money("Cost", "it_uncost", 52),
        money("Discount", "discount", 52),  money("Profit", "profit", 60),
        money("Profit %", "profit_prc", 56), text("Pay", "mopname", 80),
        money("Collected", "prorat_col", 60),
    };
    // Only the profit is totalled; list, cost, discount and collected amounts are shown line by
    // line.
    profit.totals = moneyTotals({"profit"});
    // `numstdorders` is a count of rows, so with one row per order line the same value that counts
    // orders in the daily layouts counts lines here.
    profit.summary = {{.text = "Number of lines (not back orders): {numstdorders}"}};
    catalog.add(std::move(profit));
}

}  // namespace quorvane::reports::sales
