#pragma once

// The payment screens reached from the order screen: the shared order data set with the
// payment methods and card types, ICVerify set up on a folder of the installation (clerk
// "rify", station 7, a count of 20 checks), JOE allowed to process cards, and the order
// screen opened through `order1` on a stored order of customer 1 with the order entry and
// payment modules registered.

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/table_open.h"
#include "order_entry/order_screen_fixture.h"
#include "payments/payments_modules.h"
#include "platform/store/database.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "support/file_support.h"

namespace quorvane::testing {

class PaymentOrderTest : public OrderScreenTest {
protected:
    void SetUp() override {
        OrderScreenTest::SetUp();
        ::setenv("ICVNUM", "7", 1);
        struct Method {
            const char* name;
            const char* key;
            const char* mask;
            bool card;
            const char* order;
        };
        for (const Method& m : std::vector<Method>{
                 {"Credit Card", "R", "", false, "1"},
                 {"Check", "C", "", false, "2"},
                 {"Money Order", "M", "", false, "3"},
                 {"Payment On Account", "T", "", false, "4"},
                 {"Visa", "V", "9999-9999-9999-9999", true, "1"},
                 {"MasterCard", "M", "9999-9999-9999-9999", true, "2"},
                 {"American Express", "A", "9999-999999-99999", true, "3"},
             }) {
            appendRow(data(), "pmtmthds",
                      {{"pmtmethod", text(m.name)},
                       {"methodkey", text(m.key)},
                       {"mask", text(m.mask)},
                       {"creditcard", platform::Value(m.card)},
                       {"displayord", text(m.order)}});
        }
        m_folder = m_config.home / "icverify";
        std::filesystem::create_directories(m_folder);
        setDatacfg({{"icverdir", text(m_folder.string())},
                    {"icvclerk", text("rify")},
                    {"nosavedfcc", yes()},
                    {"verify_adr", platform::Value(false)}});
        setInstallationRow("cfg", {{"icvertmout", whole(20)}, {"dfsettlecc", yes()}});
        setLoginFields({{"ccprocsok", yes()}});
    }
    void TearDown() override {
        ::unsetenv("ICVNUM");
        OrderScreenTest::TearDown();
    }

    /// JOE's session of a client standing on customer 1, the payment modules registered.
    core::Session& paymentSession(int clientCode = 0) {
        core::Session& s = customerSession(kPlainCustomer, clientCode);
        s.login.privlevel = 9;
        payments::registerPaymentsModules(s.modules);
        return s;
    }

    /// A stored order of customer 1 with one line of A100 at 10.00 and its totals.
    void storePayableOrder(int64_t ordernum, const Fields& more = {}) {
        Fields fields = {{"subtotal", money("10.00")},
                         {"odr_total", money("10.00")},
                         {"sales_id", text("JOE")},
                         {"exp", text("  /  ")}};
        fields.insert(fields.end(), more.begin(), more.end());
        storeOrder(ordernum, fields);
    }

    /// The stored rows of a table of the data set.
    std::vector<platform::Record> rows(const char* table) {
        std::vector<platform::Record> found;
        auto t = data().open(*m_registry.find(table), std::string(table) + "_look");
        for (t->goTop(); !t->eof(); t->skip()) {
            found.push_back(t->record());
        }
        return found;
    }
    /// A field of the stored row of a table whose `key` field holds `value`.
    platform::Value storedValue(const char* table, const char* key, int64_t value,
                                const char* field) {
        for (const platform::Record& row : rows(table)) {
            if (platform::integerOf(row.get(key)) == value) {
                return row.get(field);
            }
        }
        ADD_FAILURE() << table << " " << key << " " << value << " missing";
        return {};
    }
    std::string storedText(const char* table, const char* key, int64_t value, const char* field) {
        return platform::rtrim(platform::textOf(storedValue(table, key, value, field)));
    }

    /// None of `secrets` in any row of any table of the installation, the workstation or
    /// the data set, in any file of the test's folders but the databases themselves, or in
    /// any text the session's Ui was shown.
    void expectNowhere(const std::vector<std::string>& secrets) {
        for (platform::Database* db : {&store().installation(), &store().workstation(), &data()}) {
            for (const platform::TableSchema* table :
                 db->presentTables(m_registry.tables(db->kind()))) {
                auto t = db->open(*table, "scan_" + table->name());
                for (t->goTop(); !t->eof(); t->skip()) {
                    for (const platform::FieldDef& f : t->schema().fields()) {
                        const std::string value = platform::textOf(t->get(f.name));
                        for (const std::string& secret : secrets) {
                            EXPECT_EQ(value.find(secret), std::string::npos)
                                << table->name() << "." << f.name;
                        }
                    }
                }
            }
        }
        for (const auto& entry : std::filesystem::recursive_directory_iterator(m_dir.path())) {
            const std::string ext = entry.path().extension().string();
            if (!entry.is_regular_file() || ext == ".db" || ext == ".lock" ||
                ext.starts_with(".db-")) {
                continue;
            }
            const std::string bytes = readFile(entry.path());
            for (const std::string& secret : secrets) {
                EXPECT_EQ(bytes.find(secret), std::string::npos) << entry.path();
            }
        }
        for (const platform::ShownEntry& shown : ui().shown()) {
            for (const std::string& secret : secrets) {
                EXPECT_EQ(shown.text.find(secret), std::string::npos) << shown.text;
            }
        }
    }

    std::filesystem::path m_folder;
};

}  // namespace quorvane::testing
