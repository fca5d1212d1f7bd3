#include "marketing/catalog_add_skus.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "marketing/catalog_copy_fixture.h"
#include "core/table_open.h"
#include "marketing/catalogs.h"
#include "platform/store/table.h"
#include "platform/ui/scripted_ui.h"

namespace quorvane::marketing {
namespace {

using platform::Value;
using Strings = std::vector<std::string>;

constexpr int64_t kBook = 5;   // holds A, the group R1 (an empty item) and deleted rows of X
constexpr int64_t kEmpty = 6;  // holds nothing

class CatalogAddSkusTest : public testing::CatalogCopyTest {
protected:
    void SetUp() override {
        CatalogCopyTest::SetUp();
        addItem("A", "APPLE");
        addItem("B", "BANANA");
        addItem("C1", "RED SHIRT S", "R1");
        addItem("C2", "RED SHIRT M", "R1");
        addItem("D1", "BLUE HAT", "R2");
        addItem("X", "XRAY");
        addItem("", "NO ITEM");
        addGroup("R1", "RED SHIRT");
        addCatalog(kBook, "BOOK");
        addCatalog(kEmpty, "EMPTY");
        addCatalogItem(kBook, "A", {{"cat_price", money("1")}});
        addCatalogItem(kBook, "", {{"sc_rootsku", Value("R1")}, {"cat_price", money("4")}});
        addDeletedCatalogItem(kBook, "X", {{"cat_price", money("2")}});
        addDeletedCatalogItem(kBook, "X",
                              {{"cat_price", money("7")},
                               {"depict_cde", Value("BACK")},
                               {"ad_width", money("1.5")},
                               {"page", Value("12")},
                               {"q_demand", money("3")},
                               {"s_demand", money("21")}});
    }

    /// Registers a catalog import that follows the add-SKUs screen's contract: it appends
    /// the items of the file (here always A, B and Z, which `skus` lacks) to `useditem` and
    /// hides their entries in `allitems`. Each path it was run with is kept.
    void registerFakeImport(core::Session& s) {
        s.modules.add("ImportCatalog", [this](core::Session& session,
                                              const std::vector<Value>& arguments) {
            m_imports.push_back(arguments.empty() ? std::string("?") : arguments[0].text());
            platform::Table* used = session.area("useditem");
            platform::Table* all = session.area("allitems");
            ASSERT_NE(used, nullptr);
            ASSERT_NE(all, nullptr);
            for (const std::map<std::string, std::string>::value_type& item :
                 std::map<std::string, std::string>{
                     {"A", "IMPORTED APPLE"}, {"B", "IMPORTED BANANA"}, {"Z", "IMPORTED ZEBRA"}}) {
                platform::Record row(used->schema());
                row.set("item", Value(item.first));
                row.set("desc", Value(item.second));
                row.set("descline", Value(catalogEntryLine(item.first, item.second)));
                (void)used->append(row);
                (void)all->setOrder("");
                for (all->goTop(); !all->eof(); all->skip()) {
                    if (platform::rtrim(all->get("item").text()) == item.first) {
                        all->replace("l_filter", Value(true));
                    }
                }
            }
        });
    }

    static Strings lines(const std::vector<AddSkuEntry>& entries) {
        Strings out;
        for (const AddSkuEntry& entry : entries) {
            out.push_back(entry.line);
        }
        return out;
    }
    static Strings items(const std::vector<AddSkuEntry>& entries) {
        Strings out;
        for (const AddSkuEntry& entry : entries) {
            out.push_back(entry.item);
        }
        return out;
    }
    /// "available list + Add, Remove SKU, Remove all" enabled, each 1 or 0.
    static std::string enabled(const CatalogAddSkus& m) {
        return std::string(m.availableEnabled() ? "1" : "0") + (m.addEnabled() ? "1" : "0") +
               (m.removeEnabled() ? "1" : "0") + (m.removeAllEnabled() ? "1" : "0");
    }

