// Runs one card batch end to end as a workstation would, without anyone at the screen, so a
// test can end the process at a crash point and then have the batch finished:
//
//   batch_crash_driver <run|recover> <ICVerify|PC Charge|NCharge|External Processor|Harrowgate>
//                      <batch> <home> <workstation>
//                      <pg-uri or -> <schema prefix or -> <orders or ->
//
// With orders (numbers joined by commas) the batch is built from them as the selection
// leaves them; with "-" its rows are there already. NCharge reaches its gateway through the
// CA file and connect-to entry in QUORVANE_NCHARGE_CA and QUORVANE_NCHARGE_CONNECT_TO, and
// its answer is the reply the gateway gave, picked in "Eval. Answer".
// run: "Create Req. File" on the batch screen for the rows built (ICVerify: the request, the
// wait and the evaluation; PC Charge: the writer, which answers each row; External
// Processor: the request file, then, once the peer's answer is there, "Eval. Answer" with that
// answer picked). recover: what a
// user does on coming back to the batch: the staged request recovered, a waiting answer
// evaluated ("Eval. Answer"), the rows never sent sent, the rows whose answer never came
// released ("Release Unresolved?"). Harrowgate (client 53) sends through an FTP stand-in over
// the folder QUORVANE_HARROWGATE_FTP_ROOT names, and its recovery waits for the response of a
// request the processor took. Every question is answered Yes, but the offers to print; the
// waits tick until their answer is there. Exit status 0, 1 when a step failed, killed by SIGKILL at
// the crash point named by QUORVANE_CRASH_POINT.

#include <chrono>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

#include "app/schema_catalog.h"
#include "card_batches/batch_send.h"
#include "card_batches/order_selection.h"
#include "card_processors/answer_evaluation.h"
#include "card_processors/batch_contract.h"
#include "card_processors/external_processor.h"
#include "card_processors/harrowgate.h"
#include "card_processors/hg_options.h"
#include "card_processors/ncharge.h"
#include "card_processors/icverify_batch.h"
#include "card_processors/pc_charge_batch.h"
#include "card_processors/pc_charge_exchange.h"
#include "card_processors/request_staging.h"
#include "config/datacfg_secrets.h"
#include "core/session.h"
#include "core/table_open.h"
#include "platform/context.h"
#include "platform/net/ftp_client.h"
#include "platform/report/report_service.h"
#include "platform/store/database.h"
#include "platform/store/record.h"
#include "platform/store/row_select.h"
#include "platform/store/schema.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "platform/ui/console_ui.h"
#include "platform/ui/screens.h"
#include "support/session_start.h"

