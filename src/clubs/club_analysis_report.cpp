/*
 * Gathers orders with their customers' club memberships into a work table, gives each row a status
 * word, and prints, previews or exports the result. The screen's runreport() drives it: it builds
 * the rows, stops with a message if there are none, runs the layout, offers the spreadsheet copy
 * and closes the work area. The builder and the screen share that area by its alias, so the rows
 * must be used before it is closed.
 */
#include "clubs/club_analysis_report.h"

#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "core/modules.h"
#include "core/report_services.h"
#include "core/session.h"
#include "core/user_login.h"
#include "core/work_selections.h"
#include "platform/report/report_service.h"
#include "platform/store/schema.h"
#include "platform/store/table.h"
#include "platform/store/value.h"
#include "platform/ui/ui.h"

namespace quorvane::clubs {

using platform::Date;
using platform::Table;
using platform::Value;

namespace {

// These three lists fix the columns of the work table and their order: order fields first, then
// membership, then customer.
constexpr std::string_view kOrderFields[] = {
    "ordernum", "odr_date",  "odr_total",  "shiptrack", "fxshipdate", "advert",
    "settled",  "psprtdate", "rpordernum", "pending",   "holdreason", "odr_type",
};
constexpr std::string_view kClubFields[] = {"oc_end", "nextduedat", "occanceldt", "ocodr_st",
                                            "occancelby"};
constexpr std::string_view kCustFields[] = {"custnum", "firstname", "lastname", "zipcode", "phone"};
// The length of the longest status word, "Not Shipped".
constexpr int kStatusWidth = 11;

// A value that holds no date, such as a null, becomes the empty date, so callers need just one
// isEmpty() test.
Date dateOf(const Value& value) {
    return value.isDate() ? value.date() : Date();
}

// Fills the word up to the column width: "Active" gets five trailing spaces.
std::string padded(std::string_view word) {
    std::string text(word);
    text.resize(kStatusWidth, ' ');
    return text;
}

}  // namespace

int64_t buildClubAnalysisRows(core::Session& session, int64_t clubNumber, Date begin, Date end) {
    (void)session.closeArea(kClubAnalysisRows);
    Table& orders = core::storedTable(session, "orders");
    Table& clubs = core::storedTable(session, "clubs");
    Table& cust = core::storedTable(session, "cust");
    platform::TableDef def{.name = std::string(kClubAnalysisRows),
                           .database = platform::DatabaseKind::Work};
    std::string list;
    // Adds a field to the table layout and its column to the SELECT list in one step, because the
    // two must stay in the same order.
    const auto take = [&](const Table& from, std::string_view shortName, std::string_view name) {
        def.fields.push_back(core::fieldOf(from, name));
        list += (list.empty() ? "" : ", ") + core::columnOf(from, shortName, name);
    };
    for (std::string_view name : kOrderFields) {
        take(orders, "o", name);
    }
    for (std::string_view name : kClubFields) {
        take(clubs, "m", name);
    }
    for (std::string_view name : kCustFields) {
        take(cust, "c", name);
    }
    std::vector<Value> params;
    // The status column starts blank and is filled in below. Its SQL may bind parameters, so it is
    // built before the WHERE values are added: parameters must follow the order of their marks in
    // the statement.
    const platform::FieldDef status{"clubst", 'C', kStatusWidth, 0};
    def.fields.push_back(status);
    list += ", " + core::blankColumnSql(status, params);
    def.tags = {{"next_dat", "nextduedat"}, {"rep_odr", "oc_end"}, {"clubst", "clubst"}};

    const auto o = [&](std::string_view field) { return core::columnOf(orders, "o", field); };
    // COALESCE turns a null code into ''. Without it NOT IN would yield null for such an order and
    // drop it from the report.
    std::string where = " WHERE COALESCE(TRIM(" + o("odr_status") + "), '') NOT IN (?, ?)" +
                        " AND COALESCE(TRIM(" + o("odr_type") + "), '') NOT IN (?, ?)";
    // The first pair is bound to odr_status and the second to odr_type, matching the marks above.
    for (const char* code : {"D", "E", "R", "E"}) {
        params.emplace_back(std::string(code));
    }
    // A club number replaces the date range altogether; begin and end are then not used.
    if (clubNumber > 0) {
        where += " AND " + o("rpordernum") + " = ?";
        params.emplace_back(clubNumber);
    } else {
        // An empty bound selects nothing rather than everything.
        where += " AND " + o("odr_date") + " >= ? AND " + o("odr_date") + " <= ?";
        params.emplace_back(begin);
        params.emplace_back(end);
    }
    // Memberships are joined through the customer, so an order of a customer with two memberships
    // gives two rows, while an order whose customer has none gives no row.
    const std::string select =
        "SELECT " + list + " FROM " + core::sqlSource(orders) + " o JOIN " + core::sqlSource(cust) +
        " c ON " + core::columnOf(cust, "c", "custnum") + " = " + o("custnum") + " JOIN " +
        core::sqlSource(clubs) + " m ON " + core::columnOf(clubs, "m", "custnum") + " = " +
        core::columnOf(cust, "c", "custnum") + where + " ORDER BY " + o("ordernum") + ", " +
        core::columnOf(clubs, "m", "ocnum");
    Table& rows = core::selectIntoWorkTable(
        session, std::make_shared<const platform::TableSchema>(std::move(def)), select, params, "");
    // An end date wins over a missing ship date: a row with both is "Cancelled", not "Not
    // Shipped". The clubst order is set only after this walk, since rewriting the key of the order
    // being followed could move rows past the cursor.
    for (rows.goTop(); !rows.eof(); rows.skip()) {
        std::string_view word = kStatusActive;
        if (!dateOf(rows.get("oc_end")).isEmpty()) {
            word = kStatusCancelled;
        } else if (dateOf(rows.get("fxshipdate")).isEmpty()) {
            word = kStatusNotShipped;
        }
        rows.replace("clubst", Value(padded(word)));
    }
    (void)rows.setOrder("clubst");
    rows.goTop();
    return rows.count();
}

// --- the screen -----------------------------------------------------------------------------

namespace {

// The session's daterange variable is matched as a caption after trimming; an unset variable or an
// unknown caption falls back to Today.
core::ReportRange openingRange(core::Session& session) {
    if (const Value* named = session.memvar("daterange")) {
        if (auto range =
                core::reportRangeFromCaption(platform::alltrim(platform::textOf(*named)))) {
            return *range;
        }
    }
    return core::ReportRange::Today;
}

}  // namespace

ClubAnalysisReport::ClubAnalysisReport(core::Session& session)
    : m_session(session),
      m_dates(session, openingRange(session), Date(1980, 1, 1)),
      m_exporttoexcel(core::userRpttoxls(session)) {}

void ClubAnalysisReport::pickBegdate() {
    guarded([this] { m_dates.pickBegin(); });
}

void ClubAnalysisReport::pickEnddate() {
    guarded([this] { m_dates.pickEnd(); });
}

// The stored setting matters as well as the member: runreport() reads it back through
// userRpttoxls() and does not look at m_exporttoexcel.
void ClubAnalysisReport::setExporttoexcel(bool on) {
    m_exporttoexcel = on;
    core::storeRpttoxls(m_session, on);
}

// The return value is always 0; the outcome is in m_lastRows, which is reset first so that an
// empty run does not keep the count of the one before. A return inside the lambda leaves just the
// guarded part.
int ClubAnalysisReport::runreport(Output output) {
    guarded([this, output] {
        platform::Ui& ui = m_session.ui();
        m_lastRows = 0;
        int64_t count = 0;
        {
            // The inner block ends the notice before a message, report or question can appear.
            platform::WaitNotice wait(ui, std::string(kClubAnalysisLoading));
            count = buildClubAnalysisRows(m_session, m_clubNumber, m_dates.begin(), m_dates.end());
        }
        if (count == 0) {
            (void)m_session.closeArea(kClubAnalysisRows);
            ui.message(std::string(kClubAnalysisNoData));
            return;
        }
        m_lastRows = count;
        Table* rows = m_session.area(kClubAnalysisRows);
        // Without a report service the layout is skipped, but the export is still offered.
        if (platform::ReportService* reports = m_session.context().reports()) {
            rows->goTop();
            platform::ReportRequest request;
            request.layout = std::string(kClubAnalysisLayout);
            request.rows = rows;
            request.output = output == Output::Print
                                 ? platform::ReportRequest::Output::PrintDialog
                                 : platform::ReportRequest::Output::PreviewPrintDialog;
            (void)reports->run(request);
        }
        if (core::userRpttoxls(m_session) && ui.yesno(std::string(kClubAnalysisExportQuestion), true)) {
            const std::optional<std::string> file =
                ui.saveFile(std::string(kClubAnalysisExportPrompt), std::string(kClubAnalysisFile),
                            {{"Excel", "*.XLS"}});
            // A dismissed file dialog and a blank name both mean no export, without a message.
            if (file && !platform::alltrim(*file).empty()) {
                // Copy2XLS is passed no table, so the rows' area is selected for the call and the
                // earlier selection put back afterwards.
                const std::string selected = m_session.selected();
                m_session.select(rows->alias());
                (void)core::Copy2XLS(m_session, Value(*file));
                m_session.select(selected);
            }
        }
        (void)m_session.closeArea(kClubAnalysisRows);
    });
    return 0;
}

// Closing an area that runreport() has already closed is expected here, so the result is ignored.
void ClubAnalysisReport::exit() {
    (void)m_session.closeArea(kClubAnalysisRows);
    close();
}

// The model lives on the stack, so show() must not return before the screen is finished.
void rep_club_analysis_rep(core::Session& session) {
    ClubAnalysisReport screen(session);
    session.screens().show(screen);
}

void registerClubReportModules(core::Modules& modules) {
    modules.add("Rep_Club_Analysis_Rep", [](core::Session& session, const std::vector<Value>&) {
        rep_club_analysis_rep(session);
    });
}

}  // namespace quorvane::clubs
