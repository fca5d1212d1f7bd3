#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "order_entry/order_screen.h"
#include "payments/card_entry.h"
#include "payments/payment_menu.h"
#include "payments/payment_texts.h"
#include "payments/payment_values.h"
#include "platform/store/decimal.h"
#include "platform/ui/screens.h"

namespace quorvane::payments::wexmoor {

// --- the screen's own texts -------------------------------------------------------------
inline constexpr std::string_view kOrderListHeader =
    "Order #     Type    ID         Date         Hist                      Total       Process?";
inline constexpr std::string_view kAmountBeyondPictureText =
    "The amount must lie between -99999.99 and 99999.99.";

/// The lists the screen program builds from `pmtmthds` before the screen opens, each in
/// display order: the primary methods (`amop`, the rows that are no card type), the second
/// methods (`amop2`, the same rows, the card method among them) and the card types of both
/// cards (`acctypes`, `acctypes2`, the card rows with a display order); `methods` serves
/// the look-ups by key and name.
struct PaymentLists {
    PaymentMethodLists methods;
    std::vector<PaymentMethod> amop;
    std::vector<PaymentMethod> amop2;
    std::vector<PaymentMethod> acctypes;
    std::vector<PaymentMethod> acctypes2;
};
[[nodiscard]] PaymentLists buildPaymentLists(core::Session& session);

/// How the net amount shows: hidden for an exact payment, red under, yellow over.
enum class NetLook { Exact, Under, Over };

/// The two-card payment screen `OrdPay` of client 62 (module `payment_wexmoor`): one payment
/// split over a primary and a second method, either of which may be a card, each part with
/// its own authorised and settled marks, over the customer's orders listed in `tmpords`.
/// Works on PaymentValues and the order screen's memory copy of the current order; nothing
/// is stored but through the save. The model keeps each control's state by object name.
class OrdPay : public platform::ScreenModel, public PaymentMenuScreen {
public:
    static constexpr std::string_view kFormName = "payment_wexmoor";

    /// The screen over the order screen's memory copy `order` in `mode` ("ADD" or "EDIT")
    /// for the order type `orderType`.
    OrdPay(core::Session& session, order_entry::OrderState& order, std::string mode,
           std::string orderType);
    ~OrdPay() override;
    OrdPay(const OrdPay&) = delete;
    OrdPay& operator=(const OrdPay&) = delete;

    std::string_view formName() const override { return kFormName; }

    core::Session& session() { return m_values.session(); }
    PaymentValues& values() { return m_values; }
    const PaymentValues& values() const { return m_values; }
    const PaymentLists& lists() const { return m_lists; }
    PaymentMenu& menu() { return m_menu; }

    /// The program's set-up and the screen's opening: lists, working values, order list,
    /// totals, the second part's locks and the opening rules, the hot keys. False after the
    /// reason was shown when the payment cannot be read: the screen is not to open.
    [[nodiscard]] bool open();
    /// The screen became the active window: the second part shown by its method, then
    /// view-only or the locks of an authorised primary part.
    void activate();
    /// The screen closes: its hot keys go and the saved ones come back; `tmpords` closes.
    void finish();

    // --- what the form shows -------------------------------------------------------------
    order_entry::ControlState& control(std::string_view objectName);
    const order_entry::ControlState& control(std::string_view objectName) const;
    [[nodiscard]] bool enabled(std::string_view objectName) const {
        return control(objectName).enabled;
    }
    [[nodiscard]] bool visible(std::string_view objectName) const {
        return control(objectName).visible;
    }
    /// The object names of every control, in the form's tab order.
    static const std::vector<std::string_view>& controlNames();

    std::string title;
    NetLook netLook = NetLook::Exact;
    /// "Payment is Exact", "Under Payment!" or "Over Payment:".
    std::string netStatus;
    /// The account status note ("Customer account debited"...).
    std::string accountNote;
    /// The customer's balance when the screen opened.
    platform::Decimal balance;
    /// Every entry is locked and F10/F11 do nothing.
    bool viewOnly = false;
    /// The payment menu bar is up (each activation but view-only).
    bool menuInstalled = false;

    /// The order list's lines: `descline`, three blanks and the mark.
    [[nodiscard]] std::vector<std::string> orderLines() const;
    /// The control that is to take the focus next, taken once by the view.
    std::string takeFocus();
    /// Counts every change of what the form shows.
    int displayGeneration() const { return m_generation; }

    // --- commands ---------------------------------------------------------------------------
    /// Sets a plain field as typed (approval, settlement number, descriptions, gift
    /// certificate numbers, the payment dates, the terms).
    void setField(std::string_view field, const platform::Value& value);

    /// Chooses the order list's row `row` (0 = first): its mark toggles.
    void chooseOrder(int row);
    void selectAll();
    void unselectAll();

