/*
 * Supplies what the three tax reports share: their registration as modules and layouts, the
 * formatting of banner values and of money and customer columns, and the export of chosen columns
 * to a spreadsheet. An export takes two steps: `columnCopy` builds a work table in the session
 * area `kFrameExportRows`, then `writeColumns` writes it out and closes that area again. The area
 * is found by name, so a new copy replaces whatever is open there.
 */
#include "reports/sales/tax_reports.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <utility>

#include "core/modules.h"
#include "core/report_services.h"
#include "core/session.h"
#include "core/work_selections.h"
#include "platform/report/spreadsheet.h"
#include "platform/store/database.h"
#include "platform/store/schema.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "platform/store/work_table.h"
#include "platform/ui/ui.h"
#include "reports/frame/report_declaration.h"
#include "reports/frame/report_frame.h"
#include "reports/sales/itsoldrp.h"
#include "reports/sales/saltaxrp.h"
#include "reports/sales/taxcstrp.h"

namespace quorvane::reports::sales {

void registerTaxReportModules(core::Modules& modules) {
    using Launcher = void (*)(core::Session&);
    for (const auto& [name, launcher] : std::vector<std::pair<std::string_view, Launcher>>{
             {Itsoldrp::kFormName, &itsoldrp},
             {Saltaxrp::kFormName, &saltaxrp},
             {Taxcstrp::kFormName, &taxcstrp}}) {
        // The launcher is captured by value because the list it comes from is a temporary that
        // ends with the loop, while the registered module is called later. Arguments given to the
        // module are ignored.
        modules.add(std::string(name),
                    [launcher](core::Session& session, const std::vector<platform::Value>&) {
                        launcher(session);
                    });
    }
}

void registerTaxReportLayouts(platform::ReportCatalog& catalog) {
    registerItsoldrpLayouts(catalog);
    registerSaltaxrpLayouts(catalog);
    registerTaxcstrpLayouts(catalog);
}

std::string bannerValue(const platform::ReportValues& values, const char* name) {
    const auto found = values.find(name);
    if (found == values.end()) {
        return {};
    }
    return found->second.isDate() ? found->second.date().toMdy()
                                  : platform::rtrim(platform::textOf(found->second));
}

platform::ReportColumn moneyColumn(const char* caption, const char* field, double width) {
    platform::ReportColumn column = platform::fieldColumn(caption, field, width);
    column.format.decimals = 2;
    column.format.thousands = true;
    return column;
}

platform::ReportColumn customerNameColumn(double width) {
    // Names stored as "Smith  " and "Ann " print as "Smith, Ann"; the comma and blank stay even
    // when both parts are empty.
    return platform::ReportColumn{
        .name = "customer",
        .caption = "Customer",
        .expression = [](const platform::Record& row, const platform::ReportValues&) {
            return platform::Value(platform::rtrim(platform::textOf(row.get("lastname"))) + ", " +
                                   platform::rtrim(platform::textOf(row.get("firstname"))));
        },
        .width = width};
}

// `width` counts bytes, and a shorter entry is kept whole: "texas" with width 2 gives "TE", "a"
// gives "A". The lambda takes `unsigned char` because `std::toupper` is undefined for negative
// values.
std::string upperField(std::string_view typed, size_t width) {
    std::string out(typed.substr(0, std::min(width, typed.size())));
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return out;
}

// `columns` must name at least one field, or the select list is empty, and `rows` must not be the
// table open in the export area, since that is closed first. The session holds the copy, so the
// returned reference lasts only until the area is closed.
platform::Table& columnCopy(core::Session& session, platform::Table& rows,
                            const std::vector<std::string>& columns) {
    platform::Database& work = session.store().work();
    (void)session.closeArea(frame::kFrameExportRows);
    platform::TableDef def{.name = std::string(frame::kFrameExportRows),
                           .database = platform::DatabaseKind::Work};
    std::string select;
    // The definition and the select list grow together, so each field of the copy describes the
    // query column at the same position.
    for (const std::string& column : columns) {
        const platform::FieldDef& field = core::fieldOf(rows, column);
        def.fields.push_back(field);
        select += (select.empty() ? "" : ", ") + field.column();
    }
    const bool ordered = rows.schema().field(frame::kOrdinalColumn) != nullptr;
    platform::Table& copy = session.addArea(platform::WorkTable::fromQuery(
        work, std::make_shared<const platform::TableSchema>(std::move(def)),
        "SELECT " + select + " FROM " + work.qualified(rows.physicalName()) +
            (ordered ? " ORDER BY " + std::string(frame::kOrdinalColumn) : std::string()),
        {}, std::string(frame::kFrameExportRows)));
    copy.goTop();
    return copy;
}

bool writeColumns(core::Session& session, platform::Table& rows,
                  const std::vector<std::string>& columns, const std::string& file) {
    platform::Table& copy = columnCopy(session, rows, columns);
    platform::WaitNotice wait(session.ui(), std::string(core::kCopy2XlsWaitText));
    const platform::SpreadsheetResult written =
        platform::writeXlsx(copy, core::spreadsheetPath(session, platform::alltrim(file)));
    // The notice and the export area are cleared before the result is tested, so a failed write
    // leaves neither behind.
    wait.clear();
    (void)session.closeArea(frame::kFrameExportRows);
    if (!written.ok) {
        session.ui().message("Unable to write the file " + platform::alltrim(file) + " (" +
                             written.error + "). No data copied!");
    }
    return written.ok;
}

}  // namespace quorvane::reports::sales
