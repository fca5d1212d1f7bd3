/*
 * Drives the membership screen and its hold and details dialogs through their public calls and
 * checks the screen's copy, its messages and the rows that end up in the tables. A test adds rows,
 * calls begin() for a session, builds the screen in "ADD" or "EDIT" mode and acts on it as a user
 * would. Answers to questions and handlers for dialogs are queued before the call that raises
 * them. Edits stay in the screen's copy until a save, so the tests compare copy() with what
 * stored() and storedLines() read back through handles of their own. The cases of a table-driven
 * test share one data set, so those that add memberships empty clubs and clubitem first.
 */
#include "clubs/club_membership.h"
#include "clubs/club_membership_dialogs.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "core/record_locks.h"
#include "core/session.h"
#include "core/table_open.h"
#include "platform/store/database.h"
#include "platform/store/schema.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "platform/store/value.h"
#include "platform/ui/scripted_ui.h"
#include "support/data_set_screen_fixture.h"

namespace quorvane::clubs {
namespace {

using platform::Date;
using platform::Decimal;
using platform::Value;
using Fields = std::vector<std::pair<std::string, Value>>;
using Strings = std::vector<std::string>;

constexpr int64_t kCustomer = 100;
constexpr int64_t kShipTo = 200;
// Dates elsewhere are chosen around this day: an end date of today already cancels a membership,
// while 03/06/2024 does not.
const Date kToday(2024, 3, 5);  // the fixture's clock

// Fixture with two customers, three items, one source key and two logins. Many expected strings
// below are worked out from these rows, so changing a price, a default quantity or a kit component
// changes the results of several tests.
class ClubMembershipTest : public testing::DataSetScreenTest {
protected:
    void SetUp() override {
        DataSetScreenTest::SetUp();
        // This customer has a company and the one below has none, so the two show both forms of
        // the displayed name. The state matters as well: the totals test adds a tax rate for CA.
        appendRow(data(), "cust",
                  {{"custnum", Value(kCustomer)},
                   {"firstname", Value("Ann")},
                   {"lastname", Value("Lee")},
                   {"company", Value("Lee Farms")},
                   {"state", Value("CA")},
                   {"zipcode", Value("90210")}});
        appendRow(data(), "cust",
                  {{"custnum", Value(kShipTo)},
                   {"firstname", Value("Bo")},
                   {"lastname", Value("Ray")},
                   {"state", Value("NV")}});
        // Price 12.50, default quantity 2, taxable, no kit. A freshly typed TEA line therefore
        // comes to 2 x 12.50 = 25.00.
        addItem("TEA", "Green tea", Decimal::parseOrThrow("12.50"), 2, true, false);
        addItem("CUP", "Tea cup", Decimal(4), 1, false, false);
        addItem("KIT", "Tea kit", Decimal(30), 1, true, true);
        // KIT holds 3 TEA, which differs from TEA's own default of 2, so a test can tell which
        // quantity was taken. The second component, GONE, has no skus row and exercises the path
        // for a component that cannot be found.
        appendRow(data(), "bom",
                  {{"parentsku", Value("KIT")}, {"compsku", Value("TEA")}, {"qty", Value(3)}});
        appendRow(data(), "bom",
                  {{"parentsku", Value("KIT")}, {"compsku", Value("GONE")}, {"qty", Value(1)}});
        // The key is tested by its beginning: "spr" is accepted and "FALL" is not.
        appendRow(data(), "adverts", {{"advert", Value("SPRING24")}});
        // The first login is the session's own user; the second gives the sales ID check something
        // to match, as "qr" begins QRS.
        addLogin("ABC", "x");
        addLogin("QRS", "x");
    }

    // Prepares the session before a screen is built on it. The modules are registered here because
    // one test opens the screen by its module name, and custnum decides whose memberships the
    // screen loads.
    void readySession(core::Session& s) override {
        registerClubMembershipModules(s.modules);
        s.login.lastid = "ABC";
        s.setMemvar("custnum", Value(kCustomer));
        // The screen reports a ship method as a position in this array while the row stores the
        // number beside it: stored 3 is position 0 and stored 7 is position 1.
        s.arrays.shiparr = {{Value("UPS GROUND"), Value(int64_t{3})},
                            {Value("FEDEX"), Value(int64_t{7})}};
    }

    // Writes an item under one code in both tables: skus carries the description, price and
    // default quantity, skumast the taxable and kit flags.
    void addItem(const std::string& item, const std::string& desc, Decimal price, int64_t defqty,
                 bool taxable, bool kit) {
        appendRow(data(), "skus",
                  {{"item", Value(item)},
                   {"sku", Value(item)},
                   {"desc", Value(desc)},
                   {"unlist", Value(price)},
                   {"defaultqty", Value(defqty)}});
        appendRow(data(), "skumast",
                  {{"sku", Value(item)}, {"taxable", Value(taxable)}, {"setsku", Value(kit)}});
    }

    /// A stored membership of the customer with its lines (item, qty).
    void addMembership(int64_t ocnum, Fields more = {},
                       std::vector<std::pair<std::string, int64_t>> lines = {{"TEA", 1}}) {
        // The defaults describe an active membership every 4 weeks, paid by credit card, due on
        // 04/01/2024. Fields in `more` are added after them, so a field can occur twice in the
        // row; the callers count on the later value winning, as with an ocodr_st of "H" over the
        // "A" here.
        Fields row = {{"ocnum", Value(ocnum)},          {"custnum", Value(kCustomer)},
                      {"ocodr_st", Value("A")},         {"freq_weeks", Value(4)},
                      {"freq_unit", Value("W")},        {"ocmop", Value("R")},
                      {"ocshipvia", Value(int64_t{3})}, {"nextduedat", Value(Date(2024, 4, 1))}};
        for (auto& field : more) {
            row.push_back(std::move(field));
        }
        appendRow(data(), "clubs", row);
        for (const auto& [item, qty] : lines) {
            appendRow(data(), "clubitem",
                      {{"ocitemnum", Value(ocnum * 10 + ++m_lineNumbers)},
                       {"ocnum", Value(ocnum)},
                       {"item", Value(item)},
                       {"qty", Value(qty)},
                       {"price", Value(Decimal(5))}});
        }
    }

    /// Writes fields into the stored membership, as another station would.
    void changeStored(int64_t ocnum, const Fields& fields) {
        // A handle under its own alias changes the row behind the open screen. The ASSERT lines
        // leave just this helper when they fail; the calling test carries on with its next
        // statement.
        auto t = data().open(*m_registry.find("clubs"), "clubs_other");
        ASSERT_TRUE(t->setOrder("ocnum"));
        ASSERT_TRUE(t->seek(Value(ocnum), platform::SeekMode::Exact));
        t->replace(fields);
    }
    void setDatacfg(const Fields& fields) {
        auto t = data().open(*m_registry.find("datacfg"), "datacfg_set");
        // The settings are kept in the first row: it is added when the table is empty and
        // overwritten otherwise, so a later case replaces the values of an earlier one.
        t->goTop();
        if (t->eof()) {
            (void)t->appendBlank();
        }
        t->replace(fields);
    }

