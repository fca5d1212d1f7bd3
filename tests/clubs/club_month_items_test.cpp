/*
 * Tests the month items screen object of a club without widgets, together with the update that
 * brings secondary memberships in line with their primaries. A test stores its clubs, months and
 * lines, puts the club list on one club through openOn, builds the screen object on that session,
 * calls its methods and then compares both its state and the tables. The modules skulkup and
 * ocpross are registered by the fixture, so item lookups give queued answers and batch runs are
 * recorded in its fields. The second fixture adds memberships for the end date rules and reuses
 * the same session set-up.
 */
#include "clubs/club_month_items.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "clubs/club_member_list.h"
#include "clubs/club_months.h"
#include "core/modules.h"
#include "core/session.h"
#include "core/table_open.h"
#include "platform/store/date.h"
#include "platform/store/decimal.h"
#include "platform/store/schema.h"
#include "platform/store/table.h"
#include "platform/store/value.h"
#include "support/data_set_screen_fixture.h"

namespace quorvane::testing {
namespace {

using platform::Date;
using platform::Decimal;
using platform::Value;

Value num(int64_t n) {
    return Value(n);
}

Value money(const char* text) {
    return Value(Decimal::parseOrThrow(text));
}

// A value that is not a date becomes the default Date, so a comparison fails with a readable
// difference instead of a wrong access.
Date dateOf(const Value& value) {
    return value.isDate() ? value.date() : Date();
}

// Shared ground for the month tests: helpers that append rows, helpers that turn tables and screen
// lines into comparable text, and the fields through which the two registered modules talk to the
// tests.
class ClubMonthItemsTest : public DataSetScreenTest {
protected:
    void readySession(core::Session& s) override {
        // This user is the one that shows up as canceller when a secondary membership is
        // shortened.
        s.login.lastid = "JOE";
        // Position and code differ on purpose of the checks: position 0 stands for code 4, which
        // addMonth stores, and position 1 for code 7.
        s.arrays.shiparr = {{Value("UPS Ground"), num(4)}, {Value("Priority Mail"), num(7)}};
        clubs::registerClubMonthModules(s.modules);
        // Answers an item lookup through the memvar itemvalue, which is how the screen receives
        // the choice. One queued answer is used up per call. The lambda holds this, so the session
        // must not run it after the fixture is gone.
        s.modules.add("skulkup", [this](core::Session& session, const std::vector<Value>&) {
            session.setMemvar("itemvalue", Value(m_lookups.empty() ? "" : m_lookups.front()));
            if (!m_lookups.empty()) {
                m_lookups.pop_front();
            }
        });
        // Records what a batch run was asked to do: the batch number from the first argument, or
        // -1 without one, and the cut-off date and month number from memvars. Both memvars are
        // dereferenced, so the screen has to set them before it runs this module.
        s.modules.add("ocpross", [this](core::Session& session, const std::vector<Value>& args) {
            const int64_t batch = args.empty() ? -1 : platform::integerOf(args[0]);
            m_processed.push_back(batch);
            m_cutoffs.push_back(dateOf(*session.memvar("oclastdate")));
            m_months.push_back(platform::integerOf(*session.memvar("ocordernum")));
            if (m_addsOrders) {
                auto ocords = data().open(*m_registry.find("ocords"), "ocords_pross");
                for (ocords->goTop(); !ocords->eof(); ocords->skip()) {
                    // The count is raised and not lowered: with three batches stored, a run of
                    // batch 4 sets it to 4, while a run of batch 1 leaves it at 3.
                    if (platform::integerOf(ocords->get("ocordernum")) == m_months.back() &&
                        platform::integerOf(ocords->get("ocbatchcnt")) < batch) {
                        ocords->replace("ocbatchcnt", num(batch));
                    }
                }
            }
        });
    }

    // Splits an item over two tables: the description goes to skus, while price, tax flag and
    // default quantity go to skumast. With withStock false the last three arguments before it are
    // therefore not stored anywhere.
    void addItem(const char* item, const char* desc, bool active, const char* price, bool taxable,
                 int64_t defaultqty, bool withStock = true) {
        appendRow(data(), "skus",
                  {{"item", Value(item)},
                   {"sku", Value(item)},
                   {"desc", Value(desc)},
                   {"active", Value(active)}});
        if (withStock) {
            appendRow(data(), "skumast",
                      {{"sku", Value(item)},
                       {"active", Value(active)},
                       {"unlist", money(price)},
                       {"taxable", Value(taxable)},
                       {"defaultqty", num(defaultqty)}});
        }
    }

    void addClub(int64_t number, const char* name, bool secondary = false) {
        appendRow(data(), "orvello",
                  {{"orvlnum", num(number)},
                   {"orvlname", Value(name)},
                   {"active", Value(true)},
                   {"secondary", Value(secondary)}});
    }

    // The last day is worked out from month and year, so month 2 of 2024 is stored with
    // 02/29/2024. Extra fields in more are appended after the fixed ones, and a nonzero batches
    // gives a month that has already been processed that many times.
    void addMonth(int64_t number, int64_t club, const char* month, int64_t monthNo, int64_t year,
                  int64_t batches = 0, std::vector<std::pair<std::string, Value>> more = {}) {
        std::vector<std::pair<std::string, Value>> fields = {
            {"ocordernum", num(number)},  {"orvlnum", num(club)},
            {"ocmonth", Value(month)},    {"ocmonthno", num(monthNo)},
            {"ocyear", num(year)},        {"oclastdate", Value(clubs::FindLastDay(monthNo, year))},
            {"ocbatchcnt", num(batches)}, {"shipvia", num(4)}};
        fields.insert(fields.end(), more.begin(), more.end());
        appendRow(data(), "ocords", fields);
    }

