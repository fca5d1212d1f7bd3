/*
 * Moves money on a customer's account and answers questions about stored balances, account rows
 * and payment flags. The functions work on their own copies of the tables and find the row by key;
 * those that write take its record lock and then run one SQL update whose count of changed rows is
 * the verdict. A posting builds its account row before the lock, then moves the balance and
 * appends the row in one transaction.
 */
#include "core/account_postings.h"

#include <chrono>

#include "core/field_input.h"
#include "core/memo_lines.h"
#include "core/table_open.h"
#include "platform/crypto/card_vault.h"
#include "platform/store/database.h"
#include "platform/store/record.h"
#include "platform/store/store_error.h"
#include "platform/store/table.h"
#include "platform/store/transaction.h"

namespace quorvane::core {

namespace {

using platform::Decimal;
using platform::Record;
using platform::Table;
using platform::Value;

/// A customer screen or a batch may hold the row for a moment; a posting waits a little.
constexpr platform::LockRetry kPostingLockRetry{100, std::chrono::milliseconds(5)};

// Plain SQL has to name the storage itself: with deleted marks a physical name cust becomes
// cust__all, otherwise it stays cust.
std::string allRowsOf(const Table& table) {
    return table.database().qualified(table.hasDeletedMarks() ? table.physicalName() + "__all"
                                                              : table.physicalName());
}

/// The record lock of the table's current row for the length of a write, as a write takes it.
void lockForWrite(platform::HeldRecordLock& lock, Table& table, std::string_view what) {
    // The caller owns the lock object, so the lock outlasts this function. A row still held after
    // the retries ends in an exception, not in a PostingOutcome.
    if (!lock.take(table, table.recno(), kPostingLockRetry)) {
        throw platform::StoreError(platform::StoreErrorCode::RecordLocked,
                                   std::string(what) + " is in use by another");
    }
}

/// Runs a bound update; the number of rows it changed.
int64_t runUpdate(Table& table, const std::string& sql, const std::vector<Value>& params) {
    platform::Statement& st = table.database().connection().cached(sql);
    st.reset();
    st.bindAll(params);
    (void)st.step();
    // The count is read before the reset, which leaves the cached statement ready for its next
    // use.
    const int64_t changed = st.changes();
    st.reset();
    return changed;
}

}  // namespace

PostingOutcome postAccountTransaction(Session& session, const AccountPosting& posting) {
    ApartTable cust = dataSetApart(session, "cust", "_post", "custnum");
    ApartTable account = dataSetApart(session, "payment_on_account", "_post");
    if (!cust || !account) {
        throw platform::StoreError(platform::StoreErrorCode::Engine,
                                   "the customer or account table cannot be opened");
    }
    if (!cust->seek(Value(posting.custnum), platform::SeekMode::Exact)) {
        return PostingOutcome::NoCustomer;
    }
    const Decimal amount = posting.amount.abs();

    Record row(account->schema());
    // One clock reading serves both fields, so a posting at midnight cannot pair the old date with
    // the new time.
    const platform::DateTime now = session.clock().now();
    row.set("transnum", Value(posting.transnum));
    row.set("custnum", Value(posting.custnum));
    row.set("transdate", Value(now.date()));
    row.set("transtime", Value(now.timeText()));
    row.set("transtype", Value(std::string(posting.credit ? kAccountCredit : kAccountDebit)));
    row.set("amount", Value(amount));
    row.set("checknum", Value(fittedText(*account, "checknum", posting.checknum)));
    row.set("comments", Value(posting.comments));
    // The order decides which value wins: these pairs replace defaults set above, such as
    // transdate, and a given card number replaces the p_cardnum columns below. Names the table
    // does not have are passed over.
    for (const auto& [field, value] : posting.fields) {
        if (row.schema().field(field) != nullptr) {
            row.set(field,
                    value.isText() ? Value(fittedText(*account, field, value.text())) : value);
        }
    }
    const std::string digits = digitsOf(posting.cardNumber);
    // The vault is asked for before the lock and the transaction, so NoVault returns with nothing
    // to undo.
    if (!digits.empty()) {
        std::string error;
        platform::CardVault* vault = session.context().cardVault(error);
        if (vault == nullptr) {
            return PostingOutcome::NoVault;
        }
        row.set("p_cardnum", Value(platform::maskCardNumber(digits)));
        row.set("p_cardnum_enc", Value(vault->encrypt(digits, kAccountCardContext)));
        row.set("p_cardnum_hmac", Value(vault->keyedHash(digits)));
        row.set("p_cardnum_first6", Value(platform::cardFirst6(digits)));
        row.set("p_cardnum_last4", Value(platform::cardLast4(digits)));
    }

    // Declared before the transaction and so destroyed after it: the customer stays locked until
    // the transaction has ended.
    platform::HeldRecordLock lock;
    lockForWrite(lock, *cust, "customer " + std::to_string(posting.custnum));
    const platform::FieldDef& balance = *cust->schema().field("balance");
    const std::string column = balance.column();
    const std::string places = std::to_string(balance.decimals);
    platform::Transaction transaction(cust->database().connection());
    // Summed in storage: a posting of another session meanwhile is never overwritten, and a
    // debit that must be covered is judged against the balance as it stands under the write.
    std::string sql = "UPDATE " + allRowsOf(*cust) + " SET " + column + " = ROUND(" + column +
                      (posting.credit ? " + ?, " : " - ?, ") + places + ") WHERE _recno = ?";
    std::vector<Value> params = {Value(amount), Value(cust->recno())};
    // With 2 decimals a balance of 50.00 covers a debit of 50.00, while 49.99 matches no row and
    // changes nothing.
    if (!posting.credit && posting.onlyWhatBalanceCovers) {
        sql += " AND ROUND(" + column + ", " + places + ") >= ?";
        params.emplace_back(amount);
    }
    if (runUpdate(*cust, sql, params) != 1) {
        return PostingOutcome::NotCovered;
    }
    (void)account->append(row);
    transaction.commit();
    return PostingOutcome::Posted;
}

bool claimPaymentFlag(Session& session, int64_t paynum, std::string_view flag) {
    ApartTable payments = dataSetApart(session, "payments", "_post", "paynum");
    if (!payments || !payments->seek(Value(paynum), platform::SeekMode::Exact)) {
        return false;
    }
    const platform::FieldDef* field = payments->schema().field(flag);
    if (field == nullptr) {
        throw std::logic_error("payments has no flag " + std::string(flag));
    }
    platform::HeldRecordLock lock;
    lockForWrite(lock, *payments, "payment " + std::to_string(paynum));
    const std::string column = field->column();
    // Test and set in one statement: of two runs claiming the same flag, the first changes 1 row
    // and gets true, the second changes 0 and gets false.
    return runUpdate(*payments,
                     "UPDATE " + allRowsOf(*payments) + " SET " + column +
                         " = ? WHERE _recno = ? AND " + column + " = ?",
                     {Value(true), Value(payments->recno()), Value(false)}) == 1;
}

Decimal storedBalance(Session& session, int64_t custnum) {
    ApartTable cust = dataSetApart(session, "cust", "_balance", "custnum");
    if (!cust || !cust->seek(Value(custnum), platform::SeekMode::Exact)) {
        // Also the answer when the table cannot be opened, so 0 does not prove that the customer
        // exists.
        return Decimal(0);
    }
    return platform::decimalOf(cust->get("balance"));
}

bool accountTransactionExists(Session& session, int64_t transnum) {
    ApartTable account = dataSetApart(session, "payment_on_account", "_exists", "transnum");
    // A table that cannot be opened counts as no such row.
    return account && account->seek(Value(transnum), platform::SeekMode::Exact);
}

}  // namespace quorvane::core
