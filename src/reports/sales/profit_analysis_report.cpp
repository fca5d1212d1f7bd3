/*
 * Builds a sales report from the order lines that a date basis and the screen's criteria pick out,
 * and describes how it is shown, charted and copied to a spreadsheet. buildReport hands a
 * declaration to fillWorkTable, counts figures over the filled table, and returns a ReportRun
 * naming that table, its layout, values and graph. The spreadsheet copies are made through
 * callbacks that hold the screen's address, so the screen must outlive the run.
 */
#include "reports/sales/profit_analysis_report.h"

#include <memory>
#include <utility>
#include <vector>

#include "core/modules.h"
#include "core/session.h"
#include "platform/store/connection.h"
#include "platform/store/database.h"
#include "platform/store/dialect.h"
#include "platform/store/schema.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "platform/store/value.h"
#include "platform/ui/screens.h"
#include "reports/frame/report_declaration.h"
#include "reports/sales/mop_layouts.h"

namespace quorvane::reports::sales {

using platform::Value;

namespace {

/// The report's final order: customer number, then order number.
constexpr std::string_view kFinalOrder = "custnum, ordernum";

}  // namespace

ProfitAnalysisReport::ProfitAnalysisReport(core::Session& session) : MopReportScreen(session) {}

std::optional<frame::ReportRun> ProfitAnalysisReport::buildReport(Output output) {
    (void)output;
    core::Session& s = session();
    makeBanner();
    const MopBasis basis = usedates();
    // The second argument is true for the authorised and settled dates and false for every other
    // basis.
    const MopCriteria wanted =
        criteria(true, basis == MopBasis::Authorized || basis == MopBasis::Settled);
    const std::shared_ptr<const platform::TableSchema> work =
        s.store().registry().layout(kMopRows);
    const platform::Dialect* dialect = &s.store().work().connection().dialect();

    frame::ReportDeclaration declaration;
    declaration.workTable = std::string(kMopRows);
    // The lambda copies the criteria, the schema's shared pointer and the dialect's address, so it
    // needs none of this function's locals. The dialect is not owned here: its connection has to
    // last for as long as selections are built.
    declaration.select = [wanted, work, dialect](const frame::SelectionSource& source) {
        return mopSelection(*work, source, wanted, *dialect);
    };
    declaration.archive = mopArchiveVisit(basis, clientCode());
    declaration.withItems = true;
    declaration.withPayments = true;
    declaration.finalOrder = std::string(kFinalOrder);
    // The rows are read in their final order and by SQL only: no tag on an expression.
    declaration.keyedTags = std::vector<std::string>{};
    platform::Table& rows = fillWorkTable(declaration);
    countFigures(rows);

    frame::ReportRun run;
    run.rowsAlias = std::string(kMopRows);
    run.layout = std::string(kProfitAnalysisLayout);
    run.values = layoutValues();
    run.summaryOnly = detsumm() == 2;
    run.noRowsText = std::string(frame::kNoMatchingData);
    run.exportFile = std::string(kMopExportFile);
    // This is the same test that sets summaryOnly, so the copy and the report switch together: 2
    // gives summaryCopy, any other value the detail columns with the ordinal column passed as
    // their order.
    if (detsumm() == 2) {
        run.exportRows = [this](core::Session& session) -> platform::Table& {
            return summaryCopy(session);
        };
    } else {
        run.exportRows = [this](core::Session& session) -> platform::Table& {
            return detailCopy(session,
                              {"mopname", "ordernum", "odr_type", "lastname", "firstname",
                               "subtotal", "shipping", "tax", "odr_total", "collected"},
                              std::string(frame::kOrdinalColumn));
        };
    }
    run.graph = mopGraph();
    return run;
}

void profit_analysis_report(core::Session& session) {
    // The screen lives in this stack frame, so it is gone as soon as show returns.
    ProfitAnalysisReport screen(session);
    session.screens().show(screen);
}

void registerProfitAnalysisModules(core::Modules& modules) {
    modules.add(ProfitAnalysisReport::kFormName, [](core::Session& session,
                                                    const std::vector<Value>&) {
        profit_analysis_report(session);
    });
}

}  // namespace quorvane::reports::sales
