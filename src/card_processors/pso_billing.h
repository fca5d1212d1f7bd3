#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "card_processors/outside_requests.h"

namespace quorvane::core {
class Session;
}  // namespace quorvane::core

namespace quorvane::card_processors {

/// PSO Billing takes a batch as a tab-separated request file the user carries to it and
/// gives back a tab-separated results file.

/// "psobill_ccprocessing_<n>.txt.pgp" (plain text whatever the name says).
[[nodiscard]] std::string psoRequestFileName(int64_t batchno);
/// "results_psobill_ccprocessing_<n>.txt": while it lies in the folder, the batch's results
/// wait to be evaluated and no new request is written.
[[nodiscard]] std::string psoResultsFileName(int64_t batchno);

/// The values of one request line, as the writer gathers them from the row and its customer.
struct PsoRequestLine {
    std::string account;  // `settings_ccbatch.psob_acctn`
    std::string firstname;
    std::string lastname;
    int64_t custnum = 0;
    std::string addr;
    std::string city;
    std::string zipcode;
    std::string country;
    std::string cardtype;  // `ccbatch.cardtype`
    std::string cardnum;   // the clear card number
    std::string exp;       // `ccbatch.exp`, YYMM
    std::string amount;    // `ccbatch.codr_total`
    int64_t paynum = 0;
    std::string code;  // `ccbatch.firstfield`
};

/// 1 for "V", 2 for "M", 3 for "A", 4 for any other card type.
[[nodiscard]] int psoCardType(std::string_view cardtype);
/// One request line with its CR LF: the 39 tab-separated values, unquoted, text without
/// trailing blanks. Tabs and other control characters are left out of the values, so no
/// value can end its field or its line early; the writer removes every "%" from the file.
[[nodiscard]] std::string psoRequestLine(const PsoRequestLine& line);

/// The results file's columns: 13 tab-separated text values, each cut to its width.
[[nodiscard]] const AnswerLayout& psoResultsLayout();
/// The address-verification text of a code (this processor's own table).
[[nodiscard]] std::string psoAvsText(std::string_view code);

/// The writer `cc_requestfile_psobilling`: the lines written (0 when no row had a customer
/// record), or -1 after its message when nothing could be sent.
int64_t cc_requestfile_psobilling(core::Session& session, int64_t batchno,
                                  std::string_view procsetlfield);

/// The evaluator `cc_psobilling_evaluate_ans`: the results file the user picks, applied to the
/// batch. 0 after an evaluation, -1 when none was picked or it could not be read.
int cc_psobilling_evaluate_ans(core::Session& session, int64_t batchno,
                               std::string_view procsetlfield);

}  // namespace quorvane::card_processors
