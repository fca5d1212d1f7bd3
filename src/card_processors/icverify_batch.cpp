/*
 * Sends the open rows of a card batch to ICVerify, waits for the answer file and has it evaluated.
 * icvreq stages the request, marks its rows sent and only then publishes it, so ICVerify cannot
 * take a request whose rows still look unsent. icvw4ans keeps a form open that looks for the
 * answer file, and icvans evaluates through withIcvAnswer. Writing and evaluating take the same
 * lock per station, the wait takes none; the steps meet only through the station's files and the
 * ccbatch rows.
 */
#include "card_processors/icverify_batch.h"

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <system_error>
#include <vector>

#include "card_processors/answer_evaluation.h"
#include "card_processors/batch_contract.h"
#include "card_processors/icverify_setup.h"
#include "card_processors/request_staging.h"
#include "core/custom_code.h"
#include "core/session.h"
#include "core/table_open.h"
#include "core/work_selections.h"
#include "payments/icverify_exchange.h"
#include "payments/payment_helpers.h"
#include "payments/payment_values.h"
#include "platform/crash_point.h"
#include "platform/store/database.h"
#include "platform/store/table.h"

namespace quorvane::card_processors {

namespace fs = std::filesystem;
using core::Session;
using platform::Value;

namespace {

constexpr std::string_view kNotConfiguredForRequest =
    "ICVERIFY not configured properly.  Go to Setup screen.";

/// The value as a request line carries it: without trailing blanks, without double quotes
/// and control characters (which would break the line).
std::string requestValue(std::string_view value) {
    std::string clean;
    for (char c : platform::rtrim(value)) {
        // The cast matters where char is signed: a Windows-1252 letter such as 0xE9 would be
        // negative, compare below 0x20 and be dropped.
        if (c != '"' && static_cast<unsigned char>(c) >= 0x20 && c != 0x7f) {
            clean += c;
        }
    }
    return clean;
}

// Empty values are kept as "" so that later values do not change position: C1, nothing and 5 give
// "C1","","5". The test for an empty line finds the first value, because even an empty value adds
// its two quotes.
std::string quotedLine(const std::vector<std::string>& values) {
    std::string line;
    for (const std::string& value : values) {
        line += (line.empty() ? "\"" : ",\"") + requestValue(value) + "\"";
    }
    return line + "\r\n";
}

/// The row flag a batch sets, as a column name ("processed" or "settled").
std::string flagColumn(std::string_view procsetlfield) {
    // The result is joined into SQL text, where a column name cannot be bound, so it is one of two
    // fixed words whatever the caller passes; anything but "settled" becomes "processed".
    const std::string flag = platform::lower(platform::alltrim(procsetlfield));
    return flag == "settled" ? "settled" : "processed";
}

/// The batch's rows to send: not failed, not yet carrying the flag, never sent before, in
/// the order of the tag `clerk_ff` (clerk, code, row id).
std::vector<int64_t> rowsToSend(Session& session, int64_t batchno, std::string_view flag) {
    platform::Table* rows = core::openedTable(session, "ccbatch", session.dataSet.datadir);
    std::vector<int64_t> recnos;
    // icvreq reports an empty list as no orders found, so a table that cannot be opened ends the
    // run there as well.
    if (rows == nullptr) {
        return recnos;
    }
    const std::string column = flagColumn(flag);
    platform::Statement& st = rows->database().connection().cached(
        "SELECT _recno FROM " + core::sqlSource(*rows) +
        " WHERE ccbatchnum = ? AND failed = ? AND " + column +
        " = ? AND senttoicv = ? ORDER BY clerk, firstfield, ccbatchid");
    st.reset();
    st.bindAll({Value(batchno), Value(false), Value(false), Value(false)});
    while (st.step()) {
        recnos.push_back(st.columnInt(0));
    }
    st.reset();
    return recnos;
}

std::string requestText(Session& session, platform::Table& rows, const std::vector<int64_t>& recnos,
                        bool forced, bool addThree) {
    // The text holds clear card numbers and CVVs; it goes to stageRequest and into no message.
    // Building it moves `rows`, whose place the caller keeps.
    std::string text;
    for (int64_t recno : recnos) {
        if (!rows.go(recno)) {
            continue;
        }
        const platform::Record& row = rows.record();
        const auto field = [&](const char* name) { return platform::textOf(row.get(name)); };
        // The positions are a contract with the answer: the evaluator reads the payment number
        // back as the third quoted value and, where a value contains a comma, the amount as the
        // sixth. A value inserted before them would break the matching.
        std::vector<std::string> values = {
            field("firstfield"),
            field("clerk"),
            platform::alltrim(field("paynumch")),
            payments::clearCardNumber(session, row, "cardnum"),
            field("exp"),
            field("codr_total"),
        };
        const std::string cvv = payments::clearCvv(session, row, "cvv2");
        // A forced request carries the approval in place of zip and addrnum, so its line has 8
        // values instead of 9, or 11 instead of 12 with the three added fields.
        if (forced) {
            values.push_back(field("approval"));
            values.push_back(cvv);
        } else {
            values.push_back(field("zip"));
            values.push_back(field("addrnum"));
            values.push_back(cvv);
        }
        if (addThree) {
            values.push_back(platform::alltrim(field("c_odr_num")));
            values.push_back(field("blank1"));
            values.push_back(field("c_tax_amt"));
        }
        text += quotedLine(values);
    }
    return text;
}

}  // namespace

// --- the request ------------------------------------------------------------------------------

int64_t icvreq(Session& session, int64_t batchno, std::string_view procsetlfield) {
    platform::Ui& ui = session.ui();
    std::optional<IcvBatchSetup> setup = readIcvBatchSetup(session, kNotConfiguredForRequest, [&] {
        ui.message(std::string(payments::kStationNotSetText));
    });
    if (!setup) {
        return -1;
    }
    if (!ui.yesno(" Create ICVERIFY request file? ")) {
        return -1;
    }
    // Taken after the question, so that an unanswered prompt does not block the station, and held
    // until the function returns, through staging, marking and publishing.
    payments::ExchangeLock lock(session, "icverify", setup->station);
    if (!lock.held()) {
        ui.message("Another session of this workstation is exchanging with ICVERIFY on station " +
                   setup->station + ".  Wait until it is done, then try again.");
        return -1;
    }
    (void)recoverStagedRequests(session, setup->requestFile(), batchno);

    const std::vector<int64_t> recnos = rowsToSend(session, batchno, procsetlfield);
    if (recnos.empty()) {
        // "processed" completes the text to "No unprocessed orders found for this batch".
        ui.message("No un" + std::string(procsetlfield) + " orders found for this batch");
        return -1;
    }
    std::error_code ec;
    // An old answer must be gone before a new request: icvw4ans returns at once when the file
    // exists, and the evaluation would read the old answer for this batch. One that was already
    // applied is filed here and the run goes on.
    if (fs::exists(setup->answerFile(), ec) && !fileAppliedLeftover(session, batchno, *setup)) {
        ui.messbig(
            " Warning!  There is a ICVERIFY ANSWER file (.ans) for this work station that has not "
            "been processed.  The order(s) that the answer file was created for may not be "
            "marked as " +
            std::string(procsetlfield) + ". ");
        ui.messbig(
            " You need to clean up that file before running another batch. The file is: \r\r" +
            setup->answerName());
        return -1;
    }
    if (fs::exists(setup->requestFile(), ec)) {
        ui.message("A request of this work station is still waiting for ICVERIFY: " +
                   setup->requestName() +
                   "  It is never replaced: wait until ICVERIFY has taken and answered it.");
        return -1;
    }

    platform::Table* rows = core::openedTable(session, "ccbatch", session.dataSet.datadir);
    if (rows == nullptr) {
        return -1;
    }
    // Set up before the first go(), since that call and requestText both move the table.
    const platform::KeptPlace kept(*rows);
    if (!rows->go(recnos.front())) {
        return -1;
    }
    // Takes the ccbatchid of the first row to send, which is why the table was put on
    // recnos.front() just before.
    const StagedRequest staged = stagedRequestFor(setup->requestFile(), batchno,
                                                  platform::integerOf(rows->get("ccbatchid")));
    std::string error;
    // The custom writer gets the staging path, not the final one, so its request is also marked
    // before it is published. Its second value is a condition such as "AND NOT processed".
    const bool custom = core::Check_For_Custom_Code(
        session, 6, session.startup.versioncode,
        {Value(staged.staged.string()), Value("AND NOT " + std::string(procsetlfield))});
    if (custom) {
        // Custom code that ran without leaving a file stops the run before any row is marked.
        if (!fs::exists(staged.staged, ec)) {
            ui.message("The custom request writer did not write " + setup->requestName() +
                       "; nothing was sent.");
            return -1;
        }
    } else {
        const bool forced = batchRun(session).forcesettl;
        const bool addThree =
            platform::logicalOf(batchSetting(session, "settings_ccbatch", "add_3_flds"));
        if (!stageRequest(staged, requestText(session, *rows, recnos, forced, addThree), error)) {
            ui.message(
                "Cannot create request file!   Check disk space, WRITE permissions, and "
                "the ICVERIFY dir setting.  " +
                error);
            return -1;
        }
    }
    platform::crashPoint("icv.staged");
    // Marking stands between staging and publishing. A run that ends before it leaves only a
    // staged file and unsent rows; one that ends after it leaves marked rows and a staged file
    // that can still be published. Publishing first could let ICVerify charge rows that still look
    // unsent and would be sent again.
    if (!markRequestSent(session, batchno, recnos, static_cast<int64_t>(recnos.size()))) {
        // Without marked rows the staged file must not remain, or a later recovery could find a
        // request that was never recorded as sent.
        fs::remove(staged.staged, ec);
        return -1;
    }
    // A failure here does not turn the result into -1: the rows are already marked, so the count
    // is still returned, and the staged file is kept, unlike after failed marking.
    if (!publishRequest(staged, error)) {
        ui.message("The request of batch " + std::to_string(batchno) +
                   " is marked sent but could not be put in place: " + error +
                   "  It is put in place when the batch is opened again.");
    }
    platform::crashPoint("icv.published");
    return static_cast<int64_t>(recnos.size());
}

// --- the wait ---------------------------------------------------------------------------------

IcvAnswerWait::IcvAnswerWait(Session& session, std::string answerFile)
    : m_session(session), m_answerFile(std::move(answerFile)), m_start(session.clock().now()) {}

void IcvAnswerWait::tick() {
    guarded([this] {
        m_elapsed = elapsedText(m_start, m_session.clock().now());
        std::error_code ec;
        // Only the existence of the file counts, not its content. A folder that cannot be reached
        // for a moment reads as a missing file, and the wait goes on.
        if (fs::exists(m_answerFile, ec)) {
            close();
        }
    });
}

void IcvAnswerWait::escape() {
    guarded([this] {
        std::error_code ec;
        // The file may have arrived since the last tick. Escape then does nothing, m_cancelled
        // stays false, and the next tick closes the form.
        if (fs::exists(m_answerFile, ec)) {
            return;
        }
        m_session.ui().message(
            " The answer file has not yet been created.  Exiting before this file is created can "
            "result orders not properly being updated as processed.");
        if (m_session.ui().yesno("You should only cancel this process if you know the ICVERIFY "
                                 "answer file will not be created. Exit anyway? ")) {
            m_cancelled = true;
            close();
        }
    });
}

void icvw4ans(Session& session) {
    std::optional<IcvBatchSetup> setup = readIcvAnswerSetup(session);
    if (!setup) {
        return;
    }
    BatchRun& run = batchRun(session);
    std::error_code ec;
    if (fs::exists(setup->answerFile(), ec)) {
        return;
    }
    // Set only when a wait really starts; an answer that is already there returns before this
    // line.
    run.waitingforicv = true;
    IcvAnswerWait wait(session, setup->answerFile().string());
    session.screens().show(wait);
    // Whether the user gave up is not passed on: icvans finds out by itself, as withIcvAnswer
    // looks for the answer file again.
    wait.rethrowPending();
}

// --- the answer -------------------------------------------------------------------------------

int withIcvAnswer(Session& session,
                  const std::function<int(const IcvBatchSetup& setup)>& evaluate) {
    std::optional<IcvBatchSetup> setup = readIcvAnswerSetup(session);
    if (!setup) {
        return -1;
    }
    std::error_code ec;
    if (!fs::exists(setup->answerFile(), ec)) {
        session.ui().message("Answer file: " + setup->answerName() +
                             " was not found. ICVERIFY may not be done processing it yet.");
        return -1;
    }
    // Lives until the function returns, so the station stays locked for the whole of `evaluate`.
    // The file is looked for first, so a missing answer is reported even while another session
    // holds the lock.
    payments::ExchangeLock lock(session, "icverify", setup->station);
    if (!lock.held()) {
        session.ui().message(
            "Another session of this workstation is exchanging with ICVERIFY on station " +
            setup->station + ".  Wait until it is done, then evaluate again.");
        return -1;
    }
    return evaluate(*setup);
}

// The flag name is accepted but not used: the evaluation works from the batch number and the
// answer file.
int icvans(Session& session, int64_t batchno, std::string_view /*procsetlfield*/) {
    return withIcvAnswer(session, [&](const IcvBatchSetup& setup) {
        return ProcessAnsFile(session, batchno, setup) == 0 ? 0 : -1;
    });
}

}  // namespace quorvane::card_processors
