/*
 * Posts the sales and the credits of a card batch to the NCharge gateway, one signed HTTPS form
 * for each kind, and keeps the batch rows in step with what was sent. cc_requestfile_ncharge
 * drives it: the shared request step checks the set-up and splits the rows, sales go first, and
 * credits follow if the sales were not refused. For both kinds the form and its signature are
 * built, the rows are marked as sent, and then the form is posted; a post that is given up or
 * rejected for its format has its marks taken back. The row ids must enter the form and the
 * signature in the same order. The outcome lands in the session's batch run counts, in a reply and
 * an error file, and in the closing dialog.
 */
#include "card_processors/ncharge.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <optional>
#include <system_error>

#include "card_processors/answer_evaluation.h"
#include "card_processors/batch_contract.h"
#include "card_processors/sale_credit_requests.h"
#include "config/datacfg_secrets.h"
#include "core/memo_lines.h"
#include "core/session.h"
#include "core/table_open.h"
#include "core/work_selections.h"
#include "payments/card_helpers.h"
#include "payments/payment_values.h"
#include "platform/crash_point.h"
#include "platform/crypto/md5.h"
#include "platform/files/atomic_file.h"
#include "platform/store/database.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "platform/store/transaction.h"
#include "platform/store/value.h"

namespace quorvane::card_processors {

namespace fs = std::filesystem;
using core::Session;
using platform::Record;
using platform::Table;
using platform::Value;

namespace {

constexpr std::string_view kName = "NCharge";
constexpr std::string_view kFolderInvalid =
    "The NCharge (datacfg.NChargeDir) directory is not a valid directory.  Please correct this "
    "before continuing.";
// The same sentence is stored as the failure reason of the credit row and appended to the status
// lines of its order.
constexpr std::string_view kUnmatchedCredit =
    "Unable to locate original order NCharge information. Credit not sent to Ncharge.";

/// A field's value as the work row holds it: padded with blanks to the field's width.
std::string padded(const Record& record, std::string_view field) {
    const std::string value = platform::textOf(record.get(field));
    const platform::FieldDef* def = record.schema().field(field);
    // The width is compared in characters, not bytes. A value that already fills the column is
    // returned uncut, and so is the value of a field the schema does not know.
    if (def == nullptr || platform::charCount(value) >= static_cast<size_t>(def->width)) {
        return value;
    }
    return platform::padRight(value, static_cast<size_t>(def->width));
}

std::string setting(Session& session, std::string_view field) {
    return platform::alltrim(platform::textOf(batchSetting(session, "datacfg", field)));
}

// The key becomes part of the SQL text and must therefore be a column name fixed in the code; the
// value is bound. A hit moves the data set's table to the record found.
std::optional<Record> firstWhere(Session& session, std::string_view table, std::string_view key,
                                 const Value& value) {
    Table* t = core::dataSetTable(session, table);
    if (t == nullptr) {
        return std::nullopt;
    }
    // With several matches the lowest record number wins: for an order with lines at records 12
    // and 40 the line at 12 is returned.
    platform::Statement& st =
        t->database().connection().cached("SELECT _recno FROM " + core::sqlSource(*t) + " WHERE " +
                                          std::string(key) + " = ? ORDER BY _recno");
    st.reset();
    st.bind(1, value);
    std::optional<int64_t> recno;
    if (st.step()) {
        recno = st.columnInt(0);
    }
    // The statement is cached and shared, so it is reset as soon as the number is read and does
    // not stay open while the table moves.
    st.reset();
    if (!recno || !t->go(*recno)) {
        return std::nullopt;
    }
    return t->record();
}

/// The catalog item number of the order's first line and its SKU's default description.
std::pair<std::string, std::string> productOf(Session& session, int64_t ordernum) {
    // An order without lines, or whose first line has no item number, gives two empty texts.
    // addSaleFields then leaves both product fields out.
    const std::optional<Record> item = firstWhere(session, "items", "ordernum", Value(ordernum));
    if (!item) {
        return {};
    }
    const std::string number = platform::alltrim(platform::textOf(item->get("item")));
    if (number.empty()) {
        return {};
    }
    const std::optional<Record> sku = firstWhere(session, "skumast", "sku", Value(number));
    // A number missing from skumast still goes out, just without a description. The search uses
    // the full number; the cut to 18 characters comes after it.
    const std::string description =
        sku ? platform::cutToWidth(platform::textOf(sku->get("defaultdsc")), 50) : std::string();
    return {platform::cutToWidth(number, 18), description};
}

NchargeSale saleOf(Session& session, const RequestRow& row) {
    // The row must carry its customer, because the pointer is followed without a test.
    const Record& cust = *row.customer;
    NchargeSale sale;
    // The batch row's id is the transaction id of the sale. creditOf looks up this same id when
    // the sale is refunded later.
    sale.transid = row.ccbatchid();
    sale.fname = padded(cust, "firstname");
    sale.lname = padded(cust, "lastname");
    sale.street = padded(cust, "addr");
    sale.city = padded(cust, "city");
    sale.country = padded(row.row, "iso_code");
    // The country has to be filled before this line, since it decides whether the state is sent or
    // replaced.
    sale.state = nchargeState(padded(cust, "state"), sale.country);
    sale.zip = padded(cust, "zipcode");
    sale.phone = payments::NumbersOnly(platform::textOf(cust.get("phone")));
    sale.email =
        platform::textOf(cust.get("email")).empty() ? std::string() : padded(cust, "email");
    const std::string card = payments::clearCardNumber(session, row.row, "cardnum");
    const platform::FieldDef* cardField = row.row.schema().field("cardnum");
    // The number is padded to the column's width, but a number longer than the column is not cut,
    // as the larger of both lengths is used. With a width of 20, sixteen digits become 20
    // characters.
    sale.cardnumber =
        cardField != nullptr
            ? platform::padRight(card, static_cast<size_t>(std::max<int>(
                                           cardField->width, static_cast<int>(card.size()))))
            : card;
    const std::string cvv = payments::clearCvv(session, row.row, "cvv2");
    // An empty code stays empty instead of becoming four blanks, and its field is then left out of
    // the form.
    sale.cvv = cvv.empty() ? std::string() : platform::padRight(cvv, 4);
    // The column holds the year before the month: "2709" gives month "09" and year "27". The
    // padding to four characters keeps substr from throwing on a short or empty value.
    const std::string exp = platform::padRight(platform::textOf(row.row.get("exp")), 4);
    sale.expmonth = exp.substr(2, 2);
    sale.expyear = exp.substr(0, 2);
    // The sign is dropped, so the amount goes out positive with two decimals: -25.5 becomes
    // "25.50". What tells a refund from a sale is the ACTION field.
    sale.amount = platform::decimalOf(row.row.get("odr_total")).abs().toString(2);
    auto [sku, name] = productOf(session, row.ordernum());
    sale.productsku = sku;
    sale.productname = name.empty() ? std::string() : platform::padRight(name, 50);
    return sale;
}

/// One credit matched to the sale it refunds; nullopt when its order, the parent, the
/// parent's payment or the parent's batch row is missing.
std::optional<NchargeCredit> creditOf(Session& session, const RequestRow& row) {
    // The search goes from the credit's order to its parent through backodrnum, from there to the
    // parent's payment, and then to the batch row that charged it. A gap at any step ends it with
    // nullopt, and the caller then fails the credit.
    const std::optional<Record> order =
        firstWhere(session, "orders", "ordernum", Value(row.ordernum()));
    if (!order) {
        return std::nullopt;
    }
    const int64_t parentnum = platform::integerOf(order->get("backodrnum"));
    const std::optional<Record> parent =
        parentnum > 0 ? firstWhere(session, "orders", "ordernum", Value(parentnum)) : std::nullopt;
    if (!parent) {
        return std::nullopt;
    }
    const int64_t paynum = platform::integerOf(parent->get("paynum"));
    const std::optional<Record> payment =
        paynum > 0 ? firstWhere(session, "payments", "paynum", Value(paynum)) : std::nullopt;
    if (!payment) {
        return std::nullopt;
    }
    // A payment can have more than one row in the parent's batch; the lowest id is taken. MIN over
    // no rows yields NULL rather than no result, so the test below accepts just an id above zero.
    Table* rows = core::dataSetTable(session, "ccbatch");
    const std::optional<int64_t> parentId =
        rows == nullptr ? std::nullopt
                        : rows->database().connection().queryInt(
                              "SELECT MIN(ccbatchid) FROM " + core::sqlSource(*rows) +
                                  " WHERE ccbatchnum = ? AND paynum = ?",
                              {parent->get("ccbatchnum"), Value(paynum)});
    if (!parentId || *parentId <= 0) {
        return std::nullopt;
    }
    NchargeCredit credit;
    // This is the id under which the sale was posted, not the id of the credit's own row.
    credit.transid = *parentId;
    credit.orderid = platform::alltrim(platform::textOf(payment->get("nchrg_id")));
    credit.amount = platform::decimalOf(row.row.get("odr_total")).abs().toString(2);
    return credit;
}

/// Fails the credits that cannot be matched, and pends their orders, in one transaction.
bool failUnmatchedCredits(Session& session, const std::vector<RequestRow>& unmatched) {
    if (unmatched.empty()) {
        return true;
    }
    Table* rows = core::dataSetTable(session, "ccbatch");
    Table* orders = core::dataSetTable(session, "orders", "ordernum");
    if (rows == nullptr || orders == nullptr) {
        return false;
    }
    // Rows and orders change together. A record locked by another user leaves the transaction
    // uncommitted, so none of these credits is marked, and the user is told.
    const bool written = platform::unlessRecordLocked([&] {
        platform::Transaction transaction(rows->database().connection());
        for (const RequestRow& row : unmatched) {
            if (rows->go(row.recno)) {
                rows->replace(
                    {{"failed", Value(true)},
                     {"failreas", Value(core::fittedText(*rows, "failreas", kUnmatchedCredit))}});
            }
            // An order that cannot be found is passed over; its credit row is still failed.
            if (orders->setOrder("ordernum") &&
                orders->seek(Value(row.ordernum()), platform::SeekMode::Exact)) {
                orders->replace({{"pending", Value(true)},
                                 {"odrstatus", Value(core::appendedLine(orders->get("odrstatus"),
                                                                        kUnmatchedCredit))}});
            }
        }
        transaction.commit();
    });
    if (!written) {
        session.ui().message(
            "A credit row or its order of this batch is in use by another user, so nothing was "
            "posted.  Try again.");
    }
    return written;
}

/// Appends a line to a file of the folder, owner-only.
void appendLine(const fs::path& file, const std::string& line) {
    // Binary mode keeps the CR LF of the caller as written on every platform. The file is created
    // when missing and otherwise grows, so the attempts of several runs collect in it.
    std::ofstream out(file, std::ios::binary | std::ios::app);
    out << line;
    out.close();
    std::error_code code;
    // The rights are set after the stream is closed. The form with an error code does not throw,
    // so a file system that refuses the change does not stop the posting.
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write, code);
}

/// The client's options: the session's link, with the time-out of the settings.
platform::HttpsOptions gatewayOptions(Session& session) {
    // The options are copied, so the time-outs set here do not change the session's link.
    platform::HttpsOptions options = nchargeLink(session).options;
    const int64_t seconds = platform::integerOf(batchSetting(session, "datacfg", "nctimeout"));
    // A missing, zero or negative setting falls back to the default. The connect time-out is then
    // capped by the total: with nctimeout 5 and a connect limit of 30 seconds, both become 5.
    options.timeout = std::chrono::seconds(seconds > 0 ? seconds : kDefaultNchargeTimeout);
    options.connectTimeout = std::min(options.connectTimeout, options.timeout);
    return options;
}

/// How a post ended.
enum class PostEnd { Posted, TakenAsReceived, GivenUp, FormatError };

// Host and path must be the ones the md5hash among the fields was computed with, as both are part
// of the signed text.
struct Post {
    std::string host;
    std::string path;
    FormFields fields;
    fs::path replyFile;
    fs::path errorFile;
};

/// The post procedure: posts until it goes through or the user stops; keeps the reply and
/// every failed attempt in the post's files.
PostEnd postFields(Session& session, const Post& post) {
    platform::Ui& ui = session.ui();
    platform::HttpsClient client(gatewayOptions(session));
    // With an invalid host nothing was sent, so the result is GivenUp and the caller takes the
    // marks back.
    if (!client.open(post.host)) {
        ui.message(
            "The NCharge server (datacfg.ncserver) is not a valid host name.  Please "
            "correct this before continuing.");
        return PostEnd::GivenUp;
    }
    // The fields are added once. A resend posts the same client again, with the same batch id and
    // the same signature.
    for (const auto& [name, value] : post.fields) {
        client.addField(name, value);
    }
    platform::HttpsReply reply = client.post(post.path);
    PostEnd end = PostEnd::Posted;
    // The loop has three ways out: a reply that is ok, the user's word that the batch arrived, or
    // giving up. Each failed attempt is written to the error file before the user is asked.
    while (!reply.ok()) {
        appendLine(post.errorFile, "\r\n" + platform::padLeft(std::to_string(reply.result), 10) +
                                       " " + reply.error);
        if (ui.yesno("A communications error may have occured. Please contact Ncharge and ask if "
                     "you should resend this batch before proceeding.\r\r Do you wish to resend "
                     "this batch? ",
                     true)) {
            reply = client.post(post.path);
            continue;
        }
        // This question comes up only after a resend was refused. A lost reply does not prove that
        // the batch was not received, so the user decides whether the marks stay or are undone.
        if (ui.yesno("Proceed as if the batch was received correctly by Ncharge?", true)) {
            end = PostEnd::TakenAsReceived;
            break;
        }
        client.close();
        return PostEnd::GivenUp;
    }
    // By now the post has taken place, so a reply that cannot be saved leads to a message and does
    // not change the result.
    if (!reply.body.empty()) {
        try {
            platform::AtomicFile file(post.replyFile);
            file.write("\r\n" + reply.body);
            file.commit(true);
        } catch (const std::exception& error) {
            ui.message("The NCharge reply could not be kept as " +
                       post.replyFile.filename().string() + ": " + error.what());
        }
    }
    client.close();
    // This test also applies to a post taken as received: if its reply holds the failure mark,
    // FormatError replaces the user's decision and the rows are released.
    if (reply.body.find("batchsuccess=0") != std::string::npos) {
        ui.message(
            " An NCharge posting format error has occured with this batch.\r Please notify "
            "your system administrator.");
        return PostEnd::FormatError;
    }
    return end;
}

/// The batch fields and the signature of a post, then the rows' fields.
FormFields postFieldsOf(Session& session, const std::string& host, const std::string& path,
                        const platform::Secret& siteString, int64_t batchid,
                        const std::vector<int64_t>& transids, const FormFields& rowFields) {
    // batchcount is the size of transids, so rowFields must hold the fields of exactly as many
    // rows, numbered in the same order.
    FormFields fields;
    fields.emplace_back("batchcount", std::to_string(transids.size()));
    fields.emplace_back("batchid", std::to_string(batchid));
    fields.emplace_back("siteid", setting(session, "ncsite_id"));
    // The signature covers the same count, batch id and row ids that the form carries. The site
    // string is revealed for this text alone and is not a field of the form.
    fields.emplace_back("md5hash", platform::md5Hex(nchargeSignatureText(
                                       host, path, siteString.reveal(),
                                       static_cast<int64_t>(transids.size()), batchid, transids)));
    fields.insert(fields.end(), rowFields.begin(), rowFields.end());
    return fields;
}

/// Notes on the posted orders that the gateway never confirmed the post.
void noteUnconfirmed(Session& session, const SentMarks& marks) {
    Table* orders = core::dataSetTable(session, "orders");
    if (orders == nullptr) {
        return;
    }
    const std::string line = " The post of batch #" + std::to_string(marks.batchno) +
                             " to NCharge was not confirmed; it was taken as received on " +
                             historyStampNow(session).dateTime + " by: " + session.login.lastid;
    (void)platform::unlessRecordLocked([&] {
        // The notes are written together or not at all. When an order is locked they are dropped
        // without a message, and the post still counts as received.
        platform::Transaction transaction(orders->database().connection());
        for (const SentMarks::OrderBefore& order : marks.orders) {
            if (orders->go(order.recno)) {
                orders->replace(
                    {{"odrstatus", Value(core::appendedLine(orders->get("odrstatus"), line))}});
            }
        }
        transaction.commit();
    });
}

}  // namespace

