// A three-line receipt saved by a driver program (receiving_kill_driver) that is killed
// before each write of the save in turn. Afterwards the data set holds the receipt whole or
// not at all, and the stock counters moved exactly by the adjustment rows written.

#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/crash_point.h"
#include "platform/store/value.h"
#include "purchasing/receiving_fixture.h"
#include "support/child_processes.h"
#include "support/file_support.h"

namespace quorvane::testing {
namespace {

namespace fs = std::filesystem;
using platform::Date;

/// What the data set holds of the receipt.
struct Outcome {
    // The fields are joined into strings so that the default comparison covers the whole picture
    // at once and a failure prints readable rows.
    std::vector<std::string> stock;        // sku|onhand|onorder|expectdate|bkodrcmts
    std::vector<std::string> lines;        // item|qtyrec|closed|total
    std::string header;                    // status|closed|received|totalrcvd|total
    std::vector<std::string> adjustments;  // item|qty|type
    int64_t deliveravg = 0;
    bool operator==(const Outcome&) const = default;
};

// GoogleTest finds this function through the namespace of Outcome; without it a failed comparison
// would show raw bytes or nothing useful instead of the rows.
void PrintTo(const Outcome& o, std::ostream* os) {
    *os << "header [" << o.header << "] avg " << o.deliveravg;
    for (const auto* list : {&o.stock, &o.lines, &o.adjustments}) {
        *os << "\n ";
        for (const std::string& row : *list) {
            *os << " [" << row << "]";
        }
    }
}

// The saves run in a child process, because a killed save takes its whole process with it; the
// test itself only seeds the data and reads back what is left.
class ReceivingKillTest : public ReceivingTest {
protected:
    void SetUp() override {
        ReceivingTest::SetUp();
        // The driver starts its session under this login, so it has to exist before the first run.
        addLogin("ABC", "x");
    }

    /// Order 12 of three lines, TEA 10, MUG 6 (4 received before) and CAP 3, with their
    /// notes and counts.
    void seed() {
        // One test seeds many times over, so the rows of the run before must go first; otherwise
        // orders and adjustments would pile up.
        emptyAll();
        addVendor(5, 7);
        addStockRecord("TEA", 1, 10, "Ordered on PO#12");
        // MUG has 2 on order because 4 of its 6 were received earlier, and its note has a free
        // line ahead of the order's line.
        addStockRecord("MUG", 2, 2, "Free text\rOrdered on PO#12");
        // This note names order 123, whose text begins like that of order 12, so a match on the
        // bare prefix would wrongly hit it.
        addStockRecord("CAP", 3, 3, "Ordered on PO#123");
        addPurchaseOrder(12,
                         {{.item = "TEA", .qtyord = 10},
                          {.item = "MUG", .qtyord = 6, .qtyrec = 4},
                          {.item = "CAP", .qtyord = 3, .cost = "1.25", .taxable = true}},
                         Date(2024, 2, 24), "8");
    }

    Outcome outcome() {
        Outcome o;
        // Reading in sku order keeps two pictures comparable whatever order the rows are stored
        // in.
        for (const platform::Record& row : rows("skumast", "sku")) {
            o.stock.push_back(platform::textOf(row.get("sku")) + "|" +
                              std::to_string(row.get("onhand").integer()) + "|" +
                              std::to_string(row.get("onorder").integer()) + "|" +
                              row.get("expectdate").date().toIso() + "|" +
                              row.get("bkodrcmts").text());
        }
        for (const platform::Record& row : orderLines(12)) {
            o.lines.push_back(platform::textOf(row.get("item")) + "|" +
                              std::to_string(row.get("qtyrec").integer()) + "|" +
                              (row.get("closed").logical() ? "T" : "F") + "|" +
                              platform::decimalOf(row.get("total")).toString(2));
        }
        o.header = platform::rtrim(orderField(12, "status").text()) + "|" +
                   (orderField(12, "closed").logical() ? "T" : "F") + "|" +
                   orderField(12, "received").date().toIso() + "|" +
                   platform::decimalOf(orderField(12, "totalrcvd")).toString(2) + "|" +
                   platform::decimalOf(orderField(12, "total")).toString(2);
        // The adjustment number sets the order but stays out of the string, so runs that draw
        // different numbers still compare equal.
        for (const platform::Record& row : rows("invadj", "invadjnum")) {
            o.adjustments.push_back(platform::textOf(row.get("item")) + "|" +
                                    std::to_string(row.get("qty").integer()) + "|" +
                                    std::to_string(row.get("transtype").integer()));
        }
        o.deliveravg = rows("vendor")[0].get("deliveravg").integer();
        return o;
    }

