/*
 * Runs the client billing report from its screen: checks the dates, has buildTempBilling fill the
 * work table, and hands the report frame a ReportRun naming those rows and their layout. File
 * output goes through produceFile and the spreadsheet copy through the run's exportStep. Both
 * propose file names that buildReport stored in the screen, so buildReport has to come before
 * either. The registration functions at the end supply the module that opens the screen and the
 * layout, which a run finds by name and which therefore has to be in the catalog first.
 */
#include "receivables/client_billing_screen.h"

#include <chrono>
#include <utility>
#include <vector>

#include "core/modules.h"
#include "core/session.h"
#include "platform/report/report_layout.h"
#include "platform/store/table.h"
#include "platform/store/value.h"
#include "platform/ui/screens.h"
#include "platform/ui/ui.h"

namespace quorvane::receivables {

using platform::Table;
using platform::Value;
using reports::frame::ReportRun;

namespace {

constexpr std::chrono::milliseconds kCreatedNoticeTime{2000};

/// An address block on one line of the printout.
std::string blockLine(const platform::Record& row, const char* field) {
    // Lines of the block are parted by carriage returns; each becomes "; ", so "A\rB\rC" prints as
    // "A; B; C". One that comes before any text is dropped, so the result never starts with a
    // separator.
    std::string text = platform::textOf(row.get(field));
    std::string out;
    for (const char c : text) {
        if (c == '\r') {
            out += out.empty() ? "" : "; ";
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace

ClientBillingScreen::ClientBillingScreen(core::Session& session)
    : ReportScreen(session, core::ReportRange::Today, reports::frame::kAllFromEmpty) {}

// Returns no run when a required date is missing. For the range "All" the begin date is not asked
// for, but the end date still is.
std::optional<ReportRun> ClientBillingScreen::buildReport(Output output) {
    (void)output;
    const bool allDates = range() == core::ReportRange::All;
    if (!allDates && !requireBegdate()) {
        return std::nullopt;
    }
    if (!requireEnddate()) {
        return std::nullopt;
    }
    core::Session& s = session();
    // The clock is read once, so that both proposed names carry the same time stamp.
    const platform::DateTime now = s.clock().now();
    m_csvName = billingFileName(now, ".CSV");
    // The spreadsheet writer makes .xlsx files, and names them so.
    m_sheetName = reports::frame::exportFileName(billingFileName(now, ".XLS"));
    (void)buildTempBilling(
        s, BillingSelection{
               .begin = begdate(), .end = enddate(), .allDates = allDates, .show = m_show});
    // The row count returned above is not needed: the run carries the text for an empty result.
    // The archived argument is left at its default, so archived years are searched too.
    ReportRun run;
    run.rowsAlias = std::string(kBillingRows);
    run.layout = std::string(kBillingLayout);
    run.noRowsText = std::string(kBillingNoData);
    // The step captures this screen, so the run must not be used after the screen is gone.
    run.exportStep = [this](Table& rows) { exportSpreadsheet(rows); };
    return run;
}

void ClientBillingScreen::produceFile(const ReportRun& run, Table& rows) {
    (void)run;
    platform::Ui& ui = session().ui();
    const std::optional<std::string> file =
        ui.saveFile(std::string(reports::frame::kFrameExportPrompt), m_csvName, {{"CSV", "*.CSV"}});
    // A cancelled dialog and a blank name are treated alike: nothing is written and no message
    // appears.
    if (!file || platform::alltrim(*file).empty()) {
        return;
    }
    const std::string name = platform::alltrim(*file);
    std::string error;
    if (!writeBillingCsv(rows, name, error)) {
        ui.message("Unable to write the file " + name + " (" + error + "). No data copied!");
        return;
    }
    ui.timedNotice(std::string(kBillingCsvCreated), kCreatedNoticeTime);
}

void ClientBillingScreen::exportSpreadsheet(Table& rows) {
    core::Session& s = session();
    platform::Ui& ui = s.ui();
    // Only a warning: the user can still go on, and rows past the limit are left out, or cancel in
    // the save dialog. Exactly 16,384 rows fit and give no warning.
    if (rows.count() > kBillingSheetRows) {
        ui.message(std::string(kBillingTooManyRows));
    }
    const std::optional<std::string> file = ui.saveFile(
        std::string(reports::frame::kFrameExportPrompt), m_sheetName, {{"XLS", "*.xlsx"}});
    if (!file || platform::alltrim(*file).empty()) {
        return;
    }
    // Zero rows copied still counts as success. A negative answer needs no message here, because
    // the writer has already shown one.
    if (writeBillingSpreadsheet(s, rows, platform::alltrim(*file)) >= 0) {
        ui.timedNotice(std::string(kBillingXlsCreated), kCreatedNoticeTime);
    }
}

void client_billing(core::Session& session) {
    // The screen is a local object, so show has to be finished with it before it returns.
    ClientBillingScreen screen(session);
    session.screens().show(screen);
}

void registerClientBillingModules(core::Modules& modules) {
    modules.add("client_billing",
                [](core::Session& session, const std::vector<Value>&) { client_billing(session); });
}

// --- the layout -------------------------------------------------------------------------------

void registerClientBillingLayouts(platform::ReportCatalog& catalog) {
    platform::ReportLayout layout;
    layout.name = std::string(kBillingLayout);
    layout.page.orientation = platform::Orientation::Landscape;
    layout.title = {
        platform::TextLine{.text = std::string(kBillingTitle)},
        platform::TextLine{.compute =
                               [](const platform::ReportValues& values) {
                                   // A value that is missing, not a date or empty prints as
                                   // nothing, so a run without a begin date still gets its title
                                   // line.
                                   const auto date = [&values](const char* name) {
                                       const auto found = values.find(name);
                                       return found == values.end() || !found->second.isDate() ||
                                                      found->second.date().isEmpty()
                                                  ? std::string()
                                                  : found->second.date().toMdy();
                                   };
                                   return "Ship Dates: " + date("begdate") + " - " +
                                          date("enddate");
                               }},
    };
    const auto column = [](const char* caption, const char* field, double width) {
        return platform::fieldColumn(caption, field, width);
    };
    // The address columns name no field; their text comes from the expression, which puts the
    // stored block on one line.
    platform::ReportColumn billTo = column("Bill To", "", 145);
    billTo.name = "bill_to";
    billTo.expression = [](const platform::Record& row, const platform::ReportValues&) {
        return Value(blockLine(row, "bill_addr"));
    };
    platform::ReportColumn shipTo = column("Ship To", "", 145);
    shipTo.name = "ship_to";
    shipTo.expression = [](const platform::Record& row, const platform::ReportValues&) {
        return Value(blockLine(row, "ship_addr"));
    };
    platform::ReportColumn total = column("Line Total", "it_total", 60);
    total.format.thousands = true;
    layout.columns = {
        column("Order #", "ordernum", 50),
        column("Order Date", "odr_date", 56),
        std::move(billTo),
        std::move(shipTo),
        column("Ship Via", "ship_desc", 80),
        column("Shipped", "shipped", 40),
        column("Item", "item", 60),
        column("Qty", "quanto", 30),
        column("Price", "it_unlist", 50),
        std::move(total),
    };
    // The sum is tied to the column by its field name, so the two must be changed together.
    layout.totals = {{"it_total", platform::Aggregate::Sum}};
    catalog.add(std::move(layout));
}

}  // namespace quorvane::receivables
