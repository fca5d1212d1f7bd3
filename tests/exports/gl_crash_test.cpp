// A general-ledger new run killed before the commit, between commit and rename and after
// it, in a child workstation; reopened and run again: every order is stamped with its
// complete workbook or neither, and each is posted once.
//
// Every run is a child process of its own: the crash point reads its variable once per
// process, so the test's own process never runs a posting.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "exports/accounting/export_run_lock.h"
#include "exports/accounting/gl_export.h"
#include "exports/gl_fixture.h"
#include "platform/crash_point.h"

namespace quorvane::testing {
namespace {

class GlCrashTest : public GlExportTest {};

struct CrashCase {
    const char* name;
    const char* crashAt;
    bool stamped;
};

TEST_P(GlCrashTest, AKilledNewRunLeavesEveryOrderStampedWithItsWorkbookOrNeither) {
    const CrashCase cases[] = {
        {"BeforeTheCommit", "gl_before_commit", false},
        {"BetweenCommitAndRename", "gl_after_commit", true},
        {"AfterTheRename", "gl_after_rename", true},
    };
    for (const CrashCase& c : cases) {
        SCOPED_TRACE(c.name);
        emptyTable("export_orders_batches");
        for (const auto& e : fs::directory_iterator(m_folder.path())) fs::remove(e.path());
        {
            auto orders = data().open(*m_registry.find("orders"), "reset");
            for (orders->goTop(); !orders->eof(); orders->skip()) {
                orders->replace({{"exportedto", Value("")}, {"exp_batch", Value(int64_t{0})}, {"completed", Value(false)}});
            }
        }
        EXPECT_EQ(inChild(c.crashAt, [&](core::Session& s) { return newRun(s, 7) == 3 ? 0 : 1; }),
                  platform::kKilledAtCrashPoint);
        core::Session& s = begin();
        {
            exports::ExportRunLock lock(s, "export_orders_programs", 1);
            ASSERT_TRUE(lock.held());
            (void)exports::recoverGreatPlainsBatches(s, m_run);
        }
        if (c.stamped) {
            EXPECT_EQ(files(), std::vector<std::string>{"GreatPlains_GL_7__03-05-2024.xlsx"});
            EXPECT_EQ(workbookRows(m_folder.path() / "GreatPlains_GL_7__03-05-2024.xlsx").size(), 7u);
            EXPECT_EQ(boxRows("orders", {"ordernum", "exp_batch"})[0], "1001|7");
            EXPECT_EQ(boxRows("export_orders_batches", {"batchnum", "pendfiles"}), std::vector<std::string>{"7|"});
            EXPECT_EQ(numbers(s, m_run), std::vector<int64_t>{1003});
        } else {
            EXPECT_EQ(files(), std::vector<std::string>{});
            EXPECT_EQ(boxRows("orders", {"ordernum", "exp_batch"})[0], "1001|0");
            EXPECT_EQ(boxRows("export_orders_batches", {"batchnum"}), std::vector<std::string>{});
            m_sessions.clear();
            m_rig = nullptr;
            EXPECT_EQ(inChild("", [&](core::Session& s2) { return newRun(s2, 8) == 3 ? 0 : 1; }), 0);
            core::Session& s3 = begin();
            EXPECT_EQ(files(), std::vector<std::string>{"GreatPlains_GL_8__03-05-2024.xlsx"});
            EXPECT_EQ(numbers(s3, m_run), std::vector<int64_t>{1003});
        }
        m_sessions.clear();
        m_rig = nullptr;
    }
}

QUORVANE_INSTANTIATE_ENGINES(GlCrashTest);

}  // namespace
}  // namespace quorvane::testing
