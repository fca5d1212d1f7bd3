/*
 * Carries the refunds of one card batch into the catalog counters. The path runs from a batch row
 * to its order by ordernum, on to the lines of that order, and from each line to the catgskus row
 * of its catalog and root item. Batch rows are collected along the way and marked together at the
 * end, inside the transaction that holds the counter changes.
 */
#include "card_batches/return_counts.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "card_processors/batch_contract.h"
#include "core/session.h"
#include "core/table_open.h"
#include "marketing/catalogs.h"
#include "platform/store/decimal.h"
#include "platform/store/row_select.h"
#include "platform/store/table.h"
#include "platform/store/transaction.h"
#include "printing/order_procedures.h"

namespace quorvane::card_batches {

using platform::Decimal;
using platform::SeekMode;
using platform::Table;
using platform::Value;

int Updcnts(core::Session& session) {
    const int64_t batchno = card_processors::batchRun(session).batchno;
    // Tables of their own, so the caller's tables keep their order, row and selection.
    std::unique_ptr<Table> ccbatch = core::openDataSetApart(session, "ccbatch", "_counts");
    std::unique_ptr<Table> orders =
        core::openDataSetApart(session, "orders", "_counts", "ordernum");
    std::unique_ptr<Table> items = core::openDataSetApart(session, "items", "_counts", "ordernum");
    std::unique_ptr<Table> catgskus =
        core::openDataSetApart(session, "catgskus", "_counts", "catnumitem");
    if (ccbatch == nullptr || orders == nullptr || items == nullptr || catgskus == nullptr) {
        return 0;
    }
    // In the result, row[0] is the record number and row[1] the ordernum. The list is complete
    // before anything is written, so marking rows cannot disturb the loop.
    const std::vector<std::vector<Value>> rows = platform::selectNumberedRows(
        ccbatch->database(), ccbatch->schema(), ccbatch->physicalName(),
        {{"ccbatchnum", Value(batchno)}, {"processed", Value(true)}, {"retcounted", Value(false)}},
        {"ordernum"});
    if (rows.empty()) {
        return 0;
    }

    platform::Transaction transaction(ccbatch->database().connection());
    std::vector<int64_t> counted;
    for (const std::vector<Value>& row : rows) {
        // Noted before the checks below, so a row whose order is missing or is no refund is marked
        // too and not looked at again.
        counted.push_back(platform::integerOf(row[0]));
        const Value ordernum = row[1];
        if (!orders->seek(ordernum, SeekMode::Exact) ||
            platform::alltrim(platform::textOf(orders->get("odr_type"))) != "R") {
            continue;
        }
        const int64_t catnum = platform::integerOf(orders->get("catnum"));
        // The seek lands on the first line of the order and the index keeps its lines together, so
        // the walk ends at the first other ordernum.
        for (bool found = items->seek(ordernum, SeekMode::Exact);
             found && !items->eof() && items->get("ordernum") == ordernum; items->skip()) {
            const std::string root =
                printing::Find_SC_Item_to_Update(session, platform::textOf(items->get("item")));
            // A line without a matching catalog row is passed over; continue still runs
            // items->skip().
            if (!catgskus->seek(Value(marketing::catalogItemKey(catnum, root)), SeekMode::Exact) ||
                platform::alltrim(platform::textOf(catgskus->get("item"))) != root) {
                continue;
            }
            // Absolute values make a quantity of -2 raise q_returns by 2.
            marketing::addToCatalogCounters(
                *catgskus, catgskus->recno(),
                {{"q_returns", platform::decimalOf(items->get("quanto")).abs()},
                 {"s_returns", platform::decimalOf(items->get("it_total")).abs()}});
        }
    }
    ccbatch->replaceRows(counted, {{"retcounted", Value(true)}});
    transaction.commit();
    return 0;
}

}  // namespace quorvane::card_batches
