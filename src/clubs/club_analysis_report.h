#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/date_pickers.h"
#include "platform/store/date.h"
#include "platform/ui/screens.h"
#include "shipping/report_dates.h"

namespace quorvane::core {
class Modules;
class Session;
}  // namespace quorvane::core

namespace quorvane::platform {
class ReportCatalog;
class Table;
}  // namespace quorvane::platform

namespace quorvane::clubs {

inline constexpr std::string_view kClubAnalysisRows = "tmpodrs";
inline constexpr std::string_view kClubAnalysisLayout = "REP_CLUB_ANALYSIS";
inline constexpr std::string_view kClubAnalysisFile = "REP_CLUB_ANALYSIS.XLS";
inline constexpr std::string_view kClubAnalysisHeading = "Replenishment Club Analysis Report";
inline constexpr std::string_view kClubAnalysisNote =
    "This report will evaluate all customers that received orders in the above date range to "
    "see what their status is.";
inline constexpr std::string_view kClubAnalysisLoading = "Loading Data...";
inline constexpr std::string_view kClubAnalysisNoData = "No matching data found.";
inline constexpr std::string_view kClubAnalysisExportQuestion = "Export report contents to Excel?";
inline constexpr std::string_view kClubAnalysisExportPrompt = "Export to:";

/// The status words of the rows, 11 characters wide.
inline constexpr std::string_view kStatusActive = "Active";
inline constexpr std::string_view kStatusCancelled = "Cancelled";
inline constexpr std::string_view kStatusNotShipped = "Not Shipped";

/// Builds `tmpodrs` afresh in its work area: one row per order and membership of the order's
/// customer, cancelled (D), empty parent (E) and refund (R) orders left out; the orders of
/// club run `clubNumber` when it is above 0, else those dated `begin` to `end` (both
/// included). Rows are in status-word order. Returns the row count.
int64_t buildClubAnalysisRows(core::Session& session, int64_t clubNumber, platform::Date begin,
                              platform::Date end);

/// The report screen `rep_club_analysis_rep`.
class ClubAnalysisReport : public platform::ScreenModel {
public:
    enum class Output { Print, Preview };

    static constexpr std::string_view kFormName = "rep_club_analysis_rep";
    std::string_view formName() const override { return kFormName; }

    /// Opens on the session's `daterange` (begin and end date from `begdate`/`enddate`
    /// when set), "Today" otherwise; "All" runs from January 1, 1980.
    explicit ClubAnalysisReport(core::Session& session);

    platform::Date begdate() const { return m_dates.begin(); }
    platform::Date enddate() const { return m_dates.end(); }
    core::ReportRange range() const { return m_dates.range(); }
    void chooseRange(core::ReportRange range) { m_dates.choose(range); }
    /// Leaving a date box: the range becomes "Custom".
    void setBegdate(platform::Date date) { m_dates.setBegin(date); }
    void setEnddate(platform::Date date) { m_dates.setEnd(date); }
    /// "Start Date" / "End Date": the date selector, then "Custom".
    void pickBegdate();
    void pickEnddate();

    /// "Club Number (Leave 0 to use date range)"; a negative number is taken as 0.
    [[nodiscard]] int64_t clubNumber() const { return m_clubNumber; }
    void setClubNumber(int64_t number) { m_clubNumber = number > 0 ? number : 0; }
    /// The range list and the two date boxes: disabled while a club number is given.
    [[nodiscard]] bool datesEnabled() const { return m_clubNumber == 0; }

    [[nodiscard]] bool exporttoexcel() const { return m_exporttoexcel; }
    /// "Export Report to Excel?": stored into the user's `logins` row at each click.
    void setExporttoexcel(bool on);

    void preview() { runreport(Output::Preview); }
    void print() { runreport(Output::Print); }
    /// Builds `tmpodrs`, runs the layout, offers the spreadsheet copy, closes `tmpodrs`.
    int runreport(Output output);
    [[nodiscard]] int64_t lastRowCount() const { return m_lastRows; }
    void exit();

private:
    core::Session& m_session;
    shipping::ReportDates m_dates;
    int64_t m_clubNumber = 0;
    bool m_exporttoexcel = false;
    int64_t m_lastRows = 0;
};

/// The module `Rep_Club_Analysis_Rep`.
void rep_club_analysis_rep(core::Session& session);

/// Registers the club report modules.
void registerClubReportModules(core::Modules& modules);

/// Registers the club report layouts (`REP_CLUB_ANALYSIS`, `rep_club_on_hold_rep`).
void registerClubReportLayouts(platform::ReportCatalog& catalog);

}  // namespace quorvane::clubs
