#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/store/date.h"
#include "platform/ui/screens.h"

namespace quorvane::core {
class Modules;
class Session;
}  // namespace quorvane::core

namespace quorvane::clubs {

/// The club list's work table: one row per active month club, in name order. Its current
/// row is the club that the month screens and the processing screen work on.
inline constexpr std::string_view kOrvlTmpArea = "orvltmp";

inline constexpr std::string_view kNeverProcessed = " Never Processed ";
inline constexpr std::string_view kSelectClubText =
    "You must select a club before processing a new month.";
inline constexpr std::string_view kMonthNotFoundText =
    " Month not found error 221!  Call Corvelle ";
inline constexpr std::string_view kCancelChangesQuestion = "Cancel Changes?";
/// Shown when the club months stay locked by another workstation's numbering.
inline constexpr std::string_view kMonthsBusyText =
    "The club months are being numbered on another workstation.  Please try again.";

inline constexpr std::array<std::string_view, 12> kMonthNames = {
    "January", "February", "March",     "April",   "May",      "June",
    "July",    "August",   "September", "October", "November", "December"};

/// `FindMonth`: the number 1-12 of an English month name (trailing blanks aside); any other
/// text shows " Month not found error 221!  Call Corvelle " and gives 1.
[[nodiscard]] int FindMonth(core::Session& session, std::string_view name);
/// `FindLastDay`: the last day of a month of a year (December 31 for month 12).
[[nodiscard]] platform::Date FindLastDay(int64_t month, int64_t year);

/// The list text of a club's last month: "April, 2005", or " Never Processed ".
[[nodiscard]] std::string lastMonthText(std::string_view ocmonth, int64_t ocyear);

/// Builds `orvltmp` from the active clubs of `orvello`, indexed on `orvlname`, and fills
/// its `lastdate` by UpdateOrvlTmp. The table stands on its first row.
void buildOrvlTmp(core::Session& session);
/// `UpdateOrvlTmp`: each row's `lastdate` from the club's highest-numbered month. Keeps the
/// selected work area and the table's place. 0.
int UpdateOrvlTmp(core::Session& session);

/// The memory copies of the chosen club that the month screens and the processing screen
/// read: `orvlnum` and `orvlname` from the current row of `orvltmp`. False when that table
/// stands on no row.
bool publishClubMemvars(core::Session& session);

/// One club of the club list as it shows it.
struct ClubListRow {
    int64_t recno = 0;  // the row of `orvltmp`
    int64_t orvlnum = 0;
    std::string orvlname;
    std::string lastdate;
    /// The first 20 characters of the name, "  --  ", the last month.
    std::string text;
};

/// `orvlprs` ("Process Clubs"): the active clubs with their last month; a club opens its
/// months, or the new-month dialog when it has none; "Process a New Month".
class ClubProcessList : public platform::ScreenModel {
public:
    static constexpr std::string_view kFormName = "orvlprs";
    std::string_view formName() const override { return kFormName; }

    static constexpr std::string_view kCaption = "Add/Edit Clubs";
    static constexpr std::string_view kTitle = "Process Clubs";
    static constexpr std::string_view kLabel = " Clubs: ";
    static constexpr std::string_view kHeader =
        "Name                                Last Month Processed?";
    static constexpr std::string_view kListStatus = "Highlight club and press <ENTER> to process.";
    static constexpr std::string_view kNewMonthCaption = "Process a New Month";
    static constexpr std::string_view kExitStatus = "Close screen.";

    /// Builds `orvltmp` (which stays open until the screen is left by clubpros).
    explicit ClubProcessList(core::Session& session);

    [[nodiscard]] const std::vector<ClubListRow>& rows() const { return m_rows; }
    /// The highlighted row; -1 until the user highlights one.
    [[nodiscard]] int current() const { return m_current; }

    /// Highlighting a row makes its club current.
    void setCurrent(int row);
    /// Enter or a double click on a row: the club's months, or a new month when it has none.
    void chooseClub(int row);
    /// "Process a New Month": refused without a current club.
    void processNewMonth();
    void exit() { close(); }

private:
    void load();
    /// Refreshes the last months and goes back to the club by name.
    void backToClub(const std::string& name);
    /// The new-month dialog; true when it added a month.
    bool newMonth();

    core::Session& m_session;
    std::vector<ClubListRow> m_rows;
    int m_current = -1;
};

/// The dialog `ocprnew` ("Process New Club Month") for the club of the current `orvltmp`
/// row: a month name and a year; Save appends the month and sets `okpressed`.
class NewClubMonth : public platform::ScreenModel {
public:
    static constexpr std::string_view kFormName = "ocprnew";
    std::string_view formName() const override { return kFormName; }

    static constexpr std::string_view kTitle = "Process New Club Month";
    static constexpr std::string_view kLabel = " Club / Month / Year: ";
    static constexpr std::string_view kSaveStatus = "Save changes and close screen.";
    static constexpr std::string_view kCancelStatus = "Close screen.";
    static constexpr int kLowestYear = 96;
    static constexpr int kHighestYear = 9999;

    /// Starts on this month and year of the session's clock.
    explicit NewClubMonth(core::Session& session);

    [[nodiscard]] const std::string& clubName() const { return m_orvlname; }
    [[nodiscard]] const std::string& month() const { return m_month; }
    [[nodiscard]] int year() const { return m_year; }
    /// The number the last save gave the month (0 before).
    [[nodiscard]] int64_t ocordernum() const { return m_ocordernum; }

    /// The month drop-down takes only the twelve names; false for anything else.
    bool setMonth(std::string_view name);
    /// The year box takes no value below 96; false (unchanged) for one out of range.
    bool setYear(int year);

    /// `SaveRec`: numbers and appends the month. False only when the numbering stayed locked
    /// by another workstation (after a message); nothing is then written.
    [[nodiscard]] bool SaveRec();
    /// Save: SaveRec, then `okpressed` and close.
    void save();
    /// Cancel: "Cancel Changes?"; Yes closes without adding a month.
    void cancel();

private:
    core::Session& m_session;
    int64_t m_orvlnum = 0;
    std::string m_orvlname;
    std::string m_month;
    int m_year = 0;
    int64_t m_ocordernum = 0;
};

/// Runs `ocprnew` with `okpressed` set false first; true when it added a month.
bool ocprnew(core::Session& session);

/// `clubpros`: opens `ocbatch`, runs the club list `orvlprs`, closes `ocbatch` (and the
/// list's work table). 0.
int clubpros(core::Session& session);

/// Registers `clubpros`, `ocprnew`, `orvlcr` (mode) and `occusts` (batch number).
void registerClubMonthModules(core::Modules& modules);

}  // namespace quorvane::clubs
