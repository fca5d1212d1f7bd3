#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/store/decimal.h"
#include "platform/store/record.h"

namespace quorvane::core {
class Session;
}  // namespace quorvane::core

namespace quorvane::platform {
class Table;
}  // namespace quorvane::platform

namespace quorvane::card_processors {

/// The steps every batch answer evaluation shares, used by the ICVerify, client 62 and PC
/// Charge evaluators alike.
///
/// How an evaluation runs (evaluateAnswerPairs): the answer's pairs are applied in chunked
/// transactions, each pair one unit (a savepoint: a pair that fails leaves nothing of
/// itself). A pair whose row already carries an approval or a decline is skipped (with a
/// message when the answer differs), so evaluating an answer again applies nothing twice; a
/// late answer to a released or cancelled row is applied. The counts, `procans` = true,
/// `onhold` = false and (when asked) `Updcnts` commit with the last chunk: the screens do not
/// set them again after an evaluator that returned 0 and never call `Updcnts` for it. The
/// answer file is filed afterwards (fileBatchAnswer).

// --- settings and texts ---------------------------------------------------------------------

/// The support telephone of the unknown-code message: `datacfg.supportphn` when filled, else
/// kDefaultSupportPhone.
inline constexpr std::string_view kDefaultSupportPhone = "(800) 555-0142";
[[nodiscard]] std::string supportPhone(core::Session& session);

/// A field of the one-row settings table `table` of the data set (`datacfg`,
/// `settings_ccbatch`) or the installation (`cfg`), read fresh; empty when missing.
[[nodiscard]] platform::Value batchSetting(core::Session& session, std::string_view table,
                                           std::string_view field);

/// "MM/DD/YYYY", "hh:mm:ss" (24-hour) and "MM/DD/YYYY hh:mm:ss AM" of now.
struct HistoryStamp {
    std::string date;
    std::string time;
    std::string dateTime;
};
[[nodiscard]] HistoryStamp historyStampNow(core::Session& session);

// --- answer files ------------------------------------------------------------------------------

/// The largest batch answer file read (a 10,000-row batch answer is far smaller).
inline constexpr uintmax_t kLargestBatchAnswer = 64ULL * 1024 * 1024;

/// One answer pair as read: the two lines (line 2 empty for the last line of an odd file).
struct RawPair {
    std::string line1;
    std::string line2;
    /// The 1-based number of line 1 in the file, for messages.
    int64_t lineNumber = 0;
};

/// The lines of an answer file (CR LF, LF or CR alone ending a line; tabs allowed), trailing
/// empty lines dropped; an empty file gives none. nullopt with `error` ('ERROR 1001: Cannot
/// open answer file!', or a clear one for a file larger than kLargestBatchAnswer or holding
/// zero bytes or other control bytes). `text` receives the whole file's text.
[[nodiscard]] std::optional<std::vector<std::string>> readAnswerFileLines(const std::string& file,
                                                                          std::string& text,
                                                                          std::string& error);

/// The lines of an answer file in pairs. Lines end with CR LF, LF or CR alone; trailing empty
/// lines are dropped. nullopt with `error` the message ('ERROR 1001: Cannot open answer
/// file!', 'ERROR 1002: Answer file is empty!', or a clear one for a file larger than
/// kLargestBatchAnswer or holding zero bytes or other control bytes); then nothing is to be
/// applied. `text` receives the whole file's text for filing.
[[nodiscard]] std::optional<std::vector<RawPair>> readAnswerPairs(const std::string& file,
                                                                  std::string& text,
                                                                  std::string& error);

/// The result of an ICVerify-style answer's line 2: its third quoted value, or "Unable to
/// parse answer file." when it has none or an empty one.
[[nodiscard]] std::string answerResultText(std::string_view line2);
inline constexpr std::string_view kUnparsedAnswer = "Unable to parse answer file.";

enum class AnswerCode { Declined, Approved, Unknown };
/// "N" declined; "Y", "B", "Q", "P", "C" approved; anything else unknown (first character,
/// upper-cased).
[[nodiscard]] AnswerCode icverifyAnswerCode(std::string_view resultText);

/// The text stored for an answer: without its first character and, when addresses are
/// verified, without its last.
[[nodiscard]] std::string storedAnswerText(std::string_view resultText, bool verifyAddress);

// --- one pair ------------------------------------------------------------------------------

/// What one pair is, once its row is found.
struct AnswerPair {
    RawPair raw;
    /// The payment number the pair names (0 when unreadable).
    int64_t paynum = 0;
    /// The result text as received, its code, the text stored and the AVS letter.
    std::string resultText;
    AnswerCode code = AnswerCode::Unknown;
    char codeLetter = '\0';
    std::string text;
    char avsLetter = '\0';
    /// The amount of line 1 (used for a settlement).
    platform::Decimal amount;
    /// The batch row id (`ccbatchid`) the answer names, for the processors keyed by it.
    int64_t rowId = 0;
};

struct PairUnit;

/// The texts and names in which the evaluators differ.
struct AnswerStyle {
    /// `payments.ccprocess` after an answer.
    std::string_view processorName = "ICVerify";
    /// The head of the payment's history lines ("IC Verify answer file processed on ...",
    /// "IC Verify declined on ...").
    std::string_view historyName = "IC Verify";
    /// Who the lost rows were sent to in the ERROR 450 message.
    std::string_view sentTo = "ICVerify";
    /// "orders" (client 62: "records") in the closing questions.
    std::string_view rowWord = "orders";
    /// The first words of the "processing complete" message.
    std::string_view completeText = "ICVERIFY batch file processing complete.";
    /// The address check's line head ("ICVERIFY verification code: ").
    std::string_view avsHistoryHead = "ICVERIFY verification code: ";
    /// The AVS text of a letter (the ICVerify table unless set).
    std::function<std::string(char)> avsText;
    /// The AVS hold code (`"AVS: " + text` unless set).
    std::function<std::string(char, const std::string&)> avsHoldCode;
    /// The letters that count as partial address failures.
    std::string_view partialLetters = "AWZ";

