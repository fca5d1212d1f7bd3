/*
 * Finds out whether a refund or zero-value order still lacks a reason, and stores the reason as a
 * customer comment. RefundorZeroComm runs first and may open a dialog; SaveRefandZVCmts runs
 * later, inside the write, and asks nothing. The two meet in the OrderState and the `ItemTemp`
 * lines, which hold the reason numbers and notes. Both storing routes end in storeReasonComment,
 * where the comment number kept in the order decides between a new `custcmts` row and rewriting
 * the old one. The by-line route then copies that number onto the lines.
 */
#include "order_entry/refund_comments.h"

#include <array>
#include <memory>
#include <utility>
#include <vector>

#include "config/settings.h"
#include "core/next_numbers.h"
#include "core/session.h"
#include "core/table_open.h"
#include "customers/customer_comments.h"
#include "platform/store/record.h"
#include "platform/store/table.h"
#include "platform/store/value.h"
#include "platform/ui/ui.h"

namespace quorvane::order_entry {

using platform::Record;
using platform::Table;
using platform::Value;

namespace {

// Reasons 1 to 17 are shown with a full stop, the later ones were added without.
constexpr std::array<std::string_view, kLastRefundReason> kRefundReasons = {
    "Damage.",
    "Quality Concern.",
    "Defective.",
    "Short Shipped.",
    "Never Received.",
    "Bad Address.",
    "Complimentary Merchandise.",
    "Received Wrong Merchandise.",
    "Arrived Too Late.",
    "Cancellation.",
    "Does Not Match Decor.",
    "Order Entry Error.",
    "Changed Mind.",
    "Duplicate Order.",
    "Not As Shown In Catalog.",
    "Undeliverable.",
    "Other.",
    "Not As Expected",
    "Tax Refund",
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

// The numbers do not mean the same in both tables: 9 is "Other." here but "Arrived Too Late." for
// a refund, where "Other." is 17. A `reas_type` can therefore be read only together with the
// order's kind.
constexpr std::array<std::string_view, kLastZeroValueReason> kZeroValueReasons = {
    "Damage.",
    "Quality Concern.",
    "Defective.",
    "Short Shipped.",
    "Never Received.",
    "Bad Address.",
    "Complimentary Merchandise.",
    "Received Wrong Merchandise.",
    "Other.",
};

/// Walks the lines of `ItemTemp` in a tag's order and puts the table back on its order and
/// row afterwards, so the save's current line stays current.
template <typename Visit>
void forEachLine(Table& lines, std::string_view tag, Visit&& visit) {
    const std::string order = lines.order();
    const Table::Position place = lines.position();
    (void)lines.setOrder(tag);
    // `visit` may write to the current line but must leave the table standing on it, since the
    // skip goes on from wherever the visitor stops.
    for (lines.goTop(); !lines.eof(); lines.skip()) {
        visit(lines);
    }
    (void)lines.setOrder(order);
    lines.restore(place);
}

bool reasonsByLine(core::Session& session) {
    return config::rowLogical(session, "datacfg", "rr_by_line");
}

/// The refund reason counts as missing: by line when no active line has a `reason_no`
/// (also when there is no active line), else while `reas_type` is 0.
bool refundReasonMissing(core::Session& session, const OrderState& order) {
    if (!reasonsByLine(session)) {
        return order.whole("reas_type") == 0;
    }
    // One active line with a reason is enough: with `reason_no` 0, 4 and 0 on three active lines
    // nothing is missing. A reason on an inactive line does not count.
    bool given = false;
    forEachLine(lineTable(session), {}, [&](Table& lines) {
        if (isActiveLine(platform::textOf(lines.get("it_status"))) &&
            platform::integerOf(lines.get("reason_no")) != 0) {
            given = true;
        }
    });
    return !given;
}

/// The comment of a number, opened apart and standing on it; nullptr when it is gone.
std::unique_ptr<Table> keptComment(core::Session& session, int64_t custcmtnum) {
    std::unique_ptr<Table> comments =
        core::openDataSetApart(session, "custcmts", "_ordcmt", "custcmtnum");
    if (comments == nullptr || !comments->seek(Value(custcmtnum), platform::SeekMode::Exact)) {
        return nullptr;
    }
    return comments;
}

/// Writes the reason comment of the order whose number is kept in `numberField`: a new one
/// (only with a reason, when `needsReason`) or the kept one rewritten. The comment's number
/// once it exists, 0 when none was written.
int64_t storeReasonComment(core::Session& session, OrderState& order, std::string_view numberField,
                           const std::string& title, const std::string& text, bool needsReason) {
    // 0 means the order has no comment yet. `needsReason` matters only in that case; a kept
    // comment is rewritten even when `reas_type` is 0.
    const int64_t kept = order.whole(numberField);
    if (kept == 0) {
        if (needsReason && order.whole("reas_type") == 0) {
            return 0;
        }
        const int64_t number =
            AddCustomerComment(session, order.whole("custnum"), title, text, false, false,
                               order.whole("ordernum"), order.text("sales_id"));
        if (number < 0) {
            throw OrderWriteError("Unable to save the reason comment of order # " +
                                  std::to_string(order.whole("ordernum")) + ".");
        }
        // Remembered in the order so that the next save rewrites this comment instead of adding a
        // second one. It must be set before the `orders` row is written, or the stored order would
        // not know the number.
        order.set(numberField, Value(number));
        return number;
    }
    std::unique_ptr<Table> comment = keptComment(session, kept);
    // The kept number stays in the order, so a later save comes back here; no replacement comment
    // is made.
    if (comment == nullptr) {
        session.ui().message(std::string(customers::kCommentNotFoundText));
        return 0;
    }
    // Title and text are the whole change: the entry date, time, customer and sales ID stay as
    // they were when the comment was added.
    comment->replace({{"title", Value(title)}, {"comments", Value(text)}});
    return kept;
}

/// Puts the comment number into the stored `items` row of a line, when it has one.
void setStoredCommentNumber(Table* items, int64_t itemnum, int64_t number) {
    // Line number 0 belongs to a line that is not stored yet, and `items` is null when the table
    // could not be opened; both are passed over silently.
    if (items == nullptr || itemnum <= 0 ||
        !items->seek(Value(itemnum), platform::SeekMode::Exact)) {
        return;
    }
    if (platform::integerOf(items->get("rr_cmt_no")) != number) {
        items->replace("rr_cmt_no", Value(number));
    }
}

}  // namespace

std::string refundReasonText(int64_t reason) {
    // Numbers start at 1 and the table at 0: reason 18 reads index 17, "Not As Expected". The
    // range test comes first because operator[] on the array checks nothing.
    if (reason < 1 || reason > kLastRefundReason) {
        return std::string(kReasonNotFoundText);
    }
    return std::string(kRefundReasons[static_cast<size_t>(reason - 1)]);
}

std::string zeroValueReasonText(int64_t reason) {
    if (reason < 1 || reason > kLastZeroValueReason) {
        return {};
    }
    return std::string(kZeroValueReasons[static_cast<size_t>(reason - 1)]);
}

bool isZeroValueOrder(const OrderState& order) {
    const char kind = order.code("odr_type");
    return kind == kZeroValueOrder || (kind == kBackOrder && order.flag("zerovalue"));
}

int RefundorZeroComm(core::Session& session, OrderState& order) {
    if (lineTable(session).count() == 0) {
        return 0;
    }
    if (order.code("odr_type") == kRefundOrder && refundReasonMissing(session, order)) {
        (void)orderDialogs(session).refundReason(session, order);
    } else if (isZeroValueOrder(order) && order.whole("reas_type") == 0) {
        (void)orderDialogs(session).zeroValueReason(session, order);
    }
    return 0;
}

int SaveRefandZVCmts(core::Session& session, OrderState& order) {
    const char kind = order.code("odr_type");
    // Tested first because by-line reasons sit on the lines, so `reas_type` and `rorzvreasn` play
    // no part in that comment.
    if (kind == kRefundOrder && reasonsByLine(session)) {
        return Save_Refund_Comments_By_Line(session, order);
    }
    const std::string text = platform::textOf(order.get("rorzvreasn"));
    if (isZeroValueOrder(order)) {
        (void)storeReasonComment(
            session, order, "zerocmtnum",
            std::string(kZeroValueReasonTitle) + zeroValueReasonText(order.whole("reas_type")),
            text, true);
    } else if (kind == kRefundOrder) {
        (void)storeReasonComment(
            session, order, "refcmtnum",
            std::string(kRefundReasonTitle) + refundReasonText(order.whole("reas_type")), text,
            true);
    }
    return 0;
}

int Save_Refund_Comments_By_Line(core::Session& session, OrderState& order) {
    std::unique_ptr<Table> reasons =
        core::openDataSetApart(session, "reasons_for_refund_and_zv_orders", "_rrline", "reason_no");
    Table& lines = lineTable(session);
    std::string text;
    forEachLine(lines, "disporder", [&](Table& line) {
        const int64_t reasonNo = platform::integerOf(line.get("reason_no"));
        std::string entry =
            "Item:  " + platform::alltrim(platform::textOf(line.get("item"))) + " - ";
        // The notes are added only when the reason is found. Without the table every line takes
        // the other branch: reason 7 on item LAMP gives "Item:  LAMP - Reason # 7 not found."
        if (reasons != nullptr && reasons->seek(Value(reasonNo), platform::SeekMode::Exact)) {
            entry += platform::alltrim(platform::textOf(reasons->get("reason"))) + "  [ " +
                     platform::alltrim(platform::textOf(line.get("reason_oth"))) + " ]";
        } else {
            entry += "Reason # " + std::to_string(reasonNo) + " not found.";
        }
        if (!text.empty()) {
            text += "\r";
        }
        text += entry;
    });
    const std::string title =
        std::string(kRefundReasonsByLineTitle) + std::to_string(order.whole("ordernum"));
    const int64_t number = storeReasonComment(session, order, "refcmtnum", title, text, false);
    // 0 means that the kept comment is gone; the lines then keep the comment numbers they had.
    if (number <= 0) {
        return 0;
    }
    std::unique_ptr<Table> items = core::openDataSetApart(session, "items", "_rrcmt", "itemnum");
    // A second walk is needed because the number exists only once the comment is stored, and the
    // text had to be complete before that. The stored rows are updated directly, as the lines were
    // already written earlier in the save.
    forEachLine(lines, {}, [&](Table& line) {
        if (platform::integerOf(line.get("rr_cmt_no")) != number) {
            line.replace("rr_cmt_no", Value(number));
        }
        setStoredCommentNumber(items.get(), platform::integerOf(line.get("itemnum")), number);
    });
    return 0;
}

int64_t AddCustomerComment(core::Session& session, int64_t custnum, std::string_view title,
                           std::string_view text, bool popup, bool editable, int64_t ordernum,
                           std::string_view salesId) {
    // Opened before a number is drawn, so a table that fails to open uses up no number.
    std::unique_ptr<Table> comments = core::openDataSetApart(session, "custcmts", "_addcmt");
    if (comments == nullptr) {
        return -1;
    }
    const int64_t number = core::GetRecNo(session, "custcmts", "custcmtnum");
    if (number < 0) {
        return -1;
    }
    Record row(comments->schema());
    row.set("custcmtnum", Value(number));
    row.set("custnum", Value(custnum));
    row.set("ordernum", Value(ordernum));
    row.set("sales_id", Value(salesId));
    row.set("title", Value(title));
    row.set("comments", Value(text));
    row.set("entdate", Value(session.clock().today()));
    row.set("time", Value(session.clock().now().timeText()));
    row.set("editable", Value(editable));
    row.set("cstdisplay", Value(popup));
    (void)comments->append(row);
    return number;
}

}  // namespace quorvane::order_entry
