#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "card_processors/answer_evaluation.h"

namespace quorvane::core {
class Session;
}  // namespace quorvane::core

namespace quorvane::card_processors {

/// Authorize.Net: the batch goes to the gateway as an upload file the user submits
/// ("auth_net_req_<batch>.txt" in `settings_ccbatch.an_dir`), and comes back as the gateway's
/// transaction report, which the user picks. The writer puts no hold on the orders; the
/// evaluator records each order's first gateway transaction ID in `orders_more_fields`, which
/// later captures and credits send back.

// --- the gateway transaction IDs (`orders_more_fields`) ----------------------------------------

/// The transaction ID recorded for an order; "" when none is.
[[nodiscard]] std::string recordedTransid(core::Session& session, int64_t ordernum);
/// Records an order's transaction ID when none is recorded yet (the first one stays). Inside
/// the caller's transaction.
void recordFirstTransid(core::Session& session, int64_t ordernum, std::string_view transid);
/// The ID a capture (CO: the order's own) or a credit (C3: its parent order's, by
/// `orders.backodrnum`) sends back; "" for other codes or when none is recorded.
[[nodiscard]] std::string transidToSendBack(core::Session& session, std::string_view code,
                                            int64_t ordernum);

// --- the upload file ---------------------------------------------------------------------------

/// "auth_net_req_<batch>.txt".
[[nodiscard]] std::string authNetUploadName(int64_t batchno);
/// `x_type` by the transaction code: CO "PRIOR_AUTH_CAPTURE", C1 "AUTH_CAPTURE", C3 "CREDIT",
/// C4 "AUTH_ONLY"; "" for the codes the gateway file has no type for (C5, C6).
[[nodiscard]] std::string authNetTransactionType(std::string_view code);
/// One upload line: the 25 values, each in double quotes without trailing blanks (a double
/// quote or control character inside a value is dropped, so no value can break the line),
/// separated by commas, ended by CR LF.
[[nodiscard]] std::string authNetUploadLine(const std::vector<std::string>& values);

// --- the transaction report --------------------------------------------------------------------

/// The outcome of a reported status (upper-cased; a listed text counts when the status begins
/// with it, the declined list tested first).
[[nodiscard]] AnswerCode authNetStatusOutcome(std::string_view status);
/// The AVS text of a letter of the report.
[[nodiscard]] std::string authNetAvsText(char letter);
/// The evaluation's texts and variants.
[[nodiscard]] const AnswerStyle& authNetStyle();

/// One report line as the evaluation uses it.
struct AuthNetLine {
    int64_t lineNumber = 0;
    /// `inv_num` and `l2_po_num` as numbers (0 when empty or not a number).
    int64_t batchno = 0;
    int64_t ccbatchid = 0;
    std::string transId;
    /// `trans_st` upper-cased and trimmed.
    std::string status;
    std::string authCode;
    char avsLetter = '\0';
    /// `settl_amt` when it is a number, else 0.
    platform::Decimal settledAmount;
};
/// Reads one report line (49 comma-separated values, optional double quotes, values cut to
/// their widths).
[[nodiscard]] AuthNetLine readAuthNetLine(std::string_view line, int64_t lineNumber);

// --- the pair ----------------------------------------------------------------------------------

/// The gateway's password and transaction key (`settings_ccbatch.an_psswd`, `an_trnskey`)
/// still stored in the clear move into the card vault: done when the processor's settings are
/// first used. Quiet unless the vault cannot be opened.
void moveAuthNetSecretsToVault(core::Session& session);

/// `cc_requestfile_authorize_net`: the count of rows written and marked sent, also left in
/// BatchRun::sentcnt; -1 (there too) when nothing was sent.
int64_t cc_requestfile_authorize_net(core::Session& session, int64_t batchno,
                                     std::string_view procsetlfield);
/// `cc_authorize_net_evaluate_ans`: 0 when a report was applied, -1 when the folder is not
/// usable, no report was chosen or a row stayed in use.
int cc_authorize_net_evaluate_ans(core::Session& session, int64_t batchno,
                                  std::string_view procsetlfield);

}  // namespace quorvane::card_processors