    // The line number is taken as given, and it counts across months: the fixture gives month 1
    // the number 4 and month 3 the numbers 1, 2, 5 and 6.
    void addLine(int64_t month, int64_t number, const char* item, int64_t qty, const char* price,
                 bool taxable) {
        appendRow(data(), "ocitems",
                  {{"ocordernum", num(month)},
                   {"ocitemnum", num(number)},
                   {"item", Value(item)},
                   {"quanto", num(qty)},
                   {"it_unlist", money(price)},
                   {"taxable", Value(taxable)}});
    }

    /// Marks deleted, as an outside party, every row of a table whose field holds `value`.
    void deleteWhere(const char* table, const char* field, int64_t value) {
        auto t = data().open(*m_registry.find(table), std::string(table) + "_del");
        // Record numbers are collected first and the rows deleted in a second pass, so the scan
        // does not move through a table that is changing under it.
        std::vector<int64_t> recnos;
        for (t->goTop(); !t->eof(); t->skip()) {
            if (platform::integerOf(t->get(field)) == value) {
                recnos.push_back(t->recno());
            }
        }
        for (int64_t recno : recnos) {
            ASSERT_TRUE(t->go(recno));
            t->deleteRecord();
        }
    }

    /// Every `ocitems` row, deleted ones too, as number|item|qty|price|taxable|deleted.
    std::vector<std::string> allLines() {
        auto t = data().open(*m_registry.find("ocitems"), "ocitems_all");
        // Without this the scan would pass over deleted rows, and the tests could not tell a
        // flagged line from one that was never written.
        t->setShowDeleted(true);
        std::vector<std::string> out;
        for (t->goTop(); !t->eof(); t->skip()) {
            out.push_back(std::to_string(platform::integerOf(t->get("ocordernum"))) + "|" +
                          std::to_string(platform::integerOf(t->get("ocitemnum"))) + "|" +
                          platform::textOf(t->get("item")) + "|" +
                          std::to_string(platform::integerOf(t->get("quanto"))) + "|" +
                          platform::decimalOf(t->get("it_unlist")).toString(2) + "|" +
                          (platform::logicalOf(t->get("taxable")) ? "T" : "F") +
                          (t->deleted() ? "|deleted" : ""));
        }
        return out;
    }

    /// Club 1 "Cheese" with months 1 (January 2024) and 3 (March 2024, two lines shown, one
    /// whose item is gone, one deleted); club 2 "Wine" with month 2.
    void fixture() {
        // The four items cover the ways an entry can turn out: taxable with a default quantity of
        // 3, untaxed with a default of 0, inactive, and lacking a skumast row.
        addItem("TEA", "Tea leaves", true, "4.50", true, 3);
        addItem("MUG", "Coffee mug", true, "12.00", false, 0);
        addItem("OLD", "Old stock", false, "1.00", true, 1);
        addItem("NOSTOCK", "Without stock record", true, "1.00", true, 1, false);
        addClub(1, "Cheese");
        addClub(2, "Wine");
        addMonth(1, 1, "January", 1, 2024);
        addMonth(2, 2, "February", 2, 2024);
        addMonth(3, 1, "March", 3, 2024);
        addLine(1, 4, "MUG", 1, "12.00", false);
        addLine(3, 1, "TEA", 2, "4.50", true);
        addLine(3, 2, "MUG", 1, "12.00", false);
        addLine(3, 5, "GONE", 1, "1.00", true);
        // Number 6 is the highest in the table and belongs to the row deleted next, so a new line
        // that gets 7 proves that deleted rows were counted.
        addLine(3, 6, "TEA", 9, "4.50", true);
        deleteWhere("ocitems", "ocitemnum", 6);
    }

    // Starts a session and leaves the club list standing on the named club, which is how the
    // screen object learns what club to show. Names are compared without trailing blanks. If the
    // name is missing the list ends at eof, and the EXPECT reports it but lets the test go on.
    core::Session& openOn(const char* club) {
        core::Session& s = begin();
        clubs::buildOrvlTmp(s);
        platform::Table* list = s.area(clubs::kOrvlTmpArea);
        for (list->goTop(); !list->eof(); list->skip()) {
            if (platform::rtrim(platform::textOf(list->get("orvlname"))) == club) {
                break;
            }
        }
        EXPECT_FALSE(list->eof()) << club;
        return s;
    }

    // Shows the lines as the screen object holds them, unlike allLines, which reads the table. A
    // line not yet saved has the number 0 in front.
    static std::vector<std::string> items(const clubs::ClubMonthItems& m) {
        std::vector<std::string> out;
        for (const clubs::ClubMonthLine& line : m.lines()) {
            out.push_back(std::to_string(line.ocitemnum) + "|" + line.item + "|" + line.desc + "|" +
                          std::to_string(line.quanto) + "|" + line.it_unlist.toString(2) + "|" +
                          (line.taxable ? "T" : "F"));
        }
        return out;
    }

