#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "import/run_importer.h"
#include "platform/store/decimal.h"
#include "platform/store/record.h"
#include "platform/store/work_table.h"

namespace quorvane::core {
class Session;
}  // namespace quorvane::core

// What client 64's TV, web and reseller importers share: the item mapping and the letter
// translation of product codes, the catalog look-ups, the club item, the expiry text, the
// 21-day club cycle, and the staging of rows built from a file's lines.
namespace quorvane::importers::marrowby {

/// The staged item of the add-on a TV or web line asks for.
inline constexpr std::string_view kAddOnItem = "23";
/// The text staged for a product code the catalog lacks.
inline constexpr std::string_view kItemNotFound = "Item not found";
/// Every club of the client's imports ships every 21 days.
inline constexpr int64_t kClubDays = 21;

/// The letter translation used when the run has no item mapping: by the first letter of the
/// code, compared upper-cased, "E" gives "1", "V" "3", "L" "5", "S" "8" and "D" "10"; any
/// other code is kept, its first 18 characters.
[[nodiscard]] std::string translatedItemCode(std::string_view code);

/// One row of the item-mapping table.
struct MappedItem {
    std::string item;        // the catalog item the imported code stands for
    std::string additional;  // `item_addtl`: additional units and the club's shipments
};

/// The item mapping of one run, settled once at its start by Is_Item_Mapping_Available.
class ItemMapping {
public:
    explicit ItemMapping(core::Session& session, bool used) : m_session(session), m_used(used) {}
    /// Settles the mapping (client 64 with the table found), which may show its warnings.
    [[nodiscard]] static ItemMapping settle(core::Session& session);

    [[nodiscard]] bool used() const { return m_used; }
    /// The mapping row of an imported code, looked up trimmed and upper-cased through `upp_ii`
    /// (the whole code must match); nullopt when the run has no mapping, the code is blank or
    /// no row has it.
    [[nodiscard]] std::optional<MappedItem> find(std::string_view importedCode) const;

private:
    core::Session& m_session;
    bool m_used = false;
};

/// A catalog item as the importers look it up: its `skus` row and the stock record of its SKU.
struct CatalogItem {
    bool listed = false;       // a `skus` row has the item
    bool stocked = false;      // ... and its SKU has a `skumast` row
    std::string desc;          // `skus.desc`
    std::string additional;    // `skus.item_addtl`
    std::string stockDesc;     // `skumast.desc`
    platform::Decimal unlist;  // `skumast.unlist`, 0 without a stock record
};

/// The catalog look-ups of a run: items by their whole trimmed code.
class Catalog {
public:
    explicit Catalog(core::Session& session) : m_session(session) {}
    /// The item of a code; nothing listed for a blank code.
    [[nodiscard]] CatalogItem item(std::string_view code);
    /// True when some catalog item has the code as its additional item (`item_addtl`).
    [[nodiscard]] bool isAdditionalItem(std::string_view code);
    /// Without item mapping, the club item of a product: its `item_addtl` when that is filled
    /// and is itself a catalog item, else the product code.
    [[nodiscard]] std::string clubItemOf(std::string_view productCode);

private:
    core::Session& m_session;
    std::map<std::string, CatalogItem> m_items;
};

/// The club item of a line with item mapping: the line's additional item, or the product code
/// when it has none (a code without a mapping row, a row without `item_addtl`).
[[nodiscard]] std::string clubItemOr(std::string_view additional, std::string_view productCode);

/// The expiry of a month text and a year column four characters wide: the month trimmed, a
/// leading "0" before a shorter one (`padShortMonth`: also before an empty one, else only
/// before one character), "/" and the last two characters of the year as its column holds it
/// (a two-digit year leaves them blank).
[[nodiscard]] std::string expiryText(std::string_view month, std::string_view year,
                                     bool padShortMonth);

/// The 21-day club cycle and the staged order's import flag.
void setClubCycle(platform::Record& order);

/// A staging record with the line of the file it was built from.
struct StagedRow {
    platform::Record record;
    int64_t line = 0;
};

/// The subtotals of the staged orders: the sum of quantity times unit price (`list_cost`) of
/// the lines of each order number. "" or the fault naming the line whose order's subtotal is
/// too large for any number.
[[nodiscard]] std::string lineSubtotals(const std::vector<StagedRow>& lines,
                                        const std::filesystem::path& file,
                                        std::map<int64_t, platform::Decimal>& subtotals);

/// "" when every number of the rows fits its staged field; else the fault naming the line of
/// the first that does not.
[[nodiscard]] std::string unfitValue(const std::vector<StagedRow>& rows,
                                     const std::filesystem::path& file);

/// Checks the built rows (no two orders of one number, every number fitting) and stages them
/// through the common staging. 0 when staged with `file` as the run's input; -1 after the
/// message naming the line at fault, the staging tables as they were.
[[nodiscard]] int stageRows(import::ImporterRun& run, std::vector<StagedRow>& lines,
                            std::vector<StagedRow>& orders, const std::filesystem::path& file);

/// The orders text file the user chooses in the import folder (after `note`), read whole
/// through `layout` into the session's work table `table`: the file's path into `file`, the
/// rows returned; nullptr after the cancelled dialog's or the reader's message.
[[nodiscard]] std::unique_ptr<platform::WorkTable> chooseOrdersFile(
    import::ImporterRun& run, std::string_view note, const import::ColumnLayout& layout,
    std::string_view table, std::filesystem::path& file);

/// The day backup of the run's input after the engine ran: `stem` + MMDD + ".TXT" in the
/// input's folder, unless that name is taken.
void makeTextDayBackup(import::ImporterRun& run, std::string_view stem);

/// The importer of one client-64 text file: its progress note and kind word, `dataStep`, and
/// the day backup `backupStem` + MMDD + ".TXT".
[[nodiscard]] import::Importer textFileImporter(std::string_view progressNote,
                                                std::string_view kindWord,
                                                std::string_view backupStem,
                                                std::function<int(import::ImporterRun&)> dataStep);

/// The trimmed text of a field.
[[nodiscard]] std::string trimmedText(const platform::Record& row, std::string_view field);
/// The text of a field as stored (blanks after it dropped).
[[nodiscard]] std::string fieldText(const platform::Record& row, std::string_view field);

}  // namespace quorvane::importers::marrowby
