/*
 * Checks how a stock record is created, loaded, edited and saved together with its alias item, bin
 * and notice, first through the save functions and then through the add/edit screen built on them.
 * A test seeds tables through its fixture, gets a session from ready(), changes an edit or a
 * screen, saves, and compares the stored rows as text. A second store plays another workstation,
 * to show what a save leaves alone and what it does when the tables are held. The review tests add
 * orders, kits and purchase orders and read the records handed to the report service. Screens in
 * Edit mode take their SKU from the session's SkuListState, so tests set it or fill the SKU list
 * before they construct one.
 */
#include "inventory/sku_master.h"

#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "core/table_open.h"
#include "inventory/item_map_fixture.h"
#include "inventory/item_tables.h"
#include "inventory/report_layouts.h"
#include "inventory/sku_list.h"
#include "inventory/sku_pictures.h"
#include "support/gui_application.h"
#include "support/outside_tools.h"
#include "support/temp_dir.h"
#include "support/pdf_instead.h"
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
    // DUP is stored twice on purpose, since the refusal cases need a SKU that matches two stock
    // records. The bin and the notice are written only outside SQL mode, so a test that counts on
    // "A-1" or "Fragile" needs the file tables.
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
                      {{"il_recno", Value(int64_t{7})},
                       {"il_item", Value("AB1")},
                       {"il_lot", Value("A-1")}});
            appendRow(data(), "skumast_more_data",
                      {{"sku", Value("AB1")},
                       {"active", Value(true)},
                       {"warning", Value("Fragile")},
                       {"start_date", Value(Date(2024, 3, 1))},
                       {"stop_date", Value(Date(2024, 3, 31))}});
        }
    }

    // Gives the session the user ABC, whose code turns up in sales_id of a new record, and two
    // departments. Each department row holds a name, a code and a sales department. The department
    // number of an edit counts from one in this list: 1 is D1, 2 is D2, 0 is no choice and 3 is
    // already past the end.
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
        // Reads only the keys listed below, so a write under another SKU would go unnoticed. A new
        // refusal case with another key needs that key added to the list.
        Rows all;
        for (const auto& [table, key, fields] :
             std::vector<std::tuple<std::string, std::string, std::vector<std::string>>>{
                 {"skumast", "sku", {"sku", "defaultdsc", "dept", "onhand", "bkodrcmts"}},
                 {"skus", "sku", {"item", "sku", "descrip"}},
                 {"itemlots", "il_item", {"il_recno", "il_item", "il_lot"}},
                 {"skumast_more_data", "sku", {"sku", "active", "warning"}}}) {
            for (const char* sku : {"AB1", "DUP", "NEW1", "", "ZZ"}) {
                for (auto& row : storedRows(table, key, Value(sku), fields)) {
                    // The table name goes in front, so that rows with equal fields from two tables
                    // stay distinct when snapshots are compared.
                    row.insert(row.begin(), table);
                    all.push_back(row);
                }
            }
        }
        return all;
    }
};