    /// The counters moved by exactly what the adjustment rows say.
    void expectCountersMatchAdjustments() {
        // These are the on-hand and on-order counts that seed() gives each stock record; the two
        // places must change together.
        const std::map<std::string, std::pair<int64_t, int64_t>> before = {
            {"TEA", {1, 10}}, {"MUG", {2, 2}}, {"CAP", {3, 3}}};
        std::map<std::string, std::pair<int64_t, int64_t>> moved = before;
        for (const platform::Record& row : rows("invadj")) {
            // Type 1 rows move the on-hand count and rows of other types the on-order count, with
            // the sign of qty. With no rows written, the expected counts stay at the seeded ones.
            auto& counts = moved[platform::textOf(row.get("sku"))];
            (row.get("transtype").integer() == 1 ? counts.first : counts.second) +=
                row.get("qty").integer();
        }
        for (const auto& [sku, counts] : moved) {
            EXPECT_EQ(onhand(sku), counts.first) << sku;
            EXPECT_EQ(onorder(sku), counts.second) << sku;
        }
    }

    fs::path driverLog() const { return m_config.home / "receiving_kill_driver.log"; }

    int drive(long long write, std::string* out = nullptr) {
        const fs::path output = m_config.home / "receiving_kill_driver.out";
        // An empty setting is passed as "-", which the driver turns back into an empty string.
        std::vector<std::string> args = {
            RECEIVING_KILL_DRIVER,
            m_config.home.string(),
            m_config.workstation.string(),
            m_config.postgresUri.empty() ? "-" : m_config.postgresUri,
            m_config.schemaPrefix.empty() ? "-" : m_config.schemaPrefix,
            std::to_string(write)};
        const int ended = testing::runProgram(std::move(args), output, driverLog());
        if (out != nullptr) {
            *out = testing::readFile(output);
        }
        return ended;
    }
};

TEST_P(ReceivingKillTest, AKilledSaveLeavesTheReceiptAbsentOrWhole) {
    seed();
    const Outcome untouched = outcome();
    std::string counts;
    // The driver counts its writes from 0, so -1 never matches and the save runs to its end.
    ASSERT_EQ(drive(-1), 0) << testing::readFile(driverLog());
    const Outcome whole = outcome();
    // If a full save changed nothing, the check in the loop below would hold for any result.
    ASSERT_NE(whole, untouched);
    // The date comes from the driver's fixed clock. CAP adds 3 x 1.25 = 3.75 to the total and, as
    // the taxable line, 8 percent tax of 0.30.
    EXPECT_EQ(whole.header, "RECEIVED|T|2024-03-05|164.05|164.05");
    EXPECT_EQ(whole.adjustments.size(), 9u);
    expectCountersMatchAdjustments();
    // The writes of a save on a data set whose number rows exist, as every run below meets it.
    seed();
    ASSERT_EQ(drive(-1, &counts), 0) << testing::readFile(driverLog());
    EXPECT_EQ(outcome(), whole);
    std::istringstream words(counts);
    std::string word;
    long long writes = 0;
    words >> word >> writes;
    ASSERT_EQ(word, "writes") << counts;
    // A count near zero would let the loop pass after killing the save at hardly any point.
    ASSERT_GT(writes, 8) << counts;

    for (long long write = 0; write < writes; ++write) {
        SCOPED_TRACE("killed before write " + std::to_string(write));
        // A run may leave the receipt whole, so each one needs the unreceived order back.
        seed();
        // This also proves that the write was reached: a save with fewer writes would end normally
        // with status 0.
        ASSERT_EQ(drive(write), platform::kKilledAtCrashPoint) << testing::readFile(driverLog());
        const Outcome after = outcome();
        EXPECT_TRUE(after == untouched || after == whole) << ::testing::PrintToString(after);
        expectCountersMatchAdjustments();
    }
}

QUORVANE_INSTANTIATE_ENGINES(ReceivingKillTest);

}  // namespace
}  // namespace quorvane::testing
