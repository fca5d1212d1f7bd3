/*
 * Applies the transaction report of Authorize.Net to the rows, payments and orders of a batch. The
 * user picks the report; its lines are parsed and matched to rows before anything is applied, and
 * each match becomes a pair that carries only an index into the resolved list. The shared
 * evaluator calls back through the rules to decode, locate and apply each pair, and the callbacks
 * use that index to reach the parsed line. Once the run succeeds, the report is kept masked in the
 * backup folder, answered upload files are retired and failed rows are offered to the user.
 */
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <system_error>

#include "card_processors/authorize_net.h"
#include "card_processors/batch_contract.h"
#include "card_processors/carried_files.h"
#include "card_processors/outside_requests.h"
#include "core/memo_lines.h"
#include "core/session.h"
#include "core/work_selections.h"
#include "payments/icverify_exchange.h"
#include "platform/store/database.h"
#include "platform/store/decimal.h"
#include "platform/store/table.h"
#include "platform/store/value.h"

namespace quorvane::card_processors {

namespace fs = std::filesystem;
using core::Session;
using platform::Table;
using platform::Value;

namespace {

/// The report's columns read (by position; widths as the report work table declares them).
const AnswerLayout& reportLayout() {
    // Positions count from 1, so l2_po_num is the last of the 49 values. readAuthNetLine asks for
    // the values by these names, so a name changed here must change there too.
    static const AnswerLayout layout{
        ',',
        true,
        {
            {1, "trans_id", 20},
            {2, "trans_st", 50},
            {3, "settl_amt", 10, ColumnKind::Number},
            {9, "auth_code", 20},
            {12, "avs", 120},
            {23, "inv_num", 10, ColumnKind::Number},
            {49, "l2_po_num", 10, ColumnKind::Number},
        },
    };
    return layout;
}

}  // namespace

AnswerCode authNetStatusOutcome(std::string_view status) {
    const std::string upper = platform::upper(platform::alltrim(status));
    // Compares only the first head.size() characters, so extra text after a listed status does no
    // harm, while a shorter status does not match: "CAPTURED" alone comes out as Unknown, and so
    // does a blank status.
    const auto begins = [&upper](std::string_view head) {
        return upper.compare(0, head.size(), head) == 0;
    };
    for (std::string_view declined :
         {"DECLINED", "UNDER REVIEW", "VOIDED", "REVIEW FAILED", "EXPIRED", "GENERAL ERROR"}) {
        if (begins(declined)) {
            return AnswerCode::Declined;
        }
    }
    for (std::string_view approved : {"SETTLED SUCCESSFULLY", "REFUND/PENDING SETTLEMENT", "REFUND",
                                      "PENDING FINAL SETTLEMENT", "CAPTURED/PENDING SETTLEMENT"}) {
        if (begins(approved)) {
            return AnswerCode::Approved;
        }
    }
    return AnswerCode::Unknown;
}

// Expects a capital letter, which readAuthNetLine provides. Other characters reach the default:
// 'P' gives "Address verification code not available. code: P".
std::string authNetAvsText(char letter) {
    switch (letter) {
        case 'B':
            return "Address information is not provided for AVS Check";
        case 'E':
            return "AVS Error";
        case 'G':
            return "Non US Card Issuing Bank";
        case 'R':
            return "Retry, system is unavailable";
        case 'S':
            return "AVS is not supported by card issuing bank";
        case 'U':
            return "Address information for cardholder is unavailable";
        case 'Y':
            return "Street Address Matches, First 5 digits of Zip Code Match";
        case 'A':
            return "Street Address Matches, First 5 digits of ZIP Code Do NOT Match";
        case 'W':
            return "Street Address Does Not Match, 9 digits of Zip Code Match";
        case 'Z':
            return "Street Address Does Not Match, First 5 digits of Zip Code Match";
        case 'N':
            return "Street Address Does Not Match, First 5 digits of ZIP Code Do NOT Match";
        default:
            return "Address verification code not available. code: " + std::string(1, letter);
    }
}

const AnswerStyle& authNetStyle() {
    // Built once on the first call; later calls return a reference to the same object, so its
    // address can be kept in the rules.
    static const AnswerStyle style = [] {
        AnswerStyle s;
        s.processorName = "Authorize.Net";
        s.historyName = "Authorize.Net";
        s.sentTo = "Authorize.Net";
        s.completeText = "Authorize.Net batch answer file evaluation complete.";
        s.avsHistoryHead = "Authorize.Net AVS code: ";
        s.avsText = [](char letter) { return authNetAvsText(letter); };
        // The hold text comes from the description and ignores the letter: for 'E' it is "AVS: AVS
        // Error".
        s.avsHoldCode = [](char, const std::string& text) { return "AVS: " + text; };
        // These are the letters that have a text in authNetAvsText except Y, the one that reports
        // both street and ZIP code as matching.
        s.avsLetters = "BEGRSUAWZN";
        s.avsQuotesLetter = true;
        s.noHoldWhenProcessedSettles = true;
        return s;
    }();
    return style;
}

AuthNetLine readAuthNetLine(std::string_view text, int64_t lineNumber) {
    const AnswerRecord record = readAnswerColumns(text, reportLayout());
    AuthNetLine line;
    line.lineNumber = lineNumber;
    // A missing or non-numeric batch number or row ID becomes 0. resolveLines drops a row ID of 0,
    // and a batch number of 0 does not match a real batch.
    line.batchno = record.whole("inv_num").value_or(0);
    line.ccbatchid = record.whole("l2_po_num").value_or(0);
    line.transId = record.trimmed("trans_id");
    line.status = platform::upper(record.trimmed("trans_st"));
    line.authCode = platform::rtrim(record.text("auth_code"));
    const std::string avs = platform::upper(record.trimmed("avs"));
    // Only the first character of the column counts, after trimming and upper-casing: "n - no
    // match" gives 'N'. A blank column gives '\0'.
    line.avsLetter = avs.empty() ? '\0' : avs.front();
    line.settledAmount = record.amount("settl_amt").value_or(platform::Decimal());
    return line;
}

namespace {

constexpr std::string_view kFolderEmpty =
    "The SETTINGS_CCBATCH.AN_DIR field must be filled before continuing .";
constexpr std::string_view kFolderInvalid =
    "The Authorize.Net (settings_ccbatch.an_dir) directory is not a valid directory.  Please "
    "correct this before continuing.";

/// A report line with the row it names, found once before the run.
struct ResolvedLine {
    AuthNetLine line;
    // Empty when no row was found. The line is still kept, so that the locate rule can report it.
    std::optional<int64_t> recno;
    int64_t paynum = 0;
    // The batch the row stands in now, which can differ from the batch number in the report. It
    // decides whose upload files are considered for retirement after the run.
    int64_t rowBatch = 0;
};

/// The lines of this batch's report that name a row (other batches' lines and lines without
/// a row ID fall out silently), each with its row: this batch's, or another batch's only while
/// it waits for its Authorize.Net answer.
std::vector<ResolvedLine> resolveLines(Session& session, int64_t batchno,
                                       const std::vector<RawPair>& lines) {
    std::vector<ResolvedLine> resolved;
    // The batch's own rows are gathered once, keyed by row ID, so most lines need no table search.
    // Only an ID missing from this map goes on to locateAnswerRow.
    const auto own = batchRowsBy(session, batchno, "ccbatchid");
    Table* rows = core::dataSetTable(session, "ccbatch");
    for (const RawPair& raw : lines) {
        AuthNetLine line = readAuthNetLine(raw.line1, raw.lineNumber);
        if (line.batchno != batchno || line.ccbatchid <= 0) {
            continue;
        }
        // line is moved from here, so the code below must read entry.line. The row's batch starts
        // as this one and changes only when the row is found elsewhere: a line sent with batch 12
        // may name a row that now stands in batch 15.
        ResolvedLine entry{std::move(line), std::nullopt, 0, batchno};
        if (auto found = own.find(entry.line.ccbatchid); found != own.end()) {
            entry.recno = found->second.recno;
            entry.paynum = found->second.paynum;
        } else if (rows != nullptr) {
            entry.recno = locateAnswerRow(session, batchno, entry.line.ccbatchid, "Authorize.Net");
            const platform::KeptPlace kept(*rows);
            if (entry.recno && rows->go(*entry.recno)) {
                entry.paynum = platform::integerOf(rows->get("paynum"));
                entry.rowBatch = platform::integerOf(rows->get("ccbatchnum"));
            } else {
                // A record number that can't be reached is dropped, so the line is treated like
                // one whose row was not found.
                entry.recno.reset();
            }
        }
        resolved.push_back(std::move(entry));
    }
    return resolved;
}

/// A status outside both lists: its message, the order pended with the status in its hold
/// code; the row, payment and counts stay. False when the order is missing.
bool applyUnknownStatus(PairUnit& unit, const AuthNetLine& line) {
    Session& session = unit.session;
    unit.messages.push_back("Error! Unknown Authorize.Net transaction status: " + line.status +
                            "\r\r Your processor returned an unknown status.  Please call "
                            "Corvelle support at " +
                            supportPhone(session) + " and report this condition. ");
    // Drops the line applyReportLine has just added. The order gets its own stamped text below
    // instead.
    unit.history.clear();
    const int64_t ordernum = platform::integerOf(unit.rows.get("ordernum"));
    // Returns before any write when the order is missing, so the caller does not record a
    // transaction ID for it.
    if (!unit.orders.setOrder("ordernum") ||
        !unit.orders.seek(Value(ordernum), platform::SeekMode::Exact)) {
        unit.messages.emplace_back("ERROR -245: Unable to locate ORDER record.");
        return false;
    }
    // Both the hold code and the history text take this masked form of the status.
    const std::string status = payments::maskCardDigits(line.status);
    // The old odrstatus text is read and put in front of the new stamped line, so the order's
    // earlier history is kept.
    unit.orders.replace(
        {{"pending", Value(true)},
         {"holdcode",
          Value(core::fittedText(unit.orders, "holdcode",
                                 "Unknown status from Authorize.Net. Status: " + status))},
         {"odrstatus",
          Value(platform::textOf(unit.orders.get("odrstatus")) + "\r" +
                historyStampNow(session).dateTime +
                "   Error! Unknown Authorize.Net transaction status received: " + status)}});
    return true;
}

void applyReportLine(PairUnit& unit, const AuthNetLine& line) {
    // Added before the switch because the apply functions work on the unit with its history
    // already begun, and the unknown branch clears it again.
    unit.history.push_back(historyLine(unit.session, "Authorize.Net answer file processed"));
    bool whole = false;
    switch (unit.pair.code) {
        case AnswerCode::Declined:
            whole = applyDeclinedAnswer(unit);
            // Runs whatever applyDeclinedAnswer returned, as it does for an approval. The unknown
            // branch does not blank the CVV.
            blankCvvAfterBatchAnswer(unit.session, unit.rows, unit.pair.paynum);
            break;
        case AnswerCode::Approved:
            whole = applyApprovedAnswer(unit);
            blankCvvAfterBatchAnswer(unit.session, unit.rows, unit.pair.paynum);
            break;
        case AnswerCode::Unknown:
            whole = applyUnknownStatus(unit, line);
            break;
    }
    // The ID is stored only when the answer was applied in full, and an unknown status counts as
    // applied once its order was pended. The order number is read from the rows table where it
    // stands, so the apply functions must leave it on the answered row.
    if (whole) {
        recordFirstTransid(unit.session, platform::integerOf(unit.rows.get("ordernum")),
                           line.transId);
    }
}

}  // namespace

int cc_authorize_net_evaluate_ans(Session& session, int64_t batchno,
                                  std::string_view procsetlfield) {
    platform::Ui& ui = session.ui();
    moveAuthNetSecretsToVault(session);
    // A blank setting is caught before outsideFolder, so the user is told to fill the field rather
    // than that the directory is not valid.
    if (platform::alltrim(platform::textOf(batchSetting(session, "settings_ccbatch", "an_dir")))
            .empty()) {
        ui.message(std::string(kFolderEmpty));
        return -1;
    }
    const std::optional<fs::path> folder =
        outsideFolder(session, "settings_ccbatch", "an_dir", kFolderInvalid);
    if (!folder) {
        return -1;
    }
    std::error_code ec;
    // The error_code form reports a failure through ec instead of throwing, and a folder that
    // already exists is no error.
    fs::create_directories(*folder / "backup", ec);
    fs::path picked;
    const std::optional<std::vector<RawPair>> lines =
        pickCarriedAnswer(session, "Select answer file:", folder->string(),
                          "No answer file was selected.  Unable to proceed.", picked);
    if (!lines) {
        return -1;
    }
    // The callbacks below hold references into this list and find entries by index, so it must not
    // be changed, reordered or moved until the run is over.
    const std::vector<ResolvedLine> resolved = resolveLines(session, batchno, *lines);

    // Each resolved line is one pair, found by its index in line1's place.
    std::vector<RawPair> pairs;
    pairs.reserve(resolved.size());
    for (size_t i = 0; i < resolved.size(); ++i) {
        // The fourth resolved line travels as "3", while the report's own line number goes along
        // unchanged.
        pairs.push_back({std::to_string(i), "", resolved[i].line.lineNumber});
    }
    // The conversion back to a number relies on line1 still being the index written above, so
    // nothing may put report text in its place.
    const auto entryOf = [&resolved](const AnswerPair& pair) -> const ResolvedLine& {
        return resolved[static_cast<size_t>(std::stoll(pair.raw.line1))];
    };
    PairRules rules;
    rules.style = &authNetStyle();
    // Only copies values, since parsing was done in resolveLines, and so it returns true for each
    // pair. An unlisted status is not a decode failure: it goes on as Unknown and is dealt with in
    // the apply step.
    rules.decode = [&resolved](Session&, const RawPair& raw, AnswerPair& pair,
                               std::vector<std::string>&) {
        const ResolvedLine& entry = resolved[static_cast<size_t>(std::stoll(raw.line1))];
        const AuthNetLine& line = entry.line;
        pair.paynum = entry.paynum;
        pair.code = authNetStatusOutcome(line.status);
        pair.resultText = line.authCode;
        pair.avsLetter = line.avsLetter;
        pair.amount = line.settledAmount;
        // A decline stores its status as the text.
        pair.text = pair.code == AnswerCode::Declined ? line.status : line.authCode;
        return true;
    };
    rules.locate = [&entryOf](Session&, int64_t, const AnswerPair& pair,
                              std::vector<std::string>& messages) -> std::optional<int64_t> {
        const ResolvedLine& entry = entryOf(pair);
        // The message names the row ID from the report, the one number the user can look up when
        // no record matches. The empty result tells the evaluator that there is no row.
        if (!entry.recno) {
            messages.push_back("ERROR: Unable to locate CCBATCH record. Looking for CC Batch ID: " +
                               std::to_string(entry.line.ccbatchid));
        }
        return entry.recno;
    };
    rules.apply = [&entryOf](PairUnit& unit) { applyReportLine(unit, entryOf(unit.pair).line); };
    rules.keyText = [&entryOf](const AnswerPair& pair) {
        return "ID " + std::to_string(entryOf(pair).line.ccbatchid);
    };
    const std::optional<AnswerCounts> counts =
        evaluateCarriedAnswer(session, batchno, procsetlfield, "Authorize.Net", pairs, rules);
    // Leaves before the backup and the retirement, so neither step has run for this report when
    // the evaluation did not finish.
    if (!counts) {
        return -1;
    }

    // The report goes into the backup folder, masked, under a name never in use; the upload
    // files of the batches whose rows all have their answers now go (card data).
    keepAnswerMasked(session, picked, *folder / "backup" / ("bak_" + picked.filename().string()),
                     "Authorize.Net");
    // Starts with this batch, so it is checked even when no line resolved. Batch numbers were read
    // before the run and repeat only once in the set: rows in batches 12, 15 and 15 give 12 and
    // 15.
    std::set<int64_t> batches{batchno};
    for (const ResolvedLine& entry : resolved) {
        batches.insert(entry.rowBatch);
    }
    // Builds the path with the same function the request used, so each batch number leads back to
    // its own upload file.
    retireAnsweredRequests(session, batches,
                           [&](int64_t batch) { return *folder / authNetUploadName(batch); });
    ui.message(
        std::string(authNetStyle().completeText) +
        "\rTotal number of records successfully processed: " + std::to_string(counts->successes));
    offerFailedRows(session, batchno, authNetStyle());
    reportLostAnswers(session, batchno, authNetStyle());
    // Means that the report was processed, not that each line succeeded: the result is 0 even when
    // the success count shown is 0.
    return 0;
}

}  // namespace quorvane::card_processors
