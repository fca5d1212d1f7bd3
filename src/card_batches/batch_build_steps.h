#pragma once

// The parts of building a card batch that the standard build and client 62's build share:
// the run's settings, the tables, the checks that skip an order, the row ids, the account
// funds, and the rows written per chunk of orders in one transaction each.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/session.h"
#include "platform/store/decimal.h"
#include "platform/store/record.h"
#include "platform/ui/deferred_ui.h"
#include "platform/store/table.h"
#include "platform/store/transaction.h"

namespace quorvane::card_batches::build {

/// Orders written per transaction.
inline constexpr size_t kOrdersPerChunk = 200;

/// What a build reads of the batch screen, the installation and the data set.
struct BuildSettings {
    int64_t batchno = 0;
    std::string flag;  // "processed" or "settled"
    bool settles = false;
    bool forced = false;
    bool forcedups = false;
    std::string processor;
    std::string cardTypes;
    bool fullAddress = false;  // `datacfg.cc_addrful`
    bool applyPoa = false;     // `datacfg.apply_poa`
    std::string clerk;         // `datacfg.icvclerk`, trimmed
    int client = 0;
    std::string user;
};

/// A selected order of `srchtemp`: its record number there and its order number.
struct SelectedOrder {
    int64_t recno = 0;
    int64_t ordernum = 0;
};

/// A text field's value without its surrounding blanks.
[[nodiscard]] std::string trimmed(const platform::Value& value);
/// `n` right-aligned in ten places, as str(n, 10) writes it.
[[nodiscard]] std::string str10(int64_t n);
/// The order history `memo` with `line` appended after a line break (none when empty).
[[nodiscard]] std::string historyWith(const platform::Value& memo, std::string_view line);

/// One build of one batch: the session's tables open on their tags, the rows of the current
/// chunk, and the row ids of the chunk's block.
class BatchBuild {
public:
    explicit BatchBuild(core::Session& session);
    ~BatchBuild();
    BatchBuild(const BatchBuild&) = delete;
    BatchBuild& operator=(const BatchBuild&) = delete;

    core::Session& session() { return m_session; }
    const BuildSettings& settings() const { return m_settings; }
    platform::Table& orders() { return *m_orders; }
    platform::Table& payments() { return *m_payments; }
    platform::Table& cust() { return *m_cust; }
    platform::Table& ccbatch() { return *m_ccbatch; }
    /// False (with a message) when a table of the build could not be opened.
    [[nodiscard]] bool ready() const { return m_ready; }

    /// True, after a message, when a row of the batch went to the processor: the batch is
    /// then never built again (its sent rows are resolved by their answers, a release or a
    /// cancel).
    [[nodiscard]] bool refusedForSentRows();
    /// Deletes the batch's rows, all unsent by now, except the rows of orders paid from the
    /// customer's account in an earlier build (processed, never sent): those orders keep
    /// their payment and their row, and the next build passes over them silently.
    void deleteUnsentRows();
    /// The rows of `srchtemp` with `selected` "Yes" whose column `column` is false, in the
    /// table's order; empty when there is no selection.
    [[nodiscard]] std::vector<SelectedOrder> selectedOrders(std::string_view column);
    /// The selected orders of `srchtemp` (`selected` "Yes") that have a row of `table` (joined
    /// on `ordernum` under `alias`) meeting `condition`, where {field} names a column of
    /// `table` and ? the bound `params`; nullopt when `srchtemp` is not on the data set's
    /// connection (the caller then asks order by order).
    [[nodiscard]] std::optional<std::set<int64_t>> selectedWith(
        std::string_view table, std::string_view alias, std::string_view condition,
        const std::vector<platform::Value>& params);
    /// The stored view of `orders`, for SQL text.
    [[nodiscard]] std::string ordersSource() const;
    /// The record count of `srchtemp`.
    [[nodiscard]] int64_t selectionCount();

    /// The checks of an order before its rows: the order found, not yet true in the batch's
    /// flag, its customer found and locked (the lock is kept). Shows the message of a
    /// failed check; false then. `orders` and `cust` stand on the order and its customer.
    [[nodiscard]] bool findOrderAndCustomer(int64_t ordernum);
    /// `payments` on the order's payment; false when it has none or it is missing.
    [[nodiscard]] bool findPayment();

    /// A new row of the current order: every field `ccbatch` shares with `orders` copied,
    /// the batch number, settle switch, payment number, date and user set.
    [[nodiscard]] platform::Record newRow();
    /// The next row id from the chunk's block of `recnos` numbers (taken when the block is
    /// used up); -1 after "ERROR: Unable to get a unique ccbatchid for this order.".
    [[nodiscard]] int64_t nextRowId();
    /// The card columns of `row` (`cardnum` and its safe forms) from a payment card field
    /// (`payccnum`, `ccnum_2`); with `forceDuplicate` the number sent gets an "F" in front.
    void setRowCard(platform::Record& row, std::string_view paymentField, bool forceDuplicate);
    /// The clerk, address and ZIP code of a card row (address: the whole first line when
    /// `fullAddress`, else its house number).
    void setCardRowAddress(platform::Record& row, bool fullAddress, std::string_view clerk);
    /// `instate`: the ship-to customer (the order's when none) is in "CA".
    [[nodiscard]] bool shipToInCalifornia();
    /// The order has lines flagged back-ordered.
    [[nodiscard]] bool hasBackOrderedLines(int64_t ordernum);

