#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/store/decimal.h"

namespace quorvane::core {
class Session;
}  // namespace quorvane::core

namespace quorvane::card_processors {

/// The values one card-batch run shares between the batch screens, the request writer and
/// the answer evaluator (Session::part<BatchRun>()). The screens set them before they call
/// a writer or an evaluator and read them afterwards.
struct BatchRun {
    /// `batchno`: the batch being worked.
    int64_t batchno = 0;
    /// `procsetlfield`: "processed" or "settled" (the review screen passes "AUTHORIZED" or
    /// "SETTLED" to evaluators).
    std::string procsetlfield = "processed";
    /// `m.ccprocess`: the processor chosen for the batch.
    std::string ccprocess;
    /// `m.forcesettl`: settle earlier approvals with C5.
    bool forcesettl = false;
    /// `m.forcedups`: the duplicate-forcing switch of the batch screen.
    bool forcedups = false;
    /// `m.sentcnt`: rows sent, left by the writers that hand their result over this way.
    int64_t sentcnt = 0;
    /// Set by the file writers that move credit rows into a batch of their own.
    bool ll_separate_credits_batch = false;
    int64_t ln_credits_batchno = 0;
    int64_t ln_credits_sentcnt = 0;
    /// True when the evaluator runs from the card-batch screen: it then also marks the
    /// approved orders' rows of `srchtemp`.
    bool fromcustpscreen = false;
    /// `lc_icvstatus`: the status note the evaluators collect for one answer.
    std::string lc_icvstatus;
    /// The request note the writers extend (written into the payments' `icvstatus`).
    std::string requestNote;
    /// The settled amount (0 when the batch screen opens).
    platform::Decimal settledAmount;
    /// True while the screen waits for a local program's answer.
    bool waitingforicv = false;
};

/// The session's batch run.
[[nodiscard]] BatchRun& batchRun(core::Session& session);

/// What the card-batch screen does after a writer succeeded.
enum class ExchangeKind {
    /// ICVerify: wait for the answer file and evaluate it at once.
    AnswerAwaited,
    /// PC Charge: the writer evaluated every row itself; answered at once.
    DoneByWriter,
    /// File or post: the batch goes on hold until "Eval. Answer".
    AnswerLater,
    /// Client 53's settlement billing file: the writer settles the rows; answered at once.
    BillingFile,
};

/// A request writer: the count of rows it found to send, or -1 when it created nothing. The
/// writers of the shared-count kind also leave the count in BatchRun::sentcnt.
using RequestWriter = int64_t (*)(core::Session& session, int64_t batchno,
                                  std::string_view procsetlfield);
/// An answer evaluator: 0 when the answer was applied, -1 when nothing was.
using AnswerEvaluator = int (*)(core::Session& session, int64_t batchno,
                                std::string_view procsetlfield);

/// One processor's pair, as the batch screens find it by name.
struct ProcessorPair {
    /// The name as listed in `cc_processors` ("ICVerify", "PC Charge", ...).
    std::string_view name;
    RequestWriter writer = nullptr;
    AnswerEvaluator evaluator = nullptr;
    ExchangeKind kind = ExchangeKind::AnswerLater;
    /// False for the processors this program does not carry yet: their writer and evaluator
    /// show the unavailable message (Ui::unavail) and change nothing.
    bool available = false;
    /// The writer hands its count over in BatchRun::sentcnt, not as its result.
    bool countInRun = false;
};

/// "Create Req. File" for a name no processor has.
inline constexpr std::string_view kNoProcessorSupport = " Error - Processor support not found ";
/// "Eval. Answer" for a name no processor has.
inline constexpr std::string_view kUnknownProcessor =
    " Unknown, unsupported credit card process. Call Corvelle. ";

/// The pair the request of a batch goes through: the stored name compared as a prefix (an
/// empty name is "ICVerify"); client 53 turns "External Processor" and "Harrowgate" into its
/// own pair (its settlement writer when `settlement` is true), and "Harrowgate" has no pair
/// for any other client. nullptr when no processor has the name.
[[nodiscard]] const ProcessorPair* requestPair(core::Session& session, std::string_view name,
                                               bool settlement);
/// The pair the answer of a batch goes through, by the header's `ccprocess`: as requestPair,
/// with client 62's ICVerify evaluator `icvans_wexmoor`, and "INET" on the review screen
/// (`reviewScreen`) only.
[[nodiscard]] const ProcessorPair* answerPair(core::Session& session, std::string_view name,
                                              bool reviewScreen);

/// The evaluator of "INET", which this release lacks: " CC INET EVAL NOT IN THIS RELEASE! " and
/// -1; the batch is left as it was.
int cc_inet_evaluate_ans_marrowby(core::Session& session, int64_t batchno,
                                  std::string_view procsetlfield);

}  // namespace quorvane::card_processors
