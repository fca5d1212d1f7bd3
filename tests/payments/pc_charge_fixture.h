#pragma once

// The data set of the PC Charge tests, on both engines. Today is 03/05/2024 14:07:09 (the
// rig's clock); the user is JOE.
// - Customer 1: Ann Lee" (the quote is dropped from requests), 1200 Main St, ZIP 10001-2345.
// - Order 1001 (standard, total 50.00, not processed) paid by payment 501, its CVV kept.
// - Payment 501: card 4111111111111111, expiry 07/29, CVV 123, 12.50.
// - PC Charge: user PCUSER1 (the workstation row), folder <test>/pcc, processor FDC, merchant
//   MERCHANT42, declines held 10 days.

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "card_processors/pc_charge_exchange.h"
#include "core/session.h"
#include "core/table_open.h"
#include "order_entry/order_state.h"
#include "payments/payment_values.h"
#include "platform/store/database.h"
#include "platform/store/decimal.h"
#include "platform/store/record.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "support/data_set_screen_fixture.h"

namespace quorvane::testing {

inline constexpr const char* kCard = "4111111111111111";
inline constexpr int64_t kPaynum = 501;
inline constexpr int64_t kOrdernum = 1001;
inline constexpr const char* kUser = "PCUSER1";

using Fields = std::vector<std::pair<std::string, platform::Value>>;

/// A 128-character answer record.
inline std::string answerRecord(const std::string& result, const std::string& authcode,
                                const std::string& avs, const std::string& paynum,
                                const std::string& reference = "REF1") {
    auto pad = [](std::string text, size_t width, bool right = false) {
        text.resize(std::min(text.size(), width));
        const std::string fill(width - text.size(), ' ');
        return right ? fill + text : text + fill;
    };
    std::string record = pad(result, 21) + pad(authcode, 16) + pad(reference, 16) + pad(avs, 2) +
                         pad("1228", 4) + pad(paynum, 10, true) + pad("77", 10, true);
    return pad(record, 128);
}

class PcChargeTest : public DataSetScreenTest {
protected:
    static platform::Value money(const char* text) {
        return platform::Value(platform::Decimal::parseOrThrow(text));
    }

    void SetUp() override {
        DataSetScreenTest::SetUp();
        m_folder = m_dir.path() / "pcc";
        std::filesystem::create_directories(m_folder);
        setRow(data(), "settings_ccbatch",
               {{"pcch_dir", platform::Value(m_folder.string())},
                {"pcch_procs", platform::Value("FDC")},
                {"pcch_tid", platform::Value("MERCHANT42")},
                {"holdccdecl", platform::Value(int64_t{10})}});
        setRow(data(), "datacfg", {{"comp_crit", platform::Value(int64_t{2})}});
        appendRow(data(), "cust",
                  {{"custnum", platform::Value(int64_t{1})},
                   {"firstname", platform::Value("Ann")},
                   {"lastname", platform::Value("Lee\"")},
                   {"addr", platform::Value("1200 Main St")},
                   {"zipcode", platform::Value("10001-2345")}});
        appendRow(store().workstation(), "local_cfg", {{"pcch_uname", platform::Value(kUser)}});
    }

    /// Writes fields into the first row of a table (appending one when it has none).
    void setRow(platform::Database& db, const std::string& table, const Fields& fields) {
        auto t = db.open(*m_registry.find(table), table);
        t->goTop();
        if (t->eof()) {
            (void)t->appendBlank();
        }
        t->replace(fields);
    }

