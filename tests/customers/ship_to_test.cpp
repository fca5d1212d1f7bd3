/*
 * Checks the choice of a ship-to customer in order entry: the search, the entry screen, the driver
 * that joins them, and the look-up of ship-to orders. caller() sets the memory variables that
 * order entry passes in. Driver tests script the forms in the order they will open and then run
 * ship2src(), which leaves the recipient in custnum, or 0 for none. Other tests build a search or
 * a screen directly and read result(), focus() and closed(). A second handle on cust plays another
 * workstation that locks or deletes a row.
 */
#include "customers/ship_to.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "customer_fixture.h"
#include "customers/duplicates_on_entry.h"
#include "core/record_locks.h"
#include "platform/store/database.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "platform/store/work_table.h"

namespace quorvane::customers {
namespace {

using platform::Date;
using platform::MessageKind;
using platform::Value;
using testing::Fields;

// Searches must leave this customer out, although its name and ZIP code would match several of
// them.
constexpr int64_t kBuyer = 1;

class ShipToTest : public testing::CustomerTest {
protected:
    /// A session as order entry leaves it before the ship-to button runs the driver.
    core::Session& caller(int64_t shiptocust = 0, int64_t shiptohold = 0) {
        // Each call starts a new rig, so screens and messages are fresh, while customer rows of an
        // earlier call in the same test remain. Tests that call it in a loop therefore add the
        // customers only if cust is empty.
        m_rig = &start();
        core::Session& s = *m_rig->session;
        // Few attempts keep the tests of locked rows short.
        s.lockRetry.attempts = 2;
        // custnum starts as the buyer, so a result of 0 or of another number proves that the
        // driver wrote it. shiptoupdateok likewise starts true, and only a failed opening is
        // expected to turn it off.
        s.setMemvar("custnumhold", Value(kBuyer));
        s.setMemvar("shiptocust", Value(shiptocust));
        s.setMemvar("shiptohold", Value(shiptohold));
        s.setMemvar("shiptoupdateok", Value(true));
        s.setMemvar("giftmsg", Value("Happy birthday"));
        s.setMemvar("custnum", Value(kBuyer));
        return s;
    }

    /// The buyer and the customers the searches find.
    void customers() {
        // Seven rows with the numbers 1 to 7. Later tests depend on this: the next new customer
        // gets number 8, and a count of 7 means that no row was added.
        addCustomer({{"custnum", Value(kBuyer)},
                     {"lastname", Value("SMITH")},
                     {"firstname", Value("Buyer")},
                     {"zipcode", Value("94110")},
                     {"custtype", Value("O")}});
        // Shares the last name of the buyer but has another ZIP code, so a search for SMITH shows
        // whether the buyer is left out.
        addCustomer({{"custnum", Value(2)},
                     {"lastname", Value("SMITH")},
                     {"zipcode", Value("94105")},
                     {"custtype", Value("O")},
                     {"city", Value("San Francisco")},
                     {"addr", Value("1 Market St")}});
        addCustomer(
            {{"custnum", Value(3)}, {"lastname", Value("SMITHSON")}, {"zipcode", Value("10001")}});
        // The name is stored in mixed case, to show that a search does not depend on case. Its
        // type S differs from the O of customer 2.
        addCustomer({{"custnum", Value(4)},
                     {"lastname", Value("Jones")},
                     {"zipcode", Value("94301")},
                     {"custtype", Value("S")}});
        // A pair with the next row: if the percent sign worked as a wildcard, a search for 50%
        // would find 500 CLUB too.
        addCustomer(
            {{"custnum", Value(5)}, {"lastname", Value("50% OFF")}, {"zipcode", Value("30301")}});
        addCustomer(
            {{"custnum", Value(6)}, {"lastname", Value("500 CLUB")}, {"zipcode", Value("9_105")}});
        addCustomer({{"custnum", Value(7)},
                     {"lastname", Value("ABCDEFGHIJKLMNO")},
                     {"zipcode", Value("60601")}});
    }

    // Returns a separate handle standing on the customer's row. A caller that locks the row must
    // keep the handle as long as the lock is needed. EXPECT is used because ASSERT cannot leave a
    // function that returns a value.
    std::unique_ptr<platform::Table> otherSessionsCust(int64_t custnum) {
        auto t = data().open(*m_registry.find("cust"), "cust_other");
        EXPECT_TRUE(t->setOrder("custnum"));
        EXPECT_TRUE(t->seek(Value(custnum), platform::SeekMode::Exact));
        return t;
    }

    int64_t memvarNumber(const char* name) {
        const Value* v = m_rig->session->memvar(name);
        // A missing variable gives -99, which cannot be mistaken for 0, the sign for no recipient,
        // or for a customer number.
        return v == nullptr ? -99 : platform::integerOf(*v);
    }
    bool memvarFlag(const char* name) {
        const Value* v = m_rig->session->memvar(name);
        // A missing variable reads as false, so an EXPECT_FALSE on this passes for an absent flag
        // as well.
        return v != nullptr && platform::logicalOf(*v);
    }
    std::vector<std::string> messages() { return m_rig->ui.messages(MessageKind::Message); }

