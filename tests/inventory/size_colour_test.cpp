/*
 * Tests the children of a size and colour group: the review that lists missing combinations, the
 * stock records and catalog items made from it, the update of all children at once, and the
 * screens that lead there. Each case empties the tables with fresh(), seeds a group with its sizes
 * and colours, and opens a session with begin(). Most cases work on the screen objects directly,
 * with scripted answers, and then read the stored records back. Others hold a lock, make the
 * server refuse a record or start two processes, to show that a child is made whole and once or
 * not at all.
 */
#include "inventory/size_colour.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "inventory/inventory_modules.h"
#include "inventory/item_map_fixture.h"
#include "platform/store/decimal.h"
#include "platform/store/table.h"
#include "platform/store/transaction.h"
#include "support/child_processes.h"

namespace quorvane::testing {
namespace {

using inventory::ChildCombination;
using platform::Decimal;
using platform::Value;
using Rows = std::vector<std::vector<std::string>>;
using Names = std::vector<std::string>;

/// A size or colour row: name, code, included.
struct Entry {
    // The name goes into a child's description and the code into its SKU: Red with RD gives
    // TEE-M/Red and AB [M/RD].
    const char* name;
    const char* code;
    bool include;
};

// Fixture for cases that run in every storage mode and for cases that run once. The latter call
// fresh() themselves, the former get it through seed(). Lists and group are stored before begin(),
// so the session starts on finished data.
class SizeColourTest : public ItemMapTest {
protected:
    /// The size and colour lists and the groups are tables of the data set in every mode:
    /// each mode starts them afresh. The item tables start empty but for one plain SKU.
    void seed() override {
        if (sqlMode()) {
            // The server's stock records carry the fields a child is made of.
            std::string error;
            // The columns are added one by one, so a failure names the statement the server
            // refused. They are added in seed(), once per mode, while fresh() can run many times
            // within a mode.
            for (const char* column :
                 {"defaultdsc VARCHAR(50)", "sc_rootsku VARCHAR(7)", "size_sku VARCHAR(50)",
                  "color_sku VARCHAR(50)", "sc_ext VARCHAR(10)", "sc_descext VARCHAR(50)",
                  "defaultqty INTEGER", "entdate DATE", "addeddate DATE", "sales_id VARCHAR(3)",
                  "salesdept VARCHAR(50)", "it_lot VARCHAR(50)", "chgship BOOLEAN", "nla BOOLEAN",
                  "editprice BOOLEAN", "uncost NUMERIC(7,2)", "vendornum INTEGER",
                  "upc VARCHAR(18)", "safetystk INTEGER"}) {
                EXPECT_TRUE(m_server->execute(
                    std::string("ALTER TABLE SKUMAST ADD COLUMN ") + column, {}, error))
                    << error;
            }
        }
        fresh();
    }

    /// Empties the lists, the groups and the item tables of the mode; one plain SKU stays.
    void fresh() {
        // The rows are deleted through the connection by the tables' physical names, so nothing of
        // an earlier case remains for the review to find as an existing child.
        for (const char* table :
             {"size_color_groups", "sc_sizes", "sc_colors", "skumast", "skus"}) {
            data().connection().exec(
                "DELETE FROM " +
                data().qualified(data().physicalName(*m_registry.find(table)) + "__all"));
        }
        // In SQL mode the stock records and items are on the server, so its two tables are emptied
        // as well.
        if (sqlMode()) {
            std::string error;
            for (const char* table : {"SKUMAST", "SKUS"}) {
                EXPECT_TRUE(m_server->execute(std::string("DELETE FROM ") + table, {}, error))
                    << error;
            }
        }
        // A record without a root SKU, which belongs to no group and must not turn up among the
        // children.
        addRow("skumast", {{"sku", Value("PLAIN")}, {"defaultdsc", Value("Plain")}});
        // Once set, the flag stays set: a server mode neither sets nor clears it.
        m_tablesSeeded = m_tablesSeeded || !sqlMode();
        // Drops the pointer to the old session's rig, so that the next case does not go on with
        // that session, its messages or its screens.
        m_rig = nullptr;
    }

    /// A new session on what the case has seeded.
    core::Session& begin() {
        // The login ABC comes back as sales_id in the children this session makes.
        m_rig = &openSession();
        core::Session& s = *m_rig->session;
        s.login.lastid = "ABC";
        return s;
    }
    platform::ScriptedScreens& screens() {
        // Called for its effect: it provides the session and with it m_rig, which is null after
        // fresh().
        session();
        return m_rig->screens;
    }

