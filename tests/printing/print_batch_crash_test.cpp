// A new batch of 200 orders printed to a folder of PDF jobs by a child workstation that dies
// at a point of the run. Afterwards every order with a print date is in a finished job, no
// order of the batch goes into a new batch, the unprinted ones wait in the batch for its
// reprint, and the run lock is free.

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/crash_point.h"
#include "platform/report/report_service.h"
#include "print_batch_fixture.h"
#include "printing/print_batch_layouts.h"
#include "printing/print_batch_run.h"
#include "printing/print_marks.h"
#include "support/gui_application.h"
#include "support/outside_tools.h"
#include "support/temp_dir.h"

namespace quorvane::printing {
namespace {

namespace fs = std::filesystem;
using platform::Value;

constexpr int kOrders = 200;
constexpr int64_t kFirst = 5001;

/// The print job of the test: each job's documents are written as PDF files into a folder
/// of their own, which takes its final name only once every document of the job is there.
class FolderJobs {
public:
    FolderJobs(platform::Ui& ui, fs::path folder)
        : m_pdf(m_catalog, ui), m_folder(std::move(folder)) {
        registerPrintBatchLayouts(m_catalog);
    }

    platform::ReportOutcome print(std::vector<platform::ReportRequest>& documents) {
        const int job = ++m_jobs;
        const fs::path part = m_folder / (".job-" + std::to_string(job));
        fs::create_directories(part);
        int n = 0;
        for (platform::ReportRequest& document : documents) {
            platform::ReportRequest toFile = document;
            toFile.output = platform::ReportRequest::Output::Pdf;
            toFile.pdfPath = (part / ("order-" + document.values.at("ordernum").display() + "-" +
                                      std::to_string(++n) + ".pdf"))
                                 .string();
            if (m_pdf.run(toFile) != platform::ReportOutcome::Done) {
                return platform::ReportOutcome::Failed;
            }
            if (job == 3 && n == 2) {
                platform::crashPoint("print_batch_mid_job");
            }
        }
        fs::rename(part, m_folder / ("job-" + std::to_string(job)));
        return platform::ReportOutcome::Done;
    }

private:
    platform::ReportCatalog m_catalog;
    platform::PdfReportService m_pdf;
    fs::path m_folder;
    int m_jobs = 0;
};

class PrintBatchCrashTest : public PrintBatchTest {
protected:
    void SetUp() override {
        PrintBatchTest::SetUp();
        for (int i = 0; i < kOrders; ++i) {
            order(kFirst + i, 1);
        }
    }

    std::vector<int64_t> allOrders() const {
        std::vector<int64_t> orders;
        for (int i = 0; i < kOrders; ++i) {
            orders.push_back(kFirst + i);
        }
        return orders;
    }

