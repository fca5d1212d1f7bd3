#include "card_processors/total_trans.h"

#include <filesystem>
#include <optional>
#include <set>
#include <system_error>

#include "card_processors/authorize_net.h"
#include "card_processors/batch_contract.h"
#include "card_processors/carried_files.h"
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
    return "\"" + cleanFileValue(value) + "\"";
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
           quotedValue(v.cardnum) + "," + quotedValue(v.exp) + "," + quotedValue(v.firstname) +
           "," + quotedValue(v.lastname) + "," + quotedValue(v.addr) + "," + quotedValue(v.city) +
           "," + quotedValue(v.state) + "," + quotedValue(v.zipcode) + "," +
           quotedValue(v.country) + "," + quotedValue(v.origTransid) + "\r\n";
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
    const std::optional<RequestRows> open =
        openRequestRows(session, batchno, procsetlfield,
                        [](const RequestRow& r) { return !totalTransType(r.code()).empty(); });
    if (!open) {
        return -1;
    }
    const RequestRows& rows = *open;
    const fs::path target = *folder / totalTransRequestName(batchno);
    const std::optional<int64_t> sent = sendCarriedRequest(
        session, kTotalTrans, batchno, procsetlfield, rows, target, totalTransHeading(),
        [&](const RequestRow& row) {
            const platform::Record& batchRow = row.row;
            const platform::Record& customer = *row.customer;
            const std::string code = row.code();
            TotalTransRequest values;
            values.refNum = row.ccbatchid();
            values.transType = totalTransType(code);
            values.amount =
                platform::decimalOf(batchRow.get("odr_total")).abs().round(2).toString(2);
            values.cardnum = payments::clearCardNumber(session, batchRow, "cardnum");
            values.exp = mmyyFromYymm(platform::alltrim(fieldText(batchRow, "exp")));
            values.firstname = fieldText(customer, "firstname");
            values.lastname = fieldText(customer, "lastname");
            values.addr = fieldText(customer, "addr");
            values.city = fieldText(customer, "city");
            values.state = fieldText(customer, "state");
            values.zipcode = fieldText(customer, "zipcode");
            values.country = fieldText(customer, "country");
            values.origTransid = transidToSendBack(session, code, row.ordernum());
            return totalTransRequestLine(values);
        });
    if (!sent) {
        return -1;
    }
    const std::string leftOpen = leftOpenNote(rows, kTotalTrans.name);
    ui.messblue(" Request file has been created. \r\r File is: " + target.string() +
                (leftOpen.empty() ? std::string() : "\r\r" + leftOpen));
    return *sent;
}

// --- the answer --------------------------------------------------------------------------------

int cc_total_trans_evaluate_ans_marrowby(Session& session, int64_t batchno,
                                         std::string_view procsetlfield) {
    const std::string folder = platform::alltrim(
        platform::textOf(batchSetting(session, "settings_ccbatch", "ttl_tr_dir")));
    fs::path picked;
    const std::optional<std::vector<RawPair>> raw =
        pickCarriedAnswer(session, "Open Total Trans CC Answer file:", folder,
                          " Answer file does not exist. Process aborted. ", picked);
    if (!raw) {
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
        PairUnit inner{unit.session, unit.batchno,  pair,       unit.style,
                       unit.rows,    unit.payments, unit.orders};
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
    const std::optional<AnswerCounts> counts =
        evaluateCarriedAnswer(session, batchno, procsetlfield, "Total Trans", pairs, rules);
    if (!counts) {
        return -1;
    }

    // The answer is kept, masked, as "evaluated_" + its name in its own folder, under a name
    // never in use; the requests (card data) go once every row they sent has its answer.
    keepAnswerMasked(session, picked,
                     picked.parent_path() / ("evaluated_" + picked.filename().string()),
                     "Total Trans");
    if (!folder.empty()) {
        retireAnsweredRequests(session, batches, [&](int64_t batch) {
            return fs::path(folder) / totalTransRequestName(batch);
        });
    }
    closeCarriedAnswer(session, batchno, totalTransStyle(), !lines.empty());
    return 0;
}

}  // namespace quorvane::card_processors
