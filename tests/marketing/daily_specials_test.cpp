/*
 * Checks the daily specials at two levels: first the offer rule, the discount arithmetic and the
 * list line as plain functions, then the DailySpecials screen working on stored tables. The screen
 * tests seed skus, skumast, dailyspc and cfg, open a session with begin(), queue the lookup
 * answers and yes/no replies the screen will ask for, and act on the screen as a user would. They
 * then read the tables back through separate opens, so they compare what was really stored with
 * what the screen holds. finish() closes each round by checking that the scripted replies were
 * used up, and it has to run before the next begin() replaces the session.
 */
#include "marketing/daily_specials.h"

#include <deque>
#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "core/session.h"
#include "core/table_open.h"
#include "marketing/marketing_modules.h"
#include "platform/store/database.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "platform/store/transaction.h"
#include "platform/ui/scripted_ui.h"
#include "support/installation_fixture.h"

namespace quorvane::marketing {
namespace {

using platform::Date;
using platform::Decimal;
using platform::MessageKind;
using platform::Value;

// Throws on text that is not a number, so a mistyped figure in a case table stops the test instead
// of comparing as some other value.
Decimal dec(const char* text) {
    return Decimal::parseOrThrow(text);
}

// --- the rule order entry applies, and the list line -------------------------------------------

TEST(DailySpecialsRules, TheSpecialsAreOfferedWithAMessageOrItemsUntilTheEndDate) {
    // A fixed day, so the end dates below fall one day before it, on it and one day after it
    // whenever the test runs.
    const Date today(2024, 3, 5);
    struct Case {
        const char* name;
        std::string message;
        bool items;
        Date end;
        bool offered;
    };
    // Date() stands for no end date. The blank message is given an end date still to come, so only
    // the blanks can make it false. "Ended yesterday" has both a message and items, which shows
    // that a past date outweighs either of them.
    const std::vector<Case> cases = {
        {"nothing to offer", "", false, Date(), false},
        {"blanks and line ends are no message", " \r\n\t ", false, Date(2024, 3, 9), false},
        {"a message with no end date", "Half price", false, Date(), true},
        {"items with no end date", "", true, Date(), true},
        {"ended yesterday", "Half price", true, Date(2024, 3, 4), false},
        {"ends today", "Half price", false, Date(2024, 3, 5), true},
        {"ends tomorrow", "", true, Date(2024, 3, 6), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(dailySpecialsOffered(c.message, c.items, c.end, today), c.offered);
    }
}

TEST(DailySpecialsRules, TheItemTotalIsThePriceLessTheDiscountAtCents) {
    struct Case {
        const char* price;
        const char* discount;
        const char* total;
    };
    // The total is rounded to cents with the half cent going up: 0.05 at 50 leaves 0.025, which
    // becomes 0.03, and 19.99 at 33.3 leaves 13.33333, which becomes 13.33. A discount above 100
    // is not cut off: 10.00 at 999.9 takes away 99.99 and gives -89.99.
    const std::vector<Case> cases = {
        {"20.00", "12.5", "17.50"}, {"20.00", "0", "20.00"},     {"0.05", "50", "0.03"},
        {"19.99", "33.3", "13.33"}, {"99999.99", "100", "0.00"}, {"10.00", "999.9", "-89.99"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.price) + " at " + c.discount);
        EXPECT_EQ(specialPrice(dec(c.price), dec(c.discount)), dec(c.total));
    }
}

TEST(DailySpecialsRules, TheListLineLaysOutTheFiveColumns) {
    DailySpecial special;
    special.dsitem = "ABCDEFGHIJKLMN";
    special.dsdesc = "A very long description that goes past thirty-two";
    special.dsunlist = dec("20.00");
    special.dsdisc = dec("12.5");
    special.itemtotal = dec("17.50");
    // The item is cut to 11 characters and the description to 32, so long values cannot push the
    // figures out of their columns.
    EXPECT_EQ(descline(special),
              "ABCDEFGHIJK  A very long description that goe     20.00   12.5    17.50");
    special.dsitem = "T1";
    special.dsdesc = "Tee";
    // Nine characters with its decimals, one more than the price column holds. The column then
    // fills with asterisks rather than showing a shortened, wrong price.
    special.dsunlist = dec("123456.00");
    special.dsdisc = dec("0");
    special.itemtotal = dec("0");
    EXPECT_EQ(descline(special),
              "T1           Tee                               ********    0.0     0.00");
}

// --- the screen on both engines -----------------------------------------------------------------

/// A stored special: item, description, price, discount, total.
struct Stored {
    // Figures are kept as text in the form stored() produces: two decimals for price and total,
    // one for the discount. An expected row must be written the same way, so "10.0" matches and
    // "10" does not.
    std::string item;
    std::string desc;
    std::string price;
    std::string discount;
    std::string total;
    friend bool operator==(const Stored&, const Stored&) = default;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Stored. Without it a failed comparison would print raw bytes instead of the row.
void PrintTo(const Stored& s, std::ostream* os) {
    *os << s.item << "|" << s.desc << "|" << s.price << "|" << s.discount << "|" << s.total;
}

// Gives each test a new installation with a small stock list, and holds the session and lookup
// answers of the round in progress. A test seeds its rows first, then calls begin(), and builds
// the screen on the session it gets back.
class DailySpecialsTest : public testing::InstallationTest {
protected:
    void SetUp() override {
        InstallationTest::SetUp();
        createInstallation({"maindata"});
        // Each item stands for one outcome of a selection: TEE and CAP are active in both tables,
        // OLDTEE is inactive in skus, and MUG is active in skus but inactive in skumast.
        addItem("TEE", "TEE-SKU", "Cotton tee", true, true, "20.00");
        addItem("OLDTEE", "OLD-SKU", "Old tee", false, true, "9.00");
        addItem("MUG", "MUG-SKU", "Mug", true, false, "7.00");
        addItem("CAP", "CAP-SKU", "Cap", true, true, "12.00");
        // Added directly because addItem() would also write a skumast row, and LOST must point to
        // a SKU that has none.
        appendRow(data(), "skus",
                  {{"item", Value("LOST")},
                   {"sku", Value("NO-SKU")},
                   {"desc", Value("Lost")},
                   {"active", Value(true)}});
    }

