#include "card_processors/nextday_funding.h"

#include <algorithm>
#include <chrono>
#include <optional>
#include <system_error>

#include "card_batches/batch_send.h"
#include "card_processors/answer_evaluation.h"
#include "card_processors/batch_contract.h"
#include "card_processors/sale_credit_requests.h"
#include "core/memo_lines.h"
#include "core/session.h"
#include "core/table_open.h"
#include "core/work_selections.h"
#include "payments/card_helpers.h"
#include "payments/payment_values.h"
#include "platform/files/code_page.h"
#include "platform/store/database.h"
#include "platform/store/table.h"
#include "platform/store/value.h"

namespace quorvane::card_processors {

namespace fs = std::filesystem;
using core::Session;
using platform::Table;
using platform::Value;

namespace {

constexpr std::string_view kName = "Nextday Funding";
constexpr std::string_view kNoRow = " Error 241:  Record not found in CCBATCH... paynum";
constexpr std::string_view kFolderInvalid =
    "The Nextday Funding (datacfg.NextdayDir) directory is not a valid directory.  Please "
    "correct this before continuing.";

/// A text value of a request line.
std::string quotedValue(std::string_view value) {
    std::string out = "\"";
    for (char c : platform::rtrim(value)) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) {
            continue;
        }
        out += c;
        if (c == '"') {
            out += '"';
        }
    }
    return out + "\"";
}

std::string tenWide(int64_t number) {
    return platform::padLeft(std::to_string(number), 10);
}

/// The request lines of rows, in the rows' order (ascending order number), and their record
/// numbers.
std::string requestText(Session& session, const std::vector<RequestRow>& rows, bool credit,
                        std::vector<int64_t>& recnos) {
    std::string text(kNextdayHeader);
    for (const RequestRow& row : rows) {
        NextdayLine line;
        line.credit = credit;
        line.cardnum = payments::clearCardNumber(session, row.row, "cardnum");
        line.exp = platform::textOf(row.row.get("exp"));
        line.addr = platform::textOf(row.customer->get("addr"));
        line.zip = platform::textOf(row.customer->get("zipcode"));
        line.cvv2 = payments::clearCvv(session, row.row, "cvv2");
        line.amount = platform::decimalOf(row.row.get("odr_total"));
        line.ordernum = row.ordernum();
        line.paynum = platform::integerOf(row.row.get("paynum"));
        text += nextdayRequestLine(line);
        recnos.push_back(row.recno);
    }
    return text;
}

/// The number of rows a file carries once sent (0 when the send was refused).
int64_t sendFile(Session& session, const fs::path& target, int64_t batchno,
                 std::string_view procsetlfield, const std::vector<RequestRow>& rows, bool credit,
                 bool& refused) {
    if (rows.empty()) {
        return 0;
    }
    FileRequest request;
    request.target = target;
    request.bytes = platform::encodeCodePage(requestText(session, rows, credit, request.rowRecnos),
                                             platform::CodePage::Windows1252);
    switch (sendRequestFile(session, nextdayProcessor(), batchno, procsetlfield, request)) {
        case SendOutcome::Sent:
        case SendOutcome::MarkedNotPublished:
            return static_cast<int64_t>(rows.size());
        case SendOutcome::Refused:
            break;
    }
    refused = true;
    return 0;
}

AnswerStyle makeStyle() {
    AnswerStyle style = saleCreditStyle(kName, "Nextday Funding batch file processing complete.");
    // No date hold, no attempt number, no club: the order keeps the request's pending flag.
    style.declineHold = [](PairUnit& unit) {
        Table& orders = unit.orders;
        orders.replace(
            {{"holdreason", Value("Declined Credit Card")},
             {"holdcode", Value("DEC CC")},
             {"odrstatus", Value(core::appendedLine(orders.get("odrstatus"),
                                                    " Credit card was declined on: " +
                                                        historyStampNow(unit.session).dateTime))}});
    };
    return style;
}

const AnswerStyle& nextdayStyle() {
    static const AnswerStyle style = makeStyle();
    return style;
}

bool decodeAnswer(Session&, const RawPair& raw, AnswerPair& pair, std::vector<std::string>&) {
    const AnswerRecord record = readAnswerColumns(raw.line1, nextdayAnswerLayout());
    pair.paynum = record.whole("paynum").value_or(0);
    const std::string& code = record.text("aprvcode");
    pair.code =
        platform::alltrim(code).rfind("AP", 0) == 0 ? AnswerCode::Approved : AnswerCode::Declined;
    pair.text = platform::rtrim(code);
    pair.resultText = pair.text;
    return true;
}