    // Answers for skulkup, taken from the front; a test fills it before it calls a lookup.
    std::deque<std::string> m_lookups;
    // This and the next two vectors grow together, one entry per run of ocpross, so equal
    // positions describe the same run.
    std::vector<int64_t> m_processed;
    std::vector<Date> m_cutoffs;
    std::vector<int64_t> m_months;
    // While false, ocpross leaves the tables alone, as when a user closes the processing screen
    // without creating orders.
    bool m_addsOrders = false;
};

// --- opening --------------------------------------------------------------------------------

TEST_P(ClubMonthItemsTest, OpeningShowsTheLastMonthWithItsShownLinesAndTotal) {
    // Cheese has months 1 and 3, and the screen opens on 3. Of its four stored lines two are
    // shown: number 5 names an item with no skus row and number 6 is deleted.
    fixture();
    core::Session& s = openOn("Cheese");
    clubs::ClubMonthItems m(s, "EDIT");
    EXPECT_TRUE(m.clubFound());
    EXPECT_EQ(m.ocordernum(), 3);
    EXPECT_EQ(m.heading(), "Cheese  March  2024");
    EXPECT_EQ(m.cutoff(), Date(2024, 3, 31));
    EXPECT_EQ(items(m), (std::vector<std::string>{"1|TEA|Tea leaves|2|4.50|T",
                                                  "2|MUG|Coffee mug|1|12.00|F"}));
    EXPECT_EQ(m.current(), 0);
    // 2 x 4.50 for TEA plus 1 x 12.00 for MUG.
    EXPECT_EQ(m.subtotal(), Decimal::parseOrThrow("21.00"));
    EXPECT_EQ(m.lineText(0), "TEA          Tea leaves              2          $9.00");
    EXPECT_EQ(m.lineText(1), "MUG          Coffee mug              1         $12.00");
    EXPECT_EQ(m.lineTotalText(0), "    9.00");
    EXPECT_EQ(m.shipPosition(), 0);
    EXPECT_EQ(m.batchList(), std::vector<int64_t>{0});
    EXPECT_EQ(m.batchPosition(), 0);
    // Opening leaves the four move buttons enabled even though month 3 is the club's last; a move
    // is what switches them off.
    EXPECT_TRUE(m.firstEnabled() && m.previousEnabled() && m.nextEnabled() && m.lastEnabled());
    // Zero value changes the total alone: the lines and their prices stay, so switching it off
    // brings 21.00 back.
    m.setZeroValue(true);
    EXPECT_EQ(m.subtotal(), Decimal());
    EXPECT_EQ(m.lines().size(), 2U);
    m.setZeroValue(false);
    EXPECT_EQ(m.subtotal(), Decimal::parseOrThrow("21.00"));
    // The list of shown entries is compared as a whole, so one extra message or wait text during
    // opening would fail here.
    const std::vector<platform::ShownEntry> waits = {
        {platform::ShownKind::Wait, std::string(clubs::kRefreshSkusWaitText)}};
    EXPECT_EQ(ui().shown(), waits);
    finish();
}

TEST_P(ClubMonthItemsTest, AMonthWithoutLinesShowsAnEmptyListAndZero) {
    fixture();
    core::Session& s = openOn("Wine");
    clubs::ClubMonthItems m(s, "EDIT");
    EXPECT_TRUE(m.lines().empty());
    EXPECT_EQ(m.current(), -1);
    EXPECT_EQ(m.subtotal(), Decimal());
    finish();
}

TEST_P(ClubMonthItemsTest, AMissingClubIsReportedAndNothingLoaded) {
    fixture();
    core::Session& s = openOn("Cheese");
    // The club goes after the list was built, so the list still offers it and the screen object
    // has to notice the loss when it looks the club up.
    deleteWhere("orvello", "orvlnum", 1);
    clubs::ClubMonthItems m(s, "ADD");
    EXPECT_FALSE(m.clubFound());
    EXPECT_EQ(messages(), std::vector<std::string>{std::string(clubs::kClubMissingText)});
    EXPECT_TRUE(m.lines().empty());
    EXPECT_EQ(m.batchList(), std::vector<int64_t>{0});
    finish();
}

TEST_P(ClubMonthItemsTest, EachMissingSpecialItemIsReportedOnce) {
    fixture();
    // Month 9 is the highest of Wine and so the one opened. TEA exists, while the other two
    // special items do not, which gives the same message twice.
    addMonth(
        9, 2, "April", 4, 2024, 0,
        {{"ocinstsku", Value("TEA")}, {"ocoutstsku", Value("NOPE")}, {"ocshipsku", Value("NADA")}});
    core::Session& s = openOn("Wine");
    clubs::ClubMonthItems m(s, "EDIT");
    EXPECT_EQ(m.ocordernum(), 9);
    EXPECT_EQ(messages(), (std::vector<std::string>{std::string(clubs::kSkuNotFoundText),
                                                    std::string(clubs::kSkuNotFoundText)}));
    finish();
}

struct LineTextCase {
    int64_t quanto;
    const char* text;   // the list row
    const char* total;  // the current line's total box
};

// One line of MUG at 12.00 is kept and its quantity varied, so the texts show where a mask runs
// out. At 10 the amount 120.00 fills the six places of the list and the dollar sign drops out. At
// 100 the amount 1,200.00 overflows the list but fits the total box, at 1000 both show stars, and
// at 12345 the four places of the quantity do too.
TEST_P(ClubMonthItemsTest, ListRowsAndTotalsKeepTheirMasks) {
    fixture();
    const std::vector<LineTextCase> cases = {
        {0, "MUG          Coffee mug              0          $0.00", "    0.00"},
        {1, "MUG          Coffee mug              1         $12.00", "   12.00"},
        {10, "MUG          Coffee mug             10         120.00", "  120.00"},
        {100, "MUG          Coffee mug            100         ***.**", "1,200.00"},
        {1000, "MUG          Coffee mug           1000         ***.**", "*,***.**"},
        {12345, "MUG          Coffee mug           ****         ***.**", "*,***.**"},
    };
    core::Session& s = openOn("Wine");
    clubs::ClubMonthItems m(s, "EDIT");
    m.addLine();
    m.leaveItem("MUG");
    for (const LineTextCase& c : cases) {
        m.leaveQuantity(c.quanto);
        EXPECT_EQ(m.lineText(0), c.text) << c.quanto;
        EXPECT_EQ(m.lineTotalText(0), c.total) << c.quanto;
    }
    finish();
}

// --- line editing ---------------------------------------------------------------------------

struct ItemEntryCase {
    const char* name;
    const char* typed;
    const char* line;  // the line as items() shows it after leaving the field
    bool message;
};

// Typed text is trimmed and put in upper case before the search, so " mug " finds MUG. An item
// that is unknown, inactive or without a stock record stays in the line as typed, with no
// description, a price of 0.00 and the tax flag set, and the focus stays on the field. A blank
// entry gives no message.
TEST_P(ClubMonthItemsTest, LeavingTheItemFieldTakesTheItemOrSaysItIsNotFound) {
    fixture();
    const std::vector<ItemEntryCase> cases = {
        {"an active item", " mug ", "0|MUG|Coffee mug|0|12.00|F", false},
        {"an unknown item", "nope", "0|NOPE||0|0.00|T", true},
        {"an inactive item", "OLD", "0|OLD||0|0.00|T", true},
        {"an item without stock record", "NOSTOCK", "0|NOSTOCK||0|0.00|T", true},
        {"a blank item", "   ", "0|||0|0.00|T", false},
    };
    for (const ItemEntryCase& c : cases) {
        // A new session and screen object per case keep an added line from carrying over; the
        // lines here are not saved, so the table stays as the fixture left it.
        core::Session& s = openOn("Wine");
        clubs::ClubMonthItems m(s, "EDIT");
        ui().clear();
        m.addLine();
        m.leaveItem(c.typed);
        EXPECT_EQ(items(m), std::vector<std::string>{c.line}) << c.name;
        EXPECT_EQ(messages(), c.message
                                  ? std::vector<std::string>{std::string(clubs::kItemNotFoundText)}
                                  : std::vector<std::string>{})
            << c.name;
        if (c.message) {
            EXPECT_EQ(m.focus(), "item") << c.name;
        }
    }
}

struct LookupCase {
    const char* name;
    bool withButton;  // LookupItem; else F8 (SelItem)
    bool addFirst;
    const char* chosen;
    std::vector<std::string> lines;
    std::vector<std::string> messages;
};

// Covers both ways into skulkup. They differ in the message for an item not found and in the
// quantity: for TEA the button fills in the default of 3, while F8 leaves the 0 of the new line.
// In these cases the focus ends on the quantity, even when the item was not found, whereas leaving
// the item field with an unknown item keeps it there.
TEST_P(ClubMonthItemsTest, TheTwoLookupsSayNotFoundInTheirOwnWords) {
    fixture();
    const std::vector<LookupCase> cases = {
        {"F8 on an unknown item",
         false,
         true,
         "NOPE",
         {"0|NOPE||0|0.00|T"},
         {std::string(clubs::kSelItemNotFoundText)}},
        {"the button on an inactive item",
         true,
         true,
         "OLD",
         {"0|OLD||0|0.00|T"},
         {std::string(clubs::kLookupNotFoundText)}},
        {"the button takes the default quantity",
         true,
         true,
         "TEA",
         {"0|TEA|Tea leaves|3|4.50|T"},
         {}},
        {"F8 keeps the quantity", false, true, "TEA", {"0|TEA|Tea leaves|0|4.50|T"}, {}},
        {"without a line one is added", true, false, "MUG", {"0|MUG|Coffee mug|0|12.00|F"}, {}},
        {"cancelled", true, true, "", {"0|||0|0.00|T"}, {}},
    };
    for (const LookupCase& c : cases) {
        core::Session& s = openOn("Wine");
        clubs::ClubMonthItems m(s, "EDIT");
        ui().clear();
        // The case that skips this starts with an empty list, since month 2 of Wine has no lines,
        // and so shows that the lookup adds a line itself.
        if (c.addFirst) {
            m.addLine();
        }
        m_lookups = {c.chosen};
        if (c.withButton) {
            m.LookupItem();
        } else {
            m.SelItem();
        }
        EXPECT_EQ(items(m), c.lines) << c.name;
        EXPECT_EQ(messages(), c.messages) << c.name;
        EXPECT_EQ(m.focus(), "quanto") << c.name;
    }
}

TEST_P(ClubMonthItemsTest, ALookupReplacesTheItemOfTheCurrentLine) {
    fixture();
    core::Session& s = openOn("Cheese");
    clubs::ClubMonthItems m(s, "EDIT");
    m.setCurrent(1);
    m_lookups = {"TEA"};
    m.LookupItem();
    // The second line keeps its number 2 and its quantity 1; the default quantity of TEA, 3, does
    // not replace a quantity that is already there. The total becomes 2 x 4.50 + 1 x 4.50 = 13.50.
    EXPECT_EQ(items(m),
              (std::vector<std::string>{"1|TEA|Tea leaves|2|4.50|T", "2|TEA|Tea leaves|1|4.50|T"}));
    EXPECT_EQ(m.subtotal(), Decimal::parseOrThrow("13.50"));
    finish();
}

TEST_P(ClubMonthItemsTest, DeleteMakesTheNextLineCurrentOrTheFirstAfterTheLast) {
    fixture();
    core::Session& s = openOn("Cheese");
    clubs::ClubMonthItems m(s, "EDIT");
    m.addLine();
    // OLD is inactive, so this third line has a price of 0.00 and adds nothing to the total; its
    // message is cleared next.
    m.leaveItem("OLD");
    ui().clear();
    m.setCurrent(0);
    m.deleteLine();
    EXPECT_EQ(m.current(), 0);
    EXPECT_EQ(m.lines()[0].item, "MUG");
    // Two lines are left, MUG and OLD. Deleting the last one has no next line to go to, so the
    // first becomes current, and once that is deleted too the position is -1.
    m.setCurrent(1);
    m.deleteLine();
    EXPECT_EQ(m.current(), 0);
    EXPECT_EQ(m.subtotal(), Decimal::parseOrThrow("12.00"));
    m.deleteLine();
    EXPECT_EQ(m.current(), -1);
    EXPECT_EQ(m.subtotal(), Decimal());
    finish();
}

// --- saving ---------------------------------------------------------------------------------

TEST_P(ClubMonthItemsTest, TheFirstLineEverStoredIsNumberOne) {
    // The whole fixture is not used here because it stores lines; this test needs an ocitems table
    // with no rows, where there is no highest number to count from.
    addItem("TEA", "Tea leaves", true, "4.50", true, 3);
    addClub(1, "Cheese");
    addMonth(1, 1, "March", 3, 2024);
    core::Session& s = openOn("Cheese");
    clubs::ClubMonthItems m(s, "EDIT");
    m.addLine();
    m.leaveItem("TEA");
    m.leaveQuantity(2);
    m.addLine();
    m.leaveItem("TEA");
    ASSERT_TRUE(m.SaveRec());
    // The second line keeps quantity 0: typing an item does not fill in its default quantity of 3,
    // unlike the lookup button.
    EXPECT_EQ(allLines(), (std::vector<std::string>{"1|1|TEA|2|4.50|T", "1|2|TEA|0|4.50|T"}));
    // The numbers are written back into the lines in memory, which is how a later save can
    // recognise them as stored.
    EXPECT_EQ(m.lines()[0].ocitemnum, 1);
    EXPECT_EQ(m.lines()[1].ocitemnum, 2);
    finish();
}

// Deleted rows count for the highest number; a stored line deleted is flagged, one added and
// deleted before saving never reaches the table, a line whose item is gone stays as it is.
TEST_P(ClubMonthItemsTest, SaveWritesTheMonthAndItsLinesNumberingPastDeletedRows) {
    fixture();
    core::Session& s = openOn("Cheese");
    clubs::ClubMonthItems m(s, "EDIT");
    m.leaveQuantity(5);  // TEA, the current line
    m.setCurrent(1);
    m.deleteLine();  // MUG, stored as 2
    m.addLine();
    m.leaveItem("OLD");
    m.deleteLine();  // never stored
    m.addLine();
    m.leaveItem("MUG");
    m.leaveQuantity(2);
    // Zero value is saved as a flag of the month; the rows below still carry their prices of 4.50
    // and 12.00.
    m.setZeroValue(true);
    m.setShipPosition(1);
    ASSERT_TRUE(m.SaveRec());
    // The new MUG line gets 7, one more than the deleted 6. The OLD line, added and removed before
    // the save, uses up no number. GONE was not shown on the screen and keeps its row unchanged.
    EXPECT_EQ(allLines(),
              (std::vector<std::string>{"1|4|MUG|1|12.00|F", "3|1|TEA|5|4.50|T",
                                        "3|2|MUG|1|12.00|F|deleted", "3|5|GONE|1|1.00|T",
                                        "3|6|TEA|9|4.50|T|deleted", "3|7|MUG|2|12.00|F"}));
    // Months 1 and 2 keep their values, and month 3 has code 7 from shipping position 1.
    EXPECT_EQ(boxRows("ocords", {"ocordernum", "crzeroval", "shipvia"}),
              (std::vector<std::string>{"1|F|4", "2|F|4", "3|T|7"}));
    // A second save writes the same rows again and appends nothing.
    ASSERT_TRUE(m.SaveRec());
    EXPECT_EQ(allLines().size(), 6U);
    m.save();
    EXPECT_TRUE(m.closed());
    finish();
}

TEST_P(ClubMonthItemsTest, CancelAsksAndLeavesTheTableAlone) {
    fixture();
    core::Session& s = openOn("Cheese");
    clubs::ClubMonthItems m(s, "EDIT");
    m.addLine();
    m.leaveItem("MUG");
    // The answer has to be queued before cancel(), because the question is asked inside that call.
    // No leaves the screen open and yes closes it.
    ui().expectYesNo("Cancel Changes?", false);
    m.cancel();
    EXPECT_FALSE(m.closed());
    ui().expectYesNo("Cancel Changes?", true);
    m.cancel();
    EXPECT_TRUE(m.closed());
    // Five rows is what the fixture stores, the deleted one included, so the added MUG line was
    // dropped.
    EXPECT_EQ(allLines().size(), 5U);
    finish();
}

// --- moves and the cut-off date -------------------------------------------------------------

struct MoveCase {
    const char* move;
    int64_t month;
    bool first, previous, next, last;
    Date cutoff;
};

// The cases run on one screen object, so each starts from the month the one before it ended on,
// and their order matters. Buttons are switched off by first(), by last() and by a step that finds
// no further month. A next or previous that does reach a month enables the four again, even when
// that month is the club's first or last.
TEST_P(ClubMonthItemsTest, MovesSetTheirButtonsAndTheCutOffDate) {
    fixture();
    core::Session& s = openOn("Cheese");
    clubs::ClubMonthItems m(s, "ADD");
    // The clock stands at 03/05/2024.
    const std::vector<MoveCase> cases = {
        {"last onto the same month", 3, true, true, false, false, Date(2024, 3, 5)},
        {"first", 1, false, false, true, true, Date(2024, 1, 31)},
        {"previous past the start", 1, false, false, true, true, Date(2024, 1, 31)},
        {"next", 3, true, true, true, true, Date(2024, 3, 5)},
        {"next past the end", 3, true, true, false, false, Date(2024, 3, 5)},
        {"previous", 1, true, true, true, true, Date(2024, 1, 31)},
    };
    for (const MoveCase& c : cases) {
        const std::string move = c.move;
        if (move.starts_with("last")) {
            m.last();
        } else if (move.starts_with("first")) {
            m.first();
        } else if (move.starts_with("previous")) {
            m.previous();
        } else {
            m.next();
        }
        EXPECT_EQ(m.ocordernum(), c.month) << c.move;
        EXPECT_EQ(m.firstEnabled(), c.first) << c.move;
        EXPECT_EQ(m.previousEnabled(), c.previous) << c.move;
        EXPECT_EQ(m.nextEnabled(), c.next) << c.move;
        EXPECT_EQ(m.lastEnabled(), c.last) << c.move;
        EXPECT_EQ(m.cutoff(), c.cutoff) << c.move;
        // The screen was opened with "ADD"; the first move already turns the mode to "EDIT".
        EXPECT_EQ(m.mode(), "EDIT") << c.move;
    }
    EXPECT_EQ(items(m), std::vector<std::string>{"4|MUG|Coffee mug|1|12.00|F"});
    // The stored last day never changes.
    EXPECT_EQ(boxRows("ocords", {"ocordernum", "oclastdate"}),
              (std::vector<std::string>{"1|01/31/2024", "2|02/29/2024", "3|03/31/2024"}));
    finish();
}

TEST_P(ClubMonthItemsTest, AMoveSavesTheShownMonthFirst) {
    fixture();
    core::Session& s = openOn("Cheese");
    clubs::ClubMonthItems m(s, "EDIT");
    m.addLine();
    m.leaveItem("TEA");
    // Leaving the month writes the new line as number 7 without a call to SaveRec. Going back
    // reads the month from the table again, and the three lines are TEA, MUG and the new TEA.
    m.first();
    EXPECT_EQ(allLines().back(), "3|7|TEA|0|4.50|T");
    m.last();
    EXPECT_EQ(m.lines().size(), 3U);
    finish();
}

// --- batches --------------------------------------------------------------------------------

TEST_P(ClubMonthItemsTest, WithoutBatchesCurrentBatchProcessesBatchOneAndTheListStaysAtZero) {
    fixture();
    core::Session& s = openOn("Cheese");
    clubs::ClubMonthItems m(s, "EDIT");
    m.addLine();
    m.leaveItem("MUG");
    m.currentBatch();
    // The list offers 0 because no batch is stored, but the run is asked for batch 1. As ocpross
    // adds nothing at first, the stored count stays 0 and so does the list.
    EXPECT_EQ(m_processed, std::vector<int64_t>{1});
    EXPECT_EQ(m_months, std::vector<int64_t>{3});
    EXPECT_EQ(m_cutoffs, std::vector<Date>{Date(2024, 3, 31)});
    EXPECT_EQ(m.batchList(), std::vector<int64_t>{0});
    // The added line was current before the run; the first one is current again afterwards.
    EXPECT_EQ(m.current(), 0);
    EXPECT_EQ(allLines().back(), "3|7|MUG|0|12.00|F");  // saved first
    EXPECT_EQ(platform::textOf(*s.memvar("orvlname")), "Cheese");
    // Once the processing screen added orders, the list grows to the new batch.
    m_addsOrders = true;
    m.currentBatch();
    EXPECT_EQ(m_processed, (std::vector<int64_t>{1, 1}));
    EXPECT_EQ(m.batchList(), std::vector<int64_t>{1});
    finish();
}

TEST_P(ClubMonthItemsTest, AMonthOfThreeBatchesOffersThemAndNewBatchProcessesTheFourth) {
    fixture();
    addMonth(10, 2, "May", 5, 2024, 3);
    core::Session& s = openOn("Wine");
    clubs::ClubMonthItems m(s, "EDIT");
    // A count of 3 gives the choices 1 to 3, with the latest preselected at position 2.
    EXPECT_EQ(m.batchList(), (std::vector<int64_t>{1, 2, 3}));
    EXPECT_EQ(m.batchPosition(), 2);
    m.newBatch();
    // A new batch is the stored count plus one. This run creates no orders, so the count remains
    // 3, and the later newBatch asks for 4 again; that time the count rises, the list grows to
    // four and the new batch is selected.
    EXPECT_EQ(m_processed, std::vector<int64_t>{4});
    EXPECT_EQ(m.batchList(), (std::vector<int64_t>{1, 2, 3}));
    m.setBatchPosition(0);
    m.currentBatch();
    EXPECT_EQ(m_processed, (std::vector<int64_t>{4, 1}));
    m_addsOrders = true;
    m.newBatch();
    EXPECT_EQ(m_processed, (std::vector<int64_t>{4, 1, 4}));
    EXPECT_EQ(m.batchList(), (std::vector<int64_t>{1, 2, 3, 4}));
    EXPECT_EQ(m.batchPosition(), 3);
    finish();
}

// Both customers joined Cheese before the cut-off, but 51 already has an order in batch 1 of month
// 3 and is left out of both lists, so 50 remains.
TEST_P(ClubMonthItemsTest, MembersOpensTheListOfTheChosenBatchAtTheCutOff) {
    fixture();
    appendRow(data(), "cust", {{"custnum", num(50)}, {"lastname", Value("Lee")}});
    appendRow(data(), "cust", {{"custnum", num(51)}, {"lastname", Value("Ray")}});
    for (int64_t member : {50, 51}) {
        appendRow(data(), "orvlcust",
                  {{"ocnum", num(member)},
                   {"custnum", num(member)},
                   {"orvlnum", num(1)},
                   {"ocodr_st", Value("A")},
                   {"oc_start", Value(Date(2024, 1, 1))}});
    }
    appendRow(data(), "orders",
              {{"ordernum", num(900)},
               {"custnum", num(51)},
               {"ocordernum", num(3)},
               {"ocbatchnum", num(1)},
               {"odr_status", Value("A")}});
    core::Session& s = openOn("Cheese");
    clubs::ClubMonthItems m(s, "EDIT");
    // The expected form has to be set before members(), since the list opens inside that call, and
    // its callback must exit the list so that the call can return.
    screens().expectForm<clubs::ClubMemberList>([](clubs::ClubMemberList& list) {
        EXPECT_EQ(list.custnums(), std::vector<int64_t>{50});
        list.exit();
    });
    m.members();
    screens().expectForm<clubs::ClubMemberList>([](clubs::ClubMemberList& list) {
        EXPECT_EQ(list.custnums(), std::vector<int64_t>{50});
        list.exit();
    });
    m.newMembers();
    EXPECT_EQ(dateOf(*s.memvar("oclastdate")), Date(2024, 3, 31));
    EXPECT_EQ(platform::integerOf(*s.memvar("ocordernum")), 3);
    finish();
}

// --- secondary memberships ------------------------------------------------------------------

class SecondaryEndDatesTest : public ClubMonthItemsTest {
protected:
    // Appends one membership. A default Date as end means open-ended, and the status "A" marks it
    // as running, in contrast to the "D" of a cancelled one.
    void member(int64_t ocnum, int64_t custnum, int64_t club, bool secondary, Date start, Date end,
                const char* status = "A", const char* cancelBy = "") {
        appendRow(data(), "orvlcust",
                  {{"ocnum", num(ocnum)},
                   {"custnum", num(custnum)},
                   {"orvlnum", num(club)},
                   {"secondary", Value(secondary)},
                   {"oc_start", Value(start)},
                   {"oc_end", Value(end)},
                   {"ocodr_st", Value(status)},
                   {"occancelby", Value(cancelBy)}});
    }

