// A New Print Batch of 50 invoices to a PDF file, run by a driver program
// (invoice_batch_kill_driver) that is killed before a write of the run, then run again to the
// end. After the kill every batch header equals its detail rows; after the rerun every payment
// has one invoice number and one batch, printed once.

#include <filesystem>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/crash_point.h"
#include "platform/store/table.h"
#include "platform/store/value.h"
#include "receivables/invoice_batch_fixture.h"
#include "support/child_processes.h"
#include "support/file_support.h"

namespace quorvane::testing {
namespace {

namespace fs = std::filesystem;
using platform::Value;

constexpr int64_t kPayments = 50;

class InvoiceBatchKillTest : public InvoiceBatchTest {
protected:
    void SetUp() override {
        InvoiceBatchTest::SetUp();
        addLogin("ABC", "x");
    }

    /// 50 payments of ten customers, every fifth of two orders, every third settled.
    void seed() {
        emptyTables(data(), {"orders", "items", "cust", "payments", "invoice_batches",
                             "invoice_batches_info"});
        for (int64_t c = 1; c <= 10; ++c) {
            addCustomer(c, "Last" + std::to_string(c), "First");
        }
        int64_t ordernum = 9000;
        for (int64_t paynum = 1; paynum <= kPayments; ++paynum) {
            const Fields settled = {{"settled", Value(paynum % 3 == 0)}};
            addPayment(paynum, {{"collected", money("12.00")}});
            addOrder(++ordernum, 1 + paynum % 10, paynum, "12.00", settled);
            if (paynum % 5 == 0) {
                addOrder(++ordernum, 1 + paynum % 10, paynum, "3.00", settled);
            }
        }
    }

    struct Header {
        int64_t attempted = 0, printed = 0, first = 0, last = 0;
        std::string status;
    };

    /// Every header equals its detail rows: counts, first and last number; a completed batch
    /// has every row printed.
    void expectHeadersEqualTheirRows() {
        std::map<int64_t, Header> counted;
        for (const platform::Record& row : rows("invoice_batches")) {
            Header& h = counted[row.get("invbatchno").integer()];
            const int64_t number = row.get("invoice_no").integer();
            h.first = h.attempted == 0 ? number : std::min(h.first, number);
            h.last = h.attempted == 0 ? number : std::max(h.last, number);
            ++h.attempted;
            h.printed += row.get("successful").logical() ? 1 : 0;
        }
        for (const platform::Record& row : rows("invoice_batches_info")) {
            const int64_t batch = row.get("invbatchno").integer();
            SCOPED_TRACE("batch " + std::to_string(batch));
            const Header& h = counted[batch];
            EXPECT_EQ(row.get("num_attmpt").integer(), h.attempted);
            EXPECT_EQ(row.get("num_print").integer(), h.printed);
            EXPECT_EQ(row.get("start_inv").integer(), h.first);
            EXPECT_EQ(row.get("end_inv").integer(), h.last);
            if (platform::rtrim(platform::textOf(row.get("prt_status"))) == "COMPLETED") {
                EXPECT_EQ(h.attempted, h.printed);
            }
        }
    }

    /// Every payment's orders carry one invoice number and one batch, the number its own, and
    /// exactly one successful detail row (in that batch, under that number) says so.
    void expectEachPaymentPrintedOnce() {
        std::map<int64_t, std::set<int64_t>> numbers;
        std::map<int64_t, std::set<int64_t>> batches;
        for (const platform::Record& row : rows("orders")) {
            numbers[row.get("paynum").integer()].insert(row.get("invoice_no").integer());
            batches[row.get("paynum").integer()].insert(row.get("invbatchno").integer());
        }
        std::map<int64_t, std::vector<std::pair<int64_t, int64_t>>> printed;
        for (const platform::Record& row : rows("invoice_batches")) {
            if (row.get("successful").logical()) {
                printed[row.get("paynum").integer()].emplace_back(
                    row.get("invbatchno").integer(), row.get("invoice_no").integer());
            }
        }
        std::set<int64_t> used;
        ASSERT_EQ(numbers.size(), static_cast<size_t>(kPayments));
        for (const auto& [paynum, invoice] : numbers) {
            SCOPED_TRACE("payment " + std::to_string(paynum));
            ASSERT_EQ(invoice.size(), 1U);
            ASSERT_EQ(batches[paynum].size(), 1U);
            const int64_t number = *invoice.begin();
            const int64_t batch = *batches[paynum].begin();
            EXPECT_GT(number, 0);
            EXPECT_GT(batch, 0);
            EXPECT_TRUE(used.insert(number).second) << "invoice " << number << " twice";
            ASSERT_EQ(printed[paynum].size(), 1U);
            EXPECT_EQ(printed[paynum].front(), std::make_pair(batch, number));
        }
    }

