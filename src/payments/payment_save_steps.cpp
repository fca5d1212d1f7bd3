/*
 * Carries one save of a payment screen from its questions to the commit, for the one-card and the
 * two-card screen alike; both share `SaveRun` and part ways at `isStandard`. `writePayment`
 * settles the method keys, the payment number and the stored row, asks the questions, then runs
 * `writeAll` in one transaction with its messages held back. There an edit first takes its stamps
 * off the orders, the payment row is written, the included orders are stamped, and the postings,
 * the cards and the back orders' payments follow. A failure throws, and the working values and the
 * order go back to copies taken at the start. Only after a commit do the new number, the edit mode
 * and the stored order fields reach the screen.
 */
#include "payments/payment_save_steps.h"

#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "config/settings.h"
#include "core/account_postings.h"
#include "core/memo_lines.h"
#include "core/next_numbers.h"
#include "core/session.h"
#include "core/table_open.h"
#include "customers/customer_card.h"
#include "order_entry/order_commands.h"
#include "order_entry/order_state.h"
#include "payments/card_addresses.h"
#include "payments/card_helpers.h"
#include "payments/payment_helpers.h"
#include "payments/payment_records.h"
#include "payments/payment_save.h"
#include "payments/payment_texts.h"
#include "payments/payment_values.h"
#include "payments/two_part_rule.h"
#include "platform/store/database.h"
#include "platform/store/record.h"
#include "platform/store/row_select.h"
#include "platform/store/store_error.h"
#include "platform/store/table.h"
#include "platform/store/transaction.h"
#include "platform/ui/deferred_ui.h"

namespace quorvane::payments {

using core::Session;
using platform::Date;
using platform::Decimal;
using platform::Record;
using platform::SeekMode;
using platform::Table;
using platform::Value;

namespace {

using Changes = std::vector<std::pair<std::string, Value>>;

constexpr std::string_view kOrderNotFound = "ERROR - order record not found!";
constexpr std::string_view kInUse =
    "The payment could not be saved: a record it needs is in use by another user.  Please try "
    "again.";

/// A write that cannot go on (no number for a posting or a comment, a row that is gone):
/// thrown inside the transaction, which rolls back whole; the text is shown afterwards.
class PaymentWriteError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Cuts the right end only, so leading blanks still count where two texts are compared.
std::string trimmedText(const Value& value) {
    return platform::rtrim(platform::textOf(value));
}

/// A date field read leniently: the empty date for anything that is not a date.
Date dateOf(const Value& value) {
    return value.isDate() || value.isDateTime() ? value.date() : Date();
}

Value settingValue(Session& session, std::string_view table, std::string_view field) {
    // Opened only when the session has no area for the table yet; later reads use the one already
    // open.
    if (session.area(table) == nullptr) {
        core::OPENTABLE(session, table, session.dataSet.datadir);
    }
    return config::rowValue(session, table, field);
}

/// The key of a method or card type by its name; "None" and an empty name have none.
std::string methodKey(Session& session, const std::string& name) {
    // The name is trimmed at both ends and "None" is matched in either case. The empty key
    // returned for it is what later marks a part of the payment as absent.
    const std::string trimmed = platform::alltrim(name);
    if (trimmed.empty() || platform::upper(trimmed) == platform::upper(kNoMethod)) {
        return {};
    }
    return GetMopValue(session, "MethodKey", trimmed, "PmtMethod");
}

// Overwrites the field's entry when the list has one and appends otherwise, so a field set twice
// keeps one entry with the later value.
void setIn(Changes& changes, std::string_view field, Value value) {
    for (auto& [name, old] : changes) {
        if (name == field) {
            old = std::move(value);
            return;
        }
    }
    changes.emplace_back(std::string(field), std::move(value));
}

/// The changes a table can take: those of fields it has.
Changes onlyFieldsOf(const Table& table, const Changes& changes) {
    // Lets one list of changes serve both `orders` and the narrower `COrdsTmp`: a field the table
    // lacks is dropped without a message.
    Changes kept;
    for (const auto& [field, value] : changes) {
        if (table.schema().field(field) != nullptr) {
            kept.emplace_back(field, value);
        }
    }
    return kept;
}

/// The orders of `tmpords` in its natural order, with their marks.
struct ListedOrder {
    int64_t ordernum = 0;
    bool included = false;
};

std::vector<ListedOrder> listedOrders(Session& session) {
    std::vector<ListedOrder> listed;
    const Table& list = paymentOrders(session);
    // The columns come back in the order asked for: `row[0]` is the order number, `row[1]` the
    // mark.
    for (const std::vector<Value>& row : platform::selectRows(
             list.database(), list.schema(), list.physicalName(), {}, {"ordernum", "incl"})) {
        listed.push_back({platform::integerOf(row[0]), isIncluded(row[1])});
    }
    return listed;
}

/// The merchant code (client 82) of the SKUs of an order's lines: the first one found, and
/// the warning when another line's SKU names another.
std::string merchantCode(Session& session, int64_t ordernum) {
    // The search goes from the order's lines to the SKUs of each item to the master row of each
    // SKU. Codes found as blank, X, X, Y give X and one warning, however many lines differ.
    std::unique_ptr<Table> items = core::openDataSetApart(session, "items", "_mcode", "ordernum");
    std::unique_ptr<Table> skus = core::openDataSetApart(session, "skus", "_mcode", "item");
    std::unique_ptr<Table> skumast = core::openDataSetApart(session, "skumast", "_mcode", "sku");
    // Without one of the tables or the code's column the result is empty, the same as when no SKU
    // names a code.
    if (items == nullptr || skus == nullptr || skumast == nullptr ||
        skumast->schema().field("icv_setcde") == nullptr) {
        return {};
    }
    std::string first;
    bool differs = false;
    // The seek lands on the first line of the order, and lines of one order stand together in this
    // index, so the walk ends at the first other number or at the end of the table.
    for (bool found = items->seek(Value(ordernum), SeekMode::Exact);
         found && !items->eof() && platform::integerOf(items->get("ordernum")) == ordernum;
         items->skip()) {
        const Value item = items->get("item");
        for (bool hit = skus->seek(item, SeekMode::Exact);
             hit && !skus->eof() && trimmedText(skus->get("item")) == trimmedText(item);
             skus->skip()) {
            // A SKU without a master row is passed over; `continue` still runs the loop's
            // `skip()`, so the walk moves on.
            if (!skumast->seek(skus->get("sku"), SeekMode::Exact)) {
                continue;
            }
            const std::string code =
                platform::alltrim(platform::textOf(skumast->get("icv_setcde")));
            if (code.empty()) {
                continue;
            }
            // The first code is settled here, but the walk goes on to the last line because a
            // differing code may still turn up.
            if (first.empty()) {
                first = code;
            } else if (code != first) {
                differs = true;
            }
        }
    }
    if (differs) {
        session.ui().message(
            " Warning: there are at least two different merchant accounts listed for the items "
            "on this order. ");
    }
    return first;
}

/// One "date was changed" line of an order's history, when due.
struct DateNote {
    // Stays false for a new payment, whose dates have no earlier value to differ from.
    bool due = false;
    Date from;
    Date to;
};

std::string dateNoteLine(Session& session, std::string_view what, const DateNote& note) {
    return "The " + std::string(what) + " date was changed from [" + note.from.toMdy() + "] to [" +
           note.to.toMdy() + "] on " + session.clock().today().toMdy() + " by " +
           session.login.lastid + ".";
}

/// What one save does, settled before anything is written.
struct SaveRun {
    // `stored` starts as a blank row of the registered `payments` layout, before any table is
    // open. Reading an old flag or date from it is therefore valid for a new payment too and gives
    // the blank value.
    SaveRun(PaymentValues& v, PaymentSaveKind k)
        : values(v),
          session(v.session()),
          kind(k),
          stored(v.session().store().registry().get("payments")) {}

