/*
 * Writes a card batch's sales and credits into separate request files and supplies the names and
 * line format they use. The writer settles leftovers of an interrupted run, asks the user, checks
 * that something can be sent, splits off the credits and reads the rows again before sending,
 * sales first. Its result goes both into the return value and into the session's BatchRun, where
 * credits moved to their own batch have a separate number and count. The file texts are built from
 * pointers into the row lists, so those lists must stay unchanged until both sends are done.
 */
#include "card_processors/echonline.h"

#include <filesystem>
#include <system_error>
#include <vector>

#include "card_processors/batch_contract.h"
#include "card_processors/outside_requests.h"
#include "core/session.h"
#include "payments/payment_values.h"
#include "platform/store/value.h"

namespace quorvane::card_processors {

namespace fs = std::filesystem;
using core::Session;

namespace {

constexpr std::string_view kFolderMissing =
    "The Echonline (datacfg.echodir) directory is not a valid directory.  Please correct this "
    "before continuing.";

// These codes go into the sale file and C3 into the credit file; rows with any other code are not
// sendable.
bool isSaleCode(std::string_view code) {
    return code == "C1" || code == "CO" || code == "C5";
}

/// A text value of a line: in double quotes, without trailing blanks, without the
/// characters that would end its field or its line early.
std::string quotedText(std::string_view value) {
    // Quotes inside the value are removed rather than doubled, and commas may stay because the
    // field is quoted: Smith, "Al" becomes "Smith, Al". An empty value gives a pair of quotes, so
    // the number of fields in a line stays the same.
    std::string clean = "\"";
    for (char c : platform::rtrim(value)) {
        if (c != '"' && static_cast<unsigned char>(c) >= 0x20 && c != 0x7f) {
            clean += c;
        }
    }
    return clean + "\"";
}

/// The processor as the held orders name it: the batch screen's name.
OutsideProcessor echoProcessor(const std::string& screenName) {
    // `name` follows the name chosen on the batch screen and can vary, while the hold code, the
    // reason and the file name are fixed.
    OutsideProcessor processor;
    processor.name = screenName;
    processor.holdCode = "CCECHOLINE";
    processor.holdReasonHead = "CC Echonline ";
    processor.fileName = "Echonline";
    return processor;
}

/// The request text of the rows, and their record numbers, in the rows' order.
std::string requestText(Session& session, const std::vector<const RequestRow*>& rows,
                        std::string_view transcode, std::vector<int64_t>& recnos) {
    // Read once for the whole file, so every line carries the same ID.
    const std::string echoId =
        platform::alltrim(platform::textOf(batchSetting(session, "datacfg", "echo_id")));
    std::string text;
    for (const RequestRow* request : rows) {
        const platform::Record& row = request->row;
        EchoRequestLine line;
        line.echoId = echoId;
        line.transcode = std::string(transcode);
        line.cardnum = payments::clearCardNumber(session, row, "cardnum");
        line.exp = platform::textOf(row.get("exp"));
        line.amount = platform::decimalOf(row.get("odr_total"));
        // The customer is used without a test, so the rows passed in must have one. They come from
        // the sendable list; rows without a customer are kept apart in noCustomer.
        line.zipcode = platform::textOf(request->customer->get("zipcode"));
        line.addr = platform::textOf(request->customer->get("addr"));
        line.mercid = request->ccbatchid();
        text += echoRequestLine(line);
        // Added in the same pass as the line, so the numbers match the text in count and order.
        recnos.push_back(request->recno);
    }
    return text;
}

/// Sends one of the two files; the lines sent, or -1 when the send was refused.
int64_t sendFile(Session& session, const OutsideProcessor& processor, const fs::path& folder,
                 int64_t batchno, std::string_view procsetlfield, const std::string& name,
                 const std::vector<const RequestRow*>& rows, std::string_view transcode) {
    FileRequest request;
    request.target = folder / name;
    // Fills rowRecnos as a side effect while it builds the bytes, so the rows named in the request
    // are exactly those in the file.
    request.bytes = requestText(session, rows, transcode, request.rowRecnos);
    request.sentcnt = static_cast<int64_t>(rows.size());
    return sendRequestFile(session, processor, batchno, procsetlfield, request) ==
                   SendOutcome::Refused
               ? -1
               : request.sentcnt;
}

/// A request staged by a run that stopped before putting it in place: published when its rows
/// were marked sent, else deleted. The batch's own files, and the credit files of every credits
/// batch (whose number only the staged name still tells).
void recoverEchoRequests(Session& session, const fs::path& folder, int64_t batchno) {
    (void)recoverRequestFile(session, folder / echoSaleFileName(batchno), batchno);
    (void)recoverRequestFile(session, folder / echoCreditFileName(batchno), batchno);
    // What follows the number in a staged credit file's name. It repeats the ending made by
    // echoCreditFileName, so the two must change together or staged credit files are no longer
    // found.
    constexpr std::string_view kCreditStaged = "_ECHO_CREDIT.TXT.b";
    // Numbers are collected first and recovered after the loop, because recovery may rename or
    // delete files in the folder being listed, and a directory iterator does not promise how it
    // shows such changes.
    std::vector<int64_t> creditBatches;
    std::error_code ec;
    // With the error_code a folder that cannot be opened gives an empty loop instead of an
    // exception.
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        // The position of the first non-digit is also the count of leading digits: 4 for a name
        // starting with 1042_ECHO_CREDIT.TXT.b.
        const size_t digits = name.find_first_not_of("0123456789");
        // Rejects names without a leading number, names of digits alone and numbers over 18
        // digits. Any 18-digit number fits into int64_t, so stoll below cannot overflow.
        if (digits == 0 || digits == std::string::npos || digits > 18 ||
            name.compare(digits, kCreditStaged.size(), kCreditStaged) != 0 ||
            !name.ends_with(".staged")) {
            continue;
        }
        const int64_t credits = std::stoll(name.substr(0, digits));
        // This batch's own credit file was handled at the top of the function.
        if (credits != batchno) {
            creditBatches.push_back(credits);
        }
    }
    for (int64_t credits : creditBatches) {
        (void)recoverRequestFile(session, folder / echoCreditFileName(credits), credits);
    }
}

std::string alreadySentText(std::string_view procsetlfield) {
    return "Every un" + std::string(procsetlfield) +
           " order of this batch was sent to Echonline already and waits for its answer; "
           "nothing was sent again.";
}

}  // namespace

