/*
 * Exercises the adjustment list and its entry screen against a real data set, without widgets. The
 * fixture stores stock records and items; openSession() logs in JOE with or without the adjustment
 * right and opens the tables both screens work on. Tests reach the entry screen through the list,
 * with a callback queued for the form, or build it directly. Questions are answered from a queue
 * filled beforehand, and journal() reads the stored rows back, so what a screen shows and what it
 * saved are checked apart. Several tests write through a second table or connection to act as
 * another workstation.
 */
#include "inventory/adjustment_screens.h"

#include <chrono>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "config/settings.h"
#include "core/date_pickers.h"
#include "core/next_numbers.h"
#include "core/session.h"
#include "core/table_open.h"
#include "inventory/adjustments.h"
#include "inventory/inventory_modules.h"
#include "platform/store/database.h"
#include "platform/store/store.h"
#include "platform/store/transaction.h"
#include "support/installation_fixture.h"

namespace quorvane::testing {
namespace {

using inventory::InvAdjAe;
using inventory::InvAdjList;
using platform::Date;
using platform::Value;

// Must match the session's today: the list is expected to open on the range from February 5 to
// this day.
const Date kToday(2024, 3, 5);

/// A data set with the stock records W (cost 12.50, 7 on hand), W2, W3 and the kit KIT;
/// the items AB123 (W), ABC (W2), XAB (W3), KITI (KIT) and the inactive OLD (W); the user
/// JOE, with or without the adjustment right.
class AdjustmentScreensTest : public InstallationTest {
protected:
    void SetUp() override {
        InstallationTest::SetUp();
        createInstallation({"maindata"});
        // The cost is stored as the decimal 12.5; the entry screen shows it as "$   12.50".
        appendRow(data(), "skumast",
                  {{"sku", Value("W")},
                   {"onhand", Value(7)},
                   {"uncost", Value(platform::Decimal::parseOrThrow("12.5"))}});
        appendRow(data(), "skumast", {{"sku", Value("W2")}, {"onhand", Value(1)}});
        appendRow(data(), "skumast", {{"sku", Value("W3")}});
        // The set flag is what makes the entry refuse item KITI, which belongs to this SKU.
        appendRow(data(), "skumast", {{"sku", Value("KIT")}, {"setsku", Value(true)}});
        addItem("AB123", "W", "WIDGET", true);
        addItem("ABC", "W2", "WIDGET TWO", true);
        addItem("XAB", "W3", "WIDGET X", true);
        addItem("KITI", "KIT", "A SET", true);
        // Shares SKU W with AB123 but is inactive, so it can be looked up and still not be taken.
        addItem("OLD", "W", "OLD WIDGET", false);
    }

    platform::Database& data() { return *store().dataSet("maindata"); }

    void addItem(const std::string& item, const std::string& sku, const std::string& desc,
                 bool active) {
        appendRow(data(), "skus",
                  {{"item", Value(item)},
                   {"sku", Value(sku)},
                   {"descrip", Value(desc)},
                   {"desc", Value(desc)},
                   {"active", Value(active)}});
    }
    // Every row gets SKU W and type 1 whatever the item, which is why journal() later shows
    // "2|ABC|W" although ABC is an item of W2. The effective date equals the entry date, and an
    // empty datedone makes the row pending.
    void addJournalRow(int64_t number, const std::string& item, int64_t qty, Date entdate,
                       Date datedone) {
        appendRow(data(), "invadj",
                  {{"invadjnum", Value(number)},
                   {"entdate", Value(entdate)},
                   {"effectdate", Value(entdate)},
                   {"datedone", Value(datedone)},
                   {"item", Value(item)},
                   {"sku", Value("W")},
                   {"desc", Value("WIDGET")},
                   {"qty", Value(qty)},
                   {"transtype", Value(1)}});
    }