    /// The card-data checks of a card row: blank number (C), no or past expiry (E, unless
    /// `checkExpiry` is false), zero amount (Z); each failure overwrites the one before.
    void checkCardData(platform::Record& row, bool checkExpiry);
    /// Pays a non-card order from the customer's account (`datacfg.apply_poa`): the row
    /// processed and settled on method "T", or failed "Unresolved payment information"; a
    /// customer short of the total sets the order pending with the history `shortText` and
    /// the date-time stamp.
    void applyAccountFunds(platform::Record& row, std::string_view shortText);
    /// The second part paid on account exceeds the balance in a settling batch: the order on
    /// pending hold "Settl POA error" with the history `historyText` + stamp, and `row`
    /// (when given) failed with letter P. True when the hold was placed.
    bool holdShortSecondPart(platform::Record* row, std::string_view historyText);
    /// Fails a row with a letter and text (overwriting an earlier failure).
    static void fail(platform::Record& row, char letter, std::string_view text);
    /// Fails a row that is to be sent but whose amount does not fit `codr_total`.
    static void failTooLarge(platform::Record& row);

    /// Changes of the current payment written with the chunk (the payments of many orders
    /// in few statements); a later change of the same field wins.
    void stagePaymentChanges(const std::vector<std::pair<std::string, platform::Value>>& changes);
    /// Writes the staged payment changes now (before another write of those payments).
    void writePaymentChanges();

    /// Keeps a finished row for the chunk's write.
    void keep(platform::Record row) { m_rows.push_back(std::move(row)); }
    /// Rows of the current order written by a client program (hook 7) are read back here.
    [[nodiscard]] std::optional<platform::Record> lastRowOf(int64_t ordernum);
    /// Writes a row a client program wrote again, with the build's later checks applied.
    void rewrite(const platform::Record& row);

    /// Begins the chunk's transaction.
    void beginChunk();
    /// Writes the chunk's rows and commits the chunk (crash point "build.chunk" after it).
    void commitChunk();

private:
    void openTables();

    core::Session& m_session;
    BuildSettings m_settings;
    bool m_ready = false;
    platform::Table* m_orders = nullptr;
    platform::Table* m_payments = nullptr;
    platform::Table* m_cust = nullptr;
    platform::Table* m_ccbatch = nullptr;
    std::unique_ptr<platform::Table> m_shipTo;  // customers apart, for ship-to look-ups
    std::set<int64_t> m_keptOrders;
    std::vector<platform::Record> m_rows;
    std::map<int64_t, std::vector<std::pair<std::string, platform::Value>>> m_paymentChanges;
    std::set<int64_t> m_backOrdered;  // selected orders with back-ordered lines
    bool m_backOrderedKnown = false;
    // The chunk's messages wait for its commit (declared first: it ends after the
    // transaction, so a rolled-back chunk's messages still show, once nothing is locked).
    std::unique_ptr<platform::DeferredMessages> m_deferred;
    std::unique_ptr<platform::Transaction> m_chunk;
    int64_t m_nextId = 0;
    int64_t m_idsLeft = 0;
    int64_t m_ordersLeft = 0;  // orders of the build still to come, for the next id block

    friend void setOrdersLeft(BatchBuild& build, int64_t left);
};

/// The copy of the current (shared) payment for the current order, with its share of the
/// second amount, `collected` 0 and `refunddue` false; the order takes its number. 0, or -1
/// after "ERROR: Unable to get a unique paynum for payments".
[[nodiscard]] int copySharedPayment(BatchBuild& build, const platform::Decimal& share);
/// The split of every shared payment of the selected unprocessed orders (UnlinkOdrs), one
/// transaction per payment (crash point "build.unlink" after each); 0 or -1. `wexmoorText`:
/// client 62's wording of the message for a payment no order carries.
[[nodiscard]] int unlinkOrders(BatchBuild& build, bool wexmoorText);

/// Tells the build how many orders are still to come (the size of the next id block).
void setOrdersLeft(BatchBuild& build, int64_t left);

/// The chunk loop over the selected orders: `each` builds one order (its index from 1 and
/// its selection row); a chunk's rows land with its commit.
template <class Each>
void forEachSelectedOrder(BatchBuild& build, const std::vector<SelectedOrder>& selected,
                          Each each) {
    for (size_t first = 0; first < selected.size(); first += kOrdersPerChunk) {
        const size_t last = std::min(selected.size(), first + kOrdersPerChunk);
        build.beginChunk();
        for (size_t i = first; i < last; ++i) {
            setOrdersLeft(build, static_cast<int64_t>(selected.size() - i));
            if (!each(selected[i])) {
                build.commitChunk();
                return;
            }
        }
        build.commitChunk();
    }
}

/// `Adding <recno> of <count>`, the passing note of each order.
void showAdding(BatchBuild& build, const SelectedOrder& order, int64_t count);

}  // namespace quorvane::card_batches::build
