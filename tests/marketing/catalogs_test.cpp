/*
 * Checks the catalog rules against rows stored by each test: the choice list, the catalog picked
 * for a source key, the price of a line and the lookup of descriptions. The helpers write to the
 * data set directly, and the rules then read it through a session started with `begin()`. Settings
 * are the exception: `setDataCfg` changes them through the table the session itself has open. Item
 * lookups go from the item row to its stock record and from there to a root, which selects the
 * catalog row that holds the price.
 */
#include "marketing/catalogs.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/session.h"
#include "core/table_open.h"
#include "printing/order_procedures.h"
#include "platform/store/decimal.h"
#include "platform/store/table.h"
#include "support/data_set_screen_fixture.h"

namespace quorvane::marketing {
namespace {

using platform::Date;
using platform::Decimal;
using platform::Value;

// `addCatalog` and `addCatalogItem` are independent: an item row can be stored for a catalog
// number that has no catalog row.
class CatalogRulesTest : public testing::DataSetScreenTest {
protected:
    void addCatalog(int64_t catnum, const std::string& title, const std::string& catcode,
                    Date reldate = {}) {
        appendRow(data(), "catalogs",
                  {{"catnum", Value(catnum)},
                   {"cattitle", Value(title)},
                   {"catcode", Value(catcode)},
                   {"reldate", Value(reldate)},
                   {"active", Value(true)}});
    }
    // An empty `root` makes a row for a single item. A group's row carries the group's code as
    // both item and root.
    void addCatalogItem(int64_t catnum, const std::string& item, const std::string& price,
                        const std::string& root = {}) {
        appendRow(data(), "catgskus",
                  {{"catnum", Value(catnum)},
                   {"item", Value(item)},
                   {"sc_rootsku", Value(root)},
                   {"cat_price", Value(Decimal::parseOrThrow(price))}});
    }
    /// An item row and its stock record, a child of `root` when given.
    void addItem(const std::string& item, const std::string& sku, const std::string& root = {}) {
        // The two rows share only `sku`: the item leads to the stock record, and the stock record
        // names the root. An empty root stands for an item outside any group.
        appendRow(data(), "skus", {{"item", Value(item)}, {"sku", Value(sku)}});
        appendRow(data(), "skumast", {{"sku", Value(sku)}, {"sc_rootsku", Value(root)}});
    }
    /// Sets fields of the data set's `datacfg` row as the session reads it.
    void setDataCfg(core::Session& s, const std::vector<std::pair<std::string, Value>>& fields) {
        platform::Table* datacfg = core::openedTable(s, "datacfg", s.dataSet.datadir);
        // A fatal failure here leaves only this helper; the calling test goes on with the settings
        // it had.
        ASSERT_NE(datacfg, nullptr);
        datacfg->goTop();
        // `replace` works on the current row, so the table has to stand on a real one first.
        ASSERT_FALSE(datacfg->eof());
        datacfg->replace(fields);
    }
};

TEST_P(CatalogRulesTest, TheChoiceListHoldsTheNewestMailingFirstThenNone) {
    // With no catalogs stored the list still has its "None" row with number 0, so a choice list is
    // not empty.
    core::Session& empty = begin();
    buildCatarr(empty);
    EXPECT_EQ(empty.arrays.catarr, (core::Session::LookupArrays::Rows{{Value("None"), Value(0)}}));

    addCatalog(1, "SPRING", "SP", Date(2024, 3, 1));
    addCatalog(2, "UNDATED", "UN");
    addCatalog(3, "FALL", "FA", Date(2024, 9, 1));
    addCatalog(4, "ALSO SPRING", "AS", Date(2024, 3, 1));
    core::Session& s = begin();
    buildCatarr(s);
    std::vector<std::string> titles;
    std::vector<int64_t> numbers;
    for (const auto& row : s.arrays.catarr) {
        // Both columns are indexed below, so a row of another size must stop the test first.
        ASSERT_EQ(row.size(), 2u);
        titles.push_back(platform::rtrim(row[0].text()));
        numbers.push_back(row[1].integer());
    }
    // September comes before March. Catalogs 1 and 4 share 1 March and keep their stored order,
    // the undated one follows the dated ones, and "None" closes the list.
    EXPECT_EQ(titles,
              (std::vector<std::string>{"FALL", "SPRING", "ALSO SPRING", "UNDATED", "None"}));
    EXPECT_EQ(numbers, (std::vector<int64_t>{3, 1, 4, 2, 0}));
}

TEST_P(CatalogRulesTest, AnOrdersCatalogFollowsItsSourceKey) {
    // Number 5 is stored before number 2 under the same code, so the expected 5 tells stored order
    // apart from number order.
    addCatalog(5, "FIRST AB", "AB");
    addCatalog(2, "SECOND AB", "AB");
    addCatalog(7, "CD", "CD");
    // The key's own catalog, 7, differs from the one its first two characters lead to, 5, so the
    // two modes cannot give the same answer by chance.
    appendRow(data(), "adverts", {{"advert", Value("ABX01")}, {"ad_catnum", Value(7)}});
    appendRow(data(), "adverts", {{"advert", Value("ZZ001")}, {"ad_catnum", Value(0)}});
    core::Session& s = begin();
    struct Case {
        bool byNumber;
        const char* key;
        int64_t catnum;
    };
    const std::vector<Case> cases = {
        // By code: the first catalog in code order (ties in stored order) of the key's first
        // two characters, whatever the key's own catalog number.
        {false, "ABX01", 5},
        {false, "CD999", 7},
        {false, "QQ", 9},
        {false, "", 9},
        // By number: the key's catalog when above 0, else the default; never the code.
        {true, "ABX01", 7},
        {true, "ZZ001", 9},
        {true, "CDNOKEY", 9},
    };
    for (const Case& c : cases) {
        // Both modes run in one session, so the rule has to read the setting on each call: ABX01
        // gives 5 in the first case and 7 later.
        setDataCfg(s, {{"setcatbyno", Value(c.byNumber)}, {"dftcatnum", Value(9)}});
        EXPECT_EQ(catalogForSourceKey(s, c.key), c.catnum) << c.key << " " << c.byNumber;
    }
}

TEST_P(CatalogRulesTest, ALinesCatalogPriceComesFromItsRootsRow) {
    addCatalog(1, "SPRING", "SP");
    addCatalog(2, "FALL", "FA");
    addItem("PLAIN", "PLAIN");
    addItem("SHIRT-RED", "SHIRT-RED", "SHIRT");
    addItem("ZERO", "ZERO");
    addItem("NOROW", "NOROW");
    addCatalogItem(1, "PLAIN", "12.50");
    // The price of the group stands on the row of SHIRT; SHIRT-RED has no catalog row of its own.
    addCatalogItem(1, "SHIRT", "30.00", "SHIRT");
    addCatalogItem(1, "ZERO", "0");
    // NOROW is priced in catalog 2 only, while the cases ask for catalog 1 and so expect 0.
    addCatalogItem(2, "NOROW", "8.00");
    core::Session& s = begin();
    struct Case {
        const char* item;
        const char* root;
        const char* price;
    };
    const std::vector<Case> cases = {
        {"PLAIN", "PLAIN", "12.50"},     {"  PLAIN  ", "PLAIN", "12.50"},
        {"SHIRT-RED", "SHIRT", "30.00"},  // a child is priced from its group's row
        {"ZERO", "ZERO", "0"},            // no catalog price
        {"NOROW", "NOROW", "0"},          // another catalog's row
        {"GHOST", "GHOST", "0"},          // no item at all
    };
    for (const Case& c : cases) {
        // The root is checked before the price that depends on it: SHIRT-RED leads to SHIRT, whose
        // row holds 30.00. GHOST has no item row and comes back as its own root.
        EXPECT_EQ(printing::Find_SC_Item_to_Update(s, c.item), c.root) << c.item;
        EXPECT_EQ(catalogPrice(s, 1, c.item), Decimal::parseOrThrow(c.price)) << c.item;
    }
}

TEST_P(CatalogRulesTest, TheFirstStockRecordWithARootGivesTheRoot) {
    // Two item rows of one item: the first has no root, the second names one.
    addItem("TWICE", "TWICE-A");
    addItem("TWICE", "TWICE-B", "ROOTB");
    core::Session& s = begin();
    // TWICE-A is passed over for its empty root and TWICE-B supplies ROOTB.
    EXPECT_EQ(printing::Find_SC_Item_to_Update(s, "TWICE"), "ROOTB");
    // TWIC is only the beginning of a stored item. It must not match, so it comes back unchanged.
    EXPECT_EQ(printing::Find_SC_Item_to_Update(s, "TWIC"), "TWIC");
}

TEST_P(CatalogRulesTest, DescriptionsComeFromTheItemMapAndTheGroups) {
    appendRow(data(), "skus", {{"item", Value("A1")}, {"desc", Value("Blue mug")}});
    // B2 has no `desc`, so its text comes from `descrip`.
    appendRow(data(), "skus", {{"item", Value("B2")}, {"descrip", Value("Kept in descrip")}});
    appendRow(data(), "size_color_groups",
              {{"sc_rootsku", Value("SHIRT")}, {"sc_rootdsc", Value("Cotton shirt")}});
    core::Session& s = begin();
    EXPECT_EQ(itemDescription(s, "A1"), "Blue mug");
    EXPECT_EQ(itemDescription(s, "B2"), "Kept in descrip");
    // A partial code is not a match, and a missing item gives `nullopt` rather than an empty text.
    EXPECT_EQ(itemDescription(s, "A"), std::nullopt);
    EXPECT_EQ(groupDescription(s, "SHIRT"), "Cotton shirt");
    EXPECT_EQ(groupDescription(s, "PANTS"), std::nullopt);
    // The number is right-aligned in ten characters, eight blanks and then 12, and the item
    // follows without its blanks.
    EXPECT_EQ(catalogItemKey(12, " AB "), "        12AB");
}

QUORVANE_INSTANTIATE_ENGINES(CatalogRulesTest);

}  // namespace
}  // namespace quorvane::marketing
