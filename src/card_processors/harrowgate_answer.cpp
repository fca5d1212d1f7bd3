/*
 * Reads a Harrowgate response, pairs its records with the rows of a batch and applies an approval
 * or a turndown to the paired rows. cc_harrowgate_evaluate_resp obtains the file, by FTP or from
 * the user's pick, and decrypts it when asked. ProcessAnsFile then has matchResponse assign rows
 * to records in memory, and hands the shared evaluateAnswerPairs a set of callbacks that look
 * those assignments up by line number. Matching must finish before evaluation starts, because the
 * callbacks read its result by reference. Once evaluation succeeds, the readable response is
 * replaced by a masked copy and the plain request is retired.
 */
#include <filesystem>
#include <map>
#include <memory>
#include <system_error>
#include <vector>

#include "card_processors/answer_evaluation.h"
#include "card_processors/batch_contract.h"
#include "card_processors/file_transfer.h"
#include "card_processors/harrowgate.h"
#include "card_processors/harrowgate_records.h"
#include "card_processors/harrowgate_setup.h"
#include "card_processors/hg_options.h"
#include "card_processors/outside_requests.h"
#include "config/datacfg_secrets.h"
#include "core/memo_lines.h"
#include "core/session.h"
#include "core/work_selections.h"
#include "payments/payment_values.h"
#include "platform/files/atomic_file.h"
#include "platform/files/code_page.h"
#include "platform/store/database.h"
#include "platform/store/table.h"
#include "platform/ui/ui.h"

