#include "release/batch_order.h"

#include <algorithm>
#include <chrono>
#include <string>

#include "order_entry/order_state.h"
#include "platform/store/decimal.h"
#include "platform/store/record.h"
#include "platform/store/table.h"
#include "platform/store/value.h"
#include "platform/store/work_table.h"
#include "release/order_calcs.h"

namespace quorvane::release {

using platform::Record;
using platform::Table;
using platform::Value;

namespace {

/// A customer another user has open is tried once.
constexpr platform::LockRetry kCustomerLockRetry{1, std::chrono::milliseconds(0)};

}  // namespace

bool lockBatchCustomer(platform::HeldRecordLock& lock, Table& cust, int64_t custnum) {
    (void)cust.setOrder("custnum");
    return !cust.seek(Value(custnum), platform::SeekMode::Exact) ||
           lock.take(cust, cust.recno(), kCustomerLockRetry);
}

bool orderSettled(const Record& order) {
    return platform::logicalOf(order.get("settled")) ||
           platform::logicalOf(order.get("icvsettled"));
}

void addOnce(std::vector<int64_t>& list, int64_t ordernum) {
    if (std::find(list.begin(), list.end(), ordernum) == list.end()) {
        list.push_back(ordernum);
    }
}

void loadBatchOrder(core::Session& session, order_entry::OrderState& order, const Record& header,
                    int64_t ordernum, Table& items, Table& cust) {
    Table& lines = order_entry::lineTable(session);
    dynamic_cast<platform::WorkTable&>(lines).zap();
    (void)items.setOrder("ordernum");
    for (bool found = items.seek(Value(ordernum), platform::SeekMode::Exact);
         found && !items.eof() && platform::integerOf(items.get("ordernum")) == ordernum;
         items.skip()) {
        Record line(lines.schema());
        platform::copyShared(items.record(), line);
        line.set("itemtotal", Value(platform::Decimal()));
        (void)lines.append(line);
    }
    lines.goTop();
    (void)cust.setOrder("custnum");
    if (cust.seek(header.get("custnum"), platform::SeekMode::Exact)) {
        order.readCustomer(cust.record());
    }
    order.readFrom(header);
    order.set("taxcountry", Value(std::string()));
}

void totalBatchOrder(core::Session& session, order_entry::OrderState& order, bool rateByState) {
    Table& lines = order_entry::lineTable(session);
    ordercalcs::CalcItemTotals(session, order, lines);
    ordercalcs::CalcSubTotal(session, order, lines, platform::Decimal());
    if (rateByState && order.number("taxrate").isZero()) {
        ordercalcs::GetSalesTaxRate(session, order);
    }
    ordercalcs::CalcTax(session, order, lines);
    ordercalcs::CalcOdrTotal(session, order, lines);
}

void writeBatchTotals(const order_entry::OrderState& order, Record& header) {
    const Value taxcountry = header.get("taxcountry");
    order.writeTo(header);
    header.set("taxcountry", taxcountry);
}

void storeLineTotals(core::Session& session, Table& items) {
    Table& lines = order_entry::lineTable(session);
    (void)items.setOrder("itemnum");
    for (lines.goTop(); !lines.eof(); lines.skip()) {
        if (items.seek(lines.get("itemnum"), platform::SeekMode::Exact)) {
            items.replace("it_total", lines.get("itemtotal"));
        }
    }
}

}  // namespace quorvane::release
