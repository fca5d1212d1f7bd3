/*
 * Supplies the stock, session and order data that the save tests start from, and reads the tables
 * back as text for comparison. `seed()` has to fill the data set before `readyForSaving` can find
 * its customer. `newOrder` then prepares an order in memory and its lines in the session's
 * `ItemTemp`, ready for the save call. That line table is shared by all orders of a session, so
 * each order is to be saved before the next is prepared.
 */
#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "config/settings.h"
#include "core/session.h"
#include "core/table_open.h"
#include "order_entry/order_state.h"
#include "platform/store/database.h"
#include "platform/store/decimal.h"
#include "platform/store/record.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "platform/store/work_table.h"
#include "support/installation_fixture.h"

namespace quorvane::order_entry::savetest {

using Fields = std::vector<std::pair<std::string, platform::Value>>;

/// A line of `ItemTemp` as a case gives it.
struct SaveLine {
    std::string item;
    bool backorderd = false;
    std::string status;
    // 0 stands for a line that has no stored number yet.
    int64_t itemnum = 0;
    int64_t quanto = 1;
    // The price of one unit, despite the name: `newOrder` multiplies it by `quanto` for the line
    // total.
    int64_t total = 10;
    bool restock = false;
};

/// Readies a session for saving orders: the settings rows open (completion criterion 1,
/// inventory log on, no back-order question), customer 7 current.
inline void readyForSaving(core::Session& s, const std::string& user = "ABC") {
    s.login.lastid = user;
    core::OPENTABLE(s, "datacfg", s.dataSet.datadir);
    core::OPENTABLE(s, "cfg", s.dataSet.originaldir);
    core::OPENTABLE(s, "switches", s.dataSet.originaldir);
    (void)config::selectClientSwitches(s);
    // Opened in `custnum` order so that the seek goes by customer number. Its result is dropped,
    // so an absent customer 7 is not reported here.
    if (platform::Table* cust =
            core::openedTable(s, "cust", s.dataSet.datadir, core::ModeClause::Default, "custnum")) {
        (void)cust->seek(platform::Value(int64_t{7}), platform::SeekMode::Exact);
    }
}

/// A new order of customer 7 in catalog 1 with its lines in `ItemTemp` (emptied first).
inline void newOrder(core::Session& s, OrderState& order, const std::string& kind,
                     const std::vector<SaveLine>& lines, int64_t parent = 0) {
    // Lines of the previous order would otherwise be saved again: a one-line refund after a
    // three-line order would carry four.
    platform::Table& itemTemp = lineTable(s);
    if (auto* work = dynamic_cast<platform::WorkTable*>(&itemTemp)) {
        work->zap();
    }
    // Starting from a new state keeps fields of an earlier order out of this one, since only some
    // are set below.
    order = OrderState(s);
    // -1 marks an order without a number; the save assigns one, and callers read it from this
    // field afterwards.
    order.set("ordernum", platform::Value(int64_t{-1}));
    // 0 for a main order; back orders and refunds carry the number of the main order they belong
    // to.
    order.set("backodrnum", platform::Value(parent));
    order.set("custnum", platform::Value(int64_t{7}));
    order.set("catnum", platform::Value(int64_t{1}));
    order.set("odr_type", platform::Value(kind));
    order.set("odr_status", platform::Value("A"));
    order.set("aemode", platform::Value("ADD"));
    order.set("skipds", platform::Value(true));
    // Taken from the session's clock, so the date follows the time a test has set.
    order.set("odr_date", platform::Value(s.clock().today()));
    order.set("noshpcost", platform::Value(true));
    order.set("notaxcalc", platform::Value(true));
    for (const SaveLine& line : lines) {
        platform::Record row(itemTemp.schema());
        row.set("item", platform::Value(line.item));
        row.set("backorderd", platform::Value(line.backorderd));
        row.set("it_status", platform::Value(line.status));
        row.set("itemnum", platform::Value(line.itemnum));
        row.set("quanto", platform::Value(line.quanto));
        row.set("it_unlist", platform::Value(platform::Decimal(line.total)));
        // With `total` 10 and `quanto` 3 the unit price is 10 and the line total 30.
        row.set("itemtotal", platform::Value(platform::Decimal(line.total * line.quanto)));
        row.set("refrestock", platform::Value(line.restock));
        (void)itemTemp.append(row);
    }
    // Appending leaves the table on its last line; the save is handed it on the first.
    itemTemp.goTop();
}

/// The stock and catalog rows of the save tests: plain SKUs P, Q and R (10 on hand, 0
/// reserved) and the kit KIT (2 × P, 1 × Q), all in catalog 1; customer 7.
class OrderSaveData : public quorvane::testing::InstallationTest {
protected:
    // Stock, catalog and customer rows are appended without a look for existing ones, so a second
    // call needs those tables emptied first or it doubles them.
    void seed() {
        for (const char* sku : {"P", "Q", "R"}) {
            appendRow(data(), "skumast",
                      {{"sku", platform::Value(sku)},
                       {"onhand", platform::Value(int64_t{10})},
                       {"reserved", platform::Value(int64_t{0})}});
        }
        // The kit gets no stock figures of its own; its contents come from the two `bom` rows
        // below.
        appendRow(data(), "skumast",
                  {{"sku", platform::Value("KIT")}, {"setsku", platform::Value(true)}});
        for (const char* sku : {"P", "Q", "R", "KIT"}) {
            appendRow(data(), "skus",
                      {{"item", platform::Value(sku)},
                       {"sku", platform::Value(sku)},
                       {"active", platform::Value(true)}});
            appendRow(data(), "catgskus",
                      {{"catnum", platform::Value(int64_t{1})}, {"item", platform::Value(sku)}});
        }
        appendRow(data(), "bom",
                  {{"parentsku", platform::Value("KIT")},
                   {"compsku", platform::Value("P")},
                   {"qty", platform::Value(int64_t{2})}});
        appendRow(data(), "bom",
                  {{"parentsku", platform::Value("KIT")},
                   {"compsku", platform::Value("Q")},
                   {"qty", platform::Value(int64_t{1})}});
        appendRow(
            data(), "cust",
            {{"custnum", platform::Value(int64_t{7})}, {"lastname", platform::Value("SMITH")}});
        // The settings row is reused when there is one, so seeding again updates it and does not
        // add a second.
        auto datacfg = data().open(*m_registry.find("datacfg"), "datacfg");
        datacfg->goTop();
        if (datacfg->eof()) {
            (void)datacfg->appendBlank();
        }
        datacfg->replace(
            {{"inv_log", platform::Value(true)}, {"comp_crit", platform::Value(int64_t{1})}});
    }