    static std::vector<int64_t> numbers(const ShipToSearch& search) {
        std::vector<int64_t> out;
        for (const ShipToLine& line : search.lines()) {
            out.push_back(line.custnum);
        }
        return out;
    }

    // Points to the rig of the latest caller() call and is null before the first one. The helpers
    // above that use it need a session.
    testing::SessionRig* m_rig = nullptr;
};

// --- the search screen ----------------------------------------------------------------------

struct SearchCase {
    const char* name;
    const char* lastname;
    const char* zipcode;
    bool soundex;
    std::vector<int64_t> found;  // in last-name order; none: the screen closes for a new one
};

TEST_P(ShipToTest, SearchesByNameAndZipLeaveTheBuyerOut) {
    // ZIP code 94 fits customers 1, 2 and 4; without the buyer, Jones comes before SMITH, giving 4
    // and 2. SMYTHE and SMITH share the Soundex code S530, while SMITHSON has S532 and stays out.
    // The 17 letters of the long name find customer 7 after they are cut to the 15 stored there.
    const SearchCase cases[] = {
        {"zip 94 lists every 94 but the buyer", "", "94", false, {4, 2}},
        {"a prefix of the upper-case name", "smi", "", false, {2, 3}},
        {"no soundex: SMYTHE is not SMITH", "SMYTHE", "", false, {}},
        {"soundex: SMYTHE finds SMITH", "SMYTHE", "", true, {2}},
        {"name and zip both hold", "SMI", "94", false, {2}},
        {"a percent sign is text", "50%", "", false, {5}},
        {"an underscore is text", "", "9_", false, {6}},
        {"a name longer than the field is cut to it", "ABCDEFGHIJKLMNOPQ", "", false, {7}},
        {"blanks around the texts are trimmed", "  jones ", " 943 ", false, {4}},
    };
    caller();
    customers();
    for (const SearchCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Set before the search is built, so that the Soundex switch of the login is in place for
        // this case.
        setLogin("ABC", {{"sndx_srch", Value(c.soundex)}});
        ShipToSearch search(*m_rig->session);
        search.open();
        search.setLastname(c.lastname);
        search.setZipcode(c.zipcode);
        search.searchAdd();
        EXPECT_EQ(numbers(search), c.found);
        // A search without a hit is not an error: the screen closes with the outcome New, from
        // which the driver goes on to a new recipient. With hits it stays open, and its outcome is
        // still Exit because nothing has been selected.
        EXPECT_EQ(search.closed(), c.found.empty());
        EXPECT_EQ(search.outcome(),
                  c.found.empty() ? ShipToSearchOutcome::New : ShipToSearchOutcome::Exit);
        EXPECT_EQ(search.current(), c.found.empty() ? -1 : 0);
    }
    EXPECT_TRUE(messages().empty());
}

TEST_P(ShipToTest, TheListOpensOnTheBuyersEarlierRecipients) {
    core::Session& s = caller();
    customers();
    // Recipients 3, 4 and 3 again become one line each, sorted as Jones and SMITHSON. Order 103
    // has no recipient and order 104 belongs to another buyer, so neither adds a line.
    addOrder({{"ordernum", Value(100)}, {"custnum", Value(kBuyer)}, {"shiptocust", Value(3)}});
    addOrder({{"ordernum", Value(101)}, {"custnum", Value(kBuyer)}, {"shiptocust", Value(4)}});
    addOrder({{"ordernum", Value(102)}, {"custnum", Value(kBuyer)}, {"shiptocust", Value(3)}});
    addOrder({{"ordernum", Value(103)}, {"custnum", Value(kBuyer)}, {"shiptocust", Value(0)}});
    addOrder({{"ordernum", Value(104)}, {"custnum", Value(2)}, {"shiptocust", Value(5)}});
    ShipToSearch search(s);
    search.open();
    EXPECT_EQ(numbers(search), (std::vector<int64_t>{4, 3}));
    EXPECT_EQ(search.focus(), "list");
    ASSERT_NE(s.area("srchtemp"), nullptr);
    EXPECT_EQ(s.area("srchtemp")->count(), 2);
    // A search with both texts empty empties the list and goes back to the last name.
    search.searchAdd();
    EXPECT_TRUE(search.lines().empty());
    EXPECT_FALSE(search.closed());
    EXPECT_EQ(search.focus(), "lastname");
}

TEST_P(ShipToTest, TheListLineByteForByte) {
    core::Session& s = caller();
    // Most values are longer than their columns: the company is cut to 15 characters, the address
    // to 13 and the city to 12. The leading blanks of the last name must go, and the phone number
    // must appear whole.
    addCustomer({{"custnum", Value(42)},
                 {"lastname", Value("  O'Neil ")},
                 {"firstname", Value("Mary")},
                 {"company", Value("Acme Widgets International")},
                 {"addr", Value("1234 Long Street Road")},
                 {"city", Value("San Francisco Bay")},
                 {"phone", Value("(415) 555-1212")},
                 {"zipcode", Value("94105")}});
    // Covers the other end: a number of seven digits, no first name, and an empty company that
    // still prints its brackets. Nothing follows the closing bracket, so trailing blanks are
    // dropped.
    addCustomer(
        {{"custnum", Value(1234567)}, {"lastname", Value("Wide")}, {"zipcode", Value("94")}});
    ShipToSearch search(s);
    search.open();
    search.setZipcode("94");
    search.searchAdd();
    ASSERT_EQ(search.lines().size(), 2u);
    EXPECT_EQ(search.lines()[0].descline,
              "    42 O'Neil, Mary            [Acme Widgets In] 1234 Long Str  San Francisc (415) "
              "555-1212");
    EXPECT_EQ(search.lines()[1].descline, "1234567 Wide,                 [               ]");
}

TEST_P(ShipToTest, SelectOnAnEmptyListOrAVanishedCustomerStays) {
    core::Session& s = caller();
    customers();
    ShipToSearch search(s);
    search.open();
    // No search has been made and the buyer has no earlier orders, so the list is empty.
    search.select();
    EXPECT_FALSE(search.closed());
    EXPECT_EQ(messages(), (std::vector<std::string>{"Error 102 - Customer not found!"}));

    search.setZipcode("943");
    search.searchAdd();
    ASSERT_EQ(numbers(search), (std::vector<int64_t>{4}));
    auto other = otherSessionsCust(4);
    // The line stays in the list while its row disappears. select() has to look the customer up
    // again, and a failure must leave the search open so that another line can be chosen.
    other->deleteRecord();
    search.select();
    EXPECT_FALSE(search.closed());
    EXPECT_EQ(messages().size(), 2u);
    EXPECT_EQ(messages().back(), "Error 102 - Customer not found!");
}

TEST_P(ShipToTest, ClearKeepsTheTextsForRestore) {
    core::Session& s = caller();
    customers();
    ShipToSearch search(s);
    search.open();
    search.setLastname("jon");
    search.setFirstname("Ann");
    search.setZipcode("9");
    // Queued before clear(), which asks at once. The leading blank belongs to the question text.
    m_rig->ui.expectYesNo(" Clear Variables?", true);
    search.clear();
    EXPECT_EQ(search.lastname(), "");
    EXPECT_EQ(search.zipcode(), "");
    EXPECT_TRUE(search.lines().empty());
    // Typed after the clear, to show what restore() does with the first name: neither Ann nor Bob
    // comes back. The last name and ZIP code do return, and the search runs again, so jon with 9
    // finds customer 4.
    search.setFirstname("Bob");
    search.restore();
    EXPECT_EQ(search.lastname(), "jon");
    EXPECT_EQ(search.firstname(), "");
    EXPECT_EQ(search.zipcode(), "9");
    EXPECT_EQ(numbers(search), (std::vector<int64_t>{4}));
    // The close keeps the texts for the customer search too.
    search.exit();
    EXPECT_EQ(s.memvar("lsrchlastname")->text(), "jon");
    EXPECT_EQ(s.memvar("lsrchzipcode")->text(), "9");
    EXPECT_TRUE(m_rig->ui.remainingExpectations().empty());
}

TEST_P(ShipToTest, AUserWithoutALoginsRowIsToldAndSearchedByPlainName) {
    core::Session& s = caller();
    customers();
    // Changed after the session has started, so that login ID has no row in LOGINS.
    s.login.lastid = "ZZZ";
    ShipToSearch search(s);
    search.open();
    search.setLastname("smyth");
    search.searchAdd();
    EXPECT_EQ(messages(), (std::vector<std::string>{
                              "Unable to locate sales ID [ ZZZ ] in the LOGINS table.  The "
                              "LOGINS table may need to be reindexed."}));
    // With Soundex the search would have found SMITH and stayed open. A closed screen therefore
    // proves that the plain prefix search was used.
    EXPECT_TRUE(search.closed()) << "SMYTH is no prefix of a stored name";
}

TEST_P(ShipToTest, AnIdTakenOverElsewhereEndsTheProgram) {
    core::Session& s = caller();
    // A login time written into the row of this ID is enough to make open() report that the ID is
    // in use elsewhere and end the session by throwing.
    setLogin("ABC", {{"logintime", Value("10:30:00")}});
    ShipToSearch search(s);
    EXPECT_THROW(search.open(), core::SessionEnd);
    EXPECT_EQ(messages(), (std::vector<std::string>{
                              " Your ID is being used by another user.  You will need to Log in "
                              "with a different Login ID. "}));
}

// --- the driver -----------------------------------------------------------------------------

TEST_P(ShipToTest, NothingFoundOpensANewRecipientFromTheTexts) {
    core::Session& s = caller();
    customers();
    setLogin("ABC", {{"case4save", Value("PROPER")}});
    // Both forms are scripted before ship2src() runs, in the order in which the driver opens them.
    m_rig->screens.expectForm<ShipToSearch>([](ShipToSearch& search) {
        search.setLastname("mcdonald");
        search.setFirstname("ronald");
        search.setZipcode("02134");
        search.searchAdd();
    });
    m_rig->screens.expectForm<ShipToScreen>([](ShipToScreen& screen) {
        EXPECT_TRUE(screen.isNew());
        // A new recipient shows -1 until it is saved; the real number is not drawn before that.
        EXPECT_EQ(screen.custnumText(), "-1");
        // PROPER case applies to the texts carried over from the search as soon as the screen
        // opens. A text typed here, such as the address, is recased when its field is left.
        EXPECT_EQ(screen.text("lastname"), "Mcdonald");
        EXPECT_EQ(screen.text("firstname"), "Ronald");
        EXPECT_EQ(screen.text("zipcode"), "02134");
        EXPECT_TRUE(screen.flag("active"));
        screen.setText("addr", "12 elm st");
        screen.leaveField("addr");
        screen.setGiftMessage("Enjoy!");
        EXPECT_TRUE(screen.save());
    });
    EXPECT_EQ(ship2src(s), 0);
    EXPECT_TRUE(m_rig->screens.done());
    const int64_t number = memvarNumber("custnum");
    // One more than the highest number that customers() stores.
    EXPECT_EQ(number, 8);
    EXPECT_EQ(customerField(number, "lastname").text(), "Mcdonald");
    EXPECT_EQ(customerField(number, "addr").text(), "12 Elm St");
    EXPECT_EQ(customerField(number, "custtype").text(), "S");
    EXPECT_EQ(customerField(number, "sales_id").text(), "ABC");
    EXPECT_EQ(customerField(number, "entdate").date(), Date(2024, 3, 5));
    EXPECT_EQ(customerField(number, "revdate").date(), Date(2024, 3, 5));
    EXPECT_TRUE(customerField(number, "active").logical());
    // The buyer's number is padded with blanks in this remark, and the text ends with two carriage
    // returns. The comparison covers both.
    EXPECT_EQ(customerField(number, "comments").text(),
              " This customer is the ship-to customer for cust #:        1     \r\r");
    EXPECT_EQ(s.memvar("giftmsg")->text(), "Enjoy!");
    EXPECT_TRUE(memvarFlag("shiptoupdateok"));
    // The new row stays locked for the caller.
    auto other = otherSessionsCust(number);
    // A single attempt is enough: the lock is held by a session that does not let go during the
    // test.
    EXPECT_FALSE(other->lock(platform::LockRetry{1}));
}

struct ChosenCase {
    const char* name;
    bool save;
    int64_t result;
};

// Choosing a line in the search does not settle the recipient; the save on the next screen does.
// Both cases select customer 2, but custnum ends as 0 after Cancel. The type must stay O, unlike
// that of a new recipient, which is stored as S.
TEST_P(ShipToTest, AChosenCustomerBecomesTheRecipientOnlyWhenSaved) {
    const ChosenCase cases[] = {
        {"cancelled: no recipient", false, 0},
        {"saved: the recipient, its type unchanged", true, 2},
    };
    for (const ChosenCase& c : cases) {
        SCOPED_TRACE(c.name);
        core::Session& s = caller();
        // The second case gets a new session over the same data, and adding the customers again
        // would duplicate them.
        if (s.area("cust")->count() == 0) {
            customers();
        }
        m_rig->screens.expectForm<ShipToSearch>([](ShipToSearch& search) {
            search.setZipcode("94105");
            search.searchAdd();
            search.select();
        });
        m_rig->screens.expectForm<ShipToScreen>([&c](ShipToScreen& screen) {
            EXPECT_FALSE(screen.isNew());
            EXPECT_EQ(screen.custnumText(), "2");
            EXPECT_EQ(screen.text("city"), "San Francisco");
            if (c.save) {
                screen.setText("addr2", "Suite 5");
                EXPECT_TRUE(screen.save());
            } else {
                screen.cancel();
                EXPECT_TRUE(screen.closed()) << "unchanged: no question";
            }
        });
        EXPECT_EQ(ship2src(s), 0);
        EXPECT_TRUE(m_rig->screens.done());
        EXPECT_EQ(memvarNumber("custnum"), c.result);
        EXPECT_EQ(customerField(2, "custtype").text(), "O");
        EXPECT_EQ(customerField(2, "addr2").text(), c.save ? "Suite 5" : "");
        // Date() is the empty date: a cancelled visit must not mark the customer as revised.
        EXPECT_EQ(customerField(2, "revdate").date(), c.save ? Date(2024, 3, 5) : Date());
        // The caller releases its locks on `cust` when it is done.
        core::QX_Unlock_All(s);
    }
}

TEST_P(ShipToTest, ExitLeavesNoRecipient) {
    core::Session& s = caller();
    customers();
    m_rig->screens.expectForm<ShipToSearch>([](ShipToSearch& search) { search.exit(); });
    EXPECT_EQ(ship2src(s), 0);
    // custnum was the buyer on entry, so 0 shows that the driver cleared it rather than left it.
    EXPECT_EQ(memvarNumber("custnum"), 0);
    EXPECT_EQ(m_rig->screens.shown, (std::vector<std::string>{"shiptosearch"}));
}

struct OpeningCase {
    const char* name;
    int64_t shiptocust;
    bool lockedElsewhere;
    std::string message;
};

TEST_P(ShipToTest, AMissingOrLockedRecipientKeepsThePreviousOne) {
    // A shiptocust other than 0 makes the driver skip the search and go straight to that customer.
    // Here the opening fails, once because there is no customer 99 and once because the row is
    // locked.
    const OpeningCase cases[] = {
        {"missing", 99, false, "Error 122! Ship To customer record not found! Custnum: 99"},
        {"locked by another session", 4, true,
         "Record is locked by another user. \r\rTrying to lock table: cust\r       Record "
         "Number:          4"},
    };
    for (const OpeningCase& c : cases) {
        SCOPED_TRACE(c.name);
        core::Session& s = caller(c.shiptocust, 3);
        if (s.area("cust")->count() == 0) {
            customers();
        }
        // Declared outside the if block so that the handle, and with it the lock, lasts until
        // ship2src() has returned.
        std::unique_ptr<platform::Table> other;
        if (c.lockedElsewhere) {
            other = otherSessionsCust(c.shiptocust);
            ASSERT_TRUE(other->lock(platform::LockRetry{1}));
        }
        // The return value is 0 here just as after a successful run. The caller has to look at
        // shiptoupdateok to learn that the recipient was not opened.
        EXPECT_EQ(ship2src(s), 0);
        EXPECT_TRUE(m_rig->screens.shown.empty()) << "no screen opens";
        EXPECT_FALSE(memvarFlag("shiptoupdateok"));
        EXPECT_EQ(messages(), (std::vector<std::string>{c.message}));
    }
}

// --- the ship-to screen ---------------------------------------------------------------------

struct SaveCase {
    const char* name;
    const char* lastname;
    const char* company;
    bool saved;
};

// A single session with no customers at the start, so the numbers drawn can be followed from 1.
// The refused case comes first and must not use one up: the company then takes 1 and the last name
// 2.
TEST_P(ShipToTest, ALastNameOrACompanyIsNeeded) {
    const SaveCase cases[] = {
        {"neither", "", "", false},
        {"company only", "", "Acme", true},
        {"last name only", "Doe", "", true},
    };
    core::Session& s = caller();
    for (const SaveCase& c : cases) {
        SCOPED_TRACE(c.name);
        m_rig->ui.clear();
        const size_t before = rows("cust", {"custnum"}).size();
        // Customer number 0 opens the screen for a new recipient.
        ShipToScreen screen(s, 0);
        ASSERT_TRUE(screen.open());
        screen.setText("lastname", c.lastname);
        screen.setText("company", c.company);
        EXPECT_EQ(screen.save(), c.saved);
        EXPECT_EQ(screen.closed(), c.saved);
        EXPECT_EQ(rows("cust", {"custnum"}).size(), before + (c.saved ? 1 : 0));
        if (!c.saved) {
            EXPECT_EQ(messages(), (std::vector<std::string>{
                                      "A ship-to customer must contain at least a last name or "
                                      "a company."}));
            EXPECT_EQ(screen.focus(), "lastname");
            EXPECT_EQ(screen.custnumText(), "-1");
        }
    }
    // A refused save draws no number: the next recipient takes the next one.
    EXPECT_EQ(rows("cust", {"custnum", "company", "lastname"}),
              (std::vector<std::string>{"1|Acme|", "2||Doe"}));
}

TEST_P(ShipToTest, ARecipientGoneBeforeItsSaveIsNotSaved) {
    core::Session& s = caller(4, 4);
    customers();
    ShipToScreen screen(s, 4);
    ASSERT_TRUE(screen.open());
    screen.setText("city", "Palo Alto");
    // Only a row this session no longer holds can go.
    core::QX_Unlock_All(s);
    // The second handle deletes the row while the screen still holds the changed city. The save
    // must find this out and stay open instead of writing to another row or adding a new one.
    otherSessionsCust(4)->deleteRecord();
    EXPECT_FALSE(screen.save());
    EXPECT_FALSE(screen.closed());
    EXPECT_EQ(
        messages(),
        (std::vector<std::string>{"End of File encountered.  Ship-to customer was NOT saved."}));
}

struct CancelCase {
    const char* name;
    int64_t custnum;  // 0: a new recipient
    bool edit;        // a change typed before Cancel
    int answer;       // -1: no question expected; else the answer to "Cancel Changes?"
    bool closed;
};

TEST_P(ShipToTest, CancelAsksOnlyWhenTheScreenHoldsChanges) {
    // The new recipient is asked about although nothing was typed. In the third case the answer No
    // leaves the screen open, and it is then dropped at the end of the loop without a save.
    const CancelCase cases[] = {
        {"unchanged: closes at once", 4, false, -1, true},
        {"changed, Yes", 4, true, 1, true},
        {"changed, No: stays", 4, true, 0, false},
        {"a new recipient always counts as changed", 0, false, 1, true},
    };
    core::Session& s = caller(4, 4);
    customers();
    for (const CancelCase& c : cases) {
        SCOPED_TRACE(c.name);
        ShipToScreen screen(s, c.custnum);
        ASSERT_TRUE(screen.open());
        if (c.edit) {
            screen.setText("city", "Palo Alto");
        }
        // An answer is queued only where a question is expected, so the check of the remaining
        // expectations finds a question that did not come.
        if (c.answer >= 0) {
            m_rig->ui.expectYesNo("Cancel Changes?", c.answer == 1);
        }
        screen.cancel();
        EXPECT_EQ(screen.closed(), c.closed);
        // Cancelling falls back to shiptohold, which is 4 here, even if the screen was opened for
        // a new recipient.
        EXPECT_EQ(screen.result(), 4) << "the previous recipient";
        EXPECT_TRUE(m_rig->ui.remainingExpectations().empty());
    }
    EXPECT_EQ(customerField(4, "city").text(), "");
    EXPECT_EQ(rows("cust", {"custnum"}).size(), 7u) << "a cancelled new recipient leaves no row";
}

TEST_P(ShipToTest, RemoveAsksOnlyWhenTheCallerHadARecipient) {
    // The first half runs with no previous recipient, so the removal needs no question. It comes
    // before customers(), so that the check for an empty cust can show that no row was written.
    core::Session& s = caller(0, 0);
    ShipToScreen fresh(s, 0);
    ASSERT_TRUE(fresh.open());
    fresh.removeShipTo();
    EXPECT_TRUE(fresh.closed());
    EXPECT_EQ(fresh.result(), 0);
    EXPECT_TRUE(rows("cust", {"custnum"}).empty()) << "nothing is left behind";

    // With a previous recipient in shiptohold the screen has to ask. No leaves it open with result
    // 4, and Yes closes it with 0.
    s.setMemvar("shiptohold", Value(4));
    customers();
    for (bool yes : {false, true}) {
        ShipToScreen screen(s, 4);
        ASSERT_TRUE(screen.open());
        m_rig->ui.expectYesNo("Do you want to remove the current SHIP-TO customer?", yes);
        screen.removeShipTo();
        EXPECT_EQ(screen.closed(), yes);
        EXPECT_EQ(screen.result(), yes ? 0 : 4);
    }
}

struct ZipCase {
    const char* name;
    const char* city;  // typed before the ZIP code is left
    const char* state;
    const char* zipcode;
    const char* wantCity;
    const char* wantState;
};

TEST_P(ShipToTest, TheZipCodeFillsAnEmptyCityButNeverATypedOne) {
    // A typed city protects the state too: with Oakland entered, the state stays empty although
    // the ZIP code is known. For 10001 there are two rows, and the one added first, New York, is
    // taken.
    const ZipCase cases[] = {
        {"empty city filled", "", "", "94105", "San Francisco", "CA"},
        {"typed city kept", "Oakland", "", "94105", "Oakland", ""},
        {"unknown ZIP leaves them", "", "", "11111", "", ""},
        {"first row of the ZIP taken", "", "", "10001", "New York", "NY"},
    };
    core::Session& s = caller(4, 4);
    customers();
    // ZIP codes are kept in the installation store and not in the data set, unlike the country
    // table used further down.
    appendRow(
        store().installation(), "zipcodes",
        {{"zipcode", Value("94105")}, {"city", Value("San Francisco")}, {"state", Value("CA")}});
    appendRow(store().installation(), "zipcodes",
              {{"zipcode", Value("10001")}, {"city", Value("New York")}, {"state", Value("NY")}});
    appendRow(store().installation(), "zipcodes",
              {{"zipcode", Value("10001")}, {"city", Value("Manhattan")}, {"state", Value("NY")}});
    for (const ZipCase& c : cases) {
        SCOPED_TRACE(c.name);
        ShipToScreen screen(s, 4);
        ASSERT_TRUE(screen.open());
        screen.setText("city", c.city);
        screen.setText("state", c.state);
        screen.setText("zipcode", c.zipcode);
        screen.leaveField("zipcode");
        EXPECT_EQ(screen.text("city"), c.wantCity);
        EXPECT_EQ(screen.text("state"), c.wantState);
    }
}

TEST_P(ShipToTest, ANewRecipientSkipsCityAndStateUntilTheZipCode) {
    core::Session& s = caller();
    appendRow(
        store().installation(), "zipcodes",
        {{"zipcode", Value("94105")}, {"city", Value("San Francisco")}, {"state", Value("CA")}});
    ShipToScreen screen(s, 0);
    ASSERT_TRUE(screen.open());
    screen.setText("addr2", "Apt 2");
    screen.leaveField("addr2");
    // Leaving the second address line jumps over city and state, because the ZIP code may fill
    // them in.
    EXPECT_EQ(screen.focus(), "zipcode");
    EXPECT_TRUE(screen.citySkipped());
    screen.setText("zipcode", "99999");
    // No row exists for 99999, so the skip ends and the focus goes back to the city for typing.
    screen.leaveField("zipcode");
    EXPECT_FALSE(screen.citySkipped());
    EXPECT_EQ(screen.focus(), "city") << "no city for the ZIP code: back to the city";
    screen.setText("zipcode", "94105");
    screen.leaveField("zipcode");
    EXPECT_EQ(screen.text("city"), "San Francisco");
    // An empty focus means that the screen asks for no particular field; the city was found and
    // nothing has to be typed there.
    EXPECT_EQ(screen.focus(), "");
}

struct DuplicateCase {
    const char* name;
    bool lockedElsewhere;
    bool closed;
    int64_t result;
};

TEST_P(ShipToTest, AChosenDuplicateIsEditedOrTakenAsItStands) {
    // The locked case must come first. It expects addr2 of customer 2 to be empty, while the other
    // case stores Floor 3 there.
    const DuplicateCase cases[] = {
        {"held elsewhere: the recipient unchanged", true, true, 2},
        {"free: the screen edits it", false, false, 2},
    };
    for (const DuplicateCase& c : cases) {
        SCOPED_TRACE(c.name);
        core::Session& s = caller();
        if (s.area("cust")->count() == 0) {
            customers();
        }
        std::unique_ptr<platform::Table> other;
        if (c.lockedElsewhere) {
            other = otherSessionsCust(2);
            ASSERT_TRUE(other->lock(platform::LockRetry{1}));
        }
        // The name and ZIP code match customer 2. The buyer is a SMITH too but has another ZIP
        // code, so the duplicates form shows a single line.
        ShipToScreen screen(s, 0, {"", "SMITH", "94105"});
        ASSERT_TRUE(screen.open());
        m_rig->screens.expectForm<DupDisp>([](DupDisp& dups) {
            ASSERT_EQ(dups.lines().size(), 1u);
            dups.selectCustomer();
        });
        // Typed before the duplicate is chosen, to show that it is given up: the screen turns from
        // a new entry into an edit of customer 2 and shows the stored address.
        screen.setText("addr", "typed address");
        screen.leaveField("zipcode");
        EXPECT_TRUE(m_rig->screens.done());
        EXPECT_EQ(screen.closed(), c.closed);
        if (c.closed) {
            // Even without the lock the customer becomes the recipient; it just cannot be edited,
            // so the screen closes after the lock message.
            EXPECT_EQ(screen.result(), c.result);
            EXPECT_EQ(messages().size(), 1u) << "the lock message";
        } else {
            EXPECT_FALSE(screen.isNew());
            EXPECT_EQ(screen.custnumText(), "2");
            EXPECT_EQ(screen.text("addr"), "1 Market St");
            screen.setText("addr2", "Floor 3");
            EXPECT_TRUE(screen.save());
            EXPECT_EQ(screen.result(), c.result);
        }
        EXPECT_EQ(customerField(2, "addr").text(), "1 Market St");
        EXPECT_EQ(customerField(2, "addr2").text(), c.closed ? "" : "Floor 3");
        EXPECT_EQ(rows("cust", {"custnum"}).size(), 7u) << "no new row";
        if (other) {
            // Frees customer 2 for the next case, in which the session has to lock the row itself.
            other->unlock();
        }
    }
}

TEST_P(ShipToTest, CancelNewEntryAtTheDuplicatesEndsWithNoRecipient) {
    core::Session& s = caller();
    customers();
    ShipToScreen screen(s, 0, {"", "SMITH", "94105"});
    ASSERT_TRUE(screen.open());
    // The question Cancel Entry? is asked while the duplicates form is open, so both scripts have
    // to be in place before the ZIP code is left.
    m_rig->screens.expectForm<DupDisp>([](DupDisp& dups) { dups.cancelNewEntry(); });
    m_rig->ui.expectYesNo("Cancel Entry?", true);
    screen.leaveField("zipcode");
    EXPECT_TRUE(screen.closed());
    EXPECT_EQ(screen.result(), 0);
}

TEST_P(ShipToTest, TheCountryCodeIsCheckedAndLookedUp) {
    core::Session& s = caller(4, 4);
    customers();
    appendRow(data(), "country", {{"countrycd", Value("CAN")}, {"countrynm", Value("Canada")}});
    appendRow(data(), "country", {{"countrycd", Value("MEX")}, {"countrynm", Value("Mexico")}});
    // The look-up hands its choice back in itemvalue, and the screen must show the matching name
    // along with the code.
    s.modules.add("ctrylkup", [](core::Session& session, const std::vector<Value>&) {
        session.setMemvar("itemvalue", Value("MEX"));
    });
    ShipToScreen screen(s, 4);
    ASSERT_TRUE(screen.open());
    screen.setText("country", "can");
    screen.leaveField("country");
    EXPECT_EQ(screen.text("country"), "CAN");
    EXPECT_EQ(screen.countryName(), "Canada");
    screen.setText("country", "XX");
    screen.leaveField("country");
    EXPECT_EQ(messages(), (std::vector<std::string>{"Invalid Country Code!"}));
    // An unknown code must also remove the name of the country before it, or Canada would stay
    // beside XX.
    EXPECT_EQ(screen.countryName(), "");
    EXPECT_EQ(screen.focus(), "country");
    screen.lookupCountry();
    EXPECT_EQ(screen.text("country"), "MEX");
    EXPECT_EQ(screen.countryName(), "Mexico");
    EXPECT_EQ(screen.focus(), "country");
}

TEST_P(ShipToTest, AnEmptyPhoneShowsItsFrameAndABareFrameStoresNothing) {
    core::Session& s = caller(4, 4);
    customers();
    ShipToScreen screen(s, 4);
    ASSERT_TRUE(screen.open());
    screen.enterField("phone");
    // Entering the empty field shows a frame to type into. Leaving it with nothing typed takes the
    // frame away again, so it is neither stored nor counted as a change; the Cancel below closes
    // without a question.
    EXPECT_EQ(screen.text("phone"), "(   )    -");
    screen.leaveField("phone");
    EXPECT_EQ(screen.text("phone"), "");
    screen.cancel();
    EXPECT_TRUE(screen.closed()) << "nothing changed";
}

// --- the ship-to orders look-up -------------------------------------------------------------

TEST_P(ShipToTest, TheOrdersLookupListsShpToTmp) {
    core::Session& s = caller();
    customers();
    // The heading of the look-up comes from the row on which cust stands, so the table is moved to
    // customer 4 first. Its empty first name leaves a blank in front of Jones.
    ASSERT_TRUE(s.area("cust")->seek(Value(4), platform::SeekMode::Exact));
    auto list = platform::WorkTable::create(s.store().work(),
                                            s.store().registry().layout("ShpToTmp"), "ShpToTmp");
    for (int64_t order : {5001, 5002}) {
        platform::Record row(list->schema());
        row.set("custnum", Value(kBuyer));
        row.set("lastname", Value("Smithsonian Institute"));
        row.set("firstname", Value("Al"));
        row.set("company", Value("Acme"));
        row.set("ordernum", Value(order));
        row.set("odr_date", Value(Date(2024, 2, 1)));
        row.set("shiptocust", Value(4));
        (void)list->append(row);
    }
    // Hands the work table over to the session, where the look-up finds it by name. The local
    // pointer is empty from here on.
    s.addArea(std::move(list));
    ShipToOrdersLookup lookup(s);
    EXPECT_EQ(lookup.forText(), " Jones   [4]");
    ASSERT_EQ(lookup.lines().size(), 2u);
    // The long last name is cut to its column, and the number shown first is the buyer, not the
    // recipient.
    EXPECT_EQ(lookup.lines()[1].text,
              "         1  Smithsonian Al          Acme              5002  02/01/2024");
    lookup.highlight(1);
    s.setMemvar("cxprssd", Value(false));
    lookup.select();
    EXPECT_TRUE(lookup.closed());
    EXPECT_FALSE(memvarFlag("cxprssd"));
    // The choice is returned through the position of the work table: index 1 puts it on the second
    // row, order 5002, from which the caller reads the fields.
    EXPECT_EQ(platform::integerOf(s.area("ShpToTmp")->get("ordernum")), 5002);

    ShipToOrdersLookup again(s);
    again.cancel();
    // A cancelled look-up is told from a selection by this flag, which was still false after
    // select().
    EXPECT_TRUE(memvarFlag("cxprssd"));
}

// Runs the tests above once for each engine that the macro names.
QUORVANE_INSTANTIATE_ENGINES(ShipToTest);

}  // namespace
}  // namespace quorvane::customers
