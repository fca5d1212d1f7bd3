/*
 * Builds the single working record behind a payment screen and moves card data between its clear
 * form there and its protected form in table rows. The record's layout merges the payment,
 * customer and screen fields; readCustomer and readPayment then copy a row in and replace the
 * protected columns with decrypted text. On the way back, setCardColumns and setCvvColumns turn
 * clear text into masked, encrypted and hashed columns. Card results awaiting a save and the work
 * table of orders hang on the session, not on the record, so they are shared by whatever runs in
 * that session.
 */
#include "payments/payment_values.h"

#include <set>
#include <utility>

#include "core/field_input.h"
#include "core/session.h"
#include "customers/customer_card.h"
#include "order_dialogs/back_order_warning.h"
#include "order_entry/order_state.h"
#include "platform/crypto/card_vault.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "platform/store/work_table.h"

namespace quorvane::payments {

using platform::FieldDef;
using platform::Record;
using platform::Value;

namespace {

// The first definition of a name wins, compared in lower case: `payments`, then `cust`, then the
// screen's own list. A field found in two of them therefore keeps the type and width of the
// earlier source and is one shared slot in the record.
std::shared_ptr<const platform::TableSchema> paymentValuesLayout(core::Session& session) {
    const platform::SchemaRegistry& registry = session.store().registry();
    std::vector<FieldDef> fields = registry.get("payments").fields();
    std::set<std::string, std::less<>> names;
    for (const FieldDef& field : fields) {
        names.insert(platform::lower(field.name));
    }
    for (const FieldDef& field : registry.get("cust").fields()) {
        // The `sales_id` test comes before the insert on purpose: the skipped name stays out of
        // the set, so the customer's definition cannot block the one in the screen's list.
        if (platform::lower(field.name) != "sales_id" &&
            names.insert(platform::lower(field.name)).second) {
            fields.push_back(field);
        }
    }
    for (const FieldDef& field : paymentScreenFields()) {
        if (names.insert(platform::lower(field.name)).second) {
            fields.push_back(field);
        }
    }
    return std::make_shared<const platform::TableSchema>(platform::TableDef{
        .name = "paymentvalues", .database = platform::DatabaseKind::Work, .fields = fields});
}

// Writers pass true for `showFailure`, because the user must learn why nothing was stored; reads
// and hashing pass false and fall back to an empty text. The result may be null either way.
platform::CardVault* vaultOf(core::Session& session, bool showFailure) {
    std::string error;
    platform::CardVault* vault = session.context().cardVault(error);
    if (vault == nullptr && showFailure) {
        session.ui().message("Unable to open the card key file: " + error);
    }
    return vault;
}

std::string storedText(const Record& row, const std::string& field) {
    return row.has(field) ? platform::alltrim(platform::textOf(row.get(field))) : std::string();
}

// Nothing stored, no vault and a failed decryption all give "", and the caller cannot tell them
// apart. The blank test comes first, so a row without a card never needs the key file. `context`
// must be the one the text was encrypted with.
std::string decrypted(core::Session& session, const Record& row, const std::string& field,
                      std::string_view context) {
    const std::string stored = storedText(row, field);
    if (stored.empty()) {
        return {};
    }
    platform::CardVault* vault = vaultOf(session, false);
    if (vault == nullptr) {
        return {};
    }
    std::string error;
    std::optional<platform::Secret> clear = vault->decrypt(stored, error, context);
    return clear ? clear->reveal() : std::string();
}

}  // namespace

// Each entry is name, type (C text, N number, L logical), width and decimals. An entry takes
// effect only if neither `payments` nor `cust` supplied the name already, so changing a width here
// does nothing for a field those tables define.
std::vector<FieldDef> paymentScreenFields() {
    return std::vector<FieldDef>{
        {"aemode", 'C', 4, 0},
        {"ordertype", 'C', 1, 0},
        {"vc_odr_type", 'C', 1, 0},
        {"ordernum", 'N', 10, 0},
        {"sales_id", 'C', 10, 0},
        // Methods and card as chosen: names shown and keys.
        {"tmpmop", 'C', 30, 0},
        {"tmpothmop", 'C', 30, 0},
        {"mop", 'C', 1, 0},
        {"tmpcctype", 'C', 30, 0},
        // The second card's type name (the two-card screen).
        {"tmpcctype2", 'C', 30, 0},
        {"cardtype", 'C', 1, 0},
        {"tmpcardnum", 'C', 24, 0},
        // The two-card screen's second card: its type's name and its number as shown.
        {"tmpcctype2", 'C', 30, 0},
        {"tmpcardnum_2", 'C', 24, 0},
        {"cardnum", 'C', 20, 0},
        {"ccmask", 'C', 24, 0},
        {"exp", 'C', 5, 0},
        {"cvv2", 'C', 4, 0},
        {"approval", 'C', 20, 0},
        {"termsdesc", 'C', 30, 0},
        // Totals.
        {"pymttotal", 'N', 12, 2},
        {"alltotal", 'N', 12, 2},
        {"cctotalchg", 'N', 12, 2},
        {"paymentnet", 'N', 12, 2},
        // Ticks and marks.
        {"processedchk", 'L', 1, 0},
        {"settlechk", 'L', 1, 0},
        {"authorized", 'L', 1, 0},
        {"settled", 'L', 1, 0},
        {"validcc", 'L', 1, 0},
        {"archived", 'L', 1, 0},
        {"forcedup", 'L', 1, 0},
        {"vl_declined_cc", 'L', 1, 0},
        // The last card exchange settled (authorised only when false).
        {"settlement", 'L', 1, 0},
        // The customer's default card.
        {"cdefaultcard", 'C', 20, 0},
        {"cdefaulttype", 'C', 1, 0},
        {"cdefaultexp", 'C', 5, 0},
        // The address-verification text of the last card answer.
        {"avstext", 'C', 100, 0},
    };
}

// Members are initialised in the order the class declares them: `m_layout` comes before `vars`,
// which is built from it, while `m_session` comes later. That is why the layout is made from the
// parameter; moving `m_layout` below `vars` in the class would break construction.
PaymentValues::PaymentValues(core::Session& session, order_entry::OrderState& order)
    : m_layout(paymentValuesLayout(session)), vars(*m_layout), m_session(session), m_order(order) {}

platform::Decimal PaymentValues::number(std::string_view field) const {
    return platform::decimalOf(vars.get(field));
}

int64_t PaymentValues::whole(std::string_view field) const {
    return platform::integerOf(vars.get(field));
}

std::string PaymentValues::text(std::string_view field) const {
    return platform::rtrim(platform::textOf(vars.get(field)));
}

bool PaymentValues::flag(std::string_view field) const {
    return platform::logicalOf(vars.get(field));
}

void PaymentValues::readFrom(const Record& row) {
    platform::copyShared(row, vars);
}

// The two values are saved before copyShared, which overwrites every field the customer row shares
// with the record, and are put back afterwards. The card number is set last, or the copied column
// would replace the clear number.
void PaymentValues::readCustomer(const Record& customer) {
    const Value salesId = vars.get("sales_id");
    const Value cvv2 = vars.get("cvv2");
    platform::copyShared(customer, vars);
    vars.set("sales_id", salesId);
    vars.set("cvv2", cvv2);
    // Decrypts from the `cust` row itself, not from `vars`, since clearCardNumber picks the vault
    // context by the row's table name.
    vars.set("cardnum", Value(clearCardNumber(m_session, customer, "cardnum")));
}

// Copying comes first and decrypting second; the other way round, the masked texts of the row
// would overwrite the clear ones. The card fields are set only if the layout has them, whereas
// `paycvv2` is set without a test and so must exist in it.
void PaymentValues::readPayment(const Record& payment) {
    platform::copyShared(payment, vars);
    for (const char* field : {"payccnum", "ccnum_2"}) {
        if (vars.has(field)) {
            vars.set(field, Value(clearCardNumber(m_session, payment, field)));
        }
    }
    vars.set("paycvv2", Value(clearCvv(m_session, payment, "paycvv2")));
}

PaymentsState& paymentsState(core::Session& session) {
    return session.part<PaymentsState>();
}

// Replaces the whole visit, so history lines not yet stored are dropped with the codes and the
// amount. The remembered card is left alone, as it outlasts a visit to the order screen.
void startCardVisit(core::Session& session) {
    paymentsState(session).visit = CardVisit{};
}

void forgetRememberedCard(core::Session& session) {
    paymentsState(session).rememberedCard.reset();
}

std::string historyStamp(core::Session& session) {
    return order_dialogs::historyDateTime(session.clock().now());
}

std::string cardHistoryLine(core::Session& session, std::string_view event) {
    // The cuts below rely on this fixed layout: the date fills positions 0 to 9, a blank sits at
    // 10 and the time starts at 11. A change to the stamp's format must be matched here.
    const std::string stamp = historyStamp(session);  // "MM/DD/YYYY hh:mm:ss AM"
    return std::string(event) + " on " + stamp.substr(0, 10) + " At " + stamp.substr(11) +
           " by User: " + session.login.lastid;
}

void addPendingHistory(core::Session& session, std::string_view event) {
    std::string& pending = paymentsState(session).visit.pendingHistory;
    // The separator goes in only between lines: events A and B give "A...\rB...", with no carriage
    // return at either end.
    if (!pending.empty()) {
        pending += '\r';
    }
    pending += cardHistoryLine(session, event);
}

bool isAccountMethodName(std::string_view name) {
    return platform::upper(platform::alltrim(name)) == platform::upper(kAccountMethodName);
}

platform::Table& paymentOrders(core::Session& session) {
    if (platform::Table* open = session.area(kPaymentOrdersTable)) {
        return *open;
    }
    return makePaymentOrders(session);
}

// Discards the rows of an earlier table, so a reference obtained before this call must not be used
// after it. Code that wants to keep the rows goes through paymentOrders, which gets here only when
// no table is open.
platform::Table& makePaymentOrders(core::Session& session) {
    session.closeArea(kPaymentOrdersTable);
    platform::Store& store = session.store();
    return session.addArea(platform::WorkTable::create(store.work(),
                                                       store.registry().layout(kPaymentOrdersTable),
                                                       std::string(kPaymentOrdersTable)));
}

void closePaymentOrders(core::Session& session) {
    session.closeArea(kPaymentOrdersTable);
}

// Upper-casing makes kNotIncluded and kNeverIncluded both "NO", so this answers only whether an
// order is covered; telling those two apart needs the raw text. For example, "yes " counts as
// covered.
bool isIncluded(const Value& incl) {
    return platform::upper(platform::rtrim(platform::textOf(incl))) == kIncluded;
}

// All new values are gathered in `columns` before the row is touched, so a refusal leaves the
// earlier card whole instead of mixing old and new columns. For `payccnum` the names are
// `payccnum`, `payccnum_enc`, `payccnum_hmac`, `payccnum_first6` and `payccnum_last4`.
bool setCardColumns(core::Session& session, Record& row, std::string_view field,
                    std::string_view clearNumber) {
    const std::string name(field);
    const std::string trimmed = platform::alltrim(clearNumber);
    std::vector<std::pair<std::string, Value>> columns;
    if (trimmed.empty()) {
        for (const char* suffix : {"", "_enc", "_hmac", "_first6", "_last4"}) {
            columns.emplace_back(name + suffix, Value(""));
        }
    } else {
        // Tested before the vault is opened, so an unusable number gets its own message even when
        // the key file is unavailable.
        if (platform::cardFirst6(trimmed).empty()) {
            session.ui().message("Invalid credit card number.");
            return false;
        }
        platform::CardVault* vault = vaultOf(session, true);
        if (vault == nullptr) {
            return false;
        }
        // Mask, encryption and hash all work on the bare digits, so a number typed with dashes
        // gets the same hash as one typed without, and the same as cardHash returns.
        const std::string digits = core::digitsOf(trimmed);
        columns = {{name, Value(platform::maskCardNumber(digits))},
                   {name + "_enc", Value(vault->encrypt(digits, kPaymentCardContext))},
                   {name + "_hmac", Value(vault->keyedHash(digits))},
                   {name + "_first6", Value(platform::cardFirst6(digits))},
                   {name + "_last4", Value(platform::cardLast4(digits))}};
    }
    for (const auto& [column, value] : columns) {
        // Columns the row's table does not have are skipped silently, which lets one routine serve
        // tables with different card columns.
        if (row.has(column)) {
            row.set(column, value);
        }
    }
    return true;
}

// The row must be a real table row: its schema name selects the context, and anything not named
// `cust` is read with the payment one.
std::string clearCardNumber(core::Session& session, const Record& row, std::string_view field) {
    const std::string name(field);
    // A customer's card is kept under the customers' own context.
    const std::string_view context = platform::lower(row.schema().name()) == "cust"
                                         ? customers::kCustCardContext
                                         : kPaymentCardContext;
    return decrypted(session, row, name + "_enc", context);
}

bool setCvvColumns(core::Session& session, Record& row, std::string_view field,
                   std::string_view clearCode) {
    const std::string name(field);
    const std::string code = platform::alltrim(clearCode);
    if (code.empty()) {
        row.set(name, Value(""));
        if (row.has(name + "_enc")) {
            row.set(name + "_enc", Value(""));
        }
        return true;
    }
    // Opened before the first change to the row, so a failure keeps the earlier code. The fixed
    // "***" written next shows that a code was given without revealing its length.
    platform::CardVault* vault = vaultOf(session, true);
    if (vault == nullptr) {
        return false;
    }
    row.set(name, Value("***"));
    if (row.has(name + "_enc")) {
        row.set(name + "_enc", Value(vault->encrypt(code, kPaymentCvvContext)));
    }
    return true;
}

std::string clearCvv(core::Session& session, const Record& row, std::string_view field) {
    return decrypted(session, row, std::string(field) + "_enc", kPaymentCvvContext);
}

// Comparable with the `_hmac` column that setCardColumns writes. A cleared row holds "" there too,
// so a caller must rule out an empty result before treating equal hashes as the same card.
std::string cardHash(core::Session& session, std::string_view clearNumber) {
    const std::string digits = core::digitsOf(clearNumber);
    if (digits.empty()) {
        return {};
    }
    platform::CardVault* vault = vaultOf(session, false);
    return vault != nullptr ? vault->keyedHash(digits) : std::string();
}

}  // namespace quorvane::payments