NchargeLink& nchargeLink(Session& session) {
    return session.part<NchargeLink>();
}

const OutsideProcessor& nchargeProcessor() {
    static const OutsideProcessor processor{kName, "CCNCharge", "CC NCharge Funding "};
    return processor;
}

// The country arrives padded and is trimmed for the comparison, while the state is returned with
// its padding. "US" with "NY" keeps "NY"; "DE" gives "XX", and so does "us", because case matters.
std::string nchargeState(std::string_view state, std::string_view country) {
    const std::string code = platform::alltrim(country);
    return code == "US" || code == "CA" || code == "AU" ? std::string(state) : "XX";
}

// Each field name starts with the row's number in the form, counted from 1: "1_ACTION",
// "1_TRANSID", then "2_ACTION" for the next sale.
void addSaleFields(FormFields& fields, int i, const NchargeSale& sale) {
    const std::string n = std::to_string(i) + "_";
    const auto always = [&](const char* key, const std::string& value) {
        fields.emplace_back(n + key, value);
    };
    // A value made of blanks counts as missing and its field is left out. A filled value is sent
    // with its padding.
    const auto unlessBlank = [&](const char* key, const std::string& value) {
        if (!platform::alltrim(value).empty()) {
            fields.emplace_back(n + key, value);
        }
    };
    always("ACTION", "bill");
    always("TRANSID", std::to_string(sale.transid));
    always("FNAME", sale.fname);
    always("LNAME", sale.lname);
    always("STREET", sale.street);
    always("CITY", sale.city);
    always("STATE", sale.state);
    always("ZIP", sale.zip);
    always("COUNTRY", sale.country);
    unlessBlank("PHONE", sale.phone);
    unlessBlank("EMAIL", sale.email);
    always("CARDNUMBER", sale.cardnumber);
    unlessBlank("CVV", sale.cvv);
    always("EXPMONTH", sale.expmonth);
    always("EXPYEAR", sale.expyear);
    always("AMOUNT", sale.amount);
    unlessBlank("PRODUCTSKU", sale.productsku);
    unlessBlank("PRODUCTNAME", sale.productname);
}