    std::vector<platform::Record> rows(const std::string& table) {
        auto t = data().open(*m_registry.find(table), table + "_kill_rows");
        std::vector<platform::Record> all;
        for (t->goTop(); !t->eof(); t->skip()) {
            all.push_back(t->record());
        }
        return all;
    }

    fs::path driverLog() const { return m_config.home / "invoice_batch_kill_driver.log"; }

    int drive(long long write, std::string* out = nullptr) {
        const fs::path output = m_config.home / "invoice_batch_kill_driver.out";
        std::vector<std::string> args = {
            INVOICE_BATCH_KILL_DRIVER,
            m_config.home.string(),
            m_config.workstation.string(),
            m_config.postgresUri.empty() ? "-" : m_config.postgresUri,
            m_config.schemaPrefix.empty() ? "-" : m_config.schemaPrefix,
            std::to_string(write),
            (m_config.home / "invoices.pdf").string()};
        const int ended = testing::runProgram(std::move(args), output, driverLog());
        if (out != nullptr) {
            *out = testing::readFile(output);
        }
        return ended;
    }
};

TEST_P(InvoiceBatchKillTest, AKilledBatchLeavesHeadersEqualToRowsAndARerunPrintsEachPaymentOnce) {
    seed();
    ASSERT_EQ(drive(-1), 0) << testing::readFile(driverLog());
    SCOPED_TRACE(testing::readFile(driverLog()));
    expectHeadersEqualTheirRows();
    expectEachPaymentPrintedOnce();
    EXPECT_GT(fs::file_size(m_config.home / "invoices.pdf"), 0U);
    // The writes of a run whose next-number rows exist, as every run below meets it.
    seed();
    std::string counts;
    ASSERT_EQ(drive(-1, &counts), 0) << testing::readFile(driverLog());
    std::istringstream words(counts);
    std::string word;
    long long writes = 0;
    words >> word >> writes;
    ASSERT_EQ(word, "writes") << counts;
    ASSERT_GT(writes, kPayments * 3) << counts;
    std::cerr << "a run of " << writes << " writes\n";

    // Every write of the first invoice (the header, the detail row and its log line, the
    // number, the stamps and the recount), then points spread over the rest of the run.
    std::vector<long long> points;
    for (long long write = 0; write < 10 && write < writes; ++write) {
        points.push_back(write);
    }
    for (long long write = 10; write < writes; write += writes / 10 + 1) {
        points.push_back(write);
    }
    points.push_back(writes - 1);
    for (long long write : points) {
        SCOPED_TRACE("killed before write " + std::to_string(write) + " of " +
                     std::to_string(writes));
        seed();
        ASSERT_EQ(drive(write), platform::kKilledAtCrashPoint) << testing::readFile(driverLog());
        expectHeadersEqualTheirRows();
        ASSERT_EQ(drive(-1), 0) << testing::readFile(driverLog());
        expectHeadersEqualTheirRows();
        expectEachPaymentPrintedOnce();
    }
}

QUORVANE_INSTANTIATE_ENGINES(InvoiceBatchKillTest);

}  // namespace
}  // namespace quorvane::testing