    /// Runs a new batch of every order in a child workstation that dies at `crashAt` (none
    /// when empty); what platform::childOutcome makes of its end.
    int runInChild(const std::string& crashAt) {
        m_sessions.clear();
        m_rig = nullptr;
        m_store.reset();
        const pid_t pid = ::fork();
        if (pid == 0) {
            int status = 3;
            try {
                if (!crashAt.empty()) {
                    ::setenv(platform::kCrashPointVariable, crashAt.c_str(), 1);
                }
                testing::ensureGuiApplication();
                m_store = std::make_unique<platform::Store>(m_registry, m_config);
                core::Session& s = session();
                selection(s, allOrders(), allOrders());
                ui().expectYesNo(std::string(kPrintBatchReportFirst), false);
                ui().expectYesNo("Did all the picking tickets print properly?", true);
                FolderJobs jobs(ui(), m_jobs.path());
                BatchRunSteps steps;
                steps.ordersPerJob = 25;
                steps.printJob = [&jobs](core::Session&,
                                         std::vector<platform::ReportRequest>& documents) {
                    return jobs.print(documents);
                };
                int64_t batchno = 0;
                status = bchprtps(s, kRunNew, false, kKindPick, batchno, {}, steps) == 0 &&
                                 ui().failures().empty()
                             ? 0
                             : 1;
                s.closeAll();
            } catch (const std::exception& e) {
                std::fprintf(stderr, "child: %s\n", e.what());
                status = 2;
            }
            std::_Exit(status);
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        m_store = std::make_unique<platform::Store>(m_registry, m_config);
        return platform::childOutcome(status);
    }

    /// Order numbers of the documents of finished jobs; the half-written folders of a job
    /// that died count for nothing.
    std::set<int64_t> ordersInFinishedJobs(fs::path* sample) {
        std::set<int64_t> orders;
        for (const fs::directory_entry& job : fs::directory_iterator(m_jobs.path())) {
            if (job.path().filename().string().rfind("job-", 0) != 0) {
                continue;
            }
            for (const fs::directory_entry& file : fs::directory_iterator(job.path())) {
                const std::string name = file.path().filename().string();
                orders.insert(std::stoll(name.substr(6, name.find('-', 6) - 6)));
                *sample = file.path();
            }
        }
        return orders;
    }

    /// What must hold after the run, whatever point it died at.
    void expectSafe(int64_t expectPrinted) {
        fs::path sample;
        const std::set<int64_t> finished = ordersInFinishedJobs(&sample);
        int64_t batch = 0;
        int64_t printed = 0;
        for (int64_t n : allOrders()) {
            SCOPED_TRACE(n);
            const int64_t psbatchnum = stored(n, "psbatchnum").integer();
            batch = batch == 0 ? psbatchnum : batch;
            EXPECT_EQ(psbatchnum, batch);
            if (!stored(n, "psprtdate").isEmpty()) {
                ++printed;
                EXPECT_EQ(finished.count(n), 1U);
            }
        }
        EXPECT_GT(batch, 0);
        EXPECT_EQ(printed, expectPrinted);
        if (!sample.empty()) {
            int status = 0;
            const std::string text = testing::pdfText(sample, status);
            EXPECT_EQ(status, 0);
            EXPECT_NE(text.find("Order #: " + sample.filename().string().substr(6, 4)),
                      std::string::npos)
                << text;
        }
        // The batch's orders are claimed: a new batch of them finds nothing, and the run
        // lock is free for it.
        core::Session& s = session();
        selection(s, allOrders(), allOrders());
        int64_t again = 0;
        EXPECT_EQ(bchprtps(s, kRunNew, false, kKindPick, again), 0);
        EXPECT_EQ(messages(), std::vector<std::string>{std::string(kNoMatchingRecords)});
        for (int64_t n : allOrders()) {
            EXPECT_EQ(stored(n, "psbatchnum").integer(), batch);
        }
        finish();
    }

    testing::TempDir m_jobs;
};

TEST_P(PrintBatchCrashTest, AKilledRunLeavesNoOrderPrintedThatDidNotPrint) {
    QUORVANE_REQUIRE_PDFTOTEXT();
    struct Case {
        const char* point;
        int64_t printed;  // orders stamped before the kill
    };
    const std::vector<Case> cases = {
        {"print_batch_marked", 0},
        {"print_batch_job_accepted", 0},
        {"print_batch_mid_job", 50},
        {"print_batch_end", kOrders},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.point);
        emptyTable("psinfo");
        auto orders = data().open(*m_registry.find("orders"), "orders_reset");
        for (orders->goTop(); !orders->eof(); orders->skip()) {
            orders->replace({{"psbatchnum", Value(int64_t{0})},
                             {"psgroup", Value("")},
                             {"psbatchseq", Value(int64_t{0})},
                             {"psprtdate", Value(platform::Date())},
                             {"psprttime", Value("")}});
        }
        orders.reset();
        for (const fs::directory_entry& entry : fs::directory_iterator(m_jobs.path())) {
            fs::remove_all(entry.path());
        }
        EXPECT_EQ(runInChild(c.point), platform::kKilledAtCrashPoint);
        expectSafe(c.printed);
    }
}

TEST_P(PrintBatchCrashTest, ARunToItsEndPrintsEveryOrderOnce) {
    QUORVANE_REQUIRE_PDFTOTEXT();
    EXPECT_EQ(runInChild(""), 0);
    expectSafe(kOrders);
}

QUORVANE_INSTANTIATE_ENGINES(PrintBatchCrashTest);

}  // namespace
}  // namespace quorvane::printing
