/*
 * Puts orders on hold and sets replenishment clubs to pending, for instance after a declined card.
 * Row changes go through one helper that locks the row, works out the new values from what it then
 * holds and writes them in a single update, so notes added by others are kept. For a club, the row
 * change and the customer comment share a transaction. The public calls that open tables select
 * the caller's area again before they return.
 */
#include "clubs/order_holds.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/error_handler.h"
#include "core/memo_lines.h"
#include "core/session.h"
#include "core/table_open.h"
#include "order_entry/refund_comments.h"
#include "order_entry/stored_lookups.h"
#include "platform/store/date.h"
#include "platform/store/schema.h"
#include "platform/store/table.h"
#include "platform/store/transaction.h"
#include "platform/store/value.h"

namespace quorvane::clubs {

using platform::Table;
using platform::Value;

namespace {

using Fields = std::vector<std::pair<std::string, Value>>;

Value settingsValue(core::Session& session, std::string_view field) {
    Table* settings = core::openedTable(session, "settings_ccbatch", session.dataSet.datadir);
    if (settings == nullptr) {
        return Value();
    }
    // A table already standing on a row is read there; one at its end is moved to the first row.
    // No table or no rows gives an empty Value.
    if (settings->eof()) {
        settings->goTop();
    }
    return settings->eof() ? Value() : settings->get(field);
}

/// Runs `change` on the row of `table` whose `key` field holds `number`, re-read under the
/// row's lock in the engine, and writes what it returns in one update, inside the caller's
/// transaction when there is one. The table's order and place stay. False when there is no
/// such row.
bool updateLockedRow(Table& table, std::string_view key, int64_t number,
                     const std::function<Fields(const platform::Record&)>& change) {
    // Declared before the transaction and so destroyed after it: the table's order and place are
    // put back once the transaction has ended, on the early return as well.
    const platform::KeptPlace kept(table);
    platform::Transaction tx(table.database().connection());
    // The steps depend on each other: the order must be set for the seek to use `key`, and the
    // seek must land for recno() to name the row to lock. A failure leaves without a commit.
    if (!table.setOrder(key) || !table.seek(Value(number), platform::SeekMode::Exact) ||
        !table.goLockingRow(table.recno())) {
        return false;
    }
    // `change` is given the record read under the lock. Text appended to an older copy would
    // overwrite a line saved by someone else in between.
    table.replace(change(table.record()));
    tx.commit();
    return true;
}

/// The batch number of an order's card-batch row: the `ccbatch` row the caller stands on
/// when it is the order's, else the order's latest one; 0 when there is none.
int64_t cardBatchOf(core::Session& session, int64_t ordernum) {
    if (Table* ccbatch = session.area("ccbatch");
        ccbatch != nullptr && !ccbatch->eof() &&
        platform::integerOf(ccbatch->get("ordernum")) == ordernum) {
        return platform::integerOf(ccbatch->get("ccbatchnum"));
    }
    const auto rows = order_entry::storedRows(session, "ccbatch", {{"ordernum", Value(ordernum)}},
                                              {"ccbatchnum"});
    return rows.empty() ? 0 : platform::integerOf(rows.back()[0]);
}

}  // namespace

void Place_Order_On_Hold(core::Session& session, int64_t ordernum, std::string_view holdcode,
                         std::string_view holdreason, std::string_view history) {
    if (ordernum < 1) {
        return;
    }
    // The length of the hold in days, read from the settings before the order's row is locked.
    // With 3, an order held on 10 March gets 13 March as `holduntil`.
    const int64_t days = platform::integerOf(settingsValue(session, "holdccdecl"));
    const std::string selected = session.selected();
    if (Table* orders = core::openedTable(session, "orders", session.dataSet.datadir)) {
        (void)updateLockedRow(*orders, "ordernum", ordernum, [&](const platform::Record& row) {
            // The date, code and reason replace what was there, while the history line is added to
            // the existing `odrstatus`. Code and reason are fitted to their columns first.
            return Fields{
                {"holduntil", Value(session.clock().today().addDays(days))},
                {"holdcode", Value(core::fittedText(*orders, "holdcode", holdcode))},
                {"holdreason", Value(core::fittedText(*orders, "holdreason", holdreason))},
                {"odrstatus", Value(core::appendedLine(row.get("odrstatus"), history))},
            };
        });
    }
    session.select(selected);
}

void Pend_Replenishment_Club(core::Session& session, int64_t clubnum, bool failed,
                             std::string_view reason, int64_t ordernum) {
    // This shorter form is the declined-card case: it passes true for `cardDeclined` and no hold
    // code or reason, because the full form makes its own texts then.
    Pend_Replenishment_Club(session, clubnum, failed, reason, ordernum, true, {}, {});
}

void Pend_Replenishment_Club(core::Session& session, int64_t clubnum, bool failed,
                             std::string_view reason, int64_t ordernum, bool cardDeclined,
                             std::string_view holdcode, std::string_view holdreason) {
    // A declined card needs both `failed` and the `dcc_pendrc` setting; the setting is not read
    // unless the first tests pass. With `cardDeclined` false only a club number of 0 stops the
    // call, and `failed`, `reason` and `ordernum` play no part.
    if (clubnum == 0 || (cardDeclined && !failed) ||
        (cardDeclined && !platform::logicalOf(settingsValue(session, "dcc_pendrc")))) {
        return;
    }
    const std::string selected = session.selected();
    Table* clubs = core::openedTable(session, "clubs", session.dataSet.datadir);
    if (clubs == nullptr) {
        session.select(selected);
        return;
    }
    std::string code;
    std::string why;
    std::string title;
    std::string comment;
    if (cardDeclined) {
        code = "CC DECLINED";
        why = "Credit card was declined for order # " + std::to_string(ordernum) +
              " in CC batch # " + std::to_string(cardBatchOf(session, ordernum));
        title = "Credit Card Declined";
        comment = "The credit card for order # " + std::to_string(ordernum) + " was declined on " +
                  session.clock().today().toMdy() + " because [" + platform::alltrim(reason) +
                  "].  Replenishment Club # " + std::to_string(clubnum) + " was put on pending.";
    } else {
        // For other holds the caller's code and reason serve twice: as the club's hold fields and
        // as the title and text of the customer comment.
        code = std::string(holdcode);
        why = std::string(holdreason);
        title = code;
        comment = why;
    }
    // Filled in by the callback from the locked club row, so it has no usable value until
    // updateLockedRow has returned true.
    int64_t custnum = 0;
    // Encloses the helper's own transaction, so the pending mark is not final until the customer
    // comment has been attempted. When the club is not found, nothing is committed here.
    platform::Transaction tx(clubs->database().connection());
    const bool found =
        updateLockedRow(*clubs, "ocnum", clubnum, [&](const platform::Record& row) {
            custnum = platform::integerOf(row.get("custnum"));
            return Fields{
                {"pending", Value(true)},
                {"hold_code", Value(core::fittedText(*clubs, "hold_code", code))},
                {"hold_reasn", Value(core::fittedText(*clubs, "hold_reasn", why))},
                {"club_cmts", Value(core::appendedLine(row.get("club_cmts"), comment))},
            };
        });
    if (found) {
        Add_Comment_To_CUSTCMTS(session, custnum, true, title, comment);
        tx.commit();
    }
    session.select(selected);
}

void Add_Comment_To_CUSTCMTS(core::Session& session, int64_t custnum, bool display,
                             std::string_view title, std::string_view comment) {
    // A negative result means no comment was numbered. It is written to the error log and not
    // passed on, so Pend_Replenishment_Club still commits the club's pending state.
    if (order_entry::AddCustomerComment(session, custnum, title, comment, display, false) < 0) {
        core::AddRecordToErrorLogDBF(
            session, 0,
            "ADD_COMMENT_TO_CUSTCMTS proc:   No comment number for customer # " +
                std::to_string(custnum) + ": " + std::string(title),
            "", "Add_Comment_To_CUSTCMTS", 0, "clubs", false);
    }
}

}  // namespace quorvane::clubs
