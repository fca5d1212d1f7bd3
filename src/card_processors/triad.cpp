#include "card_processors/triad.h"

#include <filesystem>
#include <optional>
#include <system_error>

#include "card_processors/authorize_net.h"
#include "card_processors/batch_contract.h"
#include "card_processors/carried_files.h"
#include "card_processors/outside_requests.h"
#include "core/memo_lines.h"
#include "core/session.h"
#include "core/work_selections.h"
#include "payments/icverify_exchange.h"
#include "payments/payment_values.h"
#include "platform/store/record.h"
#include "platform/store/table.h"
#include "platform/store/value.h"

namespace quorvane::card_processors {

namespace fs = std::filesystem;
using core::Session;
using platform::Table;
using platform::Value;

std::string triadRequestName(std::string_view company, int64_t batchno) {
    return platform::alltrim(company) + "_cc_batchno-" + std::to_string(batchno) + ".txt";
}

std::string triadGuardName(int64_t batchno) {
    return "triad_answer_file_" + std::to_string(batchno) + ".txt";
}

std::string triadRequestLine(const std::vector<std::string>& values) {
    std::string line;
    for (size_t i = 0; i < values.size(); ++i) {
        line += (i == 0 ? "" : "\t") + cleanFileValue(values[i]);
    }
    return line + "\r\n";
}

AnswerStyle heldFileStyle(std::string_view processor) {
    AnswerStyle s;
    s.processorName = processor;
    s.historyName = processor;
    s.sentTo = processor;
    s.attemptUnderLimit = 0;
    s.triesRule = AnswerStyle::TriesRule::AuthorizationOnly;
    s.triesTimesWord = " time.   ";
    s.triesSentence = false;
    s.verifyAddress = false;
    s.markSelection = false;
    s.releaseRequestHold = true;
    s.releaseClub = false;
    return s;
}

const AnswerStyle& triadStyle() {
    static const AnswerStyle style = [] {
        AnswerStyle s = heldFileStyle("Triad");
        s.completeText = "Triad batch file processing complete.";
        s.attemptWidth = 10;
        return s;
    }();
    return style;
}

void applyHeldFileAnswer(PairUnit& unit, std::string_view transid, bool recordTransid) {
    bool whole = false;
    switch (unit.pair.code) {
        case AnswerCode::Declined:
            whole = applyDeclinedAnswer(unit);
            break;
        case AnswerCode::Approved:
            whole = applyApprovedAnswer(unit);
            break;
        case AnswerCode::Unknown:
            return;
    }
    blankCvvAfterBatchAnswer(unit.session, unit.rows, unit.pair.paynum);
    if (whole && recordTransid) {
        recordFirstTransid(unit.session, platform::integerOf(unit.rows.get("ordernum")), transid);
    }
}

// --- the request -------------------------------------------------------------------------------

namespace {

constexpr std::string_view kFolderInvalid =
    "The credit card (settings_ccbatch.triad_dir) directory is not a valid directory.  Please "
    "correct this before continuing.";

const OutsideProcessor kTriad{
    .name = "Triad",
    .holdCode = "Triad",
    .holdReasonHead = "Triad ",
    .batchWords = " Waiting for response. Batch # ",
};

bool usableFolder(const std::string& folder) {
    if (folder.empty()) {
        return false;
    }
    for (const fs::path& part : fs::path(folder)) {
        if (part == "..") {
            return false;
        }
    }
    std::error_code ec;
    return fs::is_directory(folder, ec);
}

/// The Triad folder: the setting, filled from the external processor's folder when empty, or
/// one the user picks (then stored). nullopt after the message that fits.
std::optional<fs::path> triadFolder(Session& session) {
    platform::Ui& ui = session.ui();
    Table* settings = core::dataSetTable(session, "settings_ccbatch");
    if (settings == nullptr || !settings->schema().field("triad_dir")) {
        ui.message("The TRIAD_DIR field must be added to the SETTINGS_CCBATCH before continuing.");
        return std::nullopt;
    }
    if (settings->eof()) {
        settings->goTop();
    }
    if (settings->eof()) {
        (void)settings->appendBlank();
    }
    std::string folder = platform::alltrim(platform::textOf(settings->get("triad_dir")));
    if (folder.empty()) {
        folder =
            platform::alltrim(platform::textOf(batchSetting(session, "datacfg", "ext_cc_dir")));
        settings->replace("triad_dir", Value(core::fittedText(*settings, "triad_dir", folder)));
    }
    if (usableFolder(folder)) {
        return fs::path(folder);
    }
    ui.message(std::string(kFolderInvalid));
    const std::optional<std::string> picked = ui.chooseFolder("Select the Triad folder:", "");
    if (!picked || picked->empty() || !usableFolder(*picked)) {
        ui.message("Process has been aborted because directory was not selected.");
        return std::nullopt;
    }
    settings->replace("triad_dir", Value(core::fittedText(*settings, "triad_dir", *picked)));
    return fs::path(*picked);
}

std::vector<std::string> requestValues(Session& session, const RequestRow& row) {
    const platform::Record& batchRow = row.row;
    const platform::Record& buyer = *row.customer;
    const platform::Record& shipTo = row.shipTo ? *row.shipTo : buyer;
    const std::string code = row.code();
    const bool credit = code == "C3";
    std::vector<std::string> values = {
        "Order #" + std::to_string(row.ordernum()),
        std::to_string(platform::integerOf(batchRow.get("custnum"))),
        "CC",
        payments::clearCardNumber(session, batchRow, "cardnum"),
        mmyyFromYymm(platform::alltrim(fieldText(batchRow, "exp"))),
    };
    for (const char* field :
         {"firstname", "lastname", "company", "addr", "city", "state", "zipcode"}) {
        values.push_back(fieldText(buyer, field));
    }
    for (const char* field :
         {"firstname", "lastname", "company", "addr", "city", "state", "zipcode"}) {
        values.push_back(fieldText(shipTo, field));
    }
    values.push_back(fieldText(buyer, "country"));
    values.push_back(fieldText(buyer, "email"));
    values.push_back(fieldText(buyer, "phone"));
    values.push_back(fieldText(buyer, "fax"));
    values.push_back(platform::decimalOf(batchRow.get("odr_total")).round(2).toString(2));
    values.emplace_back();
    values.emplace_back();
    values.emplace_back();
    values.push_back(credit ? transidToSendBack(session, code, row.ordernum()) : std::string());
    values.emplace_back(credit ? "CREDIT" : "");
    return values;
}

}  // namespace

int64_t cc_requestfile_triad(Session& session, int64_t batchno, std::string_view procsetlfield) {
    platform::Ui& ui = session.ui();
    const std::optional<fs::path> folder = triadFolder(session);
    if (!folder) {
        return -1;
    }
    if (!ui.yesno(" Create Triad credit card request file? ")) {
        return -1;
    }
    const std::optional<RequestRows> open = openRequestRows(session, batchno, procsetlfield);
    if (!open) {
        return -1;
    }
    const RequestRows& rows = *open;
    const fs::path guard = *folder / triadGuardName(batchno);
    std::error_code ec;
    if (fs::exists(guard, ec)) {
        ui.messbig(
            " Warning!  The Credit Card ANSWER file for this batch not been processed.  The "
            "order(s) that the answer file was created for may not be marked as " +
            std::string(procsetlfield) + ". ");
        ui.messbig(
            " You need to clean up that file before running another request file for this "
            "batch. The file is: \r\r" +
            guard.string());
        return -1;
    }
    const std::string company =
        platform::alltrim(platform::textOf(batchSetting(session, "datacfg", "co_name")));
    if (!payments::safeFileNamePart(session, company, "The company name (datacfg.co_name)")) {
        return -1;
    }
    if (!setTransactionTypes(session, batchno, mixedCaseTransactionType)) {
        return -1;
    }

    const fs::path target = *folder / triadRequestName(company, batchno);
    const std::optional<int64_t> sent = sendCarriedRequest(
        session, kTriad, batchno, procsetlfield, rows, target, {},
        [&](const RequestRow& row) { return triadRequestLine(requestValues(session, row)); });
    if (!sent) {
        // No line could be built: a request made with nothing sent.
        return rows.rows.empty() ? 0 : -1;
    }
    const std::string leftOpen = leftOpenNote(rows, kTriad.name);
    ui.messblue(" Request file has been created. \r\r File is: " + target.string() +
                (leftOpen.empty() ? std::string() : "\r\r" + leftOpen));
    return *sent;
}

}  // namespace quorvane::card_processors
