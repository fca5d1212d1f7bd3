/*
 * Tests the source key screen through its own methods, with no widgets. A typical test fills the
 * tables through the store, begins a session, builds a SourceKeyMaintenance on it, calls what a
 * user would trigger, and compares the screen's lines with the stored rows and the messages.
 * Answers to yes/no questions are queued before the call that asks them, and finish() fails the
 * test if one was left over. The first test is simpler: it formats records that are never stored
 * and compares them with a golden file.
 */
#include "marketing/source_key_list.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <future>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "core/session.h"
#include "marketing/marketing_modules.h"
#include "platform/store/database.h"
#include "platform/store/decimal.h"
#include "platform/store/record.h"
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
using Strings = std::vector<std::string>;
using Fields = std::vector<std::pair<std::string, Value>>;

std::string dataFile(const std::string& name) {
    return (std::filesystem::path(QUORVANE_MARKETING_TEST_DATA) / name).string();
}

class SourceKeyListTest : public testing::InstallationTest {
protected:
    void SetUp() override {
        InstallationTest::SetUp();
        createInstallation({"maindata"});
    }
    // Dereferences the data set at once, so it may be called only after createInstallation has run
    // in SetUp.
    platform::Database& data() { return *store().dataSet("maindata"); }
    // Must come before ui(), messages() and finish(), which all go through m_rig. Rows can be
    // added before it, as they go in through the store and not the session.
    core::Session& begin() {
        m_rig = &newDataSetSession();
        core::Session& s = *m_rig->session;
        registerMarketingModules(s.modules);
        return s;
    }
    platform::ScriptedUi& ui() { return m_rig->ui; }
    // Returns every message since the session began, so a test that looks at one step has to skip
    // the earlier ones or take the last.
    Strings messages() const { return m_rig->ui.messages(MessageKind::Message); }

    void addKey(const std::string& key, const std::string& desc) {
        appendRow(data(), "adverts", {{"advert", Value(key)}, {"addesc", Value(desc)}});
    }
    void addPrice(const std::string& key, const std::string& item, const std::string& sku,
                  const char* price) {
        appendRow(data(), "advrtsku",
                  {{"advert", Value(key)},
                   {"item", Value(item)},
                   {"sku", Value(sku)},
                   {"price", Value(Decimal::parseOrThrow(price))}});
    }
    // Nothing here prevents a second stock row for the same SKU, and the panel test adds one on
    // purpose.
    void addStock(const std::string& sku, const std::string& desc) {
        appendRow(data(), "skumast", {{"sku", Value(sku)}, {"defaultdsc", Value(desc)}});
    }
    /// The stored values of one field of a table, natural order.
    Strings stored(const char* table, const char* field) {
        // Opened under a name of its own, such as adverts_read. No index order is chosen, so the
        // expected lists follow the order of appending and not the key order.
        auto t = data().open(*m_registry.find(table), std::string(table) + "_read");
        Strings out;
        for (t->goTop(); !t->eof(); t->skip()) {
            out.push_back(platform::textOf(t->get(field)));
        }
        return out;
    }
    // Keeps the order of the screen, so comparing the result checks the sorting as well as the
    // choice of keys.
    static Strings keysOf(const SourceKeyMaintenance& screen) {
        Strings keys;
        for (const SourceKeyEntry& line : screen.lines()) {
            keys.push_back(line.advert);
        }
        return keys;
    }
    // Gives "sku|skudesc" for each line; item and price are left out and are covered by the golden
    // file.
    static Strings skusOf(const SourceKeyMaintenance& screen) {
        Strings lines;
        for (const SkuPanelEntry& entry : screen.skus()) {
            lines.push_back(entry.sku + "|" + entry.skudesc);
        }
        return lines;
    }
    // Belongs at the end of a test. The second check catches a question that was expected but
    // never asked, which would otherwise go unnoticed.
    void finish() {
        EXPECT_EQ(ui().failures(), Strings{});
        EXPECT_EQ(ui().remainingExpectations(), Strings{});
    }

    // Null until begin() sets it.
    testing::SessionRig* m_rig = nullptr;
};

// --- the lines -------------------------------------------------------------------------------

