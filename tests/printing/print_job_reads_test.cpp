// A print job reads its orders, their families, lines and customers together before it
// prints them. The documents must come out as when each order read its own rows: a family
// printed in one job (or in jobs of two orders), whose ship-alone groups one order writes
// back and the next one reads among its related lines, prints the same rows as with the lines
// read order by order (a custom print program registered turns the job's copies of the lines
// off).

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "core/custom_code.h"
#include "platform/report/report_service.h"
#include "platform/store/decimal.h"
#include "platform/store/record.h"
#include "platform/store/table.h"
#include "platform/store/value.h"
#include "print_batch_fixture.h"
#include "printing/print_batch_run.h"
#include "printing/print_order.h"

namespace quorvane::printing {
namespace {

using platform::Value;

class PrintJobReadsTest : public PrintBatchTest {
protected:
    /// Main order 1001 and its back orders 1002 and 1003, each with a ship-alone line; 1004
    /// on its own. X has a bin.
    void SetUp() override {
        PrintBatchTest::SetUp();
        appendRow(data(), "skus", {{"item", Value("ALONE")}, {"sku", Value("ALONE")}});
        appendRow(data(), "skumast",
                  {{"sku", Value("ALONE")},
                   {"defaultdsc", Value("Big box")},
                   {"shipalone", Value(true)}});
        appendRow(data(), "itemlots", {{"il_item", Value("X")}, {"il_lot", Value("A-01")}});
        order(1001, 0);
        order(1002, 0, {{"odr_type", Value("B")}, {"backodrnum", Value(int64_t{1001})}});
        order(1003, 0, {{"odr_type", Value("B")}, {"backodrnum", Value(int64_t{1001})}});
        order(1004, 0);
        line(1001, 1, "X");
        line(1001, 2, "ALONE");
        line(1002, 1, "ALONE");
        line(1002, 2, "X");
        line(1003, 1, "ALONE");
        line(1004, 1, "ALONE");
        line(1004, 2, "GONE");
    }

    void line(int64_t ordernum, int64_t n, const char* item) {
        appendRow(data(), "items",
                  {{"ordernum", Value(ordernum)},
                   {"itemnum", Value(ordernum * 10 + n)},
                   {"item", Value(item)},
                   {"quanto", Value(n)},
                   {"it_unlist", Value(platform::Decimal(5))},
                   {"it_total", Value(platform::Decimal(5 * n))}});
    }

    /// The batch undone: no order batched or printed, no ship-alone group stored.
    void undoBatch() {
        emptyTable("psinfo");
        auto orders = data().open(*m_registry.find("orders"), "orders_undo");
        for (orders->goTop(); !orders->eof(); orders->skip()) {
            orders->replace({{"psbatchnum", Value(int64_t{0})},
                             {"psgroup", Value("")},
                             {"psbatchseq", Value(int64_t{0})},
                             {"psprtdate", Value(platform::Date())},
                             {"psprttime", Value("")},
                             {"packslpid", Value("")},
                             {"packslpdt", Value(platform::DateTime())}});
        }
        auto items = data().open(*m_registry.find("items"), "items_undo");
        for (items->goTop(); !items->eof(); items->skip()) {
            items->replace("sa_group", Value(int64_t{0}));
        }
    }

    /// A new packing-slip batch of the four orders in jobs of `perJob`: each document's
    /// order number and its rows, a line of text each.
    std::vector<std::string> printBatch(core::Session& s, size_t perJob) {
        undoBatch();
        m_rig->reports.clear();
        const std::vector<int64_t> orders{1001, 1002, 1003, 1004};
        selection(s, orders, orders);
        ui().expectYesNo(std::string(kPrintBatchReportFirst), false);
        ui().expectYesNo("Did all the packing lists print properly?", true);
        int64_t batchno = 0;
        BatchRunSteps steps;
        steps.ordersPerJob = perJob;
        EXPECT_EQ(bchprtps(s, kRunNew, false, kKindPack, batchno, {}, steps), 0);
        std::vector<std::string> documents;
        for (const platform::RecordedReport& run : m_rig->reports.requests()) {
            std::string text = run.layout + " " + platform::textOf(run.values.at("ordernum"));
            for (const platform::Record& row : run.records) {
                text += "\n";
                for (const char* field : {"item", "status", "statline", "sa_group", "il_lot",
                                          "desc", "itemtotal", "descline"}) {
                    text += platform::textOf(row.get(field)) + "|";
                }
            }
            documents.push_back(std::move(text));
        }
        EXPECT_EQ(messages(), std::vector<std::string>{});
        return documents;
    }
};

TEST_P(PrintJobReadsTest, AJobPrintsTheRowsEachOrderWouldReadItself) {
    core::Session& s = session();
    const std::vector<std::string> oneJob = printBatch(s, 10);
    ASSERT_EQ(oneJob.size(), 4U);
    // The family's slips list each other's lines; the ship-alone lines keep the groups the
    // earlier slips of the job wrote back.
    const auto count = [&oneJob](std::string_view text) {
        int n = 0;
        for (const std::string& document : oneJob) {
            for (size_t at = document.find(text); at != std::string::npos;
                 at = document.find(text, at + 1)) {
                ++n;
            }
        }
        return n;
    };
    EXPECT_EQ(count(platform::rtrim(std::string(kShipAloneHeading)) + "|"), 10);
    EXPECT_EQ(count(platform::rtrim(std::string(kBackOrderedHeading)) + "|"), 4);
    EXPECT_EQ(count(std::string(kSkuNotFound)), 1);
    EXPECT_EQ(count(" A-01|"), 6);
    // In jobs of two the back orders are stamped before their main order prints, so its slip
    // lists them no longer.
    const std::vector<std::string> twoJobs = printBatch(s, 2);
    ASSERT_EQ(twoJobs.size(), 4U);
    EXPECT_NE(twoJobs, oneJob);

    // A registered print program (not run: custom printing is off) keeps the lines out of
    // the job's copies, so every order reads its own lines.
    s.customPrograms.add(s.startup.versioncode, kPrintOrderHook, "ownslip",
                         [](core::Session&, const std::vector<Value>&) {});
    EXPECT_EQ(printBatch(s, 10), oneJob);
    EXPECT_EQ(printBatch(s, 2), twoJobs);
    finish();
}

QUORVANE_INSTANTIATE_ENGINES(PrintJobReadsTest);

}  // namespace
}  // namespace quorvane::printing
