/*
 * Drives the customer screen through scripted sessions and checks what it shows, stores, locks and
 * calls. A test adds rows to the store, starts a session with begin(), opens the screen on a
 * customer or as a new entry, and then sets fields, leaves them or runs an action. Questions and
 * forms are queued before the action that brings them up, and other modules are replaced by fakes
 * that record their calls. A session that holds a row against the screen is begun before the one
 * under test, because the fixture's UI helpers follow the latest begin(). finish() ends the screen
 * and checks that no queued answer is left over.
 */
#include "customers/customer_screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/record_locks.h"
#include "core/table_open.h"
#include "customers/customer_record.h"
#include "customers/duplicates_on_entry.h"
#include "customer_fixture.h"
#include "platform/store/table.h"
#include "platform/store/work_table.h"

namespace quorvane::customers {
namespace {

using platform::Date;
using platform::MessageKind;
using platform::Value;
using testing::Fields;

using Call = testing::ModuleCall;

// Adds to the customer fixture the helpers that tie one session to one screen. Only begin() moves
// m_rig; lockableFromOutside() gets its session straight from start(), so a lock probe in the
// middle of a test leaves ui() and messages() on the session under test.
class CustomerScreenTest : public testing::CustomerTest {
protected:
    /// A session as the data-set opening leaves it, with refused locks answered at once.
    core::Session& begin(const std::string& login = "ABC") {
        testing::SessionRig& rig = start(login);
        m_rig = &rig;
        // The limit has to be in place before a screen opens, because open() already tries to lock
        // the customer's row and one of the tests holds that row elsewhere.
        rig.session->lockRetry.attempts = 2;
        return *rig.session;
    }

    // rig(), ui() and messages() dereference m_rig without a check, so begin() must have run
    // before they are used.
    testing::SessionRig& rig() { return *m_rig; }
    platform::ScriptedUi& ui() { return m_rig->ui; }

    /// `cust` of a session on a customer.
    static void standOn(core::Session& s, int64_t custnum) {
        platform::Table* cust = s.area("cust");
        // seek() looks the value up in the order in force, so the order is set first. An ASSERT
        // that fails here returns from this helper only: the test is marked as failed, but the
        // caller carries on with its next line.
        ASSERT_TRUE(cust->setOrder("custnum"));
        ASSERT_TRUE(cust->seek(Value(custnum), platform::SeekMode::Exact)) << custnum;
    }

    /// An `order1` that leaves `autoexit` as "Save (New Call)" (true) or "Save (Exit)".
    void fakeOrder1(core::Session& s, bool newCall) {
        fake(s, "order1", [newCall](core::Session& session, const std::vector<Value>&) {
            // The screen reads this memvar once order1 has returned. True makes it let the
            // customer go and close, false makes it stay, which the tests see through open(),
            // closed() and the row's lock.
            session.setMemvar("autoexit", Value(newCall));
        });
    }

    // Filters by kind, so an answered yes/no question is not in the list: the archived orders test
    // answers one with Yes and still expects no messages.
    std::vector<std::string> messages() const { return m_rig->ui.messages(MessageKind::Message); }

    /// A third party's view of a `cust` row's lock: true when another session can take it.
    bool lockableFromOutside(int64_t custnum) {
        testing::SessionRig& other = start("DEF");
        core::Session& s = *other.session;
        standOn(s, custnum);
        platform::Table* cust = s.area("cust");
        const bool granted = core::Locked(s, *cust, 1);
        if (granted) {
            // A granted lock is given back at once. If the probe kept it, the row would look in
            // use to the next probe, or to the screen when it comes back to that row.
            cust->unlock();
        }
        return granted;
    }

    void addAdvert(const std::string& key, Date start, Date stop) {
        appendRow(data(), "adverts",
                  {{"advert", Value(key)}, {"start_date", Value(start)}, {"stop_date", Value(stop)}});
    }

    void finish(CustomerScreen& screen) {
        // end() comes first so that a question or failure raised while the screen closes is still
        // caught by the checks below. The last check makes a queued answer that was not used fail
        // the test, so a question that should have been asked cannot go missing unnoticed.
        screen.end();
        EXPECT_NO_THROW(screen.rethrowPending());
        EXPECT_EQ(ui().failures(), std::vector<std::string>{});
        EXPECT_EQ(ui().remainingExpectations(), std::vector<std::string>{});
    }

    // Not owned. Each begin() replaces it, and the test for duplicates empties m_sessions between
    // its cases, so there a new begin() has to come before the next use.
    testing::SessionRig* m_rig = nullptr;
};

// --- opening ----------------------------------------------------------------------------

TEST_P(CustomerScreenTest, AnExistingCustomerInUseElsewhereDoesNotOpen) {
    const int64_t custnum = addCustomer({{"lastname", Value("Held")}, {"custadvert", Value("K1")}});
    core::Session& other = begin();
    standOn(other, custnum);
    // The lock is taken before the second begin(). That call moves m_rig to the new session, so
    // messages() below reads the UI of the session that is refused and not that of the holder.
    ASSERT_TRUE(core::Locked(other, *other.area("cust"), 1));

    core::Session& s = begin();
    standOn(s, custnum);
    CustomerScreen screen(s, "EDIT");
    EXPECT_FALSE(screen.open());
    EXPECT_EQ(messages(), std::vector<std::string>{
                              " This customer is in use by another person. \n"
                              " We could not lock the customer with customer number: " +
                              std::to_string(custnum)});
    // The screen is ended here although open() returned false, so end() has to work without a
    // customer on the screen.
    finish(screen);
}

TEST_P(CustomerScreenTest, ANewEntryStartsFromTheSearchValues) {
    core::Session& s = begin();
    s.setMemvar("clastname", Value("Smith"));
    s.setMemvar("cfirstname", Value("Ann"));
    s.setMemvar("ccompany", Value("Acme"));
    s.setMemvar("czipcode", Value("12345"));
    s.setMemvar("cphone", Value("(555) 123-4567"));
    s.setMemvar("gc_city", Value("Springfield"));
    s.setMemvar("gc_state", Value("IL"));
    s.setMemvar("vc_todayscc_cvv2num", Value("999"), true);
    CustomerScreen screen(s, "ADD");
    ASSERT_TRUE(screen.open());
    EXPECT_EQ(screen.mode(), "ADD");
    // An entry that is not saved yet carries the number -1, shown as text padded on the left.
    // Later tests compare the value itself with -1 to tell that no row stands behind the screen.
    EXPECT_EQ(screen.text("custnum"), "        -1");
    // The first seven pairs come from the memvars set above. The last five are what a new entry
    // starts with by itself, and the sales_id among them is the login that begin() uses when it is
    // given none.
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"lastname", "Smith"}, {"firstname", "Ann"},   {"company", "Acme"},
        {"zipcode", "12345"},  {"phone", "(555) 123-4567"}, {"city", "Springfield"},
        {"state", "IL"},       {"cardtype", "V"},       {"custtype", "P"},
        {"sales_id", "ABC"},   {"active", "T"},         {"ok2email", "T"}};
    for (const auto& [field, text] : expected) {
        EXPECT_EQ(screen.text(field), text) << field;
    }
    EXPECT_EQ(s.memvar("vc_todayscc_cvv2num")->text(), "") << "the call's code is emptied";
    EXPECT_EQ(s.memvar("msortorder")->text(), "L");
    EXPECT_EQ(screen.curcusttype(), "Prospect");
    finish(screen);
}