    /// Club 1 primary, club 2 secondary, club 3 another secondary; the clock stands at
    /// 03/05/2024. Secondary memberships are numbered 100 + the customer.
    void memberships() {
        addClub(1, "Cheese");
        addClub(2, "Wine", true);
        addClub(3, "Cigars", true);
        // The screen object needs a month of Wine to open on; the update itself is called with the
        // club number alone.
        addMonth(1, 2, "March", 3, 2024);
        const Date jan(2024, 1, 1);
        const Date jun(2024, 6, 30);
        const Date sep(2024, 9, 30);
        const Date later(2025, 12, 31);
        // 30: two primaries with ends: the latest becomes the end.
        member(130, 30, 2, true, jan, Date(), "A", "ZZ");
        member(1, 30, 1, false, jan, jun);
        member(2, 30, 1, false, jan, sep);
        // 31: already ends before the primary: unchanged.
        member(131, 31, 2, true, jan, Date(2024, 8, 31));
        member(3, 31, 1, false, jan, sep);
        // 32: ends after the primary: shortened.
        member(132, 32, 2, true, jan, later);
        member(4, 32, 1, false, jan, sep);
        // 33: one primary open-ended: never lengthened, unchanged.
        member(133, 33, 2, true, jan, later);
        member(5, 33, 1, false, jan, sep);
        member(6, 33, 1, false, jan, Date());
        // 34: no primary: ended and cancelled today, the canceller kept.
        member(134, 34, 2, true, jan, Date(), "A", "ABC");
        // 35: a cancelled primary does not count.
        member(135, 35, 2, true, jan, Date());
        member(7, 35, 1, false, jan, sep, "D");
        // 36: a primary that has not started does not count.
        member(136, 36, 2, true, jan, Date());
        member(8, 36, 1, false, Date(2024, 4, 1), sep);
        // 37: a secondary membership that has not started is left alone.
        member(137, 37, 2, true, Date(2024, 4, 1), Date());
        // 38: a primary that ended today does not count.
        member(138, 38, 2, true, jan, Date());
        member(9, 38, 1, false, jan, Date(2024, 3, 5));
        // 39: another secondary club's membership is no primary.
        member(139, 39, 2, true, jan, Date());
        member(10, 39, 3, true, jan, Date());
    }

