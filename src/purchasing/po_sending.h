#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "platform/report/report_service.h"
#include "platform/store/record.h"

namespace quorvane::core {
class Session;
}  // namespace quorvane::core

namespace quorvane::platform {
class FaxSender;
class MailSender;
class PrintJob;
class ReportCatalog;
}  // namespace quorvane::platform

namespace quorvane::purchasing {

/// The purchase order document and its fax copy.
inline constexpr std::string_view kPurchaseOrderLayout = "purchase_order";
inline constexpr std::string_view kPurchaseOrderFaxLayout = "purchase_order_fax";
/// The ship method's name when the PO names none.
inline constexpr std::string_view kNoShipVia = "None";

// --- the texts of the print and send ------------------------------------------------------
inline constexpr std::string_view kEmailQuestion = "Email this purchase order to vendor?";
inline constexpr std::string_view kCreatingAttachmentText =
    "Creating purchase order email attachment ...";
inline constexpr std::string_view kAttachmentFailedText = "Could not create attachment file.";
inline constexpr std::string_view kSendingEmailText = "Sending purchase order via email ...";
inline constexpr std::string_view kEmailFailedText =
    "The email was unsuccessful - the following error occurred:";
inline constexpr std::string_view kEmailSentText = "Purchase Order sucessfully emailed.";
inline constexpr std::string_view kNoFaxProgramText =
    "WinFax Pro must be installed in order to send purchase order by fax.";
inline constexpr std::string_view kFaxQuestion = "Fax this purchase order to vendor?";
inline constexpr std::string_view kInitialisingFaxText = "Initializing fax modem ...";
inline constexpr std::string_view kFaxFailedText =
    "The fax was unsuccessful - please see the WinFax Message Manager.";
inline constexpr std::string_view kFaxSentText = "Purchase Order sucessfully sent to WinFax Pro.";
// The entries of the reorder run's list `autopo_error_log`.
inline constexpr std::string_view kListAttachmentFailed = "Could not create email attachment file.";
inline constexpr std::string_view kListEmailError = "Email error:";
inline constexpr std::string_view kListNoFaxProgram = "WinFax Pro not installed.";
/// The work table of the reorder run's sending problems.
inline constexpr std::string_view kAutoPoErrorLog = "autopo_error_log";

/// The fax program's time limit when `datacfg.faxtimeout` is 0 or empty, in seconds.
inline constexpr int64_t kDefaultFaxTimeLimitSeconds = 120;

// --- the outside services ------------------------------------------------------------------

/// The mail sender purchasing uses: libcurl's SMTP unless a test put another in place.
[[nodiscard]] platform::MailSender& poMailSender(core::Session& session);
void usePoMailSender(core::Session& session, std::unique_ptr<platform::MailSender> sender);
/// The fax sender purchasing uses: the send command of `datacfg.faxcmd` with the time limit
/// of `datacfg.faxtimeout` (read afresh on each call), unless a test put another in place.
[[nodiscard]] platform::FaxSender& poFaxSender(core::Session& session);
void usePoFaxSender(core::Session& session, std::unique_ptr<platform::FaxSender> sender);

/// The attachment of a PO: "PO#<n>.pdf" in the folder `po_doc_dir`, which is joined as a
/// folder (trailing slashes or backslashes of the setting dropped); the name holds only the
/// number, so no setting or data can put a separator into it.
[[nodiscard]] std::filesystem::path poAttachmentPath(std::string_view po_doc_dir,
                                                     int64_t po_number);

/// The name of a ship method (`smname` of `shipmeth` by `smnum`), "None" when there is none.
[[nodiscard]] std::string shipViaDescription(core::Session& session, int64_t shipvia);

/// The custom purchase order form of the data set: the layout that `datacfg.po_form` names
/// (its file-name part, matched to the registered layouts in any case); "" when it names
/// none.
[[nodiscard]] std::string customPoForm(core::Session& session);

// --- the document ---------------------------------------------------------------------------

/// Registers the layouts `purchase_order` and `purchase_order_fax` (over `po_itemtemp`, with
/// the values of purchaseOrderValues; the address blocks are made from the `porders.*` and
/// `vendor.*` values when the three address texts are not given).
void registerPoDocumentLayouts(platform::ReportCatalog& catalog);

/// The values the purchase order document prints from: the PO's fields as "porders.<field>",
/// its vendor's as "vendor.<field>" (blank when the vendor is missing), the data set's
/// settings as "datacfg.<field>", `lc_shipvia_description`, and the address texts
/// `vendor_information`, `bill_to_address` and `ship_to_address`.
[[nodiscard]] platform::ReportValues purchaseOrderValues(core::Session& session,
                                                         const platform::Record& porder,
                                                         const platform::Record* vendor,
                                                         std::string_view shipViaName);

/// What became of one PO's document in a print run.
enum class PoDocumentResult {
    Printed,          // laid out and sent (or added to the job)
    Cancelled,        // the printer dialog was cancelled
    Failed,           // the layout or the output failed (a message was shown)
    NoPurchaseOrder,  // no `porders` row of that number: nothing printed
    NoVendor,         // the PO's vendor is not in `vendor`: nothing printed
};

/// Whether a document run fills `po_itemtemp` itself or prints it as the caller filled it.
enum class PoLines {
    Fill,      // the PO's stored lines (fillPoItemTemp)
    AsFilled,  // the caller filled the open `po_itemtemp` for this PO (a missing one fails)
};

/// For the print batches: adds the stored PO's document (the custom form when one is set,
/// else `purchase_order`, with the ship method named by the PO's `shipvia`) over
/// `po_itemtemp` to the job. Stamps nothing. NoPurchaseOrder / NoVendor when either is
/// missing (nothing added); Failed when the job refused the request.
[[nodiscard]] PoDocumentResult addPurchaseOrderDocument(core::Session& session,
                                                        platform::PrintJob& job, int64_t po_number,
                                                        PoLines lines = PoLines::Fill);

/// The same document printed on its own to `output` (to `pdfPath` for Pdf). Stamps nothing.
[[nodiscard]] PoDocumentResult printPurchaseOrderDocument(core::Session& session, int64_t po_number,
                                                          platform::ReportRequest::Output output,
                                                          const std::string& pdfPath = {},
                                                          PoLines lines = PoLines::Fill);

// --- print and send -------------------------------------------------------------------------

/// What the entry screen's Print hands over after it stored the PO.
struct PoSendRequest {
    explicit PoSendRequest(platform::Record vendorCopy) : vendor(std::move(vendorCopy)) {}

