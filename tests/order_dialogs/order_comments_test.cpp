/*
 * Checks the editors for an order's gift message, its comments and its line notes, plus the
 * read-only list of all lines' notes. Most tests build an order, register a step for the form and
 * call the opening function, then compare the order's fields, its history text and the stored
 * rows. Some create LineNotes directly, where the form need not be shown. The all-lines list works
 * in two stages: CreateAllLinesNotesTable copies the lines into a work table, and line_notes_all
 * shows that copy and clears it on closing, so the table must be built before each showing.
 */
#include "order_dialogs/order_comments.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/session.h"
#include "platform/store/database.h"
#include "core/spell_checker.h"
#include "order_entry/order_fixture.h"
#include "order_entry/order_state.h"
#include "platform/store/date.h"
#include "platform/store/schema.h"
#include "platform/store/table.h"
#include "platform/store/value.h"
#include "platform/ui/scripted_ui.h"

namespace quorvane::order_dialogs {
namespace {

using order_entry::OrderState;
using platform::Value;

// Depends on the fixture's day, 5 March 2024, and its user JOE; a change to either there must be
// made here too.
const std::string kGiftLine = "Order gift message changed on 03/05/2024 by User: JOE";

class OrderCommentsTest : public testing::OrderFixtureTest {
protected:
    /// The stored `image` of a stock record.
    std::string storedImage(const std::string& sku) {
        auto skumast = data().open(*m_registry.find("skumast"), "skumast_image");
        for (skumast->goTop(); !skumast->eof(); skumast->skip()) {
            // Stored keys may carry trailing blanks, so they are cut before the comparison.
            if (platform::rtrim(skumast->get("sku").text()) == sku) {
                return platform::textOf(skumast->get("image"));
            }
        }
        // Tells a SKU without a stock record apart from one whose image is just empty, which gives
        // "".
        return "<none>";
    }
    /// Records the picture viewer's arguments in place of the viewer.
    void recordPictures(core::Session& s) {
        // The replacement captures the fixture, so it may be called only while the test object
        // lives. It joins the arguments as "path|item|description", one string for each call.
        s.modules.add("sku_picture", [this](core::Session&, const std::vector<Value>& args) {
            std::string shown;
            for (const Value& arg : args) {
                shown += (shown.empty() ? "" : "|") + arg.text();
            }
            m_pictures.push_back(shown);
        });
    }
    std::vector<std::string> m_pictures;

