#pragma once

// The two files of a store-to-main-site batch: their names, and their writing under pending
// names in the FoxPro table format (DBF with its FPT memo file) or as ASCII text.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/session.h"
#include "exports/store_to_main_site/store_export_batches.h"
#include "platform/store/date.h"
#include "platform/store/table.h"

namespace quorvane::exports {

/// The stems of a batch's two files: "Export_Orders_From_Store_<store>" and
/// "Export_Items_From_Store_<store>" when labelled (<store> "UNKNOWN" when empty), else
/// "Export_Orders_BN_<n>" and "Export_Items_BN_<n>".
struct StoreFileNames {
    std::string orders;
    std::string items;
};
[[nodiscard]] StoreFileNames storeFileNames(bool labelled, std::string_view storeNum,
                                            int64_t expnum);

/// True when a store number may stand in a file name: letters, digits, '-' and '_' only
/// (surrounding blanks ignored; empty is allowed and reads "UNKNOWN").
[[nodiscard]] bool storeNumberUsable(std::string_view storeNum);
/// The message for a store number that may not stand in a file name.
inline constexpr std::string_view kStoreNumberRefused =
    "The store number in the CFG table (STORE_NUM) may hold only letters, digits, '-' and "
    "'_'.  Export aborted.";

/// The extension of the run's files: ".DBF" or ".TXT".
[[nodiscard]] std::string_view storeFileExtension(bool ascii);

/// The files written of one run: (pending name, final name) pairs, items (and their memo)
/// first, the orders file (after its memo) last, as they are renamed into place.
using StorePendingFiles = std::vector<std::pair<std::filesystem::path, std::filesystem::path>>;

/// Writes the orders file of `orders` (rows in the table's present order) and the items
/// file of `items` into `folder` under `names`, whole, flushed and kept under pending names
/// (nothing renamed). Card numbers are written in clear from their hidden columns unless
/// they were blanked; files that hold one are owner-only. A line break inside a text value
/// is written as a blank. Throws std::runtime_error (naming the file) when a file cannot be
/// written; the files written so far are then removed.
[[nodiscard]] StorePendingFiles writeStoreFiles(core::Session& session, platform::Table& orders,
                                                platform::Table& items,
                                                const std::filesystem::path& folder,
                                                const StoreFileNames& names,
                                                const StoreRunOptions& options, int client);

/// Renames pending files into place in order; true when every one is there.
bool publishStoreFiles(const StorePendingFiles& files);
/// Removes the pending files of a run that will not commit.
void discardStoreFiles(const StorePendingFiles& files);

}  // namespace quorvane::exports
