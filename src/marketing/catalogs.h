#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/store/decimal.h"
#include "platform/store/record.h"

namespace quorvane::core {
class Session;
}  // namespace quorvane::core

namespace quorvane::platform {
class Table;
class Value;
}  // namespace quorvane::platform

namespace quorvane::marketing {

/// The widest catalog item (`item` of `catgskus`, as `item` of `skus`).
inline constexpr size_t kCatalogItemWidth = 18;
/// The width of the catalog number in the key of tag `catnumitem`.
inline constexpr size_t kCatalogKeyNumberWidth = 10;

/// What the catalog screens hand one another (Session::part<CatalogScreensState>()): the
/// list's working copy of one `catalogs` row, which the add/edit, SKU, copy and add-SKUs
/// screens and the counters rebuild work on, and how the last of those screens ended.
struct CatalogScreensState {
    /// The working copy of the catalog (every field of `catalogs`); none before the list
    /// hands one down.
    std::optional<platform::Record> catalog;
    /// Set by the counters rebuild when the user stopped it; the caller then does not
    /// report the run complete.
    bool countsCancelled = false;
    /// Set by the add-SKUs screen: true when it was left through Cancel.
    bool addSkusCancelled = false;
};

/// The session's catalog screen state.
[[nodiscard]] CatalogScreensState& catalogScreens(core::Session& session);

/// The key of tag `catnumitem` of `catgskus`: the catalog number right-aligned in ten
/// characters, then the item without its surrounding blanks.
[[nodiscard]] std::string catalogItemKey(int64_t catnum, std::string_view item);

/// Moves counters of the `catgskus` row `recno` of the open table by their changes, in one
/// increment in the engine (`SET c = c + ?`) under its row lock and whoever holds the record
/// lock, so the counters are never skipped and never written from a copy. A change of a
/// counter without decimals is taken as a whole number. Writes in the caller's transaction.
void addToCatalogCounters(platform::Table& catgskus, int64_t recno,
                          const std::vector<std::pair<std::string, platform::Decimal>>& changes);

/// The list text (`descline`) of an entry of the add-SKUs lists and of the catalog import:
/// the item without trailing blanks padded to 18 characters, then the description.
[[nodiscard]] std::string catalogEntryLine(std::string_view item, std::string_view desc);

/// Rebuilds the run-wide catalog choice list `catarr`: title and number of every catalog,
/// newest mailing date first (catalogs of one date in stored order), then "None" with the
/// number 0 (the only row when there are no catalogs).
void buildCatarr(core::Session& session);

/// The catalog of an order taken with a source key: with `setcatbyno` set, the key's
/// `ad_catnum` when above 0; otherwise the first catalog in `catcode` order whose code
/// equals the first two characters of the key; when neither gives one, `dftcatnum`.
[[nodiscard]] int64_t catalogForSourceKey(core::Session& session, std::string_view key);

/// The catalog price of an item: `cat_price` of the catalog's row for the item's size/colour
/// root (or the item itself, Find_SC_Item_to_Update) when above 0; 0 otherwise (no row, or
/// no catalog price).
[[nodiscard]] platform::Decimal catalogPrice(core::Session& session, int64_t catnum,
                                             std::string_view item);

/// `desc` of the item's first `skus` row (`descrip` when `desc` is empty, as an item table
/// on a SQL server keeps it); nullopt when the item is missing.
[[nodiscard]] std::optional<std::string> itemDescription(core::Session& session,
                                                         std::string_view item);
/// `sc_rootdsc` of a size/colour group in `size_color_groups`; nullopt when the group is
/// missing.
[[nodiscard]] std::optional<std::string> groupDescription(core::Session& session,
                                                          std::string_view root);

/// Sets `active` of every live source key (`adverts`) of the catalog (`ad_catnum`) that
/// does not hold it yet: those rows locked first (a bounded wait), then one UPDATE in a
/// serial write of `adverts`; the session's `adverts` reads its row again. False, nothing
/// written, when a row stayed locked at another workstation; true when there was nothing
/// to change.
[[nodiscard]] bool setCatalogSourceKeysActive(core::Session& session, int64_t catnum, bool active);

/// The number of a new catalog (GetRecNo on `catalogs`.`catnum`, 1 for the first); -1 after
/// its message when no number could be taken.
[[nodiscard]] int64_t nextCatalogNumber(core::Session& session);

}  // namespace quorvane::marketing
