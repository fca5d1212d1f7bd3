/*
 * Checks how the reason for a refund or zero-value order is asked for and then kept as a customer
 * comment. RefundorZeroComm opens a reason dialog when the reason is missing, and SaveRefandZVCmts
 * writes or rewrites the custcmts row and puts its number back into the order. The tests share a
 * fixture that fills the session's work table of lines and, for some lines, matching rows in
 * items, then reads the stored tables back. The datacfg switch rr_by_line decides whether a
 * refund's reason comes from the order or from its lines, so each test sets it before the first
 * call.
 */
#include "order_entry/refund_comments.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/session.h"
#include "core/table_open.h"
#include "order_entry/order_state.h"
#include "platform/store/database.h"
#include "platform/store/date.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "platform/store/transaction.h"
#include "support/installation_fixture.h"

namespace quorvane::testing {
namespace {

using order_entry::OrderState;
using platform::Table;
using platform::Value;
using Fields = std::vector<std::pair<std::string, Value>>;

/// The reason dialogs as a user answers them: each records that it opened and may give
/// the order a reason.
class ReasonDialogs : public order_entry::BatchOrderDialogs {
public:
    // An answer of 0 plays a user who leaves without choosing: the order stays as it was and the
    // result is false. Any other answer goes into reas_type, the same field the save reads its
    // reason from.
    bool refundReason(core::Session& session, OrderState& order) override {
        (void)session;
        ++refundOpened;
        if (answer != 0) {
            order.set("reas_type", Value(answer));
        }
        return answer != 0;
    }
    // Works like refundReason but has a counter of its own, so a test can tell which of the two
    // dialogs was opened.
    bool zeroValueReason(core::Session& session, OrderState& order) override {
        (void)session;
        ++zeroOpened;
        if (answer != 0) {
            order.set("reas_type", Value(answer));
        }
        return answer != 0;
    }
    int refundOpened = 0;
    int zeroOpened = 0;
    // Reason number given by both dialogs; 0 means none is chosen.
    int64_t answer = 0;
};

/// A stored `custcmts` row as an outside party reads it.
struct Comment {
    int64_t custcmtnum = 0;
    int64_t custnum = 0;
    int64_t ordernum = 0;
    std::string salesId;
    std::string title;
    std::string comments;
    platform::Date entdate;
    std::string time;
    // The defaults here and in cstdisplay never reach a test, as comments() fills every field from
    // the stored row.
    bool editable = true;
    bool cstdisplay = true;
};

/// One ItemTemp line: item, status, sort order, reason number and notes, stored line number.
struct Line {
    std::string item;
    std::string status;
    int64_t sortorder = 0;
    int64_t reasonNo = 0;
    std::string notes;
    // A value of 0 stands for a line that is only in the work table; addLines() then makes no
    // items row for it.
    int64_t itemnum = 0;
};

constexpr int64_t kCustomer = 7;
constexpr int64_t kRefund = 2010000005;

// Each test starts with a new installation, an open datacfg table and the scripted dialogs hooked
// into the session. The accessors dereference m_rig, so they work only after SetUp() has set it.
class RefundCommentsTest : public InstallationTest {
protected:
    void SetUp() override {
        InstallationTest::SetUp();
        createInstallation({"maindata"});
        SessionRig& rig = newDataSetSession();
        m_rig = &rig;
        // Differs from the KIM that order() puts in sales_id, so a stored comment shows whether
        // its login came from the order or from the session.
        session().login.lastid = "JOE";
        // setReasonsByLine() looks datacfg up among the session's open areas and fails if it is
        // not there.
        core::OPENTABLE(session(), "datacfg", session().dataSet.datadir);
        // The session keeps the address of the fixture's member. Tests may therefore assign a
        // fresh ReasonDialogs to m_dialogs without hooking it in again.
        session().part<order_entry::OrderEntryState>().dialogs = &m_dialogs;
    }

