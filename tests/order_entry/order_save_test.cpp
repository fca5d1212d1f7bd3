/*
 * Checks the saving of an order from the decision on its line mix down to the rows left in the
 * tables. A first suite tests the decision alone, with no store behind it; OrderSaveTest then
 * calls the single steps of a save on a bare session, and the fixtures built on OrderSaveData run
 * whole saves on seeded data. A stored case fills an OrderState and the working lines, calls
 * SaveRec with a kind, a mode and an order number (-1 for a new order), and compares the result,
 * the messages and the stored rows. The working lines belong to the session and not to the
 * OrderState, so orders made in one session share them and each new order fills them afresh.
 */
#include "order_entry/order_save.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "clubs/club_dates.h"
#include "core/next_numbers.h"
#include "core/table_open.h"
#include "order_entry/order_numbers.h"
#include "order_entry/order_save_fixture.h"
#include "order_entry/order_state.h"
#include "platform/store/database.h"
#include "platform/store/decimal.h"
#include "platform/store/record.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "platform/store/work_table.h"
#include "platform/ui/scripted_ui.h"
#include "support/installation_fixture.h"

namespace quorvane::order_entry {
namespace {

using core::Session;
using platform::Decimal;
using platform::MessageKind;
using platform::Record;
using platform::Table;
using platform::Value;

using Fields = std::vector<std::pair<std::string, Value>>;

// --- the kind × code table ----------------------------------------------------------------

struct DecisionCase {
    // Becomes the last part of the test's name, so it must be unique in the table and hold only
    // letters and digits, as GoogleTest requires.
    const char* name;
    char kind;
    // The line mix as a number. Going by the rows below, 5 is in-stock and back-ordered lines
    // together, 6 back-ordered lines only, 9 in-stock lines only and 10 no lines at all.
    int code;
    bool newOrder;
    // The five expected answers, in the order the rows give them. They are independent flags: a
    // row can ask, split off a back order and empty the order at once, as S with code 6 does.
    bool refuse, ask, backOrder, becomesEmpty, releaseEdited;
};

// The same code leads to different results by kind. Code 5 asks and splits for S and Z, also
// releases the edited order for B, saves plainly for R and is refused for E. The newOrder flag
// decides the S rows with code 10: a new order without lines is refused, while one already on file
// becomes empty.
const DecisionCase kDecisionCases[] = {
    {"StandardMixedAsks", 'S', 5, true, false, true, true, false, false},
    {"StandardOnlyBackOrderedEmpties", 'S', 6, true, false, true, true, true, false},
    {"StandardInStockSaves", 'S', 9, true, false, false, false, false, false},
    {"StandardNewNoLinesRefused", 'S', 10, true, true, false, false, false, false},
    {"StandardOldNoLinesEmpties", 'S', 10, false, false, false, false, true, false},
    {"ZeroValueMixedAsks", 'Z', 5, false, false, true, true, false, false},
    {"ZeroValueOnlyBackOrdered", 'Z', 6, false, false, true, true, true, false},
    {"ZeroValueNewNoLinesRefused", 'Z', 10, true, true, false, false, false, false},
    {"BackOrderMixedReleases", 'B', 5, false, false, true, true, false, true},
    {"BackOrderOnlyBackOrderedSaves", 'B', 6, false, false, false, false, false, false},
    {"BackOrderInStockSaves", 'B', 9, false, false, false, false, false, false},
    {"BackOrderNoLinesSaves", 'B', 10, false, false, false, false, false, false},
    {"RefundMixedSaves", 'R', 5, true, false, false, false, false, false},
    {"RefundOnlyBackOrderedSaves", 'R', 6, true, false, false, false, false, false},
    {"RefundNoLinesSaves", 'R', 10, true, false, false, false, false, false},
    {"EmptyParentMixedRefused", 'E', 5, false, true, false, false, false, false},
    {"EmptyParentInStockRefused", 'E', 9, false, true, false, false, false, false},
    {"EmptyParentNoLinesSaves", 'E', 10, false, false, false, false, false, false},
};

// Derives straight from GoogleTest and not from the installation fixture, because decideSave works
// from its three arguments and needs no tables or session.
class DecisionTable : public ::testing::TestWithParam<DecisionCase> {};

TEST_P(DecisionTable, KindAndCode) {
    const DecisionCase& c = GetParam();
    const SaveDecision d = decideSave(c.kind, c.code, c.newOrder);
    EXPECT_EQ(d.refuse, c.refuse);
    EXPECT_EQ(d.ask, c.ask);
    EXPECT_EQ(d.backOrder, c.backOrder);
    EXPECT_EQ(d.becomesEmpty, c.becomesEmpty);
    EXPECT_EQ(d.releaseEdited, c.releaseEdited);
}

// The lambda names each test after its row, so a failure shows the case name and not a bare index.
INSTANTIATE_TEST_SUITE_P(Cases, DecisionTable, ::testing::ValuesIn(kDecisionCases),
                         [](const auto& info) { return std::string(info.param.name); });

// --- the save on a data set -----------------------------------------------------------------

/// A line of `ItemTemp` as a case gives it.
struct LineRow {
    const char* item;
    // Rows may stop after the item: the defaults then give an in-stock line with blank status,
    // quantity 1 and no gift certificate number.
    bool backorderd = false;
    const char* status = "";
    // Zero stands for a line that has no stored row yet; a positive number ties the working line
    // to the items row with the same number.
    int64_t itemnum = 0;
    int64_t quanto = 1;
    const char* gcnum = "";
};

class OrderSaveTest : public testing::InstallationTest {
protected:
    // Order matters here: the login must exist before the session claims it as lastid, and datadir
    // must be set before datacfg is opened from it. The tables are opened by hand because this
    // fixture works on a bare session, and setRow later finds them by their aliases.
    Session& start(int clientCode = 0) {
        createInstallation({"maindata"}, clientCode);
        addLogin("ABC", "*NONE*");
        m_rig = &newSession();
        Session& s = *m_rig->session;
        s.login.lastid = "ABC";
        s.dataSet.datadir = store().config().home.string() + "/data/maindata";
        core::OPENTABLE(s, "datacfg", s.dataSet.datadir);
        core::OPENTABLE(s, "cfg", s.dataSet.originaldir);
        setRow("datacfg", {{"comp_crit", Value(int64_t{1})}});
        m_order.emplace(s);
        return s;
    }

    /// A fresh order and empty working lines for the next case of a table.
    void nextCase() {
        // The first call builds the installation and later calls reuse it with its session.
        // Settings rows are not reset between cases, so a loop that depends on a datacfg or cfg
        // value has to write that value again for each case.
        if (m_rig == nullptr) {
            start();
        }
        // The lines are emptied only when the line table really is a WorkTable; for another kind
        // of table the cast gives null and the step is passed over.
        if (auto* lines = dynamic_cast<platform::WorkTable*>(&lineTable(session()))) {
            lines->zap();
        }
        // A new OrderState replaces the old one, so a field set by one case cannot leak into the
        // next. Clearing the UI afterwards does the same for messages, which the cases compare as
        // complete lists.
        m_order.emplace(session());
        ui().clear();
        for (const char* table : {"orders", "items"}) {
            platform::Database& db = data();
            db.connection().exec("DELETE FROM " +
                                 db.qualified(db.physicalName(*m_registry.find(table)) + "__all"));
        }
    }

    Session& session() { return *m_rig->session; }
    OrderState& order() { return *m_order; }
    platform::ScriptedUi& ui() { return m_rig->ui; }
    platform::Database& data() { return *store().dataSet("maindata"); }
    std::vector<std::string> messages() { return ui().messages(MessageKind::Message); }

