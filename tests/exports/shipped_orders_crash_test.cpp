// The shipped-orders export killed before the commit, between commit and rename, and after:
// after reopening every order is either listed with its complete files or not listed with
// the day's old files untouched, and a rerun exports each order once. Every run is a child
// process of its own: the crash point reads its variable once per process, so no run of
// this program's parent may reach one first.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "exports/accounting/export_run_lock.h"
#include "exports/shipped_orders_fixture.h"
#include "platform/crash_point.h"
#include "support/file_support.h"

namespace quorvane::testing {
namespace {

class ShippedOrdersCrashTest : public ShippedOrdersTest {};

std::string golden(const char* name) {
    return readFile(fs::path(QUORVANE_EXPORTS_DATA) / "shipped" / name);
}

struct CrashCase {
    const char* name;
    const char* crashAt;
    bool committed;
};

TEST_P(ShippedOrdersCrashTest, AKilledRunLeavesEveryOrderListedWithItsFilesOrNeither) {
    const CrashCase cases[] = {
        {"BeforeTheCommit", "shipped_before_commit", false},
        {"BetweenCommitAndRename", "shipped_after_commit", true},
        {"AfterTheRename", "shipped_after_rename", true},
    };
    for (const CrashCase& c : cases) {
        SCOPED_TRACE(c.name);
        emptyTable("export_shipped_orders_batches");
        emptyTable("exported_shipped_orders");
        appendRow(data(), "exported_shipped_orders",
                  {{"expnum", Value(int64_t{3})}, {"ordernum", Value(int64_t{2006})}});
        for (const auto& e : fs::directory_iterator(m_folder.path())) {
            fs::remove(e.path());
        }
        writeFile(file("Shipped_Orders_Exported"), "old\r\n");
        EXPECT_EQ(inChild(c.crashAt,
                          [&](core::Session& s) {
                              ui().expectYesNo("Continue?", true);
                              return newBatch(s) == 3 ? 0 : 1;
                          }),
                  platform::kKilledAtCrashPoint);
        core::Session& s = begin();
        {
            exports::ExportRunLock lock(s, "export_shipped_orders_batches", 1);
            ASSERT_TRUE(lock.held());
            (void)exports::recoverShippedOrderBatches(s);
        }
        if (c.committed) {
            EXPECT_EQ(folderFiles(), kDayFiles);
            EXPECT_EQ(readFile(file("Shipped_Orders_Exported")), golden("orders.expected"));
            EXPECT_EQ(readFile(file("Shipped_Items_Exported")), golden("items.expected"));
            EXPECT_EQ(readFile(file("Shipped_Tracking_Numbers_Exported")), golden("tracking.expected"));
            EXPECT_EQ(boxRows("exported_shipped_orders", {"ordernum"}),
                      (std::vector<std::string>{"2006", "2001", "2002", "2003"}));
            const std::vector<std::string> batch =
                boxRows("export_shipped_orders_batches", {"exp_status", "nooforders", "pendfiles"});
            EXPECT_EQ(batch, std::vector<std::string>{"COMPLETED|3|"});
            EXPECT_EQ(numbers(exports::offeredShippedOrders(s)), std::vector<int64_t>{2012});
        } else {
            // The day's old file untouched, nothing recorded, no pending file left.
            EXPECT_EQ(folderFiles(), std::vector<std::string>{"Shipped_Orders_Exported_20240305.TXT"});
            EXPECT_EQ(readFile(file("Shipped_Orders_Exported")), "old\r\n");
            EXPECT_EQ(boxRows("exported_shipped_orders", {"ordernum"}), std::vector<std::string>{"2006"});
            EXPECT_EQ(boxRows("export_shipped_orders_batches", {"expnum"}), std::vector<std::string>{});
            // The rerun exports each order once.
            m_sessions.clear();
            m_rig = nullptr;
            EXPECT_EQ(inChild("",
                              [&](core::Session& s2) {
                                  ui().expectYesNo("Continue?", true);
                                  return newBatch(s2) == 3 ? 0 : 1;
                              }),
                      0);
            core::Session& s2 = begin();
            EXPECT_EQ(folderFiles(), kDayFiles);
            EXPECT_EQ(readFile(file("Shipped_Orders_Exported")), golden("orders.expected"));
            EXPECT_EQ(boxRows("exported_shipped_orders", {"ordernum"}),
                      (std::vector<std::string>{"2006", "2001", "2002", "2003"}));
            EXPECT_EQ(numbers(exports::offeredShippedOrders(s2)), std::vector<int64_t>{2012});
        }
        m_sessions.clear();
        m_rig = nullptr;
    }
}

QUORVANE_INSTANTIATE_ENGINES(ShippedOrdersCrashTest);

}  // namespace
}  // namespace quorvane::testing