    int64_t po_number = 0;
    /// The vendor screen's memory copy of the vendor (`sendpo`, `c1email`, `c1fax`,
    /// `c1frstname`, `c1lastname` are read).
    platform::Record vendor;
    /// The screen's R.V.K choice: send to the data set's own address instead.
    bool sendtorvk = false;
    /// The name of the ship method the screen stands on ("None" when none).
    std::string shipViaName = std::string(kNoShipVia);
};

/// Print and send from the entry screen: prints the lines of `po_itemtemp` that have an item
/// (the custom form when set, previewed for the support login in debug mode, else
/// `purchase_order`, with the printer dialog), stores "PRINTED" and `printed` today whatever
/// the printer dialog did, then e-mails or faxes the PO by the vendor's send method with the
/// questions and messages of the screen. Returns the PO's status afterwards.
std::string printAndSendPurchaseOrder(core::Session& session, const PoSendRequest& request);

/// `print_purchase_order`: the unattended print and send of one stored PO of the reorder run:
/// its stored lines, `purchase_order` with the printer dialog, the PO's vendor row and its
/// R.V.K flag; each sending problem becomes a row of `autopo_error_log` (made when it is not
/// open). `po_itemtemp` is dropped afterwards. Returns the PO's status afterwards ("" when
/// the PO is missing).
std::string print_purchase_order(core::Session& session, int64_t po_number,
                                 std::string_view shipViaName);

}  // namespace quorvane::purchasing
