#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/date_pickers.h"
#include "platform/store/date.h"
#include "platform/store/value.h"
#include "platform/ui/screens.h"
#include "reports/frame/report_declaration.h"
#include "reports/frame/report_graph.h"
#include "shipping/report_dates.h"

namespace quorvane::core {
class Session;
}  // namespace quorvane::core

namespace quorvane::platform {
class Table;
}  // namespace quorvane::platform

namespace quorvane::reports::frame {

// --- the frame's texts ---------------------------------------------------------------------

inline constexpr std::string_view kFrameRangeCaption = "Set Date Range";
inline constexpr std::string_view kFrameExportCaption = "Export Report to Excel?";
inline constexpr std::string_view kFrameNoRows = "No matching records found.";
/// The message of the sales and marketing reports' empty selection.
inline constexpr std::string_view kNoMatchingData = "No matching data found.";
inline constexpr std::string_view kLoadingData = "Loading Data...";
inline constexpr std::string_view kLoadingArchivedData = "Loading Archived Data ...";
/// The session values every launcher-style report screen shares: the range's name and the
/// end date the last screen left.
inline constexpr std::string_view kSessionDaterange = "daterange";
inline constexpr std::string_view kSessionEnddate = "enddate";
inline constexpr std::string_view kFrameExportQuestion = "Export report contents to Excel?";
inline constexpr std::string_view kFrameExportPrompt = "Export to:";
inline constexpr std::string_view kFrameNoBeginDate =
    "Please enter an BEGIN date before previewing/printing.";
inline constexpr std::string_view kFrameNoEndDate =
    "Please enter an END date before previewing/printing.";
inline constexpr std::string_view kFrameDateTip = "Set date range for report";
inline constexpr std::string_view kFramePreviewTip = "Display report";
inline constexpr std::string_view kFramePrintTip = "Print report";
inline constexpr std::string_view kFrameGraphTip = "Display graph";
/// The work table the chosen columns of a spreadsheet copy are gathered in.
inline constexpr std::string_view kFrameExportRows = "temporary_summary";

/// The begin dates screens give "All": 1 January 1980, 1 January 1901, or none.
inline const platform::Date kAllFrom1980{1980, 1, 1};
inline const platform::Date kAllFrom1901{1901, 1, 1};
inline const platform::Date kAllFromEmpty{};

/// A default spreadsheet name as the save dialog proposes it: the writer makes .xlsx, so a
/// name ending ".XLS" (any case) ends ".xlsx" instead; any other name is kept.
[[nodiscard]] std::string exportFileName(std::string_view name);

// --- one run -------------------------------------------------------------------------------

/// What a run produces: Preview and Print run the layout; File runs the screen's
/// produceFile() instead (a screen's own output, such as a delimited file); Graph draws the
/// run's graph (l_Display_Graph).
enum class ReportOutput { Preview, Print, File, Graph };

/// What a report hands the frame after building its work table: how to print it and how to
/// offer its spreadsheet copy.
struct ReportRun {
    /// The work area the rows stand in; the frame closes it after the run.
    std::string rowsAlias;
    /// The layout printed over the rows; empty: none runs (a hook took its place), the
    /// spreadsheet copy is still offered.
    std::string layout;
    /// Named values for the layout; `begdate` and `enddate` are added unless given.
    std::map<std::string, platform::Value> values;
    /// Summary mode (`detsumm` 2): the layout prints its group and total bands only, and a
    /// work table with a `summdet` column first gets 'SUMMARY' in it on every row.
    bool summaryOnly = false;
    /// The message of an empty selection (kNoMatchingData for the sales reports).
    std::string noRowsText = std::string(kFrameNoRows);
    /// The name the save dialog proposes (passed through exportFileName()).
    std::string exportFile;
    /// The columns copied, in order, into `temporary_summary`; empty: every column. The card
    /// vault's columns (`*_enc`, `*_hmac`) are never copied: a card number shows masked only.
    std::vector<std::string> exportColumns;
    /// Builds the table copied instead (computed columns); returns it open in a work area,
    /// which the frame closes after the copy. Takes precedence over exportColumns.
    std::function<platform::Table&(core::Session&)> exportRows;
    /// Replaces what follows a Yes to "Export report contents to Excel?" (a file dialog and
    /// writer of the report's own); the frame then neither asks for a file nor copies.
    std::function<void(platform::Table& rows)> exportStep;
    /// Other work areas the frame closes with the rows.
    std::vector<std::string> alsoClose;
    /// Print goes to the default printer without the printer dialog.
    bool printWithoutDialog = false;
    /// The copy is written straight to the file (writeDirectSpreadsheet): every row, no row
    /// limit and no count message, in place of Copy2XLS.
    bool directWrite = false;
    /// The graph of Output::Graph; a run without one draws nothing for Graph.
    std::optional<GraphDeclaration> graph;
    /// Runs in place of the layout for Preview and Print (a custom-code hook that took the
    /// printing over); true when it did, and the spreadsheet offer follows.
    std::function<bool(ReportOutput output, platform::Table& rows)> replacesPrinting;
};

/// Where a screen puts the focus after a refused run.
enum class FrameFocus { Stay, BeginDate, EndDate };

/// How a screen's dates open and what its range list holds.
struct FrameDates {
    /// The range the launcher sets, both dates from it; nullopt: the range name and the end
    /// date the last report screen of the session left (the begin from that range's rule, or
    /// kept empty for "Custom"), "Today" when none ran yet.
    std::optional<core::ReportRange> opening;
    /// The "All" row of this screen.
    core::AllRangeRule all;
    /// The extra row after "All", if any.
    core::ReportRangeExtra extra = core::ReportRangeExtra::None;
    /// The screen opens with an empty begin date under its opening range (the range's own
    /// begin, such as "All"'s 1 January 1980, comes with a later choice of the range).
    bool emptyBegin = false;
};

/// What "Start Date" and "End Date" take from the date picker: a launcher's criterion takes
/// the picked date on OK and stays on Cancel; a screen's property takes the date the picker
/// showed last (`selectdate`, cleared before the picker opens), on OK and on Cancel alike.
enum class PickerStyle { Launcher, Screen };

/// The report-screen frame: a begin and an end date with their picker buttons and the
/// fifteen-name range list, the "Export Report to Excel?" box kept in the user's `logins`
/// row, and Preview / Print / Exit. A report screen derives from it and builds its rows in
/// buildReport(); runreport() does the rest of the common run.
class ReportScreen : public platform::ScreenModel {
public:
    using Output = ReportOutput;