    Strings m_imports;
};

TEST_P(CatalogAddSkusTest, TheListsOfferEachGroupOnceAndLeaveOutTheCatalogsItems) {
    core::Session& s = begin();
    useCatalog(s, kBook);
    CatalogAddSkus m(s);
    EXPECT_EQ(m.catalogTitle(), "BOOK");
    // A group is offered once under its root, with its description or the stand-in; child
    // items, the catalog's own entries and the empty item are not offered.
    EXPECT_EQ(lines(m.available()),
              (Strings{"B                 BANANA", "R2                Size / Color Root Sku",
                       "X                 XRAY"}));
    // The group row of the catalog stands under its root with the group's description.
    EXPECT_EQ(lines(m.used()), (Strings{"A                 APPLE", "R1                RED SHIRT"}));
    EXPECT_EQ(enabled(m), "1111");
    EXPECT_NE(s.area("allitems"), nullptr);
    EXPECT_NE(s.area("useditem"), nullptr);
    finish();
}

TEST_P(CatalogAddSkusTest, TheButtonsFollowTheEntriesOfTheLists) {
    struct Step {
        const char* action;  // "add", "remove", "remove all", "choose available N", ...
        int row;
        Strings available;
        Strings used;
        int availableCurrent;
        std::string enabled;
    };
    struct Case {
        const char* name;
        int64_t catalog;
        std::string opened;
        std::vector<Step> steps;
    };
    const std::vector<Case> cases = {
        {"an empty catalog",
         kEmpty,
         "1100",
         {
             {"add", 1, {"A", "C", "R1", "R2", "X"}, {"B"}, 1, "1110"},
             {"add", 4, {"A", "C", "R1", "R2"}, {"B", "X"}, 3, "1111"},
             {"choose available", 0, {"C", "R1", "R2"}, {"A", "B", "X"}, 0, "1111"},
             {"choose used", 1, {"B", "C", "R1", "R2"}, {"A", "X"}, 0, "1111"},
             {"remove", 0, {"A", "B", "C", "R1", "R2"}, {"X"}, 0, "1111"},
             {"remove", 0, {"A", "B", "C", "R1", "R2", "X"}, {}, 0, "1100"},
         }},
        {"remove all shows every entry again",
         kBook,
         "1111",
         {
             {"remove all", 0, {"A", "B", "C", "R1", "R2", "X"}, {}, 0, "1100"},
             {"add", 5, {"A", "B", "C", "R1", "R2"}, {"X"}, 4, "1110"},
         }},
    };
    core::Session& s = begin();
    emptyTable("catgskus");
    addCatalogItem(kBook, "A");
    addCatalogItem(kBook, "", {{"sc_rootsku", Value("R1")}});
    appendRow(data(), "skus", {{"item", Value("C")}, {"sku", Value("C")}, {"desc", Value("C")}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        useCatalog(s, c.catalog);
        CatalogAddSkus m(s);
        EXPECT_EQ(enabled(m), c.opened);
        for (const Step& step : c.steps) {
            SCOPED_TRACE(std::string(step.action) + " " + std::to_string(step.row));
            const std::string action = step.action;
            if (action == "add") {
                m.setAvailableCurrent(step.row);
                m.add();
            } else if (action == "remove") {
                m.setUsedCurrent(step.row);
                m.remove();
            } else if (action == "choose available") {
                m.chooseAvailable(step.row);
            } else if (action == "choose used") {
                m.chooseUsed(step.row);
            } else {
                m.removeAll();
            }
            EXPECT_EQ(items(m.available()), step.available);
            EXPECT_EQ(items(m.used()), step.used);
            EXPECT_EQ(m.availableCurrent(), step.available.empty() ? -1 : step.availableCurrent);
            EXPECT_EQ(enabled(m), step.enabled);
        }
    }
    finish();
}

TEST_P(CatalogAddSkusTest, AnEmptyAvailableListStaysDisabledUntilAnEntryIsRemoved) {
    emptyTable("skus");
    emptyTable("skumast");
    addItem("A", "APPLE");
    core::Session& s = begin();
    useCatalog(s, kBook);
    CatalogAddSkus m(s);
    EXPECT_EQ(items(m.available()), Strings{});
    EXPECT_EQ(enabled(m), "0011");
    m.add();
    EXPECT_EQ(items(m.used()), (Strings{"A", "R1"}));
    m.setUsedCurrent(0);
    m.remove();
    EXPECT_EQ(items(m.available()), Strings{"A"});
    EXPECT_EQ(enabled(m), "1111");
    finish();
}

TEST_P(CatalogAddSkusTest, OkStoresTheListAndRecallsRemovedItemsWithTheirColumns) {
    const std::vector<int64_t> before = catalogItemRecnos(kBook);
    ASSERT_EQ(before.size(), 2U);
    core::Session& s = begin();
    useCatalog(s, kBook);
    {
        CatalogAddSkus m(s);
        m.chooseUsed(0);       // A leaves
        m.chooseAvailable(1);  // B: no row before, a new one
        m.setAvailableCurrent(static_cast<int>(m.available().size()) - 1);
        ASSERT_EQ(m.available()[static_cast<size_t>(m.availableCurrent())].item, "X");
        m.add();  // X: its newest deleted row comes back
        EXPECT_TRUE(m.ok());
        EXPECT_TRUE(m.closed());
        EXPECT_FALSE(catalogScreens(s).addSkusCancelled);
    }
    EXPECT_EQ(catalogItems(kBook, {"item", "sc_rootsku", "cat_price", "depict_cde", "ad_width",
                                   "page", "q_demand", "s_demand"}),
              (Strings{"|R1|4.00||0.00||0.00|0.00", "X||7.00|BACK|1.50|12|3.00|21.00",
                       "B||0.00||0.00||0.00|0.00"}));
    // The group row was kept as it stood, never removed and added again.
    EXPECT_EQ(catalogItemRecnos(kBook).front(), before.back());
    EXPECT_EQ(ui().shown().front(),
              (platform::ShownEntry{platform::ShownKind::Wait, " Saving Changes ... "}));

    // A added back later gets its old price again.
    {
        CatalogAddSkus m(s);
        EXPECT_EQ(items(m.used()), (Strings{"B", "R1", "X"}));
        m.setAvailableCurrent(0);
        ASSERT_EQ(m.available().front().item, "A");
        m.add();
        EXPECT_TRUE(m.ok());
    }
    EXPECT_EQ(catalogItems(kBook, {"item", "cat_price"}),
              (Strings{"A|1.00", "|4.00", "X|7.00", "B|0.00"}));
    finish();
}

// A row held by another workstation refuses the whole OK: nothing of it is stored, and the
// screen stays open to try again.
TEST_P(CatalogAddSkusTest, OkRefusedByAHeldRowStoresNothing) {
    core::Session& s = begin();
    useCatalog(s, kBook);
    testing::SessionRig& other = newDataSetSession();
    std::unique_ptr<platform::Table> held =
        core::openDataSetApart(*other.session, "catgskus", "_held", "");
    ASSERT_NE(held, nullptr);
    held->goTop();
    held->skip();
    ASSERT_EQ(platform::rtrim(held->get("sc_rootsku").text()), "R1");
    ASSERT_TRUE(held->lock());
    CatalogAddSkus m(s);
    m.chooseAvailable(0);  // B, a new row
    // A is deleted first, then the held group row refuses: A comes back with the rest.
    m.chooseUsed(0);
    m.chooseUsed(1);
    ASSERT_EQ(items(m.used()), Strings{"B"});
    EXPECT_FALSE(m.ok());
    EXPECT_FALSE(m.closed());
    EXPECT_EQ(messages(), Strings{std::string(kAddSkusBusyText)});
    EXPECT_EQ(catalogItems(kBook, {"item", "cat_price"}), (Strings{"A|1.00", "|4.00"}));
    held->unlock();
    EXPECT_TRUE(m.ok());
    EXPECT_EQ(catalogItems(kBook, {"item"}), Strings{"B"});
    finish();
}

TEST_P(CatalogAddSkusTest, AnItemListedTwiceGetsOneRow) {
    core::Session& s = begin();
    useCatalog(s, kEmpty);
    CatalogAddSkus m(s);
    platform::Table* used = s.area("useditem");
    ASSERT_NE(used, nullptr);
    for (int i = 0; i < 2; ++i) {
        platform::Record row(used->schema());
        row.set("item", Value("B"));
        (void)used->append(row);
    }
    EXPECT_TRUE(m.ok());
    EXPECT_EQ(catalogItems(kEmpty, {"item"}), Strings{"B"});
    finish();
}

TEST_P(CatalogAddSkusTest, WithoutAWorkingCopyOkStoresNothing) {
    core::Session& s = begin();
    CatalogAddSkus m(s);
    EXPECT_EQ(items(m.used()), Strings{});
    m.chooseAvailable(0);
    EXPECT_FALSE(m.ok());
    EXPECT_TRUE(m.closed());
    EXPECT_EQ(catalogItems(0, {"item"}), Strings{});
    finish();
}

TEST_P(CatalogAddSkusTest, CancelTellsTheCallerAndStoresNothing) {
    core::Session& s = begin();
    useCatalog(s, kBook);
    screens().expectForm<CatalogAddSkus>([this](CatalogAddSkus& m) {
        m.chooseUsed(0);
        ui().expectYesNo(" Exit without saving changes", false);
        m.cancel();
        EXPECT_FALSE(m.closed());
        ui().expectYesNo(" Exit without saving changes", true);
        m.cancel();
    });
    EXPECT_TRUE(s.modules.run(s, "ctskuadd"));
    EXPECT_TRUE(catalogScreens(s).addSkusCancelled);
    EXPECT_EQ(catalogItems(kBook, {"item"}), (Strings{"A", ""}));
    EXPECT_EQ(s.area("useditem"), nullptr) << "the work tables go with the screen";
    screens().expectForm<CatalogAddSkus>([](CatalogAddSkus& m) { EXPECT_TRUE(m.ok()); });
    EXPECT_TRUE(s.modules.run(s, "ctskuadd"));
    EXPECT_FALSE(catalogScreens(s).addSkusCancelled);
    finish();
}

TEST_P(CatalogAddSkusTest, GetFileAndImportFillAnEmptyCatalog) {
    core::Session& s = begin();
    registerFakeImport(s);
    useCatalog(s, kEmpty);
    CatalogAddSkus m(s);
    // Another workstation renames the catalog meanwhile: Get File writes only its field.
    {
        auto catalogs = data().open(m_registry.get("catalogs"), "catalogs_rename");
        (void)catalogs->setOrder("catnum");
        ASSERT_TRUE(catalogs->seek(Value(kEmpty), platform::SeekMode::Exact));
        catalogs->replace("cattitle", Value("RENAMED"));
    }
    // No file set and none chosen: nothing is imported.
    ui().expectOpenFile(std::nullopt, "Select import file to create catalog");
    m.importItems();
    EXPECT_EQ(m_imports, Strings{});
    // A path too long for the catalog is refused.
    ui().expectOpenFile("/" + std::string(150, 'p') + ".csv");
    EXPECT_FALSE(m.getFile());
    EXPECT_EQ(messages(), Strings{std::string(kImportPathTooLongText)});
    // Import asks for the file first, stores it at once and runs the import with it.
    ui().expectOpenFile("/data/book.csv");
    m.importItems();
    EXPECT_EQ(m_imports, Strings{"/data/book.csv"});
    EXPECT_EQ(m.importFile(), "/data/book.csv");
    EXPECT_EQ(catalogScreens(s).catalog->get("importfile").text(), "/data/book.csv");
    EXPECT_EQ(catalogs(), (Strings{"5|BOOK|T|", "6|RENAMED|T|/data/book.csv"}));
    EXPECT_EQ(lines(m.used()),
              (Strings{"A                 IMPORTED APPLE", "B                 IMPORTED BANANA",
                       "Z                 IMPORTED ZEBRA"}));
    EXPECT_EQ(items(m.available()), (Strings{"R1", "R2", "X"}));
    EXPECT_EQ(enabled(m), "1111");
    // The imported entries can be removed, one the items lack too; a second Import is
    // refused while any is left.
    m.chooseUsed(1);
    EXPECT_EQ(items(m.available()), (Strings{"B", "R1", "R2", "X"}));
    m.chooseUsed(1);
    EXPECT_EQ(items(m.used()), Strings{"A"});
    EXPECT_EQ(lines(m.available()).back(), "Z                 IMPORTED ZEBRA");
    m.importItems();
    EXPECT_EQ(messages().back(),
              "Items have already been defined for this catalog.  To re-import the catalog, "
              "remove the existing items.");
    EXPECT_EQ(m_imports.size(), 1U);
    m.removeAll();
    EXPECT_EQ(items(m.used()), Strings{});
    EXPECT_EQ(items(m.available()), (Strings{"A", "B", "R1", "R2", "X", "Z"}));
    // With the file set, Import runs at once.
    m.importItems();
    EXPECT_EQ(m_imports, (Strings{"/data/book.csv", "/data/book.csv"}));
    EXPECT_EQ(items(m.available()), (Strings{"R1", "R2", "X"}));
    EXPECT_TRUE(m.ok());
    EXPECT_EQ(catalogItems(kEmpty, {"item"}), (Strings{"A", "B", "Z"}));
    finish();
}

// Two workstations add the same item to one catalog and press OK at once, round after
// round: no item ever gets two live rows.
TEST_P(CatalogAddSkusTest, TwoWorkstationsStoringOneItemMakeOneRow) {
    constexpr int kRounds = 12;
    for (int i = 0; i < kRounds; ++i) {
        addItem("N" + std::to_string(100 + i), "NEW");
    }
    inChildWorkstations(2, [&](testing::ChildWorkstation& workstation, int) {
        core::Session& s = workstation.session;
        s.dataSet.originaldir = m_config.home.string();
        useCatalog(s, kEmpty);
        for (int i = 0; i < kRounds; ++i) {
            CatalogAddSkus m(s);
            const std::string item = "N" + std::to_string(100 + i);
            for (size_t row = 0; row < m.available().size(); ++row) {
                if (m.available()[row].item == item) {
                    m.chooseAvailable(static_cast<int>(row));
                }
            }
            if (!m.ok()) {
                return 3;
            }
        }
        return 0;
    });
    std::map<std::string, int> rows;
    for (const std::string& item : catalogItems(kEmpty, {"item"})) {
        ++rows[item];
    }
    for (const auto& [item, count] : rows) {
        EXPECT_EQ(count, 1) << item;
    }
    EXPECT_EQ(rows.count("N" + std::to_string(100 + kRounds - 1)), 1U);
}

QUORVANE_INSTANTIATE_ENGINES(CatalogAddSkusTest);

}  // namespace
}  // namespace quorvane::marketing
