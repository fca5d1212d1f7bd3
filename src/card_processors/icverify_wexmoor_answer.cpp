// Client 62's ICVerify batch answer: references "ID-<row id> PN-<payment number>", one row per
// card part of a two-card payment, the payment's and the order's flags derived from both parts.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "card_processors/answer_evaluation.h"
#include "card_processors/icverify_batch.h"
#include "card_processors/icverify_setup.h"
#include "config/settings.h"
#include "core/folders.h"
#include "core/table_open.h"
#include "core/work_selections.h"
#include "order_entry/order_services.h"
#include "payments/icverify_exchange.h"
#include "payments/payment_helpers.h"
#include "payments/two_part_rule.h"
#include "platform/store/date.h"
#include "platform/store/table.h"
#include "platform/store/value.h"
#include "platform/ui/ui.h"

namespace quorvane::card_processors {

namespace {

namespace fs = std::filesystem;
using platform::Date;
using platform::Table;
using platform::Value;
using Fields = std::vector<std::pair<std::string, Value>>;

/// "records" where the standard evaluation says "orders".
const AnswerStyle& wexmoorStyle() {
    // The base style is copied on the first call and the static keeps the result for the rest of
    // the run. wexmoorRules stores a pointer to it, so the object has to outlive every evaluation
    // that uses those rules.
    static const AnswerStyle style = [] {
        AnswerStyle made = icverifyStyle();
        made.rowWord = "records";
        return made;
    }();
    return style;
}

std::string inTen(int64_t number) {
    return platform::padLeft(std::to_string(number), 10);
}

/// The leading digits of a text as a number (0 without any), as the xBase val() reads an id.
int64_t leadingNumber(std::string_view text) {
    const std::string trimmed = platform::alltrim(text);
    int64_t number = 0;
    for (const char c : trimmed) {
        // The size test comes before the multiplication. Once fifteen significant digits are taken
        // the loop ends, so a longer run of digits is cut short instead of overflowing int64_t. A
        // text such as "1234 PN" stops at the blank and gives 1234.
        if (c < '0' || c > '9' || number > 99'999'999'999'999LL) {
            break;
        }
        number = number * 10 + (c - '0');
    }
    return number;
}

/// The reference of a pair: the row id from the value's fourth character up to the first
/// "P" after it, the payment number from three characters after that "P" to the end. No row
/// id without a "P".
struct Reference {
    bool present = false;  // line 1 has a third quoted value
    bool empty = false;    // ... and it is empty
    std::optional<int64_t> rowId;
    int64_t paynum = 0;
    int64_t shownId = 0;  // the identifier the message names
};

// For "ID-1234 PN-567" the tail is "1234 PN-567" and its "P" stands at index 5. The text before it
// gives row id 1234, the text from index 8 gives payment number 567. The decode, locate and
// keyText rules each call this on the same line, so they agree on one reading.
Reference parseReference(std::string_view line1) {
    Reference reference;
    const std::optional<std::string> value = payments::quotedField(line1, 3);
    if (!value) {
        return reference;
    }
    reference.present = true;
    reference.empty = value->empty();
    const std::string_view text = *value;
    // substr throws when it starts past the end, so a value of three characters or fewer becomes
    // an empty tail. That leads to shownId 0 and no row id.
    const std::string_view tail = text.size() > 3 ? text.substr(3) : std::string_view();
    const size_t p = tail.find('P');
    // Without a "P", p is npos and substr takes the whole tail. The number is then still there for
    // the message while rowId stays empty, which locate turns into a refusal.
    reference.shownId = leadingNumber(tail.substr(0, p));
    if (p == std::string_view::npos) {
        return reference;
    }
    reference.rowId = reference.shownId;
    // A reference that breaks off right after the "P" would make substr start past the end. The
    // bound turns that case into payment number 0.
    reference.paynum = p + 3 <= tail.size() ? leadingNumber(tail.substr(p + 3)) : 0;
    return reference;
}

// --- one pair ---------------------------------------------------------------------------------

/// One pair applied to its row by the differences of two-card payments.
class WexmoorPair {
public:
    // The unit's row must already stand on the record of this pair. The settle flag, the part, the
    // code and the order number are read once here and kept, so the branches below do not change
    // when a call in between moves a table or a write alters the row.
    explicit WexmoorPair(PairUnit& unit)
        : m_unit(unit),
          m_session(unit.session),
          m_rows(unit.rows),
          m_payments(unit.payments),
          m_orders(unit.orders),
          m_today(unit.session.clock().today()),
          m_text(unit.pair.text),
          m_settles(platform::logicalOf(unit.rows.get("settlecc"))),
          m_secondPart(platform::integerOf(unit.rows.get("subpaynum")) == 2),
          m_code(platform::upper(platform::alltrim(platform::textOf(unit.rows.get("firstfield"))))),
          m_ordernum(platform::integerOf(unit.rows.get("ordernum"))),
          m_paynum(unit.pair.paynum) {}

