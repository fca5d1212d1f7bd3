#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "order_dialogs/quick_review.h"
#include "order_entry/order_screen.h"
#include "payments/card_entry.h"
#include "payments/payment_menu.h"
#include "payments/payment_order_list.h"
#include "payments/payment_texts.h"
#include "payments/payment_values.h"
#include "platform/store/date.h"
#include "platform/store/decimal.h"
#include "platform/ui/screens.h"

namespace quorvane::core {
class Session;
}  // namespace quorvane::core

namespace quorvane::order_entry {
class OrderState;
}  // namespace quorvane::order_entry

namespace quorvane::payments {

// --- the standard screen's own texts
// -----------------------------------------------------------------
inline constexpr std::string_view kNoOrderScreenText =
    "The payment screen is opened from an order: no order screen is open.";
inline constexpr std::string_view kUnderPaymentCaption = "Warning - Under Payment!";
inline constexpr std::string_view kChargebackRefundOnlyText =
    "CHARGEBACK is only allowed for a refund order.";
inline constexpr std::string_view kChargebackCardOnlyText =
    "Please select credit card as method of payment if you are doing a chargeback.";
inline constexpr std::string_view kChargebackNumberText = "Please enter a credit card number.";
inline constexpr std::string_view kAmountTooLargeText = "The amount cannot be more than 99999.99.";

/// The payment screen `payment` ("Order Payment") over the order screen's current order: the
/// payment's working values (PaymentValues), its order list `tmpords`, the method, card and
/// amount fields with their checks, the ticks, buttons and keys with their enabling rules,
/// and the menu bar. Nothing is written but through the save (SavePayments) and the
/// procedures of its commands (payment_commands.h). The model keeps the state of every
/// control by its object name; the view draws it after each command.
class PaymentScreen : public platform::ScreenModel, public PaymentMenuScreen {
public:
    static constexpr std::string_view kFormName = "payment";

    /// The screen for `mode` ("ADD" or "EDIT") and the order type over the order screen's
    /// memory copy of its current order (which must outlive the screen).
    PaymentScreen(core::Session& session, order_entry::OrderState& order, std::string mode,
                  std::string orderType);
    ~PaymentScreen() override;
    PaymentScreen(const PaymentScreen&) = delete;
    PaymentScreen& operator=(const PaymentScreen&) = delete;

    std::string_view formName() const override { return kFormName; }

    core::Session& session() { return m_session; }
    PaymentValues& values() { return m_values; }
    const PaymentValues& values() const { return m_values; }
    const PaymentMethodLists& methods() const { return m_methods; }
    PaymentMenu& menu() { return m_menu; }

    /// The program's preparation and the form's opening: the blank payment, the method
    /// lists, the defaults of a new payment or the stored payment, `tmpords`, the totals and
    /// the hot keys. False after its message when the screen is not to open (nothing was
    /// changed then).
    [[nodiscard]] bool open();
    /// The window became active: the enabling rules, the caption, the menu bar.
    void activate();
    /// Closing the screen, whichever way (once): the hot keys put back, the declined-card
    /// hold, `tmpords` closed; then the form closes.
    void finish();

    // --- what the form shows ------------------------------------------------------------
    /// The state of a control by its object name; std::out_of_range for an unknown name.
    order_entry::ControlState& control(std::string_view objectName);
    const order_entry::ControlState& control(std::string_view objectName) const;
    /// The object names of every control, in the form's tab order.
    static const std::vector<std::string_view>& controlNames();
    /// The window caption ("" unless the payment is settled through the card software or
    /// posted to the account).
    const std::string& windowCaption() const { return m_caption; }
    /// The net field is shown, with this caption, and the net as text.
    [[nodiscard]] bool netShown() const;
    [[nodiscard]] std::string netCaption() const;
    /// An amount of the values as the form shows it ("999,999.99" for the order total...).
    [[nodiscard]] std::string amountText(std::string_view field) const;
    /// A date of the values as text ("" for an empty one).
    [[nodiscard]] std::string dateText(std::string_view field) const;
    /// The customer's first and last name, and the company.
    [[nodiscard]] std::string customerName() const;
    /// The view-only opening (an order opened for viewing from a batch screen, or archived).
    [[nodiscard]] bool viewOnly() const;
    // The menu bar's side of the screen: Save Changes and Exit as F10 and Cancel, Process
    // Payments as F11.
    [[nodiscard]] core::Session& menuSession() override { return m_session; }
    void menuSaveAndExit() override;
    void menuExitScreen() override;
    void menuProcessPayments() override { f11(); }
    [[nodiscard]] bool menuUp() const override { return m_menuUp; }
    [[nodiscard]] bool menuPending() const override;
    /// The terms descriptions offered by "Order Terms:".
    [[nodiscard]] std::vector<std::string> termsList() const;

