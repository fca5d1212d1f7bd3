/*
 * Writes a batch's open card rows to a tab-separated request file and later applies the
 * tab-separated answer to the same rows. Both directions meet in the row id: requestLine puts it
 * first on the line, and externalRules finds the row by it in the answer. The request and answer
 * names are built from the same folder, company name and batch number, so changing one of those
 * settings between the two steps makes the code look for other files. An answer still lying under
 * the batch's name blocks a new request until it is filed away. BatchRun::sentcnt carries the
 * writer's result and stays -1 unless the file was sent.
 */
#include "card_processors/external_processor.h"

#include <memory>
#include <optional>
#include <system_error>
#include <vector>

#include "card_processors/answer_evaluation.h"
#include "card_processors/batch_contract.h"
#include "card_processors/outside_requests.h"
#include "core/folders.h"
#include "core/session.h"
#include "core/table_open.h"
#include "core/work_selections.h"
#include "payments/icverify_exchange.h"
#include "payments/payment_values.h"
#include "platform/files/code_page.h"
#include "platform/store/table.h"

namespace quorvane::card_processors {

namespace fs = std::filesystem;
using core::Session;
using platform::Value;

namespace {

constexpr std::string_view kProcessorName = "External Processor";
constexpr std::string_view kFolderInvalid =
    "The Credit Card (datacfg.ext_cc_file) directory is not a valid directory.  Please correct "
    "this before continuing.";
constexpr std::string_view kAnswerMissing = " Answer file does not exsist. Process aborted. ";

const OutsideProcessor kExternal{
    .name = kProcessorName, .holdCode = "CCExternal", .holdReasonHead = "CC External "};

/// The columns of an answer line the evaluation reads.
const AnswerLayout& answerLayout() {
    // The numbers are one-based positions in the line; columns 3 to 7 are not read. The row id is
    // declared a number, the other two stay text.
    static const AnswerLayout layout{
        '\t',
        false,
        {{1, "paystatus", 1}, {2, "approval", 15}, {8, "ccbatchid", 7, ColumnKind::Number}}};
    return layout;
}

std::string field(const platform::Record& record, const char* name) {
    return platform::textOf(record.get(name));
}

// Builds one line of fifteen values whose order is the file format. The amount goes out without
// its sign, so a total of -25.5 becomes "25.50"; that the row is a credit shows only in the
// transaction type and in the fifth value, "CREDIT" for code C3 and "NA" otherwise.
std::string requestLine(Session& session, const RequestRow& request) {
    const platform::Record& row = request.row;
    const platform::Record& customer = *request.customer;
    const std::string code = request.code();
    const std::string name = platform::alltrim(field(customer, "firstname")) + " " +
                             platform::alltrim(field(customer, "lastname"));
    const std::vector<std::string> values = {
        std::to_string(request.ccbatchid()),
        mixedCaseTransactionType(code),
        platform::decimalOf(row.get("odr_total")).abs().toString(2),
        "CC",
        code == "C3" ? "CREDIT" : "NA",
        payments::clearCardNumber(session, row, "cardnum"),
        mmyyFromYymm(field(row, "exp")),
        "",
        std::to_string(platform::integerOf(row.get("custnum"))),
        platform::cutToWidth(name, 30),
        field(customer, "addr"),
        field(customer, "city"),
        field(customer, "state"),
        platform::cutToWidth(field(customer, "zipcode"), 5),
        "Solvane",
    };
    std::string line;
    for (size_t i = 0; i < values.size(); ++i) {
        // The tab goes in front of each value but the first, giving fourteen tabs and none at the
        // end. Empty values keep their place, as the eighth one does. Only trailing blanks are
        // cut, so a customer without a first name is sent with a leading blank.
        line += (i == 0 ? "" : "\t") + requestFileValue(platform::rtrim(values[i]));
    }
    return line + "\r\n";
}

/// The folder and company name of the files, or nullopt after the message.
struct ExternalFiles {
    fs::path folder;
    std::string company;
};

std::optional<ExternalFiles> externalFiles(Session& session, std::string_view message) {
    std::optional<fs::path> folder = outsideFolder(session, "datacfg", "ext_cc_dir", message);
    if (!folder) {
        return std::nullopt;
    }
    const std::string company =
        platform::alltrim(platform::textOf(batchSetting(session, "datacfg", "co_name")));
    // The company name becomes part of a file name, so it has to pass the check first. A blank one
    // skips it and is allowed: batch 12 then gets "_cc_batchno-12.req".
    if (!company.empty() &&
        !payments::safeFileNamePart(session, company, "The company name (co_name)")) {
        return std::nullopt;
    }
    return ExternalFiles{*folder, company};
}

const AnswerStyle& externalStyle() {
    static const AnswerStyle style = outsideAnswerStyle(kProcessorName);
    return style;
}

PairRules externalRules() {
    // Statuses "2" and "3" decline; any other, blank included, approves. With the approval text
    // "A12345", status "1" stores "12345" and status "2" keeps the whole text. The test for an
    // empty text is needed because substr(1) throws on an empty string.
    return rowIdAnswerRules(
        externalStyle(), answerLayout(), "ccbatchid", std::string(kProcessorName),
        [](const AnswerRecord& answer) {
            return "ERROR 240: Unable to locate CCBATCH record.  Looking for CC Batch ID: " +
                   platform::padLeft(answer.trimmed("ccbatchid"), 10);
        },
        [](const AnswerRecord& answer, AnswerPair& pair) {
            const std::string& status = answer.text("paystatus");
            pair.resultText = answer.text("approval");
            pair.code =
                status == "2" || status == "3" ? AnswerCode::Declined : AnswerCode::Approved;
            pair.codeLetter = status.empty() ? ' ' : status[0];
            // An approval's first character is no part of its text.
            pair.text = pair.code == AnswerCode::Declined || pair.resultText.empty()
                            ? pair.resultText
                            : pair.resultText.substr(1);
            pair.amount = platform::Decimal(0);
        });
}

}  // namespace

// The batch number is the only part that differs between batches of one company, and the extension
// the only part that differs from the answer's name.
fs::path externalRequestFile(const fs::path& folder, std::string_view company, int64_t batchno) {
    return folder / (std::string(company) + "_cc_batchno-" + std::to_string(batchno) + ".req");
}

fs::path externalAnswerFile(const fs::path& folder, std::string_view company, int64_t batchno) {
    return folder / (std::string(company) + "_cc_batchno-" + std::to_string(batchno) + ".ans");
}

int64_t cc_requestfile_external_processor(Session& session, int64_t batchno,
                                          std::string_view procsetlfield) {
    platform::Ui& ui = session.ui();
    BatchRun& run = batchRun(session);
    // Set before the first check, so each early return below leaves -1 behind without setting it
    // again.
    run.sentcnt = -1;
    const std::optional<ExternalFiles> files = externalFiles(session, kFolderInvalid);
    if (!files) {
        return -1;
    }
    if (!ui.yesno(" Create Credit Card request file? ")) {
        return -1;
    }
    const fs::path target = externalRequestFile(files->folder, files->company, batchno);
    (void)recoverRequestFile(session, target, batchno);
    // Read after recoverRequestFile, so the selection reflects whatever state that call leaves the
    // rows in.
    const RequestRows rows = requestRows(session, batchno, procsetlfield);
    // Hides the helper field() for the rest of this function. It completes the messages: a field
    // named "processed" gives "No unprocessed orders".
    const std::string field(procsetlfield);
    // Two different empty cases: here no row is open at all, while further down rows are open but
    // none can be sent, and the note tells which were left.
    if (rows.openCount() == 0) {
        ui.message("No un" + field + " orders found for this batch");
        return -1;
    }
    const fs::path answer = externalAnswerFile(files->folder, files->company, batchno);
    std::error_code ec;
    // A waiting answer may still settle rows that look open now, so a new request is refused until
    // it is gone. The test comes before the transaction types are stored.
    if (fs::exists(answer, ec)) {
        ui.messbig(
            " Warning!  The Credit Card ANSWER file (.ans) for this batch not been processed.  The "
            "order(s) that the answer file was created for may not be marked as " +
            field + ". ");
        ui.messbig(
            " You need to clean up that file before running another request file for this batch. "
            "The file is: \r\r" +
            core::joinFolder(files->folder.string(), answer.filename().string()));
        return -1;
    }
    // The rows in hand were read before this update. requestLine derives the type from the row's
    // code with the same function, so the stored and the sent type agree.
    if (!setTransactionTypes(session, batchno, mixedCaseTransactionType)) {
        return -1;
    }
    const std::string leftOpen = leftOpenNote(rows, kProcessorName);
    if (rows.rows.empty()) {
        ui.message("No request file was created: no order of the batch can be sent.\r" + leftOpen);
        return -1;
    }
    FileRequest request;
    request.target = target;
    std::string text;
    for (const RequestRow& row : rows.rows) {
        text += requestLine(session, row);
        // Collected in the same loop as the text, so the request names exactly the rows that have
        // a line in the file.
        request.rowRecnos.push_back(row.recno);
    }
    request.bytes = platform::encodeCodePage(text, platform::CodePage::Windows1252);
    request.sentcnt = static_cast<int64_t>(rows.rows.size());
    // On a refusal sentcnt still holds -1; the real count is stored only after this call has gone
    // through.
    if (sendRequestFile(session, kExternal, batchno, procsetlfield, request) ==
        SendOutcome::Refused) {
        return -1;
    }
    ui.messblue(" External file has been created. \r\r File is: " +
                core::joinFolder(files->folder.string(), target.filename().string()) +
                (leftOpen.empty() ? "" : "\r\r" + leftOpen));
    run.sentcnt = request.sentcnt;
    return run.sentcnt;
}

int cc_external_evaluate_ans(Session& session, int64_t batchno, std::string_view) {
    const std::optional<fs::path> folder = outsideFolder(session, "datacfg", "ext_cc_dir", "");
    // A missing folder setting does not stop the evaluation; the picker is then given an empty
    // start folder and the user can choose a file elsewhere.
    const std::optional<fs::path> answer =
        pickAnswerFile(session, folder ? folder->string() : std::string(), "", kAnswerMissing);
    if (!answer) {
        return -1;
    }
    return ProcessExternalAnsFile(session, batchno, *answer) == 0 ? 0 : -1;
}

int ProcessExternalAnsFile(Session& session, int64_t batchno, const fs::path& answer) {
    return evaluateOutsideAnswer(session, batchno, answer, externalRules(), false, [&] {
        // The settings are read again because this function can be called with nothing but an
        // answer path. If they are unusable, both files stay where they are and the evaluation's
        // result is not affected.
        const std::optional<ExternalFiles> files = externalFiles(session, "");
        if (!files) {
            return;
        }
        // The request goes first: a run cut short between the two leaves the answer, whose
        // next evaluation applies nothing twice and files it.
        (void)retireRequestFile(session,
                                externalRequestFile(files->folder, files->company, batchno));
        // A picked answer under the batch's answer name would keep the next request out.
        if (answer.filename() ==
            externalAnswerFile(files->folder, files->company, batchno).filename()) {
            (void)fileAnswerAside(session, answer, batchno);
        }
    });
}

}  // namespace quorvane::card_processors
