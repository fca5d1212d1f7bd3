#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

namespace quorvane::core {
class Modules;
class Session;
}  // namespace quorvane::core

namespace quorvane::marketing {

/// The notice of a catalog's rebuild; the catalog's title, without surrounding blanks,
/// follows.
inline constexpr std::string_view kCountsUpdatingText =
    "Updating CATGSKUS and SKUS counts, please wait... Catalog: ";
/// The notice while the archived years of a catalog are counted.
inline constexpr std::string_view kCountsArchiveText = "Loading Archived Data ...";
/// The title of the rebuild's progress dialog (the caption of the list's button).
inline constexpr std::string_view kCountsProgressTitle = "Update Counts";

/// One rebuild run: which catalogs, and what a test watches.
struct CatalogCountsRun {
    /// The catalogs rebuilt, in this order; empty: the catalog of the working copy
    /// (catalogScreens(session).catalog).
    std::vector<int64_t> catalogs;
    /// Called inside a catalog's transaction after each grouped read (step 0 the live
    /// tables, then 1, 2 ... for the archived years counted), before the counters are
    /// written.
    std::function<void(int64_t catnum, int step)> afterRead;
};

/// UpCatCnt: rebuilds the ten counters of each catalog's `catgskus` rows from the catalog's
/// order lines, live and archived (the years of `ordrhist` from the year of the catalog's
/// mailing date on, newest first). A line counts once, on the row of its item's size/colour
/// root (Find_SC_Item_to_Update) or of its item; rows that no line reaches get 0.
///
/// Each catalog is one transaction, which the postings of other sessions to its rows wait
/// for: its reads go into a work table and one UPDATE writes every row. Runs under one
/// progress dialog over catalogs × (live + years); Cancel rolls the catalog in progress back
/// (the earlier ones stay written), stops the run and sets countsCancelled. A data set
/// without `ordrhist` keeps the live counts and shows kOrdrhistMissingText once the first
/// catalog is written. A catalog number that `catalogs` does not hold is passed over. In SQL
/// mode the copies of `skus` and `skumast` are fetched again first. Returns 0.
[[nodiscard]] int UpCatCnt(core::Session& session, const CatalogCountsRun& run = {});

/// Registers `UpCatCnt`: no argument rebuilds the working copy's catalog, arguments are
/// catalog numbers (whole numbers) rebuilt in that order.
void registerCatalogCountsModules(core::Modules& modules);

}  // namespace quorvane::marketing
