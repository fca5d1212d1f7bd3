#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/date_pickers.h"
#include "platform/store/date.h"
#include "platform/ui/screens.h"
#include "shipping/report_dates.h"

namespace quorvane::core {
class Session;
}  // namespace quorvane::core

namespace quorvane::exports {

// --- the work tables and the documents --------------------------------------------------------
inline constexpr std::string_view kTmpvs = "tmpvs";
inline constexpr std::string_view kShipvtmp = "shipvtmp";
inline constexpr std::string_view kTempTmpvs = "temp_tmpvs";
inline constexpr std::string_view kTempDistinctVendors = "temp_distinct_vendors";
inline constexpr std::string_view kDropShipmentLog = "Drop_Shipment_Log";
/// The packing slip a vendor is sent.
inline constexpr std::string_view kDropShipSlipLayout = "packing_slip_plain_paper_standard";

// --- the texts of the screen and the send run -------------------------------------------------
inline constexpr std::string_view kUpdatingListText = "Updating list box ...";
inline constexpr std::string_view kNoDirectoryText =
    "No directory has been specified for the export process.  Please select a directory.";
inline constexpr std::string_view kInvalidDirectoryText =
    "Directory selected for export process is invalid.  Please select another.";
inline constexpr std::string_view kDirectoryTitle = "Export Directory:";
inline constexpr std::string_view kNoDirectoryAbortText =
    "Export aborted.  You must select a directory location for the Drop Ship WORD document(s).";
inline constexpr std::string_view kNoOrdersText =
    "No drop shipment orders were found for the selected criteria.";
inline constexpr std::string_view kNoSendMethodsText =
    "All selected vendors have no SEND method.  Go back to these records and select a SEND "
    "method.";
inline constexpr std::string_view kSomeWithoutMethodQuestion =
    "There is at least one vendor without a selected SEND method.  The orders for these vendors "
    "will be skipped unless you go back to the vendor record and select a SEND method.  Exit?";
inline constexpr std::string_view kSomeWithoutProgramQuestion =
    "There is at least one vendor with EXPORT as the SEND method, but there is no EXPORT program "
    "designated in the VENDOR table.  The orders for these vendors will be skipped.  Exit?";
inline constexpr std::string_view kNothingLeftText =
    "There are no orders to export.  Export aborted.";
inline constexpr std::string_view kExportQuestion = "Export selected orders?";
inline constexpr std::string_view kExportAbortedText = "Export aborted.";
inline constexpr std::string_view kCompletedText = "Export has been completed.";
inline constexpr std::string_view kNoMailServer =
    "Email server address has not been established [DATACFG.MAILSERVER].";
inline constexpr std::string_view kNoMailSender =
    "Email sender address has not been established [DATACFG.MAILSENDER].";
inline constexpr std::string_view kNoVendorEmail =
    "Vendor primary contact email address has not been established [VENDOR.C1EMAIL].";
inline constexpr std::string_view kNoCompanyName =
    "Company (sender) name is missing [DATACFG.CO_NAME].";
inline constexpr std::string_view kNoCommPort =
    "Fax modem comm port has not been established [DATACFG.COMMPORT].";
inline constexpr std::string_view kNoVendorFax =
    "Vendor primary contact fax number has not been established [VENDOR.C1FAX].";
inline constexpr std::string_view kAttachmentLogText = "Unable to create attachment file.";
inline constexpr std::string_view kAttachmentFailedText = "Could not create attachment file.";
inline constexpr std::string_view kEmailFailedText =
    "The email was unsuccessful - the following error occurred:";
inline constexpr std::string_view kNoFaxLogText =
    "Fax was unsuccessful.  WinFax Pro was not installed.";
inline constexpr std::string_view kNoFaxText =
    "WinFax Pro must be installed in order to send drop shipment orders by fax.";
inline constexpr std::string_view kInitialisingFaxText = "Initializing fax modem ...";
inline constexpr std::string_view kFaxFailedText =
    "The fax was unsuccessful - please see the WinFax Message Manager.";

/// The file name of an order's packing slip: "Drop_Ship_Order#<order>.PDF".
[[nodiscard]] std::string dropShipDocumentName(int64_t ordernum);

/// What the vendor list is built from.
struct DropShipCriteria {
    /// "Export ALL orders not previously exported": the dates are not read.
    bool exportAll = true;
    /// "Include previously exported orders that have not been shipped".
    bool includeExported = false;
    platform::Date begdate;
    platform::Date enddate;
};

/// `buildshiptemp`: `tmpvs` (one row per waiting line of a drop-ship order with its vendor)
/// and `shipvtmp` (one row per vendor, by company name, every Include "Yes"), both open in
/// their work areas. Returns the number of vendors listed.
int64_t buildshiptemp(core::Session& session, const DropShipCriteria& criteria);

/// `descline` of a `shipvtmp` row: the company's first 50 characters, six blanks, the order
/// count in 5 digits, two blanks, the send method's first 9 characters.
[[nodiscard]] std::string dropShipDescline(std::string_view company, int64_t ordercnt,
                                           std::string_view senddropsh);

/// The counters a vendor's export program is handed.
struct VendorProgramCounts {
    /// Set to 0 before each call; the program sets it to the orders it exported.
    int64_t vn_export_count = 0;
    /// Set to 0 before the first call of a run and kept between calls; what a program adds
    /// to it counts as attempted.
    int64_t vn_total_count = 0;
};

/// A vendor's export program: run with the vendor number while `TEMP_VENDOR_<vendornum>`
/// is open in a work area under that name.
using VendorProgram =
    std::function<void(core::Session& session, int64_t vendornum, VendorProgramCounts& counts)>;

/// Registers a compiled-in vendor export program under the name a vendor's `export_prg`
/// gives (compared in upper case, blanks around it dropped). A later registration of the
/// same name replaces the earlier one.
void registerVendorProgram(std::string_view name, VendorProgram program);
/// Whether a program of that name is registered.
[[nodiscard]] bool vendorProgramRegistered(std::string_view name);

/// What a send run did.
struct DropShipRunResult {
    /// False when the run ended before its first order (a refusal or No).
    bool ran = false;
    int64_t exported = 0;
    int64_t attempted = 0;
};

/// The closing message of a send run, the counts in the mask "999,999".
[[nodiscard]] std::string dropShipCompletedText(int64_t exported, int64_t attempted);

/// The Export button: sends every waiting order of the vendors included in `shipvtmp` by
/// its vendor's method (e-mail with the packing slip as a PDF attachment, fax of the
/// packing slip, or the vendor's own export program), logs every e-mail and fax attempt in
/// `Drop_Shipment_Log` and sets `orders.expdropshp` only for a send that succeeded. The
/// caller rebuilds the list afterwards.
DropShipRunResult sendDropShipOrders(core::Session& session);

/// The screen `drop_ship_vendor_files_creation`.
class DropShipFilesScreen : public platform::ScreenModel {
public:
    static constexpr std::string_view kFormName = "drop_ship_vendor_files_creation";
    static constexpr std::string_view kCaption = " Create Drop Ship Files";
    static constexpr std::string_view kHeading = " Create / Print Drop Ship Files for: ";
    static constexpr std::string_view kExportAllCaption =
        "Export ALL orders not previously exported";
    static constexpr std::string_view kIncludeExportedCaption =
        "Include previously exported orders that have not been shipped";
    static constexpr std::string_view kIncludeExportedTip =
        "Used for re-exporting of orders that were not received by the vendor";
    static constexpr std::string_view kChangeTip = "Change export directory";
    static constexpr std::string_view kExportTip = "Export orders using specified send method";
    static constexpr std::string_view kReportCaption = "Print Drop Ship Report";

