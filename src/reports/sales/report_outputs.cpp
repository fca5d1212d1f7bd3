/*
 * Gives sales reports shared pieces for composing a selection's SQL, copying a work table for a
 * spreadsheet and laying out printed lines. The selection helpers edit a frame::Selection in
 * place: columns and select grow together, and the order is added last. copyColumns turns a filled
 * work table into a new work area, and writeWholeTable can write a table to a file. The layout
 * helpers return descriptions whose text is computed from the report's values when a line is
 * rendered.
 */
#include "reports/sales/report_outputs.h"

#include <memory>
#include <utility>

#include "core/session.h"
#include "core/work_selections.h"
#include "platform/report/spreadsheet.h"
#include "platform/store/value.h"
#include "platform/store/schema.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "platform/store/work_table.h"
#include "platform/ui/ui.h"
#include "reports/frame/report_declaration.h"
#include "reports/frame/report_frame.h"

namespace quorvane::reports::sales {

platform::Table& copyColumns(core::Session& session, platform::Table& rows,
                             const std::vector<std::string>& columns, const std::string& orderBy) {
    platform::TableDef def{.name = std::string(frame::kFrameExportRows),
                           .database = platform::DatabaseKind::Work};
    std::string select;
    // The field definitions and the SELECT list are built in the same loop so that their positions
    // match. At least one column is needed, or the SQL has an empty list.
    for (const std::string& column : columns) {
        def.fields.push_back(core::fieldOf(rows, column));
        select += (select.empty() ? "" : ", ") + core::fieldOf(rows, column).column();
    }
    const std::string ordinal(frame::kOrdinalColumn);
    // The ordinal column comes last as a tie-breaker: ordering by "sales_id" alone would leave the
    // rows of one associate in no fixed order.
    const std::string sql = "SELECT " + select + " FROM " + core::sqlSource(rows) + " ORDER BY " +
                            (orderBy.empty() ? ordinal : orderBy + ", " + ordinal);
    (void)session.closeArea(frame::kFrameExportRows);
    platform::Table& copy = session.addArea(platform::WorkTable::fromQuery(
        session.store().work(), std::make_shared<const platform::TableSchema>(std::move(def)), sql,
        {}, std::string(frame::kFrameExportRows)));
    copy.goTop();
    return copy;
}

// The clause goes at the end of the FROM text, so any join or condition added afterwards, or a
// second call, would give invalid SQL.
void orderPass(frame::Selection& selection, const std::string& order) {
    selection.order = order;
    selection.from += " ORDER BY " + order;
}

void selectLayoutColumns(frame::Selection& selection, const platform::TableSchema& layout,
                         const std::function<std::string(const platform::FieldDef&)>& expression) {
    for (const platform::FieldDef& field : layout.fields()) {
        const std::string sql = expression(field);
        if (sql.empty()) {
            continue;
        }
        selection.columns.push_back(field.name);
        selection.select += (selection.select.empty() ? "" : ", ") + sql;
    }
}

// For a key stored at _recno 5 and 9, the row at 9 finds the earlier 5 and is rejected, while 5
// finds none and stays. It is an inner join, so rows without a match drop out. The alias followed
// by "2" must not be used elsewhere in the query.
std::string firstRowJoin(const std::string& table, const std::string& alias,
                         const std::string& key, const std::string& on) {
    return " JOIN " + table + " " + alias + " ON " + alias + "." + key + " = " + on +
           " AND NOT EXISTS (SELECT 1 FROM " + table + " " + alias + "2 WHERE " + alias + "2." +
           key + " = " + alias + "." + key + " AND " + alias + "2._recno < " + alias + "._recno)";
}

bool writeWholeTable(core::Session& session, platform::Table& table, const std::string& file) {
    const platform::SpreadsheetResult written = platform::writeSpreadsheet(
        table, file, platform::spreadsheetFormatFor(file));
    if (!written.ok) {
        session.ui().message(written.error);
    }
    return written.ok;
}

// --- the layouts ---------------------------------------------------------------------------

namespace {

// A missing value gives empty text, which is how criteriaLine leaves out the sales ID.
std::string valueText(const platform::ReportValues& values, const char* name) {
    const auto found = values.find(name);
    if (found == values.end()) {
        return {};
    }
    return found->second.isDate() ? found->second.date().toMdy()
                                  : platform::rtrim(platform::textOf(found->second));
}

// A value that is missing or not logical counts as false.
bool valueFlag(const platform::ReportValues& values, const char* name) {
    const auto found = values.find(name);
    return found != values.end() && found->second.isLogical() && found->second.logical();
}

}  // namespace

platform::TextLine criteriaLine(std::string keyCaption) {
    // The caption is moved into the lambda because the lambda outlives this call.
    return platform::TextLine{
        .compute = [keyCaption = std::move(keyCaption)](const platform::ReportValues& values) {
            const std::string id = valueText(values, "sales_id");
            return "From " + valueText(values, "begdate") + " To " + valueText(values, "enddate") +
                   (keyCaption.empty() ? "" : "   " + keyCaption + valueText(values, "advert")) +
                   (id.empty() ? "" : "   Sales ID: " + id) +
                   (valueFlag(values, "processedonly") ? "   Processed orders only" : "") +
                   (valueFlag(values, "includecancel") ? "   Cancelled orders included" : "");
        }};
}

platform::ReportColumn amountColumn(const char* caption, const char* field, double width,
                                    int decimals) {
    platform::ReportColumn made = platform::fieldColumn(caption, field, width);
    made.format.decimals = decimals;
    made.format.thousands = true;
    return made;
}

}  // namespace quorvane::reports::sales
