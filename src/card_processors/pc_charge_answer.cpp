/*
 * Takes in the fixed-width answer a card processor leaves in the exchange folder and carries its
 * verdict into the payment, its orders, the customer's account and the replenishment club. The
 * file is checked, decoded and masked first, then laid out in a one-row work table, and its result
 * word sorted into approval, decline or unknown. An evaluation object then makes the changes on
 * the current payment and order records inside one transaction, so the caller must have both areas
 * positioned beforehand. After the commit the request file is deleted and the answer is moved
 * aside as a masked copy. Answers found without a running request take a separate path that puts
 * the order they name on hold and files the text.
 */
#include "card_processors/pc_charge_exchange.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "clubs/order_holds.h"
#include "core/account_postings.h"
#include "core/field_input.h"
#include "core/memo_lines.h"
#include "core/next_numbers.h"
#include "core/session.h"
#include "core/table_open.h"
#include "core/work_selections.h"
#include "order_entry/order_services.h"
#include "payments/card_helpers.h"
#include "payments/icverify_exchange.h"
#include "payments/payment_values.h"
#include "platform/crash_point.h"
#include "platform/crypto/card_vault.h"
#include "platform/files/atomic_file.h"
#include "platform/files/code_page.h"
#include "platform/files/exchange_text.h"
#include "platform/files/fixed_width_file.h"
#include "platform/store/database.h"
#include "platform/store/lock_manager.h"
#include "platform/store/store.h"
#include "platform/store/store_error.h"
#include "platform/store/table.h"
#include "platform/store/transaction.h"
#include "platform/store/work_table.h"

