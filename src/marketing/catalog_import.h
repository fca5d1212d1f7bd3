#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/custom_code.h"
#include "core/modules.h"
#include "platform/report/report_layout.h"

namespace quorvane::core {
class Session;
}  // namespace quorvane::core

namespace quorvane::marketing {

// --- the names and texts of the catalog import --------------------------------------------
/// The hook of `custom_programs_map` under which a client's catalog importer is switched
/// on. Hooks 1 to 30 are the system's own; numbers from 101 on are this program's.
inline constexpr int kCatalogImportHook = 101;
/// The name a map entry gives the client's catalog importer (in `progcall`).
inline constexpr std::string_view kCustomCatImp = "CustomCatImp";
inline constexpr std::string_view kImpCat = "ImpCat";
inline constexpr std::string_view kCurMultiples = "curMultiples";
inline constexpr std::string_view kCurReport = "curReport";
/// The report of the SKUs a catalog file names under more than one item.
inline constexpr std::string_view kCatImpItemsLayout = "CatImpItems";
inline constexpr std::string_view kStandardCatImpText = "StandardCatImp is not available";
inline constexpr std::string_view kCatalogImportSetupText =
    " Catalog SKU Import needs to be setup before it can be used. ";

/// The longest item number, description and SKU a catalog file may give (the widths of
/// `ImpCat`), in characters.
inline constexpr size_t kImpCatItemWidth = 18;
inline constexpr size_t kImpCatDescWidth = 50;
inline constexpr size_t kImpCatSkuWidth = 18;

/// One item of a catalog file, as it goes into `ImpCat`.
struct CatalogFileItem {
    int64_t line = 0;  // the line of the file it was read from
    std::string item;
    std::string desc;
    std::string sku;
};

/// Reads a whole catalog file of the comma-separated layout `item[,desc[,sku]]`: values in
/// double quotes where needed, UTF-8 or (when not valid UTF-8) Windows-1252, LF or CR LF
/// line ends, an optional heading line `item,desc,sku` in any case, blank lines passed
/// over. An empty desc or sku is taken from the item's first `skus` row; an item that
/// `skus` lacks keeps what the file gives. False with `error` ("Line N: " and the reason,
/// then the file in parentheses) and no items for an unreadable file, text that is neither
/// UTF-8 nor Windows-1252 (control characters other than tabs: UTF-16, binary files),
/// more than three fields, an unbalanced quote, an empty item, an item or SKU over 18 or a
/// desc over 50 characters, or an item named twice (both lines named).
[[nodiscard]] bool readCatalogFile(core::Session& session, const std::string& path,
                                   std::vector<CatalogFileItem>& items, std::string& error);

/// What a client's `CustomCatImp` reads.
enum class CatalogImportFormat {
    None,         // the stand-in: no format set up yet
    ItemDescSku,  // the comma-separated layout of readCatalogFile
};

/// Registers the compiled-in `CustomCatImp` of a client code under kCatalogImportHook
/// (replacing one registered before): the importer of the format, or for None the stand-in
/// that shows kCatalogImportSetupText and adds no row. An importer reads the file named by
/// its one argument and, when the whole file is sound, adds its items to the open `ImpCat`;
/// otherwise it shows the file's fault and adds nothing.
void registerCustomCatImp(core::CustomPrograms& programs, int clientCode,
                          CatalogImportFormat format);

/// The standard importer, when no client importer is switched on: shows
/// kStandardCatImpText and adds no row.
void StandardCatImp(core::Session& session, const std::string& path);

/// The report step of the import, over the open `ImpCat`: `curMultiples` (the SKUs that the
/// active `skus` rows joined with `ImpCat` on the SKU give more than once; empty SKUs
/// aside), `curReport` (every active `skus` row of those SKUs, `selected` when its item is
/// in `ImpCat`), and, when it has rows, the report CatImpItems over it in the order of tag
/// `report`: previewed in debug mode, otherwise printed through the printer dialog. Both
/// cursors are closed afterwards; the selected work area does not change.
void ReportMultiples(core::Session& session);

/// The catalog import of the add-SKUs screen, whose work tables `useditem` and `allitems`
/// are open: creates `ImpCat`, runs the client's importer (the active map entry of
/// kCatalogImportHook naming CustomCatImp; without one StandardCatImp) with the path,
/// appends the imported items to `useditem` (`item`, `desc`, `descline`; `sc_rootsku`
/// empty), sets `l_filter` on the `allitems` entries of every item of `useditem`, runs
/// ReportMultiples and closes `ImpCat`. An importer that added no row changes nothing and
/// no report runs. The selected work area does not change.
void ImportCatalog(core::Session& session, const std::string& path);

/// Registers the module `ImportCatalog` (one argument: the path of the file).
void registerCatalogImportModules(core::Modules& modules);
/// Registers the layout CatImpItems.
void registerCatalogImportLayouts(platform::ReportCatalog& catalog);

}  // namespace quorvane::marketing
