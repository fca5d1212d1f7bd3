#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/session.h"
#include "platform/store/date.h"
#include "platform/store/decimal.h"
#include "platform/store/record.h"
#include "platform/store/schema.h"

namespace quorvane::customers {

/// The four counts of the merge screen (l_Count_Orders): live and every archived year.
struct CustomerCounts {
    int64_t orders = 0, orderShipTo = 0, clubs = 0, clubShipTo = 0;
};
/// Orders not cancelled (bill-to, ship-to) of the live `orders` and of every archived year,
/// and the customer's `orvlcust` memberships of every status (member, ship-to). Deleted rows
/// are never counted. Shows the two counting progress notices.
[[nodiscard]] CustomerCounts l_Count_Orders(core::Session& session, int64_t custnum);

enum class MergeOutcome { Merged, Missing, Locked, Failed };

struct MergeRequest {
    int64_t kept = 0;        // K
    int64_t away = 0;        // D
    int64_t first = 0;       // locked first; wins an equal lastodate (left / prime)
    bool markQueue = false;  // the merge screen's: queue rows naming D processed, same transaction
    /// Test hook: called inside the transaction after each table (live or archived) has been
    /// rewritten, with its stored name and how many tables are done. It may throw, or end the
    /// process, to show that nothing lands half done.
    std::function<void(const std::string& table, int done)> afterTable;
};

/// The merge of D into K in one transaction over every table the registry gives (and every
/// archive year), after locking both customers and every row to rewrite. Messages shown.
/// Missing: a customer is gone (or the numbers are 0 or equal); Locked: a lock was refused
/// (its message names the table and row); Failed: the write failed and was rolled back.
/// Nothing is changed and no lock taken for the merge stays held unless Merged.
[[nodiscard]] MergeOutcome mergeCustomers(core::Session& session, const MergeRequest& request);

/// l_Automerge: the batch check's merge without a screen; the prime customer is kept.
[[nodiscard]] bool l_Automerge(core::Session& session, int64_t kept, int64_t away);

/// The customer-number fields a merge rewrites wherever a data-set table holds them.
[[nodiscard]] const std::vector<std::string>& customerNumberFields();

/// A data-set table with a customer-number field that the merge leaves alone, and why.
struct MergeExclusion {
    std::string_view table;
    std::string_view reason;
};
[[nodiscard]] const std::vector<MergeExclusion>& mergeExclusions();

/// The declared data-set tables the merge rewrites: each with a customer-number field that
/// is not excluded, whichever client it belongs to.
[[nodiscard]] std::vector<std::string> mergedTables(const platform::SchemaRegistry& registry);

/// One table the merge rewrites: its stored name and the customer-number fields it holds.
struct MergeTarget {
    std::string table;     // the registry's name
    int year = 0;          // 0 for the live table, else the archived year
    std::string physical;  // "orders", "y2019__orders"
    std::vector<std::string> fields;
};
/// Every table the merge rewrites in the current data set: each declared data-set table
/// with a customer-number field (exclusions left out) that the data set holds, then the same
/// for every archived year, newest first.
[[nodiscard]] std::vector<MergeTarget> mergeTargets(core::Session& session);

/// The values of one customer that the kept row's values come from.
struct MergeSide {
    int64_t custnum = 0;
    platform::Date lastodate;
    std::string last_ad;
    platform::Decimal gross, archgross, balance;
    int64_t ord_freq = 0, archodrfrq = 0;
    std::string custadvert;
    std::string custtype;
};
/// The side of a `cust` row.
[[nodiscard]] MergeSide mergeSideOf(const platform::Record& cust);

/// The values written to the kept customer's row.
struct KeptValues {
    platform::Decimal gross, archgross, balance, avgtotal;
    int64_t ord_freq = 0, archodrfrq = 0;
    platform::Date lastodate;
    std::string last_ad;
    std::string custtype;
    std::string custadvert;
    platform::Date revdate;
};
/// The kept values of a merge of `away` into `kept`; `keptFirst` when the kept customer is
/// the left-hand (prime) one, which wins an equal `lastodate`. The type is "O" when either
/// was "O" or the sums show an order (gross or count), else the kept customer's own type.
[[nodiscard]] KeptValues keptValuesOf(const MergeSide& kept, const MergeSide& away, bool keptFirst,
                                      int clientCode, const platform::Date& today);

}  // namespace quorvane::customers