    // The processed line enters the history before the outcome is known, so it stands ahead of the
    // settled, authorized or declined line that the chosen path adds. Anything other than an
    // approval takes the declined path.
    void apply() {
        m_unit.history.push_back(historyLine(m_session, "IC Verify answer file processed"));
        if (m_unit.pair.code == AnswerCode::Approved) {
            approved();
        } else {
            declined();
        }
    }

private:
    // A second card part with code C1 in a row that does not settle counts as authorized and
    // settled by one answer. For such a row the approval and the settlement columns are therefore
    // written together, on approval as well as on decline.
    [[nodiscard]] bool secondPartSale() const {
        return !m_settles && m_secondPart && m_code == "C1";
    }

    void setRow(Fields fields) { set(m_rows, std::move(fields)); }
    void setPayment(Fields fields) { set(m_payments, std::move(fields)); }
    void setOrder(Fields fields) { set(m_orders, std::move(fields)); }
    // Text longer than a character column is cut to the column's width in bytes before the write.
    // An answer text can thus go unchanged into columns of different widths. Fields of another
    // type, and names the schema does not know, pass through as they are.
    static void set(Table& table, Fields fields) {
        for (auto& [name, value] : fields) {
            if (value.isText()) {
                const platform::FieldDef* field = table.schema().field(name);
                if (field != nullptr && field->type == 'C' &&
                    value.text().size() > static_cast<size_t>(field->width)) {
                    value = Value(value.text().substr(0, static_cast<size_t>(field->width)));
                }
            }
        }
        table.replace(fields);
    }
    [[nodiscard]] bool flag(const Table& table, std::string_view field) const {
        return platform::logicalOf(table.get(field));
    }
    // A column that holds no date yields an empty Date, so the part test receives a defined value
    // for a part that has not been processed or settled yet.
    [[nodiscard]] Date date(const Table& table, std::string_view field) const {
        const Value& value = table.get(field);
        return value.isDate() ? value.date() : Date();
    }

    // This moves the payments table, and setPayment writes to whatever record the table stands on.
    // Call it before writing, and again after any call that may have moved the table. It is false
    // when the order cannot be set as well as when no row matches.
    bool findPayment() {
        return m_payments.setOrder("paynum") &&
               m_payments.seek(Value(m_paynum), platform::SeekMode::Exact);
    }
    // The same holds for setOrder: the orders table has to stand on this order first. m_ordernum
    // comes from the batch row, not from the answer line.
    bool findOrder() {
        return m_orders.setOrder("ordernum") &&
               m_orders.seek(Value(m_ordernum), platform::SeekMode::Exact);
    }

