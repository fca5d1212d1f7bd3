/*
 * Prints a purchase order, then mails or faxes it to the vendor, and records in the stored PO how
 * far it got. Both entry points, printAndSendPurchaseOrder and print_purchase_order, read the
 * stored header and pass it to a PoSender, which prints first, then sends by the vendor's
 * `sendpo`, and returns the resulting status text. Two further functions produce a stored PO as a
 * document without touching its status. All of them take the order lines from the session's shared
 * `po_itemtemp` area, so it must be filled before a report runs, and settings come from the
 * session's `datacfg` row.
 */
#include "purchasing/po_sending.h"

#include <chrono>
#include <optional>
#include <system_error>
#include <utility>
#include <vector>

#include "config/settings.h"
#include "core/report_services.h"
#include "core/session.h"
#include "core/table_open.h"
#include "order_entry/order_services.h"
#include "payments/card_helpers.h"
#include "platform/fax/fax_sender.h"
#include "platform/net/smtp_client.h"
#include "platform/report/print_job.h"
#include "platform/store/store.h"
#include "platform/store/store_error.h"
#include "platform/store/table.h"
#include "platform/store/value.h"
#include "platform/store/work_table.h"
#include "platform/ui/ui.h"
#include "printing/slip_forms.h"
#include "purchasing/po_addresses.h"
#include "purchasing/purchase_orders.h"