TEST_P(SourceKeyListTest, KeyAndSkuLinesMatchTheirGoldenFile) {
    struct KeyCase {
        const char* advert;
        const char* addesc;
        Date mailed;
        int64_t qty;
    };
    // The cases press on the column widths and on empty values: a description that is too long, a
    // ten-digit quantity, an empty date, a negative number. ÄÖÜ is three characters but six bytes
    // in UTF-8, so padding or cutting by bytes would shift its columns.
    const std::vector<KeyCase> keys = {
        {"SPRING24", "Spring catalog mailing", Date(2024, 3, 1), 25000},
        {"ABCDEFGHI", "A description much longer than the thirty characters shown",
         Date(2023, 12, 31), 1234567890},
        {"X", "", Date(), 0},
        {"NEG", "Returned", Date(2024, 1, 9), -12},
        {"ÄÖÜ", "Grüße aus Köln, die Beschreibung läuft weiter", Date(2024, 2, 29), 7},
    };
    std::string actual = std::string(kSourceKeyListHeading) + "\n";
    // A free-standing record built from the table's definition, with no row written. It is reused
    // for all the cases, so every field shown has to be set each time or the value of the case
    // before would remain.
    platform::Record key(*m_registry.find("adverts"));
    for (const KeyCase& c : keys) {
        key.set("advert", Value(c.advert));
        key.set("addesc", Value(c.addesc));
        key.set("admaildate", Value(c.mailed));
        key.set("admailqty", Value(c.qty));
        // The closing bar makes blanks at the end of a line visible in the golden file.
        actual += sourceKeyLine(key) + "|\n";
    }
    struct SkuCase {
        const char* item;
        const char* sku;
        const char* skudesc;
        const char* price;
    };
    const std::vector<SkuCase> skus = {
        {"CAT100", "SKU100", "Blue widget", "12.5"},
        {"ITEM123456789012345", "SKU12345678901234567", "A default description of more than 22",
         "9999.99"},
        {"", "LOST", "SKU was not found.", "0"},
        {"NEG", "NEG1", "Credit", "-999.99"},
    };
    platform::Record sku(*m_registry.find("tmpadsku"));
    for (const SkuCase& c : skus) {
        sku.set("item", Value(c.item));
        sku.set("sku", Value(c.sku));
        sku.set("skudesc", Value(c.skudesc));
        sku.set("price", Value(Decimal::parseOrThrow(c.price)));
        actual += skuPanelLine(sku) + "|\n";
    }
    // Read as binary, so line ends are compared byte for byte. If the file cannot be opened, the
    // expected text is empty and the test fails instead of passing unnoticed.
    std::ifstream in(dataFile("source_key_lines.expected"), std::ios::binary);
    std::stringstream expected;
    expected << in.rdbuf();
    // Only a mismatch writes the actual text, beside the expected file, where the two can be
    // compared.
    if (expected.str() != actual) {
        std::ofstream(dataFile("source_key_lines.actual"), std::ios::binary) << actual;
    }
    EXPECT_EQ(expected.str(), actual);
}

// --- the filters -----------------------------------------------------------------------------

