/*
 * Exercises the filter form, the list form and the program loop that alternates between them,
 * without widgets. The forms meet only in the session: the filter writes SkuListState, GetSKUData
 * builds the skutemp work table from it, and the list shows that table's rows. Some tests script
 * the forms and let skus() run them, others construct a form and call its methods directly.
 * Modules behind the buttons are replaced by fakes that log their calls. Tests of the filter form
 * call openDepartments() first, as its start values come from the loaded departments.
 */
#include "inventory/sku_list_screens.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "inventory/departments.h"
#include "inventory/item_map_fixture.h"
#include "inventory/sku_list.h"
#include "platform/store/table.h"

namespace quorvane::testing {
namespace {

using inventory::SkuList;
using inventory::SkuListState;
using inventory::SkusFilt;
using platform::Date;
using platform::Value;
using Strings = std::vector<std::string>;

/// Two stock records in two departments, and fakes of the modules the screens start.
class SkuListScreensTest : public ItemMapTest {
protected:
    void seed() override {
        // The two records differ in stock, 3 against 0, so the filter for SKUs without inventory
        // keeps CD200 alone. Both catalog items belong to AB100.
        addRow("skumast", {{"sku", Value("AB100")},
                           {"dept", Value("D1")},
                           {"active", Value(true)},
                           {"onhand", Value(3)}});
        addRow("skumast", {{"sku", Value("CD200")},
                           {"dept", Value("D2")},
                           {"active", Value(true)},
                           {"onhand", Value(0)}});
        addItem("AB100", "AB100", "Alias");
        addItem("AB100-C", "AB100", "Catalog");
    }
    void SetUp() override {
        ItemMapTest::SetUp();
        // Beta is added before Alpha, so a department list in insertion order would not pass for
        // one sorted by description.
        appendRow(data(), "subdept", {{"dept", Value("D2")}, {"dept_desc", Value("Beta")}});
        appendRow(data(), "subdept", {{"dept", Value("D1")}, {"dept_desc", Value("Alpha")}});
    }
    /// Registers a fake of `name` that records its arguments.
    void fake(const std::string& name) {
        // The name is captured by value because the module outlives this call. A call is logged as
        // the name and its arguments parted by blanks, such as "update_items_sold .F. .T.".
        session().modules.add(name, [this, name](core::Session&, const std::vector<Value>& a) {
            std::string call = name;
            for (const Value& v : a) {
                call += " " + v.display();
            }
            m_calls.push_back(call);
        });
    }
    void openDepartments() {
        // The order counts: the table is opened, the department array is loaded from it, and the
        // reset then takes the array's first row as the starting department.
        core::OPENTABLE(session(), "subdept", session().dataSet.datadir);
        inventory::LoadDeptArr(session());
        inventory::resetSkuListState(session());
    }
    platform::ScriptedScreens& screens() { return m_rig->screens; }
    SkuListState& state() { return session().part<SkuListState>(); }

