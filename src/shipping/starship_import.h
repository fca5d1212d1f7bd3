#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/session.h"
#include "core/table_grid.h"
#include "platform/store/date.h"
#include "platform/store/record.h"

namespace quorvane::shipping {

// --- the texts of the StarShip import -------------------------------------------------------
inline constexpr std::string_view kStarShipFileNotFoundText = "StarShip import file not found.";
inline constexpr std::string_view kStarShipRecordsFoundText =
    " records found in the Starship file.";
inline constexpr std::string_view kStarShipImportQuestion = "Import Data?";
inline constexpr std::string_view kNoStarShipRecordsText = "No records found in Starship file.";
inline constexpr std::string_view kStarShipNoTracking = "No_#-From StarShip";
inline constexpr std::string_view kStarShipImportCompleted = "StarShip Import completed.";
inline constexpr std::string_view kSeeImportListQuestion =
    "Do you want to see a list of imported orders?";
inline constexpr std::string_view kNoSmCodeText =
    "Unable to update shipping methods from imported file because the SM_CODE C(10) field is "
    "missing from the SHIPMETH table.";
inline constexpr std::string_view kStarShipSettingsHeading = "Settings - Starship";
inline constexpr std::string_view kNoUpdtShviaTip =
    "UPDT_SHVIA logical field is missing from the SETTINGS_STARSHIP table.";
inline constexpr std::string_view kImportFileDialogTitle = "Star Ship File";
inline constexpr std::string_view kMakeDefaultQuestion = " Make this file the default? ";
inline constexpr std::string_view kFileNameTooLongText =
    "Unable to save current file selection because length exceeds field width.";

/// The report layout of the list of imported orders, and its work table.
inline constexpr std::string_view kStarShipImportListLayout = "starship_import_list";

/// What differs between the StarShip import and the shipping-manifest import.
struct ShipImportKind {
    /// The order is found by `onum2` (StarShip) or by `ordernum` (manifest).
    bool byOnum2 = true;
    /// "Starship" or "Ship": the name the texts give the import.
    std::string name = "Starship";
    /// The tracking number of a row that has none.
    std::string noTracking = std::string(kStarShipNoTracking);
    /// The backup's name before the date ("StarShip_" or "Ship_").
    std::string backupPrefix = "StarShip_";
    /// "StarShip Import completed." or "Ship Import completed.".
    std::string completedText = std::string(kStarShipImportCompleted);
    /// The manifest's staging carries the fillers, which its backup writes too.
    bool fillers = false;
    /// The support user's question before the import file is emptied.
    std::string deleteQuestion = "Delete the StarShip import file?";
};

/// The StarShip import as the StarShip screen runs it.
[[nodiscard]] ShipImportKind starshipImportKind();

/// The staging of a returned file: the rows kept and the lines counted for the question.
struct StagedFile {
    bool ok = false;
    std::string error;
    int64_t rows = 0;   // rows staged
    int64_t asked = 0;  // the number the question names
};

/// The order number a client-53 reference stands for: the number before its first hyphen
/// (the whole value when it has none).
[[nodiscard]] int64_t hyphenReferenceOrder(std::string_view extOnum);
/// A client-68 reference split: the digits from the first digit among its first ten
/// characters on make the order number, the characters before it (at most five) the client
/// code; false when none of the first ten is a digit.
[[nodiscard]] bool splitDataSetReference(std::string_view extOnum, int64_t& ordernum,
                                         std::string& clientcode);

/// Creates `impfile` afresh and reads the StarShip return file by the client code's layout,
/// then the date rules: unless `windowBook`, `cdate` as eight digits year, month, day where
/// `shipdate` is empty; then today where still empty, and kStarShipNoTracking for rows
/// without a tracking number.
[[nodiscard]] StagedFile stageStarShipFile(core::Session& session,
                                           const std::filesystem::path& file, bool windowBook);
/// The date and tracking rules of a row as it is staged: `cdate` as eight digits year, month,
/// day where `shipdate` is empty (with `cdateAsDtos`), then `today` where still empty, and
/// `noTracking` for a row without a tracking number.
void completeStagedRow(platform::Record& row, platform::Date today, bool cdateAsDtos,
                       std::string_view noTracking);

/// What an order update did.
struct OrderUpdateCounts {
    int64_t applied = 0;     // rows applied to their order
    int64_t notFound = 0;    // rows whose order is not there
    int64_t noCustomer = 0;  // rows whose order's customer is missing
    int64_t waiting = 0;     // rows put in the exceptions table
    int64_t cancelled = 0;   // rows of cancelled orders, refused
    int64_t skipped = 0;     // rows of another data-set code
};

/// `update_orders_table`: applies the staged rows of `impfile` whose `clientcode` equals
/// `code` (both trimmed) to their orders in the tables open now, each row in one transaction
/// through the shipment recorder with the customer locked (10 tries), its exceptions mark
/// and its packages. A customer that stays locked puts the row in the exceptions table of
/// the screen's data set.
OrderUpdateCounts update_orders_table(core::Session& session, std::string_view code,
                                      const ShipImportKind& kind, bool showCode = false);

/// The backup of the staged rows: every staging field in the delimited form of the export,
/// dates as eight digits; written beside `cfg.fromcps` (the working folder when it is empty)
/// as prefix + MMDDYYYY + ".TXT". Returns its path.
std::filesystem::path writeImportBackup(core::Session& session, const ShipImportKind& kind);

/// `starship_import`: takes back the exceptions, updates the orders of the screen's data
/// set, writes the backup, offers the list, and leaves the import file holding one CR LF.
OrderUpdateCounts starship_import(core::Session& session, const std::filesystem::path& file,
                                  const ShipImportKind& kind);

/// What the several-data-set update counted.
struct MultiDataSetCounts {
    int64_t updated = 0;
    int64_t sharedCode = 0;
    int64_t notFound = 0;
    int64_t invalidFolder = 0;
};

/// The eleven tables the several-data-set update opens from each data set.
[[nodiscard]] const std::vector<std::string>& multiDataSetTables();

/// `shipping_import_for_multi_datasets`: for each client code among the staged rows, the
/// data set bearing it gets its code written and its rows applied; the screen's data set's
/// tables are open again on every path. Shows the counts.
MultiDataSetCounts shipping_import_for_multi_datasets(core::Session& session);

/// The Import button of the StarShip screen. False when nothing was imported.
bool importFromStarShip(core::Session& session, std::string_view fileName, bool windowBook,
                        bool multipleDataSets);

/// The support login's view of the staged rows: `impfile` in a read-only grid.
class StarShipStagedRows : public core::TableGrid {
public:
    explicit StarShipStagedRows(core::Session& session);
    static constexpr std::string_view kFormName = "starship_impfile_browse";
};

/// Declares the work table of the list of imported orders.
void registerStarShipImportTables(platform::SchemaRegistry& registry);

}  // namespace quorvane::shipping