namespace quorvane::purchasing {

namespace {

using platform::Record;
using platform::ReportOutcome;
using platform::ReportRequest;
using platform::Table;
using platform::Value;

// Kept once per session through session.part. A sender in faxOverride takes precedence;
// fromSettings owns the one poFaxSender builds, so that a reference can be handed out.
struct PoSendingServices {
    std::unique_ptr<platform::MailSender> mail;
    std::unique_ptr<platform::FaxSender> faxOverride;
    std::unique_ptr<platform::FaxSender> fromSettings;
};

// Reuses the session's open `datacfg` area and opens the table only when there is none. The result
// can be null, or still at end of file when the table has no rows, so a caller that reads the
// record directly has to test both.
Table* datacfgTable(core::Session& session) {
    Table* datacfg = session.area("datacfg");
    if (datacfg == nullptr) {
        datacfg = core::openedTable(session, "datacfg", session.dataSet.datadir);
    }
    // Moves only from end of file, so a row somebody else has positioned on stays current.
    if (datacfg != nullptr && datacfg->eof()) {
        datacfg->goTop();
    }
    return datacfg;
}

// The call to datacfgTable is made for its side effect: it opens and positions the area that
// rowText then looks up by name.
std::string setting(core::Session& session, std::string_view field) {
    (void)datacfgTable(session);
    return platform::alltrim(config::rowText(session, "datacfg", field));
}

bool settingOn(core::Session& session, std::string_view field) {
    (void)datacfgTable(session);
    return config::rowLogical(session, "datacfg", field);
}

// A field the row's layout lacks reads as empty text, the same as a blank one.
std::string trimmedField(const Record& row, std::string_view field) {
    return row.has(field) ? platform::alltrim(platform::textOf(row.get(field))) : std::string();
}

// Reads through a separately opened table, so the record position of the session's own areas is
// not moved. Nullopt means either that the table could not be opened or that no row has exactly
// this number; callers cannot tell the two apart.
std::optional<Record> storedRow(core::Session& session, std::string_view table,
                                std::string_view key, int64_t number) {
    auto rows = core::openDataSetApart(session, table, "_po_send", key);
    if (rows == nullptr || !rows->seek(Value(number), platform::SeekMode::Exact)) {
        return std::nullopt;
    }
    return rows->record();
}

std::optional<Record> storedPurchaseOrder(core::Session& session, int64_t po_number) {
    return storedRow(session, "porders", "po_number", po_number);
}

std::optional<Record> storedVendor(core::Session& session, int64_t vendornum) {
    return storedRow(session, "vendor", "vendornum", vendornum);
}

/// Writes fields of the stored PO alone; false after a message when its row is held by
/// another workstation or gone.
bool storePoFields(core::Session& session, int64_t po_number,
                   const std::vector<std::pair<std::string, Value>>& fields) {
    auto rows = core::openDataSetApart(session, "porders", "_po_status", "po_number");
    // A table that cannot be opened or a PO that is not found ends here without a message; the
    // message below belongs to a locked row.
    if (rows == nullptr || !rows->seek(Value(po_number), platform::SeekMode::Exact)) {
        return false;
    }
    try {
        rows->replace(fields);
    } catch (const platform::StoreError& e) {
        // A lock held elsewhere is an expected outcome and becomes a message and false. Other
        // store errors are passed on to the caller.
        if (e.code() != platform::StoreErrorCode::RecordLocked) {
            throw;
        }
        session.ui().message("Record is locked by another user. \r\rThe status of purchase order " +
                             std::to_string(po_number) + " was not stored.");
        return false;
    }
    return true;
}

// Creates the log on first use and finds it by its area name afterwards, so the problems of
// several POs in one session collect in the same table.
Table& autoPoErrorLog(core::Session& session) {
    if (Table* log = session.area(kAutoPoErrorLog)) {
        return *log;
    }
    return session.addArea(platform::WorkTable::create(
        session.store().work(), session.store().registry().layout(std::string(kAutoPoErrorLog)),
        std::string(kAutoPoErrorLog)));
}

/// Runs one request over `po_itemtemp` (only its lines with an item when `itemLinesOnly`).
ReportOutcome runOverLines(core::Session& session, ReportRequest request, bool itemLinesOnly) {
    // Without a `po_itemtemp` area or a report service there is nothing to run, and the caller
    // gets Failed rather than an exception.
    Table* lines = session.area(kPoItemTemp);
    if (lines == nullptr || session.context().reports() == nullptr) {
        return ReportOutcome::Failed;
    }
    // Stays an empty function when the lines are not restricted, which reportOverRows receives as
    // "no filter".
    std::function<bool(const Record&)> keep;
    if (itemLinesOnly) {
        keep = [](const Record& row) {
            return !platform::alltrim(platform::textOf(row.get("item"))).empty();
        };
    }
    // A run that yields no outcome at all counts as Failed.
    const auto outcome = core::reportOverRows(session, std::move(request), *lines, keep);
    return outcome.value_or(ReportOutcome::Failed);
}

bool previewsForSupport(core::Session& session) {
    return session.isSupportLogin() && session.login.debugmode;
}

// The switch has no default, so a compiler can warn about a newly added outcome; Failed shares the
// final return.
PoDocumentResult documentResult(ReportOutcome outcome) {
    switch (outcome) {
        case ReportOutcome::Done:
            return PoDocumentResult::Printed;
        case ReportOutcome::Cancelled:
            return PoDocumentResult::Cancelled;
        case ReportOutcome::Failed:
            break;
    }
    return PoDocumentResult::Failed;
}

/// The stored PO and its vendor with `po_itemtemp` filled, for a document of its own.
struct StoredDocument {
    // Printed stands for "nothing is missing" here, before anything has been printed. Callers
    // compare against it and return any other value as their own result.
    PoDocumentResult missing = PoDocumentResult::Printed;
    ReportRequest request;
};

// The PO and its vendor are looked up before the lines are filled, so a failed lookup leaves
// `po_itemtemp` as it was. With a value other than PoLines::Fill the lines already in that table
// are used.
StoredDocument storedDocument(core::Session& session, int64_t po_number, PoLines lines) {
    StoredDocument made;
    const std::optional<Record> porder = storedPurchaseOrder(session, po_number);
    if (!porder) {
        made.missing = PoDocumentResult::NoPurchaseOrder;
        return made;
    }
    const std::optional<Record> vendor =
        storedVendor(session, platform::integerOf(porder->get("vendornum")));
    if (!vendor) {
        made.missing = PoDocumentResult::NoVendor;
        return made;
    }
    if (lines == PoLines::Fill) {
        (void)fillPoItemTemp(session, po_number);
    }
    const std::string custom = customPoForm(session);
    made.request.layout = custom.empty() ? std::string(kPurchaseOrderLayout) : custom;
    made.request.values = purchaseOrderValues(
        session, *porder, &*vendor,
        shipViaDescription(session, platform::integerOf(porder->get("shipvia"))));
    return made;
}

// Screen asks and reports through message boxes and prints only lines with an item; Unattended
// writes send problems to the error log and prints every line.
enum class Mode { Screen, Unattended };

/// One PO's print and send, from the entry screen or for the reorder run.
class PoSender {
public:
    // The header must already be the stored row of the PO, because its number for all later writes
    // is taken from it.
    PoSender(core::Session& session, Mode mode, Record header, Record vendor, bool rvk,
             std::string shipViaName)
        : m_session(session),
          m_mode(mode),
          m_header(std::move(header)),
          m_vendor(std::move(vendor)),
          m_rvk(rvk),
          m_shipViaName(std::move(shipViaName)),
          m_po(platform::integerOf(m_header.get("po_number"))) {}