TEST_P(SourceKeyListTest, EachFilterMatchesLiterallyAndReplacesTheOther) {
    // The keys are added out of order so that the listing has to sort them. Those with a pattern
    // character have a near twin: if % in "b%" were a wildcard, BX would be listed with B%, and
    // "0%" would also find "5000 off". AXC and XY do the same for the underscore and the
    // backslash.
    addKey("ZZ", "catnip CAT");
    addKey("AB12", "Dog FOOD");
    addKey("ABC", "CATALOG spring");
    addKey("AB", "Cat FOOD");
    addKey("B%", "50% off");
    addKey("A_C", "UNDER_SCORE");
    addKey("X\\Y", "BACK\\SLASH");
    addKey("BX", "5000 off");
    addKey("AXC", "UNDERXSCORE");
    addKey("XY", "BACKSLASH");
    addKey("OB", "O'BRIEN MAILING");
    struct Case {
        const char* name;
        bool byKey;
        const char* typed;
        Strings keys;
    };
    // Key order is byte order: X before _, Y before \.
    const Strings all{"AB", "AB12", "ABC", "AXC", "A_C", "B%", "BX", "OB", "XY", "X\\Y", "ZZ"};
    // The description text is upper-cased for the search but the stored text is not: "cat" looks
    // for CAT, which is in "catnip CAT" and "CATALOG spring" but not in "Cat FOOD". Text of blanks
    // only lists every key, though the description filter still counts as the active one.
    const std::vector<Case> cases = {
        {"no key text lists every key", true, "", all},
        {"a key prefix lists AB, AB12 and ABC", true, "ab", {"AB", "AB12", "ABC"}},
        {"blanks around the key are dropped", true, " AB ", {"AB", "AB12", "ABC"}},
        {"a percent in a key is a percent", true, "b%", {"B%"}},
        {"an underscore in a key is an underscore", true, "a_", {"A_C"}},
        {"a backslash in a key is a backslash", true, "x\\", {"X\\Y"}},
        {"cat finds CAT as stored, not Cat", false, "cat", {"ABC", "ZZ"}},
        {"a percent in a description is a percent", false, "0%", {"B%"}},
        {"an underscore in a description is an underscore", false, "R_S", {"A_C"}},
        {"a backslash in a description is a backslash", false, "K\\S", {"X\\Y"}},
        {"a quote is only a quote", false, "o'b", {"OB"}},
        {"no description text lists every key", false, "  ", all},
    };
    core::Session& s = begin();
    SourceKeyMaintenance screen(s);
    EXPECT_EQ(keysOf(screen), all);
    for (const Case& c : cases) {
        if (c.byKey) {
            // The text is set first; leaving the key field, or clicking the description filter in
            // the other branch, is the step that applies it.
            ASSERT_TRUE(screen.setKeyFilterText(c.typed)) << c.name;
            screen.leaveKeyFilter();
            EXPECT_EQ(screen.activeFilter(), SourceKeyFilter::Key) << c.name;
        } else {
            ASSERT_TRUE(screen.setDescFilterText(c.typed)) << c.name;
            screen.clickDescFilter();
            EXPECT_EQ(screen.activeFilter(), SourceKeyFilter::Description) << c.name;
        }
        EXPECT_EQ(keysOf(screen), c.keys) << c.name;
        // Each new filter puts the highlight back on the first line.
        EXPECT_EQ(screen.selected(), 0U) << c.name;
    }
    // The key filter after a description filter lists the keys it begins, whatever their
    // description; the description filter after it drops the key filter.
    ASSERT_TRUE(screen.setDescFilterText("food"));
    screen.clickDescFilter();
    EXPECT_EQ(keysOf(screen), (Strings{"AB", "AB12"}));
    ASSERT_TRUE(screen.setKeyFilterText("a"));
    screen.leaveKeyFilter();
    EXPECT_EQ(keysOf(screen), (Strings{"AB", "AB12", "ABC", "AXC", "A_C"}));
    // Nothing is typed again: the screen still holds "food" from before the key filter and applies
    // it once more.
    screen.clickDescFilter();
    EXPECT_EQ(keysOf(screen), (Strings{"AB", "AB12"}));

    // The key text is upper-cased as typed and refused past nine characters.
    EXPECT_FALSE(screen.setKeyFilterText("abcdefghij"));
    // A text that is too long is refused as a whole and not cut to nine characters, so the "A" set
    // earlier remains.
    EXPECT_EQ(screen.keyFilterText(), "A");
    EXPECT_TRUE(screen.setKeyFilterText("abcdefghi"));
    EXPECT_EQ(screen.keyFilterText(), "ABCDEFGHI");
    // 81 characters are refused in the same way, and "food" stays.
    EXPECT_FALSE(screen.setDescFilterText(std::string(81, 'x')));
    EXPECT_EQ(screen.descFilterText(), "food");

    // "Filtering... " is up while the description filter is set, and only then.
    int waits = 0;
    for (const auto& entry : ui().shown()) {
        if (entry.kind == platform::ShownKind::Wait) {
            EXPECT_EQ(entry.text, "Filtering... ");
            ++waits;
        }
    }
    // Six of the cases filter by description and two more clicks follow the loop, which makes
    // eight. Key filters and refused texts add none.
    EXPECT_EQ(waits, 8);
    EXPECT_FALSE(ui().currentWait().has_value());
    finish();
}

// --- delete ------------------------------------------------------------------------------