    // The batch row is written first, then the payment, then the order. A missing payment or order
    // ends the method with a message, and what was written up to that point stays.
    void declined() {
        m_unit.failed = true;
        if (secondPartSale()) {
            setRow({{"approval", Value(m_text)}, {"settlapp", Value(m_text)}});
        } else if (m_settles) {
            // A declined settlement leaves the row's approval text alone, because that column
            // belongs to the earlier authorization. With oneFlow one answer covers both steps, so
            // the text goes into both columns.
            Fields row = {{"settlapp", Value(m_text)}};
            if (m_unit.oneFlow) {
                row.emplace_back("approval", Value(m_text));
            }
            setRow(std::move(row));
        } else {
            setRow({{"approval", Value(m_text)}});
        }
        // This write is common to the three cases above. The full answer text becomes the failure
        // reason, shortened to the column by set.
        setRow({{"failed", Value(true)}, {"failreas", Value(m_text)}, {"failedtype", Value("R")}});
        if (!findPayment()) {
            m_unit.messages.emplace_back("ERROR -244: Unable to locate PAYMENT record.");
            return;
        }
        // The count of attempts concerns authorizations, so a declined settlement does not add to
        // it. The payment is sought again after the call, since the fields read and written below
        // need the table to stand on this payment.
        if (!m_settles) {
            int64_t attempt = 0;
            (void)MarkPending_over_cctries(m_session, m_paynum, attempt, " time.   ", false);
            (void)findPayment();
        }
        Fields payment = {{"payvalidcc", Value(false)}, {"ccprocess", Value("ICVerify")}};
        if (m_settles) {
            // The part picks the column: the first card uses paysettlap and payapprov, the second
            // uses settappr_2 and procappr_2. The other part's text stays untouched.
            payment.emplace_back(m_secondPart ? "settappr_2" : "paysettlap", Value(m_text));
            payment.emplace_back("settlecc", Value(true));
            if (m_unit.oneFlow) {
                payment.emplace_back(m_secondPart ? "procappr_2" : "payapprov", Value(m_text));
            }
        } else if (m_secondPart) {
            payment.emplace_back("procappr_2", Value(m_text));
            // The deposit flag is read from the payment record that findPayment positioned. For a
            // deposit, the declined second part also gets its settlement text.
            if (flag(m_payments, "deposit")) {
                payment.emplace_back("settappr_2", Value(m_text));
            }
        } else {
            payment.emplace_back("payapprov", Value(m_text));
        }
        setPayment(std::move(payment));
        // The line is added before appendPaymentHistory receives the unit, so the outcome is among
        // the lines it is handed.
        m_unit.history.push_back(historyLine(m_session, "IC Verify declined"));
        appendPaymentHistory(m_unit);
        blankCvvAfterBatchAnswer(m_session, m_rows, m_paynum);
        if (!findOrder()) {
            m_unit.messages.emplace_back("ERROR -245: Unable to locate ORDER record.");
            return;
        }
        // No decline hold and no club hold for these payments.
        Fields order = {{"validcc", Value(false)}};
        // The order follows the same split as the payment: a settlement writes settapprov, an
        // authorization writes approval, and oneFlow or a C1 second part writes both.
        if (m_settles) {
            order.emplace_back("settapprov", Value(m_text));
            if (m_unit.oneFlow) {
                order.emplace_back("approval", Value(m_text));
            }
        } else {
            if (m_secondPart && m_code == "C1") {
                order.emplace_back("settapprov", Value(m_text));
            }
            order.emplace_back("approval", Value(m_text));
        }
        setOrder(std::move(order));
    }

    void approved() {
        const AnswerPair& pair = m_unit.pair;
        // Address letters X and Y pass. With the check switched on, any other letter, for instance
        // N, marks the order's address as failed. Settlement rows are left out, so the mark comes
        // from an authorization answer.
        if (m_unit.verifyAddress && pair.avsLetter != 'X' && pair.avsLetter != 'Y' && !m_settles) {
            (void)Mark_Order_Address_Verifed_Failed(m_session, m_ordernum, pair.avsLetter,
                                                    pair.resultText, wexmoorStyle());
        }
        // The pair counts as succeeded from here on, even when the payment or the order is not
        // found below. The gateway's approval stands apart from what could be updated for it.
        m_unit.succeeded = true;
        if (secondPartSale()) {
            setRow({{"approval", Value(m_text)},
                    {"processed", Value(true)},
                    {"settlapp", Value(m_text)},
                    {"settled", Value(true)}});
        } else if (m_settles) {
            Fields row = {{"settlapp", Value(m_text)}, {"settled", Value(true)}};
            if (m_unit.oneFlow) {
                row.emplace_back("approval", Value(m_text));
                row.emplace_back("processed", Value(true));
            }
            setRow(std::move(row));
        } else {
            setRow({{"approval", Value(m_text)}, {"processed", Value(true)}});
        }
        // A row that was declined in an earlier run loses its failed flag once an approval
        // arrives.
        setRow({{"failed", Value(false)}});
        if (m_unit.fromcustpscreen) {
            markSelection();
        }
        if (!findPayment()) {
            m_unit.messages.push_back(
                "ERROR 242: Unable to locate PAYMENT record. Payment Number: " + inTen(m_paynum));
            return;
        }
        // accountPart runs first, so whatever it posts is in place when settledPayment asks for
        // the collected amount. It also leaves the payment positioned for the writes that follow.
        if (m_settles) {
            accountPart();
            settledPayment();
        } else {
            authorizedPayment();
        }
        appendPaymentHistory(m_unit);
        blankCvvAfterBatchAnswer(m_session, m_rows, m_paynum);
        (void)findPayment();
        // approvedOrder needs both tables in place: the payment was sought again just above
        // because the history and card code steps may have moved it, and the order is sought here.
        if (!findOrder()) {
            m_unit.messages.push_back(
                "ERROR 243: Unable to locate ORDER record. ccbatch.ordernum: " + inTen(m_ordernum));
            return;
        }
        approvedOrder();
    }

