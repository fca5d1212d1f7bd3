/*
 * Writes the history of stock count changes, one row per change, when the data set asks for it. A
 * caller either goes through the full path, which checks the switch, opens the log and appends, or
 * fetches the table itself and uses the append step alone. The switch comes from the settings
 * table unless a scope object has parked a reading in the session, where later checks find it.
 */
#include "inventory/inventory_log.h"

#include <string>

#include "core/session.h"
#include "core/table_open.h"
#include "platform/store/record.h"
#include "platform/store/table.h"
#include "platform/store/value.h"

namespace quorvane::inventory {

using platform::Value;

namespace {

/// The switch as a KeptInventoryLogSwitch read it, while one lives.
struct KeptLogSwitchState {
    // Empty means no scope is alive and the setting must be read; a kept false is a real answer
    // and stops the reading.
    std::optional<bool> kept;
};

// A table that cannot be opened, a missing field, no row or a value that is not logical all count
// as switched off.
bool readInventoryLogSwitch(core::Session& session) {
    platform::Table* datacfg = core::openedTable(session, "datacfg", session.dataSet.datadir);
    if (datacfg == nullptr || datacfg->schema().field("inv_log") == nullptr) {
        return false;
    }
    // Read fresh: the setting may have changed on another workstation.
    datacfg->goTop();
    if (datacfg->eof()) {
        return false;
    }
    const Value& on = datacfg->get("inv_log");
    return on.isLogical() && on.logical();
}

}  // namespace

bool inventoryLogEnabled(core::Session& session) {
    const std::optional<bool>& kept = session.part<KeptLogSwitchState>().kept;
    return kept ? *kept : readInventoryLogSwitch(session);
}

// The outer reading is saved before the new one replaces it. The setting is read again even in a
// nested scope: with true outside and false inside, the log is off until the inner scope ends,
// then on again.
KeptInventoryLogSwitch::KeptInventoryLogSwitch(core::Session& session)
    : m_session(session), m_outer(session.part<KeptLogSwitchState>().kept) {
    const bool on = readInventoryLogSwitch(session);
    session.part<KeptLogSwitchState>().kept = on;
}

KeptInventoryLogSwitch::~KeptInventoryLogSwitch() {
    m_session.part<KeptLogSwitchState>().kept = m_outer;
}

platform::Table* inventoryLogTable(core::Session& session) {
    return core::openedTable(session, "inventory_log", session.dataSet.datadir);
}

platform::Record inventoryLogRow(core::Session& session, const platform::Table& log,
                                 const InventoryLogEntry& entry) {
    const bool known = entry.mode == "ADD" || entry.mode == "SUB" || entry.mode == "UPD";
    std::string comments(entry.comments);
    if (!known) {
        comments += "\rParameter PC_ADD_OR_SUB was passed:  " + std::string(entry.mode);
    }
    // Taking 5 from 20 is handed in as change 5 and stored as before 20, change -5, after 15. The
    // before and after values are stored as given, not computed here.
    const int64_t change = entry.mode == "SUB" ? -entry.change : entry.change;
    platform::Record row(log.schema());
    row.set("sku", Value(std::string(entry.sku)));
    row.set("act_dt_tm", Value(session.clock().now()));
    row.set("ordernum", Value(entry.ordernum.value_or(kNoOrderNumber)));
    // One set of three count fields is filled, the on-hand or the reserved one; the other set
    // stays as the new record has it.
    const char* prefix = entry.onHand ? "oh_" : "res_";
    row.set(std::string(prefix) + "before", Value(entry.before));
    row.set(std::string(prefix) + "change", Value(change));
    row.set(std::string(prefix) + "after", Value(entry.after));
    row.set("sales_id", Value(session.login.lastid));
    row.set("comments", Value(comments));
    row.set("add_or_sub", Value(std::string(entry.mode)));
    row.set("inv_adj", Value(entry.invAdj));
    row.set("comp_sku", Value(entry.compSku));
    return row;
}

void appendInventoryLogRow(core::Session& session, platform::Table& log,
                           const InventoryLogEntry& entry) {
    const platform::Record row = inventoryLogRow(session, log, entry);
    // Appending moves the table's current row, so the place is noted first and put back for
    // callers that are working in the log.
    const platform::Table::Position place = log.position();
    (void)log.append(row);
    log.restore(place);
}

int Add_Inventory_Log_Record(core::Session& session, const InventoryLogEntry& entry) {
    if (!inventoryLogEnabled(session)) {
        return -1;
    }
    platform::Table* log = inventoryLogTable(session);
    if (log == nullptr) {
        return -1;
    }
    appendInventoryLogRow(session, *log, entry);
    return 0;
}

}  // namespace quorvane::inventory