TEST_P(CustomerScreenTest, TheOrderFoundByTheSearchOpensAtOnce) {
    struct Case {
        const char* name;
        bool newCall;
        bool shows;
    };
    for (const Case& c : {Case{"Save (New Call)", true, false}, Case{"Save (Exit)", false, true}}) {
        SCOPED_TRACE(c.name);
        const int64_t custnum = addCustomer({{"lastname", Value("Buyer")}});
        // Both cases run on the same store, so the order number is built from the customer number
        // to keep it unique: customer 5 would get order 705.
        addOrder({{"ordernum", Value(int64_t{700 + custnum})},
                  {"custnum", Value(custnum)},
                  {"odr_total", Value(platform::Decimal::parseOrThrow("12.50"))},
                  {"odr_date", Value(Date(2024, 2, 1))}});
        core::Session& s = begin();
        fakeOrder1(s, c.newCall);
        s.setMemvar("cordernum", Value(int64_t{700 + custnum}));
        standOn(s, custnum);
        CustomerScreen screen(s, "EDIT");
        // A false result is no failure here, unlike with a locked row. The order was opened and
        // closed with "Save (New Call)", so the screen has nothing left to show.
        EXPECT_EQ(screen.open(), c.shows);
        // The recorded calls are not cleared between the two cases, so only the newest one is
        // compared.
        EXPECT_EQ(callsOf("order1").back(),
                  (Call{"order1", {"EDIT", std::to_string(700 + custnum)}}));
        // The order number from the search is used up. With 0 in the memvar, a later opening has
        // no order to jump to.
        EXPECT_EQ(platform::integerOf(*s.memvar("cordernum")), 0);
        EXPECT_EQ(customerField(custnum, "ord_freq").integer(), 1) << "the short totals ran";
        // The customer was added without a type and without totals; both values come from the one
        // order on file, and they are already in the stored row although the test has not called
        // save().
        EXPECT_EQ(customerField(custnum, "custtype").text(), "O");
        // A screen that stays open keeps its row locked, while one that went straight on to a new
        // call has released it.
        EXPECT_EQ(lockableFromOutside(custnum), !c.shows);
        finish(screen);
    }
}

// --- fields -----------------------------------------------------------------------------

TEST_P(CustomerScreenTest, LeavingTheZipCodeFillsCountryAndCounty) {
    appendRow(data(), "salestax_by_county",
              {{"countycode", Value(11)}, {"county", Value("Alpha")}, {"txstate", Value("NY")}});
    appendRow(data(), "salestax_by_county",
              {{"countycode", Value(12)}, {"county", Value("Beta")}, {"txstate", Value("NY")}});
    for (auto [code, zip] : {std::pair{11, "11111"}, {11, "22222"}, {12, "22222"}}) {
        appendRow(data(), "salestax_county_zipcodes",
                  {{"countycode", Value(code)}, {"zipcode", Value(zip)}});
    }
    // The country name on the screen comes from this row: the code CAN, set by the zip code, shows
    // as Canada.
    appendRow(data(), "country", {{"countrycd", Value("CAN")}, {"countrynm", Value("Canada")}});
    struct Case {
        const char* zipcode;
        const char* country;
        int64_t countycode;
        const char* county;
    };
    // The letter and digit pattern of "K1A 0B1" gives the country CAN, while five digits leave the
    // country empty. A county is filled in only when exactly one lists the code. 12345 is listed
    // by none and 22222 by both 11 and 12, so both leave the code at 0 and the name empty.
    const Case cases[] = {
        {"K1A 0B1", "CAN", 0, ""},
        {"12345", "", 0, ""},
        {"11111", "", 11, "Alpha"},  // one county lists it
        {"22222", "", 0, ""},        // two do
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zipcode);
        const int64_t custnum =
            addCustomer({{"lastname", Value("Zip")}, {"city", Value("Town")}});
        core::Session& s = begin();
        auto screen = openEdit(s, custnum);
        ASSERT_TRUE(screen->setValue("zipcode", Value(std::string(c.zipcode))));
        EXPECT_TRUE(screen->leaveField("zipcode"));
        EXPECT_EQ(screen->text("country"), c.country);
        EXPECT_EQ(screen->countrynm(), std::string(c.country).empty() ? "" : "Canada");
        EXPECT_EQ(platform::integerOf(screen->value("countycode")), c.countycode);
        EXPECT_EQ(screen->curcounty(), c.county);
        finish(*screen);
    }
}

TEST_P(CustomerScreenTest, EmailNeedsADotAndAnAt) {
    struct Case {
        const char* email;
        std::vector<std::string> shown;
    };
    const std::string dot = "ERROR: Missing '.' - Reenter or Clear Field to Continue";
    const std::string at = "ERROR: Missing '@' - Reenter or Clear Field to Continue";
    // The dot is checked before the at sign, and a failure of the first does not stop the second,
    // so "ann" gives two messages in that order. An empty address passes, since the field may be
    // left blank.
    const std::vector<Case> cases = {
        {"ann@example", {dot}}, {"ann.example", {at}}, {"ann", {dot, at}}, {"", {}},
        {"ann@example.com", {}}};
    const int64_t custnum = addCustomer({{"lastname", Value("Mail")}});
    core::Session& s = begin();
    auto screen = openEdit(s, custnum);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.email);
        // The cases share one session and messages pile up in its UI, so the earlier ones are
        // dropped before the next address is tried.
        ui().clear();
        ASSERT_TRUE(screen->setValue("email", Value(std::string(c.email))));
        EXPECT_EQ(screen->leaveField("email"), c.shown.empty());
        EXPECT_EQ(messages(), c.shown);
        // A refused address asks for the focus to come back to its own field. An accepted one must
        // leave no request behind.
        EXPECT_EQ(screen->takeFocusRequest(), c.shown.empty() ? "" : "email");
    }
    finish(*screen);
}

