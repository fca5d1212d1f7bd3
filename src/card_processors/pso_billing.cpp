/*
 * Turns the open rows of one batch into a tab-separated request text and hands it to
 * sendRequestFile with the record numbers of the rows in it. cc_requestfile_psobilling first
 * settles the folder, the account, the user's consent, the rows to send and a leftover results
 * file, and only then builds lines through psoRequestLine. The request's name comes from
 * psoRequestFileName here and in the evaluator, which later retires the file by that name.
 */
#include "card_processors/pso_billing.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

#include "card_processors/answer_evaluation.h"
#include "card_processors/batch_contract.h"
#include "core/session.h"
#include "payments/payment_values.h"
#include "platform/store/value.h"

namespace quorvane::card_processors {

namespace fs = std::filesystem;
using core::Session;

namespace {

constexpr std::string_view kFolderMissing =
    "The Credit Card (settings_ccbatch.psob_dir) directory is not a valid directory.  Please "
    "correct this before continuing.";
constexpr std::string_view kAccountMissing =
    "No merchant account number has been entered in the SETTINGS_CCBATCH.PSOB_ACCTN field.  "
    "Please fill this before continuing.";

/// A value of a line: without trailing blanks and without the characters that would end its
/// field or its line early.
std::string plainValue(std::string_view value) {
    std::string clean;
    for (char c : platform::rtrim(value)) {
        // The cast matters where char is signed: bytes from 0x80 up would count as negative and be
        // dropped. A control character is left out, not replaced by a blank, so "Main\tSt  "
        // becomes "MainSt".
        if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7f) {
            clean += c;
        }
    }
    return clean;
}

/// The amount as the row carries it, without blanks or sign.
std::string plainAmount(std::string_view codr) {
    // Blanks go wherever they stand and so does a minus, so " -12.50" becomes "12.50". The sign is
    // lost here; the line's last value is chosen from the row's code, not from the amount.
    std::string amount;
    for (char c : codr) {
        if (c != ' ' && c != '-') {
            amount += c;
        }
    }
    return amount;
}

std::string settingText(Session& session, std::string_view field) {
    return platform::alltrim(platform::textOf(batchSetting(session, "settings_ccbatch", field)));
}

}  // namespace

std::string psoRequestFileName(int64_t batchno) {
    return "psobill_ccprocessing_" + std::to_string(batchno) + ".txt.pgp";
}

std::string psoResultsFileName(int64_t batchno) {
    return "results_psobill_ccprocessing_" + std::to_string(batchno) + ".txt";
}

int psoCardType(std::string_view cardtype) {
    const std::string type = platform::upper(platform::alltrim(cardtype));
    if (type == "V") {
        return 1;
    }
    if (type == "M") {
        return 2;
    }
    return type == "A" ? 3 : 4;
}

std::string psoRequestLine(const PsoRequestLine& line) {
    // The position of a value is its meaning, so an unfilled column still needs its empty string:
    // dropping one would shift all later columns. The 22 values here, the 16 empty ones added
    // below and the closing flag make the 39.
    std::vector<std::string> values = {
        plainValue(line.account),
        plainValue(line.firstname),
        plainValue(line.lastname),
        std::to_string(line.custnum),
        "",  // company
        plainValue(line.addr),
        plainValue(line.city),
        "",  // state
        plainValue(line.zipcode),
        plainValue(line.country),
        "",  // phone
        "",  // fax
        "",  // email
        std::to_string(psoCardType(line.cardtype)),
        plainValue(line.cardnum),
        mmyyFromYymm(platform::alltrim(line.exp)),
        "0",  // subtotal
        "0",  // taxtotal
        "0",  // shiptotal
        plainAmount(line.amount),
        "Corlett Sale",
        std::to_string(line.paynum),
    };
    values.resize(values.size() + 11 + 5);  // the ship-to fields and udf1 to udf5, empty
    // Appended after the resize, so it stays the last column. Only the code "C3", blanks aside and
    // in upper case, gives "1".
    values.push_back(platform::alltrim(line.code) == "C3" ? "1" : "0");
    std::string text;
    for (size_t i = 0; i < values.size(); ++i) {
        text += (i == 0 ? "" : "\t") + values[i];
    }
    return text + "\r\n";
}