    core::Session& session() { return *m_rig->session; }
    platform::ScriptedUi& ui() { return m_rig->ui; }
    platform::Database& data() { return *store().dataSet("maindata"); }

    // Edits the row through the session's own open area. The ASSERT inside leaves only this
    // helper, so the calling test would carry on after a failure.
    void setReasonsByLine(bool byLine) {
        Table* datacfg = session().area("datacfg");
        ASSERT_NE(datacfg, nullptr);
        datacfg->goTop();
        // A table without rows has nothing to replace, so a blank row is added first.
        if (datacfg->eof()) {
            (void)datacfg->appendBlank();
        }
        datacfg->replace("rr_by_line", Value(byLine));
    }

    /// An order of the customer by the login KIM with its reason fields.
    OrderState order(const std::string& kind, int64_t reason, const std::string& text = {},
                     int64_t ordernum = kRefund) {
        OrderState order(session());
        order.set("ordernum", Value(ordernum));
        order.set("custnum", Value(kCustomer));
        order.set("sales_id", Value("KIM"));
        order.set("odr_type", Value(kind));
        order.set("reas_type", Value(reason));
        // Free text of the reason; a save for the whole order stores it as the body of the
        // comment.
        order.set("rorzvreasn", Value(text));
        return order;
    }

    // Adds to whatever the work table already holds. A test that wants only its own lines must
    // call closeOrderWorkTables() first.
    void addLines(const std::vector<Line>& lines) {
        Table& items = order_entry::lineTable(session());
        for (const Line& l : lines) {
            platform::Record row(items.schema());
            row.set("item", Value(l.item));
            row.set("it_status", Value(l.status));
            row.set("sortorder", Value(l.sortorder));
            row.set("reason_no", Value(l.reasonNo));
            row.set("reason_oth", Value(l.notes));
            row.set("itemnum", Value(l.itemnum));
            row.set("quanto", Value(int64_t{-1}));
            (void)items.append(row);
            // Stored and working line share the itemnum, the only link between them set up here.
            // The items row always belongs to kRefund, whatever order number the test's OrderState
            // has.
            if (l.itemnum > 0) {
                appendRow(data(), "items",
                          {{"itemnum", Value(l.itemnum)},
                           {"ordernum", Value(kRefund)},
                           {"item", Value(l.item)}});
            }
        }
    }

    // Reads the table through the data set rather than a session area, so no area's record pointer
    // moves. No order is set, and the tests take the last element as the newest comment.
    std::vector<Comment> comments() {
        std::vector<Comment> all;
        auto table = data().open(*m_registry.find("custcmts"), "custcmts");
        for (table->goTop(); !table->eof(); table->skip()) {
            all.push_back({platform::integerOf(table->get("custcmtnum")),
                           platform::integerOf(table->get("custnum")),
                           platform::integerOf(table->get("ordernum")),
                           platform::rtrim(table->get("sales_id").text()),
                           platform::rtrim(table->get("title").text()),
                           table->get("comments").text(), table->get("entdate").date(),
                           platform::rtrim(table->get("time").text()),
                           platform::logicalOf(table->get("editable")),
                           platform::logicalOf(table->get("cstdisplay"))});
        }
        return all;
    }

    /// `rr_cmt_no` of the stored lines, in record order.
    std::vector<int64_t> storedCommentNumbers() {
        std::vector<int64_t> numbers;
        auto items = data().open(*m_registry.find("items"), "items");
        for (items->goTop(); !items->eof(); items->skip()) {
            numbers.push_back(platform::integerOf(items->get("rr_cmt_no")));
        }
        return numbers;
    }
    // Clears the work table's order so that numbers come in the sequence the lines were added. It
    // leaves the table at its end and without an order, so a caller must position it again before
    // touching a line.
    std::vector<int64_t> workingCommentNumbers() {
        std::vector<int64_t> numbers;
        Table& items = order_entry::lineTable(session());
        (void)items.setOrder("");
        for (items.goTop(); !items.eof(); items.skip()) {
            numbers.push_back(platform::integerOf(items.get("rr_cmt_no")));
        }
        return numbers;
    }