/// The answer's row: this batch's first row of the payment; else the first unsettled row of
/// the payment in another batch, when that row was sent to Nextday Funding and still waits
/// for its answer.
std::optional<int64_t> locateAnswer(Session& session, int64_t batchno, const AnswerPair& pair,
                                    std::vector<std::string>& messages) {
    Table* rows = core::dataSetTable(session, "ccbatch");
    if (rows != nullptr && pair.paynum > 0) {
        std::optional<int64_t> own = rows->database().connection().queryInt(
            "SELECT MIN(_recno) FROM " + core::sqlSource(*rows) +
                " WHERE ccbatchnum = ? AND paynum = ?",
            {Value(batchno), Value(pair.paynum)});
        if (own && *own > 0) {
            return own;
        }
        std::vector<int64_t> others;
        platform::Statement& st = rows->database().connection().cached(
            "SELECT _recno FROM " + core::sqlSource(*rows) +
            " WHERE paynum = ? AND settled = ? ORDER BY _recno");
        st.reset();
        st.bindAll({Value(pair.paynum), Value(false)});
        while (st.step()) {
            others.push_back(st.columnInt(0));
        }
        st.reset();
        const platform::KeptPlace kept(*rows);
        for (int64_t recno : others) {
            if (rows->go(recno) && answerableRow(session, batchno, rows->record(), kName)) {
                return recno;
            }
        }
    }
    messages.push_back(std::string(kNoRow) + tenWide(pair.paynum));
    return std::nullopt;
}

/// The common branches of the answer's payment (the row's), with a settled amount of 0.
void applyAnswer(PairUnit& unit) {
    AnswerPair pair = unit.pair;
    pair.paynum = platform::integerOf(unit.rows.get("paynum"));
    pair.amount = platform::Decimal(0);
    PairUnit inner{unit.session, unit.batchno,  pair,       unit.style,
                   unit.rows,    unit.payments, unit.orders};
    inner.oneFlow = unit.oneFlow;
    inner.verifyAddress = false;
    inner.fromcustpscreen = unit.fromcustpscreen;
    if (pair.code == AnswerCode::Approved) {
        applyApprovedAnswer(inner);
    } else {
        applyDeclinedAnswer(inner);
    }
    blankCvvAfterBatchAnswer(unit.session, unit.rows, pair.paynum);
    unit.succeeded = inner.succeeded;
    unit.failed = inner.failed;
    unit.messages.insert(unit.messages.end(), inner.messages.begin(), inner.messages.end());
}

PairRules nextdayRules(Session& session, int64_t batchno, std::string_view procsetlfield) {
    PairRules rules;
    rules.style = &nextdayStyle();
    rules.decode = decodeAnswer;
    rules.locate = locateAnswer;
    rules.apply = applyAnswer;
    // A payment without a row passes as a notice of three seconds.
    rules.show = [](Session& s, const std::string& text) {
        if (text.rfind(kNoRow, 0) == 0) {
            s.ui().timedNotice(text, std::chrono::seconds(3));
        } else {
            s.ui().message(text);
        }
    };
    const card_batches::BatchHeader header = card_batches::readBatchHeader(session, batchno);
    rules.updateReturnCounts = card_batches::returnCountsDue(
        session, kName, header.settlebtch, card_batches::screenOfFlagWord(procsetlfield));
    return rules;
}

std::string batchText(int64_t batchno) {
    return std::to_string(batchno);
}

}  // namespace

const OutsideProcessor& nextdayProcessor() {
    static const OutsideProcessor processor{kName, "CCNextDay", "CC NextDay Funding "};
    return processor;
}

fs::path nextdayRequestFile(const fs::path& folder, int64_t batchno) {
    return folder / (batchText(batchno) + "_CORLETT_SALE.TXT");
}

std::string nextdayRequestLine(const NextdayLine& line) {
    std::string addr = payments::GetCustAddrNum(line.addr);
    if (!line.credit) {
        std::replace(addr.begin(), addr.end(), ',', '-');
    }
    return std::string(line.credit ? "3" : "0") + ",0," + quotedValue(line.cardnum) + "," +
           quotedValue(mmyyFromYymm(platform::alltrim(line.exp))) + ",0," + quotedValue(addr) +
           "," + quotedValue(line.zip) + ",0," + quotedValue(line.cvv2) + "," +
           line.amount.abs().toString(2) + "," + std::to_string(line.ordernum) + "," +
           std::to_string(line.paynum) + "\r\n";
}

