/*
 * Drives the customer search screen against a small fixed set of customers, live orders and
 * archived orders, checking the outcome it closes with, the `cust` row it leaves current and the
 * notices it shows. A test starts a session whose customer and filter modules are fakes, then
 * either opens the screen directly and calls its methods or lets the csearch loop open scripted
 * screens. The fakes append to a shared list of visits, which shows what the loop launched and
 * with which row and order. Preferences and installation flags are written as database rows, some
 * before the session starts and some in the middle of a test to show when the screen reads them.
 */
#include "customers/customer_search.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/startup.h"
#include "config/settings.h"
#include "core/session_exit.h"
#include "core/table_open.h"
#include "customer_fixture.h"
#include "customers/cust_not_found.h"
#include "platform/store/table.h"

namespace quorvane::testing {
namespace {

using customers::CustomerSearch;
using customers::SearchControl;
using customers::SearchOutcome;
using platform::ShownEntry;
using platform::ShownKind;
using platform::Value;

/// A module the search opens, as a fake saw it run.
struct Visit {
    std::string module;
    std::string mode;
    int64_t custnum = 0;    // the `cust` row it was opened on
    int64_t cordernum = 0;  // the order the customer screen would open
    // The defaulted comparison covers all four members, so an expected visit must also give the
    // row and order numbers, with 0 where none applies.
    friend bool operator==(const Visit&, const Visit&) = default;
};

// GoogleTest prints a mismatch through this operator. It has to stay in the namespace of Visit,
// where argument-dependent lookup finds it; otherwise a failed comparison is reported as raw
// bytes.
std::ostream& operator<<(std::ostream& os, const Visit& v) {
    return os << v.module << "(" << v.mode << ") cust " << v.custnum << " order " << v.cordernum;
}

class CustomerSearchTest : public CustomerTest {
protected:
    void SetUp() override {
        CustomerTest::SetUp();
        // The customer type defaults to "P"; a row that needs another type passes it last.
        auto add = [this](int64_t number, const char* last, const char* first, const char* phone,
                          const char* type = "P") {
            (void)addCustomer({{"custnum", Value(number)},
                               {"lastname", Value(last)},
                               {"firstname", Value(first)},
                               {"phone", Value(phone)},
                               {"custtype", Value(type)}});
        };
        // The names and numbers carry the later expectations. "sm" matches customers 2 and 3,
        // Smith and Smyth also share a Soundex code, and customer 4 is the one row of type "S",
        // which a search with srch_no_st leaves out. Changing or adding a row changes the expected
        // lists further down.
        add(1, "Johnson", "Ann", "(555) 123-4567");
        add(2, "Smith", "Bob", "(555) 987-0000");
        add(3, "Smyth", "Carl", "(666) 111-2222");
        add(4, "McDonald", "Dan", "(777) 000-0000", "S");
        add(5, "Mcintosh", "Eve", "(777) 000-0001");
        auto order = [this](int64_t number, int64_t custnum, const char* alt) {
            addOrder({{"ordernum", Value(number)},
                      {"custnum", Value(custnum)},
                      {"oth_odrnum", Value(alt)}});
        };
        // The alternate numbers cover three shapes: WEB-1 is on two orders of one customer, WEB-2
        // on orders of two customers, and WEB-3 on a single order.
        order(1001, 5, "WEB-1");
        order(1002, 5, "WEB-1");
        order(1003, 2, "WEB-2");
        order(1004, 1, "WEB-2");
        order(1005, 3, "WEB-3");
        // Customer 99 is not among the rows added above, so this order is found but leads to no
        // customer. Archived order 2002 does the same with customer 98.
        order(1006, 99, "WEB-4");
        auto archived = [this](int year, int64_t number, int64_t custnum, const char* alt) {
            addArchivedRow(year, "orders",
                           {{"ordernum", Value(number)},
                            {"custnum", Value(custnum)},
                            {"oth_odrnum", Value(alt)}});
        };
        archived(2020, 2001, 3, "ARC-1");
        archived(2019, 2002, 98, "ARC-2");
        // Number 2003 exists in two archive years with different owners: customer 1 in 2019 and
        // customer 2 in 2021. The customer the search ends on therefore tells which year was
        // taken.
        archived(2019, 2003, 1, "");
        archived(2021, 2003, 2, "");
    }

