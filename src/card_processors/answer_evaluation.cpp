#include "card_processors/answer_evaluation.h"

#include <stdexcept>

#include "core/session.h"

namespace quorvane::card_processors {

// Bodies follow; until then every entry point says so.
namespace {
[[noreturn]] void notBuilt() {
    throw std::logic_error("not built yet");
}
}  // namespace

std::string supportPhone(core::Session&) {
    notBuilt();
}
platform::Value batchSetting(core::Session&, std::string_view, std::string_view) {
    notBuilt();
}
HistoryStamp historyStampNow(core::Session&) {
    notBuilt();
}
std::optional<std::vector<RawPair>> readAnswerPairs(const std::string&, std::string&,
                                                    std::string&) {
    notBuilt();
}
std::string answerResultText(std::string_view) {
    notBuilt();
}
AnswerCode icverifyAnswerCode(std::string_view) {
    notBuilt();
}
std::string storedAnswerText(std::string_view, bool) {
    notBuilt();
}
const AnswerStyle& icverifyStyle() {
    notBuilt();
}
std::string historyLine(core::Session&, std::string_view) {
    notBuilt();
}
void applyDeclinedAnswer(PairUnit&) {
    notBuilt();
}
void applyApprovedAnswer(PairUnit&) {
    notBuilt();
}
void applyUnknownAnswer(PairUnit&) {
    notBuilt();
}
void applyStandardAnswer(PairUnit&) {
    notBuilt();
}
void appendPaymentHistory(PairUnit&) {
    notBuilt();
}
void appendOrderHistory(platform::Table&, std::string_view) {
    notBuilt();
}
void blankCvvAfterBatchAnswer(core::Session&, platform::Table&, int64_t) {
    notBuilt();
}
platform::Decimal collectedOfPayment(core::Session&, int64_t) {
    notBuilt();
}
void releaseClubHold(core::Session&, int64_t) {
    notBuilt();
}
int MarkPending_over_cctries(core::Session&, int64_t) {
    notBuilt();
}
int MarkPending_over_cctries(core::Session&, int64_t, int64_t&, std::string_view, bool) {
    notBuilt();
}
int Mark_Order_Address_Verifed_Failed(core::Session&, int64_t, char, std::string_view) {
    notBuilt();
}
int Mark_Order_Address_Verifed_Failed(core::Session&, int64_t, char, std::string_view,
                                      const AnswerStyle&) {
    notBuilt();
}
std::string Apply_Funds_From_Cust_Account(core::Session&, bool, int64_t, int64_t,
                                          const platform::Decimal&) {
    notBuilt();
}
std::string Apply_Funds_From_Cust_Account(core::Session&, bool, int64_t, int64_t,
                                          const platform::Decimal&, int64_t, std::string_view) {
    notBuilt();
}
RowAnswerState rowAnswerState(const platform::Record&) {
    notBuilt();
}
EvaluationTuning& evaluationTuning(core::Session& session) {
    return session.part<EvaluationTuning>();
}
std::optional<AnswerCounts> evaluateAnswerPairs(core::Session&, int64_t,
                                                const std::vector<RawPair>&, const PairRules&) {
    notBuilt();
}
bool answerAlreadyApplied(core::Session&, int64_t, const std::vector<RawPair>&, const PairRules&) {
    notBuilt();
}
void showProcessingComplete(core::Session&, int64_t, const AnswerStyle&) {
    notBuilt();
}
void removeBhbFile(const std::string&, std::string_view) {
    notBuilt();
}
std::string filedAnswerName(core::Session&, int64_t, std::string_view, std::string_view) {
    notBuilt();
}
bool fileBatchAnswer(core::Session&, const std::string&, const std::string&, const std::string&,
                     int64_t, std::string_view, std::string_view) {
    notBuilt();
}
void closeBatchHeader(core::Session&, int64_t, const AnswerCounts&, bool) {
    notBuilt();
}
void offerFailedRows(core::Session&, int64_t, const AnswerStyle&) {
    notBuilt();
}
void reportLostAnswers(core::Session&, int64_t, const AnswerStyle&) {
    notBuilt();
}
void closingReports(core::Session&, int64_t, const AnswerStyle&) {
    notBuilt();
}
int64_t lostRowCount(core::Session&, int64_t) {
    notBuilt();
}

}  // namespace quorvane::card_processors
