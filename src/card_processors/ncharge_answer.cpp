/*
 * Turns the lines of an NCharge answer file into one record per transaction and applies each to
 * its batch row, payment and order. nchargeProcessAnsFile reads the file, has nchargeAnswers
 * gather the lines, and gives evaluateAnswerPairs one pair per transaction that carries only a
 * line number. That line number is the key by which the callbacks built in nchargeRules find the
 * full answer in a shared map. The decode callback finds the batch row and notes it in a second
 * map, which locate reads, so locate yields a row only for a line that decode has accepted. The
 * files are closed only after an evaluation that returned counts.
 */
#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <system_error>

#include "card_batches/batch_send.h"
#include "card_processors/answer_evaluation.h"
#include "card_processors/batch_contract.h"
#include "card_processors/ncharge.h"
#include "card_processors/sale_credit_requests.h"
#include "core/memo_lines.h"
#include "core/session.h"
#include "core/table_open.h"
#include "core/work_selections.h"
#include "platform/store/database.h"
#include "platform/store/table.h"
#include "platform/store/value.h"

namespace quorvane::card_processors {

namespace fs = std::filesystem;
using core::Session;
using platform::Record;
using platform::Table;
using platform::Value;

namespace {

// The same spelling goes to the answer style, to the answerableRow check and to the return-count
// check, so the three have to change together.
constexpr std::string_view kName = "NCharge";

// Right-aligns an id for the not-found message: 4711 becomes six blanks followed by "4711".
std::string tenWide(int64_t number) {
    return platform::padLeft(std::to_string(number), 10);
}

/// The numeric value of a text as xBase VAL() reads it: leading blanks, a sign and the digits
/// that follow; 0 when there are none.
int64_t numericValue(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && text[i] == ' ') {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        negative = text[i] == '-';
        ++i;
    }
    int64_t value = 0;
    size_t digits = 0;
    // Stopping at 18 digits keeps the value within int64_t however long the text is. Reading also
    // ends at the first other character, so "12ab" gives 12 and "-1" gives -1.
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9' && digits < 18; ++i, ++digits) {
        value = value * 10 + (text[i] - '0');
    }
    return negative ? -value : value;
}

/// True when the text reads as a number (leading blanks, a sign, digits).
bool isNumber(std::string_view text) {
    const std::string trimmed = platform::alltrim(text);
    // The index starts behind a sign, so a lone "-" has no digit left to find and is not a number,
    // and neither is an empty text. Only the first digit is checked, so "1x" passes.
    size_t i = trimmed.empty() || (trimmed[0] != '-' && trimmed[0] != '+') ? 0 : 1;
    return i < trimmed.size() && trimmed[i] >= '0' && trimmed[i] <= '9';
}

/// What an answer transaction was found to be: its row and the texts applied.
struct Found {
    // The `_recno` of the ccbatch row that decode settled on; locate hands it back without
    // searching again.
    int64_t recno = 0;
    NchargeAnswer answer;
    std::string statusText;
};

AnswerStyle makeStyle() {
    AnswerStyle style = saleCreditStyle(kName, "NCharge batch file processing complete.");
    style.triesPend = false;
    // No date hold and no club: the order leaves the writer's pending hold as declined.
    style.declineHold = [](PairUnit& unit) {
        Table& orders = unit.orders;
        // The decline line is appended to the odrstatus text the order already has, so earlier
        // entries stay. It holds the time stamp, the approval text and, after a carriage return,
        // the status text.
        orders.replace(
            {{"pending", Value(false)},
             {"holdreason", Value("Declined Credit Card")},
             {"holdcode", Value("DEC CC")},
             {"odrstatus",
              Value(core::appendedLine(
                  orders.get("odrstatus"),
                  " Credit card was declined on: " + historyStampNow(unit.session).dateTime +
                      unit.pair.text + "\r" + unit.pair.resultText))}});
    };
    return style;
}

const AnswerStyle& nchargeStyle() {
    // Built once, on the first call. PairRules keeps a pointer to this object, so it has to
    // outlive every evaluation; a local would leave that pointer dangling.
    static const AnswerStyle style = makeStyle();
    return style;
}