// One save that must fail: the edit to build, the messages in the order shown, and the field the
// screen should return to. The department is a one-based number into the list from ready(), so 0
// and 3 both name no department.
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
    // Each case breaks one rule and keeps the rest valid, so its messages point to that rule. A
    // SKU of blanks counts as empty, and "ab1" collides with AB1 because the code is put in upper
    // case before the search. A SKU on file twice is refused in both modes: the first message
    // gives the count, the second differs between Add and Edit.
    const std::vector<RefusedCase> cases = {
        {"no department",
         SkuMasterMode::Add,
         "NEW1",
         0,
         {std::string(inventory::kNoDeptText), std::string(inventory::kSkuNotSavedText)},
         SkuSaveFocus::Department},
        {"department past the list",
         SkuMasterMode::Edit,
         "AB1",
         3,
         {std::string(inventory::kNoDeptText), std::string(inventory::kSkuNotSavedText)},
         SkuSaveFocus::Department},
        {"empty Master SKU",
         SkuMasterMode::Add,
         "   ",
         1,
         {std::string(inventory::kEmptySkuText)},
         SkuSaveFocus::MasterSku},
        {"add of a SKU on file",
         SkuMasterMode::Add,
         "ab1",
         1,
         {std::string(inventory::kSkuExistsText)},
         SkuSaveFocus::None},
        {"add of a SKU on file twice",
         SkuMasterMode::Add,
         "DUP",
         1,
         {"Multiple entries for a SKU found:  DUP is in the SKUMAST table 2 time(s).",
          std::string(inventory::kError1328Text)},
         SkuSaveFocus::None},
        {"edit of a SKU not on file",
         SkuMasterMode::Edit,
         "ZZ",
         1,
         {std::string(inventory::kSkuNotFoundText) + "ZZ"},
         SkuSaveFocus::None},
        {"edit of a SKU on file twice",
         SkuMasterMode::Edit,
         "DUP",
         1,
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
            // The edit is built as a new record and only then switched to the mode of the case.
            // This lets an Edit case name a SKU such as ZZ that could not have been loaded.
            edit.mode = c.mode;
            edit.master.set("sku", Value(c.sku));
            // The description and the bin differ from all seeded values, so a partial write to
            // skumast or itemlots would show up in the comparison with the snapshot.
            edit.master.set("defaultdsc", Value("Changed"));
            edit.ilLot = "B-9";
            edit.department = c.department;
            // Drops the messages of the previous case, as the check below compares the whole list.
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
    // The department code D2 is turned into its place in the session's list, which is 2. The save
    // turns it back into dept "D2" and salesdept "002".
    inventory::SkuMasterEdit edit = inventory::newSkuMaster(s, false, "D2");
    EXPECT_EQ(edit.department, 2U);
    // Lower case and a trailing blank, to show that the save stores the code as NEW1 in all four
    // tables.
    edit.master.set("sku", Value("new1 "));
    edit.master.set("defaultdsc", Value("New thing"));
    edit.ilLot = "C-3";
    std::vector<std::string> listed;
    inventory::SkuMasterSaveOptions options;
    // The save calls this for the stored record and says whether it was added, which lets a list
    // on screen follow without reading the table again. One entry in listed means one call.
    options.listRow = [&](core::Session&, const platform::Record& saved, bool added) {
        listed.push_back(saved.get("sku").text() + (added ? " added" : " edited"));
    };
    ASSERT_TRUE(inventory::saveSkuMaster(s, edit, options)) << ui().lastMessage();
    EXPECT_EQ(listed, std::vector<std::string>{"NEW1 added"});
    EXPECT_EQ(storedRows("skumast", "sku", Value("NEW1"),
                         {"defaultdsc", "dept", "salesdept", "active", "taxable", "chgship",
                          "defaultqty", "entdate", "addeddate", "sales_id"}),
              (Rows{{"New thing", "D2", "002", ".T.", ".T.", ".T.", "1", "03/05/2024", "03/05/2024",
                     "ABC"}}));
    EXPECT_EQ(storedRows("skus", "item", Value("NEW1"), {"sku", "descrip"}),
              (Rows{{"NEW1", "New thing"}}));
    const Rows lots = storedRows("itemlots", "il_item", Value("NEW1"), {"il_lot"});
    EXPECT_EQ(lots, (Rows{{"C-3"}}));
    // The seeded bin has il_recno 7, so the new one must get a higher number, and the save writes
    // that number back into the edit.
    EXPECT_GT(edit.ilRecno, 7);
    // The notice row is written even though no notice was entered: it is inactive and empty, and
    // runs seven days, from 5 March to 12 March 2024.
    EXPECT_EQ(storedRows("skumast_more_data", "sku", Value("NEW1"),
                         {"active", "warning", "start_date", "stop_date"}),
              (Rows{{".F.", "", "03/05/2024", "03/12/2024"}}));
}

TEST_P(SkuMasterTest, AnEditWritesOnlyWhatChangedSoCountsAndBackOrderLinesWrittenMeanwhileStay) {
    core::Session& s = ready();
    // Loading joins the three sources in one edit: the bin from itemlots, the notice from
    // skumast_more_data, and dept "D1" as department number 1.
    std::optional<inventory::SkuMasterEdit> edit = inventory::loadSkuMaster(s, "AB1");
    ASSERT_TRUE(edit.has_value());
    EXPECT_EQ(edit->ilLot, "A-1");
    EXPECT_EQ(edit->notice.text, "Fragile");
    EXPECT_EQ(edit->department, 1U);

    // Another workstation receives stock and notes the purchase order while the screen is open.
    {
        // The other store changes the record after the load and before the save. The block closes
        // its table first, so the save does not compete with it. The count goes from 5 to 8, while
        // the edit still holds the 5 it loaded.
        auto other = secondStore();
        auto theirs = other->dataSet("maindata")->open(*m_registry.find("skumast"), "skumast");
        ASSERT_TRUE(theirs->setOrder("sku"));
        ASSERT_TRUE(theirs->seek(Value("AB1"), platform::SeekMode::Exact));
        theirs->add("onhand", Value(int64_t{3}));
        theirs->replace("bkodrcmts", Value("Ordered on PO# 4411"));
    }
    edit->master.set("defaultdsc", Value("Big blue mug"));
    edit->department = 2;
    // An empty bin is a removal: the itemlots row of AB1 is gone after the save, not stored blank.
    edit->ilLot = "";
    ASSERT_TRUE(inventory::saveSkuMaster(s, *edit)) << ui().lastMessage();
    // A count of 8 shows that the stale 5 was not written back, and the purchase order note
    // survives for the same reason: neither field was changed in the edit. Writing the whole
    // record would lose both.
    EXPECT_EQ(storedRows("skumast", "sku", Value("AB1"),
                         {"defaultdsc", "dept", "salesdept", "onhand", "bkodrcmts"}),
              (Rows{{"Big blue mug", "D2", "002", "8", "Ordered on PO# 4411"}}));
    // The new description goes to every item of the SKU, so IT1 changes along with the alias AB1.
    EXPECT_EQ(storedRows("skus", "sku", Value("AB1"), {"item", "descrip"}),
              (Rows{{"AB1", "Big blue mug"}, {"IT1", "Big blue mug"}}));
    EXPECT_EQ(storedRows("itemlots", "il_item", Value("AB1"), {"il_lot"}), Rows{});
    EXPECT_EQ(storedRows("skumast_more_data", "sku", Value("AB1"), {"active", "warning"}),
              (Rows{{".T.", "Fragile"}}));
}

TEST_P(SkuMasterTest, TheSaveReleasesOnlyItsOwnLocks) {
    core::Session& s = ready();
    appendRow(data(), "cust", {{"custnum", Value(int64_t{42})}});
    // The customer table is opened in the same session as the save, so its record lock sits beside
    // those the save takes.
    platform::Table* cust = core::openedTable(s, "cust", s.dataSet.datadir);
    ASSERT_NE(cust, nullptr);
    cust->goTop();
    ASSERT_TRUE(cust->lock());
    std::optional<inventory::SkuMasterEdit> edit = inventory::loadSkuMaster(s, "AB1");
    ASSERT_TRUE(edit.has_value());
    edit->master.set("defaultdsc", Value("Kept lock"));
    ASSERT_TRUE(inventory::saveSkuMaster(s, *edit)) << ui().lastMessage();
    EXPECT_TRUE(cust->isLocked());
    // A count of exactly 1 covers both sides: the customer lock is still held, and the save has
    // given back each record lock of its own.
    EXPECT_EQ(s.locks().recordLockCount(), 1);
}

TEST_P(SkuMasterTest, AnAddWhileAnotherWorkstationHoldsTheStockRecordsWritesNothing) {
    // Shortens the wait for a held table, and is set before the session is asked for. A save that
    // meets the lock then gives up quickly and the test stays short.
    m_config.busyTimeout = std::chrono::milliseconds(5);
    core::Session& s = ready();
    const Rows before = everything();
    auto other = secondStore();
    auto theirs = other->dataSet("maindata")->open(*m_registry.find("skumast"), "skumast");
    inventory::SkuMasterEdit edit = inventory::newSkuMaster(s, true, "");
    edit.master.set("sku", Value("NEW1"));
    {
        // The other store holds skumast until the end of this block, so the save inside it cannot
        // get in. It must report the busy text once and leave all four tables as they were.
        platform::SerialWrite held(*theirs);
        EXPECT_FALSE(inventory::saveSkuMaster(s, edit));
    }
    EXPECT_EQ(shownMessages(),
              std::vector<std::string>{std::string(inventory::kSkuMasterBusyText)});
    EXPECT_EQ(everything(), before);
    // The same edit is saved again after the release. A refused save must therefore leave the edit
    // usable, so that the user can retry without typing everything again.
    EXPECT_TRUE(inventory::saveSkuMaster(s, edit)) << ui().lastMessage();
}

// The alias item's message waits on the user only once the save has let go of the tables.
TEST_P(SkuMasterTest, TheAliasMessageComesAfterTheSaveHasLetGoOfTheTables) {
    if (sqlMode()) {
        return;  // no alias is made over a SQL server
    }
    m_config.busyTimeout = std::chrono::milliseconds(5);
    core::Session& s = ready();
    // The item code NEW1 already belongs to AB1, so the alias for the new SKU NEW1 cannot be made
    // and the save has something to tell the user.
    addItem("NEW1", "AB1", "Taken");
    auto other = secondStore();
    auto theirs = other->dataSet("maindata")->open(*m_registry.find("skumast"), "skumast");
    std::vector<bool> free;
    // Runs at the moment the message is shown. It tries a write from the other store, with one
    // attempt, and records whether that got through. If the save still held skumast while waiting
    // on the user, the entry would be false.
    ui().onMessage = [&](const std::string& text) {
        if (text == inventory::kAliasExistsText) {
            free.push_back(platform::runSerialWrite(*theirs, [] {}, {.attempts = 1}));
        }
    };
    inventory::SkuMasterEdit edit = inventory::newSkuMaster(s, true, "");
    edit.master.set("sku", Value("NEW1"));
    EXPECT_TRUE(inventory::saveSkuMaster(s, edit)) << ui().lastMessage();
    // The handler refers to local variables of this test, so it is removed before they go out of
    // scope.
    ui().onMessage = nullptr;
    // Exactly one entry, and true: the message came once, with the table already free.
    EXPECT_EQ(free, std::vector<bool>{true});
    // The taken alias does not undo the save; the stock record is stored all the same.
    EXPECT_EQ(storedRows("skumast", "sku", Value("NEW1"), {"sku"}), (Rows{{"NEW1"}}));
}

// --- the reviews ------------------------------------------------------------------------------

/// Open and closed order lines of AB1, of its second item IT1 and of the kit KIT1 (three
/// AB1 each); purchase-order lines of AB1's items.
class SkuReviewTest : public SkuMasterTest {
protected:
    // One order header with its single line, flattened so that the table in seed() reads as one
    // row per order. The two status texts differ: status belongs to the header, lineStatus to the
    // line.
    struct Order {
        int64_t ordernum;
        const char* type;
        const char* status;
        bool completed;
        bool historical;
        bool shipped;
        const char* tracking;
        const char* item;
        int64_t quantity;
        const char* lineStatus;
    };
    void seed() override {
        SkuMasterTest::seed();
        addRow("skumast",
               {{"sku", Value("KIT1")}, {"defaultdsc", Value("Mug set")}, {"setsku", Value(true)}});
        addItem("KIT1", "KIT1", "Mug set");
        // One KIT1 uses three AB1, so an order for 2 kits reserves 6 of AB1.
        appendRow(
            data(), "bom",
            {{"parentsku", Value("KIT1")}, {"compsku", Value("AB1")}, {"qty", Value(int64_t{3})}});
        appendRow(data(), "cust",
                  {{"custnum", Value(int64_t{9})},
                   {"firstname", Value("Ada")},
                   {"lastname", Value("Lovelace")}});
        // Only 101, 102 and 112 count as reserved for AB1. Each of 103 to 111 differs in one
        // respect that rules it out: type R, type E, completed, historical, header status D, a
        // ship date, a tracking number, line status D and line status N. Order 113 is open but for
        // an item that AB1 does not own. Keep one difference per row, or a failure no longer shows
        // which condition broke.
        const std::vector<Order> orders = {
            {101, "B", "", false, false, false, "", "AB1", 2, ""},
            {102, "Z", "", false, false, false, "", "IT1", 1, ""},
            {103, "R", "", false, false, false, "", "AB1", 1, ""},
            {104, "E", "", false, false, false, "", "AB1", 1, ""},
            {105, "O", "", true, false, false, "", "AB1", 1, ""},
            {106, "O", "", false, true, false, "", "AB1", 1, ""},
            {107, "O", "D", false, false, false, "", "AB1", 1, ""},
            {108, "O", "", false, false, true, "", "AB1", 1, ""},
            {109, "O", "", false, false, false, "1Z999", "AB1", 1, ""},
            {110, "O", "", false, false, false, "", "AB1", 1, "D"},
            {111, "O", "", false, false, false, "", "AB1", 1, "N"},
            {112, "O", "", false, false, false, "", "KIT1", 2, ""},
            {113, "O", "", false, false, false, "", "CD9", 4, ""},
        };
        int64_t line = 0;
        for (const Order& o : orders) {
            // The shipped flag becomes a date: 2 March 2024 when set, an empty date otherwise.
            appendRow(data(), "orders",
                      {{"ordernum", Value(o.ordernum)},
                       {"custnum", Value(int64_t{9})},
                       {"odr_date", Value(Date(2024, 3, 1))},
                       {"odr_type", Value(o.type)},
                       {"odr_status", Value(o.status)},
                       {"completed", Value(o.completed)},
                       {"historical", Value(o.historical)},
                       {"fxshipdate", Value(o.shipped ? Date(2024, 3, 2) : Date())},
                       {"shiptrack", Value(o.tracking)}});
            appendRow(data(), "items",
                      {{"itemnum", Value(++line)},
                       {"ordernum", Value(o.ordernum)},
                       {"item", Value(o.item)},
                       {"quanto", Value(o.quantity)},
                       {"it_status", Value(o.lineStatus)}});
        }
        appendRow(data(), "vendor", {{"vendornum", Value(int64_t{5})}, {"company", Value("Acme")}});
        // Purchase order 1 is open and 2 is closed, so lines can be ruled out by their header as
        // well as by their own fields.
        for (const auto& [po, closed] :
             std::vector<std::pair<int64_t, bool>>{{1, false}, {2, true}}) {
            appendRow(data(), "porders",
                      {{"po_number", Value(po)},
                       {"vendornum", Value(int64_t{5})},
                       {"po_date", Value(Date(2024, 2, 1))},
                       {"closed", Value(closed)}});
        }
        struct PoLine {
            int64_t po;
            const char* item;
            int64_t ordered;
            int64_t received;
            bool closed;
        };
        int64_t poLine = 0;
        // Only the first and last lines are still on order, with 10 ordered and 4 received, and 7
        // ordered and 2 received. The others drop out because all 5 have come in, because the line
        // is closed, and because purchase order 2 is closed.
        for (const PoLine& l : std::vector<PoLine>{{1, "AB1", 10, 4, false},
                                                   {1, "IT1", 5, 5, false},
                                                   {1, "IT1", 6, 1, true},
                                                   {2, "AB1", 8, 0, false},
                                                   {1, "IT1", 7, 2, false}}) {
            appendRow(data(), "poitems",
                      {{"po_itemnum", Value(++poLine)},
                       {"po_number", Value(l.po)},
                       {"item", Value(l.item)},
                       {"qtyord", Value(l.ordered)},
                       {"qtyrec", Value(l.received)},
                       {"closed", Value(l.closed)}});
        }
    }
    // Takes the chosen fields as display text in the order of the records, so a comparison also
    // checks the sequence of the lines in the report.
    Rows rowsOf(const platform::RecordedReport& report, const std::vector<std::string>& fields) {
        Rows rows;
        for (const platform::Record& r : report.records) {
            std::vector<std::string> row;
            for (const std::string& field : fields) {
                row.push_back(r.get(field).display());
            }
            rows.push_back(row);
        }
        return rows;
    }
    platform::RecordingReportService& reports() {
        // The session is asked for first, because the line below reads the last rig and needs one
        // to be there.
        session();
        return m_rigs.back()->reports;
    }
};

TEST_P(SkuReviewTest, TheReservedReviewHandsOverTheOpenLinesOfTheSkuAndOfTheKitsHoldingIt) {
    core::Session& s = ready();
    // The Edit screen finds its SKU here when it is constructed, so this must come before the
    // constructor.
    s.part<inventory::SkuListState>().sku = "AB1";
    inventory::SkuMasterAddEdit screen(s, inventory::SkuMasterMode::Edit);
    ASSERT_TRUE(screen.loaded());
    screen.reviewReserved();
    ASSERT_EQ(reports().requests().size(), 1U) << ui().lastMessage();
    const platform::RecordedReport& report = reports().requests()[0];
    EXPECT_EQ(report.layout, "items_on_reserve");
    // The quantity of order 112 is in components: 2 kits of three AB1 each give 6, although the
    // line keeps the kit's own item and description. Order 102 is for IT1 and still carries SKU
    // AB1, as the item leads to its stock record.
    EXPECT_EQ(rowsOf(report, {"ordernum", "odr_type", "item", "quanto", "sku", "defaultdsc",
                              "setsku", "firstname", "lastname", "parentsku"}),
              (Rows{{"101", "B", "AB1", "2", "AB1", "Blue mug", ".F.", "Ada", "Lovelace", ""},
                    {"102", "Z", "IT1", "1", "AB1", "Blue mug", ".F.", "Ada", "Lovelace", ""},
                    {"112", "O", "KIT1", "6", "KIT1", "Mug set", ".T.", "Ada", "Lovelace", ""}}));
}

TEST_P(SkuReviewTest, TheOnOrderReviewHandsOverTheOpenPurchaseOrderLinesOfTheSkusItems) {
    core::Session& s = ready();
    s.part<inventory::SkuListState>().sku = "AB1";
    inventory::SkuMasterAddEdit screen(s, inventory::SkuMasterMode::Edit);
    screen.reviewOnOrder();
    ASSERT_EQ(reports().requests().size(), 1U) << ui().lastMessage();
    const platform::RecordedReport& report = reports().requests()[0];
    EXPECT_EQ(report.layout, "onorder_by_item");
    // Lines of AB1 and IT1 appear together, since both items belong to the SKU. The quantities are
    // those ordered and received, not the difference between them.
    EXPECT_EQ(rowsOf(report, {"po_number", "item", "qtyord", "qtyrec", "defaultdsc", "company"}),
              (Rows{{"1", "AB1", "10", "4", "Blue mug", "Acme"},
                    {"1", "IT1", "7", "2", "Blue mug", "Acme"}}));
}

TEST_P(SkuReviewTest, ASkuWithNothingReservedOrOnOrderShowsItsMessageAndNoReport) {
    core::Session& s = ready();
    // CD9 gets a stock record but no row in skus. Order 113 is open for item CD9, yet without that
    // link it does not count as reserved for the SKU, and the review reports nothing.
    addRow("skumast", {{"sku", Value("CD9")}, {"defaultdsc", Value("Cup")}});
    s.part<inventory::SkuListState>().sku = "CD9";
    inventory::SkuMasterAddEdit screen(s, inventory::SkuMasterMode::Edit);
    ASSERT_TRUE(screen.loaded());
    screen.reviewReserved();
    screen.reviewOnOrder();
    EXPECT_EQ(shownMessages(),
              (std::vector<std::string>{std::string(inventory::kNothingReservedText),
                                        std::string(inventory::kNotOnOpenPoText)}));
    EXPECT_TRUE(reports().requests().empty());
}

TEST_P(SkuReviewTest, TheReservedReportPrintsItsLines) {
    // Drawing the report to a PDF needs the Qt application object, which the other reviews do
    // without because they only record the request.
    ensureGuiApplication();
    core::Session& s = ready();
    SessionRig& rig = *m_rigs.back();
    inventory::registerInventoryLayouts(rig.context->reportLayouts());
    TempDir dir;
    const std::filesystem::path pdf = dir.path() / "items_on_reserve.pdf";
    // Stands in for the recording service and writes the report to the file. The context keeps
    // only a pointer to it, so the recording service is put back right after the review, before
    // this local object is destroyed.
    PdfInstead service(rig.context->reportLayouts(), rig.ui, pdf.string());
    rig.context->setReports(&service);
    s.part<inventory::SkuListState>().sku = "AB1";
    inventory::SkuMasterAddEdit screen(s, inventory::SkuMasterMode::Edit);
    screen.reviewReserved();
    rig.context->setReports(&rig.reports);
    ASSERT_TRUE(std::filesystem::exists(pdf)) << rig.ui.lastMessage();

    // The text can be checked only with the outside tool pdftotext. The check that the PDF exists
    // comes before this, so it does not depend on the tool.
    QUORVANE_REQUIRE_PDFTOTEXT();
    int status = 0;
    const std::string text = pdfText(pdf, status);
    ASSERT_EQ(status, 0);
    for (const char* expected :
         {"Items on Reserve", "Order #", "101", "102", "112", "KIT1", "Lovelace", "03/01/2024"}) {
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
    }
    // Order 103 is ruled out by its type. The search is for a bare substring, so other seeded
    // values that are printed must not contain "103".
    EXPECT_EQ(text.find("103"), std::string::npos) << text;
}

QUORVANE_INSTANTIATE_ENGINES(SkuReviewTest);

// --- the screen -------------------------------------------------------------------------------

TEST_P(SkuMasterTest, InAddModeThePosSkuFollowsTheSkuOnEveryLeave) {
    core::Session& s = ready();
    inventory::SkuMasterAddEdit add(s, inventory::SkuMasterMode::Add);
    EXPECT_TRUE(add.skuEnabled());
    // A POS SKU typed by hand does not last in Add mode. Leaving the SKU field replaces it, and
    // does so each time, not only while it is empty: TYPED becomes AB2, then AB3.
    EXPECT_TRUE(add.setText("possku", "TYPED"));
    EXPECT_TRUE(add.setText("sku", "  ab2 "));
    add.leaveSku();
    EXPECT_EQ(add.text("possku"), "AB2");
    EXPECT_TRUE(add.setText("sku", "ab3"));
    add.leaveSku();
    EXPECT_EQ(add.text("possku"), "AB3");
    // Nineteen characters are too many for the field. The text is refused as a whole and not cut,
    // so AB3 stays.
    EXPECT_FALSE(add.setText("sku", "ABCDEFGHIJKLMNOPQRS"));
    EXPECT_EQ(add.text("sku"), "AB3");

    s.part<inventory::SkuListState>().sku = "AB1";
    inventory::SkuMasterAddEdit edit(s, inventory::SkuMasterMode::Edit);
    EXPECT_FALSE(edit.skuEnabled());
    // In Edit mode the SKU is fixed, and leaving its field must not touch a POS SKU that is
    // already in use.
    EXPECT_TRUE(edit.setText("possku", "KEPT"));
    edit.leaveSku();
    EXPECT_EQ(edit.text("possku"), "KEPT");
}

// One number to enter in a field, as text, and whether the screen takes it. Prices are given with
// two decimals and counts without any, to match the fields.
struct NumberCase {
    const char* name;
    const char* field;
    const char* value;
    bool taken;
};

TEST_P(SkuMasterTest, NumbersPastTheirLimitsAreRefusedAsTyped) {
    // The price is tried on both sides of its limit: 99999.99 is taken and 100000.00, one cent
    // more, is not. The default quantity is tried the same way, with 99999 and 100000.
    const std::vector<NumberCase> cases = {
        {"price at its limit", "unlist", "99999.99", true},
        {"price past it", "unlist", "100000.00", false},
        {"cost past its limit", "uncost", "10000.00", false},
        {"default quantity at its limit", "defaultqty", "99999", true},
        {"default quantity past it", "defaultqty", "100000", false},
        {"vendor of nine digits", "vendornum", "100000000", false},
        {"negative shipping charge", "ship_cost", "-1.00", false},
    };
    core::Session& s = ready();
    for (const NumberCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh screen for each case, so a number taken earlier cannot change the starting value
        // of the next one.
        inventory::SkuMasterAddEdit screen(s, inventory::SkuMasterMode::Add);
        const platform::Decimal amount = platform::Decimal::parseOrThrow(c.value);
        const platform::FieldDef* def = screen.edit().master.schema().field(c.field);
        ASSERT_NE(def, nullptr);
        // A field without decimals gets an integer and the others get a decimal, so the case tests
        // the size of the number and not a wrong value type.
        const Value value =
            def->decimals == 0 ? Value(static_cast<int64_t>(amount.toDouble())) : Value(amount);
        const Value before = screen.field(c.field);
        EXPECT_EQ(screen.setNumber(c.field, value), c.taken);
        if (!c.taken) {
            // A refused number leaves the former value in place; it is neither cut down to the
            // limit nor cleared.
            EXPECT_EQ(screen.field(c.field), before);
        }
    }
}

TEST_P(SkuMasterTest, PriceAndCostGiveTheNetProfitsAndANewSkusWholesalePrice) {
    core::Session& s = ready();
    inventory::SkuMasterAddEdit screen(s, inventory::SkuMasterMode::Add);
    ASSERT_TRUE(screen.setNumber("unlist", Value(platform::Decimal::parseOrThrow("12.50"))));
    // Leaving the price of a new SKU also fills its wholesale price with 12.50. That is why both
    // profits are 12.50 less 4.25, which is 8.25, though no wholesale price was entered.
    screen.leavePrice();
    ASSERT_TRUE(screen.setNumber("uncost", Value(platform::Decimal::parseOrThrow("4.25"))));
    EXPECT_EQ(screen.retailProfit().toString(2), "8.25");
    EXPECT_EQ(screen.wholesaleProfit().toString(2), "8.25");
    ASSERT_TRUE(screen.setNumber("unlist", Value(platform::Decimal::parseOrThrow("20.00"))));
    screen.leavePrice();
    // The second price of 20.00 does not carry over: the wholesale price is already set, so its
    // profit stays at 8.25. Copying again would give 15.75.
    EXPECT_EQ(screen.wholesaleProfit().toString(2), "8.25");
}

TEST_P(SkuMasterTest, TheKitFlagFollowsTheComponents) {
    core::Session& s = ready();
    // One component row makes AB1 a kit as far as the flag is concerned, even though its stock
    // record was not stored as one.
    appendRow(data(), "bom", {{"parentsku", Value("AB1")}, {"compsku", Value("IT1")}});
    s.part<inventory::SkuListState>().sku = "AB1";
    inventory::SkuMasterAddEdit withParts(s, inventory::SkuMasterMode::Edit);
    withParts.setKitFlag(true);
    EXPECT_TRUE(withParts.field("setsku").logical());
    // Components exist, so the flag cannot be cleared: the call leaves it set and shows a message.
    // Setting it just before was accepted without one.
    withParts.setKitFlag(false);
    EXPECT_TRUE(withParts.field("setsku").logical());
    inventory::SkuMasterAddEdit without(s, inventory::SkuMasterMode::Add);
    ASSERT_TRUE(without.setText("sku", "NEW1"));
    // The opposite case: NEW1 has no components, so it cannot be marked as a kit. The two messages
    // expected below come from the two refused calls.
    without.setKitFlag(true);
    EXPECT_FALSE(without.field("setsku").logical());
    EXPECT_EQ(shownMessages(),
              (std::vector<std::string>{std::string(inventory::kKitHasComponentsText),
                                        std::string(inventory::kKitNoComponentsText)}));
}

TEST_P(SkuMasterTest, TheInventoryButtonStoresTheLocationTotalsAndTakesTheFirstLocation) {
    core::Session& s = ready();
    // Units at available locations are 4 and 1, which makes invavail 5. The 6 at the unavailable
    // location become offsite, and all three together give an invtotal of 11.
    for (const auto& [id, location, units, available] :
         std::vector<std::tuple<int64_t, const char*, int64_t, bool>>{
             {1, "SHELF-NUMBER-FOURTEEN", 4, true}, {2, "BACK", 6, false}, {3, "FRONT", 1, true}}) {
        appendRow(data(), "inventory",
                  {{"inv_id", Value(id)},
                   {"sku", Value("AB1")},
                   {"warehs_loc", Value(location)},
                   {"on_hand", Value(units)},
                   {"available", Value(available)}});
    }
    s.part<inventory::SkuListState>().sku = "AB1";
    inventory::SkuMasterAddEdit screen(s, inventory::SkuMasterMode::Edit);
    // Empties the bin "A-1" in the edit, so that a bin found later must come from the inventory
    // call.
    screen.setBinLocation("");
    // Closes the location list as soon as it opens. The done() check then proves that the list
    // really was opened.
    m_rigs.back()->screens.expect("inventory_list", [](platform::ScreenModel& m) { m.close(); });
    screen.inventory();
    EXPECT_TRUE(m_rigs.back()->screens.done());
    // The totals are on file before the screen is saved. The count on hand stays at 5 and is not
    // replaced by the total of 11.
    EXPECT_EQ(
        storedRows("skumast", "sku", Value("AB1"), {"offsite", "invavail", "invtotal", "onhand"}),
        (Rows{{"6", "5", "11", "5"}}));
    EXPECT_EQ(screen.text("invtotal"), "11");
    // FRONT is chosen although it has the highest inv_id. BACK is not available, and
    // SHELF-NUMBER-FOURTEEN is 21 characters long. The bin so far stands only in the edit and
    // reaches itemlots with the save that follows.
    EXPECT_EQ(screen.edit().ilLot, "FRONT");
    ASSERT_TRUE(screen.save()) << ui().lastMessage();
    EXPECT_EQ(storedRows("itemlots", "il_item", Value("AB1"), {"il_lot"}), (Rows{{"FRONT"}}));
}

TEST_P(SkuMasterTest, AddTemplateAppendsTheTemplateToTheItemNotes) {
    core::Session& s = ready();
    appendRow(data(), "skunotes", {{"template", Value("Size: ___ Colour: ___")}});
    inventory::SkuMasterAddEdit screen(s, inventory::SkuMasterMode::Add);
    ASSERT_TRUE(screen.setText("itemnotes", "Notes. "));
    // Answering no must leave the notes alone. Each expected question is queued before the call
    // that asks it.
    ui().expectYesNo(std::string(inventory::kAddTemplateQuestion), false);
    screen.addTemplate();
    // text() gives the notes without trailing blanks, while the field itself keeps them. The kept
    // blank separates "Notes." from "Size:" once the template is appended.
    EXPECT_EQ(screen.text("itemnotes"), "Notes.");
    ui().expectYesNo(std::string(inventory::kAddTemplateQuestion), true);
    screen.addTemplate();
    EXPECT_EQ(screen.field("itemnotes").text(), "Notes. Size: ___ Colour: ___");
}

TEST_P(SkuMasterTest, TheModuleOpensTheScreenOnTheListsSkuAndSavesIt) {
    core::Session& s = ready();
    inventory::registerSkuMasterModules(s.modules);
    // The module is given only the mode. The SKU reaches the screen through this state, as it
    // would from a row chosen in the list.
    s.part<inventory::SkuListState>().sku = "AB1";
    // The steps run while the module is running, with the form in use. The done() check below
    // catches the case where the form never opened and none of these checks ran.
    m_rigs.back()->screens.expectForm<inventory::SkuMasterAddEdit>(
        [](inventory::SkuMasterAddEdit& screen) {
            EXPECT_EQ(screen.text("defaultdsc"), "Blue mug");
            ASSERT_TRUE(screen.setText("defaultdsc", "Mug"));
            EXPECT_TRUE(screen.save());
        });
    EXPECT_TRUE(s.modules.run(s, "skumast_add_edit", {Value("EDIT")}));
    EXPECT_TRUE(m_rigs.back()->screens.done());
    EXPECT_EQ(storedRows("skumast", "sku", Value("AB1"), {"defaultdsc"}), (Rows{{"Mug"}}));
}

// --- the picture choice -----------------------------------------------------------------------

struct PictureCase {
    const char* name;
    // The folder held in skupicloc before the dialog opens.
    const char* remembered;
    /// The file chosen; nullptr for a cancelled dialog.
    const char* chosen;
    // The picture the SKU has before the choice, which a cancelled dialog must give back.
    const char* current;
    const char* picture;
    // The folder expected afterwards, compared exactly, including upper and lower case.
    const char* rememberedAfter;
};

TEST_P(SkuMasterTest, TheChosenPictureIsKeptAndItsFolderRememberedAsChosen) {
    core::Session& s = ready();
    core::OPENTABLE(s, "datacfg", s.dataSet.datadir);
    platform::Table* datacfg = s.area("datacfg");
    ASSERT_NE(datacfg, nullptr);
    datacfg->goTop();
    ASSERT_FALSE(datacfg->eof());
    // Choosing from another folder stores that folder without the file name. A folder that differs
    // only in case counts as the same, so the stored "/SRV/PICS/NEW" is not rewritten, while the
    // picture keeps the path as chosen. Cancelling changes neither the picture nor the folder.
    const std::vector<PictureCase> cases = {
        {"another folder", "/srv/pics/Old", "/srv/pics/New/tote.jpg", "", "/srv/pics/New/tote.jpg",
         "/srv/pics/New"},
        {"the same folder in other case", "/SRV/PICS/NEW", "/srv/pics/new/bag.gif", "",
         "/srv/pics/new/bag.gif", "/SRV/PICS/NEW"},
        {"cancelled", "/srv/pics", nullptr, "/srv/pics/old.bmp", "/srv/pics/old.bmp", "/srv/pics"},
        {"cancelled without a picture", "/srv/pics", nullptr, "", "", "/srv/pics"},
    };
    for (const PictureCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Sets the starting folder again for each case, since the case before may have stored a
        // new one.
        datacfg->replace("skupicloc", Value(c.remembered));
        ui().expectOpenFile(
            c.chosen != nullptr ? std::optional<std::string>(c.chosen) : std::nullopt,
            std::string(inventory::kSkuPictureDialogTitle));
        EXPECT_EQ(inventory::chooseSkuPicture(s, c.current), c.picture);
        EXPECT_EQ(inventory::skuPictureFolder(s), c.rememberedAfter);
    }
    // An expected dialog that was never opened would be left over here, so this proves that each
    // case asked for a file.
    EXPECT_EQ(ui().remainingExpectations(), std::vector<std::string>{});
}

TEST_P(SkuMasterTest, RemovingThePictureAsksFirst) {
    core::Session& s = ready();
    inventory::SkuMasterAddEdit screen(s, inventory::SkuMasterMode::Add);
    ASSERT_TRUE(screen.setText("image", "/srv/pics/tote.jpg"));
    ui().expectYesNo(std::string(inventory::kRemovePictureQuestion), false);
    // Refusing keeps the path. Accepting empties it in the screen, which stays open; nothing is
    // saved by this step.
    screen.removePicture();
    EXPECT_EQ(screen.text("image"), "/srv/pics/tote.jpg");
    ui().expectYesNo(std::string(inventory::kRemovePictureQuestion), true);
    screen.removePicture();
    EXPECT_EQ(screen.text("image"), "");
    EXPECT_FALSE(screen.closed());
}

// One setting of the two configuration flags with one state of the SKU. The stsclient flag is
// stored in datacfg and chkpossku in cfg, so the test needs both tables open.
struct PosCase {
    const char* name;
    bool stsclient;
    bool chkpossku;
    bool nonmerch;
    const char* possku;
    bool saved;
    std::vector<std::string> messages;
};

TEST_P(SkuMasterTest, WithThePointOfSaleSystemAnActiveSkuNeedsAValidPosSku) {
    using inventory::kPosSkuNeededText;
    using inventory::kSkuNotSavedText;
    // Without stsclient nothing is checked, even with chkpossku set. With it, merchandise needs a
    // POS SKU in any case, while non-merchandise needs one only when chkpossku is set. A POS SKU
    // that is given, here P1, is looked up among the point-of-sale items only when chkpossku is
    // set, so the same P1 is refused once and saved once.
    const std::vector<PosCase> cases = {
        {"no point of sale", false, true, false, "", true, {}},
        {"merchandise without a POS SKU",
         true,
         false,
         false,
         "",
         false,
         {std::string(kPosSkuNeededText), std::string(kSkuNotSavedText)}},
        {"non merchandise without a sub code, checked",
         true,
         true,
         true,
         "",
         false,
         {std::string(kPosSkuNeededText), std::string(kSkuNotSavedText)}},
        {"non merchandise without a sub code, unchecked", true, false, true, "", true, {}},
        {"a POS SKU not in the point-of-sale items",
         true,
         true,
         false,
         "P1",
         false,
         {std::string(inventory::kPosSkuNotInStsText),
          std::string(inventory::kPosSkuInactiveText)}},
        {"a POS SKU, unchecked", true, false, false, "P1", true, {}},
    };
    core::Session& s = ready();
    core::OPENTABLE(s, "datacfg", s.dataSet.datadir);
    core::OPENTABLE(s, "cfg", s.dataSet.originaldir);
    platform::Table* datacfg = s.area("datacfg");
    platform::Table* cfg = s.area("cfg");
    ASSERT_NE(datacfg, nullptr);
    ASSERT_NE(cfg, nullptr);
    datacfg->goTop();
    cfg->goTop();
    ASSERT_FALSE(datacfg->eof());
    ASSERT_FALSE(cfg->eof());
    for (const PosCase& c : cases) {
        SCOPED_TRACE(c.name);
        datacfg->replace("stsclient", Value(c.stsclient));
        cfg->replace("chkpossku", Value(c.chkpossku));
        // AB1 is loaded anew for each case, because the cases that save change its stored record.
        std::optional<inventory::SkuMasterEdit> edit = inventory::loadSkuMaster(s, "AB1");
        ASSERT_TRUE(edit.has_value());
        edit->master.set("nonmerch", Value(c.nonmerch));
        edit->master.set("possku", Value(c.possku));
        // A description of its own for each case shows whether this very save wrote the record.
        // The cut at 40 characters falls after the point where the two names that differ only in
        // "checked" and "unchecked" part, at character 37, so all marks stay different.
        const std::string mark = "Saved: " + std::string(c.name).substr(0, 40);
        edit->master.set("defaultdsc", Value(mark));
        ui().clear();
        EXPECT_EQ(inventory::saveSkuMaster(s, *edit), c.saved);
        EXPECT_EQ(shownMessages(), c.messages);
        EXPECT_EQ(storedRows("skumast", "sku", Value("AB1"), {"defaultdsc"})[0][0] == mark,
                  c.saved);
        // The focus is checked only for an empty POS SKU, where the user has to go back and fill
        // in the field.
        if (!c.saved && c.possku[0] == '\0') {
            EXPECT_EQ(edit->focus, inventory::SkuSaveFocus::ClientSku);
        }
    }
}

TEST_P(SkuMasterTest, SavingASkuInStockAsksToClearItsBackOrderInformation) {
    core::Session& s = ready();
    // The no comes first on purpose: it puts the date and the comment on file, so the yes that
    // follows has stored values to clear. AB1 has 5 on hand, which is what makes the save ask at
    // all.
    for (bool answer : {false, true}) {
        SCOPED_TRACE(answer ? "cleared" : "kept");
        std::optional<inventory::SkuMasterEdit> edit = inventory::loadSkuMaster(s, "AB1");
        ASSERT_TRUE(edit.has_value());
        edit->master.set("expectdate", Value(Date(2024, 4, 1)));
        edit->master.set("bkodrcmts", Value("Due in April"));
        ui().expectYesNo(std::string(inventory::kClearBackOrderQuestion), answer);
        ASSERT_TRUE(inventory::saveSkuMaster(s, *edit)) << ui().lastMessage();
        // Clearing blanks both fields together. An empty date shows as its slashes with blanks
        // between them.
        EXPECT_EQ(storedRows("skumast", "sku", Value("AB1"), {"expectdate", "bkodrcmts"}),
                  answer ? (Rows{{"  /  /    ", ""}}) : (Rows{{"04/01/2024", "Due in April"}}));
    }
    EXPECT_EQ(ui().remainingExpectations(), std::vector<std::string>{});
}

TEST_P(SkuMasterTest, TheSkuListsRowFollowsTheSaveOfAnAddAndOfAnEdit) {
    core::Session& s = ready();
    platform::Table& list = inventory::openSkuTemp(s);
    std::optional<inventory::SkuMasterEdit> stored = inventory::loadSkuMaster(s, "AB1");
    ASSERT_TRUE(stored.has_value());
    (void)inventory::appendSkuTempRow(s, stored->master);

    inventory::SkuMasterAddEdit edit(s, inventory::SkuMasterMode::Edit);
    ASSERT_TRUE(edit.loaded());
    EXPECT_EQ(edit.text("defaultdsc"), "Blue mug");
    ASSERT_TRUE(edit.setText("defaultdsc", "Green mug"));
    ASSERT_TRUE(edit.save()) << ui().lastMessage();
    // The count of 1 shows that the edit changed the row in place. Its description line has to be
    // built again from the new values, or the list would go on showing "Blue mug".
    EXPECT_EQ(list.count(), 1);
    EXPECT_EQ(platform::rtrim(list.get("defaultdsc").text()), "Green mug");
    EXPECT_EQ(list.get("descline").text(), platform::rtrim(inventory::skuDescLine(list.record())));
    EXPECT_NE(list.get("descline").text().find("Green mug"), std::string::npos);

    inventory::SkuMasterAddEdit add(s, inventory::SkuMasterMode::Add);
    ASSERT_TRUE(add.setText("sku", "new1"));
    ASSERT_TRUE(add.setText("defaultdsc", "New thing"));
    ASSERT_TRUE(add.save()) << ui().lastMessage();
    // An add appends a row and leaves the list standing on it, so the reads below see the new
    // record. The SKU in the list state moves to NEW1 as well, which makes it the SKU an Edit
    // screen would open next.
    EXPECT_EQ(list.count(), 2);
    EXPECT_EQ(platform::rtrim(list.get("sku").text()), "NEW1");
    EXPECT_NE(list.get("descline").text().find("New thing"), std::string::npos);
    EXPECT_EQ(s.part<inventory::SkuListState>().sku, "NEW1");
    inventory::closeSkuTemp(s);
}

TEST_P(SkuMasterTest, TwoWorkstationsAddingTheSameSkusStoreEachOnce) {
    core::Session& first = ready();
    // The second session is opened on the main thread before the other thread starts, so from then
    // on each thread works with a session of its own. It gets the departments copied, because
    // ready() fills them only for the first.
    core::Session& second = *openSession().session;
    second.arrays.ardepts = first.arrays.ardepts;
    constexpr int kSkus = 15;
    std::vector<int> firstSaved(kSkus);
    std::vector<int> secondSaved(kSkus);
    // Both workstations go through NEW0 to NEW14 in the same order, so they compete for the same
    // codes. Each writes its results to its own vector, and these are read only after the join.
    auto run = [&](core::Session& s, std::vector<int>& saved) {
        for (int i = 0; i < kSkus; ++i) {
            inventory::SkuMasterEdit edit = inventory::newSkuMaster(s, true, "");
            edit.master.set("sku", Value("NEW" + std::to_string(i)));
            edit.ilLot = "L" + std::to_string(i);
            saved[static_cast<size_t>(i)] = inventory::saveSkuMaster(s, edit) ? 1 : 0;
        }
    };
    std::thread other([&] { run(second, secondSaved); });
    run(first, firstSaved);
    other.join();
    for (int i = 0; i < kSkus; ++i) {
        SCOPED_TRACE(i);
        const std::string sku = "NEW" + std::to_string(i);
        // The sum must be 1: 0 would mean that both were refused, and 2 that both believed they
        // had added the SKU. The row counts below show that the refused save left no second alias,
        // bin or notice behind.
        EXPECT_EQ(firstSaved[static_cast<size_t>(i)] + secondSaved[static_cast<size_t>(i)], 1);
        EXPECT_EQ(storedRows("skumast", "sku", Value(sku), {"sku"}).size(), 1U);
        EXPECT_EQ(storedRows("skus", "item", Value(sku), {"sku"}).size(), 1U);
        EXPECT_EQ(storedRows("itemlots", "il_item", Value(sku), {"il_lot"}).size(), 1U);
        EXPECT_EQ(storedRows("skumast_more_data", "sku", Value(sku), {"sku"}).size(), 1U);
    }
}

QUORVANE_INSTANTIATE_ENGINES(SkuMasterTest);

// --- both storage modes -----------------------------------------------------------------------

/// The stock record AB1 as a SQL server holds it too (the server's columns only).
class SkuMasterStorageTest : public ItemMapTest {
protected:
    // Leaves out the default description, the bin and the notice, as the same test has to run
    // against both kinds of storage.
    void seed() override {
        addRow("skumast", {{"sku", Value("AB1")},
                           {"dept", Value("D1")},
                           {"onhand", Value(int64_t{5})},
                           {"unlist", Value(platform::Decimal::parseOrThrow("9.50"))},
                           {"active", Value(true)}});
        addItem("AB1", "AB1", "Blue mug");
    }
    core::Session& ready() {
        core::Session& s = session();
        s.arrays.ardepts = {{Value("Dept one"), Value("D1"), Value("001")},
                            {Value("Dept two"), Value("D2"), Value("002")}};
        return s;
    }
    /// Another workstation receives stock of AB1.
    void receiveElsewhere(int64_t units) {
        // Adds to the stored count in both modes and never sets it, just as goods received at
        // another workstation would. Over SQL the server is updated directly; otherwise a second
        // store opens the table, finds AB1 and adds to the field.
        if (sqlMode()) {
            std::string error;
            EXPECT_TRUE(m_server->execute("UPDATE SKUMAST SET onhand = onhand + ? WHERE sku = ?",
                                          {Value(units), Value("AB1")}, error))
                << error;
            return;
        }
        auto other = secondStore();
        auto theirs = other->dataSet("maindata")->open(*m_registry.find("skumast"), "skumast");
        ASSERT_TRUE(theirs->setOrder("sku"));
        ASSERT_TRUE(theirs->seek(Value("AB1"), platform::SeekMode::Exact));
        theirs->add("onhand", Value(units));
    }
};

TEST_P(SkuMasterStorageTest, AnEditReachesTheStoreInEitherModeAndKeepsACountMovedMeanwhile) {
    // The whole sequence, from load to check, is repeated for each storage mode. The final count
    // is the seeded 5 plus 2, so each run relies on starting from the seeded record.
    inEveryMode([&] {
        core::Session& s = ready();
        std::optional<inventory::SkuMasterEdit> edit = inventory::loadSkuMaster(s, "AB1");
        ASSERT_TRUE(edit.has_value()) << ui().lastMessage();
        EXPECT_EQ(edit->department, 1U);
        // Falls between the load and the save, so the edit holds 5 while the store holds 7. The
        // expected 7 fails if the save writes back a count that the user did not change.
        receiveElsewhere(2);
        edit->master.set("unlist", Value(platform::Decimal::parseOrThrow("12.25")));
        edit->department = 2;
        ASSERT_TRUE(inventory::saveSkuMaster(s, *edit)) << ui().lastMessage();
        EXPECT_EQ(storedRows("skumast", "sku", Value("AB1"), {"unlist", "dept", "onhand"}),
                  (Rows{{"12.25", "D2", "7"}}));
    });
}

QUORVANE_INSTANTIATE_ENGINES(SkuMasterStorageTest);

}  // namespace
}  // namespace quorvane::testing