namespace quorvane::card_processors {

namespace fs = std::filesystem;
using platform::Decimal;
using platform::Record;
using platform::Table;
using platform::Value;

namespace {

// Written to `ccprocess` on the payment by both decline and approve.
constexpr std::string_view kProcessorName = "PC Charge";
// Compared with the head of the upper-cased result word, not searched for inside it: "NOT
// CAPTURED" contains "CAPTURED" but does not begin with it, so it cannot match an approval word.
constexpr std::array<std::string_view, 5> kDeclineWords = {"NOT CAPTURED", "NOT APPROVED",
                                                           "CANCELLED", "VOIDED", "SALE NOT FOUND"};
// Also matched by their head, so trailing text does not matter: "APPROVED 00" counts as an
// approval.
constexpr std::array<std::string_view, 3> kApprovalWords = {"CAPTURED", "APPROVED", "PROCESSED"};
// Binds the setting lookup to the data folder of the session's current data set, so callers name
// just the table and the field.
Value dataSetting(core::Session& session, std::string_view table, std::string_view field) {
    return pcChargeSetting(session, table, session.dataSet.datadir, field);
}

/// "MM/DD/YYYY" and "HH:MM:SS" (24-hour) of now, and the "MM/DD/YYYY hh:mm:ss AM" stamp.
struct Stamp {
    std::string date;
    std::string time;
    std::string dateTime;
};

// The date is cut from the first ten characters of the history stamp, which therefore has to begin
// with MM/DD/YYYY; the 24-hour time is asked of the session clock separately.
Stamp stampOf(core::Session& session) {
    const std::string stamp = payments::historyStamp(session);
    return {stamp.substr(0, 10), session.clock().now().timeText(), stamp};
}

// Builds one line of the payment's card history. Evaluation gathers these lines in `statusLines`,
// and writeCardHistory stores them together.
std::string statusLine(core::Session& session, std::string_view head) {
    const Stamp now = stampOf(session);
    return std::string(head) + " on " + now.date + " At " + now.time +
           " by User: " + session.login.lastid;
}

// The cut to the head's length makes a shorter text compare unequal instead of reading past its
// end; an empty text matches no word of the two lists.
bool startsWith(std::string_view text, std::string_view head) {
    return text.substr(0, head.size()) == head;
}

using ResultKind = PcChargeResult;

/// The card's digits replaced by their mask wherever they stand in the text (same length,
/// so the record's columns stay where they are).
std::string masked(std::string text, const std::string& digits) {
    // A short digit string could coincide with an amount or a payment number, and an empty one
    // would be found at every position. Below eight digits the text is returned unchanged, so a
    // caller without a card number gets it back as it was.
    if (digits.size() < 8) {
        return text;
    }
    const std::string mask = platform::maskCardNumber(digits);
    // The search resumes behind the mask just written, so replaced text is not scanned again and
    // every later occurrence of the number is still found.
    for (size_t at = text.find(digits); at != std::string::npos; at = text.find(digits, at)) {
        text.replace(at, digits.size(), mask);
        at += mask.size();
    }
    return text;
}

/// Positions (from 0) and widths of the answer's fields, from the work table's layout.
struct AnswerField {
    std::string name;
    // 'N' makes loadAnswer parse the piece as a number; the other types are stored as text.
    char type;
    // Counted in characters, not bytes. The text is UTF-8 by the time it is cut, so loadAnswer
    // converts this to a byte offset first.
    size_t start;
    size_t width;
};

// Each start is the sum of the widths before it: widths 4, 10 and 6 give starts 0, 4 and 14. The
// work table's field order and widths thus define the columns of the file, and changing one field
// shifts all that follow.
std::vector<AnswerField> answerFields(const platform::TableSchema& schema) {
    std::vector<AnswerField> fields;
    size_t start = 0;
    for (const platform::FieldDef& field : schema.fields()) {
        fields.push_back({field.name, field.type, start, static_cast<size_t>(field.width)});
        start += static_cast<size_t>(field.width);
    }
    return fields;
}

/// The answer file as read: its first record decoded, or the reason it cannot be used.
struct AnswerText {
    std::string whole;   // the file's text (UTF-8), card number masked
    std::string record;  // the first line, at most one record wide
    // Empty when the answer can be used; callers test this before they touch the two texts.
    std::string error;
};

// Runs the checks from cheap to costly and stops at the first that fails, with a message naming
// the file without its folder. The texts are filled after the last check has passed, so an error
// comes with no partial record.
AnswerText readAnswer(const std::string& file, const std::string& cardDigits) {
    AnswerText answer;
    const std::string name = fs::path(file).filename().string();
    std::error_code code;
    // The overload with an error code reports a missing or unreachable file as a value, so it ends
    // in a message to the user and not in an exception.
    const auto size = fs::file_size(file, code);
    if (code) {
        answer.error = "Unable to read the PC Charge answer file " + name + ": " + code.message();
        return answer;
    }
    if (size == 0) {
        answer.error = "The PC Charge answer file " + name + " is empty.";
        return answer;
    }
    // Tested on the size alone, before the content is read, so an oversized file is not loaded
    // into memory.
    if (size > static_cast<uintmax_t>(kPcChargeAnswerMaxBytes)) {
        answer.error = "The PC Charge answer file " + name + " is too large (" +
                       std::to_string(size) + " bytes) to be an answer.";
        return answer;
    }
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    // A file that could not be opened leaves the stream failed without its end-of-file mark, which
    // is what this condition catches.
    if (!in && !in.eof()) {
        answer.error = "Unable to read the PC Charge answer file " + name + ".";
        return answer;
    }
    const std::string raw = bytes.str();
    if (platform::hasControlBytes(raw)) {
        answer.error = "The PC Charge answer file " + name + " is not a text file.";
        return answer;
    }
    // Measured on the raw bytes, where the Windows-1252 code page has one byte per character and
    // the byte count equals the column count. After decoding, an accented letter takes two bytes
    // and the comparison would no longer hold.
    if (raw.size() < static_cast<size_t>(kPcChargeAnswerWidth)) {
        answer.error = "The PC Charge answer file " + name + " is incomplete: it holds " +
                       std::to_string(raw.size()) + " characters, an answer " +
                       std::to_string(kPcChargeAnswerWidth) + ".";
        return answer;
    }
    const std::string text = platform::decodeCodePage(raw, platform::CodePage::Windows1252);
    // Masked before the record is cut out, so both texts come from the masked version; the mask is
    // as long as the number, which keeps the columns in place.
    answer.whole = masked(text, cardDigits);
    // Without a line break the search gives npos, and the whole text becomes the record.
    const size_t end = answer.whole.find_first_of("\r\n");
    answer.record = answer.whole.substr(0, end);
    // Turns the record width in characters into a byte offset: one two-byte letter in the line
    // makes the cut one byte later. The smaller of the two sizes is taken because resize would pad
    // a short line with zero bytes.
    const size_t width = platform::utf8Offset(answer.record, kPcChargeAnswerWidth);
    answer.record.resize(std::min(width, answer.record.size()));
    return answer;
}

/// Loads the record into the answer work table (emptied first).
Table& loadAnswer(core::Session& session, const std::string& record) {
    // The cast gives null both when the area is not open and when it is another kind of table; in
    // either case the work tables are made and the area is looked up again.
    auto* table = dynamic_cast<platform::WorkTable*>(session.area(kPcChargeAnswerTable));
    if (table == nullptr) {
        makePcChargeWorkTables(session);
        table = dynamic_cast<platform::WorkTable*>(session.area(kPcChargeAnswerTable));
    }
    // The table holds one answer at a time, and answerField reads whatever record is current, so
    // the row of an earlier answer must go first.
    table->zap();
    Record row(table->schema());
    for (const AnswerField& field : answerFields(table->schema())) {
        // Column positions become byte offsets here. With one two-byte letter ahead of it, column
        // start 59 lies at byte 60.
        const size_t from = platform::utf8Offset(record, field.start);
        const size_t to = platform::utf8Offset(record, field.start + field.width);
        // A first line that ends before this field gives an empty piece, since substr would throw
        // for a start beyond the end.
        const std::string piece = from < record.size() ? record.substr(from, to - from) : "";
        if (field.type == 'N') {
            const std::string digits = platform::alltrim(piece);
            // Text that is not a number, blanks included, is stored as 0, and a fraction is
            // dropped, so zero in a numeric field does not prove the file held a zero.
            std::optional<Decimal> number = Decimal::parse(digits);
            row.set(field.name, Value(number ? number->wholePart() : int64_t(0)));
        } else {
            row.set(field.name, Value(piece));
        }
    }
    (void)table->append(row);
    // Makes the new row the current one, which the answerField calls of the evaluation depend on.
    table->goTop();
    return *table;
}

std::string answerField(Table& answer, std::string_view field) {
    return platform::alltrim(platform::textOf(answer.get(field)));
}

/// Both messages of an answer that cannot be evaluated.
void unknownFormatMessages(core::Session& session, const AnswerText& text,
                           const std::string& fileName) {
    // Shows the user the complete file text; readAnswer has already masked the card number of this
    // exchange in it.
    session.ui().message(
        "PC Charge returned a file in an unknown format.  Response from them was: \r\r" +
        text.whole);
    session.ui().message("This order will be placed on 'Pending' hold. Please review file:  " +
                         fileName);
}

/// The first order paid by the payment, through its own handle so the caller's `orders`
/// record stays; nullopt when there is none.
std::optional<int64_t> firstOrderOfPayment(core::Session& session, int64_t paynum) {
    // A missing table, a missing index order and a payment without orders all give nullopt, so
    // callers have one case to handle.
    Table* orders = core::dataSetTable(session, "orders");
    if (orders == nullptr) {
        return std::nullopt;
    }
    // The seek below moves this handle and changes its index order; the guard puts both back on
    // every way out of the function.
    const platform::KeptPlace kept(*orders);
    if (!orders->setOrder("paynum") || !orders->seek(Value(paynum), platform::SeekMode::Exact)) {
        return std::nullopt;
    }
    return platform::integerOf(orders->get("ordernum"));
}

/// The orders table on the order `ordernum`; false when it is not there.
bool onOrder(Table& orders, int64_t ordernum) {
    // Moves the table and leaves it on the `ordernum` index, so callers that need their own
    // position hold a KeptPlace around the call.
    return orders.setOrder("ordernum") && orders.seek(Value(ordernum), platform::SeekMode::Exact);
}

// Carries the records and flags one answer is applied with. Writes go to whatever record
// `payments` and `orders` stand on, so a method that moves a table has to restore its place. The
// object is filled by position in PC_Charge_Read_and_Evaluate_Response: a member added or moved
// here must be added or moved there too.
struct Evaluation {
    core::Session& session;
    PcChargeExchange& exchange;
    PcChargeOutcome& outcome;
    Table& payments;
    Table& orders;
    // May be null or at its end; applyFundsFromCustAccount tests both before using it.
    Table* cust;
    Table& answer;
    // The payment the caller asked about, used to find the orders it pays.
    int64_t paynum;
    // The payment number the answer itself names, 0 while none is known. By the time decline or
    // approve runs it has been found equal to `paynum`.
    int64_t pymtno = 0;
    // When set, a settlement answer also fills the authorisation fields (`payapprov` on the
    // payment, `approval` on the order), so one answer stands for both steps.
    bool dfsettlecc = false;
    std::vector<std::string> statusLines;