    Strings m_calls;
};

TEST_P(SkuListScreensTest, TheProgramKeepsTheSettingsAndEmptiesTheFindsBetweenRounds) {
    openDepartments();
    Strings seen;
    // The handlers run later, inside skus(), in the order they are queued: filter, list, filter
    // again.
    screens().expectForm<SkusFilt>([&](SkusFilt& f) {
        EXPECT_TRUE(f.state().viewall);
        EXPECT_EQ(f.state().daterange, "Today");
        EXPECT_EQ(f.state().begdate, session().clock().today());
        EXPECT_EQ(f.state().deptname, "D1") << "the first row of the list, by description";
        EXPECT_EQ(f.departmentNames(), (Strings{"Alpha", "Beta"}));
        EXPECT_FALSE(f.departmentsEnabled());
        f.setViewAll(false);
        EXPECT_TRUE(f.departmentsEnabled());
        // Row 1 of the sorted names is Beta, whose code is D2.
        f.chooseDepartment(1);
        EXPECT_EQ(f.state().deptname, "D2");
        f.setNoInventoryOnly(true);
        // A find is stored in upper case. The refused text of 19 characters leaves the earlier CD
        // in place.
        EXPECT_TRUE(f.setSkuFilter("cd"));
        EXPECT_FALSE(f.setSkuFilter("ABCDEFGHIJKLMNOPQRS")) << "19 characters";
        EXPECT_EQ(f.state().skufilter, "CD");
        f.leaveSkuFilter();
        EXPECT_TRUE(f.closed());
    });
    screens().expectForm<SkuList>([&](SkuList& list) {
        seen = list.lines();
        list.exit();
    });
    screens().expectForm<SkusFilt>([&](SkusFilt& f) {
        EXPECT_EQ(f.state().skufilter, "");
        EXPECT_TRUE(f.state().noinventoryonly);
        EXPECT_EQ(f.state().deptname, "D2");
        f.leaveSkuFilter();
        EXPECT_FALSE(f.closed()) << "an empty find field builds nothing";
        f.exit();
    });
    inventory::skus(session());
    // CD200 alone meets all three conditions: department D2, prefix CD and no inventory. The
    // assert guards the index that follows.
    ASSERT_EQ(seen.size(), 1U);
    EXPECT_EQ(seen[0].substr(0, 5), "CD200");
    EXPECT_TRUE(screens().done());
    // The work table is closed once the program has ended.
    EXPECT_EQ(inventory::skutempTable(session()), nullptr);
}

TEST_P(SkuListScreensTest, UpdatingFromTheServerReadsTheCopiesBeforeAndAfterTheList) {
    // The mode is chosen before openDepartments() starts using the session.
    enterMode(ItemStorage::SqliteServer);
    openDepartments();
    // Added on the server after the session fetched its copies.
    addRow("skumast", {{"sku", Value("EF300")}, {"active", Value(true)}});
    Strings seen;
    screens().expectForm<SkusFilt>([&](SkusFilt& f) {
        EXPECT_TRUE(f.updateLocalCursorVisible());
        f.setUpdateLocalCursor(true);
        f.addEditSkus();
    });
    screens().expectForm<SkuList>([&](SkuList& list) {
        seen = list.lines();
        list.exit();
    });
    screens().expectForm<SkusFilt>([&](SkusFilt& f) { f.exit(); });
    inventory::skus(session());
    // AB100 and CD200 from the seed plus EF300. The third line can only come from a fresh read of
    // the server.
    ASSERT_EQ(seen.size(), 3U);
    EXPECT_EQ(seen[2].substr(0, 5), "EF300");
    int updates = 0;
    for (const auto& entry : ui().shown()) {
        updates += entry.kind == platform::ShownKind::Wait &&
                           entry.text == inventory::kUpdatingFromServerText
                       ? 1
                       : 0;
    }
    EXPECT_EQ(updates, 2) << "before the list is built and after it closes";
}

TEST_P(SkuListScreensTest, TheDateRangeFollowsItsNameAndTypedDatesMakeItCustom) {
    openDepartments();
    // The form is built directly, with no script and no program loop around it.
    SkusFilt f(session());
    const Date today = session().clock().today();
    EXPECT_EQ(SkusFilt::dateRangeNames().size(), 15U);
    EXPECT_EQ(SkusFilt::dateRangeNames().front(), "All");
    EXPECT_FALSE(f.dateRangeEnabled());
    f.setUseDateRange(true);
    EXPECT_TRUE(f.dateRangeEnabled());
    // All is not an open range: it runs from the first of January 1980 to today.
    f.chooseDateRange(core::ReportRange::All);
    EXPECT_EQ(f.state().begdate, Date(1980, 1, 1));
    EXPECT_EQ(f.state().enddate, today);
    // Typing a date renames the range to Custom, and choosing Custom afterwards keeps the typed
    // date. Choosing a named range works the dates out anew.
    f.setBegDate(Date(2024, 5, 1));
    EXPECT_EQ(f.state().daterange, "Custom");
    f.chooseDateRange(core::ReportRange::Custom);
    EXPECT_EQ(f.state().begdate, Date(2024, 5, 1));
    f.chooseDateRange(core::ReportRange::Yesterday);
    EXPECT_EQ(f.state().daterange, "Yesterday");
    EXPECT_EQ(f.state().begdate, today.addDays(-1));
}

TEST_P(SkuListScreensTest, TheFilterButtonsRunTheirModules) {
    inEveryMode([&] {
        // The body runs once for each mode, so calls logged in an earlier pass must not count in
        // this one.
        m_calls.clear();
        openDepartments();
        for (const char* name : {"stsskus", "skuimp", "update_reserve", "update_items_sold"}) {
            fake(name);
        }
        core::OPENTABLE(session(), "switches", session().dataSet.originaldir);
        SkusFilt f(session());
        EXPECT_EQ(f.updateLocalCursorVisible(), sqlMode());
        f.skuInventoryImport();
        // The switch decides which import starts: stsskus while it is off, skuimp once it is on.
        // Hence two calls give two different log entries.
        session().area("switches")->replace("pcreg_updt", Value(true));
        f.skuInventoryImport();
        // The No adds nothing to the log; only the Yes that follows starts update_reserve.
        ui().expectYesNo(std::string(inventory::kUpdateReservedQuestion), false);
        f.updateReservedCount();
        ui().expectYesNo(std::string(inventory::kUpdateReservedQuestion), true);
        f.updateReservedCount();
        f.updateItemsSold();
        EXPECT_EQ(m_calls,
                  (Strings{"stsskus", "skuimp", "update_reserve", "update_items_sold .F. .T."}));
        // Switched back so that the next mode again begins with the stsskus branch.
        session().area("switches")->replace("pcreg_updt", Value(false));
    });
}

TEST_P(SkuListScreensTest, EditingOpensTheMasterFormAndRefreshesTheLine) {
    inEveryMode([&] {
        m_calls.clear();
        openDepartments();
        std::string handed;
        // The form gets the word EDIT as its argument, but finds the SKU in SkuListState, so the
        // list has to set that before it starts the module.
        session().modules.add("skumast_add_edit",
                              [&](core::Session& s, const std::vector<Value>& a) {
                                  handed = a.at(0).text() + " " + s.part<SkuListState>().sku;
                                  // The form rewrote the list row from its save.
                                  inventory::skutempTable(s)->replace("onhand", Value(1234));
                              });
        (void)inventory::GetSKUData(session());
        SkuList list(session());
        ASSERT_EQ(list.lines().size(), 2U);
        EXPECT_EQ(list.selectedSku(), "AB100");
        EXPECT_EQ(list.catalogLines().size(), 2U);
        EXPECT_EQ(list.catalogLines()[1].text, "AB100-C         Catalog                Yes");
        list.editSku(0);
        EXPECT_EQ(handed, "EDIT AB100");
        // The new quantity shows without another GetSKUData, so the line was rebuilt from the
        // changed work table row.
        EXPECT_NE(list.lines()[0].find("  1,234 "), std::string::npos) << list.lines()[0];

        // A stock record gone behind the list: "Error 789!" and no form.
        handed.clear();
        deleteRows("skumast", "sku", Value("CD200"));
        // In SQL mode the session would go on finding the record in its local copy until that is
        // fetched again.
        if (sqlMode()) {
            ASSERT_TRUE(inventory::RequeryRemoteCursor(session(), {Value("SKUMAST")}));
        }
        list.editSku(1);
        EXPECT_EQ(handed, "");
        EXPECT_EQ(ui().lastMessage(), inventory::kSkuError789Text);
    });
}

TEST_P(SkuListScreensTest, TheImpactReportNeedsBothSnapshotTables) {
    fake("inventory_impact_report");
    (void)inventory::GetSKUData(session());
    SkuList list(session());
    platform::Database& d = data();
    // The tables may exist already. If one is missing, the refusal is checked first and the tables
    // are created after it; otherwise the test goes straight to the report.
    const bool both = d.hasTable(*m_registry.find("Inventory_SnapShot")) &&
                      d.hasTable(*m_registry.find("Inventory_SnapShot_Batch"));
    if (!both) {
        ui().expectSystemBox(std::string(inventory::kImpactFilesMissingText),
                             platform::BoxAnswer::Ok);
        list.inventoryImpactReport();
        EXPECT_EQ(m_calls, Strings{});
        // Empty tables are enough, as the button looks for their existence and not for rows.
        d.createTable(*m_registry.find("Inventory_SnapShot"));
        d.createTable(*m_registry.find("Inventory_SnapShot_Batch"));
    }
    list.inventoryImpactReport();
    const std::string today = Value(session().clock().today()).display();
    // Today is handed over twice, as the first and the second argument.
    EXPECT_EQ(m_calls, Strings{"inventory_impact_report " + today + " " + today});
}

QUORVANE_INSTANTIATE_ENGINES(SkuListScreensTest);

}  // namespace
}  // namespace quorvane::testing
