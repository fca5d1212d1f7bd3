/*
 * Takes record locks, compares a record with its memory copy and writes buffered rows back.
 * LockCust finds a customer and hands over to Locked, which lends the session a finite try count
 * for one lock call, while LockRec uses whatever count the session holds at the time. A granted
 * lock outlasts the call that took it; QX_Unlock_All gives back the session's record locks
 * together. DirtyData and DoTableUpdate call none of these lock functions, so a caller that wants
 * a lock around its check and write takes it first.
 */
#include "core/record_locks.h"

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "platform/store/store_error.h"
#include "platform/store/transaction.h"
#include "platform/store/value.h"

namespace quorvane::core {

using platform::Table;
using platform::Value;

namespace {

/// Puts the session's lock-retry setting back to retry-until-granted on every way out.
class RetryReset {
public:
    explicit RetryReset(Session& session) : m_session(session) {}
    ~RetryReset() { m_session.lockRetry.attempts = platform::LockRetry::kUntilGranted; }
    RetryReset(const RetryReset&) = delete;
    RetryReset& operator=(const RetryReset&) = delete;

private:
    Session& m_session;
};

bool sameValue(const Value& stored, const Value& memory) {
    if (stored.isText() && memory.isText()) {
        // Stored text never keeps trailing blanks; a memory copy that lost or gained them is
        // the same text. A shorter text is a change, not "as far as the copy reaches".
        return platform::rtrim(stored.text()) == platform::rtrim(memory.text());
    }
    // Both sides meet as decimals, so two numbers held in different numeric kinds can still be
    // equal. A mixed pair, such as text against a number, falls through to Value's own equality.
    if (stored.isNumeric() && memory.isNumeric()) {
        return stored.decimal() == memory.decimal();
    }
    return stored == memory;
}

}  // namespace

bool LockRec(Session& session, Table& table) {
    if (table.eof()) {
        return false;
    }
    if (table.lock(session.lockRetry)) {
        return true;
    }
    session.ui().message(
        "Record is locked by another user. \r\rTrying to lock table: " + table.alias() +
        "\r       Record Number: " + platform::padLeft(std::to_string(table.recno()), 10));
    return false;
}

bool Locked(Session& session, Table& table, int attempts) {
    // Made before the count changes, so both returns and an exception from lock() put the setting
    // back. The result of lock() is worked out before this destructor runs.
    RetryReset reset(session);
    session.lockRetry.attempts = attempts;
    if (table.eof()) {
        return false;
    }
    return table.lock(session.lockRetry);
}

bool LockCust(Session& session, int64_t custnum) {
    std::string shown = platform::padLeft(std::to_string(custnum), 10);
    Table* cust = session.area("cust");
    if (cust == nullptr) {
        session.ui().message("Unable to lock the customer: the table cust is not open.");
        return false;
    }
    session.select(cust->alias());
    // An order that cannot be set and a customer that is not found end alike, before lockRetry is
    // touched. After a hit, `cust` stays selected and on the customer's row, even if the lock is
    // then refused.
    if (!cust->setOrder("custnum") || !cust->seek(Value(custnum), platform::SeekMode::Exact)) {
        session.ui().message(" Error!  Customer record not found for customer #: " + shown);
        return false;
    }
    return Locked(session, *cust, 5);
}

void QX_Unlock_All(Session& session) {
    session.locks().releaseAll();
}

bool DirtyData(Session& session, std::string_view alias, const platform::Record& memory,
               std::string_view skip1, std::string_view skip2, std::string_view skip3,
               std::string_view skip4, std::string_view skip5) {
    Table* table = session.area(alias);
    if (table == nullptr) {
        return false;
    }
    std::vector<std::string> skips;
    for (std::string_view skip : {skip1, skip2, skip3, skip4, skip5}) {
        // Empty skip names must be dropped, since every field name starts with an empty text and
        // all fields would be left out. A skip name "addr" passes over both ADDR1 and ADDR2.
        if (std::string s = platform::upper(platform::alltrim(skip)); !s.empty()) {
            skips.push_back(std::move(s));
        }
    }
    const auto& fields = table->schema().fields();
    for (size_t i = 0; i < fields.size(); ++i) {
        std::string name = platform::upper(fields[i].name);
        bool skipped = false;
        for (const std::string& skip : skips) {
            skipped = skipped || name.starts_with(skip);
        }
        if (skipped) {
            continue;
        }
        // Matched by name because the memory copy may hold its fields at other positions than the
        // table.
        int j = memory.schema().fieldIndex(fields[i].name);
        // A memory copy without the field cannot show that the field is unchanged.
        if (j < 0 || !sameValue(table->record().at(static_cast<int>(i)), memory.at(j))) {
            return true;
        }
    }
    return false;
}

bool DoTableUpdate(Session& session, std::string_view alias, const platform::Record& buffered) {
    Table* table = session.area(alias);
    if (table == nullptr) {
        session.ui().message("Unable to save the changes: the table " + platform::alltrim(alias) +
                             " is not open.");
        return false;
    }
    if (session.startup.versioncode == 53) {
        session.ui().message("Warning: DoTableUpdate was called for " + table->alias() + ".");
    }
    for (int attempt = 1; attempt <= kDoTableUpdateAttempts; ++attempt) {
        try {
            // Declared inside the try, so a StoreError on beginning is retried too, and the
            // transaction has ended before the handler below starts to wait.
            platform::Transaction tx(table->database().connection());
            if (buffered.recno() > 0) {
                // This break leaves the loop without a commit and lands on the failure message, as
                // a retry could not bring the row back.
                if (!table->go(buffered.recno())) {
                    break;  // the row is gone: nothing left to overwrite
                }
                table->gather(buffered);
            } else {
                table->append(buffered);
            }
            tx.commit();
            return true;
        } catch (const platform::StoreError&) {
            // The wait grows with the attempt: 20, 40, 60, 80 and 100 ms, so five failures add 300
            // ms in all. Exceptions of other types are not retried and reach the caller.
            std::this_thread::sleep_for(std::chrono::milliseconds(20 * attempt));
        }
    }
    session.ui().message("Unable to save the changes to " + table->alias() + ".");
    return false;
}

}  // namespace quorvane::core
