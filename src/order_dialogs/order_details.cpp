/*
 * Works the order details dialog and the two dialogs it opens, for the historical dates and the
 * status history. OrderDetails keeps a reference to the caller's OrderState, so its readers take
 * values straight from the order and its setters and box clicks write straight back, with no copy
 * to save or discard. What depends on the session or on looked-up rows (supervisor rights,
 * salesperson, payment method, reason kind) is worked out once in the constructor. HistDate
 * instead edits copies of three dates, which histdate writes back after the screen has been shown.
 * PsStatus edits the history in the order itself and remembers the opening text so that Cancel can
 * restore it.
 */
#include "order_dialogs/order_details.h"

#include <memory>

#include "config/settings.h"
#include "core/modules.h"
#include "core/session.h"
#include "core/table_open.h"
#include "core/user_login.h"
#include "order_dialogs/back_order_warning.h"
#include "order_dialogs/refund_reasons.h"
#include "order_entry/order_lines.h"
#include "payments/card_helpers.h"
#include "platform/store/record.h"
#include "platform/store/table.h"
#include "platform/store/value.h"
#include "platform/ui/ui.h"
#include "printing/order_procedures.h"
#include "printing/unarchive.h"

namespace quorvane::order_dialogs {

using order_entry::OrderState;
using platform::Date;
using platform::DateTime;
using platform::Table;
using platform::Value;

namespace {

/// The line breaks between notes of the order's history.
constexpr std::string_view kBreak = "\r\n";

// Shows a number that was never set as an empty field: 0 gives "", 57 gives "57".
std::string blankWhenZero(int64_t n) {
    return n == 0 ? std::string() : std::to_string(n);
}

// Reads a field that may hold a date, a date with time, or neither. The type is tested before
// date() is called, and any other type yields the empty date, which callers test with isEmpty().
Date dateOf(const OrderState& order, std::string_view field) {
    const Value& value = order.get(field);
    return value.isDate() || value.isDateTime() ? value.date() : Date();
}

// Stricter than dateOf: a field holding a plain date has no time to give and yields the empty
// DateTime.
DateTime dateTimeOf(const OrderState& order, std::string_view field) {
    const Value& value = order.get(field);
    return value.isDateTime() ? value.dateTime() : DateTime();
}

// An empty date becomes an empty string rather than whatever toMdy would print for it.
std::string dateText(Date date) {
    return date.isEmpty() ? std::string() : date.toMdy();
}

/// The salesperson's name: `salesname` of the `logins` row of the ID; the user's own row
/// stays current.
std::string salesnameOf(core::Session& session, const std::string& salesId) {
    Table* logins = session.area("logins");
    if (logins == nullptr || platform::alltrim(salesId).empty()) {
        return std::string(kUnknownSalespersonText);
    }
    // The lookup moves the row pointer of the session's shared logins table, so both position and
    // index order are saved here and put back below.
    const Table::Position kept = logins->position();
    const std::string order = logins->order();
    std::string name(kUnknownSalespersonText);
    // The ID is trimmed and upper-cased before the seek. A row that is found but has a blank
    // salesname gives an empty name; the unknown text stands only when no row matches.
    if (core::seekLoginId(*logins, platform::upper(platform::alltrim(salesId)))) {
        name = platform::rtrim(platform::textOf(logins->get("salesname")));
    }
    (void)logins->setOrder(order);
    logins->restore(kept);
    return name;
}

// The payment method as shown to the user. A tmpmop field on the order wins over mop; otherwise
// the mop code is looked up in pmtmethod by METHODKEY, and a code without a name there is shown as
// it is.
std::string mopText(core::Session& session, const OrderState& order) {
    if (order.has("tmpmop")) {
        return order.text("tmpmop");
    }
    const std::string mop = order.text("mop");
    if (mop.empty()) {
        return "None";
    }
    const std::string name = payments::GetMopValue(session, "pmtmethod", mop, "METHODKEY");
    return name.empty() ? mop : name;
}

/// The row of the order in `COrdsTmp`, made current; false when the list does not hold it.
bool standOnOrder(Table& cordsTmp, int64_t ordernum) {
    // Skips the seek when the list already stands on the order. The eof test comes first so that
    // no field is read past the last row.
    if (!cordsTmp.eof() && platform::integerOf(cordsTmp.get("ordernum")) == ordernum) {
        return true;
    }
    const std::string order = cordsTmp.order();
    const Table::Position kept = cordsTmp.position();
    (void)cordsTmp.setOrder("ordernum");
    const bool found = cordsTmp.seek(Value(ordernum), platform::SeekMode::Exact);
    (void)cordsTmp.setOrder(order);
    if (!found) {
        // Only a failed search goes back to the former row. After a hit the found row must stay
        // current, because unArchive reads its fields next.
        cordsTmp.restore(kept);
    }
    return found;
}

/// True when a stored line's restock mark differs from that of its working line.
bool restockMarksChanged(core::Session& session) {
    // Compares the working lines with the rows stored in items, which are opened through a table
    // object of their own that is released on return. If items cannot be opened, the answer is
    // that nothing changed.
    Table& lines = order_entry::lineTable(session);
    std::unique_ptr<Table> items = core::openDataSetApart(session, "items", "_details", "itemnum");
    if (items == nullptr) {
        return false;
    }
    const Table::Position kept = lines.position();
    bool changed = false;
    for (lines.goTop(); !lines.eof() && !changed; lines.skip()) {
        const int64_t itemnum = platform::integerOf(lines.get("itemnum"));
        // A line without a positive itemnum, or whose number is not in items, has no stored mark
        // to compare with and cannot count as a change.
        if (itemnum < 1 || !items->seek(Value(itemnum), platform::SeekMode::Exact)) {
            continue;
        }
        changed = platform::logicalOf(items->get("refrestock")) !=
                  platform::logicalOf(lines.get("refrestock"));
    }
    lines.restore(kept);
    return changed;
}

// Text of blanks only is passed on as an empty view, so "   " and "" are parsed alike. An empty
// optional means the text is not a date, and the setters then keep the old value.
std::optional<Date> typedDate(std::string_view text) {
    return Date::parseMdy(platform::alltrim(text).empty() ? std::string_view() : text);
}

}  // namespace

// --- order details -------------------------------------------------------------------------

OrderDetails::OrderDetails(core::Session& session, OrderState& order)
    : m_session(session), m_order(order) {
    // Two supervisor rights are kept: this one, from the session, governs the check boxes, while
    // m_loginSupervisor, from the user's logins row, governs un-printing. Without such a row the
    // second takes the value of the first.
    m_supervisor = session.login.g_is_supervisor;
    Table* logins = core::userLoginRow(session);
    m_loginSupervisor =
        logins != nullptr ? platform::logicalOf(logins->get("supervisor")) : m_supervisor;
    m_compact = config::isCompactEdition(session);
    m_refundLetters = session.startup.versioncode == kRefundLetterClient;
    m_salesname = salesnameOf(session, order.text("sales_id"));
    m_mop = mopText(session, order);

    // The order type decides which reason dialog the button opens. A back order counts as a zero
    // value order only when its zerovalue flag is set; a back order without the flag has no
    // reason.
    const char type = order.code("odr_type");
    if (type == order_entry::kRefundOrder) {
        m_reasonKind = ReasonKind::Refund;
        m_reasonCaption = kRefundReasonCaption;
    } else if (type == order_entry::kZeroValueOrder ||
               (type == order_entry::kBackOrder && order.flag("zerovalue"))) {
        m_reasonKind = ReasonKind::ZeroValue;
        m_reasonCaption = kZeroValueReasonCaption;
    } else {
        m_reasonKind = ReasonKind::None;
        m_reasonCaption = kNotUsedReasonCaption;
        // Opening the dialog already changes the order here: a type that takes no reason has any
        // left-over reas_type cleared. This must come before workOutYesOrNo, which may read that
        // field.
        order.set("reas_type", Value(int64_t{0}));
    }
    workOutYesOrNo();
}

// Works out whether a reason has been given. With rr_by_line set, the reasons sit on the lines,
// and one active line with a nonzero reason_no is enough; otherwise the order's own reas_type
// decides. Run again after a reason dialog, since either may have changed.
void OrderDetails::workOutYesOrNo() {
    bool yes = false;
    if (config::rowLogical(m_session, "datacfg", "rr_by_line")) {
        if (m_reasonKind != ReasonKind::None) {
            Table& lines = order_entry::lineTable(m_session);
            // The line table is shared with the rest of order entry, so the current line is
            // restored after the scan, which stops at the first line with a reason.
            const Table::Position kept = lines.position();
            for (lines.goTop(); !lines.eof() && !yes; lines.skip()) {
                yes = order_entry::isActiveLine(
                          platform::rtrim(platform::textOf(lines.get("it_status")))) &&
                      platform::integerOf(lines.get("reason_no")) != 0;
            }
            lines.restore(kept);
        }
    } else {
        yes = m_order.whole("reas_type") != 0;
    }
    m_yesOrNo = yes ? "Yes" : "No";
}

std::string OrderDetails::saleDate() const {
    return dateText(dateOf(m_order, "odr_date"));
}
std::string OrderDetails::timeOfSale() const {
    return m_order.text("timeofsale");
}
std::string OrderDetails::created() const {
    return dateText(dateOf(m_order, "createdate"));
}
std::string OrderDetails::importBatch() const {
    return blankWhenZero(m_order.whole("impbatch"));
}
std::string OrderDetails::weight() const {
    return order_entry::pictureNumber(m_order.number("odr_weight"), "9999.99");
}
std::string OrderDetails::approval() const {
    return m_order.text("approval");
}
std::string OrderDetails::ccBatch() const {
    return blankWhenZero(m_order.whole("ccbatchnum"));
}
std::string OrderDetails::printDate() const {
    return dateText(dateOf(m_order, "psprtdate"));
}
std::string OrderDetails::printTime() const {
    return m_order.text("psprttime");
}
std::string OrderDetails::packSlipMoment() const {
    return historyDateTime(dateTimeOf(m_order, "packslpdt"));
}
std::string OrderDetails::packSlipBy() const {
    return m_order.text("packslpid");
}
std::string OrderDetails::printBatch() const {
    return blankWhenZero(m_order.whole("psbatchnum"));
}
std::string OrderDetails::history() const {
    return platform::textOf(m_order.get("odrstatus"));
}
std::string OrderDetails::alternateOrder() const {
    return m_order.text("oth_odrnum");
}
std::string OrderDetails::user1() const {
    return m_order.text("user1");
}
std::string OrderDetails::user2() const {
    return m_order.text("user2");
}
// Like the two setters after it, writes into the order as soon as it is called; there is no later
// save step in this class.
void OrderDetails::setAlternateOrder(std::string_view text) {
    m_order.set("oth_odrnum", Value(text));
}
void OrderDetails::setUser1(std::string_view text) {
    m_order.set("user1", Value(text));
}
void OrderDetails::setUser2(std::string_view text) {
    m_order.set("user2", Value(text));
}

namespace {

// Maps a box to the order field behind it, used both to read the tick and to store a click. The
// empty name after the switch is reached only by a value outside the enumeration.
std::string_view boxField(DetailsBox box) {
    switch (box) {
        case DetailsBox::prtdollars:
            return "prtdollars";
        case DetailsBox::historical:
            return "historical";
        case DetailsBox::completed:
            return "completed";
        case DetailsBox::released:
            return "released";
        case DetailsBox::dropship:
            return "dropship";
        case DetailsBox::shpcmplt:
            return "shpcmplt";
        case DetailsBox::skipsvbywt:
            return "skipsvbywt";
        case DetailsBox::refundLetter:
            return "ll_refund_letter_requested";
    }
    return {};
}

}  // namespace

bool OrderDetails::boxChecked(DetailsBox box) const {
    return m_order.flag(boxField(box));
}

bool OrderDetails::boxVisible(DetailsBox box) const {
    switch (box) {
        case DetailsBox::shpcmplt:
            return !m_compact;
        case DetailsBox::refundLetter:
            return m_refundLetters;
        default:
            return true;
    }
}

// The supervisor boxes need the session's supervisor right. The default case follows visibility,
// so shpcmplt is disabled in the compact edition, where it is also hidden.
bool OrderDetails::boxEnabled(DetailsBox box) const {
    switch (box) {
        case DetailsBox::historical:
        case DetailsBox::completed:
        case DetailsBox::released:
        case DetailsBox::dropship:
            return m_supervisor;
        case DetailsBox::refundLetter:
            return m_refundLetters;
        default:
            return boxVisible(box);
    }
}

// Adds a note at the end of odrstatus with two line breaks before it, leaving a blank line between
// entries: "A" followed by "B" becomes "A\r\n\r\nB". The first note of an empty history gets no
// breaks.
void OrderDetails::appendHistory(const std::string& note) {
    const std::string history = platform::textOf(m_order.get("odrstatus"));
    m_order.set(
        "odrstatus",
        Value(history.empty() ? note : history + std::string(kBreak) + std::string(kBreak) + note));
}

void OrderDetails::clickBox(DetailsBox box, bool ticked) {
    guarded([&] {
        // The drop ship box is shown but never changed by a click, even for a supervisor, for whom
        // boxEnabled returns true.
        if (!boxEnabled(box) || box == DetailsBox::dropship) {
            return;
        }
        platform::Ui& ui = m_session.ui();
        // The tick is stored before any question is asked, so the branches below have to set the
        // field back when the user answers No.
        m_order.set(boxField(box), Value(ticked));
        switch (box) {
            case DetailsBox::historical:
                if (!ui.yesno(std::string(kMarkHistoricalQuestion))) {
                    m_order.set("historical", Value(false));
                } else if (ticked && ui.yesno(std::string(kChangeHistoricalDatesQuestion))) {
                    histdate(m_session, m_order);
                }
                break;
            case DetailsBox::released:
                // Only setting the release mark asks for confirmation and writes a history note;
                // clearing it does neither.
                if (!ticked) {
                    break;
                }
                if (!ui.yesno(std::string(kReleaseBackOrderQuestion))) {
                    m_order.set("released", Value(false));
                    break;
                }
                appendHistory(
                    " Order was manually marked as B/O released by: " + m_session.login.lastid +
                    "   ON: " + historyDateTime(m_session.clock().now()));
                break;
            case DetailsBox::shpcmplt:
                printing::ShipBundle(m_session, ticked, order_entry::kLinesWorkTable);
                break;
            case DetailsBox::refundLetter:
                // Marks the order as changed, as this box's own field is set without any further
                // step here.
                m_order.set("dirtydata", Value(true));
                break;
            default:
                break;
        }
    });
}

void OrderDetails::reasonButton() {
    guarded([&] {
        if (m_reasonKind == ReasonKind::Refund) {
            (void)refcomm(m_session, m_order);
            // The refund dialog's result is not used. Whether the order needs saving is found by
            // comparing restock marks with the stored lines afterwards.
            if (restockMarksChanged(m_session)) {
                m_order.set("dirtydata", Value(true));
            }
        } else if (m_reasonKind == ReasonKind::ZeroValue) {
            (void)zerocomm(m_session, m_order);
        } else {
            return;
        }
        // The dialog may have set or cleared reasons, so the Yes or No text is refreshed; an order
        // without a reason kind has returned before this.
        workOutYesOrNo();
    });
}

void OrderDetails::statusInfo() {
    guarded([&] { psstatus(m_session, m_order); });
}

void OrderDetails::unArchive() {
    guarded([&] {
        platform::Ui& ui = m_session.ui();
        Table& cordsTmp = order_entry::orderWorkTable(m_session, order_entry::kOrdersWorkTable);
        const int64_t ordernum = m_order.whole("ordernum");
        // standOnOrder must be evaluated first: the archived flag, and paynum below, are read from
        // the row it makes current. An order missing from the list gets the same message as one
        // that is not archived.
        if (!standOnOrder(cordsTmp, ordernum) || !platform::logicalOf(cordsTmp.get("archived"))) {
            ui.message(std::string(kNotArchivedText));
            return;
        }
        const int64_t paynum = platform::integerOf(cordsTmp.get("paynum"));
        std::string question = "Un-archive order # " + std::to_string(ordernum);
        if (paynum != 0) {
            // The payment is named because its other orders are affected too. Order 1200 with
            // payment 35 asks "Un-archive order # 1200 plus all orders attached to payment # 35
            // ?"; with payment 0 the middle part is left out.
            question += " plus all orders attached to payment # " + std::to_string(paynum);
        }
        question += " ?";
        if (!ui.yesno(question)) {
            return;
        }
        if (printing::UnArchive_Order(m_session, cordsTmp, ordernum, paynum)) {
            ui.message(std::string(kUnArchivedText));
            // Set only after UnArchive_Order reports success; order_details hands it to the
            // caller.
            m_unarchived = true;
        }
    });
}

// Un-printing needs the login's supervisor right, a print mark (either psprtdate or packslpdt), an
// order that is not completed, and an empty fxshipdate.
bool OrderDetails::unPrintEnabled() const {
    const bool printed =
        !dateOf(m_order, "psprtdate").isEmpty() || !dateTimeOf(m_order, "packslpdt").isEmpty();
    return m_loginSupervisor && printed && !m_order.flag("completed") &&
           dateOf(m_order, "fxshipdate").isEmpty();
}

void OrderDetails::unPrint() {
    guarded([&] {
        if (!unPrintEnabled() || !m_session.ui().yesno(std::string(kUnPrintQuestion))) {
            return;
        }
        // The print date and batch are read for the history note before the fields are cleared
        // below; afterwards the note would be their only trace. The pack slip moment stands in
        // when psprtdate is empty, which unPrintEnabled allows.
        const Date printed = dateOf(m_order, "psprtdate");
        const std::string when =
            printed.isEmpty() ? historyDateTime(dateTimeOf(m_order, "packslpdt")) : printed.toMdy();
        const int64_t batch = m_order.whole("psbatchnum");
        appendHistory(" This order's PT/PS was printed on: " + when + "  -  " +
                      (batch != 0 ? " Print batch #: " + std::to_string(batch) : std::string()) +
                      std::string(kBreak) +
                      " This order was UN-PRINTED (manually removal of printing status) removed "
                      "by: " +
                      m_session.login.lastid +
                      "   On: " + historyDateTime(m_session.clock().now()));
        // All five print fields are cleared together. Leaving psprtdate or packslpdt filled would
        // keep the order counted as printed in unPrintEnabled.
        m_order.set("psprtdate", Value(Date()));
        m_order.set("psprttime", Value(std::string()));
        m_order.set("packslpdt", Value(DateTime()));
        m_order.set("packslpid", Value(std::string()));
        m_order.set("psbatchnum", Value(int64_t{0}));
    });
}

// Reports whether the order was un-archived in two ways, as the return value and in the memory
// variable vl_unarchived, which is set on every normal return, so an earlier true does not linger.
bool order_details(core::Session& session, OrderState& order) {
    OrderDetails details(session, order);
    session.screens().show(details);
    session.setMemvar("vl_unarchived", Value(details.unarchived()));
    return details.unarchived();
}

// --- historical dates ----------------------------------------------------------------------

HistDate::HistDate(core::Session& session, Date hstdate, Date procdate, Date icvdate, bool paid)
    : m_session(session),
      m_hstdate(hstdate),
      m_procdate(procdate),
      m_icvdate(icvdate),
      m_paid(paid) {}

bool HistDate::setHstdate(std::string_view text) {
    const std::optional<Date> date = typedDate(text);
    if (!date) {
        return false;
    }
    m_hstdate = *date;
    return true;
}

// Refused without a payment, or when the text is no date. An accepted date is only marked as
// typed; its comparison with the order date waits for leaveProcdate.
bool HistDate::setProcdate(std::string_view text) {
    const std::optional<Date> date = typedDate(text);
    if (!m_paid || !date) {
        return false;
    }
    m_procdate = *date;
    m_procTyped = true;
    return true;
}

bool HistDate::setIcvdate(std::string_view text) {
    const std::optional<Date> date = typedDate(text);
    if (!m_paid || !date) {
        return false;
    }
    m_icvdate = *date;
    m_icvTyped = true;
    return true;
}

// The processed date must be filled and not before the order date; the same day passes. With an
// order date of 03/10, 03/09 is refused and 03/10 accepted. Success clears the typed mark, so save
// does not check the date again.
bool HistDate::leaveProcdate() {
    if (m_procdate < m_hstdate || m_procdate.isEmpty()) {
        m_session.ui().message(std::string(kProcessedBeforeOrderText));
        return false;
    }
    m_procTyped = false;
    return true;
}

bool HistDate::leaveIcvdate() {
    if (m_icvdate < m_hstdate || m_icvdate.isEmpty()) {
        m_session.ui().message(std::string(kIcVerifyBeforeOrderText));
        return false;
    }
    m_icvTyped = false;
    return true;
}

// Checks dates typed but not yet accepted by their leave method, and stays open if one fails.
// Dates that were not typed are not checked, so an unpaid order with both dates empty can still be
// saved.
void HistDate::save() {
    if (m_procTyped && !leaveProcdate()) {
        return;
    }
    if (m_icvTyped && !leaveIcvdate()) {
        return;
    }
    close();
}

void histdate(core::Session& session, OrderState& order) {
    const int64_t paynum = order.whole("paynum");
    std::unique_ptr<Table> payments;
    bool found = false;
    // The payment row is looked up only for an order with a payment number. If the table cannot be
    // opened or holds no such row, found stays false, the processed date starts empty and nothing
    // is written to payments.
    if (paynum != 0) {
        payments = core::openDataSetApart(session, "payments", "_histdate", "paynum");
        found = payments != nullptr && payments->seek(Value(paynum), platform::SeekMode::Exact);
    }
    const Date procdate = found ? payments->get("payprocdt").date() : Date();
    HistDate dates(session, dateOf(order, "odr_date"), procdate, dateOf(order, "senttopos"),
                   paynum != 0);
    session.screens().show(dates);
    // The order's fields are set only when the date differs from the one it holds, which leaves an
    // unchanged order untouched.
    if (dates.hstdate() != dateOf(order, "odr_date")) {
        order.set("odr_date", Value(dates.hstdate()));
    }
    if (dates.icvdate() != dateOf(order, "senttopos")) {
        order.set("senttopos", Value(dates.icvdate()));
    }
    // The processed date belongs to the payment, not the order, so it goes directly into the
    // payments row found above, which is still current.
    if (found) {
        payments->replace("payprocdt", Value(dates.procdate()));
    }
}

// --- status history ------------------------------------------------------------------------

PsStatus::PsStatus(core::Session& session, OrderState& order)
    : m_session(session), m_order(order), m_remembered(platform::textOf(order.get("odrstatus"))) {}

std::string PsStatus::ordernum() const {
    return std::to_string(m_order.whole("ordernum"));
}

std::string PsStatus::text() const {
    return platform::textOf(m_order.get("odrstatus"));
}

// Typing goes into the order at once, which is why save has nothing to do but close.
void PsStatus::setText(std::string_view text) {
    m_order.set("odrstatus", Value(text));
}

void PsStatus::save() {
    close();
}

// Since the order already holds the edited text, cancelling has to write the remembered text back.
// Unchanged text closes without a question; answering No keeps the editor open with the edits
// intact.
void PsStatus::cancel() {
    guarded([&] {
        if (text() != m_remembered) {
            if (!m_session.ui().yesno(std::string(kCancelChangesQuestion))) {
                return;
            }
            m_order.set("odrstatus", Value(m_remembered));
        }
        close();
    });
}

void PsStatus::help(const char* module) {
    guarded([&] { (void)m_session.modules.run(m_session, module); });
}

void psstatus(core::Session& session, OrderState& order) {
    PsStatus editor(session, order);
    session.screens().show(editor);
}

}  // namespace quorvane::order_dialogs
