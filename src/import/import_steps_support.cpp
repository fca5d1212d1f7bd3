/*
 * Gives the order and payment steps their shared access to staged rows, order rows, settings and
 * holds. The field readers turn an absent field into blank, zero or false, so a caller cannot tell
 * absent from empty. The table helpers work on tables the session shares, and whatever row or tag
 * order they set stays in force for the caller. Holding an order and keeping its audit line both
 * act on the row `orders` stands on, so a step must position that table first.
 */
#include "import/import_steps_support.h"

#include <stdexcept>
#include <string>
#include <utility>

#include "config/settings.h"
#include "core/audit_log.h"
#include "core/session.h"
#include "core/table_open.h"
#include "core/work_selections.h"
#include "import/import_run.h"
#include "platform/store/value.h"

namespace quorvane::import {

using platform::Decimal;
using platform::Record;
using platform::Table;
using platform::Value;

std::string fieldText(const Record& row, std::string_view field) {
    return row.has(field) ? platform::alltrim(platform::textOf(row.get(field))) : std::string();
}

Decimal fieldNumber(const Record& row, std::string_view field) {
    return row.has(field) ? platform::decimalOf(row.get(field)) : Decimal();
}

int64_t fieldWhole(const Record& row, std::string_view field) {
    return row.has(field) ? platform::integerOf(row.get(field)) : 0;
}

bool fieldFlag(const Record& row, std::string_view field) {
    return row.has(field) && platform::logicalOf(row.get(field));
}

void setIfPresent(Record& row, std::string_view field, const Value& value) {
    if (row.has(field)) {
        row.set(field, value);
    }
}

Table& stepTable(core::Session& session, std::string_view name, std::string_view tag) {
    Table* table = core::dataSetTable(session, name, tag);
    if (table == nullptr) {
        throw std::runtime_error("the table " + std::string(name) + " cannot be opened");
    }
    return *table;
}

bool seekOrder(Table& orders, int64_t ordernum) {
    (void)orders.setOrder("ordernum");
    // A number of 0 or less is refused without a seek. The order step relies on this: its back
    // order number stays 0 when nothing was split off, and that 0 must match no row.
    return ordernum > 0 && orders.seek(Value(ordernum), platform::SeekMode::Exact);
}

bool onOrder(Table& orders, int64_t ordernum) {
    (void)orders.setOrder("ordernum");
    // The end-of-table and record number tests come before the field read, so `ordernum` is
    // compared only when the table stands on a row.
    if (ordernum > 0 && !orders.eof() && orders.recno() > 0 &&
        platform::integerOf(orders.get("ordernum")) == ordernum) {
        return true;
    }
    return seekOrder(orders, ordernum);
}

Value processValue(core::Session& session, std::string_view field) {
    return config::rowValue(session, "import_orders_programs", field);
}

bool usesExistingNumbers(core::Session& session) {
    return config::rowLogical(session, "import_orders_programs", "use_ex_nos");
}

Value settingValue(core::Session& session, std::string_view table, std::string_view field) {
    // `cfg` and `switches` are the installation's, the other settings rows the data set's.
    const bool installation = table == "switches" || table == "cfg";
    Table* open = session.area(table);
    if (open == nullptr) {
        open = core::openedTable(
            session, table, installation ? session.dataSet.originaldir : session.dataSet.datadir);
    }
    if (open == nullptr) {
        return Value();
    }
    // The `switches` row is chosen for the client on each call. Another table is read where it
    // stands and goes to its first row only from end of table.
    if (table == "switches") {
        (void)config::selectClientSwitches(session);
    } else if (open->eof()) {
        open->goTop();
    }
    return config::rowValue(session, table, field);
}

bool settingOn(core::Session& session, std::string_view table, std::string_view field) {
    const Value value = settingValue(session, table, field);
    // A value that is not logical, such as the blank of a missing table, counts as off.
    return value.isLogical() && value.logical();
}

void pendOrder(ImportRun& run, Table& orders, std::string_view reason, std::string_view holdcode) {
    // Tested before the write below sets the flag: with two bad lines on one order, the first adds
    // 1 to the count, and the second adds nothing but replaces the reason and code.
    if (!platform::logicalOf(orders.get("pending"))) {
        ++run.counts.pendingOrders;
    }
    orders.replace({{"pending", Value(true)},
                    {"holdreason", Value(std::string(reason))},
                    {"holdcode", Value(std::string(holdcode))}});
}

void holdOrderAudit(ImportRun& run) {
    // The text is built now, while the order's row is current; by commit time the table may stand
    // elsewhere.
    std::string line = core::auditLogLine(run.session, "O");
    if (line.empty()) {
        return;
    }
    core::Session& session = run.session;
    // The line is moved into the callback, but the session is held by reference and must outlive
    // the commit.
    run.afterCommit(
        [&session, line = std::move(line)]() { core::appendAuditLine(session, "O", line); });
}

}  // namespace quorvane::import