    // --- fields -------------------------------------------------------------------------
    void choosePrimaryMethod(std::string_view name);
    void chooseSecondMethod(std::string_view name);
    /// False when the choice was refused or the number kept (the focus stays in the list).
    bool chooseCardType(std::string_view name);
    /// The card-number field left with `shown`; false when the field is not to be left.
    bool leaveCardNumber(std::string_view shown);
    /// The expiry field left with `typed`; false when the field is not to be left.
    bool leaveExpiry(std::string_view typed);
    /// An amount typed; false (refused with kAmountTooLargeText) beyond 99999.99 either way.
    bool setPrimaryAmount(platform::Decimal amount);
    bool setSecondAmount(platform::Decimal amount);
    /// A free text field typed: "cvv2", "approval", "giftcertno", "giftcertn1", "payothdesc",
    /// "paysettlap" or "termsdesc" (one of termsList()). False for another field or a
    /// value it does not take (the view then shows the value again).
    bool setText(std::string_view field, std::string_view text);
    /// "payprocdt" or "paysettldt".
    void setDate(std::string_view field, platform::Date date);
    /// "Use Order total".
    void useOrderTotal();
    /// "Select Card".
    void selectCard();

    // --- ticks --------------------------------------------------------------------------
    void setProcessedTick(bool ticked);
    void setSettledTick(bool ticked);
    void setChargebackTick(bool ticked);

    // --- buttons and keys ---------------------------------------------------------------
    /// "Process <F11>": the funds check, then ProcessPayments.
    void processButton();
    /// "Save <F10>": the under-funded question, then SaveAndExit.
    void saveButton();
    /// "Cancel" and the close box: ExitScreen.
    void cancelButton();
    /// "Overpayment Statement": saves, then the statement over the first row of `tmpords`.
    void overpaymentStatement();
    /// "IC Verify Status": the processing history.
    void icVerifyStatus();
    /// "Browse" (support login in debug mode): the payment's row, read-only.
    void browse();
    /// A key pressed on the screen ("F5", "F10", "F11"...): true when it was taken.
    bool pressKey(std::string_view key);
    /// F10: SaveAndExit without the Save button's question.
    void f10();
    /// F11 and the menu's Process Payments: ProcessPayments without the funds check.
    void f11();

    /// Counts every change of what the form shows; the view redraws when it moves.
    int displayGeneration() const { return m_generation; }
    void changed() { ++m_generation; }
    /// The control to take the focus next (object name), taken once by the view.
    void setFocus(std::string_view objectName) { m_focus = std::string(objectName); }
    std::string takeFocus();
    /// F5 asked for the primary method list to open (taken once by the view).
    [[nodiscard]] bool takeDropPrimaryList();

    // --- the rules the procedures use ---------------------------------------------------
    /// Recomputes `cctotalchg`, `collected` and `paymentnet` and the net's display.
    void computeTotals();
    /// Locks or unlocks the payment's fields (a tick set or cleared).
    void lockPayment();
    void unlockPayment();
    /// The fields shown for the primary method.
    void showFieldsForMethod();
    /// Disables every entry, Save and Process (view-only and archived orders).
    void disableForViewOnly();

private:
    void prepare();
    [[nodiscard]] bool openNew();
    [[nodiscard]] bool openStored();
    void afterOpening();
    void bindKeys();
    void releaseKeys();
    void runCommand(const std::function<void()>& command);
    void fillDefaultCard();
    void clearCard();
    void accountProcedure(bool primary, platform::Decimal needed);
    void adjustPrimaryQuestion();
    void enable(std::string_view name, bool enabled);
    void show(std::string_view name, bool visible);
    [[nodiscard]] bool primaryIs(std::string_view name) const;
    [[nodiscard]] bool pending() const;
    [[nodiscard]] bool supervisor() const;
    [[nodiscard]] bool canProcessCards() const;
    [[nodiscard]] bool processedTicked() const { return m_values.flag("processedchk"); }
    [[nodiscard]] bool settledTicked() const { return m_values.flag("settlechk"); }

    /// The parent order's card of a new payment for a back order or refund.

    core::Session& m_session;
    PaymentValues m_values;
    std::optional<OrderCard> m_parentCard;
    bool m_dropPrimaryList = false;
    PaymentMethodLists m_methods;
    PaymentMenu m_menu;
    std::vector<order_entry::ControlState> m_controls;
    std::string m_caption;
    std::string m_focus;
    int m_generation = 0;
    bool m_keysPushed = false;
    bool m_finished = false;
    bool m_menuUp = false;
    bool m_openedAsEdit = false;
    std::string m_mode;
    std::string m_orderType;
};

/// The payment screen's Browse: the payment's stored row, read-only, without card columns.
class PaymentRecordBrowse : public order_dialogs::RecordBrowse {
public:
    static constexpr std::string_view kFormName = "payment_record_browse";
    PaymentRecordBrowse(core::Session& session, int64_t paynum);
};

/// Puts the orders the payment covers ("YES" in `tmpords`) and their `COrdsTmp` rows on
/// hold for a declined card: pending hold, or with `dateHold` (client 64) a hold date of
/// today plus `settings_ccbatch.holdccdecl` days; the reason kDeclinedHoldReason.
void holdDeclinedOrders(PaymentValues& values, bool dateHold);

/// An amount as "1,234.56" (a minus sign before a negative one).
[[nodiscard]] std::string thousandsText(platform::Decimal amount);

/// The module `payment` (arguments mode and order type): the payment screen over the order
/// screen's current order, modal. Refuses with kNoOrderScreenText when no order screen is
/// open.
void payment(core::Session& session, std::string_view mode, std::string_view orderType);

}  // namespace quorvane::payments
