#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "card_batches/batch_send.h"
#include "platform/ui/screens.h"

namespace quorvane::core {
class Session;
}  // namespace quorvane::core

namespace quorvane::card_batches {

/// The card-batch screen `ccbatch` (client 62: `ccbatch_wexmoor`, the same screen over its
/// own building): one new batch, or the batch that waits for its answer, from the selected
/// orders in `srchtemp` to the processor and back.
class CardBatchScreen : public platform::ScreenModel {
public:
    static constexpr std::string_view kStandardForm = "ccbatch";
    static constexpr std::string_view kWexmoorForm = "ccbatch_wexmoor";
    static constexpr std::array<std::string_view, 2> kFormNames = {kStandardForm, kWexmoorForm};

    static constexpr std::string_view kSettlementTitle = "Batch Payment Settlement";
    static constexpr std::string_view kAuthorizationTitle = "Batch Order Authorization";
    /// The title's background colours (red + 256 * green + 65536 * blue).
    static constexpr int kSettlementColour = 32768;   // green
    static constexpr int kAuthorizationColour = 128;  // dark red
    static constexpr std::string_view kIncompleteWarning =
        "Warning!  A batch was sent to ICVERIFY, but the answer file was NOT processed. You "
        "need to clear up the old batch before running another one.";
    static constexpr std::string_view kIncompleteAnswerAdvice =
        "If you think the ICVERIFY answer file is still there (for instance, your machine hung "
        "up) then press PROCESS answer file. ";
    static constexpr std::string_view kIncompleteCancelAdvice =
        "If you do not, cancel this batch and manually mark all the orders as processed. To "
        "Cancel, press <Cancel Batch> on the following screen.";
    static constexpr std::string_view kNoBatchNumber = "ERROR: Unable to get a unique ccbatchnum";
    static constexpr std::string_view kExitWhileWaiting =
        "You should process the answer file before leaving this screen.  Continue exiting?";
    static constexpr std::string_view kPrintQuestion = "Send report to the printer?";

    /// `formName` is kStandardForm or kWexmoorForm; `builder` builds the rows (UpdCCBt when
    /// empty).
    CardBatchScreen(core::Session& session, std::string_view formName,
                    int (*builder)(core::Session&) = nullptr);
    std::string_view formName() const override { return m_formName; }

    /// The opening: "ICVerify" stored as the data set's processor when it has none; the batch
    /// that waits for its answer (after its three messages) or a new batch number; the title,
    /// the processor and the buttons. False when no batch number could be had (after the
    /// message): the screen is not shown.
    [[nodiscard]] bool open();

    // --- what the screen shows ---------------------------------------------------------
    int64_t batchno() const { return m_batchno; }
    /// "99999".
    std::string batchNumberText() const;
    bool settlementBatch() const { return m_inputs.settlementBatch; }
    const std::string_view title() const {
        return m_inputs.settlementBatch ? kSettlementTitle : kAuthorizationTitle;
    }
    int titleColour() const {
        return m_inputs.settlementBatch ? kSettlementColour : kAuthorizationColour;
    }
    /// The "Settle Credit Cards (or just authorize)?" box: the settle switch, never enabled.
    bool settles() const { return m_settles; }
    bool forceSettlement() const { return m_inputs.forcesettl; }
    const std::string& processor() const { return m_inputs.processor; }
    /// The names of `cc_processors`, sorted.
    const std::vector<std::string>& processors() const { return m_processors; }
    /// The batch's flag ("processed" or "settled").
    const std::string& flagName() const { return m_flag; }
    const BatchCounts& counts() const { return m_counts; }
    /// A count as the screen shows it ("999,999").
    static std::string countText(int64_t count);
    bool waiting() const { return m_waiting; }
    bool built() const { return m_built; }

    // --- enabled rules ------------------------------------------------------------------
    bool forceSettlementEnabled() const { return !m_exitOnly && m_inputs.settlementBatch; }
    bool processorListEnabled() const { return !m_exitOnly; }
    bool createCcFileEnabled() const { return !m_exitOnly && m_createCcFile; }
    bool createReqFileEnabled() const { return !m_exitOnly && m_createReqFile; }
    bool evalAnswerEnabled() const { return !m_exitOnly && m_evalAnswer; }
    bool putOnHoldEnabled() const { return !m_exitOnly && m_putOnHold; }
    bool cancelEnabled() const { return !m_exitOnly && m_cancel; }
    bool releaseUnresolvedEnabled() const { return !m_exitOnly && m_release; }
    bool reportsEnabled() const { return true; }

    // --- commands -------------------------------------------------------------------------
    void setForceSettlement(bool on);
    void setProcessor(std::string_view name);
    /// "Create CC File".
    void createCcFile();
    /// "Create Req. File".
    void createReqFile();
    /// "Eval. Answer".
    void evalAnswer();
    void putOnHold();
    void cancel();
    void releaseUnresolvedRows();
    /// "Batch Report": the question, then the layout `btchrep` printed or previewed.
    void batchReport();
    /// The bad-card report `CCFailed`, printed or previewed.
    void printBadCards();
    void previewBadCards();
    /// The exit button.
    void exit();
    /// Recomputes the counts (the screen's refresh).
    void refresh();

private:
    void applyRequestOutcome(RequestOutcome outcome);
    void answered();

    core::Session& m_session;
    std::string_view m_formName;
    BatchRequestInputs m_inputs;
    int64_t m_batchno = 0;
    std::string m_flag = "processed";
    bool m_settles = false;
    bool m_waiting = false;
    bool m_built = false;
    bool m_exitOnly = false;
    bool m_createCcFile = true;
    bool m_createReqFile = true;
    bool m_evalAnswer = true;
    bool m_putOnHold = true;
    bool m_cancel = true;
    bool m_release = false;
    std::vector<std::string> m_processors;
    BatchCounts m_counts;
};

/// The card-batch screen `ccbatch` for the orders selected in `srchtemp`.
void ccbatch(core::Session& session);
/// Client 62's card-batch screen: the same screen over its own building `builder`.
void ccbatch_wexmoor(core::Session& session, int (*builder)(core::Session&));

}  // namespace quorvane::card_batches
