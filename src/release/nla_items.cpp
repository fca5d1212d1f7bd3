/*
 * Flags a SKU as NLA and gives the chosen open order lines that status under a new batch number.
 * The screen checks the item, sets the flag on the stock record, fills `srchtemp` with the
 * matching lines and lets the pick list narrow them. It then stores a batch record and hands its
 * number to the flagging run, which works line by line, each in its own transaction. Orders that
 * were in use or already settled come back in the run's result and are listed to the user at the
 * end.
 */
#include "release/nla_items.h"

#include <algorithm>
#include <utility>

#include "core/next_numbers.h"
#include "core/work_selections.h"
#include "inventory/sku_lookup.h"
#include "inventory/sku_work_tables.h"
#include "order_entry/order_state.h"
#include "platform/store/record.h"
#include "platform/store/schema.h"
#include "platform/store/store.h"
#include "platform/store/store_error.h"
#include "platform/store/table.h"
#include "platform/store/transaction.h"
#include "platform/store/value.h"
#include "release/batch_order.h"
#include "release/misc_batches.h"
#include "release/pending_orders.h"

namespace quorvane::release {

using platform::Decimal;
using platform::Record;
using platform::Table;
using platform::Value;

namespace {

std::string trimmed(const Value& value) {
    return platform::rtrim(platform::textOf(value));
}

/// An order whose lines may still be flagged: nothing printed or shipped, not a refund, not
/// cancelled.
bool stillOpen(const Record& order) {
    // The same six order tests stand in the SQL of selectNlaLines. They are repeated because an
    // order can change while the pick list is open; a change to one set belongs in the other too.
    return order.get("packslpdt").isEmpty() && order.get("psprtdate").isEmpty() &&
           trimmed(order.get("odr_type")) != "R" && trimmed(order.get("odr_status")) != "D" &&
           order.get("fxshipdate").isEmpty() && trimmed(order.get("shiptrack")).empty();
}

/// One chosen row of the pick list.
struct ChosenRow {
    int64_t ordernum = 0;
    int64_t itemnum = 0;
    int64_t custnum = 0;
};

/// Recomputes the order on the current row of `orders` from its stored lines, and writes the
/// header and every line's total back.
void recomputeOrder(core::Session& session, Table& orders, Table& items, Table& cust) {
    // Works on the current rows, so `orders` must already stand on the order to be recomputed.
    const int64_t ordernum = platform::integerOf(orders.get("ordernum"));
    order_entry::OrderState order(session);
    loadBatchOrder(session, order, orders.record(), ordernum, items, cust);
    totalBatchOrder(session, order, false);

    // The empty tax country only makes the figures domestic; the order keeps its own.
    Record header = orders.record();
    // The totals go into a copy of the stored header, so fields that writeBatchTotals does not set
    // keep their values when the record is written back.
    writeBatchTotals(order, header);
    orders.gather(header);
    storeLineTotals(session, items);
}

}  // namespace

int64_t selectNlaLines(core::Session& session, std::string_view item) {
    const Table& orders = core::storedTable(session, "orders");
    const Table& items = core::storedTable(session, "items");
    const auto o = [&orders](std::string_view field) { return core::columnOf(orders, "o", field); };
    const auto i = [&items](std::string_view field) { return core::columnOf(items, "i", field); };
    // The eight values follow the order of the placeholders. "N" is the status that flagNlaLines
    // writes, so a line flagged by an earlier batch is not offered again. An unset date is matched
    // as an empty value, with a date and time for `packslpdt` and plain dates for the other two.
    return selectBatchLines(
        session,
        i("item") + " = ? AND " + i("it_status") + " <> ? AND " + o("packslpdt") + " = ? AND " +
            o("psprtdate") + " = ? AND " + o("odr_type") + " <> ? AND " + o("odr_status") +
            " <> ? AND " + o("fxshipdate") + " = ? AND " + o("shiptrack") + " = ?",
        {Value(std::string(item)), Value("N"), Value(platform::DateTime()), Value(platform::Date()),
         Value("R"), Value("D"), Value(platform::Date()), Value("")});
}

NlaRun flagNlaLines(core::Session& session, int64_t batchno) {
    NlaRun run;
    run.batchno = batchno;
    Table* srchtemp = session.area(kSrchtemp);
    if (srchtemp == nullptr) {
        return run;
    }
    std::vector<ChosenRow> chosen;
    for (srchtemp->goTop(); !srchtemp->eof(); srchtemp->skip()) {
        if (trimmed(srchtemp->get("selected")) == kYes) {
            chosen.push_back({platform::integerOf(srchtemp->get("ordernum")),
                              platform::integerOf(srchtemp->get("itemnum")),
                              platform::integerOf(srchtemp->get("custnum"))});
        }
    }
    // Brings the lines of one order together, by line number within it: (102, 7), (101, 9), (101,
    // 3) are handled as (101, 3), (101, 9), (102, 7).
    std::stable_sort(chosen.begin(), chosen.end(), [](const ChosenRow& a, const ChosenRow& b) {
        return a.ordernum != b.ordernum ? a.ordernum < b.ordernum : a.itemnum < b.itemnum;
    });

    Table& orders = core::storedTable(session, "orders");
    Table& items = core::storedTable(session, "items");
    Table& cust = core::storedTable(session, "cust");
    const platform::KeptPlace keptOrders(orders);
    const platform::KeptPlace keptItems(items);
    const platform::KeptPlace keptCust(cust);
    for (const ChosenRow& row : chosen) {
        // Declared inside the loop, so a customer's lock lasts for one line and is gone before the
        // next line asks for its own. If it cannot be had, the order is noted once and the run
        // goes on.
        platform::HeldRecordLock customerLock;
        if (!lockBatchCustomer(customerLock, cust, row.custnum)) {
            addOnce(run.inUse, row.ordernum);
            continue;
        }
        // Separates the outcomes of one line. `written` alone is not enough, because the early
        // returns below also end normally: a line counts only when `flagged` is set, and a text in
        // `ending` stops the run.
        std::string ending;
        bool flagged = false;
        const bool written = platform::unlessRecordLocked([&] {
            platform::Transaction transaction(orders.database().connection());
            (void)items.setOrder("itemnum");
            if (!items.seek(Value(row.itemnum), platform::SeekMode::Exact)) {
                ending = std::string(kNlaLineGone);
                return;
            }
            (void)orders.setOrder("ordernum");
            if (!orders.seek(Value(row.ordernum), platform::SeekMode::Exact)) {
                ending = "Unable to locate Order # " + std::to_string(row.ordernum) +
                         " in the ORDERS table.";
                return;
            }
            // Printed, shipped or flagged since the list was made: left as it is.
            if (!stillOpen(orders.record()) || trimmed(items.get("it_status")) == "N") {
                return;
            }
            // Written before the recompute, which reads the stored lines and must find the new
            // status there. `it_batchno` is what EditBatch later selects by.
            items.replace({{"it_status", Value("N")}, {"it_batchno", Value(batchno)}});
            // A settled order has its line flagged but its totals left alone, and is reported to
            // the user instead.
            if (orderSettled(orders.record())) {
                addOnce(run.settled, row.ordernum);
            } else {
                recomputeOrder(session, orders, items, cust);
            }
            // Status and totals are committed together. Any return or exception before this point
            // leaves the transaction uncommitted, and `flagged` is set only afterwards.
            transaction.commit();
            flagged = true;
        });
        // A missing line or order ends the whole run, not just this line. Lines handled before it
        // stay flagged, since each was committed on its own.
        if (!ending.empty()) {
            session.ui().message(ending);
            break;
        }
        if (!written) {
            addOnce(run.inUse, row.ordernum);
        } else if (flagged) {
            ++run.flagged;
        }
    }
    return run;
}

NlaItems::NlaItems(core::Session& session, NlaPickList pickList)
    : m_session(session), m_pickList(std::move(pickList)) {}

void NlaItems::clearFields() {
    m_item.clear();
    m_description.clear();
}

bool NlaItems::leaveItem(std::string_view typed) {
    bool left = true;
    // Typed text is trimmed and put in upper case before the search: " ab-1 " is looked up as
    // "AB-1".
    guarded([this, entry = platform::upper(platform::alltrim(typed)), &left] {
        m_item = entry;
        // An empty field may be left freely; only an item that is not found holds the user there
        // by returning false.
        if (m_item.empty()) {
            m_description.clear();
            return;
        }
        Table& skus = core::storedTable(m_session, "skus");
        const platform::KeptPlace kept(skus);
        (void)skus.setOrder("item");
        if (!skus.seek(Value(m_item), platform::SeekMode::Exact)) {
            m_description.clear();
            m_session.ui().message("SKU:  " + m_item + " was not found.");
            m_itemFocus = true;
            left = false;
            return;
        }
        m_description = trimmed(skus.get("desc"));
    });
    return left;
}

void NlaItems::chooseItem(const std::optional<std::string>& chosen) {
    if (!chosen || platform::alltrim(*chosen).empty()) {
        clearFields();
        return;
    }
    // The choice is stored without upper-casing, which runProcess does before its own search. An
    // item missing from `skus` is kept too, with a notice in place of the description.
    m_item = platform::alltrim(*chosen);
    Table& skus = core::storedTable(m_session, "skus");
    const platform::KeptPlace kept(skus);
    (void)skus.setOrder("item");
    m_description = skus.seek(Value(m_item), platform::SeekMode::Exact)
                        ? trimmed(skus.get("desc"))
                        : std::string(kNlaDescriptionNotFound);
}

void NlaItems::selectItem() {
    guarded([this] {
        const std::string chosen = inventory::skulkup(m_session, {});
        // An empty answer from the lookup counts as no choice, and chooseItem then clears both
        // fields.
        chooseItem(chosen.empty() ? std::nullopt : std::optional<std::string>(chosen));
    });
}

void NlaItems::process() {
    guarded([this] { runProcess(); });
}

void NlaItems::runProcess() {
    platform::Ui& ui = m_session.ui();
    const std::string item = platform::upper(platform::alltrim(m_item));
    if (item.empty()) {
        ui.message(std::string(kNlaNoItem));
        m_itemFocus = true;
        return;
    }
    // The item leads to the stock record in two steps: `skus` gives the SKU code, and that code is
    // searched in `skumast`. The inner blocks end the hold on each table's place before the next
    // step.
    std::string skuCode;
    {
        Table& skus = core::storedTable(m_session, "skus");
        const platform::KeptPlace kept(skus);
        (void)skus.setOrder("item");
        if (!skus.seek(Value(item), platform::SeekMode::Exact)) {
            ui.message(std::string(kNlaNotInSkus));
            return;
        }
        skuCode = trimmed(skus.get("sku"));
    }
    bool stocked = false;
    {
        Table& skumast = core::storedTable(m_session, "skumast");
        const platform::KeptPlace kept(skumast);
        (void)skumast.setOrder("sku");
        // The code is tested first so that a blank one is never searched for.
        stocked = !skuCode.empty() && skumast.seek(Value(skuCode), platform::SeekMode::Exact);
    }
    // The flag goes through the stock record's cursor, so it also reaches item tables kept
    // on a SQL server.
    if (!stocked || !inventory::SetSKUCursorBySKU(m_session, {Value(skuCode)})) {
        ui.message(std::string(kNlaNotInSkumast));
        return;
    }
    Table* sku = m_session.area("SKU");
    if (sku == nullptr) {
        ui.message(std::string(kNlaNotInSkumast));
        return;
    }
    sku->goTop();
    // A SKU flagged earlier may still get a further batch if the user agrees; its stock record is
    // then not written again.
    if (platform::logicalOf(sku->get("nla"))) {
        if (!ui.yesno(std::string(kNlaAlreadyFlagged))) {
            ui.message(std::string(kNlaAborted));
            return;
        }
    } else {
        // This happens before any order line is looked for, so the SKU stays flagged when no
        // orders are found or the user abandons the pick list.
        sku->replace("nla", Value(true));
        (void)inventory::TableUpdateRemoteCursor(m_session, {Value("SKU"), Value(true)});
    }

    if (selectNlaLines(m_session, item) == 0) {
        // The guard that closes the list is declared further down, so this exit has to close it
        // itself.
        m_session.closeArea(kSrchtemp);
        ui.message(std::string(kNlaNoOrders));
        m_itemFocus = true;
        return;
    }
    struct CloseList {
        core::Session& session;
        ~CloseList() { session.closeArea(kSrchtemp); }
    } closeList{m_session};
    // A missing pick list counts as one the user abandoned; in both cases no batch record is
    // written.
    if (!m_pickList || !m_pickList(m_session)) {
        ui.message(std::string(kNlaAborted));
        return;
    }

    Table& srchtemp = *m_session.area(kSrchtemp);
    int64_t numorders = 0;
    // Counts rows, so an order with two chosen lines adds 2. It is taken before the run, and the
    // number actually flagged may be lower.
    for (srchtemp.goTop(); !srchtemp.eof(); srchtemp.skip()) {
        numorders += trimmed(srchtemp.get("selected")) == kYes ? 1 : 0;
    }
    // Requested only once the pick list is confirmed, so an abandoned list asks for no batch
    // number.
    const int64_t batchno = core::GetRecNo(m_session, "miscbtch", "batchno");
    if (batchno == -1) {
        ui.message(std::string(kNlaNoBatchNumber));
        return;
    }
    // The record is added before the lines are flagged, so the number they carry already has its
    // batch. It stays even if the run flags no line.
    Table& miscbtch = core::storedTable(m_session, "miscbtch");
    Record batch(miscbtch.schema());
    batch.set("batchno", Value(batchno));
    batch.set("batchdate", Value(m_session.clock().today()));
    batch.set("batchtime", Value(m_session.clock().now().timeText()));
    batch.set("sales_id", Value(m_session.login.lastid));
    batch.set("numorders", Value(Decimal(numorders)));
    batch.set("item", Value(item));
    batch.set("nla", Value(true));
    (void)miscbtch.append(batch);

    ui.showWait(std::string(kNlaFlagging));
    m_run = flagNlaLines(m_session, batchno);
    ui.clearWait();
    ui.message(std::string(kNlaFlaggedCount) + std::to_string(m_run.flagged));
    // Joins the numbers with commas: 101 and 205 give "101, 205".
    const auto listed = [](const std::vector<int64_t>& ordernums) {
        std::string text;
        for (int64_t ordernum : ordernums) {
            text += (text.empty() ? "" : ", ") + std::to_string(ordernum);
        }
        return text;
    };
    if (!m_run.settled.empty()) {
        ui.messbig(std::string(kNlaSettled) + "\r\n" + listed(m_run.settled));
    }
    if (!m_run.inUse.empty()) {
        ui.messbig(std::string(kNlaInUse) + listed(m_run.inUse));
    }
    // Readies the screen for the next item. The early returns above skip this, so the entry stays
    // for another try.
    clearFields();
    m_itemFocus = true;
}

void nlaitems(core::Session& session) {
    // The false that miscpick returns for Exit or the close box is what runProcess takes as an
    // abandoned batch.
    NlaItems screen(session, [](core::Session& s) { return miscpick(s, kPickNew); });
    session.screens().show(screen);
}

}  // namespace quorvane::release