    /// Two lines for all lines' notes, keyed in the other order than they are shown: A10
    /// back-ordered and not taxable, then A100 taxable with notes.
    void addNotedLines(core::Session& s) {
        // A10 is keyed first but has sortorder 2. The copy keeps the keyed order and the form
        // sorts, so tests can tell the two orders apart.
        addLine(s, {{"item", text("A10")},
                    {"desc", text("Plain cup")},
                    {"quanto", whole(1)},
                    {"it_unlist", money("9.00")},
                    {"backorderd", yes()},
                    {"taxable", Value(false)},
                    {"sortorder", whole(2)}});
        addLine(s, {{"item", text("A100")},
                    {"desc", text("Blue mug")},
                    {"quanto", whole(2)},
                    {"it_unlist", money("12.00")},
                    {"discount", money("1.50")},
                    {"giftwrap", text("Y")},
                    {"itemtotal", money("21.00")},
                    {"taxable", yes()},
                    {"sortorder", whole(1)},
                    {"line_notes", text("Wrap it")}});
    }
};

// --- the gift message ------------------------------------------------------------------

struct GiftCase {
    // A row gives the message and history before the edit, the text typed, and the message and
    // history expected after saving.
    const char* name;
    std::string opening;
    std::string history;
    std::string typed;
    std::string kept;
    std::string expectedHistory;
};

// An empty expected history means that saving was not counted as a change. A new line joins
// earlier history with a carriage return, and the first line gets none in front. A message of 250
// characters is kept as its first 200.
const GiftCase kGiftCases[] = {
    {"SavedUnchanged", "Happy birthday", "", "Happy birthday", "Happy birthday", ""},
    {"Changed", "Happy birthday", "", "Happy birthday, Sam", "Happy birthday, Sam", kGiftLine},
    {"Emptied", "Happy birthday", "", "", "", kGiftLine},
    {"AfterEarlierHistory", "", "Order entered", "Hi", "Hi", "Order entered\r" + kGiftLine},
    {"CutToTwoHundred", "", "", std::string(250, 'x'), std::string(200, 'x'), kGiftLine},
    // The message is a field of fixed width: trailing blanks are no change.
    {"TrailingBlankIsNoChange", "Hi", "", "Hi ", "Hi", ""},
};

TEST_P(OrderCommentsTest, SavingAChangedGiftMessageAddsOneHistoryLine) {
    for (const GiftCase& c : kGiftCases) {
        SCOPED_TRACE(c.name);
        core::Session& s = startSession();
        OrderState order = newOrder(s);
        order.set("ordernum", whole(4711));
        order.set("giftmsg", text(c.opening));
        order.set("odrstatus", text(c.history));
        // The step is registered before odrgiftm because it runs while that call has the form
        // open.
        screens().expectForm<GiftMessage>([&](GiftMessage& editor) {
            EXPECT_EQ(editor.orderNumberText(), "4711");
            EXPECT_TRUE(editor.editable());
            // The editor accepts a text that is too long and returns true; the cut shows only in
            // what is stored.
            EXPECT_TRUE(editor.setMessage(c.typed));
            editor.save();
        });
        odrgiftm(s, order);
        // Both sides are compared without trailing blanks, so "Hi " and "Hi" count as the same
        // message.
        EXPECT_EQ(platform::textOf(order.get("giftmsg")), platform::rtrim(c.kept));
        EXPECT_EQ(order.text("odrstatus"), c.expectedHistory);
        finish();
    }
}

TEST_P(OrderCommentsTest, CancellingAChangedGiftMessageAsksFirst) {
    core::Session& s = startSession();
    OrderState order = newOrder(s);
    order.set("giftmsg", text("Hello"));
    // cancel returns whether the form may close. With no change it does so at once, and no
    // question is expected here.
    screens().expectForm<GiftMessage>(
        [&](GiftMessage& editor) { EXPECT_TRUE(editor.cancel()) << "unchanged: no question"; });
    odrgiftm(s, order);
    screens().expectForm<GiftMessage>([&](GiftMessage& editor) {
        EXPECT_TRUE(editor.setMessage("Hello there"));
        // Answers are queued one at a time, just before the cancel that uses them. No keeps the
        // form open with its text; Yes closes it and drops the change.
        ui().expectYesNo("Cancel Changes?", false);
        EXPECT_FALSE(editor.cancel());
        EXPECT_EQ(editor.message(), "Hello there") << "No keeps the changed text";
        ui().expectYesNo("Cancel Changes?", true);
        EXPECT_TRUE(editor.cancel());
    });
    odrgiftm(s, order);
    EXPECT_EQ(order.text("giftmsg"), "Hello");
    EXPECT_EQ(order.text("odrstatus"), "");

    // A view-only order cannot be typed into.
    s.setMemvar("glvieworder", Value(true));
    screens().expectForm<GiftMessage>([&](GiftMessage& editor) {
        EXPECT_FALSE(editor.editable());
        EXPECT_FALSE(editor.setMessage("Changed"));
        // Saving a view-only form must leave the stored message as it was.
        editor.save();
    });
    odrgiftm(s, order);
    EXPECT_EQ(order.text("giftmsg"), "Hello");
    finish();
}

TEST_P(OrderCommentsTest, CancellingChangedOrderCommentsAsksFirst) {
    core::Session& s = startSession();
    OrderState order = newOrder(s);
    // The order is dated on the session's own day, which lets a user who is not a supervisor edit
    // the comments.
    order.set("odr_date", Value(platform::Date(2024, 3, 5)));
    order.set("odr_comm", text("Leave at the door"));
    screens().expectForm<OrderComments>([&](OrderComments& editor) {
        EXPECT_TRUE(editor.setComments("Leave at the door."));
        ui().expectYesNo("Cancel Changes?", false);
        EXPECT_FALSE(editor.cancel());
        EXPECT_EQ(editor.comments(), "Leave at the door.");
        ui().expectYesNo("Cancel Changes?", true);
        EXPECT_TRUE(editor.cancel());
    });
    odrcomm(s, order);
    EXPECT_EQ(order.text("odr_comm"), "Leave at the door");
    screens().expectForm<OrderComments>([&](OrderComments& editor) {
        EXPECT_TRUE(editor.setComments("Ring twice"));
        editor.save();
    });
    odrcomm(s, order);
    EXPECT_EQ(order.text("odr_comm"), "Ring twice");
    // Unlike the gift message, a saved change to the comments leaves the history text empty.
    EXPECT_EQ(order.text("odrstatus"), "") << "order comments add no history line";
    finish();
}

TEST_P(OrderCommentsTest, OrderCommentsChangeOnTheOrdersDayOrBySupervisors) {
    struct Case {
        const char* name;
        platform::Date ordered;
        bool supervisor;
        bool editable;
    };
    // An order dated today is open to everyone, an older one to supervisors only. An empty order
    // date does not count as today, so it stays closed to other users.
    const Case cases[] = {
        {"ordered today", platform::Date(2024, 3, 5), false, true},
        {"ordered before, not a supervisor", platform::Date(2024, 3, 4), false, false},
        {"ordered before, a supervisor", platform::Date(2024, 3, 1), true, true},
        {"no order date, not a supervisor", platform::Date(), false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The login is changed before the session starts, so that the session begins with the
        // right user.
        setLoginFields({{"supervisor", Value(c.supervisor)}});
        core::Session& s = startSession();
        OrderState order = newOrder(s);
        order.set("odr_date", Value(c.ordered));
        order.set("odr_comm", text("Leave at the door"));
        // Forms shown in earlier cases stay in the list, so only the growth within this case is
        // compared.
        const size_t before = screens().shown.size();
        screens().expectForm<OrderComments>([&](OrderComments& editor) {
            EXPECT_EQ(editor.editable(), c.editable);
            EXPECT_EQ(editor.setComments("Ring twice"), c.editable);
            // The spell checker opens from inside the comments form, so its step is registered
            // from within this step. For a read-only editor spellCheck opens nothing, and a
            // leftover step would make the done() check below fail.
            if (c.editable) {
                screens().expectForm<core::SpellCheckerForm>(
                    [](core::SpellCheckerForm& checker) { checker.cancelButton(); });
            }
            editor.spellCheck();
            editor.save();
        });
        odrcomm(s, order);
        EXPECT_TRUE(screens().done());
        // Two forms when editable, the comments and the spell checker; otherwise the comments
        // alone.
        EXPECT_EQ(screens().shown.size() - before, c.editable ? 2U : 1U);
        EXPECT_EQ(order.text("odr_comm"), c.editable ? "Ring twice" : "Leave at the door");
        finish();
    }
}

// --- line notes ------------------------------------------------------------------------

struct NotesCase {
    const char* name;
    std::string stored;
    std::string typed;
    bool save;
    // Whether saving should count as a change, which decides the order's flag, the history line
    // and the stored notes together.
    bool changed;
};

// Deleting words or the whole text counts as a change. A cancelled edit does not, even though its
// text differs.
const NotesCase kNotesCases[] = {
    {"SavedUnchanged", "Gift wrap in blue", "Gift wrap in blue", true, false},
    {"LastWordDeleted", "Gift wrap in blue", "Gift wrap in", true, true},
    {"Emptied", "Gift wrap", "", true, true},
    {"Cancelled", "Gift wrap", "Something else", false, false},
};

// The line added last is the current one, and line_notes works on that line. A100 is therefore
// added second, and the notes of A10 must stay empty throughout.
TEST_P(OrderCommentsTest, SavingChangedLineNotesFlagsTheOrderAndAddsAHistoryLine) {
    for (const NotesCase& c : kNotesCases) {
        SCOPED_TRACE(c.name);
        core::Session& s = startSession();
        OrderState order = newOrder(s);
        addLine(s, {{"item", text("A10")}, {"desc", text("Plain cup")}, {"sortorder", whole(1)}});
        addLine(s, {{"item", text("A100")},
                    {"desc", text("Blue mug")},
                    {"sortorder", whole(2)},
                    {"line_notes", text(c.stored)}});
        screens().expectForm<LineNotes>([&](LineNotes& notes) {
            EXPECT_EQ(notes.item(), "A100");
            EXPECT_EQ(notes.description(), "Blue mug");
            EXPECT_EQ(notes.notes(), c.stored);
            // The order is a standard one, so the refund reason stays hidden.
            EXPECT_FALSE(notes.reasonVisible());
            notes.setNotes(c.typed);
            if (c.save) {
                notes.save();
            } else {
                notes.cancel();
            }
        });
        line_notes(s, order);
        // The flag, the history line and the stored text must agree: a case without a change
        // leaves all three as they were.
        EXPECT_EQ(order.flag("dirtydata"), c.changed);
        EXPECT_EQ(order.text("odrstatus"),
                  c.changed ? "Item note changed for item A100 on 03/05/2024 by User: JOE" : "");
        EXPECT_EQ(lineRows(s, {"item", "line_notes"}),
                  (std::vector<std::string>{"A10|", "A100|" + (c.changed ? c.typed : c.stored)}));
        finish();
    }
}

// The reason is visible only when refunds are explained by line and the order is a refund, type R.
// Being visible does not mean there is text: reason 0 or an unknown number shows an empty one.
struct ReasonShownCase {
    const char* name;
    bool byLine;
    const char* type;
    int64_t reasonNo;
    bool visible;
    std::string text;
};

const ReasonShownCase kReasonShownCases[] = {
    {"RefundByLine", true, "R", 1, true, "Damage:  scratched"},
    {"RefundByLineUnknownReason", true, "R", 99, true, ""},
    {"RefundByLineNoReason", true, "R", 0, true, ""},
    {"RefundByOrder", false, "R", 1, false, ""},
    {"StandardOrderByLine", true, "S", 1, false, ""},
};

TEST_P(OrderCommentsTest, LineNotesShowTheLinesRefundReason) {
    // One reason record is enough, since reason 99 must be missing. It is added before the loop so
    // that it is not stored again for each case.
    appendRow(data(), "reasons_for_refund_and_zv_orders",
              {{"reason_no", whole(1)}, {"reason", text("Damage")}, {"refund", yes()}});
    for (const ReasonShownCase& c : kReasonShownCases) {
        SCOPED_TRACE(c.name);
        setDatacfg({{"rr_by_line", Value(c.byLine)}});
        core::Session& s = startSession();
        OrderState order = newOrder(s, testing::kPlainCustomer, c.type[0]);
        // The line's own remark is trimmed and put after the reason, giving "Damage:  scratched".
        // Without a known reason the remark is not shown either.
        addLine(s, {{"item", text("A100")},
                    {"reason_no", whole(c.reasonNo)},
                    {"reason_oth", text(" scratched ")}});
        // The form object reads its values when it is created, so no screen step is needed.
        LineNotes notes(s, order);
        EXPECT_EQ(notes.reasonVisible(), c.visible);
        EXPECT_EQ(notes.reasonText(), c.text);
    }
}

TEST_P(OrderCommentsTest, ImageStoresAChosenPictureAtOnce) {
    stock("PIC1", "Framed print", "12.00", {{"image", text("/pictures/pic1.bmp")}});
    core::Session& s = startSession();
    recordPictures(s);
    OrderState order = newOrder(s);
    addLine(s, {{"item", text("A100")}, {"desc", text("Blue mug")}});

    // No picture yet: Yes, then the chooser cancelled: nothing stored, no viewer.
    ui().expectYesNo("An image has not been selected for this sku.\rSelect one now?", true);
    // nullopt plays a cancelled file chooser; the image stays empty and the viewer is not called.
    ui().expectOpenFile(std::nullopt, "Select SKU Image File:");
    LineNotes first(s, order);
    first.image();
    EXPECT_EQ(storedImage("A100"), "");
    EXPECT_EQ(m_pictures, std::vector<std::string>{});

    // Declined: nothing asked further.
    ui().expectYesNo("An image has not been selected", false);
    // No file chooser is expected here, so opening one after No would be unexpected.
    first.image();
    EXPECT_EQ(storedImage("A100"), "");

    // A chosen file goes into `skumast` at once and the viewer shows it; the notes are
    // cancelled and the picture stays.
    ui().expectYesNo("An image has not been selected", true);
    // The chosen path carries outer blanks, which must be cut before it is stored and passed to
    // the viewer.
    ui().expectOpenFile(std::string("  /pictures/mug.bmp "), "Select SKU Image File:");
    screens().expectForm<LineNotes>([&](LineNotes& notes) {
        notes.image();
        // Checked while the form is still open: the picture is written at once and does not wait
        // for save.
        EXPECT_EQ(storedImage("A100"), "/pictures/mug.bmp");
        notes.cancel();
    });
    line_notes(s, order);
    EXPECT_EQ(m_pictures, (std::vector<std::string>{"/pictures/mug.bmp|A100|Blue mug"}));
    EXPECT_EQ(storedImage("A100"), "/pictures/mug.bmp");

    // A SKU with a picture opens the viewer without a question.
    addLine(s, {{"item", text("PIC1")}, {"desc", text("Framed print")}});
    // The new line is now the current one, so a second LineNotes is created to read it; the first
    // still belongs to A100.
    LineNotes second(s, order);
    second.image();
    EXPECT_EQ(m_pictures.back(), "/pictures/pic1.bmp|PIC1|Framed print");

    // An item without an item row: nothing happens.
    addLine(s, {{"item", text("NOSUCH")}});
    LineNotes third(s, order);
    third.image();
    // Still the two calls for A100 and PIC1: NOSUCH has no stock record, so neither a question nor
    // the viewer appears.
    EXPECT_EQ(m_pictures.size(), 2U);
    finish();
}

TEST_P(OrderCommentsTest, AllLinesNotesTableCopiesEveryLineWithItsYesNoTexts) {
    core::Session& s = startSession();
    OrderState order = newOrder(s);
    addNotedLines(s);
    CreateAllLinesNotesTable(s);
    platform::Table* notes = s.area(kAllLinesNotesTable);
    // The table is found by name in the session, and a missing one must stop the test before it is
    // used.
    ASSERT_NE(notes, nullptr);
    // Every field of every line, in the lines' order, and the two Yes/No texts.
    platform::Table& lines = order_entry::lineTable(s);
    std::vector<std::string> copied;
    std::vector<std::string> yesNo;
    lines.goTop();
    // Two cursors move together, so row n of the copy is compared with line n of the order. The
    // check inside catches a copy with too many rows, the one after the loop a copy with too few.
    for (notes->goTop(); !notes->eof(); notes->skip(), lines.skip()) {
        ASSERT_FALSE(lines.eof());
        for (const platform::FieldDef& field : lines.schema().fields()) {
            SCOPED_TRACE(field.name);
            EXPECT_EQ(shown(notes->get(field.name)), shown(lines.get(field.name)));
        }
        copied.push_back(shown(notes->get("item")));
        yesNo.push_back(shown(notes->get("bo_yes_no")) + "|" + shown(notes->get("tax_yes_no")));
    }
    EXPECT_TRUE(lines.eof());
    EXPECT_EQ(copied, (std::vector<std::string>{"A10", "A100"}));
    // A10 is back-ordered and not taxable, hence "Yes|No"; A100 is taxable, and its unset
    // back-order field reads as "No".
    EXPECT_EQ(yesNo, (std::vector<std::string>{"Yes|No", "No|Yes"}));

    // Built again, the table holds the lines of now only.
    addLine(s, {{"item", text("B200")}, {"sortorder", whole(3)}});
    CreateAllLinesNotesTable(s);
    // The pointer is fetched again, because the table it referred to was built anew.
    notes = s.area(kAllLinesNotesTable);
    ASSERT_NE(notes, nullptr);
    // Three lines now; appending to the first build would have given 2 + 3 = 5.
    EXPECT_EQ(notes->count(), 3);
    finish();
}

TEST_P(OrderCommentsTest, AllLinesNotesListTheBuiltTableAndDropItOnClosing) {
    core::Session& s = startSession();
    OrderState order = newOrder(s);
    addNotedLines(s);
    CreateAllLinesNotesTable(s);
    // The form shows the built table, not the lines as they are now.
    order_entry::lineTable(s).goTop();
    // Changes the first keyed line, A10, after the copy was made. The form must still say "Plain
    // cup".
    order_entry::lineTable(s).replace("desc", text("Changed after"));
    screens().expectForm<LineNotesAll>([&](LineNotesAll& all) {
        std::vector<std::string> rows;
        for (const LineNotesRow& row : all.rows()) {
            rows.push_back(row.item + "|" + row.desc + "|" + std::to_string(row.quanto) + "|" +
                           row.it_unlist + "|" + row.discount + "|" + row.giftwrap + "|" +
                           row.bo_yes_no + "|" + row.itemtotal + "|" + row.tax_yes_no);
        }
        // In display order: by entry order.
        EXPECT_EQ(rows, (std::vector<std::string>{"A100|Blue mug|2|12.00|1.50|Y|No|21.00|Yes",
                                                  "A10|Plain cup|1|9.00|0.00||Yes|0.00|No"}));
        EXPECT_TRUE(s.store().work().hasTable(*s.store().registry().layout(kAllLinesNotesTable)));
        EXPECT_EQ(all.current(), 0);
        EXPECT_EQ(all.notes(), "Wrap it");
        all.setCurrent(1);
        EXPECT_EQ(all.notes(), "");
        // There are two rows, so index 5 is out of range and the selection stays on row 1.
        all.setCurrent(5);
        EXPECT_EQ(all.current(), 1);
        all.exit();
    });
    line_notes_all(s, order);
    EXPECT_EQ(s.area(kAllLinesNotesTable), nullptr);
    // Nothing of it is left: a stored table kept for the next build holds no row.
    platform::Database& work = s.store().work();
    const auto layout = s.store().registry().layout(kAllLinesNotesTable);
    // Closing may remove the stored table or keep it empty, so both are accepted; rows left over
    // would mix with the next build.
    if (work.hasTable(*layout)) {
        EXPECT_EQ(work.open(*layout, "left_over")->count(), 0);
    }

    // Without the table the form lists nothing.
    screens().expectForm<LineNotesAll>([&](LineNotesAll& all) {
        EXPECT_TRUE(all.rows().empty());
        // -1 means that no row is selected, and the notes text is then empty.
        EXPECT_EQ(all.current(), -1);
        EXPECT_EQ(all.notes(), "");
        all.exit();
    });
    line_notes_all(s, order);
    finish();
}

// Value-parameterised tests run only once they are instantiated; a new suite needs such a line as
// well.
QUORVANE_INSTANTIATE_ENGINES(OrderCommentsTest);

}  // namespace
}  // namespace quorvane::order_dialogs