    SessionRig* m_rig = nullptr;
    ReasonDialogs m_dialogs;
};

// One order and the comment expected from it. The zerovalue flag makes the difference for kind B:
// a back order gets a comment only when it is set.
struct ReasonCase {
    const char* name;
    const char* kind;
    bool zerovalue;
    int64_t reason;
    /// The stored comment's title; nullptr when no comment is written.
    const char* title;
    /// The field that keeps the comment's number.
    const char* numberField;
};

TEST_P(RefundCommentsTest, ReasonsAreStoredAsTheOrdersCommentWithTheirTexts) {
    // The two kinds number their reasons separately: 9 is "Arrived Too Late." on a refund but
    // "Other." on a zero-value order. An unknown number also differs: refund 30 gives "Reason Not
    // Found", while zero value 10 leaves just the prefix.
    const ReasonCase rows[] = {
        {"refund 1", "R", false, 1, "Refund Reason:  Damage.", "refcmtnum"},
        {"refund 9", "R", false, 9, "Refund Reason:  Arrived Too Late.", "refcmtnum"},
        {"refund 17", "R", false, 17, "Refund Reason:  Other.", "refcmtnum"},
        {"refund 18", "R", false, 18, "Refund Reason:  Not As Expected", "refcmtnum"},
        {"refund 19", "R", false, 19, "Refund Reason:  Tax Refund", "refcmtnum"},
        {"refund 25", "R", false, 25,
         "Refund Reason:  Requires clean up before returning to inventory", "refcmtnum"},
        {"refund 29", "R", false, 29, "Refund Reason:  Fraud Prevention", "refcmtnum"},
        {"refund 30", "R", false, 30, "Refund Reason:  Reason Not Found", "refcmtnum"},
        {"refund without reason", "R", false, 0, nullptr, "refcmtnum"},
        {"zero value 1", "Z", false, 1, "Zero Value Reason:  Damage.", "zerocmtnum"},
        {"zero value 8", "Z", false, 8, "Zero Value Reason:  Received Wrong Merchandise.",
         "zerocmtnum"},
        {"zero value 9", "Z", false, 9, "Zero Value Reason:  Other.", "zerocmtnum"},
        // Stored without its trailing blanks, as every text is.
        {"zero value 10", "Z", false, 10, "Zero Value Reason:", "zerocmtnum"},
        {"zero value without reason", "Z", false, 0, nullptr, "zerocmtnum"},
        {"back order of a zero-value order", "B", true, 6, "Zero Value Reason:  Bad Address.",
         "zerocmtnum"},
        {"plain back order", "B", false, 6, nullptr, "zerocmtnum"},
        {"standard order", "S", false, 3, nullptr, "refcmtnum"},
    };
    setReasonsByLine(false);
    // Comments pile up over the cases because the table is not emptied between them, so the
    // expected count is carried along.
    size_t written = 0;
    for (const ReasonCase& r : rows) {
        OrderState o = order(r.kind, r.reason, "Box was crushed\r\nsecond line");
        o.set("zerovalue", Value(r.zerovalue));
        EXPECT_EQ(order_entry::SaveRefandZVCmts(session(), o), 0) << r.name;
        const std::vector<Comment> stored = comments();
        // Without a title the row count must stand still and both number fields must remain 0.
        if (r.title == nullptr) {
            EXPECT_EQ(stored.size(), written) << r.name;
            EXPECT_EQ(o.whole("refcmtnum"), 0) << r.name;
            EXPECT_EQ(o.whole("zerocmtnum"), 0) << r.name;
            continue;
        }
        ASSERT_EQ(stored.size(), ++written) << r.name;
        const Comment& c = stored.back();
        EXPECT_EQ(c.title, r.title) << r.name;
        EXPECT_EQ(c.comments, "Box was crushed\r\nsecond line") << r.name;
        EXPECT_EQ(o.whole(r.numberField), c.custcmtnum) << r.name;
        EXPECT_EQ(c.custnum, kCustomer) << r.name;
        EXPECT_EQ(c.ordernum, kRefund) << r.name;
        // Taken from the order's sales_id, not from the session's login JOE.
        EXPECT_EQ(c.salesId, "KIM") << r.name;
        EXPECT_EQ(c.entdate, platform::Date(2024, 3, 5)) << r.name;
        EXPECT_EQ(c.time, "14:07:09") << r.name;
        EXPECT_FALSE(c.editable) << r.name;
        EXPECT_FALSE(c.cstdisplay) << r.name;
    }
    EXPECT_TRUE(ui().messages(platform::MessageKind::Message).empty());
}

TEST_P(RefundCommentsTest, AChangedReasonRewritesTheSameCommentAndAMissingOneIsReported) {
    setReasonsByLine(false);
    OrderState refund = order("R", 3, "first");
    ASSERT_EQ(order_entry::SaveRefandZVCmts(session(), refund), 0);
    const int64_t number = refund.whole("refcmtnum");
    ASSERT_GT(number, 0);
    // The order already carries its comment number in refcmtnum, so this save must find that row
    // and replace title and text instead of adding a second one.
    refund.set("reas_type", Value(int64_t{25}));
    refund.set("rorzvreasn", Value("second"));
    ASSERT_EQ(order_entry::SaveRefandZVCmts(session(), refund), 0);
    std::vector<Comment> stored = comments();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].custcmtnum, number);
    EXPECT_EQ(stored[0].title, "Refund Reason:  Requires clean up before returning to inventory");
    EXPECT_EQ(stored[0].comments, "second");
    EXPECT_EQ(refund.whole("refcmtnum"), number);

