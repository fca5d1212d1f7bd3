#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "order_entry/order_state.h"
#include "platform/store/date.h"
#include "platform/ui/screens.h"

namespace quorvane::core {
class Session;
}  // namespace quorvane::core

namespace quorvane::order_dialogs {

inline constexpr std::string_view kOrderDetailsCaption = "Order Details";
inline constexpr std::string_view kOrderDetailsHeading = " Additional Order Information:";
inline constexpr std::string_view kUnknownSalespersonText = "Unknown";
inline constexpr std::string_view kRefundReasonCaption = "Refund Reason";
inline constexpr std::string_view kZeroValueReasonCaption = "Zero Value Reason";
inline constexpr std::string_view kNotUsedReasonCaption = "<Not Used>";
inline constexpr std::string_view kSkipShipMethodTip =
    "Skip the automatic setting of the shipping method based upon weight cutoff";
inline constexpr std::string_view kMarkHistoricalQuestion = "Mark this order as Historical?";
inline constexpr std::string_view kChangeHistoricalDatesQuestion =
    "Change order dates for Historical Order?";
inline constexpr std::string_view kReleaseBackOrderQuestion =
    "This will release this back order regardless of current invnetory level's.   Release?";
inline constexpr std::string_view kUnPrintQuestion =
    "This will remove the printing information from this order. This can cause duplicate "
    "shipping!\n\nContinue?";
inline constexpr std::string_view kNotArchivedText =
    "This order is not archived.  It is not possible to un-archive it.";
inline constexpr std::string_view kUnArchivedText = "Order was successfully un-archived.";
inline constexpr std::string_view kHistDateCaption = "Historical Order Processing Dates";
inline constexpr std::string_view kHistDateDisabledNote =
    "(Processed & IC Verify dates disabled if order not processed)";
inline constexpr std::string_view kProcessedBeforeOrderText =
    "Processed date must be on or after order date.";
inline constexpr std::string_view kIcVerifyBeforeOrderText =
    "IC Verify date must be on or after order date.";
inline constexpr std::string_view kPsStatusHeading = "Order Status / Information";
/// The client whose orders may ask for a refund letter.
inline constexpr int kRefundLetterClient = 64;

/// The check boxes of the order details.
enum class DetailsBox {
    prtdollars,    // "Show $ on P.S."
    historical,    // "Historical"
    completed,     // "Completed"
    released,      // "B.O. Released"
    dropship,      // "Drop Ship" (read-only)
    shpcmplt,      // "Ship Complete"
    skipsvbywt,    // "Skip Auto-Set of Ship Method"
    refundLetter,  // "Issue Refund Letter"
};

/// The "Order Details" dialog `order_details` over the memory copy of the shown order. What
/// it changes stays in the copy for the order's save, except the payment's processed date
/// (histdate) and un-archiving, which reach the tables at once.
class OrderDetails : public platform::ScreenModel {
public:
    static constexpr std::string_view kFormName = "order_details";

    /// The opening steps: the salesperson's name, the reason button (a plain order's
    /// `reas_type` becomes 0), the reason mark, the boxes shown and enabled for the user.
    OrderDetails(core::Session& session, order_entry::OrderState& order);

    std::string_view formName() const override { return kFormName; }

    order_entry::OrderState& order() { return m_order; }

    // The shown values, as the boxes show them.
    std::string saleDate() const;
    std::string timeOfSale() const;
    std::string created() const;
    const std::string& salesperson() const { return m_salesname; }
    /// Blank when 0, as are the card and print batch numbers.
    std::string importBatch() const;
    std::string weight() const;  // mask 9999.99
    const std::string& mop() const { return m_mop; }
    std::string approval() const;
    std::string ccBatch() const;
    std::string printDate() const;
    std::string printTime() const;
    std::string packSlipMoment() const;
    std::string packSlipBy() const;
    std::string printBatch() const;
    std::string history() const;

    // The boxes any user may type in.
    std::string alternateOrder() const;
    std::string user1() const;
    std::string user2() const;
    void setAlternateOrder(std::string_view text);
    void setUser1(std::string_view text);
    void setUser2(std::string_view text);

    [[nodiscard]] bool boxChecked(DetailsBox box) const;
    [[nodiscard]] bool boxEnabled(DetailsBox box) const;
    [[nodiscard]] bool boxVisible(DetailsBox box) const;
    /// A click that left the box `ticked`, followed by the box's own steps (questions, notes,
    /// the historical dates, ship-complete bundling). A box that is not enabled, or the
    /// read-only "Drop Ship", changes nothing.
    void clickBox(DetailsBox box, bool ticked);