namespace quorvane::card_processors {

namespace fs = std::filesystem;
using core::Session;
using platform::Table;
using platform::Value;

namespace {

// Built on the first call and kept for the life of the program, so the pointer that ProcessAnsFile
// stores in its rules stays valid.
const AnswerStyle& harrowgateStyle() {
    static const AnswerStyle style = [] {
        AnswerStyle s;
        s.processorName = "HARROWGATE";
        s.historyName = "Harrowgate";
        s.sentTo = "Harrowgate";
        s.completeText = "Harrowgate batch file processing complete.";
        s.answerFileWords = "respose file";
        s.authorizeOnly = true;
        s.releaseRequestHold = true;
        s.releaseClub = false;
        s.verifyAddress = false;
        return s;
    }();
    return style;
}

/// `hgbatchcc`: the batch's rows by the match key (account padded to the card width, total
/// to the nearest whole dollar), built in memory since the card numbers are stored as
/// ciphertext. Each response record is given its row here: the first row of its key not
/// taken by an earlier record of this response, so two rows with one key each get their own
/// answer, and evaluating the same response again gives every record the same row.
struct HarrowgateMatches {
    struct Row {
        int64_t recno = 0;
        int64_t paynum = 0;
    };
    /// By the record's line number.
    std::map<int64_t, Row> rowOfLine;
    // Holds an entry for every line of the response, including lines without a row. The callbacks
    // in ProcessAnsFile depend on this, since they look records up with at(), which throws on a
    // missing line number.
    std::map<int64_t, HarrowgateResponse> records;
};

// Works in two passes: the first groups the batch's rows by match key, the second walks the
// response in file order and hands the rows of the same key out one after another. Without a
// ccbatch table no record gets a row, and each is then reported by the locate callback.
HarrowgateMatches matchResponse(Session& session, int64_t batchno,
                                const std::vector<RawPair>& lines) {
    HarrowgateMatches matches;
    std::map<std::string, std::vector<HarrowgateMatches::Row>> byKey;
    Table* rows = core::dataSetTable(session, "ccbatch");
    if (rows != nullptr) {
        std::vector<int64_t> recnos;
        // The order by ccbatchid makes the assignment repeatable: rows that share a key are handed
        // out in the same sequence on each evaluation. The record numbers are collected completely
        // and the statement is reset before the table is moved from row to row.
        platform::Statement& st =
            rows->database().connection().cached("SELECT _recno FROM " + core::sqlSource(*rows) +
                                                 " WHERE ccbatchnum = ? ORDER BY ccbatchid");
        st.reset();
        st.bind(1, Value(batchno));
        while (st.step()) {
            recnos.push_back(st.columnInt(0));
        }
        st.reset();
        const platform::KeptPlace kept(*rows);
        for (int64_t recno : recnos) {
            // A row that can no longer be reached is left out, so it cannot be assigned to a
            // record.
            if (!rows->go(recno)) {
                continue;
            }
            const std::string account =
                harrowgateAccount(payments::clearCardNumber(session, rows->record(), "cardnum"));
            // Cents are cut, not rounded, and the sign is dropped; the match key then rounds to
            // whole dollars. A total of 12.499 becomes 1249 cents and key amount 12, while 12.50
            // becomes 1250 cents and key amount 13.
            const int64_t cents = harrowgateCents(platform::decimalOf(rows->get("odr_total")));
            byKey[harrowgateMatchKey(account, cents)].push_back(
                {recno, platform::integerOf(rows->get("paynum"))});
        }
    }
    // Counts, per key, how many records of this response have already been given a row.
    std::map<std::string, size_t> taken;
    for (const RawPair& line : lines) {
        const HarrowgateResponse record = harrowgateResponseRecord(line.line1, line.lineNumber);
        // Stored before the key is looked up, so a record that matches nothing can still be
        // decoded and named in a message.
        matches.records.emplace(line.lineNumber, record);
        const std::string key = harrowgateMatchKey(record.account, record.cents);
        const auto found = byKey.find(key);
        if (found == byKey.end()) {
            continue;
        }
        // A new key starts at 0. With rows A and B under one key, the first record gets A, the
        // second gets B, and a third finds next at 2, which is past the end, and falls back to A.
        size_t& next = taken[key];
        // More records than rows of the key: the first row again, which the evaluation then
        // refuses as a second answer to one row.
        matches.rowOfLine.emplace(line.lineNumber,
                                  found->second[next < found->second.size() ? next : 0]);
        ++next;
    }
    return matches;
}

/// The turndown ("T"): the row failed; payment and order only while the payment is not
/// valid.
void applyTurndown(PairUnit& unit) {
    Session& session = unit.session;
    // Set before the payment and order are looked up, so the unit counts as failed even when one
    // of them cannot be found and the function returns early.
    unit.failed = true;
    writeFitted(unit.rows, {{"approval", Value("T")},
                            {"failed", Value(true)},
                            {"failreas", Value("Harrowgate TURNDOWN")},
                            {"failedtype", Value("R")}});
    // Moves the payments table to the payment of this answer; the reads and writes of
    // unit.payments below rely on that position.
    if (!seekNumber(unit.payments, "paynum", unit.pair.paynum)) {
        unit.messages.push_back("ERROR -244: Unable to locate PAYMENT record.");
        return;
    }
    // A payment already marked valid keeps its state, and so does its order. The batch row has
    // been marked failed by then, so a turndown can show on the row alone.
    if (platform::logicalOf(unit.payments.get("payvalidcc"))) {
        return;
    }
    writeFitted(
        unit.payments,
        {{"payvalidcc", Value(false)},
         {"payapprov", Value("T")},
         {"ccprocess", Value("HARROWGATE")},
         {"icvstatus", Value(core::appendedLine(unit.payments.get("icvstatus"),
                                                historyLine(session, "Harrowgate TURNDOWN")))}});
    // The order number comes from the batch row, not from the payment or the response, which
    // carries none that is read here.
    const int64_t ordernum = platform::integerOf(unit.rows.get("ordernum"));
    if (!seekNumber(unit.orders, "ordernum", ordernum)) {
        unit.messages.push_back("ERROR -245: Unable to locate ORDER record.");
        return;
    }
    // Taken once so that the date and the time in the order's history line belong to the same
    // moment.
    const HistoryStamp now = historyStampNow(session);
    writeFitted(unit.orders,
                {{"validcc", Value(false)},
                 {"pending", Value(true)},
                 {"holdcode", Value("Failed CC: ")},
                 {"holdreason", Value(" Failed credit card attempt.")},
                 {"odrstatus", Value(core::appendedLine(
                                   unit.orders.get("odrstatus"),
                                   "Credit Card failed.  - Date:  " + now.date +
                                       " Time:  " + now.time + "   by: " + session.login.lastid))},
                 {"approval", Value("T")}});
}

// The CVV is blanked after either outcome, including a turndown that returned early because its
// payment or order was missing.
void applyHarrowgateAnswer(PairUnit& unit) {
    if (unit.pair.code == AnswerCode::Declined) {
        applyTurndown(unit);
    } else {
        applyApprovedAnswer(unit);
    }
    blankCvvAfterBatchAnswer(unit.session, unit.rows, unit.pair.paynum);
}

/// The response kept under "Harrowgate_Batch_<n>_Response.BAK" in its folder, masked and
/// owner-only, a name already there kept (the next free one is taken); the response itself
/// removed. False after a message when it cannot be written (the response then stays).
bool keepMaskedResponse(Session& session, const fs::path& response, const std::string& text,
                        int64_t batchno) {
    const fs::path wanted =
        response.parent_path() / ("Harrowgate_Batch_" + std::to_string(batchno) + "_Response.BAK");
    const fs::path backup = freeBackupName(wanted);
    try {
        platform::AtomicFile file(backup);
        file.write(platform::encodeCodePage(harrowgateMaskedResponse(text),
                                            platform::CodePage::Windows1252));
        // The response is removed further down, after this commit. An exception before or during
        // the commit leads to the catch block, which leaves the response in place so no data is
        // lost.
        file.commit(true);
    } catch (const std::exception& error) {
        session.ui().message("The response was applied but could not be kept as " +
                             backup.filename().string() + ": " + error.what() +
                             "  It stays in the folder; evaluating it again applies nothing "
                             "twice.");
        return false;
    }
    std::error_code ec;
    fs::remove(response, ec);
    return true;
}

/// `ProcessAnsFile` of the response: 0 once it was read, -1 when it cannot be (a message
/// said why) or a record stayed in use by another user.
int ProcessAnsFile(Session& session, int64_t batchno, const HarrowgateFiles& files,
                   const fs::path& response) {
    std::string text;
    std::string error;
    // Besides the split lines, the call fills text, which is needed after the evaluation to write
    // the masked copy.
    const std::optional<std::vector<RawPair>> lines =
        readAnswerLines(response.string(), text, error);
    if (!lines) {
        session.ui().message(error);
        return -1;
    }
    // The assignment is fixed here, before evaluation writes to any row. It must outlive the
    // callbacks below, which capture it by reference.
    const HarrowgateMatches matches = matchResponse(session, batchno, *lines);
    PairRules rules;
    rules.style = &harrowgateStyle();
    rules.decode = [&matches](Session&, const RawPair& raw, AnswerPair& pair,
                              std::vector<std::string>&) {
        const HarrowgateResponse& record = matches.records.at(raw.lineNumber);
        pair.codeLetter = record.authcode;
        // The letter T alone means a turndown.
        pair.code = record.authcode == 'T' ? AnswerCode::Declined : AnswerCode::Approved;
        pair.resultText = std::string(1, record.authcode);
        pair.text = pair.resultText;
        const auto row = matches.rowOfLine.find(raw.lineNumber);
        // A payment number of 0 stands for a record without a row; the locate callback then
        // reports it and returns no record number.
        pair.paynum = row == matches.rowOfLine.end() ? 0 : row->second.paynum;
        return true;
    };
    // Does no search of its own: it returns the row chosen by matchResponse. Searching by key
    // again here would give two records with the same account and amount the same row.
    rules.locate = [&matches](Session&, int64_t, const AnswerPair& pair,
                              std::vector<std::string>& messages) -> std::optional<int64_t> {
        const auto row = matches.rowOfLine.find(pair.raw.lineNumber);
        if (row == matches.rowOfLine.end()) {
            messages.push_back(
                "ERROR 240: Unable to locate CCBATCH record.  Looking for account: " +
                matches.records.at(pair.raw.lineNumber).account);
            return std::nullopt;
        }
        return row->second.recno;
    };
    rules.apply = &applyHarrowgateAnswer;
    rules.keyText = [&matches](const AnswerPair& pair) {
        return "account " + matches.records.at(pair.raw.lineNumber).account;
    };
    std::optional<AnswerCounts> counts;
    {
        platform::WaitNotice progress(session.ui());
        // Captures the notice by reference, so this callback may run only inside the enclosing
        // block. The index counts from 0, hence the added 1 in both the text and the bar.
        rules.progress = [&progress, total = lines->size()](size_t index) {
            progress.show("Evaluating record: " + platform::padLeft(std::to_string(index + 1), 10));
            progress.progress(static_cast<long long>(index + 1), static_cast<long long>(total));
        };
        counts = evaluateAnswerPairs(session, batchno, *lines, rules);
    }
    // Returns before the files are touched: the response and the plain request both stay, so the
    // response can be evaluated again.
    if (!counts) {
        return -1;
    }
    // An empty response skips just the completion message; the steps after it still run and the
    // result is 0.
    if (!lines->empty()) {
        showProcessingComplete(session, batchno, harrowgateStyle());
    }
    (void)keepMaskedResponse(session, response, text, batchno);
    // The plain request holds card data: it goes once its batch is answered.
    (void)retireRequestFile(session, files.requestFile());
    offerFailedRows(session, batchno, harrowgateStyle());
    reportLostAnswers(session, batchno, harrowgateStyle());
    return 0;
}

}  // namespace

// Each early return gives -1 before any answer has been applied. The last parameter is unnamed
// because the procedure-set field plays no part in evaluating a response.
int cc_harrowgate_evaluate_resp(Session& session, int64_t batchno, std::string_view) {
    platform::Ui& ui = session.ui();
    const std::optional<HarrowgateFiles> files = harrowgateFiles(
        session,
        "The CC (datacfg.ext_cc_Dir) directory is not a valid directory.  Please correct this "
        "before continuing.",
        true);
    if (!files) {
        return -1;
    }
    // Three outcomes: no value ends the run, true fetches the response by FTP, and false leads to
    // a local file.
    const std::optional<bool> ftp = askHarrowgateOptions(session, true, true);
    if (!ftp) {
        return -1;
    }
    fs::path toRead;
    // Stays true on the FTP path, where the response arrives encrypted; just the local path lets
    // the user turn it off.
    bool decrypt = true;
    if (*ftp) {
        bool fetched = false;
        {
            platform::WaitNotice wait(ui, " Retrieving Authorization Response File .... ");
            std::string error;
            // The password is read right before the transfer and goes out of scope with this
            // block. If it cannot be read, fetched stays false and the general abort message
            // follows the specific one.
            const std::optional<platform::Secret> password =
                config::datacfgSecret(session, "ftppssword", error);
            if (!password) {
                wait.clear();
                ui.message("The FTP password (datacfg.ftppssword) cannot be read: " + error);
            } else {
                const auto field = [&session](const char* name) {
                    return platform::alltrim(
                        platform::textOf(batchSetting(session, "datacfg", name)));
                };
                fetched = ftptransfer(session, harrowgateFtpClient(session), field("ftpserver"),
                                      field("ftpuser"), *password, field("ftpgetdir"),
                                      files->fetchedResponse().string(), true);
            }
        }
        if (!fetched) {
            ui.message(
                " Unable to get response file from Harrowgate. \r Process has been "
                "aborted. ");
            return -1;
        }
        toRead = files->fetchedResponse();
    } else {
        if (!ui.yesno(" Use a local authorization response file?", true)) {
            ui.message(" Process has been aborted. ");
            return -1;
        }
        std::error_code ec;
        const std::string start =
            fs::is_directory(files->cardFolder, ec) ? files->cardFolder.string() : std::string();
        const std::optional<std::string> picked =
            ui.openFile("Open Harrowgate Response file:", start, {{"Text files", "*.txt"}});
        // Cancelling the file dialog leaves toRead empty, which the check below turns into the
        // message about a missing response file.
        if (picked) {
            toRead = *picked;
            decrypt = ui.yesno(" Decrypt authorization response file?", true);
        }
    }
    std::error_code ec;
    // The error code overload keeps an unreadable path from throwing; it is treated like a missing
    // file.
    if (toRead.empty() || !fs::is_regular_file(toRead, ec)) {
        ui.message(" Response file does not exsist. Process aborted. ");
        return -1;
    }
    if (decrypt) {
        bool plain = false;
        {
            platform::WaitNotice wait(ui, " Decrypting Authorization Response File .... ");
            plain = pgpcryptocx(session, toRead.string(), files->plainResponse().string(), true);
        }
        if (!plain) {
            ui.message(
                " Unable to decrypt authorization response file.  Process has been "
                "aborted. ");
            return -1;
        }
        // From here on the decrypted copy is the response, so it is the file that ProcessAnsFile
        // removes after keeping the masked backup. Without decryption that is the very file the
        // user picked.
        toRead = files->plainResponse();
    }
    return ProcessAnsFile(session, batchno, *files, toRead) == 0 ? 0 : -1;
}

}  // namespace quorvane::card_processors