    // Printing comes first and sets m_status; a successful send then replaces it. For a vendor
    // whose `sendpo` is "email" the status goes from kStatusPrinted to kStatusEmailed, while a
    // value other than EMAIL or FAX ends after the print.
    std::string run() {
        print();
        const std::string method = platform::upper(trimmedField(m_vendor, "sendpo"));
        if (method == "EMAIL") {
            email();
        } else if (method == "FAX") {
            fax();
        }
        m_session.ui().clearWait();
        return m_status;
    }

private:
    platform::Ui& ui() { return m_session.ui(); }
    bool onScreen() const { return m_mode == Mode::Screen; }

    void listProblem(std::string text) {
        Table& log = autoPoErrorLog(m_session);
        Record row(log.schema());
        row.set("po_number", Value(m_po));
        row.set("problem", Value(std::move(text)));
        (void)log.append(row);
    }

    // Leaves output and file path to the caller. The values come from m_header as read at the
    // start, so a document made after print() still carries the status the PO had before it.
    ReportRequest request(std::string layout) {
        ReportRequest made;
        made.layout = std::move(layout);
        made.values = purchaseOrderValues(m_session, m_header, &m_vendor, m_shipViaName);
        return made;
    }

    void print() {
        std::string layout(kPurchaseOrderLayout);
        ReportRequest::Output output = ReportRequest::Output::PrintDialog;
        // The custom form is considered on screen only, and the support preview applies only
        // together with such a form.
        if (onScreen()) {
            if (std::string custom = customPoForm(m_session); !custom.empty()) {
                layout = std::move(custom);
                if (previewsForSupport(m_session)) {
                    output = ReportRequest::Output::Preview;
                }
            }
        }
        ReportRequest printed = request(layout);
        printed.output = output;
        // Whatever the printer dialog did, the PO counts as printed.
        (void)runOverLines(m_session, std::move(printed), onScreen());
        const platform::Date today = m_session.clock().today();
        // Writes these two fields alone, so other changes made to the stored PO since m_header was
        // read are not overwritten.
        if (storePoFields(
                m_session, m_po,
                {{"status", Value(std::string(kStatusPrinted))}, {"printed", Value(today)}})) {
            m_status = std::string(kStatusPrinted);
        } else {
            // The store still holds its earlier status when the write fails, so the status read at
            // the start is what the caller gets back.
            m_status = trimmedField(m_header, "status");
        }
    }

    void email() {
        if (onScreen() && !ui().yesno(std::string(kEmailQuestion))) {
            return;
        }
        {
            // Exists only within this block, so the vendor's address is in place for the settings
            // check and vendorCopy is gone before the report runs.
            core::PrivateMemvars vendorCopy(m_session);
            // On screen the address is put in place regardless; the reorder run does so only if
            // the session already has a `c1email` variable.
            if (onScreen() || m_session.memvar("c1email") != nullptr) {
                vendorCopy.set("c1email", Value(trimmedField(m_vendor, "c1email")));
            }
            // The reorder run skips the mail silently when a setting is missing.
            if (!order_entry::Check_DataCFG(m_session, "EMAIL", onScreen())) {
                return;
            }
        }
        ui().showWait(std::string(kCreatingAttachmentText));
        const std::filesystem::path attachment =
            poAttachmentPath(setting(m_session, "po_doc_dir"), m_po);
        // The attachment uses the built-in layout even when print() chose a custom form.
        ReportRequest document = request(std::string(kPurchaseOrderLayout));
        document.output = ReportRequest::Output::Pdf;
        document.pdfPath = attachment.string();
        // Both tests are needed: the path depends only on folder and PO number, so a PDF left by
        // an earlier send would satisfy the file test on its own.
        if (runOverLines(m_session, std::move(document), onScreen()) != ReportOutcome::Done ||
            !std::filesystem::exists(attachment)) {
            ui().clearWait();
            if (onScreen()) {
                ui().message(std::string(kAttachmentFailedText));
            } else {
                listProblem(std::string(kListAttachmentFailed));
            }
            return;
        }

        ui().showWait(std::string(kSendingEmailText));
        platform::MailMessage mail;
        mail.server = setting(m_session, "mailserver");
        mail.senderAddress = setting(m_session, "mailsender");
        mail.senderName = setting(m_session, "co_name");
        // With m_rvk set the mail goes to the company's own address instead of the vendor's.
        mail.recipient = m_rvk ? setting(m_session, "co_email") : trimmedField(m_vendor, "c1email");
        mail.subject = mail.senderName + " Purchase Order";
        mail.body = "Purchase Order #" + std::to_string(m_po) + " is attached to this email as " +
                    attachment.filename().string();
        mail.attachment = attachment;
        const platform::MailResult sent = poMailSender(m_session).send(mail);
        ui().clearWait();
        if (!sent.ok) {
            if (onScreen()) {
                ui().message(std::string(kEmailFailedText) + "\r\r" + sent.error);
            } else {
                listProblem(std::string(kListEmailError) + " " + sent.error);
            }
            return;
        }
        if (onScreen()) {
            ui().message(std::string(kEmailSentText));
        }
        // Reached only after a successful send. If this write fails, the mail is out but m_status
        // keeps what print() left in it.
        if (storePoFields(m_session, m_po, {{"status", Value(std::string(kStatusEmailed))}})) {
            m_status = std::string(kStatusEmailed);
        }
    }

