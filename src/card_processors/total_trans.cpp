#include "card_processors/total_trans.h"

#include <filesystem>
#include <optional>
#include <set>
#include <system_error>

#include "card_batches/batch_send.h"
#include "card_processors/authorize_net.h"
#include "card_processors/batch_contract.h"
#include "card_processors/outside_requests.h"
#include "card_processors/triad.h"
#include "core/session.h"
#include "core/work_selections.h"
#include "payments/payment_values.h"
#include "platform/store/record.h"
#include "platform/store/table.h"
#include "platform/store/value.h"

namespace quorvane::card_processors {

namespace fs = std::filesystem;
using core::Session;
using platform::Table;
using platform::Value;

namespace {

std::string quotedValue(std::string_view value) {
    std::string text = "\"";
    for (char c : platform::rtrim(value)) {
        if (c != '"' && static_cast<unsigned char>(c) >= 0x20 && c != 0x7f) {
            text += c;
        }
    }
    return text + "\"";
}

const AnswerLayout& answerLayout() {
    static const AnswerLayout layout{
        ',',
        true,
        {
            {1, "ref_num", 20},
            {6, "transid", 20},
            {12, "resp_text", 50},
        },
    };
    return layout;
}

}  // namespace

std::string totalTransRequestName(int64_t batchno) {
    return "total_trans_req_" + std::to_string(batchno) + ".txt";
}

std::string totalTransHeading() {
    return "\"ref_num\",\"trans_type\",\"amount\",\"cardnum\",\"exp\",\"firstname\",\"lastname\","
           "\"addr\",\"city\",\"state\",\"zipcode\",\"country\",\"orig_transid\"\r\n";
}

std::string totalTransType(std::string_view code) {
    if (code == "C1" || code == "C5") {
        return "SALE";
    }
    if (code == "CO") {
        return "CAPTURE";
    }
    if (code == "C3") {
        return "CREDIT";
    }
    if (code == "C4" || code == "C6") {
        return "AUTH";
    }
    return {};
}

std::string totalTransRequestLine(const TotalTransRequest& v) {
    return std::to_string(v.refNum) + "," + quotedValue(v.transType) + "," + v.amount + "," +
           quotedValue(v.cardnum) + "," + quotedValue(v.exp) + "," + quotedValue(v.firstname) + "," +
           quotedValue(v.lastname) + "," + quotedValue(v.addr) + "," + quotedValue(v.city) + "," +
           quotedValue(v.state) + "," + quotedValue(v.zipcode) + "," + quotedValue(v.country) + "," +
           quotedValue(v.origTransid) + "\r\n";
}

TotalTransLine readTotalTransLine(std::string_view text, int64_t lineNumber) {
    const AnswerRecord record = readAnswerColumns(text, answerLayout());
    TotalTransLine line;
    line.lineNumber = lineNumber;
    line.refText = record.text("ref_num");
    const std::string ref = platform::alltrim(line.refText);
    const bool digits = !ref.empty() && ref.size() <= 15 &&
                        ref.find_first_not_of("0123456789") == std::string::npos;
    if (digits) {
        line.ref = std::stoll(ref);
    }
    line.transid = record.trimmed("transid");
    line.respText = record.text("resp_text");
    return line;
}

AnswerCode totalTransOutcome(std::string_view respText) {
    return platform::upper(platform::alltrim(respText)).compare(0, 7, "SUCCESS") == 0
               ? AnswerCode::Approved
               : AnswerCode::Declined;
}

const AnswerStyle& totalTransStyle() {
    static const AnswerStyle style = [] {
        AnswerStyle s = heldFileStyle("Total Trans");
        s.completeText = "Total Trans batch file processing complete.";
        s.declineOrderNote =
            "Order was not unpended during the evaluation of the answer file (CC was declined).";
        s.accountErrorHead =
            " Error during settlement attempt - trying to add Payment on Account entry. Error: ";
        return s;
    }();
    return style;
}

// --- the request -------------------------------------------------------------------------------

namespace {

constexpr std::string_view kFolderInvalid =
    "The Total Trans (settings_ccbatch.ttl_tr_dir) directory is not a valid directory.  Please "
    "correct this before continuing.";

const OutsideProcessor kTotalTrans{
    .name = "Total Trans",
    .holdCode = "Total Trans",
    .holdReasonHead = "Total Trans ",
};

std::string textOf(const platform::Record& record, std::string_view field) {
    return record.has(field) ? platform::rtrim(platform::textOf(record.get(field))) : std::string();
}

}  // namespace

int64_t cc_requestfile_total_trans(Session& session, int64_t batchno,
                                   std::string_view procsetlfield) {
    platform::Ui& ui = session.ui();
    const std::optional<fs::path> folder =
        outsideFolder(session, "settings_ccbatch", "ttl_tr_dir", kFolderInvalid);
    if (!folder) {
        return -1;
    }
    if (!ui.yesno(" Create Total Trans credit card request file? ")) {
        return -1;
    }
    const RequestRows rows = requestRows(session, batchno, procsetlfield, [](const RequestRow& r) {
        return !totalTransType(r.code()).empty();
    });
    if (rows.openCount() == 0) {
        ui.message("No un" + std::string(procsetlfield) + " orders found for this batch");
        return -1;
    }
    const std::string leftOpen = leftOpenNote(rows, kTotalTrans.name);
    if (rows.rows.empty()) {
        ui.message("No records were found for the request file." +
                   (leftOpen.empty() ? std::string() : "  " + leftOpen));
        return -1;
    }
    FileRequest request;
    request.target = *folder / totalTransRequestName(batchno);
    request.bytes = totalTransHeading();
    for (const RequestRow& row : rows.rows) {
        const platform::Record& batchRow = row.row;
        const platform::Record& customer = *row.customer;
        const std::string code = row.code();
        TotalTransRequest values;
        values.refNum = row.ccbatchid();
        values.transType = totalTransType(code);
        values.amount = platform::decimalOf(batchRow.get("odr_total")).abs().round(2).toString(2);
        values.cardnum = payments::clearCardNumber(session, batchRow, "cardnum");
        values.exp = mmyyFromYymm(platform::alltrim(textOf(batchRow, "exp")));
        values.firstname = textOf(customer, "firstname");
        values.lastname = textOf(customer, "lastname");
        values.addr = textOf(customer, "addr");
        values.city = textOf(customer, "city");
        values.state = textOf(customer, "state");
        values.zipcode = textOf(customer, "zipcode");
        values.country = textOf(customer, "country");
        values.origTransid = transidToSendBack(session, code, row.ordernum());
        request.bytes += totalTransRequestLine(values);
        request.rowRecnos.push_back(row.recno);
    }
    if (sendRequestFile(session, kTotalTrans, batchno, procsetlfield, request) ==
        SendOutcome::Refused) {
        return -1;
    }
    ui.messblue(" Request file has been created. \r\r File is: " + request.target.string() +
                (leftOpen.empty() ? std::string() : "\r\r" + leftOpen));
    return static_cast<int64_t>(request.rowRecnos.size());
}

// --- the answer --------------------------------------------------------------------------------

int cc_total_trans_evaluate_ans_marrowby(Session& session, int64_t batchno,
                                         std::string_view procsetlfield) {
    platform::Ui& ui = session.ui();
    const std::string folder =
        platform::alltrim(platform::textOf(batchSetting(session, "settings_ccbatch", "ttl_tr_dir")));
    std::error_code ec;
    const std::optional<std::string> picked =
        ui.openFile("Open Total Trans CC Answer file:",
                    !folder.empty() && fs::is_directory(folder, ec) ? folder : std::string(),
                    {{"Text files", "*.txt"}});
    if (!picked || picked->empty() || !fs::is_regular_file(*picked, ec)) {
        ui.message(" Answer file does not exist. Process aborted. ");
        return -1;
    }
    std::string text;
    std::string error;
    const std::optional<std::vector<RawPair>> raw = readAnswerLines(*picked, text, error);
    if (!raw) {
        ui.message(error);
        return -1;
    }
    // The heading line is not data; lines without a row ID (titles, totals) pass silently.
    std::vector<TotalTransLine> lines;
    std::vector<RawPair> pairs;
    for (size_t i = 1; i < raw->size(); ++i) {
        TotalTransLine line = readTotalTransLine((*raw)[i].line1, (*raw)[i].lineNumber);
        if (line.ref.value_or(0) == 0) {
            continue;
        }
        pairs.push_back({std::to_string(lines.size()), "", line.lineNumber});
        lines.push_back(std::move(line));
    }
    const auto lineOf = [&lines](const RawPair& pair) -> const TotalTransLine& {
        return lines[static_cast<size_t>(std::stoll(pair.line1))];
    };
    std::set<int64_t> batches{batchno};
    PairRules rules;
    rules.style = &totalTransStyle();
    rules.decode = [&](Session&, const RawPair& pair, AnswerPair& answer,
                       std::vector<std::string>&) {
        const TotalTransLine& line = lineOf(pair);
        answer.code = totalTransOutcome(line.respText);
        answer.resultText = line.respText;
        answer.text = line.respText;
        answer.amount = platform::Decimal();
        return true;
    };
    rules.locate = [&](Session& s, int64_t batch, const AnswerPair& answer,
                       std::vector<std::string>& messages) -> std::optional<int64_t> {
        const TotalTransLine& line = lineOf(answer.raw);
        std::optional<int64_t> recno;
        if (line.ref) {
            recno = locateAnswerRow(s, batch, *line.ref, "Total Trans");
        }
        if (!recno) {
            messages.push_back(
                "ERROR 240: Unable to locate CCBATCH record.  Looking for ccbatch ID: " +
                line.refText);
        }
        return recno;
    };
    rules.apply = [&](PairUnit& unit) {
        // The payment is the row's.
        AnswerPair pair = unit.pair;
        pair.paynum = platform::integerOf(unit.rows.get("paynum"));
        batches.insert(platform::integerOf(unit.rows.get("ccbatchnum")));
        PairUnit inner{unit.session, unit.batchno, pair, unit.style, unit.rows, unit.payments,
                       unit.orders};
        inner.oneFlow = unit.oneFlow;
        inner.verifyAddress = unit.verifyAddress;
        inner.fromcustpscreen = unit.fromcustpscreen;
        applyHeldFileAnswer(inner, lineOf(unit.pair.raw).transid, true);
        unit.succeeded = inner.succeeded;
        unit.failed = inner.failed;
        unit.messages = std::move(inner.messages);
    };
    rules.keyText = [&](const AnswerPair& answer) {
        return "ID " + platform::alltrim(lineOf(answer.raw).refText);
    };
    const card_batches::BatchHeader header = card_batches::readBatchHeader(session, batchno);
    rules.updateReturnCounts = card_batches::returnCountsDue(
        session, "Total Trans", header.settlebtch, card_batches::screenOfFlagWord(procsetlfield));
    const std::optional<AnswerCounts> counts = evaluateAnswerPairs(session, batchno, pairs, rules);
    if (!counts) {
        return -1;
    }

    // The answer is kept, masked, as "evaluated_" + its name in its own folder, under a name
    // never in use; the requests (card data) go once every row they sent has its answer.
    const fs::path answer(*picked);
    if (!writeMaskedBackup(answer, answer.parent_path() / ("evaluated_" + answer.filename().string()),
                           BackupMask{',', {}}, error)) {
        ui.message("The Total Trans answer was applied but could not be renamed: " + error +
                   "  It stays where it is; evaluating it again applies nothing twice.");
    }
    if (!folder.empty()) {
        for (int64_t batch : batches) {
            if (!batchAwaitsAnswers(session, batch)) {
                (void)retireRequestFile(session, fs::path(folder) / totalTransRequestName(batch));
            }
        }
    }
    if (!lines.empty()) {
        showProcessingComplete(session, batchno, totalTransStyle());
    }
    offerFailedRows(session, batchno, totalTransStyle());
    reportLostAnswers(session, batchno, totalTransStyle());
    return 0;
}

}  // namespace quorvane::card_processors
