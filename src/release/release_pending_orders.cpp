/*
 * Runs the screen on which pending orders are chosen and released, and the database update behind
 * it. The constructor copies the work table into `m_all`; the commands change the choice through
 * setSelected, which writes both `m_all` and the table, and reshow then rebuilds the visible rows,
 * their positions and the count. The report prints from the table while the release reads `m_all`,
 * so the two copies have to agree. releaseOrders works on the stored orders and checks each one
 * again under lock, because the list may be out of date by then.
 */
#include "release/release_pending_orders.h"

#include <algorithm>
#include <chrono>
#include <set>
#include <utility>

#include "core/session.h"
#include "core/work_selections.h"
#include "order_entry/view_only_order.h"
#include "platform/report/report_service.h"
#include "platform/store/table.h"
#include "platform/store/transaction.h"
#include "platform/store/value.h"
#include "release/holdcode_filter.h"
#include "release/list_flags.h"
#include "release/pending_orders.h"

namespace quorvane::release {

using platform::Table;
using platform::Value;

namespace {

constexpr std::string_view kPendingCode = "PENDING";
/// A record lock another user holds is tried for about a second.
constexpr platform::LockRetry kOrderLockRetry{50, std::chrono::milliseconds(20)};

/// Check, money order or gift certificate.
bool isNonCardMethod(const std::string& mop) {
    // The match is exact, so a blank method or the "N" that stands for no second method does not
    // count as one of these.
    return mop == "C" || mop == "M" || mop == "G";
}

/// The whole number typed into the order-number box: digits with an optional sign, at most
/// eighteen of them; nullopt for anything else.
std::optional<int64_t> typedNumber(const std::string& typed) {
    size_t at = 0;
    bool negative = false;
    if (at < typed.size() && (typed[at] == '-' || typed[at] == '+')) {
        negative = typed[at] == '-';
        ++at;
    }
    const std::string digits = typed.substr(at);
    // Eighteen digits always fit in an int64_t, so std::stoll below cannot overflow. A sign alone
    // leaves `digits` empty and is refused; "-15" passes as "15" and gets its sign back at the
    // end.
    if (digits.empty() || digits.size() > 18 ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    const int64_t value = std::stoll(digits);
    return negative ? -value : value;
}

}  // namespace

ReleasePendingOrders::ReleasePendingOrders(core::Session& session) : m_session(session) {
    load();
}

Table& ReleasePendingOrders::srchtemp() {
    return openWorkArea(m_session, kSrchtemp, "pending list");
}

void ReleasePendingOrders::load() {
    m_all.clear();
    eachListRow(srchtemp(), [this](const Table& table) {
        PendingOrderRow row;
        // Assigns the base part of the row in one go, including the `recno` that setSelected
        // writes by; the three fields after it belong to this list only.
        static_cast<OrderListRow&>(row) = orderListRow(table);
        row.holdcode = trimmedText(table, "holdcode");
        row.mop = trimmedText(table, "mop");
        row.payothmop = trimmedText(table, "payothmop");
        m_all.push_back(std::move(row));
    });
    reshow();
}

// Must run after each change to `selected` or to the display mode, since `m_shown` holds copies.
// With rows 1 and 3 of four selected and only selected rows shown, `m_shownAt` becomes {1, 3};
// `m_numselected` is 2 in either mode.
void ReleasePendingOrders::reshow() {
    m_shown.clear();
    m_shownAt.clear();
    m_numselected = 0;
    for (size_t i = 0; i < m_all.size(); ++i) {
        m_numselected += m_all[i].selected ? 1 : 0;
        if (!m_selectedOnly || m_all[i].selected) {
            m_shown.push_back(m_all[i]);
            m_shownAt.push_back(i);
        }
    }
    // Keeps the position, not the order: with the cursor at 5 and three rows left it moves to 2.
    // An empty list puts it at 0, which is then no valid row.
    if (m_current >= static_cast<int>(m_shown.size())) {
        m_current = m_shown.empty() ? 0 : static_cast<int>(m_shown.size()) - 1;
    }
}

std::string ReleasePendingOrders::countLine() const {
    return selectedCountLine(kSelectedCaption, m_numselected, totalrecs());
}

std::vector<size_t> ReleasePendingOrders::everyRow() const {
    return everyPosition(m_all.size());
}

// `rows` are positions in `m_all`, not on the screen. The memory copy and the work table change
// together, and an empty `rows` writes nothing but still refreshes the view.
void ReleasePendingOrders::setSelected(const std::vector<size_t>& rows, bool yes) {
    std::vector<int64_t> recnos;
    for (size_t at : rows) {
        m_all[at].selected = yes;
        recnos.push_back(m_all[at].recno);
    }
    if (!recnos.empty()) {
        srchtemp().replaceRows(recnos, {{"selected", Value(std::string(yes ? kYes : kNo))}});
    }
    reshow();
}

// Replaces the earlier choice instead of adding to it. When `chosen` picks no row, everything
// stays at "No" and the list shown is empty.
template <typename Chosen>
void ReleasePendingOrders::chooseOnly(Chosen chosen) {
    std::vector<size_t> picked;
    for (size_t i = 0; i < m_all.size(); ++i) {
        if (chosen(m_all[i])) {
            picked.push_back(i);
        }
    }
    setSelected(everyRow(), false);
    setSelected(picked, true);
    m_selectedOnly = true;
    m_current = 0;
    // The calls above refreshed the view under the old display mode, so it is rebuilt now that
    // `m_selectedOnly` is set.
    reshow();
}

void ReleasePendingOrders::setCurrent(int row) {
    if (row >= 0 && row < static_cast<int>(m_shown.size())) {
        m_current = row;
    }
}

void ReleasePendingOrders::toggle(int row) {
    guarded([this, row] {
        if (row < 0 || row >= static_cast<int>(m_shown.size())) {
            return;
        }
        m_current = row;
        // Turns the screen position into one in `m_all`; while only selected rows are shown the
        // two differ, and a row switched off here drops out of the list.
        const size_t at = m_shownAt[static_cast<size_t>(row)];
        setSelected({at}, !m_all[at].selected);
    });
}

void ReleasePendingOrders::setDisplaySelectedOnly(bool on) {
    guarded([this, on] {
        m_selectedOnly = on;
        reshow();
    });
}

void ReleasePendingOrders::allYes() {
    // Hidden rows are included: with 3 of 10 selected and only those shown, the list grows to 10.
    guarded([this] { setSelected(everyRow(), true); });
}

void ReleasePendingOrders::allNo() {
    guarded([this] { setSelected(everyRow(), false); });
}

void ReleasePendingOrders::selectNonCreditCard() {
    guarded([this] {
        chooseOnly([](const PendingOrderRow& row) {
            return isNonCardMethod(row.mop) || isNonCardMethod(row.payothmop);
        });
    });
}

void ReleasePendingOrders::selectCreditCards() {
    guarded([this] {
        chooseOnly([](const PendingOrderRow& row) {
            // The exact opposite of selectNonCreditCard, so each order falls under one of the two
            // commands. An order with "C" and "N" belongs to the other one.
            return !isNonCardMethod(row.mop) && !isNonCardMethod(row.payothmop);
        });
    });
}

void ReleasePendingOrders::holdCodeFilter() {
    guarded([this] {
        // The picker has to run first: the codes found in its work table afterwards are taken as
        // the chosen ones. If that table is not open or has no rows, no order is selected.
        Select_HoldCode_Filter(m_session);
        std::set<std::string> chosen;
        Table* holdcodes = m_session.area(kHoldCodes);
        if (holdcodes != nullptr) {
            const platform::KeptPlace kept(*holdcodes);
            for (holdcodes->goTop(); !holdcodes->eof(); holdcodes->skip()) {
                chosen.insert(trimmedText(*holdcodes, "holdcode"));
            }
        }
        chooseOnly([&chosen](const PendingOrderRow& row) {
            // The list keeps a missing hold code as empty text while the code table calls it "No
            // Code", so it is translated before the comparison.
            return chosen.count(row.holdcode.empty() ? std::string(kNoCode) : row.holdcode) > 0;
        });
    });
}

void ReleasePendingOrders::keyOrderNumber(std::string_view typed) {
    guarded([this, typed = platform::alltrim(typed)] {
        // Cleared before the checks, so the box is empty whichever way the entry ends.
        m_orderNumberText.clear();
        if (typed.empty()) {
            return;
        }
        const std::optional<int64_t> ordernum = typedNumber(typed);
        const auto status = [this](std::string_view text) {
            m_session.ui().timedNotice(std::string(text), std::chrono::seconds(kStatusSeconds));
        };
        if (!ordernum || *ordernum <= 0) {
            status(kBadOrderNumber);
            return;
        }
        const auto found = std::find_if(m_all.begin(), m_all.end(), [&](const PendingOrderRow& r) {
            return r.ordernum == *ordernum;
        });
        if (found == m_all.end()) {
            status(kOrderNotFound);
            return;
        }
        const size_t at = static_cast<size_t>(found - m_all.begin());
        // Sets "Yes" and never flips, so keying the same number twice leaves the order selected.
        setSelected({at}, true);
        // Searched only after setSelected, which rebuilds `m_shownAt`. For row 7 and {2, 7, 9} the
        // cursor goes to 1.
        const auto shown = std::find(m_shownAt.begin(), m_shownAt.end(), at);
        if (shown != m_shownAt.end()) {
            m_current = static_cast<int>(shown - m_shownAt.begin());
        }
    });
}

void ReleasePendingOrders::viewOrder() {
    guarded([this] {
        // Guards the index below, as `m_current` is 0 even when no row is shown.
        if (m_shown.empty()) {
            return;
        }
        const PendingOrderRow& row = m_shown[static_cast<size_t>(m_current)];
        (void)order_entry::viewOrderReadOnly(m_session, Value(row.custnum), row.ordernum);
    });
}

void ReleasePendingOrders::printReport() {
    guarded([this] {
        if (m_numselected == 0) {
            m_session.ui().message(std::string(kNoReportRows));
            return;
        }
        printChosenRows(m_session, srchtemp(), kReleasePendingOrdersLayout,
                        platform::ReportRequest::Output::Preview);
    });
}

void ReleasePendingOrders::release() {
    guarded([this] {
        if (!m_session.ui().yesno(std::string(kReleaseQuestion))) {
            return;
        }
        std::vector<int64_t> ordernums;
        for (const PendingOrderRow& row : m_all) {
            if (row.selected) {
                ordernums.push_back(row.ordernum);
            }
        }
        // Orders that are gone or no longer pending appear neither in the count nor among those in
        // use, so the two together can be fewer than the orders chosen.
        const PendingRelease done = releaseOrders(m_session, ordernums);
        m_session.ui().message(platform::padLeft(std::to_string(done.released), 10) +
                               std::string(kReleasedTail));
        if (!done.inUse.empty()) {
            std::string names;
            for (int64_t ordernum : done.inUse) {
                names += (names.empty() ? "" : ", ") + std::to_string(ordernum);
            }
            m_session.ui().messbig(std::string(kInUse) + names);
        }
        close();
    });
}

void ReleasePendingOrders::exit() {
    close();
}

PendingRelease releaseOrders(core::Session& session, const std::vector<int64_t>& ordernums) {
    PendingRelease result;
    if (ordernums.empty()) {
        return result;
    }
    Table& orders = core::storedTable(session, "orders");
    const platform::KeptPlace kept(orders);
    (void)orders.setOrder("ordernum");
    // One transaction spans the whole list and is committed once after the loop; leaving early by
    // an exception never reaches the commit.
    platform::Transaction transaction(orders.database().connection());
    for (int64_t ordernum : ordernums) {
        // The seek relies on the `ordernum` order set above. A number listed twice is released
        // once, as the second pass finds it no longer pending.
        if (!orders.seek(Value(ordernum), platform::SeekMode::Exact)) {
            continue;
        }
        const int64_t recno = orders.recno();
        // The row as it stands once no other writer can change it: an order another user
        // released meanwhile is no longer pending and is neither written nor counted.
        if (!orders.goLockingRow(recno) || !platform::logicalOf(orders.get("pending"))) {
            continue;
        }
        // Taken anew for each order. The wait of up to 50 tries 20 ms apart also applies per
        // order, so five locked orders can hold the run up for about five seconds.
        platform::HeldRecordLock lock;
        if (!lock.take(orders, recno, kOrderLockRetry)) {
            result.inUse.push_back(ordernum);
            continue;
        }
        std::vector<std::pair<std::string, Value>> fields = {{"pending", Value(false)}};
        // Any other hold code stays on the order after its release.
        if (trimmedText(orders, "holdcode") == kPendingCode) {
            fields.emplace_back("holdcode", Value(std::string()));
        }
        orders.replace(fields);
        ++result.released;
    }
    transaction.commit();
    return result;
}

void release_pending_orders(core::Session& session) {
    // Declared before the screen and so destroyed after it, this closes both work tables even when
    // loading or showing the screen throws.
    struct CloseLists {
        core::Session& session;
        ~CloseLists() {
            session.closeArea(kSrchtemp);
            session.closeArea(kHoldCodes);
        }
    } closeLists{session};
    ReleasePendingOrders screen(session);
    session.screens().show(screen);
}

}  // namespace quorvane::release