    /// The order's row of the batch screen's selection, when the evaluation runs from it.
    void markSelection() {
        // found stays false both when no srchtemp is open and when it has no row for this order.
        // Either way a message is added and the approval goes on, since the selection is a view of
        // the batch and not the record of it.
        Table* selection = m_session.area("srchtemp");
        bool found = false;
        if (selection != nullptr) {
            platform::KeptPlace kept(*selection);
            if (selection->setOrder("ordernum") &&
                selection->seek(Value(m_ordernum), platform::SeekMode::Exact)) {
                found = true;
                Fields fields;
                // The flags mirror those of the batch row: a settlement sets settled, an
                // authorization sets processed, and a settlement under oneFlow sets both.
                if (m_settles) {
                    fields.emplace_back("settled", Value(true));
                    if (m_unit.oneFlow) {
                        fields.emplace_back("processed", Value(true));
                    }
                } else {
                    fields.emplace_back("processed", Value(true));
                }
                selection->replace(fields);
            }
        }
        if (!found) {
            m_unit.messages.push_back(
                " Error 245!  Unable to update Srchtemp.dbf! ccbatch.ordernum: " +
                inTen(m_ordernum));
        }
    }

    /// The customer-account second part of a settled row.
    void accountPart() {
        // Two conditions must hold: the second method is "T" and payaccproc is not yet set. A
        // payment whose account part is already marked is thereby not posted again.
        if (platform::rtrim(platform::textOf(m_payments.get("payothmop"))) != "T" ||
            flag(m_payments, "payaccproc")) {
            return;
        }
        bool refund = false;
        // An order of type "R" turns the posting into a refund. When the order is not found,
        // refund stays false.
        if (findOrder()) {
            refund = platform::rtrim(platform::textOf(m_orders.get("odr_type"))) == "R";
        }
        const std::string result = Apply_Funds_From_Cust_Account(
            m_session, refund, m_paynum, platform::integerOf(m_rows.get("custnum")),
            platform::decimalOf(m_payments.get("payothamt")), m_ordernum, m_text);
        // Any result other than "OK" is taken as the error text and becomes the hold reason. The
        // order is sought again because the call may have moved it. The card settlement itself
        // goes on, but the pending flag set here later keeps approvedOrder from completing the
        // order.
        if (result != "OK" && findOrder()) {
            setOrder({{"pending", Value(true)},
                      {"holdcode", Value("Settl-POA Error")},
                      {"holdreason", Value(result)}});
            appendOrderHistory(
                m_orders,
                " Error during ICV Settlement attempt - trying to add Payment on Account "
                "entry. Error: " +
                    result + "    Date/Time: " + historyStampNow(m_session).dateTime);
        }
        (void)findPayment();
    }

