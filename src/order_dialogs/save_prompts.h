#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "order_entry/order_state.h"
#include "platform/store/date.h"
#include "platform/store/decimal.h"
#include "platform/ui/screens.h"

namespace quorvane::core {
class Session;
}  // namespace quorvane::core

namespace quorvane::order_dialogs {

// --- the no-payment warning ---------------------------------------------------------------
inline constexpr std::string_view kNoPaymentWarningText =
    "Warning: You have not yet added payment information to this order. ";
inline constexpr std::string_view kNoPaymentPendingText =
    "If you save the order without a payment record it will not be processed and it will be "
    "put on PENDING hold. ";
inline constexpr std::string_view kNoPaymentHoldReasonText = "No payment information";

/// The warning `save_order_no_payment_yesno` shown when an order without payment is left.
/// "Save and Exit" puts the order on pending hold; "Return to Order" and the close box keep
/// the operator on the order.
class NoPaymentWarning : public platform::ScreenModel {
public:
    static constexpr std::string_view kFormName = "save_order_no_payment_yesno";
    std::string_view formName() const override { return kFormName; }

    explicit NoPaymentWarning(order_entry::OrderState& order) : m_order(order) {}

    /// "Save and Exit": answer yes, `pending` on, `holdreason` kNoPaymentHoldReasonText.
    void saveAndExit();
    /// "Return to Order" (and the close box): answer no, nothing changed.
    void returnToOrder();
    /// The answer: true only after "Save and Exit".
    bool answer() const { return m_answer; }

private:
    order_entry::OrderState& m_order;
    bool m_answer = false;
};

/// The no-payment warning: true for "Save and Exit" (the order then goes on pending hold),
/// false for "Return to Order" or the close box.
[[nodiscard]] bool save_order_no_payment_yesno(core::Session& session,
                                               order_entry::OrderState& order);

// --- the hold dialog ----------------------------------------------------------------------
inline constexpr std::string_view kHoldCaption = "Order Hold Info";
inline constexpr std::string_view kHoldDateInPastText =
    "Warning: The Hold Date is in the past. This order will not be on hold.";
inline constexpr std::string_view kPackAndHoldText =
    "This order has been flagged as a pack & hold. The customer will be charged at this time, "
    "but the package will be left on hold until the specified date.";
inline constexpr std::string_view kHoldCancelQuestion = "Cancel Changes?";
inline constexpr std::string_view kRemainsOnHoldText = "Remains onhold until released";
inline constexpr size_t kHoldCodeWidth = 9;

/// "Order Hold Info" (`hold`): the hold fields of the order's memory copy, edited in place.
/// Save appends the history lines of what changed; Cancel (and the close box) offers to put
/// the four hold values back; Clear Hold empties the hold.
class HoldDialog : public platform::ScreenModel {
public:
    static constexpr std::string_view kFormName = "hold";
    std::string_view formName() const override { return kFormName; }

    HoldDialog(core::Session& session, order_entry::OrderState& order);

    int64_t ordernum() const;
    platform::Date holdUntil() const;
    std::string holdCode() const;
    std::string holdReason() const;
    bool pending() const;
    bool packAndHold() const;
    platform::Date shipOn() const;
    /// "Ship On:" takes a date only while Pack & Hold is ticked.
    bool shipOnEnabled() const { return packAndHold(); }

    /// Leaving "Hold Until:": a date of today or earlier warns that the order will not be
    /// on hold; the date is kept either way.
    void setHoldUntil(platform::Date date);
    /// Up to nine characters, upper case, outer blanks dropped.
    void setHoldCode(std::string_view code);
    void setHoldReason(std::string_view reason);
    /// Clearing the pending hold empties the reason.
    void setPending(bool on);
    /// Ticking tells what a pack & hold means; clearing empties the ship-on date.
    void setPackAndHold(bool on);
    /// Refused (false) while Pack & Hold is not ticked.
    bool setShipOn(platform::Date date);

    /// Save: the history lines, then closes.
    void save();
    /// Cancel: when a hold value changed, "Cancel Changes?" (Yes puts the four back); closes.
    void cancel();
    /// Clear Hold: empties the hold, appends "Removed from Hold on ...", closes.
    void clearHold();
    /// Whether one of the three buttons ended the dialog (not its close box).
    bool leftByButton() const { return m_leftByButton; }

private:
    void appendHistory(const std::string& line);

    core::Session& m_session;
    order_entry::OrderState& m_order;
    platform::Value m_holdUntil;
    platform::Value m_holdCode;
    platform::Value m_holdReason;
    platform::Value m_pending;
    bool m_leftByButton = false;
};

/// The hold dialog over the order's hold fields in memory; its close box acts as Cancel.
void hold(core::Session& session, order_entry::OrderState& order);

// --- the order totals ---------------------------------------------------------------------
inline constexpr std::string_view kOrderTotalsHeading =
    "Order #            Date     Type      Sub-Total        Tax      Shipping       Ext. Total";
inline constexpr std::string_view kOrderTotalsCaption = "Order Total (includes backordered items)";
inline constexpr std::string_view kMoneyPicture = "$$$,$$$.99";

/// One stored order of the family the totals window lists.
struct OrderTotalsRow {
    int64_t ordernum = 0;
    platform::Date odrDate;
    std::string odrType;
    platform::Decimal subtotal;
    platform::Decimal discount;
    platform::Decimal tax;
    platform::Decimal shipping;
    platform::Decimal total;
};

/// `order_total_display`: the stored totals of the order's family (the main order, its back
/// orders and its refunds), read only; changes not yet saved are not included.
class OrderTotalsDisplay : public platform::ScreenModel {
public:
    static constexpr std::string_view kFormName = "order_total_display";
    std::string_view formName() const override { return kFormName; }

    /// The family of `family`: the order of that number and every order whose parent it is.
    OrderTotalsDisplay(core::Session& session, int64_t family);

    int64_t family() const { return m_family; }
    const std::vector<OrderTotalsRow>& rows() const { return m_rows; }
    /// The list's lines under kOrderTotalsHeading.
    std::vector<std::string> lines() const;
    platform::Decimal subtotal() const;
    platform::Decimal discount() const;
    platform::Decimal tax() const;
    platform::Decimal shipping() const;
    platform::Decimal grandTotal() const;
    /// A sum as the window shows it (kMoneyPicture).
    static std::string money(platform::Decimal value);

    void exit() { close(); }

private:
    int64_t m_family = 0;
    std::vector<OrderTotalsRow> m_rows;
};

/// The family number the totals window lists for the `COrdsTmp` row: a back order's
/// parent, else the order itself; 0 when the table stands on no row.
[[nodiscard]] int64_t orderTotalsFamily(core::Session& session);

/// The order totals window `order_total_display` of a saved order (number above 0);
/// nothing for an order not yet saved.
void Order_Total_display(core::Session& session, order_entry::OrderState& order);

}  // namespace quorvane::order_dialogs
