#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/modules.h"
#include "core/session.h"
#include "platform/store/date.h"
#include "platform/store/decimal.h"
#include "platform/ui/screens.h"
#include "release/list_flags.h"

namespace quorvane::receivables {

/// One order of the refunds-due list as the review shows it, with its payment.
struct RefundDueRow : release::OrderListRow {
    int64_t paynum = 0;
};

/// The review `review_refunds_due` over the refunds-due list `srchtemp` that the Batch
/// Processing panel built: orders chosen by hand, an order opened, the chosen refunds marked
/// as paid, and the refund data of the payments marked today entered one by one.
class ReviewRefundsDue : public platform::ScreenModel {
public:
    static constexpr std::string_view kFormName = "review_refunds_due";
    std::string_view formName() const override { return kFormName; }

    static constexpr std::string_view kCaption = "Review Refunds Due (Over Payments)";
    static constexpr std::string_view kSelectedCaption = "Number of Refunds Selected:";
    static constexpr std::string_view kMarkQuestion = "Mark selected orders as refunded?";
    static constexpr std::string_view kMarkedTail = " orders marked as refunded.";
    static constexpr std::string_view kMarkTip = "Mark over payments as refunded";
    static constexpr std::string_view kEnterDataTip =
        "Enter refund payment data, such as check no., etc.";
    static constexpr std::string_view kNoneMarkedToday =
        "No refund payment has been marked as paid today.";
    static constexpr std::string_view kInUse =
        "These payments are in use by another user and were not marked as refunded: ";
    /// The list's headings, in column order.
    static constexpr std::string_view kHeadings[] = {"Order #", "Cust#", "Last",  "First",
                                                     "Date",    "Total", "Phone", "Select?"};

    /// The review over the session's `srchtemp`.
    explicit ReviewRefundsDue(core::Session& session);

    const std::vector<RefundDueRow>& rows() const { return m_rows; }
    int current() const { return m_current; }
    int64_t numselected() const { return m_numselected; }
    int64_t totalrecs() const { return static_cast<int64_t>(m_rows.size()); }
    /// "Number of Refunds Selected: n of m".
    std::string countLine() const;

    void setCurrent(int row);
    /// Choosing a line: its `selected` flips and the count follows.
    void toggle(int row);
    void allYes();
    void allNo();
    /// "View Order": the highlighted order on the order screen; "Unable to locate customer
    /// no." when its customer is gone.
    void viewOrder();
    /// "Mark Refunded": asks; on Yes widens the choice to whole payments, marks them (see
    /// markRefunded), tells the count of orders and closes. No changes nothing.
    void markRefunded();
    /// "Enter Refund Payment Data": the data screen for each payment marked refunded today,
    /// in payment-number order, until the list ends or "Save and Skip Remaining"; the review
    /// stays open.
    void enterRefundData();
    void exit();

private:
    void load();
    platform::Table& srchtemp();
    void setSelected(const std::vector<size_t>& rows, bool yes);

    core::Session& m_session;
    std::vector<RefundDueRow> m_rows;
    int m_current = 0;
    int64_t m_numselected = 0;
};

/// The data screen `overpayment_refunds` for one payment: its check number or payment ID,
/// refund date and amount, with save, cancel and "Save and Skip Remaining".
class OverpaymentRefunds : public platform::ScreenModel {
public:
    static constexpr std::string_view kFormName = "overpayment_refunds";
    std::string_view formName() const override { return kFormName; }

    static constexpr std::string_view kCaption = "Over Payment Refund Data";
    static constexpr std::string_view kNeedDate =
        "You must enter a refund payment date before saving.";
    static constexpr std::string_view kInUse =
        "This payment is in use by another user. Please try again.";
    /// The widest check number, the whole digits and decimals of the amount.
    static constexpr size_t kCheckWidth = 20;
    static constexpr int kAmountWhole = 6;
    static constexpr int kAmountDecimals = 2;

    /// The boxes that can take the cursor.
    enum class Box { CheckNo, RefundDate, Amount };

    /// The screen on payment `paynum`, its three boxes loaded from the stored payment.
    OverpaymentRefunds(core::Session& session, int64_t paynum);

    /// False when the payment is not in `payments`: the screen is not to be shown.
    bool found() const { return m_found; }
    /// "Payment no. <n> was not found in the PAYMENTS table.  It may need to be reindexed."
    std::string notFoundText() const;

    int64_t paynum() const { return m_paynum; }
    const std::string& checkNo() const { return m_checkNo; }
    platform::Date refundDate() const { return m_refundDate; }
    /// The amount as the box shows it, two decimals.
    std::string amountText() const;
    Box focus() const { return m_focus; }
    /// Set by "Save and Skip Remaining": the loop shows no further payment.
    bool skipTheRest() const { return m_skipTheRest; }

    /// False, the box unchanged, for text wider than 20 characters.
    bool setCheckNo(std::string_view typed);
    /// A date typed MM/DD/YYYY, or blank ("  /  /    ") for none; false, the box unchanged,
    /// for anything else.
    bool setRefundDateText(std::string_view typed);
    void setRefundDate(platform::Date date);
    /// False, the box unchanged, for text the amount's mask (999999.99) does not take.
    bool setAmountText(std::string_view typed);

    /// Save: refused with kNeedDate (cursor to the date box) while the date is empty;
    /// otherwise the three fields written to the payment and the screen closed.
    void save();
    /// As save(), then no further payment is shown.
    void saveAndSkipRemaining();
    /// Closes without writing.
    void cancel();

private:
    bool write();

    core::Session& m_session;
    int64_t m_paynum = 0;
    bool m_found = false;
    std::string m_checkNo;
    platform::Date m_refundDate;
    platform::Decimal m_amount;
    Box m_focus = Box::CheckNo;
    bool m_skipTheRest = false;
};

/// The launcher `review_refunds_due`: the review over the panel's `srchtemp`, shown modally;
/// `srchtemp` is closed when it ends.
void review_refunds_due(core::Session& session);

/// Registers the module "review_refunds_due" (the Batch Processing panel's Review Refunds).
void registerRefundsDueModules(core::Modules& modules);

}  // namespace quorvane::receivables
