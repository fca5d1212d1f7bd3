/*
 * Turns the screen's choices into a report of orders by method of payment, in a layout that
 * depends on the client, the date basis and the accounting format. buildReport fills the work
 * table from a select and a correction, then describes the run: layout, export copy, graph and a
 * client hook that can stand in for the printing. The accounting format flag steers both the
 * payment criteria and the layout name, so a change to its rules affects the rows as well as their
 * presentation.
 */
#include "reports/sales/dailyrep.h"

#include <utility>
#include <vector>

#include "core/custom_code.h"
#include "core/modules.h"
#include "core/session.h"
#include "core/work_selections.h"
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

// These two client codes have layouts of their own, which layoutName tests before anything else.
constexpr int kClientFennick = 33;
constexpr int kClientWdx = 65;

/// The report's final order: method of payment, then card type.
constexpr std::string_view kFinalOrder = "paymop, paycctype";

}  // namespace

Dailyrep::Dailyrep(core::Session& session) : MopReportScreen(session) {}

// Turning the format on has no effect unless it is enabled at that moment; turning it off always
// works.
void Dailyrep::setAccountingformat(bool on) {
    m_accountingFormat = on && accountingformatEnabled();
}

// The accounting format is dropped on the ordered basis. Going back to another basis does not
// restore it; it has to be set again.
void Dailyrep::setUsedates(MopBasis basis) {
    MopReportScreen::setUsedates(basis);
    if (basis == MopBasis::Ordered) {
        m_accountingFormat = false;
    }
}

// The first match wins: client 33 gets its own layout even with the accounting format on. For a
// client without one, the flag together with Settled gives the expanded layout, and Settled
// without the flag gives the standard one.
std::string Dailyrep::layoutName() {
    const int client = clientCode();
    if (client == kClientFennick) {
        return std::string(kDailyrepFennickLayout);
    }
    if (client == kClientWdx) {
        return std::string(kDailyrepWdxLayout);
    }
    const MopBasis basis = usedates();
    if (m_accountingFormat && (basis == MopBasis::Authorized || basis == MopBasis::Settled ||
                               basis == MopBasis::ShipDate)) {
        return std::string(kDailyrepExpandedLayout);
    }
    return std::string(kDailyrepLayout);
}

std::optional<frame::ReportRun> Dailyrep::buildReport(Output output) {
    (void)output;
    core::Session& s = session();
    makeBanner();
    MopCriteria wanted = criteria(false, mopPaymentForm(usedates(), m_accountingFormat));
    // Set before the select lambda copies the criteria; a later change would not reach the query.
    wanted.excludeZeroValues = m_excludeZeroValues;
    const std::shared_ptr<const platform::TableSchema> work =
        s.store().registry().layout(kMopRows);

    frame::ReportDeclaration declaration;
    declaration.workTable = std::string(kMopRows);
    const platform::Dialect* dialect = &s.store().work().connection().dialect();
    // The criteria are copied and the schema is shared, but the dialect is a plain pointer taken
    // from the work connection, which has to outlive the lambda.
    declaration.select = [wanted, work, dialect](const frame::SelectionSource& source) {
        return mopSelection(*work, source, wanted, *dialect);
    };
    // The correction works on rows already in the work table, so it is a step of its own after the
    // selects.
    declaration.afterAll = [](const frame::PostStep& step) {
        (void)step.exec(mopCorrectionSql(step.dialect, step.workTable, step.storedOrdinal("w")));
    };
    declaration.archive = mopArchiveVisit(usedates(), clientCode());
    declaration.withPayments = true;
    declaration.finalOrder = std::string(kFinalOrder);
    // The wide rows are written once, with their final ordinals, instead of renumbered.
    declaration.numberOnInsert = true;
    // The rows are read in their final order and by SQL only: no tag on an expression.
    declaration.keyedTags = std::vector<std::string>{};
    platform::Table& rows = fillWorkTable(declaration);
    countFigures(rows);

    frame::ReportRun run;
    run.rowsAlias = std::string(kMopRows);
    run.layout = layoutName();
    run.values = layoutValues();
    // Here 2 means summary, the reverse of the Zero Value Reasons screen, where 2 shows the
    // details.
    run.summaryOnly = detsumm() == 2;
    run.noRowsText = std::string(frame::kNoMatchingData);
    run.exportFile = std::string(kMopExportFile);
    // The kind of copy is fixed now, to suit the rows just built. The lambdas hold this, so the
    // run must not be used after the screen is gone.
    if (detsumm() == 2) {
        run.exportRows = [this](core::Session& session) -> platform::Table& {
            return summaryCopy(session);
        };
    } else {
        run.exportRows = [this](core::Session& session) -> platform::Table& {
            return detailCopy(session,
                              {"mopname", "ordernum", "odr_type", "lastname", "firstname",
                               "company", "subtotal", "shipping", "tax", "odr_total",
                               "collected"},
                              std::string(frame::kOrdinalColumn));
        };
    }
    run.graph = mopGraph();
    // Any output other than Print reaches the hook as PREVIEW. Unlike the export choice, detsumm
    // is read when the hook is called.
    run.replacesPrinting = [this](Output printed, platform::Table&) {
        return core::Check_For_Custom_Code(
            session(), kDailyrepHook, clientCode(),
            {Value(printed == Output::Print ? "PRINT" : "PREVIEW"), Value(int64_t{detsumm()})});
    };
    return run;
}

void dailyrep(core::Session& session) {
    Dailyrep screen(session);
    session.screens().show(screen);
}

// The module ignores any arguments it is opened with.
void registerDailyrepModules(core::Modules& modules) {
    modules.add(Dailyrep::kFormName,
                [](core::Session& session, const std::vector<Value>&) { dailyrep(session); });
}

}  // namespace quorvane::reports::sales