TEST_P(SourceKeyListTest, AKeyOnALiveOrderIsNotDeletedAndOtherwiseIs) {
    struct Case {
        const char* name;
        const char* highlighted;
        bool answer;
        Strings messages;
        Strings keysLeft;  // natural order
    };
    const std::string inUse(kSourceKeyInUseText);
    // The cases run in turn on one screen and one set of tables, so each starts from what the one
    // before left. Reordering them changes the expected keys.
    const std::vector<Case> cases = {
        {"a key on an order stays", "AB", true, {inUse}, {"AB", "ABC", "CUST", "ARCH"}},
        {"No deletes nothing", "ABC", false, {}, {"AB", "ABC", "CUST", "ARCH"}},
        {"a key on no order (AB's order is not ABC's) goes",
         "ABC",
         true,
         {},
         {"AB", "CUST", "ARCH"}},
        {"a key customers carry goes", "CUST", true, {}, {"AB", "ARCH"}},
        {"a key only archived orders carry goes", "ARCH", true, {}, {"AB"}},
    };
    for (const char* key : {"AB", "ABC", "CUST", "ARCH"}) {
        addKey(key, std::string("key ") + key);
    }
    addPrice("ABC", "I1", "S1", "3.00");
    // The order carries AB, which is also the beginning of ABC. Deleting ABC must still work, so
    // the check has to compare the whole key and not a prefix.
    appendRow(data(), "orders", {{"ordernum", Value(int64_t{1001})}, {"advert", Value("AB")}});
    appendRow(data(), "cust", {{"custnum", Value(int64_t{7})}, {"custadvert", Value("CUST")}});
    // The archive table is made with plain SQL and holds only the two columns needed here. Its
    // ARCH order does not keep that key from being deleted.
    data().connection().exec("CREATE TABLE " + data().qualified("y2019__orders") +
                             " (ordernum INTEGER, advert TEXT)");
    data().connection().exec("INSERT INTO " + data().qualified("y2019__orders") +
                             " (ordernum, advert) VALUES (5, 'ARCH')");
    core::Session& s = begin();
    SourceKeyMaintenance screen(s);
    size_t shown = 0;
    for (const Case& c : cases) {
        const Strings keys = keysOf(screen);
        // The position is looked up by key in each round, because every delete moves the lines
        // after it.
        const auto at = std::find(keys.begin(), keys.end(), c.highlighted);
        ASSERT_NE(at, keys.end()) << c.name;
        screen.select(static_cast<size_t>(at - keys.begin()));
        // The question is expected even for the key in use, so the screen asks first and refuses
        // after the Yes.
        ui().expectYesNo("Delete highlighted Source Key?", c.answer);
        screen.remove();
        const Strings all = messages();
        // Messages pile up over the loop; only those after the first "shown" ones belong to this
        // case.
        EXPECT_EQ(Strings(all.begin() + static_cast<std::ptrdiff_t>(shown), all.end()), c.messages)
            << c.name;
        shown = all.size();
        EXPECT_EQ(stored("adverts", "advert"), c.keysLeft) << c.name;
        // keysLeft is in the order of appending but the screen lists by key, so CUST, ARCH has to
        // be sorted to ARCH, CUST before comparing.
        Strings listed = c.keysLeft;
        std::sort(listed.begin(), listed.end());
        EXPECT_EQ(keysOf(screen), listed) << c.name;
    }
    // A key deleted leaves its SKU prices.
    EXPECT_EQ(stored("advrtsku", "advert"), Strings{"ABC"});
    finish();
}