    void settledPayment() {
        const Value today(m_today);
        const Value text(m_text);
        Fields payment;
        if (m_secondPart) {
            payment = {{"settappr_2", text},
                       {"settl_dt_2", today},
                       {"settled_2", Value(true)},
                       {"icvsettled", Value(true)}};
            // A part that was authorized earlier keeps its own approval text and date. If it was
            // authorized on Monday and settles on Wednesday, proc_dt_2 stays Monday; if it was
            // not, the settlement also counts as its authorization. Under oneFlow the second write
            // below sets text and date in both cases.
            if (!flag(m_payments, "process_2")) {
                payment.emplace_back("procappr_2", text);
                payment.emplace_back("proc_dt_2", today);
                payment.emplace_back("process_2", Value(true));
            }
        } else if (m_code == "C4") {
            // A deposit's primary part authorised in a settlement batch.
            payment = {{"payapprov", text},
                       {"payvalidcc", Value(true)},
                       {"proc_dt_1", today},
                       {"process_1", Value(true)}};
        } else {
            // The first part follows the same pattern with its own columns: process_1 decides
            // whether the authorization fields are filled along with the settlement.
            payment = {{"paysettlap", text},
                       {"settl_dt_1", today},
                       {"settlecc", Value(true)},
                       {"icvsettled", Value(true)},
                       {"settled_1", Value(true)}};
            if (!flag(m_payments, "process_1")) {
                payment.emplace_back("payapprov", text);
                payment.emplace_back("payvalidcc", Value(true));
                payment.emplace_back("proc_dt_1", today);
                payment.emplace_back("process_1", Value(true));
            }
        }
        // The flags are stored before collectedOfPayment runs. It receives just the session and
        // the payment number, so it can take this settlement into account only from the stored
        // record.
        setPayment(std::move(payment));
        payment = {{"ccprocess", Value("ICVerify")},
                   {"collected", Value(collectedOfPayment(m_session, m_paynum))}};
        // Under oneFlow the answer is the authorization as well, so its text and date replace what
        // the part held. The process flags need no write here, as the first write sets them where
        // they were unset.
        if (m_unit.oneFlow) {
            if (m_secondPart) {
                payment.emplace_back("procappr_2", text);
                payment.emplace_back("proc_dt_2", today);
            } else {
                payment.emplace_back("payapprov", text);
                payment.emplace_back("payvalidcc", Value(true));
                payment.emplace_back("proc_dt_1", today);
            }
        }
        // The amount comes from the answer line, not from the batch row. The payment is sought
        // once more below because computing the collected amount may have moved the table.
        payment.emplace_back("icvamount", Value(m_unit.pair.amount));
        (void)findPayment();
        setPayment(std::move(payment));
        m_unit.history.push_back(historyLine(m_session, "IC Verify settled"));
    }

    void authorizedPayment() {
        const Value today(m_today);
        const Value text(m_text);
        Fields payment;
        // Just the C1 case adds settlement fields for a second part. For other codes the list
        // starts empty and holds the authorization alone.
        if (m_secondPart) {
            if (m_code == "C1") {
                payment = {{"settappr_2", text},
                           {"settl_dt_2", today},
                           {"settled_2", Value(true)},
                           {"icvsettled", Value(true)}};
            }
            payment.emplace_back("procappr_2", text);
            payment.emplace_back("proc_dt_2", today);
            payment.emplace_back("process_2", Value(true));
        } else {
            payment = {{"payapprov", text},
                       {"payvalidcc", Value(true)},
                       {"proc_dt_1", today},
                       {"process_1", Value(true)}};
        }
        payment.emplace_back("ccprocess", Value("ICVerify"));
        setPayment(std::move(payment));
        m_unit.history.push_back(historyLine(m_session, "IC Verify authorized"));
    }

    /// Both parts of the payment decide: the settled or the processed flag of the order.
    [[nodiscard]] payments::PartOutcome bothParts(std::string_view done1, std::string_view date1,
                                                  std::string_view done2,
                                                  std::string_view date2) const {
        // A part takes part in the test when its payment method is filled. The flags and dates are
        // read from the current payment record after this answer's write, so the part approved
        // just now is already counted.
        const bool first = !platform::alltrim(platform::textOf(m_payments.get("paymop"))).empty();
        const bool second =
            !platform::alltrim(platform::textOf(m_payments.get("payothmop"))).empty();
        // With neither method the test fails: no payment date stands in for the parts.
        return payments::twoPartRule({first, flag(m_payments, done1), date(m_payments, date1)},
                                     {second, flag(m_payments, done2), date(m_payments, date2)},
                                     Date());
    }
    [[nodiscard]] payments::PartOutcome settledTest() const {
        return bothParts("settled_1", "settl_dt_1", "settled_2", "settl_dt_2");
    }
    [[nodiscard]] payments::PartOutcome processedTest() const {
        return bothParts("process_1", "proc_dt_1", "process_2", "proc_dt_2");
    }