    platform::Database& data() { return *store().dataSet("maindata"); }

    // Writes the item and its stock record, joined by the SKU. The two active flags are separate
    // so that a test can switch off either side alone.
    void addItem(const std::string& item, const std::string& sku, const std::string& desc,
                 bool itemActive, bool skuActive, const char* price) {
        appendRow(data(), "skus",
                  {{"item", Value(item)},
                   {"sku", Value(sku)},
                   {"desc", Value(desc)},
                   {"active", Value(itemActive)}});
        appendRow(
            data(), "skumast",
            {{"sku", Value(sku)}, {"unlist", Value(dec(price))}, {"active", Value(skuActive)}});
    }

    // The total is stored as given, not worked out from price and discount, so a row can hold a
    // total that does not match them. quanto is set to 1, the value stored() expects to read back.
    void storeSpecials(const std::vector<Stored>& rows) {
        for (const Stored& r : rows) {
            appendRow(data(), "dailyspc",
                      {{"dsitem", Value(r.item)},
                       {"dsdesc", Value(r.desc)},
                       {"quanto", Value(1)},
                       {"dsunlist", Value(dec(r.price.c_str()))},
                       {"dsdisc", Value(dec(r.discount.c_str()))},
                       {"itemtotal", Value(dec(r.total.c_str()))}});
        }
    }

    // Opens the table anew under its own alias, so the result does not depend on a screen's
    // buffers. Rows come back in table order, and the comparisons in the tests rely on that order.
    std::vector<Stored> stored() {
        auto table = data().open(*m_registry.find("dailyspc"), "dailyspc_read");
        std::vector<Stored> out;
        for (table->goTop(); !table->eof(); table->skip()) {
            EXPECT_EQ(platform::integerOf(table->get("quanto")), 1);
            out.push_back({platform::textOf(table->get("dsitem")),
                           platform::textOf(table->get("dsdesc")),
                           platform::decimalOf(table->get("dsunlist")).toString(2),
                           platform::decimalOf(table->get("dsdisc")).toString(1),
                           platform::decimalOf(table->get("itemtotal")).toString(2)});
        }
        return out;
    }

