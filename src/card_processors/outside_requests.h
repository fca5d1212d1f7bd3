#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "card_processors/answer_evaluation.h"
#include "platform/store/decimal.h"
#include "platform/store/record.h"

namespace quorvane::core {
class Session;
}  // namespace quorvane::core

namespace quorvane::card_processors {

/// What the writers and evaluators of the processors that take a batch as a file the user
/// carries, a post to a gateway or an FTP transfer share:
///   - the rows of a request (never a row already sent; rows without a customer and rows the
///     processor cannot send come back apart, are left open and are named by the writer);
///   - the send of a request file through the card-batch protocol of request_staging.h
///     (stage, one transaction for the marks and the holds, publish), and for posts and FTP
///     sends the marks and holds committed before the send, with an undo;
///   - the credit split (rows moved and the credits header added in one transaction);
///   - the lookup of an answer's row, backups that never replace a file and never hold a
///     clear card number or a security code, amounts too wide for a file, and an answer reader
///     by column number.

struct BackupMask;

// --- the processor -----------------------------------------------------------------------------

/// The texts a writer leaves on the orders it holds until their answer comes.
struct OutsideProcessor {
    /// The processor name in the history line (" This order has be sent to: <name> ...") and
    /// in the refusals ("Amount too large for the <fileName> file.").
    std::string_view name;
    /// `orders.holdcode` of a held order ("CCExternal").
    std::string_view holdCode;
    /// `orders.holdreason` is this + the flag name + " Batch " ("CC External processed Batch ").
    std::string_view holdReasonHead;
    /// The words before the batch number in the history line.
    std::string_view batchWords = " Waiting for response. Batch#: ";
    /// Put before the history line when the order's history is not empty (a blank line).
    std::string_view historyBreak = "\r\r";
    /// False for the processors whose writer puts no hold on the orders (Authorize.Net): the
    /// rows are only marked sent.
    bool holdOrders = true;
    /// The processor's name in "Amount too large for the <fileName> file." (`name` when empty).
    std::string_view fileName;
    /// The history line's words before the flag, when they are not " This order has be sent
    /// to: <name> for cc " (empty).
    std::string_view historyHead;
};

/// " This order has be sent to: <name> for cc <flag><batchWords><batch> Sent on <date-time> by:
/// <user>".
[[nodiscard]] std::string sentHistoryLine(core::Session& session, const OutsideProcessor& processor,
                                          std::string_view procsetlfield, int64_t batchno);

// --- the rows of a request ---------------------------------------------------------------------

/// One batch row of a request with the customers it names.
struct RequestRow {
    /// The `ccbatch` record number and the row as stored (card data still ciphertext).
    int64_t recno = 0;
    platform::Record row;
    /// The row's customer (`cust` by `ccbatch.custnum`); empty in RequestRows::noCustomer.
    std::optional<platform::Record> customer;
    /// The ship-to customer (`cust` by `ccbatch.shiptocust`) when the row names one that
    /// exists.
    std::optional<platform::Record> shipTo;

    [[nodiscard]] int64_t ccbatchid() const;
    [[nodiscard]] int64_t ordernum() const;
    /// `firstfield` without blanks ("C1", "C3", ...).
    [[nodiscard]] std::string code() const;
};

/// The rows a request of a batch may carry, split by what becomes of them.
struct RequestRows {
    /// Not failed, the batch's flag false, never sent, customer found, sendable: in ascending
    /// order number (then row id).
    std::vector<RequestRow> rows;
    /// As `rows`, but the customer record is missing: never written, left open, named.
    std::vector<RequestRow> noCustomer;
    /// As `rows`, but of a code the processor does not send: never written, left open, named.
    std::vector<RequestRow> notSendable;
    /// Rows not failed whose flag is false but that were sent before (waiting for an answer):
    /// never written again.
    int64_t alreadySent = 0;