    // Reads a field from the table, not from the screen's copy, to show what a save really wrote.
    // A fatal assertion cannot be used in a function that returns a value, so a missing row yields
    // a marker text that fails the caller's comparison.
    Value stored(int64_t ocnum, const std::string& field) {
        auto t = data().open(*m_registry.find("clubs"), "clubs_read");
        if (!t->setOrder("ocnum") || !t->seek(Value(ocnum), platform::SeekMode::Exact)) {
            return Value("<missing>");
        }
        return t->get(field);
    }
    int64_t rows(const char* table) {
        return data().open(*m_registry.find(table), "count")->count();
    }
    /// The stored lines of a membership, "item x qty @ price", in number order.
    Strings storedLines(int64_t ocnum) {
        // Reads the whole table in line-number order and keeps the rows of this membership. Lines
        // the screen does not show are included, which the hidden-line test depends on.
        auto t = data().open(*m_registry.find("clubitem"), "clubitem_read");
        (void)t->setOrder("ocitemnum");
        Strings out;
        for (t->goTop(); !t->eof(); t->skip()) {
            if (t->get("ocnum").integer() == ocnum) {
                out.push_back(platform::rtrim(t->get("item").text()) + " x " +
                              t->get("qty").display() + " @ " +
                              platform::decimalOf(t->get("price")).toString(2));
            }
        }
        return out;
    }
    // Renders the screen's lines as "item|desc|qty|price", with "|deleted" added for a line marked
    // so. A typed TEA line gives "TEA|Green tea|2|12.50" and an empty line "||0|0.00".
    static Strings shownLines(const ClubMembership& screen) {
        Strings out;
        for (const ClubLine& line : screen.lines()) {
            out.push_back(line.item + "|" + line.desc + "|" + std::to_string(line.qty) + "|" +
                          line.price.toString(2) + (line.deleted ? "|deleted" : ""));
        }
        return out;
    }
    /// A line of TEA typed into a new line.
    static void keyTea(ClubMembership& screen) {
        // The code is typed in lower case, so callers that expect "TEA" also check that it is
        // upper-cased. The new line is the last one, and the empty third argument is the code the
        // line held before.
        screen.addLine();
        screen.enterItem(static_cast<int>(screen.lines().size()) - 1, "tea", "");
    }