    std::string storedMessage() {
        return platform::textOf(firstRowValue(store().installation(), "cfg", "dsnotes"));
    }
    Date storedEndDate() {
        // A value that is not a date, such as a null, becomes the empty Date, so callers need to
        // test only isEmpty().
        const Value value = firstRowValue(store().installation(), "cfg", "dsenddate");
        return value.isDate() ? value.date() : Date();
    }

    /// A session on maindata whose SKU lookup answers with the items queued in `lookups`
    /// ("" for Cancel).
    core::Session& begin() {
        // Points messages() and finish() at the newest session; what an earlier one recorded can
        // no longer be reached through them.
        m_rig = &newDataSetSession();
        core::Session& s = *m_rig->session;
        registerMarketingModules(s.modules);
        // Replies through the memvar itemvalue and uses up one queued answer per call. The
        // assertion returns from the lambda when the queue is empty, which keeps front() and
        // pop_front() off an empty deque.
        s.modules.add("skulkup", [this](core::Session& session, const std::vector<Value>&) {
            ASSERT_FALSE(m_lookups.empty()) << "an unexpected SKU lookup";
            session.setMemvar("itemvalue", Value(m_lookups.front()));
            m_lookups.pop_front();
        });
        return s;
    }

    std::vector<std::string> messages() const { return m_rig->ui.messages(MessageKind::Message); }

    // Catches what did not happen as well as what went wrong: a reply still expected means the
    // question was never asked, and a lookup left in the queue means selectItem() ran fewer times
    // than planned.
    void finish() {
        EXPECT_EQ(m_rig->ui.failures(), std::vector<std::string>{});
        EXPECT_EQ(m_rig->ui.remainingExpectations(), std::vector<std::string>{});
        EXPECT_TRUE(m_lookups.empty());
    }

