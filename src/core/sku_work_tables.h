#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/store/value.h"

namespace quorvane::core {

class Session;

/// The stock counters of `skumast`. A write-back changes them by the amount the work row
/// changed them since it was filled, never by storing the work row's (possibly stale)
/// figure, so two sessions moving one stock record never lose a change.
inline constexpr std::array<std::string_view, 3> kStockCounters = {"onhand", "reserved",
                                                                  "onorder"};

/// The item map `skus` and the stock records `skumast` read and changed the same way
/// whether they are tables of the data set (table mode) or live on a SQL server (SQL mode,
/// `glsql`, through Session::gocursors). A stock record is changed by filling the one-row
/// work table `SKU`, editing its row and writing it back with TableUpdateRemoteCursor; an
/// item-map row the same way through `SKUS_SKU`.
///
/// The procedures take their arguments as values, as their callers pass them, and show the
/// messages of a wrong call ("Invalid parameter(s). CREATEREMOTECURSOR") themselves.

/// "SKULIST" [, unused, order clause], "SKU", key | "SKUS" | "SKUMAST".
bool CreateRemoteCursor(Session& session, const std::vector<platform::Value>& arguments);
/// "SKU", key | "SKUS" | "SKUMAST".
bool RequeryRemoteCursor(Session& session, const std::vector<platform::Value>& arguments);
/// "SKU" or "SKUS_SKU" [, force flag].
bool TableUpdateRemoteCursor(Session& session, const std::vector<platform::Value>& arguments);

bool SetSKUCursorByItem(Session& session, const std::vector<platform::Value>& arguments);
bool SetSKUCursorBySKU(Session& session, const std::vector<platform::Value>& arguments);
bool SetSKUMAST_SKUCursorByItem(Session& session, const std::vector<platform::Value>& arguments);
bool SetSKUMAST_SKUCursorBySKU(Session& session, const std::vector<platform::Value>& arguments);
bool SetSKUS_SKUCursorBySKU(Session& session, const std::vector<platform::Value>& arguments);
bool SetSKUS_SKUCursorByItem(Session& session, const std::vector<platform::Value>& arguments);

/// Positions `skus` on an item and `skumast` on its SKU: "OK", "SKUMAST rec not found" or
/// "SKUS rec not found".
std::string SetSKUSTables(Session& session, std::string_view item);

}  // namespace quorvane::core
