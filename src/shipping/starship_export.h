#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "core/session.h"
#include "platform/store/date.h"
#include "platform/store/schema.h"
#include "shipping/report_layouts.h"

namespace quorvane::platform {
class ReportCatalog;
}  // namespace quorvane::platform

namespace quorvane::shipping {

// --- the texts of the StarShip export -------------------------------------------------------
inline constexpr std::string_view kStarShipTitle = "StarShip  Import/Export";
inline constexpr std::string_view kStarShipHeading = " Star Ship Import/Export";
inline constexpr std::string_view kInvalidExportFileText =
    "You must select a valid export directory and file name first.";
inline constexpr std::string_view kExportToStarShipQuestion = "Export Orders to Starship?";
inline constexpr std::string_view kNoOrdersToExportText = "No matching orders found to export.";
inline constexpr std::string_view kStarShipExportedText = " DVP Orders exported for StarShip.";
inline constexpr std::string_view kSeeExportListQuestion =
    "Do you want to see a list of the exported orders?";
inline constexpr std::string_view kNoDataSetCodeText =
    "No client code has been specified for this data set.  Please select this before "
    "continuing.";
inline constexpr std::string_view kSaveExportPrompt = "Starship CPS File:";

/// The client codes whose StarShip file carries an order reference of their own.
inline constexpr int kHyphenReferenceClient = 53;
inline constexpr int kDataSetCodeReferenceClient = 68;

/// The work table the export rows are printed from by the layout kCpsExportLayout
/// ("CpsExport", which the Harvey CPS export previews too).
inline constexpr std::string_view kStarShipExportTable = "starship_export";

/// One row of the StarShip (or manifest) export: an order, or a copy of it for one of its
/// ship-alone lines.
struct StarShipRow {
    int64_t ordernum = 0;
    int64_t custnum = 0;
    std::string name, attn, addr, addr2, city, state, zipcode, country, phone, email;
    std::string hcarrier, hcode, service;
    int64_t shiptocust = 0;
    std::string zone = "1";
    std::string weight = "1";
    std::string windbookfd = "mp";
    int64_t num_pkgs = 1;
    int64_t onum_add = 0;
    std::string ext_onum;
};

/// Which orders an export takes.
struct StarShipChoices {
    /// "Export all open orders?": every order date from 1980-01-01 to today.
    bool exportAll = true;
    platform::Date startdate;
    platform::Date enddate;
    /// Only orders whose ship method's carrier word is exactly this (trimmed); empty: any.
    std::string carrierWord;
    /// The manifest's export: no order reference for any client code.
    bool noReference = false;
};

/// The layout of the export work table `starship_export` (the columns above, the manifest's
/// fillers among them), at the widths of the `cust` and `shipmeth` fields they come from.
[[nodiscard]] platform::TableLayout starshipExportLayout(const platform::SchemaRegistry& registry);
/// Adds the layouts `CpsExport` and `starship_import_list`.
void registerStarShipLayouts(platform::ReportCatalog& catalog);
/// Declares the work table `starship_export`.
void registerStarShipTables(platform::SchemaRegistry& registry);

/// `service`: the carrier word padded to the width of `shipmeth.hcarrier`, "-", the service
/// code; trailing blanks removed.
[[nodiscard]] std::string starshipService(std::string_view hcarrier, std::string_view hcode,
                                          int hcarrierWidth);

/// The order reference of a row for a client code (blank for other codes).
[[nodiscard]] std::string starshipReference(int clientCode, std::string_view dataCode,
                                            int64_t ordernum, int64_t onumAdd);

/// The selection of the export: open, processed, unshipped orders with their ship method,
/// the ship-to address, the ship-alone copies, in order number then `onum_add` order, with
/// the order reference of the client code (unless `noReference`).
[[nodiscard]] std::vector<StarShipRow> selectStarShipRows(core::Session& session,
                                                          const StarShipChoices& choices);

/// The value of a column of a row by its name ("" for a name the row lacks); `number` set
/// for the numeric columns, which are written unquoted.
[[nodiscard]] std::string starshipColumn(const StarShipRow& row, std::string_view column,
                                         bool& number);
/// True when the export work table has a column of that name.
[[nodiscard]] bool isStarShipColumn(std::string_view column);

/// One line of the file: the columns separated by commas, texts in double quotes without
/// their trailing blanks, numbers bare; ends in CR LF.
[[nodiscard]] std::string starshipLine(const StarShipRow& row,
                                       const std::vector<std::string>& columns);
/// The StarShip columns: standard (12) or WindowBook (13); the first is `ext_onum` for the
/// client codes 53 and 68, else `ordernum`.
[[nodiscard]] std::vector<std::string> starshipColumns(int clientCode, bool windowBook);

/// A shipping file name typed in Windows form as a path of this machine.
[[nodiscard]] std::filesystem::path shippingFilePath(core::Session& session, std::string_view name);
/// True when the name is not empty and its folder (up to the last backslash) exists.
[[nodiscard]] bool validExportFileName(core::Session& session, std::string_view name);

/// Writes a whole file under a temporary name and renames it over the old one; false when it
/// could not be written (the old file stays).
[[nodiscard]] bool writeWholeFile(const std::filesystem::path& path, std::string_view bytes);

/// Fills the work table `starship_export` (made afresh, in a work area) with the rows.
platform::Table& fillStarShipExportTable(core::Session& session,
                                         const std::vector<StarShipRow>& rows);

/// The support login's aid: "starship_test_import_file_" + the time as six digits + ".TXT"
/// (prefix and header as given) in the work folder, one line per row with the return
/// columns of client 53, texts empty and numbers 0.00. Returns the path.
std::filesystem::path writeTestReturnFile(core::Session& session,
                                          const std::vector<StarShipRow>& rows,
                                          std::string_view prefix, bool header);

/// Writes the file of the rows (`header` first, then a line per row by the columns) whole;
/// false, with a message naming the file, when it could not be written.
[[nodiscard]] bool writeExportRows(core::Session& session, std::string_view fileName,
                                   const std::string& header, const std::vector<StarShipRow>& rows,
                                   const std::vector<std::string>& columns);

/// After writing: the count, `exported` (its text and line breaks) and the question whose yes
/// previews `CpsExport` over the rows. Returns the count.
int64_t offerExportList(core::Session& session, const std::vector<StarShipRow>& rows,
                        const std::string& exported);

/// True for the support login "QX" in debug mode.
[[nodiscard]] bool supportDebug(core::Session& session);

/// `export_to_starship`: selects, checks client 68's data-set code, writes the file, asks
/// for the list. Returns the rows written (0 when none or stopped).
int64_t export_to_starship(core::Session& session, std::string_view fileName,
                           const StarShipChoices& choices, bool windowBook);

}  // namespace quorvane::shipping