    // The dates. Choosing a range sets both dates; typing or picking a date makes the range
    // "Custom"; "All" runs from the begin the screen gave.
    platform::Date begdate() const { return m_dates.begin(); }
    platform::Date enddate() const { return m_dates.end(); }
    core::ReportRange range() const { return m_dates.range(); }
    void chooseRange(core::ReportRange range);
    void setBegdate(platform::Date date);
    void setEnddate(platform::Date date);
    /// Text typed in a date box (MM/DD/YYYY, blank for the empty date); false, and nothing
    /// changed, when it is no date.
    [[nodiscard]] bool typeBegdate(std::string_view text);
    [[nodiscard]] bool typeEnddate(std::string_view text);
    /// "Start Date" / "End Date": the date picker (dateselt) on the date, then "Custom";
    /// the date taken as pickerStyle() says.
    void pickBegdate();
    void pickEnddate();
    PickerStyle pickerStyle() const { return m_pickerStyle; }

    /// False for a screen without the export box (it is then never shown nor asked).
    bool hasExportBox() const { return m_hasExportBox; }
    bool exporttoexcel() const { return m_exporttoexcel; }
    /// "Export Report to Excel?": stored into the user's `logins` row at once.
    void setExporttoexcel(bool on);

    /// Preview and Print: runreport() to the preview (its print button asks for the
    /// printer) or to the printer after the printer dialog.
    void preview() { runreport(Output::Preview); }
    void print() { runreport(Output::Print); }
    /// One run: buildReport(), "No matching records found." (or the run's own text) for no
    /// rows, the layout (produceFile() for File), then the spreadsheet question when the
    /// user's `rpttoxls` (read afresh) is set, and the run's work areas closed however it
    /// ends.
    void runreport(Output output);
    /// Graph: runreport(Output::Graph).
    void graph() { runreport(Output::Graph); }
    /// The rows of the range list, in order.
    const std::vector<core::ReportRange>& rangeRows() const { return m_rangeRows; }
    /// Exit: closes the screen.
    virtual void exit() { close(); }

    /// The rows of the last run (0 for a refused or empty one).
    int64_t lastRowCount() const { return m_lastRows; }
    /// The focus a refused run asks for; Stay after a run that went through.
    FrameFocus focus() const { return m_focus; }

protected:
    /// The frame opened on `opening` (its dates set), "All" from `allBegin`; the export box
    /// from the user's `rpttoxls` unless `exportBox` is false.
    ReportScreen(core::Session& session, core::ReportRange opening, platform::Date allBegin,
                 bool exportBox = true);
    /// The frame of a launcher-style screen: dates as `dates` says; the range name and the
    /// end date are the session's (kSessionDaterange, kSessionEnddate), written back on every
    /// change, while the begin date is the screen's own.
    ReportScreen(core::Session& session, const FrameDates& dates, bool exportBox = true);