// A credit names the sale it refunds twice, by the gateway's order id and by the sale's
// transaction id, and carries no card or customer data.
void addCreditFields(FormFields& fields, int i, const NchargeCredit& credit) {
    const std::string n = std::to_string(i) + "_";
    fields.emplace_back(n + "ACTION", "credit");
    fields.emplace_back(n + "ORDERID", platform::alltrim(credit.orderid));
    fields.emplace_back(n + "TRANSID", std::to_string(credit.transid));
    fields.emplace_back(n + "AMOUNT", credit.amount);
}

std::string nchargeSignatureText(std::string_view host, std::string_view path,
                                 std::string_view siteString, int64_t batchcount, int64_t batchid,
                                 const std::vector<int64_t>& transids) {
    // The parts are joined without separators. With site string S, two rows 501 and 502 and batch
    // 77, the text after the path is "S277501502". The order of the ids therefore matters, and the
    // path has to bring its own leading slash.
    std::string text = "https://" + std::string(host) + ":443" + std::string(path) +
                       std::string(siteString) + std::to_string(batchcount) +
                       std::to_string(batchid);
    for (int64_t id : transids) {
        text += std::to_string(id);
    }
    return text;
}

// The kind is part of the name, so the sales and the credits of one batch number do not share a
// file: batch 77 gives "Ncharge_Sales_Batch_77_RESPONSE.OUT" for sales.
fs::path nchargeReplyFile(const fs::path& folder, bool credits, int64_t batchno) {
    return folder / ("Ncharge_" + std::string(credits ? "Credits" : "Sales") + "_Batch_" +
                     std::to_string(batchno) + "_RESPONSE.OUT");
}

