/*
 * Applies a processor's answer file to a card batch: the file is read into pairs of lines, each
 * pair is matched to a ccbatch row, and the outcome goes to that row, its payment and its orders.
 * evaluateAnswerPairs runs the pairs in chunks, with one transaction for the chunk and an inner
 * one for each pair, and closes the batch header with the last chunk. The row's flags record what
 * was answered, so a repeated run counts recorded answers without applying them again. AnswerStyle
 * and PairRules carry the differences between processors.
 */
#include "card_processors/answer_evaluation.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <system_error>

#include "card_batches/batch_reports.h"
#include "card_batches/return_counts.h"
#include "card_processors/batch_contract.h"
#include "clubs/order_holds.h"
#include "core/account_postings.h"
#include "core/memo_lines.h"
#include "core/next_numbers.h"
#include "core/session.h"
#include "core/table_open.h"
#include "core/work_selections.h"
#include "order_entry/order_services.h"
#include "payments/icverify_exchange.h"
#include "payments/payment_values.h"
#include "platform/crash_point.h"
#include "platform/files/atomic_file.h"
#include "platform/files/code_page.h"
#include "platform/files/exchange_text.h"
#include "platform/store/database.h"
#include "platform/store/store_error.h"
#include "platform/store/table.h"
#include "platform/store/transaction.h"

namespace quorvane::card_processors {

namespace fs = std::filesystem;
using core::Session;
using platform::Decimal;
using platform::Record;
using platform::Table;
using platform::Value;

namespace {

using Fields = std::vector<std::pair<std::string, Value>>;

// Gives a reference that callers can use without a null test, because a table that cannot be
// opened throws. The code FileNotFound is not the one evaluateAnswerPairs handles, so such an
// error ends the evaluation.
Table& dataTable(Session& session, std::string_view name, std::string_view tag = {}) {
    Table* table = core::dataSetTable(session, name, tag);
    if (table == nullptr) {
        throw platform::StoreError(platform::StoreErrorCode::FileNotFound,
                                   "the table " + std::string(name) + " cannot be opened");
    }
    return *table;
}

/// Text values cut to their fields' widths, as a replace of the xBase table stores them.
void write(Table& table, Fields fields) {
    // Only text is cut; other values pass unchanged. The width is that of the target field, so the
    // same answer text may be stored at different lengths in the row, the payment and the order.
    for (auto& [field, value] : fields) {
        if (value.isText()) {
            value = Value(core::fittedText(table, field, value.text()));
        }
    }
    table.replace(fields);
}

// Pads a number on the left to ten characters for message texts; 4711 gets six pad characters in
// front.
std::string tenWide(int64_t number) {
    return platform::padLeft(std::to_string(number), 10);
}

// Makes the tag the active order and then looks for the exact key; on true the table stands on
// that record. False means either that the tag could not be set or that the key is absent. Order
// and position change for the caller as well, hence the KeptPlace around many of the calls.
bool seekNumber(Table& table, std::string_view tag, int64_t key) {
    return table.setOrder(tag) && table.seek(Value(key), platform::SeekMode::Exact);
}

// Decides which set of fields an answer fills: with settlecc set the row is a settlement,
// otherwise an authorization. The table must stand on the row in question.
bool rowSettles(const Table& rows) {
    return platform::logicalOf(rows.get("settlecc"));
}

}  // namespace

// --- settings and texts ---------------------------------------------------------------------

Value batchSetting(Session& session, std::string_view table, std::string_view field) {
    // cfg is looked up in the session's originaldir, the other settings tables in datadir.
    const std::string& folder =
        table == "cfg" ? session.dataSet.originaldir : session.dataSet.datadir;
    Table* settings = core::openedTable(session, table, folder);
    // A missing table or field gives an empty Value and no error, so a caller cannot tell it from
    // a setting that was left blank.
    if (settings == nullptr || !settings->schema().field(field)) {
        return Value();
    }
    // A table already on its row is refreshed so that a setting changed in the meantime is seen;
    // one standing at the end goes to its first row. If the table has no rows, the result below is
    // an empty Value.
    if (settings->eof()) {
        settings->goTop();
    } else {
        settings->refresh();
    }
    return settings->eof() ? Value() : settings->get(field);
}

std::string supportPhone(Session& session) {
    const std::string phone =
        platform::alltrim(platform::textOf(batchSetting(session, "cfg", "supportphn")));
    // A number made of spaces counts as none, and the built-in default takes its place in the
    // message.
    return phone.empty() ? std::string(kDefaultSupportPhone) : phone;
}

HistoryStamp historyStampNow(Session& session) {
    // The date is the first ten characters of the full stamp, so the two agree in form; the time
    // is taken from the session clock.
    const std::string stamp = payments::historyStamp(session);
    return {stamp.substr(0, 10), session.clock().now().timeText(), stamp};
}

// Builds the sentence the payment history uses for different events. The head comes without a
// trailing space, since " on " is added here.
std::string historyLine(Session& session, std::string_view head) {
    const HistoryStamp now = historyStampNow(session);
    return std::string(head) + " on " + now.date + " At " + now.time +
           " by User: " + session.login.lastid;
}

// --- answer files ------------------------------------------------------------------------------

std::optional<std::vector<std::string>> readAnswerFileLines(const std::string& file,
                                                            std::string& text, std::string& error) {
    std::error_code ec;
    // The size is asked for before any reading, so that a file over the limit can be refused
    // without loading it. Errors land in ec and do not throw.
    const uintmax_t size = fs::file_size(file, ec);
    std::ifstream in(file, std::ios::binary);
    // A failed size query and a failed open give the same message. On this and the two refusals
    // below, text is not assigned and error holds what the user should read.
    if (ec || !in) {
        error = "ERROR 1001: Cannot open answer file!";
        return std::nullopt;
    }
    if (size > kLargestBatchAnswer) {
        error = "The answer file " + fs::path(file).filename().string() + " holds " +
                std::to_string(size) + " bytes, more than a batch answer can; nothing was applied.";
        return std::nullopt;
    }
    std::string raw(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>{});
    // The test runs on the raw bytes and refuses the file as a whole, so no part of a damaged or
    // foreign file is applied.
    if (raw.find('\0') != std::string::npos || platform::hasControlBytes(raw)) {
        error = "The answer file " + fs::path(file).filename().string() +
                " holds zero bytes or other control characters, so it is no answer file; "
                "nothing was applied.";
        return std::nullopt;
    }
    // The caller gets the decoded text as well as the lines; fileBatchAnswer takes such a text and
    // encodes it back to the same code page.
    text = platform::decodeCodePage(raw, platform::CodePage::Windows1252);
    std::vector<std::string> lines;
    std::string line;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            lines.push_back(line);
            line.clear();
            // CR LF is one line end, and a lone CR or LF is one too: a CR LF b CR c gives three
            // lines. Counting CR LF twice would put an empty line after each real one and upset
            // the pairing.
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
                ++i;
            }
        } else {
            line += c;
        }
    }
    // Keeps a last line that has no line end.
    if (!line.empty()) {
        lines.push_back(line);
    }
    // Blank lines are removed at the end only. One in the middle must stay, because
    // readAnswerPairs goes by position and would otherwise join the wrong lines from there on.
    while (!lines.empty() && platform::alltrim(lines.back()).empty()) {
        lines.pop_back();
    }
    return lines;
}

std::optional<std::vector<RawPair>> readAnswerPairs(const std::string& file, std::string& text,
                                                    std::string& error) {
    std::optional<std::vector<std::string>> lines = readAnswerFileLines(file, text, error);
    if (!lines) {
        return std::nullopt;
    }
    // Trailing blank lines are already gone, so a file of nothing but blank lines is reported as
    // empty too.
    if (lines->empty()) {
        error = "ERROR 1002: Answer file is empty!";
        return std::nullopt;
    }
    std::vector<RawPair> pairs;
    pairs.reserve(lines->size() / 2 + 1);
    for (size_t i = 0; i < lines->size(); i += 2) {
        pairs.push_back(RawPair{(*lines)[i],
                                i + 1 < lines->size() ? (*lines)[i + 1] : std::string(),
                                static_cast<int64_t>(i) + 1});
    }
    return pairs;
}