    // Nothing is written while the rule does not hold, so an order with one open part keeps its
    // flags. The date stored is the one the rule returns, which need not be today.
    void applySettled(const payments::PartOutcome& outcome) {
        if (outcome.done) {
            setPayment({{"paysettldt", Value(outcome.date)}});
            setOrder({{"settled", Value(true)},
                      {"icvsettled", Value(true)},
                      {"settapprov", Value(m_text)}});
        }
    }
    void applyProcessed(const payments::PartOutcome& outcome) {
        if (outcome.done) {
            setPayment({{"payprocdt", Value(outcome.date)}});
            setOrder({{"processed", Value(true)}, {"approval", Value(m_text)}});
        }
    }

    void approvedOrder() {
        setOrder({{"validcc", Value(true)}});
        if (m_settles) {
            const payments::PartOutcome settled = settledTest();
            applySettled(settled);
            // This reads the flag from the order, so it holds both when applySettled set it just
            // now and when it was set before. A settled order counts as processed too.
            // applyProcessed comes afterwards, so where the processed test holds, its date is the
            // one that stays.
            if (flag(m_orders, "settled")) {
                setPayment({{"payprocdt", Value(settled.done ? settled.date : Date())}});
                setOrder({{"processed", Value(true)}, {"approval", Value(m_text)}});
            }
            applyProcessed(processedTest());
            // A pending order is not tested for completion. That includes an order that
            // accountPart put on hold a moment ago.
            if (!flag(m_orders, "pending")) {
                // Is_Order_Completed receives no table, so orders is selected for the call. The
                // former selection is put back at once, and the write below goes through m_orders
                // and does not depend on it.
                const std::string selected = m_session.selected();
                m_session.select(m_orders.alias());
                const bool complete = order_entry::Is_Order_Completed(m_session);
                m_session.select(selected);
                if (complete) {
                    setOrder({{"completed", Value(true)}});
                }
            }
        } else {
            if (m_secondPart && m_code == "C1") {
                applySettled(settledTest());
            }
            applyProcessed(processedTest());
        }
    }