fs::path nchargeErrorFile(const fs::path& folder, bool credits, int64_t batchno) {
    return folder / ("Ncharge_" + std::string(credits ? "Credits" : "Sales") + "_Batch_" +
                     std::to_string(batchno) + "_ERROR.OUT");
}

// Returns the count left in run.sentcnt, or -1 when nothing was posted because a check, the
// marking or the post failed.
int64_t cc_requestfile_ncharge(Session& session, int64_t batchno, std::string_view procsetlfield) {
    BatchRun& run = batchRun(session);
    platform::Ui& ui = session.ui();
    // Sets the count in the batch run and the return value together, so both tell the same
    // failure.
    const auto refuse = [&run] {
        run.sentcnt = -1;
        return int64_t{-1};
    };
    // The site's string is read before anything changes, and only into the signature.
    std::optional<platform::Secret> siteString;
    const std::string host = setting(session, "ncserver");
    std::string path = setting(session, "ncpostlink");
    // The form and the signature use this one text. Without the slash the path would run into the
    // port number in the signed text.
    if (!path.empty() && path.front() != '/') {
        path.insert(path.begin(), '/');
    }
    // Handed to openSaleCreditRequest as the processor's own check. It fills siteString, which is
    // dereferenced below, so a request must come back only after this has returned true.
    const auto ready = [&] {
        std::string error;
        siteString = config::datacfgSecret(session, "ncstring", error);
        if (!siteString) {
            ui.message("The NCharge signature string (datacfg.ncstring) cannot be read: " + error);
            return false;
        }
        if (platform::Table* datacfg = session.area("datacfg")) {
            (void)config::moveDatacfgSecretsToVault(session, *datacfg);
        }
        // The probe opens the host name to test it and sends no form. A wrong server name is thus
        // found before any row is marked.
        platform::HttpsClient probe(gatewayOptions(session));
        if (!probe.open(host)) {
            ui.message(
                "The NCharge server (datacfg.ncserver) is not a valid host name.  Please "
                "correct this before continuing.");
            return false;
        }
        return true;
    };
    const std::optional<SaleCreditRequest> request = openSaleCreditRequest(
        session, batchno, procsetlfield,
        {kName, "nchargedir", kFolderInvalid, "posted to NCharge", "Creating NCharge export..."},
        ready);
    if (!request) {
        return -1;
    }
    // These references point into request, which lives until the end of the method.
    const fs::path& folder = request->folder;
    const CreditSplit& split = request->split;
    const std::vector<RequestRow>& sales = request->sales;
    const std::vector<RequestRow>& credits = request->credits;

    // Sales: marked and held first, then posted; a kill loses at most the post.
    int64_t salesPosted = 0;
    bool unconfirmed = false;
    if (!sales.empty()) {
        // The three lists grow in the same loop, so position n means the same row in the form, in
        // the signature and among the marked records.
        FormFields rowFields;
        std::vector<int64_t> transids;
        std::vector<int64_t> recnos;
        int i = 0;
        for (const RequestRow& row : sales) {
            addSaleFields(rowFields, ++i, saleOf(session, row));
            transids.push_back(row.ccbatchid());
            recnos.push_back(row.recno);
        }
        // The form is complete before the rows are marked, so a failure while it is being built
        // leaves no marks behind.
        const Post post{
            host, path,
            postFieldsOf(session, host, path, *siteString, batchno, transids, rowFields),
            nchargeReplyFile(folder, false, batchno), nchargeErrorFile(folder, false, batchno)};
        ui.showWait(" Marking records in this batch .... ");
        // Without marks nothing is posted; the batch is refused while its rows are still open.
        const std::optional<SentMarks> marks =
            markRowsSent(session, nchargeProcessor(), batchno, procsetlfield, recnos, {},
                         static_cast<int64_t>(recnos.size()), "ncharge.sales_marked");
        if (!marks) {
            ui.clearWait();
            return refuse();
        }
        const PostEnd end = postFields(session, post);
        platform::crashPoint("ncharge.sales_posted");
        // In both cases the sales do not count as sent, so their marks are undone. The return also
        // skips the credits, which stay as they were.
        if (end == PostEnd::GivenUp || end == PostEnd::FormatError) {
            (void)undoRowsSent(session, *marks);
            ui.clearWait();
            return refuse();
        }
        // The marks stay, the affected orders get a note, and the dialog at the end repeats that
        // the post was not confirmed.
        if (end == PostEnd::TakenAsReceived) {
            unconfirmed = true;
            noteUnconfirmed(session, *marks);
        }
        salesPosted = static_cast<int64_t>(sales.size());
    }
    run.sentcnt = salesPosted;

    // Credits: each matched to the sale it refunds; the others fail and are never posted.
    std::vector<RequestRow> unmatched;
    std::vector<NchargeCredit> matched;
    std::vector<int64_t> creditRecnos;
    for (const RequestRow& row : credits) {
        // matched and creditRecnos grow side by side, so the credits in the form are the very rows
        // that get marked. Unmatched ones are collected and failed in one go after the loop.
        if (std::optional<NchargeCredit> credit = creditOf(session, row)) {
            matched.push_back(*credit);
            creditRecnos.push_back(row.recno);
        } else {
            unmatched.push_back(row);
        }
    }
    (void)failUnmatchedCredits(session, unmatched);
    int64_t creditsPosted = 0;
    bool creditsGivenUp = false;
    if (!matched.empty()) {
        FormFields rowFields;
        std::vector<int64_t> transids;
        int i = 0;
        for (const NchargeCredit& credit : matched) {
            addCreditFields(rowFields, ++i, credit);
            transids.push_back(credit.transid);
        }
        const Post post{
            host, path,
            postFieldsOf(session, host, path, *siteString, batchno, transids, rowFields),
            nchargeReplyFile(folder, true, batchno), nchargeErrorFile(folder, true, batchno)};
        const std::optional<SentMarks> marks = markRowsSent(
            session, nchargeProcessor(), split.creditsBatchno, procsetlfield, creditRecnos, {},
            static_cast<int64_t>(creditRecnos.size()), "ncharge.credits_marked");
        // The starting value covers the case without marks: nothing is posted and the credits take
        // the same path as a post that was given up. There is then nothing to undo.
        PostEnd end = PostEnd::GivenUp;
        if (marks) {
            end = postFields(session, post);
            platform::crashPoint("ncharge.credits_posted");
        }
        if (end == PostEnd::GivenUp || end == PostEnd::FormatError) {
            if (marks) {
                (void)undoRowsSent(session, *marks);
            }
            // Sales may already have been posted by now, so the failure is remembered instead of
            // ending the method.
            creditsGivenUp = true;
        } else {
            if (end == PostEnd::TakenAsReceived) {
                unconfirmed = true;
                noteUnconfirmed(session, *marks);
            }
            creditsPosted = static_cast<int64_t>(matched.size());
        }
    }
    ui.clearWait();
    // The run is refused only when no sales went out. With three sales posted and the credits
    // given up, the method goes on, reports the three and adds a note about the credits.
    if (creditsGivenUp && salesPosted == 0) {
        return refuse();
    }
    // Credits in a batch of their own have their own counter, and sentcnt keeps the number of
    // sales. Otherwise sentcnt takes the credits' number, unless none was posted.
    if (split.separate) {
        run.ln_credits_sentcnt = creditsPosted;
    } else if (creditsPosted > 0) {
        run.sentcnt = creditsPosted;
    }

    std::string dialog;
    // The text follows what was posted. The last case is reached without sales when no credit
    // could be matched to its sale.
    if (split.saleCount > 0 && creditsPosted > 0) {
        dialog =
            " NCharge Funding sale and credit batches have been posted. \r"
            "Sales transactions were sent in batch #" +
            std::to_string(batchno) + "\rCredit transactions were sent in batch #" +
            std::to_string(split.creditsBatchno);
    } else if (split.saleCount > 0) {
        dialog = " NCharge Funding sale export batch has been posted. ";
    } else if (creditsPosted > 0) {
        dialog = " NCharge Funding credit export batch has been posted. ";
    } else {
        dialog = " NCharge Funding credit export batch was not created. ";
    }
    if (unconfirmed) {
        dialog +=
            "\r\rNCharge did not confirm the post; it was taken as received.  Ask NCharge "
            "whether the batch arrived before it is evaluated.";
    }
    // This note can appear only beside posted sales, as the case without them has already
    // returned.
    if (creditsGivenUp) {
        dialog += "\r\rThe credits were not posted; they stay open and can be posted again.";
    }
    showRequestDialog(session, dialog, *request);
    return run.sentcnt;
}

}  // namespace quorvane::card_processors