    // Keeps the rows numbered 100 and up, which are the secondary memberships of club 2; number 10
    // is secondary as well but belongs to club 3 and falls out. The number is the text before the
    // first bar.
    std::vector<std::string> secondaries() {
        std::vector<std::string> out;
        for (const std::string& row :
             boxRows("orvlcust", {"ocnum", "oc_end", "occanceldt", "occancelby", "ocodr_st"})) {
            if (std::stoi(row.substr(0, row.find('|'))) >= 100) {
                out.push_back(row);
            }
        }
        return out;
    }
};

TEST_P(SecondaryEndDatesTest, SecondaryMembershipsFollowTheirPrimariesAndAreNeverLengthened) {
    memberships();
    core::Session& s = begin();
    EXPECT_EQ(clubs::UpdateSecondaryEndDates(s, 2), 0);
    // Two outcomes can be told apart. Shortened to a primary's end (130, 132), a membership keeps
    // status A and gets today's cancel date and JOE as canceller, even over the earlier ZZ.
    // Without a primary that counts (134, 135, 136, 138, 139), it ends today with status D, and
    // the canceller stays as it was, ABC or blank. 131, 133 and 137 are left untouched.
    EXPECT_EQ(secondaries(), (std::vector<std::string>{
                                 "130|09/30/2024|03/05/2024|JOE|A",
                                 "131|08/31/2024|||A",
                                 "132|09/30/2024|03/05/2024|JOE|A",
                                 "133|12/31/2025|||A",
                                 "134|03/05/2024|03/05/2024|ABC|D",
                                 "135|03/05/2024|03/05/2024||D",
                                 "136|03/05/2024|03/05/2024||D",
                                 "137||||A",
                                 "138|03/05/2024|03/05/2024||D",
                                 "139|03/05/2024|03/05/2024||D",
                             }));
    const std::vector<platform::ShownEntry> waits = {
        {platform::ShownKind::Wait, std::string(clubs::kSecondaryWaitText)}};
    EXPECT_EQ(ui().shown(), waits);
    finish();
}

TEST_P(SecondaryEndDatesTest, OnlyANewMonthOfASecondaryClubInAddBringsThemInLine) {
    memberships();
    {
        core::Session& s = openOn("Wine");
        clubs::ClubMonthItems m(s, "EDIT");
        EXPECT_EQ(secondaries()[0], "130|||ZZ|A");
    }
    core::Session& s = openOn("Wine");
    clubs::ClubMonthItems m(s, "ADD");
    EXPECT_EQ(secondaries()[0], "130|09/30/2024|03/05/2024|JOE|A");
    finish();
}

struct RelocateCase {
    const char* name;
    // Number of the membership that is deleted while the update is running.
    int64_t gone;
    std::string message;
    std::string first;  // membership 130 after the run
};

// Memberships are handled in ascending order and written one by one. When one is gone, the update
// stops with -1 and a message, and what it wrote before stays: 130 is already shortened while 139
// is still open.
TEST_P(SecondaryEndDatesTest, AMembershipThatCannotBeFoundAgainStopsTheUpdate) {
    memberships();
    const std::vector<RelocateCase> cases = {
        {"with a primary", 132, std::string(clubs::kRelocate322Text),
         "130|09/30/2024|03/05/2024|JOE|A"},
        {"without a primary", 134, std::string(clubs::kRelocate323Text),
         "130|09/30/2024|03/05/2024|JOE|A"},
    };
    // The second case works on the tables the first one left: 130 has its new end and 132 is
    // deleted, so the update now gets as far as 134.
    for (const RelocateCase& c : cases) {
        core::Session& s = begin();
        ui().clear();
        // The callback receives the number of a membership before that row is looked up again for
        // writing, so deleting the row here makes it vanish between the two.
        const int result = clubs::UpdateSecondaryEndDates(s, 2, [&](int64_t ocnum) {
            if (ocnum == c.gone) {
                deleteWhere("orvlcust", "ocnum", ocnum);
            }
        });
        EXPECT_EQ(result, -1) << c.name;
        EXPECT_EQ(messages(), std::vector<std::string>{c.message}) << c.name;
        EXPECT_EQ(secondaries()[0], c.first) << c.name;
        // The rows after the missing one are not reached.
        EXPECT_EQ(secondaries().back(), "139||||A") << c.name;
    }
}

// A membership held open on another workstation is not written behind its back.
TEST_P(SecondaryEndDatesTest, AMembershipLockedElsewhereStopsTheUpdate) {
    memberships();
    core::Session& other = begin();
    // Opened from the other session and ordered by ocnum, so that seek can find 132 and the lock
    // belongs to someone else than the session under test.
    auto held = core::openDataSetApart(other, "orvlcust", "_held", "ocnum");
    ASSERT_TRUE(held && held->seek(num(132), platform::SeekMode::Exact));
    ASSERT_TRUE(held->lock());
    core::Session& s = begin();
    // Limits the attempts to get the lock, which is held for the whole run, so waiting longer
    // could not help.
    s.lockRetry.attempts = 2;
    EXPECT_EQ(clubs::UpdateSecondaryEndDates(s, 2), -1);
    ASSERT_EQ(messages().size(), 1U);
    EXPECT_TRUE(messages()[0].starts_with("Record is locked by another user. ")) << messages()[0];
    // 130 was written before the update reached the locked row, and 132 keeps its old end date.
    EXPECT_EQ(secondaries()[0], "130|09/30/2024|03/05/2024|JOE|A");
    EXPECT_EQ(secondaries()[2], "132|12/31/2025|||A");
    held->unlock();
}

QUORVANE_INSTANTIATE_ENGINES(ClubMonthItemsTest);
// The derived suite needs its own instantiation; the one for its base does not cover the tests
// declared under this name.
QUORVANE_INSTANTIATE_ENGINES(SecondaryEndDatesTest);

}  // namespace
}  // namespace quorvane::testing