// Finds the row by ccbatchid and leaves the table standing on it, which decode relies on when it
// reads recno() afterwards. Of several rows with the same id the one with the lowest `_recno` is
// taken.
std::optional<Record> rowById(Table& rows, int64_t id) {
    const std::optional<int64_t> recno = rows.database().connection().queryInt(
        "SELECT MIN(_recno) FROM " + core::sqlSource(rows) + " WHERE ccbatchid = ?", {Value(id)});
    // MIN over no matching rows yields NULL rather than an empty result, so a missing number has
    // to be tested as well as a failed move.
    if (!recno || *recno <= 0 || !rows.go(*recno)) {
        return std::nullopt;
    }
    return rows.record();
}

// Unlike rowById this only returns the record number and does not move the table; the caller has
// to go to the row itself.
std::optional<int64_t> rowOf(Table& rows, int64_t batchno, int64_t paynum) {
    const std::optional<int64_t> recno = rows.database().connection().queryInt(
        "SELECT MIN(_recno) FROM " + core::sqlSource(rows) + " WHERE ccbatchnum = ? AND paynum = ?",
        {Value(batchno), Value(paynum)});
    return recno && *recno > 0 ? recno : std::nullopt;
}

/// The row a credit answer names: the refunded sale's row, the first order whose parent is
/// that sale's order, then that refund order's row in its batch, or (a credit moved to a batch
/// of its own) in the batch evaluated.
std::optional<int64_t> creditRow(Session& session, int64_t batchno, Table& rows, int64_t id,
                                 std::vector<std::string>& messages) {
    const std::optional<Record> sale = rowById(rows, id);
    if (!sale) {
        messages.push_back("ERROR 240: Unable to locate CCBATCH record.  Looking for CC Batchid: " +
                           std::to_string(id));
        return std::nullopt;
    }
    // Worked through: an answer for id 500 finds the sale row with ordernum 900, then the first
    // order whose backodrnum is 900. If that order has ccbatchnum 12 and paynum 77, the row wanted
    // is batch 12, paynum 77, and failing that paynum 77 in the batch evaluated.
    const int64_t saleOrder = platform::integerOf(sale->get("ordernum"));
    Table* orders = core::dataSetTable(session, "orders");
    std::optional<int64_t> refundRecno;
    if (orders != nullptr) {
        refundRecno = orders->database().connection().queryInt(
            "SELECT MIN(_recno) FROM " + core::sqlSource(*orders) + " WHERE backodrnum = ?",
            {Value(saleOrder)});
    }
    // A missing orders table, no refund order and a failed move all end here with the same
    // message, since refundRecno stays empty without the table.
    if (!refundRecno || *refundRecno <= 0 || !orders->go(*refundRecno)) {
        messages.push_back("ERROR 240: Unable to locate order number:  " +
                           std::to_string(saleOrder));
        return std::nullopt;
    }
    const int64_t refundBatch = platform::integerOf(orders->get("ccbatchnum"));
    const int64_t refundPaynum = platform::integerOf(orders->get("paynum"));
    std::optional<int64_t> recno = rowOf(rows, refundBatch, refundPaynum);
    if (!recno) {
        recno = rowOf(rows, batchno, refundPaynum);
    }
    if (!recno) {
        messages.push_back(
            "ERROR 240: Unable to locate CCBATCH record.  Looking for CC Batch # and Paynum: " +
            std::to_string(refundBatch) + "/" + std::to_string(refundPaynum));
    }
    return recno;
}