    void choosePrimaryMethod(const std::string& name);
    void chooseCardType(const std::string& name);
    /// The card-number field is left with `typed`; false when it is not to be left.
    bool leaveCardNumber(const std::string& typed);
    /// The expiry field is left with `typed`; false when it is not to be left.
    bool leaveExpiry(const std::string& typed);
    void enterPrimeAmount(platform::Decimal amount);
    /// "Update Total" of the primary part.
    void updatePrimaryTotal();
    /// "Credit Cards": the card picker.
    void creditCards();
    /// Primary "CC Details".
    void primaryDetails();
    void tickProcessed(bool on);
    void tickSettled(bool on);

    void chooseSecondMethod(const std::string& name);
    void chooseCardType2(const std::string& name);
    void enterSecondAmount(platform::Decimal amount);
    /// "Update Total" of the second part.
    void updateSecondTotal();
    void tickDeposit(bool on);
    void tickProcess2(bool on);
    void tickSettled2(bool on);
    /// Second "CC Details".
    void secondDetails();

    /// "Save <F10>", "Process <F11>", "Cancel".
    void save();
    void process();
    void cancel();
    // The menu bar's side of the screen: its bars run the program's SaveAndExit, ExitScreen
    // and ProcessPayments; it is up from the first activation unless view-only.
    [[nodiscard]] core::Session& menuSession() override { return session(); }
    void menuSaveAndExit() override;
    void menuExitScreen() override;
    void menuProcessPayments() override;
    [[nodiscard]] bool menuUp() const override { return menuInstalled && !viewOnly; }
    [[nodiscard]] bool menuPending() const override;
    /// A hot key while the screen is active; false when it is not bound.
    bool pressKey(std::string_view key);
    /// "Overpayment Statement" and "IC Verify Status".
    void overpaymentStatement();
    void icvStatus();
    /// "Browse" (the support login in debug mode, edit mode): the stored payment row.
    void browse();
    /// The order terms offered ("Order Terms:"), from the data set's terms list.
    [[nodiscard]] std::vector<std::string> termsList();

    // --- the program's procedures -------------------------------------------------------
    /// Locks the controls of an authorised or settled primary part.
    void DisableGets();
    /// Unlocks them when the primary part's Authorized box is cleared.
    void EnableGets();
    /// Locks every entry of a view-only or archived payment. Returns 0.
    int ViewDispOnly();
    /// The second part's locks by its marks.
    void enable_disable_mop_2();
    /// The totals and the net's look.
    void updatepaymenttotals();

private:
    void changed() { ++m_generation; }
    void setFocus(std::string_view objectName) { m_focus = std::string(objectName); }
    void after(const std::function<void()>& command);
    [[nodiscard]] bool loadPayment();
    void applyOpeningRules();
    void showSecondPart();
    void refreshShown();
    void applyPrimaryMethodFields();
    void fillDefaultCard();
    void copyPrimaryCardToSecond();
    void emptySecondCard();
    void combinedDates();
    void accountProcedure(bool primary, platform::Decimal needed);
    void adjustPrimaryQuestion();
    /// The card-type choice of the primary (`second` false) or the second card.
    void chooseCard(const std::string& name, bool second);
    void setDecimal(std::string_view field, platform::Decimal amount);
    /// A date or text the user entered (a date not empty, a text not blank).
    [[nodiscard]] bool entered(std::string_view field) const;
    /// False after kAmountBeyondPictureText for an amount beyond "99999.99".
    [[nodiscard]] bool withinPicture(platform::Decimal amount);
    void setToday(std::string_view field);
    [[nodiscard]] bool supervisor() const;
    [[nodiscard]] bool mayProcessCards() const;
    [[nodiscard]] bool addMode() const;
    [[nodiscard]] bool refundOrder() const;

    PaymentValues m_values;
    PaymentLists m_lists;
    PaymentMenu m_menu{*this};
    std::vector<order_entry::ControlState> m_controls;
    std::string m_focus;
    int m_generation = 0;
    bool m_keysPushed = false;
};

/// Save (`SaveAndExit`): refuses "None", asks to commit, saves the two-card payment, puts
/// a new check payment's or an under-funded payment's orders on hold as configured, and
/// sets the exit flag.
void SaveAndExit(PaymentValues& values);
/// Cancel (`ExitScreen`): sets the exit flag when the user agrees to lose the changes.
void ExitScreen(PaymentValues& values);

/// The module `payment_wexmoor` (arguments mode and order type) over the open order
/// screen's current order; refuses when no order screen is open.
void payment_wexmoor(core::Session& session, const std::string& mode, const std::string& orderType);
/// The module's entry: payment_wexmoor with the arguments given as texts.
void paymentWexmoorModule(core::Session& session, const std::vector<platform::Value>& arguments);

}  // namespace quorvane::payments::wexmoor
