/*
 * Drives the customer comments list, the add/edit form, the pop-up note and the customer screen
 * through scripted user interface steps, then reads the stored rows back. A test stores its rows,
 * begins a session, queues a step for a form, and only then makes the call that shows it; steps
 * for nested forms are queued from inside the outer step. The helpers reach the session most
 * recently begun through one shared pointer, so begin() has to come before them. Several tests end
 * with finish(), which fails if a scripted answer or form was never used.
 */
#include "customers/customer_comments.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "customer_fixture.h"
#include "customers/customer_record.h"
#include "customers/customer_screen.h"
#include "core/spell_checker.h"
#include "platform/store/database.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "platform/store/transaction.h"

namespace quorvane::customers {
namespace {

using platform::Date;
using platform::MessageKind;
using platform::Record;
using platform::Value;
using testing::Fields;

// The add test expects a new comment to be stamped with this date, so it has to agree with the
// clock the fixture gives its sessions.
const Date kToday(2024, 3, 5);
const Date kYesterday(2024, 3, 4);

class CustomerCommentsTest : public testing::CustomerTest {
protected:
    // Starts a session and makes it the one that ui() and screens() refer to. A second call
    // redirects both, so a test with two sessions must begin the one it scripts last. Two lock
    // attempts bound the wait in tests where another party holds the record.
    core::Session& begin(const std::string& login = "ABC") {
        m_rig = &start(login);
        m_rig->session->lockRetry.attempts = 2;
        return *m_rig->session;
    }
    platform::ScriptedUi& ui() { return m_rig->ui; }
    platform::ScriptedScreens& screens() { return m_rig->screens; }

    /// A stored comment; its number is `custcmtnum`.
    void addComment(int64_t custcmtnum, int64_t custnum, const Fields& more) {
        Fields fields = {{"custcmtnum", Value(custcmtnum)}, {"custnum", Value(custnum)}};
        fields.insert(fields.end(), more.begin(), more.end());
        addDataRow("custcmts", fields);
    }

    /// The next-number row of `custcmts` held by another party while `work` runs.
    void withRecnosHeld(const std::function<void()>& work) {
        // The update sets lastnum to itself, so it locks the row without changing the number. The
        // lock belongs to a transaction on the second store's own connection and lasts until tx
        // goes out of scope, after work() has returned.
        auto other = secondStore();
        platform::Database& theirs = other->recnos("maindata");
        platform::Transaction tx(theirs.connection());
        theirs.connection().exec(
            "UPDATE " + theirs.qualified("recnos__all") +
            " SET lastnum = lastnum WHERE lower(trim(tablename)) = 'custcmts'");
        work();
    }

    /// The list on a customer through the module, the given step acting on it.
    void runList(core::Session& s, int64_t custnum, std::function<void(CustomerComments&)> step,
                 const std::string& caller = "CUSTOMER SCREEN") {
        s.setMemvar("custnum", Value(custnum));
        screens().expectForm<CustomerComments>(std::move(step));
        EXPECT_TRUE(s.modules.run(s, "custcmts", {Value(caller)}));
        EXPECT_TRUE(screens().done());
    }

    // Comparing with empty lists instead of testing a flag makes a failure print the leftover
    // entries themselves.
    void finish() {
        EXPECT_EQ(ui().failures(), std::vector<std::string>{});
        EXPECT_EQ(ui().remainingExpectations(), std::vector<std::string>{});
        EXPECT_EQ(screens().pending(), std::vector<std::string>{});
    }

