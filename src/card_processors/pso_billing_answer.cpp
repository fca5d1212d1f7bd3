/*
 * Applies the processor's results file to a batch. cc_psobilling_evaluate_ans reads the file the
 * user picked, keeps the lines whose status is a success or a failure, and passes them to
 * evaluateAnswerPairs with the rules from psoRules: decode a line, locate its row by payment
 * number, apply it. applyResult wraps the shared applyStandardAnswer to put in this processor's
 * address-check texts. Retiring the request and writing the masked backup come last, so an
 * evaluation that fails reaches neither.
 */
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "card_batches/batch_send.h"
#include "card_processors/answer_evaluation.h"
#include "card_processors/pso_billing.h"
#include "core/session.h"
#include "core/table_open.h"
#include "core/work_selections.h"
#include "platform/store/database.h"
#include "platform/store/table.h"
#include "platform/store/value.h"

namespace quorvane::card_processors {

namespace fs = std::filesystem;
using core::Session;
using platform::Value;

namespace {

// Must match the width of `avs_code` in psoResultsLayout.
constexpr size_t kAvsCodeWidth = 10;

// Built once from the shared held-orders style and kept for the rest of the run. psoRules hands
// out its address, so it must not become a temporary.
const AnswerStyle& psoStyle() {
    static const AnswerStyle style = [] {
        AnswerStyle s = heldOrdersStyle();
        s.processorName = "PSOBilling";
        s.historyName = "PSO Billing -";
        s.settledHistoryName = "PSOBilling";
        s.sentTo = "PSO Billing";
        s.completeText = "PSO Billing batch file processing complete.";
        s.avsHistoryHead = "PSO Billing verification code: ";
        s.verifyAddressLast = true;
        return s;
    }();
    return style;
}

bool startsWith(std::string_view text, std::string_view head) {
    return text.substr(0, head.size()) == head;
}

/// The status of a results line, upper-cased: lines of neither status are no answers.
std::string statusOf(const RawPair& raw) {
    return platform::upper(
        platform::alltrim(readAnswerColumns(raw.line1, psoResultsLayout()).text("paystatus")));
}

bool isResultLine(const RawPair& raw) {
    // Only the start of the status counts, in any case. A heading line reads "PAYSTATUS" here and
    // drops out.
    const std::string status = statusOf(raw);
    return startsWith(status, "SUCCESS") || startsWith(status, "FAILURE");
}

/// The row of this batch with the payment number.
std::optional<int64_t> rowOfPayment(Session& session, int64_t batchno, int64_t paynum) {
    platform::Table* rows = core::openedTable(session, "ccbatch", session.dataSet.datadir);
    if (rows == nullptr) {
        return std::nullopt;
    }
    // With the same payment number on several rows of the batch, the lowest `ccbatchid` is taken,
    // as only the first result row is read.
    platform::Statement& st = rows->database().connection().cached(
        "SELECT _recno FROM " + core::sqlSource(*rows) +
        " WHERE ccbatchnum = ? AND paynum = ? ORDER BY ccbatchid");
    st.reset();
    st.bindAll({Value(batchno), Value(paynum)});
    std::optional<int64_t> recno;
    if (st.step()) {
        recno = st.columnInt(0);
    }
    st.reset();
    return recno;
}

/// The answer with this processor's address check: the code of the line and its own texts.
void applyResult(PairUnit& unit) {
    const std::string code = unit.pair.resultText;
    // A copy, so the head set for this line does not reach the shared style. With the code "AB1"
    // the head ends in "AB" and the check's line adds the "1"; a one-letter code leaves the head
    // as it is.
    AnswerStyle style = psoStyle();
    // The check's line quotes the last character of the result; the head carries the rest
    // of the code, so the whole code stands in the line.
    const std::string head =
        std::string(style.avsHistoryHead) + (code.empty() ? "" : code.substr(0, code.size() - 1));
    style.avsHistoryHead = head;
    // The letter passed in is ignored: the lookup needs the whole code, since a longer code must
    // not be read by one letter.
    style.avsText = [code](char) { return psoAvsText(code); };
    PairUnit inner{unit.session, unit.batchno,  unit.pair,  style,
                   unit.rows,    unit.payments, unit.orders};
    inner.oneFlow = unit.oneFlow;
    inner.verifyAddress = unit.verifyAddress;
    inner.fromcustpscreen = unit.fromcustpscreen;
    applyStandardAnswer(inner);
    // `inner` is a separate unit, so its outcome has to be carried back by hand. A further result
    // field would need its own line here to reach the caller.
    unit.succeeded = inner.succeeded;
    unit.failed = inner.failed;
    unit.messages.insert(unit.messages.end(), inner.messages.begin(), inner.messages.end());
}

PairRules psoRules(Session& session, int64_t batchno, std::string_view procsetlfield) {
    PairRules rules;
    rules.style = &psoStyle();
    rules.decode = [](Session&, const RawPair& raw, AnswerPair& pair, std::vector<std::string>&) {
        const AnswerRecord record = readAnswerColumns(raw.line1, psoResultsLayout());
        // Everything that is not a failure becomes Approved. That holds only because isResultLine
        // has already dropped lines of any other status; without that filter a heading would
        // decode as an approval.
        pair.code =
            startsWith(platform::upper(platform::alltrim(record.text("paystatus"))), "FAILURE")
                ? AnswerCode::Declined
                : AnswerCode::Approved;
        pair.text = platform::rtrim(record.text("apprv_code"));
        pair.resultText = platform::alltrim(record.text("avs_code"));
        pair.avsLetter = pair.resultText.empty() ? '\0' : pair.resultText.front();
        // A missing or unreadable number becomes 0 and goes through locate like any other, which
        // reports it when no row has it.
        pair.paynum = record.whole("paynum").value_or(0);
        pair.amount = platform::Decimal(0);
        return true;
    };
    rules.locate = [](Session& s, int64_t batch, const AnswerPair& pair,
                      std::vector<std::string>& messages) -> std::optional<int64_t> {
        std::optional<int64_t> recno = rowOfPayment(s, batch, pair.paynum);
        if (!recno) {
            messages.push_back(
                "ERROR 240: Unable to locate CCBATCH record.  Looking for CC Batch No.: " +
                std::to_string(batch) + " / Payment No. " + std::to_string(pair.paynum));
        }
        return recno;
    };
    rules.apply = applyResult;
    // Decided once, from the header as it stands before any line is applied, and then used for the
    // whole file.
    const card_batches::BatchHeader header = card_batches::readBatchHeader(session, batchno);
    rules.updateReturnCounts = card_batches::returnCountsDue(
        session, "PSOBilling", header.settlebtch, card_batches::screenOfFlagWord(procsetlfield));
    return rules;
}

/// Keeps the picked file's folder as the PSO folder for the next request, when it fits the
/// setting.
void storePickedFolder(Session& session, const fs::path& answer) {
    platform::Table* settings =
        core::openedTable(session, "settings_ccbatch", session.dataSet.datadir);
    if (settings == nullptr) {
        return;
    }
    if (settings->eof()) {
        settings->goTop();
    }
    const std::string folder = answer.parent_path().string();
    const platform::FieldDef* field = settings->schema().field("psob_dir");
    // A path longer than the field is not stored at all, since a cut one would name another
    // folder.
    if (settings->eof() || field == nullptr || folder.size() > static_cast<size_t>(field->width)) {
        return;
    }
    settings->replace("psob_dir", Value(folder));
}

}  // namespace

const AnswerLayout& psoResultsLayout() {
    static const AnswerLayout layout{
        .separator = '\t',
        .quotes = false,
        .columns =
            {
                {1, "paystatus", 10},
                {2, "transid", 10},
                {3, "refno", 14},
                {4, "amount", 10},
                {5, "type_", 10},
                {6, "lastname", 20},
                {7, "firstname", 20},
                {8, "cctype", 10},
                {9, "last4cc", 10},
                {10, "avs_code", 10},
                {11, "apprv_code", 20},
                {12, "rescode", 10},
                {13, "paynum", 10, ColumnKind::Number},
            },
    };
    return layout;
}

std::string psoAvsText(std::string_view code) {
    const std::string trimmed = platform::alltrim(code);
    static const std::vector<std::pair<std::string_view, std::string_view>> kTexts = {
        {"X", "Exact match, 9-digit zip"}, {"Y", "Exact match, 5-digit zip"},
        {"A", "Address match only"},       {"W", "9-digit zip match only"},
        {"Z", "5-digit zip match only"},   {"N", "No address nor zip match"},
        {"U", "Address unavailable"},      {"R", "Issuer system unavailable"},
        {"E", "Not a mail/phone order"},   {"S", "Service not supported"},
    };
    for (const auto& [letter, text] : kTexts) {
        // A whole, case-sensitive match: "Y" is found, while "y" and "YY" are not and get the
        // fallback.
        if (trimmed == letter) {
            return std::string(text);
        }
    }
    // The code as the results table holds it, blanks to its width included.
    std::string loaded = trimmed.substr(0, kAvsCodeWidth);
    // "AB" is padded with eight blanks; a code longer than ten characters was cut just before.
    loaded.resize(kAvsCodeWidth, ' ');
    return "Address verification code not available. code: " + loaded;
}

int cc_psobilling_evaluate_ans(Session& session, int64_t batchno, std::string_view procsetlfield) {
    platform::Ui& ui = session.ui();
    // Taken before storePickedFolder may overwrite the setting, because the request to retire
    // below is looked for in the folder as it was set until now, not in the one just picked.
    const std::string folder =
        platform::alltrim(platform::textOf(batchSetting(session, "settings_ccbatch", "psob_dir")));
    const std::optional<fs::path> answer =
        pickAnswerFile(session, folder, "", " Answer file does not exist. Process aborted. ");
    if (!answer) {
        return -1;
    }
    storePickedFolder(session, *answer);
    std::string text;
    std::string error;
    const std::optional<std::vector<RawPair>> lines =
        readAnswerLines(answer->string(), text, error);
    if (!lines) {
        ui.message(error);
        return -1;
    }
    std::vector<RawPair> results;
    for (const RawPair& line : *lines) {
        if (isResultLine(line)) {
            results.push_back(line);
        }
    }
    const PairRules rules = psoRules(session, batchno, procsetlfield);
    {
        platform::WaitNotice wait(ui, "Evaluating the PSO Billing results file ...");
        // On false the run ends here: the request is not retired and no backup is written.
        if (!evaluateAnswerPairs(session, batchno, results, rules)) {
            return -1;
        }
    }
    // Asks the whole file, not `results`: a file with only lines of other statuses still gets the
    // closing message, an empty one does not.
    if (!lines->empty()) {
        showProcessingComplete(session, batchno, psoStyle());
    }
    // The request held card numbers: it goes once its batch is answered. The results are kept
    // under "backup_" + their name, masked.
    std::error_code ec;
    // An unset folder would turn the request's path into a relative one, so it is ruled out first.
    if (!folder.empty() && fs::is_directory(folder, ec)) {
        (void)retireRequestFile(session, fs::path(folder) / psoRequestFileName(batchno));
    }
    const std::string backup = "backup_" + answer->filename().string();
    // A failed backup is reported, not returned: the answers are applied already, so the result
    // stays 0.
    if (fs::exists(*answer, ec) &&
        !writeMaskedBackup(*answer, answer->parent_path() / backup, BackupMask{'\t', {}}, error)) {
        ui.message("The results file was applied but could not be kept as " + backup + ": " +
                   error + "  It stays in its folder; evaluating it again applies nothing twice.");
    }
    offerFailedRows(session, batchno, psoStyle());
    reportLostAnswers(session, batchno, psoStyle());
    return 0;
}

}  // namespace quorvane::card_processors