    // The values differ from what a blank record would hold, so a field that is not carried over
    // shows. Vendor 77 is there to prove that a child does not take it, and safety stock 7 to tell
    // safestk from safetystk.
    void addGroup(const std::string& root, const std::string& desc, bool active = true) {
        appendRow(data(), "size_color_groups",
                  {{"sc_rootsku", Value(root)},
                   {"sc_rootdsc", Value(desc)},
                   {"sc_unitlst", Value(Decimal::parseOrThrow("12.50"))},
                   {"sc_uncost", Value(Decimal::parseOrThrow("4.25"))},
                   {"defaultqty", Value(2)},
                   {"sc_it_lot", Value("A-1")},
                   {"sc_sftstk", Value(7)},
                   {"sc_vendnum", Value(77)},
                   {"sc_editprc", Value(true)},
                   {"sc_active", Value(active)},
                   {"sc_taxable", Value(true)},
                   {"sc_chgship", Value(false)},
                   {"sc_nla", Value(false)}});
    }
    // Sizes and colours have tables of the same shape under different field names, so the flag
    // picks the table and all three names together.
    void addEntries(bool sizes, const std::vector<Entry>& entries) {
        for (const Entry& e : entries) {
            appendRow(data(), sizes ? "sc_sizes" : "sc_colors",
                      {{sizes ? "size" : "color", Value(e.name)},
                       {sizes ? "size_sku" : "color_sku", Value(e.code)},
                       {sizes ? "s_include" : "c_include", Value(e.include)}});
        }
    }
    // Joins the two extensions into one text, such as M/Red M/RD, so that a case can state rows
    // and their order in a single list.
    Names reviewNames(const std::vector<ChildCombination>& rows) {
        Names names;
        for (const ChildCombination& row : rows) {
            names.push_back(row.desc + " " + row.ext);
        }
        return names;
    }
    /// The stored children of a root: SKU and description, in SKU order.
    Names children(const std::string& root) {
        Names out;
        for (const auto& child : inventory::childrenOf(session(), root)) {
            out.push_back(child.sku + " | " + child.defaultdsc);
        }
        return out;
    }
    // Gives a row of display texts per stored record: an empty result means no such record, and
    // more than one row shows a SKU stored twice.
    Rows stock(const std::string& sku, const std::vector<std::string>& fields) {
        return storedRows("skumast", "sku", Value(sku), fields);
    }
    // The catalog item of a child carries the child's SKU as its own name, so it is looked up by
    // that.
    Rows items(const std::string& sku) {
        return storedRows("skus", "item", Value(sku), {"sku", "descrip", "active"});
    }
};

// --- the review and the children it makes ---------------------------------------------------

struct CreationCase {
    const char* name;
    const char* root;
    std::vector<Entry> sizes;
    std::vector<Entry> colors;
    std::vector<const char*> existing;  // stock records of the data set before
    /// The review: description extension and SKU extension, in order.
    Names review;
    std::vector<size_t> untick;  // rows whose "Add?" is cleared
    /// An edit of a row's extension and description before "Add SKU's ": row, ext, desc.
    struct Edit {
        // Index into the review as it is listed, before anything is added.
        size_t row;
        const char* ext;
        const char* desc;
    };
    std::vector<Edit> edits;
    /// The children afterwards: SKU and description.
    Names children;
    // Full child SKUs that were refused because they exceed 18 characters.
    Names tooLong;
    /// What a second review lists.
    Names again;
};

// These two come before the case table, which copies them: objects of one source file are
// initialised from top to bottom. S stands before M here although the review lists M first.
const std::vector<Entry> kSm = {{"S", "S", true}, {"M", "M", true}};
const std::vector<Entry> kRedBlue = {{"Red", "RD", true}, {"Blue", "BL", true}};

// A child's SKU is the root, a blank and the extension in brackets. Extensions are trimmed and cut
// to ten: XXLARGE/NAVYBL becomes XXLARGE/NA. With root AB that gives 2 + 2 + 10 + 1 = 15
// characters, with TS10000 it gives 20, over the limit of 18, and the child is refused. Where two
// sizes share a name, one row remains, with the code of the first. After an edit to M/X the
// combination M/RD is still missing, so the second review lists it again.
const CreationCase kCreationCases[] = {
    {"FourCombinationsInNameOrder",
     "AB",
     kSm,
     kRedBlue,
     {},
     {"M/Blue M/BL", "M/Red M/RD", "S/Blue S/BL", "S/Red S/RD"},
     {},
     {},
     {"AB [M/BL] | TEE-M/Blue", "AB [M/RD] | TEE-M/Red", "AB [S/BL] | TEE-S/Blue",
      "AB [S/RD] | TEE-S/Red"},
     {},
     {}},
    {"ExistingChildrenAreLeftOut",
     "AB",
     kSm,
     kRedBlue,
     {"AB [M/BL]", "AB [S/RD]"},
     {"M/Red M/RD", "S/Blue S/BL"},
     {},
     {},
     {"AB [M/BL] | old", "AB [M/RD] | TEE-M/Red", "AB [S/BL] | TEE-S/Blue", "AB [S/RD] | old"},
     {},
     {}},
    {"OnlyIncludedSizesAndColours",
     "AB",
     {{"S", "S", false}, {"L", "L", true}},
     {{"Red", "RD", true}, {"Blue", "BL", false}},
     {},
     {"L/Red L/RD"},
     {},
     {},
     {"AB [L/RD] | TEE-L/Red"},
     {},
     {}},
    {"NoIncludedColourListsNothing", "AB", kSm, {{"Red", "RD", false}}, {}, {}, {}, {}, {}, {}, {}},
    {"AClearedAddCreatesNothing",
     "AB",
     {{"M", "M", true}},
     kRedBlue,
     {},
     {"M/Blue M/BL", "M/Red M/RD"},
     {0},
     {},
     {"AB [M/RD] | TEE-M/Red"},
     {},
     {"M/Blue M/BL"}},
    {"ALongExtensionIsCutToTen",
     "AB",
     {{"XX Large", " XXLARGE ", true}},
     {{"Navy", "NAVYBL", true}},
     {},
     {"XX Large/Navy XXLARGE/NA"},
     {},
     {},
     {"AB [XXLARGE/NA] | TEE-XX Large/Navy"},
     {},
     {}},
    {"TwoSizesOfOneNameGiveOneRow",
     "AB",
     {{"M", "M", true}, {"M", "MD", true}},
     {{"Red", "RD", true}},
     {},
     {"M/Red M/RD"},
     {},
     {},
     {"AB [M/RD] | TEE-M/Red"},
     {},
     {}},
    {"EditedCellsMakeTheChild",
     "AB",
     {{"M", "M", true}},
     {{"Red", "RD", true}},
     {},
     {"M/Red M/RD"},
     {},
     {{0, "m /x", "Medium/Rouge"}},
     {"AB [M/X] | TEE-Medium/Rouge"},
     {},
     {"M/Red M/RD"}},
    {"AChildSkuOverEighteenIsRefusedNotCut",
     "TS10000",
     {{"XX Large", "XXLARGE", true}, {"S", "S", true}},
     {{"Navy", "NAVY", true}},
     {},
     {"S/Navy S/NAVY", "XX Large/Navy XXLARGE/NA"},
     {},
     {},
     {"TS10000 [S/NAVY] | TEE-S/Navy"},
     {"TS10000 [XXLARGE/NA]"},
     {"XX Large/Navy XXLARGE/NA"}},
};

TEST_P(SizeColourTest, TheReviewListsWhatIsMissingAndAddSkusMakesIt) {
    inEveryMode([&] {
        for (const CreationCase& c : kCreationCases) {
            SCOPED_TRACE(c.name);
            // Needed for each case, as the cases share root SKUs and would otherwise find each
            // other's children.
            fresh();
            // The trailing blanks must not reach the children: TEE-M/Blue is expected, not a gap
            // before the dash.
            addGroup(c.root, "TEE  ");
            addEntries(true, c.sizes);
            addEntries(false, c.colors);
            // The description old shows that a child which exists is left out of the review and
            // not rewritten either.
            for (const char* sku : c.existing) {
                addRow("skumast", {{"sku", Value(sku)},
                                   {"defaultdsc", Value("old")},
                                   {"sc_rootsku", Value(c.root)}});
            }
            core::Session& s = begin();
            // The constructor works out the missing combinations, so the existing children have to
            // be stored before this line.
            inventory::ScChildrenAddReview review(s, c.root);
            EXPECT_EQ(reviewNames(review.rows()), c.review);
            for (size_t row : c.untick) {
                EXPECT_TRUE(review.setAdd(row, false));
            }
            for (const auto& edit : c.edits) {
                EXPECT_TRUE(review.setExt(edit.row, edit.ext));
                EXPECT_TRUE(review.setDesc(edit.row, edit.desc));
            }
            // Adding closes the review, but the object stays readable: result() holds the SKUs
            // added, refused, busy or found to exist already.
            review.addSkus();
            EXPECT_TRUE(review.closed());
            EXPECT_EQ(review.result().tooLong, c.tooLong);
            EXPECT_EQ(review.result().duplicates, 0);
            EXPECT_EQ(children(c.root), c.children);
            if (c.tooLong.empty()) {
                EXPECT_EQ(ui().messages(platform::MessageKind::Message), Names{});
            } else {
                // The refused SKUs follow the text after a carriage return. Naming the first is
                // enough because no case refuses more than one.
                EXPECT_EQ(ui().lastMessage(),
                          std::string(inventory::kChildTooLongText) + "\r" + c.tooLong[0]);
            }
            // Each child made has its catalog item, active whatever the group says.
            for (const std::string& sku : review.result().added) {
                const Rows made = stock(sku, {"defaultdsc"});
                // The row is read in the next check, so a missing record has to end the test here.
                ASSERT_EQ(made.size(), 1U) << sku;
                EXPECT_EQ(items(sku), (Rows{{sku, made[0][0], ".T."}})) << sku;
            }
            // Running the same again lists nothing.
            EXPECT_EQ(reviewNames(inventory::ScChildrenAddReview(s, c.root).rows()), c.again);
        }
    });
}

TEST_P(SizeColourTest, AChildTakesTheGroupsDefaultsMiscAndSafestkButNoVendor) {
    inEveryMode([&] {
        // The group is inactive, which tells two fields apart: the stock record takes .F. from the
        // group while the catalog item is .T. all the same.
        addGroup("TS100", "TEE SHIRT", false);
        addEntries(true, {{"Medium", "M", true}});
        addEntries(false, {{"Red", "RED", true}});
        core::Session& s = begin();
        inventory::ScChildrenAddReview review(s, "TS100");
        ASSERT_EQ(review.rows().size(), 1U);
        review.addSkus();
        EXPECT_EQ(review.result().added, Names{"TS100 [M/RED]"});
        // Fields and expected values are matched by position, 24 of each. From the group come
        // quantity 2, lot A-1, price 12.5, cost 4.25 and safestk 7; from the session the date and
        // the login. Both departments are MISC, sc_descext stays blank, and the vendor is 0
        // although the group has 77.
        EXPECT_EQ(
            stock("TS100 [M/RED]",
                  {"defaultdsc", "sc_rootsku", "size_sku",  "color_sku", "sc_ext",    "sc_descext",
                   "defaultqty", "entdate",    "addeddate", "sales_id",  "dept",      "salesdept",
                   "taxable",    "active",     "it_lot",    "chgship",   "nla",       "safestk",
                   "safetystk",  "editprice",  "unlist",    "uncost",    "vendornum", "onhand"}),
            (Rows{{"TEE SHIRT-Medium/Red",
                   "TS100",
                   "M",
                   "RED",
                   "M/RED",
                   "",
                   "2",
                   "03/05/2024",
                   "03/05/2024",
                   "ABC",
                   "MISC",
                   "MISC",
                   ".T.",
                   ".F.",
                   "A-1",
                   ".F.",
                   ".F.",
                   "7",
                   "0",
                   ".T.",
                   "12.5",
                   "4.25",
                   "0",
                   "0"}}));
        EXPECT_EQ(items("TS100 [M/RED]"), (Rows{{"TS100 [M/RED]", "TEE SHIRT-Medium/Red", ".T."}}));
    });
}

// --- Update All ----------------------------------------------------------------------------

struct UpdateCase {
    const char* name;
    bool answer;
    /// Each child afterwards: SKU, description, vendor, price, active, safety stock, location.
    Rows children;
    // Everything shown to the user in order, the question included.
    std::vector<platform::ShownEntry> shown;
};

TEST_P(SizeColourTest, UpdateAllWritesTheScreensValuesIntoEveryChildButNotTheirItems) {
    using platform::ShownKind;
    // The update builds the description from the new root text and the SKU extension, so TEE-M/Red
    // turns into SHIRT-M/RD, with the colour's code and not its name. After No, the children still
    // hold what they were created with.
    const UpdateCase cases[] = {
        {"Yes",
         true,
         {{"AB [M/RD]", "SHIRT-M/RD", "55", "20", ".F.", "3", "B-2"},
          {"AB [S/RD]", "SHIRT-S/RD", "55", "20", ".F.", "3", "B-2"}},
         {{ShownKind::YesNo, "Update all SKU's in this group?"},
          {ShownKind::MessBlue, "Update done."}}},
        {"No",
         false,
         {{"AB [M/RD]", "TEE-M/Red", "0", "12.5", ".T.", "7", "A-1"},
          {"AB [S/RD]", "TEE-S/Red", "0", "12.5", ".T.", "7", "A-1"}},
         {{ShownKind::YesNo, "Update all SKU's in this group?"},
          {ShownKind::TimedNotice, "Aborted."}}},
    };
    inEveryMode([&] {
        for (const UpdateCase& c : cases) {
            SCOPED_TRACE(c.name);
            fresh();
            addGroup("AB", "TEE");
            addEntries(true, kSm);
            addEntries(false, {{"Red", "RD", true}});
            // A SKU of another root that starts alike is no child of this group.
            addRow("skumast", {{"sku", Value("ABC")}, {"sc_rootsku", Value("ABC")}});
            core::Session& s = begin();
            inventory::ScChildrenAddReview review(s, "AB");
            review.addSkus();
            // The screen is tested on two children, so the test ends here if they were not made.
            ASSERT_EQ(review.result().added.size(), 2U);

            inventory::SizeColorMatrixRoot screen(s, inventory::GroupMode::Edit,
                                                  inventory::sizeColorGroups(s).at(0));
            // The children's SKUs are built from the root, and in Edit mode the screen refuses to
            // change it.
            EXPECT_FALSE(screen.rootSkuEditable());
            EXPECT_FALSE(screen.setRootSku("XY"));
            EXPECT_EQ(screen.children().size(), 2U);
            EXPECT_TRUE(screen.setRootDesc("SHIRT"));
            EXPECT_TRUE(screen.setVendorNum(55));
            // A refused value leaves the accepted one in place: the children below get vendor 55,
            // price 20 and safety stock 3, not the larger numbers tried after them.
            EXPECT_FALSE(screen.setVendorNum(1000000));
            EXPECT_TRUE(screen.setUnitList(Decimal(20)));
            EXPECT_FALSE(screen.setUnitList(Decimal::parseOrThrow("10000")));
            EXPECT_TRUE(screen.setSafetyStock(3));
            EXPECT_FALSE(screen.setSafetyStock(10000));
            EXPECT_TRUE(screen.setItLot("B-2"));
            screen.setActive(false);
            // The question is scripted per case, and the ui's failures are checked at the end of
            // it.
            ui().expectYesNo("Update all SKU's in this group?", c.answer);
            screen.updateAll();
            EXPECT_EQ(ui().shown(), c.shown);
            Rows children;
            for (const char* sku : {"AB [M/RD]", "AB [S/RD]"}) {
                // Collecting all rows found for the two SKUs makes a missing or doubled record
                // show as a difference in the list.
                for (auto row : stock(sku, {"defaultdsc", "vendornum", "unlist", "active",
                                            "safestk", "it_lot"})) {
                    row.insert(row.begin(), sku);
                    children.push_back(row);
                }
            }
            EXPECT_EQ(children, c.children);
            EXPECT_EQ(screen.children().at(0).defaultdsc, c.children[0][1]) << "list rebuilt";
            // The items keep their descriptions, and the group row is not saved.
            EXPECT_EQ(items("AB [M/RD]"), (Rows{{"AB [M/RD]", "TEE-M/Red", ".T."}}));
            EXPECT_EQ(inventory::sizeColorGroups(s).at(0).rootDesc, "TEE");
            // ABC begins with the group's root AB, but its own root SKU is another, so vendor 55
            // must not reach it.
            EXPECT_EQ(stock("ABC", {"vendornum"}), (Rows{{"0"}}));
            EXPECT_EQ(ui().failures(), Names{});
        }
    });
}

// --- work held elsewhere --------------------------------------------------------------------

TEST_P(SizeColourTest, UpdateDoneNamesTheChildrenLockedElsewhereAndLeavesThemAsTheyWere) {
    fresh();
    addGroup("AB", "TEE");
    addEntries(true, kSm);
    addEntries(false, {{"Red", "RD", true}});
    core::Session& s = begin();
    inventory::ScChildrenAddReview review(s, "AB");
    review.addSkus();
    ASSERT_EQ(review.result().added.size(), 2U);

    // A second handle on the same table plays the other user. The order is set first because
    // seek() looks the SKU up by it; the lock then covers the record found, AB [M/RD].
    auto theirs = data().open(*m_registry.find("skumast"), "skumast_theirs");
    ASSERT_TRUE(theirs->setOrder("sku"));
    ASSERT_TRUE(theirs->seek(Value("AB [M/RD]"), platform::SeekMode::Exact));
    ASSERT_TRUE(theirs->lock());
    inventory::SizeColorMatrixRoot screen(s, inventory::GroupMode::Edit,
                                          inventory::sizeColorGroups(s).at(0));
    // Vendor 55 is the mark of the update: the children were made with 0, so the number tells
    // which records were written.
    ASSERT_TRUE(screen.setVendorNum(55));
    ui().expectYesNo("Update all SKU's in this group?", true);
    screen.updateAll();
    // The update ends with its usual message even though a record was held; the children left out
    // follow the text, one after another.
    EXPECT_EQ(
        ui().messages(platform::MessageKind::MessBlue),
        Names{"Update done.\r\r" + std::string(inventory::kUpdateLockedText) + "\rAB [M/RD]"});
    EXPECT_EQ(stock("AB [M/RD]", {"vendornum"}), (Rows{{"0"}}));
    // The held record does not stop the update: the child after it is written.
    EXPECT_EQ(stock("AB [S/RD]", {"vendornum"}), (Rows{{"55"}}));
    // With the lock gone the same screen can run the update again and reach the child it had to
    // leave out.
    theirs->unlock();
    ui().expectYesNo("Update all SKU's in this group?", true);
    screen.updateAll();
    EXPECT_EQ(ui().lastMessage(), "Update done.");
    EXPECT_EQ(stock("AB [M/RD]", {"vendornum"}), (Rows{{"55"}}));
}

TEST_P(SizeColourTest, AChildWhoseTablesAreHeldElsewhereIsNotMadeHalfAndIsListed) {
    fresh();
    addGroup("AB", "TEE");
    addEntries(true, {{"M", "M", true}});
    addEntries(false, {{"Red", "RD", true}});
    // Set before the session and the second store are opened, so that the attempt against the held
    // table gives up after 5 ms.
    m_config.busyTimeout = std::chrono::milliseconds(5);
    core::Session& s = begin();
    // A store of its own behaves like another workstation, so its write lock stands against the
    // session's.
    auto other = secondStore();
    auto theirs = other->dataSet("maindata")->open(*m_registry.find("skus"), "skus_theirs");
    {
        // Holds the item table until the end of this block. The stock table is free, so a child
        // made in careless order would leave a stock record without an item; the checks after the
        // block look for both.
        platform::SerialWrite held(*theirs);
        inventory::ScChildrenAddReview review(s, "AB");
        review.addSkus();
        EXPECT_EQ(review.result().busy, Names{"AB [M/RD]"});
        EXPECT_EQ(ui().lastMessage(), std::string(inventory::kChildBusyText) + "\rAB [M/RD]");
    }
    EXPECT_EQ(stock("AB [M/RD]", {"sku"}), Rows{});
    EXPECT_EQ(items("AB [M/RD]"), Rows{});
    // The failed child left nothing behind, so a new review finds the combination missing and can
    // make it now that the table is free.
    inventory::ScChildrenAddReview again(s, "AB");
    ASSERT_EQ(again.rows().size(), 1U) << "still to make";
    again.addSkus();
    EXPECT_EQ(again.result().added, Names{"AB [M/RD]"});
    EXPECT_EQ(stock("AB [M/RD]", {"sku"}), (Rows{{"AB [M/RD]"}}));
    EXPECT_EQ(items("AB [M/RD]"), (Rows{{"AB [M/RD]", "TEE-M/Red", ".T."}}));
}

// On a SQL server a child's item and stock record go together: a stock record the server
// refuses takes its item back, and the child is listed and made later.
TEST_P(SizeColourTest, AChildTheServerRefusesLeavesNeitherItsItemNorItsStockRecord) {
    for (ItemStorage storage : storages()) {
        // The server is what refuses the record here, so the mode that keeps the items in tables
        // has no part in this test.
        if (storage == ItemStorage::Tables) {
            continue;
        }
        SCOPED_TRACE(itemStorageName(storage));
        enterMode(storage);
        // A fatal failure inside enterMode() returns from that function alone, so it has to be
        // asked for here before the mode is used.
        ASSERT_FALSE(HasFatalFailure());
        fresh();
        std::string error;
        // Both statements refuse a stock record whose SKU ends in BL], one by a trigger, the other
        // by a check constraint. The item table is not restricted, so the blue item could be
        // stored and has to be taken back.
        const std::string refuse =
            storage == ItemStorage::SqliteServer
                ? "CREATE TRIGGER no_blue BEFORE INSERT ON SKUMAST WHEN NEW.sku LIKE '%BL]' "
                  "BEGIN SELECT RAISE(ABORT, 'no blue'); END"
                : "ALTER TABLE SKUMAST ADD CONSTRAINT no_blue CHECK (sku NOT LIKE '%BL]')";
        ASSERT_TRUE(m_server->execute(refuse, {}, error)) << error;
        addGroup("AB", "TEE");
        addEntries(true, {{"M", "M", true}});
        addEntries(false, {{"Red", "RD", true}, {"Blue", "BL", true}});
        core::Session& s = begin();
        inventory::ScChildrenAddReview review(s, "AB");
        review.addSkus();
        // M/Blue comes before M/Red in the review, so this also shows that a refused child does
        // not end the work on the next.
        EXPECT_EQ(review.result().added, Names{"AB [M/RD]"});
        EXPECT_EQ(review.result().busy, Names{"AB [M/BL]"});
        EXPECT_EQ(stock("AB [M/RD]", {"sku"}), (Rows{{"AB [M/RD]"}}));
        EXPECT_EQ(items("AB [M/RD]").size(), 1U);
        EXPECT_EQ(stock("AB [M/BL]", {"sku"}), Rows{});
        EXPECT_EQ(items("AB [M/BL]"), Rows{});
    }
}

TEST_P(SizeColourTest, TwoWorkstationsMakingTheSameChildrenAtOnceMakeEachOnce) {
    fresh();
    addGroup("AB", "TEE");
    // Four sizes and four colours give 16 combinations, enough for the two processes to meet while
    // they are adding.
    addEntries(true, {{"1", "1", true}, {"2", "2", true}, {"3", "3", true}, {"4", "4", true}});
    addEntries(false, {{"A", "A", true}, {"B", "B", true}, {"C", "C", true}, {"D", "D", true}});
    // Sessions, rigs and store are given up before the processes start, so that each of them works
    // with a store it has opened itself.
    m_sessions.clear();
    m_rigs.clear();
    m_store.reset();
    const std::string datadir = m_config.home.string() + "/data/maindata";
    // A directory serves as the meeting point: each process puts a file named by its number there
    // and goes on when it counts two.
    const std::filesystem::path gate = m_config.home / "started";
    std::filesystem::create_directories(gate);
    // The processes report through their return value: 3 when the review does not list all 16
    // combinations, 4 when the result does not add up, 0 when all is well.
    runInChildProcesses(2, [&](int child) {
        ChildWorkstation workstation(m_registry, m_config,
                                     platform::DateTime(platform::Date(2024, 3, 5), 14, 7, 9),
                                     datadir);
        core::Session& s = workstation.session;
        s.login.lastid = child == 0 ? "ONE" : "TWO";
        inventory::ScChildrenAddReview review(s, "AB");
        if (review.rows().size() != 16) {
            return 3;
        }
        // Both make their children once both have their review, so their appends meet.
        std::ofstream(gate / std::to_string(child)).put('x');
        // Without this wait the first process could be finished before the second has read its
        // review, and the two would not compete.
        while (std::distance(std::filesystem::directory_iterator(gate),
                             std::filesystem::directory_iterator()) < 2) {
            std::this_thread::yield();
        }
        review.addSkus();
        const auto& made = review.result();
        // Each combination ends as added here or as a duplicate the other process made first, for
        // example 10 + 6 = 16. One reported busy would mean that a child was given up.
        if (!made.busy.empty() || made.added.size() + static_cast<size_t>(made.duplicates) != 16) {
            return 4;
        }
        return 0;
    });
    // The checks read through a store opened after both processes are done.
    m_store = std::make_unique<platform::Store>(m_registry, m_config);
    for (const char* size : {"1", "2", "3", "4"}) {
        for (const char* color : {"A", "B", "C", "D"}) {
            const std::string sku = std::string("AB [") + size + "/" + color + "]";
            // Exactly one: 0 would be a lost child and 2 a child made by both processes.
            EXPECT_EQ(stock(sku, {"sku"}).size(), 1U) << sku;
            EXPECT_EQ(items(sku).size(), 1U) << sku;
        }
    }
}

// --- the screens, as a user goes through them ----------------------------------------------

TEST_P(SizeColourTest, TheGroupListLeadsToTheChildrenOfANewGroup) {
    fresh();
    core::Session& s = begin();
    inventory::registerInventoryModules(s.modules);
    // The scripts are only registered here and run when the module opens the forms. They are
    // nested: add() in the list opens the group, addChildren() the size and colour lists, and
    // addSkus() there the review, so each script finishes inside a call made by the one before.
    screens().expectForm<inventory::SizeColorGroupSetup>([&](inventory::SizeColorGroupSetup& list) {
        EXPECT_TRUE(list.groups().empty());
        list.add();
        ASSERT_EQ(list.groups().size(), 1U) << "the list is read again";
        EXPECT_EQ(list.groups()[0].rootSku, "AB");
        list.exit();
    });
    screens().expectForm<inventory::SizeColorMatrixRoot>([&](inventory::SizeColorMatrixRoot& g) {
        EXPECT_EQ(g.mode(), inventory::GroupMode::Add);
        EXPECT_TRUE(g.group().active && g.group().taxable && g.group().chargeShipping);
        EXPECT_EQ(g.group().defaultQty, 1);
        // Refused for want of a root SKU, before the size and colour screen opens, so the script
        // waiting for that screen is not used up.
        g.addChildren();
        EXPECT_EQ(ui().lastMessage(),
                  "You cannot add size and color SKU's with an empty root SKU. ");
        EXPECT_TRUE(inventory::sizeColorGroups(s).empty()) << "not saved by the refusal";
        // A root has at most 7 characters; these 8 are refused. The two letters after them are
        // accepted in lower case and stored as AB.
        EXPECT_FALSE(g.setRootSku("abcdefgh"));
        EXPECT_TRUE(g.setRootSku("ab"));
        EXPECT_TRUE(g.setRootDesc("TEE"));
        // The group must exist before it can have children, so this call saves it, and the screen
        // goes from Add to Edit.
        g.addChildren();
        EXPECT_EQ(g.mode(), inventory::GroupMode::Edit);
        // Two sizes with one colour, read again after the review has closed.
        ASSERT_EQ(g.children().size(), 2U);
        EXPECT_EQ(g.children()[0].sku, "AB [L/RD]");
        EXPECT_EQ(g.children()[0].defaultdsc, "TEE-Large/Red");
        g.save();
        EXPECT_TRUE(g.closed());
    });
    screens().expectForm<inventory::SizeColorSkuAdd>([&](inventory::SizeColorSkuAdd& lists) {
        for (bool sizes : {true, false}) {
            // Two blank entries are added to each list; the newest becomes the selected one, index
            // 1.
            lists.addEntry(sizes);
            lists.addEntry(sizes);
            ASSERT_EQ(lists.entries(sizes).size(), 2U);
            EXPECT_EQ(lists.selected(sizes), 1U);
        }
        EXPECT_TRUE(lists.setName(true, 0, "Large"));
        EXPECT_TRUE(lists.setCode(true, 0, "L"));
        // The refused code leaves L in place, as the child AB [L/RD] shows later.
        EXPECT_FALSE(lists.setCode(true, 0, "ABCDEFGHIJK")) << "11 characters";
        EXPECT_TRUE(lists.setInclude(true, 0, true));
        EXPECT_TRUE(lists.setName(true, 1, "Small"));
        EXPECT_TRUE(lists.setCode(true, 1, "S"));
        EXPECT_TRUE(lists.setInclude(true, 1, true));
        EXPECT_TRUE(lists.setName(false, 0, "Red"));
        EXPECT_TRUE(lists.setCode(false, 0, "RD"));
        EXPECT_TRUE(lists.setInclude(false, 0, true));
        // Deleting works on the selected entry, so the blank second colour is picked first and Red
        // remains.
        lists.select(false, 1);
        lists.deleteEntry(false);
        EXPECT_EQ(lists.entries(false).size(), 1U);
        EXPECT_EQ(inventory::sizeColorEntries(s, true).at(0).name, "Large") << "stored at once";
        lists.addSkus();
        EXPECT_TRUE(lists.closed()) << "closes after the review";
    });
    screens().expectForm<inventory::ScChildrenAddReview>([&](inventory::ScChildrenAddReview& r) {
        // The rows are read by index below, so a wrong number has to leave the script here.
        ASSERT_EQ(r.rows().size(), 2U);
        EXPECT_EQ(r.rows()[0].desc, "Large/Red");
        EXPECT_EQ(r.rows()[1].desc, "Small/Red");
        r.addSkus();
    });
    // Everything scripted above happens during this call, which returns after the group list has
    // been closed.
    EXPECT_TRUE(s.modules.run(s, "size_color_group_setup", {}));
    // A form that did not open leaves its script pending, and the message gives the number of
    // those left.
    EXPECT_TRUE(screens().done()) << screens().pending().size();
    EXPECT_EQ(ui().failures(), Names{});
}

QUORVANE_INSTANTIATE_ENGINES(SizeColourTest);

}  // namespace
}  // namespace quorvane::testing