std::string answerResultText(std::string_view line2) {
    // A field that cannot be found and a field that is empty are treated alike: both become
    // kUnparsedAnswer, so the later steps receive that marker text as the result.
    std::optional<std::string> result = payments::quotedField(line2, 3);
    if (!result || result->empty()) {
        return std::string(kUnparsedAnswer);
    }
    return *result;
}

// The first character alone decides, in upper or lower case: N is a decline, and Y, B, Q, P and C
// are approvals. An empty text must be caught before character 0 is read. Whatever else arrives is
// Unknown and is not taken for either outcome.
AnswerCode icverifyAnswerCode(std::string_view resultText) {
    if (resultText.empty()) {
        return AnswerCode::Unknown;
    }
    switch (platform::upper(resultText.substr(0, 1))[0]) {
        case 'N':
            return AnswerCode::Declined;
        case 'Y':
        case 'B':
        case 'Q':
        case 'P':
        case 'C':
            return AnswerCode::Approved;
        default:
            return AnswerCode::Unknown;
    }
}

std::string storedAnswerText(std::string_view resultText, bool verifyAddress) {
    return payments::authorizationOf(resultText, verifyAddress);
}

const AnswerStyle& icverifyStyle() {
    // Built on first use and then shared by reference as a constant; a caller that needs other
    // settings works on a copy, as heldOrdersStyle does.
    static const AnswerStyle style = [] {
        AnswerStyle s;
        s.avsText = [](char letter) { return payments::avsText(letter); };
        s.avsHoldCode = [](char, const std::string& text) { return "AVS: " + text; };
        return s;
    }();
    return style;
}

AnswerStyle heldOrdersStyle() {
    // Starts as a copy, so a setting not changed below follows icverifyStyle, including later
    // changes made there.
    AnswerStyle style = icverifyStyle();
    style.answerFileLine = false;
    style.triesRule = AnswerStyle::TriesRule::Always;
    style.triesTimesWord = " time.   ";
    style.triesSentence = false;
    style.unpendDeclined = true;
    style.releaseRequestHold = true;
    style.releaseClub = false;
    return style;
}

// --- shared pieces of a pair ----------------------------------------------------------------

namespace {

/// Moves the unit's history lines into `payment` as the payment's new `icvstatus`, so they
/// are written with the payment's other fields in one statement.
void addPaymentHistory(PairUnit& unit, Fields& payment) {
    // The lines are joined with a carriage return and none in front: entries a and b become a, CR,
    // b. unit.payments must stand on the payment, because the joined text is appended to the
    // icvstatus read from it.
    std::string lines;
    for (const std::string& line : unit.history) {
        lines += (lines.empty() ? "" : "\r") + line;
    }
    // Emptied so that a second call for the same unit does not write the same lines twice.
    unit.history.clear();
    if (!lines.empty()) {
        payment.emplace_back("icvstatus",
                             Value(core::appendedLine(unit.payments.get("icvstatus"), lines)));
    }
}

}  // namespace

// Writes the waiting history lines on their own, for use where no other payment field changes. If
// no line is waiting, the payment is not written.
void appendPaymentHistory(PairUnit& unit) {
    Fields payment;
    addPaymentHistory(unit, payment);
    if (!payment.empty()) {
        write(unit.payments, payment);
    }
}

// The order meant must already be the current record, since its present odrstatus is read and
// extended.
void appendOrderHistory(Table& orders, std::string_view line) {
    write(orders, {{"odrstatus", Value(core::appendedLine(orders.get("odrstatus"), line))}});
}

// Clears the CVV fields in the three tables that carry them: the batch row, the payment and the
// payment's orders. rows must stand on the answered row. Records whose fields are already empty
// are not written, so repeating the call changes nothing.
void blankCvvAfterBatchAnswer(Session& session, Table& rows, int64_t paynum) {
    const Fields blank = {{"cvv2", Value("")}, {"cvv2_enc", Value("")}};
    if (!platform::textOf(rows.get("cvv2")).empty() ||
        !platform::textOf(rows.get("cvv2_enc")).empty()) {
        rows.replace(blank);
    }
    Table& payments = dataTable(session, "payments");
    const auto blankPayment = [&] {
        if (!platform::textOf(payments.get("paycvv2")).empty() ||
            !platform::textOf(payments.get("paycvv2_enc")).empty()) {
            payments.replace({{"paycvv2", Value("")}, {"paycvv2_enc", Value("")}});
        }
    };
    if (!payments.eof() && platform::integerOf(payments.get("paynum")) == paynum) {
        // The answer's own write has just left the payment current, as stored.
        blankPayment();
    } else {
        // Here the payment has to be searched for, which moves the table, so the caller's position
        // is restored afterwards. A payment that is not found is passed over.
        const platform::KeptPlace kept(payments);
        if (seekNumber(payments, "paynum", paynum)) {
            blankPayment();
        }
    }
    Table& orders = dataTable(session, "orders");
    std::vector<int64_t> recnos;
    // Several orders can share one payment, so they are fetched by query. The record numbers are
    // gathered and the statement is reset before the write, so that the cached query is not still
    // reading the table being changed.
    platform::Statement& st = orders.database().connection().cached(
        "SELECT _recno FROM " + core::sqlSource(orders) +
        " WHERE paynum = ? AND (cvv2 <> '' OR cvv2_enc <> '')");
    st.reset();
    st.bind(1, Value(paynum));
    while (st.step()) {
        recnos.push_back(st.columnInt(0));
    }
    st.reset();
    if (!recnos.empty()) {
        orders.replaceRows(recnos, blank);
    }
}

// Adds up the order totals of a payment, leaving out orders with status D. Orders of 40.00 and
// 25.50 plus a D order of 10.00 give 65.50; a payment without orders gives zero.
Decimal collectedOfPayment(Session& session, int64_t paynum) {
    Table& orders = dataTable(session, "orders");
    platform::Statement& st =
        orders.database().connection().cached("SELECT odr_total FROM " + core::sqlSource(orders) +
                                              " WHERE paynum = ? AND odr_status <> 'D'");
    st.reset();
    st.bind(1, Value(paynum));
    Decimal sum;
    while (st.step()) {
        sum = sum + platform::decimalOf(st.column(0, platform::ValueKind::Number, 2));
    }
    st.reset();
    return sum.round(2);
}

void releaseClubHold(Session& session, int64_t rpclubnum) {
    // Zero or less means the order belongs to no club, and there is nothing to release.
    if (rpclubnum <= 0) {
        return;
    }
    Table& clubs = dataTable(session, "clubs");
    const platform::KeptPlace kept(clubs);
    // A club that is missing or not pending is left untouched, so no comment about a cleared hold
    // is added to it.
    if (!seekNumber(clubs, "ocnum", rpclubnum) || !platform::logicalOf(clubs.get("pending"))) {
        return;
    }
    // The old hold code and reason must be read into the comment before the replace below blanks
    // them; the comment is then their only remaining trace on the club.
    const std::string comment =
        "Pending hold was cleared by the CC Batch processing.  The HOLD CODE was [" +
        platform::alltrim(platform::textOf(clubs.get("hold_code"))) +
        "] and the HOLD REASON was [" +
        platform::alltrim(platform::textOf(clubs.get("hold_reasn"))) + "]";
    clubs.replace({{"club_cmts", Value(core::appendedLine(clubs.get("club_cmts"), comment))},
                   {"pending", Value(false)},
                   {"hold_code", Value("")},
                   {"hold_reasn", Value("")}});
}

// --- shared procedures --------------------------------------------------------------------

int MarkPending_over_cctries(Session& session, int64_t paynum) {
    // This short form discards the attempt number and takes the default wording and options.
    int64_t attempt = 0;
    return MarkPending_over_cctries(session, paynum, attempt);
}