    // Takes the list by value because text values are shortened to their column's width before the
    // write; numbers, dates and flags pass unchanged.
    void setPayment(std::vector<std::pair<std::string, Value>> fields) {
        for (auto& [field, value] : fields) {
            if (value.isText()) {
                value = Value(core::fittedText(payments, field, value.text()));
            }
        }
        payments.replace(fields);
    }
    // The same fitting as setPayment, measured against the columns of `orders`.
    void setOrder(std::vector<std::pair<std::string, Value>> fields) {
        for (auto& [field, value] : fields) {
            if (value.isText()) {
                value = Value(core::fittedText(orders, field, value.text()));
            }
        }
        orders.replace(fields);
    }
    // Rewrites the whole history field from the current record plus the line, so the order must be
    // the current record and up to date when this is called.
    void orderHistory(std::string_view line) {
        setOrder({{"odrstatus", Value(core::appendedLine(orders.get("odrstatus"), line))}});
    }
    // Collects field and value pairs for the caller's in-memory copies. A field may be added more
    // than once; the stored values of the main order fields are appended last, so a caller
    // applying the pairs in order ends with those.
    void memory(std::string field, Value value) {
        outcome.memory.emplace_back(std::move(field), std::move(value));
    }

    /// Step 5: the gathered status lines into the payment's card history.
    void writeCardHistory() {
        // Joins the lines with a carriage return between them and none in front: "A" and "B"
        // become "A\rB". With no lines gathered the payment is not written at all.
        std::string lines;
        for (const std::string& line : statusLines) {
            lines += (lines.empty() ? "" : "\r") + line;
        }
        // Emptied before the write so that a second call cannot store the same lines again.
        statusLines.clear();
        if (!lines.empty()) {
            setPayment(
                {{"icvstatus", Value(core::appendedLine(payments.get("icvstatus"), lines))}});
        }
    }

    /// The address check (`Mark_Order_Address_Verifed_Failed`).
    void addressCheck() {
        // Runs when verifyAddress has said the address did not match. It records the result on
        // payment and order, then decides by order total and kind of mismatch whether the order is
        // held.
        const std::string letter = platform::upper(answerField(answer, "avsresp"));
        const std::string text = pcChargeAvsText(letter);
        outcome.verification = text;
        setPayment(
            {{"icvstatus", Value(platform::rtrim(platform::textOf(payments.get("icvstatus"))) +
                                 "\r Last AVS result : " + text)}});
        const Stamp now = stampOf(session);
        orderHistory("PC Charge verification code: " + answerField(answer, "authcode") + " - " +
                     text + " - Date:  " + now.date + " Time:  " + now.time);
        const Decimal limit = platform::decimalOf(dataSetting(session, "datacfg", "pendavsamt"));
        // The letters for which one of the two parts matched, the address or the postal code. With
        // PENDAVSPAR off they leave a history line; any other letter that gets here, such as "N",
        // holds the order.
        const bool partial =
            letter == "A" || letter == "B" || letter == "P" || letter == "W" || letter == "Z";
        // Strictly greater: with a limit of 50, an order of 50.00 gets just the history line
        // below, and one of 50.01 can be held.
        if (platform::decimalOf(orders.get("odr_total")) > limit) {
            if (!platform::logicalOf(dataSetting(session, "datacfg", "pendavspar")) && partial) {
                orderHistory(
                    "Partial AVS failure, but option to pend on partial failure (PENDAVSPAR) is "
                    "turned off.");
            } else {
                const std::string reason = "Failed AVS:" + text;
                const std::string code = "AVS: " + letter;
                setOrder({{"pending", Value(true)},
                          {"holdreason", Value(reason)},
                          {"holdcode", Value(code)}});
                memory("pending", Value(true));
                // The fitted text is handed back, so the caller's copy equals what the column
                // really holds when the reason was cut.
                memory("holdreason", Value(core::fittedText(orders, "holdreason", reason)));
                memory("holdcode", Value(core::fittedText(orders, "holdcode", code)));
            }
        } else {
            orderHistory("Failed AVS, but under payment amount to pend.  ");
        }
    }

    /// The failed-tries check (`MarkPending_over_cctries`): the attempt number when it
    /// pended the order, else 0.
    int64_t failedTries() {
        // Counts the payment's batch rows that were both sent and failed, walking the table from
        // the top with its place restored afterwards. If the table cannot be had the count stays 0
        // and no hold follows.
        Table* batch = core::dataSetTable(session, "ccbatch");
        int64_t count = 0;
        if (batch != nullptr) {
            const platform::KeptPlace kept(*batch);
            for (batch->goTop(); !batch->eof(); batch->skip()) {
                if (platform::integerOf(batch->get("paynum")) == pymtno &&
                    platform::logicalOf(batch->get("failed")) &&
                    platform::logicalOf(batch->get("senttoicv"))) {
                    ++count;
                }
            }
        }
        const int64_t limit = platform::integerOf(dataSetting(session, "datacfg", "badcctries"));
        // The hold starts when the count reaches the limit: with a limit of 3, two failures return
        // 0 and the third pends the order and returns 3. The second test keeps a limit of 0 from
        // holding an order that has no failed row.
        if (count < limit || count == 0) {
            return 0;
        }
        const Stamp now = stampOf(session);
        setOrder({{"pending", Value(true)}, {"holdcode", Value("Failed CC: ")}});
        orderHistory("Credit Card failed: " + std::to_string(count) + " time(s).    - Date:  " +
                     now.date + " Time:  " + now.time + "   by: " + session.login.lastid +
                     " Order was placed on PENDING hold because failed attempts equals or "
                     "exceeds the DATACFG.BADCCTRIES setting.");
        return count;
    }