TEST_P(CustomerScreenTest, TheProvinceGivesTheStateItsFirstTwoLetters) {
    struct Case {
        const char* name;
        const char* state;
        bool asked;
        bool yes;
        const char* after;
    };
    // The state is written in capitals: "Ontario" gives ON. The question comes only where an
    // existing state would be lost, and after a No the old state stays while the province is still
    // accepted.
    const Case cases[] = {
        {"no state: no question", "", false, false, "ON"},
        {"a state, Yes", "NY", true, true, "ON"},
        {"a state, No", "NY", true, false, "NY"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int64_t custnum = addCustomer({{"lastname", Value("Prov")}, {"state", Value(c.state)}});
        core::Session& s = begin();
        auto screen = openEdit(s, custnum);
        if (c.asked) {
            ui().expectYesNo("Overwrite state with first 2 characters of province?", c.yes);
        }
        ASSERT_TRUE(screen->setValue("province", Value("Ontario")));
        EXPECT_TRUE(screen->leaveField("province"));
        EXPECT_EQ(screen->text("state"), c.after);
        finish(*screen);
    }
}

TEST_P(CustomerScreenTest, SourceKeysAreCheckedAsTheyAreLeft) {
    const Date today(2024, 3, 5);
    addAdvert("GOOD", Date(2024, 1, 1), Date(2024, 12, 31));
    addAdvert("OLD", Date(2023, 1, 1), Date(2023, 12, 31));
    struct Case {
        const char* name;
        const char* login;
        const char* mode;    // "ADD", or "EDIT" on a customer loaded with `loaded`
        const char* loaded;
        const char* typed;
        bool accepted;
        const char* message;  // "" for none
        const char* after;
        bool addScreen;
    };
    // An expired key is wiped from the field, whereas one that cannot be found stays as typed. A
    // key that has expired since the customer was stored is accepted unchanged, so such a customer
    // can be edited without choosing another. For a supervisor a missing key brings no message but
    // opens advae, and the field is accepted.
    const Case cases[] = {
        {"a current key", "DEF", "ADD", "", "GOOD", true, "", "GOOD", false},
        {"expired, on a new entry", "DEF", "ADD", "", "OLD", false,
         "Unable to select this source key because it has expired.  Please select another.", "",
         false},
        {"expired, unchanged on its customer", "DEF", "EDIT", "OLD", "OLD", true, "", "OLD", false},
        {"missing, not a supervisor", "DEF", "ADD", "", "NOPE", false,
         "Unable to locate this source key.", "NOPE", false},
        {"missing, a supervisor", "ABC", "ADD", "", "NOPE", true, "", "NOPE", true},
    };
    (void)today;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Calls are recorded for the whole test. Without this the count of advae calls would
        // include those of earlier cases.
        m_calls.clear();
        core::Session& s = begin(c.login);
        fake(s, "advae");
        std::unique_ptr<CustomerScreen> screen;
        if (std::string(c.mode) == "EDIT") {
            screen = openEdit(s, addCustomer({{"lastname", Value("Key")},
                                              {"custadvert", Value(c.loaded)}}));
        } else {
            screen = std::make_unique<CustomerScreen>(s, "ADD");
            s.setMemvar("gc_city", Value("Town"));
            ASSERT_TRUE(screen->open());
        }
        ASSERT_TRUE(screen->setValue("custadvert", Value(std::string(c.typed))));
        EXPECT_EQ(screen->leaveField("custadvert", LeaveKey::Enter), c.accepted);
        EXPECT_EQ(messages(), std::string(c.message).empty()
                                  ? std::vector<std::string>{}
                                  : std::vector<std::string>{c.message});
        EXPECT_EQ(screen->text("custadvert"), c.after);
        EXPECT_EQ(callsOf("advae").size(), c.addScreen ? 1u : 0u);
        finish(*screen);
    }
}

TEST_P(CustomerScreenTest, AnEmptySourceKeyLeftWithEnterOrTabGoesToItsButton) {
    core::Session& s = begin();
    s.setMemvar("gc_city", Value("Town"));
    // The lookup module hands its choice back in the memvar itemvalue. sourceKeyLookup() copies it
    // into the field and asks for the focus to return there.
    fake(s, "advtlkup", [](core::Session& session, const std::vector<Value>&) {
        session.setMemvar("itemvalue", Value("PICKED"));
    });
    CustomerScreen screen(s, "ADD");
    ASSERT_TRUE(screen.open());
    for (LeaveKey key : {LeaveKey::Enter, LeaveKey::Tab}) {
        // Leaving the empty field succeeds, and only the focus is sent to the button. It is save()
        // that refuses a new entry without a source key.
        EXPECT_TRUE(screen.leaveField("custadvert", key));
        EXPECT_EQ(screen.takeFocusRequest(), kSourceKeyButton);
    }
    EXPECT_TRUE(screen.leaveField("custadvert", LeaveKey::Other));
    EXPECT_EQ(screen.takeFocusRequest(), "");
    screen.sourceKeyLookup();
    EXPECT_EQ(screen.text("custadvert"), "PICKED");
    EXPECT_EQ(screen.takeFocusRequest(), "custadvert");
    finish(screen);
}