// Holds a payment's orders once its failed, sent rows reach the badcctries limit. attempt is set
// to the count only if the limit was reached and is 0 otherwise; applyDeclinedAnswer reads it to
// learn whether this step acted. The return value is 0 either way.
int MarkPending_over_cctries(Session& session, int64_t paynum, int64_t& attempt,
                             std::string_view timesWord, bool withSentence, bool pend) {
    attempt = 0;
    const std::string selected = session.selected();
    Table& rows = dataTable(session, "ccbatch");
    // The count covers the payment's rows in whatever batch they lie. applyDeclinedAnswer marks
    // its row failed before calling, so the present decline is included.
    const int64_t count = rows.database()
                              .connection()
                              .queryInt("SELECT COUNT(*) FROM " + core::sqlSource(rows) +
                                            " WHERE paynum = ? AND failed = ? AND senttoicv = ?",
                                        {Value(paynum), Value(true), Value(true)})
                              .value_or(0);
    const int64_t limit = platform::integerOf(batchSetting(session, "datacfg", "badcctries"));
    // With a limit of 3 the second failure does nothing and the third acts, as does a fourth. The
    // test for a count above 0 stops a limit of 0 from holding orders that have no failure.
    if (count >= limit && count > 0) {
        attempt = count;
        const HistoryStamp now = historyStampNow(session);
        std::string line = "Credit Card failed: " + std::to_string(count) + std::string(timesWord) +
                           " - Date:  " + now.date + " Time:  " + now.time +
                           "   by: " + session.login.lastid;
        if (withSentence) {
            line +=
                " Order was placed on PENDING hold because failed attempts equals or exceeds the "
                "DATACFG.BADCCTRIES setting.";
        }
        Table& orders = dataTable(session, "orders");
        const platform::KeptPlace kept(orders);
        std::vector<int64_t> recnos;
        // The index walk only collects record numbers, and the writes follow in a loop of their
        // own, so the walk does not depend on records that are changing beneath it.
        if (orders.setOrder("paynum")) {
            for (bool found = orders.seek(Value(paynum), platform::SeekMode::Exact);
                 found && !orders.eof() && platform::integerOf(orders.get("paynum")) == paynum;
                 orders.skip()) {
                recnos.push_back(orders.recno());
            }
        }
        for (int64_t recno : recnos) {
            if (orders.go(recno)) {
                Fields fields = {
                    {"holdcode", Value("Failed CC: ")},
                    {"holdreason",
                     Value(" Failed credit card attempt. #: " + std::to_string(count))},
                    {"odrstatus", Value(core::appendedLine(orders.get("odrstatus"), line))}};
                // Without pend, the hold code, the reason and the history line are still written,
                // but the pending flag stays as it was.
                if (pend) {
                    fields.emplace_back("pending", Value(true));
                }
                write(orders, fields);
            }
        }
    }
    // Puts back the work area that was selected on entry.
    session.select(selected);
    return 0;
}

int Mark_Order_Address_Verifed_Failed(Session& session, int64_t ordernum, char avsLetter,
                                      std::string_view resultText) {
    return Mark_Order_Address_Verifed_Failed(session, ordernum, avsLetter, resultText,
                                             icverifyStyle());
}

// Records a failed address check on the order and decides whether to hold it. The history line is
// written in each case once the order is found; then the order total and the kind of failure
// choose between a hold and an explanatory note. The result is 0 on all paths, so a missing order
// shows only as the message.
int Mark_Order_Address_Verifed_Failed(Session& session, int64_t ordernum, char avsLetter,
                                      std::string_view resultText, const AnswerStyle& style) {
    // A style without its own letter texts borrows those of icverifyStyle.
    const std::string text =
        style.avsText ? style.avsText(avsLetter) : icverifyStyle().avsText(avsLetter);
    Table& orders = dataTable(session, "orders");
    const platform::KeptPlace kept(orders);
    if (!seekNumber(orders, "ordernum", ordernum)) {
        session.ui().message("ERROR -245: Unable to locate ORDER record.");
        return 0;
    }
    const HistoryStamp now = historyStampNow(session);
    // The history quotes either the address letter or the last character of the result text, as
    // the style says. A letter of zero or an empty result text gives an empty quote.
    const std::string last = style.avsQuotesLetter
                                 ? std::string(avsLetter == '\0' ? 0 : 1, avsLetter)
                             : resultText.empty() ? std::string()
                                                  : std::string(1, resultText.back());
    appendOrderHistory(orders, std::string(style.avsHistoryHead) + last + " - " + text +
                                   " - Date:  " + now.date + " Time:  " + now.time);
    const Decimal limit = platform::decimalOf(batchSetting(session, "datacfg", "pendavsamt"));
    // The total must exceed pendavsamt. With a limit of 50.00, an order of 50.00 only gets the
    // note in the last branch, while one of 50.01 goes on to the hold decision.
    if (platform::decimalOf(orders.get("odr_total")) > limit) {
        const bool partial =
            avsLetter != '\0' && style.partialLetters.find(avsLetter) != std::string_view::npos;
        // A partial failure is one whose letter the style lists. It is noted without a hold when
        // pendavspar is off; with the setting on it is held like a full failure.
        if (!platform::logicalOf(batchSetting(session, "datacfg", "pendavspar")) && partial) {
            write(orders, {{"odrstatus",
                            Value(platform::rtrim(platform::textOf(orders.get("odrstatus"))) +
                                  "\rPartial AVS failure, but option to pend on partial failure "
                                  "(PENDAVSPAR) is turned off.")}});
        } else {
            // A style may phrase the hold code itself; otherwise it is the letter's text behind
            // "AVS: ". write cuts it to the field's width.
            const std::string code =
                style.avsHoldCode ? style.avsHoldCode(avsLetter, text) : "AVS: " + text;
            write(orders, {{"pending", Value(true)},
                           {"holdreason", Value("Address does not match credit card account "
                                                "information")},
                           {"holdcode", Value(code)}});
        }
    } else {
        write(orders,
              {{"odrstatus", Value(platform::rtrim(platform::textOf(orders.get("odrstatus"))) +
                                   "\rFailed AVS, but under payment amount to pend.  ")}});
    }
    return 0;
}

std::string Apply_Funds_From_Cust_Account(Session& session, bool refund, int64_t paynum,
                                          int64_t custnum, const Decimal& amount) {
    return Apply_Funds_From_Cust_Account(session, refund, paynum, custnum, amount, 0, "");
}

// Moves the second payment's amount to or from the customer's account, once per payment. The
// result is "OK" or a sentence that the caller stores as the order's hold reason.
std::string Apply_Funds_From_Cust_Account(Session& session, bool refund, int64_t paynum,
                                          int64_t custnum, const Decimal& amount, int64_t ordernum,
                                          std::string_view approval) {
    const int64_t transnum = core::GetRecNo(session, "payment_on_account", "transnum");
    // The sign of the amount is dropped; refund alone decides between a credit and a debit.
    const Decimal absolute = amount.abs();
    Table& cust = dataTable(session, "cust");
    const platform::KeptPlace kept(cust);
    if (!seekNumber(cust, "custnum", custnum)) {
        return "Customer record not found!";
    }
    if (transnum < 0) {
        return "Settle attempt: no number for the account entry.";
    }
    const std::string number = std::to_string(paynum);
    core::AccountPosting posting{
        .transnum = transnum,
        .custnum = custnum,
        .credit = refund,
        .amount = absolute,
        .onlyWhatBalanceCovers = !refund,
        .checknum = refund ? "From Payment #: " + number : "To Payment #: " + number,
        .comments =
            refund ? "Amount credited as a refund on refund order #'s (2nd payment): " +
                         tenWide(ordernum)
                   : "Amount applied as payment on order #'s (2nd payment): " + tenWide(ordernum),
        .fields = {{"paynum", Value(paynum)}, {"approval", Value(std::string(approval))}},
    };
    // The flag, the balance and the row move together: a payment posted by an earlier run
    // or another workstation is not posted again, and a balance that does not cover the
    // debit leaves the flag as it was.
    std::string result = "OK";
    {
        platform::Transaction transaction(cust.database().connection());
        // If the flag is already claimed the block does nothing and the result stays "OK", so a
        // payment posted earlier does not put its order on hold.
        if (core::claimPaymentFlag(session, paynum, "payaccproc")) {
            if (core::postAccountTransaction(session, posting) == core::PostingOutcome::Posted) {
                transaction.commit();
            } else {
                // Leaving the block without a commit undoes the claim along with the posting. The
                // amount in the text is a whole number: 49.60 is reported as 50.
                result = "Settle attempt: Not enough on account:" +
                         std::to_string(absolute.round(0).wholePart());
            }
        }
    }
    // The posting is called through the session and not through these table references, so both
    // records are read again before later code uses the balance or the payaccproc flag.
    cust.refresh();
    Table& payments = dataTable(session, "payments");
    const platform::KeptPlace keptPayment(payments);
    if (seekNumber(payments, "paynum", paynum)) {
        payments.refresh();
    }
    return result;
}

