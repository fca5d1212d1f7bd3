#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "clubs/club_run.h"
#include "clubs/club_selection.h"
#include "core/table_grid.h"
#include "platform/store/date.h"
#include "platform/ui/screens.h"

namespace quorvane::core {
class Modules;
class Session;
}  // namespace quorvane::core

namespace quorvane::platform {
class Table;
}  // namespace quorvane::platform

namespace quorvane::clubs {

/// The run list's work table: every run header, newest first, with its status and line.
inline constexpr std::string_view kClubTempArea = "clubtemp";
/// The work area of a reviewed run's orders (View Details).
inline constexpr std::string_view kRunDetailsArea = "tempord";

inline constexpr std::string_view kRunComplete = "OK ";
inline constexpr std::string_view kRunIncomplete = "Incomplete";

/// The line of one run header in the run list (80 characters): number, date, range,
/// orders attempted, orders created and status.
[[nodiscard]] std::string clubTempLine(int64_t clubatchno, platform::Date batchdate,
                                       platform::Date begdate, platform::Date enddate,
                                       int64_t ordsattmpt, int64_t ordsadded);

/// `LoadClubTemp`: refills `clubtemp` from `clubinfo`, newest run first, with "OK " when
/// every attempted order was created and "Incomplete" otherwise. 0.
int LoadClubTemp(core::Session& session);

/// The club-type dialog `procclubpick` ("Select Club Type").
class ProcClubPick : public platform::ScreenModel {
public:
    static constexpr std::string_view kFormName = "procclubpick";
    std::string_view formName() const override { return kFormName; }

    static constexpr std::string_view kTitle = "Select Club Type";

    /// "C" (month-by-month clubs), "R" (replenishment clubs) or empty (leave).
    [[nodiscard]] const std::string& retval() const { return m_retval; }
    void continuityClub();
    void replenishmentClub();
    void exit();

private:
    std::string m_retval;
};

/// Shows `procclubpick` and stores its answer in the memory variable `retval`.
void procclubpick(core::Session& session);

/// One run header of the run list as the list shows it.
struct ClubTempRow {
    int64_t recno = 0;  // the row of `clubtemp`
    int64_t clubatchno = 0;
    std::string descline;
};

/// The run list `clublist` over `clubtemp`: a new run, the review of a listed run, or Exit.
class ClubList : public platform::ScreenModel {
public:
    static constexpr std::string_view kFormName = "clublist";
    std::string_view formName() const override { return kFormName; }

    static constexpr std::string_view kTitle = "Replenishment Club Processing";
    static constexpr std::string_view kHeading = " Club Batch Processing History: ";
    /// The column captions; the second line is empty for a caption of one line.
    struct Caption {
        std::string_view top;
        std::string_view bottom;
    };
    static constexpr Caption kCaptions[] = {
        {"Batch", "No."},        {"Date and Time", "Processed"}, {"Date range", ""},
        {"Orders", "Attempted"}, {"Orders", "Created"},          {"Status", ""},
    };

    /// 1 a new run, 2 the review of the chosen run, -1 leave (also the close box).
    enum class Choice { Leave = -1, NewRun = 1, Review = 2 };

    /// The list over the session's `clubtemp` (which must be open).
    explicit ClubList(core::Session& session);

    [[nodiscard]] const std::vector<ClubTempRow>& rows() const { return m_rows; }
    [[nodiscard]] int current() const { return m_current; }
    [[nodiscard]] Choice choice() const { return m_choice; }

    void setCurrent(int row);
    /// "Process New Batch".
    void processNewBatch();
    /// Choosing a line: `clubtemp` stands on its run and the screen closes for the review.
    void chooseRun(int row);
    /// "Exit".
    void exit();

private:
    core::Session& m_session;
    std::vector<ClubTempRow> m_rows;
    int m_current = 0;
    Choice m_choice = Choice::Leave;
};

/// `clublist`: the run loop. Each pass refills `clubtemp` and shows the list; a new run or
/// a review runs, and the list opens again until the user leaves. 0.
int clublist(core::Session& session);

/// `NewBatch`: the run defaults (today less 28 days to today), the options screen, and on a
/// selection the pick list in mode "NEW"; then every record lock still held is released and
/// the selection dropped. 0.
int NewBatch(core::Session& session);

/// `EditBatch`: the run `clubtemp` stands on (`currbatchnum`), its orders rebuilt into the
/// selection ("REDO") and its review screen. Nothing when `clubtemp` stands on no row. 0.
int EditBatch(core::Session& session);

/// Builds the View Details rows of club run `runNumber` into `tempord`: every field of the
/// customer (without the safe forms of the card) with the order's `ordernum`, `fxshipdate`
/// and `shiptrack`, one row per order of the run, in customer-number order. Row count.
int64_t buildRunDetails(core::Session& session, int64_t runNumber);

/// The read-only grid of a reviewed run's orders (F10 leaves).
class ClubRunDetailsBrowse : public core::TableGrid {
public:
    static constexpr std::string_view kFormName = "clubedit_details";
    explicit ClubRunDetailsBrowse(core::Session& session);
};

/// The run review `clubedit` ("Club Batch Summary") of the run `clubtemp` stands on.
class ClubEdit : public platform::ScreenModel {
public:
    static constexpr std::string_view kFormName = "clubedit";
    std::string_view formName() const override { return kFormName; }

    static constexpr std::string_view kTitle = "Club Batch Summary";
    static constexpr std::string_view kHeading = "Club Batch Information";
    static constexpr std::string_view kPrintQuestion =
        "Print a summary of all orders created in this batch?";

