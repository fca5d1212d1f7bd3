#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace quorvane::core {
class Session;
}  // namespace quorvane::core

namespace quorvane::platform {
class Record;
class Table;
}  // namespace quorvane::platform

namespace quorvane::inventory {

/// The order number the inventory log stores when the caller gives none (the adjustment
/// journal).
inline constexpr int64_t kNoOrderNumber = -8888;

/// One row of the inventory log `inventory_log`, as the callers of the log hand it in.
struct InventoryLogEntry {
    std::string_view sku;
    int64_t before = 0;
    int64_t change = 0;  // stored negated for mode "SUB"; for "UPD" the new value
    int64_t after = 0;
    std::string_view mode;  // "ADD", "SUB" or "UPD"; another is stored and noted in comments
    bool onHand = false;    // true: the on-hand fields, false: the reserved ones
    std::string_view comments;
    bool invAdj = false;   // the move comes from the adjustment journal
    bool compSku = false;  // a component moved on behalf of a kit
    std::optional<int64_t> ordernum;  // none: kNoOrderNumber
};

/// True when the data set keeps the inventory log (`datacfg.inv_log`), read afresh (or
/// as a KeptInventoryLogSwitch around the call read it).
[[nodiscard]] bool inventoryLogEnabled(core::Session& session);

/// Reads the inventory log switch once for its scope: the stock moves inside it (an import
/// run's orders, a club run's members) take that reading instead of reading `datacfg`
/// again each. Scopes nest; the outer one's reading comes back as the inner ends.
class KeptInventoryLogSwitch {
public:
    explicit KeptInventoryLogSwitch(core::Session& session);
    ~KeptInventoryLogSwitch();
    KeptInventoryLogSwitch(const KeptInventoryLogSwitch&) = delete;
    KeptInventoryLogSwitch& operator=(const KeptInventoryLogSwitch&) = delete;

private:
    core::Session& m_session;
    std::optional<bool> m_outer;
};

/// The row appendInventoryLogRow appends for `entry`, stamped now.
[[nodiscard]] platform::Record inventoryLogRow(core::Session& session, const platform::Table& log,
                                               const InventoryLogEntry& entry);

/// Appends the row to the open log table `log` as it stands (no setting read); the caller
/// decides the transaction.
void appendInventoryLogRow(core::Session& session, platform::Table& log,
                           const InventoryLogEntry& entry);

/// The inventory log table of the current data set, opened when it is not; nullptr when it
/// cannot be opened.
[[nodiscard]] platform::Table* inventoryLogTable(core::Session& session);

/// Appends one log row: 0 when written, -1 when the log is off or cannot be opened.
[[nodiscard]] int Add_Inventory_Log_Record(core::Session& session, const InventoryLogEntry& entry);

}  // namespace quorvane::inventory