// Another workstation saves an order carrying the key while the delete is asked for: the
// check waits for that write and sees the order, so the key is not deleted from under it.
TEST_P(SourceKeyListTest, ADeleteWaitsForAnOrderBeingSavedAndSeesItsKey) {
    addKey("AB", "key");
    addKey("CD", "key");
    core::Session& s = begin();
    SourceKeyMaintenance screen(s);
    // Lets the main thread go on only when the writer has begun its write. Without it the delete
    // could run first, and the test would show nothing about waiting.
    std::promise<void> locked;
    std::thread writer([&] {
        auto orders = data().open(*m_registry.find("orders"), "orders_writer");
        platform::SerialWrite write(*orders);
        locked.set_value();
        // Holds the write open while the main thread starts the delete. The order is appended only
        // after the pause, so a check that did not wait would find no order for AB and delete the
        // key.
        std::this_thread::sleep_for(std::chrono::milliseconds(700));
        platform::Record order(orders->schema());
        order.set("ordernum", Value(int64_t{2002}));
        order.set("advert", Value("AB"));
        (void)orders->append(order);
        write.commit();
    });
    locked.get_future().wait();
    ui().expectYesNo("Delete highlighted Source Key?", true);
    screen.remove();
    // The thread uses local variables of this test by reference, so it must be joined before they
    // go out of scope.
    writer.join();
    screen.rethrowPending();
    EXPECT_EQ(messages(), Strings{std::string(kSourceKeyInUseText)});
    EXPECT_EQ(stored("adverts", "advert"), (Strings{"AB", "CD"}));
    // CD is on no order, so this delete succeeds; the refusal before it leaves nothing locked.
    ui().expectYesNo("Delete highlighted Source Key?", true);
    screen.select(1);
    screen.remove();
    EXPECT_EQ(stored("adverts", "advert"), Strings{"AB"});
    EXPECT_EQ(keysOf(screen), Strings{"AB"});
    finish();
}

// --- the SKU panel -----------------------------------------------------------------------------

TEST_P(SourceKeyListTest, TheSkuPanelShowsTheHighlightedKeysPricesAndRemovesThem) {
    addKey("AB", "two");
    addKey("ABC", "three");
    addKey("E", "none");
    addStock("S1", "First stock");
    addStock("S2", "Second stock");
    // A second stock row for S2 must not double its line in the panel: the first description is
    // shown, and the work table counts three rows, not four.
    addStock("S2", "Second stock again");
    addPrice("AB", "I2", "S2", "5.00");
    // S9 has a price but no stock row, so its line shows the text for a SKU not found.
    addPrice("AB", "I9", "S9", "1.25");
    addPrice("AB", "I1", "S1", "-2.50");
    addPrice("ABC", "I1", "S1", "3.00");
    core::Session& s = begin();
    SourceKeyMaintenance screen(s);
    EXPECT_EQ(skusOf(screen),
              (Strings{"S1|First stock", "S2|Second stock", "S9|SKU was not found."}));
    ASSERT_NE(s.area("tmpadsku"), nullptr);
    EXPECT_EQ(s.area("tmpadsku")->count(), 3);
    screen.select(1);
    EXPECT_EQ(skusOf(screen), (Strings{"S1|First stock"}));
    screen.select(2);
    EXPECT_EQ(skusOf(screen), Strings{});

    // An empty panel has nothing to remove.
    screen.removeSku();
    // No answer is queued for this call: an empty panel ends with the message before any question
    // is asked.
    EXPECT_EQ(messages(), Strings{"No skus were found to delete."});

    screen.select(0);
    screen.selectSku(2);
    ui().expectYesNo("Remove attachment of sku # S9 to advert # AB ?", false);
    screen.removeSku();
    // Answering No keeps all four rows. The highlight also stays on S9, as the next removal names
    // it again without a new selection.
    EXPECT_EQ(stored("advrtsku", "sku"), (Strings{"S2", "S9", "S1", "S1"}));
    ui().expectYesNo("Remove attachment of sku # S9 to advert # AB ?", true);
    screen.removeSku();
    EXPECT_EQ(stored("advrtsku", "sku"), (Strings{"S2", "S1", "S1"}));
    EXPECT_EQ(skusOf(screen), (Strings{"S1|First stock", "S2|Second stock"}));

    // A row gone meanwhile: the advice to reindex, and only AB's row was looked for.
    data().connection().exec("DELETE FROM " + data().qualified("advrtsku__all") +
                             " WHERE advert = 'AB' AND sku = 'S1'");
    // After S9 went, the highlight is on the first line, so the question names S1 although nothing
    // was selected. The panel still lists S1, because its row was deleted behind the screen's
    // back.
    ui().expectYesNo("Remove attachment of sku # S1 to advert # AB ?", true);
    screen.removeSku();
    EXPECT_EQ(messages().back(),
              "This sku was not found in the  ADVRTSKU table.  The sku was not deleted.  This "
              "table may need to be reindexed.");
    // ABC has a price for S1 too. It survives, so the row is looked up by key and SKU together.
    EXPECT_EQ(stored("advrtsku", "advert"), (Strings{"AB", "ABC"}));
    EXPECT_EQ(skusOf(screen), (Strings{"S2|Second stock"}));
    finish();
}

