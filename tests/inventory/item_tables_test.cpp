/*
 * Checks the functions that keep the item map in step with a saved master SKU, the dated notice of
 * a SKU, and the field and tag declarations behind them. A test builds a master record in memory,
 * passes it to AddChildSKU or updateChildSKU, and then compares the result code, the texts shown
 * and the rows read back from storage. Some tests run in one storage mode and others repeat in
 * every mode on a newly opened session. Locking and concurrent use are tested with a second store
 * and a second session on the same data.
 */
#include "inventory/item_tables.h"

#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "inventory/item_map_fixture.h"
#include "order_entry/item_conversions.h"
#include "platform/store/transaction.h"

namespace quorvane::testing {
namespace {

using platform::Date;
using platform::Decimal;
using platform::Record;
using platform::Value;
using Rows = std::vector<std::vector<std::string>>;

/// An item map where the SKU AB1 sells under its alias and three more items: IT1, IT3 and
/// TWICE (an item number CD3 also carries). PR1 has the item PAIR twice; ITD is deleted.
class ItemTablesTest : public ItemMapTest {
protected:
    // The seed covers the three ways an item number can occur: once, under two masters (TWICE),
    // and twice under the same master (PAIR). The expected results below depend on these counts.
    void seed() override {
        addItem("AB1", "AB1", "Blue mug");
        addItem("IT1", "AB1", "Mug one");
        addItem("TWICE", "AB1", "Twice a");
        addItem("IT3", "AB1", "Keyed on the item screen");
        addItem("TWICE", "CD3", "Twice b");
        addItem("IT5", "CD3", "Cup");
        addItem("PAIR", "PR1", "Pair a");
        addItem("PAIR", "PR1", "Pair b");
        addItem("ITD", "CD3", "Gone");
        // In table mode the row stays behind with a deletion mark, which is what the case of the
        // reused number needs. On a server it is really removed.
        deleteRows("skus", "item", Value("ITD"));
    }

