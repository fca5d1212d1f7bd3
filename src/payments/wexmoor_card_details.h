#pragma once

#include <string>
#include <string_view>

#include "payments/card_entry.h"
#include "payments/payment_values.h"
#include "platform/store/date.h"
#include "platform/ui/screens.h"

namespace quorvane::payments::wexmoor {

/// "Primary Credit Card Details" (`payment_primary_cc_details`): the primary part's
/// processed and settled dates, each locked once its mark is set. Works on the screen's
/// values; saves nothing.
class PrimaryCardDetails : public platform::ScreenModel {
public:
    static constexpr std::string_view kFormName = "payment_primary_cc_details";
    static constexpr std::string_view kHeading = "Primary Credit Card Details";

    explicit PrimaryCardDetails(PaymentValues& values);
    std::string_view formName() const override { return kFormName; }

    PaymentValues& values() { return m_values; }
    [[nodiscard]] bool processedDateLocked() const { return m_processedLocked; }
    [[nodiscard]] bool settledDateLocked() const { return m_settledLocked; }

    /// Typed dates; a locked one is kept as it is.
    void setProcessedDate(platform::Date date);
    void setSettledDate(platform::Date date);
    /// "Exit" (and the close box): closes, keeping what was entered.
    void exit() { close(); }

private:
    PaymentValues& m_values;
    bool m_processedLocked;
    bool m_settledLocked;
};

/// "Secondary Credit Card Details" (`payment_more_cc_details`): the second card's number,
/// expiry, dates and approval codes. Number, expiry, processed date and its code lock once
/// the second part is authorised, all six once it is settled. Saves nothing.
class SecondCardDetails : public platform::ScreenModel {
public:
    static constexpr std::string_view kFormName = "payment_more_cc_details";
    static constexpr std::string_view kHeading = "Secondary Credit Card Details";

    /// Over the screen's values and its card types (`lists`, which must outlive this).
    SecondCardDetails(PaymentValues& values, const PaymentMethodLists& lists);
    std::string_view formName() const override { return kFormName; }

    PaymentValues& values() { return m_values; }
    /// The number, expiry, processed date and processed approval code are locked.
    [[nodiscard]] bool processedLocked() const { return m_processedLocked; }
    /// The settled date and settlement approval code are locked.
    [[nodiscard]] bool settledLocked() const { return m_settledLocked; }

    /// The dialog became active: the shown number is `ccnum_2` laid out by the mask of
    /// `tmpcctype2`.
    void activate();
    /// The number field is left with `typed`: the card-number check; false when the field
    /// is not to be left.
    bool leaveCardNumber(const std::string& typed);
    /// The expiry field is left: a leading "0" for a one-digit month, then the expiry
    /// check; false when the field is not to be left.
    bool leaveExpiry(const std::string& typed);
    void setProcessedDate(platform::Date date);
    void setProcessedApproval(const std::string& code);
    void setSettledDate(platform::Date date);
    void setSettlementApproval(const std::string& code);
    void exit() { close(); }

    /// The field to take the focus after a refusal ("txtCcnum2", "txtCcexp2"), taken once.
    std::string takeFocus();

private:
    PaymentValues& m_values;
    const PaymentMethodLists& m_lists;
    bool m_processedLocked;
    bool m_settledLocked;
    std::string m_focus;
};

}  // namespace quorvane::payments::wexmoor