    // Writes the first row of an open table and creates that row if the table is empty, so callers
    // need not know which state it is in. A missing alias records a failure and leaves only this
    // helper; the calling test runs on.
    void setRow(const std::string& alias, const Fields& fields) {
        Table* table = session().area(alias);
        ASSERT_NE(table, nullptr) << alias;
        table->goTop();
        if (table->eof()) {
            (void)table->appendBlank();
        }
        table->replace(fields);
    }

    // Adds to the lines already there and does not replace them. Each line gets a total of 10
    // whatever its quantity, which is why the stored it_total values further down are expected to
    // be 10.
    void addLines(const std::vector<LineRow>& given) {
        Table& lines = lineTable(session());
        for (const LineRow& line : given) {
            Record row(lines.schema());
            row.set("item", Value(line.item));
            row.set("backorderd", Value(line.backorderd));
            row.set("it_status", Value(line.status));
            row.set("itemnum", Value(line.itemnum));
            row.set("quanto", Value(line.quanto));
            row.set("it_gcnum", Value(line.gcnum));
            row.set("itemtotal", Value(Decimal(10)));
            (void)lines.append(row);
        }
    }

    /// Every row of a data-set table as (field values) for the named fields.
    std::vector<std::vector<std::string>> rows(const std::string& table,
                                               const std::vector<std::string>& fields) {
        // Reads through a separate alias so that the session's own record position is not touched.
        // Values are compared as display text with trailing blanks cut; leading blanks stay, and
        // rows come in the table's own order without sorting.
        std::vector<std::vector<std::string>> out;
        auto t = data().open(*m_registry.find(table), table + "_look");
        for (t->goTop(); !t->eof(); t->skip()) {
            std::vector<std::string> row;
            for (const std::string& f : fields) {
                row.push_back(platform::rtrim(t->get(f).display()));
            }
            out.push_back(row);
        }
        return out;
    }