TEST_P(SourceKeyListTest, AddAndEditRunTheEditorsByNameAndApplyTheKeyFilterAgain) {
    addKey("AB", "Cat food");
    addKey("ABC", "CAT toys");
    addKey("XY", "CAT bed");
    core::Session& s = begin();
    std::vector<Strings> calls;
    // Stands in for the key editor and records its arguments. On ADD it writes AB5 straight to the
    // table, so the screen can show the new key only by reading the table again.
    s.modules.add("advae", [&](core::Session&, const std::vector<Value>& args) {
        Strings call;
        for (const Value& arg : args) {
            call.push_back(arg.text());
        }
        calls.push_back(call);
        if (args[0].text() == "ADD") {
            addKey("AB5", "Added");
        }
    });
    // The second argument is the source key the price is to hang on. S7 has no stock row, so the
    // panel will show it as not found.
    s.modules.add("advertskuae", [&](core::Session&, const std::vector<Value>& args) {
        Strings call;
        for (const Value& arg : args) {
            call.push_back(arg.text());
        }
        calls.push_back(call);
        if (args[0].text() == "ADD") {
            addPrice(args[1].text(), "I7", "S7", "7.00");
        }
    });
    SourceKeyMaintenance screen(s);
    ASSERT_TRUE(screen.setKeyFilterText("ab"));
    // Both texts are filled, but only the description filter is applied. The key text "ab" waits
    // and comes into force after the add.
    ASSERT_TRUE(screen.setDescFilterText("cat"));
    screen.clickDescFilter();
    EXPECT_EQ(keysOf(screen), (Strings{"ABC", "XY"}));
    screen.add();
    // The description filter is dropped for the key filter, and the new key highlighted.
    EXPECT_EQ(keysOf(screen), (Strings{"AB", "AB5", "ABC"}));
    EXPECT_EQ(screen.selected(), 1U);
    EXPECT_EQ(screen.activeFilter(), SourceKeyFilter::Key);

    screen.clickDescFilter();
    EXPECT_EQ(keysOf(screen), (Strings{"ABC", "XY"}));
    screen.edit(0);
    EXPECT_EQ(keysOf(screen), (Strings{"AB", "AB5", "ABC"}));
    EXPECT_EQ(screen.selected(), 2U) << "the key edited stays highlighted";

    screen.addSku();
    EXPECT_EQ(skusOf(screen), (Strings{"S7|SKU was not found."}));
    screen.editSku(0);
    // An add of a key passes no key at all, while the SKU editor is given the highlighted key and,
    // for an edit, the SKU as well.
    EXPECT_EQ(calls, (std::vector<Strings>{
                         {"ADD"}, {"EDIT", "ABC"}, {"ADD", "ABC"}, {"EDIT", "ABC", "S7"}}));
    finish();
}

TEST_P(SourceKeyListTest, TheLauncherRunsTheScreenAndClosesTheWorkTable) {
    addKey("AB", "two");
    core::Session& s = begin();
    // The handler has to be set before the run, because the form opens inside it; exit() lets the
    // run return.
    m_rig->screens.expectForm<SourceKeyMaintenance>([](SourceKeyMaintenance& screen) {
        EXPECT_EQ(screen.keyFilterText(), "");
        EXPECT_EQ(screen.descFilterText(), "");
        EXPECT_EQ(screen.lines().size(), 1U);
        screen.exit();
    });
    EXPECT_TRUE(s.modules.run(s, "adverts"));
    EXPECT_TRUE(m_rig->screens.done());
    // While a screen is open this work table is an area of the session, as the panel test shows;
    // after the launcher returns it must be gone.
    EXPECT_EQ(s.area("tmpadsku"), nullptr);
    finish();
}

// The tests above are parameterized, so they run only through this instantiation, once for each
// engine it supplies.
QUORVANE_INSTANTIATE_ENGINES(SourceKeyListTest);

}  // namespace
}  // namespace quorvane::marketing
