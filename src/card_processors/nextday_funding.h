#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "card_processors/outside_requests.h"

namespace quorvane::core {
class Session;
}  // namespace quorvane::core

namespace quorvane::card_processors {

/// The Nextday Funding files: a comma-separated sale file and credit file the user carries to
/// the processor, and the answer file brought back.

/// The hold the writer puts on the orders it sends.
[[nodiscard]] const OutsideProcessor& nextdayProcessor();

/// "<folder>/<batch>_CORLETT_SALE.TXT": the sale file of a batch, or the credit file of a
/// credits batch.
[[nodiscard]] std::filesystem::path nextdayRequestFile(const std::filesystem::path& folder,
                                                       int64_t batchno);

/// The first line of a request file: the twelve column names.
inline constexpr std::string_view kNextdayHeader =
    "trantype,tranmod,CCNum,Expdate,cardpres,addr,Zip,cvv2on,cvv2,Amount,ordernum,paynum\r\n";

/// One request line's values (clear card data).
struct NextdayLine {
    bool credit = false;
    std::string cardnum;
    /// `ccbatch.exp` as stored (YYMM).
    std::string exp;
    /// `cust.addr` whole (the house number is taken here).
    std::string addr;
    std::string zip;
    std::string cvv2;
    platform::Decimal amount;
    int64_t ordernum = 0;
    int64_t paynum = 0;
};

/// One request line, CR LF ended: text values quoted without trailing blanks (a double quote
/// inside doubled, control characters dropped), numbers bare; the house number's commas
/// turned into hyphens in a sale line only.
[[nodiscard]] std::string nextdayRequestLine(const NextdayLine& line);

/// `cc_requestfile_nextday_funding`: writes the batch's sale rows and credit rows (the credits
/// moved to a batch of their own when the batch holds both) into their request files and
/// holds their orders ("CCNextDay") until the answer. Rows without a customer record and
/// authorisation rows (C4, C6) are not sent and stay open; the closing message names them.
/// The result and the counts go into BatchRun (`sentcnt`, -1 when nothing was done).
int64_t cc_requestfile_nextday_funding(core::Session& session, int64_t batchno,
                                       std::string_view procsetlfield);

/// `cc_nextday_funding_evaluate_ans_3`: the answer file the user picks, applied to the batch.
/// 0 when a file was evaluated, -1 when none was picked, it does not exist or it cannot be
/// read (nothing applied then).
int cc_nextday_funding_evaluate_ans_3(core::Session& session, int64_t batchno,
                                      std::string_view procsetlfield);

/// The answer lines of a file's lines, the non-answers dropped: lines without an order
/// number and a card number, then the first line left (a title), then a second title whose
/// card-number value begins with "CCNUM" in any case.
[[nodiscard]] std::vector<RawPair> nextdayAnswerLines(const std::vector<RawPair>& lines);

/// The layout of an answer line: paynum, ordernum, rspcode, aprvcode, approval, addrver,
/// cardnum; comma-separated, optional double quotes.
[[nodiscard]] const AnswerLayout& nextdayAnswerLayout();

/// Evaluates the answer file `answer` for the batch as the evaluator does once the file is
/// picked (0; -1 when the file cannot be read).
int nextdayProcessAnsFile(core::Session& session, int64_t batchno, std::string_view procsetlfield,
                          const std::filesystem::path& answer);

}  // namespace quorvane::card_processors