    // Prepares a session in the order the screens need it. The switches and the login row are
    // stored before the session exists; the client code goes into both the switches row and the
    // startup data before selectClientSwitches() picks a row. The tables stay open in the session
    // for the screens to use.
    core::Session& openSession(bool right, int clientCode = 0) {
        setInstallationRow("switches", {{"clinum", Value(clientCode)}});
        appendRow(store().installation(), "logins",
                  {{"sales_id", Value("JOE")}, {"invadj_ok", Value(right)}});
        SessionRig& rig = newDataSetSession();
        m_rig = &rig;
        core::Session& s = *rig.session;
        s.login.lastid = "JOE";
        // Opened in sales_id order because the seek below depends on it. The seek leaves the table
        // on JOE's row, where his adjustment right is stored.
        core::OPENTABLE(s, "logins", s.dataSet.originaldir, {}, "sales_id");
        (void)s.area("logins")->seek(Value("JOE"), platform::SeekMode::Exact);
        core::OPENTABLE(s, "switches", s.dataSet.originaldir);
        s.startup.versioncode = clientCode;
        (void)config::selectClientSwitches(s);
        core::OPENTABLE(s, "skus", s.dataSet.datadir);
        core::OPENTABLE(s, "skumast", s.dataSet.datadir);
        core::OPENTABLE(s, "invadj", s.dataSet.datadir);
        inventory::registerInventoryModules(s.modules);
        return s;
    }

    // Keeps the order of the lines on screen, so comparisons check the sort too.
    std::vector<std::string> items(const InvAdjList& list) {
        std::vector<std::string> out;
        for (const inventory::AdjustmentLine& line : list.lines()) {
            out.push_back(line.item);
        }
        return out;
    }
    /// invadjnum|item|sku|qty|transtype|datedone of the journal's undeleted rows.
    std::vector<std::string> journal() {
        std::vector<std::string> rows;
        // Opens the journal afresh, so the result is what is stored and not what a screen still
        // holds in memory.
        auto table = data().open(*m_registry.find("invadj"), "invadj");
        for (table->goTop(); !table->eof(); table->skip()) {
            rows.push_back(std::to_string(table->get("invadjnum").integer()) + "|" +
                           platform::rtrim(table->get("item").text()) + "|" +
                           platform::rtrim(table->get("sku").text()) + "|" +
                           std::to_string(table->get("qty").integer()) + "|" +
                           std::to_string(table->get("transtype").integer()) + "|" +
                           (table->get("datedone").date().isEmpty() ? "pending" : "applied"));
        }
        return rows;
    }
    // Reads the stored settings row directly, which shows whether a setting was saved while the
    // list is still open or after it has closed.
    platform::Value setting(const std::string& field) {
        return firstRowValue(store().workstation(), "invadj_settings", field);
    }

