/*
 * Runs a general-ledger posting from the batch screen's values: it takes the run lock, finishes
 * earlier batches, selects orders, lets the user pick among them and posts the choice. glRunOf
 * turns the process row and the clock into the GlRun that the selection, recovery and posting
 * share. The candidates and the pick list's rows are parallel vectors, and the screen's callback
 * copies the choices back by index before posting.
 */
#include "exports/accounting/gl_program.h"

#include <vector>

#include "exports/accounting/export_run_lock.h"
#include "core/table_open.h"
#include "platform/store/value.h"
#include "platform/ui/ui.h"

namespace quorvane::exports {

namespace {
std::string text(const platform::Record& r, std::string_view field) {
    return platform::alltrim(platform::textOf(r.get(field)));
}
}  // namespace

GlRun glRunOf(core::Session& session, const ExportRunValues& run, std::string_view mode,
              int64_t batch) {
    GlRun g;
    g.process = text(run.process, "process");
    const std::string code = text(run.process, "prgcode");
    // An empty code falls back to the default, which also serves as the key when a REDO looks up
    // its batch.
    g.prgcode = code.empty() ? "GPLAINS" : code;
    g.exportdir = text(run.process, "exportdir");
    g.settledOnly = platform::logicalOf(run.process.get("settled"));
    g.mode = std::string(mode);
    g.batch = batch;
    g.begdate = run.ldBegdate;
    g.enddate = session.clock().today();
    g.clientCode = session.startup.versioncode;
    g.workbookDay = session.clock().today();
    if (g.mode == "REDO") {
        // A repeat writes the workbook as the batch's own run did.
        if (auto batches = core::openDataSetApart(session, "export_orders_batches", "_glredo")) {
            for (const platform::Record& b : batches->readAll()) {
                const platform::Value& expdate = b.get("expdate");
                if (platform::integerOf(b.get("batchnum")) == batch && expdate.isDateTime() &&
                    platform::upper(text(b, "prgcode")) == platform::upper(g.prgcode)) {
                    g.workbookDay = expdate.dateTime().date();
                }
            }
        }
    }
    return g;
}

void greatplains_post_gl(core::Session& session, ExportRunValues& run, std::string_view mode,
                         int64_t batch) {
    // The lock object lives until the function returns, so recovery, selection and the pick screen
    // all run under it.
    ExportRunLock lock(session, "export_orders_programs", run.process.recno());
    if (!lock.held()) {
        session.ui().message(platform::MessageKind::Message,
                             "Another workstation is exporting for " +
                                 text(run.process, "process") +
                                 " now. Please try again when it has finished.");
        return;
    }
    // The run's end date is the run date, whatever range the batch screen holds.
    run.ldEnddate = session.clock().today();
    run.redo = mode == "REDO";
    if (run.redo) {
        run.lnExportBatchNumber = batch;
    }
    // Built only once the lock is held, because recovery on the next line needs both.
    GlRun g = glRunOf(session, run, mode, batch);
    (void)recoverGreatPlainsBatches(session, g);
    std::vector<GlCandidate> found = selectGlOrders(session, g);
    if (found.empty()) {
        session.ui().message(platform::MessageKind::Message,
                             "No orders available for export found.");
        return;
    }
    // The shared pick list works on its own candidate rows; the G/L rows follow them.
    std::vector<QbCandidate> rows;
    // Each candidate yields exactly one row in the same position; the callback depends on that, so
    // nothing may be skipped or reordered here.
    rows.reserve(found.size());
    for (const GlCandidate& c : found) {
        QbCandidate q;
        q.order.ordernum = c.order.ordernum;
        q.order.custnum = c.order.custnum;
        q.order.odrType = c.order.odrType;
        q.order.odrDate = c.odrDate;
        q.order.fxshipdate = c.fxshipdate;
        q.order.odrTotal = c.order.odrTotal;
        q.orderlist = c.orderlist;
        rows.push_back(std::move(q));
    }
    // The callback holds found, rows, g and run by reference, so these locals must outlive the
    // screen.
    OrdersToBeExported pick(session, run, rows, "Post G/L ", [&] {
        for (size_t i = 0; i < rows.size(); ++i) {
            found[i].exportFlag = rows[i].exportFlag;
        }
        // A REDO keeps the number of the batch being repeated; other modes take the one held in
        // run when the callback fires.
        const int64_t number = g.mode == "REDO" ? batch : run.lnExportBatchNumber;
        // The summary is previewed first, and the answer to the question then decides about the
        // workbook in place of the true passed here.
        const GlResult r =
            postGreatPlainsGl(session, g, found, number, true, [&](const GlResult& posted) {
                glPreviewSummary(session, posted.summary, g.includeNoValue);
                return session.ui().yesno("Export to an Excel file?", true);
            });
        // Stays silent when nothing was recorded (posted is -1) or no workbook was written.
        if (r.posted >= 0 && !r.workbook.empty()) {
            session.ui().message(
                platform::MessageKind::Message,
                "Selected orders exported to posted to file:\n\n" + r.workbook.string());
        }
    });
    session.screens().show(pick);
}

}  // namespace quorvane::exports
