// The shipped-orders export on a data set: the offer and an old batch, the three files
// against golden copies and read back by Python's csv module, the batch row and order
// notes, the day's old files kept on No and replaced only by a run that committed, an
// order exported meanwhile and the run lock.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "exports/accounting/export_run_lock.h"
#include "exports/shipped_orders_fixture.h"
#include "support/file_support.h"
#include "support/outside_tools.h"

namespace quorvane::testing {
namespace {

std::string golden(const char* name) {
    return readFile(fs::path(QUORVANE_EXPORTS_DATA) / "shipped" / name);
}

/// The rows of a file as Python's csv module reads them, one row a line, values joined by '|'.
std::string csvRows(const fs::path& file) {
    int status = 0;
    // Opening with newline='' hands the line ends to the csv module untouched, so it splits the
    // rows itself. With -c, sys.argv[1] is the first argument after the script, here the file.
    const std::string script =
        "import csv,sys\n"
        "with open(sys.argv[1], newline='') as f:\n"
        "    for row in csv.reader(f):\n"
        "        print('|'.join(row))\n";
    // The script holds quotes, parentheses and line breaks, so it must be quoted to reach Python
    // as a single argument.
    const std::string out = runCommand(std::string(kPython) + " -c " + shellQuoted(script) + " " +
                                           shellQuoted(file.string()),
                                       status);
    EXPECT_EQ(status, 0);
    return out;
}

// Decimals are given up to stay within five characters: 150.00 would need six, so 150 becomes
// "150.0", and 1500 loses its point as well. Rounding comes into it too, with 99.999 ending as
// "100.0". A number whose whole part is longer than five digits is still written whole, as
// 123456.7 shows.
TEST(ShippedCost, FiveCharactersWithTwoDecimalsThenTrimmed) {
    const std::pair<const char*, const char*> cases[] = {
        {"12.5", "12.50"}, {"150", "150.0"}, {"1500", "1500"},     {"0.5", "0.50"},
        {"0", "0.00"},     {"99.999", "100.0"}, {"15000", "15000"}, {"123456.7", "123457"},
    };
    for (const auto& [cost, text] : cases) {
        EXPECT_EQ(exports::shippedCost(D(cost)), text) << cost;
    }
}

TEST_P(ShippedOrdersTest, TheOfferLeavesOutHeldUnshippedExportedAndIncompleteOrders) {
    core::Session& s = begin();
    // 2012 is offered although it has no tracking number, so a missing number does not make an
    // order incomplete. The last check reads back batch 3, whose one order is kept out of the
    // offer.
    EXPECT_EQ(numbers(exports::offeredShippedOrders(s)), (std::vector<int64_t>{2001, 2002, 2003, 2012}));
    EXPECT_EQ(numbers(exports::shippedBatchOrders(s, 3)), std::vector<int64_t>{2006});
}

TEST_P(ShippedOrdersTest, ANewBatchWritesTheThreeFilesNotesAndRecordsItsOrders) {
    core::Session& s = begin();
    ASSERT_EQ(newBatch(s), 3);
    EXPECT_EQ(messages(), std::vector<std::string>{"3 orders were exported."});
    EXPECT_EQ(folderFiles(), kDayFiles);
    EXPECT_EQ(readFile(file("Shipped_Orders_Exported")), golden("orders.expected"));
    EXPECT_EQ(readFile(file("Shipped_Items_Exported")), golden("items.expected"));
    EXPECT_EQ(readFile(file("Shipped_Tracking_Numbers_Exported")), golden("tracking.expected"));
    QUORVANE_REQUIRE_PYTHON();
    // Rows run by oth_odrnum and then by order number, which puts 2001 last although it is offered
    // first. The commas in the ship method and the last name stay inside their fields because the
    // values are quoted.
    EXPECT_EQ(csvRows(file("Shipped_Orders_Exported")),
              "W-100|2002|03/03/2024|FedEx, 2nd Day|O'Neil, Jr|Pat\n"
              "W-100|2003|03/04/2024|UPS Ground|Adams|Ann\n"
              "W-900|2001|03/02/2024|UPS Ground|Adams|Ann\n");
    EXPECT_EQ(csvRows(file("Shipped_Items_Exported")),
              "W-100|2002|C300|3\nW-100|2003|A100|1\nW-900|2001|A100|2\nW-900|2001|B200|1\n");
    // Numbers come from two places: 2003 has 1Z003 on the order itself and 1Z003B in fdxtknos,
    // while 2002 has only its two fdxtknos rows. The costs have the form shippedCost gives, so
    // 1500 has no decimals.
    EXPECT_EQ(csvRows(file("Shipped_Tracking_Numbers_Exported")),
              "W-100|2002|TRK-A|1500\nW-100|2002|TRK-B|150.0\nW-100|2003|1Z003|7.25\n"
              "W-100|2003|1Z003B|0.50\nW-900|2001|1Z001|12.50\n");

    const std::vector<std::string> batch =
        boxRows("export_shipped_orders_batches",
                {"expnum", "expdate", "exptime", "exp_status", "salestotal", "nooforders",
                 "firstonum", "lastonum", "firstodate", "lastodate", "pendfiles"});
    ASSERT_EQ(batch.size(), 1u);
    // The export assigns the batch number, so the test takes it from the row, up to the first '|',
    // and uses it in the checks that follow.
    const std::string expnum = batch[0].substr(0, batch[0].find('|'));
    // The sales total is 40 + 60 + 10, without the unselected 2012. The two dates at the end are
    // order dates, not ship dates, and nothing after the last '|' means that pendfiles is empty
    // once the batch is completed.
    EXPECT_EQ(batch[0], expnum + "|03/05/2024|14:07:09|COMPLETED|110.00|3|2001|2003|02/01/2024|02/03/2024|");
    EXPECT_EQ(boxRows("exported_shipped_orders", {"expnum", "ordernum"}),
              (std::vector<std::string>{"3|2006", expnum + "|2001", expnum + "|2002", expnum + "|2003"}));
    const std::string note = "Exported shipped order information by " + s.login.lastid +
                             " Date:  03/05/2024 Time:  14:07:09";
    std::vector<std::string> notes;
    for (const std::string& row : boxRows("orders", {"ordernum", "odrstatus"})) {
        // Orders without a note are passed over, so a note wrongly written to 2012 or to a held
        // order would show up as an extra entry.
        if (row.find("Exported shipped") != std::string::npos) {
            notes.push_back(row);
        }
    }
    EXPECT_EQ(notes, (std::vector<std::string>{"2001|" + note, "2002|" + note, "2003|" + note}));
    // Only 2012 is left to offer; a re-export of the batch writes the same files, no notes.
    EXPECT_EQ(numbers(exports::offeredShippedOrders(s)), std::vector<int64_t>{2012});
    std::vector<exports::ShippedOrder> old = exports::shippedBatchOrders(s, std::stoll(expnum));
    EXPECT_EQ(numbers(old), (std::vector<int64_t>{2001, 2002, 2003}));
    // The first export left the day's files in the folder, so the second one has to ask before it
    // writes.
    ui().expectYesNo("These files will be overwritten.  Continue?", true);
    // A batch number other than 0 exports that batch again: the files are rewritten, but the
    // counts below stay at four order rows, 2006 included, and one batch row.
    EXPECT_EQ(exports::exportShippedOrders(s, old, std::stoll(expnum)), 3);
    EXPECT_EQ(readFile(file("Shipped_Tracking_Numbers_Exported")), golden("tracking.expected"));
    EXPECT_EQ(boxRows("exported_shipped_orders", {"expnum"}).size(), 4u);
    EXPECT_EQ(boxRows("export_shipped_orders_batches", {"expnum"}).size(), 1u);
    finish();
}

TEST_P(ShippedOrdersTest, TheDaysOldFilesStayOnNoAndAreReplacedOnlyByTheCommittedRun) {
    core::Session& s = begin();
    for (const std::string& name : kDayFiles) {
        writeFile(m_folder.path() / name, "old\r\n");
    }
    ui().expectYesNo("One or more of the export files still exist in the export directory.  "
                     "These files will be overwritten.  Continue?",
                     false);
    // Answering No gives -1, not a count of 0, and leaves both the old files and the batch table
    // as they were.
    EXPECT_EQ(newBatch(s), -1);
    EXPECT_EQ(messages(), std::vector<std::string>{"Export aborted."});
    EXPECT_EQ(readFile(file("Shipped_Orders_Exported")), "old\r\n");
    EXPECT_EQ(boxRows("export_shipped_orders_batches", {"expnum"}), std::vector<std::string>{});

    // 2012 alone: no tracking number, so the day's old tracking file goes after the commit.
    std::vector<exports::ShippedOrder> list = exports::offeredShippedOrders(s);
    for (exports::ShippedOrder& o : list) {
        // Sets the flag on each order, so 2001 to 2003 are switched off whatever value the offer
        // gave them.
        o.selected = o.ordernum == 2012;
    }
    ui().expectYesNo("These files will be overwritten.  Continue?", true);
    EXPECT_EQ(exports::exportShippedOrders(s, list, 0), 1);
    EXPECT_EQ(folderFiles(), (std::vector<std::string>{kDayFiles[0], kDayFiles[1]}));
    // Numbers and dates are quoted like text, and each row ends in CR LF.
    EXPECT_EQ(readFile(file("Shipped_Orders_Exported")),
              "\"W-500\",\"2012\",\"03/02/2024\",\"UPS Ground\",\"Adams\",\"Ann\"\r\n");
    EXPECT_EQ(readFile(file("Shipped_Items_Exported")), "\"W-500\",\"2012\",\"Z9\",\"1\"\r\n");
    finish();
}

TEST_P(ShippedOrdersTest, QuotesCommasAndLineBreaksAreWrittenAsTheyStandOnOneLine) {
    core::Session& s = begin();
    // The order is built by hand and has no rows in the tables. With no items or tracking numbers
    // to find for 2099, those two texts come out empty, without even a heading.
    exports::ShippedOrder o;
    o.othOdrnum = "W\"7";
    o.othKey = o.othOdrnum;
    o.ordernum = 2099;
    o.fxshipdate = Date(2024, 3, 1);
    o.smname = "12\" Box, \"Air\"";
    o.lastname = "Line one";
    o.firstname = "x";
    const exports::ShippedFiles files = exports::buildShippedFiles(s, {o});
    // Quotes inside a value go out single, not doubled, so W"7 becomes "W"7".
    EXPECT_EQ(files.orders, "\"W\"7\",\"2099\",\"03/01/2024\",\"12\" Box, \"Air\"\",\"Line one\",\"x\"\r\n");
    EXPECT_EQ(files.items, "");
    EXPECT_EQ(files.tracking, "");
}

TEST_P(ShippedOrdersTest, AnOrderExportedMeanwhileRefusesTheBatchAndASecondRunIsLockedOut) {
    core::Session& s = begin();
    std::vector<exports::ShippedOrder> list = exports::offeredShippedOrders(s);
    // The list was read before this row went in, so it still holds 2003. The export has to look
    // again when it runs, and one order already taken refuses the whole batch: 2001 and 2002 are
    // not recorded either.
    appendRow(data(), "exported_shipped_orders", {{"expnum", Value(int64_t{4})}, {"ordernum", Value(int64_t{2003})}});
    EXPECT_EQ(exports::exportShippedOrders(s, list, 0), -1);
    EXPECT_EQ(messages(), std::vector<std::string>{
                              "Order 2003 was exported meanwhile by another workstation.  Export aborted."});
    EXPECT_EQ(folderFiles(), std::vector<std::string>{});
    EXPECT_EQ(boxRows("export_shipped_orders_batches", {"expnum"}), std::vector<std::string>{});
    EXPECT_EQ(boxRows("exported_shipped_orders", {"ordernum"}), (std::vector<std::string>{"2006", "2003"}));
    {
        core::Session& other = begin();
        // The second session keeps the lock until the block ends, so the first session's export
        // runs while it is taken.
        exports::ExportRunLock lock(other, "export_shipped_orders_batches", 1);
        ASSERT_TRUE(lock.held());
        EXPECT_EQ(exports::exportShippedOrders(s, list, 0), -1);
    }
    EXPECT_EQ(m_rig->ui.messages(platform::MessageKind::Message).size(), 0u);
}

QUORVANE_INSTANTIATE_ENGINES(ShippedOrdersTest);

}  // namespace
}  // namespace quorvane::testing
