/*
 * Provides the steps of a batch build, which work on one set of open tables and one reading of the
 * settings. The look-ups leave the current order, customer and payment in BatchBuild, and newRow
 * and the checks read them from there, so the look-ups come first. New rows and payment changes
 * are collected in memory and written in commitChunk, the payment changes sooner when account
 * funds are applied. beginChunk opens the transaction for this. unlinkOrders goes ahead of the
 * rows and uses a transaction of its own for each payment it splits.
 */
#include "card_batches/batch_build_steps.h"

#include <algorithm>

#include "card_batches/batch_codes.h"
#include "card_batches/batch_state.h"
#include "card_processors/batch_contract.h"
#include "core/field_input.h"
#include "core/memo_lines.h"
#include "core/next_numbers.h"
#include "core/record_locks.h"
#include "core/table_open.h"
#include "core/work_selections.h"
#include "payments/card_helpers.h"
#include "payments/payment_helpers.h"
#include "payments/payment_values.h"
#include "platform/crash_point.h"
#include "platform/crypto/card_vault.h"
#include "platform/store/connection.h"
#include "platform/store/database.h"
#include "platform/store/row_select.h"
#include "platform/store/store.h"

namespace quorvane::card_batches::build {

using platform::Decimal;
using platform::Record;
using platform::SeekMode;
using platform::Table;
using platform::Value;

namespace {

constexpr std::string_view kSentRowsText =
    "Rows of this batch were sent to the card processor, so it cannot be built again.  "
    "Evaluate its answer, release its unresolved rows or cancel it.";

/// The five card columns of a card field: the field and its safe forms.
constexpr std::string_view kCardSuffixes[] = {"", "_enc", "_hmac", "_first6", "_last4"};

// Read once when the BatchBuild is made, so one build works with the same values from start to end
// even if the run's state changes meanwhile.
BuildSettings readSettings(core::Session& session) {
    const card_processors::BatchRun& run = card_processors::batchRun(session);
    const CardBatchState& state = cardBatchState(session);
    BuildSettings s;
    s.batchno = run.batchno;
    // The flag is used as a column name in `orders`, `srchtemp` and the batch row, so it is
    // limited to two known names: " SETTLED " becomes "settled", and anything else, an empty text
    // included, becomes "processed".
    s.flag = platform::lower(platform::alltrim(run.procsetlfield));
    if (s.flag != "settled") {
        s.flag = "processed";
    }
    s.settles = state.settlecc;
    s.forced = run.forcesettl;
    s.forcedups = run.forcedups;
    s.processor = platform::alltrim(run.ccprocess);
    s.cardTypes = state.vc_cc_types;
    s.fullAddress = platform::logicalOf(batchSetting(session, "datacfg", "cc_addrful"));
    s.applyPoa = platform::logicalOf(batchSetting(session, "datacfg", "apply_poa"));
    s.clerk = trimmed(batchSetting(session, "datacfg", "icvclerk"));
    s.client = session.startup.versioncode;
    s.user = session.login.lastid;
    return s;
}

/// A shared payment's orders as `tmpunlnk` holds them: the order and its share.
struct SharingOrder {
    Record order;
    Decimal share;
};

/// The orders that carry a payment number, in order-number order.
std::vector<Record> ordersOfPayment(core::Session& session, const Value& paynum) {
    std::vector<Record> sharing;
    // A separate handle ordered by payment number, so the walk neither moves nor reorders the
    // build's own order table. When it cannot be opened the list is empty, which unlinkPayment
    // reports as no records found.
    auto byPayment = core::openDataSetApart(session, "orders", "_sharing", "paynum");
    if (byPayment == nullptr) {
        return sharing;
    }
    for (bool found = byPayment->seek(paynum, SeekMode::Exact);
         found && !byPayment->eof() && byPayment->get("paynum") == paynum; byPayment->skip()) {
        sharing.push_back(byPayment->record());
    }
    // The walk follows the payment number, which says nothing about the order within one payment.
    // Sorting gives a fixed sequence for the split and for the new payment numbers it hands out.
    std::sort(sharing.begin(), sharing.end(), [](const Record& a, const Record& b) {
        return platform::integerOf(a.get("ordernum")) < platform::integerOf(b.get("ordernum"));
    });
    return sharing;
}

/// The split of one shared payment; 0, or -1 as UnlinkOdrs.
int unlinkPayment(BatchBuild& build, const Record& selected, bool wexmoorText) {
    core::Session& session = build.session();
    // The split's messages show once its transaction has ended.
    platform::DeferredMessages deferred(session.context());
    platform::Ui& ui = session.ui();
    const Value paynum = selected.get("paynum");
    const int64_t selectedNum = platform::integerOf(selected.get("ordernum"));
    const std::vector<Record> collected = ordersOfPayment(session, paynum);
    if (collected.empty()) {
        ui.message(wexmoorText ? "Unable to find any records with pay # " +
                                     std::to_string(paynum.integer()) + ".  Processed aborted."
                               : "Unable to find any records with pay # " +
                                     std::to_string(paynum.integer()) + " Order Number: " +
                                     std::to_string(selectedNum) + ".  Processed aborted.");
        return -1;
    }
    // With a single order there is nothing to split, which counts as success.
    if (collected.size() == 1) {
        return 0;
    }
    Table& payments = build.payments();
    if (!payments.seek(paynum, SeekMode::Exact)) {
        ui.message("Unable to find pay # " + std::to_string(paynum.integer()) +
                   " in the PAYMENTS table.  Processed aborted.");
        return -1;
    }
    // The total covers every order on the payment, processed ones too, since the second amount was
    // meant for all of them. Processed orders do not count as work still to be done.
    Decimal total;
    bool othersToUnlink = false;
    for (const Record& order : collected) {
        total = total + platform::decimalOf(order.get("odr_total"));
        othersToUnlink =
            othersToUnlink || (platform::integerOf(order.get("ordernum")) != selectedNum &&
                               !platform::logicalOf(order.get("processed")));
    }
    const Decimal shared = platform::decimalOf(payments.get("payothamt"));
    const Decimal selectedTotal = platform::decimalOf(selected.get("odr_total"));
    // An earlier build split this payment already (the selected order's part is all it
    // carries): splitting again would take the other orders' shares off it a second time.
    if (!othersToUnlink &&
        platform::decimalOf(payments.get("prime_amt")) + shared == selectedTotal) {
        return 0;
    }

    std::vector<SharingOrder> sharing;
    Decimal othersShares;
    for (const Record& order : collected) {
        Decimal share;
        // Without a second amount, or with a group total of zero or less, the shares stay zero;
        // this also keeps the division away from a zero total.
        if (shared != Decimal(0) && total > Decimal(0)) {
            share = (platform::decimalOf(order.get("odr_total")) / total * shared).round(2);
        }
        if (platform::integerOf(order.get("ordernum")) != selectedNum) {
            othersShares = othersShares + share;
        }
        sharing.push_back({order, share});
    }

    // Declared after `deferred`, so C++ destroys it first and the messages appear when the
    // transaction no longer exists.
    platform::Transaction transaction(payments.database().connection());
    for (SharingOrder& each : sharing) {
        const int64_t ordernum = platform::integerOf(each.order.get("ordernum"));
        const bool isSelected = ordernum == selectedNum;
        if (isSelected && shared != Decimal(0) && total > Decimal(0)) {
            // Three orders of 10.00 sharing 10.00 get 3.33 each by rounding. The other two take
            // 6.66, so the selected order gets 3.34 and the parts add up to 10.00 again.
            each.share = shared - othersShares;  // the cents the rounding left over
        }
        Table& orders = build.orders();
        // The order is read again instead of using the collected copy, so the `processed` test
        // below sees its present state. It also makes this the current order, which
        // copySharedPayment reads and changes.
        if (!orders.seek(Value(ordernum), SeekMode::Exact)) {
            ui.message("Order # " + str10(ordernum) + "was not found!");
            continue;
        }
        if (platform::logicalOf(orders.get("processed"))) {
            continue;
        }
        Table& cust = build.cust();
        if (!cust.seek(orders.get("custnum"), SeekMode::Exact)) {
            ui.message(" ERROR 767 - No CUSTOMER record was found.  ORDER #: " +
                       std::to_string(ordernum));
            continue;
        }
        if (!core::LockRec(session, cust)) {
            ui.message("The customer record for: " + trimmed(cust.get("firstname")) + " " +
                       trimmed(cust.get("lastname")) +
                       " could not be locked (someone is in it).  It will not be processed.");
            continue;
        }
        // Needed in each round: copySharedPayment copies the current payment, and a copy made for
        // an earlier order has been appended since.
        if (!payments.seek(paynum, SeekMode::Exact)) {
            ui.message("Unable to find pay # " + std::to_string(paynum.integer()) +
                       " in the PAYMENTS table.  Processed aborted.");
            return -1;
        }
        if (isSelected) {
            // The selected order keeps the shared payment itself, cut down to its own part.
            // Without a second amount the record is left as it is.
            if (shared != Decimal(0) && total > Decimal(0)) {
                payments.replace({{"payothamt", Value(each.share)},
                                  {"prime_amt", Value(selectedTotal - each.share)}});
            }
            continue;
        }
        if (copySharedPayment(build, each.share) == -1) {
            return -1;
        }
    }
    transaction.commit();
    platform::crashPoint("build.unlink");
    return 0;
}

}  // namespace

std::string trimmed(const Value& value) {
    return platform::alltrim(platform::textOf(value));
}

// Right-aligned in ten places: 42 comes out as eight spaces and "42". A number that needs more
// than ten characters becomes ten asterisks, so the width stays the same.
std::string str10(int64_t n) {
    std::string digits = std::to_string(n);
    if (digits.size() > 10) {
        return std::string(10, '*');
    }
    return std::string(10 - digits.size(), ' ') + digits;
}

std::string historyWith(const Value& memo, std::string_view line) {
    return core::appendedLine(memo, line);
}

BatchBuild::BatchBuild(core::Session& session)
    : m_session(session), m_settings(readSettings(session)) {
    openTables();
}

BatchBuild::~BatchBuild() = default;

void BatchBuild::openTables() {
    m_orders = core::dataSetTable(m_session, "orders", "ordernum");
    m_payments = core::dataSetTable(m_session, "payments", "paynum");
    m_cust = core::dataSetTable(m_session, "cust", "custnum");
    m_ccbatch = core::dataSetTable(m_session, "ccbatch", "ccbatchid");
    // Opened apart because shipToInCalifornia has to look up another customer while `m_cust` stays
    // on the one who placed the order.
    m_shipTo = core::openDataSetApart(m_session, "cust", "_shipto", "custnum");
    // The other methods use these tables without testing them, so a caller must check ready()
    // first, as UpdCCBt and UnlinkOdrs do.
    m_ready = m_orders != nullptr && m_payments != nullptr && m_cust != nullptr &&
              m_ccbatch != nullptr && m_shipTo != nullptr;
}

// A single sent row is enough to refuse, so at most one is fetched.
bool BatchBuild::refusedForSentRows() {
    const std::vector<std::vector<Value>> sent = platform::selectRows(
        m_ccbatch->database(), m_ccbatch->schema(), m_ccbatch->physicalName(),
        {{"ccbatchnum", Value(m_settings.batchno)}, {"senttoicv", Value(true)}}, {"ccbatchid"}, 1);
    if (sent.empty()) {
        return false;
    }
    m_session.ui().message(std::string(kSentRowsText));
    return true;
}

// Rows of method "T" that are processed and not failed have already been paid from the customer's
// account, so they stay. Their orders are remembered first; findOrderAndCustomer then skips them
// silently.
void BatchBuild::deleteUnsentRows() {
    platform::Database& db = m_ccbatch->database();
    const platform::TableSchema& schema = m_ccbatch->schema();
    for (const std::vector<Value>& kept :
         platform::selectRows(db, schema, m_ccbatch->physicalName(),
                              {{"ccbatchnum", Value(m_settings.batchno)},
                               {"mop", Value("T")},
                               {"processed", Value(true)},
                               {"failed", Value(false)}},
                              {"ordernum"})) {
        m_keptOrders.insert(platform::integerOf(kept[0]));
    }
    const auto column = [&schema](const char* field) { return schema.field(field)->column(); };
    platform::Transaction transaction(db.connection());
    // Rows are marked as deleted and not removed. The excluded combination must match the
    // selection above, or a row would be dropped while its order counts as kept, or the reverse.
    auto statement = db.connection().prepare(
        "UPDATE " + db.qualified(m_ccbatch->physicalName() + "__all") + " SET _deleted = ? WHERE " +
        column("ccbatchnum") + " = ? AND NOT _deleted AND NOT (" + column("mop") + " = ? AND " +
        column("processed") + " = ? AND " + column("failed") + " = ?)");
    statement->bindAll(
        {Value(true), Value(m_settings.batchno), Value("T"), Value(true), Value(false)});
    // The statement returns no rows of interest; stepping through it is what carries out the
    // update.
    while (statement->step()) {
    }
    transaction.commit();
    // The update went past the table object, which is refreshed so that it does not go on showing
    // the deleted rows.
    m_ccbatch->refresh();
}

// Returns a list of record and order numbers, with `column` naming the flag that must still be
// off. Without `srchtemp` or that column the list is empty, and the caller simply has nothing to
// do.
std::vector<SelectedOrder> BatchBuild::selectedOrders(std::string_view column) {
    std::vector<SelectedOrder> selected;
    Table* srchtemp = m_session.area("srchtemp");
    if (srchtemp == nullptr || srchtemp->schema().field(column) == nullptr) {
        return selected;
    }
    // Other code may be working on the same area, so its position is put back after the walk.
    const Table::Position at = srchtemp->position();
    for (srchtemp->goTop(); !srchtemp->eof(); srchtemp->skip()) {
        if (trimmed(srchtemp->get("selected")) == "Yes" &&
            !platform::logicalOf(srchtemp->get(column))) {
            selected.push_back({srchtemp->recno(), platform::integerOf(srchtemp->get("ordernum"))});
        }
    }
    srchtemp->restore(at);
    return selected;
}

std::string BatchBuild::ordersSource() const {
    return core::sqlSource(*m_orders);
}

// Counts all rows of `srchtemp`, not just those marked "Yes". showAdding sets a record number
// against it, as in 7 of 40, so the figures shown can skip numbers.
int64_t BatchBuild::selectionCount() {
    Table* srchtemp = m_session.area("srchtemp");
    return srchtemp == nullptr ? 0 : srchtemp->recordCount();
}

// On success the order and its customer are the current records and the customer is locked; the
// later steps depend on both. On false the order is left out of the batch.
bool BatchBuild::findOrderAndCustomer(int64_t ordernum) {
    platform::Ui& ui = m_session.ui();
    if (!m_orders->seek(Value(ordernum), SeekMode::Exact)) {
        ui.message("Order - number " + str10(ordernum) + ", was not found! ");
        return false;
    }
    // The flag is read from the order itself, because `srchtemp` may be out of date by now. An
    // order that kept its paid row is expected to be flagged and gets no warning.
    if (platform::logicalOf(m_orders->get(m_settings.flag))) {
        if (m_keptOrders.count(ordernum) == 0) {
            const std::string& f = m_settings.flag;
            ui.message("WARNING! The order: " + str10(ordernum) + " is marked as '" + f +
                       "'.  Someone may have" + f + " the order" +
                       " after the batch process was started. It will not be included in this "
                       "batch.");
        }
        return false;
    }
    if (!m_cust->seek(m_orders->get("custnum"), SeekMode::Exact)) {
        ui.message(" ERROR 767 - No CUSTOMER record was found. ORDER #: " + str10(ordernum));
        return false;
    }
    if (!core::LockRec(m_session, *m_cust)) {
        ui.message("The customer record for: " + trimmed(m_cust->get("firstname")) + " " +
                   trimmed(m_cust->get("lastname")) +
                   " could not be locked (someone is in it).  It will not be processed.");
        return false;
    }
    return true;
}

bool BatchBuild::findPayment() {
    const int64_t paynum = platform::integerOf(m_orders->get("paynum"));
    // Number 0 stands for an order without a payment and is not looked up. Success also makes the
    // payment the current record for the steps that follow.
    return paynum != 0 && m_payments->seek(Value(paynum), SeekMode::Exact);
}

Record BatchBuild::newRow() {
    Record row(m_ccbatch->schema());
    // Must come first: it copies the fields that order and row have in common, and the lines below
    // then replace those that need a value of their own, such as the names from the customer.
    platform::copyShared(m_orders->record(), row);
    row.set("ccbatchnum", Value(m_settings.batchno));
    row.set("settlecc", Value(m_settings.settles));
    row.set("paynum", m_payments->get("paynum"));
    row.set("batchdate", Value(m_session.clock().now().date()));
    row.set("sales_id", Value(m_settings.user));
    row.set("approval", Value(""));
    row.set("firstname", m_cust->get("firstname"));
    row.set("lastname", m_cust->get("lastname"));
    row.set("senttoicv", Value(false));
    row.set("failed", Value(false));
    row.set("failreas", Value(""));
    row.set("failedtype", Value(""));
    row.set("instate", Value(shipToInCalifornia()));
    return row;
}

// Numbers are fetched in blocks to save a look-up for each row. With 3 orders left and a first
// number of 500, the calls give 500, 501 and 502, and the next call fetches again. The clamp asks
// for at least one number and at most two chunks' worth, so numbers left in a block stay unused.
int64_t BatchBuild::nextRowId() {
    if (m_idsLeft == 0) {
        const int64_t count = std::clamp<int64_t>(m_ordersLeft, 1, 2 * kOrdersPerChunk);
        const int64_t first = core::GetRecNoBlock(m_session, "ccbatch", "ccbatchid", count);
        (void)m_ccbatch->setOrder("ccbatchid");
        // `m_idsLeft` is still 0 here, so a later call tries again.
        if (first == -1) {
            m_session.ui().message("ERROR: Unable to get a unique ccbatchid for this order.");
            return -1;
        }
        m_nextId = first;
        m_idsLeft = count;
    }
    --m_idsLeft;
    return m_nextId++;
}

void BatchBuild::setRowCard(Record& row, std::string_view paymentField, bool forceDuplicate) {
    const std::string field(paymentField);
    // The number and its safe forms are copied together, so the row has a complete card even when
    // the forced form below cannot be made.
    for (std::string_view suffix : kCardSuffixes) {
        row.set("cardnum" + std::string(suffix), m_payments->get(field + std::string(suffix)));
    }
    // A payment whose masked number carries the forced-duplicate mark "F" in front (a club
    // order of a membership that forces its card) is sent forced whatever the batch says.
    const std::string masked = platform::alltrim(platform::textOf(m_payments->get(field)));
    // The length test keeps a lone "F" from counting as the mark, since no card number follows it.
    if (!forceDuplicate && !(masked.size() > 1 && masked[0] == 'F')) {
        return;
    }
    const std::string clear = payments::clearCardNumber(m_session, m_payments->record(), field);
    if (clear.empty()) {
        return;
    }
    std::string error;
    platform::CardVault* vault = m_session.context().cardVault(error);
    if (vault == nullptr) {
        m_session.ui().message("Unable to open the card key file: " + error);
        return;
    }
    // The mark goes into both the encrypted and the masked number. The other three card columns
    // keep the payment's values, so they still describe the card without the mark.
    const std::string digits = "F" + core::digitsOf(clear);
    row.set("cardnum", Value("F" + platform::maskCardNumber(clear)));
    row.set("cardnum_enc", Value(vault->encrypt(digits, payments::kPaymentCardContext)));
}

void BatchBuild::setCardRowAddress(Record& row, bool fullAddress, std::string_view clerk) {
    // The tildes are written even when there is no clerk, which gives "~~".
    row.set("clerk", Value("~" + std::string(clerk) + "~"));
    const std::string addr = platform::textOf(m_cust->get("addr"));
    row.set("addrnum", Value(fullAddress ? addr : payments::GetCustAddrNum(addr)));
    row.set("zip", m_cust->get("zipcode"));
}

bool BatchBuild::shipToInCalifornia() {
    const int64_t custnum = platform::integerOf(m_orders->get("custnum"));
    const int64_t shipto = platform::integerOf(m_orders->get("shiptocust"));
    // No ship-to customer, or the same one, means that the order goes to the buyer, whose record
    // is already current. A ship-to customer that cannot be found counts as outside the state.
    if (shipto <= 0 || shipto == custnum) {
        return trimmed(m_cust->get("state")) == "CA";
    }
    return m_shipTo->seek(Value(shipto), SeekMode::Exact) &&
           trimmed(m_shipTo->get("state")) == "CA";
}

// The first call collects the back-ordered orders of the whole selection in one statement, and
// later calls just look in that set. Lines changed after the first call are therefore not seen.
bool BatchBuild::hasBackOrderedLines(int64_t ordernum) {
    if (!m_backOrderedKnown) {
        m_backOrderedKnown = true;
        std::optional<std::set<int64_t>> found =
            selectedWith("items", "i", "i.{backorderd} = ?", {Value(true)});
        if (found) {
            m_backOrdered = std::move(*found);
        } else {
            // The set could not be built, so this call and later ones try again and then ask the
            // table for the single order.
            m_backOrderedKnown = false;
        }
    }
    if (m_backOrderedKnown) {
        return m_backOrdered.count(ordernum) > 0;
    }
    const platform::TableSchema* items = m_session.store().registry().find("items");
    platform::Database& db = m_orders->database();
    return !platform::selectRows(db, *items, db.physicalName(*items),
                                 {{"ordernum", Value(ordernum)}, {"backorderd", Value(true)}},
                                 {"ordernum"}, 1)
                .empty();
}

// Joins the selection with `table` on the order number and returns the order numbers that meet
// `condition`. The result nullopt means that no join was possible and is different from an empty
// set: callers must then check the orders one by one.
std::optional<std::set<int64_t>> BatchBuild::selectedWith(std::string_view table,
                                                          std::string_view alias,
                                                          std::string_view condition,
                                                          const std::vector<Value>& params) {
    Table* srchtemp = m_session.area("srchtemp");
    // One statement can only join tables reached through the same connection, so the addresses of
    // the two connections are compared.
    if (srchtemp == nullptr ||
        &srchtemp->database().connection() != &m_orders->database().connection()) {
        return std::nullopt;
    }
    const platform::TableSchema* schema = m_session.store().registry().find(table);
    platform::Database& db = m_orders->database();
    // {field} in the condition names the field's column of `table`.
    std::string where;
    for (size_t i = 0; i < condition.size(); ++i) {
        if (condition[i] == '{') {
            // With alias "i", the text "i.{backorderd} = ?" becomes "i." and the column's name in
            // the store. Each brace must be closed and must name a field of `table`, because the
            // result of the look-up is used without a test.
            const size_t end = condition.find('}', i);
            where += schema->field(condition.substr(i + 1, end - i - 1))->column();
            i = end;
        } else {
            where += condition[i];
        }
    }
    const auto srch = [srchtemp](const char* field) {
        return "s." + srchtemp->schema().field(field)->column();
    };
    const std::string a(alias);
    auto statement = db.connection().prepare(
        "SELECT DISTINCT s." + srchtemp->schema().field("ordernum")->column() + " FROM " +
        core::sqlSource(*srchtemp) + " s JOIN " + db.qualified(db.physicalName(*schema)) + " " + a +
        " ON " + a + "." + schema->field("ordernum")->column() + " = " + srch("ordernum") +
        " WHERE " + srch("selected") + " = ? AND " + where);
    // The first place belongs to the "Yes" of the selection, which stands before the condition in
    // the text. The caller's values follow from place 2, in the order of their question marks.
    statement->bind(1, Value("Yes"));
    for (size_t i = 0; i < params.size(); ++i) {
        statement->bind(static_cast<int>(i) + 2, params[i]);
    }
    std::set<int64_t> found;
    while (statement->step()) {
        found.insert(statement->columnInt(0));
    }
    return found;
}

// Changes are held per payment record, and a field staged twice keeps the later value, so a
// payment is written with one value per field. Without a current payment there is nothing to
// attach them to.
void BatchBuild::stagePaymentChanges(const std::vector<std::pair<std::string, Value>>& changes) {
    if (changes.empty() || m_payments->eof()) {
        return;
    }
    auto& staged = m_paymentChanges[m_payments->recno()];
    for (const auto& change : changes) {
        auto same = std::find_if(staged.begin(), staged.end(),
                                 [&](const auto& c) { return c.first == change.first; });
        if (same != staged.end()) {
            same->second = change.second;
        } else {
            staged.push_back(change);
        }
    }
}

// Each group becomes one write for many records. Sorting the fields first makes two payments with
// the same changes in a different sequence fall into the same group.
void BatchBuild::writePaymentChanges() {
    // The payments that take the same values are written together.
    std::map<std::string,
             std::pair<std::vector<std::pair<std::string, Value>>, std::vector<int64_t>>>
        groups;
    for (auto& [recno, changes] : m_paymentChanges) {
        std::sort(changes.begin(), changes.end(),
                  [](const auto& a, const auto& b) { return a.first < b.first; });
        std::string key;
        for (const auto& [field, value] : changes) {
            // The kind is part of the key because different values can look alike as text: the
            // text "5" and the integer 5 must not share a group, or one payment would get a value
            // of the wrong type.
            const char kind = value.isText()      ? 'T'
                              : value.isInteger() ? 'I'
                              : value.isDecimal() ? 'D'
                              : value.isLogical() ? 'L'
                                                  : 'O';
            key += field + "=" + kind + ":" + value.display() + ";";
        }
        auto& group = groups[key];
        group.first = changes;
        group.second.push_back(recno);
    }
    // Emptied before the writes, so a second call in the same chunk does not write these changes
    // again.
    m_paymentChanges.clear();
    for (const auto& [key, group] : groups) {
        m_payments->replaceRows(group.second, group.first);
    }
}

// A later failure replaces the letter and the text of an earlier one, so the sequence of the
// checks decides which reason is shown.
void BatchBuild::fail(Record& row, char letter, std::string_view text) {
    row.set("failed", Value(true));
    row.set("failedtype", Value(std::string(1, letter)));
    row.set("failreas", Value(std::string(text)));
}

void BatchBuild::failTooLarge(Record& row) {
    // A row that has failed already keeps its reason, since this test runs last.
    if (!platform::logicalOf(row.get("failed")) &&
        !codrTotal(platform::decimalOf(row.get("odr_total")))) {
        fail(row, failure::kZeroTotal, failure::kTotalTooLargeText);
    }
}

// The checks do not stop at the first failure. A row with a blank card, no expiry and a zero total
// ends up with the reason for the zero total.
void BatchBuild::checkCardData(Record& row, bool checkExpiry) {
    if (trimmed(row.get("cardnum")).empty()) {
        fail(row, failure::kBlankCard, failure::kBlankCardText);
    }
    if (checkExpiry) {
        const std::string exp = trimmed(row.get("exp"));
        if (exp.empty()) {
            fail(row, failure::kExpiry, failure::kNoExpiryText);
        } else {
            // The row holds the expiry as year and month, while validexpire takes month and year:
            // "2705" becomes "05/27". The added spaces keep substr within the text when it is
            // short; "27" becomes "  /27".
            const std::string padded = exp + "    ";
            if (!payments::validexpire(m_session, padded.substr(2, 2) + "/" + padded.substr(0, 2),
                                       false)) {
                fail(row, failure::kExpiry, failure::kBadExpiryText);
            }
        }
    }
    if (platform::decimalOf(row.get("odr_total")) == Decimal(0)) {
        fail(row, failure::kZeroTotal, failure::kZeroTotalText);
    }
}

void BatchBuild::applyAccountFunds(Record& row, std::string_view shortText) {
    const Decimal total = platform::decimalOf(m_orders->get("odr_total"));
    const Decimal balance = platform::decimalOf(m_cust->get("balance"));
    const std::string type = trimmed(m_orders->get("odr_type"));
    // The balance must cover the whole order, so 50.00 is not paid in part from 30.00. Orders
    // outside this condition go on to the pending mark below and keep the row as it was.
    if (balance >= total && total > Decimal(0) && type != "R" && type != "Z" && type != "E") {
        // The staged changes are written now so that the payment record is up to date before
        // Apply_POA_Funds is given its number.
        writePaymentChanges();
        m_session.select("orders");
        if (payments::Apply_POA_Funds(m_session, platform::integerOf(m_orders->get("custnum")),
                                      total, platform::integerOf(m_payments->get("paynum")))) {
            // These four values are what deleteUnsentRows looks for when it keeps a paid row, so a
            // later build of the batch does not charge the account again. The two have to be
            // changed together.
            row.set("processed", Value(true));
            row.set("settled", Value(true));
            row.set("failed", Value(false));
            row.set("mop", Value("T"));
        } else {
            row.set("failed", Value(true));
            row.set("failreas", Value(std::string(failure::kUnresolvedPaymentText)));
        }
        // Reads the customer again after the call, so that holdShortSecondPart tests the balance
        // that is left.
        m_cust->refresh();
        return;
    }
    const Value history = m_orders->get("odrstatus");
    const std::string note = std::string(shortText) + payments::historyStamp(m_session);
    // An existing history gets an empty line before the note; an empty history starts with the
    // note itself.
    const std::string memo = platform::textOf(history).empty()
                                 ? note
                                 : historyWith(Value(historyWith(history, "")), note);
    m_orders->replace({{"pending", Value(true)},
                       {"holdreason", Value(std::string(failure::kUnresolvedPaymentText))},
                       {"odrstatus", Value(memo)}});
}

// Applies when a settling run finds a second amount on method "T" that the balance does not cover,
// such as 40.00 against 25.00. The order is then set to pending and true is returned. `row` may be
// null, in which case only the order is marked.
bool BatchBuild::holdShortSecondPart(Record* row, std::string_view historyText) {
    if (trimmed(m_payments->get("payothmop")) != "T" || !m_settings.settles ||
        platform::decimalOf(m_cust->get("balance")) >=
            platform::decimalOf(m_payments->get("payothamt"))) {
        return false;
    }
    m_orders->replace({{"pending", Value(true)},
                       {"holdcode", Value("Settl POA error")},
                       {"holdreason", Value("Insufficient funds in customer account ")},
                       {"odrstatus", Value(historyWith(m_orders->get("odrstatus"),
                                                       std::string(historyText) +
                                                           payments::historyStamp(m_session)))}});
    if (row != nullptr) {
        fail(*row, failure::kAccountBalance, failure::kAccountBalanceText);
    }
    return true;
}

// The table is moved to the last matching row, so the returned record carries its record number.
// buildOrder relies on that number to rewrite the row instead of adding a second one.
std::optional<Record> BatchBuild::lastRowOf(int64_t ordernum) {
    const std::vector<std::vector<Value>> rows = platform::selectNumberedRows(
        m_ccbatch->database(), m_ccbatch->schema(), m_ccbatch->physicalName(),
        {{"ccbatchnum", Value(m_settings.batchno)}, {"ordernum", Value(ordernum)}}, {"ccbatchid"});
    if (rows.empty() || !m_ccbatch->go(platform::integerOf(rows.back()[0]))) {
        return std::nullopt;
    }
    return m_ccbatch->record();
}

void BatchBuild::rewrite(const Record& row) {
    if (m_ccbatch->go(row.recno())) {
        m_ccbatch->gather(row);
    }
}

void BatchBuild::beginChunk() {
    // No dialog may wait on a person while the chunk's rows are locked.
    m_deferred = std::make_unique<platform::DeferredMessages>(m_session.context());
    m_chunk = std::make_unique<platform::Transaction>(m_orders->database().connection());
}

// Payments and rows are written before the commit, so they are stored with the other changes of
// the chunk. The held messages are replayed after it, when the chunk's transaction has ended.
void BatchBuild::commitChunk() {
    writePaymentChanges();
    if (!m_rows.empty()) {
        m_ccbatch->appendAll(m_rows);
        m_rows.clear();
    }
    if (m_chunk != nullptr) {
        m_chunk->commit();
        m_chunk.reset();
    }
    platform::crashPoint("build.chunk");
    if (m_deferred != nullptr) {
        m_deferred->replay();
        m_deferred.reset();
    }
}

// Needs the shared payment and the receiving order as current records. An order of 30.00 with a
// share of 5.00 gets a copy with `payothamt` 5.00 and `prime_amt` 25.00.
int copySharedPayment(BatchBuild& build, const Decimal& share) {
    core::Session& session = build.session();
    Table& payments = build.payments();
    Table& orders = build.orders();
    // Copied before the number is fetched, because that look-up can disturb the payment table.
    Record copy = payments.record();
    const int64_t paynum = core::GetRecNo(session, "payments", "paynum");
    (void)payments.setOrder("paynum");  // the next-number look-up leaves it without an order
    if (paynum == -1) {
        session.ui().message("ERROR: Unable to get a unique paynum for payments");
        return -1;
    }
    copy.set("paynum", Value(paynum));
    // Money collected and a refund due belong to the original payment and must not appear a second
    // time on the copy.
    copy.set("collected", Value(Decimal(0)));
    copy.set("refunddue", Value(false));
    copy.set("payothamt", Value(share));
    copy.set("prime_amt", Value(platform::decimalOf(orders.get("odr_total")) - share));
    (void)payments.append(copy);
    orders.replace("paynum", Value(paynum));
    return 0;
}

int unlinkOrders(BatchBuild& build, bool wexmoorText) {
    build.session().ui().showWait(
        "Searching for linked orders and creating new payment records...");
    // The selected orders whose payment covers other orders too, found in one statement
    // where the selection and the orders share a connection.
    const std::optional<std::set<int64_t>> sharing = build.selectedWith(
        "orders", "o",
        "o.{paynum} <> 0 AND EXISTS (SELECT 1 FROM " + build.ordersSource() +
            " o2 WHERE o2.{paynum} = o.{paynum} AND o2.{ordernum} <> o.{ordernum})",
        {});
    for (const SelectedOrder& each : build.selectedOrders("processed")) {
        // Without the set, when the selection is on another connection, each order goes on to the
        // checks below.
        if (sharing && sharing->count(each.ordernum) == 0) {
            continue;
        }
        Table& orders = build.orders();
        if (!orders.seek(Value(each.ordernum), SeekMode::Exact) ||
            platform::integerOf(orders.get("paynum")) == 0) {
            continue;
        }
        // Most payments cover one order: two rows at most tell whether this one is shared.
        if (platform::selectRows(orders.database(), orders.schema(), orders.physicalName(),
                                 {{"paynum", orders.get("paynum")}}, {"ordernum"}, 2)
                .size() < 2) {
            continue;
        }
        if (unlinkPayment(build, orders.record(), wexmoorText) == -1) {
            return -1;
        }
    }
    return 0;
}

void setOrdersLeft(BatchBuild& build, int64_t left) {
    // nextRowId uses this count to size its next block of row numbers; it has no effect on a block
    // already fetched.
    build.m_ordersLeft = left;
}

void showAdding(BatchBuild& build, const SelectedOrder& order, int64_t count) {
    build.session().ui().showWait("Adding " + str10(order.recno) + " of " + str10(count));
}

}  // namespace quorvane::card_batches::build