// --- the standard branches ------------------------------------------------------------------

bool applyDeclinedAnswer(PairUnit& unit) {
    Session& session = unit.session;
    const std::string& text = unit.pair.text;
    const bool settles = rowSettles(unit.rows);
    unit.failed = true;
    Fields row;
    // A settlement's text goes to settlapp and an authorization's to approval. With oneFlow a
    // settlement row stands for both steps and fills both fields. The payment and order writes
    // below follow the same split.
    if (settles) {
        row.emplace_back("settlapp", Value(text));
        if (unit.oneFlow) {
            row.emplace_back("approval", Value(text));
        }
    } else {
        row.emplace_back("approval", Value(text));
    }
    row.emplace_back("failed", Value(true));
    row.emplace_back("failreas", Value(text));
    // rowAnswerState reads this R back: a failed row with it counts as declined, a failed row
    // without it as released and open to a new answer.
    row.emplace_back("failedtype", Value("R"));
    write(unit.rows, row);

    const int64_t paynum = unit.pair.paynum;
    // The row was marked failed above, before this lookup, so the failure is recorded even when
    // the payment is not found.
    if (!seekNumber(unit.payments, "paynum", paynum)) {
        unit.messages.push_back("ERROR -244: Unable to locate PAYMENT record.");
        return false;
    }
    const AnswerStyle& style = unit.style;
    // A payment that already has a settlement date keeps its values when a decline arrives later.
    // The waiting history lines are dropped, one note is added, and neither the tries step nor the
    // holds run.
    if (unit.style.noteDeclineAfterSettlement && !unit.payments.get("paysettldt").isEmpty()) {
        unit.history.clear();
        write(unit.payments,
              {{"icvstatus", Value(platform::textOf(unit.payments.get("icvstatus")) +
                                   "Declined record processed AFTER the settled record. On: " +
                                   historyStampNow(session).dateTime)}});
        return false;
    }
    int64_t attempt = 0;
    // By default an authorization and a oneFlow settlement count toward the tries limit, and a
    // pure settlement does not. The style can narrow this to authorizations or extend it to all
    // declines.
    bool runTries = !settles || unit.oneFlow;
    if (unit.style.triesRule == AnswerStyle::TriesRule::AuthorizationOnly) {
        runTries = !settles;
    } else if (unit.style.triesRule == AnswerStyle::TriesRule::Always) {
        runTries = true;
    }
    if (runTries) {
        (void)MarkPending_over_cctries(session, paynum, attempt, unit.style.triesTimesWord,
                                       unit.style.triesSentence, unit.style.triesPend);
    }
    Fields payment = {{"payvalidcc", Value(false)}};
    if (settles) {
        payment.emplace_back("paysettlap", Value(text));
        payment.emplace_back("settlecc", Value(true));
        if (unit.oneFlow) {
            payment.emplace_back("payapprov", Value(text));
        }
    } else {
        payment.emplace_back("payapprov", Value(text));
    }
    payment.emplace_back("ccprocess", Value(std::string(unit.style.processorName)));
    unit.history.push_back(historyLine(session, std::string(unit.style.historyName) + " declined"));
    // Added last, so that icvstatus travels in the same write as the other payment fields.
    addPaymentHistory(unit, payment);
    write(unit.payments, payment);

    const int64_t ordernum = platform::integerOf(unit.rows.get("ordernum"));
    if (!seekNumber(unit.orders, "ordernum", ordernum)) {
        unit.messages.push_back("ERROR -245: Unable to locate ORDER record.");
        return false;
    }
    // Read before the hold steps can touch the order; it is needed further down to decide whether
    // a hold is placed at all.
    const bool processedBefore = platform::logicalOf(unit.orders.get("processed"));
    write(unit.orders, {{"validcc", Value(false)}});
    if (unit.style.unpendDeclined) {
        // The tries step's hold stands; otherwise the decline ends the writer's hold.
        Fields order = {
            {"odrstatus",
             Value(platform::rtrim(platform::textOf(unit.orders.get("odrstatus"))) +
                   (attempt > 0 ? "\rOrder was not unpended during the evaluation of the answer "
                                  "file (CC was declined)."
                                : "\rOrder was unpended during the evaluation of the answer file "
                                  "(CC was declined)."))}};
        // Attempt 0 means the tries step placed no hold, so pending can be cleared. Otherwise
        // clearing it would cancel the hold that step has just set.
        if (attempt == 0) {
            order.emplace_back("pending", Value(false));
        }
        write(unit.orders, order);
    }
    if (!style.declineOrderNote.empty()) {
        write(
            unit.orders,
            {{"odrstatus", Value(platform::alltrim(platform::textOf(unit.orders.get("odrstatus"))) +
                                 "\r" + std::string(style.declineOrderNote))}});
    }
    // A style with its own hold routine replaces both the standard order hold and the club step in
    // the other branch.
    if (style.declineHold) {
        style.declineHold(unit);
    } else {
        // The tries step reports a number only at or above the limit; below it the style's fixed
        // number is shown in the texts, padded to a width if the style asks for one.
        std::string n = std::to_string(attempt > 0 ? attempt : style.attemptUnderLimit);
        if (style.attemptWidth > 0) {
            n = platform::padLeft(n, static_cast<size_t>(style.attemptWidth));
        }
        // For styles that ask for it, an order already processed before this answer is not put on
        // hold because its settlement was declined.
        if (!(style.noHoldWhenProcessedSettles && processedBefore && settles)) {
            const HistoryStamp now = historyStampNow(session);
            const int64_t days =
                platform::integerOf(batchSetting(session, "settings_ccbatch", "holdccdecl"));
            clubs::Place_Order_On_Hold(
                session, ordernum, "DEC CC", " Failed credit card attempt # " + n,
                "Credit Card failed:  Attempt # " + n + " - Date:  " + now.date +
                    " Time:  " + now.time + "   by: " + session.login.lastid +
                    ".  Returned code was " + platform::alltrim(text) +
                    " Order was placed ON HOLD for " + std::to_string(days) + " days.");
            (void)seekNumber(unit.orders, "ordernum", ordernum);
        }
        // The club is dealt with even if the order hold was skipped; its number is read from the
        // order that was looked up above.
        clubs::Pend_Replenishment_Club(session, platform::integerOf(unit.orders.get("rpclubnum")),
                                       true, text, ordernum);
    }
    (void)seekNumber(unit.orders, "ordernum", ordernum);
    // The answer text is written to the order after the hold steps, once the order has been looked
    // up again, so that it lands on this order and not on a record those steps moved to.
    if (settles) {
        Fields order = {{"settapprov", Value(text)}};
        if (unit.oneFlow) {
            order.emplace_back("approval", Value(text));
        }
        write(unit.orders, order);
    } else {
        write(unit.orders, {{"approval", Value(text)}});
    }
    return true;
}