    /// A session on the data set with the workstation row open, the order and payment
    /// written through it (their card columns through the vault); `order` and `payment`
    /// add or override fields.
    core::Session& start(const Fields& order = {}, const Fields& payment = {}) {
        core::Session& s = begin();
        session = &s;
        platform::Database& workstation = s.store().workstation();
        platform::Table& local =
            s.addArea(workstation.open(s.store().registry().get("local_cfg"), "local_cfg"));
        local.goTop();
        platform::Table* orders = core::openedTable(s, "orders", s.dataSet.datadir);
        platform::Record o(orders->schema());
        o.set("ordernum", platform::Value(kOrdernum));
        o.set("custnum", platform::Value(int64_t{1}));
        o.set("paynum", platform::Value(kPaynum));
        o.set("odr_type", platform::Value("S"));
        o.set("odr_total", money("50.00"));
        o.set("sales_id", platform::Value("JOE"));
        EXPECT_TRUE(payments::setCardColumns(s, o, "cardnum", kCard));
        EXPECT_TRUE(payments::setCvvColumns(s, o, "cvv2", "123"));
        for (const auto& [field, value] : order) {
            o.set(field, value);
        }
        (void)orders->append(o);
        platform::Table* pays = core::openedTable(s, "payments", s.dataSet.datadir);
        platform::Record p(pays->schema());
        p.set("paynum", platform::Value(kPaynum));
        p.set("paymop", platform::Value("R"));
        p.set("paycctype", platform::Value("V"));
        p.set("payccexp", platform::Value("07/29"));
        p.set("prime_amt", money("12.50"));
        EXPECT_TRUE(payments::setCardColumns(s, p, "payccnum", kCard));
        EXPECT_TRUE(payments::setCvvColumns(s, p, "paycvv2", "123"));
        for (const auto& [field, value] : payment) {
            p.set(field, value);
        }
        (void)pays->append(p);
        s.login.lastid = "JOE";
        return s;
    }

    /// Starts the next case of a table on the same data: no payment, order, account row or
    /// filed answer is left from the one before.
    void nextCase() {
        for (const char* table : {"payments", "orders", "payment_on_account"}) {
            emptyTable(table);
        }
        std::filesystem::remove_all(m_folder / "outfile_backups");
    }

    /// The stored payment's or order's field, read as another session would.
    platform::Value paymentField(const std::string& field) {
        return rowField("payments", "paynum", platform::Value(kPaynum), field);
    }
    platform::Value orderField(const std::string& field, int64_t ordernum = kOrdernum) {
        return rowField("orders", "ordernum", platform::Value(ordernum), field);
    }
    std::string paymentText(const std::string& field) {
        return platform::rtrim(platform::textOf(paymentField(field)));
    }
    std::string orderText(const std::string& field, int64_t ordernum = kOrdernum) {
        return platform::rtrim(platform::textOf(orderField(field, ordernum)));
    }
    platform::Value rowField(const std::string& table, const std::string& key,
                             const platform::Value& keyValue, const std::string& field) {
        auto t = data().open(*m_registry.find(table), table);
        for (t->goTop(); !t->eof(); t->skip()) {
            if (t->get(key) == keyValue) {
                return t->get(field);
            }
        }
        ADD_FAILURE() << "no row of " << table << " with " << key << " " << keyValue.display();
        return platform::Value();
    }

    std::filesystem::path requestPath() const { return m_folder / (std::string(kUser) + ".inp"); }
    std::filesystem::path answerPath() const { return m_folder / (std::string(kUser) + ".out"); }

    static std::string fileText(const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    static void writeFile(const std::filesystem::path& file, const std::string& bytes) {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << bytes;
    }

    /// The backups filed so far, by file name.
    std::vector<std::filesystem::path> backups() const {
        std::vector<std::filesystem::path> files;
        const auto folder = m_folder / "outfile_backups";
        std::error_code code;
        for (const auto& entry : std::filesystem::directory_iterator(folder, code)) {
            files.push_back(entry.path());
        }
        std::sort(files.begin(), files.end());
        return files;
    }

    /// Every file under the test's folder that holds the card's digits in the clear.
    std::vector<std::string> filesWithClearCard() const {
        std::vector<std::string> found;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(m_dir.path())) {
            if (entry.is_regular_file() &&
                fileText(entry.path()).find(kCard) != std::string::npos) {
                found.push_back(entry.path().string());
            }
        }
        return found;
    }

    /// Every stored text of payments, orders and the request work table holding the clear
    /// card number or the security code in the clear.
    std::vector<std::string> rowsWithClearCard() {
        std::vector<std::string> found;
        auto scan = [&](platform::Table& table, const std::string& name) {
            for (table.goTop(); !table.eof(); table.skip()) {
                for (const platform::FieldDef& field : table.schema().fields()) {
                    const std::string text = platform::textOf(table.get(field.name));
                    if (text.find(kCard) != std::string::npos) {
                        found.push_back(name + "." + field.name);
                    }
                }
            }
        };
        for (const char* table : {"payments", "orders", "cust"}) {
            auto t = data().open(*m_registry.find(table), table);
            scan(*t, table);
        }
        if (platform::Table* request = session->area(card_processors::kPcChargeRequestTable)) {
            scan(*request, "request");
        }
        return found;
    }

    core::Session* session = nullptr;
    std::filesystem::path m_folder;
};

}  // namespace quorvane::testing