// --- the files --------------------------------------------------------------------------------

std::string echoSaleFileName(int64_t batchno) {
    return std::to_string(batchno) + "_ECHO_SALE.TXT";
}

// The number has to stand first: recoverEchoRequests reads the batch back from the leading digits.
std::string echoCreditFileName(int64_t batchno) {
    return std::to_string(batchno) + "_ECHO_CREDIT.TXT";
}

std::string echoRequestBackupName(int64_t batchno) {
    return "Echonline_Batch_" + std::to_string(batchno) + "_Processed_Request.BAK";
}

std::string echoAnswerBackupName(int64_t batchno) {
    return "Echonline_Batch_" + std::to_string(batchno) + "_Processed_Answer.BAK";
}

// The sign is dropped, so a credit of -12.34 is written as 1234 and the transaction code alone
// tells it from a sale. Rounding comes before wholePart, which would otherwise cut: 12.348 gives
// 1235, not 1234.
int64_t echoAmountCents(const platform::Decimal& amount) {
    return (amount.abs() * platform::Decimal(100)).round(0).wholePart();
}

// The first five characters must all be digits, else 99999 stands in: "12345-6789" gives 12345,
// while "1234", "K1A 0B1" and an empty text give 99999.
std::string echoAvsZip(std::string_view zipcode) {
    const std::string_view first = zipcode.substr(0, 5);
    int digits = 0;
    for (char c : first) {
        digits += c >= '0' && c <= '9' ? 1 : 0;
    }
    return digits < 5 ? std::string("99999") : std::string(first);
}

// Amount and mercid are bare numbers, the other fields are quoted, and the sixth is always empty
// to hold its place. The address is cut to 20 characters before quoting, so the cut cannot remove
// the closing quote; characters that quotedText drops make it shorter still.
std::string echoRequestLine(const EchoRequestLine& line) {
    return quotedText(line.echoId) + "," + quotedText(line.transcode) + "," +
           quotedText(line.cardnum) + "," + quotedText(mmyyFromYymm(line.exp)) + "," +
           std::to_string(echoAmountCents(line.amount)) + "," + quotedText("") + "," +
           quotedText(echoAvsZip(line.zipcode)) + "," +
           quotedText(platform::rtrim(line.addr).substr(0, 20)) + "," +
           std::to_string(line.mercid) + "\r\n";
}

// --- the writer -------------------------------------------------------------------------------

