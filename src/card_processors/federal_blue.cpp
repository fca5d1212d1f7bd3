/*
 * Sends a batch's card sales and credits as "~"-separated request files and applies the
 * comma-separated answer to the rows and their payments. The writer first checks that something
 * can be sent, then lets splitCredits separate the credits, reads the rows again and sends up to
 * two files through buildRequest and sendRequestFile. The evaluator finds rows by the row id that
 * starts each request line and adds two ids to the payment. BatchRun carries the counts, with a
 * separate one for credits that went to their own batch. Request and answer are kept as backups
 * after an evaluation.
 */
#include "card_processors/federal_blue.h"

#include <algorithm>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "card_processors/answer_evaluation.h"
#include "card_processors/batch_contract.h"
#include "card_processors/outside_requests.h"
#include "core/session.h"
#include "core/work_selections.h"
#include "payments/payment_values.h"
#include "platform/files/code_page.h"
#include "platform/store/table.h"

namespace quorvane::card_processors {

namespace fs = std::filesystem;
using core::Session;
using platform::Value;

namespace {

constexpr std::string_view kProcessorName = "Federal Blue";
constexpr std::string_view kFolderInvalid =
    "The Federal Blue (datacfg.FedBlueDir) directory is not a valid directory.  Please correct "
    "this before continuing.";
/// The amount's width in a line ("9999999.99" does not fit).
constexpr int kAmountWidth = 9;
/// The request line's security code, for the masked backup.
constexpr int kCvvPosition = 19;

const OutsideProcessor kFederalBlue{
    .name = kProcessorName, .holdCode = "CCFedBlue", .holdReasonHead = "CC Federal Blue "};

const AnswerLayout& answerLayout() {
    // The numbers are one-based positions in the line; fields 1 and 6 are not read. The two ids at
    // 3 and 4 are used only when the payment is updated.
    static const AnswerLayout layout{',',
                                     true,
                                     {{2, "batchid", 10, ColumnKind::Number},
                                      {3, "fedblueid", 5, ColumnKind::Number},
                                      {4, "bankid", 10, ColumnKind::Number},
                                      {5, "authcode", 10},
                                      {7, "status", 1}}};
    return layout;
}

std::string field(const platform::Record& record, const char* name) {
    return platform::textOf(record.get(name));
}

// Turns each comma into a hyphen, so "Main St, Apt 4" is sent as "Main St- Apt 4". It is applied
// to names, address lines, city, country and email.
std::string hyphens(std::string text) {
    std::replace(text.begin(), text.end(), ',', '-');
    return text;
}

// The codes that go into the sale file. C3 is the credit code, and a row with any other code is
// not sent by this writer.
bool isSale(const RequestRow& row) {
    const std::string code = row.code();
    return code == "C1" || code == "CO" || code == "C5";
}

/// The catalog item of the order's first line and its SKU's description ("" when none).
std::pair<std::string, std::string> firstItem(Session& session, int64_t ordernum) {
    platform::Table* items = core::dataSetTable(session, "items", "ordernum");
    platform::Table* skus = core::dataSetTable(session, "skumast", "sku");
    // Only the items table is required. Without the SKU table the item is still returned, with an
    // empty description.
    if (items == nullptr) {
        return {};
    }
    // The seek moves the current record of a table that other code may be using, so its place is
    // kept for the length of this function; the SKU table gets the same treatment below.
    const platform::KeptPlace keptItems(*items);
    if (!items->seek(Value(ordernum), platform::SeekMode::Exact)) {
        return {};
    }
    // The item is cut to 18 characters before the lookup, so the SKU is searched by the same text
    // that is sent.
    const std::string item =
        platform::cutToWidth(platform::alltrim(field(items->record(), "item")), 18);
    std::string description;
    if (skus != nullptr && !item.empty()) {
        const platform::KeptPlace keptSkus(*skus);
        if (skus->seek(Value(item), platform::SeekMode::Exact)) {
            description = platform::cutToWidth(field(skus->record(), "defaultdsc"), 50);
        }
    }
    return {item, description};
}

// Builds one line of 24 values whose order is the file format. The amount is sent without its
// sign, so -25 becomes "25.00", and the type passed in ("SALES" or "CREDIT") tells the direction.
std::string requestLine(Session& session, const RequestRow& request, int64_t batchno,
                        std::string_view type) {
    const platform::Record& row = request.row;
    const platform::Record& customer = *request.customer;
    const auto [item, description] = firstItem(session, request.ordernum());
    const std::vector<std::string> values = {
        std::to_string(request.ccbatchid()),
        std::to_string(batchno),
        platform::decimalOf(row.get("odr_total")).abs().toString(2),
        field(row, "mop"),
        std::string(type),
        payments::clearCardNumber(session, row, "cardnum"),
        mmyyFromYymm(field(row, "exp")),
        std::to_string(platform::integerOf(customer.get("custnum"))),
        hyphens(field(customer, "firstname")),
        hyphens(field(customer, "lastname")),
        hyphens(field(customer, "addr")),
        hyphens(field(customer, "addr2")),
        hyphens(field(customer, "city")),
        field(customer, "state"),
        field(customer, "zipcode"),
        hyphens(field(customer, "country")),
        field(customer, "phone"),
        hyphens(field(customer, "email")),
        payments::clearCvv(session, row, "cvv2"),
        "Order #" + std::to_string(request.ordernum()),
        item,
        description,
        "",
        "",
    };
    std::string line;
    for (const std::string& value : values) {
        // Each value is followed by "~", the last one too, so a line has 24 of them. An empty
        // value still leaves its separator, which keeps the later positions fixed.
        line += requestFileValue(platform::alltrim(value)) + "~";
    }
    return line + "\r\n";
}

/// One file's request: its lines, the rows written and those failed for their amount.
FileRequest buildRequest(Session& session, const fs::path& target,
                         const std::vector<RequestRow>& rows, int64_t batchno,
                         std::string_view type) {
    FileRequest request;
    request.target = target;
    std::string text;
    for (const RequestRow& row : rows) {
        // 999999.99 takes nine characters and is the largest amount that fits. A larger one is
        // listed as a failure and gets no line, and the loop goes on, so one such order does not
        // hold up the others.
        if (!amountFits(platform::decimalOf(row.row.get("odr_total")), kAmountWidth, 2)) {
            request.failures.push_back(RowFailure{row.recno, amountTooLargeText(kProcessorName)});
            continue;
        }
        text += requestLine(session, row, batchno, type);
        request.rowRecnos.push_back(row.recno);
    }
    request.bytes = platform::encodeCodePage(text, platform::CodePage::Windows1252);
    // Counts only the rows with a line: five rows with one failed amount give 4.
    request.sentcnt = static_cast<int64_t>(request.rowRecnos.size());
    return request;
}

std::string failedNote(const FileRequest& request) {
    // An empty note is left out when the final dialog is put together, so callers can add the
    // result without testing it.
    return request.failures.empty()
               ? ""
               : std::to_string(request.failures.size()) + " order(s) failed with \"" +
                     amountTooLargeText(kProcessorName) + "\"";
}

const AnswerStyle& federalBlueStyle() {
    static const AnswerStyle style = outsideAnswerStyle(
        kProcessorName, kProcessorName, "Federal Blue batch file processing complete.");
    return style;
}

PairRules federalBlueRules() {
    PairRules rules = rowIdAnswerRules(
        federalBlueStyle(), answerLayout(), "batchid", std::string(kProcessorName),
        [](const AnswerRecord& answer) {
            return "ERROR 240: Unable to locate CCBATCH record.  Looking for CC Batch ID: " +
                   platform::padLeft(answer.trimmed("batchid"), 10);
        },
        [](const AnswerRecord& answer, AnswerPair& pair) {
            const std::string& status = answer.text("status");
            pair.resultText = answer.text("authcode");
            // Only "D" declines; any other status, blank included, approves. The authorization
            // text is kept whole in both cases.
            pair.code = status == "D" ? AnswerCode::Declined : AnswerCode::Approved;
            pair.codeLetter = status.empty() ? ' ' : status[0];
            pair.text = pair.resultText;
            pair.amount = platform::Decimal(0);
        });
    // Replaces the default step but calls the standard one first, so the ids are an addition to
    // the normal handling. The line is decoded again because the pair has no place for them. An id
    // that is not a whole number is stored as 0, and if no payment has the number, nothing is
    // written.
    rules.apply = [](PairUnit& unit) {
        applyStandardAnswer(unit);
        const AnswerRecord answer = readAnswerColumns(unit.pair.raw.line1, answerLayout());
        const platform::KeptPlace kept(unit.payments);
        if (unit.payments.seek(Value(unit.pair.paynum), platform::SeekMode::Exact)) {
            unit.payments.replace({{"fedblue_id", Value(answer.whole("fedblueid").value_or(0))},
                                   {"bank_id", Value(answer.whole("bankid").value_or(0))}});
        }
    };
    return rules;
}

}  // namespace

// Credits use this name pattern too, so only the batch number keeps the files apart: sales in
// batch 120 and credits in batch 121 start with "120_" and "121_".
fs::path federalBlueFile(const fs::path& folder, int64_t batchno) {
    return folder / (std::to_string(batchno) + "_CORLETT_SALE.TXT");
}

int64_t cc_requestfile_federal_blue(Session& session, int64_t batchno,
                                    std::string_view procsetlfield) {
    platform::Ui& ui = session.ui();
    BatchRun& run = batchRun(session);
    // Covers the early returns before the first file is built; from there on the count is set step
    // by step.
    run.sentcnt = -1;
    const std::optional<fs::path> folder =
        outsideFolder(session, "datacfg", "fedbluedir", kFolderInvalid);
    if (!folder) {
        return -1;
    }
    if (!ui.yesno(" Create Credit Card request file? ")) {
        return -1;
    }
    (void)recoverRequestFile(session, federalBlueFile(*folder, batchno), batchno);
    const auto sendable = [](const RequestRow& row) { return isSale(row) || row.code() == "C3"; };
    // Reads sales and credits together before the split, so a batch with nothing to send is turned
    // away without its credits being moved. This list also serves the note about rows left open at
    // the end.
    const RequestRows open = requestRows(session, batchno, procsetlfield, sendable);
    const std::string field(procsetlfield);
    if (open.openCount() == 0) {
        ui.message("No un" + field + " orders found for this batch");
        return -1;
    }
    if (open.rows.empty()) {
        ui.message("No request file was created: no order of the batch can be sent.\r" +
                   leftOpenNote(open, kProcessorName));
        return -1;
    }
    platform::WaitNotice notice(ui, "Creating Federal Blue export...");
    // Can move the credits to another batch, which makes the rows read so far outdated. Both lists
    // are therefore read anew, the credits from the batch the split names.
    const std::optional<CreditSplit> split = splitCredits(session, batchno);
    if (!split) {
        return -1;
    }
    const RequestRows sales = requestRows(session, batchno, procsetlfield, isSale);
    const RequestRows credits =
        requestRows(session, split->creditsBatchno, procsetlfield,
                    [](const RequestRow& row) { return row.code() == "C3"; });
    notice.show(" Marking records in this batch .... ");
    run.sentcnt = 0;
    std::vector<std::string> notes;
    if (split->saleCount > 0) {
        const FileRequest request =
            buildRequest(session, federalBlueFile(*folder, batchno), sales.rows, batchno, "SALES");
        // A refusal ends the run only if there were lines to send. When all sales failed for their
        // amount, the request has no rows, and the run goes on to the credits and the notes.
        if (sendRequestFile(session, kFederalBlue, batchno, procsetlfield, request) ==
                SendOutcome::Refused &&
            !request.rowRecnos.empty()) {
            run.sentcnt = -1;
            return -1;
        }
        run.sentcnt += request.sentcnt;
        notes.push_back(failedNote(request));
    }
    if (split->creditCount > 0) {
        const FileRequest request =
            buildRequest(session, federalBlueFile(*folder, split->creditsBatchno), credits.rows,
                         batchno, "CREDIT");
        const SendOutcome outcome =
            sendRequestFile(session, kFederalBlue, split->creditsBatchno, procsetlfield, request);
        const int64_t sent = outcome == SendOutcome::Refused ? 0 : request.sentcnt;
        // Credits in their own batch are counted apart and leave sentcnt to the sales: 10 sales
        // and 2 credits give 10 and 2. A refusal here does not turn the result into -1, because
        // the sale file may already have gone out. Credits that stayed in the batch are its whole
        // result, so they set sentcnt and a refusal of real lines fails the run.
        if (split->separate) {
            run.ln_credits_sentcnt = sent;
        } else if (outcome == SendOutcome::Refused && !request.rowRecnos.empty()) {
            run.sentcnt = -1;
            return -1;
        } else {
            run.sentcnt = sent;
        }
        notes.push_back(failedNote(request));
    }
    notice.clear();
    std::string dialog;
    if (split->saleCount > 0 && split->creditCount > 0) {
        dialog =
            " Federal Blue sale and credit export files have been created. \rSales "
            "transactions were sent in batch #" +
            std::to_string(batchno) + "\rCredit transactions were sent in batch #" +
            std::to_string(split->creditsBatchno);
    } else if (split->saleCount > 0) {
        dialog = " Federal Blue sale export file has been created. ";
    } else if (split->creditCount > 0) {
        dialog = " Federal Blue credit export file has been created. ";
    }
    notes.push_back(leftOpenNote(open, kProcessorName));
    // Joins the notes with a blank line between them and skips empty ones. With no opening text
    // the first note starts the dialog without a separator.
    for (const std::string& note : notes) {
        if (!note.empty()) {
            dialog += (dialog.empty() ? "" : "\r\r") + note;
        }
    }
    if (!dialog.empty()) {
        ui.messblue(dialog);
    }
    return run.sentcnt;
}

int cc_federal_blue_evaluate_ans(Session& session, int64_t batchno, std::string_view) {
    const std::optional<fs::path> folder = outsideFolder(session, "datacfg", "fedbluedir", "");
    // The folder only gives the picker its starting point. If the setting is unusable the user can
    // still choose a file from elsewhere.
    const std::optional<fs::path> answer =
        pickAnswerFile(session, folder ? folder->string() : std::string(),
                       " Answer file was not selected. Process aborted. ",
                       " Answer file does not exsist. Process aborted. ");
    if (!answer) {
        return -1;
    }
    return ProcessFederalBlueAnsFile(session, batchno, *answer) == 0 ? 0 : -1;
}

int ProcessFederalBlueAnsFile(Session& session, int64_t batchno, const fs::path& answer) {
    return evaluateOutsideAnswer(session, batchno, answer, federalBlueRules(), true, [&] {
        const std::string prefix = "FedBlue_Batch_" + std::to_string(batchno) + "_";
        // Without a usable folder the request is left alone, but the answer is still backed up
        // below, since its own path is known.
        if (const std::optional<fs::path> folder =
                outsideFolder(session, "datacfg", "fedbluedir", "")) {
            (void)retireRequestFile(session, federalBlueFile(*folder, batchno),
                                    *folder / (prefix + "Processed_Request.BAK"),
                                    BackupMask{'~', {kCvvPosition}});
        }
        std::error_code ec;
        // The answer may be gone by now; then there is nothing to back up and no message is due.
        if (!fs::exists(answer, ec)) {
            return;
        }
        std::string error;
        // Written next to the picked answer, which need not lie in the configured folder. A
        // failure only brings a message, as the answers have been applied already.
        if (!writeMaskedBackup(answer, answer.parent_path() / (prefix + "Processed_Answser.BAK"),
                               BackupMask{}, error)) {
            session.ui().message("The answer file was applied but could not be backed up: " +
                                 error + "  It stays in place.");
        }
    });
}

}  // namespace quorvane::card_processors