    // Both references are borrowed from the caller of `writePayment`; a run lives no longer than
    // that call.
    PaymentValues& values;
    Session& session;
    PaymentSaveKind kind;
    bool isNew = true;
    int64_t paynum = 0;
    std::string mop;
    std::string othmop;
    // Answers and findings of the questions and reads before the write.
    bool holdPending = false;
    // Unlike `holdPending`, which marks the covered orders as pending in both tables, this sets a
    // date to hold until, and only in `orders`.
    bool holdUntil = false;
    bool creditOverpayment = false;
    bool updateDefaultCard = false;
    bool chargebackBefore = false;
    // Unset leaves the payment's code out of the write altogether; set but empty, it is written as
    // empty.
    std::optional<std::string> merchant;
    // Collected less total, filled in only when the overpayment question is asked.
    Decimal excess;
    Record stored;  // the payment as stored before this save (blank for a new one)
    // Tables of the write, opened before it.
    std::unique_ptr<Table> payments;
    std::unique_ptr<Table> orders;
    std::unique_ptr<Table> cust;
    std::unique_ptr<Table> clubs;
    std::unique_ptr<Table> account;
    // What the write leaves for the working values once it has committed.
    bool deleted = false;
    // Set by the one-card save alone, when the order's row is found. `writePayment` loads the
    // order's fields from it after the commit.
    std::optional<Record> currentOrder;  // the current order as stored by the save
};

bool isStandard(const SaveRun& run) {
    return run.kind == PaymentSaveKind::Standard;
}

/// The payment's own fields as this save writes them, with the card in its stored forms.
Changes paymentChanges(SaveRun& run, const Record& locked, DateNote& processedNote,
                       DateNote& settledNote, bool& processed, bool& settled) {
    PaymentValues& v = run.values;
    Session& session = run.session;
    // The stored forms of the card are made in a scratch row and copied from there into the
    // changes, so the number as typed is not itself listed as a change.
    Record card(run.payments->schema());
    if (!setCardColumns(session, card, "payccnum", v.text("cardnum"))) {
        // The empty text rolls the save back without adding a message of its own in
        // `writePayment`.
        throw PaymentWriteError("");
    }
    if (isStandard(run) && !setCvvColumns(session, card, "paycvv2", v.text("cvv2"))) {
        throw PaymentWriteError("");
    }
    Changes changes;
    if (run.merchant) {
        changes.emplace_back("icv_setcde", Value(*run.merchant));
    }
    if (isStandard(run)) {
        changes.emplace_back("chargeback", Value(v.flag("chargeback")));
    }
    changes.emplace_back("paynum", Value(run.paynum));
    changes.emplace_back("paymop", Value(run.mop));
    changes.emplace_back("payapprov", v.get("approval"));
    changes.emplace_back("paycctype", v.get("cardtype"));
    // `kCardColumns` begins with the columns of the number. The expiry and the security code come
    // after them and are written separately, the code by the one-card screen only.
    for (size_t i = 0; i < kCardNumberColumns; ++i) {
        changes.emplace_back(std::string(kCardColumns[i].payment),
                             card.get(kCardColumns[i].payment));
    }
    changes.emplace_back("payccexp", v.get("exp"));
    if (isStandard(run)) {
        changes.emplace_back("paycvv2", card.get("paycvv2"));
        changes.emplace_back("paycvv2_enc", card.get("paycvv2_enc"));
    }
    changes.emplace_back("prime_amt", v.get("prime_amt"));
    // The old dates come from the row read under its lock, so a date note tells what the table
    // really held when the save replaced it.
    const Date storedProcessed = dateOf(locked.get("payprocdt"));
    const Date storedSettled = dateOf(locked.get("paysettldt"));
    Date payprocdt = dateOf(v.get("payprocdt"));
    Date paysettldt = dateOf(v.get("paysettldt"));
    if (isStandard(run)) {
        processed = v.flag("processedchk");
        settled = v.flag("settlechk");
        // On an edit with March 1 stored and March 4 on the screen, the note is due and runs from
        // the 1st to the 4th; with equal dates it is not due and the orders' histories stay as
        // they are.
        processedNote = {!run.isNew && storedProcessed != payprocdt, storedProcessed, payprocdt};
        settledNote = {!run.isNew && storedSettled != paysettldt, storedSettled, paysettldt};
    } else {
        Record second(run.payments->schema());
        if (!setCardColumns(session, second, "ccnum_2", v.text("ccnum_2"))) {
            throw PaymentWriteError("");
        }
        // A part counts as present when its method has a key, so a part set to "None" is absent
        // for the rule whatever marks or dates it carries.
        const bool primaryPresent = !run.mop.empty();
        const bool secondPresent = !run.othmop.empty();
        // Each part goes in as present, done and date, and the rule answers with one outcome for
        // the payment as a whole. That outcome is what the orders are stamped with.
        const PartOutcome processing = twoPartRule(
            {primaryPresent, v.flag("processedchk"), dateOf(v.get("proc_dt_1"))},
            {secondPresent, v.flag("process_2"), dateOf(v.get("proc_dt_2"))}, payprocdt);
        const PartOutcome settling = twoPartRule(
            {primaryPresent, v.flag("settlechk"), dateOf(v.get("settl_dt_1"))},
            {secondPresent, v.flag("settled_2"), dateOf(v.get("settl_dt_2"))}, storedSettled);
        processed = processing.done;
        settled = settling.done;
        // A date is written only for an outcome that is done; otherwise the payment's joint date
        // is emptied, even where the parts have dates of their own.
        const Date writtenProcessed = processing.done ? processing.date : Date();
        const Date writtenSettled = settling.done ? settling.date : Date();
        processedNote = {!run.isNew && payprocdt != processing.date, payprocdt, writtenProcessed};
        settledNote = {!run.isNew && storedSettled != settling.date, storedSettled, writtenSettled};
        payprocdt = writtenProcessed;
        paysettldt = writtenSettled;
        // The marks and dates of each part are stored beside the joint ones, so an edit can show
        // the two parts apart again.
        changes.emplace_back("process_1", Value(v.flag("processedchk")));
        changes.emplace_back("settled_1", Value(v.flag("settlechk")));
        for (const char* field :
             {"proc_dt_1", "settl_dt_1", "cctype_2", "ccexp_2", "proc_dt_2", "settl_dt_2",
              "procappr_2", "settappr_2", "process_2", "settled_2", "deposit"}) {
            changes.emplace_back(field, v.get(field));
        }
        // Gives `ccnum_2`, `ccnum_2_enc`, `ccnum_2_hmac`, `ccnum_2_first6` and `ccnum_2_last4`,
        // each taken from the scratch row, as for the first card.
        for (const char* suffix : {"", "_enc", "_hmac", "_first6", "_last4"}) {
            const std::string field = std::string("ccnum_2") + suffix;
            changes.emplace_back(field, second.get(field));
        }
        // The screen takes the joint dates the rule gave. A save that fails later puts the former
        // values back from the copy in `writePayment`.
        v.set("payprocdt", Value(payprocdt));
        v.set("paysettldt", Value(paysettldt));
    }
    changes.emplace_back("payprocdt", Value(payprocdt));
    changes.emplace_back("payvalidcc", Value(v.flag("payvalidcc")));
    changes.emplace_back("icvsettled", Value(v.flag("icvsettled")));
    changes.emplace_back("payothdesc", v.get("payothdesc"));
    changes.emplace_back("payothamt", v.get("payothamt"));
    changes.emplace_back("payothmop", Value(run.othmop));
    changes.emplace_back("paysettlap", v.get("paysettlap"));
    changes.emplace_back("paysettldt", Value(paysettldt));
    for (const char* field : {"settlecc", "giftcertno", "giftcertn1", "collected", "refunddue"}) {
        changes.emplace_back(field, v.get(field));
    }
    // The results of card processing wait in the session's state until a save stores them. Pending
    // history is added below the text of the locked row, so earlier lines stay; it is cleared
    // after the commit, or the next save would add it again.
    const CardVisit& visit = paymentsState(session).visit;
    changes.emplace_back("icvamount", Value(visit.settledAmount));
    changes.emplace_back("icvcode", Value(visit.requestCode));
    if (!visit.pendingHistory.empty()) {
        changes.emplace_back(
            "icvstatus", Value(core::appendedLine(locked.get("icvstatus"), visit.pendingHistory)));
        if (isStandard(run) &&
            platform::upper(visit.pendingHistory).find("IC VERIFY ANSWER FILE PROCESSED") !=
                std::string::npos) {
            changes.emplace_back("ccprocess", Value("ICVerify"));
        }
    }
    return changes;
}

/// The payment stamps an order loses when the payment no longer covers it.
Changes unstamps(const SaveRun& run) {
    // Setting `paynum` to 0 is what frees the order: ownership is judged by that number alone in
    // `writeAll`.
    Changes changes = {{"processed", Value(false)}, {"mop", Value("")},
                       {"cardtype", Value("")},     {"approval", Value("")},
                       {"settapprov", Value("")},   {"exp", Value(kEmptyExpiry)},
                       {"settled", Value(false)},   {"paynum", Value(0)}};
    for (size_t i = 0; i < kCardNumberColumns; ++i) {
        changes.emplace_back(std::string(kCardColumns[i].order), Value(""));
    }
    if (isStandard(run)) {
        changes.emplace_back("termsdesc", Value(""));
        changes.emplace_back("cvv2", Value(""));
        changes.emplace_back("cvv2_enc", Value(""));
    }
    return changes;
}

/// The payment stamps of a covered order, the card copied from the payment as stored.
Changes stamps(const SaveRun& run, const Changes& payment, bool processed, bool settled) {
    const PaymentValues& v = run.values;
    // The flags passed in are the joint ones from `paymentChanges`, not the screen's marks, which
    // on the two-card screen stand for the first part only.
    Changes changes = {{"processed", Value(processed)},       {"mop", Value(run.mop)},
                       {"cardtype", v.get("cardtype")},       {"exp", v.get("exp")},
                       {"approval", v.get("approval")},       {"paynum", Value(run.paynum)},
                       {"validcc", Value(v.flag("validcc"))}, {"settled", Value(settled)},
                       {"settapprov", v.get("paysettlap")}};
    // The one-card save also copies the columns after the number's, the security code among them;
    // the two-card save stops at the number.
    const size_t columns = isStandard(run) ? kCardColumns.size() : kCardNumberColumns;
    for (size_t i = 0; i < columns; ++i) {
        // The expiry is in the list already, taken from the screen; copying it here would name the
        // field twice.
        if (kCardColumns[i].order == "exp") {
            continue;
        }
        // Each value is looked up in the payment's own changes, so the order holds the very stored
        // forms the payment row gets and the card is not stored afresh.
        for (const auto& [field, value] : payment) {
            if (field == kCardColumns[i].payment) {
                changes.emplace_back(std::string(kCardColumns[i].order), value);
            }
        }
    }
    if (isStandard(run)) {
        changes.emplace_back("termsdesc", v.get("termsdesc"));
    }
    return changes;
}

/// The row of `COrdsTmp` holding an order made current; false when there is none.
bool standOnWorkRow(Table& work, int64_t ordernum) {
    // The index must be in place before the seek; if it cannot be set, the row counts as absent.
    return work.setOrder("ordernum") && work.seek(Value(ordernum), SeekMode::Exact);
}

/// Where the listed orders stand in a table (`orders` or `COrdsTmp`), by order number;
/// record number 0 for one it lacks. Read in one pass over the table's rows of the customer
/// (or of the whole work table), with a seek for any order found elsewhere. `seen`, when
/// given with a pass over the whole table, takes a copy of each row found, by record number.
std::map<int64_t, int64_t> rowsOfOrders(Table& table, const std::vector<ListedOrder>& listed,
                                        const Value& custnum, bool byCustomer,
                                        std::map<int64_t, Record>* seen = nullptr) {
    std::map<int64_t, int64_t> rows;
    for (const ListedOrder& order : listed) {
        // 0 stands for "not found yet" as well as for "absent". An order listed twice has one
        // entry, so `found` can reach the size of the map.
        rows.emplace(order.ordernum, 0);
    }
    platform::KeptPlace place(table);
    size_t found = 0;
    auto keep = [&] {
        if (seen != nullptr) {
            seen->emplace(table.recno(), table.record());
        }
    };
    auto take = [&] {
        auto it = rows.find(platform::integerOf(table.get("ordernum")));
        // The first row met for an order wins; a later row with the same number changes neither
        // the place nor the count.
        if (it != rows.end() && it->second == 0) {
            it->second = table.recno();
            ++found;
            keep();
        }
    };
    // This way finds places only and does not fill `seen`; the caller reads the rows once they are
    // locked.
    if (byCustomer) {
        // The record numbers and order numbers alone, in one read of the live rows.
        for (const std::vector<Value>& row :
             platform::selectNumberedRows(table.database(), table.schema(), table.physicalName(),
                                          {{"custnum", custnum}}, {"ordernum"})) {
            auto it = rows.find(platform::integerOf(row[1]));
            if (it != rows.end() && it->second == 0) {
                it->second = row[0].integer();
                ++found;
            }
        }
    } else {
        (void)table.setOrder("");
        // Ends as soon as every order is found: with three orders at rows 2, 5 and 6 of 400, six
        // rows are read.
        for (table.goTop(); !table.eof() && found < rows.size(); table.skip()) {
            take();
        }
    }
    // Catches an order standing under another customer number. What the seek does not find either,
    // or a table without this index, leaves 0.
    if (found < rows.size() && table.setOrder("ordernum")) {
        for (auto& [ordernum, recno] : rows) {
            if (recno == 0 && table.seek(Value(ordernum), SeekMode::Exact)) {
                recno = table.recno();
                keep();
            }
        }
    }
    return rows;
}

/// The rows of `orders` at the record numbers found, as stored now (under their locks), by
/// record number: read in one pass over the customer's rows, and by number for the others.
/// A row gone since is not among them.
std::map<int64_t, Record> storedRows(Table& orders, const std::map<int64_t, int64_t>& found,
                                     const Value& custnum) {
    // Places of 0 are left out, since they name no row.
    std::set<int64_t> wanted;
    for (const auto& [ordernum, recno] : found) {
        if (recno != 0) {
            wanted.insert(recno);
        }
    }
    std::map<int64_t, Record> rows;
    platform::KeptPlace place(orders);
    // Most listed orders are expected under one customer, so one walk through the customer's rows
    // can fill the map. Without that index the map stays empty here and the loop below reads each
    // row by its number.
    if (orders.setOrder("custnum")) {
        for (bool hit = orders.seek(custnum, SeekMode::Exact);
             hit && !orders.eof() && orders.get("custnum") == custnum; orders.skip()) {
            if (wanted.count(orders.recno()) != 0) {
                rows.emplace(orders.recno(), orders.record());
            }
        }
    }
    for (int64_t recno : wanted) {
        // `go` fails for a row that has vanished, which leaves it out of the map; `rowOf` in
        // `writeAll` then reports the order as missing.
        if (rows.count(recno) == 0 && orders.go(recno)) {
            rows.emplace(recno, orders.record());
        }
    }
    return rows;
}

/// A copy of a row with changes written into it.
void applyChanges(Record& row, const Changes& changes) {
    // Keeps a copy in memory in step with a write made to the table by row numbers, so later steps
    // need not read the row again. Fields the row lacks are passed over.
    for (const auto& [field, value] : changes) {
        if (row.schema().field(field) != nullptr) {
            row.set(field, value);
        }
    }
}

// Drops the orders without a row, so locks are asked for real rows only.
std::vector<int64_t> foundRows(const std::map<int64_t, int64_t>& rows) {
    std::vector<int64_t> recnos;
    for (const auto& [ordernum, recno] : rows) {
        if (recno != 0) {
            recnos.push_back(recno);
        }
    }
    return recnos;
}

/// One posting to the customer's account through the account posting: the row and the balance
/// move inside the save's transaction.
void postToAccount(SaveRun& run, bool credit, Decimal amount, std::string checknum,
                   std::string comments) {
    Session& session = run.session;
    // The table is tested here and not at opening, so a payment that posts nothing can be saved
    // without it.
    if (run.account == nullptr) {
        throw PaymentWriteError("The customer account table could not be opened.");
    }
    if (!run.cust->seek(run.values.get("custnum"), SeekMode::Exact)) {
        throw PaymentWriteError("ERROR: Unable to locate the customer record for the posting.");
    }
    // A missing number throws instead of returning, because by now the payment and its orders have
    // been written and must be rolled back with it.
    const int64_t transnum = core::GetRecNo(session, "payment_on_account", "transnum");
    if (transnum == -1) {
        throw PaymentWriteError(
            "ERROR: Unable to get a unique transnum.  The payment was not saved.");
    }
    // The fields the payment shares with the account row by name (its approval, its
    // number) go with the row, as before; card columns never do.
    Record shared(run.account->schema());
    platform::copyShared(run.values.vars, shared);
    core::AccountPosting posting{
        .transnum = transnum,
        .custnum = platform::integerOf(run.cust->get("custnum")),
        .credit = credit,
        .amount = amount,
        .checknum = std::move(checknum),
        .comments = std::move(comments),
    };
    // Passes on the shared fields that hold something, less those the posting sets itself and the
    // card columns. Without this list a field of the payment with the same name could overrule the
    // posting's own amount or customer.
    for (const platform::FieldDef& field : shared.schema().fields()) {
        static const std::set<std::string> kOwn = {
            "transnum",       "custnum",          "transdate",      "transtime", "transtype",
            "amount",         "checknum",         "comments",       "p_cardnum", "p_cardnum_enc",
            "p_cardnum_hmac", "p_cardnum_first6", "p_cardnum_last4"};
        if (kOwn.count(field.name) == 0 && !shared.get(field.name).isEmpty()) {
            posting.fields.emplace_back(field.name, shared.get(field.name));
        }
    }
    if (core::postAccountTransaction(session, posting) != core::PostingOutcome::Posted) {
        throw PaymentWriteError("ERROR: Unable to locate the customer record for the posting.");
    }
    // The posting has moved the customer's balance, so the row is read again; the default card is
    // written to this same row later in the save.
    run.cust->refresh();
}

void postMethod(SaveRun& run, std::string_view amountField, std::string_view suffix,
                const std::string& list) {
    const Decimal amount = run.values.number(amountField);
    const std::string number = std::to_string(run.paynum);
    // The direction carries the sign, so the amount is made positive: a refund order with -25.00
    // credits 25.00, and any other order type with 40.00 charges 40.00 to the account.
    if (run.values.text("vc_odr_type") == "R") {
        postToAccount(
            run, true, amount.abs(), "From Payment #: " + number,
            "Amount credited as a refund on refund order #'s" + std::string(suffix) + ": " + list);
    } else {
        postToAccount(run, false, amount.abs(), "To Payment #: " + number,
                      "Amount applied as payment on order #'s" + std::string(suffix) + ": " + list);
    }
}

/// The club of a covered order: off hold, on hold after a decline, or cancelled by a
/// chargeback.
void updateClub(SaveRun& run, const Record& order, bool cancelOnChargeback) {
    const int64_t ocnum = platform::integerOf(order.get("rpclubnum"));
    // An order without a club, a run without the clubs table and a club that is gone all end here
    // with nothing changed; none of them stops the save.
    if (ocnum <= 0 || run.clubs == nullptr || !run.clubs->seek(Value(ocnum), SeekMode::Exact)) {
        return;
    }
    Session& session = run.session;
    const Date today = session.clock().today();
    Table& club = *run.clubs;
    if (run.values.flag("chargeback")) {
        // With the setting off, a chargeback leaves the club wholly alone; it does not fall
        // through to the hold handling below.
        if (!cancelOnChargeback) {
            return;
        }
        Changes changes;
        const Date ends = dateOf(club.get("oc_end"));
        // With today March 10, a club with no end or ending March 31 is ended on March 10 under
        // this login; one that ended March 1 or ends today keeps its end.
        if (ends.isEmpty() || ends > today) {
            changes = {{"oc_end", Value(today)},
                       {"occanceldt", Value(today)},
                       {"occancelby", Value(session.login.lastid)}};
        }
        // For a club that had already ended, only a missing cancel date or name is filled in.
        // `setIn` keeps a field from being listed twice when the block above has set it as well.
        if (dateOf(club.get("occanceldt")).isEmpty()) {
            setIn(changes, "occanceldt", Value(today));
        }
        if (platform::alltrim(platform::textOf(club.get("occancelby"))).empty()) {
            setIn(changes, "occancelby", Value(session.login.lastid));
        }
        // From here on the changes apply to each club a chargeback reaches, ended or not; the
        // comment goes below the text already there.
        changes.emplace_back("nextduedat", Value(Date()));
        changes.emplace_back("ocodr_st", Value("D"));
        changes.emplace_back(
            "club_cmts",
            Value(platform::rtrim(platform::textOf(club.get("club_cmts"))) + "\r" +
                  "This club was cancelled (if club had not previously ended or been cancelled) "
                  "because the customer requested a chargeback on order # " +
                  std::to_string(platform::integerOf(order.get("ordernum")))));
        club.replace(changes);
    } else if (run.values.flag("vl_declined_cc")) {
        club.replace(
            {{"pending", Value(true)},
             {"hold_code", Value("CC DECLINED")},
             {"hold_reasn", Value("Credit card was declined when processing payment manually.")}});
    } else {
        club.replace(
            {{"pending", Value(false)}, {"hold_code", Value("")}, {"hold_reasn", Value("")}});
    }
}

/// The card of the payment kept for the customer in `cc_info` when it is not there yet,
/// without its security code (one serialised write, so two sessions never add it twice).
void recordCustomerCard(SaveRun& run) {
    // A second method does not count here: only a payment whose first method is the card leaves a
    // card on file.
    if (run.mop != kCardMethodKey) {
        return;
    }
    const PaymentValues& v = run.values;
    if (!recordCardOnFile(run.session,
                          {.custnum = v.whole("custnum"),
                           .number = v.text("cardnum"),
                           .exp = v.text("exp"),
                           .cardtype = v.text("cardtype"),
                           .firstname = v.text("firstname"),
                           .lastname = v.text("lastname")},
                          CardOnFileRule::AddOnly)) {
        // Rolls the whole save back, payment included, with no further text from `writePayment`.
        throw PaymentWriteError("");
    }
}

/// Every write of the save; throws to roll them all back.
void writeAll(SaveRun& run) {
    PaymentValues& v = run.values;
    Session& session = run.session;
    Table& work = order_entry::orderWorkTable(session, order_entry::kOrdersWorkTable);
    Table& orders = *run.orders;
    const std::vector<ListedOrder> listed = listedOrders(session);
    // `orders` is searched by customer, which avoids reading the whole table; the work table is
    // read from its top.
    const std::map<int64_t, int64_t> orderRows =
        rowsOfOrders(orders, listed, v.get("custnum"), true);
    // An edit reads the work rows' payment numbers; a new payment needs where they stand.
    std::map<int64_t, Record> workRecords;
    const std::map<int64_t, int64_t> workRows =
        rowsOfOrders(work, listed, Value(), false, run.isNew ? nullptr : &workRecords);
    // The locks come before `storedRows`: copies read earlier could be changed by another session
    // before they are written. A row held elsewhere surfaces as a store error, which
    // `writePayment` answers with the in-use message.
    const platform::HeldRecordLocks held(orders, foundRows(orderRows));
    std::map<int64_t, Record> orderRecords = storedRows(orders, orderRows, v.get("custnum"));
    // The row of an order in a table and its copy; nullptr when the table lacks it.
    auto rowOf = [](std::map<int64_t, Record>& records, const std::map<int64_t, int64_t>& rows,
                    int64_t ordernum) -> Record* {
        // Each listed order has an entry in `rows`, so `at` does not throw, and the 0 of an absent
        // row matches no copy.
        const auto it = records.find(rows.at(ordernum));
        return it == records.end() ? nullptr : &it->second;
    };

    // An edit starts from orders the payment no longer covers. Only the orders carrying this
    // payment lose it: another listed order keeps its own payment (a back order given one by
    // an earlier save) or, unpaid, the card keyed on it.
    if (!run.isNew) {
        const Changes cleared = unstamps(run);
        // When payment 512 is edited, a listed order with `paynum` 512 is cleared, and one with
        // 498 or 0 is left as it stands.
        auto ours = [&](const Record& row) {
            return platform::integerOf(row.get("paynum")) == run.paynum;
        };
        std::vector<int64_t> workCleared;
        std::vector<int64_t> ordersCleared;
        for (const ListedOrder& order : listed) {
            if (Record* row = rowOf(workRecords, workRows, order.ordernum)) {
                if (ours(*row)) {
                    workCleared.push_back(row->recno());
                    // The copy is cleared along with the row, because the stamping below works on
                    // from these copies.
                    applyChanges(*row, cleared);
                }
            } else {
                session.ui().message(std::string(kOrderNotFound));
                // With no work row, the one-card save still clears the order in `orders`, while
                // the two-card save passes the order over.
                if (!isStandard(run)) {
                    continue;
                }
            }
            if (Record* row = rowOf(orderRecords, orderRows, order.ordernum)) {
                if (ours(*row)) {
                    ordersCleared.push_back(row->recno());
                    applyChanges(*row, cleared);
                }
            } else {
                session.ui().message(std::string(kOrderNotFound));
            }
        }
        // The rows are collected first and written together, one call for each table, since all of
        // them take the same values.
        work.replaceRows(workCleared, onlyFieldsOf(work, cleared));
        orders.replaceRows(ordersCleared, cleared);
        bool anyIncluded = false;
        for (const ListedOrder& order : listed) {
            anyIncluded = anyIncluded || order.included;
        }
        // An edit that leaves no order marked removes the payment. The orders have been freed
        // above and the return skips stamps and postings, while the caller still commits. A new
        // payment does not come this way.
        if (!anyIncluded) {
            if (run.payments->seek(Value(run.paynum), SeekMode::Exact)) {
                run.payments->deleteRecord();
            }
            run.deleted = true;
            return;
        }
    }

    // The payment row: appended, or the stored row read under its lock.
    Record locked(run.payments->schema());
    // The row is read again under its lock and not taken from `run.stored`, which was read before
    // the questions. The history text and the marks of earlier postings must come from its present
    // state, or a posting could be made twice.
    if (!run.isNew) {
        if (!run.payments->seek(Value(run.paynum), SeekMode::Exact) ||
            !run.payments->goLockingRow(run.payments->recno())) {
            throw PaymentWriteError(std::string(order_entry::kPaymentMissingText));
        }
        locked = run.payments->record();
    }
    DateNote processedNote;
    DateNote settledNote;
    bool processed = false;
    bool settled = false;
    const Changes payment =
        paymentChanges(run, locked, processedNote, settledNote, processed, settled);
    if (run.isNew) {
        Record row(run.payments->schema());
        for (const auto& [field, value] : payment) {
            row.set(field, value);
        }
        (void)run.payments->append(row);
    } else {
        run.payments->replace(payment);
    }

    // The covered orders. Without a date note every order takes the same stamps, written
    // into all the rows at once; a note makes each order's history its own.
    const bool ownHistory = processedNote.due || settledNote.due;
    Changes workStamps = stamps(run, payment, processed, settled);
    // These go to both tables, since `orderStamps` is built from `workStamps`.
    if (run.holdPending) {
        workStamps.emplace_back("pending", Value(true));
        workStamps.emplace_back("holdreason", Value(kDeclinedHoldReason));
    }
    // True only on the save that turns the chargeback on; a later edit of the same payment adds no
    // second comment. Clubs follow `cancelClubs` instead, on each save with the flag set.
    const bool chargebackNow = isStandard(run) && !run.chargebackBefore && v.flag("chargeback");
    const bool cancelClubs = isStandard(run) && v.flag("chargeback") &&
                             settingFlag(session, "settings_replenishment_clubs", "canx_4_cb");
    const int64_t holdDays =
        platform::integerOf(settingValue(session, "settings_ccbatch", "holdccdecl"));
    auto withOrderHold = [&](Changes changes) {
        // Only `orders` rows pass through here. With 3 days set and today March 10, the order is
        // held until March 13.
        if (run.holdUntil) {
            changes.emplace_back("holduntil", Value(session.clock().today().addDays(holdDays)));
            setIn(changes, "holdreason", Value(kDeclinedHoldReason));
        }
        return changes;
    };
    const Changes orderStamps = withOrderHold(workStamps);
    auto withHistory = [&](const Record& row) {
        Changes changes = workStamps;
        // Starts from the row's own text, so each order keeps its earlier lines. When both dates
        // changed, the settled line is added after the processed one.
        Value history = row.get("odrstatus");
        if (processedNote.due) {
            history = Value(
                core::appendedLine(history, dateNoteLine(session, "processed", processedNote)));
        }
        if (settledNote.due) {
            history =
                Value(core::appendedLine(history, dateNoteLine(session, "settled", settledNote)));
        }
        changes.emplace_back("odrstatus", history);
        return changes;
    };
    if (!ownHistory) {
        std::vector<int64_t> workStamped;
        std::vector<int64_t> ordersStamped;
        for (const ListedOrder& order : listed) {
            if (!order.included) {
                continue;
            }
            const int64_t inWork = workRows.at(order.ordernum);
            // An order without a work row is left out of both tables; the loop below reports it.
            if (inWork == 0) {
                continue;
            }
            workStamped.push_back(inWork);
            if (const Record* row = rowOf(orderRecords, orderRows, order.ordernum)) {
                ordersStamped.push_back(row->recno());
            }
        }
        work.replaceRows(workStamped, onlyFieldsOf(work, workStamps));
        orders.replaceRows(ordersStamped, orderStamps);
    }
    // Collects the orders really stamped, such as "1001, 1002", for the texts of the account
    // postings; orders passed over are not named there.
    std::string done;
    for (const ListedOrder& order : listed) {
        if (!order.included) {
            continue;
        }
        const int64_t inWork = workRows.at(order.ordernum);
        if (inWork == 0) {
            session.ui().message(std::string(kOrderNotFound));
            continue;
        }
        // With a date note the rows were not written above, so each is written here with its own
        // history.
        if (ownHistory) {
            if (!work.go(inWork)) {
                session.ui().message(std::string(kOrderNotFound));
                continue;
            }
            work.replace(onlyFieldsOf(work, withHistory(work.record())));
        }
        Record* row = rowOf(orderRecords, orderRows, order.ordernum);
        if (row == nullptr || (ownHistory && !orders.go(row->recno()))) {
            session.ui().message(std::string(kOrderNotFound));
            continue;
        }
        if (ownHistory) {
            orders.replace(withOrderHold(withHistory(orders.record())));
            *row = orders.record();
        } else {
            // The rows are on disk already; this brings the copy up to date for the comment and
            // club steps.
            applyChanges(*row, orderStamps);
        }
        const Record& stamped = *row;
        // One comment is written for each covered order, all naming the same payment. Without a
        // number for it the whole save is undone.
        if (chargebackNow &&
            !Add_Cust_Comment_For_ChargeBack(session, platform::integerOf(stamped.get("custnum")),
                                             run.paynum)) {
            throw PaymentWriteError(
                "ERROR: Unable to get a unique custcmtnum.  The payment was not saved.");
        }
        if (isStandard(run)) {
            updateClub(run, stamped, cancelClubs);
        }
        done += (done.empty() ? "" : ", ") + std::to_string(order.ordernum);
    }

    // The main order takes the terms.
    const int64_t mainOrder = v.order().whole("ordernum") % 10'000'000;
    if (orders.seek(Value(mainOrder), SeekMode::Exact)) {
        orders.replace("termsdesc", v.get("termsdesc"));
    }

    // Postings to the customer's account, once in the payment's life.
    if (!platform::logicalOf(locked.get("payaccproc")) && v.flag("settlechk")) {
        bool posted = false;
        if (run.mop == kAccountMethodKey) {
            postMethod(run, "prime_amt", "", done);
            posted = true;
        }
        // Both methods can be on account: 60.00 and 40.00 make two postings, and the one mark
        // below covers both.
        if (run.othmop == kAccountMethodKey) {
            postMethod(run, "payothamt", " (2nd payment)", done);
            posted = true;
        }
        if (posted) {
            run.payments->replace("payaccproc", Value(true));
            v.set("payaccproc", Value(true));
        }
    }
    const bool creditedBefore = platform::logicalOf(locked.get("payaccover"));
    const bool refundedBefore = !dateOf(locked.get("ovpyrefdt")).isEmpty();
    bool credited = creditedBefore;
    // The earlier credit and refund are tested again on the locked row, since the question was
    // answered from a row read before the transaction.
    if (run.creditOverpayment && !creditedBefore && !refundedBefore) {
        postToAccount(run, true, run.excess, "From Payment #: " + std::to_string(run.paynum),
                      "Amount credited from overpayment on order #'s: " + done);
        run.payments->replace({{"payaccover", Value(true)}, {"refunddue", Value(false)}});
        v.set("payaccover", Value(true));
        v.set("refunddue", Value(false));
        credited = true;
    }
    // With 120.00 collected for a total of 100.00 and the credit refused, the payment is marked as
    // due a refund. A credit made just now counts through `credited`, so the same money is not
    // both credited and marked for refund.
    if (v.number("collected") > v.number("pymttotal") && v.flag("processedchk") && !credited &&
        !refundedBefore) {
        run.payments->replace("refunddue", Value(true));
        v.set("refunddue", Value(true));
    }

    // The customer's default card: the number through the vault, never a security code.
    if (run.updateDefaultCard) {
        // The customer row is sought again here, because the questions and the postings use the
        // same table object.
        if (!run.cust->seek(v.get("custnum"), SeekMode::Exact)) {
            throw PaymentWriteError("ERROR: Unable to locate the customer record.");
        }
        if (!customers::storeCustomerCard(session, *run.cust, v.text("cardnum"))) {
            throw PaymentWriteError("");
        }
        run.cust->replace({{"cardtype", v.get("cardtype")}, {"exp", v.get("exp")}});
    }
    recordCustomerCard(run);

    // Comes after the stamps, so that orders this payment covers are already marked when back
    // orders are chosen, and within the transaction, so that their payments are undone with it.
    Auto_Add_Payment_Records(v);

    // The order screen reloads the current order from its row of `COrdsTmp`.
    if (isStandard(run) && orders.seek(v.order().get("ordernum"), SeekMode::Exact)) {
        // Read after the back orders' payments, so the copy holds whatever they changed on the
        // current order.
        run.currentOrder = orders.record();
        if (standOnWorkRow(work, v.order().whole("ordernum"))) {
            Record row = work.record();
            Changes back;
            // `writePayment` copies the same field names into the order state after the commit; a
            // field added to one list belongs in the other.
            for (const char* field :
                 {"paynum",      "mop",          "cardtype",       "cardnum",
                  "cardnum_enc", "cardnum_hmac", "cardnum_first6", "cardnum_last4",
                  "exp",         "cvv2",         "cvv2_enc",       "approval",
                  "settapprov",  "processed",    "settled",        "validcc",
                  "termsdesc",   "pending",      "holdcode",       "holdreason",
                  "holduntil",   "odrstatus"}) {
                back.emplace_back(field, run.currentOrder->get(field));
            }
            back.emplace_back("icvsettled", Value(v.flag("icvsettled")));
            work.replace(onlyFieldsOf(work, back));
        }
    }
}

/// The questions of the save, asked before anything is written, in their order.
void askQuestions(SaveRun& run) {
    PaymentValues& v = run.values;
    Session& session = run.session;
    if (v.flag("vl_declined_cc")) {
        // Here a decline sets the hold date without asking; in every other case the user decides
        // whether the orders become pending.
        if (isStandard(run) && session.startup.versioncode == 64) {
            run.holdUntil = true;
        } else {
            run.holdPending = session.ui().yesno(std::string(kDeclinedHoldQuestion), true);
        }
    }
    // A new payment has no stored row, so its marks of an earlier credit or refund are read from
    // the screen's values.
    const Record& basis = run.isNew ? v.vars : run.stored;
    const Decimal collected = v.number("collected");
    const Decimal total = v.number("pymttotal");
    // Asked only for a processed payment not yet credited or refunded. 120.00 collected against
    // 100.00 gives an excess of 20.00, shown as $20.00.
    if (collected > total && !platform::logicalOf(basis.get("payaccover")) &&
        v.flag("processedchk") && dateOf(basis.get("ovpyrefdt")).isEmpty()) {
        run.excess = collected - total;
        run.creditOverpayment = session.ui().yesno(
            "Credit overpayment of $" + run.excess.toString(2) + " to payment on account balance?",
            true);
    }
    const std::string number = v.text("cardnum");
    if (run.mop == kCardMethodKey && !platform::alltrim(number).empty() &&
        !settingFlag(session, "datacfg", "nosavedfcc") &&
        run.cust->seek(v.get("custnum"), SeekMode::Exact)) {
        const Record& customer = run.cust->record();
        // The stored number is compared by its hash, so it need not be read back in clear. A
        // difference in type, number or expiry is enough to ask.
        const bool sameCard = trimmedText(customer.get("cardtype")) == v.text("cardtype") &&
                              trimmedText(customer.get("cardnum_hmac")) ==
                                  customers::customerCardHash(session, platform::alltrim(number)) &&
                              trimmedText(customer.get("exp")) == v.text("exp");
        if (!sameCard) {
            run.updateDefaultCard =
                session.ui().yesno("Update default credit card info for customer?", true);
        }
    }
}

void openTables(SaveRun& run) {
    Session& session = run.session;
    // Each table is opened apart from the session's own areas, on the index the save seeks by.
    // Payments, orders and customer are required by `writePayment`; a missing account table
    // matters at the first posting, and missing clubs are passed over.
    run.payments = core::openDataSetApart(session, "payments", "_save", "paynum");
    run.orders = core::openDataSetApart(session, "orders", "_save", "ordernum");
    run.cust = core::openDataSetApart(session, "cust", "_save", "custnum");
    run.account = core::openDataSetApart(session, "payment_on_account", "_save");
    if (isStandard(run)) {
        run.clubs = core::openDataSetApart(session, "clubs", "_save", "ocnum");
    }
}

}  // namespace

bool settingFlag(Session& session, std::string_view table, std::string_view field) {
    if (session.area(table) == nullptr) {
        core::OPENTABLE(session, table, session.dataSet.datadir);
    }
    // The column is looked for first, so a setting the table does not have reads as off.
    return Field_Exsists(session, table, field) && config::rowLogical(session, table, field);
}

bool emptyExpiry(std::string_view exp) {
    // A field counts as empty when it is blank or holds just the empty expiry pattern; trailing
    // blanks make no difference.
    return platform::alltrim(exp).empty() || platform::rtrim(exp) == platform::rtrim(kEmptyExpiry);
}

bool checkCardType(PaymentValues& values, std::string_view nameField, std::string_view keyField,
                   std::string_view methodField, std::string_view noTypeMessage) {
    Session& session = values.session();
    const std::string name = platform::alltrim(values.text(nameField));
    // Refused whatever the method is, and the name is cleared so that it cannot be saved
    // unchanged.
    if (platform::upper(name) == platform::upper(kDinersClubName)) {
        session.ui().message("We do not accept Diner's club.  Please ask for another card.");
        values.set(nameField, Value(""));
        return false;
    }
    const std::string key = methodKey(session, name);
    // The key is stored even when empty, so no key of a former type is left behind. An empty key
    // is an error only when the method is the card.
    values.set(keyField, Value(key));
    if (key.empty() && values.text(methodField) == kCardMethodName) {
        session.ui().message(std::string(noTypeMessage));
        return false;
    }
    return true;
}

int writePayment(PaymentValues& values, PaymentSaveKind kind) {
    SaveRun run(values, kind);
    Session& session = run.session;
    // Both copies are taken before the first change, so a failed save gives the screen back
    // exactly what it held.
    const Record before = values.vars;
    const order_entry::OrderState orderBefore = values.order();

    run.mop = methodKey(session, values.text("tmpmop"));
    run.othmop = methodKey(session, values.text("tmpothmop"));
    // Any mode other than "EDIT" makes a new payment.
    run.isNew = platform::upper(values.text("aemode")) != "EDIT";
    openTables(run);
    if (run.payments == nullptr || run.orders == nullptr || run.cust == nullptr) {
        session.ui().message("ERROR: Unable to open the payment tables.");
        return -1;
    }
    if (run.isNew) {
        // The number is drawn before the questions, so a payment that cannot have one is refused
        // before the user is asked anything.
        run.paynum = core::GetRecNo(session, "payments", "paynum");
        if (run.paynum == -1) {
            session.ui().message(std::string(kNoUniquePaynumText));
            return -1;
        }
    } else {
        run.paynum = values.whole("paynum");
        if (!run.payments->seek(Value(run.paynum), SeekMode::Exact)) {
            session.ui().message(std::string(order_entry::kPaymentMissingText));
            return -1;
        }
        run.stored = run.payments->record();
    }
    // The first change to the working values. The returns above come before it and so have nothing
    // to put back.
    values.set("mop", Value(run.mop));
    values.set("payothmop", Value(run.othmop));

    if (isStandard(run)) {
        if (session.startup.versioncode == 82 && run.mop == kCardMethodKey) {
            run.merchant = merchantCode(session, values.order().whole("ordernum"));
        }
        run.chargebackBefore = platform::logicalOf(run.stored.get("chargeback"));
        // A chargeback counts as processed and settled, with today's date only where a date is
        // empty. This must precede `askQuestions`, which tests `processedchk`, and the postings,
        // which test `settlechk`.
        if (values.flag("chargeback")) {
            values.set("processedchk", Value(true));
            values.set("settlechk", Value(true));
            for (const char* field : {"payprocdt", "paysettldt"}) {
                if (dateOf(values.get(field)).isEmpty()) {
                    values.set(field, Value(session.clock().today()));
                }
            }
        }
    }
    askQuestions(run);

    std::string failure;
    bool committed = false;
    {
        // Messages raised during the write are kept until the transaction is over, so no dialog
        // waits on the user while rows are locked.
        platform::DeferredMessages deferred(session.context());
        try {
            platform::Transaction transaction(run.payments->database().connection());
            // `committed` is set last: an exception from the writes or from the commit itself
            // leaves it false.
            writeAll(run);
            transaction.commit();
            committed = true;
        } catch (const PaymentWriteError& error) {
            failure = error.what();
        } catch (const platform::StoreError& error) {
            // Only a row or table held by another user becomes a message and a return of -1. Any
            // other store error restores the values and goes on to the caller.
            if (error.code() != platform::StoreErrorCode::RecordLocked &&
                error.code() != platform::StoreErrorCode::InUse) {
                deferred.replay();
                values.vars = before;
                values.order() = orderBefore;
                throw;
            }
            failure = std::string(kInUse);
        } catch (...) {
            deferred.replay();
            values.vars = before;
            values.order() = orderBefore;
            throw;
        }
        deferred.replay();
    }
    Table& work = order_entry::orderWorkTable(session, order_entry::kOrdersWorkTable);
    // Rows of the work table were written and perhaps rolled back, so its current row is read
    // again in either case.
    work.refresh();
    if (!committed) {
        values.vars = before;
        values.order() = orderBefore;
        if (Table* open = session.area("orders")) {
            open->refresh();
        }
        // The text is empty when a card step failed; nothing more is shown then.
        if (!failure.empty()) {
            session.ui().message(failure);
        }
        return -1;
    }

    // The payment is gone, so there is no number, mode or card to hand to the screen.
    if (run.deleted) {
        return 0;
    }
    PaymentsState& state = paymentsState(session);
    state.visit.pendingHistory.clear();
    if (run.isNew) {
        // The next save of this screen finds "EDIT" and this number, and so changes the same row
        // and does not make a second payment.
        values.set("paynum", Value(run.paynum));
        values.set("aemode", Value("EDIT"));
        const int64_t custnum = values.whole("custnum");
        const std::string shown = values.text("tmpcardnum");
        // A card already remembered for this customer is kept; only a missing one or another
        // customer's is replaced. The number as shown is preferred, with `cardnum` standing in
        // when that is empty, and the two-card screen leaves the security code empty.
        if ((!state.rememberedCard || state.rememberedCard->custnum != custnum) &&
            !platform::alltrim(values.text("cardnum")).empty()) {
            state.rememberedCard = RememberedCard{
                .custnum = custnum,
                .shownNumber = platform::Secret(shown.empty() ? values.text("cardnum") : shown),
                .exp = values.text("exp"),
                .cvv2 = platform::Secret(isStandard(run) ? values.text("cvv2") : std::string())};
        }
    }
    // Read again after the commit, so the screen shows the balance with this save's postings in
    // it.
    if (run.cust->seek(values.get("custnum"), SeekMode::Exact)) {
        values.set("balance", run.cust->get("balance"));
    }
    if (run.currentOrder) {
        order_entry::OrderState& order = values.order();
        for (const char* field : {"paynum",      "mop",          "cardtype",       "cardnum",
                                  "cardnum_enc", "cardnum_hmac", "cardnum_first6", "cardnum_last4",
                                  "exp",         "cvv2",         "cvv2_enc",       "approval",
                                  "settapprov",  "processed",    "settled",        "validcc",
                                  "termsdesc",   "pending",      "holdcode",       "holdreason",
                                  "holduntil",   "odrstatus"}) {
            // The order state need not have every one of these fields; those it lacks are passed
            // over.
            if (order.has(field)) {
                order.set(field, run.currentOrder->get(field));
            }
        }
        if (order.has("icvsettled")) {
            order.set("icvsettled", Value(values.flag("icvsettled")));
        }
    }
    // The order table stands on the current order (the two-card screen: the main order). The
    // order screen keeps that table without a controlling order: the seek takes the number's
    // tag and gives the caller's order back, the row found staying current.
    if (Table* open = session.area("orders")) {
        const int64_t current = values.order().whole("ordernum");
        const std::string tag = open->order();
        if (open->setOrder("ordernum")) {
            (void)open->seek(Value(isStandard(run) ? current : current % 10'000'000),
                             SeekMode::Exact);
        }
        (void)open->setOrder(tag);
    }
    return 0;
}

}  // namespace quorvane::payments
