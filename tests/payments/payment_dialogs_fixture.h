#pragma once

// The data set of the payment dialogs' tests: today is 03/05/2024 (the rig's clock); the
// session is JOE's. Payment methods (`pmtmthds`, in this stored order): "Credit Card" R (a
// method), the cards "Visa" V (mask 9999-9999-9999-9999), "MasterCard" M (the same mask),
// "American Express" A (mask 9999-999999-99999), then "Check" C. Customer 7 is Ada Lovelace.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "core/session.h"
#include "core/table_open.h"
#include "order_entry/order_state.h"
#include "payments/payment_values.h"
#include "platform/store/database.h"
#include "platform/store/decimal.h"
#include "platform/store/record.h"
#include "platform/store/table.h"
#include "platform/store/value.h"
#include "support/data_set_screen_fixture.h"

namespace quorvane::testing {

inline constexpr int64_t kCardCustomer = 7;
inline constexpr const char* kVisa = "4111111111111111";
inline constexpr const char* kVisaShown = "4111-1111-1111-1111";
inline constexpr const char* kMasterCard = "5500000000000004";
inline constexpr const char* kAmex = "371449635398431";

class PaymentDialogsTest : public DataSetScreenTest {
protected:
    using Fields = std::vector<std::pair<std::string, platform::Value>>;

    static platform::Value money(const char* text) {
        return platform::Value(platform::Decimal::parseOrThrow(text));
    }
    static platform::Decimal decimal(const char* text) {
        return platform::Decimal::parseOrThrow(text);
    }

    void SetUp() override {
        DataSetScreenTest::SetUp();
        emptyTable("pmtmthds");
        const Fields methods[] = {
            {{"pmtmethod", platform::Value("Credit Card")}, {"methodkey", platform::Value("R")}},
            {{"pmtmethod", platform::Value("Visa")},
             {"methodkey", platform::Value("V")},
             {"creditcard", platform::Value(true)},
             {"mask", platform::Value("9999-9999-9999-9999")}},
            {{"pmtmethod", platform::Value("MasterCard")},
             {"methodkey", platform::Value("M")},
             {"creditcard", platform::Value(true)},
             {"mask", platform::Value("9999-9999-9999-9999")}},
            {{"pmtmethod", platform::Value("American Express")},
             {"methodkey", platform::Value("A")},
             {"creditcard", platform::Value(true)},
             {"mask", platform::Value("9999-999999-99999")}},
            {{"pmtmethod", platform::Value("Check")}, {"methodkey", platform::Value("C")}},
        };
        for (const Fields& method : methods) {
            appendRow(data(), "pmtmthds", method);
        }
    }

    /// JOE's session (a supervisor or not), `cfg` open with `dfsettlecc` as given, and the
    /// working values of a payment for customer 7.
    core::Session& start(bool supervisor = false, bool dfsettlecc = false) {
        core::Session& s = begin();
        s.login.lastid = "JOE";
        s.login.g_is_supervisor = supervisor;
        core::OPENTABLE(s, "cfg", s.dataSet.originaldir);
        platform::Table* cfg = s.area("cfg");
        EXPECT_NE(cfg, nullptr);
        cfg->goTop();
        if (cfg->eof()) {
            (void)cfg->appendBlank();
        }
        cfg->replace("dfsettlecc", platform::Value(dfsettlecc));
        m_order = std::make_unique<order_entry::OrderState>(s);
        m_values = std::make_unique<payments::PaymentValues>(s, *m_order);
        m_values->set("custnum", platform::Value(kCardCustomer));
        m_values->set("firstname", platform::Value("Ada"));
        m_values->set("lastname", platform::Value("Lovelace"));
        return s;
    }

    payments::PaymentValues& values() { return *m_values; }

    /// Appends a `cc_info` row as another session would write it: the card columns through
    /// the vault, the other fields as given.
    void cardOnFile(int64_t custnum, const std::string& number, const Fields& fields) {
        auto table = data().open(*m_registry.find("cc_info"), "cc_info_fix");
        platform::Record row(table->schema());
        EXPECT_TRUE(payments::setCardColumns(*m_rig->session, row, "cardnum", number));
        row.set("custnum", platform::Value(custnum));
        for (const auto& [field, value] : fields) {
            row.set(field, value);
        }
        (void)table->append(row);
    }

    /// Every `cc_info` row, in stored order, as another session reads them.
    std::vector<platform::Record> cardRows() {
        auto table = data().open(*m_registry.find("cc_info"), "cc_info_fix");
        std::vector<platform::Record> rows;
        for (table->goTop(); !table->eof(); table->skip()) {
            rows.push_back(table->record());
        }
        return rows;
    }

    std::unique_ptr<order_entry::OrderState> m_order;
    std::unique_ptr<payments::PaymentValues> m_values;
};

}  // namespace quorvane::testing
