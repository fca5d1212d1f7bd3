#include "inventory/sku_master.h"

#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "core/table_open.h"
#include "inventory/item_map_fixture.h"
#include "inventory/item_tables.h"
#include "platform/store/lock_manager.h"
#include "platform/store/table.h"
#include "platform/store/transaction.h"

namespace quorvane::testing {
namespace {

using platform::Date;
using platform::Value;
using Rows = std::vector<std::vector<std::string>>;

/// Stock records AB1 (5 on hand, department D1, bin "A-1", a notice) and DUP (twice), the
/// alias item of AB1 and one more item of it.
class SkuMasterTest : public ItemMapTest {
protected:
    void seed() override {
        addRow("skumast", {{"sku", Value("AB1")},
                           {"defaultdsc", Value("Blue mug")},
                           {"dept", Value("D1")},
                           {"salesdept", Value("001")},
                           {"onhand", Value(int64_t{5})},
                           {"active", Value(true)}});
        addRow("skumast", {{"sku", Value("DUP")}, {"defaultdsc", Value("One")}});
        addRow("skumast", {{"sku", Value("DUP")}, {"defaultdsc", Value("Two")}});
        addItem("AB1", "AB1", "Blue mug");
        addItem("IT1", "AB1", "Blue mug");
        if (!sqlMode()) {
            appendRow(data(), "itemlots",
                      {{"il_recno", Value(int64_t{7})}, {"il_item", Value("AB1")},
                       {"il_lot", Value("A-1")}});
            appendRow(data(), "skumast_more_data",
                      {{"sku", Value("AB1")},
                       {"active", Value(true)},
                       {"warning", Value("Fragile")},
                       {"start_date", Value(Date(2024, 3, 1))},
                       {"stop_date", Value(Date(2024, 3, 31))}});
        }
    }

