// Runs one card batch end to end as a workstation would, without anyone at the screen, so a
// test can end the process at a crash point and then have the batch finished:
//
//   batch_crash_driver <run|recover> <ICVerify|PC Charge> <batch> <home> <workstation>
//                      <pg-uri or -> <schema prefix or ->
//
// run: sends the batch and evaluates its answer (ICVerify: the request, the wait and the
// evaluation; PC Charge: the writer, which answers each row). recover: what a user does on
// coming back to the batch: the staged request recovered, a waiting answer evaluated, the
// rows still to send sent. Every question is answered Yes, but the offers to print; the
// waits tick until their answer is there. Exit status 0, 1 when a step failed, 86 at the
// crash point named by QUORVANE_CRASH_POINT.

#include <chrono>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <thread>

#include "app/schema_catalog.h"
#include "app/startup.h"
#include "card_processors/answer_evaluation.h"
#include "card_processors/batch_contract.h"
#include "card_processors/icverify_batch.h"
#include "card_processors/pc_charge_batch.h"
#include "card_processors/pc_charge_exchange.h"
#include "card_processors/request_staging.h"
#include "core/session.h"
#include "platform/context.h"
#include "platform/report/report_service.h"
#include "platform/store/database.h"
#include "platform/store/row_select.h"
#include "platform/store/schema.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "platform/ui/console_ui.h"
#include "platform/ui/screens.h"

namespace {

namespace fs = std::filesystem;
namespace cp = quorvane::card_processors;
using quorvane::platform::Value;

/// Yes to every question but the offers to print.
class YesUi : public quorvane::platform::ConsoleUi {
public:
    YesUi() : ConsoleUi(std::cerr) {}
    bool yesno(const std::string& text, bool) override {
        std::cerr << "question: " << text << '\n';
        return text.find("Print") == std::string::npos;
    }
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
    std::string processor;
    int64_t batchno;

    bool isPcCharge() const { return processor == "PC Charge"; }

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

    std::string icverifyAnswer() {
        const std::string folder = quorvane::platform::alltrim(
            quorvane::platform::textOf(cp::batchSetting(session, "datacfg", "icverdir")));
        const char* station = std::getenv("ICVNUM");
        std::string number = station == nullptr ? "1" : station;
        number.insert(0, 3 - std::min<size_t>(3, number.size()), '0');
        return (fs::path(folder) / ("icver" + number + ".ans")).string();
    }

    bool icverifyEvaluate() {
        cp::icvw4ans(session);
        return cp::icvans(session, batchno, "processed") == 0;
    }

    int run() {
        if (isPcCharge()) {
            return cp::cc_requestfile_pc_charge(session, batchno, "processed") >= 0 ? 0 : 1;
        }
        if (cp::icvreq(session, batchno, "processed") < 0) {
            return 1;
        }
        return icverifyEvaluate() ? 0 : 1;
    }

    int recover() {
        if (isPcCharge()) {
            // The writer takes a waiting answer first and sends only the rows never sent.
            const auto [waiting, unsent] = rowStates();
            if (unsent == 0 && waiting == 0) {
                return 0;
            }
            return cp::cc_requestfile_pc_charge(session, batchno, "processed") >= 0 ? 0 : 1;
        }
        (void)cp::recoverBatchRequest(session, batchno);
        std::error_code code;
        if (fs::exists(icverifyAnswer(), code) || rowStates().first > 0) {
            if (!icverifyEvaluate()) {
                return 1;
            }
        }
        return rowStates().second > 0 ? run() : 0;
    }
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 8) {
        std::cerr << "usage: batch_crash_driver <run|recover> <processor> <batch> <home> "
                     "<workstation> <pg-uri|-> <schema-prefix|->\n";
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
    quorvane::app::connectSession(session);
    session.dataSet.originaldir = config.home.string();
    session.dataSet.gcoriginaldefaultdir = session.dataSet.originaldir;
    session.dataSet.dataroot = session.dataSet.originaldir + "/data";
    session.dataSet.datadir = session.dataSet.dataroot + "/maindata";
    session.dataSet.tempdir = (config.workstation / "temp").string();
    fs::create_directories(session.dataSet.tempdir);
    session.setCurrentFolder(session.store().normaliseFolder(session.dataSet.originaldir));
    session.login.lastid = "ABC";
    quorvane::platform::Database& workstation = session.store().workstation();
    session.addArea(workstation.open(registry.get("local_cfg"), "local_cfg")).goTop();
    // One pair a transaction, so that a crash can fall between the pairs of an answer.
    cp::evaluationTuning(session).pairsPerChunk = 1;

    Run run{session, argv[2], std::stoll(argv[3])};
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