/// The rules of one evaluation over its transactions (by line number).
PairRules nchargeRules(Session& session, int64_t batchno, std::string_view procsetlfield,
                       const std::shared_ptr<std::map<int64_t, NchargeAnswer>>& answers,
                       const std::string& requestPath) {
    // Both maps are held by shared pointers because the callbacks outlive this function inside the
    // returned rules; captured references to locals would dangle.
    auto found = std::make_shared<std::map<int64_t, Found>>();
    PairRules rules;
    rules.style = &nchargeStyle();
    rules.keyText = [answers](const AnswerPair& pair) {
        const auto it = answers->find(pair.raw.lineNumber);
        return it == answers->end() ? std::string("?")
                                    : "of transaction id " + std::to_string(it->second.ccbatchid);
    };
    rules.decode = [answers, found, batchno](Session& s, const RawPair& raw, AnswerPair& pair,
                                             std::vector<std::string>& messages) {
        const auto it = answers->find(raw.lineNumber);
        Table* rows = core::dataSetTable(s, "ccbatch");
        if (it == answers->end() || rows == nullptr) {
            return false;
        }
        const NchargeAnswer& answer = it->second;
        // The lookups below move the current row of ccbatch, hence the kept place.
        const platform::KeptPlace kept(*rows);
        std::optional<int64_t> recno;
        // A credit answer carries the id of the refunded sale, not of the refund, so it needs the
        // longer path through the orders. Any other action is looked up by its id directly.
        if (platform::upper(platform::alltrim(answer.action)) == "CREDIT") {
            recno = creditRow(s, batchno, *rows, answer.ccbatchid, messages);
        } else if (answer.ccbatchid == 0) {
            // An answer whose transid is absent or reads as 0 is refused without a message, unlike
            // an id that matches no row.
            return false;
        } else if (const std::optional<Record> row = rowById(*rows, answer.ccbatchid)) {
            recno = rows->recno();
        }
        const auto notFound = [&] {
            messages.push_back(
                "ERROR 240: Unable to locate CCBATCH record.  Looking for CC Batch ID: " +
                tenWide(answer.ccbatchid));
        };
        if (!recno) {
            // creditRow has already added its own message for each way it can fail, so a second
            // one is added only for the other actions.
            if (platform::upper(platform::alltrim(answer.action)) != "CREDIT") {
                notFound();
            }
            return false;
        }
        // A row of another batch only when it was posted to NCharge and waits for its answer.
        if (!rows->go(*recno) || !answerableRow(s, batchno, rows->record(), kName)) {
            notFound();
            return false;
        }
        pair.paynum = platform::integerOf(rows->get("paynum"));
        // Only the success value decides between approved and declined. The status supplies
        // wording and never changes the outcome.
        pair.code = nchargeApproves(answer) ? AnswerCode::Approved : AnswerCode::Declined;
        pair.text = nchargeApprovalText(answer);
        pair.resultText = nchargeStatusText(answer.status);
        (*found)[raw.lineNumber] = Found{*recno, answer, pair.resultText};
        return true;
    };
    rules.locate = [found](Session&, int64_t, const AnswerPair& pair,
                           std::vector<std::string>&) -> std::optional<int64_t> {
        const auto it = found->find(pair.raw.lineNumber);
        return it == found->end() ? std::nullopt : std::optional<int64_t>(it->second.recno);
    };
    // Looking the answer up with at() relies on decode having refused lines without one. The work
    // is done on a copy of the pair with a zero amount and on an inner unit, whose results are
    // copied back at the end.
    rules.apply = [answers, requestPath](PairUnit& unit) {
        const NchargeAnswer& answer = answers->at(unit.pair.raw.lineNumber);
        unit.session.ui().showWait("Evaluating record: " + std::to_string(answer.rsp_num));
        AnswerPair pair = unit.pair;
        pair.amount = platform::Decimal(0);
        PairUnit inner{unit.session, unit.batchno,  pair,       unit.style,
                       unit.rows,    unit.payments, unit.orders};
        inner.oneFlow = unit.oneFlow;
        inner.verifyAddress = false;
        inner.fromcustpscreen = unit.fromcustpscreen;
        // The payment is sought anew each time, so the write does not depend on where applying the
        // answer leaves the payments table. When no payment has this paynum, nothing is written.
        const auto seekPayment = [&] {
            return unit.payments.setOrder("paynum") &&
                   unit.payments.seek(Value(pair.paynum), platform::SeekMode::Exact);
        };
        const auto keepGatewayId = [&] {
            if (seekPayment()) {
                unit.payments.replace(
                    {{"nchrg_id", Value(core::fittedText(unit.payments, "nchrg_id",
                                                         platform::alltrim(answer.nchrg_id)))}});
            }
        };
        if (pair.code == AnswerCode::Approved) {
            applyApprovedAnswer(inner);
            keepGatewayId();
        } else {
            // Has to be read before the decline is applied, so that it tells the payment's earlier
            // state. A payment that already had a paysettldt keeps its nchrg_id when a later
            // answer declines it.
            const bool settledBefore = seekPayment() && !unit.payments.get("paysettldt").isEmpty();
            inner.history = {requestPath, pair.text, pair.resultText};
            applyDeclinedAnswer(inner);
            // Both texts share the field, split by a carriage return and fitted to its width:
            // status 31 with error text "Card error" gives "31 - Card error", then "31 - Manual
            // intervention required".
            unit.rows.replace(
                {{"failreas", Value(core::fittedText(unit.rows, "failreas",
                                                     pair.text + "\r" + pair.resultText))}});
            if (!settledBefore) {
                keepGatewayId();
            }
        }
        // Runs after approvals and declines alike.
        blankCvvAfterBatchAnswer(unit.session, unit.rows, pair.paynum);
        // The inner unit is local, so its outcome and messages would be lost to the evaluation if
        // they were not handed back here.
        unit.succeeded = inner.succeeded;
        unit.failed = inner.failed;
        unit.messages.insert(unit.messages.end(), inner.messages.begin(), inner.messages.end());
    };
    const card_batches::BatchHeader header = card_batches::readBatchHeader(session, batchno);
    rules.updateReturnCounts = card_batches::returnCountsDue(
        session, kName, header.settlebtch, card_batches::screenOfFlagWord(procsetlfield));
    return rules;
}

}  // namespace