    /// Every row that is open and never sent (the three lists): the batch's request rows.
    [[nodiscard]] int64_t openCount() const;
};

/// The rows of batch `batchno` for a request with the flag `procsetlfield` ("processed" or
/// "settled"). `sendable` decides by the row whether the processor sends its code (all when
/// empty). Rows of other batches never come back.
[[nodiscard]] RequestRows requestRows(core::Session& session, int64_t batchno,
                                      std::string_view procsetlfield,
                                      const std::function<bool(const RequestRow&)>& sendable = {});

/// The closing message's note on the rows left open ("" when there are none): one sentence
/// naming the orders without a customer record and one naming those of a code the processor
/// does not send, each saying they were not sent and stay open.
[[nodiscard]] std::string leftOpenNote(const RequestRows& rows, std::string_view processorName);

/// Sets `ccbatch.transtype` on every row of the batch (failed or not) to `typeOf(code)`,
/// rows whose code gives "" left as they are. One transaction; false after a message when a
/// row is in use (nothing changed).
bool setTransactionTypes(core::Session& session, int64_t batchno,
                         const std::function<std::string(std::string_view code)>& typeOf);

/// "Sales" / "Credit" / "Authorize" by code (C1, CO, C5 / C3 / C4, C6); "" else.
[[nodiscard]] std::string mixedCaseTransactionType(std::string_view code);
/// "SALES" for C1, CO, C5, "CREDIT" for C3, "" else.
[[nodiscard]] std::string upperCaseTransactionType(std::string_view code);

/// A value as a request line carries it: control characters (tabs and line breaks among
/// them), which would split or end the line, left out; nothing else changed.
[[nodiscard]] std::string requestFileValue(std::string_view value);

/// YYMM (`ccbatch.exp`) as MMYY; the value unchanged when it is not four characters.
[[nodiscard]] std::string mmyyFromYymm(std::string_view yymm);

// --- amounts ---------------------------------------------------------------------------------

/// True when |amount| written with `decimals` decimals fits in `width` characters (the point
/// included when decimals > 0; a minus sign when the amount is negative and `signed_`).
[[nodiscard]] bool amountFits(const platform::Decimal& amount, int width, int decimals,
                              bool signed_ = false);
/// "Amount too large for the <processor> file."
[[nodiscard]] std::string amountTooLargeText(std::string_view processor);

/// A row a request fails instead of sending (an amount too wide for the file): committed with
/// the marks: `failed` = true, `failreas` = the reason, `failedtype` = `failedtype`.
struct RowFailure {
    int64_t recno = 0;
    std::string reason;
    std::string failedtype = "R";
};

// --- credit split ---------------------------------------------------------------------------

/// What the split did (also left in BatchRun: ll_separate_credits_batch, ln_credits_batchno).
struct CreditSplit {
    /// Rows of codes C1, CO, C5 (failed or not) and of code C3 (failed or not).
    int64_t saleCount = 0;
    int64_t creditCount = 0;
    /// The credits moved to a batch of their own.
    bool separate = false;
    /// The credits' batch number (the batch itself when not split).
    int64_t creditsBatchno = 0;
};

/// The credit split of the file and post writers, in ONE transaction before any file is
/// written: `transtype` = `saleType` on the C1, CO, C5 rows and `creditType` on the C3 rows;
/// when both kinds are present, every C3 row (failed or not) moves to a new card-batch number
/// from GetRecNo ("ccbatch", "ccbatchnum") and that batch's header row is added (date and
/// time now, the settlement and forced-settlement marks and the processor of the batch's own
/// header, `createdreq` and `procans` false, `onhold` true). nullopt after the message "ERROR:
/// Unable to get a unique batch number for credits!" (the sale types are then set, nothing
/// moved) or a clear one when a row is in use.
[[nodiscard]] std::optional<CreditSplit> splitCredits(core::Session& session, int64_t batchno,
                                                      std::string_view saleType = "SALES",
                                                      std::string_view creditType = "CREDIT");

// --- sending ---------------------------------------------------------------------------------

/// The marks and holds a request commits, and what they replaced (for the undo).
struct SentMarks {
    int64_t batchno = 0;
    /// The rows marked sent (`ccbatch` record numbers).
    std::vector<int64_t> rowRecnos;
    /// The held orders' hold fields before the hold.
    struct OrderBefore {
        int64_t recno = 0;
        bool pending = false;
        std::string holdcode;
        std::string holdreason;
        std::string odrstatus;
    };
    std::vector<OrderBefore> orders;
    /// The failed rows' fields before they failed.
    std::vector<RowFailure> failures;
};

/// In ONE transaction: `senttoicv` on the rows, the header's `createdreq` and `sentcnt`, the
/// batch number on the rows' orders (markRequestSent), each failure on its row, and, when the
/// processor holds orders, every order of the rows marked: `pending` true, the hold code and
/// reason, and the history line after the break. Only the rows given are flagged and their
/// orders held. nullopt after a message when a row or order is in use (nothing changed).
/// Crash point `crashPoint` after the commit.
[[nodiscard]] std::optional<SentMarks> markRowsSent(core::Session& session,
                                                    const OutsideProcessor& processor,
                                                    int64_t batchno, std::string_view procsetlfield,
                                                    const std::vector<int64_t>& rowRecnos,
                                                    const std::vector<RowFailure>& failures,
                                                    int64_t sentcnt,
                                                    std::string_view crashPoint = "outside.marked");

/// Takes back marks that were committed before a send the user gave up (NCharge): the rows'
/// `senttoicv`, the orders' hold fields as they were, the failures' rows open again, in one
/// transaction. False after a message when a row is in use (the marks then stay).
[[nodiscard]] bool undoRowsSent(core::Session& session, const SentMarks& marks);

/// How a post or transfer sent after its marks ended.
enum class PostOutcome {
    /// Marked, then sent.
    Sent,
    /// Marked, the send failed and the user gave up: the marks were taken back (undoRowsSent).
    GivenUp,
    /// Marked, the send failed, and the marks stay (the user chose to keep them, or they could
    /// not be taken back): the rows wait for an answer that may never come.
    MarkedNotSent,
    /// Nothing marked or sent, after a message.
    Refused,
};

/// A post or FTP send by the rule that a kill loses at most a send and never repeats one: the
/// marks and holds committed first (markRowsSent, crash point "outside.marked"), then `send`
/// (crash point "outside.sent" after it). `send` returns true when the request went out; on
/// false, `giveUp()` (none: true) says whether the user gives up, and then the marks are
/// taken back.
[[nodiscard]] PostOutcome sendAfterMarks(core::Session& session, const OutsideProcessor& processor,
                                         int64_t batchno, std::string_view procsetlfield,
                                         const std::vector<int64_t>& rowRecnos,
                                         const std::vector<RowFailure>& failures, int64_t sentcnt,
                                         const std::function<bool()>& send,
                                         const std::function<bool()>& giveUp = {});

/// One request file to send.
struct FileRequest {
    /// The processor's file (its folder must exist).
    std::filesystem::path target;
    /// The whole file.
    std::string bytes;
    /// The rows written, as record numbers; the first is the witness of the marks.
    std::vector<int64_t> rowRecnos;
    /// Rows failed instead of written (committed with the marks).
    std::vector<RowFailure> failures;
    /// `ccbhinfo.sentcnt` of the batch (the rows written when negative).
    int64_t sentcnt = -1;
};

enum class SendOutcome {
    /// Staged, marked, published.
    Sent,
    /// Marked sent but not yet in place (a message said so); recovery publishes it.
    MarkedNotPublished,
    /// Nothing sent or marked, after a message.
    Refused,
};

/// Sends a request file by the card-batch protocol: recovery of an earlier staged request of
/// the batch; refusal (message) when the target exists and the batch still has sent rows
/// without an answer (a file that still holds unanswered rows is never extended or replaced;
/// one whose rows are all answered is removed first); staging (owner-only); markRowsSent;
/// publishing. Crash points "outside.staged", "outside.marked", "outside.published". A request
/// with no rows and no failures is Refused without a message and writes nothing.
[[nodiscard]] SendOutcome sendRequestFile(core::Session& session, const OutsideProcessor& processor,
                                          int64_t batchno, std::string_view procsetlfield,
                                          const FileRequest& request);

/// True when some sent row of the batch is neither failed nor carries its flag (the header's
/// settlement flag decides which: the lost-row rule of the evaluation).
[[nodiscard]] bool batchAwaitsAnswers(core::Session& session, int64_t batchno);

/// After an evaluation: removes the batch's request file `target` (card data) when it exists;
/// with `backup` set, first writes its masked copy under a free backup name (writeMaskedBackup).
/// False after a message when the backup cannot be written (the request then stays).
[[nodiscard]] bool retireRequestFile(core::Session& session, const std::filesystem::path& target,
                                     const std::optional<std::filesystem::path>& backup = {});
/// As retireRequestFile, the backup masked by `mask` (security codes blanked).
[[nodiscard]] bool retireRequestFile(core::Session& session, const std::filesystem::path& target,
                                     const std::optional<std::filesystem::path>& backup,
                                     const BackupMask& mask);

/// A writer's first step: a request of the batch staged beside `target` and marked sent before
/// the program stopped is put in place (with a message naming it); one never marked is
/// deleted. The number of files put in place.
int recoverRequestFile(core::Session& session, const std::filesystem::path& target,
                       int64_t batchno);

// --- answers -----------------------------------------------------------------------------------

/// The `ccbatch` record number of the row with id `ccbatchid` an answer of batch `batchno` may
/// be applied to: the row when it is of this batch; a row of another batch only when it was
/// sent (`senttoicv`), carries no answer yet, is not failed and its batch's header names the
/// same processor (`processorName` compared as a prefix of `ccbhinfo.ccprocess`). nullopt
/// otherwise: the caller shows its own "ERROR 240 ..." text.
[[nodiscard]] std::optional<int64_t> locateAnswerRow(core::Session& session, int64_t batchno,
                                                     int64_t ccbatchid,
                                                     std::string_view processorName);
/// The same rule for a row already found (the record as stored).
[[nodiscard]] bool answerableRow(core::Session& session, int64_t batchno,
                                 const platform::Record& row, std::string_view processorName);

/// The kinds of an answer column's value.
enum class ColumnKind { Text, Number };

/// One column of an answer file: its 1-based position in the line, the name it is read under
/// and its width (a longer value is cut to it).
struct AnswerColumn {
    int position = 0;
    std::string_view name;
    int width = 0;
    ColumnKind kind = ColumnKind::Text;
};

/// How an answer file's lines are split into values.
struct AnswerLayout {
    char separator = '\t';
    /// Values may stand in double quotes, which are removed (a separator inside stays part of
    /// the value).
    bool quotes = false;
    std::vector<AnswerColumn> columns;
};

/// One answer line read into its named columns.
class AnswerRecord {
public:
    /// The value of a column as cut to its width, blanks kept; "" for a name not in the layout
    /// or a line that stops short of the column.
    [[nodiscard]] const std::string& text(std::string_view name) const;
    /// The value without surrounding blanks.
    [[nodiscard]] std::string trimmed(std::string_view name) const;
    /// A Number column's value as a whole number; nullopt when empty or not a number (a
    /// fraction is not a whole number).
    [[nodiscard]] std::optional<int64_t> whole(std::string_view name) const;
    /// A Number column's value as an amount; nullopt when empty or not a number.
    [[nodiscard]] std::optional<platform::Decimal> amount(std::string_view name) const;
    /// The values the line held (before the layout picked its columns).
    [[nodiscard]] size_t valueCount() const { return m_valueCount; }

private:
    friend AnswerRecord readAnswerColumns(std::string_view line, const AnswerLayout& layout);
    std::vector<std::pair<std::string, std::string>> m_values;
    size_t m_valueCount = 0;
};

/// Splits one answer line by the layout; values past the layout's columns are ignored, a
/// missing value is "", an over-wide one cut. A quote left open runs to the end of the line.
[[nodiscard]] AnswerRecord readAnswerColumns(std::string_view line, const AnswerLayout& layout);

/// The lines of an answer file, one RawPair each (line2 empty, lineNumber its 1-based line),
/// blank lines passed over. Lines end with CR LF, LF or CR alone; tabs are allowed. An empty
/// file gives no lines. nullopt with `error` (nothing to apply) when the file cannot be read,
/// is larger than kLargestBatchAnswer, or holds zero bytes or other control bytes. `text`
/// receives the whole file's text for backups.
[[nodiscard]] std::optional<std::vector<RawPair>> readAnswerLines(const std::string& file,
                                                                  std::string& text,
                                                                  std::string& error);

/// The evaluation profile the outside processors' evaluators share: no answer-file history
/// line, the tries step for authorisations only with its short line (" time.   ", no
/// sentence), the writer's hold released on approval, no club release, no address check;
/// `processorName` as the payment's processor, and in the history lines when `historyName` is
/// not empty (else "IC Verify"), the lost rows' message and "<completeText>" when not empty.
[[nodiscard]] AnswerStyle outsideAnswerStyle(std::string_view processorName,
                                             std::string_view historyName = {},
                                             std::string_view completeText = {});

/// The rules of an answer whose lines name their row by its id (`ccbatchid`) in the layout's
/// column `idColumn`: the row by locateAnswerRow for `processorName` (the batch being the one
/// in BatchRun::batchno), its payment number taken into the pair; `judge` then fills the
/// pair's code, texts and amount from the line. A line whose row is not found gets
/// `notFound(line)` and is passed over.
[[nodiscard]] PairRules rowIdAnswerRules(
    const AnswerStyle& style, const AnswerLayout& layout, std::string idColumn,
    std::string processorName, std::function<std::string(const AnswerRecord&)> notFound,
    std::function<void(const AnswerRecord&, AnswerPair&)> judge);

/// An outside answer's whole evaluation: the lines read (readAnswerLines), the file's first
/// line dropped when `header`, the lines applied by `rules` with BatchRun::batchno the batch
/// meanwhile, then `dispose` (the request and answer files' handling), then the closing steps
/// of `style`: the completion message when the file held a line, the failed rows' offer and
/// the lost rows' report. 0, or -1 after a message when the file cannot be read or a row
/// stayed in use (nothing disposed then).
[[nodiscard]] int evaluateOutsideAnswer(core::Session& session, int64_t batchno,
                                        const std::filesystem::path& answer, const PairRules& rules,
                                        bool header, const std::function<void()>& dispose);

// --- backups ---------------------------------------------------------------------------------

/// `wanted` when no file has that name, else the first free of "<stem>_2<ext>", "<stem>_3<ext>"
/// ... in the same folder: a backup never replaces a stored file.
[[nodiscard]] std::filesystem::path freeBackupName(const std::filesystem::path& wanted);

/// Which values of a backed-up file's lines are blanked (security codes), by 1-based position
/// for the separator; card numbers are masked everywhere (last four digits kept).
struct BackupMask {
    char separator = '\0';
    std::vector<int> blankPositions;
};

/// The text masked: every run of 12 or more digits masked to its last four, and the values at
/// the mask's positions of every line emptied.
[[nodiscard]] std::string maskedBackupText(std::string_view text, const BackupMask& mask);

/// Writes `source`'s text masked, owner-only, under freeBackupName(`wanted`), then removes
/// `source`. The name written, or nullopt with `error` (the source then stays).
[[nodiscard]] std::optional<std::filesystem::path> writeMaskedBackup(
    const std::filesystem::path& source, const std::filesystem::path& wanted,
    const BackupMask& mask, std::string& error);

/// A picked answer file is moved aside as the evaluator of the batch's answer name wants it:
/// "Bt<batch>_<clerk>_<hhmmss>.ans" in the answer's folder (clerk `datacfg.icvclerk`), masked,
/// under a free name. False after a message when it cannot (the answer stays).
[[nodiscard]] bool fileAnswerAside(core::Session& session, const std::filesystem::path& answer,
                                   int64_t batchno, std::string_view extension = "ans");

/// The evaluators' file pick: the dialog "Open CC Answer file:" for TXT files in `folder`
/// (when it exists). nullopt after `notPicked` (when not empty; else `missing`) for no pick,
/// after `missing` for a picked name that does not exist.
[[nodiscard]] std::optional<std::filesystem::path> pickAnswerFile(core::Session& session,
                                                                  const std::string& folder,
                                                                  std::string_view notPicked,
                                                                  std::string_view missing);

/// `setting` of the settings table `table` trimmed, as a folder of this machine (Windows forms
/// mapped as core::localFolder maps them); nullopt after `message` (none when empty) when it
/// is empty, not an existing folder or names ".." (a folder the setting does not plainly name).
[[nodiscard]] std::optional<std::filesystem::path> outsideFolder(core::Session& session,
                                                                 std::string_view table,
                                                                 std::string_view setting,
                                                                 std::string_view message);

}  // namespace quorvane::card_processors
