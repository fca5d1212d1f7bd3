/*
 * Exercises the filters that narrow a print batch by SKU, state, shipping method and store, from
 * the picker screens down to the SQL conditions they produce. A picker moves rows between an
 * available and a chosen list, and its Exit writes the chosen ones to a filter table in the
 * session. The condition functions read those tables later, so a picker must have run before its
 * filter has any effect; an empty or missing table means no filter. The store choice takes a
 * different way, through a session variable or a string, and counts for client 33 alone.
 * ordersMeeting joins the conditions and runs them against stored orders to show what they keep
 * together.
 */
#include "printing/print_filters.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "core/session.h"
#include "core/table_open.h"
#include "core/work_selections.h"
#include "platform/store/connection.h"
#include "platform/store/database.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "platform/store/value.h"
#include "printing/printing_modules.h"
#include "support/data_set_screen_fixture.h"

namespace quorvane::printing {
namespace {

using platform::Value;
using Strings = std::vector<std::string>;

/// The picker's three move buttons: enabled or not.
struct Buttons {
    // Compared as a whole, so one check covers the three states. The stream operator lets a failed
    // check print them as digits: use enabled and the others not is 100.
    bool use, dontUse, removeAll;
    friend bool operator==(const Buttons&, const Buttons&) = default;
    friend std::ostream& operator<<(std::ostream& out, const Buttons& b) {
        return out << b.use << b.dontUse << b.removeAll;
    }
};

class PrintFiltersTest : public testing::DataSetScreenTest {
protected:
    // The base fixture has to be set up first, as it provides the data set. The tables are then
    // emptied so that the expected lists hold nothing but the rows added by the tests.
    void SetUp() override {
        DataSetScreenTest::SetUp();
        for (const char* table :
             {"skumast", "shipmeth", "orders", "items", "skus", "cust", "source"}) {
            emptyTable(table);
        }
        // Stored out of order on purpose: a list that reads A, B, C must have been sorted.
        for (const char* sku : {"SKU-B", "SKU-A", "SKU-C"}) {
            appendRow(data(), "skumast",
                      {{"sku", Value(sku)}, {"defaultdsc", Value(std::string("Desc ") + sku)}});
        }
        // A row without a SKU, which the picker has to leave out; the list is expected to hold
        // three lines, not four.
        appendRow(data(), "skumast", {{"sku", Value("")}, {"defaultdsc", Value("no sku")}});
        // Two usable methods, followed by one numbered 0 and one without a name. The last two must
        // not be offered, so the picker's list has two lines.
        appendRow(data(), "shipmeth", {{"smnum", Value(2)}, {"smname", Value("UPS Ground")}});
        appendRow(data(), "shipmeth", {{"smnum", Value(1)}, {"smname", Value("FedEx")}});
        appendRow(data(), "shipmeth", {{"smnum", Value(0)}, {"smname", Value("No number")}});
        appendRow(data(), "shipmeth", {{"smnum", Value(5)}, {"smname", Value("")}});
    }

    // Registers the modules that runPicker and the store-choice test start by name through
    // s.modules.
    void readySession(core::Session& session) override { registerPrintingModules(session.modules); }

    /// Runs a picker as the user would: `act` on its model, then Exit (unless `act` closed).
    template <typename Picker>
    void runPicker(core::Session& s, std::function<void(Picker&)> act) {
        // Exit is skipped when `act` has closed the form itself. The close-box case depends on
        // this, since a following Exit would be a second way out of the same form.
        screens().expectForm<Picker>([act](Picker& p) {
            act(p);
            if (!p.closed()) {
                p.exit();
            }
        });
        ASSERT_TRUE(s.modules.run(s, std::string(Picker::kFormName)));
    }

    // Reads one field from each row of a session area, with trailing blanks cut. An area that is
    // not open gives "(closed)", so a missing table cannot pass for an empty one, which gives no
    // strings.
    static Strings column(core::Session& s, const char* table, const char* field) {
        Strings out;
        platform::Table* t = s.area(table);
        if (t == nullptr) {
            return {"(closed)"};
        }
        for (t->goTop(); !t->eof(); t->skip()) {
            out.push_back(platform::rtrim(t->get(field).display()));
        }
        return out;
    }