    explicit ClubEdit(core::Session& session);

    [[nodiscard]] int64_t clubatchno() const { return m_clubatchno; }
    [[nodiscard]] platform::Date batchdate() const { return m_batchdate; }
    [[nodiscard]] const std::string& batchtime() const { return m_batchtime; }
    /// "Order Numbers:" ... "thru" ...: empty while the run created no order.
    [[nodiscard]] std::string firstonumText() const;
    [[nodiscard]] std::string lastonumText() const;
    [[nodiscard]] int64_t ordsadded() const { return m_ordsadded; }

    /// "View Details": the run's orders in the read-only grid; the table is closed after.
    void viewDetails();
    /// "Print Details": asks, then prints the run summary.
    void printDetails();
    void exit() { close(); }

private:
    core::Session& m_session;
    int64_t m_clubatchno = 0;
    platform::Date m_batchdate;
    std::string m_batchtime;
    int64_t m_firstonum = 0;
    int64_t m_lastonum = 0;
    int64_t m_ordsadded = 0;
};

/// One due member of the pick list as the list shows it.
struct ClubPickRow {
    int64_t recno = 0;  // the row of `srchtemp`
    int64_t custnum = 0;
    int64_t numDays = 0;
    bool selected = false;
    /// The list text: the selection's line, item count, date type, last date, days, flag.
    std::string text;
};

/// The pick list `clubpick` over the selection `srchtemp` ("NEW"): include or exclude each
/// due member, make the run once, print, export, and the run's exceptions.
class ClubPick : public platform::ScreenModel {
public:
    static constexpr std::string_view kFormName = "clubpick";
    std::string_view formName() const override { return kFormName; }

    static constexpr std::string_view kListCaption =
        "Cust #        Name                             Telephone";
    static constexpr std::string_view kSelectedCaption = "Number of Orders Selected:";
    static constexpr std::string_view kAddQuestion = "Add orders for selected members?";
    static constexpr std::string_view kPrintQuestion = "Print report of the selected orders?";
    static constexpr std::string_view kPrintHint =
        "Print the Replenishment Club report for this batch.";
    static constexpr std::string_view kExportQuestion = "Export orders to Excel?";
    static constexpr std::string_view kExportPrompt = "Export to:";
    static constexpr std::string_view kExportFile = "Replishment_Club_Details.XLS";
    static constexpr std::string_view kNotCreated = " File was NOT created. ";
    static constexpr std::string_view kExceptionsCaption = " Exceptions Report";
    static constexpr std::string_view kExceptionsHint =
        "Show list of customers who have existing open orders.";
    static constexpr std::string_view kNoRunYet =
        "You must add orders before viewing the exceptions report.";
    static constexpr std::string_view kShowExceptionsQuestion =
        "Some orders were not created because there are existing open orders.  Show "
        "exceptions?";
    static constexpr std::string_view kNoExceptions = "There are no exceptions for this batch.";

    enum class Sort { CustNum, NumDays };

    /// The list over the session's `srchtemp` (which must be open); `run` carries the range
    /// to the run and takes its number back.
    ClubPick(core::Session& session, std::string_view mode, ClubRun& run);

    [[nodiscard]] const std::vector<ClubPickRow>& rows() const { return m_rows; }
    [[nodiscard]] int current() const { return m_current; }
    [[nodiscard]] int64_t numselected() const { return m_numselected; }
    [[nodiscard]] int64_t totalrecs() const { return static_cast<int64_t>(m_rows.size()); }
    /// "Number of Orders Selected: n of m".
    [[nodiscard]] std::string countLine() const;
    [[nodiscard]] Sort sort() const { return m_sort; }
    /// "Add Orders": enabled until the screen's one run was started.
    [[nodiscard]] bool addOrdersEnabled() const { return m_addEnabled; }
    [[nodiscard]] int64_t currbatchno() const { return m_run.currbatchno; }
    /// Where the columns after the selection's line start in a row's text (the width of
    /// `descline`), for the captions above them.
    [[nodiscard]] int descriptionWidth() const { return m_descriptionWidth; }

    void setCurrent(int row);
    /// Clicking a row: its `selected` flips between "Yes" and "No ".
    void toggle(int row);
    void allYes();
    void allNo();
    /// The sort choice: by customer number, or by days since the last date, smallest first.
    void setSort(Sort sort);
    /// "Add Orders": asks, and on Yes runs `clubaddo` once; the button stays disabled after.
    void addOrders();
    /// "Print Report": asks, then previews the run summary layout over the included rows.
    void printReport();
    /// "Export to Excel": asks, then every row of the selection to the file chosen.
    void exportToExcel();
    /// " Exceptions Report": the exceptions of the run made on this screen.
    void exceptionsReport();
    void exit() { close(); }

private:
    void load();
    platform::Table& srchtemp();
    void setSelected(const std::vector<size_t>& rows, bool yes);

    core::Session& m_session;
    ClubRun& m_run;
    std::vector<ClubPickRow> m_rows;
    int m_current = 0;
    int64_t m_numselected = 0;
    Sort m_sort = Sort::CustNum;
    bool m_addEnabled = true;
    int m_descriptionWidth = 0;
};

/// `clubpick` (mode): the pick list over `srchtemp`, which is closed when it closes. 0.
int clubpick(core::Session& session, std::string_view mode, ClubRun& run);

/// Registers the modules `ProcClubPick` and `clublist`.
void registerClubBatchModules(core::Modules& modules);

}  // namespace quorvane::clubs
