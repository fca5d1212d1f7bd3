#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "payments/icverify_exchange.h"
#include "platform/store/record.h"
#include "platform/store/value.h"
#include "platform/ui/screens.h"

namespace quorvane::core {
class Session;
}  // namespace quorvane::core

namespace quorvane::card_processors {

/// The work tables of one exchange: the request record and the answer record.
inline constexpr std::string_view kPcChargeRequestTable = "PC_CHARGE_REQUEST_FILE";
inline constexpr std::string_view kPcChargeAnswerTable = "PC_CHARGE_ANSWER_FILE";
/// Width of the request record before its CR LF, and of one answer record.
inline constexpr int kPcChargeRequestWidth = 256;
inline constexpr int kPcChargeAnswerWidth = 128;
/// An answer file larger than this is no PC Charge answer.
inline constexpr int64_t kPcChargeAnswerMaxBytes = 64 * 1024;

/// The action codes of PC Charge.
inline constexpr std::string_view kPcChargeSale = "1";
inline constexpr std::string_view kPcChargeCredit = "2";
inline constexpr std::string_view kPcChargeAuthorize = "4";
inline constexpr std::string_view kPcChargeCapture = "5";

/// What the callers of one exchange share with its procedures: the folder and user name
/// that name the files, whether the transaction settles, and how the wait ended.
struct PcChargeExchange {
    /// `settings_ccbatch.pcch_dir`.
    std::string folder;
    /// `local_cfg.pcch_uname`, trimmed.
    std::string userName;
    /// Action "1", "2" or "5" (`settlement_transaction`).
    bool settlementTransaction = false;
    /// The user gave up waiting (`escapepressed`).
    bool escapePressed = false;
    /// The wait found a whole answer (`answerfilefound`).
    bool answerFileFound = false;
    /// The digits of the card number sent, so that an answer echoing them is masked; set by
    /// PCCharge_Create_Request.
    std::string cardDigits;
    /// Run inside the evaluation's transaction once the answer is applied (approved or not,
    /// with the answer's approval text), so that what the caller records of the answer (a
    /// batch row) lands with it or not at all.
    std::function<void(bool approved, const std::string& approval)> recordWithAnswer;

    /// `<folder>/<userName>.inp`, `<folder>/<userName>.out`, `<folder>/SYS.PCC`.
    std::string requestFile() const;
    std::string answerFile() const;
    /// True when PC Charge's error sign lies in the folder (any letter case).
    bool errorStateFileExists() const;
};

/// The lock of the user's exchange files, which two sessions of one workstation cannot hold
/// at once; held() is false, after a message, when another session holds it.
class PcChargeUserLock {
public:
    PcChargeUserLock(core::Session& session, const PcChargeExchange& exchange);
    [[nodiscard]] bool held() const { return m_lock.held(); }

private:
    payments::ExchangeLock m_lock;
};

/// The action of a transaction, the first rule that holds: a refund order "2"; settling by
/// default, or settling an order not yet processed, "1"; not settling "4"; settling an
/// order already processed "5".
[[nodiscard]] std::string pcChargeAction(bool refundOrder, bool settleByDefault, bool settle,
                                         bool orderProcessed);
/// True for the actions that settle ("1", "2", "5").
[[nodiscard]] bool isPcChargeSettlement(std::string_view action);

/// A field of the first row of a settings table opened from `folder` (`cfg`, `datacfg`,
/// `settings_ccbatch`); empty when the table, its row or the field is missing.
[[nodiscard]] platform::Value pcChargeSetting(core::Session& session, std::string_view table,
                                              std::string_view folder, std::string_view field);

/// `cfg.<field>` as the session's memory copy has it, else as stored.
[[nodiscard]] bool pcChargeCfgFlag(core::Session& session, std::string_view field);

/// Creates both work tables anew (empty) in the session's work areas.
void makePcChargeWorkTables(core::Session& session);

/// The workstation's PC Charge user name (`local_cfg.pcch_uname`, trimmed). When it is empty
/// `question` offers to enter it (stored when given); "" after `abortText` when there is
/// still none, or when it cannot name a file.
[[nodiscard]] std::string pcChargeUserName(core::Session& session, std::string_view question,
                                           std::string_view abortText);
/// The PC Charge folder (`settings_ccbatch.pcch_dir`); when it names no folder the user is
/// offered to pick one (stored in the setting). "" after the message when it is still no
/// folder.
[[nodiscard]] std::string pcChargeFolder(core::Session& session);

/// Fills the request work table from the payment `n_paynum` (the `payments` row the session
/// stands on), its customer (`cust`) and `settings_ccbatch`, and writes it to the exchange's
/// request file: 256 characters and CR LF, owner-only, under a temporary name renamed into
/// place. The work table keeps the card number and code protected; only the file holds them
/// in the clear. False, with the reason in `emessage` and shown, when the payment has no card
/// number or the file cannot be written (no file is left then).
[[nodiscard]] bool PCCharge_Create_Request(core::Session& session, int64_t n_paynum,
                                           std::string_view c_action, PcChargeExchange& exchange,
                                           std::string& emessage);

/// The action of the request still in the folder when both it and the answer beside it name
/// the payment `paynum` (an exchange cut short before its answer was read); nullopt
/// otherwise.
[[nodiscard]] std::optional<std::string> pcChargeLeftoverAction(const PcChargeExchange& exchange,
                                                                int64_t paynum);

/// The wait form `cc_wait_screen_pc_charge`: each tick (every half second) looks for the
/// answer file and closes the form once it holds a whole record.
class PcChargeWait : public platform::ScreenModel {
public:
    static constexpr std::string_view kFormName = "cc_wait_screen_pc_charge";
    static constexpr int kTickMilliseconds = 500;

