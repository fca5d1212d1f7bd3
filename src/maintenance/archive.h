#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "core/modules.h"
#include "core/table_grid.h"
#include "core/session.h"
#include "platform/store/date.h"
#include "platform/store/table.h"
#include "platform/ui/screens.h"

namespace quorvane::maintenance {

/// The nine live tables an archive run changes, in the order it opens and packs them.
inline constexpr std::array<std::string_view, 9> kArchiveTables = {
    "orders", "items", "payments", "ccbatch", "prbatch", "abship", "upsship", "fdxtknos", "giftcert"};

/// The run log in the session's temporary folder.
inline constexpr std::string_view kArchiveLogName = "archive.log";
/// The crash point reached after the n-th order of a run is moved, before its commit: the
/// point's name is this prefix and n.
inline constexpr std::string_view kArchiveCrashPointPrefix = "archive.order.";
/// Orders moved per transaction: each order lands whole, and a run of many orders does not
/// pay one durable commit per order.
inline constexpr int kArchiveOrdersPerCommit = 64;

inline constexpr std::string_view kArchiveCancelHint = "Press <ESC> to Cancel";
inline constexpr std::string_view kArchiveNoCutoffText = "You must enter a cutoff date.";
inline constexpr std::string_view kArchiveUsersOutText =
    "Make sure all users are out of the system before continuing.";
inline constexpr std::string_view kArchiveCountQuestion =
    "Count Total orders (it could take awhile...)?";
inline constexpr std::string_view kArchiveNothingText = "No matching data found to archive.";
inline constexpr std::string_view kArchiveOrdrhistText = "ERROR 121: Unable to open ORDRHIST table";
inline constexpr std::string_view kArchiveArchhistText = "ERROR 121: Unable to open ARCHHIST table";
inline constexpr std::string_view kArchiveAbortedText = "Processing aborted.";
inline constexpr std::string_view kArchiveExclusiveText =
    "Unable to open tables exclusively.  Make sure all other users have exited the program.";
inline constexpr std::string_view kArchiveSharedText =
    "Unable to open tables shared.  You should exit the program immediately.";
inline constexpr std::string_view kArchivePackQuestion = "Pack the tables before exiting?";
inline constexpr std::string_view kArchiveNoPackText =
    "You will need to pack all tables later to speed up processing";

/// The archive screen `archive`: moves the completed orders up to the cut-off date out of
/// the nine live tables into the year tables of their order year, one transaction per
/// group of whole orders, and keeps the customers' archived totals.
class ArchiveScreen : public platform::ScreenModel {
public:
    static constexpr std::string_view kFormName = "archive";

    /// Sets the begin date to the earliest completed live order (empty when there is none)
    /// and the cut-off to today minus 90 days.
    explicit ArchiveScreen(core::Session& session);
    std::string_view formName() const override { return kFormName; }

    platform::Date enddate;          // the cut-off date
    platform::Date begdate;          // set when the screen opens; not shown
    int64_t totalcnt = 0;            // "Total Orders:"
    int year = 0;                    // "Processing Year:"
    int64_t yearcnt = 0;             // "Of"
    int64_t curryrcnt = 0;           // "Order Cnt:"
    int64_t currordernum = 0;        // "Current Order #:"
    std::string cancelmsg;           // the hint line
    bool cancelrequested = false;
    int64_t archcnt = 0;             // orders moved by the last run
    /// Set when a run ended at the empty cut-off: the view puts the cursor in the field.
    bool focusCutoff = false;

    /// Runs between two orders of a run (the view lets Escape through here); nothing in
    /// tests unless they set it.
    std::function<void()> betweenOrders;
    /// Orders per transaction (kArchiveOrdersPerCommit unless a test says otherwise).
    int ordersPerCommit = kArchiveOrdersPerCommit;

    /// The button "Archive": the archive run.
    void ArchData();
    /// Escape while a run is under way: shows "Cancelling..." and sets the cancel request;
    /// nothing while no run is under way.
    void EscPressed();
    /// True while a run is under way (Escape armed).
    bool running() const { return m_running; }
    /// The button "Browse History": `archhist` in a read-only grid.
    void browseHistory();
    /// The button "Exit" and the close box.
    void exit() { close(); }

private:
    class Run;
    core::Session& m_session;
    bool m_running = false;
};

/// The browse window of `archhist` ("Browse History"): its rows in stored order, read only.
class ArchiveHistoryBrowse : public core::TableGrid {
public:
    static constexpr std::string_view kFormName = "archhist";
    ArchiveHistoryBrowse(core::Session& session, platform::Table& table);
};

/// Registers the module `archive` (the settings panel's "Archive Data").
void registerArchiveModule(core::Modules& modules);

}  // namespace quorvane::maintenance
