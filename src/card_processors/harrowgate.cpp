/*
 * Builds the two files a batch of card orders sends to Harrowgate: the authorization request,
 * encrypted before it goes out, and the billing file named after the day. Both runs find their
 * folders, ask the user's options, recover what an earlier run left and build the file's text in
 * memory before rows are marked. Sending comes last, and a failed send leaves the marks in place
 * and tells the user to deliver the file by hand. BatchRun::sentcnt starts at -1 and gets the
 * count only once the marks are stored. The FTP client belongs to the session and is shared by
 * both runs.
 */
#include "card_processors/harrowgate.h"

#include <filesystem>
#include <map>
#include <system_error>
#include <vector>

#include "card_processors/answer_evaluation.h"
#include "card_processors/batch_contract.h"
#include "card_processors/file_transfer.h"
#include "card_processors/harrowgate_records.h"
#include "card_processors/harrowgate_setup.h"
#include "card_processors/hg_options.h"
#include "card_processors/outside_requests.h"
#include "card_processors/request_staging.h"
#include "config/datacfg_secrets.h"
#include "core/memo_lines.h"
#include "core/session.h"
#include "core/work_selections.h"
#include "order_entry/order_services.h"
#include "payments/icverify_exchange.h"
#include "payments/payment_values.h"
#include "platform/crash_point.h"
#include "platform/net/ftp_client.h"
#include "platform/store/database.h"
#include "platform/store/store_error.h"
#include "platform/store/table.h"
#include "platform/store/transaction.h"
#include "platform/ui/ui.h"

