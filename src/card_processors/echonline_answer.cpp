/*
 * Applies the answer file a user picks to the rows of a batch, then puts the request and the
 * answer away as masked backups. cc_echonline_evaluate_ans drives it: it reads the lines, drops
 * the heading and hands the rest to evaluateAnswerPairs with the rules from echoRules. Those rules
 * decode a line through echoAnswerLayout and find its row by the row id the request carried. The
 * files are touched only after the evaluation has succeeded, so a run that stops earlier leaves
 * them in place for another try.
 */
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "card_batches/batch_send.h"
#include "card_processors/answer_evaluation.h"
#include "card_processors/echonline.h"
#include "card_processors/outside_requests.h"
#include "core/session.h"
#include "platform/store/value.h"

namespace quorvane::card_processors {

namespace fs = std::filesystem;
using core::Session;

namespace {

const AnswerStyle& echoStyle() {
    static const AnswerStyle style = [] {
        // Starts from the held-orders style and overrides only the names, the closing text and the
        // address check, so a change to heldOrdersStyle reaches Echonline too.
        AnswerStyle s = heldOrdersStyle();
        s.processorName = "Echonline";
        s.historyName = "Echonline";
        s.sentTo = "Echonline";
        s.completeText = "Echonline batch file processing complete.";
        s.verifyAddress = false;
        return s;
    }();
    return style;
}

/// The batch row id of an answer line: the digits of `batchid`; 0 for a value that is not
/// a whole number (no row has it).
int64_t rowIdOf(const std::string& batchid) {
    const std::string digits = platform::alltrim(batchid);
    // Eighteen digits fit in int64_t, whose largest value has nineteen, so std::stoll below cannot
    // fail for range.
    if (digits.empty() || digits.size() > 18) {
        return 0;
    }
    for (char c : digits) {
        // A sign or a decimal point is refused as well: "-5" and "12.0" give 0, while " 1234 " was
        // trimmed above and gives 1234.
        if (c < '0' || c > '9') {
            return 0;
        }
    }
    return std::stoll(digits);
}

PairRules echoRules(Session& session, int64_t batchno, std::string_view procsetlfield) {
    PairRules rules;
    rules.style = &echoStyle();
    rules.paymentOfRow = true;
    rules.decode = [](Session&, const RawPair& raw, AnswerPair& pair, std::vector<std::string>&) {
        const AnswerRecord record = readAnswerColumns(raw.line1, echoAnswerLayout());
        // Only "D" declines; a blank or any other status counts as approved. A line with D in
        // field 8 and 4711 in field 12 becomes a declined pair for row 4711.
        pair.code = record.text("status") == "D" ? AnswerCode::Declined : AnswerCode::Approved;
        pair.text = platform::rtrim(record.text("authcode"));
        pair.rowId = rowIdOf(record.text("batchid"));
        // No address check reads the result; it carries the row id as the line gave it.
        pair.resultText = platform::alltrim(record.text("batchid"));
        pair.amount = platform::Decimal(0);
        return true;
    };
    rules.locate = [](Session& s, int64_t batch, const AnswerPair& pair,
                      std::vector<std::string>& messages) -> std::optional<int64_t> {
        // Row id 0 stands for an unusable batchid, so no lookup is made for it and the line is
        // reported with the text it carried.
        std::optional<int64_t> recno =
            pair.rowId > 0 ? locateAnswerRow(s, batch, pair.rowId, "Echonline") : std::nullopt;
        if (!recno) {
            messages.push_back(
                "ERROR 240: Unable to locate CCBATCH record.  Looking for CC Batch ID: " +
                pair.resultText);
        }
        return recno;
    };
    rules.keyText = [](const AnswerPair& pair) { return "of row " + pair.resultText; };
    // The header is read once, while the rules are built, so one decision about the return counts
    // holds for all lines of the file.
    const card_batches::BatchHeader header = card_batches::readBatchHeader(session, batchno);
    rules.updateReturnCounts = card_batches::returnCountsDue(
        session, "Echonline", header.settlebtch, card_batches::screenOfFlagWord(procsetlfield));
    return rules;
}

}  // namespace

const AnswerLayout& echoAnswerLayout() {
    static const AnswerLayout layout{
        .separator = ',',
        .quotes = true,
        .columns =
            {
                {1, "file_id", 20},
                {2, "date", 10},
                {3, "time", 10},
                {4, "tc", 10},
                {5, "cc_num", 20},
                {6, "expdt", 4},
                {7, "amount", 9, ColumnKind::Number},
                {8, "status", 1},
                {9, "authcode", 10},
                {10, "avsstatus", 1},
                {11, "echo_onum", 20},
                {12, "batchid", 10},
            },
    };
    return layout;
}

int cc_echonline_evaluate_ans(Session& session, int64_t batchno, std::string_view procsetlfield) {
    platform::Ui& ui = session.ui();
    const std::string folder =
        platform::alltrim(platform::textOf(batchSetting(session, "datacfg", "echodir")));
    const std::optional<fs::path> answer =
        pickAnswerFile(session, folder, " Answer file was not selected. Process aborted. ",
                       " Answer file does not exist. Process aborted. ");
    if (!answer) {
        return -1;
    }
    std::string text;
    std::string error;
    std::optional<std::vector<RawPair>> lines = readAnswerLines(answer->string(), text, error);
    if (!lines) {
        ui.message(error);
        return -1;
    }
    const bool hadLines = !lines->empty();
    // Erasing from an empty vector is undefined, hence the test. The flag is taken before the
    // erase, so a file with only a heading still gets the completion message and an empty file
    // does not.
    if (hadLines) {
        lines->erase(lines->begin());  // the heading line
    }
    const PairRules rules = echoRules(session, batchno, procsetlfield);
    {
        platform::WaitNotice wait(ui, "Evaluating the Echonline answer file ...");
        if (!evaluateAnswerPairs(session, batchno, *lines, rules)) {
            return -1;
        }
    }
    if (hadLines) {
        showProcessingComplete(session, batchno, echoStyle());
    }
    // The request of the batch (the sale file, or the credit file of a credits batch) and the
    // answer are kept only as masked backups.
    std::error_code ec;
    // Without a usable folder the request stays where it is, and the answer is still backed up
    // below. The error_code overloads return false on trouble instead of throwing, which matters
    // here because the answers are already applied.
    if (!folder.empty() && fs::is_directory(folder, ec)) {
        for (const std::string& name : {echoSaleFileName(batchno), echoCreditFileName(batchno)}) {
            const fs::path request = fs::path(folder) / name;
            if (fs::exists(request, ec)) {
                (void)retireRequestFile(session, request,
                                        fs::path(folder) / echoRequestBackupName(batchno));
            }
        }
    }
    if (fs::exists(*answer, ec)) {
        const BackupMask mask{',', {}};
        // The backup goes into the folder the answer was picked from, which need not be the
        // configured one. A failure is only reported; the result stays 0 because the batch has
        // been updated.
        if (!writeMaskedBackup(*answer, answer->parent_path() / echoAnswerBackupName(batchno), mask,
                               error)) {
            ui.message("The answer file was applied but could not be kept as " +
                       echoAnswerBackupName(batchno) + ": " + error +
                       "  It stays in its folder; evaluating it again applies nothing twice.");
        }
    }
    offerFailedRows(session, batchno, echoStyle());
    reportLostAnswers(session, batchno, echoStyle());
    return 0;
}

}  // namespace quorvane::card_processors
