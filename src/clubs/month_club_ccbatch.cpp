/*
 * Rebuilds the card rows of one club run and batch from its orders and their payments. `updoccbt`
 * puts the whole rebuild into one transaction: `buildClubCardRows` removes the replaceable rows of
 * an earlier build, pairs each open order with its payment, and reserves one block of ids, after
 * which `Add2CCBatch` fills a row per pair. Problems with single orders are collected on the way
 * and shown only after the commit, so no message waits for an answer while the transaction is
 * open.
 */
#include "clubs/month_club_ccbatch.h"

#include <fmt/format.h>

#include <set>
#include <string>
#include <vector>

#include "clubs/month_club_support.h"
#include "core/next_numbers.h"
#include "core/session.h"
#include "order_entry/stored_lookups.h"
#include "platform/store/record.h"
#include "platform/store/table.h"
#include "platform/store/table_filter.h"
#include "platform/store/transaction.h"
#include "platform/store/value.h"
#include "platform/ui/ui.h"

namespace quorvane::clubs {

using platform::Decimal;
using platform::Record;
using platform::SeekMode;
using platform::Table;
using platform::Value;

namespace {

/// The card expiry mm/yy as YYMM: characters 4-5, then 1-2.
std::string yearMonth(const std::string& expiry) {
    // "07/27" becomes "2707". The length is tested because `substr` throws when it starts beyond
    // the end; an expiry of fewer than four characters gets no year.
    const std::string year = expiry.size() >= 4 ? expiry.substr(3, 2) : std::string();
    return year + expiry.substr(0, std::min<size_t>(2, expiry.size()));
}

// The ship-to customer decides, or the order's own customer when there is none. If that row is not
// found the state is empty, and the order counts as out of state.
std::string shipToState(core::Session& s, const Record& order) {
    const int64_t shipto = platform::integerOf(order.get("shiptocust"));
    const int64_t custnum = shipto > 0 ? shipto : platform::integerOf(order.get("custnum"));
    const auto rows =
        order_entry::storedRows(s, "cust", {{"custnum", Value(custnum)}}, {"state"}, 1);
    return rows.empty() ? std::string() : platform::upper(trimmed(rows[0][0]));
}

}  // namespace

// Only a row that has not been sent and has no `ccbatchnum` may be replaced by a rebuild;
// `buildClubCardRows` leaves all others alone.
bool isClubBuiltRow(const Record& row) {
    return !platform::logicalOf(row.get("senttoicv")) &&
           platform::integerOf(row.get("ccbatchnum")) == 0;
}

// Fills a record in memory and leaves the append to the caller.
Record Add2CCBatch(core::Session& session, const Record& order, const Record& payment,
                   int64_t batch, int64_t ccbatchid) {
    Table& ccbatch = requiredTable(session, "ccbatch", "");
    Record row(ccbatch.schema());
    // Copied first, so that the values set below win over order fields of the same name.
    platform::copyShared(order, row);
    // The two lists are matched by position, so both calls must give their columns in the same
    // order. A column missing on either side is passed over.
    const std::vector<std::string> from = cardColumns("payccnum");
    const std::vector<std::string> to = cardColumns("cardnum");
    for (size_t n = 0; n < from.size(); ++n) {
        if (payment.has(from[n]) && row.has(to[n])) {
            row.set(to[n], payment.get(from[n]));
        }
    }
    const int64_t paynum = platform::integerOf(payment.get("paynum"));
    const std::string mop = platform::upper(trimmed(payment.get("paymop")));
    row.set("ccbatchid", Value(ccbatchid));
    row.set("paynum", Value(paynum));
    row.set("mop", Value(mop));
    row.set("exp", Value(yearMonth(trimmed(payment.get("payccexp")))));
    row.set("cardtype", payment.get("paycctype"));
    row.set("batchdate", Value(session.clock().today()));
    row.set("shiptocust", Value(platform::integerOf(order.get("shiptocust"))));
    row.set("sales_id", Value(platform::alltrim(session.login.lastid)));
    row.set("firstfield", Value(std::string("C6")));
    row.set("paynumch", Value(std::to_string(paynum)));
    // Kept as text, right-aligned in 8: a total of 45.5 is stored as "   45.50".
    row.set("codr_total",
            Value(fmt::format("{:>8}", platform::decimalOf(order.get("odr_total")).toString(2))));
    // A later rebuild finds the row again by this number together with `ocordernum`.
    row.set("ocbatchnum", Value(batch));
    // Any other payment method, a blank one included, still gets a row, but one marked as failed
    // from the start.
    if (mop != "R") {
        row.set("failed", Value(true));
        row.set("failreas", Value(std::string("NON CREDIT CARD")));
        row.set("failedtype", Value(std::string("N")));
    }
    row.set("instate", Value(shipToState(session, order) == "CA"));
    const auto customer =
        order_entry::storedRows(session, "cust", {{"custnum", order.get("custnum")}},
                                {"firstname", "lastname", "phone"}, 1);
    // When the customer is not found, these fields keep what the order's copy gave them.
    if (!customer.empty()) {
        row.set("firstname", customer[0][0]);
        row.set("lastname", customer[0][1]);
        row.set("phone", customer[0][2]);
    }
    return row;
}

// Deletes and appends without a transaction of its own, so the caller has to supply one. Problems
// go into `notices` and do not stop the other orders.
void buildClubCardRows(core::Session& session, int64_t ocordernum, int64_t batch,
                       std::vector<std::string>& notices) {
    Table& ccbatch = requiredTable(session, "ccbatch", "");
    Table& orders = requiredTable(session, "orders", "");
    // The rows of orders accepted since they were built stay: a second run would otherwise
    // leave the batch's accepted orders without a row, and the ship files without them.
    std::set<int64_t> accepted;
    for (const Record& order :
         orders.readAll({{"ocordernum", platform::Comparison::Equal, Value(ocordernum)},
                         {"ocbatchnum", platform::Comparison::Equal, Value(batch)}})) {
        if (platform::logicalOf(order.get("processed")) &&
            platform::upper(trimmed(order.get("odr_status"))) != "D") {
            accepted.insert(platform::integerOf(order.get("ordernum")));
        }
    }
    for (const Record& row :
         ccbatch.readAll({{"ocordernum", platform::Comparison::Equal, Value(ocordernum)},
                          {"ocbatchnum", platform::Comparison::Equal, Value(batch)}})) {
        // `go` puts the table on the row, since `deleteRecord` acts on the current one. A
        // processed order with status "D" is not among the accepted ones, so its row is removed
        // here and not built again below.
        if (isClubBuiltRow(row) && accepted.count(platform::integerOf(row.get("ordernum"))) == 0 &&
            ccbatch.go(row.recno())) {
            ccbatch.deleteRecord();
        }
    }
    Table& payments = requiredTable(session, "payments", "paynum");
    std::vector<std::pair<Record, Record>> rows;
    for (const Record& order :
         orders.readAll({{"ocordernum", platform::Comparison::Equal, Value(ocordernum)},
                         {"ocbatchnum", platform::Comparison::Equal, Value(batch)}})) {
        if (platform::logicalOf(order.get("processed")) ||
            platform::upper(trimmed(order.get("odr_status"))) == "D") {
            continue;
        }
        const int64_t paynum = platform::integerOf(order.get("paynum"));
        // An order without its payment gets a notice and no new row.
        if (!payments.seek(Value(paynum), SeekMode::Exact)) {
            notices.push_back(" ERROR 767 - No payment record was found. ORDER #: " +
                              numbered10(platform::integerOf(order.get("ordernum"))));
            continue;
        }
        // The payment is stored as a copy, because the next seek moves the table to another
        // record.
        rows.emplace_back(order, payments.record());
    }
    // Returns before any ids are drawn; the deletions above still stand and are committed by the
    // caller.
    if (rows.empty()) {
        return;
    }
    // One call reserves ids for all rows, which is why the pairs are collected first. If the block
    // starts at 501, three rows get 501, 502 and 503; a start that is not above 0 gives every row
    // the id 0.
    const int64_t first =
        core::GetRecNoBlock(session, "ccbatch", "ccbatchid", static_cast<int64_t>(rows.size()));
    int64_t next = first > 0 ? first : 0;
    for (const auto& [order, payment] : rows) {
        (void)ccbatch.append(Add2CCBatch(session, order, payment, batch, first > 0 ? next++ : 0));
    }
}

int updoccbt(core::Session& session, int64_t ocordernum, int64_t batch) {
    std::vector<std::string> notices;
    {
        // The block ends the wait notice before the first message is shown.
        platform::WaitNotice wait(session.ui(), std::string(kBuildingCardRowsText));
        Table& ccbatch = requiredTable(session, "ccbatch", "");
        platform::Transaction tx(ccbatch.database().connection());
        buildClubCardRows(session, ocordernum, batch, notices);
        // Old rows go and new ones arrive in the same commit, so the batch is not stored half
        // rebuilt.
        tx.commit();
    }
    for (const std::string& text : notices) {
        session.ui().message(text);
    }
    session.ui().message(std::string(kCardRowsUpdatedText));
    return 0;
}

}  // namespace quorvane::clubs
