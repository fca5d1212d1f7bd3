/*
 * Turns the payment fields of a staged row into one `payments` record and stamps its number and
 * method on the order. With existing numbers the staged payment is copied over; otherwise
 * paymentKind reduces the row to a short code and addpayment fills the record by that code.
 * Changes to the order are gathered in a field list and written in one go after the payment is
 * appended, so a later rule can still override an earlier one. Certificate and Flooz balances go
 * back into the staged rows, where the next payment reads what is left.
 */
#include "import/imported_payments.h"

#include <string>
#include <utility>
#include <vector>

#include "core/field_input.h"
#include "core/next_numbers.h"
#include "core/session.h"
#include "import/customer_matching.h"
#include "import/import_run.h"
#include "import/import_steps_support.h"
#include "import/imported_orders.h"
#include "payments/payment_values.h"
#include "platform/context.h"
#include "platform/crypto/card_vault.h"
#include "platform/store/table.h"
#include "platform/store/value.h"

namespace quorvane::import {

using platform::Decimal;
using platform::Record;
using platform::Table;
using platform::Value;

namespace {

// The one installation whose payments also take `icv_setcde` from the staged row.
constexpr int kMerchantSetClient = 82;

using OrderFields = std::vector<std::pair<std::string, Value>>;

/// Sets a field among those to write, a later value replacing an earlier one.
void put(OrderFields& fields, std::string_view field, const Value& value) {
    // The override matters for back orders: sourceStamps may have put `processed` as true, and
    // addpayment later puts it as false. Only the false is then written, since the list holds one
    // entry for a name.
    for (auto& [name, old] : fields) {
        if (name == field) {
            old = value;
            return;
        }
    }
    fields.emplace_back(std::string(field), value);
}

Value text(std::string_view s) {
    return Value(std::string(s));
}

/// Writes a certificate's or Flooz account's remaining amount into every staged row that
/// pays with it (`field` the amount, `keys` the fields naming it), the current row included.
void remainingAmount(ImportRun& run, std::string_view field,
                     const std::vector<std::string_view>& keys, Decimal remaining) {
    Record& staged = *run.row;
    // The key values are read before the walk and compared as text; a row has to agree in every
    // key to be changed.
    std::vector<std::string> wanted;
    for (std::string_view key : keys) {
        wanted.push_back(fieldText(staged, key));
    }
    Table& rows = stepTable(run.session, "import_orders", "");
    const platform::KeptPlace kept(rows);
    (void)rows.setOrder("");
    // Record numbers are gathered first and the rows written together afterwards, so the walk
    // never runs over rows it is changing.
    std::vector<int64_t> same;
    for (rows.goTop(); !rows.eof(); rows.skip()) {
        bool match = true;
        for (size_t n = 0; n < keys.size() && match; ++n) {
            match = fieldText(rows.record(), keys[n]) == wanted[n];
        }
        if (match) {
            same.push_back(rows.recno());
        }
    }
    rows.replaceRows(same, {{std::string(field), Value(remaining)}});
    // `run.row` is held apart from the table, so it needs the new amount as well. With a
    // certificate of 100 and a main order of 60, the row then says 40; a back order of 30 from the
    // same row is paid from that 40 and leaves 10.
    staged.set(field, Value(remaining));
}

/// The card fields of a card payment from the staged row.
void cardPayment(ImportRun& run, Record& payment) {
    core::Session& session = run.session;
    const Record& staged = *run.row;
    payment.set("paymop", text("R"));
    const std::string brand = fieldText(staged, "credit_crd");
    // Only the first letter of the brand is kept: "VISA" becomes "V", and an empty brand stays
    // empty.
    payment.set("paycctype", text(brand.substr(0, brand.empty() ? 0 : 1)));
    const std::string card = stagedCardNumber(session, staged);
    // An empty number is passed on too. A number that cardFirst6 gives nothing for is skipped,
    // which leaves the card columns of the record as they were.
    if (card.empty() || !platform::cardFirst6(card).empty()) {
        (void)payments::setCardColumns(session, payment, "payccnum", card);
    }
    payment.set("payccexp", staged.get("exp_date"));
    payment.set("payapprov", staged.get("approval"));
}

/// The processed and settled stamps the source sent, on the payment and the order.
void sourceStamps(ImportRun& run, Record& payment, OrderFields& order) {
    const Record& staged = *run.row;
    // The staged row is read for flags only, so the day of the import serves as the processing and
    // settlement date.
    const platform::Date today = run.session.clock().today();
    if (fieldFlag(staged, "processed")) {
        payment.set("payprocdt", Value(today));
        put(order, "processed", Value(true));
    }
    if (fieldFlag(staged, "settled")) {
        payment.set("paysettldt", Value(today));
        put(order, "settled", Value(true));
    }
}

/// With existing numbers: the payment as the staged row has it.
int copiedPayment(ImportRun& run) {
    const Record& staged = *run.row;
    const int64_t paynum = fieldWhole(staged, "paynum");
    // A missing number or one already in `payments` is only noted. The result is still 0, so the
    // row is not refused and nothing is added or changed here.
    if (paynum <= 0) {
        run.note(kPaymentNumberZeroText);
        return 0;
    }
    Table& payments = stepTable(run.session, "payments", "paynum");
    const platform::KeptPlace kept(payments);
    if (payments.seek(Value(paynum), platform::SeekMode::Exact)) {
        run.note(kPaymentExistsText);
        return 0;
    }
    Record payment(payments.schema());
    platform::copyShared(staged, payment);
    // A clear staged card number is put through the vault; stored forms come as they are.
    if (fieldText(staged, "payccnum_enc").empty()) {
        // A number with `*` in it is masked and its remaining digits are no card number:
        // "****1234" is turned into an empty string, not into "1234".
        const std::string shown = fieldText(staged, "payccnum");
        const std::string card =
            shown.find('*') == std::string::npos ? core::digitsOf(shown) : std::string();
        if (card.empty() || !platform::cardFirst6(card).empty()) {
            (void)payments::setCardColumns(run.session, payment, "payccnum", card);
        }
    }
    // copyShared may have brought the security code along, so both of its columns are blanked
    // before the record is stored.
    for (const char* field : {"paycvv2", "paycvv2_enc"}) {
        setIfPresent(payment, field, text(""));
    }
    // This looks at the finished record, not at the staged row, so it has to come after the card
    // columns are set.
    if (fieldText(payment, "paymop") == "R" && fieldText(payment, "payccnum").empty()) {
        payment.set("ccvalidoff", Value(true));
    }
    (void)payments.append(payment);
    return 0;
}

}  // namespace

// The checks run in rising priority, and the order matters: a card replaces a staged "E" or "U",
// then "G" and "F" are appended to whatever stands. A row with a card and a certificate of 25
// gives "CG"; with `noPayDataSet` the same row gives "UG".
std::string paymentKind(const Record& staged, bool noPayDataSet) {
    std::string paymop = fieldText(staged, "paymop");
    std::string kind;
    if (noPayDataSet) {
        kind = "U";
        paymop = "U";
    }
    if (paymop == "E") {
        kind = "E";
    }
    if (paymop == "U") {
        kind = "U";
    }
    const bool card =
        !fieldText(staged, "card_num").empty() || !fieldText(staged, "card_num_enc").empty();
    // A data set that records no charges never charges a card either.
    if (!noPayDataSet && ((!fieldText(staged, "credit_crd").empty() && card) || paymop == "R")) {
        kind = "C";
    }
    // The amount must be above 0, so a certificate used up by the main order no longer counts for
    // the back order: a "CG" row whose `total2` has dropped to 0 gives "C" the next time.
    if (!fieldText(staged, "gcertnum2").empty() && fieldNumber(staged, "total2") > Decimal()) {
        kind += "G";
    }
    if (!fieldText(staged, "floozacct").empty() && !fieldText(staged, "flooztran").empty() &&
        fieldNumber(staged, "floozamt") > Decimal()) {
        kind += "F";
    }
    if (kind.empty()) {
        kind = paymop;
    }
    return kind;
}

int addpayment(ImportRun& run, int64_t ordernum) {
    core::Session& session = run.session;
    if (!run.row) {
        return 0;
    }
    Record& staged = *run.row;
    // Tested before `ordernum`, because the copied payment carries its own number and does not
    // look the order up.
    if (usesExistingNumbers(session)) {
        return copiedPayment(run);
    }
    if (ordernum <= 0) {
        return 0;
    }
    Table& orders = stepTable(session, "orders", "ordernum");
    if (!onOrder(orders, ordernum)) {
        run.note(kPaymentOrderMissingText);
        run.refusal = std::string(kPaymentOrderMissingText);
        return -1;
    }
    // A copy, so the total, type and card fields used below are those the order had before this
    // step wrote to it.
    const Record order = orders.record();
    const std::string type = fieldText(order, "odr_type");
    if (type == "E") {
        return 0;
    }
    const bool noPay = settingOn(session, "datacfg", "set_no_pay");
    const std::string kind = paymentKind(staged, noPay);
    if (noPay) {
        // The last branch below reads `paymop` from the staged row, so a kind such as "UG" is also
        // recorded with method "U".
        staged.set("paymop", text("U"));
    }
    if (kind.empty()) {
        return 0;
    }
    // Drawn only once it is certain that a payment will be stored; rows without a payment kind use
    // up no number.
    const int64_t paynum = core::GetRecNo(session, "payments", "paynum");
    if (paynum <= 0) {
        run.log("\tNote: Unable to get a unique paynum for payments!");
        run.refusal = std::string(kNoPaynumText);
        return -1;
    }

    Table& payments = stepTable(session, "payments", "paynum");
    Record payment(payments.schema());
    payment.set("paynum", Value(paynum));
    payment.set("merch_id", staged.get("merch_id"));
    if (session.startup.versioncode == kMerchantSetClient) {
        payment.set("icv_setcde", staged.get("icv_setcde"));
    }
    const platform::Date today = session.clock().today();
    // The total of this order, not of the staged row: after a split, the main order and the back
    // order are each measured against their own total.
    const Decimal total = fieldNumber(order, "odr_total");
    const bool backOrder = type == "B";
    OrderFields orderFields;
    std::string shortText;

    if (kind == "U") {
        payment.set("paymop", text("U"));
        payment.set("payapprov", text("No Charge"));
        if (noPay) {
            // Without charges a back order is settled at once but not processed, in line with the
            // `processed` value forced to false for back orders further down.
            if (!backOrder) {
                payment.set("payprocdt", Value(today));
                put(orderFields, "processed", Value(true));
            }
            payment.set("paysettldt", Value(today));
            put(orderFields, "settled", Value(true));
        }
    } else if (kind == "E") {
        payment.set("paymop", text("E"));
        payment.set("payapprov", text("Pre-paid"));
    } else if (kind == "C") {
        cardPayment(run, payment);
        sourceStamps(run, payment, orderFields);
    } else if (kind == "G") {
        const Decimal amount = fieldNumber(staged, "total2");
        // An amount equal to the total is enough and leaves 0. With 50 against a total of 80
        // nothing is drawn: the staged amount stays 50, the payment gets no method, and
        // `shortText` makes the order pend at the end.
        if (amount >= total) {
            payment.set("paymop", staged.get("mop2"));
            payment.set("giftcertno", staged.get("gcertnum2"));
            remainingAmount(run, "total2", {"gcertnum2"}, amount - total);
        } else {
            shortText = std::string(kCertificateShortText);
        }
    } else if (kind == "F") {
        const Decimal amount = fieldNumber(staged, "floozamt");
        if (amount >= total) {
            payment.set("paymop", text("F"));
            // A Flooz account is no card number: it is kept as the source sent it.
            payment.set("payccnum", staged.get("floozacct"));
            payment.set("payapprov", staged.get("flooztran"));
            remainingAmount(run, "floozamt", {"floozacct", "flooztran"}, amount - total);
        } else {
            shortText = std::string(kFloozShortText);
        }
    } else if (kind == "CG") {
        // The certificate becomes the second payment and the card takes the rest. With 30 against
        // 100, `payothamt` is 30, the card's share 70 and the certificate is left at 0. With 150
        // against 100, `payothamt` is still the full 150, the card's share is 0 and 50 remains.
        const Decimal amount = fieldNumber(staged, "total2");
        payment.set("payothdesc", text("Gift certificate"));
        payment.set("payothmop", staged.get("mop2"));
        payment.set("payothamt", Value(amount));
        payment.set("giftcertn1", staged.get("gcertnum2"));
        cardPayment(run, payment);
        remainingAmount(run, "total2", {"gcertnum2"}, amount >= total ? amount - total : Decimal());
    } else if (kind == "CF") {
        const Decimal amount = fieldNumber(staged, "floozamt");
        payment.set("payothdesc", text("Flooz Tran ID:" + fieldText(staged, "flooztran")));
        payment.set("payothmop", text("F"));
        payment.set("payothamt", Value(amount));
        payment.set("giftcertn1", staged.get("floozacct"));
        cardPayment(run, payment);
        remainingAmount(run, "floozamt", {"floozacct", "flooztran"},
                        amount >= total ? amount - total : Decimal());
    } else {
        // Kinds without a branch of their own end here; `mop` stands in when the row has no
        // `paymop`.
        const std::string paymop = fieldText(staged, "paymop");
        payment.set("paymop", text(paymop.empty() ? fieldText(staged, "mop") : paymop));
        sourceStamps(run, payment, orderFields);
    }
    // Never below 0, as `payothamt` can exceed the total.
    const Decimal prime = total - fieldNumber(payment, "payothamt");
    payment.set("prime_amt", Value(prime > Decimal() ? prime : Decimal()));
    (void)payments.append(payment);

    const std::string mop = fieldText(payment, "paymop");
    put(orderFields, "paynum", Value(paynum));
    put(orderFields, "mop", text(mop));
    // The card is copied only when the order has neither a clear nor an encrypted number, so a
    // card already on the order is not replaced.
    if (mop == "R" && fieldText(order, "cardnum").empty() &&
        fieldText(order, "cardnum_enc").empty()) {
        // The payment's and the order's card columns share their vault context.
        for (const char* suffix : {"", "_enc", "_hmac", "_first6", "_last4"}) {
            put(orderFields, std::string("cardnum") + suffix,
                payment.get(std::string("payccnum") + suffix));
        }
        put(orderFields, "exp", payment.get("payccexp"));
        put(orderFields, "cardtype", payment.get("paycctype"));
    }
    // Must follow the branches above: a back order drops the approval and any processed mark,
    // since those belong to the main order's charge. On other orders an approval alone is enough
    // to mark them processed.
    if (backOrder) {
        put(orderFields, "approval", text(""));
        put(orderFields, "processed", Value(false));
    } else {
        const std::string approval = fieldText(staged, "approval");
        put(orderFields, "approval", text(approval));
        if (!approval.empty()) {
            put(orderFields, "processed", Value(true));
        }
    }
    (void)onOrder(orders, ordernum);
    // Writes to the row the seek just above stands on, with all gathered fields at once.
    orders.replace(orderFields);
    if (!shortText.empty()) {
        // An order a certificate does not cover must not ship unpaid.
        pendOrder(run, orders, shortText, kPendingCode);
        run.note(shortText);
    }
    return 0;
}

}  // namespace quorvane::import