std::vector<NchargeAnswer> nchargeAnswers(const std::vector<RawPair>& lines) {
    std::map<int64_t, NchargeAnswer> byNumber;
    for (const RawPair& line : lines) {
        // Only the text before the line's first comma counts, at most 100 characters of it.
        const std::string full =
            platform::cutToWidth(line.line1.substr(0, line.line1.find(',')), 100);
        // For "1_transid=4711,x" the kept text is "1_transid=4711": the underscore is at 1 and the
        // equals sign at 9, which gives number 1, category "transid" and message "4711".
        const size_t under = full.find('_');
        const size_t equals = full.find('=');
        const int64_t number = under == std::string::npos ? 0 : numericValue(full.substr(0, under));
        // A line such as "batchsuccess=1" has no underscore, so its number is 0 and it belongs to
        // no transaction.
        if (number == 0) {
            continue;
        }
        // An equals sign ahead of the underscore leaves the category empty. Such a line sets no
        // text, yet it still creates its transaction if the number is valid.
        const std::string category =
            under != std::string::npos && equals != std::string::npos && equals > under
                ? platform::alltrim(
                      platform::cutToWidth(full.substr(under + 1, equals - under - 1), 20))
                : std::string();
        const std::string message = equals == std::string::npos
                                        ? std::string()
                                        : platform::cutToWidth(full.substr(equals + 1), 60);
        NchargeAnswer& answer = byNumber[number];
        // The number is never 0 at this point, so a 0 here marks a newly created entry. Its first
        // line supplies the lineNumber that later serves as the key.
        if (answer.rsp_num == 0) {
            answer.rsp_num = number;
            answer.lineNumber = line.lineNumber;
        }
        const auto cut = [&message](size_t width) { return platform::cutToWidth(message, width); };
        // Keys are compared exactly, in lower case, and unknown ones are ignored. When a key is
        // repeated for a transaction, the last line wins.
        if (category == "transid") {
            answer.ccbatchid = numericValue(message);
        } else if (category == "errornumber") {
            answer.errornum = cut(5);
        } else if (category == "status") {
            answer.status = cut(5);
        } else if (category == "errormsg") {
            answer.errormsg = cut(25);
        } else if (category == "success") {
            answer.success = cut(3);
        } else if (category == "orderid") {
            answer.nchrg_id = cut(50);
        } else if (category == "action") {
            answer.action = cut(10);
        }
    }
    std::vector<NchargeAnswer> answers;
    // The map iterates by key, which gives the ascending order whatever the order of lines in the
    // file.
    for (auto& [number, answer] : byNumber) {
        answers.push_back(answer);
    }
    return answers;
}

