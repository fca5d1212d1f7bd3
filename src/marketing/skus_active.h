#pragma once

#include <cstddef>
#include <functional>
#include <string_view>

#include "core/modules.h"

namespace quorvane::core {
class Session;
}  // namespace quorvane::core

namespace quorvane::marketing {

/// The start of the warning for an item of an active catalog that is not exactly one row of
/// `skus`; the item, two line breaks and kContinueSkusActiveText follow.
inline constexpr std::string_view kSkuNotInSkusWarning =
    " Warning!  SKU not found in SKU table!  SKU: ";
inline constexpr std::string_view kContinueSkusActiveText = "Continue with update?";
/// Shown when another workstation kept rows of `skus` (or the whole table) for every try:
/// nothing was written.
inline constexpr std::string_view kSkusActiveBusyText =
    "The SKUS table is being changed at another workstation. No SKU was changed. Please try "
    "again.";
/// Shown when the SQL server would not take the update: nothing was written there.
inline constexpr std::string_view kSkusActiveServerText =
    "The SQL server did not accept the update of the SKUS table. No SKU was changed.";

/// What a test may hook into SKUsact.
struct SkusActiveOptions {
    /// Called before each row (table mode) or item (SQL mode) is written, with its position
    /// in the write (0, 1, ...).
    std::function<void(size_t)> beforeWrite;
};

/// The SKUs-active update: a `skus` row ends active when an active catalog carries its item
/// (the item being exactly one row of `skus`) or a size/colour group of an active catalog
/// has it as a child (the stock record of its SKU names the group's root in `sc_rootsku`);
/// every other row ends inactive.
///
/// The items of active catalogs (`tempcats`) are gone through in item order first, and each
/// that is not exactly one row of `skus` asks the warning (a group found through its
/// children asks nothing); a No leaves that item and those after it out. The end state is
/// then written in one transaction: the changed rows are locked first (a bounded wait of
/// about two seconds) and written under one serial write of `skus`; in SQL mode both local
/// copies are fetched again first, and the changes go through the item-table access layer
/// in one server transaction that holds the server's item tables. A write refused leaves every
/// row as it was, after its message. Returns 0.
int SKUsact(core::Session& session, const SkusActiveOptions& options = {});

/// Registers "SKUsact".
void registerSkusActiveModules(core::Modules& modules);

}  // namespace quorvane::marketing