    PcChargeWait(core::Session& session, PcChargeExchange& exchange);
    std::string_view formName() const override { return kFormName; }

    static constexpr std::string_view kTitle = "Processing Batch - Waiting for the Answer File";
    static constexpr std::string_view kChecking =
        "Checking for the answer file from PC Charge...\r\rPlease wait...";
    static constexpr std::string_view kAdvice =
        "You should only cancel this process if you are certain the answer file will not be "
        "created.  (If the machine running the processor hangs, for instance).";
    static constexpr std::string_view kEscapeHint = "To cancel, press ESCAPE.  ";

    /// "Processing time:" value, hh:mm:ss since the wait began.
    const std::string& elapsed() const { return m_elapsed; }
    /// The timer: shows the time and closes the form once the answer is complete (or when
    /// it cannot be opened, after a message).
    void tick();
    /// Escape: while the answer is missing, a warning and the question; Yes gives up.
    void escape();
    /// The window's close box: ends the wait with neither flag set.
    void closeBox();

private:
    core::Session& m_session;
    PcChargeExchange& m_exchange;
    platform::DateTime m_start;
    std::string m_elapsed = "00:00:00";
};

/// Runs the wait. -1 without waiting when SYS.PCC is in the folder or the user name is
/// empty (a message each); 0 once the form has closed. The exchange's escapePressed and
/// answerFileFound tell how it ended.
int cc_wait_screen_pc_charge(core::Session& session, PcChargeExchange& exchange);

/// What an answer's `result` says, compared as a prefix (trimmed, in capitals), the
/// declines first: "NOT CAPTURED" is a decline, "CAPTURED" an approval.
enum class PcChargeResult { Decline, Approval, Unknown };
[[nodiscard]] PcChargeResult pcChargeResult(std::string_view result);

/// The payment number an answer file names (`paynum`, columns 60 to 69): nullopt when the
/// file is missing or shorter than one record, 0 when the field is blank or not a number.
[[nodiscard]] std::optional<int64_t> pcChargeAnswerPaynum(const PcChargeExchange& exchange);

/// An answer left in the folder that the caller cannot apply (another payment's, an earlier
/// exchange's): the first order of the payment it names is put on pending hold ("Unresolved
/// OUT file found.", the file's text in its history) with a message, and the file, card
/// numbers masked, goes into `outfile_backups` as "Orphaned_OUT_File_found_while_running_batch
/// __onum_<order>_bhnum_<label> Datetime <hhmmss>.txt" (`inBatch`: the message says the
/// batch goes on). The order number (0 when none); -1 after a message when the file cannot
/// be read or filed (it then stays).
int64_t pcChargeOrphanAnswer(core::Session& session, const PcChargeExchange& exchange,
                             std::string_view label, bool inBatch);

/// Files an answer whose content is already recorded (card numbers masked) in
/// `outfile_backups` as backup_pcch_results___onum_<order>_bhnum_<label>__<hhmmss>.txt and
/// removes it and the request from the folder; false with `error` when it cannot be filed.
[[nodiscard]] bool pcChargeFileAnswer(core::Session& session, const PcChargeExchange& exchange,
                                      int64_t ordernum, std::string_view label, std::string& error);

/// Files an answer the batch evaluator applied (card numbers masked, owner-only) in the PC
/// Charge folder itself as backup_pcch_results_<MMDDYYYYhhmmss>.txt and removes it; false
/// with `error` when it cannot be filed (it then stays).
[[nodiscard]] bool pcChargeFileEvaluatedAnswer(core::Session& session,
                                               const PcChargeExchange& exchange,
                                               const std::string& text, std::string& error);

/// What the evaluation leaves for its caller.
struct PcChargeOutcome {
    /// The answer's `authcode` (`m.approval`); masked where it echoed the card number.
    std::string approval;
    /// The address-verification text when the address check ran (`lc_verification`).
    std::string verification;
    /// The answer was read and applied (false: refused before anything was written).
    bool answerRead = false;
    bool approved = false;
    /// The payment as stored after the approval's own stamps, for the screen's values.
    std::optional<platform::Record> payment;
    /// The memory copies the evaluation sets (`m.` plus the field name), in order: later
    /// entries win. The order's fields come last, read from the stored order.
    std::vector<std::pair<std::string, platform::Value>> memory;
    /// The screen's ticks after an approval (`processedchk`, `settlechk`).
    bool processedChecked = false;
    bool settleChecked = false;
    /// The payment another payment's answer named (it was not applied); 0 otherwise.
    int64_t foreignPaynum = 0;
};

/// Reads the exchange's answer file into the answer work table and applies it to the
/// payment `n_paynum` (`payments` positioned on it), the order `orders` stands on and the
/// customer `cust` stands on, in one transaction; files the answer (card number masked,
/// owner-only) in `outfile_backups` as
/// backup_pcch_results___onum_<order>_bhnum_<label>__<hhmmss>.txt, removes the request file and
/// blanks the security code of the payment and its orders. True only for an approval. An answer
/// that is empty, not text, too large or shorter than one record is refused with a message and
/// leaves every table and file as it was; so is an answer naming another payment, which is
/// never applied to this one (outcome.foreignPaynum tells its number).
[[nodiscard]] bool PC_Charge_Read_and_Evaluate_Response(core::Session& session, int64_t n_paynum,
                                                        PcChargeExchange& exchange,
                                                        std::string_view pc_batchno,
                                                        PcChargeOutcome& outcome);

/// The address-verification text of an answer's `avsresp` letter.
[[nodiscard]] std::string pcChargeAvsText(std::string_view letter);

}  // namespace quorvane::card_processors
