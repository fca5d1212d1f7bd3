#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "order_entry/view_only_order.h"
#include "platform/ui/screens.h"

namespace quorvane::core {
class Session;
}  // namespace quorvane::core

namespace quorvane::platform {
class Table;
}  // namespace quorvane::platform

namespace quorvane::card_batches {

/// The selected-orders screen `custpros` over the selection `srchtemp`: orders taken in or
/// out of the batch, labels and a report of the chosen ones, an order viewed, and the batch
/// (or the zero-value processing) started.
class SelectedOrders : public platform::ScreenModel {
public:
    static constexpr std::string_view kFormName = "custpros";
    std::string_view formName() const override { return kFormName; }

    static constexpr std::string_view kHeading =
        "Order #          Cust #              Customer                      Order Date     "
        "Order Total       Phone                     Processor         Process / Print?";
    static constexpr std::string_view kSelectedCaption = "Number of Orders Selected:";
    static constexpr std::string_view kReportQuestion = "Print report of the selected orders?";
    static constexpr std::string_view kReportCanceled = "Report printing canceled.";
    static constexpr std::string_view kNoCustomer = order_entry::kNoCustomerToViewText;
    static constexpr std::string_view kZeroValueQuestion = "Process Zero Value Orders?";
    /// The order kind of a zero-value selection (`pickodrbtn`).
    static constexpr int kZeroValueKind = 3;

    /// The screen over the session's `srchtemp`.
    explicit SelectedOrders(core::Session& session);

    // --- what the screen shows ---------------------------------------------------------
    /// "Process Credit Card Batch", "Settle Credit Card Batch" or "Authorize Credit Card
    /// Batch".
    const std::string& title() const { return m_title; }
    /// "Process Payments", "Settle Payments" or "Auth. Payments".
    const std::string& mainCaption() const { return m_mainCaption; }
    /// One line per row in order-number order: 75 characters of `descline`, `ccprocess` in
    /// 20, and `selected`.
    const std::vector<std::string>& lines() const { return m_lines; }
    int current() const { return m_current; }
    int64_t numselected() const { return m_numselected; }
    int64_t totalrecs() const { return m_totalrecs; }
    bool includeRefunds() const { return m_includeRefunds; }

    // --- commands -------------------------------------------------------------------------
    void setCurrent(int row);
    /// Double-click or Enter on a line: its `selected` flips.
    void toggle(int row);
    void allYes();
    void allNo();
    /// "Include Refunds": every refund row set "Yes" (ticked) or "No " (cleared).
    void setIncludeRefunds(bool on);
    void printLabels();
    void printReport();
    void viewOrder();
    /// The main button: the zero-value processing or the batch screen; the screen closes.
    void mainAction();
    void exit();

private:
    void load();
    platform::Table& srchtemp();
    void setSelected(const std::vector<int64_t>& recnos, bool yes);
    std::vector<int64_t> recnosWhere(bool refundsOnly) const;

    core::Session& m_session;
    std::string m_title;
    std::string m_mainCaption;
    std::string m_question;
    std::vector<std::string> m_lines;
    std::vector<int64_t> m_recnos;
    std::vector<bool> m_refund;
    int m_current = 0;
    int64_t m_numselected = 0;
    int64_t m_totalrecs = 0;
    bool m_includeRefunds = true;
};

/// The selected-orders screen; closes `srchtemp` when it closes.
void custpros(core::Session& session);

/// Locks the customers of the selected rows of `srchtemp` with one attempt each; a row
/// whose customer is locked elsewhere is set "No " and removed. The locks stay held.
/// Returns 0.
int LockCustRecs(core::Session& session);

/// The zero-value processing of the selected, unprocessed rows of `srchtemp`: each order set
/// processed with a payment record (made when it has none). Without the card-processing
/// right only its message. Shows how many orders were processed and names those that were
/// not. 0, or -1 when no payment number could be had (the orders done before stay done).
int ProcessPymt(core::Session& session);

}  // namespace quorvane::card_batches