    PairUnit& m_unit;
    core::Session& m_session;
    Table& m_rows;
    Table& m_payments;
    Table& m_orders;
    Date m_today;
    // The stored form of the answer, written to the approval and settlement columns alike; set
    // shortens it for each of them.
    std::string m_text;
    // Taken from the row's settlecc, so a settling row is told from an authorizing one row by row
    // and not for the batch as a whole.
    bool m_settles;
    bool m_secondPart;
    std::string m_code;
    int64_t m_ordernum;
    int64_t m_paynum;
};

/// The pair rules of client 62: the reference decoded, the row found by its id in this batch
/// only, only "Y" approving.
PairRules wexmoorRules(core::Session& session, int64_t batchno) {
    const bool verifyAddress = platform::logicalOf(batchSetting(session, "datacfg", "verify_adr"));
    std::shared_ptr<Table> rows =
        core::openDataSetApart(session, "ccbatch", "_wexmoor", "ccbatchid");
    PairRules rules;
    rules.style = &wexmoorStyle();
    // The return counts run with the last chunk under one pass or for a settlement batch.
    std::unique_ptr<Table> headers =
        core::openDataSetApart(session, "ccbhinfo", "_wexmoor", "ccbatchno");
    // Either setting is enough. When the first is off, a header table that cannot be opened or a
    // batch without a header row counts as no settlement batch.
    rules.updateReturnCounts =
        platform::logicalOf(batchSetting(session, "cfg", "dfsettlecc")) ||
        (headers != nullptr && headers->seek(Value(batchno), platform::SeekMode::Exact) &&
         platform::logicalOf(headers->get("settlebtch")));
    rules.decode = [verifyAddress](core::Session&, const RawPair& raw, AnswerPair& pair,
                                   std::vector<std::string>& messages) {
        const Reference reference = parseReference(raw.line1);
        // Just a third value that is there but empty is turned away at this point. A line without
        // a third value passes and is refused by locate, which finds no row id in it.
        if (reference.present && reference.empty) {
            messages.emplace_back(
                "ERROR -241: Unable to parse payment number from answer file line.");
            return false;
        }
        pair.raw = raw;
        pair.paynum = reference.paynum;
        pair.resultText = answerResultText(raw.line2);
        // An empty result has no first character, so it gets a null letter and counts as declined.
        // The letter is put in upper case first, so "y" approves like "Y".
        pair.codeLetter =
            pair.resultText.empty() ? '\0' : platform::upper(pair.resultText.substr(0, 1)).front();
        pair.code = pair.codeLetter == 'Y' ? AnswerCode::Approved : AnswerCode::Declined;
        pair.text = storedAnswerText(pair.resultText, verifyAddress);
        pair.avsLetter = payments::avsLetter(pair.resultText);
        pair.amount = payments::answerAmount(raw.line1);
        return true;
    };
    // The lambda shares ownership of the table, which keeps it open as long as the returned rules
    // exist. The line is parsed again because the row id is not among the values decode stores in
    // the pair.
    rules.locate = [rows](core::Session&, int64_t batchno, const AnswerPair& pair,
                          std::vector<std::string>& messages) -> std::optional<int64_t> {
        const Reference reference = parseReference(pair.raw.line1);
        const auto missing = [&] {
            messages.push_back(
                "ERROR 240: Unable to locate CCBATCH record.  Looking for CC Batch ID: " +
                inTen(reference.shownId));
            return std::nullopt;
        };
        if (!reference.rowId || rows == nullptr) {
            return missing();
        }
        // The same handle serves one pair after another while rows are being changed, so it is
        // refreshed before the row is looked up.
        rows->refresh();
        if (!rows->seek(Value(*reference.rowId), platform::SeekMode::Exact)) {
            return missing();
        }
        // A row of another batch is never this answer's: the id must name a row of this batch.
        if (platform::integerOf(rows->get("ccbatchnum")) != batchno) {
            return missing();
        }
        // The two numbers of the reference have to agree with one row. If "ID-1234 PN-567" meets a
        // row 1234 that belongs to payment 568, the pair is reported and left unapplied. A payment
        // number that could not be read is 0 and fails here for a row with a real payment.
        if (platform::integerOf(rows->get("paynum")) != reference.paynum) {
            messages.push_back("ERROR 240: CC Batch ID " + inTen(*reference.rowId) +
                               " does not belong to Payment Number " + inTen(reference.paynum) +
                               ".  The answer line was not applied.");
            return std::nullopt;
        }
        // The result is the record number, not the ccbatchid that was searched for.
        return rows->recno();
    };
    // A new WexmoorPair is built for each call, so the values cached in its constructor belong to
    // this pair's row.
    rules.apply = [](PairUnit& unit) { WexmoorPair(unit).apply(); };
    rules.outcomeOf = [](const AnswerPair& pair) { return pair.code; };
    // The key is rebuilt from the parsed numbers, so spelling differences vanish: "ID-0012 PN-7"
    // becomes "ID-12 PN-7".
    rules.keyText = [](const AnswerPair& pair) {
        const Reference reference = parseReference(pair.raw.line1);
        return "ID-" + std::to_string(reference.shownId) + " PN-" + std::to_string(pair.paynum);
    };
    return rules;
}

// The steps depend on their order: the pairs are applied first, and the answer is filed only after
// that has succeeded. Each return of -1 leaves the answer file in place, so it can be evaluated
// again.
int evaluateWexmoorAnswer(core::Session& session, int64_t batchno, const IcvBatchSetup& setup) {
    const std::string answer = setup.answerFile().string();
    std::string text;
    std::string error;
    // text receives the content of the file and is handed to fileBatchAnswer later; error is
    // filled for the case without pairs.
    const std::optional<std::vector<RawPair>> pairs = readAnswerPairs(answer, text, error);
    if (!pairs) {
        session.ui().message(error);
        return -1;
    }
    // Pairs already applied are skipped, so a leftover answer only closes the header.
    if (!evaluateAnswerPairs(session, batchno, *pairs, wexmoorRules(session, batchno))) {
        return -1;
    }
    removeBhbFile(setup.local.string(), setup.station);
    // The answer is applied whether or not it can be filed now: the next evaluation files a
    // leftover answer without applying anything again.
    (void)fileBatchAnswer(session, setup.local.string(), answer, text, batchno, setup.clerk,
                          setup.station);
    closingReports(session, batchno, wexmoorStyle());
    return 0;
}

}  // namespace

// The third argument is ignored, because each row's own settlecc says whether it settles. The
// lambda may capture by reference, since it runs inside this call while the exchange lock is held.
int icvans_wexmoor(core::Session& session, int64_t batchno, std::string_view /*procsetlfield*/) {
    return withIcvAnswer(session, [&](const IcvBatchSetup& setup) {
        return evaluateWexmoorAnswer(session, batchno, setup);
    });
}

}  // namespace quorvane::card_processors
