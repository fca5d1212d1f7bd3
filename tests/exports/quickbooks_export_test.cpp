// The QuickBooks run on a data set: the selection of a new run and of a re-export, the file
// under its batch name, the stamps, the batch row and the process totals, a stamp made
// meanwhile, and the run lock.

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

TEST_P(QuickBooksExportTest, ANewRunStampsRecordsAndPublishesItsFile) {
    core::Session& s = begin();
    // 1003 comes before 1001, so the list is not in order-number order; Adams (17) comes before
    // Baker (22) by name and by number.
    EXPECT_EQ(candidates(s, m_run), (std::vector<int64_t>{1003, 1001}));
    std::vector<exports::QbCandidate> list = exports::selectQuickBooksOrders(s, m_run);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[1].orderlist, "22       Baker,Ann             1001       03/01/2024     25.00");
    ASSERT_EQ(newRun(s, 7), 2);
    const std::string file = readFile(m_folder.path() / "Dravik_QuickBooks_Export_batch_no_7.IIF");
    const IifFile read = readIif(file);
    EXPECT_EQ(read.errors, std::vector<std::string>{});
    // One payment row for the payment both orders share.
    int payments = 0;
    // The kind is tested first, so TRNSTYPE is looked up on TRNS rows only.
    for (const IifRow& row : read.rows) {
        payments += row.kind == "TRNS" && row.values.at("TRNSTYPE") == "PAYMENT";
    }
    EXPECT_EQ(payments, 1);
    EXPECT_EQ(folderFiles(), std::vector<std::string>{"Dravik_QuickBooks_Export_batch_no_7.IIF"});
    // Two orders of 25 make 50. first_odr and last_odr follow the order of the run, not the
    // smallest and largest number, and pendfiles is empty once the file has its final name.
    EXPECT_EQ(boxRows("export_orders_batches", {"batchnum", "prgcode", "exported", "amount",
                                                "first_odr", "last_odr", "pendfiles"}),
              std::vector<std::string>{"7|QBOOKS|2|50.0000|1003|1001|"});
    // The process started at 4 orders and 100, so this run brings it to 6 and 150.
    EXPECT_EQ(boxRows("export_orders_programs", {"orders", "amount"}),
              std::vector<std::string>{"6|150.0000"});
    EXPECT_EQ(stamps()[0], "1001|QBOOKS|03/05/2024|T");
    EXPECT_EQ(stamps()[2], "1003|QBOOKS|03/05/2024|T");
    // The stamps take both orders out of the selection, so a second new run would find nothing.
    EXPECT_EQ(candidates(s, m_run), std::vector<int64_t>{});

    // A re-export of the day writes the file again and adds nothing to the totals.
    exports::QbRun redo = m_run;
    // A redo picks orders by the batch and the day they were exported, which is how it finds
    // orders that are already stamped.
    redo.redo = true;
    redo.batch = 7;
    redo.redoDay = kToday;
    std::vector<exports::QbOrder> again;
    for (exports::QbCandidate& c : exports::selectQuickBooksOrders(s, redo)) {
        again.push_back(c.order);
    }
    EXPECT_EQ(again.size(), 2u);
    // With the file removed first, the equality below proves that it was written again with the
    // same content, not merely left in place.
    fs::remove(m_folder.path() / "Dravik_QuickBooks_Export_batch_no_7.IIF");
    EXPECT_EQ(exports::exportQuickBooksOrders(s, redo, again, 7), 2);
    EXPECT_EQ(readFile(m_folder.path() / "Dravik_QuickBooks_Export_batch_no_7.IIF"), file);
    EXPECT_EQ(boxRows("export_orders_programs", {"orders", "amount"}),
              std::vector<std::string>{"6|150.0000"});
    EXPECT_EQ(boxRows("export_orders_batches", {"batchnum"}), std::vector<std::string>{"7"});
}

TEST_P(QuickBooksExportTest, AnOrderExportedMeanwhileRefusesTheWholeRun) {
    core::Session& s = begin();
    std::vector<exports::QbOrder> chosen;
    // The orders are chosen before the outside change, so the run starts from a list that is out
    // of date by the time it is used.
    for (exports::QbCandidate& c : exports::selectQuickBooksOrders(s, m_run)) {
        chosen.push_back(c.order);
    }
    auto orders = data().open(*m_registry.find("orders"), "outside");
    for (orders->goTop(); !orders->eof(); orders->skip()) {
        if (platform::integerOf(orders->get("ordernum")) == 1001) {
            orders->replace("exportedto", Value("QBOOKS"));
        }
    }
    // Closes the outside table, so the export meets the changed row and not an open handle.
    orders.reset();
    EXPECT_EQ(exports::exportQuickBooksOrders(s, m_run, chosen, 8), -1);
    EXPECT_EQ(messages(), std::vector<std::string>{
                              "Order 1001 was exported meanwhile by another workstation. Export "
                              "cancelled."});
    EXPECT_EQ(folderFiles(), std::vector<std::string>{});
    EXPECT_EQ(boxRows("export_orders_batches", {"batchnum"}), std::vector<std::string>{});
    // 1003 was still free to go, yet it stays unstamped: one order taken elsewhere stops the
    // others too.
    EXPECT_EQ(stamps()[2], "1003|||F");
}

TEST_P(QuickBooksExportTest, TwoSessionsNeverRunTheExportAtOnce) {
    core::Session& first = begin();
    // The first lock lives until the end of the test, so the second session asks while it is held.
    exports::ExportRunLock one(first, "export_orders_programs", 1);
    ASSERT_TRUE(one.held());
    core::Session& second = begin();
    exports::ExportRunLock two(second, "export_orders_programs", 1);
    EXPECT_FALSE(two.held());
}

QUORVANE_INSTANTIATE_ENGINES(QuickBooksExportTest);

}  // namespace
}  // namespace quorvane::testing