// Records an approval on the row, the payment and the order, and posts a second payment from the
// customer's account if there is one. As with a decline, false means a record was missing, while
// the earlier writes of the pair remain.
bool applyApprovedAnswer(PairUnit& unit) {
    Session& session = unit.session;
    const std::string& text = unit.pair.text;
    // With authorizeOnly the answer is handled as an authorization whatever the row's settlecc
    // flag says.
    const bool settles = !unit.style.authorizeOnly && rowSettles(unit.rows);
    const int64_t ordernum = platform::integerOf(unit.rows.get("ordernum"));
    const AnswerStyle& style = unit.style;
    const char avs = unit.pair.avsLetter;
    // Without a list of its own, a style treats every letter but X and Y as a failed check, a
    // missing letter included. With a list, only the letters in it fail, and a missing letter
    // passes.
    const bool avsLetterChecked =
        style.avsLetters.empty()
            ? avs != 'X' && avs != 'Y'
            : avs != '\0' && style.avsLetters.find(avs) != std::string_view::npos;
    const bool checkAddress =
        unit.verifyAddress && style.verifyAddress && avsLetterChecked && !settles;
    // The address result applies to authorizations only, and an approval stays an approval even if
    // the address fails. The style chooses whether the order is examined here or after its own
    // fields are written.
    if (checkAddress && !style.verifyAddressLast) {
        (void)Mark_Order_Address_Verifed_Failed(session, ordernum, avs, unit.pair.resultText,
                                                unit.style);
    }
    unit.succeeded = true;
    Fields row;
    if (settles) {
        row.emplace_back("settlapp", Value(text));
        // settled or processed is what rowAnswerState later looks at, so this write is what keeps
        // the same answer from being applied again. With oneFlow the one approval sets both.
        row.emplace_back("settled", Value(true));
        if (unit.oneFlow) {
            row.emplace_back("approval", Value(text));
            row.emplace_back("processed", Value(true));
        }
    } else {
        row.emplace_back("approval", Value(text));
        row.emplace_back("processed", Value(true));
    }
    // Clears the mark of an earlier failure, such as that of a released row which now has its
    // approval.
    row.emplace_back("failed", Value(false));
    write(unit.rows, row);

    // When the run comes from the customer screen, the temporary selection is updated too, so its
    // flags agree with the row. If that table or the order in it is missing, a message is added
    // and the approval goes on.
    if (unit.fromcustpscreen && style.markSelection) {
        Table* selection = session.area("srchtemp");
        bool marked = false;
        if (selection != nullptr) {
            const platform::KeptPlace kept(*selection);
            if (seekNumber(*selection, "ordernum", ordernum)) {
                Fields flags;
                if (settles) {
                    flags.emplace_back("settled", Value(true));
                    if (unit.oneFlow) {
                        flags.emplace_back("processed", Value(true));
                    }
                } else {
                    flags.emplace_back("processed", Value(true));
                }
                selection->replace(flags);
                marked = true;
            }
        }
        if (!marked) {
            unit.messages.push_back(
                " Error 245!  Unable to update Srchtemp.dbf! ccbatch.ordernum: " +
                tenWide(ordernum));
        }
    }

    const int64_t paynum = unit.pair.paynum;
    if (!seekNumber(unit.payments, "paynum", paynum)) {
        unit.messages.push_back("ERROR 242: Unable to locate PAYMENT record. Payment Number: " +
                                tenWide(paynum));
        return false;
    }
    // Taken from the stored row and not from settles, so a row already marked settled counts as
    // well.
    const bool nowSettled = platform::logicalOf(unit.rows.get("settled"));
    // The account is posted only for a second payment of type T that is not yet marked as posted
    // and whose row is settled. For a mere authorization no money moves.
    if (platform::rtrim(platform::textOf(unit.payments.get("payothmop"))) == "T" &&
        !platform::logicalOf(unit.payments.get("payaccproc")) && nowSettled) {
        // An order of type R turns the posting into a credit. The lookup is wrapped in a KeptPlace
        // because the orders table is used again afterwards.
        bool refund = false;
        {
            const platform::KeptPlace kept(unit.orders);
            refund = seekNumber(unit.orders, "ordernum", ordernum) &&
                     platform::rtrim(platform::textOf(unit.orders.get("odr_type"))) == "R";
        }
        const std::string posted = Apply_Funds_From_Cust_Account(
            session, refund, paynum, platform::integerOf(unit.rows.get("custnum")),
            platform::decimalOf(unit.payments.get("payothamt")), ordernum, text);
        (void)seekNumber(unit.payments, "paynum", paynum);
        // A failed posting does not reverse the approval. The order is held with the returned
        // sentence as its reason, and the same sentence goes into its history.
        if (posted != "OK") {
            const platform::KeptPlace kept(unit.orders);
            if (seekNumber(unit.orders, "ordernum", ordernum)) {
                write(unit.orders, {{"pending", Value(true)},
                                    {"holdcode", Value("Settl-POA Error")},
                                    {"holdreason", Value(posted)}});
                appendOrderHistory(unit.orders,
                                   std::string(style.accountErrorHead) + posted +
                                       "    Date/Time: " + historyStampNow(session).dateTime);
            }
        }
    }
    const platform::Date today = session.clock().today();
    Fields payment;
    // A settlement fills the settlement fields, recomputes collected from the payment's orders and
    // stores the answer's amount; with oneFlow it fills the authorization fields as well. An
    // authorization touches only the latter.
    if (settles) {
        payment = {{"paysettlap", Value(text)},
                   {"paysettldt", Value(today)},
                   {"settlecc", Value(true)},
                   {"icvsettled", Value(true)},
                   {"collected", Value(collectedOfPayment(session, paynum))}};
        if (unit.oneFlow) {
            payment.emplace_back("payapprov", Value(text));
            payment.emplace_back("payvalidcc", Value(true));
            payment.emplace_back("payprocdt", Value(today));
        }
        payment.emplace_back("icvamount", Value(unit.pair.amount));
        // A style can carry a separate name for settlements in the history; if it is empty, the
        // usual history name is used.
        unit.history.push_back(historyLine(
            session,
            std::string(unit.style.settledHistoryName.empty() ? unit.style.historyName
                                                              : unit.style.settledHistoryName) +
                " settled"));
    } else {
        payment = {
            {"payapprov", Value(text)}, {"payvalidcc", Value(true)}, {"payprocdt", Value(today)}};
        unit.history.push_back(
            historyLine(session, std::string(unit.style.historyName) + " authorized"));
    }
    payment.emplace_back("ccprocess", Value(std::string(unit.style.processorName)));
    addPaymentHistory(unit, payment);
    write(unit.payments, payment);

    if (!seekNumber(unit.orders, "ordernum", ordernum)) {
        unit.messages.push_back("ERROR 243: Unable to locate ORDER record. ccbatch.ordernum: " +
                                tenWide(ordernum));
        return false;
    }
    Fields order = {{"validcc", Value(true)}};
    // Clears pending and the hold reason, including those set by an address check that ran earlier
    // in this function. A check that runs last comes after this write, so its hold remains.
    if (unit.style.releaseRequestHold) {
        order.emplace_back("pending", Value(false));
        order.emplace_back("holdreason", Value(""));
    }
    if (settles) {
        order.emplace_back("settled", Value(true));
        order.emplace_back("icvsettled", Value(true));
        order.emplace_back("settapprov", Value(text));
        if (unit.oneFlow) {
            order.emplace_back("processed", Value(true));
            order.emplace_back("approval", Value(text));
        }
    } else {
        order.emplace_back("processed", Value(true));
        order.emplace_back("approval", Value(text));
    }
    write(unit.orders, order);
    // A pending order is not completed, even when settled. The orders area is selected just for
    // the call to Is_Order_Completed, and the caller's area is restored right after it.
    if (settles && !platform::logicalOf(unit.orders.get("pending"))) {
        const std::string selected = session.selected();
        session.select(unit.orders.alias());
        const bool complete = order_entry::Is_Order_Completed(session);
        session.select(selected);
        if (complete) {
            write(unit.orders, {{"completed", Value(true)}});
        }
    }
    // Uses the same condition as the early check, so the address is examined once, in one place or
    // the other. The check restores the table's position, and the order is looked up again before
    // its club number is read.
    if (checkAddress && style.verifyAddressLast) {
        (void)Mark_Order_Address_Verifed_Failed(session, ordernum, avs, unit.pair.resultText,
                                                unit.style);
        (void)seekNumber(unit.orders, "ordernum", ordernum);
    }
    // An approval ends the club's hold if the style allows it; heldOrdersStyle turns this off.
    if (style.releaseClub) {
        releaseClubHold(session, platform::integerOf(unit.orders.get("rpclubnum")));
    }
    return true;
}

