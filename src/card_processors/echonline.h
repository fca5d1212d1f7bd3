#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "card_processors/outside_requests.h"
#include "platform/store/decimal.h"

namespace quorvane::core {
class Session;
}  // namespace quorvane::core

namespace quorvane::card_processors {

/// Echonline takes a batch as two comma-separated files that the user carries to it, a sale
/// file and a credit file, and gives back one answer file.

/// The values of one request line, as the writer gathers them from the row and its customer.
struct EchoRequestLine {
    std::string echoId;     // `datacfg.echo_id`
    std::string transcode;  // "EV" (sale file) or "CR" (credit file)
    std::string cardnum;    // the clear card number
    std::string exp;        // `ccbatch.exp`, YYMM
    platform::Decimal amount;
    std::string zipcode;  // `cust.zipcode`
    std::string addr;     // `cust.addr`
    int64_t mercid = 0;   // `ccbatch.ccbatchid`
};

/// "<n>_ECHO_SALE.TXT" and "<n>_ECHO_CREDIT.TXT".
[[nodiscard]] std::string echoSaleFileName(int64_t batchno);
[[nodiscard]] std::string echoCreditFileName(int64_t batchno);
/// The names an evaluation files the batch's request and the answer under (before any
/// numbered suffix): "Echonline_Batch_<n>_Processed_Request.BAK", "..._Answer.BAK".
[[nodiscard]] std::string echoRequestBackupName(int64_t batchno);
[[nodiscard]] std::string echoAnswerBackupName(int64_t batchno);

/// The amount field: the absolute value in cents, rounded to a whole number.
[[nodiscard]] int64_t echoAmountCents(const platform::Decimal& amount);
/// The AVS ZIP field: the first five characters of the postal code, or "99999" when those
/// five hold fewer than five digits.
[[nodiscard]] std::string echoAvsZip(std::string_view zipcode);
/// One request line with its CR LF: nine comma-separated fields, text in double quotes
/// without trailing blanks, numbers bare. Double quotes and control characters are left
/// out of the text values, so no value can end its field or its line early.
[[nodiscard]] std::string echoRequestLine(const EchoRequestLine& line);

/// The answer file's columns: the twelve fields of `CC_ECHO_ANS` in order, comma-separated,
/// values in optional double quotes, each cut to its width. The heading line is dropped by
/// the evaluator; it reads `status` ("D" declines), `authcode` and `batchid` (the request's
/// `mercid`).
[[nodiscard]] const AnswerLayout& echoAnswerLayout();

/// The writer `cc_requestfile_echonline`: the sale file and the credit file of the batch
/// (the credits moved to a batch of their own when the batch also holds sales). The count
/// is left in BatchRun::sentcnt (-1 when nothing was made) and returned as well.
int64_t cc_requestfile_echonline(core::Session& session, int64_t batchno,
                                 std::string_view procsetlfield);

/// The evaluator `cc_echonline_evaluate_ans`: the answer file the user picks, applied to the
/// batch. 0 after an evaluation, -1 when no answer was chosen, it is missing or unreadable.
int cc_echonline_evaluate_ans(core::Session& session, int64_t batchno,
                              std::string_view procsetlfield);

}  // namespace quorvane::card_processors
