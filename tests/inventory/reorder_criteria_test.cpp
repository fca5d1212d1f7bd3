/*
 * Checks the reorder criteria screen by calling its methods directly, with small fake modules in
 * place of the lookups and of the purchasing screen it hands its rows to. Process is followed from
 * the typed filters through the rows selected to the open work table, which the fake reads while
 * the screen's call is still in progress. Other tests cover the fixed-width display line against a
 * golden file, the way typed and looked-up values are taken, and the opening and closing of the
 * screen as a module.
 */
#include "inventory/reorder_criteria.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "inventory/item_map_fixture.h"
#include "platform/store/connection.h"
#include "platform/store/database.h"
#include "platform/store/decimal.h"
#include "platform/store/table.h"

namespace quorvane::testing {
namespace {

using inventory::ReorderCriteria;
using platform::Decimal;
using platform::Record;
using platform::Value;
using Strings = std::vector<std::string>;

std::string dataFile(const std::string& name) {
    return (std::filesystem::path(QUORVANE_INVENTORY_TEST_DATA) / name).string();
}

/// A stock record as the selection reads it.
struct Stock {
    // The members are filled by position in seed(), so their order must stay in step with the rows
    // there; four adjacent integers would swap without a compiler error.
    const char* sku;
    int64_t onhand;
    int64_t onorder;
    int64_t reordlevel;
    int64_t reorderqty;
    int64_t vendornum;
    bool active;
};

// Base for the selection tests as well as for the tests that need no stock. It widens the server's
// stock table, writes stock rows from a few figures and records what the screen hands over.
class ReorderCriteriaTest : public ItemMapTest {
protected:
    /// The stock-record fields the server of SQL mode lacks and the selection reads.
    void prepareServer(platform::OdbcConnection& server) override {
        for (const char* column :
             {"possku VARCHAR(18)", "upc VARCHAR(18)", "defaultdsc VARCHAR(50)",
              "uncost NUMERIC(7,2)", "reordlevel INTEGER", "reorderqty INTEGER",
              "vendornum INTEGER", "safetystk INTEGER", "nla BOOLEAN", "outofstk BOOLEAN"}) {
            std::string error;
            // Each column has a statement of its own, so a refusal stops at that column and prints
            // the server's error.
            ASSERT_TRUE(
                server.execute(std::string("ALTER TABLE SKUMAST ADD COLUMN ") + column, {}, error))
                << error;
        }
    }
    // Texts are derived from the SKU, so a row can be recognised in every column: "AT5" gives
    // "PAT5", "UAT5" and "Item AT5". The figures fixed here are the same for each row, and the
    // work table test expects the cost 2.25 back.
    void addStock(const Stock& s) {
        addRow("skumast", {{"sku", Value(s.sku)},
                           {"possku", Value(std::string("P") + s.sku)},
                           {"upc", Value(std::string("U") + s.sku)},
                           {"defaultdsc", Value(std::string("Item ") + s.sku)},
                           {"uncost", Value(Decimal::parseOrThrow("2.25"))},
                           {"onhand", Value(s.onhand)},
                           {"reserved", Value(int64_t{40})},
                           {"safetystk", Value(int64_t{50})},
                           {"onorder", Value(s.onorder)},
                           {"reordlevel", Value(s.reordlevel)},
                           {"reorderqty", Value(s.reorderqty)},
                           {"vendornum", Value(s.vendornum)},
                           {"setsku", Value(true)},
                           {"nla", Value(true)},
                           {"outofstk", Value(true)},
                           {"active", Value(s.active)}});
    }
    /// Records the rows `reorder_selection` finds open, as SKU lists, one per run.
    void fakeSelection() {
        // The fake runs inside runreport(), which is the moment to look at the list: by the time
        // runreport() returns the area is expected to be closed.
        session().modules.add("reorder_selection",
                              [this](core::Session& s, const std::vector<Value>&) {
                                  platform::Table* list = s.area(inventory::kReorderItems);
                                  Strings skus;
                                  if (list == nullptr) {
                                      // A marker no expected list contains, so a table that was
                                      // not open cannot pass for an empty one.
                                      skus.push_back("(not open)");
                                  } else {
                                      for (list->goTop(); !list->eof(); list->skip()) {
                                          skus.push_back(platform::rtrim(list->get("sku").text()));
                                      }
                                  }
                                  m_runs.push_back(skus);
                              });
    }
    // No entry means the module was not called; an entry holding an empty list would mean it was
    // called with no rows. The tests tell the two apart.
    std::vector<Strings> m_runs;
};

// --- the display line -----------------------------------------------------------------------

struct LineCase {
    const char* sku;
    const char* defaultdsc;
    int64_t onhand;
    int64_t onorder;
    int64_t reordlevel;
    int64_t reorderqty;
    int64_t vendornum;
};

TEST_P(ReorderCriteriaTest, ItemLinesMatchTheirGoldenFile) {
    // The cases push the columns to their limits: an 18-character SKU, a long description,
    // negative figures and numbers with more digits than usual. 9999999999 does not fit in 32
    // bits, so the figures have to stay 64-bit all the way. The last case is a row of blanks and
    // zeros.
    const std::vector<LineCase> cases = {
        {"AB100", "Blue widget", 3, 2, 5, 10, 12},
        {"ABCDEFGHIJKLMNOPQR", "Gift basket with three candles and soap", -4, 0, 0, 1000, 99999999},
        {"NEG1", "Wide figures", -9999999, 12345678, 1234567890, 9999999999, 1},
        {"OVER", "Too wide", 123456789, 0, -10, 1, -9999999},
        {"CREME", "Crème brûlée set", 0, 0, 0, 5, 7},
        {"", "", 0, 0, 0, 0, 0},
    };
    // The record is built from the table's layout alone, so the formatter is tested without
    // storing a row.
    const platform::TableSchema& layout = *m_registry.find("reorder_items");
    std::string actual;
    for (const LineCase& c : cases) {
        Record row(layout);
        row.set("sku", Value(c.sku));
        row.set("defaultdsc", Value(c.defaultdsc));
        row.set("onhand", Value(c.onhand));
        row.set("onorder", Value(c.onorder));
        row.set("reordlevel", Value(c.reordlevel));
        row.set("reorderqty", Value(c.reorderqty));
        row.set("vendornum", Value(c.vendornum));
        const std::string line = inventory::reorderItemLine(row);
        // Characters are counted, not bytes: the accented letters of "Crème brûlée" take two bytes
        // each in UTF-8. The width has to hold for figures that are too wide as well.
        EXPECT_EQ(platform::charCount(line), 96u) << c.sku;
        actual += line + "\n";
    }
    // Binary mode keeps line ends as they are on every platform. If the file cannot be opened, the
    // expected text stays empty and the comparison fails.
    std::ifstream in(dataFile("reorder_itemlines.expected"), std::ios::binary);
    std::stringstream expected;
    expected << in.rdbuf();
    if (expected.str() != actual) {
        // Written just on a difference, beside the golden file, so the two can be compared. The
        // stream is a temporary, closed at the end of the statement and before the assertion
        // reports.
        std::ofstream(dataFile("reorder_itemlines.actual"), std::ios::binary) << actual;
    }
    EXPECT_EQ(expected.str(), actual);
}

// --- the selection, in table mode and in SQL mode
// --------------------------------------------------------------------------

class ReorderSelectionTest : public ReorderCriteriaTest {
protected:
    // A row is selected when on hand plus on order is at or below its level, the reorder quantity
    // is above zero, a vendor is set and the record is active. Each rejected row fails one of
    // these conditions, so a condition that is dropped shows up by name. The reserved 40 matters
    // too: if it were subtracted, OVER5 would come to 6 - 40 = -34 and be selected wrongly.
    void seed() override {
        // Reserved 40, safety stock 50, kit, out of stock and no longer available are set on
        // every row and play no part.
        addStock({"AT5", 3, 2, 5, 10, 7, true});          // 5 is not above 5
        addStock({"OVER5", 3, 3, 5, 10, 7, true});        // 6 is
        addStock({"ZERO", 0, 0, 0, 10, 8, true});         // level 0, nothing on hand or ordered
        addStock({"MINUS", -3, 1, 0, 10, 8, true});       // the sum below zero
        addStock({"ONEOVER", 1, 0, 0, 10, 8, true});      // level 0, one on hand
        addStock({"NOQTY", 0, 0, 5, 0, 7, true});         // no reorder quantity
        addStock({"NEGQTY", 0, 0, 5, -1, 7, true});       // a negative one
        addStock({"NOVEND", 0, 0, 5, 10, 0, true});       // no vendor
        addStock({"INACTIVE", 0, 0, 5, 10, 7, false});    // not active
        addStock({"BIGLEVEL", 90, 10, 100, 5, 8, true});  // exactly at its level
        addStock({"AB%", 0, 0, 5, 10, 9, true});          // a SKU with a pattern character
    }
};

// An empty selected list stands for two expectations at once: the purchasing module is not called,
// and the message about no matches appears.
struct SelectionCase {
    const char* name;
    const char* item;
    const char* vendor;
    Strings selected;
};

TEST_P(ReorderSelectionTest, ProcessSelectsByTheReorderRule) {
    // In SKU order, while seed() adds AT5 first and AB% last. The lists are compared with their
    // order, so the work table has to be sorted.
    const Strings all = {"AB%", "AT5", "BIGLEVEL", "MINUS", "ZERO"};
    // The filters narrow the rule and never override it: OVER5 asked for by name still finds
    // nothing. Vendor text counts by its leading number, so "008x" means 8, and blank or 0 means
    // no vendor filter.
    const std::vector<SelectionCase> cases = {
        {"no filters", "", "", all},
        {"vendor 0 selects all vendors", "", "0", all},
        {"a blank vendor field", "", "   ", all},
        {"vendor 8", "", "8", {"BIGLEVEL", "MINUS", "ZERO"}},
        {"vendor typed with leading zeros and trailing text",
         "",
         "008x",
         {"BIGLEVEL", "MINUS", "ZERO"}},
        {"one SKU, typed in lower case", "at5", "", {"AT5"}},
        {"a SKU that is not selected by the rule", "over5", "", {}},
        {"a SKU and its vendor", "zero", "8", {"ZERO"}},
        {"a SKU and another vendor", "zero", "7", {}},
        {"the item is compared whole, not as a prefix", "A", "", {}},
        {"a pattern character matches itself", "AB%", "", {"AB%"}},
        {"a vendor nobody has", "", "99", {}},
    };
    inEveryMode([&] {
        // Registered inside the body, so that the session in use in each mode has the fake.
        fakeSelection();
        for (const SelectionCase& c : cases) {
            SCOPED_TRACE(c.name);
            m_runs.clear();
            // Messages pile up over the cases, so each case compares with the count it started
            // from, whereas m_runs is simply cleared.
            const size_t messagesBefore = ui().messages(platform::MessageKind::Message).size();
            // A new screen for each case, so no filter is left over from the one before.
            ReorderCriteria screen(session());
            screen.setItem(c.item);
            screen.setVendorText(c.vendor);
            screen.runreport();
            EXPECT_FALSE(screen.closed());
            const Strings messages = ui().messages(platform::MessageKind::Message);
            if (c.selected.empty()) {
                EXPECT_EQ(m_runs, std::vector<Strings>{});
                // Fatal on purpose: back() on an empty list would be undefined.
                ASSERT_EQ(messages.size(), messagesBefore + 1);
                EXPECT_EQ(messages.back(), "No matching items found.");
            } else {
                EXPECT_EQ(m_runs, std::vector<Strings>{c.selected});
                EXPECT_EQ(messages.size(), messagesBefore);
            }
            // The fake leaves the table open, so it is runreport() that has to close it.
            EXPECT_EQ(session().area(inventory::kReorderItems), nullptr) << "closed after Process";
        }
        EXPECT_EQ(ui().failures(), Strings{});
    });
}

// The rows handed over carry the stock record's figures, the line, "Yes" and two false flags;
// a second Process builds the table again from the counts as they are then.
TEST_P(ReorderSelectionTest, TheWorkTableCarriesTheStockFiguresAndIsBuiltAgainEachTime) {
    std::vector<std::string> rows;
    int handedOver = 0;
    session().modules.add("reorder_selection", [&](core::Session& s, const std::vector<Value>&) {
        ++handedOver;
        platform::Table* list = s.area(inventory::kReorderItems);
        // A fatal assertion leaves just this lambda, not the test. The rows then stay short, and
        // the size check after the run stops the test before it indexes them.
        ASSERT_NE(list, nullptr);
        list->goTop();
        ASSERT_FALSE(list->eof());
        const Record& r = list->record();
        rows.push_back(platform::rtrim(r.get("sku").text()) + "|" + r.get("possku").text() + "|" +
                       r.get("upc").text() + "|" + r.get("defaultdsc").text() + "|" +
                       platform::decimalOf(r.get("uncost")).toString(2) + "|" +
                       std::to_string(platform::integerOf(r.get("reordlevel"))) + "|" +
                       std::to_string(platform::integerOf(r.get("reorderqty"))) + "|" +
                       std::to_string(platform::integerOf(r.get("onhand"))) + "|" +
                       std::to_string(platform::integerOf(r.get("onorder"))) + "|" +
                       std::to_string(platform::integerOf(r.get("vendornum"))) + "|" +
                       (platform::logicalOf(r.get("taxable")) ? "T" : "F") + "|" +
                       r.get("selected").text() + "|" +
                       (platform::logicalOf(r.get("processed")) ? "T" : "F"));
        // Padded back to the full 96 characters, since the stored text may come back without its
        // trailing blanks and the expected line ends in three.
        rows.push_back(platform::padRight(r.get("itemline").text(), 96));
        EXPECT_TRUE(r.get("reordlevel").isInteger()) << "a number, as in skumast";
        // The purchasing screen orders it: the on-order count rises by the quantity.
        platform::Database& db = data();
        auto update = db.connection().prepare(
            "UPDATE " + db.qualified(db.physicalName(*m_registry.find("skumast")) + "__all") +
            " SET onorder = ? WHERE sku = ?");
        update->bindAll({Value(int64_t{12}), Value("AT5")});
        (void)update->step();
    });
    ReorderCriteria screen(session());
    screen.setItem("AT5");
    screen.runreport();
    EXPECT_EQ(handedOver, 1);
    ASSERT_EQ(rows.size(), 2u);
    // After the cost come level 5, quantity 10, on hand 3, on order 2 and vendor 7. The on-order
    // figure is still 2 because the row was read before the update above.
    EXPECT_EQ(rows[0], "AT5|PAT5|UAT5|Item AT5|2.25|5|10|3|2|7|F|Yes|F");
    EXPECT_EQ(rows[1],
              "AT5                Item AT5                         3        2          5"
              "         10        7   ");
    // The wait text may come anywhere among the things shown, so the whole list is searched.
    bool waited = false;
    for (const auto& entry : ui().shown()) {
        waited = waited || (entry.kind == platform::ShownKind::Wait &&
                            entry.text == "Retrieving reorder inventory ...");
    }
    EXPECT_TRUE(waited);

    // Same screen and same item again. A selection that kept its first result would call the
    // module a second time; reading the counts anew gives 15 against a level of 5 and finds
    // nothing.
    screen.runreport();
    EXPECT_EQ(handedOver, 1) << "ordered: 3 + 12 is above 5";
    EXPECT_EQ(ui().lastMessage(), "No matching items found.");
}

// --- the ways in ----------------------------------------------------------------------------

struct LookupCase {
    const char* name;
    const char* before;
    // What the fake lookup leaves in itemvalue. In the item test a logical value means that it
    // leaves itemvalue untouched.
    Value chosen;
    const char* after;
};

TEST_P(ReorderCriteriaTest, TheItemLookupReplacesTheFieldOnlyWithAChoice) {
    // The first choice is "ab12" with 14 blanks, 18 characters in all, and must arrive trimmed and
    // in upper case. An empty or missing choice keeps the old text.
    const std::vector<LookupCase> cases = {
        {"a choice, blank-padded as stored", "OLD", Value("ab12" + std::string(14, ' ')), "AB12"},
        {"cancelled", "OLD", Value(""), "OLD"},
        {"left by File > Exit, itemvalue as it was", "OLD", Value(false), "OLD"},
    };
    for (const LookupCase& c : cases) {
        SCOPED_TRACE(c.name);
        int runs = 0;
        // Registered anew for each case, because the lambda refers to this turn's counter and
        // case, which are gone on the next turn.
        session().modules.add("skulkup", [&](core::Session& s, const std::vector<Value>& args) {
            ++runs;
            EXPECT_TRUE(args.empty()) << "no vendor restriction";
            if (!(c.chosen.isLogical())) {
                s.setMemvar("itemvalue", c.chosen);
            }
        });
        ReorderCriteria screen(session());
        screen.setItem(c.before);
        screen.itemButton();
        EXPECT_EQ(runs, 1);
        EXPECT_EQ(screen.item(), c.after);
        // After the lookup the focus belongs on the field it was opened for, whether or not
        // something was chosen.
        EXPECT_EQ(screen.takeFocus(), ReorderCriteria::Focus::Item);
    }
}

TEST_P(ReorderCriteriaTest, TheVendorIsTakenByItsValueFromTheLookupOrAsTyped) {
    // The choice is taken as a number, so " 0042 " shows as "42". Cancelling on an empty field
    // must leave it empty and not turn it into "0".
    const std::vector<LookupCase> cases = {
        {"a number", "5", Value(int64_t{42}), "42"},
        {"a number as text", "5", Value(" 0042 "), "42"},
        {"cancelled", "5", Value(""), "5"},
        {"cancelled on an empty field", "", Value(""), ""},
    };
    for (const LookupCase& c : cases) {
        SCOPED_TRACE(c.name);
        session().modules.add("Vendor_Lookup", [&](core::Session& s, const std::vector<Value>&) {
            s.setMemvar("itemvalue", c.chosen);
        });
        ReorderCriteria screen(session());
        screen.setVendorText(c.before);
        screen.vendorButton();
        EXPECT_EQ(screen.vendorText(), c.after);
        EXPECT_EQ(screen.takeFocus(), ReorderCriteria::Focus::Vendor);
    }

    // The text typed, the text shown once the field is left, and the number it counts as.
    struct Typed {
        const char* text;
        const char* shown;
        int64_t vendor;
    };
    // Leading digits count and the rest is dropped: " 12ab" gives 12. Blank text stays blank but
    // "abc" becomes "0", although both count as 0. Nine digits are cut to the first eight, so
    // "123456789" gives 12345678.
    const std::vector<Typed> typed = {
        {"", "", 0},
        {"  ", "", 0},
        {"007", "7", 7},
        {" 12ab", "12", 12},
        {"abc", "0", 0},
        {"-3", "-3", -3},
        {"123456789", "12345678", 12345678},
    };
    for (const Typed& t : typed) {
        SCOPED_TRACE(t.text);
        ReorderCriteria screen(session());
        screen.setVendorText(t.text);
        // Read before and after leaving the field: Process can rely on the number even if the text
        // has not been tidied yet.
        EXPECT_EQ(screen.vendor(), t.vendor);
        screen.leaveVendor();
        EXPECT_EQ(screen.vendorText(), t.shown);
        EXPECT_EQ(screen.vendor(), t.vendor);
    }
}

// The panel's button runs the module by name: the screen opens, Exit closes it.
TEST_P(ReorderCriteriaTest, TheModuleShowsTheScreenUntilExit) {
    core::Session& s = session();
    // Here the real module is registered, not a fake, so the name and the screen it opens are
    // tested together.
    inventory::registerReorderModules(s.modules);
    m_rig->screens.expectForm<ReorderCriteria>([](ReorderCriteria& screen) {
        EXPECT_EQ(screen.item(), "");
        EXPECT_EQ(screen.vendorText(), "");
        // The step has to close the screen itself, as the module shows it until then.
        screen.exitScreen();
        EXPECT_TRUE(screen.closed());
    });
    EXPECT_TRUE(s.modules.run(s, "reorder_criteria"));
    // Shows that the expected screen really came up; otherwise the checks in the step could be
    // passed over unnoticed.
    EXPECT_TRUE(m_rig->screens.done());
}

// Parameterised tests run just for suites that are instantiated, and a derived fixture does not
// take over its base's tests, so each of the two needs its own line.
QUORVANE_INSTANTIATE_ENGINES(ReorderCriteriaTest);
QUORVANE_INSTANTIATE_ENGINES(ReorderSelectionTest);

}  // namespace
}  // namespace quorvane::testing
