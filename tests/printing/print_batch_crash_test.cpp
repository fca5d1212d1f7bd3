// A new batch of 200 orders printed to a folder of PDF jobs by a child workstation that dies
// at a point of the run. Afterwards every order with a print date is in a finished job, no
// order of the batch goes into a new batch, the unprinted ones wait in the batch for its
// reprint, and the run lock is free.

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <memory>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/crash_point.h"
#include "platform/report/report_service.h"
#include "print_batch_fixture.h"
#include "printing/print_batch_run.h"
#include "printing/print_marks.h"
#include "support/gui_application.h"
#include "support/outside_tools.h"
#include "support/temp_dir.h"
#include "support/child_processes.h"

namespace quorvane::printing {
namespace {

namespace fs = std::filesystem;
using platform::Value;

constexpr int kOrders = 200;
constexpr int64_t kFirst = 5001;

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
        const int outcome = testing::runChildUntilCrashPoint(crashAt, [&] {
            testing::ensureGuiApplication();
            m_store = std::make_unique<platform::Store>(m_registry, m_config);
            core::Session& s = session();
            selection(s, allOrders(), allOrders());
            ui().expectYesNo(std::string(kPrintBatchReportFirst), false);
            ui().expectYesNo("Did all the picking tickets print properly?", true);
            platform::PdfReportService pdf(m_rig->context->reportLayouts(), ui());
            m_rig->context->setReports(&pdf);
            BatchRunSteps steps;
            steps.ordersPerJob = 25;
            steps.pdfFolder = m_jobs.path().string();
            int64_t batchno = 0;
            const int status = bchprtps(s, kRunNew, false, kKindPick, batchno, {}, steps) == 0 &&
                                       ui().failures().empty()
                                   ? 0
                                   : 1;
            s.closeAll();
            return status;
        });
        m_store = std::make_unique<platform::Store>(m_registry, m_config);
        return outcome;
    }

    /// Order numbers printed in the job files written whole (batch-<n>-job-<n>.pdf, read
    /// back with pdftotext); a job that died half way left no such file.
    std::multiset<int64_t> ordersInFinishedJobs() {
        std::multiset<int64_t> orders;
        const std::regex name(R"(batch-\d+-job-\d+\.pdf)");
        const std::regex order(R"(Order #: (\d+))");
        for (const fs::directory_entry& file : fs::directory_iterator(m_jobs.path())) {
            if (!std::regex_match(file.path().filename().string(), name)) {
                continue;
            }
            int status = 0;
            const std::string text = testing::pdfText(file.path(), status);
            EXPECT_EQ(status, 0) << file.path();
            for (auto it = std::sregex_iterator(text.begin(), text.end(), order);
                 it != std::sregex_iterator(); ++it) {
                orders.insert(std::stoll((*it)[1].str()));
            }
        }
        return orders;
    }

    /// What must hold after the run, whatever point it died at.
    void expectSafe(int64_t expectPrinted) {
        const std::multiset<int64_t> finished = ordersInFinishedJobs();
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
            } else {
                EXPECT_LE(finished.count(n), 1U);
            }
        }
        EXPECT_GT(batch, 0);
        EXPECT_EQ(printed, expectPrinted);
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
