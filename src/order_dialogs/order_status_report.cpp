/*
 * Builds, shows, prints and exports a report of orders sorted into status buckets, driven by
 * choices kept in one settings row on the workstation. Screen edits go into that row; a run reads
 * it into a BucketChoices, has fillStatusBuckets fill tmpodrs, and hands those rows to the report
 * service. An export then derives a second work table from the same rows, so tmpodrs has to stay
 * open until the export is finished. The work tables and the settings table are shared through
 * session areas looked up by alias, and not through pointers held by the screen.
 */
#include "order_dialogs/order_status_report.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

#include "config/settings.h"
#include "core/report_services.h"
#include "core/session.h"
#include "core/user_login.h"
#include "core/work_selections.h"
#include "platform/report/report_layout.h"
#include "platform/report/report_service.h"
#include "platform/store/database.h"
#include "platform/store/record.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "platform/store/work_table.h"
#include "platform/ui/ui.h"

namespace quorvane::order_dialogs {

using platform::Date;
using platform::Table;
using platform::Value;

namespace {

// Each of these names serves twice: as the layout looked up in the registry and as the alias of
// the open work area.
constexpr std::string_view kRows = "tmpodrs";
constexpr std::string_view kSummaryRows = "odrstat_summary";
constexpr std::string_view kDetailRows = "odrstat_detail";

// Ties a bucket to its logical field in the settings row and its check box caption. The field text
// must match a field of the settings table, since it is passed straight to get, set and replace.
struct ReportBucket {
    std::string_view field;
    std::string_view caption;
    // Read only when a new settings row is seeded; after that the stored value decides.
    bool onAtFirst;
};

// In build order, as kBuckets.
constexpr std::array<ReportBucket, kBucketCount> kReportBuckets = {{
    {"onhold", "On Hold", false},
    {"backordrd", "Backordered", false},
    {"canceled", "Canceled", false},
    {"notcc", "Waiting for Payment Authorization (Processing)", true},
    {"declinedcc", "Credit card declined", true},
    {"nopt", "Waiting for picking tickets to be printed (payment authorized)", true},
    {"nops", "Waiting for packing slip to be printed", true},
    {"noshipinfo", "Waiting for shipment (PS Printed)", true},
    {"nottopos", "Waiting to be sent to the POS (shipped)", false},
    {"inccomp", "Completed", false},
    {"pending", "Pending/Problem Holds", true},
    {"notsettled", "Shipped - Waiting for Settlement", true},
}};

// The enum value is the array index, so inserting or moving a Bucket without moving its entry here
// would pair it with another bucket's field and caption.
const ReportBucket& reportBucket(Bucket bucket) {
    return kReportBuckets[static_cast<size_t>(bucket)];
}

// Anything that is not a date becomes an empty Date, which lets callers test isEmpty() once
// instead of checking the value's type as well.
Date dateOf(const Value& value) {
    return value.isDate() ? value.date() : Date();
}

// Fills only caption, field and width. A column that needs a name, an expression or a number
// format has those set by the caller afterwards.
platform::ReportColumn column(std::string caption, std::string field, double width) {
    platform::ReportColumn c;
    c.caption = std::move(caption);
    c.field = std::move(field);
    c.width = width;
    return c;
}

}  // namespace

std::string_view settingsField(Bucket bucket) {
    return reportBucket(bucket).field;
}

std::string_view reportCaption(Bucket bucket) {
    return reportBucket(bucket).caption;
}

Table& orderStatusSettings(core::Session& session) {
    // An area that is already open is returned as it stands, so repeated calls neither reopen the
    // table nor seed it again.
    if (Table* open = session.area(kOrderStatusSettings)) {
        return *open;
    }
    platform::Database& workstation = session.store().workstation();
    const platform::TableSchema& schema = session.store().registry().get(kOrderStatusSettings);
    workstation.ensureTable(schema);
    Table& table = session.addArea(workstation.open(schema, std::string(kOrderStatusSettings)));
    table.goTop();
    // End of file straight after goTop means the table has no rows. A table that already has a row
    // keeps the user's choices untouched.
    if (table.eof()) {
        // A new table starts from the report's usual choices, not from a blank row.
        platform::Record row(table.schema());
        for (const ReportBucket& bucket : kReportBuckets) {
            row.set(bucket.field, Value(bucket.onAtFirst));
        }
        row.set("setsonly", Value(false));
        row.set("daysold", Value(0));
        row.set("daysqueue", Value(0));
        (void)table.append(row);
        // Goes back to the top after the append so that the get and replace calls made by the
        // screen work on the new row.
        table.goTop();
    }
    return table;
}

BucketChoices reportChoices(const Table& settings) {
    BucketChoices choices;
    for (Bucket bucket : kBuckets) {
        choices.set(bucket, platform::logicalOf(settings.get(settingsField(bucket))));
    }
    // Negative day counts are raised to 0 here too, because the stored row may hold a value that
    // did not come through the setters: a stored -5 is used as 0.
    choices.daysAged = std::max<int64_t>(platform::integerOf(settings.get("daysold")), 0);
    choices.daysInQueue = std::max<int64_t>(platform::integerOf(settings.get("daysqueue")), 0);
    return choices;
}

// Any tmpodrs left from an earlier run is closed first, as the new table takes the same alias. The
// caller owns the open area afterwards and has to close it, even when the count is 0.
int64_t buildOrderStatusRows(core::Session& session, const BucketChoices& choices, bool setsOnly) {
    (void)session.closeArea(kRows);
    platform::Store& store = session.store();
    Table& rows = session.addArea(platform::WorkTable::create(
        store.work(), store.registry().layout(kRows), std::string(kRows)));
    // Trimmed and upper-cased before the comparison, so " pack " in the configuration counts as
    // PACK; any other text, blank included, leaves packedSlips false.
    const std::string slips =
        platform::upper(platform::alltrim(config::rowText(session, "datacfg", "pckslptype")));
    return fillStatusBuckets(session, rows, choices,
                             {.target = BucketTarget::StatusReport,
                              .setsOnly = setsOnly,
                              .packedSlips = slips == "PACK"});
}

// Requires tmpodrs to be open, since its area is used without a further check. The result is left
// open under its own alias for the caller to close.
Table& orderStatusExportRows(core::Session& session, bool summary) {
    platform::Store& store = session.store();
    Table* rows = session.area(kRows);
    if (summary) {
        (void)session.closeArea(kSummaryRows);
        // Qualifies a tmpodrs column with the query alias r, matching the alias given in the FROM
        // clause.
        const auto r = [&](std::string_view field) { return core::columnOf(*rows, "r", field); };
        // Yields one row per category with its order count and total. Sort is not a grouping
        // column, so MIN(sort) supplies one value per group to order by, and category breaks ties.
        // Two rows of one category with totals 10 and 15 become a single row with 2 and 25.
        const std::string select = "SELECT " + r("category") + ", COUNT(*), SUM(" + r("odr_total") +
                                   ") FROM " + core::sqlSource(*rows) + " r GROUP BY " +
                                   r("category") + " ORDER BY MIN(" + r("sort") + "), " +
                                   r("category");
        return session.addArea(
            platform::WorkTable::fromQuery(store.work(), store.registry().layout(kSummaryRows),
                                           select, {}, std::string(kSummaryRows)));
    }
    (void)session.closeArea(kDetailRows);
    Table& detail = session.addArea(platform::WorkTable::create(
        store.work(), store.registry().layout(kDetailRows), std::string(kDetailRows)));
    // Read once, so every row's age is measured against the same day even if the run passes
    // midnight.
    const Date today = session.clock().today();
    std::vector<platform::Record> out;
    platform::KeptPlace kept(*rows);
    for (rows->goTop(); !rows->eof(); rows->skip()) {
        platform::Record row(detail.schema());
        // Copies by name just the fields both tables share. Export fields without a namesake in
        // tmpodrs are skipped, which is why days_old and in_que are set separately below.
        for (const platform::FieldDef& field : detail.schema().fields()) {
            if (rows->schema().field(field.name) != nullptr) {
                row.set(field.name, rows->get(field.name));
            }
        }
        const Date ordered = dateOf(rows->get("odr_date"));
        // Age in whole days: day number 107 today less 100 for the order gives 7. A missing order
        // date gives 0, not a huge count from an empty date.
        row.set("days_old",
                Value(ordered.isEmpty() ? int64_t{0} : today.dayNumber() - ordered.dayNumber()));
        row.set("in_que", rows->get("timeinline"));
        out.push_back(std::move(row));
    }
    detail.appendAll(out);
    detail.goTop();
    return detail;
}

// --- the screen -----------------------------------------------------------------------------

OrderStatusReport::OrderStatusReport(core::Session& session)
    : m_session(session), m_exporttoexcel(core::userRpttoxls(session)) {
    (void)orderStatusSettings(session);
}

// Looked up on each use, so a settings area closed in the meantime is opened again rather than
// reached through a stale reference.
Table& OrderStatusReport::settings() const {
    return orderStatusSettings(m_session);
}

bool OrderStatusReport::takes(Bucket bucket) const {
    return platform::logicalOf(settings().get(settingsField(bucket)));
}

void OrderStatusReport::setBucket(Bucket bucket, bool on) {
    settings().replace(settingsField(bucket), Value(on));
}

int64_t OrderStatusReport::daysold() const {
    return platform::integerOf(settings().get("daysold"));
}

int64_t OrderStatusReport::daysqueue() const {
    return platform::integerOf(settings().get("daysqueue"));
}

void OrderStatusReport::setDaysold(int64_t days) {
    settings().replace("daysold", Value(std::max<int64_t>(days, 0)));
}

void OrderStatusReport::setDaysqueue(int64_t days) {
    settings().replace("daysqueue", Value(std::max<int64_t>(days, 0)));
}

void OrderStatusReport::setExporttoexcel(bool on) {
    m_exporttoexcel = on;
    core::storeRpttoxls(m_session, on);
}

// The work runs inside guarded, and the return value is 0 whether rows were found, nothing matched
// or the export was declined.
int OrderStatusReport::runreport(Output output) {
    guarded([this, output] {
        platform::Ui& ui = m_session.ui();
        int64_t count = 0;
        {
            // The inner block ends the notice's lifetime once the rows are built, before a message
            // or print dialog appears.
            platform::WaitNotice wait(ui, std::string(kLoadingDataText));
            count = buildOrderStatusRows(m_session, reportChoices(settings()), m_setsonly);
        }
        // With no rows, neither the layout nor the export question is reached, and the empty work
        // table is closed at once.
        if (count == 0) {
            ui.message(std::string(kNoMatchingDataText));
            (void)m_session.closeArea(kRows);
            return;
        }
        Table* rows = m_session.area(kRows);
        // Without a report service the layout is skipped, but the export is still offered.
        if (platform::ReportService* reports = m_session.context().reports()) {
            rows->goTop();
            platform::ReportRequest request;
            request.layout = std::string(kOrderStatusLayout);
            request.rows = rows;
            request.summaryOnly = m_summonly;
            request.output = output == Output::Print
                                 ? platform::ReportRequest::Output::PrintDialog
                                 : platform::ReportRequest::Output::PreviewPrintDialog;
            (void)reports->run(request);
        }
        // The stored login setting is tested first, so the question is asked only of users who
        // have the option on. setExporttoexcel writes that same setting, so a change on the screen
        // takes effect on the next run.
        if (core::userRpttoxls(m_session) && ui.yesno(std::string(kExportQuestion), true)) {
            const std::optional<std::string> file =
                ui.saveFile(std::string(kExportPrompt), std::string(kExportFileName),
                            {{"Excel Workbook", "*.xlsx"}});
            // A dismissed dialog gives no value and a blank name counts the same: nothing is
            // exported.
            if (file && !platform::alltrim(*file).empty()) {
                // Copy2XLS receives only the session and the file name, so the export table is
                // made the selected area for the call. The earlier selection is remembered here
                // and put back before the export table is closed.
                const std::string selected = m_session.selected();
                Table& exported = orderStatusExportRows(m_session, m_summonly);
                m_session.select(exported.alias());
                (void)core::Copy2XLS(m_session, Value(*file));
                m_session.select(selected);
                (void)m_session.closeArea(exported.alias());
            }
        }
        (void)m_session.closeArea(kRows);
    });
    return 0;
}

void OrderStatusReport::help(std::string_view module) {
    guarded([this, module] { (void)m_session.modules.run(m_session, module); });
}

void odrstat(core::Session& session) {
    (void)orderStatusSettings(session);
    {
        // The block destroys the screen before the settings table is closed, since the screen's
        // accessors would open that table again.
        OrderStatusReport screen(session);
        session.screens().show(screen);
    }
    (void)session.closeArea(kOrderStatusSettings);
}

// --- the layout -----------------------------------------------------------------------------

void registerOrderStatusLayouts(platform::ReportCatalog& catalog) {
    platform::ReportLayout layout;
    layout.name = std::string(kOrderStatusLayout);
    layout.title = {platform::TextLine{.text = "Order Status Report"}};
    // The field is empty because the expression supplies the text: last name "Smith" and first
    // name "Ann" print as "Smith, Ann".
    platform::ReportColumn name = column("Name", "", 120);
    name.name = "name";
    name.expression = [](const platform::Record& row, const platform::ReportValues&) {
        return Value(platform::alltrim(platform::textOf(row.get("lastname"))) + ", " +
                     platform::alltrim(platform::textOf(row.get("firstname"))));
    };
    platform::ReportColumn total = column("Total", "odr_total", 64);
    total.format.thousands = true;
    layout.columns = {
        column("Order #", "ordernum", 64),
        std::move(name),
        column("Type", "odr_type", 30),
        column("Date", "odr_date", 60),
        std::move(total),
        column("Hold Until", "holduntil", 60),
        column("Processed", "payprocdt", 60),
        column("PS Printed", "psprtdate", 60),
        column("Shipped", "fxshipdate", 60),
        column("Days", "timeinline", 40),
    };
    // Groups on the category text itself, so the header shows it as stored less trailing blanks,
    // and the footer for "On Hold" reads "Total On Hold" with the count and sum of that group.
    layout.groups = {platform::GroupLevel{
        .field = "category",
        .header =
            [](const platform::Record& row, const platform::ReportValues&) {
                return platform::rtrim(platform::textOf(row.get("category")));
            },
        .footer =
            [](const platform::Record& row, const platform::ReportValues&) {
                return "Total " + platform::rtrim(platform::textOf(row.get("category")));
            },
        .totals = {{"ordernum", platform::Aggregate::Count},
                   {"odr_total", platform::Aggregate::Sum}},
    }};
    // The same count and sum as in the group footers, taken over the whole report.
    layout.totals = {{"ordernum", platform::Aggregate::Count},
                     {"odr_total", platform::Aggregate::Sum}};
    // Has to be registered before runreport asks the report service for this layout by the same
    // name.
    catalog.add(std::move(layout));
}

}  // namespace quorvane::order_dialogs
