/*
 * Gathers the form's choices and a process row into one set of run values, selects the orders,
 * posts them in report mode and lays the resulting summary out as a previewable report. The build
 * step leaves its selection, run values and result in members, and the follow-up step reads them
 * for the workbook and the settlement export, so the two must run in that order. A posted flag
 * links them: it is cleared before the selection is tested and set after posting, which keeps an
 * empty run from offering a workbook.
 */
#include "exports/accounting/gl_report.h"

#include <filesystem>
#include <memory>

#include "config/settings.h"
#include "core/report_services.h"
#include "core/table_open.h"
#include "platform/report/report_service.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "platform/store/value.h"
#include "platform/store/work_table.h"
#include "platform/ui/ui.h"

namespace quorvane::exports {

using platform::Record;
using platform::Value;

GlReport::GlReport(core::Session& session)
    : ReportScreen(session, core::ReportRange::Today, reports::frame::kAllFromEmpty, false) {}

bool GlReport::showsTitleBar() {
    return !config::rowLogical(session(), "cfg", "notitles");
}

// The list is built on the first call and shared by later ones, so the returned reference stays
// valid after the screen closes. The form's starting basis, "Date shipped", is its second entry.
const std::vector<std::string>& GlReport::dateBases() {
    static const std::vector<std::string> bases = {"Date Ordered", "Date shipped",
                                                   "Date sent to POS/Accounting",
                                                   "Date payment settled"};
    return bases;
}

GlRun GlReport::runValues() {
    core::Session& s = session();
    GlRun run;
    // The workbook folder and the settled-only rule: the general-ledger process, else the
    // first process.
    std::unique_ptr<platform::Table> programs =
        core::openDataSetApart(s, "export_orders_programs", "_glrep");
    std::optional<Record> chosen;
    if (programs) {
        for (const Record& r : programs->readAll()) {
            const bool gl =
                platform::upper(platform::alltrim(platform::textOf(r.get("program")))) ==
                "GREATPLAINS_POST_GL";
            // The first row is taken provisionally and a general-ledger row replaces it. With rows
            // A, B, GREATPLAINS_POST_GL, the choice is A, stays A, then becomes the third, where
            // the loop stops.
            if (!chosen || gl)
                chosen = r;
            if (gl)
                break;
        }
    }
    // With no process row at all, the process name and folder stay empty and the settled rule
    // keeps its default; the values from the form are still filled in below.
    if (chosen) {
        run.process = platform::alltrim(platform::textOf(chosen->get("process")));
        run.exportdir = platform::alltrim(platform::textOf(chosen->get("exportdir")));
        run.settledOnly = platform::logicalOf(chosen->get("settled"));
    }
    run.mode = "REPORT";
    run.begdate = begdate();
    run.enddate = enddate();
    run.dateBasis = m_usedates;
    run.includeNoValue = includeNoValue;
    run.includeInventoryAdjustments = includeInventoryAdjustments;
    // Checked but without effect while the adjustments are not included.
    run.exportInvAdjDetails = includeInventoryAdjustments && exportInvAdjDetails;
    run.workbookDay = s.clock().today();
    run.clientCode = s.startup.versioncode;
    return run;
}

std::optional<reports::frame::ReportRun> GlReport::buildReport(Output) {
    core::Session& s = session();
    const GlRun run = runValues();
    m_selection = selectGlOrders(s, run);
    // Results of an earlier run are dropped before the empty test, so that afterReport cannot
    // offer a workbook made from them.
    m_result = GlResult();
    m_posted = false;
    if (m_selection.empty()) {
        // There is no report to hand back here, yet the differences and settlement questions still
        // come up through the direct call below. m_posted is false, so the workbook question is
        // passed over.
        s.ui().message(platform::MessageKind::Message, "No orders available for export found.");
        afterReport();
        return std::nullopt;
    }
    m_result = postGreatPlainsGl(s, run, m_selection, 0, false);
    // Kept so that the workbook is written with the values that were posted, even if the form's
    // fields change in between.
    m_run = run;
    m_posted = true;
    (void)s.closeArea("great_plains_gl");
    // The alias was closed just above, so a second run puts its new summary in place of the
    // earlier one.
    platform::Table& table = s.addArea(glSummaryTable(s, m_result.summary));
    table.setFilter(glReportRows(includeNoValue));
    table.goTop();
    reports::frame::ReportRun out;
    out.rowsAlias = "great_plains_gl";
    out.layout = "Great_Plains_GL";
    out.summaryOnly = true;
    // Print shows the same preview as Preview, printed from there through the printer prompt.
    out.replacesPrinting = [this](Output, platform::Table& rows) {
        platform::ReportRequest request;
        request.layout = "Great_Plains_GL";
        request.values = {{"begdate", Value(begdate())}, {"enddate", Value(enddate())}};
        request.summaryOnly = true;
        request.output = platform::ReportRequest::Output::PreviewPrintDialog;
        (void)core::reportOverRows(session(), std::move(request), rows,
                                   glReportRows(includeNoValue));
        return true;
    };
    return out;
}

void GlReport::afterReport() {
    core::Session& s = session();
    platform::Ui& ui = s.ui();
    // The three questions are independent: declining one, or getting no file from it, still leads
    // on to the next.
    if (m_posted && ui.yesno("Export to an Excel file?", true)) {
        const std::filesystem::path file = writeGlWorkbook(s, m_run, m_result.summary, 0);
        if (!file.empty()) {
            ui.message(platform::MessageKind::Message,
                       "Selected orders exported to posted to file:\n\n" + file.string());
        }
    }
    if (runDifferences && ui.yesno(" Run 'differences' report?")) {
        m_differences = gl_details_find_differences(s);
    }
    if (runSettlementShip && ui.yesno(" Run the settlement / ship date differences export?")) {
        const std::optional<std::string> file = ui.saveFile(
            "Export to:",
            reports::frame::exportFileName("G-L Settlement-Sales Date Differences.XLS"), {});
        // A cancelled file dialog or an empty name skips the export without a message.
        if (file && !file->empty()) {
            const int64_t rows =
                glSettlementShipDifferences(s, m_selection, begdate(), enddate(), *file);
            // A negative count gives no message, while zero is reported as "0 records copied."
            if (rows >= 0) {
                ui.message(platform::MessageKind::Message,
                           std::to_string(rows) + " records copied.");
            }
        }
    }
}

}  // namespace quorvane::exports