    /// The customer-account posting (`Apply_Funds_From_Cust_account`): "OK" or the reason.
    /// The payment's flag, the balance and the row move together inside the answer's
    /// transaction; a payment already posted is not posted again.
    std::string applyFundsFromCustAccount(bool refund, int64_t transnum) {
        // Problems come back as text and not as an exception, so the card approval is still
        // recorded and approve can hold the order with the reason.
        if (cust == nullptr || cust->eof() ||
            core::dataSetTable(session, "payment_on_account") == nullptr) {
            return "Settle attempt: customer or account table not available.";
        }
        // The posting carries its direction in `credit`, so the amount goes in without a sign,
        // whichever sign the payment stores.
        const Decimal amount = platform::decimalOf(payments.get("payothamt")).abs();
        const int64_t custnum = platform::integerOf(cust->get("custnum"));
        const std::string ordernum =
            platform::padLeft(std::to_string(platform::integerOf(orders.get("ordernum"))), 10);
        const std::string number = std::to_string(pymtno);
        // A refund adds to the account and needs no cover; a payment draws on it and may be posted
        // only as far as the balance covers the amount. The texts for both directions name the
        // payment and the order, so the row can be traced back.
        const core::AccountPosting posting{
            .transnum = transnum,
            .custnum = custnum,
            .credit = refund,
            .amount = amount,
            .onlyWhatBalanceCovers = !refund,
            .checknum = refund ? "From Payment #: " + number : "To Payment #: " + number,
            .comments =
                refund
                    ? "Amount credited as a refund on refund order #'s (2nd payment): " + ordernum
                    : "Amount applied as payment on order #'s (2nd payment): " + ordernum,
            .fields = {{"approval", Value(outcome.approval)}},
        };
        std::string result = "OK";
        {
            // A transaction of its own inside the answer's: if the posting is turned down the
            // block ends without a commit, so the flag claimed for it does not stay set while the
            // surrounding changes go on.
            platform::Transaction transaction(payments.database().connection());
            // The claim comes first, so a payment whose flag is already set skips the posting, and
            // the result stays "OK" because there is nothing left to do.
            if (core::claimPaymentFlag(session, pymtno, "payaccproc")) {
                if (core::postAccountTransaction(session, posting) ==
                    core::PostingOutcome::Posted) {
                    transaction.commit();
                } else {
                    result = "Settle attempt: Not enough on account:" +
                             std::to_string(amount.round(0).wholePart());
                }
            }
        }
        // The claim and the posting work by number and not through these handles, so both records
        // are read again before approve goes on reading and writing them.
        cust->refresh();
        payments.refresh();
        return result;
    }

    /// The security code is no longer needed once the answer is in: blanked on the payment
    /// and on every order it pays.
    void blankSecurityCode() {
        // The current payment and order are cleared first, then the other orders of the payment
        // through the `paynum` index. The position in `orders` is restored, since the caller goes
        // on using the current order.
        setPayment({{"paycvv2", Value("")}, {"paycvv2_enc", Value("")}});
        setOrder({{"cvv2", Value("")}, {"cvv2_enc", Value("")}});
        const platform::KeptPlace kept(orders);
        if (orders.setOrder("paynum")) {
            // The index keeps equal payment numbers together, so the walk can stop at the first
            // other number. The fields written are not the index's key, so the replace does not
            // disturb the walk.
            for (bool found = orders.seek(Value(paynum), platform::SeekMode::Exact);
                 found && !orders.eof() && platform::integerOf(orders.get("paynum")) == paynum;
                 orders.skip()) {
                // Tests both forms of the code, so an order with either one left is cleared and
                // one with neither is spared a write.
                if (!platform::rtrim(platform::textOf(orders.get("cvv2"))).empty() ||
                    !platform::rtrim(platform::textOf(orders.get("cvv2_enc"))).empty()) {
                    orders.replace({{"cvv2", Value("")}, {"cvv2_enc", Value("")}});
                }
            }
        }
        memory("paycvv2", Value(""));
        memory("cvv2", Value(""));
    }

    // Records a refused card: payment stamps, card history, the order's flags, a hold on the order
    // and one on its club. The steps all write to the current payment and order, and the caller's
    // transaction makes them one change.
    void decline(const std::string& approval) {
        const bool settlement = exchange.settlementTransaction;
        int64_t attempt = 0;
        // Failed tries are weighed for authorisations, and for settlements when these stand for
        // the authorisation as well; a plain settlement leaves the attempt at 0.
        if (!settlement || dfsettlecc) {
            attempt = failedTries();
        }
        std::vector<std::pair<std::string, Value>> stamps = {{"payvalidcc", Value(false)}};
        if (settlement) {
            // A settlement's answer text goes to `paysettlap`, an authorisation's to `payapprov`;
            // with `dfsettlecc` set a settlement fills both.
            stamps.emplace_back("paysettlap", Value(approval));
            stamps.emplace_back("settlecc", Value(true));
            if (dfsettlecc) {
                stamps.emplace_back("payapprov", Value(approval));
            }
            memory("paysettlap", Value(core::fittedText(payments, "paysettlap", approval)));
            if (dfsettlecc) {
                memory("payapprov", Value(core::fittedText(payments, "payapprov", approval)));
            }
        } else {
            stamps.emplace_back("payapprov", Value(approval));
        }
        stamps.emplace_back("ccprocess", Value(std::string(kProcessorName)));
        setPayment(stamps);
        statusLines.push_back(statusLine(session, "PC Charge declined"));
        // Stored before the address check, so on a decline the status lines stand above the AVS
        // line in the card history. On an approval the order is the other way round.
        writeCardHistory();
        setOrder({{"validcc", Value(false)}});
        memory("validcc", Value(false));
        if (verifyAddress()) {
            addressCheck();
        }
        const std::string number = std::to_string(attempt > 0 ? attempt : 1);
        const Stamp now = stampOf(session);
        // Goes into the history text of the hold; the hold call itself is not given the number as
        // a value.
        const int64_t days =
            platform::integerOf(dataSetting(session, "settings_ccbatch", "holdccdecl"));
        const int64_t ordernum = platform::integerOf(orders.get("ordernum"));
        clubs::Place_Order_On_Hold(
            session, ordernum, "DEC CC", " Failed credit card attempt # " + number,
            "Credit Card failed:  Attempt # " + number + " - Date:  " + now.date +
                " Time:  " + now.time + "   by: " + session.login.lastid + ".  Returned code was " +
                platform::alltrim(approval) + " Order was placed ON HOLD for " +
                std::to_string(days) + " days.");
        // The hold was placed by order number and not through this handle, so the record is read
        // again before its club number is used and further fields are written.
        orders.refresh();
        clubs::Pend_Replenishment_Club(session, platform::integerOf(orders.get("rpclubnum")), true,
                                       approval, ordernum);
        if (settlement) {
            std::vector<std::pair<std::string, Value>> order = {{"settapprov", Value(approval)}};
            if (dfsettlecc) {
                order.emplace_back("approval", Value(approval));
            }
            setOrder(order);
        } else {
            setOrder({{"approval", Value(approval)}});
        }
    }