    void fax() {
        platform::FaxSender& sender = poFaxSender(m_session);
        // Checked before the question, so nobody is asked about a fax that no program could send.
        if (!sender.available()) {
            if (onScreen()) {
                ui().message(std::string(kNoFaxProgramText));
            } else {
                listProblem(std::string(kListNoFaxProgram));
            }
            return;
        }
        // Neither this question nor the settings check after it depends on the mode, unlike their
        // counterparts in email().
        if (!ui().yesno(std::string(kFaxQuestion))) {
            return;
        }
        ui().showWait(std::string(kInitialisingFaxText));
        {
            core::PrivateMemvars vendorCopy(m_session);
            vendorCopy.set("c1fax", Value(trimmedField(m_vendor, "c1fax")));
            if (!order_entry::Check_DataCFG(m_session, "FAX", true)) {
                ui().clearWait();
                return;
            }
        }
        platform::FaxJob job;
        // As with the mail, m_rvk directs the fax to the company's own number.
        job.number = payments::NumbersOnly(m_rvk ? setting(m_session, "co_fax")
                                                 : trimmedField(m_vendor, "c1fax"));
        job.subject = "Purchase Order #" + std::to_string(m_po);
        job.company = setting(m_session, "co_name");
        job.to = trimmedField(m_vendor, "c1frstname") + " " + trimmedField(m_vendor, "c1lastname");
        job.coverFile = setting(m_session, "wfcover");
        job.port = setting(m_session, "commport");
        job.showProgress = settingOn(m_session, "wfstatus");
        job.document = faxDocumentPath();

        ReportRequest document = request(std::string(kPurchaseOrderFaxLayout));
        document.output = ReportRequest::Output::Pdf;
        document.pdfPath = job.document.string();
        platform::FaxResult result;
        if (runOverLines(m_session, std::move(document), onScreen()) == ReportOutcome::Done &&
            std::filesystem::exists(job.document)) {
            result = sender.send(job);
        } else {
            // Only the error text is filled in; the branch relies on a fresh FaxResult counting as
            // not sent, which leads to the failure handling below.
            result.error = "The fax document could not be written.";
        }
        // The fax program has taken its copy by now.
        std::error_code ignored;
        // Runs whether or not the fax went out, and before the result is examined, so the early
        // return on failure leaves no temporary file behind. The error_code form keeps a failed
        // removal from throwing.
        std::filesystem::remove(job.document, ignored);
        ui().clearWait();
        if (!result.sent()) {
            if (onScreen()) {
                ui().message(std::string(kFaxFailedText) +
                             (result.error.empty() ? std::string() : "\r\r" + result.error));
            } else {
                listProblem(std::string(kFaxFailedText));
            }
            return;
        }
        // With `wfstatus` on, progress display was requested from the fax sender, and the closing
        // message is left out.
        if (onScreen() && !job.showProgress) {
            ui().message(std::string(kFaxSentText));
        }
        if (storePoFields(m_session, m_po, {{"status", Value(std::string(kStatusFaxed))}})) {
            m_status = std::string(kStatusFaxed);
        }
    }