    const std::string& reasonCaption() const { return m_reasonCaption; }
    bool reasonEnabled() const { return m_reasonKind != ReasonKind::None; }
    /// `c_yes_or_no`: "Yes" when the order carries a refund or zero-value reason.
    const std::string& c_yes_or_no() const { return m_yesOrNo; }
    /// The reason button: `refcomm` (a change of a line's restock mark alone marks the order
    /// changed) or `zerocomm`; then the reason mark is worked out again.
    void reasonButton();
    /// "Order Status (info)": the status-history editor.
    void statusInfo();
    /// "Un-Archive": after its question, UnArchive_Order for the order and its payment.
    void unArchive();
    /// "Un-Print": for supervisors, on a printed order that is neither completed nor shipped.
    [[nodiscard]] bool unPrintEnabled() const;
    /// After its question, notes the print data in the history and clears it.
    void unPrint();
    /// "Exit" and the close box.
    void exitButton() { close(); }

    /// `vl_unarchived`: the order was brought back from its archive year.
    bool unarchived() const { return m_unarchived; }

private:
    enum class ReasonKind { None, Refund, ZeroValue };

    void workOutYesOrNo();
    void appendHistory(const std::string& note);

    core::Session& m_session;
    order_entry::OrderState& m_order;
    bool m_supervisor = false;
    bool m_loginSupervisor = false;
    bool m_compact = false;
    bool m_refundLetters = false;
    std::string m_salesname;
    std::string m_mop;
    ReasonKind m_reasonKind = ReasonKind::None;
    std::string m_reasonCaption;
    std::string m_yesOrNo = "No";
    bool m_unarchived = false;
};

/// The historical dates dialog `histdate` ("Historical Order Processing Dates"): order date,
/// the payment's processed date and the sent-to-IC-Verify date.
class HistDate : public platform::ScreenModel {
public:
    static constexpr std::string_view kFormName = "histdate";

    /// `paid`: the order has a payment (`paynum` not 0); only then the last two boxes are
    /// enabled.
    HistDate(core::Session& session, platform::Date hstdate, platform::Date procdate,
             platform::Date icvdate, bool paid);

    std::string_view formName() const override { return kFormName; }

    platform::Date hstdate() const { return m_hstdate; }
    platform::Date procdate() const { return m_procdate; }
    platform::Date icvdate() const { return m_icvdate; }
    bool datesEnabled() const { return m_paid; }
    /// The note shown when the last two boxes are disabled.
    bool noteShown() const { return !m_paid; }

    /// Typing into a box (MM/DD/YYYY; blanks for the empty date): false for text that is no
    /// date, and for a disabled box.
    bool setHstdate(std::string_view text);
    bool setProcdate(std::string_view text);
    bool setIcvdate(std::string_view text);
    /// Leaving a box: false after the message when its date is earlier than the order date
    /// (the cursor stays); an empty date is earlier than any date.
    bool leaveProcdate();
    bool leaveIcvdate();
    /// Save and the close box: a box typed in and not yet left is checked as on leaving;
    /// closes when it passes.
    void save();

private:
    core::Session& m_session;
    platform::Date m_hstdate;
    platform::Date m_procdate;
    platform::Date m_icvdate;
    bool m_paid = false;
    bool m_procTyped = false;
    bool m_icvTyped = false;
};

/// The status-history editor `psstatus` ("Order Status / Information") over the order's
/// `odrstatus`.
class PsStatus : public platform::ScreenModel {
public:
    static constexpr std::string_view kFormName = "psstatus";

    PsStatus(core::Session& session, order_entry::OrderState& order);

    std::string_view formName() const override { return kFormName; }

    std::string ordernum() const;
    std::string text() const;
    void setText(std::string_view text);
    /// Save (and "Save Changes" of the menu): the edited text stays; closes.
    void save();
    /// Cancel (and "Exit" of the menu): a changed text asks "Cancel Changes?"; Yes puts the
    /// text back and closes, No stays. An unchanged text closes at once.
    void cancel();
    /// Help of the menu bar: runs the module ("manual", "about").
    void help(const char* module);

private:
    core::Session& m_session;
    order_entry::OrderState& m_order;
    std::string m_remembered;
};

/// The "Order Details" dialog `order_details` over the shown order: true when it
/// un-archived the order (`vl_unarchived`), so the screen loads it again.
[[nodiscard]] bool order_details(core::Session& session, order_entry::OrderState& order);

/// The historical dates dialog for the order; afterwards a changed order date and sent date
/// go into the memory copy and the processed date is written into the order's payment at
/// once (when it has one and the payment is found).
void histdate(core::Session& session, order_entry::OrderState& order);

/// The status-history editor for the order's `odrstatus`.
void psstatus(core::Session& session, order_entry::OrderState& order);

}  // namespace quorvane::order_dialogs