    // Null until begin() is called, and not owned here: it points at a rig that start() handed out
    // by reference.
    testing::SessionRig* m_rig = nullptr;
};

// --- the list -----------------------------------------------------------------------------

TEST_P(CustomerCommentsTest, ListLinesAndHeadingAreLaidOutByTheByte) {
    // Date, time and their spaces fill bytes 0 to 19, blank when unset, and the login starts at
    // 20. Without an order the title starts at byte 35. With one, the number is right-aligned to
    // end before byte 34 and three spaces follow, so the title starts at byte 37.
    struct Case {
        const char* name;
        Fields fields;
        std::string line;
    };
    const std::vector<Case> cases = {
        {"no order, short login",
         {{"entdate", Value(kToday)},
          {"time", Value("14:07:09")},
          {"sales_id", Value("AB")},
          {"title", Value("Called back")}},
         "03/05/2024 14:07:09 AB             Called back"},
        {"order in ten digits",
         {{"entdate", Value(Date(2023, 12, 31))},
          {"time", Value("09:01:02")},
          {"sales_id", Value("ABC")},
          {"ordernum", Value(int64_t{1234567})},
          {"title", Value("Refund Reason:  Damaged")}},
         "12/31/2023 09:01:02 ABC    1234567   Refund Reason:  Damaged"},
        {"ten-digit order, empty title",
         {{"entdate", Value(kToday)},
          {"time", Value("23:59:59")},
          {"sales_id", Value("QX")},
          {"ordernum", Value(int64_t{9876543210})}},
         "03/05/2024 23:59:59 QX  9876543210   "},
        {"no date, no time",
         {{"sales_id", Value("DEF")}, {"title", Value("Imported")}},
         "                    DEF            Imported"},
    };
    installation();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A loose row of the work table's layout is enough for commentListLine; no list has to be
        // open. Fields a case leaves out stay at their blank value, which is how the last case
        // gets its empty date and time columns.
        platform::Record one(*m_registry.find("tmpcmts"));
        for (const auto& [field, value] : c.fields) {
            one.set(field, value);
        }
        EXPECT_EQ(commentListLine(one), c.line);
    }
    EXPECT_EQ(kCommentsListHeading,
              "Date           Time         Cmts By?     Order?        Comments Title");
}

TEST_P(CustomerCommentsTest, TheThreeOrdersOverTheCustomersComments) {
    const int64_t custnum = addCustomer({{"lastname", Value("Sorted")}});
    const int64_t other = addCustomer({{"lastname", Value("Other")}});
    // Stored in this order; an expiry notice written today is dated the expiry day.
    addComment(1, custnum,
               {{"entdate", Value(Date(2024, 3, 1))},
                {"time", Value("10:00:00")},
                {"sales_id", Value("DEF")},
                {"title", Value("first DEF")}});
    addComment(2, custnum,
               {{"entdate", Value(Date(2024, 3, 2))},
                {"time", Value("08:00:00")},
                {"sales_id", Value("ABC")},
                {"title", Value("second ABC")}});
    // Belongs to the other customer and must not appear under any of the three orders.
    addComment(3, other,
               {{"entdate", Value(Date(2024, 3, 3))},
                {"sales_id", Value("ABC")},
                {"title", Value("someone else's")}});
    addComment(4, custnum,
               {{"entdate", Value(Date(2024, 3, 1))},
                {"time", Value("09:00:00")},
                {"sales_id", Value("DEF")},
                {"title", Value("third DEF")}});
    addComment(5, custnum,
               {{"entdate", Value(Date(2024, 2, 20))},
                {"time", Value("14:07:09")},
                {"sales_id", Value("ABC")},
                {"title", Value("Subscription Expired: Gold")}});
    // Same date and time as comment 2, so only the comment number can separate them: 2 comes
    // before 6 with the newest at the bottom, and 6 before 2 with the newest on top.
    addComment(6, custnum,
               {{"entdate", Value(Date(2024, 3, 2))},
                {"time", Value("08:00:00")},
                {"sales_id", Value("ABC")},
                {"title", Value("same time later")}});
    core::Session& s = begin();
    auto titles = [](const CustomerComments& list) {
        std::vector<std::string> out;
        for (const std::string& line : list.lines()) {
            // None of these comments has an order number, so the title starts at byte 35 of the
            // line; with an order it would start two bytes later.
            out.push_back(line.substr(35));
        }
        return out;
    };
    struct Case {
        CommentSort sort;
        std::vector<std::string> titles;
    };
    // Within one login the LoginId order follows the comment number, not the date: ABC gives 2, 5,
    // 6 although 5 is dated February 20. The last entry must stay LastOnTop, because the opening
    // check below compares with cases.back().
    const std::vector<Case> cases = {
        {CommentSort::LastOnBottom,
         {"Subscription Expired: Gold", "third DEF", "first DEF", "second ABC", "same time later"}},
        {CommentSort::LoginId,
         {"second ABC", "Subscription Expired: Gold", "same time later", "first DEF", "third DEF"}},
        {CommentSort::LastOnTop,
         {"same time later", "second ABC", "first DEF", "third DEF", "Subscription Expired: Gold"}},
    };
    runList(s, custnum, [&](CustomerComments& list) {
        EXPECT_EQ(list.sortOrder(), CommentSort::LastOnTop) << "the list opens newest first";
        EXPECT_EQ(titles(list), cases.back().titles);
        EXPECT_EQ(list.current(), 0);
        for (const Case& c : cases) {
            // The enum value indexes the captions, so the two must be kept in the same sequence.
            SCOPED_TRACE(commentSortCaptions()[static_cast<size_t>(c.sort)]);
            // Moves off the first line beforehand, so that the return to 0 after sorting is a real
            // change.
            list.setCurrent(3);
            list.setSortOrder(c.sort);
            EXPECT_EQ(titles(list), c.titles);
            EXPECT_EQ(list.current(), 0) << "a new order moves to the first line";
            EXPECT_EQ(list.currentTitle(), c.titles.front());
        }
        // The loop ended on LastOnTop, which puts the oldest of the five lines at index 4.
        list.setCurrent(4);
        EXPECT_EQ(list.currentTitle(), "Subscription Expired: Gold");
        list.exitList();
    });
    EXPECT_EQ(s.area("tmpcmts"), nullptr) << "the work table goes with the list";
    EXPECT_EQ(
        commentSortCaptions(),
        (std::vector<std::string>{"Last Entered on Top", "Last Entered on Bottom", "Login ID"}));
    finish();
}

// --- the add/edit form: who may edit -----------------------------------------------------

TEST_P(CustomerCommentsTest, EditRulesInTheirOrder) {
    // Runs one table of cases through both commentEditable and the form, so the two cannot drift
    // apart. Order 5001 is dated today and 5002 yesterday; 5003 is dated today but sits in the
    // 2023 archive.
    const int64_t custnum = addCustomer({{"lastname", Value("Rules")}});
    addOrder({{"ordernum", Value(int64_t{5001})},
              {"custnum", Value(custnum)},
              {"odr_date", Value(kToday)}});
    addOrder({{"ordernum", Value(int64_t{5002})},
              {"custnum", Value(custnum)},
              {"odr_date", Value(kYesterday)}});
    addArchivedRow(2023, "orders",
                   {{"ordernum", Value(int64_t{5003})},
                    {"custnum", Value(custnum)},
                    {"odr_date", Value(kToday)}});
    struct Case {
        const char* name;
        const char* login;
        int client;
        bool editCcmts;
        Date entdate;
        int64_t ordernum;
        bool editable;
    };
    // The cases fix a precedence. ABC, the supervisor, may edit in each case it appears in. For
    // client 64 the edit_ccmts flag then decides alone, so even a comment of today is closed
    // without it. For the rest, a related order's date replaces the comment's own: yesterday's
    // comment on order 5001 is open, today's comment on 5002 is closed. An archived order closes
    // the comment whatever its date.
    const std::vector<Case> cases = {
        {"supervisor, yesterday's comment", "ABC", 0, false, kYesterday, 0, true},
        {"other login, yesterday's comment", "DEF", 0, false, kYesterday, 0, false},
        {"other login, today's comment", "DEF", 0, false, kToday, 0, true},
        {"other login, edit_ccmts is for client 64 only", "DEF", 0, true, kYesterday, 0, false},
        {"client 64 without edit_ccmts, today's comment", "DEF", 64, false, kToday, 0, false},
        {"client 64 without edit_ccmts, today's order", "DEF", 64, false, kToday, 5001, false},
        {"client 64 with edit_ccmts, yesterday's comment", "DEF", 64, true, kYesterday, 0, true},
        {"client 64 supervisor", "ABC", 64, false, kYesterday, 0, true},
        {"order dated today, comment of yesterday", "DEF", 0, false, kYesterday, 5001, true},
        {"order dated yesterday, comment of today", "DEF", 0, false, kToday, 5002, false},
        {"archived order", "DEF", 0, false, kToday, 5003, false},
        {"archived order, supervisor", "ABC", 0, false, kYesterday, 5003, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Written before the session begins, so the session starts with this case's flag. It is
        // always the row of DEF, which leaves the supervisor cases untouched by it.
        setLogin("DEF", {{"edit_ccmts", Value(c.editCcmts)}});
        core::Session& s = begin(c.login);
        s.startup.versioncode = c.client;
        Record comment(*m_registry.find("tmpcmts"));
        comment.set("custcmtnum", Value(int64_t{1}));
        comment.set("custnum", Value(custnum));
        comment.set("entdate", Value(c.entdate));
        comment.set("ordernum", Value(c.ordernum));
        comment.set("title", Value("Title"));
        comment.set("comments", Value("Text"));
        EXPECT_EQ(commentEditable(s, comment), c.editable);
        CommentForm form(s, "VIEW", "CUSTOMER SCREEN", &comment);
        EXPECT_EQ(form.editable(), c.editable);
        // The setters report whether the change was taken. A refusal leaves the old value in
        // place, which the title check after it confirms.
        EXPECT_EQ(form.setTitle("Changed"), c.editable);
        EXPECT_EQ(form.title(), c.editable ? "Changed" : "Title");
        EXPECT_EQ(form.setComments("Changed text"), c.editable);
        form.setDisplay(true);
        EXPECT_TRUE(form.display()) << "the display box stays open";
    }
}

// --- the add/edit form: saving ------------------------------------------------------------

TEST_P(CustomerCommentsTest, AddWritesTheCommentAndTheListShowsIt) {
    const int64_t custnum =
        addCustomer({{"firstname", Value("Ada  ")}, {"lastname", Value("Lovelace")}});
    core::Session& s = begin("DEF");
    // Three blanks, then 58 x and "yz" make up the first sixty characters after trimming. A blank
    // title is filled from exactly that part, while the stored text keeps its leading blanks and
    // its tail.
    const std::string text = "   " + std::string(58, 'x') + "yz and more after the sixtieth";
    runList(s, custnum, [&](CustomerComments& list) {
        EXPECT_EQ(list.lines(), std::vector<std::string>{});
        // Queued inside the list's step, just before addComment() opens the form, since the form
        // is shown while the list is still running.
        screens().expectForm<CommentForm>([&](CommentForm& form) {
            EXPECT_EQ(form.mode(), "ADD");
            EXPECT_EQ(form.dateText(), "03/05/2024");
            EXPECT_EQ(form.timeText(), "14:07:09");
            EXPECT_EQ(form.enteredBy(), "DEF");
            EXPECT_EQ(form.customerText(), "Ada Lovelace");
            EXPECT_EQ(form.orderText(), "") << "a customer screen's comment has no order";
            EXPECT_TRUE(form.editable());
            EXPECT_FALSE(form.display());
            // A title of blanks counts as no title, so saving fills it from the comment text.
            EXPECT_TRUE(form.setTitle("   "));
            EXPECT_TRUE(form.setComments(text));
            form.setDisplay(true);
            EXPECT_TRUE(form.save());
        });
        list.addComment();
        ASSERT_EQ(list.lines().size(), 1u);
        EXPECT_EQ(list.lines()[0],
                  "03/05/2024 14:07:09 DEF            " + std::string(58, 'x') + "yz");
        EXPECT_EQ(list.currentText(), text);
        list.exitList();
    });
    // The first number drawn is 1, a missing order is stored as 0, and the editable column is
    // stored as false even though the form allowed editing.
    EXPECT_EQ(
        rows("custcmts", {"custcmtnum", "custnum", "ordernum", "title", "comments", "entdate",
                          "time", "sales_id", "editable", "cstdisplay"}),
        std::vector<std::string>{"1|" + std::to_string(custnum) + "|0|" + std::string(58, 'x') +
                                 "yz|" + text + "|03/05/2024|14:07:09|DEF|.F.|.T."});
    finish();
}

// The ordernum memory variable counts only when the caller is not one of the customer screens, so
// a number left over from other work does not get attached to a customer's comment.
TEST_P(CustomerCommentsTest, TheRelatedOrderComesFromTheCallingScreen) {
    const int64_t custnum = addCustomer({{"lastname", Value("Caller")}});
    struct Case {
        const char* caller;
        std::optional<int64_t> ordernum;  // the memory variable, when there is one
        std::string shown;
    };
    const std::vector<Case> cases = {
        {"CUSTOMER SCREEN", int64_t{77}, ""},
        {"custview", int64_t{77}, ""},
        {"ORDER ENTRY", int64_t{77}, "77"},
        {"ORDER ENTRY", std::nullopt, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.caller) + (c.ordernum ? " with ordernum" : ""));
        // A new session for each case: the last one expects no order, which holds only if the 77
        // set by the earlier cases is not carried over.
        core::Session& s = begin();
        s.setMemvar("custnum", Value(custnum));
        if (c.ordernum) {
            s.setMemvar("ordernum", Value(*c.ordernum));
        }
        CommentForm form(s, "ADD", c.caller);
        EXPECT_EQ(form.orderText(), c.shown);
        // With no first name the separating blank stays in front of the last name.
        EXPECT_EQ(form.customerText(), " Caller");
    }
}

// Drawing the number is the step that fails here, and it must fail before anything is written or
// changed on the form, so that the user can simply save again.
TEST_P(CustomerCommentsTest, NoNumberWritesNothingAndKeepsTheFormOpen) {
    const int64_t custnum = addCustomer({{"lastname", Value("Numbers")}});
    core::Session& s = begin();
    s.setMemvar("custnum", Value(custnum));
    CommentForm form(s, "ADD", "CUSTOMER SCREEN");
    ASSERT_TRUE(form.setComments("  kept text"));
    // The form's save runs on the session's connection while the number row is locked from another
    // one, so it gives up and returns false.
    withRecnosHeld([&] { EXPECT_FALSE(form.save()); });
    EXPECT_FALSE(form.closed());
    EXPECT_EQ(form.comments(), "  kept text");
    EXPECT_EQ(form.title(), "") << "the title is filled only when the comment is written";
    EXPECT_EQ(rows("custcmts", {"custcmtnum"}), std::vector<std::string>{});
    EXPECT_TRUE(form.save()) << "the next save draws its number";
    EXPECT_EQ(rows("custcmts", {"title"}), std::vector<std::string>{"kept text"});
}

// Opens the same stored comment twice: once unchanged, once with all three editable fields
// altered. The question is asked both times.
TEST_P(CustomerCommentsTest, ViewSaveAlwaysAsksAndWritesBackOnlyItsThreeFields) {
    const int64_t custnum = addCustomer({{"lastname", Value("Viewed")}});
    addComment(7, custnum,
               {{"entdate", Value(kYesterday)},
                {"time", Value("08:30:00")},
                {"sales_id", Value("QX")},
                {"ordernum", Value(int64_t{0})},
                {"title", Value("Old title")},
                {"comments", Value("Old text")},
                {"cstdisplay", Value(false)}});
    core::Session& s = begin();  // a supervisor: may edit yesterday's comment
    runList(s, custnum, [&](CustomerComments& list) {
        // Unchanged, still asked; No keeps the form open.
        screens().expectForm<CommentForm>([&](CommentForm& form) {
            EXPECT_EQ(form.mode(), "VIEW");
            EXPECT_EQ(form.title(), "Old title");
            EXPECT_EQ(form.enteredBy(), "QX");
            EXPECT_EQ(form.dateText(), "03/04/2024");
            // Answers are queued before the call that asks. No makes save() return false with the
            // form still open, so the same form can be saved again with Yes.
            ui().expectYesNo(std::string(kCommentChangesQuestion), false);
            EXPECT_FALSE(form.save());
            EXPECT_FALSE(form.closed());
            ui().expectYesNo(std::string(kCommentChangesQuestion), true);
            EXPECT_TRUE(form.save());
        });
        list.viewComment();
        screens().expectForm<CommentForm>([&](CommentForm& form) {
            EXPECT_TRUE(form.setTitle("New title"));
            EXPECT_TRUE(form.setComments("New text"));
            form.setDisplay(true);
            // Cancelling with unsaved changes asks too; No returns to the form with the typed
            // values intact, and the save that follows writes them.
            ui().expectYesNo(std::string(kCommentCancelQuestion), false);
            EXPECT_FALSE(form.cancel());
            ui().expectYesNo(std::string(kCommentChangesQuestion), true);
            EXPECT_TRUE(form.save());
        });
        list.viewComment();
        EXPECT_EQ(list.currentTitle(), "New title") << "the list's row follows";
        EXPECT_EQ(list.currentText(), "New text");
        list.exitList();
    });
    // Date, time and login still show the original entry, QX on March 4, although ABC saved it on
    // March 5. Only title, text and the display flag differ from the stored row.
    EXPECT_EQ(rows("custcmts", {"custcmtnum", "title", "comments", "cstdisplay", "entdate", "time",
                                "sales_id", "ordernum", "editable"}),
              std::vector<std::string>{"7|New title|New text|.T.|03/04/2024|08:30:00|QX|0|.F."});
    finish();
}

TEST_P(CustomerCommentsTest, AMissingCommentIsNotSavedAndTheFormStays) {
    const int64_t custnum = addCustomer({{"lastname", Value("Gone")}});
    addComment(8, custnum, {{"entdate", Value(kToday)}, {"title", Value("Soon gone")}});
    core::Session& s = begin();
    runList(s, custnum, [&](CustomerComments& list) {
        screens().expectForm<CommentForm>([&](CommentForm& form) {
            EXPECT_TRUE(form.setTitle("Typed"));
            // Another user removes the comment meanwhile.
            auto comments = data().open(*m_registry.find("custcmts"), "custcmts_gone");
            comments->goTop();
            comments->deleteRecord();
            ui().expectYesNo(std::string(kCommentChangesQuestion), true);
            EXPECT_FALSE(form.save());
            EXPECT_FALSE(form.closed());
            EXPECT_EQ(ui().lastMessage(), std::string(kCommentNotFoundText));
            EXPECT_EQ(form.title(), "Typed");
            // The refused save left the typed title pending, so cancelling still has a change to
            // ask about.
            ui().expectYesNo(std::string(kCommentCancelQuestion), true);
            EXPECT_TRUE(form.cancel());
        });
        list.viewComment();
        // The list's row is updated only by a successful save, so the old title remains, even
        // though the stored comment is gone.
        EXPECT_EQ(list.currentTitle(), "Soon gone");
        list.exitList();
    });
    finish();
}

TEST_P(CustomerCommentsTest, ACommentHeldByAnotherSessionIsNotOverwritten) {
    const int64_t custnum = addCustomer({{"lastname", Value("Held")}});
    addComment(
        9, custnum,
        {{"entdate", Value(kToday)}, {"title", Value("Held title")}, {"cstdisplay", Value(true)}});
    // The lock holder begins first and the scripted session second, so ui() and screens() below
    // belong to the session that meets the lock.
    core::Session& other = begin("DEF");
    platform::Table* theirs = other.area("custcmts");
    theirs->goTop();
    // Held until the unlock at the end of the test, so it covers both ways of writing: the form's
    // save and the pop-up's box.
    ASSERT_TRUE(theirs->lock());
    core::Session& s = begin();
    runList(s, custnum, [&](CustomerComments& list) {
        screens().expectForm<CommentForm>([&](CommentForm& form) {
            EXPECT_TRUE(form.setTitle("Mine"));
            ui().expectYesNo(std::string(kCommentChangesQuestion), true);
            EXPECT_FALSE(form.save());
            EXPECT_FALSE(form.closed());
            // A match at position 0 checks only how the message begins; whatever follows is left
            // open.
            EXPECT_EQ(ui().lastMessage().rfind("Record is locked by another user.", 0), 0u);
            ui().expectYesNo(std::string(kCommentCancelQuestion), true);
            EXPECT_TRUE(form.cancel());
        });
        list.viewComment();
        EXPECT_EQ(list.currentTitle(), "Held title");
        list.exitList();
    });
    std::string text;
    // The same lock must stop the pop-up too: the box is unticked here, but the stored flag is
    // expected to remain true.
    screens().expectForm<CommentNote>([](CommentNote& note) {
        note.setShowAgain(false);
        note.exitNote();
    });
    cstnotes(s, text, 9);
    EXPECT_EQ(rows("custcmts", {"title", "cstdisplay"}),
              std::vector<std::string>{"Held title|.T."});
    theirs->unlock();
    finish();
}

TEST_P(CustomerCommentsTest, TheSpellCheckButtonIsOpenOnlyForAnEditableText) {
    const int64_t custnum = addCustomer({{"lastname", Value("Spell")}});
    core::Session& s = begin("DEF");
    Record comment(*m_registry.find("tmpcmts"));
    comment.set("custcmtnum", Value(int64_t{1}));
    comment.set("custnum", Value(custnum));
    comment.set("entdate", Value(kYesterday));
    comment.set("comments", Value("teh text"));
    // Yesterday's comment with no order, opened by a login that is not a supervisor, so the form
    // is read-only and the button does nothing.
    CommentForm locked(s, "VIEW", "CUSTOMER SCREEN", &comment);
    locked.spellCheck();  // no spell checker form is expected
    EXPECT_EQ(locked.comments(), "teh text");

    // In ADD mode there is no record to take the customer from, so the number is supplied as a
    // memory variable.
    s.setMemvar("custnum", Value(custnum));
    CommentForm added(s, "ADD", "CUSTOMER SCREEN");
    ASSERT_TRUE(added.setComments("teh text"));
    std::string given;
    screens().expectForm<core::SpellCheckerForm>([&](core::SpellCheckerForm& form) {
        given = form.areaText();
        // Changes the checker's text before cancelling, so the test can tell the original being
        // restored from an edit being kept.
        form.setAreaText("the text");
        form.cancelButton();
    });
    added.spellCheck();
    EXPECT_EQ(given, "teh text");
    EXPECT_EQ(added.comments(), "teh text") << "a cancelled check gives the text back";
    finish();
}

// --- the pop-up note ----------------------------------------------------------------------

TEST_P(CustomerCommentsTest, ThePopUpBoxWritesTheDisplayFlagAtOnce) {
    const int64_t custnum = addCustomer({{"lastname", Value("Pop")}});
    addComment(3, custnum, {{"title", Value("Shown")}, {"cstdisplay", Value(true)}});
    core::Session& s = begin();
    struct Case {
        const char* name;
        int64_t number;
        bool boxVisible;
        std::vector<bool> clicks;
        std::vector<std::string> stored;  // cstdisplay after each click
        std::vector<std::string> messages;
    };
    // The order matters: the first case leaves the stored flag false, and the second expects that
    // same value, since a click for comment 99 has no row to change. Number 0 hides the box, so
    // there is nothing to click.
    const std::vector<Case> cases = {
        {"the comment's box", 3, true, {false, true, false}, {".F.", ".T.", ".F."}, {}},
        {"a missing comment", 99, true, {false}, {".F."}, {"Could not find Comment # 99"}},
        {"no number", 0, false, {}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops the messages of the previous case, so each case compares only its own.
        ui().clear();
        std::string text = "the caller's text";
        screens().expectForm<CommentNote>([&](CommentNote& note) {
            EXPECT_EQ(note.boxVisible(), c.boxVisible);
            EXPECT_TRUE(note.showAgain()) << "the box starts ticked";
            EXPECT_EQ(note.text(), "the caller's text");
            for (std::size_t i = 0; i < c.clicks.size(); ++i) {
                note.setShowAgain(c.clicks[i]);
                EXPECT_EQ(note.showAgain(), c.clicks[i]);
                EXPECT_EQ(rows("custcmts", {"cstdisplay"}), std::vector<std::string>{c.stored[i]})
                    << "written before the note closes";
            }
            note.setText("typed in the note");
            note.exitNote();
        });
        cstnotes(s, text, c.number);
        EXPECT_EQ(text, "typed in the note") << "the caller's own text is edited";
        EXPECT_EQ(ui().messages(MessageKind::Message), c.messages);
    }
    // By name without a customer screen there is no text to show.
    EXPECT_TRUE(s.modules.run(s, "cstnotes", {Value(int64_t{3})}));
    // Three notes from the loop and none from the run by name; the recorded forms are not reset
    // between cases.
    EXPECT_EQ(screens().shown.size(), 3u);
    finish();
}

// On opening, each flagged expiry notice gets its own note with its number, so its box can switch
// it off. The other flagged comments are joined into one note numbered 0, which has no box. The
// notes borrow the customer's comments text, and the screen must restore it afterwards.
TEST_P(CustomerCommentsTest, OpeningACustomerPopsUpExpiryNoticesAloneAndTheRestTogether) {
    const int64_t custnum =
        addCustomer({{"lastname", Value("Flagged")}, {"comments", Value("own")}});
    auto comment = [&](int64_t number, const char* title, bool shown) {
        addComment(number, custnum,
                   {{"entdate", Value(Date(2024, 2, number))},
                    {"sales_id", Value("ABC")},
                    {"title", Value(title)},
                    {"comments", Value("text " + std::to_string(number))},
                    {"cstdisplay", Value(shown)}});
    };
    comment(11, "Call back", true);
    comment(12, "Subscription Expired: Gold", true);
    comment(13, "Not shown", false);
    comment(14, "Also shown", true);
    comment(15, "Subscription Expired: Silver", true);
    core::Session& s = begin();
    auto block = [](int number, const char* title) {
        return std::string(70, '_') + "\nDATE ENTERED: 02/" + std::to_string(number) +
               "/2024      SALES PERSON: ABC\n\nTITLE: " + title + "\ntext " +
               std::to_string(number) + "\n\n\n";
    };
    std::vector<std::string> texts;
    // The queued step outlives this call, so number and act are copied into it; texts is captured
    // by reference because it collects what the notes show.
    auto expectNote = [&](int64_t number, std::function<void(CommentNote&)> act) {
        screens().expectForm<CommentNote>([&texts, number, act](CommentNote& note) {
            EXPECT_EQ(note.commentNumber(), number);
            EXPECT_EQ(note.boxVisible(), number > 0);
            texts.push_back(note.text());
            // Typed over in each note so that the later check for "own" proves the screen discards
            // note text.
            note.setText("typed over");
            if (act) {
                act(note);
            }
            note.exitNote();
        });
    };
    // The queue must match the order of showing: 12, then 15, then the joined note. Only 12 is
    // unticked.
    expectNote(12, [](CommentNote& note) { note.setShowAgain(false); });
    expectNote(15, {});
    expectNote(0, {});
    platform::Table* cust = s.area("cust");
    ASSERT_TRUE(cust->seek(Value(custnum), platform::SeekMode::Exact));
    {
        CustomerScreen screen(s, "EDIT");
        ASSERT_TRUE(screen.open());
        EXPECT_EQ(screen.text("comments"), "own") << "the customer's own text comes back";
        screen.end();  // left without saving
    }
    EXPECT_EQ(texts, (std::vector<std::string>{block(12, "Subscription Expired: Gold"),
                                               block(15, "Subscription Expired: Silver"),
                                               block(11, "Call back") + block(14, "Also shown")}));
    EXPECT_EQ(rows("custcmts", {"custcmtnum", "cstdisplay"}),
              (std::vector<std::string>{"11|.T.", "12|.F.", "13|.F.", "14|.T.", "15|.T."}))
        << "the box's change stays, though the customer was not saved";
    EXPECT_EQ(customerField(custnum, "comments").text(), "own");

    // The next opening shows only what is still flagged.
    texts.clear();
    expectNote(15, {});
    expectNote(0, {});
    // The seek below finds the customer through this order, so it is selected again after the
    // first screen has worked on the area.
    ASSERT_TRUE(cust->setOrder("custnum"));
    ASSERT_TRUE(cust->seek(Value(custnum), platform::SeekMode::Exact));
    {
        CustomerScreen screen(s, "EDIT");
        ASSERT_TRUE(screen.open());
        screen.end();
    }
    // Comment 12 was switched off in the first opening, leaving 15 alone and the joined note for
    // 11 and 14.
    EXPECT_EQ(texts.size(), 2u);
    finish();
}

TEST_P(CustomerCommentsTest, TheCustomerScreensCommentsButtonRunsTheListAndReadsTheRowBack) {
    const int64_t custnum =
        addCustomer({{"firstname", Value("Nora")}, {"lastname", Value("Screen")}});
    core::Session& s = begin();
    platform::Table* cust = s.area("cust");
    ASSERT_TRUE(cust->seek(Value(custnum), platform::SeekMode::Exact));
    CustomerScreen screen(s, "EDIT");
    ASSERT_TRUE(screen.open());
    // Left unsaved on purpose here: the stored city is checked after comments() returns, which
    // shows that the button saves the customer first.
    ASSERT_TRUE(screen.setValue("city", Value("Saved First")));
    screens().expectForm<CustomerComments>([&](CustomerComments& list) {
        EXPECT_EQ(list.customer().custnum, custnum);
        EXPECT_EQ(list.customer().name, "Nora Screen");
        screens().expectForm<CommentForm>([](CommentForm& form) {
            EXPECT_EQ(form.customerText(), "Nora Screen");
            EXPECT_TRUE(form.setTitle("From the screen"));
            EXPECT_TRUE(form.save());
        });
        list.addComment();
        EXPECT_EQ(list.lines().size(), 1u);
        list.exitList();
    });
    // Runs the whole nested sequence, list and then form, before it returns, so both steps have to
    // be queued by the time they are needed.
    screen.comments();
    EXPECT_EQ(customerField(custnum, "city").text(), "Saved First");
    // The screen has read its comments again after the list closed. Its lines are shorter than the
    // list's: the date, two blanks and the title, without time, login or order.
    ASSERT_EQ(screen.commentLines().size(), 1u);
    EXPECT_EQ(screen.commentLines()[0].text, "03/05/2024  From the screen");
    screen.end();
    finish();
}

// A TEST_P body runs only once its suite is instantiated, so without this line none of the tests
// above would execute.
QUORVANE_INSTANTIATE_ENGINES(CustomerCommentsTest);

}  // namespace
}  // namespace quorvane::customers