    /// The orders of the data set that meet every condition, in order-number order.
    std::vector<int64_t> ordersMeeting(core::Session& s,
                                       const std::vector<FilterCondition>& conditions) {
        // The table is given the alias "o", and the conditions must be built with the same alias
        // or their column names would not fit the query.
        platform::Table& orders = core::storedTable(s, "orders");
        // "WHERE 1 = 1" lets each condition be added with AND, whether it is the first one or
        // there is none at all.
        std::string sql = "SELECT " + core::columnOf(orders, "o", "ordernum") + " FROM " +
                          core::sqlSource(orders) + " o WHERE 1 = 1";
        std::vector<Value> params;
        for (const FilterCondition& c : conditions) {
            if (!c.empty()) {
                // Text and parameters are added in the same step, so the bound values stay in the
                // order of their placeholders.
                sql += " AND " + c.sql;
                params.insert(params.end(), c.params.begin(), c.params.end());
            }
        }
        sql += " ORDER BY " + core::columnOf(orders, "o", "ordernum");
        auto statement = orders.database().connection().prepare(sql);
        statement->bindAll(params);
        std::vector<int64_t> found;
        while (statement->step()) {
            found.push_back(statement->columnInt(0));
        }
        return found;
    }
};

// Each picker's source, order, lines and texts.
TEST_P(PrintFiltersTest, EachPickerListsItsSourceInOrder) {
    // States come from the installation's zip codes, not from the data set. NY is stored twice and
    // one state is blank; the picker must list CA and NY once each.
    appendRow(store().installation(), "zipcodes", {{"state", Value("NY")}});
    appendRow(store().installation(), "zipcodes", {{"state", Value("CA")}});
    appendRow(store().installation(), "zipcodes", {{"state", Value("NY")}});
    appendRow(store().installation(), "zipcodes", {{"state", Value("")}});
    core::Session& s = begin();

    runPicker<SelectSkusForFilter>(s, [](SelectSkusForFilter& p) {
        EXPECT_EQ(p.availableLines(),
                  (Strings{"SKU-A               Desc SKU-A", "SKU-B               Desc SKU-B",
                           "SKU-C               Desc SKU-C"}));
        EXPECT_EQ(p.chosenLines(), Strings{});
        EXPECT_STREQ(p.texts().removeAllTip, "Remove all skus from selected list");
        EXPECT_STREQ(p.texts().exitTip, "Exit sku selection screen");
        // The SKU picker has no close box, while the shipping-method picker below has one. That
        // second way out, leaving without writing, is tested further down.
        EXPECT_FALSE(p.texts().closeBox);
    });
    runPicker<SelectStatesForFilter>(s, [](SelectStatesForFilter& p) {
        EXPECT_EQ(p.availableLines(), (Strings{"CA", "NY"}));
        EXPECT_STREQ(p.texts().removeAllTip, "Remove alll from selected list");
        EXPECT_STREQ(p.texts().availableCaption, "List of States Available:");
    });
    runPicker<SelectShipmethsForFilter>(s, [](SelectShipmethsForFilter& p) {
        EXPECT_EQ(p.availableLines(), (Strings{"FedEx", "UPS Ground"}));
        EXPECT_STREQ(p.texts().heading, "Select Shipping Methods For Filter");
        EXPECT_TRUE(p.texts().closeBox);
    });
    finish();
}

// Moving rows, the enabled buttons, and what Exit leaves behind.
TEST_P(PrintFiltersTest, MovesEnableTheButtonsAndExitWritesTheChoice) {
    core::Session& s = begin();
    const auto buttons = [](const FilterPicker& p) {
        return Buttons{p.useEnabled(), p.dontUseEnabled(), p.removeAllEnabled()};
    };
    runPicker<SelectSkusForFilter>(s, [&](SelectSkusForFilter& p) {
        // Use is enabled from the start because the first available row is already current;
        // nothing has been chosen that could go back.
        EXPECT_EQ(buttons(p), (Buttons{true, false, false})) << "nothing chosen";
        p.setAvailableCurrent(1);
        p.use();  // SKU-B
        EXPECT_EQ(buttons(p), (Buttons{true, true, true}));
        // A and C are left, so position 0 is SKU-A. After it moves, SKU-C becomes current by
        // itself, and the next use() takes it without a new selection.
        p.setAvailableCurrent(0);
        p.use();  // SKU-A, placed before SKU-B
        p.use();  // SKU-C
        EXPECT_EQ(p.availableLines(), Strings{});
        EXPECT_EQ(buttons(p), (Buttons{false, true, true})) << "nothing left";
        // With an empty list this call has to do nothing: the chosen list stays at three rows.
        p.use();  // nothing to move
        EXPECT_EQ(p.chosenLines().size(), 3U);
        // The chosen list is kept in SKU order, so position 2 is SKU-C although it was not the
        // first one moved.
        p.setChosenCurrent(2);
        p.dontUse();  // SKU-C back
        EXPECT_EQ(p.availableLines(), Strings{"SKU-C               Desc SKU-C"});
    });
    // Exit writes the chosen rows in SKU order, A before B, even though B was picked first.
    EXPECT_EQ(column(s, kSkuFilterTable, "sku"), (Strings{"SKU-A", "SKU-B"}));
    EXPECT_EQ(column(s, kSkuFilterTable, "defaultdsc"), (Strings{"Desc SKU-A", "Desc SKU-B"}));
    // The two lists' working areas must be gone after Exit; just the filter table stays in the
    // session.
    EXPECT_EQ(s.area("allitems"), nullptr);
    EXPECT_EQ(s.area("useditem"), nullptr);

    // The next opening starts empty; Exit without a choice leaves an empty table: no filter.
    runPicker<SelectSkusForFilter>(s, [](SelectSkusForFilter& p) {
        EXPECT_EQ(p.chosenLines(), Strings{});
        EXPECT_EQ(p.availableLines().size(), 3U);
    });
    // The table is open and without rows, not missing, or column would give "(closed)".
    // activeFilterTable returns null for it, which is how an empty choice turns the filter off.
    EXPECT_EQ(column(s, kSkuFilterTable, "sku"), Strings{});
    EXPECT_EQ(activeFilterTable(s, kSkuFilterTable), nullptr);

    // "<- Remove all" moves everything back.
    runPicker<SelectShipmethsForFilter>(s, [](SelectShipmethsForFilter& p) {
        p.use();
        p.use();
        p.removeAll();
        EXPECT_EQ(p.chosenLines(), Strings{});
        EXPECT_EQ(p.availableLines(), (Strings{"FedEx", "UPS Ground"}));
        // Position 1 is UPS Ground, whose number is 2; the number, not the name, is what the
        // filter table is checked for.
        p.setAvailableCurrent(1);
        p.use();
    });
    EXPECT_EQ(column(s, kShipMethodFilterTable, "smnum"), Strings{"2"});

    // The ship-method picker's close box writes nothing: the earlier choice stays.
    runPicker<SelectShipmethsForFilter>(s, [](SelectShipmethsForFilter& p) {
        // FedEx, number 1, is moved across but then dropped by the close box, so the table still
        // holds the 2 from the run before.
        p.use();
        p.closeBox();
    });
    EXPECT_EQ(column(s, kShipMethodFilterTable, "smnum"), Strings{"2"});
    dropPrintFilterTables(s);
    EXPECT_EQ(s.area(kShipMethodFilterTable), nullptr);
    EXPECT_EQ(s.area(kSkuFilterTable), nullptr);
    finish();
}

// The filters screen's store options are client 33's only, and the module keeps the choice.
TEST_P(PrintFiltersTest, TheStoreChoiceIsClient33sOnly) {
    core::Session& s = begin();
    for (int client : {0, 33}) {
        s.startup.versioncode = client;
        // Seeded before each pass, so what the variable holds afterwards is the doing of that pass
        // alone.
        s.setMemvar("vc_store20_radio_btn", Value(kNoStoreChoice));
        screens().expectForm<BatchPrintFilters>([client](BatchPrintFilters& f) {
            EXPECT_EQ(f.storeOptionsShown(), client == 33);
            // Client 0 ignores this call, and the variable keeps kNoStoreChoice. Client 33 takes
            // it, and the unknown text on the next line must not replace it.
            f.setStoreChoice(kExcludeStore20Choice);
            f.setStoreChoice("something else");
            f.exit();
        });
        ASSERT_TRUE(s.modules.run(s, "batch_print_filters"));
        EXPECT_EQ(s.memvar("vc_store20_radio_btn")->text(),
                  client == 33 ? kExcludeStore20Choice : kNoStoreChoice)
            << client;
    }
    // The pickers open from the screen.
    std::string choice = kNoStoreChoice;
    // Both forms are expected beforehand, in the order they open: the filters screen first, then
    // the state picker that its states() call brings up.
    screens().expectForm<BatchPrintFilters>([](BatchPrintFilters& f) {
        f.states();
        f.exit();
    });
    screens().expectForm<SelectStatesForFilter>([](SelectStatesForFilter& p) { p.exit(); });
    batch_print_filters(s, choice);
    // The picker was left without a choice, yet its table exists, which shows that it was opened
    // and that its Exit wrote the empty result.
    EXPECT_NE(s.area(kStateFilterTable), nullptr);
    finish();
}

// What the chosen filters keep of the orders, alone and together.
TEST_P(PrintFiltersTest, TheConditionsKeepTheOrdersThatPassEveryChosenFilter) {
    for (const char* state : {"CA", "NY", "TX"}) {
        appendRow(store().installation(), "zipcodes", {{"state", Value(state)}});
    }
    // Customers: 10 in NY, 11 in CA, 12 in TX.
    appendRow(data(), "cust", {{"custnum", Value(10)}, {"state", Value("NY")}});
    appendRow(data(), "cust", {{"custnum", Value(11)}, {"state", Value("CA")}});
    appendRow(data(), "cust", {{"custnum", Value(12)}, {"state", Value("TX")}});
    appendRow(data(), "skus", {{"item", Value("ITEM-A")}, {"sku", Value("SKU-A")}});
    appendRow(data(), "skus", {{"item", Value("ITEM-B")}, {"sku", Value("SKU-B")}});
    // The blanks around the name are part of the test: order 1 must still count as a store 20
    // order.
    appendRow(data(), "source", {{"src_num", Value(20)}, {"src_name", Value(" STORE 20 ")}});
    appendRow(data(), "source", {{"src_num", Value(21)}, {"src_name", Value("WEB")}});
    struct Order {
        int64_t ordernum, custnum, shiptocust, shipvia, source;
    };
    // 1: NY buyer, FedEx, store 20, SKU-A active.   2: ships to CA, UPS, web, SKU-A inactive.
    // 3: TX buyer shipping to NY, FedEx, unknown source, SKU-B with status A.
    // 4: CA buyer, FedEx, web, no line.
    for (const Order& o : {Order{1, 10, 0, 1, 20}, Order{2, 12, 11, 2, 21}, Order{3, 12, 10, 1, 99},
                           Order{4, 11, 0, 1, 21}}) {
        // A shiptocust of 0 means no separate recipient, so the buyer's state decides: order 4
        // counts as CA through customer 11. Order 2 counts as CA through its recipient although
        // its buyer is in TX.
        appendRow(data(), "orders",
                  {{"ordernum", Value(o.ordernum)},
                   {"custnum", Value(o.custnum)},
                   {"shiptocust", Value(o.shiptocust)},
                   {"shipvia", Value(o.shipvia)},
                   {"odr_source", Value(o.source)}});
    }
    // The first line has no status and the third has A; both count as active. The second has X and
    // does not, so order 2 has no line that can pass a SKU filter.
    appendRow(data(), "items",
              {{"itemnum", Value(1)}, {"ordernum", Value(1)}, {"item", Value("ITEM-A")}});
    appendRow(data(), "items",
              {{"itemnum", Value(2)},
               {"ordernum", Value(2)},
               {"item", Value("ITEM-A")},
               {"it_status", Value("X")}});
    appendRow(data(), "items",
              {{"itemnum", Value(3)},
               {"ordernum", Value(3)},
               {"item", Value("ITEM-B")},
               {"it_status", Value("A")}});
    core::Session& s = begin();
    platform::Table& orders = core::storedTable(s, "orders");
    // Builds the conditions anew at each call, because the filter tables and the client number
    // change between the checks.
    const auto conditions = [&](std::string_view store) {
        return std::vector<FilterCondition>{
            shipMethodCondition(s, orders, "o"), storeCondition(s, orders, "o", store),
            skuCondition(s, orders, "o"), stateCondition(s, orders, "o")};
    };
    const std::vector<int64_t> all = {1, 2, 3, 4};
    // The store choice is passed but has no effect for this client, and no filter table has been
    // written, so all four orders stay.
    EXPECT_EQ(ordersMeeting(s, conditions(kStore20OnlyChoice)), all) << "no filter, client 0";

    // Chosen SKUs A and B: active lines only.
    runPicker<SelectSkusForFilter>(s, [](SelectSkusForFilter& p) {
        // Two calls take SKU-A and SKU-B, the first row being current each time. Order 1 passes
        // through A and order 3 through B; order 4 has no line at all.
        p.use();
        p.use();
    });
    EXPECT_EQ(ordersMeeting(s, conditions(kNoStoreChoice)), (std::vector<int64_t>{1, 3}));
    // With state CA too: order 1 (NY) and 3 (ships to NY) fail the state filter.
    runPicker<SelectStatesForFilter>(s, [](SelectStatesForFilter& p) {
        p.setAvailableCurrent(0);
        p.use();  // CA
    });
    // The conditions are joined with AND: the SKUs keep 1 and 3, state CA keeps 2 and 4, and no
    // order is in both.
    EXPECT_EQ(ordersMeeting(s, conditions(kNoStoreChoice)), std::vector<int64_t>{});
    // Leaving the picker with nothing chosen empties its table, so the state filter alone remains
    // and lets 2 and 4 through.
    runPicker<SelectSkusForFilter>(s, [](SelectSkusForFilter&) {});  // SKU filter gone
    EXPECT_EQ(ordersMeeting(s, conditions(kNoStoreChoice)), (std::vector<int64_t>{2, 4}));
    // Ship method UPS Ground: order 2 only.
    runPicker<SelectShipmethsForFilter>(s, [](SelectShipmethsForFilter& p) {
        p.setAvailableCurrent(1);
        p.use();
    });
    // Of the two CA orders, 2 goes by method 2 and 4 by method 1, so order 2 is left.
    EXPECT_EQ(ordersMeeting(s, conditions(kNoStoreChoice)), std::vector<int64_t>{2});
    // Clears the state and shipping-method choices, so the checks below show the store condition
    // by itself.
    dropPrintFilterTables(s);

    // The store choice, client 33: an unknown source fails either way.
    s.startup.versioncode = 33;
    // Order 3 has source 99, which has no source row. It is missing from both the store 20 list
    // and the list without store 20, and returns when no store choice is made.
    EXPECT_EQ(ordersMeeting(s, conditions(kStore20OnlyChoice)), std::vector<int64_t>{1});
    EXPECT_EQ(ordersMeeting(s, conditions(kExcludeStore20Choice)), (std::vector<int64_t>{2, 4}));
    EXPECT_EQ(ordersMeeting(s, conditions(kNoStoreChoice)), all);
    finish();
}

// Supplies the parameters for the TEST_P cases above, which would otherwise not run.
QUORVANE_INSTANTIATE_ENGINES(PrintFiltersTest);

}  // namespace
}  // namespace quorvane::printing
