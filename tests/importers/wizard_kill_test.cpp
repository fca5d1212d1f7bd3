// The Wizard conversion killed (SIGKILL) before a chosen write of its order step, then
// resumed: afterwards the data set holds what one clean run leaves, each Wizard order once
// with its lines, the customers once and the balancing orders once.

#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "importers/wizard_fixture.h"
#include "platform/crash_point.h"
#include "support/child_processes.h"
#include "support/file_support.h"

namespace quorvane::importers::testing {
namespace {

namespace fs = std::filesystem;

// Emptied by seed() before each fresh run. A table the conversion writes but that is not listed
// here keeps its rows from one run to the next, as the next-number rows do.
const std::vector<const char*> kWritten = {"orders",
                                           "items",
                                           "cust",
                                           "skus",
                                           "skumast",
                                           "import_orders",
                                           "import_items",
                                           "import_custs",
                                           "import_skus",
                                           "import_exceptions_orders",
                                           "import_exceptions_items",
                                           "import_orders_batches"};

class WizardKillTest : public WizardTest {
protected:
    void seed() {
        emptyTables(data(), kWritten);
        writeInputs(false, wizardMailingList());
    }

    fs::path driverLog() const { return m_config.home / "wizard_kill_driver.log"; }

    // Runs the driver as a separate process, because SIGKILL would otherwise end the test itself.
    // The arguments follow the driver's order, and "-" stands for an empty URI or prefix, which
    // the driver turns back into an empty string. Returns how the process ended; `out` receives
    // its printed write count.
    int drive(const std::string& phase, long long write, std::string* out = nullptr) {
        const fs::path output = m_config.home / "wizard_kill_driver.out";
        const int ended = quorvane::testing::runProgram(
            {WIZARD_KILL_DRIVER, phase, m_config.home.string(), m_config.workstation.string(),
             m_config.postgresUri.empty() ? "-" : m_config.postgresUri,
             m_config.schemaPrefix.empty() ? "-" : m_config.schemaPrefix, importFolder().string(),
             std::to_string(write)},
            output, driverLog());
        if (out != nullptr) {
            *out = quorvane::testing::readFile(output);
        }
        return ended;
    }

    /// The orders as the customers' names and the Wizard numbers tell them, with their lines.
    std::vector<std::string> outcome() {
        // Order and customer numbers may differ between a clean and a resumed run, so they serve
        // only to join the tables and are left out of the order rows. A row "7|Doe|" is stored as
        // names["7"] = "Doe|".
        std::map<std::string, std::string> names;
        for (const std::string& row : boxRows("cust", {"custnum", "lastname", "company"})) {
            names[row.substr(0, row.find('|'))] = row.substr(row.find('|') + 1);
        }
        std::map<std::string, std::string> lines;
        for (const std::string& row :
             boxRows("items", {"ordernum", "item", "quanto", "it_total"})) {
            // Appends, so an order with several items collects them all in one string, in the
            // order boxRows returns them.
            lines[row.substr(0, row.find('|'))] += " " + row.substr(row.find('|') + 1);
        }
        std::vector<std::string> out;
        for (const std::string& row :
             boxRows("orders", {"ordernum", "custnum", "oth_odrnum", "odr_total", "pending"})) {
            std::istringstream in(row);
            std::string ordernum, custnum, rest;
            std::getline(in, ordernum, '|');
            std::getline(in, custnum, '|');
            std::getline(in, rest);
            // A customer or order number without a match gives an empty part instead of an error;
            // the difference then shows when the outcome is compared with the clean one.
            out.push_back(names[custnum] + "|" + rest + "|" + lines[ordernum]);
        }
        // Sorts the order rows by their text, since their sequence is not part of the outcome. The
        // customer rows added afterwards keep the sequence of boxRows.
        std::sort(out.begin(), out.end());
        for (const std::string& row :
             boxRows("cust", {"lastname", "company", "custtype", "gross", "ord_freq"})) {
            out.push_back(row);
        }
        return out;
    }

    // Holds for a half-written data set as well, so the test calls it both right after the kill
    // and after the resume. Orders with an empty oth_odrnum are skipped, as several may share the
    // blank; comparing outcome() covers those.
    void expectEachOrderOnce() {
        const auto numbers = rows("orders", {"oth_odrnum"});
        std::multiset<std::string> seen(numbers.begin(), numbers.end());
        for (const std::string& number : numbers) {
            if (!number.empty()) {
                EXPECT_EQ(seen.count(number), 1U) << "Wizard order " << number;
            }
        }
        // The set drops repeats, so numbers 1, 2, 2 give a size of 2 against 3 and fail.
        const auto itemnums = rows("items", {"itemnum"});
        EXPECT_EQ(std::set<std::string>(itemnums.begin(), itemnums.end()).size(), itemnums.size());
    }
};

TEST_P(WizardKillTest, AKilledOrderStepResumedWritesEachOrderOnce) {
    seed();
    ASSERT_EQ(drive("run", -1), 0) << quorvane::testing::readFile(driverLog());
    const std::vector<std::string> clean = outcome();
    // The writes of a run on a data set whose number rows exist, as every run below meets it.
    seed();
    std::string counts;
    ASSERT_EQ(drive("run", -1, &counts), 0) << quorvane::testing::readFile(driverLog());
    EXPECT_EQ(outcome(), clean);
    expectEachOrderOnce();
    // Order rows and customer rows together. The fixed count keeps two empty or partial outcomes
    // from passing as equal.
    ASSERT_EQ(clean.size(), 11U) << ::testing::PrintToString(clean);
    long long writes = 0;
    // Reads the number after the blank, as 42 from "writes 42". Output without a number leaves 0,
    // which the next check refuses.
    std::istringstream(counts.substr(counts.find(' ') + 1)) >> writes;
    ASSERT_GT(writes, 10) << counts;

    std::vector<long long> kills;
    // Spreads the kills evenly: with 50 writes the step is 6, giving 0, 6 and so on to 48. The
    // lower bound of 1 keeps the loop moving when there are fewer than 8 writes.
    for (long long write = 0; write < writes; write += std::max(1LL, writes / 8)) {
        kills.push_back(write);
    }
    // Adds the kill before the very last write, the highest number that can still fire, because
    // writes are counted from 0. It may repeat the loop's last value, which only costs a run.
    kills.push_back(writes - 1);
    for (long long write : kills) {
        SCOPED_TRACE("killed before write " + std::to_string(write) + " of the order step");
        seed();
        // Requires that the kill really happened; a run that reached its end would return 0 and
        // leave nothing to resume.
        ASSERT_EQ(drive("run", write), platform::kKilledAtCrashPoint)
            << quorvane::testing::readFile(driverLog());
        expectEachOrderOnce();
        // No seed() comes between the kill and this call, as the resume has to work on the rows
        // the killed process left.
        ASSERT_EQ(drive("resume", -1), 0) << quorvane::testing::readFile(driverLog());
        EXPECT_EQ(outcome(), clean);
        expectEachOrderOnce();
    }
}

QUORVANE_INSTANTIATE_ENGINES(WizardKillTest);

}  // namespace
}  // namespace quorvane::importers::testing