namespace {

namespace fs = std::filesystem;
namespace cp = quorvane::card_processors;
using quorvane::platform::Value;

/// Yes to every question but the offers to print; a file picker picks `picked`.
class YesUi : public quorvane::platform::ConsoleUi {
public:
    YesUi() : ConsoleUi(std::cerr) {}
    bool yesno(const std::string& text, bool) override {
        std::cerr << "question: " << text << '\n';
        return text.find("Print") == std::string::npos;
    }
    std::optional<std::string> openFile(
        const std::string& title, const std::string&,
        const std::vector<quorvane::platform::FileFilter>&) override {
        std::cerr << "picked for " << title << ": " << picked << '\n';
        return picked.empty() ? std::nullopt : std::optional<std::string>(picked);
    }
    std::string picked;
};

/// The waits tick until their form closes (the answer is there), for at most half a minute.
class TickingScreens : public quorvane::platform::Screens {
protected:
    void showForm(quorvane::platform::ScreenModel& model) override {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!model.closed() && std::chrono::steady_clock::now() < end) {
            if (auto* pcCharge = dynamic_cast<cp::PcChargeWait*>(&model)) {
                pcCharge->tick();
            } else if (auto* icverify = dynamic_cast<cp::IcvAnswerWait*>(&model)) {
                icverify->tick();
            } else if (auto* options = dynamic_cast<cp::HgOptions*>(&model)) {
                options->ok();
            } else {
                throw std::logic_error("form " + std::string(model.formName()) +
                                       " is not one a batch run shows");
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
};

struct Run {
    quorvane::core::Session& session;
    YesUi& ui;
    std::string processor;
    int64_t batchno;
    std::vector<int64_t> selected;

    bool isPcCharge() const { return processor == "PC Charge"; }
    /// A processor whose request file the user carries and whose answer comes later.
    bool isFile() const { return processor == "External Processor"; }
    bool isNcharge() const { return processor == "NCharge"; }
    bool isHarrowgate() const { return processor == "Harrowgate"; }

    /// Where the Harrowgate stand-in server keeps the request taken and the response.
    static fs::path harrowgateServer() {
        const char* root = std::getenv("QUORVANE_HARROWGATE_FTP_ROOT");
        return fs::path(root == nullptr ? "." : root) / "hgauth";
    }

    /// Rows of the batch sent and still waiting for their answers; rows still to send.
    std::pair<int64_t, int64_t> rowStates() {
        quorvane::platform::Database* data =
            session.store().dataSet(fs::path(session.dataSet.datadir).filename().string());
        const quorvane::platform::TableSchema& schema = session.store().registry().get("ccbatch");
        int64_t waiting = 0;
        int64_t unsent = 0;
        for (const auto& row : quorvane::platform::selectRows(
                 *data, schema, data->physicalName(schema), {{"ccbatchnum", Value(batchno)}},
                 {"senttoicv", "processed", "failed"})) {
            const bool done = row[1].logical() || row[2].logical();
            waiting += row[0].logical() && !done ? 1 : 0;
            unsent += !row[0].logical() && !done ? 1 : 0;
        }
        return {waiting, unsent};
    }

    std::string answerFile() {
        if (isHarrowgate()) {
            return (harrowgateServer() / "out" / "QV.HG01.RESP.PGP").string();
        }
        if (isNcharge()) {
            return cp::nchargeReplyFile(quorvane::platform::alltrim(quorvane::platform::textOf(
                                            cp::batchSetting(session, "datacfg", "nchargedir"))),
                                        false, batchno)
                .string();
        }
        if (isFile()) {
            const std::string folder = quorvane::platform::alltrim(
                quorvane::platform::textOf(cp::batchSetting(session, "datacfg", "ext_cc_dir")));
            const std::string company = quorvane::platform::alltrim(
                quorvane::platform::textOf(cp::batchSetting(session, "datacfg", "co_name")));
            return cp::externalAnswerFile(folder, company, batchno).string();
        }
        if (isPcCharge()) {
            cp::PcChargeExchange exchange;
            exchange.folder = quorvane::platform::alltrim(quorvane::platform::textOf(
                cp::batchSetting(session, "settings_ccbatch", "pcch_dir")));
            exchange.userName = quorvane::platform::alltrim(
                quorvane::platform::textOf(session.area("local_cfg")->get("pcch_uname")));
            return exchange.answerFile();
        }
        const std::string folder = quorvane::platform::alltrim(
            quorvane::platform::textOf(cp::batchSetting(session, "datacfg", "icverdir")));
        const char* station = std::getenv("ICVNUM");
        std::string number = station == nullptr ? "1" : station;
        number.insert(0, 3 - std::min<size_t>(3, number.size()), '0');
        return (fs::path(folder) / ("icver" + number + ".ans")).string();
    }

    /// `srchtemp` with the orders chosen, each row carrying its order's and customer's fields.
    void select() {
        quorvane::platform::Table& srchtemp = quorvane::card_batches::newSelectionTable(session);
        quorvane::platform::Table* orders = quorvane::core::openedTable(
            session, "orders", session.dataSet.datadir, quorvane::core::ModeClause::Default,
            "ordernum", {}, quorvane::core::OpenOrder::OnTag);
        quorvane::platform::Table* cust = quorvane::core::openedTable(
            session, "cust", session.dataSet.datadir, quorvane::core::ModeClause::Default,
            "custnum", {}, quorvane::core::OpenOrder::OnTag);
        for (int64_t ordernum : selected) {
            if (!orders->seek(Value(ordernum), quorvane::platform::SeekMode::Exact)) {
                continue;
            }
            quorvane::platform::Record row(srchtemp.schema());
            if (cust->seek(orders->get("custnum"), quorvane::platform::SeekMode::Exact)) {
                quorvane::platform::copyShared(cust->record(), row);
            }
            quorvane::platform::copyShared(orders->record(), row);
            row.set("card_type", orders->get("cardtype"));
            row.set("selected", Value("Yes"));
            (void)srchtemp.append(row);
        }
        srchtemp.goTop();
    }

    /// "Create Req. File" on the batch screen: the batch built from the selection first when
    /// orders were chosen and none of its rows was sent.
    quorvane::card_batches::RequestOutcome createRequest() {
        quorvane::card_batches::BatchRequestInputs inputs;
        inputs.processor = processor;
        inputs.cardTypes = "All CC Types";
        bool built = selected.empty();
        if (!built) {
            select();
        }
        return quorvane::card_batches::createRequestFile(session, batchno, inputs, built);
    }

    /// The peer's answer to a file request, waited for up to a minute.
    bool answerCame() {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        std::error_code code;
        while (!fs::exists(answerFile(), code)) {
            if (std::chrono::steady_clock::now() > end) {
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return true;
    }

    /// "Eval. Answer", the answer file picked when the evaluator asks for one.
    quorvane::card_batches::EvaluateOutcome evaluate() {
        std::error_code code;
        ui.picked = fs::exists(answerFile(), code) ? answerFile() : std::string();
        return quorvane::card_batches::evaluateBatchAnswer(
            session, batchno, quorvane::card_batches::BatchScreenKind::Batch);
    }

    /// "Create Req. File" answered: at once (ICVerify, PC Charge), by the gateway's reply
    /// that the user evaluates straight away (NCharge), or sent for its response (Harrowgate).
    bool requestAnswered() {
        namespace cb = quorvane::card_batches;
        const cb::RequestOutcome outcome = createRequest();
        if (isNcharge() && outcome == cb::RequestOutcome::OnHold) {
            return evaluate() == cb::EvaluateOutcome::Applied;
        }
        return outcome == cb::RequestOutcome::Answered ||
               (isHarrowgate() && outcome == cb::RequestOutcome::OnHold);
    }

    /// Harrowgate: waits while a request the processor took is not answered yet.
    void awaitHarrowgateResponse() {
        std::error_code code;
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (rowStates().first > 0 && !fs::exists(answerFile(), code) &&
               (fs::exists(harrowgateServer() / "taken", code) ||
                fs::exists(harrowgateServer() / "in" / "QV.HG01.AUTH", code)) &&
               std::chrono::steady_clock::now() < end) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }

    int run() {
        namespace cb = quorvane::card_batches;
        if (isHarrowgate()) {
            if (!requestAnswered()) {
                return 1;
            }
            // "Eval. Answer" once the response is there.
            awaitHarrowgateResponse();
            return cb::evaluateBatchAnswer(session, batchno, cb::BatchScreenKind::Batch) ==
                           cb::EvaluateOutcome::Applied
                       ? 0
                       : 1;
        }
        if (!isFile()) {
            return requestAnswered() ? 0 : 1;
        }
        if (createRequest() != quorvane::card_batches::RequestOutcome::OnHold || !answerCame()) {
            return 1;
        }
        return evaluate() != quorvane::card_batches::EvaluateOutcome::Unsupported ? 0 : 1;
    }

    /// Back at a file processor's batch: "Create Req. File" again while its rows wait for a
    /// request that is not out (it puts a request marked sent in place), the answer evaluated
    /// once it is there, the rows never sent sent, the rows whose answer never came released.
    int recoverFile() {
        namespace cb = quorvane::card_batches;
        if (!cb::batchHasSentRows(session, batchno)) {
            return run();
        }
        std::error_code code;
        if (rowStates().first > 0 && !fs::exists(answerFile(), code)) {
            (void)createRequest();
            (void)answerCame();
        }
        if (fs::exists(answerFile(), code) &&
            evaluate() == quorvane::card_batches::EvaluateOutcome::Unsupported) {
            return 1;
        }
        if (rowStates().second > 0 && run() != 0) {
            return 1;
        }
        if (cb::releaseUnresolvedOffered(session, batchno)) {
            (void)cb::releaseUnresolved(session, batchno, cb::BatchScreenKind::Batch);
        }
        return 0;
    }

    /// Back at the batch: its waiting answer evaluated (ICVerify's awaited while rows wait
    /// for it), the rows never sent sent, and the rows whose answer never came released.
    int recover() {
        namespace cb = quorvane::card_batches;
        if (isFile()) {
            return recoverFile();
        }
        (void)cp::recoverBatchRequest(session, batchno);
        if (!cb::batchHasSentRows(session, batchno)) {
            // Nothing went out: the user starts the batch again.
            return run();
        }
        std::error_code code;
        if (isHarrowgate()) {
            awaitHarrowgateResponse();
        } else if (!isPcCharge() && !isNcharge() && rowStates().first > 0) {
            cp::icvw4ans(session);
        }
        if (isNcharge()) {
            // The gateway's reply, when it came, is the answer; without it the rows wait.
            if (fs::exists(answerFile(), code)) {
                (void)evaluate();
            }
        } else if (fs::exists(answerFile(), code) || rowStates().first > 0) {
            if (cb::evaluateBatchAnswer(session, batchno, cb::BatchScreenKind::Batch) ==
                cb::EvaluateOutcome::Unsupported) {
                return 1;
            }
        }
        if (rowStates().second > 0 && !requestAnswered()) {
            return 1;
        }
        if (cb::releaseUnresolvedOffered(session, batchno)) {
            (void)cb::releaseUnresolved(session, batchno, cb::BatchScreenKind::Batch);
        }
        return 0;
    }
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 9) {
        std::cerr << "usage: batch_crash_driver <run|recover> <processor> <batch> <home> "
                     "<workstation> <pg-uri|-> <schema-prefix|-> <orders|->\n";
        return 2;
    }
    const std::string phase = argv[1];
    quorvane::platform::StoreConfig config;
    config.home = argv[4];
    config.workstation = argv[5];
    config.postgresUri = std::string(argv[6]) == "-" ? "" : argv[6];
    config.schemaPrefix = std::string(argv[7]) == "-" ? "" : argv[7];

    quorvane::platform::SchemaRegistry registry;
    quorvane::app::registerAllTables(registry);
    YesUi ui;
    TickingScreens screens;
    quorvane::platform::RecordingReportService reports;
    quorvane::platform::FixedClock clock(
        quorvane::platform::DateTime(quorvane::platform::Date(2024, 3, 5), 14, 7, 9));
    quorvane::platform::Context context(
        std::make_unique<quorvane::platform::Store>(registry, config), ui, clock);
    context.setReports(&reports);
    context.setScreens(&screens);
    quorvane::core::Session session(context);
    quorvane::testing::startSession(session,
                                    {.dataSet = "maindata", .login = "ABC", .workstation = true});
    // One pair a transaction, so that a crash can fall between the pairs of an answer.
    cp::evaluationTuning(session).pairsPerChunk = 1;

    if (const char* ca = std::getenv("QUORVANE_NCHARGE_CA")) {
        cp::nchargeLink(session).options.caFile = ca;
    }
    if (const char* connectTo = std::getenv("QUORVANE_NCHARGE_CONNECT_TO")) {
        cp::nchargeLink(session).options.connectTo = {connectTo};
    }
    Run run{session, ui, argv[2], std::stoll(argv[3]), {}};
    if (std::string(argv[8]) != "-") {
        std::istringstream numbers(argv[8]);
        for (std::string number; std::getline(numbers, number, ',');) {
            run.selected.push_back(std::stoll(number));
        }
    }
    if (run.isHarrowgate()) {
        session.startup.versioncode = 53;
        // The stand-in server knows the password the settings hold.
        (void)cp::batchSetting(session, "datacfg", "ftpuser");
        std::string error;
        const std::optional<quorvane::platform::Secret> password =
            quorvane::config::datacfgSecret(session, "ftppssword", error);
        if (!password) {
            std::cerr << "batch_crash_driver: no FTP password: " << error << '\n';
            return 1;
        }
        auto ftp = std::make_unique<quorvane::platform::FolderFtpClient>(
            Run::harrowgateServer().parent_path());
        ftp->acceptLogin("hgauth", "auth", password->reveal());
        cp::useHarrowgateFtpClient(session, std::move(ftp));
    }
    cp::BatchRun& values = cp::batchRun(session);
    values.batchno = run.batchno;
    values.ccprocess = run.processor;
    values.fromcustpscreen = false;
    try {
        return phase == "run" ? run.run() : run.recover();
    } catch (const std::exception& error) {
        std::cerr << "batch_crash_driver: " << error.what() << '\n';
        return 1;
    }
}
