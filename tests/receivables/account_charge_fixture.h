/*
 * Prepares the account fixture for card charges: a station number, an exchange folder below the
 * home folder, and the settings that name the folder and the clerk. One helper then drives the
 * posting screen through a whole card credit, and the path helpers name the files of that exchange
 * by station. A closing sweep searches the stored files and account rows for the card number that
 * was charged.
 */
#pragma once

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "receivables/account_card_charge.h"
#include "receivables/account_fixture.h"
#include "receivables/account_transactions.h"
#include "support/fake_card_peer/peer_process.h"
#include "support/file_support.h"

namespace quorvane::testing {

inline constexpr const char* kAccountCard = "4111111111111111";

/// The account fixture with an ICVerify folder, clerk "rify", four checks before the
/// question, station 7, and no address verification.
class AccountChargeTest : public AccountTest {
public:
    void SetUp() override {
        // The base setup clears ICVNUM and creates the data set, so the station number and the
        // settings below have to come after it.
        AccountTest::SetUp();
        ::setenv("ICVNUM", "7", 1);
        m_folder = m_config.home / "icverify";
        std::filesystem::create_directories(m_folder);
        setDataSetRow("datacfg", {{"icverdir", platform::Value(m_folder.string())},
                                  {"icvclerk", platform::Value("rify")},
                                  {"verify_adr", platform::Value(false)}});
        setInstallationRow("cfg", {{"icvertmout", platform::Value(4)}});
    }

    /// A card credit of `amount` on the posting screen, "Process payment with IC Verify?"
    /// answered Yes; true when it posted.
    /// `answers`: the questions of the wait that follow, in order.
    bool chargeCredit(const char* amount, const char* card = kAccountCard,
                      const std::vector<std::pair<std::string, bool>>& answers = {}) {
        auto [methods, cards] = receivables::accountEntryLists(session());
        receivables::AccountEntryScreen screen(session(), 55, methods, cards);
        EXPECT_TRUE(screen.setAmountText(amount));
        screen.leaveAmount();
        // Method rows count from zero in display order, so 1 is Credit Card (R).
        screen.chooseMethod(1);
        screen.setCardNumber(card);
        EXPECT_TRUE(screen.leaveCardNumber());
        screen.setExpires("12/27");
        // The questions come up inside postTransaction, so all answers are queued before that
        // call, in the order they will be asked.
        ui().expectYesNo(std::string(receivables::kProcessWithIcvQuestion), true);
        for (const auto& [question, answer] : answers) {
            ui().expectYesNo(question, answer);
        }
        return screen.postTransaction(true);
    }

    std::filesystem::path request(const char* station = "007") const {
        return m_folder / (std::string("icver") + station + ".req");
    }
    std::filesystem::path answer(const char* station = "007") const {
        return m_folder / (std::string("icver") + station + ".ans");
    }
    // For transnum 1 this is AP1_rify_140709.007; "rify" repeats the clerk that SetUp configures,
    // so the two must change together.
    std::filesystem::path filed(int64_t transnum, const char* station = "007") const {
        return m_folder / ("AP" + std::to_string(transnum) + "_rify_140709." + station);
    }
    std::filesystem::path note(const char* station = "007") const {
        return m_config.workstation / (std::string("icverify_account_") + station + ".pending");
    }
    std::filesystem::path scratch() const { return m_config.home / "peer"; }

    static mode_t permissions(const std::filesystem::path& file) {
        // Starts zeroed, so a file that cannot be examined yields 0; the mask below drops the file
        // type and leaves 0600 for an owner-only file.
        struct stat st {};
        ::stat(file.c_str(), &st);
        return st.st_mode & 0777;
    }

    /// No file below the program and workstation folders (the peer's own aside) and no
    /// column of the account table holds the clear card number.
    void expectNoClearCardNumber() {
        for (const auto& root : {m_config.home, m_config.workstation}) {
            for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
                // Only files directly inside the peer's folder are left out, not those in folders
                // below it. Database files are skipped too; the account table is read column by
                // column further down instead.
                if (entry.is_regular_file() && entry.path().parent_path() != scratch() &&
                    entry.path().extension() != ".db" && entry.path().extension() != ".lock" &&
                    entry.path().extension() != ".db-wal") {
                    EXPECT_EQ(readFile(entry.path()).find(kAccountCard), std::string::npos)
                        << entry.path();
                }
            }
        }
        auto t = data().open(*m_registry.find("payment_on_account"), "clear_card");
        for (t->goTop(); !t->eof(); t->skip()) {
            for (const platform::FieldDef& f : t->schema().fields()) {
                EXPECT_EQ(platform::textOf(t->get(f.name)).find(kAccountCard), std::string::npos)
                    << f.name;
            }
        }
    }

    std::filesystem::path m_folder;
};

}  // namespace quorvane::testing
