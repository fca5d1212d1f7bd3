#pragma once

#include <string>
#include <string_view>

#include "core/session.h"
#include "shell/button_panel.h"

namespace quorvane::shell {

inline constexpr std::string_view kProcessBatchesTitle = "Batch Processing / Review";
/// The disabled button that stands in for the refund-letter button of other clients.
inline constexpr std::string_view kNotUsedCaption = "<Not Used>";
/// The client whose panel has the refund-letter batches.
inline constexpr int kRefundLetterClient = 64;

inline constexpr std::string_view kNoPendingOrdersText = "There are no pending orders.";
inline constexpr std::string_view kNoRefundsDueText = "There are no refunds due.";
inline constexpr std::string_view kRefundLetterTablesText =
    "ERROR -111: Unable to open table refund letter batches tables.";

/// The choices the panel leaves for `procmenu` to run.
inline constexpr std::string_view kClubChoice = "CLUB PROCESSING";
inline constexpr std::string_view kBackorderNoticeChoice = "BACKORDER NOTIFICATION";
inline constexpr std::string_view kBackorderReleaseChoice = "BACKORDER PROCESSING";
inline constexpr std::string_view kEmailChoice = "EMAIL PROCESSING";
inline constexpr std::string_view kExitChoice = "EXIT";

/// The run state of `procmenu`, which lives from its start until it returns.
struct ProcMenuState {
    /// The choice the last panel left; "B" before the first one.
    std::string btnpressed = "B";
    bool pmexitpressed = false;
    /// The club-type chooser's answer: "C", "R" or empty.
    std::string retval;
};

/// The Batch Processing panel: card batches and their review, the release of pending
/// orders, refunds due, the quick order review and the print batches run on top of it;
/// club processing, back-order release and notices and e-mail processing close it and
/// leave their choice in the run state for `procmenu`. The settings it depends on are read
/// once, when the panel is made.
class BatchProcessingPanel : public ButtonPanel {
public:
    BatchProcessingPanel(core::Session& session, ProcMenuState& state);
    /// The panel's form, one for both editions.
    static constexpr std::string_view kFormName = "process_batches_menu";

    /// The close box leaves the panel as Exit does.
    void closeBoxPressed() override;

private:
    void reviewCardBatch();
    void cardBatches();
    void releasePendingOrders();
    void reviewRefundsDue();
    void invoiceBatches();
    void purchaseOrderBatches();
    void refundLetterBatches();
    void leaveChoice(std::string_view choice);
    void exitPanel();

    ProcMenuState& m_state;
};

/// The driver of the panel: shows a fresh panel until the user leaves it by Exit, and runs
/// the module of each choice a panel leaves between showings.
void procmenu(core::Session& session);

}  // namespace quorvane::shell
