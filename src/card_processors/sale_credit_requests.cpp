/*
 * Prepares a batch's card sales and credits for sending and handles the evaluators' shared entry
 * and closing steps. Opening checks the folder, the user's consent and the open rows before the
 * credits are split, because the split can change which batch holds them; the rows are then read
 * again. A refusal puts -1 in the session's BatchRun, while a successful opening leaves the split
 * there and returns the rows with those left open. Evaluation starts from a picked answer file,
 * and closing moves the files aside before asking about failed and lost rows.
 */
#include "card_processors/sale_credit_requests.h"

#include <system_error>

#include "card_processors/batch_contract.h"
#include "core/session.h"

namespace quorvane::card_processors {

namespace fs = std::filesystem;
using core::Session;

bool isSaleCode(std::string_view code) {
    return code == "C1" || code == "CO" || code == "C5";
}

// Nothing is split until the folder, the question, the rows and `ready` have all passed. The
// returned request's `name` is a view of the text behind `texts.name`, so that text must outlive
// the request.
std::optional<SaleCreditRequest> openSaleCreditRequest(Session& session, int64_t batchno,
                                                       std::string_view procsetlfield,
                                                       const SaleCreditTexts& texts,
                                                       const std::function<bool()>& ready) {
    BatchRun& run = batchRun(session);
    platform::Ui& ui = session.ui();
    const auto refuse = [&run]() -> std::optional<SaleCreditRequest> {
        run.sentcnt = -1;
        return std::nullopt;
    };
    const std::optional<fs::path> folder =
        outsideFolder(session, "datacfg", texts.folderSetting, texts.folderInvalid);
    if (!folder) {
        return refuse();
    }
    if (!ui.yesno(" Create Credit Card request file? ", true)) {
        return refuse();
    }
    const auto sendable = [](const RequestRow& row) {
        const std::string code = row.code();
        return isSaleCode(code) || code == "C3";
    };
    const std::string flag(procsetlfield);
    const RequestRows open = requestRows(session, batchno, procsetlfield, sendable);
    // Rows already sent count here: with no open rows but three already sent, this test is passed
    // and the message below says they are waiting, instead of claiming that the batch has no
    // orders.
    if (open.openCount() == 0 && open.alreadySent == 0) {
        ui.message("No un" + flag + " orders found for this batch");
        return refuse();
    }
    if (open.rows.empty()) {
        const std::string text =
            open.alreadySent > 0
                ? "Every un" + flag + " order of this batch that can be sent was " +
                      std::string(texts.sentWords) +
                      " and waits for its answer; nothing was sent again."
                : "No order of this batch can be " + std::string(texts.sentWords) + ".";
        const std::string note = leftOpenNote(open, texts.name);
        ui.message(note.empty() ? text : text + "\r\r" + note);
        return refuse();
    }
    // An empty function counts as ready. It runs after the row checks, so it isn't called for a
    // batch with nothing to send.
    if (ready && !ready()) {
        return refuse();
    }
    ui.showWait(std::string(texts.notice));
    // The wait notice is already up, so a failed split has to clear it before refusing.
    const std::optional<CreditSplit> split = splitCredits(session, batchno);
    if (!split) {
        ui.clearWait();
        return refuse();
    }
    run.ll_separate_credits_batch = split->separate;
    run.ln_credits_batchno = split->creditsBatchno;

    SaleCreditRequest request{texts.name, *folder, *split, {}, {}, {}};
    // The first read only decided whether to go on. The split may have moved credits to another
    // batch, so the rows to send are read afresh.
    const RequestRows mine = requestRows(session, batchno, procsetlfield, sendable);
    for (const RequestRow& row : mine.rows) {
        (isSaleCode(row.code()) ? request.sales : request.credits).push_back(row);
    }
    request.left.noCustomer = mine.noCustomer;
    request.left.notSendable = mine.notSendable;
    // With a separate batch the credits are replaced, not appended to. For example, C1, CO and C3
    // rows give two sales, and the credits are then just the C3 rows found under `creditsBatchno`.
    if (split->separate) {
        const RequestRows moved =
            requestRows(session, split->creditsBatchno, procsetlfield,
                        [](const RequestRow& row) { return row.code() == "C3"; });
        request.credits = moved.rows;
        request.left.noCustomer.insert(request.left.noCustomer.end(), moved.noCustomer.begin(),
                                       moved.noCustomer.end());
    }
    return request;
}

void showRequestDialog(Session& session, std::string dialog, const SaleCreditRequest& request) {
    const std::string left = leftOpenNote(request.left, request.name);
    if (!left.empty()) {
        dialog += (dialog.empty() ? "" : "\r\r") + left;
    }
    if (!dialog.empty()) {
        session.ui().message(dialog);
    }
}

// Options not assigned here keep the defaults of AnswerStyle.
AnswerStyle saleCreditStyle(std::string_view name, std::string_view completeText) {
    AnswerStyle style;
    style.processorName = name;
    style.historyName = name;
    style.sentTo = name;
    style.completeText = completeText;
    style.answerFileLine = false;
    style.triesRule = AnswerStyle::TriesRule::AuthorizationOnly;
    style.triesTimesWord = " time.   ";
    style.triesSentence = false;
    style.releaseRequestHold = true;
    style.releaseClub = false;
    style.verifyAddress = false;
    style.noteDeclineAfterSettlement = true;
    return style;
}

// `process` is a plain function pointer, so a capturing lambda won't fit. Its result is returned
// unchanged.
int evaluatePickedAnswer(Session& session, int64_t batchno, std::string_view procsetlfield,
                         std::string_view folderSetting,
                         int (*process)(Session&, int64_t, std::string_view, const fs::path&)) {
    const std::string folder =
        platform::alltrim(platform::textOf(batchSetting(session, "datacfg", folderSetting)));
    const std::optional<fs::path> answer =
        pickAnswerFile(session, folder, " Answer file was not selected. Process aborted. ",
                       " Answer file does not exsist. Process aborted. ");
    if (!answer) {
        return -1;
    }
    return process(session, batchno, procsetlfield, *answer);
}

void closeSaleCreditAnswer(Session& session, int64_t batchno, const AnswerStyle& style,
                           const std::optional<fs::path>& request, const BackupMask& requestMask,
                           const fs::path& answer, const std::string& head) {
    std::error_code code;
    std::string error;
    // The error_code form of `exists` doesn't throw, so a file whose state can't be read is
    // skipped like a missing one. The backup goes into the file's own folder: head "B12_" gives
    // "B12_Processed_Request.BAK". A failed move is only reported, and the steps after it still
    // run.
    const auto moveAside = [&](const fs::path& file, const char* what, const char* tail,
                               const BackupMask& mask) {
        if (!fs::exists(file, code)) {
            return;
        }
        if (!writeMaskedBackup(file, file.parent_path() / (head + tail), mask, error)) {
            session.ui().message("The " + std::string(what) + " " + file.filename().string() +
                                 " could not be moved aside: " + error);
        }
    };
    if (request) {
        moveAside(*request, "request file", "Processed_Request.BAK", requestMask);
    }
    // The answer gets a default BackupMask; the caller's mask applies to the request alone.
    moveAside(answer, "answer file", "Processed_Answser.BAK", BackupMask{});
    offerFailedRows(session, batchno, style);
    reportLostAnswers(session, batchno, style);
}

}  // namespace quorvane::card_processors