// Handles a code that is neither approval nor decline: the order is held and the user is told.
// Neither succeeded nor failed is set and the batch row is not written, so its state does not
// change and a later run can apply a proper answer.
void applyUnknownAnswer(PairUnit& unit) {
    Session& session = unit.session;
    // A missing letter is shown as a blank, so no zero character gets into the texts.
    const std::string code(1, unit.pair.codeLetter == '\0' ? ' ' : unit.pair.codeLetter);
    unit.messages.push_back("Error! Unkown ICVERIFY response code: " + code +
                            "\r\r Your processor returned an unknown code.  Please call Corvelle "
                            "support at " +
                            supportPhone(session) + " and report this condition. ");
    // Drops the line saying the answer file was processed, so the payment gets no history entry
    // for this answer.
    unit.history.clear();
    const int64_t ordernum = platform::integerOf(unit.rows.get("ordernum"));
    if (!seekNumber(unit.orders, "ordernum", ordernum)) {
        return;
    }
    // The whole result text is kept on the order for looking into the case, with card digits
    // masked first.
    write(unit.orders, {{"pending", Value(true)},
                        {"holdcode", Value("Unknown response from Icverify. Code: " + code)},
                        {"odrstatus", Value(platform::textOf(unit.orders.get("odrstatus")) + "\r" +
                                            historyStampNow(session).dateTime +
                                            "   Error! Unkown ICVERIFY response code received: " +
                                            code + "\r\r The entire approval line was: " +
                                            payments::maskCardDigits(unit.pair.resultText))}});
}

// The standard path for one pair, used when the rules bring no apply function of their own. It
// needs unit.rows to stand on the pair's row.
void applyStandardAnswer(PairUnit& unit) {
    if (unit.style.answerFileLine) {
        unit.history.push_back(historyLine(
            unit.session, std::string(unit.style.historyName) + " answer file processed"));
    }
    switch (unit.pair.code) {
        case AnswerCode::Declined:
            applyDeclinedAnswer(unit);
            break;
        case AnswerCode::Approved:
            applyApprovedAnswer(unit);
            break;
        case AnswerCode::Unknown:
            // Returns before the CVV fields are cleared, because the row is still waiting for a
            // usable answer.
            applyUnknownAnswer(unit);
            return;
    }
    // Runs after both outcomes, even if a payment or order was not found. It comes after the
    // payment write, so that the payment is usually still the current record.
    blankCvvAfterBatchAnswer(unit.session, unit.rows, unit.pair.paynum);
}

// --- the run --------------------------------------------------------------------------------

RowAnswerState rowAnswerState(const Record& row, bool authorizeOnly) {
    if (!platform::logicalOf(row.get("senttoicv"))) {
        return RowAnswerState::NotSent;
    }
    // The flag to check depends on the row's purpose. A settlement row with processed set but not
    // settled is still open; under authorizeOnly the same row is already approved.
    const bool settles = !authorizeOnly && platform::logicalOf(row.get("settlecc"));
    if (platform::logicalOf(row.get(settles ? "settled" : "processed"))) {
        return RowAnswerState::Approved;
    }
    // Type R was written by applyDeclinedAnswer and means the processor said no. A failed row of
    // another type is released and may still take an answer.
    if (platform::logicalOf(row.get("failed"))) {
        return platform::rtrim(platform::textOf(row.get("failedtype"))) == "R"
                   ? RowAnswerState::Declined
                   : RowAnswerState::Released;
    }
    return RowAnswerState::Open;
}

// The tuning belongs to the session, so a changed chunk size applies to the later evaluations of
// that session.
EvaluationTuning& evaluationTuning(Session& session) {
    return session.part<EvaluationTuning>();
}

namespace {

// Names the pair in messages: the processor's own text if the rules supply one, otherwise the
// payment number.
std::string keyOf(const PairRules& rules, const AnswerPair& pair) {
    return rules.keyText ? rules.keyText(pair) : std::to_string(pair.paynum);
}

const char* outcomeWord(AnswerCode code) {
    switch (code) {
        case AnswerCode::Approved:
            return "an approval";
        case AnswerCode::Declined:
            return "a decline";
        case AnswerCode::Unknown:
            break;
    }
    return "an unknown code";
}

/// A pair decoded and located, with its row's state; nullopt when it has no row (its
/// message said why).
struct Located {
    AnswerPair pair;
    int64_t recno = 0;
    RowAnswerState state = RowAnswerState::Open;
};

std::optional<Located> locatePair(Session& session, int64_t batchno, const RawPair& raw,
                                  const PairRules& rules, Table& rows,
                                  std::vector<std::string>& messages) {
    // Decodes the pair, finds its row and leaves rows standing on it, which the apply step relies
    // on. For a pair that is applied this happens twice, once in lockChunk and once in the main
    // loop, so decode and locate must give the same result when repeated.
    Located located;
    located.pair.raw = raw;
    // Messages of decoding and lookup go through the list, so no dialog waits while a
    // transaction is open.
    if (!rules.decode(session, raw, located.pair, messages)) {
        return std::nullopt;
    }
    std::optional<int64_t> recno = rules.locate(session, batchno, located.pair, messages);
    if (!recno || !rows.go(*recno)) {
        return std::nullopt;
    }
    located.recno = *recno;
    // The state is worked out from the record as it is now, so answers written earlier in the same
    // run are seen.
    located.state =
        rowAnswerState(rows.record(), rules.style != nullptr && rules.style->authorizeOnly);
    // Some answers do not carry the payment number themselves; the rules then have it taken from
    // the row that was found.
    if (rules.paymentOfRow) {
        located.pair.paynum = platform::integerOf(rows.get("paynum"));
    }
    return located;
}

}  // namespace

/// The record locks of one chunk's rows, payments and orders, taken in one request a table
/// so that the writes of each pair find them held. Empty when one is refused: each write then
/// takes its own lock, and a pair whose records are in use stops the evaluation as before.
std::vector<std::unique_ptr<platform::HeldRecordLocks>> lockChunk(
    Session& session, int64_t batchno, const std::vector<RawPair>& pairs, size_t first, size_t last,
    const PairRules& rules, Table& rows, Table& payments, Table& orders) {
    std::vector<std::unique_ptr<platform::HeldRecordLocks>> held;
    std::vector<int64_t> rowRecnos;
    std::vector<Value> paynums;
    // The messages of this first pass are thrown away; the main loop decodes the same pairs again
    // and reports them once.
    std::vector<std::string> unused;
    {
        const platform::KeptPlace kept(rows);
        for (size_t i = first; i < last; ++i) {
            const std::optional<Located> located =
                locatePair(session, batchno, pairs[i], rules, rows, unused);
            // Only open and released rows will be written, so pairs already answered or never sent
            // need no locks.
            if (located && (located->state == RowAnswerState::Open ||
                            located->state == RowAnswerState::Released)) {
                rowRecnos.push_back(located->recno);
                paynums.push_back(Value(located->pair.paynum));
            }
        }
    }
    if (rowRecnos.empty()) {
        return held;
    }
    // Finds the records of a table that belong to the chunk's payments in one query, with a
    // placeholder for each number; three payments give "?, ?, ?". The cached statement is reset
    // before and after use.
    const auto recnosByPayment = [&paynums](Table& table) {
        std::string marks;
        for (size_t i = 0; i < paynums.size(); ++i) {
            marks += i == 0 ? "?" : ", ?";
        }
        platform::Statement& st = table.database().connection().cached(
            "SELECT _recno FROM " + core::sqlSource(table) + " WHERE paynum IN (" + marks + ")");
        st.reset();
        for (size_t i = 0; i < paynums.size(); ++i) {
            st.bind(static_cast<int>(i + 1), paynums[i]);
        }
        std::vector<int64_t> recnos;
        while (st.step()) {
            recnos.push_back(st.columnInt(0));
        }
        st.reset();
        return recnos;
    };
    // The order is rows, payments, then orders. Each set is released when its entry in held is
    // destroyed.
    try {
        held.push_back(std::make_unique<platform::HeldRecordLocks>(rows, rowRecnos));
        held.push_back(
            std::make_unique<platform::HeldRecordLocks>(payments, recnosByPayment(payments)));
        held.push_back(
            std::make_unique<platform::HeldRecordLocks>(orders, recnosByPayment(orders)));
    } catch (const platform::StoreError& error) {
        // A refused lock is not an error at this point. Other store errors are passed on, since
        // they would not go away by locking record by record.
        if (error.code() != platform::StoreErrorCode::RecordLocked) {
            throw;
        }
        // Gives back the sets already taken, so that the chunk does not run with only part of its
        // records held.
        held.clear();
    }
    return held;
}

