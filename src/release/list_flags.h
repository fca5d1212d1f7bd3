#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "core/report_services.h"
#include "core/session.h"
#include "platform/report/report_service.h"
#include "platform/store/decimal.h"
#include "platform/store/table.h"
#include "platform/store/value.h"

namespace quorvane::release {

/// The Yes/No flag texts of the release lists, as the lists store and show them.
inline constexpr std::string_view kYes = "Yes";
inline constexpr std::string_view kNo = "No ";

/// A text field of the current row without its trailing blanks.
[[nodiscard]] inline std::string trimmedText(const platform::Table& table, std::string_view field) {
    return platform::rtrim(platform::textOf(table.get(field)));
}

/// The work table `alias` as the session holds it open; a fault naming it as `what` (e.g.
/// "pick list") when it is not open.
[[nodiscard]] inline platform::Table& openWorkArea(core::Session& session, std::string_view alias,
                                                   std::string_view what) {
    platform::Table* table = session.area(alias);
    if (table == nullptr) {
        throw std::logic_error("the " + std::string(what) + " " + std::string(alias) +
                               " is not open");
    }
    return *table;
}

/// Calls `each(table)` on every row of an order pick list's table in the order `ordernum`,
/// then leaves the table as it stood.
template <typename Each>
void eachListRow(platform::Table& table, Each each) {
    const platform::KeptPlace kept(table);
    (void)table.setOrder("ordernum");
    for (table.goTop(); !table.eof(); table.skip()) {
        each(table);
    }
}

/// The count line under a pick list: "<caption> <selected> of <total>".
[[nodiscard]] inline std::string selectedCountLine(std::string_view caption, int64_t selected,
                                                   int64_t total) {
    return std::string(caption) + " " + std::to_string(selected) + " of " + std::to_string(total);
}

/// The positions 0 to `count` - 1: every row of a list.
[[nodiscard]] inline std::vector<size_t> everyPosition(size_t count) {
    std::vector<size_t> every(count);
    for (size_t i = 0; i < count; ++i) {
        every[i] = i;
    }
    return every;
}

/// One row of an order pick list over `srchtemp` as the list shows it.
struct OrderListRow {
    int64_t recno = 0;  // the row of `srchtemp`
    int64_t ordernum = 0;
    int64_t custnum = 0;
    std::string lastname;
    std::string firstname;
    std::string date;   // MM/DD/YYYY
    std::string total;  // two decimals
    std::string phone;
    bool selected = false;
};

/// The current row of an order pick list's table.
[[nodiscard]] inline OrderListRow orderListRow(const platform::Table& table) {
    OrderListRow row;
    row.recno = table.recno();
    row.ordernum = platform::integerOf(table.get("ordernum"));
    row.custnum = platform::integerOf(table.get("custnum"));
    row.lastname = trimmedText(table, "lastname");
    row.firstname = trimmedText(table, "firstname");
    const platform::Value& date = table.get("odr_date");
    row.date = date.isDate() && !date.date().isEmpty() ? date.date().toMdy() : std::string();
    row.total = platform::decimalOf(table.get("odr_total")).toString(2);
    row.phone = trimmedText(table, "phone");
    row.selected = platform::rtrim(platform::textOf(table.get("selected"))) == kYes;
    return row;
}

/// The text of a column of an order pick list: "Order #", "Cust#", "Last", "First", "Date",
/// "Total", "Phone" and "Use?".
[[nodiscard]] inline std::string orderListCell(const OrderListRow& row, size_t column) {
    switch (column) {
        case 0:
            return std::to_string(row.ordernum);
        case 1:
            return std::to_string(row.custnum);
        case 2:
            return row.lastname;
        case 3:
            return row.firstname;
        case 4:
            return row.date;
        case 5:
            return row.total;
        case 6:
            return row.phone;
        default:
            return std::string(row.selected ? kYes : kNo);
    }
}

/// Runs a report over the rows at "Yes" of an order pick list's table in the order
/// `ordernum`, then leaves the table as it stood. Nothing when the session has no report
/// service.
inline void printChosenRows(core::Session& session, platform::Table& table, std::string_view layout,
                            platform::ReportRequest::Output output) {
    platform::ReportRequest request;
    request.layout = std::string(layout);
    request.output = output;
    (void)core::reportOverRows(
        session, request, table,
        [](const platform::Record& row) {
            return platform::rtrim(platform::textOf(row.get("selected"))) == kYes;
        },
        "ordernum");
}

}  // namespace quorvane::release