    // Prefers the session's temp folder, then the system's. If the system has none either, the
    // folder stays empty and the name, such as "PO#1042 fax.pdf", is relative to the current
    // directory.
    std::filesystem::path faxDocumentPath() const {
        std::filesystem::path folder = m_session.dataSet.tempdir;
        if (folder.empty()) {
            std::error_code ignored;
            folder = std::filesystem::temp_directory_path(ignored);
        }
        return folder / ("PO#" + std::to_string(m_po) + " fax.pdf");
    }

    core::Session& m_session;
    Mode m_mode;
    Record m_header;
    Record m_vendor;
    bool m_rvk;
    std::string m_shipViaName;
    // Initialised from m_header, not from the constructor's parameter, which has been moved from
    // by then. It must therefore stay declared after m_header.
    int64_t m_po;
    std::string m_status;
};

}  // namespace

// --- services -------------------------------------------------------------------------------

platform::MailSender& poMailSender(core::Session& session) {
    // The SMTP sender is created on first need and kept for the session, unless usePoMailSender
    // has already put another one in place.
    PoSendingServices& services = session.part<PoSendingServices>();
    if (!services.mail) {
        services.mail = std::make_unique<platform::SmtpMailSender>();
    }
    return *services.mail;
}

// Takes ownership and destroys the previous sender, so references obtained earlier end here.
// Passing null makes the next poMailSender call create an SMTP sender again.
void usePoMailSender(core::Session& session, std::unique_ptr<platform::MailSender> sender) {
    session.part<PoSendingServices>().mail = std::move(sender);
}

// Without an override, each call builds a new sender, so changes to `faxcmd` or `faxtimeout` take
// effect at once. That also destroys the sender of the previous call: use the returned reference
// before calling this again.
platform::FaxSender& poFaxSender(core::Session& session) {
    PoSendingServices& services = session.part<PoSendingServices>();
    if (services.faxOverride) {
        return *services.faxOverride;
    }
    int64_t seconds = 0;
    if (datacfgTable(session) != nullptr) {
        seconds = platform::integerOf(config::rowValue(session, "datacfg", "faxtimeout"));
    }
    // Covers a missing `datacfg` table as well as a zero or negative `faxtimeout`; a value of -5,
    // for example, gives the default limit.
    if (seconds <= 0) {
        seconds = kDefaultFaxTimeLimitSeconds;
    }
    services.fromSettings = std::make_unique<platform::CommandFaxSender>(
        setting(session, "faxcmd"), std::chrono::seconds(seconds));
    return *services.fromSettings;
}

// Takes ownership; null removes the override, and poFaxSender goes back to the settings.
void usePoFaxSender(core::Session& session, std::unique_ptr<platform::FaxSender> sender) {
    session.part<PoSendingServices>().faxOverride = std::move(sender);
}

std::filesystem::path poAttachmentPath(std::string_view po_doc_dir, int64_t po_number) {
    std::string folder = platform::alltrim(po_doc_dir);
    // Strips trailing separators of either kind but keeps the last remaining character, so the
    // root "/" survives. "/data/po//" with PO 1042 gives "/data/po/PO#1042.pdf"; an empty folder
    // gives the bare file name, relative to the current directory.
    while (folder.size() > 1 && (folder.back() == '/' || folder.back() == '\\')) {
        folder.pop_back();
    }
    return std::filesystem::path(folder) / ("PO#" + std::to_string(po_number) + ".pdf");
}

// kNoShipVia is returned when no method has this number. A stored method with a blank name gives
// empty text instead.
std::string shipViaDescription(core::Session& session, int64_t shipvia) {
    const std::optional<Record> method = storedRow(session, "shipmeth", "smnum", shipvia);
    if (!method) {
        return std::string(kNoShipVia);
    }
    return trimmedField(*method, "smname");
}

// Empty when no form is set or when the one set is not among the loaded layouts, which callers
// take as the signal to use kPurchaseOrderLayout.
std::string customPoForm(core::Session& session) {
    const std::string form = setting(session, "po_form");
    if (form.empty()) {
        return {};
    }
    const std::string wanted = platform::upper(printing::slipFileNamePart(form));
    for (const std::string& name : session.context().reportLayouts().names()) {
        if (platform::upper(name) == wanted &&
            session.context().reportLayouts().report(name) != nullptr) {
            // Returns the name as the layouts list it, not as the setting spells it, since the
            // comparison ignores case but a later lookup may not.
            return name;
        }
    }
    return {};
}

platform::ReportValues purchaseOrderValues(core::Session& session, const Record& porder,
                                           const Record* vendor, std::string_view shipViaName) {
    platform::ReportValues values;
    platform::addRecordValues(values, "porders", porder);
    if (vendor != nullptr) {
        platform::addRecordValues(values, "vendor", *vendor);
    } else if (const platform::TableSchema* layout = session.store().registry().find("vendor")) {
        // Without a vendor the fields are still supplied as blanks, so a layout that refers to
        // them finds them.
        platform::addBlankValues(values, "vendor", *layout);
    }
    if (Table* datacfg = datacfgTable(session); datacfg != nullptr && !datacfg->eof()) {
        platform::addRecordValues(values, "datacfg", datacfg->record());
    }
    // These are computed values that belong to no table; they are set after the record values and
    // would replace one of the same name.
    values["lc_shipvia_description"] = Value(std::string(shipViaName));
    values["vendor_information"] =
        Value(vendor != nullptr ? address_information("VENDOR", *vendor) : std::string());
    values["bill_to_address"] = Value(address_information("BILLTO", porder));
    values["ship_to_address"] = Value(address_information("SHIPTO", porder));
    return values;
}

// Adds the PO to a job shared with other documents. Printed here means that the job accepted it.
PoDocumentResult addPurchaseOrderDocument(core::Session& session, platform::PrintJob& job,
                                          int64_t po_number, PoLines lines) {
    StoredDocument document = storedDocument(session, po_number, lines);
    if (document.missing != PoDocumentResult::Printed) {
        return document.missing;
    }
    Table* rows = session.area(kPoItemTemp);
    if (rows == nullptr) {
        return PoDocumentResult::Failed;
    }
    // The rows are given to the job directly, without runOverLines, so the table is rewound here
    // for the document to start at its first line.
    rows->goTop();
    document.request.rows = rows;
    return job.add(document.request) ? PoDocumentResult::Printed : PoDocumentResult::Failed;
}

PoDocumentResult printPurchaseOrderDocument(core::Session& session, int64_t po_number,
                                            ReportRequest::Output output,
                                            const std::string& pdfPath, PoLines lines) {
    StoredDocument document = storedDocument(session, po_number, lines);
    if (document.missing != PoDocumentResult::Printed) {
        return document.missing;
    }
    document.request.output = output;
    document.request.pdfPath = pdfPath;
    // Passes false, so lines without an item are included, unlike the print from the entry screen.
    return documentResult(runOverLines(session, std::move(document.request), false));
}

// Needs `po_itemtemp` to hold the PO's lines already, as it does not fill them. The header is read
// fresh from the store, while vendor, `sendtorvk` and ship-via name are taken from the request. An
// empty result means the PO was not found.
std::string printAndSendPurchaseOrder(core::Session& session, const PoSendRequest& request) {
    std::optional<Record> header = storedPurchaseOrder(session, request.po_number);
    if (!header) {
        return {};
    }
    PoSender sender(session, Mode::Screen, std::move(*header), request.vendor, request.sendtorvk,
                    request.shipViaName);
    return sender.run();
}

// Unlike the entry screen's call, this one reads the vendor and `sendtorvk` from the store and
// fills `po_itemtemp` itself. An empty result means the PO was not found.
std::string print_purchase_order(core::Session& session, int64_t po_number,
                                 std::string_view shipViaName) {
    std::optional<Record> header = storedPurchaseOrder(session, po_number);
    if (!header) {
        return {};
    }
    std::optional<Record> vendor =
        storedVendor(session, platform::integerOf(header->get("vendornum")));
    if (!vendor) {
        // A PO whose vendor is gone is still printed, with a blank vendor record; its blank
        // `sendpo` makes run() stop after the print.
        vendor = Record(*session.store().registry().find("vendor"));
    }
    (void)fillPoItemTemp(session, po_number);
    const bool rvk = platform::logicalOf(header->get("sendtorvk"));
    PoSender sender(session, Mode::Unattended, std::move(*header), std::move(*vendor), rvk,
                    std::string(shipViaName));
    std::string status = sender.run();
    (void)session.closeArea(kPoItemTemp);
    // The line area has been closed by this point, so a caller that had `po_itemtemp` open before
    // must fill it again.
    return status;
}

}  // namespace quorvane::purchasing
