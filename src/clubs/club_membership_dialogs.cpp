/*
 * Edits a club membership through two dialogs, hold and details, working directly on the record
 * the caller passes by reference. Most edits reach that record at once, before Save or Exit, so
 * the record must outlive the dialog. The hold dialog remembers the code, reason and pending flag
 * it opened with: Save compares the flag with them to log a change, and Cancel puts them back. The
 * details dialog holds back just the due date basis until Exit. No membership row is written to a
 * table here.
 */
#include "clubs/club_membership_dialogs.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include "core/memo_lines.h"
#include "core/session.h"
#include "core/table_open.h"
#include "platform/store/table.h"
#include "platform/store/value.h"
#include "platform/ui/ui.h"

namespace quorvane::clubs {

using platform::Table;
using platform::Value;

// A 12-hour clock has no hour zero, so hour 0 prints as 12 AM, 12 as 12 PM and 13 as 01 PM.
std::string clubStamp(const platform::DateTime& when) {
    const int hour = when.hour() % 12 == 0 ? 12 : when.hour() % 12;
    char text[32];
    std::snprintf(text, sizeof text, "%s %02d:%02d:%02d %s", when.date().toMdy().c_str(), hour,
                  when.minute(), when.second(), when.hour() < 12 ? "AM" : "PM");
    return text;
}

// --- the hold dialog -----------------------------------------------------------------------

ClubMembershipHold::ClubMembershipHold(core::Session& session, platform::Record& membership)
    : m_session(session),
      m_membership(membership),
      m_code(platform::textOf(membership.get("hold_code"))),
      m_reason(platform::textOf(membership.get("hold_reasn"))),
      m_pending(platform::logicalOf(membership.get("pending"))) {}

// Number 0 marks a membership that has not been numbered yet.
std::string ClubMembershipHold::ocnumText() const {
    const int64_t number = platform::integerOf(m_membership.get("ocnum"));
    return number == 0 ? std::string("New") : std::to_string(number);
}

void ClubMembershipHold::setHoldCode(std::string_view code) {
    m_membership.set("hold_code", Value(platform::upper(code)));
}

void ClubMembershipHold::setReason(std::string_view reason) {
    m_membership.set("hold_reasn", Value(std::string(reason)));
}

void ClubMembershipHold::setPending(bool on) {
    m_membership.set("pending", Value(on));
    if (!on) {
        m_membership.set("hold_reasn", Value(""));
    }
}

void ClubMembershipHold::clearHold() {
    // Built before the fields are emptied, because the log line quotes the hold code and reason
    // being removed.
    const std::string line = "Removed from Hold on " + clubStamp(m_session.clock().now()) +
                             " by User: " + m_session.login.lastid + "  Hold Code:  [" +
                             platform::alltrim(platform::textOf(m_membership.get("hold_code"))) +
                             "] and Hold Reason:  [" +
                             platform::alltrim(platform::textOf(m_membership.get("hold_reasn"))) +
                             "] were cleared.";
    // The trimmed log gets a carriage return before the new line only when it already holds text,
    // so the first entry does not start with an empty line.
    const std::string log = platform::alltrim(platform::textOf(m_membership.get("club_cmts")));
    m_membership.set("club_cmts", Value(log.empty() ? line : log + "\r" + line));
    m_membership.set("hold_reasn", Value(""));
    m_membership.set("hold_code", Value(""));
    m_membership.set("pending", Value(false));
    close();
}

// Logs a change of the pending flag against its value on opening: checking and unchecking it again
// adds no line. The code and reason need no step here, as their setters have already written them.
void ClubMembershipHold::save() {
    const bool pending = platform::logicalOf(m_membership.get("pending"));
    if (pending != m_pending) {
        const std::string line =
            std::string(pending ? "Placed on Hold/Pending on " : "Removed from Hold/Pending on ") +
            clubStamp(m_session.clock().now()) + " by User: " + m_session.login.lastid;
        m_membership.set("club_cmts",
                         Value(core::appendedLine(m_membership.get("club_cmts"), line)));
    }
    close();
}

// The setters have already changed the record, so cancelling means writing the opening values
// back. Answering No leaves the edits in the record, and the dialog closes either way.
void ClubMembershipHold::cancel() {
    const bool changed = platform::textOf(m_membership.get("hold_code")) != m_code ||
                         platform::textOf(m_membership.get("hold_reasn")) != m_reason ||
                         platform::logicalOf(m_membership.get("pending")) != m_pending;
    if (changed && m_session.ui().yesno("Cancel Changes?")) {
        m_membership.set("hold_code", Value(m_code));
        m_membership.set("hold_reasn", Value(m_reason));
        m_membership.set("pending", Value(m_pending));
    }
    close();
}

// --- the details dialog --------------------------------------------------------------------

ClubMembershipDetails::ClubMembershipDetails(core::Session& session, platform::Record& membership)
    : m_session(session), m_membership(membership) {
    // The print date is tested first and wins if both flags are set. With neither set the basis
    // stays OrderDate, which has no flag of its own.
    if (platform::logicalOf(membership.get("use_prtdt"))) {
        m_basis = DueBasis::PrintDate;
    } else if (platform::logicalOf(membership.get("use_shipdt"))) {
        m_basis = DueBasis::ShipDate;
    }
}

void ClubMembershipDetails::setComments(std::string_view text) {
    m_membership.set("club_cmts", Value(std::string(text)));
}

void ClubMembershipDetails::setSecondary(bool on) {
    m_membership.set("use_sec_fr", Value(on));
}

void ClubMembershipDetails::setSecondaryFrequency(int64_t weeks) {
    // Keeps the value within 0 to 999: 1200 is stored as 999 and -5 as 0.
    m_membership.set("freq_secnd", Value(std::clamp<int64_t>(weeks, 0, 999)));
}

bool ClubMembershipDetails::browseVisible() const {
    return m_session.isSupportLogin() && m_session.login.debugmode;
}

void ClubMembershipDetails::browseSettings() {
    guarded([&] {
        if (!browseVisible()) {
            return;
        }
        // Declared before the grid, which keeps a reference to this table, so the table is
        // destroyed after it.
        std::unique_ptr<Table> settings =
            core::openDataSetApart(m_session, "settings_replenishment_clubs", "_rp");
        if (!settings) {
            return;
        }
        ReplenishmentSettingsBrowse grid(m_session, *settings);
        m_session.screens().show(grid);
        grid.rethrowPending();
    });
}

// Writes both flags from the one basis, so at most one is true afterwards; OrderDate clears both.
void ClubMembershipDetails::exit() {
    m_membership.set("use_prtdt", Value(m_basis == DueBasis::PrintDate));
    m_membership.set("use_shipdt", Value(m_basis == DueBasis::ShipDate));
    close();
}

// The lambda captures the table by reference and is kept for later calls, so the caller's table
// must live as long as the grid.
ReplenishmentSettingsBrowse::ReplenishmentSettingsBrowse(core::Session& session, Table& settings)
    : core::TableGrid(session, std::string(kFormName), "settings_replenishment_clubs",
                      [&settings] { return &settings; }) {}

}  // namespace quorvane::clubs