    OrderState gone = order("Z", 2, "lost");
    // No comment has number 999. The save still returns 0, but it shows the warning, adds no row
    // and leaves the number in the order.
    gone.set("zerocmtnum", Value(int64_t{999}));
    ASSERT_EQ(order_entry::SaveRefandZVCmts(session(), gone), 0);
    EXPECT_EQ(ui().lastMessage(), " Warning! Comments record NOT found,  record not saved!");
    EXPECT_EQ(comments().size(), 1u);
    EXPECT_EQ(gone.whole("zerocmtnum"), 999);
}

TEST_P(RefundCommentsTest, ReasonsByLineMakeOneCommentInDisplayOrderOnEverySave) {
    setReasonsByLine(true);
    appendRow(data(), "reasons_for_refund_and_zv_orders",
              {{"reason_no", Value(int64_t{20})},
               {"reason", Value("Return for Refund  ")},
               {"refund", Value(true)}});
    appendRow(data(), "reasons_for_refund_and_zv_orders",
              {{"reason_no", Value(int64_t{30})},
               {"reason", Value("Visibly worn")},
               {"refund", Value(true)}});
    // Added out of display order on purpose of the check: sortorder puts A-100 (1) before B-200
    // (2). The line with status D comes last, although its 3 is lower than the 4 of D-400. Only
    // the first two lines have items rows.
    addLines({
        {"  B-200", "", 2, 0, "", 52},
        {"A-100", "", 1, 20, " box open ", 51},
        {"C-300", "D", 3, 30, "", 0},
        {"D-400", "", 4, 7, "typed", 0},
    });
    Table& lines = order_entry::lineTable(session());
    lines.goTop();
    lines.skip();  // the save stands on the second line
    // A reason is given (every line is written, with or without one, reason 0 or unknown).
    OrderState refund = order("R", 0);
    ASSERT_EQ(order_entry::SaveRefandZVCmts(session(), refund), 0);
    // The save walks through all lines, yet must put the caller back on the record it stood on.
    EXPECT_EQ(lines.recno(), 2);
    std::vector<Comment> stored = comments();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].title, "Refund Reasons for Order # 2010000005");
    // Item, reason and notes are trimmed, then notes go between "[ " and " ]", so empty notes
    // leave two blanks. A reason number missing from the table gives the "not found" text without
    // notes, which is why "typed" does not appear. Lines are joined by a carriage return, with
    // none after the last.
    EXPECT_EQ(stored[0].comments,
              "Item:  A-100 - Return for Refund  [ box open ]\r"
              "Item:  B-200 - Reason # 0 not found.\r"
              "Item:  D-400 - Reason # 7 not found.\r"
              "Item:  C-300 - Visibly worn  [  ]");
    const int64_t number = refund.whole("refcmtnum");
    EXPECT_EQ(stored[0].custcmtnum, number);
    // All four working lines get the number, even the removed one and those without a stored row.
    EXPECT_EQ(workingCommentNumbers(), (std::vector<int64_t>{number, number, number, number}));
    EXPECT_EQ(storedCommentNumbers(), (std::vector<int64_t>{number, number}));

    // Later saves rewrite the same comment.
    lines.goTop();
    // workingCommentNumbers() cleared the order, so the top record is B-200, the first one added.
    // Its reason goes from 0 to 30, which turns "Reason # 0 not found." into "Visibly worn  [  ]".
    lines.replace("reason_no", Value(int64_t{30}));
    ASSERT_EQ(order_entry::SaveRefandZVCmts(session(), refund), 0);
    stored = comments();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].custcmtnum, number);
    EXPECT_EQ(stored[0].comments.substr(0, 36), "Item:  A-100 - Return for Refund  [ ");
    EXPECT_NE(stored[0].comments.find("Item:  B-200 - Visibly worn  [  ]"), std::string::npos);
}

