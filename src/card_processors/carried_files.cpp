/*
 * Holds the common steps for request files the user carries out and answer files the user carries
 * back. For a request, openRequestRows collects the rows and sendCarriedRequest builds the whole
 * text in memory before handing it to sendRequestFile. For an answer, pickCarriedAnswer yields the
 * lines, batchRowsBy helps to match them to rows, and evaluateCarriedAnswer applies the pairs. The
 * steps for retiring requests, closing and keeping the answer belong after that evaluation, since
 * they depend on what it has applied. The state between the steps is in the database and in the
 * values passed along; nothing is held here.
 */
#include "card_processors/carried_files.h"

#include <system_error>

#include "card_batches/batch_send.h"
#include "core/session.h"
#include "core/work_selections.h"
#include "platform/store/database.h"
#include "platform/store/table.h"
#include "platform/store/value.h"

namespace quorvane::card_processors {

namespace fs = std::filesystem;
using core::Session;
using platform::Value;

std::string cleanFileValue(std::string_view value) {
    std::string clean;
    for (char c : platform::rtrim(value)) {
        // Offending characters are dropped, not replaced, so 12"A, a tab and B become 12AB; commas
        // stay. The cast matters where char is signed: bytes from 0x80 up would be negative and
        // fail the comparison with 0x20, losing accented letters.
        if (c != '"' && static_cast<unsigned char>(c) >= 0x20 && c != 0x7f) {
            clean += c;
        }
    }
    return clean;
}

std::string fieldText(const platform::Record& record, std::string_view field) {
    return record.has(field) ? platform::rtrim(platform::textOf(record.get(field))) : std::string();
}

std::optional<RequestRows> openRequestRows(Session& session, int64_t batchno,
                                           std::string_view procsetlfield,
                                           const std::function<bool(const RequestRow&)>& sendable) {
    RequestRows rows = requestRows(session, batchno, procsetlfield, sendable);
    // The test is on openCount, not on rows.rows: a batch whose open rows cannot be sent passes
    // here, and sendCarriedRequest then explains which ones stay open.
    if (rows.openCount() == 0) {
        session.ui().message("No un" + std::string(procsetlfield) + " orders found for this batch");
        return std::nullopt;
    }
    return rows;
}

std::optional<int64_t> sendCarriedRequest(
    Session& session, const OutsideProcessor& processor, int64_t batchno,
    std::string_view procsetlfield, const RequestRows& rows, const fs::path& target,
    std::string_view heading, const std::function<std::string(const RequestRow&)>& lineOf) {
    // Checked before any text is built, so a file holding just the heading is never sent.
    if (rows.rows.empty()) {
        const std::string leftOpen = leftOpenNote(rows, processor.name);
        session.ui().message("No records were found for the request file." +
                             (leftOpen.empty() ? std::string() : "  " + leftOpen));
        return std::nullopt;
    }
    FileRequest request;
    request.target = target;
    request.bytes = heading;
    for (const RequestRow& row : rows.rows) {
        request.bytes += lineOf(row);
        // Record numbers are added in the order of the text, one for each row even when lineOf
        // makes several lines. Three rows of two lines each thus return 3, not 6.
        request.rowRecnos.push_back(row.recno);
    }
    // Refused is the one outcome treated as failure; with any other the rows count as sent.
    if (sendRequestFile(session, processor, batchno, procsetlfield, request) ==
        SendOutcome::Refused) {
        return std::nullopt;
    }
    return static_cast<int64_t>(request.rowRecnos.size());
}

std::map<int64_t, BatchRowRef> batchRowsBy(Session& session, int64_t batchno,
                                           std::string_view key) {
    std::map<int64_t, BatchRowRef> rows;
    platform::Table* table = core::dataSetTable(session, "ccbatch");
    // Without the table the result is an empty map, which a caller cannot tell from a batch
    // without rows.
    if (table == nullptr) {
        return rows;
    }
    // A column name cannot be a bound parameter, so `key` becomes part of the statement text. It
    // must be a column name fixed in code, never text from a file or the user. It also selects a
    // cached statement of its own.
    platform::Statement& st = table->database().connection().cached(
        "SELECT " + std::string(key) + ", _recno, paynum FROM " + core::sqlSource(*table) +
        " WHERE ccbatchnum = ? ORDER BY ccbatchid");
    // The statement is cached and may have been used before, so it is rewound before the new batch
    // number is bound.
    st.reset();
    st.bind(1, Value(batchno));
    while (st.step()) {
        // emplace leaves an existing key alone. Together with the ORDER BY this keeps the lowest
        // row ID: if rows 7 and 9 both have order 100, the map holds row 7.
        rows.emplace(st.columnInt(0), BatchRowRef{st.columnInt(1), st.columnInt(2)});
    }
    st.reset();
    return rows;
}

std::optional<std::vector<RawPair>> pickCarriedAnswer(Session& session, const std::string& title,
                                                      const std::string& folder,
                                                      std::string_view missing, fs::path& picked) {
    platform::Ui& ui = session.ui();
    std::error_code ec;
    // The error_code form of is_directory returns false instead of throwing, so an unreachable
    // folder merely opens the dialog without a starting folder.
    const std::optional<std::string> chosen =
        ui.openFile(title, !folder.empty() && fs::is_directory(folder, ec) ? folder : std::string(),
                    {{"Text files", "*.txt"}});
    // Cancelling, an empty choice and a path that is no regular file all end in the same message.
    // The order of the tests keeps `chosen` from being read when it has no value.
    if (!chosen || chosen->empty() || !fs::is_regular_file(*chosen, ec)) {
        ui.message(std::string(missing));
        return std::nullopt;
    }
    // Set before the file is read, so it names the file even if reading fails; after no valid pick
    // it keeps its old value.
    picked = *chosen;
    std::string text;
    std::string error;
    std::optional<std::vector<RawPair>> lines = readAnswerLines(*chosen, text, error);
    if (!lines) {
        ui.message(error);
    }
    return lines;
}

std::optional<AnswerCounts> evaluateCarriedAnswer(Session& session, int64_t batchno,
                                                  std::string_view procsetlfield,
                                                  std::string_view processor,
                                                  const std::vector<RawPair>& pairs,
                                                  PairRules& rules) {
    const card_batches::BatchHeader header = card_batches::readBatchHeader(session, batchno);
    // Overwrites updateReturnCounts in the caller's rules, so a value set there beforehand has no
    // effect. The rest of the rules pass through as given.
    rules.updateReturnCounts = card_batches::returnCountsDue(
        session, processor, header.settlebtch, card_batches::screenOfFlagWord(procsetlfield));
    return evaluateAnswerPairs(session, batchno, pairs, rules);
}

void retireAnsweredRequests(Session& session, const std::set<int64_t>& batches,
                            const std::function<fs::path(int64_t)>& targetOf) {
    for (int64_t batch : batches) {
        // One row still waiting keeps the batch's file. Called before the answers are applied,
        // this would find the rows waiting and remove nothing. The result of a removal is ignored,
        // so one failure does not stop the other batches.
        if (!batchAwaitsAnswers(session, batch)) {
            (void)retireRequestFile(session, targetOf(batch));
        }
    }
}

void closeCarriedAnswer(Session& session, int64_t batchno, const AnswerStyle& style, bool anyLine) {
    // An answer without lines skips just the completion message; failed and lost rows are still
    // reported, as an empty answer may leave rows unanswered.
    if (anyLine) {
        showProcessingComplete(session, batchno, style);
    }
    offerFailedRows(session, batchno, style);
    reportLostAnswers(session, batchno, style);
}

void keepAnswerMasked(Session& session, const fs::path& answer, const fs::path& wanted,
                      std::string_view processor) {
    std::string error;
    // Runs on an answer already applied, so a failure is told to the user and not returned: there
    // is nothing for the caller to undo.
    if (!writeMaskedBackup(answer, wanted, BackupMask{',', {}}, error)) {
        session.ui().message("The " + std::string(processor) +
                             " answer was applied but could not be kept as " +
                             wanted.filename().string() + ": " + error +
                             "  It stays where it is; evaluating it again applies nothing twice.");
    }
}

}  // namespace quorvane::card_processors
