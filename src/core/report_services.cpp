/*
 * Copies the selected table to a spreadsheet, runs reports over filtered rows and prepares the
 * tables behind charts. Copy2XLS and the pie colouring work on whatever area the session has
 * selected, whereas reportOverRows is given its table. For a pie, g_Create_Graph_Tables makes the
 * tables but leaves the caller's selection as it was, so the caller selects and fills the data
 * table before g_Assign_Pie_Chart_Colors. Problems in a copy are reported by a message and a
 * negative result.
 */
#include "core/report_services.h"

#include <array>
#include <filesystem>
#include <memory>
#include <utility>

#include "core/table_open.h"
#include "platform/report/chart_data.h"
#include "platform/report/spreadsheet.h"
#include "platform/store/schema.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "platform/store/work_table.h"

namespace quorvane::core {

namespace {

using platform::Table;
using platform::Value;

// Rows take the colours in this order. The declared size must match the names listed, as surplus
// entries would be null pointers passed on to Value.
constexpr std::array<const char*, 10> kPieColors = {"Red",  "Navy",   "Yellow", "Green", "Purple",
                                                    "Teal", "Maroon", "Aqua",   "Blue",  "Black"};

/// The work-area name of a chart table file: its stem, without folder or ".dbf".
std::string tableStem(std::string_view file) {
    std::string name = platform::alltrim(GetFileName(platform::alltrim(file)));
    if (!name.empty() && (name.front() == '\\' || name.front() == '/')) {
        name.erase(0, 1);
    }
    // Only the test uses lower case, so "Pie.DBF" becomes "Pie" with its own capitals kept.
    if (platform::lower(name).ends_with(".dbf")) {
        name.resize(name.size() - 4);
    }
    return name;
}

void createChartTable(Session& session, platform::TableDef def) {
    // Copied first because `def` is moved away below. The old area has to be closed before
    // addArea, which throws when an alias is already in use.
    const std::string alias = def.name;
    session.closeArea(alias);
    auto layout = std::make_shared<const platform::TableSchema>(std::move(def));
    session.addArea(platform::WorkTable::create(session.store().work(), layout, alias));
}

}  // namespace

std::filesystem::path spreadsheetPath(Session& session, const std::string& name) {
    const std::string lowered = platform::lower(name);
    if (lowered.starts_with("c:\\dravo") || lowered.starts_with("c:/dravo")) {
        return localFolder(session, name);
    }
    return name;
}

std::string withThousands(int64_t number) {
    const bool negative = number < 0;
    std::string digits = std::to_string(negative ? -number : number);
    // Works from the right, so an inserted comma never shifts the places still to come: 1234567
    // gets commas at 4 and then 1, giving "1,234,567". The sign is kept apart, or -123456 would
    // come out as "-,123,456".
    for (int i = static_cast<int>(digits.size()) - 3; i > 0; i -= 3) {
        digits.insert(static_cast<size_t>(i), ",");
    }
    return negative ? "-" + digits : digits;
}

std::optional<platform::ReportOutcome> reportOverRows(
    Session& session, platform::ReportRequest request, Table& table,
    std::function<bool(const platform::Record&)> keep, std::string_view order) {
    platform::ReportService* reports = session.context().reports();
    if (reports == nullptr) {
        return std::nullopt;
    }
    // Made before the order changes, so that it keeps the caller's order and row.
    const platform::KeptPlace kept(table);
    if (!order.empty()) {
        (void)table.setOrder(order);
    }
    // Taken off before the place is put back, so the row comes back in the whole table.
    struct FilterOff {
        Table& table;
        ~FilterOff() { table.setFilter(std::function<bool(const platform::Record&)>()); }
    } filterOff{table};
    // Set before goTop, so the run starts on the first row that passes the filter.
    table.setFilter(std::move(keep));
    table.goTop();
    request.rows = &table;
    return reports->run(request);
}

int64_t Copy2XLS(Session& session, const Value& fileName, std::optional<bool> hideCount) {
    const std::string selected = session.selected();
    if (!fileName.isText()) {
        session.ui().message("Program error - parameter missing or wrong type. No data copied!");
        return -1;
    }
    platform::Ui& ui = session.ui();
    platform::WaitNotice wait(ui, std::string(kCopy2XlsWaitText));
    const std::string name = platform::alltrim(fileName.text());
    int64_t result = 0;
    Table* table = session.selectedTable();
    if (table == nullptr) {
        wait.clear();
        ui.message("No table is open in the current workarea. No data copied!");
        return -2;
    }
    const int64_t records = table->recordCount();
    // Exactly 65,535 records still pass; 65,536 are refused before a file is written.
    if (records > kCopy2XlsMaxRecords) {
        wait.clear();
        ui.message("Number of records (" + withThousands(records) +
                   ") exceed max. number of Excel rows (65,535). No data copied!");
        session.select(selected);
        return -3;
    }
    // Deleted rows are counted against the limit, as the older format stored them, but
    // they are not copied: a report's copy shows what the report shows.
    platform::SpreadsheetResult written;
    if (!name.empty()) {
        const std::filesystem::path file = spreadsheetPath(session, name);
        written = platform::writeSpreadsheet(*table, file, platform::spreadsheetFormatFor(file));
    } else {
        written.error = "no file name";
    }
    // The wait text goes before any message, on success and failure alike.
    wait.clear();
    if (!written.ok) {
        ui.message("Unable to write the file " + name + " (" + written.error +
                   "). No data copied!");
        session.select(selected);
        return -1;
    }
    result = written.rows;
    // A missing `hideCount` counts as false. A copy of no rows is a success that returns 0 without
    // a message.
    if (result > 0 && !hideCount.value_or(false)) {
        ui.message(std::to_string(result) + " records copied to " + name);
    }
    session.select(selected);
    return result;
}

void g_Create_Graph_Tables(Session& session, std::string_view propertyFile,
                           std::string_view dataFile) {
    const std::string selected = session.selected();
    createChartTable(session, platform::chartPropertiesTableDef(tableStem(propertyFile)));
    createChartTable(session, platform::chartDataTableDef(tableStem(dataFile)));
    // Closing an old chart table that was selected clears the selection; selecting by alias again
    // then points to its new namesake.
    session.select(selected);
}

void g_Assign_Pie_Chart_Colors(Session& session) {
    Table* data = session.selectedTable();
    const std::string field = platform::chartColorField(1);
    if (data == nullptr || data->schema().field(field) == nullptr) {
        return;
    }
    size_t next = 0;
    // The 11th row starts again with "Red". The table is left at its end, so a caller that reads
    // it next must move first.
    for (data->goTop(); !data->eof(); data->skip()) {
        data->replace(field, Value(kPieColors[next]));
        next = (next + 1) % kPieColors.size();
    }
}

}  // namespace quorvane::core