    // Kept for the life of the fixture and not reset when a test empties clubitem.
    int64_t m_lineNumbers = 0;
};

// The opening: add mode with its defaults, or the highest membership in edit mode.
TEST_P(ClubMembershipTest, OpensInAddModeWithDefaultsOrOnTheHighestMembership) {
    // `shown` is the membership number expected on the screen, with 0 for one not yet saved, and
    // `count` is how many memberships the customer has.
    struct Case {
        const char* name;
        std::vector<int64_t> memberships;
        const char* mode;
        int client;
        const char* unit;  // datacfg.rclub_unit
        bool adding;
        int64_t shown;
        const char* freqUnit;
        bool printBasis;
        int64_t count;
    };
    // Together the cases show that the mode is a request: EDIT with nothing to edit ends in add
    // mode. With 5, 9 and 7 stored, the screen opens on 9 although 7 was added last.
    const std::vector<Case> cases = {
        {"no membership: add mode", {}, "ADD", 0, "W", true, 0, "W", false, 0},
        {"EDIT without memberships falls back to a blank one",
         {},
         "EDIT",
         0,
         "M",
         true,
         0,
         "M",
         false,
         0},
        {"an unknown default unit is left empty", {}, "ADD", 0, "X", true, 0, "", false, 0},
        {"client 64 schedules on the print date", {}, "ADD", 64, "D", true, 0, "D", true, 0},
        {"the highest number is shown", {5, 9, 7}, "EDIT", 0, "W", false, 9, "W", false, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        emptyTable("clubs");
        emptyTable("clubitem");
        for (int64_t n : c.memberships) {
            addMembership(n);
        }
        setDatacfg({{"rclub_unit", Value(c.unit)}, {"rclub_freq", Value(6)}});
        core::Session& s = begin();
        // The client number is set between begin() and the constructor, because the defaults
        // checked below are filled in while the screen opens.
        s.startup.versioncode = c.client;
        s.arrays.shiparr.push_back({Value("DEFAULT"), Value(int64_t{0})});
        ClubMembership screen(s, c.mode);
        EXPECT_EQ(screen.adding(), c.adding);
        EXPECT_EQ(screen.ocnum(), c.shown);
        EXPECT_EQ(screen.count(), c.count);
        // Two spaces separate the name from the company. For a customer without a company nothing
        // follows the name, as "Bo Ray" shows in the module test.
        EXPECT_EQ(screen.customerName(), "Ann Lee  Lee Farms");
        if (c.adding) {
            EXPECT_EQ(screen.ocnumText(), "New");
            EXPECT_EQ(screen.banner(), " New Membership ");
            // On opening in add mode the next due date starts as today. That differs from
            // newMembership(), which leaves it empty until a start date is entered.
            for (const char* field : {"oc_su", "oc_start", "nextduedat"}) {
                EXPECT_EQ(screen.copy().get(field), Value(kToday)) << field;
            }
            EXPECT_EQ(platform::textOf(screen.copy().get("freq_unit")), c.freqUnit);
            // The default frequency is taken over even in the case where the default unit is
            // refused and left empty.
            EXPECT_EQ(screen.copy().get("freq_weeks").integer(), 6);
            EXPECT_EQ(platform::logicalOf(screen.copy().get("use_prtdt")), c.printBasis);
            EXPECT_EQ(screen.paymentText(), "Credit Card");
            EXPECT_EQ(platform::textOf(screen.copy().get("ocsales_id")), "ABC");
            EXPECT_EQ(screen.statusText(), "ACTIVE");
            EXPECT_TRUE(screen.editable("oc_su"));
            EXPECT_TRUE(screen.editable("oc_start"));
        } else {
            // The first two dates can be typed just while the membership is new; the end date
            // stays open on an active stored one.
            EXPECT_FALSE(screen.editable("oc_su"));
            EXPECT_FALSE(screen.editable("oc_start"));
            EXPECT_TRUE(screen.editable("oc_end"));
        }
    }
}

// The preparation for display: status, payment method and ship method, and what a save
// stores of them.
TEST_P(ClubMembershipTest, PreparingTheDisplayAndStoringItBack) {
    // The first group of expectations is what the screen shows; the stored ones are what an
    // immediate save, with no edit by the user, writes back. Opening a membership and saving it
    // can thus change the row.
    struct Case {
        const char* name;
        Fields stored;
        std::string status;
        std::string banner;
        std::string payment;
        int shipPosition;
        std::string storedStatus;
        std::string storedMop;
        int64_t storedVia;
    };
    // Three cases change the row on saving: an end date of today turns status "A" into "D",
    // payment code "Z" becomes empty, and ship method 44, which is not in shiparr, shows as
    // position -1 and is stored as 0. An unknown status such as "Q" is shown as UNKNOWN but kept.
    const std::vector<Case> cases = {
        {"active", {}, "ACTIVE", " ", "Credit Card", 0, "A", "R", 3},
        {"an end date of today cancels",
         {{"oc_end", Value(kToday)}},
         "CANCELLED",
         " Cancelled ",
         "Credit Card",
         0,
         "D",
         "R",
         3},
        {"an end date tomorrow does not",
         {{"oc_end", Value(kToday.addDays(1))}},
         "ACTIVE",
         " ",
         "Credit Card",
         0,
         "A",
         "R",
         3},
        {"on hold and pending",
         {{"ocodr_st", Value("H")}, {"pending", Value(true)}},
         "ON HOLD",
         " Pending ",
         "Credit Card",
         0,
         "H",
         "R",
         3},
        {"transfer", {{"ocodr_st", Value("T")}}, "TRANSFER", " ", "Credit Card", 0, "T", "R", 3},
        {"an unknown status",
         {{"ocodr_st", Value("Q")}},
         "UNKNOWN",
         " ",
         "Credit Card",
         0,
         "Q",
         "R",
         3},
        {"an unknown payment code is None and stored empty",
         {{"ocmop", Value("Z")}},
         "ACTIVE",
         " ",
         "None",
         0,
         "A",
         "",
         3},
        {"a check", {{"ocmop", Value("C")}}, "ACTIVE", " ", "Check", 0, "A", "C", 3},
        {"an unknown ship method is none and stored 0",
         {{"ocshipvia", Value(int64_t{44})}},
         "ACTIVE",
         " ",
         "Credit Card",
         -1,
         "A",
         "R",
         0},
        {"the second ship method",
         {{"ocshipvia", Value(int64_t{7})}},
         "ACTIVE",
         " ",
         "Credit Card",
         1,
         "A",
         "R",
         7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        emptyTable("clubs");
        emptyTable("clubitem");
        addMembership(1, c.stored);
        core::Session& s = begin();
        ClubMembership screen(s, "EDIT");
        EXPECT_EQ(screen.statusText(), c.status);
        EXPECT_EQ(screen.banner(), c.banner);
        EXPECT_EQ(screen.paymentText(), c.payment);
        EXPECT_EQ(screen.shipPosition(), c.shipPosition);
        // SaveRec() returns 0 when the membership was stored and -1 when it was refused or rolled
        // back. The stored values below mean nothing unless this succeeds, hence the ASSERT.
        ASSERT_EQ(screen.SaveRec(), 0);
        EXPECT_EQ(platform::textOf(stored(1, "ocodr_st")), c.storedStatus);
        EXPECT_EQ(platform::textOf(stored(1, "ocmop")), c.storedMop);
        EXPECT_EQ(platform::integerOf(stored(1, "ocshipvia")), c.storedVia);
        finish();
    }
}

// Every button that saves or leaves the membership checks the frequency first; the save
// checks its lines and the next due date.
TEST_P(ClubMembershipTest, SavesRefusedWithTheirMessages) {
    // `edit` prepares the screen, `press` is the button under test and `answers` queues replies to
    // the questions expected on the way. `stored` also decides whether the screen should still be
    // in add mode afterwards.
    struct Case {
        const char* name;
        std::function<void(ClubMembership&)> edit;
        std::function<void(ClubMembership&)> press;
        std::function<void(platform::ScriptedUi&)> answers;
        Strings messages;
        bool stored;
    };
    const auto save = [](ClubMembership& m) { m.save(); };
    // A valid line is typed first, so that the frequency is the sole reason for refusal and the
    // no-item message cannot appear in its place.
    const auto zeroFrequency = [](ClubMembership& m) {
        keyTea(m);
        (void)m.setField("freq_weeks", Value(0));
    };
    const Strings noFrequency = {std::string(kNoFrequencyText)};
    // The frequency stops all the ways of leaving tried here with the same single message. An
    // empty due date is different: it raises a question, and Yes still stores the membership.
    const std::vector<Case> cases = {
        {"no line", {}, save, {}, {std::string(kNoItemText)}, false},
        {"every line deleted",
         [](ClubMembership& m) {
             keyTea(m);
             m.deleteLine(0);
         },
         save,
         [](platform::ScriptedUi& ui) { ui.expectYesNo(std::string(kDeleteLineText), true); },
         {std::string(kNoItemText)},
         false},
        {"frequency 0 blocks Save", zeroFrequency, save, {}, noFrequency, false},
        {"frequency 0 blocks New",
         zeroFrequency,
         [](ClubMembership& m) { m.newMembership(); },
         {},
         noFrequency,
         false},
        {"frequency 0 blocks Next",
         zeroFrequency,
         [](ClubMembership& m) { m.next(); },
         {},
         noFrequency,
         false},
        {"frequency 0 blocks Save and Exit",
         zeroFrequency,
         [](ClubMembership& m) { m.saveAndExit(); },
         {},
         noFrequency,
         false},
        {"frequency 0 blocks Save and New Call",
         zeroFrequency,
         [](ClubMembership& m) { m.saveAndNewCall(); },
         {},
         noFrequency,
         false},
        {"an empty due date asks; No stores nothing",
         [](ClubMembership& m) {
             keyTea(m);
             (void)m.setField("nextduedat", Value(Date()));
         },
         save,
         [](platform::ScriptedUi& ui) { ui.expectYesNo(std::string(kNoNextDueText), false); },
         {},
         false},
        {"an empty due date asks; Yes stores",
         [](ClubMembership& m) {
             keyTea(m);
             (void)m.setField("nextduedat", Value(Date()));
         },
         save,
         [](platform::ScriptedUi& ui) { ui.expectYesNo(std::string(kNoNextDueText), true); },
         {},
         true},
        {"a cancelled membership does not ask",
         [](ClubMembership& m) {
             keyTea(m);
             // A cancelled membership needs no next due date, so the same empty date that raises a
             // question in the two cases above is stored here without one.
             m.copy().set("ocodr_st", Value("D"));
             m.copy().set("nextduedat", Value(Date()));
         },
         save,
         {},
         {},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        emptyTable("clubs");
        emptyTable("clubitem");
        core::Session& s = begin();
        // A frequency of 4 is set for all cases, so those about lines or the due date get past the
        // frequency check; zeroFrequency overwrites it later.
        ClubMembership screen(s, "ADD");
        (void)screen.setField("freq_weeks", Value(4));
        // Replies are queued before the edit because an edit may already ask something:
        // deleteLine() puts its question at once. The test for an empty function is needed, as
        // calling one throws std::bad_function_call.
        if (c.answers) {
            c.answers(ui());
        }
        if (c.edit) {
            c.edit(screen);
        }
        c.press(screen);
        EXPECT_EQ(messages(), c.messages);
        EXPECT_EQ(rows("clubs"), c.stored ? 1 : 0);
        // A stored membership leaves add mode, and a refused one stays new, so the user can
        // correct it and save again. Plain Save closes the screen in neither case.
        EXPECT_EQ(screen.adding(), !c.stored);
        EXPECT_FALSE(screen.closed());
        finish();
    }
}

// Item entry: prices and quantities from the item, a kit's components once, unknown codes.
TEST_P(ClubMembershipTest, ItemEntryAndKitExpansion) {
    core::Session& s = begin();
    ClubMembership screen(s, "ADD");
    screen.addLine();
    // An unknown code gives a message and leaves the line in place but empty, ready for another
    // code.
    screen.enterItem(0, "nope", "");
    EXPECT_EQ(messages(), Strings{std::string(kInvalidItemText)});
    EXPECT_EQ(shownLines(screen), Strings{"||0|0.00"});

    // The kit line keeps the full price of 30.00 and its components are added at 0.00, so the kit
    // is not charged twice. TEA gets quantity 3 from the bom row, not its default of 2, and GONE
    // is still added, with a text in place of its description.
    screen.enterItem(0, "kit", "");
    EXPECT_EQ(shownLines(screen), (Strings{"KIT|Tea kit|1|30.00", "TEA|Green tea|3|0.00",
                                           "GONE|SKU Not Found|1|0.00"}));
    EXPECT_TRUE(screen.lines()[0].addedchild);
    // The same code again, and the code typed over a second time: nothing more is added.
    screen.enterItem(0, "KIT", "KIT");
    // The empty previous code makes this look like a first entry, so comparing the old code with
    // the new one cannot be what prevents a second expansion.
    screen.enterItem(0, "KIT", "");
    EXPECT_EQ(screen.lines().size(), 3U);
    // A quantity already typed is kept; an empty code empties the line.
    screen.setQty(1, 5);
    // Replacing the component takes CUP's own price, so 0.00 becomes 4.00, but keeps the typed
    // quantity 5 over CUP's default of 1.
    screen.enterItem(1, "cup", "TEA");
    EXPECT_EQ(shownLines(screen)[1], "CUP|Tea cup|5|4.00");
    screen.enterItem(1, "", "CUP");
    EXPECT_EQ(shownLines(screen)[1], "||0|0.00");
    finish();
}

// A stored line whose item is no longer in skus is not shown and survives a save.
TEST_P(ClubMembershipTest, AHiddenLineSurvivesASave) {
    // OLD has no skus row, so the screen shows one line where two are stored.
    addMembership(1, {}, {{"TEA", 1}, {"OLD", 2}});
    core::Session& s = begin();
    ClubMembership screen(s, "EDIT");
    EXPECT_EQ(shownLines(screen), Strings{"TEA|Green tea|1|5.00"});
    screen.setQty(0, 4);
    ASSERT_EQ(screen.SaveRec(), 0);
    // The visible line carries the new quantity and the hidden one is unchanged. A save must
    // therefore not take a stored line that is absent from the screen for a deleted one.
    EXPECT_EQ(storedLines(1), (Strings{"TEA x 4 @ 5.00", "OLD x 2 @ 5.00"}));
    finish();
}

// A new membership with its lines is stored whole; deleting and changing lines later.
TEST_P(ClubMembershipTest, ANewMembershipAndItsLinesAreStored) {
    core::Session& s = begin();
    ClubMembership screen(s, "ADD");
    (void)screen.setField("freq_weeks", Value(2));
    (void)screen.setField("ocsalesid2", Value("qrs"));
    keyTea(screen);
    keyTea(screen);
    // The line already holds quantity 2 from TEA, and changing the code keeps it. That is why CUP
    // is stored as 2 x 4.00 below although its default quantity is 1.
    screen.enterItem(1, "CUP", "");
    ui().expectYesNo(std::string(kDeleteLineText), false);
    screen.deleteLine(1);  // answered No: kept
    ASSERT_EQ(screen.SaveRec(), 0);
    EXPECT_FALSE(screen.adding());
    // The number is assigned by the save, so it is read from the screen afterwards and the test
    // does not depend on its value.
    const int64_t number = screen.ocnum();
    EXPECT_GT(number, 0);
    EXPECT_EQ(platform::textOf(stored(number, "ocsalesid2")), "QRS");
    EXPECT_EQ(platform::integerOf(stored(number, "custnum")), kCustomer);
    EXPECT_EQ(storedLines(number), (Strings{"TEA x 2 @ 12.50", "CUP x 2 @ 4.00"}));
    ui().expectYesNo(std::string(kDeleteLineText), true);
    // The position of CUP is looked up again, so the test does not rely on the order of the lines
    // after a save.
    const int cup = screen.lines()[0].item == "CUP" ? 0 : 1;
    screen.deleteLine(cup);
    ASSERT_EQ(screen.SaveRec(), 0);
    EXPECT_EQ(storedLines(number), Strings{"TEA x 2 @ 12.50"});
    finish();
}

// What another session wrote to the row while the screen was open survives the save: only
// the fields changed on the screen are written, and its comment lines are appended.
TEST_P(ClubMembershipTest, ARunsDueDateMoveSurvivesTheScreensSave) {
    // The screen opens on a due date of 04/01/2024 and the comment "Joined"; both are then changed
    // in the table while the copy still holds the old values.
    addMembership(1, {{"club_cmts", Value("Joined")}});
    core::Session& s = begin();
    ClubMembership screen(s, "EDIT");
    // Meanwhile a club run bills the member and a decline pends it.
    changeStored(1, {{"nextduedat", Value(Date(2024, 4, 29))},
                     {"lastodrdt", Value(Date(2024, 4, 1))},
                     {"past_first", Value(true)},
                     {"pending", Value(true)},
                     {"hold_code", Value("CC DECLINED")},
                     {"club_cmts", Value("Joined\rCard declined on order 77: 05 DECLINE")}});
    (void)screen.setField("ocshipchrg", Value(Decimal(6)));
    // The copy's comment extends the text the screen was opened with and knows nothing of the
    // decline line stored meanwhile, so both sides have added to the same "Joined".
    screen.copy().set("club_cmts", Value("Joined\rCalled about the flavour"));
    ASSERT_EQ(screen.SaveRec(), 0);
    // The copy still held 04/01/2024 at the time of the save. Writing all fields back would have
    // undone the move of four weeks to 04/29/2024 and billed the member again for the same period.
    EXPECT_EQ(stored(1, "nextduedat"), Value(Date(2024, 4, 29)));
    EXPECT_EQ(stored(1, "lastodrdt"), Value(Date(2024, 4, 1)));
    EXPECT_EQ(stored(1, "past_first"), Value(true));
    EXPECT_EQ(stored(1, "pending"), Value(true));
    EXPECT_EQ(platform::textOf(stored(1, "hold_code")), "CC DECLINED");
    EXPECT_EQ(platform::decimalOf(stored(1, "ocshipchrg")), Decimal(6));
    // The result is the stored text followed by what the screen added to its own starting text:
    // "Joined", then the decline, then the call. Neither addition is lost and "Joined" is not
    // repeated.
    EXPECT_EQ(platform::textOf(stored(1, "club_cmts")),
              "Joined\rCard declined on order 77: 05 DECLINE\rCalled about the flavour");
    // The screen now shows what is stored.
    EXPECT_EQ(screen.copy().get("nextduedat"), Value(Date(2024, 4, 29)));
    EXPECT_EQ(screen.banner(), " Pending ");
    finish();
}

// A line number that cannot be taken rolls the new membership back: no row, no line, the
// screen still in add mode; the next save stores it whole under a new number.
TEST_P(ClubMembershipTest, AFailedLineNumberLeavesNoRow) {
    core::Session& s = begin();
    s.login.debugmode = true;  // a missing next-number row is asked about
    ClubMembership screen(s, "ADD");
    (void)screen.setField("freq_weeks", Value(3));
    keyTea(screen);
    keyTea(screen);
    screen.enterItem(1, "CUP", "");
    // The order of the two replies matters: the membership takes its number first and succeeds,
    // then the first line asks for one and is refused. The save thus fails when part of its work
    // is already done.
    ui().expectYesNo("RECNOS table for", true);   // clubs
    ui().expectYesNo("RECNOS table for", false);  // clubitem: refused
    EXPECT_EQ(screen.SaveRec(), -1);
    EXPECT_EQ(messages(), Strings{std::string(kNoLineNumberText)});
    EXPECT_EQ(rows("clubs"), 0);
    EXPECT_EQ(rows("clubitem"), 0);
    EXPECT_TRUE(screen.adding());
    EXPECT_EQ(screen.ocnum(), 0);
    EXPECT_EQ(screen.ocnumText(), "New");
    // The lines must be back at number 0 along with the membership, so that the next save treats
    // them as new and gives them numbers.
    for (const ClubLine& line : screen.lines()) {
        EXPECT_EQ(line.ocitemnum, 0);
    }

    // One question is left this time. The next-number row for clubs was created in the failed
    // attempt and outlives the rollback, so only clubitem still lacks its row.
    ui().expectYesNo("RECNOS table for", true);
    ASSERT_EQ(screen.SaveRec(), 0);
    EXPECT_EQ(rows("clubs"), 1);
    // Number 1 went to the failed save and is not handed out again, so the first stored membership
    // is 2.
    EXPECT_EQ(screen.ocnum(), 2);  // the number of the failed save stays a gap
    EXPECT_EQ(storedLines(2), (Strings{"TEA x 2 @ 12.50", "CUP x 2 @ 4.00"}));
    finish();
}

// Stepping saves first, stays at the ends and disables the buttons there.
TEST_P(ClubMembershipTest, SteppingSavesAndStopsAtTheEnds) {
    addMembership(3);
    addMembership(5);
    addMembership(8);
    core::Session& s = begin();
    ClubMembership screen(s, "EDIT");
    EXPECT_EQ(screen.ocnum(), 8);
    // Stepping past the last membership stays on it; it neither wraps round to 3 nor starts a new
    // one.
    screen.next();
    EXPECT_EQ(screen.ocnum(), 8);
    EXPECT_FALSE(screen.lastEnabled());
    EXPECT_TRUE(screen.firstEnabled());
    (void)screen.setField("ocshipchrg", Value(Decimal(9)));
    // The changed shipping charge is never saved explicitly: the step itself stores it on
    // membership 8 before 5 is loaded.
    screen.previous();
    EXPECT_EQ(screen.ocnum(), 5);
    EXPECT_EQ(platform::decimalOf(stored(8, "ocshipchrg")), Decimal(9));
    EXPECT_TRUE(screen.lastEnabled());
    screen.first();
    EXPECT_EQ(screen.ocnum(), 3);
    screen.previous();
    EXPECT_EQ(screen.ocnum(), 3);
    EXPECT_FALSE(screen.firstEnabled());
    screen.last();
    EXPECT_EQ(screen.ocnum(), 8);
    // A save that fails keeps the screen on the membership.
    ui().expectYesNo(std::string(kDeleteLineText), true);
    // This is the only line of membership 8, so the save made by first() is refused for want of an
    // item, and the step is abandoned.
    screen.deleteLine(0);
    screen.first();
    EXPECT_EQ(screen.ocnum(), 8);
    EXPECT_EQ(messages(), Strings{std::string(kNoItemText)});
    finish();
}

// New, the start date, the end-date rule and Cancel Membership.
TEST_P(ClubMembershipTest, NewMembershipDatesAndCancelling) {
    addMembership(4);
    core::Session& s = begin();
    ClubMembership screen(s, "EDIT");
    ui().expectYesNo(std::string(kAddMembershipText), true);
    screen.newMembership();
    EXPECT_TRUE(screen.adding());
    // Starting a new membership from the screen leaves the due date empty. leaveStart() fills it
    // from the start date only while it is empty, so 03/20 is taken over and the later change to
    // 03/25 does not move it.
    EXPECT_EQ(screen.copy().get("nextduedat"), Value(Date()));
    EXPECT_TRUE(screen.lines().empty());
    (void)screen.setField("oc_start", Value(Date(2024, 3, 20)));
    screen.leaveStart();
    EXPECT_EQ(screen.copy().get("nextduedat"), Value(Date(2024, 3, 20)));
    (void)screen.setField("oc_start", Value(Date(2024, 3, 25)));
    screen.leaveStart();
    EXPECT_EQ(screen.copy().get("nextduedat"), Value(Date(2024, 3, 20)));

    (void)screen.setField("oc_end", Value(kToday.addDays(-1)));
    // The argument is the value the field had before the cursor entered it, here an empty date.
    // Yesterday is refused with a message and the field is emptied; today is the earliest date
    // accepted.
    screen.leaveEnd(Date());
    EXPECT_EQ(screen.copy().get("oc_end"), Value(Date()));
    (void)screen.setField("oc_end", Value(kToday));
    screen.leaveEnd(Date());
    EXPECT_EQ(screen.copy().get("oc_end"), Value(kToday));
    // With an end date already entered, cancelling is refused with a message and no question, so
    // the date has to be cleared first, as is done below.
    screen.cancelMembership();
    EXPECT_EQ(messages(), (Strings{std::string(kPastDateText), std::string(kEndDateSetText)}));

    (void)screen.setField("oc_end", Value(Date()));
    ui().expectYesNo(std::string(kCancelMembershipText), true);
    // Cancelling sets the status, the end date, the cancel date and the user together and empties
    // the next due date. Hold is no longer offered after that.
    screen.cancelMembership();
    EXPECT_EQ(platform::textOf(screen.copy().get("ocodr_st")), "D");
    EXPECT_EQ(screen.copy().get("oc_end"), Value(kToday));
    EXPECT_EQ(screen.copy().get("occanceldt"), Value(kToday));
    EXPECT_EQ(platform::textOf(screen.copy().get("occancelby")), "ABC");
    EXPECT_EQ(screen.copy().get("nextduedat"), Value(Date()));
    EXPECT_FALSE(screen.holdEnabled());
    finish();
}

// An end date already stored is kept when the cursor passes through the field in edit mode.
TEST_P(ClubMembershipTest, AStoredPastEndDateIsKeptInEditMode) {
    addMembership(4, {{"oc_end", Value(Date(2023, 1, 1))}, {"ocodr_st", Value("D")}});
    core::Session& s = begin();
    ClubMembership screen(s, "EDIT");
    // The previous value equals the current one, so nothing was typed and the rule against past
    // dates does not apply. Without that exception, passing through the field would erase the date
    // of an old cancellation.
    screen.leaveEnd(Date(2023, 1, 1));
    EXPECT_EQ(screen.copy().get("oc_end"), Value(Date(2023, 1, 1)));
    // A cancelled membership is closed to editing, including the end date that is open on an
    // active one.
    EXPECT_FALSE(screen.editable("oc_end"));
    EXPECT_FALSE(screen.editable("ocshipchrg"));
    EXPECT_EQ(messages(), Strings{});
    finish();
}

// Sales ID and source key checks; the Ground? column.
TEST_P(ClubMembershipTest, SalesIdSourceKeyAndGroundColumn) {
    struct Case {
        const char* name;
        const char* field;
        const char* value;
        bool ok;
        Strings messages;
    };
    // Both fields accept the beginning of a known code in lower case. An empty sales ID is valid
    // too.
    const std::vector<Case> cases = {
        {"a login ID", "ocsalesid2", "qr", true, {}},
        {"no login begins so", "ocsalesid2", "zz", false, {std::string(kBadSalesIdText)}},
        {"an empty sales ID", "ocsalesid2", "", true, {}},
        {"a source key's beginning", "ocadvert", "spr", true, {}},
        {"an unknown source key", "ocadvert", "FALL", false, {std::string(kBadAdvertText)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        core::Session& s = begin();
        ClubMembership screen(s, "ADD");
        ASSERT_TRUE(screen.setField(c.field, Value(c.value)));
        const bool ok =
            std::string(c.field) == "ocadvert" ? screen.leaveAdvert() : screen.leaveSalesId();
        EXPECT_EQ(ok, c.ok);
        EXPECT_EQ(messages(), c.messages);
        // On a refusal the focus is sent back to the field at fault; an accepted value requests no
        // focus.
        EXPECT_EQ(screen.focus(), c.ok ? "" : c.field);
    }
    // The column works for client 55. For client 0 the heading says it is not used, and
    // setGround() leaves the line's flag unset even when called with true.
    for (int client : {0, 55}) {
        core::Session& s = begin();
        s.startup.versioncode = client;
        ClubMembership screen(s, "ADD");
        keyTea(screen);
        screen.setGround(0, true);
        EXPECT_EQ(screen.groundUsable(), client == 55);
        EXPECT_EQ(screen.groundHeading(), client == 55 ? "Ground?" : "<Not Used>");
        EXPECT_EQ(screen.lines()[0].ground, client == 55);
    }
}

// The hold dialog's comment lines and its Cancel.
TEST_P(ClubMembershipTest, TheHoldDialog) {
    // `start` holds fields of the stored membership, `act` works the dialog, and the remaining
    // values are expected in the screen's copy once the dialog has closed.
    struct Case {
        const char* name;
        Fields start;
        std::function<void(ClubMembershipHold&, platform::ScriptedUi&)> act;
        std::string comments;
        std::string code;
        std::string reason;
        bool pending;
    };
    // The day is kToday and the time comes from the fixture's clock, written on the 12-hour scale.
    const std::string stamp = "03/05/2024 02:07:09 PM";
    // A comment line is added when pending changes or a hold is cleared, not for a hold code
    // alone. New lines go after the existing text, separated by a carriage return, and Clear Hold
    // trims that text first: "  Old  " becomes "Old" before the line is added. The cleared code
    // and reason survive in the comment, as the fields themselves are emptied.
    const std::vector<Case> cases = {
        {"Save without changes adds nothing",
         {{"club_cmts", Value("Old")}},
         [](ClubMembershipHold& d, platform::ScriptedUi&) { d.save(); },
         "Old",
         "",
         "",
         false},
        {"a code alone adds nothing",
         {},
         [](ClubMembershipHold& d, platform::ScriptedUi&) {
             d.setHoldCode("wait");
             d.save();
         },
         "",
         "WAIT",
         "",
         false},
        {"pending set",
         {{"club_cmts", Value("Old")}},
         [](ClubMembershipHold& d, platform::ScriptedUi&) {
             d.setPending(true);
             d.setReason("asked to wait");
             d.save();
         },
         "Old\rPlaced on Hold/Pending on " + stamp + " by User: ABC",
         "",
         "asked to wait",
         true},
        {"pending cleared empties the reason",
         {{"pending", Value(true)}, {"hold_reasn", Value("why")}},
         [](ClubMembershipHold& d, platform::ScriptedUi&) {
             d.setPending(false);
             d.save();
         },
         "Removed from Hold/Pending on " + stamp + " by User: ABC",
         "",
         "",
         false},
        {"Clear Hold of a decline",
         {{"pending", Value(true)},
          {"hold_code", Value("CC DECLINED")},
          {"hold_reasn", Value("Card declined on order 9")},
          {"club_cmts", Value("  Old  ")}},
         [](ClubMembershipHold& d, platform::ScriptedUi&) { d.clearHold(); },
         "Old\rRemoved from Hold on " + stamp +
             " by User: ABC  Hold Code:  [CC DECLINED] and Hold Reason:  [Card declined on "
             "order 9] were cleared.",
         "",
         "",
         false},
        {"Cancel after a change, No keeps it",
         {},
         [](ClubMembershipHold& d, platform::ScriptedUi& ui) {
             d.setHoldCode("X");
             // No means the changes are not given up: the dialog still closes, and the code "X"
             // stays in the copy.
             ui.expectYesNo("Cancel Changes?", false);
             d.cancel();
         },
         "",
         "X",
         "",
         false},
        {"Cancel after a change, Yes restores the three fields",
         {{"hold_code", Value("A1")}, {"hold_reasn", Value("r")}},
         [](ClubMembershipHold& d, platform::ScriptedUi& ui) {
             // All three fields are changed, so the case fails if Cancel restores the code but
             // leaves the pending flag or the reason behind.
             d.setHoldCode("B2");
             d.setPending(true);
             d.setReason("s");
             ui.expectYesNo("Cancel Changes?", true);
             d.cancel();
         },
         "",
         "A1",
         "r",
         false},
        {"Cancel without a change asks nothing",
         {},
         [](ClubMembershipHold& d, platform::ScriptedUi&) { d.cancel(); },
         "",
         "",
         "",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        emptyTable("clubs");
        emptyTable("clubitem");
        addMembership(1, c.start);
        core::Session& s = begin();
        ClubMembership screen(s, "EDIT");
        // The handler is registered before hold() is called, because it runs inside that call and
        // the dialog must be closed before hold() returns.
        screens().expectForm<ClubMembershipHold>([&](ClubMembershipHold& d) {
            EXPECT_EQ(d.ocnumText(), "1");
            c.act(d, ui());
            EXPECT_TRUE(d.closed());
        });
        screen.hold();
        EXPECT_EQ(platform::textOf(screen.copy().get("club_cmts")), c.comments);
        EXPECT_EQ(platform::textOf(screen.copy().get("hold_code")), c.code);
        EXPECT_EQ(platform::textOf(screen.copy().get("hold_reasn")), c.reason);
        EXPECT_EQ(platform::logicalOf(screen.copy().get("pending")), c.pending);
        EXPECT_EQ(screen.banner(), c.pending ? " Pending " : " ");
        // Nothing is stored until the screen saves; Cancel Changes discards it all.
        ui().expectYesNo(std::string(kCancelChangesText), true);
        screen.cancelChanges();
        EXPECT_TRUE(screen.closed());
        // Works out the comment the membership started with, or an empty text if the case gave
        // none. Only trailing spaces are dropped for the comparison: "  Old  " is expected back as
        // "  Old", since the trimming done by Clear Hold was never stored.
        std::string before;
        for (const auto& [field, value] : c.start) {
            if (field == "club_cmts") {
                before = platform::textOf(value);
            }
        }
        EXPECT_EQ(platform::textOf(stored(1, "club_cmts")), platform::rtrim(before));
        finish();
    }
}

// The details dialog: the basis shown and stored, the secondary frequency, the comments.
TEST_P(ClubMembershipTest, TheDetailsDialog) {
    // `prt` and `ship` are the flags as stored at first; `shown` is the basis the dialog derives
    // from them, and the last two are the flags after `chosen` has been set and saved.
    struct Case {
        const char* name;
        bool prt;
        bool ship;
        DueBasis shown;
        DueBasis chosen;
        bool storedPrt;
        bool storedShip;
    };
    // The two flags stand for one choice of three: print date, ship date, or order date when
    // neither is set. If both are set, print date wins, and saving leaves just that flag on, so
    // the pair true/true is stored as true/false.
    const std::vector<Case> cases = {
        {"both flags open on Print Date", true, true, DueBasis::PrintDate, DueBasis::PrintDate,
         true, false},
        {"ship basis", false, true, DueBasis::ShipDate, DueBasis::ShipDate, false, true},
        {"order basis to ship basis", false, false, DueBasis::OrderDate, DueBasis::ShipDate, false,
         true},
        {"print basis to order basis", true, false, DueBasis::PrintDate, DueBasis::OrderDate, false,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        emptyTable("clubs");
        emptyTable("clubitem");
        addMembership(1, {{"use_prtdt", Value(c.prt)}, {"use_shipdt", Value(c.ship)}});
        core::Session& s = begin();
        ClubMembership screen(s, "EDIT");
        screens().expectForm<ClubMembershipDetails>([&](ClubMembershipDetails& d) {
            EXPECT_EQ(d.basis(), c.shown);
            EXPECT_FALSE(d.browseVisible());
            d.setBasis(c.chosen);
            d.setSecondary(true);
            d.setSecondaryFrequency(2);
            d.setComments("Prefers mornings");
            d.exit();
        });
        // The dialog writes to the screen's copy; the values reach the table with the save that
        // follows.
        screen.details();
        ASSERT_EQ(screen.SaveRec(), 0);
        EXPECT_EQ(stored(1, "use_prtdt"), Value(c.storedPrt));
        EXPECT_EQ(stored(1, "use_shipdt"), Value(c.storedShip));
        EXPECT_EQ(stored(1, "use_sec_fr"), Value(true));
        EXPECT_EQ(platform::integerOf(stored(1, "freq_secnd")), 2);
        EXPECT_EQ(platform::textOf(stored(1, "club_cmts")), "Prefers mornings");
        finish();
    }
    core::Session& s = begin();
    // Both session values are changed before the dialog is built. It is constructed directly on
    // the screen's copy, without a handler, because only its initial state is examined.
    s.login.lastid = "QX";
    s.login.debugmode = true;
    ClubMembership screen(s, "EDIT");
    ClubMembershipDetails details(s, screen.copy());
    EXPECT_TRUE(details.browseVisible());
}

// The module the customer screen runs: "Save and New Call" sets autoexit, "Cancel Changes"
// clears it and stores nothing.
TEST_P(ClubMembershipTest, TheModuleAndTheWaysOut) {
    core::Session& s = begin();
    // The module creates the screen itself, so the test reaches it through this handler, which has
    // to be in place before the module is run.
    screens().expectForm<ClubMembership>([&](ClubMembership& m) {
        (void)m.setField("freq_weeks", Value(2));
        keyTea(m);
        m.saveAndNewCall();
    });
    ASSERT_TRUE(s.modules.run(s, "clubords_rp", {Value("ADD")}));
    EXPECT_EQ(rows("clubs"), 1);
    EXPECT_EQ(*s.memvar("autoexit"), Value(true));

    // Runs on the membership stored above, which is why EDIT no longer falls back to add mode. The
    // charge of 3 goes into the copy alone, and after the cancel the table still has 0.
    screens().expectForm<ClubMembership>([&](ClubMembership& m) {
        EXPECT_FALSE(m.adding());
        m.copy().set("ocshipchrg", Value(Decimal(3)));
        ui().expectYesNo(std::string(kCancelChangesText), true);
        m.cancelChanges();
    });
    ASSERT_TRUE(s.modules.run(s, "clubords_rp", {Value("EDIT")}));
    EXPECT_EQ(*s.memvar("autoexit"), Value(false));
    EXPECT_EQ(platform::decimalOf(stored(1, "ocshipchrg")), Decimal(0));

    // The next opening for another customer counts that customer's memberships only.
    s.setMemvar("custnum", Value(kShipTo));
    screens().expectForm<ClubMembership>([&](ClubMembership& m) {
        EXPECT_TRUE(m.adding());
        EXPECT_EQ(m.count(), 0);
        EXPECT_EQ(m.customerName(), "Bo Ray");
        ui().expectYesNo(std::string(kCancelChangesText), true);
        m.cancelChanges();
    });
    ASSERT_TRUE(s.modules.run(s, "clubords_rp", {Value("EDIT")}));
    finish();
}

// The figures follow every change of the lines and of the shipping charge; an only-once line
// counts in the total but not in the ARP subtotal, a deleted one nowhere.
TEST_P(ClubMembershipTest, TheTotalsFollowTheLines) {
    // A rate of 10 percent for the customer's state, which makes the tax on the 25.00 of TEA
    // exactly 2.50.
    appendRow(data(), "salestax", {{"txstate", Value("CA")}, {"txrate", Value(Decimal(10))}});
    core::Session& s = begin();
    ClubMembership screen(s, "ADD");
    // Formats the ARP subtotal, the tax and the total in that order. The totals are fetched again
    // on each call, so a comparison sees the effect of the latest change.
    const auto figures = [&] {
        const MembershipTotals& t = screen.totals();
        return t.arptotal.toString(2) + "|" + t.taxamt.toString(2) + "|" + t.itemtotal.toString(2);
    };
    EXPECT_EQ(figures(), "0.00|0.00|0.00");
    keyTea(screen);  // 2 x 12.50, taxable
    EXPECT_EQ(figures(), "25.00|2.50|27.50");
    screen.addLine();
    screen.enterItem(1, "CUP", "");  // 1 x 4.00, not taxable
    // The cup adds 4.00 to the total, 27.50 + 4.00 = 31.50, but nothing to the tax or to the ARP
    // subtotal.
    screen.setOnlyOnce(1, true);
    EXPECT_EQ(figures(), "25.00|2.50|31.50");
    // Shipping goes into the total untaxed: 31.50 + 5.00 = 36.50, with the tax still at 2.50.
    ASSERT_TRUE(screen.setText("ocshipchrg", "5"));
    EXPECT_EQ(figures(), "25.00|2.50|36.50");
    ui().expectYesNo(std::string(kDeleteLineText), true);
    // Without TEA no taxable or recurring line is left, and the total is the cup and the shipping,
    // 4.00 + 5.00 = 9.00.
    screen.deleteLine(0);
    EXPECT_EQ(figures(), "0.00|0.00|9.00");
    finish();
}

// The ship-to step: the customer chosen, one that is not in cust, and a relock refused.
TEST_P(ClubMembershipTest, TheShipToStep) {
    addMembership(1);
    int64_t chosen = kShipTo;
    core::Session& s = begin();
    // Takes the place of the customer search, handing its result back through the custnum memvar.
    // The screen has to restore that memvar to its own customer afterwards, which is checked
    // below.
    s.modules.add("ship2src", [&](core::Session& session, const std::vector<Value>&) {
        session.setMemvar("custnum", Value(chosen));
    });
    ClubMembership screen(s, "EDIT");
    screen.shipTo();
    EXPECT_EQ(platform::integerOf(screen.copy().get("ocshiptoct")), kShipTo);
    EXPECT_EQ(screen.shipToName(), "Bo Ray");
    EXPECT_EQ(platform::integerOf(*s.memvar("custnum")), kCustomer);
    EXPECT_EQ(screen.ocnum(), 1);

    // Clearing the first choice lets the check below show that the unknown customer 999 was not
    // taken over.
    screen.copy().set("ocshiptoct", Value(int64_t{0}));
    chosen = 999;
    screen.shipTo();
    EXPECT_EQ(messages(), Strings{std::string(kShipToMissingText)});
    EXPECT_EQ(platform::integerOf(screen.copy().get("ocshiptoct")), 0);
    EXPECT_FALSE(screen.closed());

    // Another workstation holds the customer: declining to retry leaves both screens.
    testing::SessionRig& other = newDataSetSession();
    // This session must give up its locks first, or the other one could not lock the customer. The
    // other session also has to have cust open before it can take the lock.
    core::QX_Unlock_All(s);
    ASSERT_NE(core::openedTable(*other.session, "cust", other.session->dataSet.datadir), nullptr);
    ASSERT_TRUE(core::LockCust(*other.session, kCustomer));
    chosen = kShipTo;
    // One retry is accepted and fails again, then the second is declined. The screen closes with
    // autoexit set, and the stored row still has ship-to 0, so nothing was saved on the way out.
    ui().expectYesNo(std::string(kRelockText), true);
    ui().expectYesNo(std::string(kRelockText), false);
    screen.shipTo();
    EXPECT_TRUE(screen.closed());
    EXPECT_EQ(*s.memvar("autoexit"), Value(true));
    EXPECT_EQ(platform::integerOf(stored(1, "ocshiptoct")), 0);
    finish();
}

// Undo reloads a stored membership and closes a new one; a membership removed meanwhile
// cannot be saved.
TEST_P(ClubMembershipTest, UndoAndAMembershipRemovedMeanwhile) {
    addMembership(1);
    core::Session& s = begin();
    ClubMembership screen(s, "EDIT");
    ASSERT_TRUE(screen.setText("ocshipchrg", "8.5"));
    // A field and a line are both changed, so the undo has to reload the lines as well as the
    // membership row.
    screen.setQty(0, 9);
    ui().expectYesNo(std::string(kUndoText), true);
    screen.undo();
    EXPECT_EQ(screen.text("ocshipchrg"), "0.00");
    EXPECT_EQ(screen.lines()[0].qty, 1);
    EXPECT_FALSE(screen.closed());

    // Deletes the row through a separate handle while the screen still shows it, as another
    // station could.
    auto t = data().open(*m_registry.find("clubs"), "clubs_remove");
    ASSERT_TRUE(t->setOrder("ocnum"));
    ASSERT_TRUE(t->seek(Value(int64_t{1}), platform::SeekMode::Exact));
    t->deleteRecord();
    screen.setQty(0, 2);
    EXPECT_EQ(screen.SaveRec(), -1);
    EXPECT_EQ(messages(), Strings{std::string(kMembershipGoneText)});
    // The line still has its stored quantity of 1, so the refused save did not write the lines of
    // a membership that no longer exists.
    EXPECT_EQ(storedLines(1), Strings{"TEA x 1 @ 5.00"});

    // A new membership has no stored state to return to, so undo closes the screen, and autoexit
    // ends up false as with Cancel Changes.
    ClubMembership fresh(s, "ADD");
    ui().expectYesNo(std::string(kUndoText), true);
    fresh.undo();
    EXPECT_TRUE(fresh.closed());
    EXPECT_EQ(*s.memvar("autoexit"), Value(false));
    finish();
}

// TEST_P bodies run only for the parameters an instantiation supplies, so the suite depends on
// this line to run at all.
QUORVANE_INSTANTIATE_ENGINES(ClubMembershipTest);

}  // namespace
}  // namespace quorvane::clubs
