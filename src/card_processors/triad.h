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

/// Triad: the batch goes out as a tab-separated request file in `settings_ccbatch.triad_dir`
/// ("<company>_cc_batchno-<batch>.txt") that the user carries to the processor; every order
/// sent is held pending under "Triad" until the answer file the user brings back is
/// evaluated through the table `TRIAD_RESULTS`, matched by order number.

/// "<company>_cc_batchno-<batch>.txt".
[[nodiscard]] std::string triadRequestName(std::string_view company, int64_t batchno);
/// "triad_answer_file_<batch>.txt": while it lies in the Triad folder no new request of the
/// batch is written.
[[nodiscard]] std::string triadGuardName(int64_t batchno);
/// One request line: the values joined by tabs, each without trailing blanks (a tab or
/// control character inside a value dropped, so no value can break the line), CR LF.
[[nodiscard]] std::string triadRequestLine(const std::vector<std::string>& values);

/// One answer line as the evaluation reads it (tab-separated, the columns of `TRIAD_RESULTS`:
/// transid, ordernum, respcode, authcode, addverify, cardnum, exp; double quotes removed).
struct TriadLine {
    int64_t lineNumber = 0;
    std::string transid;
    /// The digits of the order-number value ("Order #3001" gives 3001); 0 without digits.
    int64_t ordernum = 0;
    /// The response code; nullopt when it is empty or not a whole number.
    std::optional<int64_t> respcode;
    std::string authcode;
    std::string addverify;
    /// The card number as the answer gave it, masked to its last four digits.
    std::string maskedCard;
    std::string exp;
    /// The title line (its transaction-ID value begins with "Transaction ID").
    [[nodiscard]] bool title() const;
};
[[nodiscard]] TriadLine readTriadLine(std::string_view line, int64_t lineNumber);

/// Response codes 2 and 3 decline, every other code approves.
[[nodiscard]] AnswerCode triadOutcome(int64_t respcode);

/// The variants the Triad and Total Trans evaluations share, under the processor's name:
/// no AVS step, no `srchtemp` mark, the request's pending hold released on approval (its hold
/// code kept), no club release, the settled amount 0, the tries counted only when the row does
/// not settle with " time.   " and no closing sentence, attempt number 0 under the limit.
[[nodiscard]] AnswerStyle heldFileStyle(std::string_view processor);
[[nodiscard]] const AnswerStyle& triadStyle();

/// Applies one answer of the Triad or Total Trans kind to the unit's row: the branch of its
/// code with the single history line of the style, then the order's first transaction ID
/// recorded when the branch ran to its end and `transid` is given.
void applyHeldFileAnswer(PairUnit& unit, std::string_view transid, bool recordTransid);

/// `cc_requestfile_triad`: the number of lines written, 0 when no line could be built, -1
/// when it stopped.
int64_t cc_requestfile_triad(core::Session& session, int64_t batchno,
                             std::string_view procsetlfield);
/// `cc_triad_evaluate_ans_marrowby`: 0 after an evaluation, -1 when no existing file was
/// chosen, `TRIAD_RESULTS` is in use elsewhere or a row stayed in use.
int cc_triad_evaluate_ans_marrowby(core::Session& session, int64_t batchno,
                                   std::string_view procsetlfield);

}  // namespace quorvane::card_processors