    // Borrowed, not owned, and null until begin() has run, so messages() and finish() must not be
    // called before it.
    testing::SessionRig* m_rig = nullptr;
    std::deque<std::string> m_lookups;
};

TEST_P(DailySpecialsTest, SelectItemTakesOnlyAnActiveItemOfAnActiveSku) {
    struct Case {
        const char* name;
        std::string lookup;
        std::vector<std::string> messages;
        std::vector<std::string> lines;
        DailySpecials::Focus focus;
    };
    // The message tells which table refused the item. Focus returns to the select button after a
    // refusal so the user can try again, while a cancelled lookup goes to the list without a
    // message.
    const std::vector<Case> cases = {
        {"an active item",
         "TEE",
         {},
         {"TEE          Cotton tee                           20.00    0.0     0.00"},
         DailySpecials::Focus::List},
        {"the lookup cancelled", "", {}, {}, DailySpecials::Focus::List},
        {"an inactive item row",
         "OLDTEE",
         {std::string(kDsItemNotInSkusText)},
         {},
         DailySpecials::Focus::SelectItem},
        {"no item row",
         "NOSUCH",
         {std::string(kDsItemNotInSkusText)},
         {},
         DailySpecials::Focus::SelectItem},
        {"an inactive stock record",
         "MUG",
         {std::string(kDsSkuNotInSkumastText)},
         {},
         DailySpecials::Focus::SelectItem},
        {"no stock record",
         "LOST",
         {std::string(kDsSkuNotInSkumastText)},
         {},
         DailySpecials::Focus::SelectItem},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new session for each case, so messages from one case cannot show up in the next.
        core::Session& s = begin();
        DailySpecials screen(s);
        ASSERT_TRUE(screen.open());
        m_lookups = {c.lookup};
        screen.selectItem();
        EXPECT_EQ(messages(), c.messages);
        EXPECT_EQ(screen.lines(), c.lines);
        EXPECT_EQ(screen.focus(), c.focus);
        // No special is stored beforehand, so the count of added items equals the number of lines:
        // 1 for TEE, 0 for the others.
        EXPECT_EQ(screen.added(), static_cast<int>(c.lines.size()));
        finish();
    }
}

TEST_P(DailySpecialsTest, TheDiscountTakesTheMaskAndSetsTheTotalOnLeaving) {
    core::Session& s = begin();
    DailySpecials screen(s);
    ASSERT_TRUE(screen.open());
    m_lookups = {"TEE"};
    screen.selectItem();
    // The new item becomes the current row, which is the row the discount calls below act on.
    ASSERT_EQ(screen.current(), 0);
    // One text for each way to break the mask: four digits before the point, a sign, a second
    // decimal, and a letter.
    for (const char* refused : {"1000", "-1", "12.55", "1x"}) {
        SCOPED_TRACE(refused);
        EXPECT_FALSE(screen.setDiscount(refused));
    }
    EXPECT_TRUE(screen.setDiscount("12.5"));
    // The total stays 0 until the box is left.
    EXPECT_EQ(screen.specials()[0].itemtotal, Decimal());
    // 12.5 percent of 20.00 is 2.50, so leaving the box turns the total into 17.50.
    screen.leaveDiscount();
    EXPECT_EQ(screen.specials()[0].itemtotal, dec("17.50"));
    EXPECT_EQ(screen.lines()[0],
              "TEE          Cotton tee                           20.00   12.5    17.50");
    finish();
}

TEST_P(DailySpecialsTest, CancelAsksOnlyAfterAMessageDateOrListChange) {
    storeSpecials({{"CAP", "Cap", "12.00", "10.0", "10.80"}});
    setInstallationRow("cfg", {{"dsnotes", Value("Caps today")}});
    struct Case {
        const char* name;
        std::function<void(DailySpecials&)> change;
        std::vector<std::string> lookups;
        bool asks;
    };
    // A discount alone does not count as a change, so cancel drops it without asking. The case
    // with a cancelled second lookup makes sure that the cancel does not wipe out the change made
    // by adding TEE.
    const std::vector<Case> cases = {
        {"nothing changed", [](DailySpecials&) {}, {}, false},
        {"only a discount",
         [](DailySpecials& d) {
             EXPECT_TRUE(d.setDiscount("50"));
             d.leaveDiscount();
         },
         {},
         false},
        {"the message", [](DailySpecials& d) { d.setMessage("Mugs today"); }, {}, true},
        {"the end date", [](DailySpecials& d) { d.setUseEndDate(true); }, {}, true},
        {"an item added, then a lookup cancelled",
         [](DailySpecials& d) {
             d.selectItem();
             d.selectItem();
         },
         {"TEE", ""},
         true},
        {"an item deleted",
         [this](DailySpecials& d) {
             // Reads m_rig when the case runs, not when the table is built, so the reply goes to
             // the session of that round. It must be queued before deleteItem(), which asks
             // straight away.
             m_rig->ui.expectYesNo(std::string(kDsDeleteQuestion), true);
             d.deleteItem();
         },
         {},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        core::Session& s = begin();
        DailySpecials screen(s);
        ASSERT_TRUE(screen.open());
        m_lookups.assign(c.lookups.begin(), c.lookups.end());
        c.change(screen);
        // Answering No must leave the screen open and Yes must close it, so the cases that ask go
        // through cancel() twice.
        if (c.asks) {
            m_rig->ui.expectYesNo(std::string(kDsCancelQuestion), false);
            screen.cancel();
            EXPECT_FALSE(screen.closed());
            m_rig->ui.expectYesNo(std::string(kDsCancelQuestion), true);
        }
        screen.cancel();
        EXPECT_TRUE(screen.closed());
        // Nothing is written.
        EXPECT_EQ(stored(), (std::vector<Stored>{{"CAP", "Cap", "12.00", "10.0", "10.80"}}));
        EXPECT_EQ(storedMessage(), "Caps today");
        finish();
    }
}

TEST_P(DailySpecialsTest, SaveReplacesTheListAndWritesTheTwoSettings) {
    storeSpecials(
        {{"CAP", "Cap", "12.00", "10.0", "10.80"}, {"OLD", "Gone", "1.00", "0.0", "1.00"}});
    setInstallationRow("cfg",
                       {{"dsnotes", Value("Caps today")}, {"dsenddate", Value(Date(2024, 3, 1))}});
    core::Session& s = begin();
    DailySpecials screen(s);
    ASSERT_TRUE(screen.open());
    EXPECT_TRUE(screen.useEndDate());
    EXPECT_EQ(screen.endDate(), Date(2024, 3, 1));
    EXPECT_EQ(screen.message(), "Caps today");
    ASSERT_EQ(screen.specials().size(), 2u);
    // Rows count from zero, so this is OLD. CAP stays as it was and TEE is added after it, which
    // gives the order expected in the table after the save.
    screen.select(1);
    m_rig->ui.expectYesNo(std::string(kDsDeleteQuestion), true);
    screen.deleteItem();
    m_lookups = {"TEE"};
    screen.selectItem();
    EXPECT_TRUE(screen.setDiscount("12.5"));
    screen.leaveDiscount();
    screen.setMessage("Tees and caps");
    screen.setUseEndDate(false);
    EXPECT_TRUE(screen.save());
    EXPECT_TRUE(screen.closed());
    EXPECT_EQ(stored(), (std::vector<Stored>{{"CAP", "Cap", "12.00", "10.0", "10.80"},
                                             {"TEE", "Cotton tee", "20.00", "12.5", "17.50"}}));
    EXPECT_EQ(storedMessage(), "Tees and caps");
    // No end date: the specials are offered every day from now on.
    EXPECT_TRUE(storedEndDate().isEmpty());
    // This overload takes the message, end date and rows from storage, so a day years later shows
    // that the old end date of 1 March no longer applies.
    EXPECT_TRUE(dailySpecialsOffered(s, Date(2030, 1, 1)));
    finish();

    // Clearing everything stores nothing to offer.
    core::Session& again = begin();
    DailySpecials cleared(again);
    ASSERT_TRUE(cleared.open());
    m_rig->ui.expectYesNo(std::string(kDsClearQuestion), true);
    cleared.clearText();
    EXPECT_TRUE(cleared.save());
    EXPECT_EQ(stored(), std::vector<Stored>{});
    EXPECT_EQ(storedMessage(), "");
    EXPECT_FALSE(dailySpecialsOffered(again, Date(2024, 3, 5)));
    finish();
}

TEST_P(DailySpecialsTest, TheStoredRuleReadsTheSettingsAndTheRowsAsTheyAreNow) {
    core::Session& s = begin();
    // cfg is opened before any of the changes below, so each answer has to come from a fresh read
    // and not from values loaded at the open.
    core::OPENTABLE(s, "cfg", s.dataSet.originaldir, core::ModeClause::SHARED);
    const Date today(2024, 3, 5);
    EXPECT_FALSE(dailySpecialsOffered(s, today));
    // Another workstation saves a message that ends tomorrow.
    setInstallationRow("cfg", {{"dsnotes", Value("Mugs")}, {"dsenddate", Value(Date(2024, 3, 6))}});
    EXPECT_TRUE(dailySpecialsOffered(s, today));
    EXPECT_FALSE(dailySpecialsOffered(s, Date(2024, 3, 7)));
    setInstallationRow("cfg", {{"dsnotes", Value("")}, {"dsenddate", Value(Date())}});
    EXPECT_FALSE(dailySpecialsOffered(s, today));
    // With the message empty, a single row is enough for an offer, even one whose total is 0.00.
    storeSpecials({{"CAP", "Cap", "12.00", "0.0", "0.00"}});
    EXPECT_TRUE(dailySpecialsOffered(s, today));
    finish();
}

TEST_P(DailySpecialsTest, ASaveWritesOnlyTheSettingsItChanged) {
    setInstallationRow("cfg", {{"dsnotes", Value("Caps")}, {"dsenddate", Value(Date(2024, 3, 9))}});
    core::Session& s = begin();
    DailySpecials screen(s);
    ASSERT_TRUE(screen.open());
    // The installation settings screen changes the end date meanwhile.
    setInstallationRow("cfg", {{"dsenddate", Value(Date(2024, 4, 1))}});
    // The screen still holds 9 March from when it opened. Writing both settings back would
    // overwrite the 1 April stored meanwhile, so only the message may be written.
    screen.setMessage("Mugs");
    EXPECT_TRUE(screen.save());
    EXPECT_EQ(storedMessage(), "Mugs");
    EXPECT_EQ(storedEndDate(), Date(2024, 4, 1));
    finish();
}

TEST_P(DailySpecialsTest, ASaveWhoseWriteFailsHalfWayLeavesTheTablesAsTheyWere) {
    const std::vector<Stored> before = {{"CAP", "Cap", "12.00", "10.0", "10.80"},
                                        {"OLD", "Gone", "1.00", "0.0", "1.00"}};
    storeSpecials(before);
    setInstallationRow("cfg", {{"dsnotes", Value("Caps")}, {"dsenddate", Value(Date(2024, 3, 9))}});
    // The second row of the new list cannot be stored.
    platform::Database& db = data();
    // The rule is put on the physical table behind dailyspc, whose name ends in "__all".
    const std::string table = db.physicalName(*m_registry.find("dailyspc")) + "__all";
    // Both forms refuse a row whose dsitem is BAD. Postgres also checks the rows already there
    // when the constraint is added, which CAP and OLD pass. In the SQLite form the schema goes on
    // the trigger name, because the table after ON cannot be qualified.
    db.connection().exec(
        engine() == platform::Engine::Postgres
            ? "ALTER TABLE " + db.qualified(table) +
                  " ADD CONSTRAINT no_bad CHECK (dsitem <> 'BAD')"
            : "CREATE TRIGGER " + db.qualified("no_bad") + " BEFORE INSERT ON " + table +
                  " WHEN NEW.dsitem = 'BAD' BEGIN SELECT RAISE(ABORT, 'no bad'); END");
    // An ordinary active item as far as selectItem() can tell, so the refusal comes only when the
    // save writes the row.
    addItem("BAD", "BAD-SKU", "Bad", true, true, "3.00");

    core::Session& s = begin();
    DailySpecials screen(s);
    ASSERT_TRUE(screen.open());
    m_lookups = {"TEE", "BAD"};
    screen.selectItem();
    screen.selectItem();
    ASSERT_EQ(screen.specials().size(), 4u);
    screen.setMessage("Everything");
    screen.setUseEndDate(false);
    (void)screen.save();
    // The error does not come out of save() but is kept by the screen and thrown here.
    EXPECT_ANY_THROW(screen.rethrowPending());
    // List, message and end date must all be as before, which shows that the rows and the settings
    // are undone together.
    EXPECT_EQ(stored(), before);
    EXPECT_EQ(storedMessage(), "Caps");
    EXPECT_EQ(storedEndDate(), Date(2024, 3, 9));
    finish();
}

TEST_P(DailySpecialsTest, ASaveWhileAnotherWorkstationWritesTheListWritesNothing) {
    const std::vector<Stored> before = {{"CAP", "Cap", "12.00", "10.0", "10.80"}};
    storeSpecials(before);
    core::Session& s = begin();
    DailySpecials screen(s);
    ASSERT_TRUE(screen.open());
    m_lookups = {"TEE"};
    screen.selectItem();
    screen.setMessage("Tees");
    {
        // Another workstation's save holds the list for longer than this one waits.
        auto other = data().open(*m_registry.find("dailyspc"), "dailyspc_other");
        // Holds the list until the end of this block. It is declared after the table it works on,
        // so it is destroyed first and lets go while that table is still open.
        platform::SerialWrite held(*other);
        EXPECT_FALSE(screen.save());
    }
    EXPECT_EQ(messages(), std::vector<std::string>{std::string(kDsBusyText)});
    EXPECT_FALSE(screen.closed());
    EXPECT_EQ(stored(), before);
    EXPECT_EQ(storedMessage(), "");
    // The screen keeps its values, and saves them once the list is free.
    EXPECT_EQ(screen.specials().size(), 2u);
    // The same screen object saves again without any value being entered anew, so the failed
    // attempt must have left its changes marked as unsaved.
    EXPECT_TRUE(screen.save());
    EXPECT_EQ(stored().size(), 2u);
    EXPECT_EQ(storedMessage(), "Tees");
    finish();
}

QUORVANE_INSTANTIATE_ENGINES(DailySpecialsTest);

}  // namespace
}  // namespace quorvane::marketing
