// A Donnelley customer file imported by a driver program (donnelley_kill_driver) that is
// killed before a chosen write, then imported again as the operator would: the data set then
// holds what one clean run leaves, every person once with one comment row, under distinct
// customer numbers.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/crash_point.h"
#include "platform/store/table.h"
#include "platform/store/value.h"
#include "support/child_processes.h"
#include "support/file_support.h"
#include "support/installation_fixture.h"

namespace quorvane::importers {
namespace {

namespace fs = std::filesystem;
using platform::Value;

/// The tables the importer writes, emptied before each case.
const std::vector<const char*> kWritten = {"cust", "custcmts", "DnlyCust", "import_file_journal"};

constexpr int kPeople = 12;

/// What a run leaves, without the numbers it drew.
struct Outcome {
    std::vector<std::string> customers;  // names, ZIP code and the comment's owner count
    size_t comments = 0;
    bool operator==(const Outcome&) const = default;
};

void PrintTo(const Outcome& o, std::ostream* os) {
    for (const std::string& row : o.customers) {
        *os << " [" << row << "]";
    }
    *os << " comments " << o.comments;
}

class DonnelleyKillTest : public testing::InstallationTest {
protected:
    void SetUp() override {
        InstallationTest::SetUp();
        createInstallation({"maindata"});
        m_folder = m_config.home / "import";
        fs::create_directories(m_folder);
    }

    platform::Database& data() { return *store().dataSet("maindata"); }

    fs::path file() const { return m_folder / "dnly.csv"; }

    /// A fresh data set and the file under its name, without a backup.
    void seed() {
        emptyTables(data(), kWritten);
        for (const auto& entry : fs::directory_iterator(m_folder)) {
            fs::remove(entry.path());
        }
        std::string text;
        for (int n = 1; n <= kPeople; ++n) {
            text += "\"Ann Mary Buyer" + std::to_string(n) + "\",\"" + std::to_string(n) +
                    " Main St\",\"\",\"Albany\",\"ny\",\"12207-1234-" + std::to_string(10 + n) +
                    "\",\"" + std::to_string(1000 + n) + "\"\r\n";
        }
        std::ofstream(file(), std::ios::binary) << text;
    }

    fs::path driverLog() const { return m_config.home / "donnelley_kill_driver.log"; }

    int drive(int64_t write, std::string* out = nullptr) {
        const fs::path output = m_config.home / "donnelley_kill_driver.out";
        std::vector<std::string> args = {
            DONNELLEY_KILL_DRIVER,
            m_config.home.string(),
            m_config.workstation.string(),
            m_config.postgresUri.empty() ? "-" : m_config.postgresUri,
            m_config.schemaPrefix.empty() ? "-" : m_config.schemaPrefix,
            file().string(),
            std::to_string(write)};
        const int ended = testing::runProgram(std::move(args), output, driverLog());
        if (out != nullptr) {
            *out = testing::readFile(output);
        }
        return ended;
    }

    Outcome outcome() {
        Outcome o;
        std::map<int64_t, int> commentsOf;
        {
            auto custcmts = data().open(*m_registry.find("custcmts"), "custcmts_kill");
            for (custcmts->goTop(); !custcmts->eof(); custcmts->skip()) {
                ++commentsOf[platform::integerOf(custcmts->get("custnum"))];
                ++o.comments;
            }
        }
        std::set<int64_t> numbers;
        auto cust = data().open(*m_registry.find("cust"), "cust_kill");
        for (cust->goTop(); !cust->eof(); cust->skip()) {
            const int64_t custnum = platform::integerOf(cust->get("custnum"));
            EXPECT_TRUE(numbers.insert(custnum).second)
                << "customer number " << custnum << " twice";
            EXPECT_GT(custnum, 0);
            o.customers.push_back(platform::alltrim(platform::textOf(cust->get("firstname"))) +
                                  "|" + platform::alltrim(platform::textOf(cust->get("lastname"))) +
                                  "|" + platform::alltrim(platform::textOf(cust->get("zipcode"))) +
                                  "|" + std::to_string(commentsOf[custnum]));
        }
        std::sort(o.customers.begin(), o.customers.end());
        return o;
    }

    fs::path m_folder;
};

TEST_P(DonnelleyKillTest, AKilledRunImportedAgainAddsEachPersonOnce) {
    seed();
    ASSERT_EQ(drive(-1), 0) << testing::readFile(driverLog());
    const Outcome clean = outcome();
    ASSERT_EQ(clean.customers.size(), static_cast<size_t>(kPeople));
    EXPECT_NE(
        std::find(clean.customers.begin(), clean.customers.end(), "Ann|MaryBuyer1|12207-1001|1"),
        clean.customers.end());
    // The writes of a run on a data set whose number rows exist, as every run below meets it.
    seed();
    std::string counts;
    ASSERT_EQ(drive(-1, &counts), 0) << testing::readFile(driverLog());
    EXPECT_EQ(outcome(), clean);
    EXPECT_EQ(clean.comments, static_cast<size_t>(kPeople));
    EXPECT_TRUE(fs::exists(m_folder / "DNLY0305.csv"));
    std::istringstream words(counts);
    std::string word;
    int64_t writes = 0;
    words >> word >> writes;
    ASSERT_EQ(word, "writes");
    ASSERT_GT(writes, kPeople * 3);

    std::vector<int64_t> kills;
    for (int64_t write : {int64_t{0}, int64_t{1}, int64_t{2}, writes / 4, writes / 3, writes / 2,
                          writes / 2 + 1, (writes * 3) / 4, writes - 2, writes - 1}) {
        if (std::find(kills.begin(), kills.end(), write) == kills.end()) {
            kills.push_back(write);
        }
    }
    for (int64_t kill : kills) {
        SCOPED_TRACE("killed before write " + std::to_string(kill) + " of " +
                     std::to_string(writes));
        seed();
        ASSERT_EQ(drive(kill), platform::kKilledAtCrashPoint) << testing::readFile(driverLog());
        // The same file imported again finishes it: its remaining rows only. Killed once
        // the file had its backup name, every row was in: there is nothing to import again.
        if (fs::exists(file())) {
            ASSERT_EQ(drive(-1), 0) << testing::readFile(driverLog());
        }
        EXPECT_EQ(outcome(), clean);
        EXPECT_TRUE(fs::exists(m_folder / "DNLY0305.csv"));
    }
}

QUORVANE_INSTANTIATE_ENGINES(DonnelleyKillTest);

}  // namespace
}  // namespace quorvane::importers