    explicit DropShipFilesScreen(core::Session& session);
    std::string_view formName() const override { return kFormName; }

    /// One vendor row of the list.
    struct VendorRow {
        int64_t vendornum = 0;
        std::string company;
        std::string senddropsh;
        int64_t ordercnt = 0;
        bool include = true;
        /// The first 80 characters of `descline`, two blanks and the Include value.
        std::string text;
    };
    const std::vector<VendorRow>& vendors() const { return m_vendors; }
    /// Choosing a row toggles its Include.
    void toggle(size_t row);
    void allYes() { setAll(true); }
    void allNo() { setAll(false); }

    platform::Date begdate() const { return m_dates.begin(); }
    platform::Date enddate() const { return m_dates.end(); }
    core::ReportRange range() const { return m_dates.range(); }
    void chooseRange(core::ReportRange range);
    void setBegdate(platform::Date date);
    void setEnddate(platform::Date date);
    void pickBegdate();
    void pickEnddate();
    bool exportAll() const { return m_exportAll; }
    void setExportAll(bool on);
    bool includeExported() const { return m_includeExported; }
    void setIncludeExported(bool on);

    /// The shown export folder.
    const std::string& exportDirectory() const { return m_exportDir; }
    /// "Change": the folder chooser; a chosen folder is stored in `datacfg.dropshpdir`.
    void changeDirectory();
    /// "Export": the send run, then the list rebuilt.
    void exportOrders();
    /// The print button and "Print Drop Ship Report".
    void printBatches();
    void printReport();
    void exit() { close(); }

    /// The rows of the last list build.
    void rebuild();

private:
    void setAll(bool on);
    void storeIncludes();

    core::Session& m_session;
    shipping::ReportDates m_dates;
    bool m_exportAll = true;
    bool m_includeExported = false;
    std::string m_exportDir;
    std::vector<VendorRow> m_vendors;
};

/// The launcher registered as `drop_ship_vendor_files_creation`.
void drop_ship_vendor_files_creation(core::Session& session);

}  // namespace quorvane::exports
