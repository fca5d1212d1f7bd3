#pragma once

// Work-table helpers shared by the files of one order's printing.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/store/date.h"
#include "platform/store/record.h"
#include "platform/store/value.h"

namespace quorvane::core {
class Session;
}  // namespace quorvane::core

namespace quorvane::platform {
class Table;
class WorkTable;
}  // namespace quorvane::platform

namespace quorvane::printing {
struct OrderAddresses;
}  // namespace quorvane::printing

namespace quorvane::printing::detail {

/// The session's work table under `alias` (its declared layout), emptied, or made.
platform::WorkTable& freshWorkTable(core::Session& session, std::string_view alias);
/// Every row of a table from its top, in its order.
std::vector<platform::Record> rowsOf(platform::Table& table);
/// The work table holding exactly `rows`, in that order, at its top.
void rewrite(platform::WorkTable& table, const std::vector<platform::Record>& rows);
/// `itemp` in the order `order1` (order number, status, ship-alone group, bin location),
/// or with `byLotItem` in `lotitem` (status, ship-alone group, set group, bin, item).
void sortLines(platform::WorkTable& itemp, bool byLotItem);
/// UpdateItemLotTable with `itemp` written in the order sortLines gives with `byLotItem`.
/// With `written`, a successful build also hands over the rows written to `itemp`, in
/// their order.
[[nodiscard]] int updateItemLotTable(core::Session& session, const platform::Record& order,
                                     std::string_view mode, bool& gwbannerflag, bool byLotItem,
                                     std::vector<platform::Record>* written = nullptr);

/// The ship-alone groups the orders of a print job gave their lines, written together
/// (writeHeldGroups) inside the job's transaction before it commits, instead of order by
/// order: the line number and the group, in the order they were given. Only while `held`.
struct HeldGroupWrites {
    bool held = false;
    std::vector<std::pair<int64_t, int64_t>> groups;
};

/// Writes the groups HeldGroupWrites holds to the lines (a line that already has its group
/// is not written) and forgets them.
void writeHeldGroups(core::Session& session);

/// The values of an order's last document once its print job laid it out: the next order's
/// values, whose names are mostly the same, take its entries instead of making new ones.
struct SpareDocumentValues {
    std::map<std::string, platform::Value> values;
};

/// orderDocumentValues, taking the entries it makes from `spare` where it has them.
[[nodiscard]] std::map<std::string, platform::Value> documentValues(
    core::Session& session, const platform::Record& order, const OrderAddresses& addresses,
    std::map<std::string, platform::Value>* spare);

/// The `?` marks of an IN list of `values`, which are first filled up to a power of two with
/// the last of them, so that a few kept statements serve lists of any length. Not empty.
std::string keyList(std::vector<platform::Value>& values);

inline platform::Date dateOf(const platform::Value& value) {
    return value.isDate() || value.isDateTime() ? value.date() : platform::Date();
}

}  // namespace quorvane::printing::detail