std::string nchargeApprovalText(const NchargeAnswer& answer) {
    const std::string status = platform::alltrim(answer.status);
    return status + (status.empty() ? "" : " - ") + platform::alltrim(answer.errormsg);
}

std::string nchargeStatusText(std::string_view status) {
    const std::string trimmed = platform::alltrim(status);
    // A status without leading digits reads as 0, so "abc" gives "abc - Unknown transaction id".
    // Numbers outside the table, such as 2, give an empty text.
    switch (numericValue(trimmed)) {
        case -1:
            return trimmed + " - Invalid transaction id";
        case 0:
            return trimmed + " - Unknown transaction id";
        case 1:
            return trimmed + " - Successful transaction";
        case 3:
            return trimmed + " - Transaction in progress";
        case 7:
            return trimmed + " - Temporary transaction failure";
        case 15:
            return trimmed + " - Permanent transaction failure";
        case 31:
            return trimmed + " - Manual intervention required";
        default:
            return {};
    }
}

bool nchargeApproves(const NchargeAnswer& answer) {
    // "1" approves, and so does any other non-zero number, negative ones included. "0", an empty
    // value or a word counts as declined.
    return isNumber(answer.success) && numericValue(platform::alltrim(answer.success)) != 0;
}

// An unreadable or empty file ends with -1 before anything is applied. A file that has lines but
// no numbered transaction still goes through the evaluation, with no pairs.
int nchargeProcessAnsFile(Session& session, int64_t batchno, std::string_view procsetlfield,
                          const fs::path& answer) {
    std::string text;
    std::string error;
    const std::optional<std::vector<RawPair>> lines = readAnswerLines(answer.string(), text, error);
    if (!lines) {
        session.ui().message(error);
        return -1;
    }
    if (lines->empty()) {
        session.ui().message("ERROR 1002: Answer file is empty!");
        return -1;
    }
    auto answers = std::make_shared<std::map<int64_t, NchargeAnswer>>();
    std::vector<RawPair> pairs;
    for (const NchargeAnswer& one : nchargeAnswers(*lines)) {
        // Each transaction rides as one pair, keyed by its first line's number.
        (*answers)[one.lineNumber] = one;
        // The two texts stay empty because the callbacks look only at the line number and take the
        // rest from the map.
        pairs.push_back(RawPair{"", "", one.lineNumber});
    }
    // The reply path built from this folder serves twice: as the request path in the history of
    // declines, and as the file to move aside at closing. With no folder set, closing is given no
    // reply path.
    const std::string folder =
        platform::alltrim(platform::textOf(batchSetting(session, "datacfg", "nchargedir")));
    const fs::path reply = nchargeReplyFile(fs::path(folder), false, batchno);
    const PairRules rules = nchargeRules(session, batchno, procsetlfield, answers, reply.string());
    const std::optional<AnswerCounts> counts = evaluateAnswerPairs(session, batchno, pairs, rules);
    // Cleared before the counts are checked, so the "Evaluating record" notice also goes away when
    // the evaluation fails. In that case the function returns without closing the answer, and the
    // files stay where they are.
    session.ui().clearWait();
    if (!counts) {
        return -1;
    }
    showProcessingComplete(session, batchno, nchargeStyle());
    // When the reply itself was picked, it is moved aside once, as the request.
    closeSaleCreditAnswer(session, batchno, nchargeStyle(),
                          folder.empty() ? std::nullopt : std::optional<fs::path>(reply),
                          BackupMask{}, answer, "NCharge_Batch_" + std::to_string(batchno) + "_");
    return 0;
}

// Leaves the picking to the shared routine and passes nchargeProcessAnsFile as the step to run on
// the chosen file.
int cc_ncharge_evaluate_ans(Session& session, int64_t batchno, std::string_view procsetlfield) {
    return evaluatePickedAnswer(session, batchno, procsetlfield, "nchargedir",
                                &nchargeProcessAnsFile);
}

}  // namespace quorvane::card_processors
