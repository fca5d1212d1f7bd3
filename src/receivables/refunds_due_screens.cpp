/*
 * Lets a user choose refunds from the work list `srchtemp`, mark them as paid, and then type in
 * the check, date and amount of the payments marked today. The launcher opens the review, which
 * copies the list into memory rows once and writes changes of choice back to the work table.
 * Marking widens the choice to whole payments and hands it to the transaction code. Data entry
 * builds a second work table, copies out its payment numbers and shows a data screen for each,
 * which reads and writes `payments` itself.
 */
#include "receivables/refunds_due_screens.h"

#include <algorithm>
#include <optional>
#include <set>
#include <utility>

#include "core/field_input.h"
#include "core/work_selections.h"
#include "order_entry/view_only_order.h"
#include "platform/store/store_error.h"
#include "platform/store/table.h"
#include "platform/store/value.h"
#include "receivables/refunds_due.h"
#include "release/pending_orders.h"

namespace quorvane::receivables {

using platform::SeekMode;
using platform::Table;
using platform::Value;

namespace {

/// The customer fields the order screen takes as memory variables from its caller.
constexpr const char* kOrderScreenCustomerFields[] = {
    "firstname", "lastname", "company", "custnum", "addr",  "addr2",
    "city",      "state",    "zipcode", "country", "phone", "cp_type_no"};

}  // namespace

// --- the review --------------------------------------------------------------------------

ReviewRefundsDue::ReviewRefundsDue(core::Session& session) : m_session(session) {
    load();
}

Table& ReviewRefundsDue::srchtemp() {
    return release::openWorkArea(m_session, release::kSrchtemp, "refunds-due list");
}

// Rows and count are rebuilt together from the table, so `m_numselected` starts equal to the
// number of flagged rows. After that setSelected adjusts the count by differences and nothing
// recounts it.
void ReviewRefundsDue::load() {
    m_rows.clear();
    m_numselected = 0;
    release::eachListRow(srchtemp(), [this](const Table& table) {
        RefundDueRow row;
        // The cast assigns the shared list fields to the base part of the row. `paynum` belongs to
        // this list alone and is read separately.
        static_cast<release::OrderListRow&>(row) = release::orderListRow(table);
        row.paynum = platform::integerOf(table.get("paynum"));
        m_numselected += row.selected ? 1 : 0;
        m_rows.push_back(std::move(row));
    });
}

std::string ReviewRefundsDue::countLine() const {
    return release::selectedCountLine(kSelectedCaption, m_numselected, totalrecs());
}

// Keeps memory, count and table in step. The count moves only for rows whose flag really changes:
// with 2 of 5 rows chosen, allYes passes all 5 positions and adds 3. Positions are not checked
// here, so callers must pass valid indexes into `m_rows`.
void ReviewRefundsDue::setSelected(const std::vector<size_t>& rows, bool yes) {
    std::vector<int64_t> recnos;
    for (size_t at : rows) {
        if (m_rows[at].selected != yes) {
            m_numselected += yes ? 1 : -1;
        }
        m_rows[at].selected = yes;
        recnos.push_back(m_rows[at].recno);
    }
    if (!recnos.empty()) {
        srchtemp().replaceRows(
            recnos, {{"selected", Value(std::string(yes ? release::kYes : release::kNo))}});
    }
}

// A position outside the list leaves the highlight where it was. viewOrder relies on this when it
// indexes `m_rows` with `m_current` after testing only that the list is not empty.
void ReviewRefundsDue::setCurrent(int row) {
    if (row >= 0 && row < static_cast<int>(m_rows.size())) {
        m_current = row;
    }
}

void ReviewRefundsDue::toggle(int row) {
    guarded([this, row] {
        if (row < 0 || row >= static_cast<int>(m_rows.size())) {
            return;
        }
        m_current = row;
        const auto at = static_cast<size_t>(row);
        setSelected({at}, !m_rows[at].selected);
    });
}

void ReviewRefundsDue::allYes() {
    guarded([this] { setSelected(release::everyPosition(m_rows.size()), true); });
}

void ReviewRefundsDue::allNo() {
    guarded([this] { setSelected(release::everyPosition(m_rows.size()), false); });
}

void ReviewRefundsDue::viewOrder() {
    guarded([this] {
        if (m_rows.empty()) {
            return;
        }
        const RefundDueRow& row = m_rows[static_cast<size_t>(m_current)];
        Table& cust = core::storedTable(m_session, "cust");
        // The seek below moves the session's shared customer table, so its place is kept until
        // this scope ends, which is after the order screen has returned.
        const platform::KeptPlace kept(cust);
        (void)cust.setOrder("custnum");
        if (!cust.seek(Value(row.custnum), SeekMode::Exact)) {
            m_session.ui().message(std::string(order_entry::kNoCustomerToViewText));
            return;
        }
        // Must come before the run, because the order module gets only the mode and the order
        // number as arguments.
        for (const char* field : kOrderScreenCustomerFields) {
            m_session.setMemvar(field, cust.get(field));
        }
        (void)m_session.modules.run(m_session, "order1", {Value("EDIT"), Value(row.ordernum)});
    });
}

void ReviewRefundsDue::markRefunded() {
    guarded([this] {
        if (!m_session.ui().yesno(std::string(kMarkQuestion))) {
            return;
        }
        // Choosing one order of a payment chooses every listed order of it.
        std::set<int64_t> paynums;
        // A payment is cleared as a whole, so an order of it left out would miss its history line.
        // If payment 7 covers orders 11 and 12 and only 11 is chosen, `paynums` is {7}, the
        // position of 12 goes into `widened`, and both orders are sent with payment 7.
        for (const RefundDueRow& row : m_rows) {
            if (row.selected) {
                paynums.insert(row.paynum);
            }
        }
        std::vector<size_t> widened;
        for (size_t i = 0; i < m_rows.size(); ++i) {
            if (!m_rows[i].selected && paynums.count(m_rows[i].paynum) > 0) {
                widened.push_back(i);
            }
        }
        setSelected(widened, true);

        // Built after the widening and in list order, which also settles the order in which the
        // payments are marked.
        std::vector<RefundChoice> choices;
        for (const RefundDueRow& row : m_rows) {
            if (row.selected) {
                choices.push_back({row.ordernum, row.paynum});
            }
        }
        // The qualified name is needed: inside this class a plain markRefunded would find the
        // method itself.
        const RefundsMarked done = receivables::markRefunded(m_session, choices);
        m_session.ui().message(platform::padLeft(std::to_string(done.orders), 10) +
                               std::string(kMarkedTail));
        if (!done.inUse.empty()) {
            std::string names;
            for (int64_t paynum : done.inUse) {
                names += (names.empty() ? "" : ", ") + std::to_string(paynum);
            }
            m_session.ui().messbig(std::string(kInUse) + names);
        }
        // The rows were read before the marking and are not reloaded, so the review ends here.
        close();
    });
}

void ReviewRefundsDue::enterRefundData() {
    guarded([this] {
        // Closes the batch on each way out: nothing marked, list finished, rest skipped or an
        // exception. It is declared before the build so that a build that throws is covered too.
        struct DropBatch {
            core::Session& session;
            ~DropBatch() { session.closeArea(kRefundDueBatch); }
        } drop{m_session};
        if (buildRefundDueBatch(m_session) == 0) {
            m_session.ui().message(std::string(kNoneMarkedToday));
            return;
        }
        // The numbers are copied out before the first screen opens, so the loop below does not
        // depend on the position of the batch table while screens are shown.
        std::vector<int64_t> paynums;
        Table& batch = *m_session.area(kRefundDueBatch);
        for (batch.goTop(); !batch.eof(); batch.skip()) {
            paynums.push_back(platform::integerOf(batch.get("paynum")));
        }
        // A payment that is not found is reported and the next one is still offered. Cancelling
        // also moves on to the next; only the skip flag ends the loop early.
        for (int64_t paynum : paynums) {
            OverpaymentRefunds screen(m_session, paynum);
            if (!screen.found()) {
                m_session.ui().message(screen.notFoundText());
                continue;
            }
            m_session.screens().show(screen);
            if (screen.skipTheRest()) {
                break;
            }
        }
    });
}

void ReviewRefundsDue::exit() {
    close();
}

// --- the data screen -------------------------------------------------------------------------

OverpaymentRefunds::OverpaymentRefunds(core::Session& session, int64_t paynum)
    : m_session(session), m_paynum(paynum) {
    Table& payments = core::storedTable(m_session, "payments");
    const platform::KeptPlace kept(payments);
    (void)payments.setOrder("paynum");
    m_found = payments.seek(Value(paynum), SeekMode::Exact);
    if (m_found) {
        m_checkNo = platform::rtrim(platform::textOf(payments.get("ovpyrefchk")));
        const Value& date = payments.get("ovpyrefdt");
        // A stored value that is not a date becomes the empty date, which write() refuses until
        // the user enters one.
        m_refundDate = date.isDate() ? date.date() : platform::Date();
        m_amount = platform::decimalOf(payments.get("ovpyrefamt"));
    }
}

std::string OverpaymentRefunds::notFoundText() const {
    return "Payment no. " + std::to_string(m_paynum) +
           " was not found in the PAYMENTS table.  It may need to be reindexed.";
}

std::string OverpaymentRefunds::amountText() const {
    return m_amount.toString(kAmountDecimals);
}

bool OverpaymentRefunds::setCheckNo(std::string_view typed) {
    // The width is tested on the text as typed, before trimming: 20 characters followed by one
    // blank make 21 and are refused.
    if (typed.size() > kCheckWidth) {
        return false;
    }
    m_checkNo = platform::rtrim(typed);
    return true;
}

bool OverpaymentRefunds::setRefundDateText(std::string_view typed) {
    const std::string text = platform::alltrim(typed);
    // An unfilled mask "  /  /    " becomes "/  /" once its outer blanks are trimmed, hence these
    // forms. The empty date is accepted in the box and refused only on saving.
    if (text.empty() || text == "/  /" || text == "/ /") {
        m_refundDate = platform::Date();
        return true;
    }
    const std::optional<platform::Date> date = platform::Date::parseMdy(text);
    if (!date) {
        return false;
    }
    m_refundDate = *date;
    return true;
}

void OverpaymentRefunds::setRefundDate(platform::Date date) {
    m_refundDate = date;
}

bool OverpaymentRefunds::setAmountText(std::string_view typed) {
    const std::optional<platform::Decimal> amount =
        core::maskedNumber(typed, kAmountWhole, kAmountDecimals);
    if (!amount) {
        return false;
    }
    m_amount = *amount;
    return true;
}

// True lets save() and saveAndSkipRemaining() close the screen, and is also the answer when the
// payment is no longer in the table. False keeps the screen open with the typed values still in
// its boxes.
bool OverpaymentRefunds::write() {
    if (m_refundDate.isEmpty()) {
        m_session.ui().message(std::string(kNeedDate));
        m_focus = Box::RefundDate;
        return false;
    }
    Table& payments = core::storedTable(m_session, "payments");
    const platform::KeptPlace kept(payments);
    (void)payments.setOrder("paynum");
    if (!payments.seek(Value(m_paynum), SeekMode::Exact)) {
        return true;
    }
    // The three fields go in one replace. A row locked elsewhere comes back as false, so the user
    // is told and can save again.
    const bool written = platform::unlessRecordLocked([&] {
        payments.replace({{"ovpyrefchk", Value(m_checkNo)},
                          {"ovpyrefdt", Value(m_refundDate)},
                          {"ovpyrefamt", Value(m_amount)}});
    });
    if (!written) {
        m_session.ui().message(std::string(kInUse));
    }
    return written;
}

void OverpaymentRefunds::save() {
    guarded([this] {
        if (write()) {
            close();
        }
    });
}

// The flag is set only after write() succeeds, so a refused save neither closes the screen nor
// ends the loop in enterRefundData().
void OverpaymentRefunds::saveAndSkipRemaining() {
    guarded([this] {
        if (write()) {
            m_skipTheRest = true;
            close();
        }
    });
}

void OverpaymentRefunds::cancel() {
    close();
}

// --- the launcher ----------------------------------------------------------------------------

void review_refunds_due(core::Session& session) {
    // Declared before the screen, so it is destroyed after it: the review needs `srchtemp` open
    // for as long as it exists.
    struct CloseList {
        core::Session& session;
        ~CloseList() { session.closeArea(release::kSrchtemp); }
    } closeList{session};
    ReviewRefundsDue screen(session);
    session.screens().show(screen);
}

void registerRefundsDueModules(core::Modules& modules) {
    modules.add("review_refunds_due",
                [](core::Session& session, const std::vector<platform::Value>&) {
                    // Arguments passed to the module are ignored, since the review takes its input
                    // from the session's `srchtemp`.
                    review_refunds_due(session);
                });
}

}  // namespace quorvane::receivables
