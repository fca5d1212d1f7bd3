#pragma once

#include <string>
#include <string_view>

#include "platform/store/value.h"
#include "platform/ui/screens.h"

namespace quorvane::payments {

class PaymentValues;

inline constexpr std::string_view kCardConfirmationHeading = "Credit Card Processing";
inline constexpr std::string_view kSettleCaption = "Settle credit card (or just authorize)?";
inline constexpr std::string_view kForceDuplicateCaption =
    "Force processing even if it is a duplicate charge?";
inline constexpr std::string_view kForceSettlementCaption = "Force this settlment through?";
inline constexpr std::string_view kProcessCardCaption = "&Process Credit Card";
inline constexpr std::string_view kProcessCardTip = "Save changes and close screen.";

/// The card confirmation dialog (`send2icv`) over the payment's working values: the card
/// and the amount to charge shown, and the settle, force-duplicate and force-settlement
/// boxes bound to `settlecc`, `forcedup` and `forcesettl`. Only supervisors may change the
/// settle box. Cancel puts back the three values as they were before the dialog opened.
class CardConfirmation : public platform::ScreenModel {
public:
    static constexpr std::string_view kFormName = "send2icv";
    std::string_view formName() const override { return kFormName; }

    /// Opens over the values: settle defaults (a payment never saved: `cfg.dfsettlecc`;
    /// the screen's processed tick set: yes; otherwise the stored choice), duplicate
    /// cleared, force settlement kept.
    explicit CardConfirmation(PaymentValues& values);

    /// The card number as the dialog shows it: masked but for its last four digits.
    [[nodiscard]] std::string cardNumberShown() const;
    /// `cctotalchg` with its currency sign ("$1,234.50").
    [[nodiscard]] std::string amountShown() const;

    [[nodiscard]] bool settle() const;
    [[nodiscard]] bool forceDuplicate() const;
    [[nodiscard]] bool forceSettlement() const;
    [[nodiscard]] bool settleEnabled() const { return m_supervisor; }
    [[nodiscard]] bool forceSettlementEnabled() const { return settle(); }

    /// The settle box; false (nothing changed) for a user who is not a supervisor. Clearing
    /// it clears force settlement too.
    bool setSettle(bool on);
    void setForceDuplicate(bool on);
    /// The force-settlement box; false (nothing changed) while settle is off.
    bool setForceSettlement(bool on);

    /// "Process Credit Card": the answer is yes; closes.
    void process();
    /// "Cancel": the three values go back to what they were before opening; closes.
    void cancel();
    /// True after "Process Credit Card".
    [[nodiscard]] bool sendit() const { return m_sendit; }

private:
    PaymentValues& m_values;
    bool m_supervisor = false;
    bool m_sendit = false;
    bool m_restored = false;
    platform::Value m_savedSettle;
    platform::Value m_savedDuplicate;
    platform::Value m_savedForceSettlement;
};

}  // namespace quorvane::payments