namespace quorvane::card_processors {

namespace fs = std::filesystem;
using core::Session;
using platform::Decimal;
using platform::Table;
using platform::Value;

namespace {

using Fields = std::vector<std::pair<std::string, Value>>;

// Session part that owns the FTP client; the pointer stays null until harrowgateFtpClient makes a
// client or useHarrowgateFtpClient hands one in.
struct HarrowgateFtp {
    std::unique_ptr<platform::FtpClient> client;
};

// Trimmed, so a field of blanks reads as empty; harrowgateFiles depends on this to decide whether
// a separate staging folder is set.
std::string setting(Session& session, std::string_view field) {
    return platform::alltrim(platform::textOf(batchSetting(session, "datacfg", field)));
}

// Right-aligns the number for the error texts: 42 becomes eight blanks and "42".
std::string tenWide(int64_t number) {
    return platform::padLeft(std::to_string(number), 10);
}

// Month and day with leading zeros and no year: 3 July gives "0703".
std::string mmdd(platform::Date date) {
    const auto two = [](int n) { return std::string(n < 10 ? "0" : "") + std::to_string(n); };
    return two(date.month()) + two(date.day());
}

/// The request's hold and history texts.
const OutsideProcessor& requestProcessor() {
    // Built at the first call and kept for the life of the program, so the returned reference
    // stays valid.
    static const OutsideProcessor processor{
        .name = "Harrowgate",
        .holdCode = "Harrowgate",
        .holdReasonHead = "Harrowgate Authorization",
        .batchWords = " Waiting for response. Batch#: ",
        .historyBreak = "\r\r",
        .holdOrders = true,
        .fileName = "Harrowgate",
        .historyHead = " This order has be sent to Harrowgate for cc authorization ",
    };
    return processor;
}

/// Sends one file by FTP with the password of `passwordField` from the vault; false after a
/// message (the client's text, or why the password cannot be read).
bool sendByFtp(Session& session, std::string_view serverField, std::string_view userField,
               std::string_view passwordField, std::string_view directoryField,
               const fs::path& file, bool fetch) {
    std::string error;
    // The password is read before the client is touched, so a vault failure ends the send without
    // a connection.
    const std::optional<platform::Secret> password =
        config::datacfgSecret(session, passwordField, error);
    if (!password) {
        session.ui().message("The FTP password (datacfg." + std::string(passwordField) +
                             ") cannot be read: " + error);
        return false;
    }
    return ftptransfer(session, harrowgateFtpClient(session), setting(session, serverField),
                       setting(session, userField), *password, setting(session, directoryField),
                       file.string(), fetch);
}

}  // namespace

// --- files and settings ------------------------------------------------------------------

fs::path HarrowgateFiles::requestFile() const {
    // With code "12" and vendor "ABC" this is "12.ABC.AUT1". The name differs from the encrypted
    // ".AUTH" file, so the two do not collide when both folders are the same. It needs baseName,
    // which harrowgateFiles fills only on request.
    return cardFolder / (baseName + ".AUT1");
}
fs::path HarrowgateFiles::encryptedRequest() const {
    return stagingFolder / (baseName + ".AUTH");
}
fs::path HarrowgateFiles::fetchedResponse() const {
    return stagingFolder / (baseName + ".RESP.PGP");
}
fs::path HarrowgateFiles::plainResponse() const {
    return cardFolder / (baseName + ".RESP");
}
fs::path HarrowgateFiles::billingFile(int month, int day) const {
    // The year 2000 only completes the date and, as a leap year, admits 29 February. The name,
    // such as "ASWC0703.txt", holds neither year nor batch, so batches billed on one day share one
    // file.
    return stagingFolder / ("ASWC" + mmdd(platform::Date(2000, month, day)) + ".txt");
}

std::optional<HarrowgateFiles> harrowgateFiles(Session& session, std::string_view folderMessage,
                                               bool needBaseName) {
    std::optional<fs::path> card = outsideFolder(session, "datacfg", "ext_cc_dir", folderMessage);
    if (!card) {
        return std::nullopt;
    }
    HarrowgateFiles files;
    files.cardFolder = *card;
    const std::string staging = setting(session, "ftpdir");
    if (staging.empty()) {
        // An empty ftpdir means the card folder serves for both. One that is set but not usable
        // stops the run below instead of falling back to this.
        files.stagingFolder = *card;
    } else {
        std::optional<fs::path> folder = outsideFolder(
            session, "datacfg", "ftpdir",
            "The FTP (datacfg.ftpdir) directory is not a valid directory.  Please correct this "
            "before continuing.");
        if (!folder) {
            return std::nullopt;
        }
        files.stagingFolder = *folder;
    }
    // Without a base name only billingFile gives a usable path; the other names would start at
    // their extension.
    if (needBaseName) {
        const std::string code = setting(session, "hg_vndcode");
        const std::string vendor = setting(session, "hg_vendor");
        // Both settings become part of a file name, so both must pass before they are joined.
        if (!payments::safeFileNamePart(session, code, "datacfg.hg_vndcode") ||
            !payments::safeFileNamePart(session, vendor, "datacfg.hg_vendor")) {
            return std::nullopt;
        }
        files.baseName = code + "." + vendor;
    }
    return files;
}

bool otherHarrowgateBatchWaits(Session& session, int64_t batchno) {
    Table* headers = core::dataSetTable(session, "ccbhinfo");
    if (headers == nullptr) {
        return false;
    }
    std::vector<int64_t> others;
    // The trailing % also matches process names with more text after them, and batches of
    // "External Processor" count as well. The values are bound in the order of the question marks:
    // this batch, request created, not canceled, not settled.
    platform::Statement& st = headers->database().connection().cached(
        "SELECT ccbatchno FROM " + core::sqlSource(*headers) +
        " WHERE ccbatchno <> ? AND createdreq = ? AND canceled = ? AND settlebtch = ? AND "
        "(ccprocess LIKE 'Harrowgate%' OR ccprocess LIKE 'External Processor%')");
    st.reset();
    st.bindAll({Value(batchno), Value(true), Value(false), Value(false)});
    while (st.step()) {
        others.push_back(st.columnInt(0));
    }
    st.reset();
    // The numbers were gathered and the cached statement reset first, so that query is no longer
    // open while batchAwaitsAnswers does its work. The first waiting batch settles the answer.
    for (int64_t other : others) {
        if (batchAwaitsAnswers(session, other)) {
            return true;
        }
    }
    return false;
}

// Takes the fields by value because it changes them: text passes through fittedText for its field,
// while numbers, dates and flags are written as given. It writes to the current record, so the
// caller must have positioned the table.
void writeFitted(Table& table, Fields fields) {
    for (auto& [field, value] : fields) {
        if (value.isText()) {
            value = Value(core::fittedText(table, field, value.text()));
        }
    }
    table.replace(fields);
}

// On true the table stands on the record found, which the callers then read or write. The table
// keeps the tag as its order afterwards.
bool seekNumber(Table& table, std::string_view tag, int64_t key) {
    return table.setOrder(tag) && table.seek(Value(key), platform::SeekMode::Exact);
}

// Makes the curl client at first use. The reference holds only until useHarrowgateFtpClient puts
// another client in its place.
platform::FtpClient& harrowgateFtpClient(Session& session) {
    HarrowgateFtp& ftp = session.part<HarrowgateFtp>();
    if (!ftp.client) {
        ftp.client = std::make_unique<platform::CurlFtpClient>();
    }
    return *ftp.client;
}

// Takes ownership and destroys the client held before. Passing null makes the next
// harrowgateFtpClient call create a curl client again.
void useHarrowgateFtpClient(Session& session, std::unique_ptr<platform::FtpClient> client) {
    session.part<HarrowgateFtp>().client = std::move(client);
}

// --- the request ---------------------------------------------------------------------------

int64_t cc_requestfile_harrowgate_processor(Session& session, int64_t batchno, std::string_view) {
    BatchRun& run = batchRun(session);
    // Set first, so that the early returns below leave -1 for the caller.
    run.sentcnt = -1;
    platform::Ui& ui = session.ui();
    const std::optional<HarrowgateFiles> files = harrowgateFiles(
        session,
        "The CC (datacfg.ext_cc_dir) directory is not a valid directory.  Please correct this "
        "before continuing.",
        true);
    if (!files) {
        return -1;
    }
    // Two answers in one: no value means the run is given up, while false means the file is made
    // but not encrypted or sent.
    const std::optional<bool> ftp = askHarrowgateOptions(session, false, true);
    if (!ftp) {
        return -1;
    }
    (void)recoverRequestFile(session, files->requestFile(), batchno);
    // Read after the recovery above, so the rows show the batch as that step left it.
    const RequestRows rows = requestRows(session, batchno, "processed");
    if (rows.openCount() == 0) {
        ui.message("No un-authorized orders found for this batch");
        return -1;
    }
    // Asked before anything is written, so a refusal leaves this batch as it was.
    if (otherHarrowgateBatchWaits(session, batchno)) {
        ui.message(
            "Another Harrowgate batch was sent and its response has not been evaluated yet.  "
            "Harrowgate takes one authorization file at a time: evaluate that response first, "
            "then send this batch.");
        return -1;
    }
    const std::string vendor = setting(session, "hg_vendor");
    FileRequest request;
    request.target = files->requestFile();
    for (const RequestRow& row : rows.rows) {
        const platform::Record& customer = *row.customer;
        const auto field = [&customer](const char* name) {
            return platform::textOf(customer.get(name));
        };
        const std::optional<std::string> record = harrowgateRequestRecord(
            {payments::clearCardNumber(session, row.row, "cardnum"), field("firstname"),
             field("lastname"), field("city"), field("state"), field("zipcode"), field("addr"),
             field("addr2"), platform::decimalOf(row.row.get("odr_total")), vendor});
        // No record means the amount does not fit. That row is noted as a failure and the others
        // go on.
        if (!record) {
            request.failures.push_back({row.recno, amountTooLargeText("Harrowgate"), "R"});
            continue;
        }
        // The text and the list of record numbers grow together, so only rows with a record in the
        // file are listed as written.
        request.bytes += *record;
        request.rowRecnos.push_back(row.recno);
    }
    const int64_t written = static_cast<int64_t>(request.rowRecnos.size());
    request.sentcnt = written;
    const std::string leftOpen = leftOpenNote(rows, "Harrowgate");
    std::string failedNote;
    if (!request.failures.empty()) {
        failedNote = "\r\r" + std::to_string(request.failures.size()) +
                     " order(s) were not written and failed: " + amountTooLargeText("Harrowgate");
    }
    // Ends the run only when there is nothing to store. With three rows too large and none written
    // it goes on, so that the three failures are handed to sendRequestFile, and 0 is returned
    // further down.
    if (request.rowRecnos.empty() && request.failures.empty()) {
        ui.message(" Harrowgate file was not created. " + leftOpen);
        return -1;
    }
    const SendOutcome sent = sendRequestFile(session, requestProcessor(), batchno, "", request);
    if (sent == SendOutcome::Refused) {
        return -1;
    }
    // Past the refusal the marks are stored, so the count holds from here on, whatever becomes of
    // the sending.
    run.sentcnt = written;
    const std::string path = files->requestFile().string();
    // The failure note brings its own line breaks; the note on rows left open gets them only when
    // there is one.
    const std::string notes = failedNote + (leftOpen.empty() ? "" : "\r\r" + leftOpen);
    if (written == 0) {
        ui.message(" Harrowgate file was not created. " + notes);
        return 0;
    }
    if (sent == SendOutcome::MarkedNotPublished) {
        ui.message(" Harrowgate file has been created: \r\r" + path +
                   "\r\r File has NOT been encrypted / sent to Harrowgate " + notes);
        return written;
    }
    bool encrypted = false;
    bool delivered = false;
    if (*ftp) {
        // The notice lives only in this block, so it is gone before the result is shown. Sending
        // is tried only after the encryption succeeded.
        platform::WaitNotice wait(ui, " Encrypting Authorization File .... ");
        encrypted =
            pgpcryptocx(session, path, files->encryptedRequest().string(), false, "ostrander");
        if (encrypted) {
            wait.show(" FTPing Authorization File .... ");
            delivered = sendByFtp(session, "ftpserver", "ftpuser", "ftppssword", "ftpsenddir",
                                  files->encryptedRequest(), false);
        }
    }
    platform::crashPoint("hg.sent");
    if (delivered) {
        ui.message(" Authorization file " + path +
                   "\r\r has been encrypted and sent to Harrowgate. " + notes);
    } else if (encrypted) {
        ui.message(
            " Unable to encrypt / FTP authorization file. \r\r You must manually send the "
            "file: \r\r" +
            path + notes);
    } else {
        // Reached when the user chose not to send and also when the encryption failed; in that
        // case pgpcryptocx has already shown the reason.
        platform::SystemBox box;
        box.text = " Harrowgate file has been created: \r\r" + path +
                   "\r\r File has NOT been encrypted / sent to Harrowgate " + notes;
        box.icon = platform::BoxIcon::Information;
        (void)ui.systemBox(box);
    }
    return written;
}

// --- the billing file ------------------------------------------------------------------------

namespace {

// What has to be kept of a row once its detail line is built: its place in ccbatch, the id that
// can serve as the staging witness, and the keys of its order and payment.
struct BillingRow {
    int64_t recno = 0;
    int64_t ccbatchid = 0;
    int64_t ordernum = 0;
    int64_t paynum = 0;
};

/// `hgstatecode` as a map from the state to its code.
std::map<std::string, std::string> stateCodes(Session& session) {
    // Keys are trimmed and in upper case, and a lookup must prepare its state the same way. When a
    // state occurs twice, emplace keeps the first code. Without the table the map is empty and
    // states simply have no code.
    std::map<std::string, std::string> codes;
    Table* table = core::dataSetTable(session, "hgstatecode");
    if (table == nullptr) {
        return codes;
    }
    for (table->goTop(); !table->eof(); table->skip()) {
        codes.emplace(platform::upper(platform::alltrim(platform::textOf(table->get("state")))),
                      platform::textOf(table->get("code")));
    }
    return codes;
}

/// Steps 8 and 9 of the billing run in one transaction: the rows settled and sent, the
/// failures failed, the payments and orders settled "A". The messages of missing payments
/// and orders are collected for after the commit. False after a message when a record is in
/// use (nothing written).
bool settleBillingRows(Session& session, int64_t batchno, const std::vector<BillingRow>& billed,
                       const std::vector<RowFailure>& failures,
                       std::vector<std::string>& messages) {
    Table* rows = core::dataSetTable(session, "ccbatch");
    Table* payments = core::dataSetTable(session, "payments", "paynum");
    Table* orders = core::dataSetTable(session, "orders", "ordernum");
    if (rows == nullptr || payments == nullptr || orders == nullptr) {
        return false;
    }
    const platform::Date today = session.clock().today();
    const HistoryStamp now = historyStampNow(session);
    const std::string user = session.login.lastid;
    // The commit is the last step in here, so when a record in use breaks the work off, the
    // transaction ends without it and none of these changes stay.
    const bool written = platform::unlessRecordLocked([&] {
        platform::Transaction transaction(rows->database().connection());
        std::vector<int64_t> recnos;
        for (const BillingRow& row : billed) {
            recnos.push_back(row.recno);
        }
        // The rows are settled together and before their payments and orders. A payment or order
        // not found below does not take this back.
        rows->replaceRows(recnos, {{"senttoicv", Value(true)},
                                   {"settled", Value(true)},
                                   {"processed", Value(true)},
                                   {"failed", Value(false)},
                                   {"settlapp", Value("A")}});
        for (const RowFailure& failure : failures) {
            // A row that can no longer be reached is passed over.
            if (rows->go(failure.recno)) {
                writeFitted(*rows, {{"failed", Value(true)},
                                    {"failreas", Value(failure.reason)},
                                    {"failedtype", Value(failure.failedtype)}});
            }
        }
        for (const BillingRow& row : billed) {
            // Without its payment the order of this row is skipped too, and the run goes on with
            // the next row.
            if (!seekNumber(*payments, "paynum", row.paynum)) {
                messages.push_back("ERROR 242: Unable to locate PAYMENT record. Payment Number: " +
                                   tenWide(row.paynum));
                continue;
            }
            // Marks the payment approved and settled. The new history line is put after the text
            // already in icvstatus, so earlier entries are kept.
            writeFitted(*payments,
                        {{"paysettlap", Value("A")},
                         {"paysettldt", Value(today)},
                         {"settlecc", Value(true)},
                         {"icvsettled", Value(true)},
                         {"collected", Value(collectedOfPayment(session, row.paynum))},
                         {"payapprov", Value("A")},
                         {"payvalidcc", Value(true)},
                         {"payprocdt", Value(today)},
                         {"ccprocess", Value("HARROWGATE")},
                         {"icvstatus", Value(platform::textOf(payments->get("icvstatus")) + "\r" +
                                             historyLine(session, "Harrowgate billed"))}});
            if (!seekNumber(*orders, "ordernum", row.ordernum)) {
                messages.push_back("ERROR 243: Unable to locate ORDER record. ccbatch.ordernum: " +
                                   tenWide(row.ordernum));
                continue;
            }
            // The blank line goes in only between entries: an empty history starts directly with
            // the new text, while "Paid" becomes "Paid", two breaks and then the text.
            const std::string history = platform::rtrim(platform::textOf(orders->get("odrstatus")));
            writeFitted(
                *orders,
                {{"validcc", Value(true)},
                 {"pending", Value(false)},
                 {"holdreason", Value("")},
                 {"holdcode", Value("")},
                 {"settled", Value(true)},
                 {"icvsettled", Value(true)},
                 {"settapprov", Value("A")},
                 {"processed", Value(true)},
                 {"approval", Value("A")},
                 {"odrstatus",
                  Value(history + (history.empty() ? "" : "\r\r") +
                        " This order has be sent to Harrowgate for cc billing.  "
                        "Batch#: " +
                        std::to_string(batchno) + " Sent on " + now.dateTime + " by: " + user)}});
            // Is_Order_Completed is given no table, so orders is made the selected area for the
            // call and the previous selection is restored after it. It runs after the write above,
            // so the order already carries its settled values.
            const std::string selected = session.selected();
            session.select(orders->alias());
            const bool complete = order_entry::Is_Order_Completed(session);
            session.select(selected);
            if (complete) {
                writeFitted(*orders, {{"completed", Value(true)}});
            }
        }
        // The header gets the number of rows billed, including those whose payment or order was
        // missing. A batch without a header is passed over.
        Table* headers = core::dataSetTable(session, "ccbhinfo", "ccbatchno");
        if (headers != nullptr && seekNumber(*headers, "ccbatchno", batchno)) {
            headers->replace({{"createdreq", Value(true)},
                              {"sentcnt", Value(static_cast<int64_t>(billed.size()))}});
        }
        transaction.commit();
    });
    if (!written) {
        session.ui().message("A row, payment or order of batch " + std::to_string(batchno) +
                             " is in use by another user, so no billing file was made.  Try "
                             "again.");
        return false;
    }
    // The selection is the screen's own work table, outside the stored transaction.
    if (Table* selection = session.area("srchtemp")) {
        // The seeks below move the record pointer, so the place of the user's table is kept for
        // the length of this block.
        const platform::KeptPlace kept(*selection);
        for (const BillingRow& row : billed) {
            if (seekNumber(*selection, "ordernum", row.ordernum)) {
                selection->replace({{"settled", Value(true)}, {"processed", Value(true)}});
            } else {
                // The commit is already done here, so an order missing from the selection is only
                // reported.
                messages.push_back(
                    " Error 245!  Unable to update Srchtemp.dbf! ccbatch.ordernum: " +
                    tenWide(row.ordernum));
            }
        }
    }
    return true;
}

}  // namespace

// Returns -1 when nothing was billed or marked, 0 when rows were only marked as failed, and
// otherwise the number billed, even if the file could not be put in place or sent. What can still
// stop the run is settled before the rows are touched.
int64_t cc_billingfile_harrowgate_processor(Session& session, int64_t batchno, std::string_view) {
    BatchRun& run = batchRun(session);
    run.sentcnt = -1;
    platform::Ui& ui = session.ui();
    const std::optional<HarrowgateFiles> files = harrowgateFiles(
        session,
        "The Credit Card (datacfg.ext_cc_dir) directory is not a valid directory.  Please "
        "correct this before continuing.",
        false);
    if (!files) {
        return -1;
    }
    // Taken once, so the file name and the trailers carry the same day even when the run passes
    // midnight.
    const platform::Date today = session.clock().today();
    const fs::path billing = files->billingFile(today.month(), today.day());
    const std::optional<bool> ftp = askHarrowgateOptions(session, false, false);
    if (!ftp) {
        return -1;
    }
    (void)recoverStagedRequests(session, billing, batchno);

    platform::WaitNotice wait(ui, " Creating Billing File .... ");
    // Read after the recovery, so the rows show the batch as that step left it.
    const RequestRows rows = requestRows(session, batchno, "settled");
    if (rows.openCount() == 0) {
        wait.clear();
        ui.message("No Harrowgate unsettled orders found for this batch");
        return -1;
    }
    const std::map<std::string, std::string> codes = stateCodes(session);
    const std::string vendor = setting(session, "hg_vendor");
    Table* orders = core::dataSetTable(session, "orders", "ordernum");
    if (orders == nullptr) {
        return -1;
    }
    std::vector<BillingRow> billed;
    std::vector<RowFailure> failures;
    std::vector<int64_t> noOrder;
    HarrowgateBillingSums refunds;
    HarrowgateBillingSums sales;
    std::string refundDetails;
    std::string saleDetails;
    for (const RequestRow& row : rows.rows) {
        // An order not found is only counted. Its row goes on neither list, so it is not marked
        // and can be billed later.
        if (!seekNumber(*orders, "ordernum", row.ordernum())) {
            noOrder.push_back(row.ordernum());
            continue;
        }
        const platform::Record& order = orders->record();
        const auto amount = [&order](const char* name) {
            return platform::decimalOf(order.get(name));
        };
        const std::string taxstate = platform::textOf(order.get("taxstate"));
        const auto code = codes.find(platform::upper(platform::alltrim(taxstate)));
        // Only an order type of "R" makes a refund; other types are billed as sales. A state
        // without an entry in the map passes an empty code.
        HarrowgateBillingValues values{
            platform::rtrim(platform::textOf(order.get("odr_type"))) == "R",
            order.get("odr_date").date(),
            payments::clearCardNumber(session, row.row, "cardnum"),
            taxstate,
            code == codes.end() ? std::string() : code->second,
            amount("subtotal"),
            amount("shipping"),
            amount("tax"),
            amount("odr_disc"),
            amount("odr_total"),
            row.ordernum(),
            vendor};
        // The call is given the sums of its own kind, refunds or sales, from which the trailers
        // are made after the loop.
        const std::optional<std::string> detail =
            harrowgateBillingDetail(values, values.refund ? &refunds : &sales);
        if (!detail) {
            failures.push_back({row.recno, amountTooLargeText("Harrowgate"), "R"});
            // The row is kept out of the details and of billed, so it will be marked failed and
            // not settled.
            continue;
        }
        (values.refund ? refundDetails : saleDetails) += *detail;
        billed.push_back({row.recno, row.ccbatchid(), row.ordernum(),
                          platform::integerOf(row.row.get("paynum"))});
    }
    // Details first (the refunds first, as their trailer), then the trailers.
    std::string bytes = refundDetails + saleDetails;
    // Two refunds and three sales give two refund details, three sale details, the refund trailer
    // and the sale trailer. A kind with no rows gets no trailer.
    for (const auto& [refund, sums] : {std::pair{true, refunds}, std::pair{false, sales}}) {
        if (sums.count == 0) {
            continue;
        }
        const std::optional<std::string> trailer = harrowgateBillingTrailer(refund, today, sums);
        if (!trailer) {
            wait.clear();
            ui.message(
                "The sums of this batch are too large for the trailer of the Harrowgate "
                "billing file; nothing was billed.  Bill its orders in smaller batches.");
            // No row has been marked and no file staged yet, so giving up here leaves the batch
            // open.
            return -1;
        }
        bytes += *trailer;
    }
    std::string notes = leftOpenNote(rows, "Harrowgate");
    if (!noOrder.empty()) {
        notes += std::string(notes.empty() ? "" : "  ") + std::to_string(noOrder.size()) +
                 " order(s) of this batch were not found and were not billed; they stay open.";
    }
    if (!failures.empty()) {
        notes += std::string(notes.empty() ? "" : "  ") + std::to_string(failures.size()) +
                 " order(s) were not billed and failed: " + amountTooLargeText("Harrowgate");
    }
    // With failures alone the run goes on, since they still have to be stored; it then ends with 0
    // and without a file.
    if (billed.empty() && failures.empty()) {
        wait.clear();
        ui.message(" Harrowgate file was not created. " + notes);
        return -1;
    }

    std::error_code ec;
    // Asked only when there is something to bill, so a run that just stores failures never offers
    // to replace the file. With the error code, exists does not throw, and a path it cannot check
    // counts as absent.
    const bool replacing = !billed.empty() && fs::exists(billing, ec);
    if (replacing) {
        wait.clear();
        // The file of a day has one name, so a second one would replace the first, also on
        // the server: only when the user says so.
        if (!ui.yesno(" A Harrowgate billing file was already made today: \r\r" + billing.string() +
                          "\r\r Replacing it also replaces it on the Harrowgate server, and the "
                          "orders billed in it would not be billed.  Replace it?",
                      false)) {
            ui.message(" The billing file of today was kept; this batch was not billed. ");
            return -1;
        }
        wait.show(" Creating Billing File .... ");
    }

    // The file is staged, the rows settled, then the file put in place and sent: a rerun
    // never bills a row twice, and a kill loses at most the send.
    const int64_t witness = billed.empty() ? 0 : billed.front().ccbatchid;
    // The batch and the id of its first billed row go with the staged file. The witness is 0 only
    // when nothing is billed, and then no file is staged.
    const StagedRequest staged = stagedRequestFor(billing, batchno, witness);
    std::string error;
    // Staged before the rows are settled, so a full disk or a bad folder stops the run while the
    // batch is still open.
    if (!billed.empty() && !stageRequest(staged, bytes, error)) {
        wait.clear();
        ui.message("Cannot create the Harrowgate billing file " + billing.string() + ": " + error);
        return -1;
    }
    platform::crashPoint("hg.billing.staged");
    std::vector<std::string> messages;
    if (!settleBillingRows(session, batchno, billed, failures, messages)) {
        // The rows were not settled, so the staged file must go; otherwise a later recovery could
        // find a file for rows that are still open. With nothing staged the call has no effect.
        fs::remove(staged.staged, ec);
        return -1;
    }
    platform::crashPoint("hg.billing.marked");
    wait.clear();
    // Shown only now, after the commit, so no transaction stays open while the user reads.
    for (const std::string& text : messages) {
        ui.message(text);
    }
    const int64_t count = static_cast<int64_t>(billed.size());
    run.sentcnt = count;
    if (billed.empty()) {
        ui.message(" Harrowgate file was not created. " + notes);
        return 0;
    }
    if (replacing) {
        // The earlier file is kept until the new rows are settled, so a run that stops before this
        // point leaves it in place.
        fs::remove(billing, ec);
    }
    // The rows are settled by now, so the count is returned even on failure. The staged file is
    // left for recoverStagedRequests to handle at the next billing of this batch.
    if (!publishRequest(staged, error)) {
        ui.message("The orders of batch " + std::to_string(batchno) +
                   " are billed, but the billing file could not be put in place: " + error +
                   "  It is put in place when the batch is billed again.");
        return count;
    }
    platform::crashPoint("hg.billing.published");
    const std::string tail = notes.empty() ? "" : "\r\r" + notes;
    // The choice not to send counts as a finished run: the file is in place and the user is told
    // where it lies.
    if (!*ftp) {
        platform::SystemBox box;
        box.text = " Harrowgate file has been created. \r\r You opted to manually send the file: " +
                   billing.string() + tail;
        box.icon = platform::BoxIcon::Information;
        (void)ui.systemBox(box);
        return count;
    }
    bool delivered = false;
    {
        platform::WaitNotice sending(ui, " FTPing Billing File .... ");
        // Uses its own set of server, user, password and directory fields, apart from those of the
        // authorization request.
        delivered =
            sendByFtp(session, "ftpserver1", "ftpuser1", "ftppsswrd1", "ftpdir1", billing, false);
    }
    platform::crashPoint("hg.billing.sent");
    if (delivered) {
        ui.message(" Billing file " + billing.string() + "\r\r has been sent to Harrowgate. " +
                   tail);
    } else {
        // Nothing is taken back after a failed send: the orders stay billed and the file stays in
        // its folder for the user to deliver.
        ui.message(
            " Unable to FTP billing file to Harrowgate. \r\r You must manually send the "
            "file: \r\r" +
            billing.string() + tail);
    }
    return count;
}

}  // namespace quorvane::card_processors