    // Set by openSession(); null before that.
    SessionRig* m_rig = nullptr;
};

TEST(AdjustmentLines, TheListLineLaysOutItsFields) {
    // The number takes 6 places, the item is cut to 10 characters, the description to 12, and the
    // quantity is right-aligned in 7. An empty date keeps its slashes, so the columns stay
    // aligned.
    EXPECT_EQ(
        inventory::adjustmentDescLine(42, Date(2024, 3, 1), Date(), "ABCDEFGHIJKLM",
                                      "A LONG DESCRIPTION", 12, 7),
        "    42 03/01/2024    /  /      ABCDEFGHIJ  A LONG DESCR     12  Physical Inventory  ");
    // A number of seven digits does not fit its 6 places and becomes asterisks. Type 9 has no name
    // and leaves the 20 places of the type column blank.
    EXPECT_EQ(
        inventory::adjustmentDescLine(1234567, Date(2024, 3, 1), Date(2024, 3, 2), "A", "B", -5, 9),
        "****** 03/01/2024  03/02/2024  A           B                -5  " + std::string(20, ' '));
}

/// One filter case: the filter settings and the items the list shows.
struct FilterCase {
    std::string name;
    std::string itemFilter;
    bool unprocessedOnly = false;
    bool dateRange = false;
    // 1 puts the newest entry first, 2 sorts by item.
    int sortBy = 1;
    std::vector<std::string> shown;
};

// Adds nothing to the fixture; it gives the table of cases a suite name of its own, which is
// instantiated separately below.
class AdjustmentFilterCases : public AdjustmentScreensTest {};

TEST_P(AdjustmentFilterCases, TheFiltersShowTheLinesTheyShould) {
    // Entered on different days; 2 and 4 applied long ago, 3 applied last week.
    addJournalRow(1, "AB123", 1, Date(2024, 3, 1), Date());
    addJournalRow(2, "ABC", 1, Date(2024, 1, 2), Date(2024, 1, 3));
    addJournalRow(3, "XAB", 1, Date(2024, 2, 28), Date(2024, 2, 28));
    addJournalRow(4, "ab9", 1, Date(2023, 12, 1), Date(2023, 12, 2));
    // The item sort compares character codes, so "ab9" comes after "XAB", as small letters follow
    // capitals. The item filter ignores case instead: " ab " is trimmed and finds "ab9" as well as
    // AB123 and ABC, while XAB, which has AB further in, is left out.
    const std::vector<FilterCase> cases = {
        {.name = "no filter, newest entry first", .shown = {"AB123", "XAB", "ABC", "ab9"}},
        {.name = "by item", .sortBy = 2, .shown = {"AB123", "ABC", "XAB", "ab9"}},
        {.name = "the item filter ab matches from the start, in capitals",
         .itemFilter = " ab ",
         .shown = {"AB123", "ABC", "ab9"}},
        {.name = "unprocessed only", .unprocessedOnly = true, .shown = {"AB123"}},
        {.name = "a date range keeps pending rows and those done within it",
         .dateRange = true,
         .shown = {"AB123", "XAB"}},
    };
    core::Session& s = openSession(true);
    for (const FilterCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new list for each case. The filters are set in full below, because settings are stored
        // and could otherwise carry over from the case before.
        InvAdjList list(s);
        EXPECT_TRUE(list.setItemFilter(c.itemFilter));
        list.leaveItemFilter();
        list.setUnprocessedOnly(c.unprocessedOnly);
        list.setSortBy(c.sortBy);
        if (c.dateRange) {
            // The month back the list opens with, kept by a cancelled dialog.
            m_rig->screens.expectForm<core::DateRangeSelectionForm>(
                [](core::DateRangeForm& dialog) { dialog.cancel(); });
            list.setDateRange(true);
            EXPECT_EQ(list.rangeText(), "Month to Date: 02/05/2024 - 03/05/2024");
        }
        // With the range from February 5 to March 5, row 1 stays because it is pending and row 3
        // because it was applied on February 28. Rows 2 and 4 were applied in January and December
        // and drop out.
        EXPECT_EQ(items(list), c.shown);
        if (c.dateRange) {
            list.setDateRange(false);
        }
        // The list has not been closed yet, so these settings must be stored as soon as they
        // change.
        EXPECT_EQ(setting("sort_by"), Value(c.sortBy));
        EXPECT_EQ(setting("unprocd"), Value(c.unprocessedOnly));
    }
}

// A range chosen shows its name and its dates; Clear Filters shows " All dates ", keeps
// the box and the stored settings; Exit stores them all.
TEST_P(AdjustmentScreensTest, TheRangeTextNamesTheRangeChosen) {
    // Entered on March 1, 2024 but applied on June 1, 2023, so the ranges below can tell which of
    // the two dates the filter goes by.
    addJournalRow(1, "AB123", 1, Date(2024, 3, 1), Date(2023, 6, 1));
    core::Session& s = openSession(true);
    {
        // The inner block ends the list's life before the stored settings are read and its work
        // area is looked for.
        InvAdjList list(s);
        EXPECT_EQ(setting("sort_by"), Value(1));
        EXPECT_EQ(list.rangeText(), "Month to Date: 02/05/2024 - 03/05/2024");
        m_rig->screens.expectForm<core::DateRangeSelectionForm>(
            [](core::DateRangeForm& dialog) { dialog.choosePreset(core::DatePreset::LastMonth); });
        list.setDateRange(true);
        EXPECT_EQ(list.rangeText(), "Last Month: 02/01/2024 - 02/29/2024");
        EXPECT_EQ(items(list), std::vector<std::string>{});
        EXPECT_EQ(setting("begdate"), Value(Date(2024, 2, 1)));
        // Changes the start alone; the end stays on February 29 from the preset, and the name
        // turns to Custom. The row now shows although its entry date lies outside the range,
        // because its date done lies inside.
        m_rig->screens.expectForm<core::DateRangeSelectionForm>([](core::DateRangeForm& dialog) {
            EXPECT_TRUE(dialog.typeBegdate("05/01/2023"));
            dialog.save();
        });
        list.setDateRange(true);
        EXPECT_EQ(list.rangeText(), "Custom: 05/01/2023 - 02/29/2024");
        EXPECT_EQ(items(list), std::vector<std::string>{"AB123"});
        list.clearFilters();
        EXPECT_EQ(list.rangeText(), " All dates ");
        // The range stays switched on after clearing; it is merely open at the start. The stored
        // values below show this as an empty begin date and today as the end.
        EXPECT_TRUE(list.dateRangeOn());
        EXPECT_EQ(items(list), std::vector<std::string>{"AB123"});
        list.setSortBy(2);
        list.exit();
        EXPECT_TRUE(list.closed());
    }
    EXPECT_EQ(setting("usedates"), Value(true));
    EXPECT_EQ(setting("begdate"), Value(Date()));
    EXPECT_EQ(setting("enddate"), Value(kToday));
    EXPECT_EQ(setting("sort_by"), Value(2));
    // The settings table was opened by the list and must not stay open in the session after it.
    EXPECT_EQ(s.area("invadj_settings"), nullptr);
}

// Without the right: the list filters, Add and Delete stay off, choosing a line shows the
// four-second notice.
TEST_P(AdjustmentScreensTest, WithoutTheRightTheListIsReadOnly) {
    addJournalRow(1, "AB123", 1, kToday, Date());
    core::Session& s = openSession(false);
    InvAdjList list(s);
    EXPECT_FALSE(list.addEnabled());
    EXPECT_FALSE(list.deleteEnabled());
    // The line cannot be opened for editing: the notice appears and no entry form is shown.
    list.choose(0);
    ASSERT_EQ(m_rig->ui.shown().size(), 1u);
    EXPECT_EQ(m_rig->ui.shown()[0].text, "You do not have rights to edit inventory transactions");
    ASSERT_EQ(m_rig->ui.noticeTimes().size(), 1u);
    EXPECT_EQ(m_rig->ui.noticeTimes()[0], std::chrono::milliseconds(4000));
    // Called directly although the button is off, to show that the method itself checks the right
    // and opens nothing.
    list.add();
    EXPECT_TRUE(m_rig->screens.shown.empty());
}

// Report runs the report screen by name, and the list is read again after it.
TEST_P(AdjustmentScreensTest, ReportRunsTheReportScreenAndReadsTheListAgain) {
    addJournalRow(1, "AB123", 1, kToday, Date());
    core::Session& s = openSession(false);
    // Added after openSession() has registered the inventory modules, so this function is what
    // runs under that name. It adds a row dated tomorrow, which must come first in the
    // newest-first order if the list is read again.
    s.modules.add("iadjrpt", [&](core::Session&, const std::vector<Value>&) {
        addJournalRow(2, "ABC", 2, kToday.addDays(1), Date());
    });
    InvAdjList list(s);
    ASSERT_EQ(items(list), std::vector<std::string>{"AB123"});
    list.report();
    EXPECT_EQ(items(list), (std::vector<std::string>{"ABC", "AB123"}));
    EXPECT_EQ(m_rig->ui.shown().size(), 0u);
}

// Delete is on for a pending line only; a row applied meanwhile is refused under its lock;
// a row gone shows ERROR 721l.
TEST_P(AdjustmentScreensTest, DeleteTakesOnlyPendingRows) {
    addJournalRow(1, "AB123", 1, kToday, Date());
    addJournalRow(2, "ABC", 1, kToday.addDays(-1), kToday);
    addJournalRow(3, "XAB", 1, kToday.addDays(-2), Date());
    core::Session& s = openSession(true);
    InvAdjList list(s);
    ASSERT_EQ(items(list), (std::vector<std::string>{"AB123", "ABC", "XAB"}));
    list.select(1);
    EXPECT_FALSE(list.deleteEnabled());
    list.select(0);
    EXPECT_TRUE(list.deleteEnabled());
    m_rig->ui.expectYesNo("Delete this adjustment entry for item AB123?", true);
    list.remove();
    EXPECT_EQ(items(list), (std::vector<std::string>{"ABC", "XAB"}));

    // Another workstation applies row 3 while the list shows it pending.
    list.select(1);
    ASSERT_TRUE(list.deleteEnabled());
    {
        // A second opening of the journal under another alias changes the stored row behind the
        // list's back. The list still holds the line as pending, so Delete stays on and the
        // refusal has to come from reading the row again.
        auto other = data().open(*m_registry.find("invadj"), "other");
        for (other->goTop(); !other->eof(); other->skip()) {
            if (other->get("invadjnum").integer() == 3) {
                other->replace("datedone", Value(kToday));
            }
        }
    }
    m_rig->ui.expectYesNo("Delete this adjustment entry for item XAB?", true);
    list.remove();
    EXPECT_EQ(m_rig->ui.lastMessage(), std::string(inventory::kAdjustmentAppliedMeanwhileText));
    // The refused row is still there, now applied; row 1 is gone.
    EXPECT_EQ(journal(), (std::vector<std::string>{"2|ABC|W|1|1|applied", "3|XAB|W|1|1|applied"}));

    // A row gone from the journal cannot be opened.
    {
        auto other = data().open(*m_registry.find("invadj"), "other");
        other->goTop();
        other->deleteRecord();
    }
    list.choose(0);
    EXPECT_EQ(m_rig->ui.lastMessage(), "ERROR 721l: Unable to locate INVADJ record.");
    // The refusals must release their record locks too, or other users could not change those
    // rows.
    EXPECT_EQ(s.store().dataSet("maindata")->locks().recordLockCount(), 0);
}

// Three adjustments keyed in one visit: ascending numbers, all pending, the type, the
// effective date and the comments kept between them.
TEST_P(AdjustmentScreensTest, SeveralAdjustmentsAreKeyedInOneVisit) {
    core::Session& s = openSession(true);
    InvAdjList list(s);
    // Runs inside list.add() further down, which returns when done() has closed the entry screen.
    m_rig->screens.expectForm<InvAdjAe>([&](InvAdjAe& screen) {
        EXPECT_EQ(screen.numberText(), "NEW");
        EXPECT_EQ(screen.transtype(), 0);
        // Type 0 means none chosen, and the item and quantity stay disabled until a type is set.
        EXPECT_FALSE(screen.entryEnabled());
        screen.setType(6);
        screen.setEffectdate(kToday.addDays(2));
        screen.setComments("count");
        // The first item is typed in small letters and saved as AB123.
        for (const char* item : {"ab123", "ABC", "XAB"}) {
            EXPECT_TRUE(screen.setItem(item));
            screen.leaveItem();
            EXPECT_EQ(screen.focus(), inventory::InvAdjFocus::Quantity);
            // The lowest quantity the screen takes; the quantity cases below show -10000 refused.
            EXPECT_TRUE(screen.setQtyText("-9999"));
            // Queued before leaveQty(), which asks the question and saves on yes. It then empties
            // the item and the quantity for the next entry.
            m_rig->ui.expectYesNo("Save adjustment entry?", true);
            screen.leaveQty();
            EXPECT_EQ(screen.item(), "");
            EXPECT_EQ(screen.qty(), 0);
            EXPECT_EQ(screen.transtype(), 6);
            EXPECT_EQ(screen.comments(), "count");
            EXPECT_EQ(screen.effectdate(), kToday.addDays(2));
        }
        m_rig->ui.expectYesNo("Exit Adjustments?", true);
        screen.done();
    });
    list.add();
    // The SKUs were not typed; they come from the items.
    EXPECT_EQ(journal(),
              (std::vector<std::string>{"1|AB123|W|-9999|6|pending", "2|ABC|W2|-9999|6|pending",
                                        "3|XAB|W3|-9999|6|pending"}));
    EXPECT_EQ(list.lines().size(), 3u);
    // An answer left in the queue would mean that a question was not asked.
    EXPECT_EQ(m_rig->ui.remainingExpectations(), std::vector<std::string>{});
}

/// One case of leaving the quantity: the type, the quantity typed, whether the question is
/// asked, and what the journal holds afterwards.
struct QuantityCase {
    std::string name;
    int64_t type;
    std::string qty;
    // Whether the save question is expected; a refused quantity is refused after a yes to it.
    bool asked;
    std::vector<std::string> journal;
    // Empty when no message is expected.
    std::string message;
};

// A separate suite for the quantity table, on the same fixture.
class AdjustmentQuantityCases : public AdjustmentScreensTest {};

TEST_P(AdjustmentQuantityCases, LeavingTheQuantityAsksAndChecksAsItShould) {
    // Together the cases mark the limits: -9999 is taken and -10000 is not, and 100000 is too
    // large. Zero depends on the type, as it means nothing for a return but is a valid result of a
    // count.
    const std::vector<QuantityCase> cases = {
        {"a return of 0 asks nothing", 2, "0", false, {}, ""},
        {"a count of zero asks to save", 7, "0", true, {"1|AB123|W|0|7|pending"}, ""},
        {"100000 is refused",
         6,
         "100000",
         true,
         {},
         "Invalid quantity. Adjustement was not saved."},
        {"-10000 is refused for a count",
         7,
         "-10000",
         true,
         {},
         "Invalid quantity. Adjustement was not saved."},
        {"-9999 is taken for a count", 7, "-9999", true, {"1|AB123|W|-9999|7|pending"}, ""},
        {"a transfer out of 3 is taken", 4, "3", true, {"1|AB123|W|3|4|pending"}, ""},
    };
    core::Session& s = openSession(true);
    for (const QuantityCase& c : cases) {
        SCOPED_TRACE(c.name);
        {
            // The cases share one data set, so the rows saved by the case before are removed;
            // otherwise journal() would show them too.
            auto table = data().open(*m_registry.find("invadj"), "invadj");
            for (table->goTop(); !table->eof(); table->skip()) {
                table->deleteRecord();
            }
            // The stored last numbers go as well, so that a saved row gets number 1 again and the
            // expected rows need not count up through the table.
            auto recnos = store().recnos("maindata").open(*m_registry.find("recnos"), "recnos");
            for (recnos->goTop(); !recnos->eof(); recnos->skip()) {
                recnos->deleteRecord();
            }
        }
        InvAdjAe screen(s, inventory::InvAdjMode::Add);
        // The type has to come before the item, because setItem() is refused while no type is
        // chosen.
        screen.setType(c.type);
        ASSERT_TRUE(screen.setItem("AB123"));
        screen.leaveItem();
        // Cost and stock on hand come from stock record W, which leaveItem() finds through the
        // item.
        EXPECT_EQ(screen.costText(), "$   12.50");
        EXPECT_EQ(screen.onhand(), 7);
        ASSERT_TRUE(screen.setQtyText(c.qty));
        if (c.asked) {
            m_rig->ui.expectYesNo("Save adjustment entry?", true);
        }
        // Removes messages left by earlier cases, so lastMessage() below belongs to this one.
        m_rig->ui.clear();
        screen.leaveQty();
        EXPECT_EQ(journal(), c.journal);
        EXPECT_EQ(m_rig->ui.lastMessage(), c.message);
        EXPECT_EQ(m_rig->ui.remainingExpectations(), std::vector<std::string>{});
    }
}

// Kits are refused, an unknown item runs the look-up, an inactive choice empties the
// entry; client 42 starts on a receipt and the receipt question leads to the purchase
// orders, leaving no type.
TEST_P(AdjustmentScreensTest, TheEntryRefusesKitsAndSendsReceiptsToThePurchaseOrders) {
    // Client code 42 is what makes the new entry start on type 1 instead of none.
    core::Session& s = openSession(true, 42);
    int purchaseOrders = 0;
    s.modules.add("select_purchase_order",
                  [&](core::Session&, const std::vector<Value>&) { ++purchaseOrders; });
    std::string lookedUp;
    // Returns whatever lookedUp holds at the time of the call, so the test sets it before each
    // unknown item.
    s.modules.add("skulkup", [&](core::Session& session, const std::vector<Value>&) {
        session.setMemvar("itemvalue", Value(lookedUp));
    });
    InvAdjAe screen(s, inventory::InvAdjMode::Add);
    EXPECT_EQ(screen.transtype(), 1);
    // A yes sends the user to the purchase orders: the module runs once, the type falls back to 0,
    // and with that the entry is disabled and setItem() returns false.
    m_rig->ui.expectYesNo("Is this a receipt for an open purchase order?", true);
    screen.activate();
    EXPECT_EQ(purchaseOrders, 1);
    EXPECT_EQ(screen.transtype(), 0);
    EXPECT_FALSE(screen.entryEnabled());
    EXPECT_FALSE(screen.setItem("AB123"));

    // A no this time, so type 3 stands and the item can be entered.
    m_rig->ui.expectYesNo("Is this a receipt for an open purchase order?", false);
    screen.setType(3);
    // Found in spite of the small letters; it is the set flag of its SKU, not the item, that gets
    // it refused.
    ASSERT_TRUE(screen.setItem("kiti"));
    screen.leaveItem();
    EXPECT_EQ(m_rig->ui.lastMessage(), std::string(inventory::kInvAdjSetSkuText));
    EXPECT_EQ(screen.item(), "");
    EXPECT_EQ(screen.focus(), inventory::InvAdjFocus::Item);

    lookedUp = "OLD";  // inactive
    ASSERT_TRUE(screen.setItem("NOSUCH"));
    // Ticked beforehand to show that emptying the entry resets this box along with the item.
    screen.setReleaseBo(true);
    screen.leaveItem();
    EXPECT_EQ(screen.item(), "");
    EXPECT_FALSE(screen.releaseBo());

    // An active item from the look-up replaces the unknown one and fills in the SKU and
    // description, and the focus moves on to the quantity.
    lookedUp = "ABC";
    ASSERT_TRUE(screen.setItem("NOSUCH"));
    screen.leaveItem();
    EXPECT_EQ(screen.item(), "ABC");
    EXPECT_EQ(screen.sku(), "W2");
    EXPECT_EQ(screen.desc(), "WIDGET TWO");
    EXPECT_EQ(screen.focus(), inventory::InvAdjFocus::Quantity);

    // A text of 19 characters is refused when it is typed, before leaveSku() would look for it.
    EXPECT_FALSE(screen.setSku(std::string(19, 'S')));
    // Entry by SKU works the other way round: leaving the field finds XAB, the item of W3, and
    // puts it in place of ABC.
    ASSERT_TRUE(screen.setSku("w3"));
    screen.leaveSku();
    EXPECT_EQ(screen.item(), "XAB");
    EXPECT_EQ(m_rig->ui.remainingExpectations(), std::vector<std::string>{});
}

// An applied row opens read-only; an edit of a row applied meanwhile is refused; a
// pending row's change is saved on Done.
TEST_P(AdjustmentScreensTest, EditingKeepsAppliedRowsAsTheyAre) {
    addJournalRow(1, "AB123", 4, kToday, kToday);
    addJournalRow(2, "ABC", 5, kToday.addDays(-1), Date());
    core::Session& s = openSession(true);
    InvAdjList list(s);
    m_rig->screens.expectForm<InvAdjAe>([&](InvAdjAe& screen) {
        EXPECT_EQ(screen.numberText(), "     1");
        EXPECT_TRUE(screen.applied());
        EXPECT_FALSE(screen.rowEditable());
        EXPECT_FALSE(screen.entryEnabled());
        EXPECT_EQ(screen.qty(), 4);
        // The exit question comes even though nothing could be changed.
        m_rig->ui.expectYesNo("Exit Adjustments?", true);
        screen.done();
    });
    list.choose(0);

    m_rig->screens.expectForm<InvAdjAe>([&](InvAdjAe& screen) {
        EXPECT_FALSE(screen.applied());
        screen.setQty(8);
        // Done asks twice, first about the changed quantity and then about leaving, so the answers
        // are queued in that order.
        m_rig->ui.expectYesNo("Save changes to adjustment entry?", true);
        m_rig->ui.expectYesNo("Exit Adjustments?", true);
        screen.done();
    });
    list.choose(1);
    EXPECT_EQ(journal(),
              (std::vector<std::string>{"1|AB123|W|4|1|applied", "2|ABC|W|8|1|pending"}));
    // The list was read again after the edit: the line shows 8, right-aligned in 7 places.
    EXPECT_NE(list.lines()[1].descline.find("      8  Receipts"), std::string::npos);

    // The row is applied through a second opening while the entry screen is up, so the screen
    // still takes it for pending. goBottom() reaches number 2, the last row.
    m_rig->screens.expectForm<InvAdjAe>([&](InvAdjAe& screen) {
        Value applied(kToday);
        {
            auto other = data().open(*m_registry.find("invadj"), "other");
            other->goBottom();
            other->replace("datedone", applied);
        }
        screen.setQty(9);
        m_rig->ui.expectYesNo("Save changes to adjustment entry?", true);
        m_rig->ui.expectYesNo("Exit Adjustments?", true);
        screen.done();
        EXPECT_EQ(m_rig->ui.lastMessage(), std::string(inventory::kAdjustmentAppliedMeanwhileText));
    });
    list.choose(1);
    // The new quantity 9 was not written; row 2 keeps the 8 from the earlier edit together with
    // the date done set by the other opening.
    EXPECT_EQ(journal(),
              (std::vector<std::string>{"1|AB123|W|4|1|applied", "2|ABC|W|8|1|applied"}));
    EXPECT_EQ(m_rig->ui.remainingExpectations(), std::vector<std::string>{});
}

// No adjustment number: nothing is saved.
TEST_P(AdjustmentScreensTest, NoAdjustmentNumberSavesNothing) {
    core::Session& s = openSession(true);
    // Takes number 1 so that the row for this counter exists; the UPDATE below could not hold a
    // row that is not there.
    ASSERT_EQ(core::GetRecNo(s, "invadj", "invadjnum"), 1);
    InvAdjAe screen(s, inventory::InvAdjMode::Add);
    screen.setType(6);
    ASSERT_TRUE(screen.setItem("AB123"));
    screen.leaveItem();
    screen.setQty(2);
    // Another workstation holds the number row in a write of its own.
    platform::Database& theirs = store().recnos("maindata");
    {
        platform::Transaction tx(theirs.connection());
        // Sets the value to itself, so no number changes, but the row stays write-locked until the
        // transaction ends. leaveQty() therefore has to run inside this block.
        theirs.connection().exec("UPDATE " + theirs.qualified("recnos__all") +
                                 " SET lastnum = lastnum");
        m_rig->ui.expectYesNo("Save adjustment entry?", true);
        screen.leaveQty();
    }
    EXPECT_EQ(m_rig->ui.lastMessage(), std::string(inventory::kNoAdjustmentNumberText));
    EXPECT_EQ(journal(), std::vector<std::string>{});
    // The entry is kept as typed, so the user can try to save it again.
    EXPECT_EQ(screen.item(), "AB123");
}

QUORVANE_INSTANTIATE_ENGINES(AdjustmentScreensTest);
QUORVANE_INSTANTIATE_ENGINES(AdjustmentFilterCases);
QUORVANE_INSTANTIATE_ENGINES(AdjustmentQuantityCases);

}  // namespace
}  // namespace quorvane::testing