// Applies the pairs and returns the totals, or nullopt if a locked record stopped the run. On a
// stop the pairs applied so far stay committed and the header is not closed, so the same file can
// be evaluated again to finish the batch.
std::optional<AnswerCounts> evaluateAnswerPairs(Session& session, int64_t batchno,
                                                const std::vector<RawPair>& pairs,
                                                const PairRules& rules) {
    const AnswerStyle& style = rules.style != nullptr ? *rules.style : icverifyStyle();
    Table& rows = dataTable(session, "ccbatch");
    Table& payments = dataTable(session, "payments", "paynum");
    Table& orders = dataTable(session, "orders", "ordernum");
    // These settings are read once here, so they hold for the entire run even if someone changes
    // them meanwhile.
    const bool oneFlow = platform::logicalOf(batchSetting(session, "cfg", "dfsettlecc"));
    const bool verify = platform::logicalOf(batchSetting(session, "datacfg", "verify_adr"));
    const bool fromScreen = batchRun(session).fromcustpscreen;
    // A tuning value of zero or less counts as 1; a chunk size of 0 would leave the loop below at
    // the same pair for ever.
    const size_t chunkSize =
        static_cast<size_t>(std::max(1, evaluationTuning(session).pairsPerChunk));
    platform::Connection& connection = rows.database().connection();

    AnswerCounts counts;
    // Holds the record numbers met so far in all chunks, so a repeated payment is noticed even
    // when its two answers lie in different chunks.
    std::set<int64_t> seen;
    std::vector<std::string> messages;
    // Shows the collected messages through the rules' own function or the session's dialog, and
    // empties the list. It is called outside the chunk's transaction, so no one's records stay
    // locked while a dialog waits.
    auto flushMessages = [&] {
        for (const std::string& text : messages) {
            if (rules.show) {
                rules.show(session, text);
            } else {
                session.ui().message(text);
            }
        }
        messages.clear();
    };
    const std::string selected = session.selected();
    const platform::KeptPlace keptRows(rows);

    // With 25 pairs and a chunk size of 10 the chunks are 0 to 9, 10 to 19 and 20 to 24. The test
    // for first == 0 gives an empty list one pass too, so that its batch header is still closed.
    for (size_t first = 0; first < pairs.size() || first == 0; first += chunkSize) {
        const size_t last = std::min(pairs.size(), first + chunkSize);
        const bool lastChunk = last >= pairs.size();
        bool stopped = false;
        {
            // Declared before the transaction and therefore destroyed after it: the locks are
            // still held when the chunk commits.
            const auto chunkLocks =
                lockChunk(session, batchno, pairs, first, last, rules, rows, payments, orders);
            platform::Transaction chunk(connection);
            for (size_t i = first; i < last; ++i) {
                if (rules.progress) {
                    rules.progress(i);
                }
                // Looked up again although lockChunk has done so, because rows must stand on this
                // pair's row for the writes, and its state may have changed through an earlier
                // pair.
                std::optional<Located> located =
                    locatePair(session, batchno, pairs[i], rules, rows, messages);
                if (!located) {
                    ++counts.refused;
                    continue;
                }
                const AnswerPair& pair = located->pair;
                // The first answer for a row wins. A second one is refused with its line number
                // and does not reach the state test, which would otherwise count it as already
                // applied.
                if (!seen.insert(located->recno).second) {
                    messages.push_back("The answer file names payment " + keyOf(rules, pair) +
                                       " more than once (line " +
                                       std::to_string(pair.raw.lineNumber) +
                                       "); only its first answer was applied.");
                    ++counts.refused;
                    continue;
                }
                // The rules may judge the outcome in their own way; the value is needed here only
                // to compare with an answer already recorded.
                const AnswerCode brings = rules.outcomeOf ? rules.outcomeOf(pair) : pair.code;
                switch (located->state) {
                    case RowAnswerState::NotSent:
                        messages.push_back("The answer for payment " + keyOf(rules, pair) +
                                           " names a row of batch " + std::to_string(batchno) +
                                           " that was never sent; it was not applied.");
                        ++counts.refused;
                        continue;
                    case RowAnswerState::Approved:
                    case RowAnswerState::Declined: {
                        const AnswerCode recorded = located->state == RowAnswerState::Approved
                                                        ? AnswerCode::Approved
                                                        : AnswerCode::Declined;
                        // A contradiction is reported, but the recorded answer is not changed. A
                        // match passes without a message, which is the normal case when a file is
                        // evaluated a second time.
                        if (brings != recorded) {
                            messages.push_back(
                                "The answer for payment " + keyOf(rules, pair) + " brings " +
                                outcomeWord(brings) + ", but its row already carries " +
                                outcomeWord(recorded) + "; the recorded answer stands.");
                        }
                        // Recorded answers count toward the totals, so a repeated run writes the
                        // full numbers to the header. If 6 of 10 approvals were applied before a
                        // stop, the next run counts those 6 and adds the other 4.
                        ++(recorded == AnswerCode::Approved ? counts.successes : counts.failures);
                        ++counts.alreadyApplied;
                        continue;
                    }
                    case RowAnswerState::Open:
                    case RowAnswerState::Released:
                        break;
                }
                try {
                    // Each pair has its own inner transaction, so a pair that fails halfway leaves
                    // no partial writes among those of the chunk.
                    platform::Transaction unitTransaction(connection);
                    PairUnit unit{session, batchno, pair, style, rows, payments, orders};
                    unit.oneFlow = oneFlow;
                    unit.verifyAddress = verify;
                    unit.fromcustpscreen = fromScreen;
                    // A processor with its own procedure replaces the standard one completely,
                    // including the clearing of the CVV fields at its end.
                    if (rules.apply) {
                        rules.apply(unit);
                    } else {
                        applyStandardAnswer(unit);
                    }
                    unitTransaction.commit();
                    // Taken over only after the commit, so a pair that was not applied leaves no
                    // messages behind about its partial work.
                    messages.insert(messages.end(), unit.messages.begin(), unit.messages.end());
                    counts.successes += unit.succeeded ? 1 : 0;
                    counts.failures += unit.failed ? 1 : 0;
                    // Counts unknown codes as well, which add to neither successes nor failures.
                    ++counts.applied;
                } catch (const platform::StoreError& error) {
                    // Only a record in use by someone else is handled here; another store error
                    // leaves the function, and the current chunk is not committed.
                    if (error.code() != platform::StoreErrorCode::RecordLocked) {
                        throw;
                    }
                    messages.push_back(
                        "The row, payment or order of payment " + keyOf(rules, pair) +
                        " is in use by another user, so the evaluation stopped there.  What was "
                        "applied stays; evaluate the answer again to apply the rest.");
                    // The break leaves the loop over the pairs. The chunk is still committed below
                    // with the pairs before this one, but the header stays as it was.
                    stopped = true;
                    break;
                }
            }
            // The header is written in the same transaction as the last pairs, so a batch cannot
            // be marked as answered while those pairs are lost, or the other way round.
            if (lastChunk && !stopped) {
                closeBatchHeader(session, batchno, counts, rules.updateReturnCounts);
            }
            chunk.commit();
        }
        // The steps above may have changed the selected area; it is put back before messages are
        // shown or the function returns.
        session.select(selected);
        if (stopped) {
            flushMessages();
            return std::nullopt;
        }
        platform::crashPoint(lastChunk ? "eval.last_chunk" : "eval.pair");
        flushMessages();
        if (lastChunk) {
            break;
        }
    }
    return counts;
}

