/*
 * Builds work tables through SQL and opens them in named work areas, and runs a report as a
 * preview and then, if the user agrees, to the printer. Both fill helpers close the area of the
 * given name before putting the new table there, and leave it at its top. buildSaleassc goes
 * through fillLayoutTable and reads the rows back, so its caller has both a list and an open table
 * of the same associates.
 */
#include "reports/sales/associates.h"

#include <memory>
#include <utility>

#include "core/session.h"
#include "core/table_open.h"
#include "core/work_selections.h"
#include "platform/store/database.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "platform/store/work_table.h"
#include "platform/ui/ui.h"

namespace quorvane::reports::sales {

using platform::Value;

// The physical name is used because it need not equal the alias. The table has to belong to the
// work database, which supplies the qualifier.
std::string workSql(core::Session& session, const platform::Table& table) {
    return session.store().work().qualified(table.physicalName());
}

// The values of select are matched to columns by position, so both must keep the same order. The
// earlier area of this name is closed before the statement runs, so select must not depend on it.
platform::Table& fillLayoutTable(core::Session& session, std::string_view name,
                                 const std::vector<std::string>& columns, const std::string& select,
                                 const std::vector<Value>& params, std::string_view order) {
    platform::Database& work = session.store().work();
    std::shared_ptr<const platform::TableSchema> layout = session.store().registry().layout(name);
    (void)session.closeArea(name);
    platform::Table& rows =
        session.addArea(platform::WorkTable::create(work, layout, std::string(name)));
    std::string list;
    for (const std::string& column : columns) {
        // A name that is not a field of the layout still goes into the list, as a plain
        // identifier, and is not dropped.
        const platform::FieldDef* field = layout->field(column);
        list += (list.empty() ? "" : ", ") +
                (field != nullptr ? field->column() : platform::sqlIdentifier(column));
    }
    auto st = work.connection().prepare("INSERT INTO " + work.qualified(rows.physicalName()) +
                                        " (" + list + ") " + select);
    st->bindAll(params);
    st->step();
    bool hidden = false;
    for (const platform::CompiledTag& tag : layout->tags()) {
        hidden = hidden || tag.hiddenColumn;
    }
    // The INSERT names only the listed columns, so hidden key columns are computed afterwards, and
    // before setOrder picks a tag that may rely on them.
    if (hidden) {
        work.reindex(*layout);
    }
    (void)rows.setOrder(order);
    rows.goTop();
    return rows;
}

platform::Table& fillFieldsTable(core::Session& session, std::string_view alias,
                                 std::vector<platform::FieldDef> fields, const std::string& select,
                                 const std::vector<Value>& params) {
    platform::TableDef def{.name = std::string(alias), .database = platform::DatabaseKind::Work};
    def.fields = std::move(fields);
    (void)session.closeArea(alias);
    platform::Table& rows = session.addArea(platform::WorkTable::fromQuery(
        session.store().work(), std::make_shared<const platform::TableSchema>(std::move(def)),
        select, params, std::string(alias)));
    rows.goTop();
    return rows;
}

std::vector<Associate> buildSaleassc(core::Session& session) {
    platform::Table* logins = session.area("logins");
    if (logins == nullptr) {
        logins = core::openedTable(session, "logins", session.dataSet.originaldir);
    }
    std::vector<Associate> out;
    // Without logins the list is empty and saleassc is not rebuilt, so an earlier one stays as it
    // was.
    if (logins == nullptr) {
        return out;
    }
    platform::Table& rows =
        fillLayoutTable(session, kSaleasscRows, {"sales_id", "salesname", "usename"},
                        "SELECT l.sales_id, l.salesname, ? FROM " + core::sqlSource(*logins) +
                            " l ORDER BY l.sales_id",
                        {Value(std::string("No"))}, "sales_id");
    for (rows.goTop(); !rows.eof(); rows.skip()) {
        // The list carries "No " in three characters, as wide as "Yes", while the table was filled
        // from "No". The entries are copies, so changing one does not change its row.
        out.push_back(Associate{platform::rtrim(platform::textOf(rows.get("sales_id"))),
                                platform::rtrim(platform::textOf(rows.get("salesname"))), "No "});
    }
    rows.goTop();
    return out;
}

// The request is taken by value, so switching its output leaves the caller's unchanged. Without a
// report service the question is not asked either. The preview's result is ignored, so the
// question follows even a preview that failed.
void previewThenAskToPrint(core::Session& session, platform::ReportRequest request,
                           const std::string& question) {
    platform::ReportService* reports = session.context().reports();
    if (reports == nullptr) {
        return;
    }
    request.output = platform::ReportRequest::Output::PreviewPrintDialog;
    if (request.rows != nullptr) {
        request.rows->goTop();
    }
    (void)reports->run(request);
    if (!session.ui().yesno(question, true)) {
        return;
    }
    request.output = platform::ReportRequest::Output::PrintDialog;
    if (request.rows != nullptr) {
        // The preview may have moved the position, so the rows are rewound before the second run.
        request.rows->goTop();
    }
    (void)reports->run(request);
}

}  // namespace quorvane::reports::sales