TEST_P(RefundCommentsTest, CommentsWrittenInARolledBackWriteLeaveNothing) {
    setReasonsByLine(true);
    addLines({{"A-100", "", 1, 0, "", 51}});
    {
        // Nothing commits this transaction, so leaving the block rolls back what was written
        // through it.
        platform::Transaction write(session().store().dataSet("maindata")->connection());
        OrderState byLine = order("R", 0);
        ASSERT_EQ(order_entry::SaveRefandZVCmts(session(), byLine), 0);
        setReasonsByLine(false);
        OrderState zero = order("Z", 4, "", 1000007);
        ASSERT_EQ(order_entry::SaveRefandZVCmts(session(), zero), 0);
        EXPECT_GT(zero.whole("zerocmtnum"), byLine.whole("refcmtnum"));
        const int64_t club = order_entry::AddCustomerComment(
            session(), kCustomer, "Replenishment club cancelled", "text", true, false);
        EXPECT_GT(club, zero.whole("zerocmtnum"));
    }
    EXPECT_TRUE(comments().empty());
    EXPECT_EQ(storedCommentNumbers(), (std::vector<int64_t>{0}));
    // The working line must lose its number too, or it would point to a comment that no longer
    // exists.
    EXPECT_EQ(workingCommentNumbers(), (std::vector<int64_t>{0}));

    // Committed, the numbers drawn for the rolled-back rows stay gaps.
    const int64_t club =
        order_entry::AddCustomerComment(session(), kCustomer, "Replenishment club cancelled",
                                        "Club # 4 was cancelled.", true, false, 1000007, "JOE");
    const std::vector<Comment> stored = comments();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].custcmtnum, club);
    // The by-line comment drew 1, the zero-value comment 2 and the first club comment 3; the
    // rollback does not give them back, so the next number is 4.
    EXPECT_EQ(club, 4);
    EXPECT_EQ(stored[0].title, "Replenishment club cancelled");
    EXPECT_EQ(stored[0].ordernum, 1000007);
    EXPECT_EQ(stored[0].salesId, "JOE");
    // The call's true and false arguments arrive as cstdisplay and editable, in that order.
    EXPECT_TRUE(stored[0].cstdisplay);
    EXPECT_FALSE(stored[0].editable);
}

