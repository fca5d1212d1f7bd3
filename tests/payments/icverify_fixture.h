/*
 * Prepares one card payment for tests that exchange request and answer files with a card program
 * through a folder. Setup writes the configuration and the stored payment and order rows, while
 * the working values in memory are built on the first call to `values()` and then kept for the
 * whole test. The path helpers name the files expected for exactly this station, clerk and
 * payment, so those constants have to change together. A final sweep over files and rows checks
 * that the clear card number was not left behind.
 */
#pragma once

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "order_entry/order_state.h"
#include "payments/payment_values.h"
#include "platform/store/database.h"
#include "platform/store/decimal.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "support/file_support.h"
#include "payments/payment_save_fixture.h"
#include "support/installation_fixture.h"

namespace quorvane::testing {

// Serves twice: as the number put into the working values and as the text searched for in files
// and rows. A test that uses another number is not covered by that search.
inline constexpr const char* kCard = "4111111111111111";

/// A data set set up for one card through ICVerify: the ICVerify folder, clerk "rify",
/// station 7, payment 1234 for order 100 of customer 55, and the screen's working values of
/// that payment (a sale of 25.90 on the card, not settled).
class IcverifyTest : public PaymentSaveTest {
protected:
    void SetUp() override {
        // Must come first, since the lines below already use the home folder and the data set
        // helpers of the base.
        PaymentSaveTest::SetUp();
        ::setenv("ICVNUM", "7", 1);
        m_folder = m_config.home / "icverify";
        std::filesystem::create_directories(m_folder);
        setDataSetRow("datacfg", {{"icverdir", platform::Value(m_folder.string())},
                                  {"icvclerk", platform::Value("rify")},
                                  {"verify_adr", platform::Value(false)}});
        setInstallationRow("cfg", {{"icvertmout", platform::Value(4)}});
        // The stored rows hold only the masked and the sealed code. The clear "123" exists just in
        // the working values.
        add("payments", {{"paynum", platform::Value(1234)},
                         {"paycvv2", platform::Value("***")},
                         {"paycvv2_enc", platform::Value("sealed")}});
        add("orders", {{"ordernum", platform::Value(100)},
                       {"paynum", platform::Value(1234)},
                       {"custnum", platform::Value(55)},
                       {"odr_type", platform::Value("S")},
                       {"catnum", platform::Value(3)},
                       {"cvv2", platform::Value("***")},
                       {"cvv2_enc", platform::Value("sealed")}});
    }
    void TearDown() override {
        // The values were built on a reference to the order, so they go first, and both go before
        // the base takes down the session they use. The station variable is removed because it
        // would otherwise stay set for later tests in the same process.
        m_values.reset();
        m_order.reset();
        ::unsetenv("ICVNUM");
        PaymentSaveTest::TearDown();
    }

    // Reads the stored row, not the working values, so it shows only what has really been saved.
    std::string history() {
        return platform::textOf(field("payments", "paynum", platform::Value(1234), "icvstatus"));
    }

    /// The working values of payment 1234 for order 100.
    payments::PaymentValues& values() {
        // Built on first use, so a test can still change rows or settings before the session is
        // needed. Later calls return the same object with any changes the test has made.
        if (m_values == nullptr) {
            m_order = std::make_unique<order_entry::OrderState>(session());
            m_order->set("ordernum", platform::Value(100));
            m_order->set("catnum", platform::Value(3));
            m_order->set("odr_type", platform::Value("S"));
            m_order->set("cvv2", platform::Value("***"));
            m_values = std::make_unique<payments::PaymentValues>(session(), *m_order);
            payments::PaymentValues& v = *m_values;
            v.set("paynum", platform::Value(1234));
            v.set("cardnum", platform::Value(kCard));
            v.set("cvv2", platform::Value("123"));
            v.set("paycvv2", platform::Value("123"));
            v.set("exp", platform::Value("12/26"));
            // Parsed from text to keep the amount exactly 25.90, which a binary floating-point
            // number cannot hold.
            v.set("cctotalchg", platform::Value(platform::Decimal::parseOrThrow("25.90")));
            v.set("pymttotal", platform::Value(platform::Decimal::parseOrThrow("25.90")));
            v.set("zipcode", platform::Value("12345-6789"));
            v.set("addr", platform::Value("123 Main Street Apartment 45B"));
            v.set("vc_odr_type", platform::Value("S"));
            v.set("tmpmop", platform::Value("Credit Card"));
            v.set("paymop", platform::Value("R"));
        }
        return *m_values;
    }
    order_entry::OrderState& order() {
        // Creates the order if no one has asked for the values yet; without this call the pointer
        // below could still be null.
        values();
        return *m_order;
    }
    payments::CardVisit& visit() { return payments::paymentsState(session()).visit; }

    // The station number is padded to three digits in file names, so 7 becomes 007.
    std::filesystem::path request() const { return m_folder / "icver007.req"; }
    std::filesystem::path answer() const { return m_folder / "icver007.ans"; }
    std::filesystem::path filed() const {
        return m_folder / "processed" / "PN1234_rify_140709.007";
    }
    // Files directly in this folder are left out of the card number search, so a test may keep the
    // clear number there.
    std::filesystem::path scratch() const { return m_config.home / "peer"; }

    /// Every file below the ICVerify folder and the program folder's logs, and every text of
    /// the payments and orders rows: none may hold the clear card number.
    void expectNoClearCardNumber() {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(m_config.home)) {
            // Database files are skipped here because their contents are checked row by row below.
            if (entry.is_regular_file() && entry.path().parent_path() != scratch() &&
                entry.path().extension() != ".db" && entry.path().extension() != ".lock") {
                EXPECT_EQ(readFile(entry.path()).find(kCard), std::string::npos) << entry.path();
            }
        }
        for (const char* table : {"payments", "orders"}) {
            auto t = data().open(*m_registry.find(table), table);
            for (t->goTop(); !t->eof(); t->skip()) {
                for (const platform::FieldDef& f : t->schema().fields()) {
                    // Each field is searched as text whatever its type, so a new column is covered
                    // without a change here.
                    EXPECT_EQ(platform::textOf(t->get(f.name)).find(kCard), std::string::npos)
                        << table << "." << f.name;
                }
            }
        }
    }

    static mode_t permissions(const std::filesystem::path& file) {
        struct stat st {};
        ::stat(file.c_str(), &st);
        // The mask drops the file type bits, so a regular file with mode 0100600 gives 0600.
        return st.st_mode & 0777;
    }

    std::filesystem::path m_folder;
};

}  // namespace quorvane::testing
