// A QuickBooks run killed before the commit, between commit and rename and after it, in a
// child workstation; reopened, and run again: every order is stamped with its complete
// file or neither, and each is exported once.
//
// Every run is a child process of its own: the crash point reads its variable once per
// process, so the test's own process never runs an export.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "exports/accounting/export_run_lock.h"
#include "exports/accounting/quickbooks_export.h"
#include "exports/iif_reader.h"
#include "exports/quickbooks_fixture.h"
#include "platform/crash_point.h"
#include "support/file_support.h"

namespace quorvane::testing {
namespace {

class QuickBooksCrashTest : public QuickBooksExportTest {};

struct CrashCase {
    const char* name;
    const char* crashAt;
    bool stamped;  // the killed run's batch counts
};

TEST_P(QuickBooksCrashTest, AKilledRunLeavesEveryOrderStampedWithItsFileOrNeither) {
    const CrashCase cases[] = {
        {"BeforeTheCommit", "quickbooks_before_commit", false},
        {"BetweenCommitAndRename", "quickbooks_after_commit", true},
        {"AfterTheRename", "quickbooks_after_rename", true},
    };
    const fs::path final7 = m_folder.path() / "Dravik_QuickBooks_Export_batch_no_7.IIF";
    for (const CrashCase& c : cases) {
        SCOPED_TRACE(c.name);
        emptyTable("export_orders_batches");
        for (const auto& e : fs::directory_iterator(m_folder.path())) {
            fs::remove(e.path());
        }
        {
            auto orders = data().open(*m_registry.find("orders"), "reset");
            for (orders->goTop(); !orders->eof(); orders->skip()) {
                const int64_t n = platform::integerOf(orders->get("ordernum"));
                orders->replace({{"exportedto", Value(n == 1005 ? "QBOOKS" : "")},
                                 {"exportedon", Value(Date())},
                                 {"completed", Value(false)}});
            }
        }
        EXPECT_EQ(inChild(c.crashAt, [&](core::Session& s) { return newRun(s, 7) == 2 ? 0 : 1; }),
                  platform::kKilledAtCrashPoint);
        core::Session& s = begin();
        {
            exports::ExportRunLock lock(s, "export_orders_programs", 1);
            ASSERT_TRUE(lock.held());
            (void)exports::recoverQuickBooksBatches(s, m_run);
        }
        if (c.stamped) {
            EXPECT_EQ(folderFiles(),
                      std::vector<std::string>{"Dravik_QuickBooks_Export_batch_no_7.IIF"});
            EXPECT_EQ(readIif(readFile(final7)).errors, std::vector<std::string>{});
            EXPECT_EQ(stamps()[0], "1001|QBOOKS|03/05/2024|T");
            EXPECT_EQ(boxRows("export_orders_batches", {"batchnum", "pendfiles"}),
                      std::vector<std::string>{"7|"});
            EXPECT_EQ(candidates(s, m_run), std::vector<int64_t>{});
        } else {
            EXPECT_EQ(folderFiles(), std::vector<std::string>{});
            EXPECT_EQ(stamps()[0], "1001|||F");
            EXPECT_EQ(boxRows("export_orders_batches", {"batchnum"}), std::vector<std::string>{});
            // The rerun exports each order once.
            m_sessions.clear();
            m_rig = nullptr;
            EXPECT_EQ(inChild("", [&](core::Session& c2) { return newRun(c2, 8) == 2 ? 0 : 1; }),
                      0);
            core::Session& s2 = begin();
            EXPECT_EQ(folderFiles(),
                      std::vector<std::string>{"Dravik_QuickBooks_Export_batch_no_8.IIF"});
            EXPECT_EQ(candidates(s2, m_run), std::vector<int64_t>{});
        }
        m_sessions.clear();
        m_rig = nullptr;
    }
}

QUORVANE_INSTANTIATE_ENGINES(QuickBooksCrashTest);

}  // namespace
}  // namespace quorvane::testing