    /// Runs a report declaration (see report_declaration.h) with this screen's dates: the
    /// work table made anew and opened in the work area of its name, the live pass, its
    /// post-processing, the archive pass ("Loading Archived Data ..."; an empty begin becomes
    /// 1 January 1980 and an empty end today, written back to the screen), the final
    /// post-processing and the debug copy. Returns the work table on its order, at its top.
    platform::Table& fillWorkTable(const ReportDeclaration& declaration);

    /// Builds the report's work table (open in a work area) and says how to print it.
    /// nullopt stops the run: the report showed its message (requireBegdate() and
    /// requireEnddate() do), or nothing is to be done.
    virtual std::optional<ReportRun> buildReport(Output output) = 0;
    /// Runs after every run that built rows, once the work areas are closed.
    virtual void afterReport() {}
    /// The output of runreport(Output::File) over the rows (which stand on their first
    /// row); nothing unless a screen gives one.
    virtual void produceFile(const ReportRun& run, platform::Table& rows) {
        (void)run;
        (void)rows;
    }

    /// The date checks of the screens: false after the message, the focus on the date.
    [[nodiscard]] bool requireBegdate();
    [[nodiscard]] bool requireEnddate();
    /// The dates set by a report's own rules (the archived years' empty dates, say); the
    /// range name is left as it is.
    void keepDates(platform::Date begin, platform::Date end);

    core::Session& session() { return m_session; }
    /// A screen-style report takes the picker's last shown date (launcher style unless set).
    void setPickerStyle(PickerStyle style) { m_pickerStyle = style; }

private:
    /// The date a "Start Date" / "End Date" pick leaves for `date`.
    platform::Date pickedDate(platform::Date date);
    void printRows(Output output, const ReportRun& run, platform::Table& rows);
    void offerExport(const ReportRun& run, platform::Table& rows);
    void shareDates();
    void markSummary(platform::Table& rows);
    /// The columns of a spreadsheet copy: the run's (every column when it names none), never
    /// the card vault's nor the ordinal.
    static std::vector<std::string> exportedColumns(const ReportRun& run,
                                                    const platform::Table& rows);

    core::Session& m_session;
    shipping::ReportDates m_dates;
    std::vector<core::ReportRange> m_rangeRows;
    bool m_sharesDates = false;
    bool m_hasExportBox = true;
    bool m_exporttoexcel = false;
    int64_t m_lastRows = 0;
    FrameFocus m_focus = FrameFocus::Stay;
    PickerStyle m_pickerStyle = PickerStyle::Launcher;
};

// --- archived years ------------------------------------------------------------------------

/// The tables of one archived year as a report's selection reads them: the year's `orders`
/// under the alias `ohist` and its `items` under `ihist` (nullptr when not asked for or the
/// folder has none). Their physicalName() is the SQL name to select from.
struct ArchiveYearTables {
    int year = 0;
    platform::Table& ohist;
    platform::Table* ihist = nullptr;
    /// The year's `payments` as `phist`, when asked for.
    platform::Table* phist = nullptr;
};

/// Which archived years a report reads: `fromYear` through `toYear`, both included; 0 for
/// no bound on that side.
struct ArchiveYearSpan {
    int fromYear = 0;
    int toYear = 0;
    bool withItems = false;
    bool withPayments = false;
    /// A year whose tables are missing goes once through the table opener's recovery (the
    /// file-error box) before it is passed over; false passes it over silently.
    bool openerRecovery = false;
};

/// The years of a report's begin and end dates (an empty date leaves that side open).
[[nodiscard]] ArchiveYearSpan archiveSpan(platform::Date begin, platform::Date end,
                                          bool withItems = false);

/// Runs `each` over every archived year of `ordrhist` within `span`, newest year first,
/// with the year's tables open (closed again after each year). A year whose tables are
/// missing is passed over (after the opener's recovery with `openerRecovery`). Without `ordrhist` shows "ERROR -111: Unable to open
/// table ORDRHIST" and returns false, so the report goes on with its live rows; true
/// otherwise.
bool forEachArchiveYear(core::Session& session, const ArchiveYearSpan& span,
                        const std::function<void(ArchiveYearTables&)>& each);

}  // namespace quorvane::reports::frame