    // Stays null until start() runs, and nextCase uses that to tell whether the installation
    // exists. session(), ui() and messages() all go through it, so one of those two calls must
    // come first.
    testing::SessionRig* m_rig = nullptr;
    std::optional<OrderState> m_order;
};

struct MixCase {
    const char* name;
    std::vector<LineRow> lines;
    int code;
    // True when there is at least one in-stock line and none of them is active. Back-ordered lines
    // do not count: a line with status D beside an active back-ordered one still gives true.
    bool inactive;
};

// The rows fix which statuses make a line inactive: N and D do, a blank status and A do not. A
// removed line still counts towards the mix, so A1 with D plus a back-ordered B1 is a mix of both
// kinds.
const MixCase kMixCases[] = {
    {"BothKinds", {{"A1"}, {"B1", true}}, kMixBoth, false},
    {"OnlyBackOrdered", {{"B1", true}, {"B2", true}}, kMixOnlyBackOrdered, false},
    {"OnlyInStock", {{"A1"}, {"A2", false, "A"}}, kMixOnlyInStock, false},
    {"RemovedLinesCountAsInStock", {{"A1", false, "D"}, {"B1", true}}, kMixBoth, true},
    {"EveryInStockLineInactive", {{"A1", false, "N"}, {"A2", false, "D"}}, kMixOnlyInStock, true},
    {"OneActiveInStockLine", {{"A1", false, "N"}, {"A2", false, ""}}, kMixOnlyInStock, false},
    {"BlankItemLinesDropped", {{"B1", true}, {"  "}}, kMixOnlyBackOrdered, false},
};

TEST_P(OrderSaveTest, LineMixCodes) {
    for (const MixCase& c : kMixCases) {
        SCOPED_TRACE(c.name);
        nextCase();
        order().set("skipds", Value(true));
        addLines(c.lines);
        SaveRecFlags flags;
        // Order number -1 with mode ADD describes a new main order, so the parent and new-parent
        // flags must be set for every mix in the table.
        ASSERT_TRUE(SetSaveRecFlags(session(), order(), -1, "S", "ADD", flags));
        EXPECT_EQ(flags.mixCode, c.code);
        EXPECT_EQ(flags.inactive, c.inactive);
        EXPECT_TRUE(flags.isParent);
        EXPECT_TRUE(flags.isNewParent);
        // The comparison with the case name counts as 1 or 0. For the blank-item case that is 2 -
        // 1 = 1 line left, which shows that the call removes the blank line from the working table
        // itself; the other cases must keep all their lines.
        EXPECT_EQ(lineTable(session()).count(),
                  static_cast<int64_t>(c.lines.size()) -
                      (std::string(c.name) == "BlankItemLinesDropped"));
    }
}

struct CheckCase {
    const char* name;
    const char* mode;
    bool withLine;
    bool forceAdvert;
    bool archived;
    const char* status;
    // An empty list does not mean the order passed: archived orders and empty parents are refused
    // without a message. The return value has to be checked together with the messages.
    std::vector<std::string> expected;
};

// Order 77 is never stored, so the EDIT row fails on the lookup, while the ADD rows get past it
// with the same number. Each refused row is set up to break one rule, so the message list shows
// which check stopped it.
const CheckCase kCheckCases[] = {
    {"EditOfAMissingOrder", "EDIT", true, false, false, "A", {"ERROR: Order record 77 not found!"}},
    {"NoLine", "ADD", false, false, false, "A", {"An order must contain at least one item."}},
    {"CancelledNeedsNoLine", "ADD", false, false, false, "D", {}},
    {"SourceKeyForced",
     "ADD",
     true,
     true,
     false,
     "A",
     {"An order must have a Source Key designated."}},
    {"ArchivedSilently", "ADD", true, false, true, "A", {}},
    {"EmptyParentSilently", "ADD", true, false, false, "E", {}},
};

TEST_P(OrderSaveTest, ChecksBeforeSaving) {
    for (const CheckCase& c : kCheckCases) {
        SCOPED_TRACE(c.name);
        nextCase();
        // Written for every case, including those that expect false, because a true left by the
        // source key case would make later rows fail on the wrong check.
        setRow("datacfg", {{"frceadvert", Value(c.forceAdvert)}});
        order().set("archived", Value(c.archived));
        order().set("odr_status", Value(c.status));
        order().set("skipds", Value(true));
        if (c.withLine) {
            addLines({{"A1"}});
        }
        // Only the row with this name is expected to pass. Renaming it, or adding another row that
        // should pass, means changing this comparison as well.
        const bool expectedOk = std::string(c.name) == "CancelledNeedsNoLine";
        EXPECT_EQ(OrderIsOkToSave(session(), order(), 77, "S", c.mode), expectedOk);
        EXPECT_EQ(messages(), c.expected);
    }
}

// Covers an unknown kind, an unknown mode, an empty kind and a mode CreateBkOrdRec does not take.
// Each call reports its own name in the message, so the list also proves that the refusal comes
// from the function called and not from one deeper down. SetSaveRecFlags answers with false where
// the others answer -1.
TEST_P(OrderSaveTest, WrongArgumentsAreRefused) {
    Session& s = start();
    EXPECT_EQ(SaveRec(s, order(), -1, 0, "X", true, "ADD"), -1);
    EXPECT_EQ(SaveRec(s, order(), -1, 0, "S", true, "CHANGE"), -1);
    SaveRecFlags flags;
    EXPECT_FALSE(SetSaveRecFlags(s, order(), -1, "", "ADD", flags));
    EXPECT_EQ(CreateBkOrdRec(s, order(), 1234567, true, "NONE"), -1);
    EXPECT_EQ(messages(),
              (std::vector<std::string>{
                  "Invalid parameters.  SaveRec", "Invalid parameters.  SaveRec",
                  "Invalid parameters.  SetSaveRecFlags", "Invalid parameters.  CreateBkOrdRec"}));
}

// The arguments are well formed here, so the call passes the parameter check and stops at the
// parent number. A back order cannot stand alone; the message carries the number that was given.
TEST_P(OrderSaveTest, BackOrderWithoutParentIsRefused) {
    Session& s = start();
    EXPECT_EQ(CreateBkOrdRec(s, order(), 0, true, "ADD"), -1);
    EXPECT_EQ(messages(), (std::vector<std::string>{
                              "SaveRec() tried to save a backorder without a valid parent "
                              "order.  lnParentOrderNum: 0"}));
}

/// Refusals leave everything as it was: no row stored, the working lines and the memory copy
/// unchanged.
struct RefusalCase {
    const char* name;
    std::vector<LineRow> lines;
    bool askSetting;
    // With nullopt no question is announced to the scripted UI, which fits an order without lines:
    // it is refused before the back-order question comes up.
    std::optional<bool> answer;  // the back-order question and its answer
    std::vector<std::string> expected;
};

const RefusalCase kRefusalCases[] = {
    {"NoLines", {}, true, std::nullopt, {"An order must contain at least one item."}},
    {"BackOrderDeclined", {{"A1"}, {"B1", true}}, true, false, {}},
    {"OnlyBackOrderedDeclined", {{"B1", true}}, true, false, {}},
};

TEST_P(OrderSaveTest, RefusedSavesWriteNothing) {
    for (const RefusalCase& c : kRefusalCases) {
        SCOPED_TRACE(c.name);
        nextCase();
        Session& s = session();
        setRow("cfg", {{"ask_bo_qtn", Value(c.askSetting)}});
        order().set("skipds", Value(true));
        // The kind and the discount get definite values so that a refused save that had already
        // begun to change the order, such as splitting the discount of 3, would show up in the
        // comparison below.
        order().set("odr_type", Value("S"));
        order().set("odr_disc", Value(Decimal(3)));
        addLines(c.lines);
        if (c.answer) {
            ui().expectYesNo("Create a Backorder record for items that are out-of-stock?",
                             *c.answer);
        }
        // Taken after the order is fully prepared and just before the save, so any difference
        // found later comes from SaveRec.
        const platform::Record before = order().vars;
        EXPECT_EQ(SaveRec(s, order(), -1, 0, "S", true, "ADD"), -1);
        EXPECT_EQ(messages(), c.expected);
        EXPECT_EQ(rows("orders", {"ordernum"}).size(), 0U);
        EXPECT_EQ(rows("items", {"itemnum"}).size(), 0U);
        EXPECT_EQ(lineTable(s).count(), static_cast<int64_t>(c.lines.size()));
        // Walks the whole schema and not just the fields set above, so a change to any field of
        // the order fails the test and is reported under that field's name.
        for (const platform::FieldDef& f : before.schema().fields()) {
            EXPECT_EQ(order().get(f.name).display(), before.get(f.name).display()) << f.name;
        }
        // An expectation left over would mean the question was never asked, and that the save was
        // refused for some reason other than the answer.
        EXPECT_EQ(ui().remainingExpectations(), std::vector<std::string>{});
    }
}

TEST_P(OrderSaveTest, LinesWrittenToTheirRows) {
    Session& s = start();
    // Rows 11 and 12 are put in place first because in EDIT mode the line writer updates existing
    // rows. The old item text shows afterwards whether each row was really overwritten.
    for (int64_t itemnum : {11, 12}) {
        appendRow(data(), "items",
                  {{"itemnum", Value(itemnum)},
                   {"ordernum", Value(int64_t{500})},
                   {"item", Value("OLD")}});
    }
    order().set("odr_type", Value("S"));
    order().set("aemode", Value("EDIT"));
    order().set("gftwrapchg", Value(Decimal(4)));
    // Both quantities are out of range for a sale: 0 on A1 and -2 on A2. Each is reported and
    // stored as 1. A2 also carries a certificate number padded on the left, and that padding must
    // survive into the giftcert row.
    addLines({{"A1", false, "", 11, 0}, {"A2", false, "", 12, -2, "        42"}});
    // replace works on the current record, so the move to the top decides that A1 gets the gift
    // wrap flag. Only A1 is then stored with the order's charge of 4; A2 gets 0.
    lineTable(s).goTop();
    lineTable(s).replace("gwcharge", Value(true));
    EXPECT_EQ(AddUpdateItems(s, order(), 500), 0);
    EXPECT_EQ(rows("items", {"itemnum", "ordernum", "item", "quanto", "gftwrapchg", "it_total"}),
              (std::vector<std::vector<std::string>>{{"11", "500", "A1", "1", "4", "10"},
                                                     {"12", "500", "A2", "1", "0", "10"}}));
    EXPECT_EQ(rows("giftcert", {"gc_itemnum", "gc_gcnum"}),
              (std::vector<std::vector<std::string>>{{"12", "        42"}}));
    EXPECT_EQ(messages(), (std::vector<std::string>{
                              " Items cannot have a quantity of 0. \r Item: A1 Quantity will be "
                              "set to 1 ",
                              " Items cannot have a quantity of -2. \r Item: A2 Quantity will be "
                              "set to 1 "}));
}

// The counterpart to the quantity correction above: with order type R a quantity of -1 is valid,
// so it is stored unchanged and no message appears.
TEST_P(OrderSaveTest, RefundKeepsItsNegativeQuantity) {
    Session& s = start();
    appendRow(data(), "items", {{"itemnum", Value(int64_t{21})}, {"ordernum", Value(int64_t{9})}});
    order().set("odr_type", Value("R"));
    order().set("aemode", Value("EDIT"));
    addLines({{"R1", false, "", 21, -1}});
    EXPECT_EQ(AddUpdateItems(s, order(), 9), 0);
    EXPECT_EQ(rows("items", {"itemnum", "quanto"}),
              (std::vector<std::vector<std::string>>{{"21", "-1"}}));
    EXPECT_EQ(messages(), std::vector<std::string>{});
}

// A working line numbered 31 claims a stored row that does not exist. In EDIT mode the writer must
// report this and return -1; it must not add the row, since that would bring back a line under a
// number the table no longer knows.
TEST_P(OrderSaveTest, MissingStoredLineIsError567) {
    Session& s = start();
    order().set("odr_type", Value("S"));
    order().set("aemode", Value("EDIT"));
    addLines({{"A1", false, "", 31}});
    EXPECT_EQ(AddUpdateItems(s, order(), 9), -1);
    EXPECT_EQ(messages(), (std::vector<std::string>{
                              " Error 567!  One of the items listed was not found in the items "
                              "table!  Item #: 31 Item not saved."}));
    EXPECT_EQ(rows("items", {"itemnum"}).size(), 0U);
}

// Order 700 has rows 1, 2 and 3 on file, but only 1 and 3 are still among the working lines, so
// row 2 goes. The new line with number 0 matches nothing and causes no deletion, and row 4 stays
// because it belongs to order 701.
TEST_P(OrderSaveTest, DelItemsDeletesLinesGoneFromTheOrder) {
    Session& s = start();
    for (auto [itemnum, ordernum] :
         std::vector<std::pair<int64_t, int64_t>>{{1, 700}, {2, 700}, {3, 700}, {4, 701}}) {
        appendRow(data(), "items", {{"itemnum", Value(itemnum)}, {"ordernum", Value(ordernum)}});
    }
    order().set("ordernum", Value(int64_t{700}));
    addLines({{"A1", false, "", 1}, {"A3", false, "", 3}, {"NEW", false, "", 0}});
    EXPECT_EQ(DelItems(s, order()), 0);
    EXPECT_EQ(rows("items", {"itemnum", "ordernum"}),
              (std::vector<std::vector<std::string>>{{"1", "700"}, {"3", "700"}, {"4", "701"}}));
}

TEST_P(OrderSaveTest, ClubDatesWantThreeArguments) {
    Session& s = start();
    // Switches on the error table, so that the short call can be checked by the row it leaves in
    // errorlog.
    setRow("datacfg", {{"useerrdbf", Value(true)}});
    EXPECT_EQ(clubs::Update_Last_Dates_And_Next_Due_Date(s, 5, false, true), 0);
    EXPECT_EQ(rows("errorlog", {"er_message"}).size(), 0U);
    EXPECT_EQ(clubs::Update_Last_Dates_And_Next_Due_Date(s, {Value(int64_t{5})}), -1);
    // The expected text ends in mid-word after 50 characters. That is how the message is stored,
    // so it must not be completed here.
    EXPECT_EQ(rows("errorlog", {"er_message"}),
              (std::vector<std::vector<std::string>>{
                  {"UPDATE_LAST_DATES_AND_NEXT_DUE_DATE proc:   Less t"}}));
}

// GoogleTest runs the bodies of a TEST_P suite only for the parameters it is instantiated with, so
// each fixture with such tests needs a line like this one.
QUORVANE_INSTANTIATE_ENGINES(OrderSaveTest);

// --- stored outcomes --------------------------------------------------------------------

/// A stored order number as the cases name it: M for the main order, B1 / R1 for its first
/// back order or refund, 0 for none.
std::string tagOf(int64_t number, int64_t mainOrder) {
    // Tags make expected rows independent of the numbers a run happens to hand out. Zero and
    // negative numbers both mean no order, and they are sorted out first so that the number
    // functions below see only real ones.
    if (number <= 0) {
        return "0";
    }
    if (number == mainOrder) {
        return "M";
    }
    // A number from another main order is shown with a question mark and its digits, so a wrongly
    // linked back order fails visibly and does not pass for B1.
    if (mainOrderOf(number) != mainOrder) {
        return "?" + std::to_string(number);
    }
    // Joins the kind letter and the sub-number: the second refund of an order gives R2.
    return std::string(1, kindOfOrderNumber(number)) + std::to_string(subNumberOf(number));
}

struct StoredCase {
    const char* name;
    const char* kind;
    std::vector<savetest::SaveLine> lines;
    int64_t discount;  // the order's dollar discount, in cents
    int result;
    // ordernum|backodrnum|odr_type|odr_status|odr_disc, by tag, in sorted order
    std::vector<std::string> orders;
    // ordernum|item
    std::vector<std::string> items;
};

// The discount is shared by line totals and must add up again. With P at 10 and a back-ordered Q
// at 20, a discount of 1.00 gives 0.67 to the back order and 0.33 to the order. If all lines are
// back-ordered, the whole discount of 3 moves and the order becomes E with 0. A refund without an
// order first gets an empty main order to hang on, and it keeps back-ordered lines as its own.
const StoredCase kStoredCases[] = {
    {"InStockOnly", "S", {{.item = "P"}, {.item = "Q"}}, 0, 0, {"M|0|S|A|0"}, {"M|P", "M|Q"}},
    {"MixedSplitsABackOrder",
     "S",
     {{.item = "P"}, {.item = "KIT", .total = 20}, {.item = "Q", .backorderd = true}},
     100,
     0,
     {"B1|M|B|A|0.25", "M|0|S|A|0.75"},
     {"M|P", "M|KIT", "B1|Q"}},
    {"OnlyBackOrderedEmptiesTheOrder",
     "S",
     {{.item = "Q", .backorderd = true}},
     300,
     0,
     {"B1|M|B|A|3", "M|0|E|E|0"},
     {"B1|Q"}},
    {"ZeroValueMixed",
     "Z",
     {{.item = "P"}, {.item = "Q", .backorderd = true}},
     0,
     0,
     {"B1|M|B|A|0", "M|0|Z|A|0"},
     {"M|P", "B1|Q"}},
    {"RefundWithoutAnOrder", "R", {{.item = "P"}}, 0, 0, {"M|0|E|E|0", "R1|M|R|A|0"}, {"R1|P"}},
    {"DiscountSharesSumToTheDiscount",
     "S",
     {{.item = "P"}, {.item = "Q", .backorderd = true, .total = 20}},
     100,
     0,
     {"B1|M|B|A|0.67", "M|0|S|A|0.33"},
     {"M|P", "B1|Q"}},
    {"RefundKeepsBackOrderedLines",
     "R",
     {{.item = "P"}, {.item = "Q", .backorderd = true}},
     0,
     0,
     {"M|0|E|E|0", "R1|M|R|A|0"},
     {"R1|P", "R1|Q"}},
};

class OrderSaveStoredTest : public savetest::OrderSaveData {
protected:
    // The base setup has to run first, and the login and seed data need the installation, so these
    // four steps cannot be reordered.
    void SetUp() override {
        OrderSaveData::SetUp();
        createInstallation({"maindata"});
        addLogin("ABC", "*NONE*");
        seed();
    }
    // Gives a new session on the same data set, so a loop can call it once per case. m_rig then
    // points to the latest session; messages and questions must be read or announced after the
    // call.
    core::Session& open() {
        quorvane::testing::SessionRig& rig = newDataSetSession();
        m_rig = &rig;
        savetest::readyForSaving(*rig.session);
        return *rig.session;
    }
    quorvane::testing::SessionRig* m_rig = nullptr;
};

TEST_P(OrderSaveStoredTest, KindAndCodeStoredOutcomes) {
    for (const StoredCase& c : kStoredCases) {
        SCOPED_TRACE(c.name);
        // The tables are emptied for each case because the search for the main order below assumes
        // that the rows belong to this case alone.
        for (const char* table : {"orders", "items"}) {
            platform::Database& db = data();
            db.connection().exec("DELETE FROM " +
                                 db.qualified(db.physicalName(*m_registry.find(table)) + "__all"));
        }
        Session& s = open();
        OrderState order(s);
        savetest::newOrder(s, order, c.kind, c.lines);
        // The discount is given in cents and the raw decimal has six places, so 100 cents become
        // 1,000,000 raw units, which is 1.00.
        order.set("odr_disc", Value(Decimal::fromRaw(c.discount * 10'000)));
        ASSERT_EQ(SaveRec(s, order, -1, 0, c.kind, false, "ADD"), c.result)
            << ::testing::PrintToString(m_rig->ui.messages(MessageKind::Message));
        int64_t mainOrder = 0;
        for (const std::string& row : rows("orders", {"ordernum"})) {
            // Main order numbers have at most seven digits; larger numbers belong to back orders
            // and refunds. Each case leaves exactly one main order, so the loop finds it without
            // knowing the row order.
            if (std::stoll(row) < 10'000'000) {
                mainOrder = std::stoll(row);
            }
        }
        std::vector<std::string> orders;
        for (const std::string& row :
             rows("orders", {"ordernum", "backodrnum", "odr_type", "odr_status", "odr_disc"})) {
            // Replaces the first two numbers by tags and keeps the rest. In 1234567|0|S|A|0.75 the
            // bars are at 7 and 9, the second number is the one character between them, and the
            // tail still starts with its bar, which gives M|0|S|A|0.75.
            const size_t bar = row.find('|');
            const size_t bar2 = row.find('|', bar + 1);
            orders.push_back(tagOf(std::stoll(row.substr(0, bar)), mainOrder) + "|" +
                             tagOf(std::stoll(row.substr(bar + 1, bar2 - bar - 1)), mainOrder) +
                             row.substr(bar2));
        }
        // Sorted as text, so B1 comes before M and M before R1; expected lists must be written
        // that way. The item rows below are not sorted and are compared in table order.
        std::sort(orders.begin(), orders.end());
        EXPECT_EQ(orders, c.orders);
        std::vector<std::string> items;
        for (const std::string& row : rows("items", {"ordernum", "item"})) {
            const size_t bar = row.find('|');
            items.push_back(tagOf(std::stoll(row.substr(0, bar)), mainOrder) + row.substr(bar));
        }
        EXPECT_EQ(items, c.items);
        // A set drops duplicates, so equal sizes prove that no two stored lines share an item
        // number, even when they were split between two orders.
        const std::vector<std::string> numbers = rows("items", {"itemnum"});
        EXPECT_EQ(std::set<std::string>(numbers.begin(), numbers.end()).size(), numbers.size());
    }
}

// A stock record held by another workstation: the save fails with its message, nothing is
// stored and the memory copy and working lines are as they were.
TEST_P(OrderSaveStoredTest, StockLockedElsewhereStoresNothing) {
    Session& s = open();
    // A second Store on the same registry and configuration plays the other workstation. Its lock
    // is foreign to the session under test, and the object must live until the save has been
    // tried.
    auto holder = std::make_unique<platform::Store>(m_registry, m_config);
    platform::Database& theirs = *holder->dataSet("maindata");
    auto stock = theirs.open(*m_registry.find("skumast"), "skumast_held");
    for (stock->goTop(); !stock->eof(); stock->skip()) {
        if (platform::rtrim(stock->get("sku").text()) == "P") {
            ASSERT_TRUE(stock->lock());
            break;
        }
    }
    OrderState order(s);
    savetest::newOrder(s, order, "S", {{.item = "P"}, {.item = "Q"}});
    const Record before = order.vars;
    EXPECT_EQ(SaveRec(s, order, -1, 0, "S", false, "ADD"), -1);
    EXPECT_FALSE(m_rig->ui.messages(MessageKind::Message).empty());
    stock->unlock();
    EXPECT_EQ(rows("orders", {"ordernum"}), std::vector<std::string>{});
    EXPECT_EQ(rows("items", {"ordernum"}), std::vector<std::string>{});
    // Q was free to be reserved, yet it must also read 0: the failure on P may not leave a
    // reservation behind for the other line of the order.
    EXPECT_EQ(rows("skumast", {"sku", "reserved"}),
              (std::vector<std::string>{"P|0", "Q|0", "R|0", "KIT|0"}));
    for (const platform::FieldDef& f : before.schema().fields()) {
        EXPECT_EQ(order.get(f.name).display(), before.get(f.name).display()) << f.name;
    }
    EXPECT_EQ(lineTable(s).count(), 2);
}

// The audit lines of a save reach the user's order log only once the save has committed.
TEST_P(OrderSaveStoredTest, AuditLinesOnlyAfterCommit) {
    Session& s = open();
    // Points the temp directory into the workstation folder, which is the tree that the counting
    // lambda below searches.
    s.dataSet.tempdir = (m_config.workstation / "temp").string();
    std::filesystem::create_directories(s.dataSet.tempdir);
    OrderState order(s);
    savetest::newOrder(s, order, "S", {{.item = "P"}});
    std::vector<size_t> seen;
    // Counts the lines in all files whose path contains ORDERLOG. It searches the tree afresh on
    // every call, so it gives 0 while no log exists and needs no fixed file name.
    auto logged = [&]() {
        size_t lines = 0;
        for (const auto& entry :
             std::filesystem::recursive_directory_iterator(m_config.workstation)) {
            if (entry.path().string().find("ORDERLOG") != std::string::npos) {
                std::ifstream in(entry.path());
                std::string line;
                while (std::getline(in, line)) {
                    ++lines;
                }
            }
        }
        return lines;
    };
    // Takes a count before each write made while the save is in its writing phase. Other writes on
    // the connection are ignored because they say nothing about the order of log and commit.
    s.store().connection().writes().beforeWrite = [&]() {
        if (s.part<SaveWriteState>().writing) {
            seen.push_back(logged());
        }
    };
    ASSERT_EQ(SaveRec(s, order, -1, 0, "S", false, "ADD"), 0);
    // The hook refers to local variables of this test, so it must be removed before they go out of
    // scope.
    s.store().connection().writes().beforeWrite = nullptr;
    // Without a single sample the next check would prove nothing, and max_element would return the
    // end of an empty vector, which may not be dereferenced.
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(*std::max_element(seen.begin(), seen.end()), 0U);
    EXPECT_EQ(logged(), 1U);
}

// The edge cases of saving an order that is on file already, and of the shipping an emptied
// order hands to its back order.
TEST_P(OrderSaveStoredTest, EditedBackOrdersAndMovedShipping) {
    Session& s = open();
    OrderState order(s);
    savetest::newOrder(s, order, "S", {{.item = "P"}});
    ASSERT_EQ(SaveRec(s, order, -1, 0, "S", false, "ADD"), 0);
    const int64_t mainOrder = order.whole("ordernum");
    // Gives item|value for the lines of one order. The bar in the prefix matters: without it,
    // order 12 would also match the rows of order 123.
    auto lineField = [&](int64_t ordernum, const std::string& field) {
        std::vector<std::string> out;
        for (const std::string& row : rows("items", {"ordernum", "item", field})) {
            if (row.starts_with(std::to_string(ordernum) + "|")) {
                out.push_back(row.substr(row.find('|') + 1));
            }
        }
        return out;
    };
    auto orderField = [&](int64_t ordernum, const std::string& field) {
        for (const std::string& row : rows("orders", {"ordernum", field})) {
            if (row.starts_with(std::to_string(ordernum) + "|")) {
                return row.substr(row.find('|') + 1);
            }
        }
        return std::string("missing");
    };

    // A back order saved again with its line no longer flagged: flagged again.
    OrderState back(s);
    savetest::newOrder(s, back, "B", {{.item = "R", .backorderd = true}}, mainOrder);
    ASSERT_EQ(SaveRec(s, back, -1, mainOrder, "B", false, "ADD"), 0);
    const int64_t first = back.whole("ordernum");
    EXPECT_EQ(tagOf(first, mainOrder), "B1");
    lineTable(s).goTop();
    // Changes the flag on the working line only; the stored row still says back-ordered. The
    // following EDIT save has to carry on from that difference.
    lineTable(s).replace("backorderd", Value(false));
    ASSERT_EQ(SaveRec(s, back, first, mainOrder, "B", false, "EDIT"), 0);
    EXPECT_EQ(lineField(first, "backorderd"), std::vector<std::string>{"R|.T."});

    // A back order with one line in stock and one short: released with the first, a new back
    // order of the same main order takes the other.
    OrderState mixed(s);
    savetest::newOrder(s, mixed, "B",
                       {{.item = "R", .backorderd = true}, {.item = "Q", .backorderd = true}},
                       mainOrder);
    ASSERT_EQ(SaveRec(s, mixed, -1, mainOrder, "B", false, "ADD"), 0);
    const int64_t second = mixed.whole("ordernum");
    lineTable(s).goTop();
    // Clears the flag on R alone, so the back order now holds a mix. That is the B case with code
    // 5 of the decision table: split off a back order and release the edited one.
    lineTable(s).replace("backorderd", Value(false));
    ASSERT_EQ(SaveRec(s, mixed, second, mainOrder, "B", false, "EDIT"), 0);
    EXPECT_EQ(orderField(second, "released"), ".T.");
    EXPECT_EQ(lineField(second, "backorderd"), std::vector<std::string>{"R|.F."});
    int64_t third = 0;
    for (const std::string& row : rows("orders", {"ordernum"})) {
        // The two back orders saved before hold B1 and B2, so the one split off here must be B3.
        // It is looked up by tag because the save does not return its number.
        if (tagOf(std::stoll(row), mainOrder) == "B3") {
            third = std::stoll(row);
        }
    }
    ASSERT_NE(third, 0);
    EXPECT_EQ(lineField(third, "backorderd"), std::vector<std::string>{"Q|.T."});
    EXPECT_EQ(orderField(third, "backodrnum"), std::to_string(mainOrder));

    // An order whose only line is back-ordered hands its shipping and rush flag on.
    OrderState emptied(s);
    savetest::newOrder(s, emptied, "S", {{.item = "Q", .backorderd = true}});
    emptied.set("shipping", Value(Decimal::parseOrThrow("7.50")));
    emptied.set("overnight", Value(true));
    ASSERT_EQ(SaveRec(s, emptied, -1, 0, "S", true, "ADD"), 0);
    // After this save the order in memory is the back order, not the order that was entered. Its
    // backodrnum therefore leads to the emptied main order, and its own ordernum is the one that
    // received the shipping.
    const int64_t parent = emptied.whole("backodrnum");
    const int64_t moved = emptied.whole("ordernum");
    EXPECT_EQ(tagOf(moved, parent), "B1");
    EXPECT_EQ(orderField(parent, "odr_type") + orderField(parent, "odr_status"), "EE");
    EXPECT_EQ(orderField(parent, "shipping") + "|" + orderField(parent, "odr_total") + "|" +
                  orderField(parent, "noshpcost"),
              "0|0|.T.");
    EXPECT_EQ(orderField(moved, "shipping") + "|" + orderField(moved, "overnight"), "7.5|.T.");
    EXPECT_EQ(emptied.text("odr_type"), "B");  // the Save button shows the back order
    EXPECT_EQ(emptied.text("cmainodr") + "-" + emptied.text("csubodr"),
              std::to_string(parent) + "-01");
    EXPECT_TRUE(emptied.flag("lallowrefund"));

    // A settled order keeps its stored lines: only its header is written.
    OrderState settled(s);
    savetest::newOrder(s, settled, "S", {{.item = "P"}});
    ASSERT_EQ(SaveRec(s, settled, -1, 0, "S", false, "ADD"), 0);
    const int64_t paid = settled.whole("ordernum");
    // The settled mark is set in the orders work table, where the edit that follows finds it. The
    // row is picked by number because the table may hold other orders.
    platform::Table& tab = orderWorkTable(s, kOrdersWorkTable);
    for (tab.goTop(); !tab.eof(); tab.skip()) {
        if (platform::integerOf(tab.get("ordernum")) == paid) {
            tab.replace("icvsettled", Value(true));
        }
    }
    lineTable(s).goTop();
    // Two changes are made at once so that one save shows both sides: the new quantity of 5 must
    // be ignored and stay 1 on file, while the header text must be stored. Checking only the
    // quantity could not tell this from a save that did nothing.
    lineTable(s).replace("quanto", Value(int64_t{5}));
    settled.set("user1", Value("HEADER"));
    ASSERT_EQ(SaveRec(s, settled, paid, 0, "S", false, "EDIT"), 0);
    EXPECT_EQ(lineField(paid, "quanto"), std::vector<std::string>{"P|1"});
    EXPECT_EQ(orderField(paid, "user1"), "HEADER");
}

// Main numbers past 9,999,999 are refused: the save writes nothing and says why.
TEST_P(OrderSaveStoredTest, MainNumbersPastTheSchemeWriteNothing) {
    Session& s = open();
    // Draws one order number before the counter is changed. The loop below can only alter a
    // counter row that exists; it does not create one.
    ASSERT_GT(core::GetRecNo(s, "orders", "ordernum"), 0);
    {
        auto recnos = store().recnos("maindata").open(*m_registry.find("recnos"), "recnos_look");
        for (recnos->goTop(); !recnos->eof(); recnos->skip()) {
            if (platform::upper(platform::alltrim(recnos->get("tablename").text())) == "ORDERS") {
                // The last number used is now the highest that fits, so the next main order would
                // need 10,000,000.
                recnos->replace("lastnum", Value(int64_t{9'999'999}));
            }
        }
    }
    // Read after the counter was moved, so the comparison at the end shows that the refused save
    // used up no number of any kind, item numbers included.
    const std::vector<std::string> before = counters();
    OrderState order(s);
    savetest::newOrder(s, order, "S", {{.item = "P"}, {.item = "KIT"}});
    EXPECT_EQ(SaveRec(s, order, -1, 0, "S", false, "ADD"), -1);
    EXPECT_EQ(m_rig->ui.messages(MessageKind::Message).size(), 1U);
    EXPECT_EQ(rows("orders", {"ordernum"}), std::vector<std::string>{});
    EXPECT_EQ(rows("items", {"ordernum"}), std::vector<std::string>{});
    EXPECT_EQ(counters(), before);
    EXPECT_EQ(order.whole("ordernum"), -1);
    EXPECT_EQ(lineTable(s).count(), 2);
}

// The order's source number is the `src_num` of the row `srcptr` names in the order-source
// list, 0 outside the list.
TEST_P(OrderSaveStoredTest, OrderSourceFromTheSourceList) {
    Session& s = open();
    // The pointer counts from 1, so 1 gives MAIL with 5 and 3 gives SHOW with 12. Pointers 4, 0
    // and -1 lie outside the three rows and give 0.
    s.arrays.srcarr = {{Value("MAIL"), Value(int64_t{5})},
                       {Value("WEB"), Value(int64_t{9})},
                       {Value("SHOW"), Value(int64_t{12})}};
    const std::vector<std::pair<int64_t, std::string>> cases = {{1, "5"}, {2, "9"}, {3, "12"},
                                                                {4, "0"}, {0, "0"}, {-1, "0"}};
    for (const auto& [srcptr, expected] : cases) {
        SCOPED_TRACE(srcptr);
        OrderState order(s);
        savetest::newOrder(s, order, "S", {{.item = "P"}});
        // A value that is not in the list is set beforehand, so a save that left the old source
        // standing would show 77 and fail, also in the cases that expect 0.
        order.set("odr_source", Value(int64_t{77}));
        order.set("srcptr", Value(srcptr));
        ASSERT_EQ(SaveRec(s, order, -1, 0, "S", false, "ADD"), 0);
        EXPECT_EQ(std::to_string(order.whole("odr_source")), expected);
        const std::string number = std::to_string(order.whole("ordernum"));
        // Orders of earlier cases stay on file in this loop. The last row is the one just saved,
        // and its number is compared too, so a different row order would be noticed.
        EXPECT_EQ(rows("orders", {"ordernum", "odr_source"}).back(), number + "|" + expected);
    }
}

// Client 64: a requested refund letter adds its row and notes the request on the order and
// the customer; a request taken back removes the row and notes that.
class OrderSaveLetterTest : public savetest::OrderSaveData {
protected:
    // A fixture of its own is needed because the client code is fixed when the installation is
    // created, before any test body runs.
    void SetUp() override {
        OrderSaveData::SetUp();
        createInstallation({"maindata"}, 64);
        addLogin("ABC", "*NONE*");
        seed();
    }
};

TEST_P(OrderSaveLetterTest, RefundLettersFollowTheRequest) {
    quorvane::testing::SessionRig& rig = newDataSetSession();
    Session& s = *rig.session;
    savetest::readyForSaving(s);
    // The session carries a client number of its own beside the one given to the installation; the
    // end of the test sets it to 0 to switch the letters off.
    s.startup.versioncode = 64;
    const std::string date = s.clock().today().toMdy();
    OrderState order(s);
    savetest::newOrder(s, order, "S", {{.item = "P"}});
    order.set("ll_refund_letter_requested", Value(true));
    // The request is noted in three places: a letter row for customer 7, the order's status text
    // and the customer's comments. The order in memory must show the same text as the stored one,
    // or the next save would write the old text back.
    ASSERT_EQ(SaveRec(s, order, -1, 0, "S", false, "ADD"), 0);
    const int64_t ordernum = order.whole("ordernum");
    const std::string number = std::to_string(ordernum);
    const std::string requested = "Refund letter was requested on " + date;
    const std::string cancelled = "Refund letter was cancelled on " + date;
    EXPECT_EQ(rows("Requested_Refund_Letters", {"ordernum", "custnum", "requestdte"}),
              std::vector<std::string>{number + "|7|" + Value(s.clock().today()).display()});
    EXPECT_EQ(rows("orders", {"odrstatus"}), std::vector<std::string>{requested});
    EXPECT_EQ(order.text("odrstatus"), requested);
    EXPECT_EQ(rows("cust", {"comments"}),
              std::vector<std::string>{requested + " for order #" + number});

    // Saved again still requested: nothing more.
    ASSERT_EQ(SaveRec(s, order, ordernum, 0, "S", false, "EDIT"), 0);
    EXPECT_EQ(rows("Requested_Refund_Letters", {"ordernum"}).size(), 1U);
    EXPECT_EQ(rows("orders", {"odrstatus"}), std::vector<std::string>{requested});

    order.set("ll_refund_letter_requested", Value(false));
    // Taking the request back deletes the letter row but keeps the history: the cancellation is
    // added below the first note after a line break, on the order and on the customer alike.
    ASSERT_EQ(SaveRec(s, order, ordernum, 0, "S", false, "EDIT"), 0);
    EXPECT_EQ(rows("Requested_Refund_Letters", {"ordernum"}), std::vector<std::string>{});
    EXPECT_EQ(rows("orders", {"odrstatus"}),
              std::vector<std::string>{requested + "\r\n" + cancelled});
    EXPECT_EQ(rows("cust", {"comments"}),
              std::vector<std::string>{requested + " for order #" + number + "\r\n" + cancelled +
                                       " for order #" + number});

    // Another client keeps no letters.
    s.startup.versioncode = 0;
    OrderState other(s);
    savetest::newOrder(s, other, "S", {{.item = "P"}});
    other.set("ll_refund_letter_requested", Value(true));
    ASSERT_EQ(SaveRec(s, other, -1, 0, "S", false, "ADD"), 0);
    EXPECT_EQ(rows("Requested_Refund_Letters", {"ordernum"}), std::vector<std::string>{});
}

QUORVANE_INSTANTIATE_ENGINES(OrderSaveLetterTest);

// Client 53: a member of a club-1 purchase type is offered the type's percent on save.
struct ClubOneCase {
    const char* name;
    const char* kind;
    const char* status;
    int expiresInDays;           // from today; 0 means no expiry date
    int64_t orderPercent;        // the order's percent discount before the save
    std::optional<bool> answer;  // the question and its answer; nullopt: not asked
    const char* prdisc;          // stored odr_prdisc
    const char* disc;            // stored odr_disc
};

// The order's subtotal is 20, so 10 percent gives a discount of 2. An expiry date of yesterday
// ends the membership, while no date at all means it does not expire. An order that already has 10
// percent is left alone and keeps the 2 it came with.
const ClubOneCase kClubOneCases[] = {
    {"YesAppliesThePercent", "S", "A", 30, 0, true, "10", "2"},
    {"NoLeavesTheOrder", "S", "A", 30, 0, false, "0", "0"},
    {"NoExpiryDateIsAMember", "S", "A", 0, 0, true, "10", "2"},
    {"ExpiredNotAsked", "S", "A", -1, 0, std::nullopt, "0", "0"},
    {"CancelledNotAsked", "S", "D", 30, 0, std::nullopt, "0", "0"},
    {"RefundNotAsked", "R", "A", 30, 0, std::nullopt, "0", "0"},
    {"SamePercentNotAsked", "S", "A", 30, 10, std::nullopt, "10", "2"},
};

TEST_P(OrderSaveStoredTest, ClubOneDiscountQuestion) {
    // Added once before the loop, since the cases empty only the orders and items tables.
    appendRow(data(), "customer_purchase_types",
              {{"type_num", Value(int64_t{4})},
               {"purch_type", Value("GOLD CLUB")},
               {"club1", Value(true)},
               {"club1prcnt", Value(Decimal(10))}});
    for (const ClubOneCase& c : kClubOneCases) {
        SCOPED_TRACE(c.name);
        for (const char* table : {"orders", "items"}) {
            platform::Database& db = data();
            db.connection().exec("DELETE FROM " +
                                 db.qualified(db.physicalName(*m_registry.find(table)) + "__all"));
        }
        Session& s = open();
        s.startup.versioncode = 53;
        {
            auto cust = data().open(*m_registry.find("cust"), "cust_club");
            cust->goTop();
            // Zero days is turned into an empty date and not into today, so the table cannot
            // express a membership that ends today.
            cust->replace({{"cp_type_no", Value(int64_t{4})},
                           {"cp_expires", c.expiresInDays == 0 ? Value(platform::Date())
                                                               : Value(s.clock().today().addDays(
                                                                     c.expiresInDays))}});
        }
        OrderState order(s);
        // Refund lines carry negative quantities, so the sign is applied to the lines and to the
        // subtotal alike.
        const int64_t sign = std::string(c.kind) == "R" ? -1 : 1;
        savetest::newOrder(s, order, c.kind,
                           {{.item = "P", .quanto = sign}, {.item = "Q", .quanto = sign}});
        order.set("odr_status", Value(c.status));
        order.set("subtotal", Value(Decimal(20 * sign)));
        order.set("odr_prdisc", Value(Decimal(c.orderPercent)));
        if (c.orderPercent != 0) {
            // The amount is set along with the percent, because an order that already has its 10
            // percent would also hold the matching 2.
            order.set("odr_disc", Value(Decimal(2)));
        }
        if (c.answer) {
            m_rig->ui.expectYesNo("This customer is a GOLD CLUB member.  Apply discount? ",
                                  *c.answer);
        }
        ASSERT_EQ(SaveRec(s, order, -1, 0, c.kind, false, "ADD"), 0)
            << ::testing::PrintToString(m_rig->ui.messages(MessageKind::Message));
        EXPECT_EQ(m_rig->ui.remainingExpectations(), std::vector<std::string>{});
        EXPECT_EQ(m_rig->ui.failures(), std::vector<std::string>{});
        std::vector<std::string> stored;
        // Keeps only rows of the kind that was saved. A refund entered without an order also
        // stores an empty main order of type E, which would otherwise appear in the list.
        for (const std::string& row : rows("orders", {"odr_type", "odr_prdisc", "odr_disc"})) {
            if (row.starts_with(c.kind)) {
                stored.push_back(row);
            }
        }
        EXPECT_EQ(stored,
                  std::vector<std::string>{std::string(c.kind) + "|" + c.prdisc + "|" + c.disc});
    }
}

// A new refund cancels the refunded order's replenishment club when the club settings ask
// for it, with a note on the club and a comment for its customer.
TEST_P(OrderSaveStoredTest, RefundCancelsTheReplenishmentClub) {
    // Club 55 is the one the orders refer to. Club 56 belongs to the same customer and must stay
    // untouched, which shows that the cancellation goes by club number and not by customer.
    appendRow(data(), "clubs",
              {{"ocnum", Value(int64_t{55})},
               {"custnum", Value(int64_t{7})},
               {"ocodr_st", Value("A")},
               {"club_cmts", Value("Started by phone")}});
    appendRow(
        data(), "clubs",
        {{"ocnum", Value(int64_t{56})}, {"custnum", Value(int64_t{7})}, {"ocodr_st", Value("A")}});
    Session& s = open();
    OrderState sale(s);
    savetest::newOrder(s, sale, "S", {{.item = "P"}});
    sale.set("rpclubnum", Value(int64_t{55}));
    ASSERT_EQ(SaveRec(s, sale, -1, 0, "S", false, "ADD"), 0);
    const int64_t mainOrder = sale.whole("ordernum");
    const std::string main = std::to_string(mainOrder);
    const std::string today = Value(s.clock().today()).display();

    // Without the setting a refund leaves the club alone.
    OrderState first(s);
    savetest::newOrder(s, first, "R", {{.item = "P", .quanto = -1}}, mainOrder);
    first.set("rpclubnum", Value(int64_t{55}));
    ASSERT_EQ(SaveRec(s, first, -1, mainOrder, "R", false, "ADD"), 0);
    EXPECT_EQ(rows("clubs", {"ocnum", "ocodr_st"}), (std::vector<std::string>{"55|A", "56|A"}));

    {
        auto settings = data().open(*m_registry.find("settings_replenishment_clubs"), "rpc");
        settings->goTop();
        if (settings->eof()) {
            (void)settings->appendBlank();
        }
        settings->replace("canx_4_ref", Value(true));
    }
    m_rig->ui.clear();
    OrderState refund(s);
    savetest::newOrder(s, refund, "R", {{.item = "P", .quanto = -1}}, mainOrder);
    refund.set("rpclubnum", Value(int64_t{55}));
    ASSERT_EQ(SaveRec(s, refund, -1, mainOrder, "R", false, "ADD"), 0)
        << ::testing::PrintToString(m_rig->ui.messages(MessageKind::Message));
    EXPECT_EQ(tagOf(refund.whole("ordernum"), mainOrder), "R2");
    // The cancelled club gets status D, today's date as end and cancellation date, and the login
    // that saved the refund. The note is added after the existing text on a new line, and the club
    // that was not refunded keeps blank dates.
    EXPECT_EQ(
        rows("clubs", {"ocnum", "oc_end", "ocodr_st", "occanceldt", "occancelby", "club_cmts"}),
        (std::vector<std::string>{"55|" + today + "|D|" + today +
                                      "|ABC|Started by phone\r\nThis club was "
                                      "cancelled because a refund was issued for order no.  " +
                                      main,
                                  "56|  /  /|A|  /  /||"}));
    EXPECT_EQ(rows("custcmts", {"custnum", "title", "comments", "cstdisplay", "editable"}),
              std::vector<std::string>{"7|Replenishment club cancelled|Replenishment club # 55 "
                                       "was cancelled because order # " +
                                       main + " was refunded.|.T.|.F."});
}

// The back order a save splits off may be paid and settled at once on method U.
struct NoPayCase {
    const char* name;
    bool setting;
    const char* kind;
    std::optional<bool> answer;  // nullopt: not asked
    bool paid;
};

const NoPayCase kNoPayCases[] = {
    {"YesPaysTheBackOrder", true, "S", true, true},
    {"NoLeavesItUnpaid", true, "S", false, false},
    {"SettingOffNotAsked", false, "S", std::nullopt, false},
    {"RefundMakesNoBackOrder", true, "R", std::nullopt, false},
};

TEST_P(OrderSaveStoredTest, BackOrderPaidOnRequest) {
    for (const NoPayCase& c : kNoPayCases) {
        SCOPED_TRACE(c.name);
        // Payments are emptied along with the orders, because the paid case expects exactly one
        // payment row and reads it by position.
        for (const char* table : {"orders", "items", "payments"}) {
            platform::Database& db = data();
            db.connection().exec("DELETE FROM " +
                                 db.qualified(db.physicalName(*m_registry.find(table)) + "__all"));
        }
        {
            auto datacfg = data().open(*m_registry.find("datacfg"), "datacfg_nopay");
            datacfg->goTop();
            datacfg->replace("set_no_pay", Value(c.setting));
        }
        Session& s = open();
        OrderState order(s);
        const int64_t sign = std::string(c.kind) == "R" ? -1 : 1;
        // The back-ordered line has a total of 15, different from the in-stock line, so a payment
        // of 15 can only be for the split-off back order.
        savetest::newOrder(s, order, c.kind,
                           {{.item = "P", .quanto = sign},
                            {.item = "Q", .backorderd = true, .quanto = sign, .total = 15}});
        if (c.answer) {
            m_rig->ui.expectYesNo(
                "Add payment record and mark this back order as authorized and settled?",
                *c.answer);
        }
        ASSERT_EQ(SaveRec(s, order, -1, 0, c.kind, false, "ADD"), 0)
            << ::testing::PrintToString(m_rig->ui.messages(MessageKind::Message));
        EXPECT_EQ(m_rig->ui.remainingExpectations(), std::vector<std::string>{});
        EXPECT_EQ(m_rig->ui.failures(), std::vector<std::string>{});
        std::vector<std::string> backOrders;
        for (const std::string& row :
             rows("orders", {"odr_type", "paynum", "settled", "processed", "odr_total"})) {
            if (row.starts_with("B")) {
                backOrders.push_back(row);
            }
        }
        const std::vector<std::string> payments =
            rows("payments", {"paynum", "paymop", "prime_amt", "collected"});
        if (c.paid) {
            ASSERT_EQ(payments.size(), 1U);
            // The payment number is assigned during the save, so it is read from the row and then
            // looked for on the back order. This proves the link between the two without fixing a
            // number.
            const std::string paynum = payments[0].substr(0, payments[0].find('|'));
            EXPECT_EQ(payments[0], paynum + "|U|15|15");
            // An unreleased back order is settled but not yet authorized.
            EXPECT_EQ(backOrders, std::vector<std::string>{"B|" + paynum + "|.T.|.F.|15"});
        } else {
            EXPECT_EQ(payments, std::vector<std::string>{});
            // A refund keeps its back-ordered line and makes no back order, so the list is empty
            // there. In the other unpaid cases one back order exists, with payment number 0 and
            // not settled.
            EXPECT_EQ(backOrders.size(), std::string(c.kind) == "R" ? 0U : 1U);
            for (const std::string& row : backOrders) {
                EXPECT_TRUE(row.starts_with("B|0|.F.|")) << row;
            }
        }
    }
}

QUORVANE_INSTANTIATE_ENGINES(OrderSaveStoredTest);

}  // namespace
}  // namespace quorvane::order_entry
