#pragma once

// The order screen's tests: the shared order data set plus stored orders of customer 1,
// a session standing (locked) on that customer as the customer screen leaves it, and the
// order screen opened through its launcher.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/record_locks.h"
#include "core/table_open.h"
#include "order_entry/order_entry_modules.h"
#include "order_entry/order_launcher.h"
#include "order_entry/order_screen.h"
#include "order_fixture.h"

namespace quorvane::testing {

class OrderScreenTest : public OrderFixtureTest {
protected:
    void SetUp() override {
        OrderFixtureTest::SetUp();
        setInstallationRow(
            "cfg",
            {{"dftshipvia", whole(2)}, {"dftcatnum", whole(5)}, {"gftwrapchg", money("3.00")}});
    }

    /// A stored order of a customer with `more` fields, and one line per item given.
    void storeOrder(int64_t ordernum, const Fields& more = {},
                    const std::vector<std::string>& items = {"A100"},
                    int64_t custnum = kPlainCustomer) {
        Fields fields = {{"ordernum", whole(ordernum)},
                         {"custnum", whole(custnum)},
                         {"odr_type", text("S")},
                         {"odr_status", text("A")},
                         {"odr_date", platform::Value(platform::Date(2024, 3, 1))},
                         {"catnum", whole(5)},
                         {"shipvia", whole(2)}};
        for (const auto& field : more) {
            bool replaced = false;
            for (auto& existing : fields) {
                if (existing.first == field.first) {
                    existing.second = field.second;
                    replaced = true;
                }
            }
            if (!replaced) {
                fields.push_back(field);
            }
        }
        appendRow(data(), "orders", fields);
        for (const std::string& item : items) {
            ++m_itemnum;
            appendRow(data(), "items",
                      {{"itemnum", whole(m_itemnum)},
                       {"ordernum", whole(ordernum)},
                       {"item", text(item)},
                       {"quanto", whole(1)},
                       {"it_unlist", money("10.00")},
                       {"it_total", money("10.00")},
                       {"taxable", yes()}});
        }
    }

    /// JOE's session with `cfg` and the ship-method and catalog lists as the data-set
    /// opening builds them, `cust` standing locked on `custnum`, order entry registered.
    core::Session& customerSession(int64_t custnum = kPlainCustomer, int clientCode = 0) {
        core::Session& s = startSession(clientCode);
        platform::Table* cfg = core::openedTable(s, "cfg", s.dataSet.originaldir);
        EXPECT_NE(cfg, nullptr);
        cfg->goTop();
        s.arrays.shiparr = {{text("Ground"), whole(1)}, {text("Second day"), whole(2)}};
        s.arrays.catarr = {
            {text("Summer"), whole(6)}, {text("Spring"), whole(5)}, {text("None"), whole(0)}};
        s.arrays.srcarr = {{text("Phone"), whole(1)}, {text("Other"), whole(99)}};
        order_entry::registerOrderEntryModules(s.modules);
        if (custnum > 0) {
            core::OPENTABLE(s, "cust", s.dataSet.datadir);
            EXPECT_TRUE(core::LockCust(s, custnum));
        }
        return s;
    }

    /// Opens the order screen through `order1` and runs `step` on it while it is shown;
    /// the screen then closes.
    void runOrderScreen(core::Session& s, const std::string& mode, int64_t ordernum,
                        std::function<void(order_entry::OrderScreen&)> step) {
        screens().expectForm<order_entry::OrderScreen>([step](order_entry::OrderScreen& screen) {
            screen.activate();
            step(screen);
            screen.release();
        });
        ASSERT_TRUE(s.modules.run(s, "order1", {platform::Value(mode), platform::Value(ordernum)}));
        core::QX_Unlock_All(s);
    }

    int64_t m_itemnum = 500;
};

}  // namespace quorvane::testing