    // True when checking is switched on and the letter is neither "X" nor "Y". A blank letter
    // therefore counts as a mismatch, and its text comes from the fallback of pcChargeAvsText.
    bool verifyAddress() {
        const std::string letter = platform::upper(answerField(answer, "avsresp"));
        return platform::logicalOf(dataSetting(session, "datacfg", "verify_adr")) &&
               letter != "X" && letter != "Y";
    }

    // Records an accepted card. `transnum` is 0 when no account posting is due, positive when a
    // number was drawn for it and negative when none could be had. A failed posting holds the
    // order but does not stop the approval from being recorded.
    void approve(const std::string& approval, int64_t transnum) {
        const bool settlement = exchange.settlementTransaction;
        const platform::Date today = session.clock().today();
        memory("processed", Value(true));
        outcome.processedChecked = true;
        if (verifyAddress()) {
            addressCheck();
        }
        const bool refund = platform::rtrim(platform::textOf(orders.get("odr_type"))) == "R";
        if (transnum != 0) {
            const std::string posted = transnum > 0
                                           ? applyFundsFromCustAccount(refund, transnum)
                                           : "Settle attempt: no number for the account posting.";
            // The card side has already been accepted by the processor, so the failure is written
            // on the order as a pending hold with its reason, and the method carries on.
            if (posted != "OK") {
                setOrder({{"pending", Value(true)},
                          {"holdcode", Value("Settl-POA Error")},
                          {"holdreason", Value(posted)}});
                orderHistory(
                    " Error during credit card Settlement attempt - trying to add Payment on "
                    "Account entry. Error: " +
                    posted + "    Date/Time: " + stampOf(session).dateTime);
            }
        }
        // Read after the account posting, which refreshes the payment record.
        const Decimal prime = platform::decimalOf(payments.get("prime_amt"));
        // With 80.00 in `prime_amt` and 20.00 in `payothamt`, `collected` becomes 100.00 while
        // `icvamount` stays 80.00, the part that went through the card.
        if (settlement) {
            std::vector<std::pair<std::string, Value>> stamps = {
                {"paysettlap", Value(approval)},
                {"paysettldt", Value(today)},
                {"settlecc", Value(true)},
                {"icvsettled", Value(true)},
                {"collected", Value(prime + platform::decimalOf(payments.get("payothamt")))},
            };
            if (dfsettlecc) {
                stamps.emplace_back("payapprov", Value(approval));
                stamps.emplace_back("payvalidcc", Value(true));
                stamps.emplace_back("payprocdt", Value(today));
            }
            stamps.emplace_back("icvamount", Value(prime));
            setPayment(stamps);
            memory("settled", Value(true));
            memory("icvsettled", Value(true));
            outcome.settleChecked = true;
            statusLines.push_back(statusLine(session, "PC Charge settled"));
        } else {
            setPayment({{"payapprov", Value(approval)},
                        {"payvalidcc", Value(true)},
                        {"payprocdt", Value(today)}});
            statusLines.push_back(statusLine(session, "PC Charge authorized"));
        }
        // Taken after the approval stamps and before the processor name and the card history are
        // written, so what the caller receives here lacks those two changes.
        outcome.payment = payments.record();
        setPayment({{"ccprocess", Value(std::string(kProcessorName))}});
        writeCardHistory();
        memory("validcc", Value(true));

        std::vector<std::pair<std::string, Value>> order = {{"validcc", Value(true)}};
        // A settlement sets the settled flags, and `processed` only when it also stands for the
        // authorisation; a plain authorisation sets `processed` and leaves the settled flags
        // alone.
        if (settlement) {
            order.emplace_back("settled", Value(true));
            order.emplace_back("icvsettled", Value(true));
            order.emplace_back("settapprov", Value(approval));
            if (dfsettlecc) {
                order.emplace_back("processed", Value(true));
                order.emplace_back("approval", Value(approval));
            }
        } else {
            order.emplace_back("processed", Value(true));
            order.emplace_back("approval", Value(approval));
        }
        setOrder(order);
        // Comes after the flags above are stored, so the completion test sees them. An order held
        // by the address check or a failed account posting is pending by now and is not completed.
        if (settlement && !platform::logicalOf(orders.get("pending"))) {
            // Is_Order_Completed receives just the session and works on the selected area, so
            // `orders` is selected for the call and the caller's selection is put back.
            const std::string selected = session.selected();
            session.select(orders.alias());
            const bool complete = order_entry::Is_Order_Completed(session);
            session.select(selected);
            if (complete) {
                setOrder({{"completed", Value(true)}});
            }
        }
        releaseClubHold();
    }