struct AskCase {
    const char* name;
    const char* kind;
    bool zerovalue;
    int64_t reason;
    bool byLine;
    // Entries may stop early: {"A", "", 1} leaves reasonNo at 0, a line without a reason.
    std::vector<Line> lines;
    int refundOpened;
    int zeroOpened;
};

// Covers who gets asked. A refund without lines is never asked. By line, the order's own reason 5
// does not count, nor does a reason on a removed line, but one on an active line is enough.
// Zero-value orders look only at the order's reason, even with the switch on.
TEST_P(RefundCommentsTest, AMissingReasonOpensItsDialogBeforeTheWrite) {
    const std::vector<AskCase> rows = {
        {"refund without reason", "R", false, 0, false, {{"A", "", 1}}, 1, 0},
        {"refund with reason", "R", false, 5, false, {{"A", "", 1}}, 0, 0},
        {"refund without lines", "R", false, 0, false, {}, 0, 0},
        {"by line, no line has one", "R", false, 5, true, {{"A", "", 1}, {"B", "A", 2}}, 1, 0},
        {"by line, a removed line has one",
         "R",
         false,
         0,
         true,
         {{"A", "", 1}, {"B", "D", 2, 20}},
         1,
         0},
        {"by line, an active line has one",
         "R",
         false,
         0,
         true,
         {{"A", "", 1}, {"B", "A", 2, 20}},
         0,
         0},
        {"zero value without reason", "Z", false, 0, false, {{"A", "", 1}}, 0, 1},
        {"zero value by line asks per order", "Z", false, 0, true, {{"A", "", 1, 20}}, 0, 1},
        {"zero value with reason", "Z", false, 9, false, {{"A", "", 1}}, 0, 0},
        {"back order of a zero-value order", "B", true, 0, false, {{"A", "", 1}}, 0, 1},
        {"plain back order", "B", false, 0, false, {{"A", "", 1}}, 0, 0},
        {"standard order", "S", false, 0, false, {{"A", "", 1}}, 0, 0},
    };
    for (const AskCase& r : rows) {
        setReasonsByLine(r.byLine);
        // Drops the previous case's lines; a leftover active line with reason 20 would keep the
        // refund dialog from opening.
        order_entry::closeOrderWorkTables(session());
        addLines(r.lines);
        // Sets both counters and the answer back to 0, so every dialog in this loop is left
        // without a choice, and RefundorZeroComm must still return 0.
        m_dialogs = ReasonDialogs{};
        OrderState o = order(r.kind, r.reason);
        o.set("zerovalue", Value(r.zerovalue));
        EXPECT_EQ(order_entry::RefundorZeroComm(session(), o), 0) << r.name;
        EXPECT_EQ(m_dialogs.refundOpened, r.refundOpened) << r.name;
        EXPECT_EQ(m_dialogs.zeroOpened, r.zeroOpened) << r.name;
    }
    // The reason chosen is the one the write then records.
    setReasonsByLine(false);
    m_dialogs = ReasonDialogs{};
    m_dialogs.answer = 12;
    // The line added for the last case is still in the work table. This refund needs it, since one
    // without lines would not open the dialog.
    OrderState refund = order("R", 0);
    ASSERT_EQ(order_entry::RefundorZeroComm(session(), refund), 0);
    ASSERT_EQ(order_entry::SaveRefandZVCmts(session(), refund), 0);
    ASSERT_EQ(comments().size(), 1u);
    EXPECT_EQ(comments()[0].title, "Refund Reason:  Order Entry Error.");
}

// Supplies the parameter values for the TEST_P cases above, which GoogleTest would otherwise not
// run.
QUORVANE_INSTANTIATE_ENGINES(RefundCommentsTest);

}  // namespace
}  // namespace quorvane::testing
