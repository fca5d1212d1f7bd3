#include "exports/accounting/gl_report.h"

#include <algorithm>
#include <memory>
#include <tuple>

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
    std::unique_ptr<platform::Table> programs = core::openDataSetApart(s, "export_orders_programs", "_glrep");
    std::optional<Record> chosen;
    if (programs) {
        for (const Record& r : programs->readAll()) {
            const bool gl = platform::upper(platform::alltrim(platform::textOf(r.get("program")))) == "GREATPLAINS_POST_GL";
            if (!chosen || gl) chosen = r;
            if (gl) break;
        }
    }
    if (chosen) {
        run.process = platform::alltrim(platform::textOf(chosen->get("process")));
        run.exportdir = platform::alltrim(platform::textOf(chosen->get("exportdir")));
        run.settledOnly = platform::logicalOf(chosen->get("settled"));
    }
    run.mode = "REPORT";
    run.begdate = begdate();
    run.enddate = enddate();
    run.dateBasis = m_usedates;
    run.includeInventoryAdjustments = includeInventoryAdjustments;
    run.clientCode = s.startup.versioncode;
    return run;
}

std::optional<reports::frame::ReportRun> GlReport::buildReport(Output) {
    core::Session& s = session();
    const GlRun run = runValues();
    m_selection = selectGlOrders(s, run);
    m_result = GlResult();
    if (m_selection.empty()) {
        s.ui().message(platform::MessageKind::Message, "No orders available for export found.");
        afterReport();
        return std::nullopt;
    }
    m_result = postGreatPlainsGl(s, run, m_selection, 0, false);
    platform::TableDef def{.name = "great_plains_gl", .database = platform::DatabaseKind::Work};
    def.fields = {{"tagline", 'C', 30, 0},   {"accountno", 'C', 20, 0}, {"account", 'C', 20, 0},
                  {"dept", 'C', 5, 0},       {"deb_total", 'N', 14, 2}, {"crd_total", 'N', 14, 2}};
    auto layout = std::make_shared<const platform::TableSchema>(std::move(def));
    std::vector<const GlSummaryRow*> rows;
    for (const GlSummaryRow& r : m_result.summary) {
        if (r.chart.include && (includeNoValue || !r.debTotal.isZero() || !r.crdTotal.isZero())) {
            rows.push_back(&r);
        }
    }
    std::stable_sort(rows.begin(), rows.end(), [](const GlSummaryRow* a, const GlSummaryRow* b) {
        return std::tie(a->chart.account, a->chart.dept) < std::tie(b->chart.account, b->chart.dept);
    });
    (void)s.closeArea("great_plains_gl");
    platform::Table& table =
        s.addArea(platform::WorkTable::create(s.store().work(), layout, "great_plains_gl"));
    for (const GlSummaryRow* r : rows) {
        Record row(*layout);
        row.set("tagline", Value(platform::alltrim(r->chart.tagline)));
        row.set("accountno", Value(r->accountno));
        row.set("account", Value(r->chart.account));
        row.set("dept", Value(r->chart.dept));
        row.set("deb_total", Value(r->debTotal));
        row.set("crd_total", Value(r->crdTotal));
        (void)table.append(row);
    }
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
        (void)core::reportOverRows(session(), std::move(request), rows, {});
        return true;
    };
    return out;
}

void GlReport::afterReport() {
    core::Session& s = session();
    platform::Ui& ui = s.ui();
    if (runDifferences && ui.yesno(" Run 'differences' report?")) {
        m_differences = glFindDifferences(m_result.details);
    }
    if (runSettlementShip && ui.yesno(" Run the settlement / ship date differences export?")) {
        const std::optional<std::string> file = ui.saveFile(
            "Export to:", reports::frame::exportFileName("G-L Settlement-Sales Date Differences.XLS"), {});
        if (file && !file->empty()) {
            const int64_t rows = glSettlementShipDifferences(s, m_selection, begdate(), enddate(), *file);
            if (rows >= 0) {
                ui.message(platform::MessageKind::Message, std::to_string(rows) + " records copied.");
            }
        }
    }
}

}  // namespace quorvane::exports
