/*
 * Collects the reason for a refund or a zero-value order, for the whole order or line by line, and
 * decides which reasons may still be taken. The entry points at the end build a screen model on
 * the stack, show it, and read the outcome from the order, the line table or the model once show
 * returns. The order-level dialogs write straight into OrderState and remember the opening reason
 * and comment so that Cancel can put them back; the per-line screen edits a copy that reaches the
 * line table at save. The additional reasons and the pick list hand back a number, and both work
 * out pastRefundLimit once, at construction, to refuse reasons 20 and 22. The session's line table
 * is shared, so code that moves its cursor holds a KeptPlace meanwhile.
 */
#include "order_dialogs/refund_reasons.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "config/settings.h"
#include "core/session.h"
#include "core/table_open.h"
#include "payments/payment_records.h"
#include "platform/store/decimal.h"
#include "platform/store/table.h"
#include "platform/store/value.h"
#include "platform/ui/ui.h"

namespace quorvane::order_dialogs {

using order_entry::OrderState;
using platform::Table;
using platform::Value;

namespace {

constexpr std::string_view kReasonsTable = "reasons_for_refund_and_zv_orders";
constexpr std::string_view kEnterKey = "ENTER";

/// A text field as held, trailing blanks included: the reason screens count any change as
/// one.
std::string heldText(const OrderState& order, std::string_view field) {
    // A value that is not text counts as an empty comment, so openReason and putReasonBack can
    // compare strings without a separate case for it.
    const Value& value = order.get(field);
    return value.isText() ? value.text() : std::string();
}

/// The rows of `ItemTemp` in display order; the table is put back where it stood.
template <typename Visit>
void forEachLine(core::Session& session, Visit&& visit) {
    Table& lines = order_entry::lineTable(session);
    // Taken before the order is changed and the cursor moves, so that what it remembers is the
    // caller's position. The visitor must leave the cursor on the row it was given, because skip()
    // goes on from there.
    platform::KeptPlace keep(lines);
    (void)lines.setOrder("disporder");
    for (lines.goTop(); !lines.eof(); lines.skip()) {
        visit(lines);
    }
}

/// The `reason` of a reason number in the reasons table; nullopt when it has none.
std::optional<std::string> tableReason(core::Session& session, int64_t reasonNo) {
    std::unique_ptr<Table> reasons =
        core::openDataSetApart(session, kReasonsTable, "_rrfind", "reason_no");
    // Short-circuits on a table that could not be opened, so callers see a missing table and an
    // unknown number alike as nullopt.
    if (reasons == nullptr || !reasons->seek(Value(reasonNo), platform::SeekMode::Exact)) {
        return std::nullopt;
    }
    return platform::rtrim(platform::textOf(reasons->get("reason")));
}

void runHelp(core::Session& session, std::string_view module) {
    (void)session.modules.run(session, module);
}

/// The opening of an order-level reason dialog: keeps the reason and comment as they are
/// (for Cancel), and gives a comment without a reason the reason `commentOnly`.
void openReason(OrderState& order, int64_t commentOnly, int64_t& reason, std::string& comment) {
    // Both values are taken before the default is set, so Cancel goes back to the state before the
    // dialog. With reason 0 and the comment "late", the order then holds `commentOnly` while
    // `reason` stays 0, and Cancel sees a difference and asks.
    reason = order.whole("reas_type");
    comment = heldText(order, "rorzvreasn");
    if (reason == 0 && !comment.empty()) {
        order.set("reas_type", Value(commentOnly));
    }
}

/// Cancel of an order-level reason dialog: when the reason or the comment differs from its
/// value at opening, asks "Cancel Changes?" and on Yes puts both back. False when the
/// operator answered No (the dialog stays open).
bool putReasonBack(core::Session& session, OrderState& order, int64_t reason,
                   const std::string& comment) {
    // Compares the order as it stands now with the opening values, so an edit the operator has
    // already undone by hand closes without a question.
    if (order.whole("reas_type") == reason && heldText(order, "rorzvreasn") == comment) {
        return true;
    }
    if (!session.ui().yesno(std::string(kCancelChangesQuestion), true)) {
        return false;
    }
    order.set("reas_type", Value(reason));
    order.set("rorzvreasn", Value(comment));
    return true;
}

/// Whether a line's stored row (`items` by `itemnum`) has been restocked by an earlier save.
bool storedLineRestocked(core::Session& session, int64_t itemnum) {
    // Without a positive number there is no stored row to look up, so the line counts as not
    // restocked and the `items` table is not opened.
    if (itemnum <= 0) {
        return false;
    }
    std::unique_ptr<Table> items = core::openDataSetApart(session, "items", "_rrstock", "itemnum");
    return items != nullptr && items->seek(Value(itemnum), platform::SeekMode::Exact) &&
           platform::logicalOf(items->get("refrestock"));
}

}  // namespace

// The position in the list is the number stored in `reas_type`: index 0 is reason 1 and index 18,
// "Tax Refund", is 19. Inserting or reordering entries would change the meaning of numbers already
// stored. setChoice checks against kRefundChoices and not against this size, so the two must be
// kept equal.
const std::vector<std::string>& refundReasonCaptions() {
    static const std::vector<std::string> captions = {
        "Damage",
        "Quality Concern",
        "Defective",
        "Short Shipped",
        "Never Received",
        "Bad Address",
        "Complimentary Merchandise",
        "Received Wrong Merchandise",
        "Arrived Too Late",
        "Cancellation",
        "Does Not Match Decor",
        "Order Entry Error",
        "Changed Mind",
        "Duplicate Order",
        "Not As Shown In Catalog",
        "Undeliverable",
        "Other",
        "Not As Expected",
        "Tax Refund",
    };
    return captions;
}

// Numbering goes on after the nineteen: index 2, "Return for House Credit", is choice 3 and reason
// 19 + 3 = 22, which must agree with kReturnForHouseCreditReason. MoreRefundReasons takes its
// upper bound from the size of this list.
const std::vector<std::string>& moreRefundReasonCaptions() {
    static const std::vector<std::string> captions = {
        "Return for Refund",
        "Return for Exchange",
        "Return for House Credit",
        "Return to Inventory",
        "Return to Manufacturer",
        "Requires clean up before returning to inventory",
        "Set aside for employee sale",
        "Set aside for charitable donation",
        "Throw away",
        "Fraud Prevention",
    };
    return captions;
}

// These numbers share `reas_type` with the refund reasons but part from them at the end: 9 is
// "Other" here and "Arrived Too Late" in the refund list. A stored number can therefore be put
// into words only when the kind of order is known.
const std::vector<std::string>& zeroValueReasonCaptions() {
    static const std::vector<std::string> captions = {
        "Damage",
        "Quality Concern",
        "Defective",
        "Short Shipped",
        "Never Received",
        "Bad Address",
        "Complimentary Merchandise",
        "Received Wrong Merchandise",
        "Other",
    };
    return captions;
}

bool currentLoginFlag(core::Session& session, std::string_view field) {
    std::unique_ptr<Table> logins = core::openApart(session, session.dataSet.originaldir, "logins",
                                                    "logins_reasons", "sales_id");
    // The order of the tests matters: the table must be open before its schema is read, and the
    // field is looked up in the schema first so that a `logins` table without that column answers
    // false before any seek.
    if (logins == nullptr || logins->schema().field(field) == nullptr ||
        !logins->seek(Value(platform::alltrim(session.login.lastid)), platform::SeekMode::Exact)) {
        return false;
    }
    return platform::logicalOf(logins->get(field));
}

bool iseditable(core::Session& session, const OrderState& order) {
    const Value& date = order.get("odr_date");
    // A missing date, or a value that is not a date, does not pass here and falls through to the
    // supervisor check, as does any day other than today.
    if (date.isDate() && date.date() == session.clock().today()) {
        return true;
    }
    return currentLoginFlag(session, "supervisor");
}

// Finds the latest ship date among the parent order and its sub-orders that hold the item, then
// compares its age in days with the limit. Without a parent, a positive limit, both tables or a
// shipment of the item there is nothing to judge, and the answer is false, meaning the reason is
// allowed.
bool pastRefundLimit(core::Session& session, const OrderState& order, std::string_view item) {
    const int64_t parent = order.whole("backodrnum");
    const platform::Decimal limit =
        platform::decimalOf(config::rowValue(session, "datacfg", "ref_limit"));
    if (parent == 0 || limit <= platform::Decimal(0)) {
        return false;
    }
    std::unique_ptr<Table> orders =
        core::openDataSetApart(session, "orders", "_rrlimit", "ordernum");
    std::unique_ptr<Table> items = core::openDataSetApart(session, "items", "_rrlimit", "ordernum");
    if (orders == nullptr || items == nullptr) {
        return false;
    }
    const std::string wanted = platform::rtrim(item);
    auto holdsItem = [&](int64_t ordernum) {
        // The seek lands on the first row of the order, and the walk ends at the first row with
        // another number. This relies on `items` being open in `ordernum` order, which keeps the
        // rows of one order together.
        for (bool found = items->seek(Value(ordernum), platform::SeekMode::Exact);
             found && !items->eof() && platform::integerOf(items->get("ordernum")) == ordernum;
             items->skip()) {
            if (platform::rtrim(platform::textOf(items->get("item"))) == wanted) {
                return true;
            }
        }
        return false;
    };
    // Of several shipments of the item the latest decides: a return of the last one sent
    // is judged by when that one went out.
    platform::Date latest;
    // Weighs one order row against the latest date so far. The tests on the row itself come first,
    // so the walk through `items` is made just for a shipment that could move the date forward;
    // one of the same date or older could not change the result.
    auto consider = [&](Table& row) {
        const Value& shipped = row.get("fxshipdate");
        if (platform::rtrim(platform::textOf(row.get("odr_type"))) ==
                std::string(1, order_entry::kRefundOrder) ||
            !shipped.isDate() || shipped.date().isEmpty() || shipped.date() <= latest) {
            return;
        }
        if (holdsItem(platform::integerOf(row.get("ordernum")))) {
            latest = shipped.date();
        }
    };
    // The parent is found by its own number, while the sub-orders carry that number in
    // `backodrnum`. The index is therefore switched between the two searches, and this one has to
    // come first.
    if (orders->seek(Value(parent), platform::SeekMode::Exact)) {
        consider(*orders);
    }
    (void)orders->setOrder("backodrnum");
    for (bool found = orders->seek(Value(parent), platform::SeekMode::Exact);
         found && !orders->eof() && platform::integerOf(orders->get("backodrnum")) == parent;
         orders->skip()) {
        consider(*orders);
    }
    if (latest.isEmpty()) {
        return false;
    }
    // Strictly more than the limit: with a limit of 30, goods shipped 30 days ago are still
    // accepted and those shipped 31 days ago are past it.
    const int64_t days = session.clock().today().dayNumber() - latest.dayNumber();
    return platform::Decimal(days) > limit;
}

std::string refundLimitText(core::Session& session) {
    const platform::Decimal limit =
        platform::decimalOf(config::rowValue(session, "datacfg", "ref_limit"));
    // Only the text is rounded; pastRefundLimit compares with the limit as configured. A limit of
    // 30.4 is shown as 30, and 31 days is past it.
    return "This return was shipped more than " + std::to_string(limit.round(0).wholePart()) +
           " days ago.  Unable to accept a return for this reason.";
}

bool isLimitedReason(int64_t reason) {
    return reason == kReturnForRefundReason || reason == kReturnForHouseCreditReason;
}

// --- the refund dialog -------------------------------------------------------------------

RefundReasonDialog::RefundReasonDialog(core::Session& session, OrderState& order)
    : m_session(session), m_order(order) {
    // A comment without a reason is taken as a tax refund, the usual case of a refund
    // keyed with only a note.
    openReason(m_order, kTaxRefundReason, m_openingReason, m_openingComment);
    m_editable = iseditable(session, order);
    // Takes a copy of the lines for the grid. The record number kept in each entry is how
    // writeCurrent and setCurrentLine find the row again, so a grid row number is never used as a
    // table position.
    forEachLine(session, [&](Table& line) {
        m_lines.push_back(RefundGridLine{
            .recno = line.recno(),
            .item = platform::rtrim(platform::textOf(line.get("item"))),
            .quanto = platform::integerOf(line.get("quanto")),
            .refrestock = platform::logicalOf(line.get("refrestock")),
            .refbin = platform::textOf(line.get("refbin")),
        });
    });
    if (!m_lines.empty()) {
        setCurrentLine(0);
    }
}

// An additional reason lies outside the nineteen and reads as 0 here, though the order does have
// one: with 24 stored, reason() gives 24 and choice() gives 0.
int64_t RefundReasonDialog::choice() const {
    const int64_t number = reason();
    return number >= 1 && number <= kRefundChoices ? number : 0;
}

bool RefundReasonDialog::setChoice(int64_t number) {
    if (!m_editable || number < 1 || number > kRefundChoices) {
        return false;
    }
    m_order.set("reas_type", Value(number));
    return true;
}

bool RefundReasonDialog::setComment(const std::string& text) {
    if (!m_editable) {
        return false;
    }
    m_order.set("rorzvreasn", Value(text));
    return true;
}

// A row out of range leaves the selection and its read-only state alone. Otherwise the state is
// worked out afresh for the new row, and it is not recomputed by later cell edits until the row is
// selected again.
void RefundReasonDialog::setCurrentLine(int row) {
    if (row < 0 || row >= static_cast<int>(m_lines.size())) {
        return;
    }
    m_current = row;
    m_currentReadOnly = false;
    const RefundGridLine& line = m_lines[static_cast<size_t>(row)];
    // A line not marked for restock in the grid is editable whatever its stored row says, so the
    // lookup in `items` is skipped.
    if (!line.refrestock) {
        return;
    }
    Table& lines = order_entry::lineTable(m_session);
    platform::KeptPlace keep(lines);
    if (lines.go(line.recno)) {
        m_currentReadOnly =
            storedLineRestocked(m_session, platform::integerOf(lines.get("itemnum")));
    }
}

// The single way from the grid cells into the line table: it refuses without a current row, on a
// read-only row, or when the record can no longer be reached. The three setters change their grid
// copy only after it returns true, which keeps copy and table the same.
bool RefundReasonDialog::writeCurrent(std::string_view field, const Value& value) {
    if (m_current < 0 || m_currentReadOnly) {
        return false;
    }
    Table& lines = order_entry::lineTable(m_session);
    platform::KeptPlace keep(lines);
    if (!lines.go(m_lines[static_cast<size_t>(m_current)].recno)) {
        return false;
    }
    lines.replace(field, value);
    return true;
}

bool RefundReasonDialog::setQuantity(int64_t quantity) {
    if (!writeCurrent("quanto", Value(quantity))) {
        return false;
    }
    m_lines[static_cast<size_t>(m_current)].quanto = quantity;
    return true;
}

bool RefundReasonDialog::setRestock(bool restock) {
    if (!writeCurrent("refrestock", Value(restock))) {
        return false;
    }
    m_lines[static_cast<size_t>(m_current)].refrestock = restock;
    return true;
}

bool RefundReasonDialog::setBin(const std::string& bin) {
    if (!writeCurrent("refbin", Value(bin))) {
        return false;
    }
    m_lines[static_cast<size_t>(m_current)].refbin = bin;
    return true;
}

std::string RefundReasonDialog::currentItem() const {
    return m_current < 0 ? std::string() : m_lines[static_cast<size_t>(m_current)].item;
}

void RefundReasonDialog::moreReasons() {
    // The additional screen starts from the present reason, so 23 opens it on choice 4 and leaving
    // it untouched gives 19 + 4 = 23 again. That is why a dialog that is not editable can go
    // through here without changing the order. A result of 0 fails the test and the present reason
    // stays.
    guarded([&] {
        const int64_t chosen =
            refcomm_more_reasons(m_session, m_order, reason(), currentItem(), m_editable);
        if (chosen > kRefundChoices) {
            m_order.set("reas_type", Value(chosen));
        }
    });
}

// Nothing is left to write: reason, comment and line edits went into the order and the line table
// as they were made.
void RefundReasonDialog::save() {
    close();
}

// Puts back reason and comment; the line edits already written to the table are not part of what
// it restores or compares. The answer comes from closed() because the return value of
// putReasonBack stays inside the lambda.
bool RefundReasonDialog::cancel() {
    guarded([&] {
        if (putReasonBack(m_session, m_order, m_openingReason, m_openingComment)) {
            close();
        }
    });
    return closed();
}

void RefundReasonDialog::help(std::string_view module) {
    guarded([&] { runHelp(m_session, module); });
}

// --- the zero-value dialog ---------------------------------------------------------------

ZeroValueReasonDialog::ZeroValueReasonDialog(core::Session& session, OrderState& order)
    : m_session(session), m_order(order) {
    openReason(m_order, kZeroValueOtherReason, m_openingReason, m_openingComment);
    m_editable = iseditable(session, order);
}

// The highest number, "Other", doubles as the count of choices, so a reason above 9 shows as no
// selection while the order keeps it.
int64_t ZeroValueReasonDialog::reason() const {
    const int64_t number = m_order.whole("reas_type");
    return number >= 1 && number <= kZeroValueOtherReason ? number : 0;
}

bool ZeroValueReasonDialog::setReason(int64_t number) {
    if (!m_editable || number < 1 || number > kZeroValueOtherReason) {
        return false;
    }
    m_order.set("reas_type", Value(number));
    return true;
}

bool ZeroValueReasonDialog::setComment(const std::string& text) {
    if (!m_editable) {
        return false;
    }
    m_order.set("rorzvreasn", Value(text));
    return true;
}

void ZeroValueReasonDialog::save() {
    close();
}

bool ZeroValueReasonDialog::cancel() {
    guarded([&] {
        if (putReasonBack(m_session, m_order, m_openingReason, m_openingComment)) {
            close();
        }
    });
    return closed();
}

void ZeroValueReasonDialog::help(std::string_view module) {
    guarded([&] { runHelp(m_session, module); });
}

// --- the additional reasons --------------------------------------------------------------

MoreRefundReasons::MoreRefundReasons(core::Session& session, const OrderState& order,
                                     int64_t current, std::string_view item, bool editable)
    : m_session(session), m_editable(editable) {
    // Turns the reason number into a choice from 1: 20 gives 1 and 29 gives 10. One of the
    // nineteen gives 0 or less, and the screen opens with nothing selected.
    const int64_t more = current - kRefundChoices;
    if (more >= 1 && more <= static_cast<int64_t>(moreRefundReasonCaptions().size())) {
        m_choice = static_cast<int>(more);
    }
    m_pastLimit = pastRefundLimit(session, order, item);
}

bool MoreRefundReasons::setChoice(int choice) {
    if (!m_editable || choice < 1 || choice > static_cast<int>(moreRefundReasonCaptions().size())) {
        return false;
    }
    // Choices 1 and 3 become reasons 20 and 22 here, the two with a limit. After a refusal the
    // earlier choice stands, so result() still gives that one.
    if (m_pastLimit && isLimitedReason(kRefundChoices + choice)) {
        guarded([&] { m_session.ui().message(refundLimitText(m_session)); });
        return false;
    }
    m_choice = choice;
    return true;
}

// --- the per-line screen -----------------------------------------------------------------

RefundReasonsByItem::RefundReasonsByItem(core::Session& session, OrderState& order)
    : m_session(session), m_order(order) {
    // Opened once for all lines and searched again for each row. If the table cannot be opened,
    // the rows still load with their numbers and an empty reason text.
    std::unique_ptr<Table> reasons =
        core::openDataSetApart(session, kReasonsTable, "_rrbyitem", "reason_no");
    forEachLine(session, [&](Table& line) {
        // The designated initialisers must follow the order of the members in ReasonByItemRow, as
        // C++20 requires, so moving a member there means moving it here.
        ReasonByItemRow row{
            .sortorder = platform::integerOf(line.get("sortorder")),
            .item = platform::rtrim(platform::textOf(line.get("item"))),
            .desc = platform::rtrim(platform::textOf(line.get("desc"))),
            .quanto = platform::integerOf(line.get("quanto")),
            .refrestock = platform::logicalOf(line.get("refrestock")),
            .refbin = platform::textOf(line.get("refbin")),
            .reason_no = platform::integerOf(line.get("reason_no")),
            .reason_oth = platform::textOf(line.get("reason_oth")),
        };
        if (reasons != nullptr && reasons->seek(Value(row.reason_no), platform::SeekMode::Exact)) {
            row.reason = platform::rtrim(platform::textOf(reasons->get("reason")));
        }
        m_rows.push_back(std::move(row));
    });
    if (!m_rows.empty()) {
        m_current = 0;
    }
}

void RefundReasonsByItem::setCurrent(int row) {
    if (row >= 0 && row < static_cast<int>(m_rows.size())) {
        m_current = row;
    }
}

// Like the other setters, it changes the work copy alone and does nothing when there is no current
// row; the line table first sees the value in save().
void RefundReasonsByItem::setQuantity(int64_t quantity) {
    if (m_current >= 0) {
        m_rows[static_cast<size_t>(m_current)].quanto = quantity;
    }
}

void RefundReasonsByItem::setRestock(bool restock) {
    if (m_current >= 0) {
        m_rows[static_cast<size_t>(m_current)].refrestock = restock;
    }
}

void RefundReasonsByItem::setLocation(const std::string& bin) {
    if (m_current >= 0) {
        m_rows[static_cast<size_t>(m_current)].refbin = bin;
    }
}

void RefundReasonsByItem::setNotes(const std::string& notes) {
    if (m_current >= 0) {
        m_rows[static_cast<size_t>(m_current)].reason_oth = notes;
    }
}

void RefundReasonsByItem::chooseReason() {
    if (m_current < 0) {
        return;
    }
    guarded([&] {
        applyReason(
            refund_reasons(m_session, m_order, m_rows[static_cast<size_t>(m_current)].item));
    });
}

// A reason found in the table replaces number and text and leaves the notes as they are. Clearing,
// and a number missing from the table, both set the number to 0 and empty the notes; the second
// also shows the error text in the reason column, so the operator sees why nothing was taken.
void RefundReasonsByItem::applyReason(int64_t result) {
    if (m_current < 0 || result == 0) {
        return;
    }
    ReasonByItemRow& row = m_rows[static_cast<size_t>(m_current)];
    if (result == -1) {
        row.reason_no = 0;
        row.reason.clear();
        row.reason_oth.clear();
        return;
    }
    if (std::optional<std::string> text = tableReason(m_session, result)) {
        row.reason_no = result;
        row.reason = *text;
        return;
    }
    // Only the displayed text carries the error. save() writes `reason_no`, which is 0 here, and
    // never writes `reason`.
    row.reason = std::string(kReasonNotInTableText);
    row.reason_no = 0;
    row.reason_oth.clear();
}

void RefundReasonsByItem::save() {
    guarded([&] {
        Table& lines = order_entry::lineTable(m_session);
        platform::KeptPlace keep(lines);
        // The line is searched from the top for each row of the copy, since `sortorder` and not
        // the position ties the two together. The first match is written and ends the search; a
        // row whose line has gone is passed over.
        for (const ReasonByItemRow& row : m_rows) {
            for (lines.goTop(); !lines.eof(); lines.skip()) {
                if (platform::integerOf(lines.get("sortorder")) != row.sortorder) {
                    continue;
                }
                // The location goes back with the rest: the restock of the save reads it.
                lines.replace({{"quanto", Value(row.quanto)},
                               {"refrestock", Value(row.refrestock)},
                               {"refbin", Value(row.refbin)},
                               {"reason_no", Value(row.reason_no)},
                               {"reason_oth", Value(row.reason_oth)}});
                break;
            }
        }
        close();
    });
}

// Compares the copy with the table as it is now, by reason number and notes. Quantity, restock
// flag and location take no part, so changing just those closes without a question.
bool RefundReasonsByItem::cancel() {
    guarded([&] {
        bool changed = false;
        Table& lines = order_entry::lineTable(m_session);
        {
            // The inner block ends the KeptPlace before the question is put, so the table is back
            // in its place while the operator answers.
            platform::KeptPlace keep(lines);
            for (const ReasonByItemRow& row : m_rows) {
                bool found = false;
                for (lines.goTop(); !lines.eof() && !found; lines.skip()) {
                    if (platform::integerOf(lines.get("sortorder")) != row.sortorder) {
                        continue;
                    }
                    found = true;
                    changed = changed ||
                              platform::integerOf(lines.get("reason_no")) != row.reason_no ||
                              platform::textOf(lines.get("reason_oth")) != row.reason_oth;
                }
                // A line that has disappeared from the table counts as a change, because the copy
                // no longer matches it.
                changed = changed || !found;
            }
        }
        // The question is reached only when something changed; on No the lambda returns before
        // close() and the copy keeps its edits.
        if (changed && !m_session.ui().yesno(std::string(kCancelChangesQuestion), true)) {
            return;
        }
        close();
    });
    return closed();
}

// --- the pick list -----------------------------------------------------------------------

namespace {

/// The refund-reason pick list open in a session (Session::part).
struct OpenReasonList {
    RefundReasonList* list = nullptr;
};

}  // namespace

RefundReasonList* openRefundReasonList(core::Session& session) {
    return session.part<OpenReasonList>().list;
}

// Registers itself as the session's open list and remembers the one before, so that the destructor
// can put that one back. The session holds a plain pointer, so lists must be destroyed in the
// reverse order of opening, as stack objects are.
RefundReasonList::RefundReasonList(core::Session& session, const OrderState& order,
                                   std::string_view item)
    : m_session(session), m_outer(session.part<OpenReasonList>().list) {
    session.part<OpenReasonList>().list = this;
    (void)session.keys.bind(kEnterKey,
                            [&session] { payments::Select_Highlighted_Refund_Reason(session); });
    std::unique_ptr<Table> reasons = core::openDataSetApart(session, kReasonsTable, "_rrlist");
    if (reasons != nullptr) {
        for (reasons->goTop(); !reasons->eof(); reasons->skip()) {
            if (platform::logicalOf(reasons->get("refund"))) {
                m_reasons.push_back(ReasonChoice{
                    .reason_no = platform::integerOf(reasons->get("reason_no")),
                    .reason = platform::rtrim(platform::textOf(reasons->get("reason")))});
            }
        }
    }
    // Compares the text by character code, so capitals come before small letters: "Worn" stands
    // ahead of "damaged". Being stable, the sort leaves reasons with the same text in the order in
    // which the table gave them.
    std::stable_sort(
        m_reasons.begin(), m_reasons.end(),
        [](const ReasonChoice& a, const ReasonChoice& b) { return a.reason < b.reason; });
    if (!m_reasons.empty()) {
        m_current = 0;
    }
    m_pastLimit = pastRefundLimit(session, order, item);
}

RefundReasonList::~RefundReasonList() {
    // Has to happen before the object is gone, as openRefundReasonList would otherwise hand out a
    // pointer to a destroyed list.
    m_session.part<OpenReasonList>().list = m_outer;
    (void)m_session.keys.unbind(kEnterKey);
}

void RefundReasonList::setCurrent(int row) {
    if (row >= 0 && row < static_cast<int>(m_reasons.size())) {
        m_current = row;
    }
}

bool RefundReasonList::pressKey(std::string_view key) {
    bool taken = false;
    guarded([&] { taken = m_session.keys.trigger(key); });
    return taken;
}

void RefundReasonList::select_reason() {
    guarded([&] {
        // No current row means the list is empty, since the constructor selects the first of any
        // reasons; the result is then 0, which leaves the caller's reason alone.
        if (m_current < 0) {
            m_result = 0;
            close();
            return;
        }
        const ReasonChoice& chosen = m_reasons[static_cast<size_t>(m_current)];
        if (m_pastLimit && isLimitedReason(chosen.reason_no)) {
            m_session.ui().message(refundLimitText(m_session));
            return;
        }
        // This warning does not refuse: the reason is still taken afterwards, unlike the limit
        // message above, which returns with the list open.
        if (chosen.reason_no == kWornClothingReason) {
            m_session.ui().message(std::string(kWornClothingText));
        }
        m_result = chosen.reason_no;
        close();
    });
}

void RefundReasonList::exit() {
    m_result = 0;
    close();
}

// Uses -1 and not 0 because applyReason reads 0 as "change nothing"; clearing needs a value of its
// own.
void RefundReasonList::clearReason() {
    m_result = -1;
    close();
}

// --- the entry points --------------------------------------------------------------------

bool refcomm(core::Session& session, OrderState& order) {
    // On the per-line path the answer is read from the line table after the screen has gone, so it
    // reflects what was saved: edits dropped by Cancel do not count, and a reason held before
    // does. One active line with a reason is enough.
    if (config::rowLogical(session, "datacfg", "rr_by_line")) {
        RefundReasonsByItem screen(session, order);
        session.screens().show(screen);
        bool given = false;
        forEachLine(session, [&](Table& line) {
            given = given || (order_entry::isActiveLine(platform::textOf(line.get("it_status"))) &&
                              platform::integerOf(line.get("reason_no")) != 0);
        });
        return given;
    }
    RefundReasonDialog dialog(session, order);
    session.screens().show(dialog);
    // Reads the order after the dialog, so a Cancel that put 0 back gives false, while a comment
    // saved without a chosen reason gives true through the tax-refund default.
    return order.whole("reas_type") != 0;
}

bool zerocomm(core::Session& session, OrderState& order) {
    ZeroValueReasonDialog dialog(session, order);
    session.screens().show(dialog);
    return order.whole("reas_type") != 0;
}

int64_t refcomm_more_reasons(core::Session& session, const OrderState& order, int64_t current,
                             std::string_view item, bool editable) {
    MoreRefundReasons screen(session, order, current, item, editable);
    session.screens().show(screen);
    return screen.result();
}

// The list exists just for this call; leaving the function removes it from the session and
// releases the Enter key, after the result has been read.
int64_t refund_reasons(core::Session& session, const OrderState& order, std::string_view item) {
    RefundReasonList list(session, order, item);
    session.screens().show(list);
    return list.result();
}

}  // namespace quorvane::order_dialogs