    // The counterpart of the club hold placed by decline. It does nothing when the order has no
    // club, the club is not found or it is not pending.
    void releaseClubHold() {
        const int64_t clubnum = platform::integerOf(orders.get("rpclubnum"));
        if (clubnum <= 0) {
            return;
        }
        Table* clubs = core::dataSetTable(session, "clubs");
        if (clubs == nullptr) {
            return;
        }
        const platform::KeptPlace kept(*clubs);
        if (!clubs->setOrder("ocnum") || !clubs->seek(Value(clubnum), platform::SeekMode::Exact) ||
            !platform::logicalOf(clubs->get("pending"))) {
            return;
        }
        // Built before the replace below empties the hold fields, so the old code and reason live
        // on in the club's comments.
        const std::string comment =
            "Pending hold was cleared by the CC Batch processing.  The HOLD CODE was [" +
            platform::alltrim(platform::textOf(clubs->get("hold_code"))) +
            "] and the HOLD REASON was [" +
            platform::alltrim(platform::textOf(clubs->get("hold_reasn"))) + "]";
        clubs->replace({{"club_cmts", Value(core::appendedLine(clubs->get("club_cmts"), comment))},
                        {"pending", Value(false)},
                        {"hold_code", Value("")},
                        {"hold_reasn", Value("")}});
    }

