/*
 * Shows one customer's memberships read-only, one at a time. The constructor loads the newest, and
 * each move then reads the customer's rows again, finds the shown membership by its number and
 * steps from there. Both paths replace m_copy first and call PrepareDisplay afterwards, because
 * the club, ship-to and payment texts are derived from that copy. The status text is set
 * separately, as opening and moving word some statuses differently.
 */
#include "clubs/month_club_membership_view.h"

#include <optional>
#include <vector>

#include "clubs/month_club_membership_rules.h"
#include "clubs/month_clubs.h"
#include "core/session.h"
#include "platform/store/schema.h"
#include "platform/store/store.h"
#include "platform/store/value.h"

namespace quorvane::clubs {

using platform::Record;
using platform::Value;

namespace {

std::string trimmed(const Value& value) {
    return platform::alltrim(platform::textOf(value));
}

}  // namespace

MonthClubMembershipViewer::MonthClubMembershipViewer(core::Session& session)
    : m_session(session), m_copy(session.store().registry().get("orvlcust")) {
    // A missing memory variable counts as customer 0, for whom memberNamesOf gives blank names.
    const Value* custnum = session.memvar("custnum");
    m_custnum = custnum == nullptr ? 0 : platform::integerOf(*custnum);
    m_customer = memberNamesOf(session, m_custnum);
    const std::vector<Record> rows = membershipsOf(session, m_custnum);
    // Without rows, m_copy stays the record built from the orvlcust definition, so the display
    // steps below still have fields to read.
    if (!rows.empty()) {
        m_copy = rows.back();
    }
    PrepareDisplay();
    m_count = static_cast<int64_t>(rows.size());
    setStatusAsOpened();
    // With two or more memberships both button pairs start open, even though the last row is
    // already shown.
    if (m_count < 2) {
        m_firstEnabled = false;
        m_lastEnabled = false;
    }
}

int64_t MonthClubMembershipViewer::ocnum() const {
    return platform::integerOf(m_copy.get("ocnum"));
}

// Only trailing blanks are cut from text, so leading ones still show, unlike in trimmed().
std::string MonthClubMembershipViewer::text(std::string_view field) const {
    const Value& value = m_copy.get(field);
    if (value.isDate()) {
        return value.date().isEmpty() ? std::string() : value.date().toMdy();
    }
    return value.isText() ? platform::rtrim(value.text()) : value.display();
}

bool MonthClubMembershipViewer::holdOpen() const {
    return platform::logicalOf(m_copy.get("onhold"));
}

void MonthClubMembershipViewer::setStatusAsOpened() {
    const std::string status = trimmed(m_copy.get("ocodr_st"));
    // Everything but "A" and "H" falls through to "CANCELLED" here, a blank status included.
    m_statusText = status == "A" ? "ACTIVE" : status == "H" ? "ON HOLD" : "CANCELLED";
}

void MonthClubMembershipViewer::PrepareDisplay() {
    const std::optional<Record> club =
        findClubByNumber(m_session, platform::integerOf(m_copy.get("orvlnum")));
    // A club number that finds no club leaves the name blank, without a message.
    m_clubName = club ? trimmed(club->get("orvlname")) : std::string();
    m_shipTo = memberNamesOf(m_session, platform::integerOf(m_copy.get("ocshiptoct")));
    m_paymentText = paymentTextOf(trimmed(m_copy.get("ocmop")));
}

void MonthClubMembershipViewer::step(Move move) {
    guarded([&] {
        // Read afresh on every move, so rows added or removed since the last one are taken into
        // account; m_count keeps the number found at opening.
        const std::vector<Record> rows = membershipsOf(m_session, m_custnum);
        if (rows.empty()) {
            return;
        }
        // The fallback position when the shown membership is no longer among the rows: the move
        // then starts from the newest.
        size_t at = rows.size() - 1;
        for (size_t i = 0; i < rows.size(); ++i) {
            if (platform::integerOf(rows[i].get("ocnum")) == ocnum()) {
                at = i;
            }
        }
        bool closeFirst = false;
        bool closeLast = false;
        switch (move) {
            case Move::First:
                at = 0;
                closeFirst = true;
                break;
            case Move::Last:
                at = rows.size() - 1;
                closeLast = true;
                break;
            case Move::Next:
                // Next and Last close on the step that finds no further row, not on the one that
                // reaches the last. With three rows, Next from the second shows the third and
                // leaves them open; another Next stays there and closes them. Previous mirrors
                // this at the first row.
                if (at + 1 >= rows.size()) {
                    closeLast = true;
                } else {
                    ++at;
                }
                break;
            case Move::Previous:
                if (at == 0) {
                    closeFirst = true;
                } else {
                    --at;
                }
                break;
        }
        m_copy = rows[at];
        // Reached by moving, a status without a text of its own ("T") shows "UNKNOWN"; the
        // opening shows it "CANCELLED".
        const std::string status = trimmed(m_copy.get("ocodr_st"));
        m_statusText = status == "A"   ? "ACTIVE"
                       : status == "H" ? "ON HOLD"
                       : status == "D" ? "CANCELLED"
                                       : "UNKNOWN";
        PrepareDisplay();
        // Both flags are set on every completed move, so stepping away from an end opens its
        // buttons again.
        m_firstEnabled = !closeFirst;
        m_lastEnabled = !closeLast;
    });
}

void MonthClubMembershipViewer::first() {
    step(Move::First);
}
void MonthClubMembershipViewer::previous() {
    step(Move::Previous);
}
void MonthClubMembershipViewer::next() {
    step(Move::Next);
}
void MonthClubMembershipViewer::last() {
    step(Move::Last);
}

void MonthClubMembershipViewer::exit() {
    guarded([&] {
        m_customer = memberNamesOf(m_session, m_custnum);
        close();
    });
}

int orvlview(core::Session& session) {
    MonthClubMembershipViewer screen(session);
    session.screens().show(screen);
    // Comes after show has returned and while the screen object still exists; 0 is returned only
    // if nothing is rethrown here.
    screen.rethrowPending();
    return 0;
}

}  // namespace quorvane::clubs