int64_t cc_requestfile_echonline(Session& session, int64_t batchno,
                                 std::string_view procsetlfield) {
    platform::Ui& ui = session.ui();
    BatchRun& run = batchRun(session);
    // Every failing exit goes through here, because the screen takes the count from
    // BatchRun::sentcnt. A plain return of -1 would leave an earlier run's count there.
    const auto fail = [&run] {
        run.sentcnt = -1;
        return int64_t{-1};
    };
    const std::optional<fs::path> folder =
        outsideFolder(session, "datacfg", "echodir", kFolderMissing);
    if (!folder) {
        return fail();
    }
    // Comes before the rows are read, so that rows of an interrupted request are settled before
    // they are selected again. It runs even if the user then answers no.
    recoverEchoRequests(session, *folder, batchno);
    if (!ui.yesno(" Create Credit Card request file? ")) {
        return fail();
    }
    const auto sendable = [](const RequestRow& row) {
        return isSaleCode(row.code()) || row.code() == "C3";
    };
    // This reading only decides whether there is anything to send. The rows that are written come
    // from the second reading, after the split.
    const RequestRows open = requestRows(session, batchno, procsetlfield, sendable);
    // Rows already sent are counted apart from the open ones, so a batch that merely waits for its
    // answer is not reported as empty but goes on to the next test.
    if (open.openCount() == 0 && open.alreadySent == 0) {
        ui.message("No un" + std::string(procsetlfield) + " orders found for this batch");
        return fail();
    }
    if (open.rows.empty()) {
        // Nothing this writer may send: rows sent before wait for their answer, the others
        // cannot go to Echonline.
        const std::string note = leftOpenNote(open, "Echonline");
        // Either part may be empty; the line break is added just when both are there.
        ui.message((open.alreadySent > 0 ? alreadySentText(procsetlfield) : std::string()) +
                   (open.alreadySent > 0 && !note.empty() ? "\r" : "") + note);
        return fail();
    }
    platform::WaitNotice wait(ui, "Creating Echonline export...");
    // Done before any file is written, so a failed split ends the run with nothing sent.
    const std::optional<CreditSplit> split = splitCredits(session, batchno, "SALES", "CREDIT");
    if (!split) {
        return fail();
    }
    run.ll_separate_credits_batch = split->separate;
    run.ln_credits_batchno = split->creditsBatchno;

    // The rows again, now that the credits may stand in a batch of their own.
    const RequestRows sales = requestRows(session, batchno, procsetlfield, sendable);
    RequestRows movedCredits;
    // Without a separate batch the credits are still among `sales.rows`, and the loop below puts
    // them into creditRows; reading them here is needed only after a move.
    if (split->separate) {
        movedCredits = requestRows(session, split->creditsBatchno, procsetlfield,
                                   [](const RequestRow& row) { return row.code() == "C3"; });
    }
    // Both lists hold pointers into `sales.rows` and `movedCredits.rows`. Adding to or copying
    // over those vectors before the sends would leave the pointers dangling.
    std::vector<const RequestRow*> saleRows;
    std::vector<const RequestRow*> creditRows;
    for (const RequestRow& row : sales.rows) {
        (isSaleCode(row.code()) ? saleRows : creditRows).push_back(&row);
    }
    for (const RequestRow& row : movedCredits.rows) {
        creditRows.push_back(&row);
    }

    // A blank processor name is normal, for instance when no screen has set it, and falls back to
    // the fixed name.
    const std::string screenName = platform::alltrim(run.ccprocess).empty()
                                       ? std::string("Echonline")
                                       : platform::alltrim(run.ccprocess);
    const OutsideProcessor processor = echoProcessor(screenName);
    wait.show(" Marking records in this batch .... ");
    // Clears a count or a -1 left by an earlier run before the sales are added.
    run.sentcnt = 0;
    // Both tests are needed: the split counts the batch's sales, while saleRows holds those that
    // can be sent now. With no such row no empty file is written.
    if (split->saleCount > 0 && !saleRows.empty()) {
        const int64_t sent = sendFile(session, processor, *folder, batchno, procsetlfield,
                                      echoSaleFileName(batchno), saleRows, "EV");
        // A refused sale file ends the run before the credits are tried.
        if (sent < 0) {
            return fail();
        }
        run.sentcnt += sent;
    }
    if (split->creditCount > 0 && !creditRows.empty()) {
        const int64_t creditsBatch = split->creditsBatchno;
        const int64_t sent = sendFile(session, processor, *folder, creditsBatch, procsetlfield,
                                      echoCreditFileName(creditsBatch), creditRows, "CR");
        if (sent < 0) {
            // The sales went; the credits batch stays open for a request of its own.
            if (run.sentcnt == 0) {
                // Reached when no sale went out either, so the whole run counts as failed. With
                // five sales sent and the credits refused, the run goes on and returns 5.
                return fail();
            }
        } else if (split->separate) {
            // Credits in their own batch are counted apart: five sales and two credits leave 5 in
            // sentcnt and 2 here.
            run.ln_credits_sentcnt = sent;
        } else {
            run.sentcnt = sent;
        }
    }
    wait.clear();

    std::string closing;
    if (split->saleCount > 0 && split->creditCount > 0) {
        closing =
            " Echonline sale and credit export files have been created. \rSales "
            "transactions were sent in batch #" +
            std::to_string(batchno) + "\rCredit transactions were sent in batch #" +
            std::to_string(split->creditsBatchno);
    } else if (split->saleCount > 0) {
        closing = " Echonline sale export file has been created. ";
    } else if (split->creditCount > 0) {
        closing = " Echonline credit export file has been created. ";
    }
    // After the split, rows without a customer can stand in either batch, so both lists are joined
    // to give the user one note.
    RequestRows leftOpen;
    leftOpen.noCustomer = sales.noCustomer;
    leftOpen.noCustomer.insert(leftOpen.noCustomer.end(), movedCredits.noCustomer.begin(),
                               movedCredits.noCustomer.end());
    leftOpen.notSendable = sales.notSendable;
    const std::string note = leftOpenNote(leftOpen, "Echonline");
    if (!note.empty()) {
        closing += (closing.empty() ? "" : "\r") + note;
    }
    if (!closing.empty()) {
        ui.message(closing);
    }
    // The same value the screen finds in BatchRun::sentcnt; credits sent in a batch of their own
    // are not part of it.
    return run.sentcnt;
}

}  // namespace quorvane::card_processors