    // The knobs of the outside processors' evaluators (defaults: the ICVerify evaluation).
    /// applyStandardAnswer adds "<historyName> answer file processed" before the branch.
    bool answerFileLine = true;
    /// Which declined rows run MarkPending_over_cctries.
    enum class TriesRule {
        /// Rows that do not settle, and every row under one pass (`cfg.dfsettlecc`).
        Standard,
        /// Rows that do not settle only, whatever `cfg.dfsettlecc` says.
        AuthorizationOnly,
        /// Every declined row.
        Always,
    };
    TriesRule triesRule = TriesRule::Standard;
    /// The words after the count in the tries step's history line, and whether its closing
    /// sentence follows.
    std::string_view triesTimesWord = " time(s).   ";
    bool triesSentence = true;
    /// The approval releases the writer's hold on the order (`pending` false, `holdreason`
    /// empty, `holdcode` kept), before the order's marks (so a settled order can complete).
    bool releaseRequestHold = false;
    /// The approval clears the pending hold of the order's replenishment club.
    bool releaseClub = true;
    /// Address verification runs on approvals when `datacfg.verify_adr` is set.
    bool verifyAddress = true;
    /// The tries step puts the payment's orders on pending (else only their hold code, reason
    /// and history line change).
    bool triesPend = true;
    /// A decline for a payment that already has a settlement date only appends
    /// "Declined record processed AFTER the settled record. On: " + date-time to the payment's
    /// history (no line break before it); the payment and the order stay as they were.
    bool noteDeclineAfterSettlement = false;
    /// The order's decline hold in place of the "DEC CC" date hold and the club's pending
    /// (`orders` stands on the order, its `validcc` already false).
    std::function<void(PairUnit&)> declineHold;
    /// The file named in the ERROR 450 message ("... not returned in the answer file.").
    std::string_view answerFileWords = "answer file";
    /// The answers only authorise: a row that settles is approved as processed, not settled
    /// (and counts as answered so).
    bool authorizeOnly = false;
    /// The address check runs last, after the order was released and marked.
    bool verifyAddressLast = false;
    /// The head of a settlement's history line when it differs from `historyName`.
    std::string_view settledHistoryName;
    /// A declined order leaves the writer's hold unless the tries step held it, with a note
    /// either way ("Order was unpended ..." / "Order was not unpended ...").
    bool unpendDeclined = false;
    // Further variants of the branches (defaults: the ICVerify evaluation).
    /// Decline: the attempt number when the payment's tries did not reach the limit in this
    /// pair (1; some evaluators write 0), right-aligned in `attemptWidth` characters (0:
    /// plain digits).
    int64_t attemptUnderLimit = 1;
    int attemptWidth = 0;
    /// Decline: the line the order's history (its surrounding blanks dropped) gets after a
    /// carriage return once `validcc` is cleared, before the decline hold; none when empty.
    std::string_view declineOrderNote;
    /// Decline: no decline hold for an order already processed on a row that settles.
    bool noHoldWhenProcessedSettles = false;
    /// Approval: the letters the address check runs for (empty: any but "X" and "Y"); its
    /// line quotes the AVS letter itself rather than the last character of the result text.
    std::string_view avsLetters;
    bool avsQuotesLetter = false;
    /// Approval: the order's row of `srchtemp` is marked (when run from the batch screen).
    bool markSelection = true;
    /// Approval: the head of the order's line when the customer-account part fails.
    std::string_view accountErrorHead =
        " Error during ICV Settlement attempt - trying to add Payment on Account entry. Error: ";
};
/// The ICVerify style (the defaults above).
[[nodiscard]] const AnswerStyle& icverifyStyle();
/// The ICVerify style with the steps of the evaluators whose writer held the orders sent: no
/// answer-file history line, the tries step on every decline (" time.   ", no closing
/// sentence), a declined order unpended unless the tries step held it, an approval releasing
/// the writer's hold, and no club release. The caller sets the names and texts.
[[nodiscard]] AnswerStyle heldOrdersStyle();

/// The batch's rows, payment, order and session values one pair works on inside its unit.
/// The tables are the session's own openings of `ccbatch`, `payments`, `orders` (tag
/// positions are the pair's to change).
struct PairUnit {
    core::Session& session;
    int64_t batchno;
    const AnswerPair& pair;
    const AnswerStyle& style;
    /// The batch row, current in `rows`.
    platform::Table& rows;
    platform::Table& payments;
    platform::Table& orders;
    /// Settings read once per evaluation.
    bool oneFlow = false;        // `cfg.dfsettlecc`
    bool verifyAddress = false;  // `datacfg.verify_adr`
    bool fromcustpscreen = false;
    /// The history lines of the pair, joined by a carriage return into the payment's
    /// `icvstatus` by appendPaymentHistory.
    std::vector<std::string> history;
    /// Set by the branch: the pair counted as a success or a failure.
    bool succeeded = false;
    bool failed = false;
    /// The pair's messages, shown once its chunk is committed (no dialog waits while a
    /// transaction is open).
    std::vector<std::string> messages;
};

/// "<head> on <date> At <time> by User: <id>".
[[nodiscard]] std::string historyLine(core::Session& session, std::string_view head);

/// The standard branches of an answer (ICVerify, PC Charge), on the unit's row: the row,
/// payment and order written; messages -244/-245/242/243/Error 245 for missing rows, after
/// which the branch ends where it stands. True when the branch ran to its end (no payment or
/// order was missing).
bool applyDeclinedAnswer(PairUnit& unit);
bool applyApprovedAnswer(PairUnit& unit);
/// The unknown-code branch: the message (with the support telephone), the order pended; the
/// row, payment and counts are left as they were.
void applyUnknownAnswer(PairUnit& unit);
/// The standard dispatch by the pair's code.
void applyStandardAnswer(PairUnit& unit);

/// Appends the unit's history lines to the payment's `icvstatus` (after a carriage return
/// when it is not empty) and empties them; `payments` stands on the payment.
void appendPaymentHistory(PairUnit& unit);
/// Appends a line to the order's `odrstatus` (after a carriage return when it is not
/// empty); `orders` stands on the order.
void appendOrderHistory(platform::Table& orders, std::string_view line);
/// Blanks the security code on the row, on the payment and on every order of the payment
/// once an answer is recorded.
void blankCvvAfterBatchAnswer(core::Session& session, platform::Table& rows, int64_t paynum);
/// The sum of `odr_total` over the payment's orders whose `odr_status` is not "D".
[[nodiscard]] platform::Decimal collectedOfPayment(core::Session& session, int64_t paynum);
/// Clears the pending hold of the order's replenishment club (the approval's last step).
void releaseClubHold(core::Session& session, int64_t rpclubnum);

// --- shared procedures --------------------------------------------------------------------

/// Puts the orders of the payment on pending hold ("Failed CC: ") once its failed sent rows
/// over every batch reach `datacfg.badcctries`. Returns 0; `attempt` receives the count when
/// it held them, else 0. Client 62 passes " time.   " and no closing sentence.
int MarkPending_over_cctries(core::Session& session, int64_t paynum);
int MarkPending_over_cctries(core::Session& session, int64_t paynum, int64_t& attempt,
                             std::string_view timesWord = " time(s).   ", bool withSentence = true,
                             bool pend = true);

/// The address check of an approval: the AVS letter's text into the order's history, and the
/// order put on pending hold when its total calls for it. Returns 0.
int Mark_Order_Address_Verifed_Failed(core::Session& session, int64_t ordernum, char avsLetter,
                                      std::string_view resultText);
int Mark_Order_Address_Verifed_Failed(core::Session& session, int64_t ordernum, char avsLetter,
                                      std::string_view resultText, const AnswerStyle& style);

/// Posts the customer-account part of a payment (a refund credits the account): "OK", or the
/// reason it was not posted. The balance test and change are one conditional atomic update;
/// run inside the caller's transaction (the pair's unit). `approval` goes into the row;
/// `ordernum` into the comment.
[[nodiscard]] std::string Apply_Funds_From_Cust_Account(core::Session& session, bool refund,
                                                        int64_t paynum, int64_t custnum,
                                                        const platform::Decimal& amount);
[[nodiscard]] std::string Apply_Funds_From_Cust_Account(core::Session& session, bool refund,
                                                        int64_t paynum, int64_t custnum,
                                                        const platform::Decimal& amount,
                                                        int64_t ordernum,
                                                        std::string_view approval);

// --- the run --------------------------------------------------------------------------------

/// Where a pair's row stands before the pair is applied.
enum class RowAnswerState {
    Open,      // sent, no answer recorded
    Released,  // sent, released or cancelled without an answer: a late answer applies
    Approved,  // the answer recorded is an approval
    Declined,  // the answer recorded is a decline
    NotSent,   // never sent in a request: an answer naming it is foreign
};
/// `authorizeOnly`: the row counts as approved once processed, whether it settles or not.
[[nodiscard]] RowAnswerState rowAnswerState(const platform::Record& row,
                                            bool authorizeOnly = false);

/// How one evaluator finds, judges and applies its pairs.
struct PairRules {
    const AnswerStyle* style = nullptr;
    /// Decodes a raw pair; false skips it, with its message (ERROR -241 and the like) added
    /// to `messages`.
    std::function<bool(core::Session&, const RawPair&, AnswerPair&,
                       std::vector<std::string>& messages)>
        decode;
    /// The `ccbatch` record number of the pair's row, or nullopt with its message (ERROR
    /// -240) added to `messages`.
    std::function<std::optional<int64_t>(core::Session&, int64_t batchno, const AnswerPair&,
                                         std::vector<std::string>& messages)>
        locate;
    /// Applies the pair to its row (the rows table stands on it); applyStandardAnswer unless
    /// set.
    std::function<void(PairUnit&)> apply;
    /// Approved or declined, as recorded on a row would be: the code a pair brings, for the
    /// "already answered" test.
    std::function<AnswerCode(const AnswerPair&)> outcomeOf;
    /// Run `Updcnts` with the last chunk.
    bool updateReturnCounts = false;
    /// The key text of a pair in messages (the payment number unless set).
    std::function<std::string(const AnswerPair&)> keyText;
    /// Shows one of the run's messages once its chunk is committed (a message box unless set).
    std::function<void(core::Session&, const std::string&)> show;
    /// Told the 0-based index of each pair before it is evaluated (a wait text, never a
    /// dialog: a transaction is open).
    std::function<void(size_t index)> progress;
    /// The pair's payment number is its row's `paynum` (for answers that name the row, not
    /// the payment).
    bool paymentOfRow = false;
};

/// The counts of one run.
struct AnswerCounts {
    int64_t successes = 0;
    int64_t failures = 0;
    /// Pairs applied in this run (not skipped).
    int64_t applied = 0;
    /// Pairs skipped because their row already carried its answer.
    int64_t alreadyApplied = 0;
    /// Pairs not applied for a message (foreign, unreadable, duplicate).
    int64_t refused = 0;
};

/// Pairs per transaction (a Session part, so tests and benchmarks may change it).
struct EvaluationTuning {
    int pairsPerChunk = 200;
};
[[nodiscard]] EvaluationTuning& evaluationTuning(core::Session& session);

/// Applies the pairs of one answer to the batch: chunked transactions, each pair one unit,
/// the counts, `procans`, `onhold` and `Updcnts` committed with the last chunk (crash points
/// "eval.pair" after each chunk but the last, "eval.last_chunk" after the last). Returns the
/// counts; nullopt when a row stayed locked by another session (the chunks committed so far
/// stay and are skipped by the next run; the answer is not to be filed).
[[nodiscard]] std::optional<AnswerCounts> evaluateAnswerPairs(core::Session& session,
                                                              int64_t batchno,
                                                              const std::vector<RawPair>& pairs,
                                                              const PairRules& rules);

/// True when every pair of the answer names a row of this batch that already carries its
/// answer (a leftover answer of an evaluation that was cut short after its last chunk).
[[nodiscard]] bool answerAlreadyApplied(core::Session& session, int64_t batchno,
                                        const std::vector<RawPair>& pairs, const PairRules& rules);

// --- closing steps ----------------------------------------------------------------------------

/// Step 4: the count of the batch's rows that are not failed, shown after the style's
/// complete text.
void showProcessingComplete(core::Session& session, int64_t batchno, const AnswerStyle& style);
/// Step 5: deletes "icver<station>.bhb" from the folder when present.
void removeBhbFile(const std::string& folder, std::string_view station);
/// The name an answer is filed under: "Bt<batch>_<clerk>_<hhmmss>.<station>".
[[nodiscard]] std::string filedAnswerName(core::Session& session, int64_t batchno,
                                          std::string_view clerk, std::string_view station);
/// Step 5: writes the answer text, card numbers masked, owner-only, as filedAnswerName in the
/// folder and removes the answer file; false after a message when it cannot (the answer then
/// stays). Crash point "eval.filed" after it.
[[nodiscard]] bool fileBatchAnswer(core::Session& session, const std::string& folder,
                                   const std::string& answerFile, const std::string& text,
                                   int64_t batchno, std::string_view clerk,
                                   std::string_view station);
/// Step 6, inside the last chunk: `successcnt`, `failedcnt`, `procans` = true, `onhold` =
/// false on the header, and `Updcnts` when `updateReturnCounts` and the header was not
/// answered before (the return counters move once per batch).
void closeBatchHeader(core::Session& session, int64_t batchno, const AnswerCounts& counts,
                      bool updateReturnCounts);
/// Step 7: the failed rows' question and report (`reportFailedRows`).
void offerFailedRows(core::Session& session, int64_t batchno, const AnswerStyle& style);
/// Step 8: the lost rows' "ERROR 450" message and report (`reportLostRows`).
void reportLostAnswers(core::Session& session, int64_t batchno, const AnswerStyle& style);
/// Steps 4, 7 and 8 after the answer was filed.
void closingReports(core::Session& session, int64_t batchno, const AnswerStyle& style);
/// The header's settlement flag decides which flag counts a row as answered.
[[nodiscard]] int64_t lostRowCount(core::Session& session, int64_t batchno);

}  // namespace quorvane::card_processors
