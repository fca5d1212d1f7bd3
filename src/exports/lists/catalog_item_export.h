#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "platform/store/date.h"
#include "platform/store/work_table.h"

namespace quorvane::platform {
class Database;
class Store;
}  // namespace quorvane::platform

namespace quorvane::exports {

/// The export file formats of the catalog item export, as the screen numbers them.
enum class SkuExportFormat { Dbf = 1, Ascii = 2, Excel = 3, FixedWidth = 4 };

/// The client whose catalog item file has a four-column layout of its own.
inline constexpr int kTessalyClient = 42;

/// "Tessaly_Skus" for client 42, else "Skuexp".
std::string skuExportStem(int clinum);
/// The stem with the format's extension (".DBF", ".TXT", ".XLS" written as .xlsx content).
std::string skuExportFileName(int clinum, SkuExportFormat format);

/// Fills `SkuExpTemp`: one row per item of the catalog items of `catalogs` whose item is in
/// `skus` and whose SKU is in `skumast` (an item of several catalogs once), in item order;
/// then one row per SKU whose size/colour root is the root of such a catalog item, with an
/// item number of that SKU, in item order. `exported` is `today`.
std::unique_ptr<platform::WorkTable> buildSkuExportRows(platform::Store& store,
                                                        platform::Database& data,
                                                        const std::set<int64_t>& catalogs,
                                                        platform::Date today);

/// Client 42's status text of one row, by precedence: back-ordered (comments, else
/// "Expected MM/DD/YYYY", else "Backordered"), "Out of Stock", "No longer available", "".
std::string tessalyStatus(bool backordered, const std::string& comments, platform::Date expected,
                          bool outOfStock, bool noLongerAvailable);

/// Client 42's rows (`sku`, `qty`, `message`, `backorder`) from the export rows in order.
std::unique_ptr<platform::WorkTable> buildTessalyRows(platform::Store& store,
                                                      platform::Table& rows);

/// Writes `rows` (export rows, or client 42's rows) in `format` to `file`: the DBF format
/// as the system's own table with a memo file for the export rows and as dBase III for
/// client 42's; the text and spreadsheet formats leave the memo column out. Line breaks
/// in text become blanks in the text files. False with `error` when it cannot be written.
[[nodiscard]] bool writeSkuExportFile(platform::Table& rows, SkuExportFormat format,
                                      bool tessaly, const std::filesystem::path& file,
                                      platform::Date today, std::string& error);

/// The most rows one spreadsheet of this export holds.
inline constexpr int64_t kSkuExcelRows = 16'384;

}  // namespace quorvane::exports

namespace quorvane::core {
class Session;
}

namespace quorvane::exports {

/// The "Create Export File" run: refuses an empty folder ("You must select a valid directory
/// first."), a folder that does not exist ("You have selected an invalid directory.") and no
/// ticked catalog ("You must select a catalog to export."); otherwise writes the file of the
/// ticked catalogs in `format` into `folder` (client 42's rows for client 42) and shows the
/// completion message. False when refused or the file cannot be written (with the reason).
bool sku2prxy(core::Session& session, const std::string& folder, int clinum,
              const std::set<int64_t>& ticked, SkuExportFormat format);

}  // namespace quorvane::exports
