/*
 * Writes a batch of card rows into a text file for upload to Authorize.Net, and stores and looks
 * up the gateway transaction IDs that captures and credits send back. The request function settles
 * the folder first, asks the user, opens the rows whose code has a transaction type, and passes a
 * callback that turns a row into one quoted line. While a line is built, the row's code picks both
 * the type and the order whose ID is quoted. Those IDs live in orders_more_fields, which the
 * answer evaluation fills through recordFirstTransid.
 */
#include "card_processors/authorize_net.h"

#include <filesystem>
#include <optional>
#include <system_error>

#include "card_processors/batch_contract.h"
#include "card_processors/carried_files.h"
#include "card_processors/outside_requests.h"
#include "config/datacfg_secrets.h"
#include "core/memo_lines.h"
#include "core/session.h"
#include "core/work_selections.h"
#include "payments/payment_values.h"
#include "platform/store/record.h"
#include "platform/store/table.h"
#include "platform/store/value.h"

namespace quorvane::card_processors {

namespace fs = std::filesystem;
using core::Session;
using platform::Table;
using platform::Value;

// --- the gateway transaction IDs ---------------------------------------------------------------

namespace {

Table* transidTable(Session& session) {
    return core::dataSetTable(session, "orders_more_fields", "ordernum");
}

// The seek runs on the active order, so a failed setOrder ends the test before a search by some
// other key. The call moves the table's position, which is why callers take a KeptPlace first.
bool seekOrder(Table& table, int64_t ordernum) {
    return table.setOrder("ordernum") && table.seek(Value(ordernum), platform::SeekMode::Exact);
}

}  // namespace

std::string recordedTransid(Session& session, int64_t ordernum) {
    Table* table = transidTable(session);
    if (table == nullptr || ordernum == 0) {
        return {};
    }
    const platform::KeptPlace kept(*table);
    return seekOrder(*table, ordernum) ? platform::alltrim(platform::textOf(table->get("transid")))
                                       : std::string();
}

void recordFirstTransid(Session& session, int64_t ordernum, std::string_view transid) {
    Table* table = transidTable(session);
    if (table == nullptr || ordernum == 0) {
        return;
    }
    const platform::KeptPlace kept(*table);
    // A row for the order ends the call, so a later answer for the same order does not overwrite
    // the ID stored first.
    if (seekOrder(*table, ordernum)) {
        return;
    }
    platform::Record row(table->schema());
    row.set("ordernum", Value(ordernum));
    row.set("transid", Value(core::fittedText(*table, "transid", platform::alltrim(transid))));
    (void)table->append(row);
}

std::string transidToSendBack(Session& session, std::string_view code, int64_t ordernum) {
    if (code == "CO") {
        return recordedTransid(session, ordernum);
    }
    if (code != "C3") {
        return {};
    }
    Table* orders = core::dataSetTable(session, "orders", "ordernum");
    if (orders == nullptr) {
        return {};
    }
    // Stays 0 both when the order is not found and when it has no parent, and both cases give "".
    // Example: a C3 row on order 1005 whose backodrnum is 1001 sends back the ID recorded for
    // 1001.
    int64_t parent = 0;
    {
        const platform::KeptPlace kept(*orders);
        if (seekOrder(*orders, ordernum)) {
            parent = platform::integerOf(orders->get("backodrnum"));
        }
    }
    return parent != 0 ? recordedTransid(session, parent) : std::string();
}

// --- the upload file ---------------------------------------------------------------------------

std::string authNetUploadName(int64_t batchno) {
    // The answer evaluation calls this again to find the upload files it retires, so a changed
    // name pattern would leave files already written unmatched.
    return "auth_net_req_" + std::to_string(batchno) + ".txt";
}

std::string authNetTransactionType(std::string_view code) {
    if (code == "CO") {
        return "PRIOR_AUTH_CAPTURE";
    }
    if (code == "C1") {
        return "AUTH_CAPTURE";
    }
    if (code == "C3") {
        return "CREDIT";
    }
    if (code == "C4") {
        return "AUTH_ONLY";
    }
    // The empty text doubles as a filter: the request function leaves out rows whose code ends up
    // here.
    return {};
}

std::string authNetUploadLine(const std::vector<std::string>& values) {
    std::string line;
    for (const std::string& value : values) {
        // The first value always adds its two quotes, so an empty line means no value has been
        // added yet, even when that value is blank. Example: the values 7, blank and 12.50 give
        // "7","","12.50" before the line end.
        line += (line.empty() ? "\"" : ",\"") + cleanFileValue(value) + "\"";
    }
    return line + "\r\n";
}

namespace {

constexpr std::string_view kFieldMissing =
    "The SETTINGS_CCBATCH.AN_DIR field C(150) must be added before continuing with this "
    "processor.";
constexpr std::string_view kFolderEmpty =
    "The SETTINGS_CCBATCH.AN_DIR field must be filled before continuing .";
constexpr std::string_view kFolderInvalid =
    "The Authorize.Net (settings_ccbatch.an_dir) directory is not a valid directory.  Please "
    "correct this before continuing.";

const OutsideProcessor kAuthNet{
    .name = "Authorize.Net",
    .holdCode = "",
    .holdReasonHead = "",
    .holdOrders = false,
};

/// The 25 values of a row's upload line.
std::vector<std::string> uploadValues(Session& session, int64_t batchno, const RequestRow& row) {
    // The meaning of a value lies in its position, so the blank entries must stay to hold their
    // columns. The batch number comes first and the row ID last; the evaluation matches report
    // lines to rows by these two numbers. The row must carry a customer record, as it is
    // dereferenced here.
    const platform::Record& batchRow = row.row;
    const platform::Record& customer = *row.customer;
    // Type and ID follow from the same code: a CO row sends PRIOR_AUTH_CAPTURE with its own
    // order's ID, a C1 row sends AUTH_CAPTURE with a blank ID.
    const std::string code = row.code();
    return {
        std::to_string(batchno),
        "",
        platform::alltrim(fieldText(batchRow, "codr_total")),
        "CC",
        authNetTransactionType(code),
        "",
        transidToSendBack(session, code, row.ordernum()),
        payments::clearCardNumber(session, batchRow, "cardnum"),
        mmyyFromYymm(platform::alltrim(fieldText(batchRow, "exp"))),
        "",
        "",
        "",
        "",
        std::to_string(platform::integerOf(batchRow.get("custnum"))),
        fieldText(customer, "firstname"),
        fieldText(customer, "lastname"),
        fieldText(customer, "company"),
        fieldText(customer, "addr"),
        fieldText(customer, "city"),
        fieldText(customer, "state"),
        fieldText(customer, "zipcode"),
        fieldText(customer, "phone"),
        fieldText(customer, "fax"),
        fieldText(customer, "email"),
        std::to_string(row.ccbatchid()),
    };
}

/// The Authorize.Net folder of the settings, or nullopt after the message that fits.
std::optional<fs::path> authNetFolder(Session& session, bool fieldTested) {
    // Runs before the folder checks, so the secrets are handled even when the folder turns out
    // unusable.
    moveAuthNetSecretsToVault(session);
    Table* settings = core::dataSetTable(session, "settings_ccbatch");
    // The column is tested before its content, so the user is told to add a missing field rather
    // than to fill it.
    if (fieldTested && (settings == nullptr || !settings->schema().field("an_dir"))) {
        session.ui().message(std::string(kFieldMissing));
        return std::nullopt;
    }
    if (platform::alltrim(platform::textOf(batchSetting(session, "settings_ccbatch", "an_dir")))
            .empty()) {
        session.ui().message(std::string(kFolderEmpty));
        return std::nullopt;
    }
    return outsideFolder(session, "settings_ccbatch", "an_dir", kFolderInvalid);
}

}  // namespace

void moveAuthNetSecretsToVault(Session& session) {
    Table* settings = core::dataSetTable(session, "settings_ccbatch");
    if (settings == nullptr) {
        return;
    }
    // A table already on a row stays there. If it is still at its end after goTop, it has no row
    // to work on and nothing is moved.
    if (settings->eof()) {
        settings->goTop();
    }
    if (!settings->eof()) {
        settings->refresh();
        (void)config::moveDatacfgSecretsToVault(session, *settings);
    }
}

int64_t cc_requestfile_authorize_net(Session& session, int64_t batchno,
                                     std::string_view procsetlfield) {
    platform::Ui& ui = session.ui();
    BatchRun& run = batchRun(session);
    // Set before the first check, so each early return leaves -1 in the run as well as in the
    // result.
    run.sentcnt = -1;
    const std::optional<fs::path> folder = authNetFolder(session, true);
    if (!folder) {
        return -1;
    }
    if (!ui.yesno(" Create Authorize.Net request file? ")) {
        return -1;
    }
    // C5 and C6 have no type in the gateway's file: they are left open and named.
    const std::optional<RequestRows> open = openRequestRows(
        session, batchno, procsetlfield,
        [](const RequestRow& r) { return !authNetTransactionType(r.code()).empty(); });
    if (!open) {
        return -1;
    }
    const RequestRows& rows = *open;
    const std::optional<int64_t> sent =
        sendCarriedRequest(session, kAuthNet, batchno, procsetlfield, rows,
                           *folder / authNetUploadName(batchno), {}, [&](const RequestRow& row) {
                               return authNetUploadLine(uploadValues(session, batchno, row));
                           });
    if (!sent) {
        return -1;
    }
    // Reached only after a successful send, so the user does not hear about rows left open when
    // nothing went out.
    const std::string leftOpen = leftOpenNote(rows, kAuthNet.name);
    if (!leftOpen.empty()) {
        ui.message(leftOpen);
    }
    run.sentcnt = *sent;
    return run.sentcnt;
}

}  // namespace quorvane::card_processors
