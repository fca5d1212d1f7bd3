/*
 * Measures what each mailed source key brought in: sales, number of orders and sales per mailed
 * piece. buildReport first copies the mailed keys into the work table during the live pass, then
 * addFigures runs after that pass and again after each archived year, adding to the same rows. The
 * rows thus act as running totals, and the per-piece figure is worked out anew from them each
 * time. The finished table goes either to the registered layout or, through produceFile, to a
 * spreadsheet.
 */
#include "reports/sales/skeyrep.h"

#include <chrono>
#include <string>
#include <vector>

#include "core/session.h"
#include "core/work_selections.h"
#include "platform/report/report_layout.h"
#include "platform/store/connection.h"
#include "platform/store/dialect.h"
#include "platform/store/schema.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "platform/ui/ui.h"
#include "reports/frame/report_declaration.h"
#include "reports/frame/report_sql.h"
#include "reports/sales/report_outputs.h"

namespace quorvane::reports::sales {

using platform::Value;

namespace {

/// The figures of one order table added into every row of the work table (`t`): the
/// subtotals of each key's counted orders and their number, then the sales per piece again.
/// Live back orders that name their main order are not counted as orders; archived back
/// orders never are.
void addFigures(const frame::PostStep& step, bool processedonly, bool includecancel) {
    const platform::Dialect& dialect = step.dialect;
    frame::SqlConditions counted;
    counted.add("o.advert = t.advert");
    frame::addDateTest(counted, "o.odr_date", step.source.begdate, step.source.enddate);
    counted.add("o.odr_status <> ?", {Value("E")});
    counted.add("o.odr_type <> ?", {Value("E")});
    if (processedonly) {
        counted.add("o.processed = ?", {Value(true)});
    }
    if (!includecancel) {
        counted.add("o.odr_status <> ?", {Value("D")});
    }
    // Sales are summed over all counted orders, but the number uses this narrower filter. A main
    // order of 40.00 and a live back order of 10.00 that names it add 50.00 to subtotal and only 1
    // to numorders.
    frame::SqlConditions orders = counted;
    if (step.source.live()) {
        orders.add("NOT (o.odr_type = ? AND o.backodrnum <> 0)", {Value("B")});
    } else {
        orders.add("o.odr_type <> ?", {Value("B")});
    }
    const std::string sales = "(SELECT " + frame::sumCents(dialect, "o.subtotal") + " FROM " +
                              step.source.orders + " o WHERE " + counted.joined() + ")";
    const std::string number =
        "(SELECT COUNT(*) FROM " + step.source.orders + " o WHERE " + orders.joined() + ")";
    // The sales subquery stands before the count in the UPDATE, so its values go first. The second
    // UPDATE must follow the first because it divides the new running subtotal: 1250.00 over 500
    // pieces gives 2.50, and when an archived year adds 750.00 the result becomes 4.00. Rows with
    // no mailed pieces get 0, which avoids a division by zero.
    std::vector<Value> params = counted.params();
    params.insert(params.end(), orders.params().begin(), orders.params().end());
    (void)step.exec("UPDATE " + step.workTable + " AS t SET subtotal = " +
                        frame::money(dialect, "(" + frame::cents(dialect, "t.subtotal") + " + " +
                                                  sales + ")") +
                        ", numorders = t.numorders + " + number,
                    params);
    (void)step.exec("UPDATE " + step.workTable + " AS t SET salesbook = CASE WHEN t.admailqty > 0 THEN " +
                    frame::money(dialect,
                                 frame::roundedQuotient(dialect, frame::cents(dialect, "t.subtotal"),
                                                        "t.admailqty")) +
                    " ELSE 0 END");
}

}  // namespace

SkeyrepScreen::SkeyrepScreen(core::Session& session) : KeyedReportScreen(session, false) {}

std::optional<frame::ReportRun> SkeyrepScreen::buildReport(Output) {
    core::Session& s = session();
    platform::WaitNotice preparing(s.ui(), std::string(kSkeyrepPreparing));
    const std::string keys = keysForRun();
    const platform::TableSchema& layout = *s.store().registry().layout(kSkeyrepRows);
    const platform::TableSchema& adverts = *s.store().registry().layout("adverts");
    platform::Table& advertsTable = core::storedTable(s, "adverts");

    frame::SqlConditions mailed;
    mailed.add("a.admailqty > 0");
    frame::addSourceKeyTest(mailed, "a.advert", allskeys(), keys);
    const std::string mailedFrom = "FROM " + core::sqlSource(advertsTable) + " a" + mailed.where();
    // Only chosen keys need this check. Over all keys the blank-key row is inserted in any case,
    // so the table cannot end up empty. One matching row is enough to go on; with none, the user
    // is told and no run is returned.
    if (!allskeys()) {
        std::unique_ptr<platform::Statement> any =
            s.store().work().connection().prepare("SELECT 1 " + mailedFrom);
        any->bindAll(mailed.params());
        if (!any->step()) {
            preparing.clear();
            s.ui().message(std::string(frame::kNoMatchingData));
            return std::nullopt;
        }
    }

    const bool processed = processedonly();
    const bool cancelled = includecancel();
    const bool blankKeyRow = allskeys();
    frame::ReportDeclaration declaration;
    declaration.workTable = std::string(kSkeyrepRows);
    declaration.order = "salesbook";
    declaration.select = [&](const frame::SelectionSource& source) {
        frame::Selection selection;
        selectLayoutColumns(selection, adverts, [](const platform::FieldDef& field) {
            return "a." + field.column();
        });
        // The archived years add into the rows of the live pass.
        selection.from = source.live() ? mailedFrom : "FROM " + core::sqlSource(advertsTable) +
                                                          " a WHERE 1 = 0";
        // An archived pass has the same columns but selects no rows, since a second copy of each
        // key would split its totals. Its text has no placeholders, so the parameter list must be
        // empty as well.
        selection.params = source.live() ? mailed.params() : std::vector<Value>{};
        orderPass(selection, "a.advert");
        return selection;
    };
    declaration.afterLive = [&](const frame::PostStep& step) {
        if (blankKeyRow) {
            // The orders that carry no source key, as a key mailed once.
            std::vector<Value> params;
            std::string columns;
            std::string values;
            // Names and values grow in step, one pair per layout field, with params collecting
            // whatever blankColumnSql binds. An admailqty of 1 makes the per-piece figure equal
            // the sales: 300.00 of orders without a key shows 300.00, where a quantity of 0 would
            // show 0.
            for (const platform::FieldDef& field : layout.fields()) {
                columns += (columns.empty() ? "" : ", ") + field.column();
                values += (values.empty() ? "" : ", ") +
                          (field.name == "admailqty" ? std::string("1")
                                                     : core::blankColumnSql(field, params));
            }
            (void)step.exec("INSERT INTO " + step.workTable + " (" + columns + ") VALUES (" +
                                values + ")",
                            params);
        }
        // This comes after the insert so that the blank-key row also receives its live figures;
        // addFigures only updates rows that already exist.
        addFigures(step, processed, cancelled);
    };
    declaration.afterYear = [&](const frame::PostStep& step) {
        addFigures(step, processed, cancelled);
    };
    platform::Table& rows = fillWorkTable(declaration);
    preparing.clear();

    frame::ReportRun run;
    run.rowsAlias = rows.alias();
    run.layout = std::string(kSkeyrepLayout);
    run.noRowsText = std::string(frame::kNoMatchingData);
    run.values["processedonly"] = Value(processed);
    run.values["includecancel"] = Value(cancelled);
    run.values["advert"] = Value(advert());
    return run;
}

void SkeyrepScreen::produceFile(const frame::ReportRun&, platform::Table& rows) {
    core::Session& s = session();
    const std::optional<std::string> file =
        s.ui().saveFile(std::string(kSkeyrepExportPrompt), frame::exportFileName("Source Key.XLS"),
                        {{"XLS", "*.xlsx"}});
    if (!file || platform::alltrim(*file).empty()) {
        return;
    }
    std::vector<std::string> columns;
    // The columns are read from the table's layout, so a field added to tmpadv reaches the
    // spreadsheet without a change here.
    for (const platform::FieldDef& field : s.store().registry().layout(kSkeyrepRows)->fields()) {
        columns.push_back(field.name);
    }
    platform::Table& copy = copyColumns(s, rows, columns, "salesbook DESC");
    // The result is kept so that the copy can be closed whether or not the writing succeeded; the
    // notice appears only on success.
    const bool written = writeWholeTable(s, copy, *file);
    (void)s.closeArea(copy.alias());
    if (written) {
        s.ui().timedNotice(std::string(kSkeyrepExported) + *file, std::chrono::seconds(2));
    }
}

void skeyrep(core::Session& session) {
    SkeyrepScreen screen(session);
    session.screens().show(screen);
}

// --- the layout ----------------------------------------------------------------------------

void registerSkeyrepLayouts(platform::ReportCatalog& catalog) {
    platform::ReportLayout layout;
    layout.name = std::string(kSkeyrepLayout);
    layout.title = {platform::TextLine{.text = std::string(kSkeyrepTitle)},
                    criteriaLine("Source Keys: ")};
    layout.columns = {platform::fieldColumn("Source Key", "advert", 65),
                      platform::fieldColumn("Description", "addesc", 170),
                      platform::fieldColumn("Mail Date", "admaildate", 60),
                      amountColumn("Mailed", "admailqty", 60, 0),
                      amountColumn("Sales", "subtotal", 80),
                      amountColumn("Orders", "numorders", 55, 0),
                      amountColumn("Sales/Piece", "salesbook", 70)};
    // The per-piece column has no total because rates do not add up: 2.50 on one key and 4.00 on
    // another say nothing of 6.50 overall.
    layout.totals = {{"admailqty"}, {"subtotal"}, {"numorders"}};
    catalog.add(std::move(layout));
}

}  // namespace quorvane::reports::sales
