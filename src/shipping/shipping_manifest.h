#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/session.h"
#include "shipping/starship_export.h"
#include "shipping/starship_import.h"

namespace quorvane::shipping {

// --- the texts of the shipping-manifest screen ----------------------------------------------
inline constexpr std::string_view kManifestHeading = " Ship Manifest Import/Export";
inline constexpr std::string_view kEndiciaCaption = "Endicia";
inline constexpr std::string_view kStampsCaption = "Stamps.com";
inline constexpr std::string_view kWindowBookCaption = "WindowBook";
inline constexpr std::string_view kGenericCaption = "Generic";
inline constexpr std::string_view kExportOrdersQuestion = "Export Orders?";
inline constexpr std::string_view kSwitchNotFoundText = "Switch not found";
inline constexpr std::string_view kManifestExportedText = " orders exported for Shipment.";
inline constexpr std::string_view kShipFileNotFoundText = "Ship import file not found.";
inline constexpr std::string_view kFormatNotFoundText = "Error! Format not found...";
inline constexpr std::string_view kShipRecordsFoundText = " records found in the Ship file.";
inline constexpr std::string_view kNoShipRecordsText = "No records found in Ship file.";
inline constexpr std::string_view kManifestNoTracking = "No_#-From Shipping Manifest";
inline constexpr std::string_view kOpenExportFileQuestion =
    "Do you want to open the export file in a text editor?";
/// The support login's field listings, in the workstation's work folder.
inline constexpr std::string_view kExportFormatListing =
    "c:\\dravo\\temp\\export_shipping_file_format.txt";
inline constexpr std::string_view kImportFormatListing =
    "c:\\dravo\\temp\\import_shipping_file_format.txt";

/// The file formats of the manifest screen, in the order of its options.
enum class ManifestFormat { Endicia, Stamps, WindowBook, Generic };

/// The caption of a format's option, which `settings_shipping.fileformat` stores.
[[nodiscard]] std::string_view manifestFormatCaption(ManifestFormat format);
/// The format a stored text names (trimmed, any case); nullopt for a blank or other text.
[[nodiscard]] std::optional<ManifestFormat> manifestFormatOf(std::string_view stored);
/// The layout-table key of a format: its caption in capitals.
[[nodiscard]] std::string manifestLayoutKey(ManifestFormat format);

/// What the manifest screen keeps in the session: how the desktop opens a text file (set by
/// the Qt layer; nothing is opened without it).
struct ManifestState {
    std::function<void(const std::filesystem::path&)> openTextFile;
};

/// The row of `settings_shipping`: opened, or created with one blank row when missing.
struct ManifestSettings {
    std::string fileformat;
    std::string expfname;
    std::string impfname;
};
[[nodiscard]] ManifestSettings readManifestSettings(core::Session& session);
/// Writes one field of the settings row at once (format, export or import name).
void writeManifestSetting(core::Session& session, std::string_view field, std::string_view value);

/// The export's columns for a format: the layout row of its key, else the built-in list.
[[nodiscard]] std::vector<std::string> manifestExportColumns(core::Session& session,
                                                             ManifestFormat format);
/// The header line: the column names in lower case separated by commas, CR LF.
[[nodiscard]] std::string manifestHeader(const std::vector<std::string>& columns);

/// The export of the manifest screen ("Create File for Shipping System" after its question):
/// the StarShip selection without order references, `uspsOnly` keeping the carrier word
/// "USPS"; the file by the stored format with its header. Returns the rows written.
int64_t exportManifest(core::Session& session, std::string_view fileName,
                       const StarShipChoices& choices, bool uspsOnly);

/// The manifest import as the order update runs it.
[[nodiscard]] ShipImportKind manifestImportKind();

/// Stages a returned file by the stored format; `formatFound` false when no format is chosen.
[[nodiscard]] StagedFile stageManifestFile(core::Session& session,
                                           const std::filesystem::path& file, bool& formatFound);

/// The "Import Shipping information" button. False when nothing was imported.
bool importManifest(core::Session& session, std::string_view fileName);

/// The support login's Map Fields: writes the field listing of the export rows (`exportSide`)
/// or of the staging table and opens it. Returns the listing's path.
std::filesystem::path mapFields(core::Session& session, bool exportSide);

/// The row of `Ship_files_field_layouts` the Map Fields edit window edits: that of the stored
/// format (its `carrier` matched trimmed and case-blind), added with the format's caption
/// when there is none. 0, and nothing added, when no format is chosen or the layout table is
/// missing or empty (neither button makes one).
[[nodiscard]] int64_t mappedLayoutRow(core::Session& session);

}  // namespace quorvane::shipping
