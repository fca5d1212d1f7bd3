#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "shipping/fedex_import.h"
#include "core/modules.h"
#include "platform/ui/screens.h"

namespace quorvane::core {
class Session;
}  // namespace quorvane::core

namespace quorvane::platform {
class ReportCatalog;
class Table;
}  // namespace quorvane::platform

namespace quorvane::shipping {

// --- the texts of the UPS import ------------------------------------------------------------
inline constexpr std::string_view kUpsImportTitle = "Import UPS Shipping information";
inline constexpr std::string_view kUpsBadImportDirQuestion =
    "The CFG table specifies an invalid directory in the IMPORTDIR field.  Continue?";
inline constexpr std::string_view kUpsFileTitle = "UPS file to import:";
inline constexpr std::string_view kUpsEvaluateWait = " Evaluating UPS file, please wait ... ";
inline constexpr std::string_view kUpsWrongTypeText =
    "File chosen does not match the Import File Type chosen.  Try choosing another file or "
    "changing the Import File Type.";
inline constexpr std::string_view kUpsOrdersInFileText = " orders were in the file.";
inline constexpr std::string_view kUpsOrdersUpdatedText =
    " orders were updated (not previously marked as shipped).";
inline constexpr std::string_view kUpsManualQuestion =
    "Update order tracking information from UPS CSV file?";
inline constexpr std::string_view kUpsManualWait = "Working on UPS Tracking #";
inline constexpr std::string_view kUpsReadyToDisplay =
    "Processing complete.\n\nReady to display report?";
inline constexpr std::string_view kUpsNothingToReport =
    "Processing complete.\n\nNo order updates to report.";
inline constexpr std::string_view kUpsManualLine = "Manual update with UPS tracking # ";
inline constexpr std::string_view kReasonExisting = "Existing tracking #";
inline constexpr std::string_view kReasonMultiple = "Multiple Orders";
inline constexpr std::string_view kReasonNoOrder = "Not found in Orders table";
inline constexpr std::string_view kReasonNoCustomer = "Not found in Customer table";
/// The layout the Manual Update previews.
inline constexpr std::string_view kUpsmanLayout = "upsman";

/// The two kinds of UPS file.
enum class UpsFileType { Dbf, Csv };

/// The order number of a UPS DBF row: characters 2 to 13 of `consignee_` without blanks,
/// when it begins with "*"; empty otherwise (the row is not this system's).
[[nodiscard]] std::string upsDbfReference(std::string_view consignee);
/// The pickup date: the first eight characters of `pickup_dat` without blanks, read as a
/// month/day/year date; empty when unreadable.
[[nodiscard]] platform::Date upsPickupDate(std::string_view pickup);

/// Evaluate: checks the extension against the type (message, nothing changed), empties the
/// staging table and stages the file's rows of this system (DBF) or every line (CSV).
/// Returns the waiting UPS rows, or -1 when the file was refused or could not be read.
int64_t evaluateUpsFile(core::Session& session, platform::Table& staging,
                        const std::filesystem::path& file, UpsFileType type);

/// What the UPS Import did: its pass and the different references staged.
struct UpsImportPass {
    ImportPass pass;
    int64_t ordersInFile = 0;
};
/// The Import `impups`, without its question: each waiting UPS row through the recorder.
UpsImportPass impups(core::Session& session, platform::Table& staging);

/// The customer a Manual Update row names (`l_CustMatch`), by telephone, else by ZIP code,
/// city, address and last name; 0 when none.
[[nodiscard]] int64_t l_CustMatch(core::Session& session, std::string_view phone,
                                  std::string_view zip, std::string_view city,
                                  std::string_view address, std::string_view lastName);

/// The Manual Update `upsman` of a UPS CSV file: rows placed on a customer's one unshipped
/// order through the shipment recorder (stock moves at the transition); the others in the
/// report work table `upsrept`, then the report's question or the closing box. False when
/// the file cannot be read (a message names it).
bool upsman(core::Session& session, const std::filesystem::path& file);

/// The screen "Import UPS Shipping information" (`impups`).
class UpsImport : public ConfirmationImport {
public:
    explicit UpsImport(core::Session& session);

    static constexpr std::string_view kFormName = "impups";
    std::string_view formName() const override { return kFormName; }

    void setFileType(UpsFileType type) { m_type = type; }
    UpsFileType fileType() const { return m_type; }
    /// "Import File:": the folder question, then the file dialog of the chosen type.
    void chooseFile();
    void evaluate();
    void importRows();
    void manualUpdate();

    [[nodiscard]] bool manualUpdateEnabled() const {
        return m_type == UpsFileType::Csv && !m_file.empty();
    }

private:
    UpsFileType m_type = UpsFileType::Dbf;
};

/// The launcher `impups`.
void impupsScreen(core::Session& session);

/// Registers the layout `upsman`.
void registerUpsImportLayouts(platform::ReportCatalog& catalog);
/// Registers the module "impups".
void registerUpsImportModules(core::Modules& modules);

}  // namespace quorvane::shipping
