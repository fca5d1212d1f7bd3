#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "card_processors/answer_evaluation.h"

namespace quorvane::core {
class Session;
}  // namespace quorvane::core

namespace quorvane::card_processors {

/// Total Trans: the batch goes out as a comma-separated request file in
/// `settings_ccbatch.ttl_tr_dir` ("total_trans_req_<batch>.txt": a heading line, then one line
/// per row, text values quoted, numbers bare) that the user carries to the processor; every
/// order sent is held pending under "Total Trans". The answer the user brings back names each
/// row by its ID (`ref_num`) and carries the processor's transaction ID, recorded per order.

/// "total_trans_req_<batch>.txt".
[[nodiscard]] std::string totalTransRequestName(int64_t batchno);
/// The request's heading line (CR LF ended).
[[nodiscard]] std::string totalTransHeading();
/// SALE (C1, C5), CAPTURE (CO), CREDIT (C3), AUTH (C4, C6); "" for another code.
[[nodiscard]] std::string totalTransType(std::string_view code);

/// The values of one request line.
struct TotalTransRequest {
    int64_t refNum = 0;
    std::string transType;
    /// The amount without sign, two decimals.
    std::string amount;
    std::string cardnum;
    std::string exp;
    std::string firstname, lastname, addr, city, state, zipcode, country;
    std::string origTransid;
};
/// One request line: ref_num and amount bare, every other value in double quotes without
/// trailing blanks (a double quote or control character inside dropped), CR LF.
[[nodiscard]] std::string totalTransRequestLine(const TotalTransRequest& values);

/// One answer line as the evaluation reads it (twelve comma-separated columns, optional
/// double quotes, values cut to their widths).
struct TotalTransLine {
    int64_t lineNumber = 0;
    /// `ref_num` as loaded, and read as a whole number (nullopt when empty or not one).
    std::string refText;
    std::optional<int64_t> ref;
    std::string transid;
    /// `resp_text` as loaded (blanks kept, cut to 50).
    std::string respText;
};
[[nodiscard]] TotalTransLine readTotalTransLine(std::string_view line, int64_t lineNumber);
/// A response text that, trimmed and upper-cased, begins with "SUCCESS" approves; every
/// other, an empty one included, declines.
[[nodiscard]] AnswerCode totalTransOutcome(std::string_view respText);
[[nodiscard]] const AnswerStyle& totalTransStyle();

/// `cc_requestfile_total_trans`: the number of rows written and marked sent, -1 when nothing
/// was sent.
int64_t cc_requestfile_total_trans(core::Session& session, int64_t batchno,
                                   std::string_view procsetlfield);
/// `cc_total_trans_evaluate_ans_marrowby`: 0 after an evaluation, -1 when no existing file was
/// chosen or a row stayed in use.
int cc_total_trans_evaluate_ans_marrowby(core::Session& session, int64_t batchno,
                                         std::string_view procsetlfield);

}  // namespace quorvane::card_processors