    core::Session& ready() {
        core::Session& s = session();
        s.login.lastid = "ABC";
        s.arrays.ardepts = {{Value("Dept one"), Value("D1"), Value("001")},
                            {Value("Dept two"), Value("D2"), Value("002")}};
        return s;
    }
    std::vector<std::string> shownMessages() {
        return ui().messages(platform::MessageKind::Message);
    }
    /// Every row of the four tables a save writes, as text.
    Rows everything() {
        Rows all;
        for (const auto& [table, key, fields] :
             std::vector<std::tuple<std::string, std::string, std::vector<std::string>>>{
                 {"skumast", "sku", {"sku", "defaultdsc", "dept", "onhand", "bkodrcmts"}},
                 {"skus", "sku", {"item", "sku", "descrip"}},
                 {"itemlots", "il_item", {"il_recno", "il_item", "il_lot"}},
                 {"skumast_more_data", "sku", {"sku", "active", "warning"}}}) {
            for (const std::string& sku : {"AB1", "DUP", "NEW1", "", "ZZ"}) {
                for (auto& row : storedRows(table, key, Value(sku), fields)) {
                    row.insert(row.begin(), table);
                    all.push_back(row);
                }
            }
        }
        return all;
    }
};

struct RefusedCase {
    const char* name;
    inventory::SkuMasterMode mode;
    const char* sku;
    size_t department;
    std::vector<std::string> messages;
    inventory::SkuSaveFocus focus;
};

TEST_P(SkuMasterTest, ARefusedSaveShowsItsMessagesAndWritesNothing) {
    using inventory::SkuMasterMode;
    using inventory::SkuSaveFocus;
    const std::vector<RefusedCase> cases = {
        {"no department", SkuMasterMode::Add, "NEW1", 0,
         {std::string(inventory::kNoDeptText), std::string(inventory::kSkuNotSavedText)},
         SkuSaveFocus::Department},
        {"department past the list", SkuMasterMode::Edit, "AB1", 3,
         {std::string(inventory::kNoDeptText), std::string(inventory::kSkuNotSavedText)},
         SkuSaveFocus::Department},
        {"empty Master SKU", SkuMasterMode::Add, "   ", 1,
         {std::string(inventory::kEmptySkuText)}, SkuSaveFocus::MasterSku},
        {"add of a SKU on file", SkuMasterMode::Add, "ab1", 1,
         {std::string(inventory::kSkuExistsText)}, SkuSaveFocus::None},
        {"add of a SKU on file twice", SkuMasterMode::Add, "DUP", 1,
         {"Multiple entries for a SKU found:  DUP is in the SKUMAST table 2 time(s).",
          std::string(inventory::kError1328Text)},
         SkuSaveFocus::None},
        {"edit of a SKU not on file", SkuMasterMode::Edit, "ZZ", 1,
         {std::string(inventory::kSkuNotFoundText) + "ZZ"}, SkuSaveFocus::None},
        {"edit of a SKU on file twice", SkuMasterMode::Edit, "DUP", 1,
         {"Multiple entries for a SKU found:  DUP is in the SKUMAST table 2 time(s).",
          std::string(inventory::kSkuNotFoundText) + "DUP"},
         SkuSaveFocus::None},
    };
    {
        for (const RefusedCase& c : cases) {
            SCOPED_TRACE(c.name);
            core::Session& s = ready();
            const Rows before = everything();
            inventory::SkuMasterEdit edit = inventory::newSkuMaster(s, true, "");
            edit.mode = c.mode;
            edit.master.set("sku", Value(c.sku));
            edit.master.set("defaultdsc", Value("Changed"));
            edit.ilLot = "B-9";
            edit.department = c.department;
            ui().clear();
            EXPECT_FALSE(inventory::saveSkuMaster(s, edit));
            EXPECT_EQ(shownMessages(), c.messages);
            EXPECT_EQ(edit.focus, c.focus);
            EXPECT_EQ(everything(), before);
        }
    }
}

TEST_P(SkuMasterTest, AnAddWritesTheMasterItsAliasItsBinAndANoticeForTheWeek) {
    core::Session& s = ready();
    inventory::SkuMasterEdit edit = inventory::newSkuMaster(s, false, "D2");
    EXPECT_EQ(edit.department, 2U);
    edit.master.set("sku", Value("new1 "));
    edit.master.set("defaultdsc", Value("New thing"));
    edit.ilLot = "C-3";
    std::vector<std::string> listed;
    inventory::SkuMasterSaveOptions options;
    options.listRow = [&](core::Session&, const platform::Record& saved, bool added) {
        listed.push_back(saved.get("sku").text() + (added ? " added" : " edited"));
    };
    ASSERT_TRUE(inventory::saveSkuMaster(s, edit, options)) << ui().lastMessage();
    EXPECT_EQ(listed, std::vector<std::string>{"NEW1 added"});
    EXPECT_EQ(storedRows("skumast", "sku", Value("NEW1"),
                         {"defaultdsc", "dept", "salesdept", "active", "taxable", "chgship",
                          "defaultqty", "entdate", "addeddate", "sales_id"}),
              (Rows{{"New thing", "D2", "002", ".T.", ".T.", ".T.", "1", "03/05/2024",
                     "03/05/2024", "ABC"}}));
    EXPECT_EQ(storedRows("skus", "item", Value("NEW1"), {"sku", "descrip"}),
              (Rows{{"NEW1", "New thing"}}));
    const Rows lots = storedRows("itemlots", "il_item", Value("NEW1"), {"il_lot"});
    EXPECT_EQ(lots, (Rows{{"C-3"}}));
    EXPECT_GT(edit.ilRecno, 7);
    EXPECT_EQ(storedRows("skumast_more_data", "sku", Value("NEW1"),
                         {"active", "warning", "start_date", "stop_date"}),
              (Rows{{".F.", "", "03/05/2024", "03/12/2024"}}));
}

TEST_P(SkuMasterTest, AnEditWritesOnlyWhatChangedSoCountsAndBackOrderLinesWrittenMeanwhileStay) {
    core::Session& s = ready();
    std::optional<inventory::SkuMasterEdit> edit = inventory::loadSkuMaster(s, "AB1");
    ASSERT_TRUE(edit.has_value());
    EXPECT_EQ(edit->ilLot, "A-1");
    EXPECT_EQ(edit->notice.text, "Fragile");
    EXPECT_EQ(edit->department, 1U);

    // Another workstation receives stock and notes the purchase order while the screen is open.
    {
        auto other = secondStore();
        auto theirs = other->dataSet("maindata")->open(*m_registry.find("skumast"), "skumast");
        ASSERT_TRUE(theirs->setOrder("sku"));
        ASSERT_TRUE(theirs->seek(Value("AB1"), platform::SeekMode::Exact));
        theirs->add("onhand", Value(int64_t{3}));
        theirs->replace("bkodrcmts", Value("Ordered on PO# 4411"));
    }
    edit->master.set("defaultdsc", Value("Big blue mug"));
    edit->department = 2;
    edit->ilLot = "";
    ASSERT_TRUE(inventory::saveSkuMaster(s, *edit)) << ui().lastMessage();
    EXPECT_EQ(storedRows("skumast", "sku", Value("AB1"),
                         {"defaultdsc", "dept", "salesdept", "onhand", "bkodrcmts"}),
              (Rows{{"Big blue mug", "D2", "002", "8", "Ordered on PO# 4411"}}));
    EXPECT_EQ(storedRows("skus", "sku", Value("AB1"), {"item", "descrip"}),
              (Rows{{"AB1", "Big blue mug"}, {"IT1", "Big blue mug"}}));
    EXPECT_EQ(storedRows("itemlots", "il_item", Value("AB1"), {"il_lot"}), Rows{});
    EXPECT_EQ(storedRows("skumast_more_data", "sku", Value("AB1"), {"active", "warning"}),
              (Rows{{".T.", "Fragile"}}));
}

TEST_P(SkuMasterTest, TheSaveReleasesOnlyItsOwnLocks) {
    core::Session& s = ready();
    appendRow(data(), "cust", {{"custnum", Value(int64_t{42})}});
    platform::Table* cust = core::openedTable(s, "cust", s.dataSet.datadir);
    ASSERT_NE(cust, nullptr);
    cust->goTop();
    ASSERT_TRUE(cust->lock());
    std::optional<inventory::SkuMasterEdit> edit = inventory::loadSkuMaster(s, "AB1");
    ASSERT_TRUE(edit.has_value());
    edit->master.set("defaultdsc", Value("Kept lock"));
    ASSERT_TRUE(inventory::saveSkuMaster(s, *edit)) << ui().lastMessage();
    EXPECT_TRUE(cust->isLocked());
    EXPECT_EQ(s.locks().recordLockCount(), 1);
}

TEST_P(SkuMasterTest, AnAddWhileAnotherWorkstationHoldsTheStockRecordsWritesNothing) {
    m_config.busyTimeout = std::chrono::milliseconds(5);
    core::Session& s = ready();
    const Rows before = everything();
    auto other = secondStore();
    auto theirs = other->dataSet("maindata")->open(*m_registry.find("skumast"), "skumast");
    inventory::SkuMasterEdit edit = inventory::newSkuMaster(s, true, "");
    edit.master.set("sku", Value("NEW1"));
    {
        platform::SerialWrite held(*theirs);
        EXPECT_FALSE(inventory::saveSkuMaster(s, edit));
    }
    EXPECT_EQ(shownMessages(), std::vector<std::string>{std::string(inventory::kSkuMasterBusyText)});
    EXPECT_EQ(everything(), before);
    EXPECT_TRUE(inventory::saveSkuMaster(s, edit)) << ui().lastMessage();
}

QUORVANE_INSTANTIATE_ENGINES(SkuMasterTest);

}  // namespace
}  // namespace quorvane::testing