    /// The caller's copy of a master as the master SKU screens have just saved it.
    Record master(const std::string& sku, const std::string& description) {
        // The record has the layout of skumast but is not a row of it, so building one stores
        // nothing.
        Record r(*m_registry.find("skumast"));
        r.set("sku", Value(sku));
        r.set("defaultdsc", Value(description));
        r.set("unlist", Value(Decimal::parseOrThrow("12.50")));
        r.set("entdate", Value(Date(2024, 3, 5)));
        r.set("sales_id", Value("ABC"));
        r.set("active", Value(true));
        return r;
    }
    // Returns the live rows in storage order, so expectations with two rows must list them in the
    // order seed() added them.
    Rows items(const std::string& item) {
        return storedRows("skus", "item", Value(item), {"sku", "descrip"});
    }
    std::vector<std::string> shownMessages() {
        return ui().messages(platform::MessageKind::Message);
    }
    // Collects only the system boxes, in the order shown; ordinary messages are read by
    // shownMessages().
    std::vector<std::string> shownSystemBoxes() {
        std::vector<std::string> texts;
        for (const auto& entry : ui().shown()) {
            if (entry.kind == platform::ShownKind::SystemBox) {
                texts.push_back(entry.text);
            }
        }
        return texts;
    }
};

// --- AddChildSKU ----------------------------------------------------------------------------

struct AliasCase {
    const char* name;
    // Passed to the master as written, trailing blanks included; the lookup afterwards trims it.
    const char* sku;
    // 0 when the call is accepted, -1 when it is refused.
    int result;
    const char* message;  // "" for none
    /// The rows of the item `sku` afterwards: sku and description.
    Rows rows;
};

// Runs the cases in one session, so an alias added by one case is still there for the next. The
// number is compared without trailing blanks but with its case: "IT5  " meets the existing IT5,
// while "it5" is free.
TEST_P(ItemTablesTest, AddChildSkuAddsTheAliasOnlyWhenNoLiveItemHasItsNumber) {
    // The message constants are used through data() as C strings, so they must end in a null
    // character.
    const std::vector<AliasCase> cases = {
        {"NewMaster", "NEW1", 0, "", {{"NEW1", "New thing"}}},
        {"ItemOfAnotherMaster",
         "IT1",
         -1,
         inventory::kAliasExistsText.data(),
         {{"AB1", "Mug one"}}},
        {"DeletedItemIsFree", "ITD", 0, "", {{"ITD", "New thing"}}},
        {"TrailingBlanksAside", "IT5  ", -1, inventory::kAliasExistsText.data(), {{"CD3", "Cup"}}},
        {"OtherCaseIsAnotherItem", "it5", 0, "", {{"it5", "New thing"}}},
        {"Empty", "", -1, inventory::kAliasNoSkuText.data(), {}},
    };
    for (const AliasCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the earlier texts, so each case is compared with its own message alone.
        ui().clear();
        EXPECT_EQ(inventory::AddChildSKU(session(), master(c.sku, "New thing")), c.result);
        EXPECT_EQ(shownMessages(), *c.message == '\0' ? std::vector<std::string>{}
                                                      : std::vector<std::string>{c.message});
        EXPECT_EQ(items(platform::rtrim(c.sku)), c.rows);
    }
    // The refused alias leaves the item with the master it had.
    EXPECT_EQ(order_entry::Item2Sku(session(), "IT1"), "AB1");
}

// One description fills three fields of the alias. The last two columns, cat_unlist and
// item_addtl, have no source in the master built here and are expected at 0 and blank. The price
// set as 12.50 is displayed as 12.5.
TEST_P(ItemTablesTest, TheAliasCarriesTheMastersDescriptionPriceDateAndUser) {
    ASSERT_EQ(inventory::AddChildSKU(session(), master("NEW1", "New thing")), 0);
    EXPECT_EQ(storedRows("skus", "item", Value("NEW1"),
                         {"item", "sku", "desc", "descrip", "desc_", "active", "unlist", "entdate",
                          "sales_id", "cat_unlist", "item_addtl"}),
              (Rows{{"NEW1", "NEW1", "New thing", "New thing", "New thing", ".T.", "12.5",
                     Value(Date(2024, 3, 5)).display(), "ABC", "0", ""}}));
}

// The result is 0 although no row is written, so a caller learns of the missing alias from the
// message and not from the code.
TEST_P(ItemTablesTest, InSqlModeAddChildSkuMakesNoAliasAndSaysSo) {
    enterMode(ItemStorage::SqliteServer);
    EXPECT_EQ(inventory::AddChildSKU(session(), master("NEW1", "New thing")), 0);
    EXPECT_EQ(shownMessages(), std::vector<std::string>{std::string(inventory::kAliasSqlModeText)});
    EXPECT_EQ(items("NEW1"), Rows{});
}

TEST_P(ItemTablesTest, AddChildSkuRefusesWhileAnotherSessionHoldsTheItemMap) {
    // Set before the first session is opened, so the refused write gives up after 5 milliseconds
    // and does not hold up the test.
    m_config.busyTimeout = std::chrono::milliseconds(5);
    // Opened before the lock is taken, which leaves AddChildSKU as the one step that meets it.
    session();
    // The table handle comes from this store and is declared after it, so it is released first.
    auto other = secondStore();
    auto theirs = other->dataSet("maindata")->open(*m_registry.find("skus"), "skus");
    {
        // Holds the item map until the end of the block; the call after the block then finds it
        // free.
        platform::SerialWrite held(*theirs);
        EXPECT_EQ(inventory::AddChildSKU(session(), master("NEW1", "New thing")), -1);
        EXPECT_EQ(shownMessages(),
                  std::vector<std::string>{std::string(inventory::kAliasLockedText)});
    }
    EXPECT_EQ(items("NEW1"), Rows{});
    // The same master is accepted now, so the refusal left nothing behind that blocks a retry.
    EXPECT_EQ(inventory::AddChildSKU(session(), master("NEW1", "New thing")), 0);
}

// Lets two threads add the same 25 numbers at once. The check for an existing item and the insert
// must act as one step, or both sessions could find a number free and store it twice.
TEST_P(ItemTablesTest, TwoSessionsAddingTheSameMastersMakeOneAliasEach) {
    core::Session& first = session();
    // session() has already seeded the catalog, so this opens a second session on the same rows.
    core::Session& second = *openSession().session;
    constexpr int kMasters = 25;
    // Both vectors get their full size beforehand and each thread writes to its own, so the
    // results need no lock.
    std::vector<int> firstResults(kMasters);
    std::vector<int> secondResults(kMasters);
    auto run = [&](core::Session& s, std::vector<int>& results) {
        for (int i = 0; i < kMasters; ++i) {
            results[static_cast<size_t>(i)] =
                inventory::AddChildSKU(s, master("NEW" + std::to_string(i), "New thing"));
        }
    };
    std::thread other([&] { run(second, secondResults); });
    run(first, firstResults);
    // The results may be read only after both runs have ended.
    other.join();
    for (int i = 0; i < kMasters; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(items("NEW" + std::to_string(i)).size(), 1U);
        // One success and one refusal give 0 + -1 = -1. Two successes would give 0 and two
        // refusals -2.
        EXPECT_EQ(firstResults[static_cast<size_t>(i)] + secondResults[static_cast<size_t>(i)], -1);
    }
}

// --- updateChildSKU -------------------------------------------------------------------------

TEST_P(ItemTablesTest, UpdateChildSkuRewritesEveryItemOfTheMasterAndReportsDoubledItems) {
    const std::string box = std::string(inventory::kChildNotFoundText) + "TWICE";
    inEveryMode([&] {
        // The answer is scripted before the call that shows the box. A new session in each mode
        // has its own user interface, so one box is expected every time.
        ui().expectSystemBox(box, platform::BoxAnswer::Ok);
        EXPECT_EQ(inventory::updateChildSKU(session(), master("AB1", "Blue mug, large")), 0);
        EXPECT_EQ(shownSystemBoxes(), std::vector<std::string>{box});
        EXPECT_EQ(items("AB1"), (Rows{{"AB1", "Blue mug, large"}}));
        EXPECT_EQ(items("IT1"), (Rows{{"AB1", "Blue mug, large"}}));
        EXPECT_EQ(items("IT3"), (Rows{{"AB1", "Blue mug, large"}}));
        // Both rows keep their old text, the one under the updated master as well, and the call
        // still returns 0.
        EXPECT_EQ(items("TWICE"), (Rows{{"AB1", "Twice a"}, {"CD3", "Twice b"}}));
        EXPECT_EQ(items("IT5"), (Rows{{"CD3", "Cup"}}));
        // The server stores the description in one column, so the other two can be read back in
        // table mode only.
        if (!sqlMode()) {
            EXPECT_EQ(storedRows("skus", "item", Value("IT3"), {"desc", "desc_"}),
                      (Rows{{"Blue mug, large", "Blue mug, large"}}));
        }
        // The session's own copy of the item map shows the new descriptions at once.
        ASSERT_TRUE(inventory::SetSKUS_SKUCursorByItem(session(), {Value("IT1")}));
        // The work row has desc in SQL mode too, although the server has no such column, so the
        // new text has to reach the session's copy under both names.
        EXPECT_EQ(session().area("SKUS_SKU")->get("desc"), Value("Blue mug, large"));
        platform::Table* copy = inventory::itemMap(session());
        ASSERT_NE(copy, nullptr);
        // The seek goes by the active order, so the item order has to be chosen first.
        ASSERT_TRUE(copy->setOrder("item"));
        ASSERT_TRUE(copy->seek(Value("IT3"), platform::SeekMode::Exact));
        EXPECT_EQ(copy->get("descrip"), Value("Blue mug, large"));
    });
}

// The doubled number is reported once for each of its rows, so PAIR needs two boxes with the same
// text. Neither row is changed, and the result is still 0.
TEST_P(ItemTablesTest, TwoItemsOfOneNumberUnderOneMasterAreBothReportedAndKept) {
    const std::string box = std::string(inventory::kChildNotFoundText) + "PAIR";
    inEveryMode([&] {
        ui().expectSystemBox(box, platform::BoxAnswer::Ok);
        ui().expectSystemBox(box, platform::BoxAnswer::Ok);
        EXPECT_EQ(inventory::updateChildSKU(session(), master("PR1", "Pairs")), 0);
        EXPECT_EQ(shownSystemBoxes(), (std::vector<std::string>{box, box}));
        EXPECT_EQ(items("PAIR"), (Rows{{"PR1", "Pair a"}, {"PR1", "Pair b"}}));
    });
}

// --- activeSkuNotice ------------------------------------------------------------------------

struct NoticeCase {
    const char* name;
    const char* sku;
    // The date is passed in, so the cases don't depend on the clock.
    Date today;
    std::optional<std::string> notice;
};

// A notice needs an active row, a text that is more than blanks and line ends, and a date from
// start to stop with both days included. From 1 to 10 March 2024, 29 February and 11 March fall
// just outside.
TEST_P(ItemTablesTest, TheNoticeShowsWhileActiveNotBlankAndInItsDates) {
    const Fields base = {{"active", Value(true)},
                         {"start_date", Value(Date(2024, 3, 1))},
                         {"stop_date", Value(Date(2024, 3, 10))}};
    auto notice = [&](const std::string& sku, Fields fields) {
        // The shared values go in front, so a field that a case repeats, such as active for OFF,
        // comes after its base value in the list.
        fields.insert(fields.begin(), base.begin(), base.end());
        fields.emplace_back("sku", Value(sku));
        appendRow(data(), "skumast_more_data", fields);
    };
    notice("ON", {{"warning", Value("Half price\rthis week")}});
    notice("OFF", {{"warning", Value("Not shown")}, {"active", Value(false)}});
    notice("BLANK", {{"warning", Value("  \r\n ")}});
    // Empty dates are not an open range: a notice without them is not shown.
    notice(
        "NODATES",
        {{"warning", Value("Never")}, {"start_date", Value(Date())}, {"stop_date", Value(Date())}});
    // This code fills the 18 characters of the key. The case with a 19th letter must find nothing,
    // which it would not if the code were cut to the key's width.
    notice("ABCDEFGHIJKLMNOPQR", {{"warning", Value("Long code")}});
    const std::vector<NoticeCase> cases = {
        {"InTheRange", "ON", Date(2024, 3, 5), "Half price\rthis week"},
        {"FirstDay", "ON", Date(2024, 3, 1), "Half price\rthis week"},
        {"LastDay", "ON", Date(2024, 3, 10), "Half price\rthis week"},
        {"DayBefore", "ON", Date(2024, 2, 29), std::nullopt},
        {"DayAfter", "ON", Date(2024, 3, 11), std::nullopt},
        {"TrailingBlanks", "ON   ", Date(2024, 3, 5), "Half price\rthis week"},
        {"OtherCase", "on", Date(2024, 3, 5), std::nullopt},
        {"Inactive", "OFF", Date(2024, 3, 5), std::nullopt},
        {"Blank", "BLANK", Date(2024, 3, 5), std::nullopt},
        {"NoDates", "NODATES", Date(2024, 3, 5), std::nullopt},
        {"NoNotice", "AB1", Date(2024, 3, 5), std::nullopt},
        {"FullWidthCode", "ABCDEFGHIJKLMNOPQR", Date(2024, 3, 5), "Long code"},
        {"CodeTooLongIsNotCut", "ABCDEFGHIJKLMNOPQRS", Date(2024, 3, 5), std::nullopt},
    };
    for (const NoticeCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(inventory::activeSkuNotice(session(), c.sku, c.today), c.notice);
    }
}

// --- the declarations -----------------------------------------------------------------------

struct FieldCase {
    const char* table;
    const char* field;
    // The table's type letter: C character, N number, L logical, D date, M memo.
    char type;
    int width;  // -1: the width is free
    int decimals;
};

// Pins the declared layout, because a narrower field would cut codes or prices that other tables
// and the server hold. Whole-number counts are checked for type and decimals and left free in
// width.
TEST_P(ItemTablesTest, TheItemTablesHoldTheirFieldsWithTheirWidths) {
    const std::vector<FieldCase> cases = {
        {"skumast", "sku", 'C', 18, 0},
        {"skumast", "surcharge", 'C', 18, 0},
        {"skumast", "sales_id", 'C', 3, 0},
        {"skumast", "unlist", 'N', 8, 2},
        {"skumast", "uncost", 'N', 7, 2},
        {"skumast", "ws_price", 'N', 8, 2},
        {"skumast", "ship_cost", 'N', 7, 2},
        {"skumast", "defaultqty", 'N', 5, 0},
        {"skumast", "vendornum", 'N', 8, 0},
        {"skumast", "weight_lbs", 'N', 4, 0},
        {"skumast", "onhand", 'N', -1, 0},
        {"skumast", "reserved", 'N', -1, 0},
        {"skumast", "onorder", 'N', -1, 0},
        {"skumast", "safetystk", 'N', -1, 0},
        {"skumast", "safestk", 'N', -1, 0},
        {"skumast", "offsite", 'N', -1, 0},
        {"skumast", "invavail", 'N', -1, 0},
        {"skumast", "invtotal", 'N', -1, 0},
        {"skumast", "active", 'L', 1, 0},
        {"skumast", "expectdate", 'D', 8, 0},
        {"skumast", "bkodrcmts", 'M', -1, 0},
        {"skumast", "itemnotes", 'M', -1, 0},
        {"skus", "item", 'C', 18, 0},
        {"skus", "sku", 'C', 18, 0},
        {"skus", "desc", 'C', 100, 0},
        {"skus", "descrip", 'C', 100, 0},
        {"skus", "desc_", 'C', 100, 0},
        {"skus", "cat_unlist", 'N', -1, 2},
        {"skus", "unlist", 'N', -1, 2},
        {"skus", "item_addtl", 'C', 18, 0},
        {"skus", "sales_id", 'C', 3, 0},
        {"bom", "parentsku", 'C', 18, 0},
        {"bom", "compsku", 'C', 18, 0},
        {"bom", "qty", 'N', -1, 0},
        {"itemlots", "il_recno", 'N', -1, 0},
        {"itemlots", "il_item", 'C', 18, 0},
        {"itemlots", "il_lot", 'C', 12, 0},
        {"skumast_more_data", "sku", 'C', 18, 0},
        {"skumast_more_data", "active", 'L', 1, 0},
        {"skumast_more_data", "warning", 'M', -1, 0},
        {"skumast_more_data", "start_date", 'D', 8, 0},
        {"skumast_more_data", "stop_date", 'D', 8, 0},
    };
    for (const FieldCase& c : cases) {
        SCOPED_TRACE(std::string(c.table) + "." + c.field);
        const platform::FieldDef* field = m_registry.find(c.table)->field(c.field);
        // Stops the test here, since the checks below read through the pointer.
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(field->type, c.type);
        if (c.width >= 0) {
            EXPECT_EQ(field->width, c.width);
        }
        EXPECT_EQ(field->decimals, c.decimals);
    }
    // The work tables of single rows carry the same item map and stock record.
    EXPECT_EQ(m_registry.find("SKUS_SKU")->field("desc_")->width, 100);
    // The two safety fields have similar names and are separate, so the single-row table needs
    // both.
    EXPECT_NE(m_registry.find("SKU")->field("safetystk"), nullptr);
    EXPECT_NE(m_registry.find("SKU")->field("safestk"), nullptr);
}

// Code picks an order by tag name, as setOrder("item") does above, so a missing or renamed tag
// would break those lookups.
TEST_P(ItemTablesTest, TheItemTablesHaveTheirTags) {
    const std::vector<std::pair<const char*, std::vector<std::string>>> cases = {
        {"skumast",
         {"sku", "dept", "salesdept", "groupsku", "addeddate", "defaultdsc", "possku", "sglcatsku",
          "active", "entdate", "sales_id", "reportflag"}},
        {"skus", {"item", "sku", "active", "desc", "item_addtl"}},
        {"bom", {"parentsku"}},
        {"itemlots", {"il_item"}},
        {"skumast_more_data", {"sku"}},
    };
    for (const auto& [table, tags] : cases) {
        for (const std::string& tag : tags) {
            SCOPED_TRACE(std::string(table) + " tag " + tag);
            const platform::CompiledTag* compiled = m_registry.find(table)->tag(tag);
            ASSERT_NE(compiled, nullptr);
            // The key expression of these tags is the plain field of the same name, so a value can
            // be sought as it is stored, without a conversion.
            EXPECT_EQ(compiled->def.expression, tag);
        }
    }
}

// Supplies the engine parameter, so the tests above run once for each engine it lists.
QUORVANE_INSTANTIATE_ENGINES(ItemTablesTest);

}  // namespace
}  // namespace quorvane::testing