    // Looked up on each call and not kept, so it stays valid after a test replaces the store.
    platform::Database& data() { return *store().dataSet("maindata"); }

    /// Every row of a data-set table, the named fields joined by "|".
    std::vector<std::string> rows(const std::string& table,
                                  const std::vector<std::string>& fields) {
        std::vector<std::string> out;
        // The separate alias, such as `orders_look`, keeps this reading apart from a table open
        // under its plain name.
        auto t = data().open(*m_registry.find(table), table + "_look");
        for (t->goTop(); !t->eof(); t->skip()) {
            std::string row;
            for (const std::string& f : fields) {
                // A single field comes back bare, without a bar, which lets tests turn an order
                // number straight into an integer.
                row += (row.empty() ? "" : "|") + platform::rtrim(t->get(f).display());
            }
            out.push_back(row);
        }
        return out;
    }

    /// On hand and reserved of every stock record, and every catalog row's counters.
    std::vector<std::string> counters() {
        // Stock rows come first and catalog rows after them. Two results are equal only if the
        // rows also stand in the same order, which holds because `seed()` appends them in a fixed
        // one.
        std::vector<std::string> all = rows("skumast", {"sku", "onhand", "reserved"});
        for (const std::string& row :
             rows("catgskus", {"item", "q_demand", "s_demand", "q_backordr", "s_backordr",
                               "q_returns", "s_returns"})) {
            all.push_back(row);
        }
        return all;
    }
};

}  // namespace quorvane::order_entry::savetest