int64_t cc_requestfile_nextday_funding(Session& session, int64_t batchno,
                                       std::string_view procsetlfield) {
    BatchRun& run = batchRun(session);
    const std::optional<SaleCreditRequest> request =
        openSaleCreditRequest(session, batchno, procsetlfield,
                              {kName, "nextdaydir", kFolderInvalid, "sent to Nextday Funding",
                               "Creating Nextday Funding export..."});
    if (!request) {
        return -1;
    }
    const CreditSplit& split = request->split;
    bool refused = false;
    const int64_t salesSent = sendFile(session, nextdayRequestFile(request->folder, batchno),
                                       batchno, procsetlfield, request->sales, false, refused);
    const int64_t creditsSent =
        sendFile(session, nextdayRequestFile(request->folder, split.creditsBatchno),
                 split.creditsBatchno, procsetlfield, request->credits, true, refused);
    session.ui().clearWait();
    run.sentcnt = salesSent;
    if (split.separate) {
        run.ln_credits_sentcnt = creditsSent;
    } else {
        run.sentcnt += creditsSent;
    }
    if (refused && salesSent + creditsSent == 0) {
        run.sentcnt = -1;
        return -1;
    }
    std::string dialog;
    if (split.saleCount > 0 && split.creditCount > 0) {
        dialog =
            " Nextday Funding sale and credit export files have been created. \r"
            "Sales transactions were sent in batch #" +
            batchText(batchno) + "\rCredit transactions were sent in batch #" +
            batchText(split.creditsBatchno);
    } else if (split.saleCount > 0) {
        dialog = " Nextday Funding sale export file has been created. ";
    } else if (split.creditCount > 0) {
        dialog = " Nextday Funding credit export file has been created. ";
    }
    showRequestDialog(session, dialog, *request);
    return run.sentcnt;
}

// --- the answer --------------------------------------------------------------------------------

const AnswerLayout& nextdayAnswerLayout() {
    static const AnswerLayout layout{',',
                                     true,
                                     {{1, "paynum", 8, ColumnKind::Number},
                                      {2, "ordernum", 10, ColumnKind::Number},
                                      {3, "rspcode", 10},
                                      {4, "aprvcode", 10},
                                      {5, "approval", 10},
                                      {6, "addrver", 10},
                                      {7, "cardnum", 20}}};
    return layout;
}

std::vector<RawPair> nextdayAnswerLines(const std::vector<RawPair>& lines) {
    std::vector<RawPair> kept;
    for (const RawPair& line : lines) {
        const AnswerRecord record = readAnswerColumns(line.line1, nextdayAnswerLayout());
        const bool noOrder = record.whole("ordernum").value_or(0) == 0;
        if (noOrder && record.trimmed("cardnum").empty()) {
            continue;
        }
        kept.push_back(line);
    }
    if (!kept.empty()) {
        kept.erase(kept.begin());
    }
    if (!kept.empty()) {
        const AnswerRecord second = readAnswerColumns(kept.front().line1, nextdayAnswerLayout());
        if (platform::upper(second.trimmed("cardnum")).rfind("CCNUM", 0) == 0) {
            kept.erase(kept.begin());
        }
    }
    return kept;
}

int nextdayProcessAnsFile(Session& session, int64_t batchno, std::string_view procsetlfield,
                          const fs::path& answer) {
    std::string text;
    std::string error;
    const std::optional<std::vector<RawPair>> lines = readAnswerLines(answer.string(), text, error);
    if (!lines) {
        session.ui().message(error);
        return -1;
    }
    const std::vector<RawPair> answers = nextdayAnswerLines(*lines);
    const PairRules rules = nextdayRules(session, batchno, procsetlfield);
    if (!evaluateAnswerPairs(session, batchno, answers, rules)) {
        return -1;
    }
    if (!lines->empty()) {
        showProcessingComplete(session, batchno, nextdayStyle());
    }
    // The request's backup keeps no security code.
    const std::string folderSetting =
        platform::alltrim(platform::textOf(batchSetting(session, "datacfg", "nextdaydir")));
    const std::optional<fs::path> request =
        folderSetting.empty()
            ? std::nullopt
            : std::optional<fs::path>(nextdayRequestFile(fs::path(folderSetting), batchno));
    closeSaleCreditAnswer(session, batchno, nextdayStyle(), request, BackupMask{',', {9}}, answer,
                          "Nextday_Batch_" + batchText(batchno) + "_");
    return 0;
}

int cc_nextday_funding_evaluate_ans_3(Session& session, int64_t batchno,
                                      std::string_view procsetlfield) {
    return evaluatePickedAnswer(session, batchno, procsetlfield, "nextdaydir",
                                &nextdayProcessAnsFile);
}

}  // namespace quorvane::card_processors