TEST_P(CustomerScreenTest, PhonesTakeDigitsOnlyAndTheCodeIsNeverKept) {
    const int64_t custnum = addCustomer({{"lastname", Value("Phone")}});
    core::Session& s = begin();
    auto screen = openEdit(s, custnum);
    struct Case {
        const char* typed;
        bool accepted;
        const char* stored;
    };
    // The cases build on each other because they share one screen. Ten bare digits are put into
    // the usual form, and an extension after the number is allowed. A letter among the digits is
    // refused and leaves the value before it, which is why the two refused rows still expect the
    // number with x12.
    const Case cases[] = {
        {"5551234567", true, "(555) 123-4567"},
        {"(555) 123-4567 x12", true, "(555) 123-4567 x12"},
        {"555ABC4567", false, "(555) 123-4567 x12"},
        {"(5A5) 123-4567", false, "(555) 123-4567 x12"},
        {"", true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(screen->setValue("phone", Value(std::string(c.typed))), c.accepted);
        EXPECT_EQ(screen->text("phone"), c.stored);
    }
    // setValue() reports success although the field stays empty. The typed code goes into the
    // session's memvar, marked as secret, and must not show up in the edit copy or, after save(),
    // in the stored row.
    EXPECT_TRUE(screen->setValue("cvv2", Value("123")));
    EXPECT_EQ(screen->text("cvv2"), "");
    EXPECT_EQ(screen->edit().copy.get("cvv2").text(), "");
    EXPECT_EQ(s.memvar("vc_todayscc_cvv2num")->text(), "123");
    EXPECT_TRUE(s.values.at("vc_todayscc_cvv2num").secret);
    EXPECT_EQ(screen->save(), 0);
    EXPECT_EQ(customerField(custnum, "cvv2").text(), "");
    finish(*screen);
}

TEST_P(CustomerScreenTest, ADuplicateChosenOnEntryIsTakenOnlyWhenItCanBeLocked) {
    struct Case {
        const char* name;
        bool heldElsewhere;
    };
    for (const Case& c : {Case{"free", false}, Case{"in use elsewhere", true}}) {
        SCOPED_TRACE(c.name);
        const int64_t existing = addCustomer({{"lastname", Value("Dupont")},
                                              {"firstname", Value("Old")},
                                              {"zipcode", Value("12345")},
                                              {"custadvert", Value("K")}});
        if (c.heldElsewhere) {
            core::Session& other = begin();
            standOn(other, existing);
            ASSERT_TRUE(core::Locked(other, *other.area("cust"), 1));
        }
        core::Session& s = begin();
        s.setMemvar("clastname", Value("Dupont"));
        s.setMemvar("cfirstname", Value("New"));
        s.setMemvar("gc_city", Value("Town"));
        s.setMemvar("gc_state", Value("IL"));
        CustomerScreen screen(s, "ADD");
        ASSERT_TRUE(screen.open());
        // The script is queued first because the list comes up while leaveField() is running. The
        // typed last name and the zip code 12345 then match the stored Dupont; the first names
        // differ on purpose, so that the checks below can tell the two entries apart.
        rig().screens.expectForm<DupDisp>([existing](DupDisp& list) {
            for (size_t i = 0; i < list.lines().size(); ++i) {
                // The line is found by customer number, so the test does not depend on where the
                // list places it.
                if (list.lines()[i].custnum == existing) {
                    list.highlight(static_cast<int>(i));
                }
            }
            list.selectCustomer();
        });
        ASSERT_TRUE(screen.setValue("zipcode", Value("12345")));
        EXPECT_TRUE(screen.leaveField("zipcode"));
        // Shows that the list really came up. In the case with the row in use the screen stays a
        // new entry, which by itself would look the same as no list at all.
        EXPECT_TRUE(rig().screens.done());
        if (c.heldElsewhere) {
            EXPECT_EQ(messages(), std::vector<std::string>{
                                      " This customer is in use by another person. \n"
                                      " We could not lock the customer with customer number: " +
                                      std::to_string(existing)});
            // The refused choice must leave the typed entry as it was: still a new one, with its
            // own first name and no customer number.
            EXPECT_EQ(screen.mode(), "ADD");
            EXPECT_EQ(screen.text("firstname"), "New");
            EXPECT_EQ(platform::integerOf(screen.value("custnum")), -1);
        } else {
            // The chosen customer takes the place of the typed entry. The screen changes to
            // editing that row and holds its lock, just as if it had been opened on it.
            EXPECT_EQ(screen.mode(), "EDIT");
            EXPECT_EQ(screen.text("firstname"), "Old");
            EXPECT_EQ(platform::integerOf(screen.value("custnum")), existing);
            EXPECT_FALSE(lockableFromOutside(existing));
        }
        finish(screen);
        // Both cases add the same Dupont, so the table is emptied to keep the first one out of the
        // second list. The sessions are dropped before the rows are deleted, because in the second
        // case the other session still holds a lock on its row.
        m_sessions.clear();
        auto cust = data().open(*m_registry.find("cust"), "cust_clean");
        for (cust->goTop(); !cust->eof(); cust->skip()) {
            cust->deleteRecord();
        }
    }
}

TEST_P(CustomerScreenTest, ShortEntryShadesAndJumps) {
    setDataCfg({{"shortctto", Value(true)}});
    struct Case {
        const char* field;
        LeaveKey key;
        int client;
        const char* focus;
    };
    // Enter on lastname, state, phone, email and salutation skips ahead to the next field in the
    // short entry. Tab does the same from state with versioncode 0, but from lastname and phone
    // only with 53. firstname has no jump, so it leaves no focus request.
    const Case cases[] = {
        {"lastname", LeaveKey::Enter, 0, "addr"},   {"lastname", LeaveKey::Tab, 0, ""},
        {"lastname", LeaveKey::Tab, 53, "addr"},    {"state", LeaveKey::Tab, 0, "phone"},
        {"state", LeaveKey::Enter, 0, "phone"},     {"phone", LeaveKey::Enter, 0, "email"},
        {"phone", LeaveKey::Tab, 0, ""},            {"phone", LeaveKey::Tab, 53, "email"},
        {"email", LeaveKey::Enter, 0, "salutation"}, {"salutation", LeaveKey::Enter, 0, "custadvert"},
        {"firstname", LeaveKey::Enter, 0, ""},
    };
    core::Session& s = begin();
    s.setMemvar("gc_city", Value("Town"));
    CustomerScreen screen(s, "ADD");
    ASSERT_TRUE(screen.open());
    EXPECT_TRUE(screen.shortEntryShaded());
    EXPECT_TRUE(screen.shaded("countrynm"));
    EXPECT_FALSE(screen.shaded("lastname"));
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " client " + std::to_string(c.client));
        // Changed while the screen is open, which works only as long as leaveField() reads the
        // value at the time of the call and the screen does not keep its own copy from the
        // opening.
        s.startup.versioncode = c.client;
        EXPECT_TRUE(screen.leaveField(c.field, c.key));
        EXPECT_EQ(screen.takeFocusRequest(), c.focus);
    }
    finish(screen);

    // The same session and the same setting, now on a stored customer. The last case left
    // versioncode at 0, where Enter on lastname sends a new entry to addr; here it must leave no
    // request.
    const int64_t custnum = addCustomer({{"lastname", Value("Kept")}});
    auto edit = openEdit(s, custnum);
    EXPECT_FALSE(edit->shortEntryShaded()) << "only a new entry is shaded";
    EXPECT_TRUE(edit->leaveField("lastname", LeaveKey::Enter));
    EXPECT_EQ(edit->takeFocusRequest(), "");
    finish(*edit);
}

TEST_P(CustomerScreenTest, ATypedCardNumberIsKeptOnlyMaskedAndStoredThroughTheVault) {
    for (const char* mode : {"EDIT", "ADD"}) {
        SCOPED_TRACE(mode);
        core::Session& s = begin();
        std::unique_ptr<CustomerScreen> screen;
        if (std::string(mode) == "EDIT") {
            screen = openEdit(s, addCustomer({{"lastname", Value("Card")}}));
        } else {
            s.setMemvar("clastname", Value("Card"));
            s.setMemvar("gc_city", Value("Town"));
            screen = std::make_unique<CustomerScreen>(s, "ADD");
            ASSERT_TRUE(screen->open());
            // save() refuses a new entry that has no source key, so one is needed before the card
            // can be stored. The existing customer is saved without one.
            ASSERT_TRUE(screen->setValue("custadvert", Value("K")));
        }
        EXPECT_FALSE(screen->setValue("cardnum", Value("not a card")));
        ASSERT_TRUE(screen->setValue("cardnum", Value("4111-1111-1111-1111")));
        // The dashes are dropped and all but the last four digits are masked: sixteen digits
        // become twelve asterisks and 1111.
        EXPECT_EQ(screen->text("cardnum"), "************1111");
        // Goes through the whole edit copy, so a column added later is covered too. The text
        // looked for is the start of the number, 4111; the mask does not contain it, because an
        // asterisk stands before its 1111.
        for (int i = 0; i < screen->edit().copy.size(); ++i) {
            const Value& v = screen->edit().copy.at(i);
            EXPECT_FALSE(v.isText() && v.text().find("4111") != std::string::npos)
                << screen->edit().copy.schema().fields()[static_cast<size_t>(i)].name;
        }
        ASSERT_EQ(screen->save(), 0);
        // Read only after save(), which gives a new entry its real number in place of -1.
        const int64_t custnum = platform::integerOf(screen->value("custnum"));
        EXPECT_EQ(customerField(custnum, "cardnum").text(), "************1111");
        EXPECT_EQ(customerField(custnum, "cardnum_last4").text(), "1111");
        // The encrypted column has to be filled and yet not show the start of the number. An empty
        // column would pass the second check alone.
        EXPECT_FALSE(customerField(custnum, "cardnum_enc").text().empty());
        EXPECT_EQ(customerField(custnum, "cardnum_enc").text().find("4111"), std::string::npos);
        finish(*screen);
    }
}

// --- navigation -------------------------------------------------------------------------

