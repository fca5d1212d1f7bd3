#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/store/decimal.h"
#include "platform/store/record.h"
#include "platform/store/table.h"

namespace quorvane::core {
class Session;
}  // namespace quorvane::core

namespace quorvane::import {

struct ImportRun;

// Small readers the order and payment steps share.

[[nodiscard]] std::string fieldText(const platform::Record& row, std::string_view field);
[[nodiscard]] platform::Decimal fieldNumber(const platform::Record& row, std::string_view field);
[[nodiscard]] int64_t fieldWhole(const platform::Record& row, std::string_view field);
[[nodiscard]] bool fieldFlag(const platform::Record& row, std::string_view field);
/// Sets a field when the record has it.
void setIfPresent(platform::Record& row, std::string_view field, const platform::Value& value);

/// A data-set table open under its name on `tag`; throws std::runtime_error when it cannot
/// be opened (the row's write then rolls back).
[[nodiscard]] platform::Table& stepTable(core::Session& session, std::string_view name,
                                         std::string_view tag);
/// Positions `orders` on order `ordernum`; false when there is none.
[[nodiscard]] bool seekOrder(platform::Table& orders, int64_t ordernum);
/// seekOrder, without a read when `orders` stands on that order already: the steps' last
/// read or write of the row (a write brings the row back as stored) left it current.
[[nodiscard]] bool onOrder(platform::Table& orders, int64_t ordernum);

/// A field of the run's process row (`import_orders_programs`, current row).
[[nodiscard]] platform::Value processValue(core::Session& session, std::string_view field);
/// `use_ex_nos` of the run's process.
[[nodiscard]] bool usesExistingNumbers(core::Session& session);
/// A field of a one-row settings table (`cfg`, `datacfg`) or of the client's `switches` row,
/// the table opened when it is not; blank when the table or field is missing.
[[nodiscard]] platform::Value settingValue(core::Session& session, std::string_view table,
                                           std::string_view field);
/// A logical setting of a one-row settings table (`datacfg`) or of the client's `switches`
/// row; false when the table or field is missing.
[[nodiscard]] bool settingOn(core::Session& session, std::string_view table,
                             std::string_view field);

/// The order step's pending hold: `pending`, `holdreason` and `holdcode` of order
/// `ordernum`, counted once as a pending order of the run.
void pendOrder(ImportRun& run, platform::Table& orders, std::string_view reason,
               std::string_view holdcode);

/// Keeps the audit line of the current `orders` row for the time after the row's commit.
void holdOrderAudit(ImportRun& run);

}  // namespace quorvane::import