    /// A session with the fake customer screen and filter recording their visits.
    SessionRig& session(const std::string& login = "ABC") {
        // The session comes from the base fixture, and the fakes are registered again for each new
        // one. They capture this and append to the fixture's list, so visits of several sessions
        // in one test add up unless the test clears them.
        SessionRig& rig = start(login);
        for (const char* module : {"customer", "custfilt"}) {
            // module is captured by value. It points to a string literal, so it stays valid after
            // the loop variable is gone.
            rig.session->modules.add(
                module, [this, module](core::Session& s, const std::vector<Value>& args) {
                    // The order number travels in a session variable rather than an argument; when
                    // the variable does not exist the visit records 0. The `cust` table must be
                    // open at this moment, because its current row is read without a null check.
                    const Value* order = s.memvar("cordernum");
                    visits.push_back({module, args.empty() ? "" : args[0].text(),
                                      s.area("cust")->get("custnum").integer(),
                                      order != nullptr ? order->integer() : 0});
                });
        }
        return rig;
    }

    /// The search screen of a session, opened.
    std::unique_ptr<CustomerSearch> opened(SessionRig& rig) {
        // Construction and opening are separate steps, and it is open() that can end the session
        // by throwing. Tests that expect that build the screen themselves instead of calling this
        // helper.
        auto search = std::make_unique<CustomerSearch>(*rig.session);
        search->open();
        return search;
    }

    // Keeps the order of the rows, so comparing with a vector checks the sorting as well as the
    // contents.
    static std::vector<int64_t> listed(const CustomerSearch& search) {
        std::vector<int64_t> numbers;
        for (const customers::SearchRow& row : search.rows()) {
            numbers.push_back(row.custnum);
        }
        return numbers;
    }

    // Picks one kind of output from everything the fake user interface recorded, in the order
    // shown. A test can then check waits without caring about messages in between.
    static std::vector<std::string> texts(const SessionRig& rig, ShownKind kind) {
        std::vector<std::string> out;
        for (const ShownEntry& entry : rig.ui.shown()) {
            if (entry.kind == kind) {
                out.push_back(entry.text);
            }
        }
        return out;
    }

