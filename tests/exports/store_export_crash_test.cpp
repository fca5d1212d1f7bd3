// The store-to-main-site export killed before the commit, between commit and rename, and
// after, both engines: after reopening every order is either unstamped with no file of the
// run left, or stamped with its batch and both complete files, and a rerun exports each
// order once. Every run is a child process of its own: the crash point reads its variable
// once per process, so no run of this program's parent may reach one first.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "exports/store_export_fixture.h"
#include "exports/store_to_main_site/store_export_batches.h"
#include "platform/crash_point.h"

namespace quorvane::testing {
namespace {

class StoreExportCrashTest : public StoreExportTest {
protected:
    /// The orders of the files' first field, as python3-dbf reads them.
    std::string fileOrders(const std::string& stem) {
        return python("import dbf,sys\n"
                      "t=dbf.Table(sys.argv[1]); t.open()\n"
                      "print(' '.join(str(r.ordernum) for r in t), len(t))\n",
                      file(stem + ".DBF"));
    }

    static Texts files(const std::string& n) {
        return {"Export_Items_BN_" + n + ".DBF", "Export_Items_BN_" + n + ".FPT",
                "Export_Orders_BN_" + n + ".DBF", "Export_Orders_BN_" + n + ".FPT"};
    }
};

struct CrashCase {
    const char* name;
    const char* crashAt;
    bool committed;
};

TEST_P(StoreExportCrashTest, AKilledRunLeavesEveryOrderStampedWithItsFilesOrNeither) {
    QUORVANE_REQUIRE_PYTHON();
    const CrashCase cases[] = {
        {"BeforeTheCommit", "store_before_commit", false},
        {"BetweenCommitAndRename", "store_after_commit", true},
        {"AfterTheRename", "store_after_rename", true},
    };
    for (const CrashCase& c : cases) {
        SCOPED_TRACE(c.name);
        m_sessions.clear();
        m_rig = nullptr;
        seed();
        EXPECT_EQ(inChild(c.crashAt,
                          [&](core::Session& s) { return run(s, true, 0, {}).exported == 2 ? 0 : 1; }),
                  platform::kKilledAtCrashPoint);
        core::Session& s = begin();
        (void)exports::recoverStoreExportBatches(s);
        const Texts batches = boxRows("exp2dvp", {"expnum"});
        ASSERT_EQ(batches.size(), 1U);
        const std::string n = batches[0];
        if (c.committed) {
            EXPECT_EQ(folderFiles(), files(n));
            EXPECT_EQ(fileOrders("Export_Orders_BN_" + n), "3001 3002 2\n");
            EXPECT_EQ(fileOrders("Export_Items_BN_" + n), "3001 3001 3002 3\n");
            EXPECT_EQ(boxRows("orders", {"ordernum", "exp_batch"}),
                      (Texts{"3001|" + n, "3002|" + n, "3003|0", "3004|0", "3005|70"}));
            EXPECT_EQ(boxRows("exp2dvp", {"exp_status", "nooforders", "pendfiles"}),
                      Texts{"COMPLETED|2|"});
            // A rerun finds nothing more to export.
            ui().expectYesNo("View today's exception orders?", false);
            EXPECT_EQ(run(s, true, 0, {}).ready, 0);
        } else {
            // Nothing of the run is left but its batch number; the orders are unstamped.
            EXPECT_EQ(folderFiles(), Texts{});
            EXPECT_EQ(boxRows("orders", {"ordernum", "exp_batch"}),
                      (Texts{"3001|0", "3002|0", "3003|0", "3004|0", "3005|70"}));
            EXPECT_EQ(boxRows("exp2dvp", {"exp_status", "pendfiles"}), Texts{"INCOMPLETE|"});
            // The rerun exports each order once, under the next number.
            EXPECT_EQ(inChild("",
                              [&](core::Session& s2) {
                                  ui().expectYesNo("View today's exception orders?", false);
                                  return run(s2, true, 0, {}).exported == 2 ? 0 : 1;
                              }),
                      0);
            (void)begin();
            const std::string next = std::to_string(std::stoll(n) + 1);
            EXPECT_EQ(folderFiles(), files(next));
            EXPECT_EQ(fileOrders("Export_Orders_BN_" + next), "3001 3002 2\n");
            EXPECT_EQ(boxRows("orders", {"ordernum", "exp_batch"}),
                      (Texts{"3001|" + next, "3002|" + next, "3003|0", "3004|0", "3005|70"}));
        }
        m_sessions.clear();
        m_rig = nullptr;
    }
}

QUORVANE_INSTANTIATE_ENGINES(StoreExportCrashTest);

}  // namespace
}  // namespace quorvane::testing
