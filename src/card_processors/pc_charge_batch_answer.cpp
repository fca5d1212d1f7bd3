#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "card_batches/batch_send.h"
#include "card_processors/answer_evaluation.h"
#include "card_processors/pc_charge_batch.h"
#include "card_processors/pc_charge_batch_rows.h"
#include "card_processors/pc_charge_exchange.h"
#include "core/memo_lines.h"
#include "core/session.h"
#include "payments/icverify_exchange.h"
#include "platform/crash_point.h"
#include "platform/store/decimal.h"
#include "platform/store/row_select.h"
#include "platform/store/table.h"
#include "platform/store/value.h"

namespace quorvane::card_processors {

namespace fs = std::filesystem;
using platform::Table;
using platform::Value;

namespace {

constexpr std::string_view kOrderMissing = "ERROR -245: Unable to locate ORDER record.";

/// The answer record's fields the evaluation reads: (start from 0, width).
struct RecordField {
    size_t start;
    size_t width;
};
constexpr RecordField kResult{0, 21};
constexpr RecordField kAuthcode{21, 16};
constexpr RecordField kAvsresp{53, 2};
constexpr RecordField kPaynum{59, 10};

std::string fieldOf(const std::string& record, RecordField field) {
    return field.start < record.size() ? platform::alltrim(record.substr(field.start, field.width))
                                       : std::string();
}

std::string tenWide(int64_t number) {
    return platform::padLeft(std::to_string(number), 10);
}

/// One record of the answer as a pair: the record in line 1, nothing in line 2.
bool decodeRecord(core::Session& session, const RawPair& raw, AnswerPair& pair,
                  std::vector<std::string>& messages) {
    const std::string& record = raw.line1;
    const std::string paynum = fieldOf(record, kPaynum);
    if (paynum.empty()) {
        messages.emplace_back("No payment number was returned for this order.");
        return false;
    }
    const std::optional<platform::Decimal> number = platform::Decimal::parse(paynum);
    pair.paynum = number && number->wholePart() > 0 ? number->wholePart() : 0;
    const std::string result = platform::upper(fieldOf(record, kResult));
    const std::string authcode = fieldOf(record, kAuthcode);
    const std::string avs = platform::upper(fieldOf(record, kAvsresp));
    switch (pcChargeResult(result)) {
        case PcChargeResult::Decline:
            pair.code = AnswerCode::Declined;
            break;
        case PcChargeResult::Approval:
            pair.code = AnswerCode::Approved;
            break;
        case PcChargeResult::Unknown:
            pair.code = AnswerCode::Unknown;
            break;
    }
    // The whole result word rides in the code's place for the unknown-result message.
    pair.resultText = result;
    pair.avsLetter = avs.empty() ? '\0' : avs.front();
    const bool verify = platform::logicalOf(batchSetting(session, "datacfg", "verify_adr"));
    pair.text = pair.code == AnswerCode::Approved && verify ? std::string() : authcode;
    return true;
}

/// The row of this batch with the record's payment number, by batch and payment number.
std::optional<int64_t> locateRow(core::Session& session, int64_t batchno, const AnswerPair& pair,
                                 std::vector<std::string>& messages) {
    Table* rows = session.area("ccbatch");
    if (rows != nullptr && pair.paynum > 0) {
        const std::vector<std::vector<Value>> found = platform::selectNumberedRows(
            rows->database(), rows->schema(), rows->physicalName(),
            {{"ccbatchnum", Value(batchno)}, {"paynum", Value(pair.paynum)}}, {"paynum"});
        if (!found.empty()) {
            return platform::integerOf(found.front()[0]);
        }
    }
    messages.push_back(" Looking for Payment Number: " + tenWide(pair.paynum));
    return std::nullopt;
}

/// The unknown result of this module: its message and the hold of the row's order; the row,
/// payment and counts stay as they were.
void applyUnknownResult(PairUnit& unit) {
    const std::string& result = unit.pair.resultText;
    unit.messages.push_back("Error! Unknown PC Charge result code: " + result +
                            "\r\r Your processor returned an unknown code.  Please call Corvelle "
                            "support at " +
                            supportPhone(unit.session) + " and report this condition. ");
    unit.history.clear();
    const int64_t ordernum = platform::integerOf(unit.rows.get("ordernum"));
    if (!unit.orders.setOrder("ordernum") ||
        !unit.orders.seek(Value(ordernum), platform::SeekMode::Exact)) {
        return;
    }
    unit.orders.replace(
        {{"pending", Value(true)},
         {"holdcode",
          Value(core::fittedText(unit.orders, "holdcode",
                                 "Unknown result code from PC Charge. Code: " + result))},
         {"odrstatus", Value(platform::textOf(unit.orders.get("odrstatus")) + "\r" +
                             historyStampNow(unit.session).dateTime +
                             "   Error! Unknown PC Charge result code received: " + result +
                             "\r\r The entire approval line was: " +
                             payments::maskCardDigits(fieldOf(unit.pair.raw.line1, kAuthcode)))}});
}

/// Declines and approvals take the common steps with this module's differences: the amount
/// of a settlement is the row's, the address check quotes the whole approval code, and a
/// missing order on a decline has its own message.
void applyRecord(PairUnit& unit) {
    if (unit.pair.code == AnswerCode::Unknown) {
        applyUnknownResult(unit);
        return;
    }
    AnswerPair pair = unit.pair;
    pair.amount = platform::decimalOf(unit.rows.get("odr_total"));
    // The common check quotes the last character of the result text; this one quotes the
    // whole approval code, so the head carries all of it but that character.
    const std::string authcode = fieldOf(pair.raw.line1, kAuthcode);
    pair.resultText = authcode;
    AnswerStyle style = pcChargeBatchStyle();
    const std::string head = std::string(style.avsHistoryHead) +
                             (authcode.empty() ? "" : authcode.substr(0, authcode.size() - 1));
    style.avsHistoryHead = head;

    PairUnit inner{unit.session, unit.batchno, pair, style, unit.rows, unit.payments, unit.orders};
    inner.oneFlow = unit.oneFlow;
    inner.verifyAddress = unit.verifyAddress;
    inner.fromcustpscreen = unit.fromcustpscreen;
    applyStandardAnswer(inner);
    unit.succeeded = inner.succeeded;
    unit.failed = inner.failed;
    const int64_t ordernum = platform::integerOf(unit.rows.get("ordernum"));
    for (std::string& message : inner.messages) {
        if (unit.pair.code == AnswerCode::Declined && message == kOrderMissing) {
            message =
                "Unable to locate order # " + std::to_string(ordernum) + " in the ORDERS table.";
        }
        unit.messages.push_back(std::move(message));
    }
}

PairRules pcChargeRules(core::Session& session, int64_t batchno, std::string_view procsetlfield) {
    PairRules rules;
    rules.style = &pcChargeBatchStyle();
    rules.decode = decodeRecord;
    rules.locate = locateRow;
    rules.apply = applyRecord;
    const card_batches::BatchHeader header = card_batches::readBatchHeader(session, batchno);
    rules.updateReturnCounts = card_batches::returnCountsDue(
        session, "PC Charge", header.settlebtch, card_batches::screenOfFlagWord(procsetlfield));
    return rules;
}

/// The answer file's records, one a line, each as a pair whose line 1 is the record.
std::vector<RawPair> recordsOf(const std::vector<RawPair>& lines) {
    std::vector<RawPair> records;
    for (const RawPair& pair : lines) {
        records.push_back({pair.line1, "", pair.lineNumber});
        if (!pair.line2.empty()) {
            records.push_back({pair.line2, "", pair.lineNumber + 1});
        }
    }
    return records;
}

}  // namespace

int cc_pc_charge_evaluate_ans(core::Session& session, int64_t batchno,
                              std::string_view procsetlfield) {
    platform::Ui& ui = session.ui();
    PcChargeExchange exchange;
    Table* localCfg = session.area("local_cfg");
    exchange.userName = localCfg != nullptr && !localCfg->eof()
                            ? platform::alltrim(platform::textOf(localCfg->get("pcch_uname")))
                            : std::string();
    if (exchange.userName.empty()) {
        ui.message(
            "Unable to proceed.  You must enter a PC Charge user name into the LOCAL_CFG table.");
        return -1;
    }
    if (!payments::safeFileNamePart(session, exchange.userName, "The PC Charge user name")) {
        return -1;
    }
    exchange.folder =
        platform::alltrim(platform::textOf(batchSetting(session, "settings_ccbatch", "pcch_dir")));
    std::error_code code;
    if (exchange.folder.empty() || !fs::is_directory(exchange.folder, code)) {
        ui.message(
            "The PC Charge directory is not a valid directory.  Please correct this before "
            "continuing.");
        return -1;
    }
    if (exchange.errorStateFileExists()) {
        ui.message("An error state exists (found SYS.PCC file).  Unable to proceed.");
        return -1;
    }
    // The writer of another session of this workstation may be filing this very answer.
    const PcChargeUserLock lock(session, exchange);
    if (!lock.held()) {
        return -1;
    }
    const std::string file = exchange.answerFile();
    if (!fs::exists(file, code)) {
        // A writer run cut short after its last answer leaves nothing to evaluate: the batch
        // is answered once every row it sent has its answer.
        PcChargeBatchRows rows(session, batchno, procsetlfield);
        if (rows.everySentRowAnswered()) {
            ui.message(
                "Every order of this batch sent to PC Charge has its answer; the batch "
                "is marked as answered.");
            return 0;
        }
        ui.message("Answer file: " + file +
                   " was not found. PC Charge may not be done processing it yet.");
        return -1;
    }
    std::ifstream probe(file, std::ios::binary);
    if (!probe) {
        ui.message("Error occurred while checking size of answer file - unable to open file.");
        ui.message("Answer file exists, but it is not at least 128 bytes in size.");
        return -1;
    }
    probe.seekg(0, std::ios::end);
    if (static_cast<int64_t>(probe.tellg()) < kPcChargeAnswerWidth) {
        ui.message("Answer file exists, but it is not at least 128 bytes in size.");
        return -1;
    }
    probe.close();

    std::string text;
    std::string error;
    const std::optional<std::vector<RawPair>> lines = readAnswerPairs(file, text, error);
    if (!lines) {
        ui.message(error);
        return -1;
    }
    const std::vector<RawPair> records = recordsOf(*lines);
    const PairRules rules = pcChargeRules(session, batchno, procsetlfield);
    // Records whose rows carry their answers already are passed over (and reported when
    // they differ), so a leftover answer is applied once however often it is evaluated.
    if (!evaluateAnswerPairs(session, batchno, records, rules)) {
        return -1;
    }
    if (!pcChargeFileEvaluatedAnswer(session, exchange, text, error)) {
        ui.message("The PC Charge answer was applied but could not be filed: " + error +
                   "  It stays in the folder; evaluating it again applies nothing twice.");
    }
    platform::crashPoint("eval.filed");
    closingReports(session, batchno, pcChargeBatchStyle());
    return 0;
}

}  // namespace quorvane::card_processors