int64_t cc_requestfile_psobilling(Session& session, int64_t batchno,
                                  std::string_view procsetlfield) {
    platform::Ui& ui = session.ui();
    const std::optional<fs::path> folder =
        outsideFolder(session, "settings_ccbatch", "psob_dir", kFolderMissing);
    if (!folder) {
        return -1;
    }
    const std::string account = settingText(session, "psob_acctn");
    if (account.empty()) {
        ui.message(std::string(kAccountMissing));
        return -1;
    }
    // A request staged by a run that stopped before putting it in place.
    (void)recoverRequestFile(session, *folder / psoRequestFileName(batchno), batchno);
    if (!ui.yesno(" Create PSO Billing Credit Card request file? ")) {
        return -1;
    }
    const RequestRows open = requestRows(session, batchno, procsetlfield);
    // Rows sent earlier keep the run going past this point, so the user gets the later message
    // about waiting answers instead of "no orders".
    if (open.openCount() == 0 && open.alreadySent == 0) {
        ui.message("No un" + std::string(procsetlfield) + " orders found for this batch");
        return -1;
    }
    const fs::path results = *folder / psoResultsFileName(batchno);
    std::error_code ec;
    // The error-code form does not throw; a path that cannot be looked up counts as no file.
    if (fs::exists(results, ec)) {
        ui.messbig(
            " Warning!  The Credit Card ANSWER file (.ans) for this batch not been processed. "
            " The order(s) that the answer file was created for may not be marked as " +
            std::string(procsetlfield) + ". ");
        ui.messbig(
            " You need to clean up that file before running another request file for this "
            "batch. The file is: \r\r" +
            results.string());
        return -1;
    }
    if (!setTransactionTypes(session, batchno, mixedCaseTransactionType)) {
        return -1;
    }
    const std::string note = leftOpenNote(open, "PSO Billing");
    // Two empty cases with different results: rows already sent give -1, as nothing may go out
    // again; open rows of which none could be written give 0 below, which a caller can tell from a
    // refusal.
    if (open.rows.empty() && open.alreadySent > 0) {
        // Rows sent before wait for their answer; they are never written again.
        ui.message("Every un" + std::string(procsetlfield) +
                   " order of this batch was sent to PSO Billing already and waits for its "
                   "answer; nothing was sent again." +
                   (note.empty() ? std::string() : "\r" + note));
        return -1;
    }
    if (open.rows.empty()) {
        ui.message("No records were found for the request file." +
                   (note.empty() ? std::string() : "\r" + note));
        return 0;
    }

    FileRequest request;
    request.target = *folder / psoRequestFileName(batchno);
    for (const RequestRow& row : open.rows) {
        // Dereferenced without a test: `rows` must hold only rows whose customer was found.
        const platform::Record& customer = *row.customer;
        PsoRequestLine line;
        line.account = account;
        line.firstname = platform::textOf(customer.get("firstname"));
        line.lastname = platform::textOf(customer.get("lastname"));
        line.custnum = platform::integerOf(customer.get("custnum"));
        line.addr = platform::textOf(customer.get("addr"));
        line.city = platform::textOf(customer.get("city"));
        line.zipcode = platform::textOf(customer.get("zipcode"));
        line.country = platform::textOf(customer.get("country"));
        line.cardtype = platform::textOf(row.row.get("cardtype"));
        line.cardnum = payments::clearCardNumber(session, row.row, "cardnum");
        line.exp = platform::textOf(row.row.get("exp"));
        line.amount = platform::textOf(row.row.get("codr_total"));
        line.paynum = platform::integerOf(row.row.get("paynum"));
        line.code = row.code();
        // One line and one record number are added together in each turn. That pairing lets the
        // rows passed on for marking be exactly the rows in the file, and makes the count of
        // record numbers the count of lines.
        request.bytes += psoRequestLine(line);
        request.rowRecnos.push_back(row.recno);
    }
    // Runs over the finished text, so it reaches the account and card values too. Tabs and line
    // ends are untouched, and the column count stays the same.
    request.bytes.erase(std::remove(request.bytes.begin(), request.bytes.end(), '%'),
                        request.bytes.end());
    request.sentcnt = static_cast<int64_t>(request.rowRecnos.size());

    // A filled `ccprocess` of the run wins; a blank one falls back to "PSOBilling". The chosen
    // name is also the hold code and, with a blank after it, the head of the hold reason.
    const std::string name = platform::alltrim(batchRun(session).ccprocess).empty()
                                 ? std::string("PSOBilling")
                                 : platform::alltrim(batchRun(session).ccprocess);
    const std::string reasonHead = name + " ";
    OutsideProcessor processor;
    processor.name = name;
    processor.holdCode = name;
    processor.holdReasonHead = reasonHead;
    processor.fileName = "PSO Billing";
    {
        // The inner block ends the wait notice before the closing message is shown.
        platform::WaitNotice wait(ui, " Marking records in this batch .... ");
        if (sendRequestFile(session, processor, batchno, procsetlfield, request) ==
            SendOutcome::Refused) {
            return -1;
        }
    }
    ui.messblue(" Request file has been created. \r\r File is: " + request.target.string() +
                (note.empty() ? std::string() : "\r\r" + note));
    return request.sentcnt;
}

}  // namespace quorvane::card_processors