    std::vector<Visit> visits;
};

using Texts = std::vector<std::string>;

struct OrderCase {
    const char* name;
    std::function<void(CustomerSearch&)> fill;
    // Three states: no value means no question is queued, true answers yes and false answers no.
    std::optional<bool> checkArchives;  // the answer to the question, when it is asked
    bool closes;
    // Compared only when the search closes; the 0 in the other cases is a filler.
    int64_t custnum;    // the `cust` row it closes on
    // Compared in all cases. When nothing is found it is the number that was typed, or 0 if the
    // search went by alternate number.
    int64_t cordernum;  // the order the customer screen opens
    // The login's showarch flag after the search. It turns true only where an archived order leads
    // to an existing customer; order 2002, whose customer is absent, leaves it false.
    bool showarch;
    Texts messages;
    Texts waits;
};

// Order numbers are looked up among live orders first, and the archives are read only after a yes.
// A number that is negative or has eleven digits gets the "no matching" text without the question.
// An order whose customer is missing gives an error message and keeps the screen open.
TEST_P(CustomerSearchTest, OrderSearchesFindLiveArchivedAndOrphanOrders) {
    const std::vector<OrderCase> cases = {
        {"OrderNumberOverLastName",
         [](CustomerSearch& s) {
             // Both boxes are filled with conflicting data: order 1001 belongs to customer 5,
             // while "Smith" is customer 2. Closing on 5 shows that the order number wins.
             s.setOrdernum(1001);
             s.setLastname("Smith");
         },
         std::nullopt,
         true,
         5,
         1001,
         false,
         {},
         {"Searching Customers..."}},
        {"AlternateNumberOverNames",
         [](CustomerSearch& s) {
             // WEB-3 is order 1005 of customer 3, while "Mc" alone would fit customers 4 and 5.
             // The found order's own number ends up in the order box, hence the expected 1005.
             s.setAltOrdernum("WEB-3");
             s.setLastname("Mc");
         },
         std::nullopt,
         true,
         3,
         1005,
         false,
         {},
         {"Searching Customers..."}},
        {"ArchivedAfterYes",
         [](CustomerSearch& s) { s.setOrdernum(2001); },
         true,
         true,
         3,
         2001,
         true,
         {},
         {"Searching Customers..."}},
        {"ArchivedNotSearchedAfterNo",
         [](CustomerSearch& s) { s.setOrdernum(2001); },
         false,
         false,
         0,
         2001,
         false,
         {},
         {"Searching Customers..."}},
        {"NewestYearFirst",
         [](CustomerSearch& s) { s.setOrdernum(2003); },
         true,
         true,
         2,
         2003,
         true,
         {},
         {"Searching Customers..."}},
        {"LiveOrderWithoutCustomer",
         [](CustomerSearch& s) { s.setOrdernum(1006); },
         std::nullopt,
         false,
         0,
         1006,
         false,
         {"ERROR: Order record was found, but couldn't find the matching customer."},
         {"Searching Customers..."}},
        {"ArchivedOrderWithoutCustomer",
         [](CustomerSearch& s) { s.setOrdernum(2002); },
         true,
         false,
         0,
         2002,
         false,
         {"ERROR: Archived order record was found, but couldn't find the matching customer."},
         {"Searching Customers..."}},
        {"InNoYear",
         [](CustomerSearch& s) { s.setOrdernum(7777); },
         true,
         false,
         0,
         7777,
         false,
         {},
         {"Searching Customers...", "No matching orders found!"}},
        {"BeyondTenDigits",
         [](CustomerSearch& s) { s.setOrdernum(12345678901); },
         std::nullopt,
         false,
         0,
         12345678901,
         false,
         {},
         {"Searching Customers...", "No matching orders found!"}},
        {"Negative",
         [](CustomerSearch& s) { s.setOrdernum(-1001); },
         std::nullopt,
         false,
         0,
         -1001,
         false,
         {},
         {"Searching Customers...", "No matching orders found!"}},
        {"AlternateNumberArchived",
         [](CustomerSearch& s) { s.setAltOrdernum("ARC-1"); },
         true,
         true,
         3,
         2001,
         true,
         {},
         {"Searching Customers..."}},
        {"AlternateNumberExactCase",
         [](CustomerSearch& s) { s.setAltOrdernum("web-3"); },
         true,
         false,
         0,
         0,
         false,
         {},
         {"Searching Customers...", "No matching orders found!"}},
    };
    for (const OrderCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A successful archive search writes true to this flag in the login row, so it is put back
        // before the session starts. Otherwise the case after "ArchivedAfterYes" would begin with
        // it already on.
        setLogin("ABC", {{"showarch", Value(false)}});
        SessionRig& rig = session();
        auto search = opened(rig);
        c.fill(*search);
        // Tests whether an answer is present, not what it is, so a no is queued as well.
        if (c.checkArchives) {
            rig.ui.expectYesNo("Order record not found.  Check the archived data?",
                               *c.checkArchives);
        }
        search->search();
        // A queued question that was not asked would still be here, so this proves the archive
        // question did come up in the cases that expect it.
        EXPECT_TRUE(rig.ui.remainingExpectations().empty());
        EXPECT_EQ(search->closed(), c.closes);
        if (c.closes) {
            EXPECT_EQ(search->outcome(), SearchOutcome::EditCurrent);
            EXPECT_EQ(rig.session->area("cust")->get("custnum").integer(), c.custnum);
        }
        EXPECT_EQ(search->ordernum(), c.cordernum);
        EXPECT_EQ(loginField("ABC", "showarch").logical(), c.showarch);
        EXPECT_EQ(texts(rig, ShownKind::Message), c.messages);
        EXPECT_EQ(texts(rig, ShownKind::Wait), c.waits);
    }
}

struct AltCase {
    const char* name;
    const char* alt;
    bool closes;
    std::vector<int64_t> listed;
    int64_t cordernum;
};

// Closing depends on the number of orders, not customers. WEB-1 has two orders of customer 5, so
// the screen stays open and lists that customer once; WEB-3 has one order and closes at once with
// nothing listed.
TEST_P(CustomerSearchTest, AlternateNumbersOfSeveralOrdersListTheirCustomers) {
    const std::vector<AltCase> cases = {
        {"TwoOrdersOneCustomer", "WEB-1", false, {5}, 0},
        {"TwoCustomers", "WEB-2", false, {1, 2}, 0},
        {"OneOrder", "WEB-3", true, {}, 1005},
    };
    for (const AltCase& c : cases) {
        SCOPED_TRACE(c.name);
        SessionRig& rig = session();
        auto search = opened(rig);
        // The blanks around the number must not prevent a match. Leaving the box is enough to
        // start the search here; search() is not called.
        search->setAltOrdernum(std::string(" ") + c.alt + " ");
        search->leaveAltOrdernum();
        EXPECT_EQ(search->closed(), c.closes);
        EXPECT_EQ(listed(*search), c.listed);
        EXPECT_EQ(search->ordernum(), c.cordernum);
        EXPECT_EQ(texts(rig, ShownKind::TimedNotice),
                  c.closes ? Texts{}
                           : Texts{"Multiple orders found for the selected alternate order no."});
    }
}

TEST_P(CustomerSearchTest, SelectTakesTheHighlightedCustomerOrSaysItIsGone) {
    SessionRig& rig = session();
    auto search = opened(rig);
    // The list is still empty, so there is no highlighted row to take and the screen stays open
    // with an error.
    search->select();
    EXPECT_EQ(rig.ui.lastMessage(), "Error 102 - Customer not found!");
    EXPECT_FALSE(search->closed());

    search->setLastname("sm");
    search->search();
    ASSERT_EQ(listed(*search), std::vector<int64_t>({2, 3}));
    EXPECT_EQ(search->focus(), SearchControl::List);
    // The index counts from zero: in the list {2, 3}, row 1 is customer 3.
    search->highlight(1);
    search->select();
    EXPECT_TRUE(search->closed());
    // A pick from the list reports EditChosen, whereas a customer found by number or order reports
    // EditCurrent.
    EXPECT_EQ(search->outcome(), SearchOutcome::EditChosen);
    EXPECT_EQ(rig.session->area("cust")->get("custnum").integer(), 3);
}

TEST_P(CustomerSearchTest, CustomerNumberBoxClosesOnAFoundCustomer) {
    SessionRig& rig = session();
    auto search = opened(rig);
    search->setCustnum(42);
    search->leaveCustnum();
    EXPECT_FALSE(search->closed());
    EXPECT_EQ(texts(rig, ShownKind::TimedNotice), Texts{"Customer number was not found."});
    EXPECT_EQ(rig.ui.noticeTimes(),
              std::vector<std::chrono::milliseconds>({std::chrono::seconds(2)}));
    // After a failed lookup the focus stays on the box, so another number can be typed straight
    // away.
    EXPECT_EQ(search->focus(), SearchControl::CustNum);
    search->setCustnum(3);
    search->leaveCustnum();
    EXPECT_TRUE(search->closed());
    EXPECT_EQ(search->outcome(), SearchOutcome::EditCurrent);
    EXPECT_EQ(rig.session->area("cust")->get("custnum").integer(), 3);
}

struct NotFoundCase {
    const char* name;
    std::optional<bool> add;  // what a stand-in not-found screen answers; none: the real one
    bool closes;
};

TEST_P(CustomerSearchTest, NoMatchOpensTheNotFoundScreen) {
    const std::vector<NotFoundCase> cases = {
        {"AddChosen", true, true},
        {"Cancelled", false, false},
        {"RealScreenAddChosen", std::nullopt, true},
    };
    for (const NotFoundCase& c : cases) {
        SCOPED_TRACE(c.name);
        SessionRig& rig = session();
        // The trailing underscore keeps the counter from hiding the fixture's opened(), which is
        // called below in the same scope.
        int opened_ = 0;
        if (c.add) {
            rig.session->modules.add("cust_not_found",
                                     [&opened_, add = *c.add](core::Session& s, const auto&) {
                                         ++opened_;
                                         // The answer comes back through this session variable,
                                         // not through a return value.
                                         s.setMemvar("vl_go_to_cust_screen_with_add", Value(add));
                                     });
        } else {
            rig.screens.expectForm<customers::CustNotFound>(
                [](customers::CustNotFound& form) { form.addCustomer(); });
        }
        auto search = opened(rig);
        search->setLastname("Zz");
        search->search();
        EXPECT_EQ(opened_, c.add ? 1 : 0);
        EXPECT_EQ(search->closed(), c.closes);
        // When the screen stays open the outcome still reads EditCurrent, so closed() has to be
        // checked before the outcome means anything.
        EXPECT_EQ(search->outcome(), c.closes ? SearchOutcome::Add : SearchOutcome::EditCurrent);
        EXPECT_EQ(rig.ui.currentWait(), std::optional<std::string>("No matching customers found!"));
        EXPECT_EQ(search->focus(), SearchControl::CustNum);
    }
}

TEST_P(CustomerSearchTest, PhoneMaskAloneLeavesTheListOrListsAllButShipTos) {
    SessionRig& rig = session();
    auto search = opened(rig);
    // Letters among the digits are dropped: "(55a5) 12b3-4567" becomes "(555) 123-4567", which is
    // customer 1.
    search->setPhone("(55a5) 12b3-4567");
    EXPECT_EQ(search->phone(), "(555) 123-4567");
    search->search();
    EXPECT_EQ(listed(*search), std::vector<int64_t>({1}));

    // The box entered and left empty holds only the mask's fixed characters.
    search->setPhone("");
    search->enterPhone();
    EXPECT_EQ(search->phone(), customers::kPhoneEmptyText);
    // With only the mask in the box the search has nothing to match and keeps the previous result,
    // customer 1.
    search->search();
    EXPECT_EQ(listed(*search), std::vector<int64_t>({1}));

    // With srch_no_st on, the same empty mask lists everyone except customer 4, who has type "S".
    // The result is in last-name order: Johnson, Mcintosh, Smith, Smyth. The flag is changed while
    // the screen is open, so it is read when searching.
    setLogin("ABC", {{"srch_no_st", Value(true)}});
    search->search();
    EXPECT_EQ(listed(*search), std::vector<int64_t>({1, 5, 2, 3}));
    EXPECT_FALSE(search->closed());
}

TEST_P(CustomerSearchTest, SoundexPreferenceAppliesFromTheNextSearch) {
    SessionRig& rig = session();
    auto search = opened(rig);
    search->setLastname("Smyth");
    search->search();
    EXPECT_EQ(listed(*search), std::vector<int64_t>({3}));
    // Smith and Smyth both have the Soundex code S530, so the same box content now finds customer
    // 2 too. The screen is not reopened, which shows the preference is read again at each of the
    // two searches.
    setLogin("ABC", {{"sndx_srch", Value(true)}});
    search->search();
    EXPECT_EQ(listed(*search), std::vector<int64_t>({2, 3}));
}

TEST_P(CustomerSearchTest, MissingLoginRowMeansPlainComparisons) {
    setLogin("ABC", {{"sndx_srch", Value(true)}});
    SessionRig& rig = session();
    auto search = opened(rig);
    // Changed after opening, so that the search is the first step to look for the absent row. ABC
    // has Soundex on; a result of {3} instead of {2, 3} shows the search fell back to plain
    // comparison.
    rig.session->login.lastid = "ZZZ";
    search->setLastname("Smyth");
    search->search();
    EXPECT_EQ(rig.ui.lastMessage(),
              "Unable to locate sales ID [ ZZZ ] in the LOGINS table.  The "
              "LOGINS table may need to be reindexed.");
    EXPECT_EQ(listed(*search), std::vector<int64_t>({3}));
}

TEST_P(CustomerSearchTest, EveryBoxEmptyEmptiesTheListAndClearAsksFirst) {
    SessionRig& rig = session();
    auto search = opened(rig);
    search->setLastname("sm");
    search->search();
    ASSERT_EQ(listed(*search), std::vector<int64_t>({2, 3}));
    // Answering no must leave both the list and the boxes as they were.
    rig.ui.expectYesNo(" Clear Variables?", false);
    search->clear();
    EXPECT_EQ(listed(*search), std::vector<int64_t>({2, 3}));
    EXPECT_EQ(search->lastname(), "sm");
    rig.ui.expectYesNo(" Clear Variables?", true);
    search->clear();
    EXPECT_EQ(search->lastname(), "");
    EXPECT_TRUE(search->rows().empty());
    EXPECT_EQ(search->focus(), SearchControl::CustNum);
    // Clearing removes the rows from the work table srchtemp as well as from the list on screen.
    EXPECT_EQ(rig.session->area("srchtemp")->count(), 0);
}

TEST_P(CustomerSearchTest, RestoreAfterAnOrderSearchFindsTheOrderAgain) {
    SessionRig& rig = session();
    // Scripts are used up in the order they are queued, one per screen that csearch opens: search
    // for the order, restore it, exit.
    rig.screens.expectForm<CustomerSearch>([](CustomerSearch& s) {
        s.setOrdernum(1001);
        s.leaveOrdernum(false);
    });
    rig.screens.expectForm<CustomerSearch>([](CustomerSearch& s) {
        // The new pass starts with an empty order box, so the number that restore() brings back
        // has to survive outside the screen object.
        EXPECT_EQ(s.ordernum(), 0);
        s.restore();
    });
    rig.screens.expectForm<CustomerSearch>([](CustomerSearch& s) { s.exitSearch(); });
    EXPECT_EQ(customers::csearch(*rig.session), 0);
    EXPECT_TRUE(rig.screens.done());
    // Two identical visits: the restored search reached the same customer and order as the first
    // one.
    EXPECT_EQ(visits,
              std::vector<Visit>({{"customer", "EDIT", 5, 1001}, {"customer", "EDIT", 5, 1001}}));
    EXPECT_EQ(rig.session->memvar("lsrchordernum")->integer(), 0);
}

struct DispatchCase {
    const char* name;
    std::function<void(CustomerSearch&)> act;
    std::vector<Visit> visits;
    // True for outcomes that open a module, after which the loop returns to the search. Leaving by
    // exit, by ESC or by just closing the window ends the loop at once.
    bool passAgain;  // the loop shows the search once more
};

TEST_P(CustomerSearchTest, TheLoopOpensWhatTheOutcomeSays) {
    const std::vector<DispatchCase> cases = {
        {"CustomerNumber",
         [](CustomerSearch& s) {
             s.setCustnum(3);
             s.leaveCustnum();
         },
         {{"customer", "EDIT", 3, 0}},
         true},
        {"ChosenInTheList",
         [](CustomerSearch& s) {
             s.setLastname("Johnson");
             s.search();
             s.select();
         },
         {{"customer", "EDIT", 1, 0}},
         true},
        {"New", [](CustomerSearch& s) { s.newCustomer(); }, {{"customer", "ADD", 0, 0}}, true},
        {"NewByF12",
         [](CustomerSearch& s) { EXPECT_TRUE(s.pressKey("F12")); },
         {{"customer", "ADD", 0, 0}},
         true},
        {"Filtered", [](CustomerSearch& s) { s.filteredList(); }, {{"custfilt", "", 0, 0}}, true},
        {"FilteredByF7",
         [](CustomerSearch& s) { EXPECT_TRUE(s.pressKey("F7")); },
         {{"custfilt", "", 0, 0}},
         true},
        {"Exit", [](CustomerSearch& s) { s.exitSearch(); }, {}, false},
        {"Escape", [](CustomerSearch& s) { EXPECT_TRUE(s.pressKey("ESC")); }, {}, false},
        {"CloseBox", [](CustomerSearch&) {}, {}, false},
    };
    for (const DispatchCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The list belongs to the fixture and outlives a session, so without this a case would
        // also see the visits of the ones before it.
        visits.clear();
        SessionRig& rig = session();
        rig.screens.expectForm<CustomerSearch>(c.act);
        if (c.passAgain) {
            // The second screen needs a script that exits, since only leaving the search ends the
            // loop.
            rig.screens.expectForm<CustomerSearch>([](CustomerSearch& s) { s.exitSearch(); });
        }
        EXPECT_EQ(customers::csearch(*rig.session), 0);
        EXPECT_TRUE(rig.screens.done());
        // The customer the screen opened on keeps no lock once the pass is over.
        for (Visit& v : visits) {
            // Adding a customer and opening the filter do not choose a `cust` row, so whichever
            // row is current then is blanked before comparing. The order number is still compared.
            if (v.mode == "ADD" || v.module == "custfilt") {
                v.custnum = 0;
            }
        }
        EXPECT_EQ(visits, c.visits);
        // Leaving the search does not log the user out, unlike the forced endings tested below.
        EXPECT_EQ(loginField("ABC", "loggedin").logical(), true);
    }
}

TEST_P(CustomerSearchTest, PreferencesOpenWithSavingAndTheKeysComeBack) {
    SessionRig& rig = session();
    std::vector<std::vector<Value>> opened_;
    std::vector<std::string> keysMeanwhile;
    rig.session->modules.add("logins_preferences",
                             [&](core::Session& s, const std::vector<Value>& args) {
                                 opened_.push_back(args);
                                 keysMeanwhile = s.keys.boundKeys();
                             });
    auto search = opened(rig);
    search->preferences();
    // This also proves that the module ran, so the empty key list checked next was read while it
    // was open and is not just the initial value.
    EXPECT_EQ(opened_, std::vector<std::vector<Value>>({{Value(true)}}));
    EXPECT_TRUE(keysMeanwhile.empty());
    // The list is in text order, which puts F10 and F12 before F7.
    EXPECT_EQ(rig.session->keys.boundKeys(),
              std::vector<std::string>({"F10", "F12", "F7", "F8", "F9"}));
    EXPECT_FALSE(search->closed());
}

TEST_P(CustomerSearchTest, QuickQuoteOnlyWithTheSwitch) {
    for (bool on : {false, true}) {
        SCOPED_TRACE(on ? "SwitchOn" : "SwitchOff");
        setInstallationRow("switches", {{"quickquote", Value(on)}});
        SessionRig& rig = session();
        core::Session& s = *rig.session;
        // The switches table has to be opened before its row is selected. The last part of this
        // test skips both steps and gets no quote button, although the stored switch is on by
        // then.
        core::OPENTABLE(s, "switches", s.dataSet.originaldir);
        (void)config::selectClientSwitches(s);
        std::vector<std::vector<Value>> quoted;
        s.modules.add("order1", [&](core::Session& session, const std::vector<Value>& args) {
            quoted.push_back(args);
            // The variable is filled before the screen opens, so an empty text here shows that it
            // was cleared before the order module started.
            EXPECT_EQ(session.memvar("vc_todaysccnum")->text(), "");
            // The order module is entered with -1 and reports the saved customer by overwriting
            // it. With 5 set, the search closes with `cust` on row 5.
            EXPECT_EQ(session.memvar("custnum")->integer(), -1);
            session.setMemvar("custnum", Value(int64_t{5}));
        });
        s.setMemvar("vc_todaysccnum", Value("4111111111111111"), true);
        auto search = opened(rig);
        EXPECT_EQ(search->quickQuoteShown(), on);
        EXPECT_EQ(search->pressKey("F6"), on);
        EXPECT_EQ(quoted.size(), on ? 1U : 0U);
        EXPECT_EQ(search->closed(), on);
        if (on) {
            EXPECT_EQ(quoted[0], std::vector<Value>({Value("NO CUST QUOTE"), Value(0)}));
            EXPECT_EQ(search->custnum(), 5);
            EXPECT_EQ(s.area("cust")->get("custnum").integer(), 5);
        }
    }
    // Without the switches row open the field cannot be read: no quote either.
    SessionRig& rig = session();
    bool ran = false;
    rig.session->modules.add("order1", [&](core::Session&, const auto&) { ran = true; });
    auto search = opened(rig);
    EXPECT_FALSE(search->quickQuoteShown());
    EXPECT_FALSE(search->pressKey("F6"));
    // Calling the method directly bypasses the key, and it still must not start the order module.
    search->quickQuote(true);
    EXPECT_FALSE(ran);
}

TEST_P(CustomerSearchTest, UnsavedQuoteLeavesTheScreenOnLastName) {
    setInstallationRow("switches", {{"quickquote", Value(true)}});
    SessionRig& rig = session();
    core::Session& s = *rig.session;
    core::OPENTABLE(s, "switches", s.dataSet.originaldir);
    (void)config::selectClientSwitches(s);
    // This order module returns without setting a customer number, as when a quote is left
    // unsaved.
    s.modules.add("order1", [](core::Session&, const auto&) {});
    auto search = opened(rig);
    // Starts on a different box so that the move to the last name is visible.
    search->setFocus(SearchControl::Phone);
    search->quickQuote(true);
    EXPECT_FALSE(search->closed());
    EXPECT_EQ(search->focus(), SearchControl::LastName);
    // Still the five customers from SetUp: an abandoned quote adds none.
    EXPECT_EQ(rows("cust", {"custnum"}).size(), 5U);
}

struct ForceOutCase {
    const char* name;
    std::function<void(SessionRig&)> run;
    const char* notice;
    std::chrono::seconds time;
    // Only the check made by the csearch loop closes the tables; the two made by the screen itself
    // leave `cust` open.
    bool tablesClosed;
};

TEST_P(CustomerSearchTest, ForceOutEndsTheSessionWithItsNotice) {
    const std::vector<ForceOutCase> cases = {
        {"AtAPass", [](SessionRig& rig) { (void)customers::csearch(*rig.session); },
         customers::kPassForceOutText, std::chrono::seconds(5), true},
        {"AtOpening",
         [](SessionRig& rig) {
             // Opens the screen without the loop, so that the screen's own check meets the flag
             // rather than the one at the start of a pass.
             CustomerSearch search(*rig.session);
             search.open();
         },
         customers::kOpenForceOutText, std::chrono::seconds(10), false},
        {"AtASearch",
         [this](SessionRig& rig) {
             // The flag is off while the screen opens and goes on before the search; otherwise
             // open() would already throw.
             setInstallationRow("cfg", {{"forceout", Value(false)}});
             CustomerSearch search(*rig.session);
             search.open();
             setInstallationRow("cfg", {{"forceout", Value(true)}});
             search.setLastname("Smith");
             search.search();
             // search() does not throw here. It closes the screen and holds the exception until
             // rethrowPending() is called, which is where SessionEnd reaches the caller.
             EXPECT_TRUE(search.closed());
             search.rethrowPending();
         },
         customers::kSearchForceOutText, std::chrono::seconds(10), false},
    };
    for (const ForceOutCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The case before left the login marked as logged out, so it is set again to make the
        // false read below the result of this case.
        setLogin("ABC", {{"loggedin", Value(true)}});
        setInstallationRow("cfg", {{"forceout", Value(true)}});
        SessionRig& rig = session();
        EXPECT_THROW(c.run(rig), core::SessionEnd);
        EXPECT_EQ(texts(rig, ShownKind::TimedNotice), Texts{c.notice});
        EXPECT_EQ(rig.ui.noticeTimes(), std::vector<std::chrono::milliseconds>({c.time}));
        EXPECT_FALSE(loginField("ABC", "loggedin").logical());
        EXPECT_EQ(rig.session->area("cust") == nullptr, c.tablesClosed);
        EXPECT_TRUE(visits.empty());
    }
    // The cases end with the flag on, so it is switched off before the test finishes.
    setInstallationRow("cfg", {{"forceout", Value(false)}});
}

TEST_P(CustomerSearchTest, LoginTakenOverElsewhereEndsTheSession) {
    // The login row holds a login time other than this session's own, which open() treats as a
    // login from elsewhere. Unlike a forced exit at opening, this also closes the tables.
    setLogin("ABC", {{"logintime", Value("11:11:11")}});
    SessionRig& rig = session();
    CustomerSearch search(*rig.session);
    EXPECT_THROW(search.open(), core::SessionEnd);
    EXPECT_EQ(rig.ui.lastMessage(), core::kLoginTakenOverText);
    EXPECT_EQ(rig.session->area("cust"), nullptr);
}

TEST_P(CustomerSearchTest, OpeningReleasesRecordLocksButKeepsTheWorkstationLock) {
    SessionRig& rig = session();
    core::Session& s = *rig.session;
    // Locks this workstation's row in local_cfg, which the asserts below confirm before the screen
    // is opened.
    app::takeSessionRow(s);
    platform::Table* local = s.area("local_cfg");
    ASSERT_NE(local, nullptr);
    ASSERT_TRUE(local->isLocked());
    platform::Table& cust = *s.area("cust");
    ASSERT_TRUE(cust.seek(Value(int64_t{3}), platform::SeekMode::Exact));
    // A record lock left over from earlier work. Opening the screen must release this one while
    // leaving the lock on local_cfg alone.
    ASSERT_TRUE(cust.lock());
    auto search = opened(rig);
    EXPECT_FALSE(cust.isLocked());
    EXPECT_TRUE(local->isLocked());
    // Reads the row again, because opening the screen stores the current time in it as the last
    // activity.
    local->refresh();
    EXPECT_EQ(local->get("last_atv").dateTime(), rig.clock.now());
}

TEST_P(CustomerSearchTest, OpeningEmptiesTheListAndPutsTheFocus) {
    for (bool customerFirst : {false, true}) {
        SCOPED_TRACE(customerFirst ? "CustomerNumberFirst" : "LastNameFirst");
        // This setting decides which box gets the focus on opening and also where leaving an empty
        // order box leads.
        setDataCfg({{"custnmfrst", Value(customerFirst)}});
        SessionRig& rig = session();
        auto first = opened(rig);
        first->setLastname("sm");
        first->search();
        ASSERT_EQ(rig.session->area("srchtemp")->count(), 2);
        // The second screen uses the same session, so the two rows of the first search would still
        // be in srchtemp if nothing emptied it.
        first.reset();
        auto search = opened(rig);
        EXPECT_EQ(rig.session->area("srchtemp")->count(), 0);
        EXPECT_EQ(search->focus(),
                  customerFirst ? SearchControl::CustNum : SearchControl::LastName);
        search->setFocus(SearchControl::OrderNum);
        // Leaving the empty order box moves the focus to the last name when the customer number
        // comes first; otherwise it stays on the order number.
        search->leaveOrdernum(true);
        EXPECT_EQ(search->focus(),
                  customerFirst ? SearchControl::LastName : SearchControl::OrderNum);
        EXPECT_EQ(rig.session->keys.boundKeys(),
                  std::vector<std::string>({"F10", "F12", "F7", "F8", "F9"}));
    }
}

// TEST_P bodies do not run until their suite is given parameters, which this line does. It must
// stay inside the unnamed namespace, where CustomerSearchTest is visible.
QUORVANE_INSTANTIATE_ENGINES(CustomerSearchTest);

}  // namespace
}  // namespace quorvane::testing
