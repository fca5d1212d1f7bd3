#pragma once

// The order screen's commands on the shared order data set: a screen model over a
// customer's orders, orders stored directly or through the save, and readers of what the
// tables hold afterwards.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "config/settings.h"
#include "core/session.h"
#include "core/table_open.h"
#include "order_entry/order_fixture.h"
#include "order_entry/order_lines.h"
#include "order_entry/order_save.h"
#include "order_entry/order_screen.h"
#include "order_entry/order_state.h"
#include "platform/store/table.h"
#include "platform/store/work_table.h"

namespace quorvane::testing {

/// One line of an order as a case gives it.
struct CaseLine {
    std::string item = "A100";
    int64_t quanto = 1;
    const char* price = "10.00";
    std::string status = {};
    bool backorderd = false;
    std::string gcnum = {};
    int64_t itemnum = 0;
    const char* discount = "0.00";
};

class OrderCommandsTest : public OrderFixtureTest {
protected:
    void SetUp() override {
        OrderFixtureTest::SetUp();
        setDatacfg({{"comp_crit", whole(1)}});
    }
    void TearDown() override {
        // The screen goes before the session it works in.
        m_screen.reset();
        OrderFixtureTest::TearDown();
    }

    /// JOE's session ready for saving orders: the settings rows open, the client switches
    /// read, the customer current.
    core::Session& ready(int clientCode = 0, int64_t custnum = kPlainCustomer) {
        core::Session& s = startSession(clientCode);
        core::OPENTABLE(s, "cfg", s.dataSet.originaldir);
        core::OPENTABLE(s, "switches", s.dataSet.originaldir);
        (void)config::selectClientSwitches(s);
        if (platform::Table* cust = core::openedTable(s, "cust", s.dataSet.datadir,
                                                      core::ModeClause::Default, "custnum")) {
            (void)cust->seek(platform::Value(custnum), platform::SeekMode::Exact);
        }
        return s;
    }

    /// The screen over a new order of the customer, `COrdsTmp` built from the stored orders.
    order_entry::OrderScreen& screenFor(core::Session& s, int64_t custnum = kPlainCustomer,
                                        char type = order_entry::kStandardOrder) {
        m_screen = std::make_unique<order_entry::OrderScreen>(s, "ADD", type, -1, 0, 'O');
        m_screen->order() = newOrder(s, custnum, type);
        m_screen->order().set("skipds", yes());
        m_screen->order().set("odr_date", platform::Value(s.clock().today()));
        (void)order_entry::CreateOdrTempFile(s, m_screen->order());
        return *m_screen;
    }

    /// Puts lines in `ItemTemp` (emptied first) with their totals.
    void setLines(core::Session& s, const std::vector<CaseLine>& lines) {
        platform::Table& table = order_entry::lineTable(s);
        if (auto* work = dynamic_cast<platform::WorkTable*>(&table)) {
            work->zap();
        }
        int64_t sort = 0;
        for (const CaseLine& line : lines) {
            const platform::Decimal price = platform::Decimal::parseOrThrow(line.price);
            (void)addLine(s,
                          {{"item", text(line.item)},
                           {"quanto", whole(line.quanto)},
                           {"it_unlist", platform::Value(price)},
                           {"itemtotal", platform::Value(price * platform::Decimal(line.quanto))},
                           {"it_status", text(line.status)},
                           {"backorderd", platform::Value(line.backorderd)},
                           {"it_gcnum", text(line.gcnum)},
                           {"itemnum", whole(line.itemnum)},
                           {"discount", money(line.discount)},
                           {"sortorder", whole(++sort)}});
        }
        table.goTop();
    }

    /// Saves the screen's new order with its lines; the screen then shows it in mode EDIT.
    int64_t saveShown(core::Session& s, order_entry::OrderScreen& screen) {
        order_entry::OrderState& order = screen.order();
        EXPECT_EQ(order_entry::SaveRec(s, order, -1, order.whole("backodrnum"),
                                       order.text("odr_type"), false, "ADD"),
                  0);
        screen.cmode = "EDIT";
        order.set("aemode", text("EDIT"));
        screen.nordernum = order.whole("ordernum");
        return order.whole("ordernum");
    }

    /// A stored order of the customer with the lines given, shown on the screen in EDIT.
    int64_t storedOrder(core::Session& s, order_entry::OrderScreen& screen,
                        const std::vector<CaseLine>& lines, const Fields& fields = {}) {
        setLines(s, lines);
        for (const auto& [name, value] : fields) {
            screen.order().set(name, value);
        }
        return saveShown(s, screen);
    }

    /// A field of the stored `orders` row of an order ("missing" when there is none).
    std::string storedField(int64_t ordernum, const std::string& field) {
        auto orders = data().open(*m_registry.find("orders"), "orders_look");
        for (orders->goTop(); !orders->eof(); orders->skip()) {
            if (orders->get("ordernum").integer() == ordernum) {
                return shown(orders->get(field));
            }
        }
        return "missing";
    }
    int64_t storedOrders() {
        auto orders = data().open(*m_registry.find("orders"), "orders_count");
        return orders->count();
    }
    /// The numbers given back to `gclost`, in order.
    std::vector<std::string> gclost() {
        std::vector<std::string> numbers;
        auto table = data().open(*m_registry.find("gclost"), "gclost_look");
        for (table->goTop(); !table->eof(); table->skip()) {
            numbers.push_back(platform::alltrim(table->get("gcnum").text()));
        }
        return numbers;
    }
    /// The order number of the current `COrdsTmp` row (0 at its end).
    int64_t currentRow(core::Session& s) {
        platform::Table& tab = order_entry::orderWorkTable(s, order_entry::kOrdersWorkTable);
        return tab.eof() ? 0 : platform::integerOf(tab.get("ordernum"));
    }
    /// What the screen's loadorder does for the current `COrdsTmp` row, for the tests that
    /// look at the memory copy after a move: the row's fields, its lines.
    void showCurrentRow(core::Session& s, order_entry::OrderScreen& screen) {
        platform::Table& tab = order_entry::orderWorkTable(s, order_entry::kOrdersWorkTable);
        if (!tab.eof()) {
            screen.order().readFrom(tab.record());
            (void)order_entry::LoadItems(s, screen.order(), tab.get("ordernum"));
        }
    }

    std::unique_ptr<order_entry::OrderScreen> m_screen;
};

}  // namespace quorvane::testing