// Tells whether a file brings nothing new: all its pairs must be found and their rows already
// approved or declined. An empty list gives false, as does a single open, released, unsent or
// unknown row. Nothing is written, and the messages are discarded.
bool answerAlreadyApplied(Session& session, int64_t batchno, const std::vector<RawPair>& pairs,
                          const PairRules& rules) {
    if (pairs.empty()) {
        return false;
    }
    Table& rows = dataTable(session, "ccbatch");
    const platform::KeptPlace kept(rows);
    std::vector<std::string> messages;
    for (const RawPair& raw : pairs) {
        std::optional<Located> located = locatePair(session, batchno, raw, rules, rows, messages);
        if (!located || (located->state != RowAnswerState::Approved &&
                         located->state != RowAnswerState::Declined)) {
            return false;
        }
    }
    return true;
}

// --- closing steps ----------------------------------------------------------------------------

void showProcessingComplete(Session& session, int64_t batchno, const AnswerStyle& style) {
    Table& rows = dataTable(session, "ccbatch");
    // The number is read from the table, as the batch's rows whose failed flag is off, and not
    // taken from the counts of the run.
    const int64_t notFailed = rows.database()
                                  .connection()
                                  .queryInt("SELECT COUNT(*) FROM " + core::sqlSource(rows) +
                                                " WHERE ccbatchnum = ? AND failed = ?",
                                            {Value(batchno), Value(false)})
                                  .value_or(0);
    session.ui().message(
        std::string(style.completeText) +
        "\rTotal number of records successfully processed: " + std::to_string(notFailed));
}

// Deletes the station's file, for example icver07.bhb for station 07. A file that is not there or
// cannot be removed raises no error, because the result in ec is ignored.
void removeBhbFile(const std::string& folder, std::string_view station) {
    std::error_code ec;
    fs::remove(fs::path(folder) / ("icver" + std::string(station) + ".bhb"), ec);
}

// Batch 1204, clerk JS, time 14:05:09 and station 003 give Bt1204_JS_140509.003. The colons are
// taken out because Windows does not allow them in file names.
std::string filedAnswerName(Session& session, int64_t batchno, std::string_view clerk,
                            std::string_view station) {
    std::string time = session.clock().now().timeText();
    time.erase(std::remove(time.begin(), time.end(), ':'), time.end());
    return "Bt" + std::to_string(batchno) + "_" + platform::alltrim(clerk) + "_" + time + "." +
           std::string(station);
}

// Files a copy of the applied answer under its batch name and then deletes the original. Returns
// false, with a message, if the copy could not be written; the original then stays where it is.
bool fileBatchAnswer(Session& session, const std::string& folder, const std::string& answerFile,
                     const std::string& text, int64_t batchno, std::string_view clerk,
                     std::string_view station) {
    const fs::path target = fs::path(folder) / filedAnswerName(session, batchno, clerk, station);
    try {
        // The copy is written with card digits masked and appears under its final name only at the
        // commit, so a failure halfway leaves no incomplete file there.
        platform::AtomicFile file(target);
        file.write(platform::encodeCodePage(payments::maskCardDigits(text),
                                            platform::CodePage::Windows1252));
        file.commit(true);
    } catch (const std::exception& error) {
        session.ui().message(
            "The answer file was applied but could not be filed as " + target.filename().string() +
            ": " + error.what() +
            "  It stays in the folder; evaluating it again applies nothing twice.");
        return false;
    }
    std::error_code ec;
    // The original goes only after the copy is committed. If the deletion fails, the function
    // still returns true, and evaluating the leftover file would find its recorded answers already
    // applied.
    fs::remove(answerFile, ec);
    platform::crashPoint("eval.filed");
    return true;
}

// Stores the totals in the batch header, marks it as answered and takes it off hold.
// evaluateAnswerPairs calls it inside the last chunk's transaction.
void closeBatchHeader(Session& session, int64_t batchno, const AnswerCounts& counts,
                      bool updateReturnCounts) {
    Table& headers = dataTable(session, "ccbhinfo");
    const platform::KeptPlace kept(headers);
    bool answeredBefore = false;
    if (seekNumber(headers, "ccbatchno", batchno)) {
        // procans must be read before the replace sets it, since its old value decides whether the
        // return counters still have to move.
        answeredBefore = platform::logicalOf(headers.get("procans"));
        headers.replace({{"successcnt", Value(counts.successes)},
                         {"failedcnt", Value(counts.failures)},
                         {"procans", Value(true)},
                         {"onhold", Value(false)}});
    }
    // The return counters move once per batch: when its answer is first recorded.
    if (updateReturnCounts && !answeredBefore) {
        // Updcnts receives only the session, so the batch number is handed over through the
        // session's BatchRun; the previous number is put back after the call.
        BatchRun& run = batchRun(session);
        const int64_t before = run.batchno;
        run.batchno = batchno;
        (void)card_batches::Updcnts(session);
        run.batchno = before;
    }
}

// Offers a report of the batch's failed rows. The question appears only if there are any, and the
// count includes rows that failed in earlier runs.
void offerFailedRows(Session& session, int64_t batchno, const AnswerStyle& style) {
    Table& rows = dataTable(session, "ccbatch");
    const int64_t failed = rows.database()
                               .connection()
                               .queryInt("SELECT COUNT(*) FROM " + core::sqlSource(rows) +
                                             " WHERE ccbatchnum = ? AND failed = ?",
                                         {Value(batchno), Value(true)})
                               .value_or(0);
    if (failed > 0 && session.ui().yesno(" There were " + std::to_string(failed) + " " +
                                         std::string(style.rowWord) +
                                         " that were not processed.  Print report of these?")) {
        card_batches::reportFailedRows(session, batchno, "PRINT");
    }
}

// Counts rows that were sent but have neither a failure nor the expected approval mark. A row
// whose answer had an unknown code is therefore counted here too.
int64_t lostRowCount(Session& session, int64_t batchno) {
    Table& headers = dataTable(session, "ccbhinfo");
    bool settlement = false;
    {
        const platform::KeptPlace kept(headers);
        // The header tells which mark to expect: settled for a settlement batch, processed for an
        // authorization batch. Without a header the batch is treated as an authorization.
        settlement = seekNumber(headers, "ccbatchno", batchno) &&
                     platform::logicalOf(headers.get("settlebtch"));
    }
    Table& rows = dataTable(session, "ccbatch");
    return rows.database()
        .connection()
        .queryInt("SELECT COUNT(*) FROM " + core::sqlSource(rows) +
                      " WHERE ccbatchnum = ? AND senttoicv = ? AND failed = ? AND " +
                      (settlement ? "settled" : "processed") + " = ?",
                  {Value(batchno), Value(true), Value(false), Value(false)})
        .value_or(0);
}

// Tells the user about sent rows that have no recorded answer and offers a report of them; with
// none, it stays silent.
void reportLostAnswers(Session& session, int64_t batchno, const AnswerStyle& style) {
    const int64_t lost = lostRowCount(session, batchno);
    if (lost <= 0) {
        return;
    }
    session.ui().message("ERROR 450: There were " + std::to_string(lost) + " " +
                         std::string(style.rowWord) + " that were sent to " +
                         std::string(style.sentTo) + " but were not returned in the " +
                         std::string(style.answerFileWords) + ".");
    session.ui().message("This batch will be marked as 'Incomplete'.");
    if (session.ui().yesno("Print a report of these 'lost' " + std::string(style.rowWord) + "?")) {
        card_batches::reportLostRows(session, batchno, "PRINT");
    }
}

// The closing dialogs in their fixed order: the total first, then the failed rows, then the rows
// without an answer. They wait for the user, so this belongs after the evaluation has committed.
void closingReports(Session& session, int64_t batchno, const AnswerStyle& style) {
    showProcessingComplete(session, batchno, style);
    offerFailedRows(session, batchno, style);
    reportLostAnswers(session, batchno, style);
}

}  // namespace quorvane::card_processors