TEST_P(CustomerScreenTest, NextOnTheLastRowSavesAndStays) {
    addCustomer({{"lastname", Value("Adams")}});
    const int64_t last = addCustomer({{"lastname", Value("Young")}});
    core::Session& s = begin();
    auto screen = openEdit(s, last);
    ASSERT_TRUE(screen->setValue("firstname", Value("Yvonne")));
    // With no row after Young the move still returns true: the typed name is saved and the same
    // customer stays on the screen.
    EXPECT_TRUE(screen->nextRec());
    EXPECT_EQ(platform::integerOf(screen->value("custnum")), last);
    // The first two flags belong to the moves back, the last two to the moves forward. On the last
    // row only the moves back remain enabled.
    EXPECT_EQ(screen->recordMenu(), (RecordMenuState{true, true, false, false}));
    EXPECT_EQ(customerField(last, "firstname").text(), "Yvonne");
    EXPECT_TRUE(screen->prevRec());
    EXPECT_EQ(screen->text("lastname"), "Adams");
    // Adams is already the first row, yet all four moves are enabled. The moves back are switched
    // off only by the next prevRec(), which looks for an earlier row and finds none.
    EXPECT_EQ(screen->recordMenu(), (RecordMenuState{true, true, true, true}));
    EXPECT_TRUE(screen->prevRec());
    EXPECT_EQ(screen->recordMenu(), (RecordMenuState{false, false, true, true}));
    EXPECT_TRUE(screen->lastRec());
    EXPECT_EQ(screen->recordMenu(), (RecordMenuState{true, true, false, false}));
    EXPECT_TRUE(screen->firstRec());
    EXPECT_EQ(screen->recordMenu(), (RecordMenuState{false, false, true, true}));
    // The lock moves with the screen: Adams, shown now, is held, and Young, left earlier, is free
    // again.
    EXPECT_FALSE(lockableFromOutside(platform::integerOf(screen->value("custnum"))));
    EXPECT_TRUE(lockableFromOutside(last)) << "the row left is let go";
    finish(*screen);
}

TEST_P(CustomerScreenTest, ARowHeldElsewhereKeepsTheScreenOnItsLockedRow) {
    const int64_t shown = addCustomer({{"lastname", Value("Adams")}});
    const int64_t next = addCustomer({{"lastname", Value("Baker")}});
    core::Session& other = begin();
    standOn(other, next);
    ASSERT_TRUE(core::Locked(other, *other.area("cust"), 1));

    core::Session& s = begin();
    auto screen = openEdit(s, shown);
    EXPECT_FALSE(screen->nextRec());
    ASSERT_EQ(messages().size(), 1u);
    // Only the start of the message is compared; whatever follows it is left open.
    EXPECT_EQ(messages()[0].rfind("Record is locked by another user.", 0), 0u) << messages()[0];
    EXPECT_EQ(platform::integerOf(screen->value("custnum")), shown);
    EXPECT_EQ(screen->mode(), "EDIT");
    EXPECT_FALSE(lockableFromOutside(shown)) << "the shown row is still held";
    // Saving after the refused move shows that the screen and the table still stand on the same
    // row. If the table had stayed on Baker, the typed name would land there instead of on Adams.
    ASSERT_TRUE(screen->setValue("firstname", Value("Al")));
    EXPECT_EQ(screen->save(), 0);
    EXPECT_EQ(customerField(shown, "firstname").text(), "Al");
    EXPECT_EQ(customerField(next, "firstname").text(), "");
    finish(*screen);
}

TEST_P(CustomerScreenTest, TheSortOrderDecidesTheFirstRow) {
    const int64_t a = addCustomer({{"lastname", Value("Moss")}, {"zipcode", Value("90000")},
                                   {"lastodate", Value(Date(2024, 1, 9))}});
    const int64_t b = addCustomer({{"lastname", Value("Abel")}, {"zipcode", Value("50000")},
                                   {"lastodate", Value(Date(2023, 1, 9))}});
    const int64_t c = addCustomer({{"lastname", Value("Zane")}, {"zipcode", Value("10000")},
                                   {"lastodate", Value(Date(2024, 6, 9))}});
    struct Case {
        char order;
        char ticked;
        int64_t first;
        int64_t last;
    };
    // The three rows are added in the order a, b, c, so C runs from a to c. L runs from Abel to
    // Zane, Z from zip code 10000 to 90000, and O from the last order in January 2023 to the one
    // in June 2024. An unknown letter such as x falls back to C, and the memvar then holds C as
    // well.
    const Case cases[] = {{'C', 'C', a, c}, {'L', 'L', b, c}, {'Z', 'Z', c, a},
                          {'O', 'O', b, c}, {'x', 'C', a, c}};
    core::Session& s = begin();
    auto screen = openEdit(s, a);
    EXPECT_EQ(screen->sortOrder(), 'L') << "the first opening sorts by last name";
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(1, k.order));
        screen->setSortOrder(k.order);
        EXPECT_EQ(screen->sortOrder(), k.ticked);
        EXPECT_EQ(s.memvar("msortorder")->text(), std::string(1, k.ticked));
        EXPECT_TRUE(screen->firstRec());
        EXPECT_EQ(platform::integerOf(screen->value("custnum")), k.first);
        EXPECT_TRUE(screen->lastRec());
        EXPECT_EQ(platform::integerOf(screen->value("custnum")), k.last);
    }
    finish(*screen);
}

TEST_P(CustomerScreenTest, RedrawFollowsDoNotPhoneAndTheOrderHistory) {
    struct Case {
        const char* type;
        int64_t orders;
        bool historyEnabled;
    };
    // The history is enabled for type O even with no orders counted, and for another type as soon
    // as ord_freq is above 0. P with 2 orders has it, while P and S with 0 do not.
    const Case cases[] = {{"P", 0, false}, {"O", 0, true}, {"P", 2, true}, {"S", 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + std::to_string(c.orders));
        const int64_t custnum = addCustomer({{"lastname", Value("Draw")},
                                             {"custtype", Value(c.type)},
                                             {"ord_freq", Value(c.orders)}});
        core::Session& s = begin();
        auto screen = openEdit(s, custnum);
        EXPECT_EQ(screen->orderHistoryEnabled(), c.historyEnabled);
        EXPECT_FALSE(screen->doNotPhoneVisible());
        ASSERT_TRUE(screen->setValue("donotphone", Value(true)));
        // The mark follows setValue() directly, without the field being left. The business flag
        // below is checked only after company has been left.
        EXPECT_TRUE(screen->doNotPhoneVisible());
        ASSERT_TRUE(screen->setValue("company", Value("Firm")));
        EXPECT_TRUE(screen->leaveField("company"));
        EXPECT_TRUE(platform::logicalOf(screen->value("business")));
        finish(*screen);
    }
}

TEST_P(CustomerScreenTest, AnExpiredPurchaseTypeIsResetOnceAndItsCommentPopsUp) {
    appendRow(data(), "customer_purchase_types",
              {{"type_num", Value(1)}, {"purch_type", Value("Retail")}});
    appendRow(data(), "customer_purchase_types",
              {{"type_num", Value(2)}, {"purch_type", Value("Gold")}});
    const int64_t custnum = addCustomer({{"lastname", Value("Gold")},
                                         {"cp_type_no", Value(2)},
                                         {"cp_expires", Value(Date(2024, 3, 4))}});
    // The first opening finds the expired Gold type, resets it to type 1 and writes the comment.
    // The second finds type 1 already stored and must not write another, so the count stays at
    // one. The comment still pops up at both openings.
    for (int opening = 1; opening <= 2; ++opening) {
        SCOPED_TRACE(opening);
        m_calls.clear();
        core::Session& s = begin();
        fake(s, "cstnotes");
        auto screen = openEdit(s, custnum);
        EXPECT_EQ(platform::integerOf(screen->value("cp_type_no")), 1);
        EXPECT_EQ(screen->c_cust_purchase_type(), "Retail");
        // The stored row is read, and save() has not been called: the reset is written as part of
        // the opening.
        EXPECT_EQ(customerField(custnum, "cp_type_no").integer(), 1);
        EXPECT_EQ(rows("custcmts", {"custnum"}).size(), 1u) << "one expiry comment";
        ASSERT_EQ(callsOf("cstnotes").size(), 1u);
        EXPECT_EQ(callsOf("cstnotes")[0].arguments.size(), 1u) << "with its number";
        finish(*screen);
    }
}

