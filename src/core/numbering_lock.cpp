/*
 * Runs a caller's numbering work inside a serialised write transaction and repeats the whole
 * attempt while the store reports the table busy. Each attempt takes the lock, reads the highest
 * number, hands it to the work and commits, so a retry never reuses a number read earlier.
 */
#include "core/numbering_lock.h"

#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>

#include "platform/store/database.h"
#include "platform/store/store_error.h"
#include "platform/store/transaction.h"

namespace quorvane::core {
namespace {

/// The lock is held only for the few statements of one save, so this is a couple of
/// seconds at most.
constexpr int kNumberingAttempts = 100;
constexpr std::chrono::milliseconds kNumberingPause{20};

// Only these two codes lead to another attempt; any other store error goes straight to the caller.
bool isBusy(const platform::StoreError& e) {
    return e.code() == platform::StoreErrorCode::InUse ||
           e.code() == platform::StoreErrorCode::RecordLocked;
}

}  // namespace

// The work can run more than once, since a busy error from its own statements or from the commit
// also restarts the loop; effects outside the transaction must bear repeating.
bool underNumberingLock(Session& session, platform::Table& table, std::string_view numberField,
                        CountDeleted countDeleted, std::string_view busyMessage,
                        const std::function<void(int64_t highest)>& work) {
    platform::Database& db = table.database();
    platform::Connection& connection = db.connection();
    const std::string all = db.qualified(table.physicalName() + "__all");
    const platform::FieldDef* field = table.schema().field(numberField);
    if (field == nullptr) {
        throw std::logic_error("the table " + table.schema().name() + " has no field " +
                               std::string(numberField));
    }
    const std::string column = field->column();
    const std::string from =
        countDeleted == CountDeleted::Yes ? all : db.qualified(table.physicalName());
    const std::string highestSql = "SELECT COALESCE(MAX(" + column + "), 0) FROM " + from;
    for (int attempt = 1;; ++attempt) {
        try {
            platform::SerialWrite tx(table);
            // Read only once the lock is held: otherwise two workstations could both see 41 and
            // both assign 42.
            const int64_t highest = connection.queryInt(highestSql).value_or(0);
            work(highest);
            tx.commit();
            return true;
        } catch (const platform::StoreError& e) {
            if (!isBusy(e)) {
                throw;
            }
            if (attempt >= kNumberingAttempts) {
                session.ui().message(std::string(busyMessage));
                return false;
            }
            // Leaving the try block has already destroyed the transaction, so the pause does not
            // hold it open. 100 attempts give at most 99 pauses, about 1.98 seconds besides the
            // requests themselves.
            std::this_thread::sleep_for(kNumberingPause);
        }
    }
}

}  // namespace quorvane::core