    /// The unknown-format and unknown-result holds on the first order of the payment.
    void pendFirstOrder(const std::string& holdcode, const std::string& history) {
        // Searches by the caller's payment number and not the answer's, because this also serves
        // answers that name no payment. With no order found nothing is written.
        const std::optional<int64_t> first = firstOrderOfPayment(session, paynum);
        if (!first) {
            return;
        }
        const platform::KeptPlace kept(orders);
        if (onOrder(orders, *first)) {
            setOrder({{"pending", Value(true)}, {"holdcode", Value(holdcode)}});
            // Reads the history again from the record after the hold was written, then adds the
            // line at its end.
            setOrder(
                {{"odrstatus", Value(platform::rtrim(platform::textOf(orders.get("odrstatus"))) +
                                     "\r" + history)}});
        }
    }
};

/// Writes an answer's text, card numbers masked, owner-only, into outfile_backups as
/// <stem>.txt (a number added when that name is taken) and removes it from the folder; false
/// with `error` when the copy cannot be made (the answer then stays).
bool fileAnswerText(const PcChargeExchange& exchange, const std::string& text,
                    const std::string& stem, std::string& error,
                    const fs::path& into = fs::path("outfile_backups")) {
    // With an empty `into` the copy lands in the exchange folder itself, as
    // pcChargeFileEvaluatedAnswer asks for; otherwise it goes to the subfolder.
    const fs::path backups = fs::path(exchange.folder) / into;
    std::error_code code;
    // A folder that already exists is not an error here, so the call can be made each time.
    fs::create_directories(backups, code);
    if (code) {
        error = "Unable to create the folder " + backups.string() + ": " + code.message();
        return false;
    }
    fs::path target = backups / (stem + ".txt");
    // The numbering starts at 2: with "x.txt" taken the next names tried are "x_2.txt" and
    // "x_3.txt", so a copy made within the same second does not replace an earlier one.
    for (int n = 2; fs::exists(target); ++n) {
        target = backups / (stem + "_" + std::to_string(n) + ".txt");
    }
    // Masks anything that looks like a card number, beyond the one known card readAnswer masks,
    // and returns to the code page the answer came in.
    const std::string bytes =
        platform::encodeCodePage(payments::maskCardDigits(text), platform::CodePage::Windows1252);
    try {
        platform::AtomicFile file(target);
        file.write(bytes);
        file.commit(true);
    } catch (const std::exception& failure) {
        error = failure.what();
        return false;
    }
    // Reached after the copy has been committed; any failure above returns first and leaves the
    // answer where it was. The return value speaks for the copy.
    fs::remove(exchange.answerFile(), code);
    return true;
}

// "14:07:09" becomes "140709", which can be used in a file name.
std::string hhmmss(core::Session& session) {
    std::string time = session.clock().now().timeText();
    time.erase(std::remove(time.begin(), time.end(), ':'), time.end());
    return time;
}

// Order 1234 with label "56" at 14:07:09 gives "backup_pcch_results___onum_1234_bhnum_56__140709";
// fileAnswerText adds the extension.
std::string backupStem(core::Session& session, int64_t ordernum, std::string_view label) {
    return "backup_pcch_results___onum_" + std::to_string(ordernum) + "_bhnum_" +
           std::string(label) + "__" + hhmmss(session);
}

}  // namespace

// --- answers left in the folder
// --------------------------------------------------------------------

PcChargeResult pcChargeResult(std::string_view result) {
    // Trimmed and upper-cased so that " captured " is recognised. An empty or unlisted word ends
    // as Unknown, which leads to a hold and not to a guess at approval.
    const std::string word = platform::upper(platform::alltrim(result));
    for (std::string_view decline : kDeclineWords) {
        if (startsWith(word, decline)) {
            return PcChargeResult::Decline;
        }
    }
    for (std::string_view approval : kApprovalWords) {
        if (startsWith(word, approval)) {
            return PcChargeResult::Approval;
        }
    }
    return PcChargeResult::Unknown;
}

bool pcChargeFileEvaluatedAnswer(core::Session& session, const PcChargeExchange& exchange,
                                 const std::string& text, std::string& error) {
    // Files text the caller already has, under a name made of MMDDYYYY and HHMMSS without an order
    // number, in the exchange folder itself.
    const platform::Date today = session.clock().today();
    char digits[16];
    std::snprintf(digits, sizeof digits, "%02d%02d%04d", today.month(), today.day(), today.year());
    return fileAnswerText(exchange, text,
                          "backup_pcch_results_" + std::string(digits) + hhmmss(session), error,
                          fs::path());
}

// Peeks at the payment number without decoding or loading the answer. A missing or short file
// gives nullopt; a full record whose number is blank, unreadable or not positive gives 0, so
// callers can tell the two apart.
std::optional<int64_t> pcChargeAnswerPaynum(const PcChargeExchange& exchange) {
    std::ifstream in(exchange.answerFile(), std::ios::binary);
    std::string head(kPcChargeAnswerWidth, '\0');
    in.read(head.data(), kPcChargeAnswerWidth);
    if (in.gcount() < kPcChargeAnswerWidth) {
        return std::nullopt;
    }
    // `paynum` stands in columns 60 to 69 of the record.
    const std::optional<Decimal> number = Decimal::parse(platform::alltrim(head.substr(59, 10)));
    return number && number->wholePart() > 0 ? number->wholePart() : 0;
}

// Files an answer without evaluating it. The request is deleted after the copy has been made, so
// on a failure both files are still there and `error` says why.
bool pcChargeFileAnswer(core::Session& session, const PcChargeExchange& exchange, int64_t ordernum,
                        std::string_view label, std::string& error) {
    const AnswerText text = readAnswer(exchange.answerFile(), exchange.cardDigits);
    if (!text.error.empty()) {
        error = text.error;
        return false;
    }
    if (!fileAnswerText(exchange, text.whole, backupStem(session, ordernum, label), error)) {
        return false;
    }
    std::error_code code;
    fs::remove(exchange.requestFile(), code);
    return true;
}

// Returns the number of the order put on hold, 0 when the answer was filed without an order to
// name, and -1 when it stays in the folder.
int64_t pcChargeOrphanAnswer(core::Session& session, const PcChargeExchange& exchange,
                             std::string_view label, bool inBatch) {
    const AnswerText text = readAnswer(exchange.answerFile(), exchange.cardDigits);
    if (!text.error.empty()) {
        session.ui().message(text.error + "  It was left in the folder; please review it.");
        return -1;
    }
    // The exchange's own card number may belong to a different payment than this answer, so
    // everything resembling a card number is masked before the text goes into the order's history.
    const std::string whole = payments::maskCardDigits(text.whole);
    const std::optional<int64_t> paynum = pcChargeAnswerPaynum(exchange);
    int64_t ordernum = 0;
    if (paynum && *paynum > 0) {
        if (const std::optional<int64_t> first = firstOrderOfPayment(session, *paynum)) {
            ordernum = *first;
        }
    }
    if (ordernum > 0) {
        Table* orders = core::dataSetTable(session, "orders");
        const std::string dashes(37, '-');
        // False means the record was locked. An order that cannot be found leaves the lambda early
        // and counts as done, so the answer is still filed below.
        const bool held =
            orders != nullptr && platform::unlessRecordLocked([&] {
                const platform::KeptPlace kept(*orders);
                if (!onOrder(*orders, ordernum)) {
                    return;
                }
                // The old history is kept in front, and the file's text stands between two rows of
                // dashes, so staff can read the answer on the order itself.
                const std::string history =
                    platform::rtrim(platform::textOf(orders->get("odrstatus"))) + "\r" + dashes +
                    "\rOn: " + stampOf(session).dateTime +
                    "\rPC Charge .OUT file was found for this order when running a new batch. "
                    "\rThis order was put on PENDING hold by Dravik.  You will need to update the "
                    "payment information manually. \rThe contents of that file was: \r" +
                    whole + "\r" + dashes;
                orders->replace({{"pending", Value(true)},
                                 {"holdreason", Value("Unresolved OUT file found.")},
                                 {"odrstatus", Value(history)}});
            });
        // Filing is skipped on purpose: the answer remains in the folder and can be found and
        // tried again by a later run.
        if (!held) {
            session.ui().message("Order " + std::to_string(ordernum) +
                                 " is locked by another user; the PC Charge answer file "
                                 "naming it stays in the folder.");
            return -1;
        }
        session.ui().messbig(
            " A PC Charge response file (extention of OUT) was found for order number: " +
            std::to_string(ordernum) +
            ".   This file was not properly processed from the last payment request.  That "
            "order has been put on PENDING hold." +
            std::string(inBatch ? "\r\r\rThis batch will now continue processing. " : ""));
    }
    // Also done when no order was found; the name then carries "onum_0". Since the hold comes
    // first, the order already holds the answer's text if filing fails.
    std::string error;
    if (!fileAnswerText(exchange, whole,
                        "Orphaned_OUT_File_found_while_running_batch  __onum_" +
                            std::to_string(ordernum) + "_bhnum_" + std::string(label) +
                            " Datetime " + hhmmss(session),
                        error)) {
        session.ui().message("The PC Charge answer file could not be filed: " + error);
        return -1;
    }
    return ordernum;
}

// --- the evaluation -----------------------------------------------------------------------------

std::string pcChargeAvsText(std::string_view letter) {
    static const std::vector<std::pair<std::string_view, std::string_view>> kTexts = {
        {"A", "Address matches, ZIP code does not match."},
        {"B", "Address matches, postal code does not."},
        {"C", "No match on address or postal code."},
        {"D", "Street address and postal code matches."},
        {"E", "AVS error."},
        {"G", "Service not supported by non-US issuer."},
        {"I", "Address not verified for international transaction."},
        {"M", "Street address and postal code matches."},
        {"N", "No match on address or ZIP code."},
        {"P", "Postal code matches, address does not."},
        {"R", "Retry, system is unavailable or timed out."},
        {"S", "Service not supported by issuer (card type does not support AVS)."},
        {"U", "Address information is unavailable."},
        {"W", "9-digit ZIP code matches, address does not."},
        {"X", "Exact match."},
        {"Y", "Address and 5-digit ZIP code match."},
        {"Z", "5-digit ZIP code matches, address does not."},
        {"0", "No response sent."},
    };
    // Trimmed and upper-cased first, so a lower-case letter finds its text.
    const std::string key = platform::upper(platform::alltrim(letter));
    for (const auto& [code, text] : kTexts) {
        if (code == key) {
            return std::string(text);
        }
    }
    // An unlisted code is put into the text: "K" gives a sentence ending in "code: K", and a blank
    // one ends after the colon.
    return "Address verification code not available. code: " + key;
}

// True means an approval was recorded. False covers a decline, an unknown result, another
// payment's answer and every failure, so callers tell these apart by `outcome`. The session's
// `payments` and `orders` areas must stand on the payment and order concerned.
bool PC_Charge_Read_and_Evaluate_Response(core::Session& session, int64_t n_paynum,
                                          PcChargeExchange& exchange, std::string_view pc_batchno,
                                          PcChargeOutcome& outcome) {
    // Cleared at the start, so an early return leaves nothing of a previous answer in it.
    outcome = PcChargeOutcome{};
    const std::string file = exchange.answerFile();
    const std::string fileName = fs::path(file).filename().string();
    const AnswerText text = readAnswer(file, exchange.cardDigits);
    if (!text.error.empty()) {
        session.ui().message(text.error + "  Nothing was recorded; please review the file.");
        return false;
    }
    Table* payments = session.area("payments");
    Table* orders = session.area("orders");
    if (payments == nullptr || payments->eof() || orders == nullptr || orders->eof()) {
        session.ui().message("The payment or its order is not available; the PC Charge answer " +
                             fileName + " was not recorded.");
        return false;
    }
    Table& answer = loadAnswer(session, text.record);
    outcome.answerRead = true;
    // Filled by position: the 0 is `pymtno`, still unknown here, and the empty braces are the
    // status lines.
    Evaluation run{session, exchange,
                   outcome, *payments,
                   *orders, session.area("cust"),
                   answer,  n_paynum,
                   0,       pcChargeCfgFlag(session, "dfsettlecc"),
                   {}};
    const std::string answerPaynum = answerField(answer, "paynum");
    const std::string result = platform::upper(answerField(answer, "result"));
    const std::string approval = answerField(answer, "authcode");
    // Without a payment number the result word is not looked at: even "CAPTURED" counts as
    // unknown, because nothing ties it to this payment.
    const ResultKind kind = answerPaynum.empty() ? ResultKind::Unknown : pcChargeResult(result);
    if (!answerPaynum.empty()) {
        // A number that cannot be parsed becomes 0, which differs from a real payment number and
        // so ends in the refusal below.
        run.pymtno = platform::integerOf(Value(Decimal::parse(answerPaynum).value_or(Decimal())));
        // Another payment's answer says nothing of this one: it is never applied to it.
        if (run.pymtno != n_paynum) {
            // Cleared again, which also takes back `answerRead`; the caller is left with just the
            // number of the payment the answer belongs to.
            outcome = PcChargeOutcome{};
            outcome.foreignPaynum = run.pymtno;
            session.ui().message("The PC Charge answer " + fileName + " is for payment " +
                                 answerPaynum + ", not for payment " + std::to_string(n_paynum) +
                                 "; it is not applied to this payment.");
            return false;
        }
        outcome.approval = approval;
    }

    // The account row takes its number before the transaction: the numbering has its own.
    int64_t transnum = 0;
    // A number is drawn when a settlement was approved, the second payment method is "T" and its
    // part is not yet posted. In all other cases it stays 0, and approve skips the account
    // posting.
    if (kind == ResultKind::Approval && exchange.settlementTransaction &&
        platform::rtrim(platform::textOf(payments->get("payothmop"))) == "T" &&
        !platform::logicalOf(payments->get("payaccproc"))) {
        transnum = core::GetRecNo(session, "payment_on_account", "transnum");
    }

    // The messages wait for the user, so they are shown before the transaction opens and no record
    // is held meanwhile.
    if (answerPaynum.empty() || kind == ResultKind::Unknown) {
        unknownFormatMessages(session, text, fileName);
    }
    // A lock met in any step leaves the lambda before the commit, so payment, orders, club and
    // account change together or not at all.
    const bool written = platform::unlessRecordLocked([&] {
        platform::Transaction transaction(orders->database().connection());
        if (answerPaynum.empty()) {
            run.pendFirstOrder(
                "The .OUT file was in an unknown format ",
                " PC CHARGE OUT File was in an unknow format. Filename: " + fileName);
        } else {
            run.statusLines.push_back(statusLine(session, "PC Charge answer file processed"));
            switch (kind) {
                case ResultKind::Decline:
                    run.decline(approval);
                    break;
                case ResultKind::Approval:
                    run.approve(approval, transnum);
                    // Set before the caller's callback below, which is passed this flag.
                    outcome.approved = true;
                    break;
                case ResultKind::Unknown:
                    run.pendFirstOrder(
                        "Unknown result code from PC Charge. Code: " + result,
                        stampOf(session).dateTime +
                            "   Error! Unknown PC Charge result code received: " + result +
                            "\r\r The entire approval line was: " + approval);
                    break;
            }
        }
        // Runs for every kind of answer, unknown ones included, and inside the transaction, so the
        // code is kept if the answer could not be recorded.
        run.blankSecurityCode();
        // The caller's own records are written inside the same transaction, so they cannot
        // disagree with the payment after a stop or a lock.
        if (exchange.recordWithAnswer) {
            exchange.recordWithAnswer(outcome.approved, outcome.approval);
        }
        transaction.commit();
    });
    // The handles and `outcome` may carry changes that were not committed, so the records are read
    // again and the outcome emptied. Both files are left alone, which lets the same answer be
    // applied later.
    if (!written) {
        payments->refresh();
        orders->refresh();
        outcome = PcChargeOutcome{};
        session.ui().message(
            "The payment or its order is locked by another user; the PC Charge "
            "answer " +
            fileName + " stays in its folder to be applied.");
        return false;
    }

    // The request goes first: an answer beside no request of its payment is never applied
    // again, even when the session ends before it is filed.
    std::error_code code;
    fs::remove(exchange.requestFile(), code);
    platform::crashPoint("pcc.recorded");
    std::string error;
    // A failure here gives a message and no other return value: the payment is already committed,
    // and reporting it as not approved would be untrue.
    if (!fileAnswerText(
            exchange, text.whole,
            backupStem(session, platform::integerOf(orders->get("ordernum")), pc_batchno), error)) {
        session.ui().message("The PC Charge answer was recorded but could not be filed: " + error);
    }
    // Read from the order as it stands after all steps, and appended behind the entries made on
    // the way.
    for (const char* field : {"processed", "completed", "icvsettled", "settled", "pending",
                              "holdcode", "odrstatus", "holdreason", "paynum"}) {
        outcome.memory.emplace_back(field, orders->get(field));
    }
    return outcome.approved;
}

}  // namespace quorvane::card_processors