// --- leaving ----------------------------------------------------------------------------

TEST_P(CustomerScreenTest, CancelAsksOnlyWhenSomethingChanged) {
    appendRow(data(), "customer_purchase_types",
              {{"type_num", Value(1)}, {"purch_type", Value("Retail")}});
    struct Case {
        const char* name;
        const char* mode;
        int64_t typeNo;
        bool asked;
    };
    const Case cases[] = {
        {"unchanged existing customer", "EDIT", 1, false},
        {"a new entry", "ADD", 1, true},
        {"a purchase type that matches none", "EDIT", 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        core::Session& s = begin();
        std::unique_ptr<CustomerScreen> screen;
        const int64_t custnum =
            addCustomer({{"lastname", Value("Exit")}, {"cp_type_no", Value(c.typeNo)}});
        if (std::string(c.mode) == "EDIT") {
            screen = openEdit(s, custnum);
        } else {
            s.setMemvar("gc_city", Value("Town"));
            screen = std::make_unique<CustomerScreen>(s, "ADD");
            ASSERT_TRUE(screen->open());
        }
        // Type 0 matches no row, so the screen shows type 1 in its place. That alone counts as a
        // change, which is why leaving this customer asks the question although nothing was typed.
        EXPECT_EQ(screen->c_cust_purchase_type(), "Retail");
        if (c.asked) {
            // The question is answered twice. No makes exitScreen() return false and keeps the
            // screen open; Yes, on the second try, closes it.
            ui().expectYesNo("Cancel Changes?", false);
            EXPECT_FALSE(screen->exitScreen());
            ui().expectYesNo("Cancel Changes?", true);
        }
        EXPECT_TRUE(screen->exitScreen());
        EXPECT_TRUE(screen->closed());
        // For the customer with type 0, the Retail type seen on the screen must not have reached
        // the row.
        EXPECT_EQ(customerField(custnum, "cp_type_no").integer(), c.typeNo) << "nothing saved";
        finish(*screen);
    }
}

// --- the order actions ------------------------------------------------------------------

TEST_P(CustomerScreenTest, NewOrdersSaveFirstAndFollowAutoexit) {
    struct Case {
        const char* name;
        char kind;
        bool active;
        bool answerActive;  // the inactive question's answer, when asked
        bool newCall;
        const char* mode;   // the order screen's mode; "" when it does not open
    };
    // The kind chooses the mode order1 is called with: S gives ADD, Z gives ZERO and R gives
    // REFUND. The number passed along is 0, as there is no order yet. For an inactive customer, No
    // stops before order1 and Yes makes the customer active first.
    const Case cases[] = {
        {"standard, Save (New Call)", 'S', true, false, true, "ADD"},
        {"zero value, Save (Exit)", 'Z', true, false, false, "ZERO"},
        {"refund", 'R', true, false, false, "REFUND"},
        {"inactive, No", 'S', false, false, false, ""},
        {"inactive, Yes", 'S', false, true, false, "ADD"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_calls.clear();
        const int64_t custnum =
            addCustomer({{"lastname", Value("Order")}, {"active", Value(c.active)}});
        // An order already on file while the customer's own ord_freq has not been set, so the
        // value 1 expected below can only come from the totals being computed again.
        addOrder({{"ordernum", Value(int64_t{900 + custnum})},
                  {"custnum", Value(custnum)},
                  {"odr_total", Value(platform::Decimal::parseOrThrow("10.00"))},
                  {"odr_date", Value(Date(2024, 3, 1))}});
        core::Session& s = begin();
        fakeOrder1(s, c.newCall);
        auto screen = openEdit(s, custnum);
        if (!c.active) {
            ui().expectYesNo("Customer is currently inactive.  You cannot add an order to an "
                             "incative customer. Make Active?",
                             c.answerActive);
        }
        screen->newOrder(c.kind);
        if (std::string(c.mode).empty()) {
            EXPECT_EQ(callsOf("order1").size(), 0u);
            EXPECT_FALSE(customerField(custnum, "active").logical());
            EXPECT_FALSE(screen->closed());
        } else {
            EXPECT_EQ(callsOf("order1"), (std::vector<Call>{{"order1", {c.mode, "0"}}}));
            EXPECT_TRUE(customerField(custnum, "active").logical());
            EXPECT_EQ(customerField(custnum, "ord_freq").integer(), 1) << "totals recomputed";
            // The screen's own value is checked as well as the stored one, since an outdated copy
            // could put the old count back at the next save.
            EXPECT_EQ(platform::integerOf(screen->value("ord_freq")), 1);
            EXPECT_EQ(screen->closed(), c.newCall);
            EXPECT_EQ(lockableFromOutside(custnum), c.newCall);
        }
        finish(*screen);
    }
}

TEST_P(CustomerScreenTest, ANewOrderForANewEntryWithoutSourceKeyIsRefusedBySave) {
    core::Session& s = begin();
    s.setMemvar("clastname", Value("Nokey"));
    s.setMemvar("gc_city", Value("Town"));
    fakeOrder1(s, false);
    CustomerScreen screen(s, "ADD");
    ASSERT_TRUE(screen.open());
    // The action saves before it opens order1, and the missing source key makes that save fail.
    // The entry therefore stays a new one, order1 is not called, and the focus goes to the field
    // that has to be filled.
    screen.newOrder('S');
    EXPECT_EQ(messages(), std::vector<std::string>{"A customer record must include a Source Key."});
    EXPECT_EQ(callsOf("order1").size(), 0u);
    EXPECT_EQ(screen.mode(), "ADD");
    EXPECT_EQ(screen.takeFocusRequest(), "custadvert");
    finish(screen);
}

TEST_P(CustomerScreenTest, OrderLookupOpensTheOnlyOrderOrTheHistoryList) {
    struct Case {
        const char* name;
        std::vector<int64_t> orders;
        int64_t picked;  // what order_history leaves in custords; 0 for its exit button
        std::vector<Call> expected;
    };
    // A single main order opens directly, while two bring up the list first. A picked number above
    // a billion is brought back to its main order: 1000013001 opens 13001 and 2000014002 opens
    // 14002.
    const std::vector<Case> cases = {
        {"one main order", {11001}, 0, {{"order1", {"EDIT", "11001"}}}},
        {"two main orders, exit", {12001, 12002}, 0, {{"order_history", {}}}},
        {"two main orders, a back order picked",
         {13001, 13002},
         1000013001,
         {{"order_history", {}}, {"order1", {"EDIT", "13001"}}}},
        {"two main orders, a refund picked",
         {14001, 14002},
         2000014002,
         {{"order_history", {}}, {"order1", {"EDIT", "14002"}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_calls.clear();
        const int64_t custnum =
            addCustomer({{"lastname", Value("Look")}, {"custtype", Value("O")}});
        for (int64_t ordernum : c.orders) {
            addOrder({{"ordernum", Value(ordernum)}, {"custnum", Value(custnum)}});
        }
        // A back order of the customer's counts for nothing.
        addOrder({{"ordernum", Value(1000000000 + c.orders.front())}, {"custnum", Value(custnum)}});
        core::Session& s = begin();
        fakeOrder1(s, true);
        const int64_t picked = c.picked;
        fake(s, "order_history", [picked](core::Session& session, const std::vector<Value>&) {
            // The list module answers through the session: this flag tells that it was left by its
            // exit button, and otherwise the picked number is the row in the custords area.
            session.setMemvar("odrselexitpressed", Value(picked == 0));
            session.setMemvar("autoexit", Value(picked == 0 ? false : true));
            if (picked != 0) {
                // An area of that name may still be open, so it is closed before a new work table
                // takes the name custords.
                session.closeArea("custords");
                platform::Table& list = session.addArea(platform::WorkTable::create(
                    session.store().work(), session.store().registry().layout("custords"),
                    "custords"));
                platform::Record row(list.schema());
                row.set("ordernum", Value(picked));
                (void)list.append(row);
            }
        });
        auto screen = openEdit(s, custnum);
        screen->orderLkup();
        std::vector<Call> made;
        // Other modules may be recorded too, so only these two are kept, in the order they were
        // called. That order matters where the list has to come before the order.
        for (const Call& call : m_calls) {
            if (call.name == "order1" || call.name == "order_history") {
                made.push_back(call);
            }
        }
        EXPECT_EQ(made, c.expected);
        EXPECT_EQ(screen->closed(), c.expected.back().name == "order1") << "Save (New Call)";
        finish(*screen);
    }
}

TEST_P(CustomerScreenTest, OrderHistoryOfAnArchivedOnlyCustomerAsksFirst) {
    struct Case {
        const char* name;
        bool yes;
        std::vector<Call> expected;
    };
    const std::vector<Case> cases = {
        {"Yes: the newest archived order", true, {{"order1", {"EDIT", "21002"}}}},
        {"No: nothing on file", false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_calls.clear();
        installation();
        // Set back to false for each case. Answering Yes stores true in the login, and with that
        // left over the second case would no longer start from a login that leaves the archives
        // out.
        setLogin("ABC", {{"showarch", Value(false)}});
        const int64_t custnum = addCustomer({{"lastname", Value("Arch")},
                                             {"custtype", Value("O")},
                                             {"ord_freq", Value(2)},
                                             {"archodrfrq", Value(2)}});
        // Both orders counted for the customer are in the archive and none is in the main files.
        // That is what brings up the question, and after Yes the higher number, 21002, is the one
        // opened.
        for (int64_t ordernum : {21001, 21002}) {
            addArchivedRow(2022, "orders", {{"ordernum", Value(ordernum)}, {"custnum", Value(custnum)}});
        }
        core::Session& s = begin();
        fakeOrder1(s, false);
        auto screen = openEdit(s, custnum);
        ui().expectYesNo("No orders were found in the main data files. Search the archives?", c.yes);
        screen->orderHist();
        EXPECT_EQ(callsOf("order1"), c.expected);
        EXPECT_EQ(loginField("ABC", "showarch").logical(), c.yes);
        EXPECT_EQ(messages(), c.yes ? std::vector<std::string>{}
                                    : std::vector<std::string>{"No Orders on file for this customer."});
        finish(*screen);
    }
}

// --- Add, Delete and the rest -------------------------------------------------------------

TEST_P(CustomerScreenTest, DeleteMovesBackOrToABlankEntry) {
    struct Case {
        const char* name;
        const char* before;      // last name of the row before; "" when none is left
        bool beforeHeld;         // the row before is locked by another session
    };
    // "none left" comes first, on the empty table; later cases sort after the earlier ones.
    const Case cases[] = {
        {"none left", "", false},
        {"the row before", "B2", false},
        {"the row before in use", "B3", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const bool hasBefore = std::string(c.before).empty() == false;
        const int64_t before =
            hasBefore ? addCustomer({{"lastname", Value(c.before)}, {"firstname", Value("A")}}) : 0;
        // The name puts this row directly behind the one before it in last name order: "B2" is
        // followed by "B2Zthe row before". Deleting it therefore has to lead back to exactly that
        // row.
        const int64_t gone = addCustomer(
            {{"lastname", Value(std::string(c.before) + "Z" + c.name)}, {"firstname", Value("Z")}});
        if (c.beforeHeld) {
            core::Session& other = begin();
            standOn(other, before);
            ASSERT_TRUE(core::Locked(other, *other.area("cust"), 1));
        }
        core::Session& s = begin();
        auto screen = openEdit(s, gone);
        // Typed but not saved, so that the checks below can tell whether the text of the deleted
        // customer leaks into what the screen shows next or into the neighbouring row.
        ASSERT_TRUE(screen->setValue("firstname", Value("Typed")));
        ui().expectYesNo("Delete Entry?", true);
        EXPECT_TRUE(screen->delCust());
        const std::vector<std::string> left = rows("cust", {"custnum"});
        EXPECT_EQ(std::count(left.begin(), left.end(), std::to_string(gone)), 0) << "deleted";
        // If the row before is locked elsewhere, the screen goes to a blank entry. It does not
        // search further back, although B2 from the earlier case is still in the table.
        const bool shown = hasBefore && !c.beforeHeld;
        EXPECT_EQ(screen->text("lastname"), shown ? c.before : "");
        EXPECT_EQ(screen->mode(), shown ? "EDIT" : "ADD");
        EXPECT_EQ(platform::integerOf(screen->value("custnum")), shown ? before : -1);
        EXPECT_NE(screen->text("firstname"), "Typed");
        EXPECT_NE(screen->text("firstname"), "Z");
        if (hasBefore) {
            EXPECT_EQ(customerField(before, "firstname").text(), "A");
            if (!c.beforeHeld) {
                EXPECT_FALSE(lockableFromOutside(before)) << "the screen holds the row it shows";
            }
        }
        finish(*screen);
    }
}

TEST_P(CustomerScreenTest, DeleteIsRefusedForAShipToAndAnUnsavedEntryIsAbandoned) {
    const int64_t first = addCustomer({{"lastname", Value("Adams")}});
    const int64_t shipTo = addCustomer({{"lastname", Value("Baker")}, {"custtype", Value("S")}});
    // The order belongs to Adams but is shipped to Baker, so it is the shiptocust column that
    // protects Baker from being deleted.
    addOrder({{"ordernum", Value(31001)}, {"custnum", Value(first)}, {"shiptocust", Value(shipTo)}});
    core::Session& s = begin();
    auto screen = openEdit(s, shipTo);
    ui().expectYesNo("Delete Entry?", true);
    // The question is asked before the check, so even a confirmed deletion ends in the refusal,
    // and the customer stays on the screen.
    EXPECT_FALSE(screen->delCust());
    EXPECT_EQ(messages(), std::vector<std::string>{std::string(kIsShipToText)});
    EXPECT_EQ(platform::integerOf(screen->value("custnum")), shipTo);

    EXPECT_TRUE(screen->addCust());
    EXPECT_EQ(screen->mode(), "ADD");
    EXPECT_EQ(screen->text("cardtype"), "") << "Add starts without a method of payment";
    EXPECT_TRUE(lockableFromOutside(shipTo)) << "Add lets the shown customer go";
    ASSERT_TRUE(screen->setValue("lastname", Value("Never")));
    ui().expectYesNo("Delete Entry?", true);
    // An unsaved entry has no row to delete. The same question is asked, but the screen only drops
    // the typed text and goes back to a stored customer; both rows are still there afterwards.
    EXPECT_TRUE(screen->delCust());
    EXPECT_EQ(screen->mode(), "EDIT");
    EXPECT_EQ(platform::integerOf(screen->value("custnum")), first);
    EXPECT_EQ(rows("cust", {"lastname"}), (std::vector<std::string>{"Adams", "Baker"}));
    finish(*screen);
}

TEST_P(CustomerScreenTest, SmallActionsShowTheirNotices) {
    core::Session& s = begin();
    s.setMemvar("gc_city", Value("Town"));
    CustomerScreen screen(s, "ADD");
    ASSERT_TRUE(screen.open());
    // The new entry has the number -1, for which no label can be printed. The missing custom form
    // is reported differently, by a timed notice that needs no queued answer.
    ui().expectSystemBox("Invalid Customer no.  Unable to print a label.", platform::BoxAnswer::Ok);
    screen.printLabel();
    screen.customInfo();
    ASSERT_FALSE(ui().shown().empty());
    EXPECT_EQ(ui().shown().back(),
              (platform::ShownEntry{platform::ShownKind::TimedNotice,
                                    "Custom form has not been created."}));
    finish(screen);
}

TEST_P(CustomerScreenTest, FlaggedCommentsPopUpAndViewAllKeepsTheCustomersOwnText) {
    const int64_t custnum = addCustomer({{"lastname", Value("Pop")}, {"comments", Value("own")}});
    const Fields base = {{"custnum", Value(custnum)}, {"entdate", Value(Date(2024, 3, 1))},
                         {"sales_id", Value("ABC")}};
    auto comment = [&](int64_t number, const char* title, bool shown) {
        Fields fields = base;
        fields.push_back({"custcmtnum", Value(number)});
        fields.push_back({"title", Value(title)});
        fields.push_back({"comments", Value("text " + std::to_string(number))});
        fields.push_back({"cstdisplay", Value(shown)});
        appendRow(data(), "custcmts", fields);
    };
    comment(1, "Call back", true);
    comment(2, "Subscription Expired: Gold", true);
    comment(3, "Not shown", false);
    comment(4, "Also shown", true);
    core::Session& s = begin();
    std::vector<std::string> texts;
    // The pop-up finds its screen through active() and reads the text from the comments field of
    // the edit copy, where the screen puts it for the time of the call. The fake then overwrites
    // that field, so the test can prove that the customer's own text is put back afterwards.
    fake(s, "cstnotes", [&texts](core::Session& session, const std::vector<Value>&) {
        CustomerScreen* screen = CustomerScreen::active(session);
        ASSERT_NE(screen, nullptr);
        texts.push_back(screen->edit().copy.get("comments").text());
        screen->edit().copy.set("comments", Value("typed in the pop-up"));
    });
    auto screen = openEdit(s, custnum);
    const std::string line = std::string(70, '_') + "\n";
    auto block = [&](int number, const char* title) {
        return line + "DATE ENTERED: 03/01/2024      SALES PERSON: ABC\n\nTITLE: " + title + "\n" +
               "text " + std::to_string(number) + "\n\n\n";
    };
    // The expiry comment comes first, alone and with its number 2. The other flagged comments, 1
    // and 4, share one pop-up that is called without an argument. Comment 3 is not flagged and
    // appears only in the list of lines.
    EXPECT_EQ(callsOf("cstnotes"), (std::vector<Call>{{"cstnotes", {"2"}}, {"cstnotes", {}}}));
    EXPECT_EQ(texts, (std::vector<std::string>{block(2, "Subscription Expired: Gold"),
                                               block(1, "Call back") + block(4, "Also shown")}));
    EXPECT_EQ(screen->text("comments"), "own");
    EXPECT_EQ(screen->commentLines().size(), 4u);

    screen->viewAll();
    EXPECT_EQ(callsOf("cstnotes").size(), 3u);
    EXPECT_EQ(callsOf("cstnotes").back(), (Call{"cstnotes", {}}));
    EXPECT_EQ(screen->text("comments"), "own") << "what is typed in the pop-up is not kept";
    finish(*screen);
    // Ending the screen releases the row and also removes the screen as the session's active one,
    // so active() gives null from then on.
    EXPECT_TRUE(lockableFromOutside(custnum)) << "the end lets the customer go";
    EXPECT_EQ(CustomerScreen::active(s), nullptr);
}

TEST_P(CustomerScreenTest, CommentsReadTheRowBackAndPrintingHandsOverTheCustomer) {
    const int64_t custnum = addCustomer({{"lastname", Value("Note")}, {"custadvert", Value("K")}});
    core::Session& s = begin();
    fake(s, "custcmts", [custnum](core::Session& session, const std::vector<Value>&) {
        // The comments list adds a comment and another party changes the row meanwhile.
        platform::Table* comments = session.area("custcmts");
        platform::Record row(comments->schema());
        row.set("custcmtnum", Value(1));
        row.set("custnum", Value(custnum));
        row.set("title", Value("Called back"));
        row.set("entdate", Value(Date(2024, 3, 5)));
        (void)comments->append(row);
        // The change is made in the screen's own session, in the cust area. replace() writes to
        // the current row, so this relies on the area still standing on the shown customer.
        platform::Table* cust = session.area("cust");
        cust->replace("city", Value("Elsewhere"));
    });
    auto screen = openEdit(s, custnum);
    // Typed before the comments are opened. The screen reads the row again when the list returns,
    // so the name has to be saved first or the fresh row would replace it.
    ASSERT_TRUE(screen->setValue("firstname", Value("Nora")));
    screen->comments();
    EXPECT_EQ(callsOf("custcmts"), (std::vector<Call>{{"custcmts", {"CUSTOMER SCREEN"}}}));
    EXPECT_EQ(customerField(custnum, "firstname").text(), "Nora") << "saved first";
    EXPECT_EQ(screen->text("city"), "Elsewhere");
    // A line is the comment's number with its date and title, separated by two blanks. It appears
    // although the comment was added while the screen was open.
    EXPECT_EQ(screen->commentLines(),
              (std::vector<CommentLine>{{1, "03/05/2024  Called back"}}));

    screen->printCustDtl();
    // Printing only hands a request to the rig, so the test checks the layout's name and the
    // customer number in its single record, not a printed page.
    ASSERT_EQ(rig().reports.requests().size(), 1u);
    EXPECT_EQ(rig().reports.requests()[0].layout, "custdtls");
    ASSERT_EQ(rig().reports.requests()[0].records.size(), 1u) << "one empty line";
    EXPECT_EQ(rig().reports.requests()[0].records[0].get("custnum").integer(), custnum);
    finish(*screen);
}

// Supplies the parameters for the tests above. GoogleTest runs a TEST_P only for instantiated
// parameters, so without this line none of them would run.
QUORVANE_INSTANTIATE_ENGINES(CustomerScreenTest);

}  // namespace
}  // namespace quorvane::customers
