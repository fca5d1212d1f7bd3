/*
 * Exercises the customer details screen, which works over an open customer screen and shares its
 * copy of the customer: what is entered here reaches the database when the customer screen saves,
 * or when a button saves first. A typical test stores rows, calls begin() for a session, opens the
 * customer screen, builds the details over it, acts, and ends with exit() and finish(). Windows
 * and questions that an action brings up have to be scripted before that action. Other modules are
 * replaced by fakes, and their calls are compared through m_calls.
 */
#include "customers/customer_details.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/record_locks.h"
#include "core/table_open.h"
#include "customers/customer_card.h"
#include "customers/customer_record.h"
#include "customers/customer_screen.h"
#include "customers/ship_to.h"
#include "customer_fixture.h"
#include "platform/files/dbf_file.h"
#include "platform/store/table.h"
#include "support/temp_dir.h"

namespace quorvane::customers {
namespace {

using platform::Date;
using platform::DateTime;
using platform::Decimal;
using platform::MessageKind;
using platform::Value;
using testing::Fields;

// Masked, this number reads ************1111. The mask keeps none of the leading 4111, which is
// why a search for 4111 finds a leaked number but not a masked one.
constexpr const char* kVisa = "4111111111111111";

using Call = testing::ModuleCall;

// Holds the session in use and the helpers that the tests share. The accessors for messages and
// scripted windows go through m_rig, so they fail before the first begin() and afterwards speak of
// the latest one.
class CustomerDetailsTest : public testing::CustomerTest {
protected:
    // Starts a session and makes it the one that ui(), screens() and messages() read. Two lock
    // attempts keep a test short when a record is held elsewhere. A test that needs a second
    // session beside this one calls start() directly, which leaves m_rig where it is.
    core::Session& begin(const std::string& login = "ABC") {
        testing::SessionRig& rig = start(login);
        m_rig = &rig;
        rig.session->lockRetry.attempts = 2;
        return *rig.session;
    }

    platform::ScriptedUi& ui() { return m_rig->ui; }
    platform::ScriptedScreens& screens() { return m_rig->screens; }
    std::vector<std::string> messages() const { return m_rig->ui.messages(MessageKind::Message); }

    // Visa comes first and Check second by displayord, and the tests choose them by position:
    // chooseMethod(1) ends with card type V stored. Visa alone has a mask.
    void addMethods() {
        appendRow(data(), "pmtmthds",
                  {{"pmtmethod", Value("Visa")},
                   {"methodkey", Value("V")},
                   {"displayord", Value("1")},
                   {"mask", Value("9999-9999-9999-9999")}});
        appendRow(
            data(), "pmtmthds",
            {{"pmtmethod", Value("Check")}, {"methodkey", Value("C")}, {"displayord", Value("2")}});
    }

    // Opens the customer screen for a new customer with what a save needs. The variables are set
    // before the screen is built, and the caller must keep the returned screen alive longer than
    // any details screen built over it.
    std::unique_ptr<CustomerScreen> openAdd(core::Session& s) {
        s.setMemvar("clastname", Value("Newman"));
        s.setMemvar("gc_city", Value("Town"));
        auto screen = std::make_unique<CustomerScreen>(s, "ADD");
        EXPECT_TRUE(screen->open());
        EXPECT_TRUE(screen->setValue("custadvert", Value("K1")));
        return screen;
    }

    /// A stored customer with a vaulted card number, as the customer screen saves it.
    int64_t customerWithCard(const Fields& fields, const std::string& number = kVisa) {
        const int64_t custnum = addCustomer(fields);
        // This replaces the current session, so callers begin their own afterwards instead of
        // using one they started before.
        core::Session& s = begin();
        auto screen = openEdit(s, custnum);
        EXPECT_TRUE(screen->setValue("cardnum", Value(number)));
        EXPECT_EQ(screen->save(), 0);
        screen->end();
        return custnum;
    }

    // Ends both screens, the details before the customer screen under them, and then checks that
    // nothing was left over: no pending exception, no scripting failure, no unanswered question
    // and no expected window that never opened. Tests that expect something not to happen rely on
    // this last part too.
    void finish(CustomerDetails& details, CustomerScreen& screen) {
        details.finish();
        screen.end();
        EXPECT_NO_THROW(details.rethrowPending());
        EXPECT_NO_THROW(screen.rethrowPending());
        EXPECT_EQ(ui().failures(), std::vector<std::string>{});
        EXPECT_EQ(ui().remainingExpectations(), std::vector<std::string>{});
        EXPECT_TRUE(screens().done());
    }

    /// Writes fields of a `cust` row through a session, as a screen run over the customer
    /// screen writes it (under the record lock that session holds).
    static void writeCustomer(core::Session& s, int64_t custnum, const Fields& fields) {
        std::unique_ptr<platform::Table> cust =
            core::openDataSetApart(s, "cust", "_fake", "custnum");
        // A fatal assertion leaves this function only, not the test that called it, so a failed
        // write shows up again in the caller's later checks.
        ASSERT_NE(cust, nullptr);
        ASSERT_TRUE(cust->seek(Value(custnum), platform::SeekMode::Exact)) << custnum;
        cust->replace(fields);
    }

    // Reads the card number back in clear, or an empty string when the customer has none. It
    // begins a new session, which moves m_rig, so finish() and checks of messages() for the old
    // session have to come before it.
    std::string storedCard(int64_t custnum) {
        core::Session& s = begin();
        platform::Table* cust = s.area("cust");
        EXPECT_TRUE(cust->setOrder("custnum"));
        EXPECT_TRUE(cust->seek(Value(custnum), platform::SeekMode::Exact));
        std::optional<platform::Secret> number = customerCardNumber(s, cust->record());
        return number ? std::string(number->reveal()) : std::string();
    }

    // Set by begin() and not owned here; null until then.
    testing::SessionRig* m_rig = nullptr;
};

// --- the card box ------------------------------------------------------------------------

TEST_P(CustomerDetailsTest, TheCardBoxShowsTheMaskedNumberAndKeepsItUnlessRetyped) {
    addMethods();
    struct Case {
        const char* name;
        const char* cardtype;
        int chooseMethod;   // -1: none chosen
        const char* typed;  // nullptr: the box is passed through untouched
        bool accepted;
        const char* shownBefore;  // the box on opening
        const char* stored;       // the number in the vault after the save
    };
    // The rows cover three outcomes. A box holding the unchanged mask, or nothing because the
    // method is not listed, keeps the stored number. A retyped number replaces it without its
    // dashes, 4222-2222-2222-2 becoming 4222222222222. An emptied box removes it. A mask with one
    // asterisk missing counts as a typed number and is refused.
    const Case cases[] = {
        {"listed method shows the masked number", "V", -1, nullptr, true, "************1111",
         kVisa},
        {"unlisted method shows nothing and keeps the number", "X", -1, nullptr, true, "", kVisa},
        {"unlisted method, a method chosen, shows it", "X", 1, nullptr, true, "", kVisa},
        {"the shown mask left as it is keeps the number", "V", -1, "************1111", true,
         "************1111", kVisa},
        {"a new number loses its dashes", "V", -1, "4222-2222-2222-2", true, "************1111",
         "4222222222222"},
        {"an emptied box clears the number", "V", -1, "", true, "************1111", ""},
        {"an edited mask is refused", "V", -1, "***********1111", false, "************1111", kVisa},
        {"letters are refused", "V", -1, "abc", false, "************1111", kVisa},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_calls.clear();
        // The customer is stored with its card through a customer screen of its own, so the
        // details below meet a number that is already in the vault.
        const int64_t custnum =
            customerWithCard({{"lastname", Value("Card")}, {"cardtype", Value(c.cardtype)}});
        core::Session& s = begin();
        auto screen = openEdit(s, custnum);
        CustomerDetails details(s, *screen);
        details.open();
        EXPECT_EQ(details.cardBox(), c.shownBefore);
        // With the unlisted type X the box opens empty although a number is stored; choosing a
        // listed method brings up the mask of that same number.
        if (c.chooseMethod >= 0) {
            ASSERT_TRUE(details.chooseMethod(c.chooseMethod));
            EXPECT_EQ(details.cardBox(), "************1111");
        }
        if (c.typed != nullptr) {
            ASSERT_TRUE(details.typeCard(c.typed));
        }
        // An untouched box must pass as well: leaving it compares as accepted in the cases where
        // nothing was typed.
        EXPECT_EQ(details.leaveCard(), c.accepted);
        EXPECT_EQ(messages(), c.accepted ? std::vector<std::string>{}
                                         : std::vector<std::string>{"Invalid credit card number."});
        // A refusal must not trap the user for good. The first exit() is turned down without
        // repeating the message, and putting the shown mask back makes the box acceptable again,
        // so the exit() further down can close the screen with the old number kept.
        if (!c.accepted) {
            EXPECT_EQ(details.cardBox(), c.typed) << "the box stays as typed";
            details.exit();
            EXPECT_FALSE(details.closed()) << "a refused number keeps the screen open";
            EXPECT_EQ(messages().size(), 1u) << "its message shown once";
            ASSERT_TRUE(details.typeCard(c.shownBefore));
            EXPECT_TRUE(details.leaveCard());
        }
        // Looks through the text columns of the shared copy for the run 2222, which among these
        // cases occurs only in the number 4222222222222. Text with an asterisk is let through
        // because a mask is allowed there.
        for (int i = 0; i < screen->edit().copy.size(); ++i) {
            const Value& v = screen->edit().copy.at(i);
            // The vault's own columns hold the sealed number and its keyed hash, whose hex
            // digits may spell "2222" by chance.
            const std::string& name =
                screen->edit().copy.schema().fields().at(static_cast<size_t>(i)).name;
            if (name.ends_with("_enc") || name.ends_with("_hmac"))
                continue;
            EXPECT_FALSE(v.isText() && v.text().find("2222") != std::string::npos &&
                         v.text().find('*') == std::string::npos)
                << "no clear digits in the copy";
        }
        // Closing comes before saving: the details hand their changes to the copy, and the
        // customer screen's save writes them.
        details.exit();
        ASSERT_EQ(screen->save(), 0);
        finish(details, *screen);
        EXPECT_EQ(storedCard(custnum), c.stored);
        // Choosing a method changes the stored card type to V; without a choice even the unlisted
        // X stays as it was.
        EXPECT_EQ(customerField(custnum, "cardtype").text(),
                  c.chooseMethod == 1 ? "V" : c.cardtype);
    }
}

// Covers the way out that never calls leaveCard() or exit(): the scripted callback types and
// returns, and the window then closes. A good number is taken as if the box had been left. A bad
// one brings the message, but here the screen closes all the same and the stored number stays,
// unlike exit(), which keeps the screen open.
TEST_P(CustomerDetailsTest, ClosingWhileTypingTakesTheCardAsIfItsBoxWereLeft) {
    addMethods();
    struct Case {
        const char* typed;
        bool refused;
        const char* stored;
    };
    // Spaces are dropped like dashes, so 4222 2222 2222 2 is stored as 4222222222222.
    const Case cases[] = {
        {"4222 2222 2222 2", false, "4222222222222"},
        {"no number", true, kVisa},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const int64_t custnum =
            customerWithCard({{"lastname", Value("Typist")}, {"cardtype", Value("V")}});
        core::Session& s = begin();
        auto screen = openEdit(s, custnum);
        // The window opens inside details() further down, so what happens in it has to be scripted
        // first.
        screens().expectForm<CustomerDetails>([&](CustomerDetails& details) {
            ASSERT_TRUE(details.typeCard(c.typed));
            // The close box, with the cursor still in the card box.
        });
        screen->details();
        EXPECT_EQ(messages(), c.refused ? std::vector<std::string>{"Invalid credit card number."}
                                        : std::vector<std::string>{});
        ASSERT_EQ(screen->save(), 0);
        screen->end();
        EXPECT_EQ(storedCard(custnum), c.stored);
    }
}

// Runs the cases on one open screen and then follows a valid date through closing and saving.
TEST_P(CustomerDetailsTest, TheExpiryIsCheckedAsItIsLeft) {
    struct Case {
        const char* typed;
        bool valid;
    };
    // The clock stands on 03/05/2024.
    const Case cases[] = {
        {"12/80", true}, {"01/81", false}, {"", true},       {"/", true},      {"  /  ", true},
        {"03/24", true}, {"02/24", false}, {"12/23", false}, {"13/30", false}, {"01/25", true},
    };
    const int64_t custnum = addCustomer({{"lastname", Value("Exp")}});
    core::Session& s = begin();
    auto screen = openEdit(s, custnum);
    CustomerDetails details(s, *screen);
    details.open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // Drops the messages of the previous case, since one session serves them all and
        // messages() returns everything shown so far.
        ui().clear();
        ASSERT_TRUE(details.setExpiry(c.typed));
        EXPECT_EQ(details.leaveExpiry(), c.valid);
        EXPECT_EQ(messages(),
                  c.valid ? std::vector<std::string>{}
                          : std::vector<std::string>{"Invalid credit card expiration date."});
    }
    // The loop ended on 01/25, so a different date is set here; finding 12/80 in the row after the
    // save proves that this entry was the one written.
    ASSERT_TRUE(details.setExpiry("12/80"));
    details.exit();
    EXPECT_EQ(customerField(custnum, "exp").text(), "") << "closing saves nothing";
    ASSERT_EQ(screen->save(), 0);
    EXPECT_EQ(customerField(custnum, "exp").text(), "12/80");
    finish(details, *screen);
}

// The security code may live in one session variable and nowhere else. The test checks the copy
// after every entry and the stored row after the save, and both must stay empty.
TEST_P(CustomerDetailsTest, TheSecurityCodeGoesOnlyToTheCallsSecret) {
    const int64_t custnum = addCustomer({{"lastname", Value("Code")}});
    core::Session& s = begin();
    auto screen = openEdit(s, custnum);
    CustomerDetails details(s, *screen);
    details.open();
    struct Case {
        const char* typed;
        bool accepted;
        const char* secret;
    };
    // The order of the rows matters because they share one screen. Three or four digits or nothing
    // are accepted, and a refused entry leaves the last accepted one standing: after 123, both
    // 12345 and 12a still give 123.
    const Case cases[] = {
        {"123", true, "123"},   {"12345", false, "123"}, {"12a", false, "123"},
        {"9876", true, "9876"}, {"", true, ""},          {"4321", true, "4321"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(details.setCvv(c.typed), c.accepted);
        ASSERT_NE(s.memvar("vc_todayscc_cvv2num"), nullptr);
        EXPECT_EQ(s.memvar("vc_todayscc_cvv2num")->text(), c.secret);
        // The mask has one asterisk per digit of the code held, so 9876 shows as four and an
        // emptied code as none.
        EXPECT_EQ(details.cvvMask(), std::string(std::string(c.secret).size(), '*'));
        EXPECT_EQ(screen->edit().copy.get("cvv2").text(), "");
    }
    details.exit();
    ASSERT_EQ(screen->save(), 0);
    EXPECT_EQ(customerField(custnum, "cvv2").text(), "");
    finish(details, *screen);
}

// With hide_ccnum on, the card boxes refuse changes to an existing customer but stay open for a
// new one, whose number has to be entered somewhere.
TEST_P(CustomerDetailsTest, HiddenCardsAreClosedWhenEditingOnly) {
    addMethods();
    setDataCfg({{"hide_ccnum", Value(true)}});
    // The setting is already on at this point, yet the number is stored: it closes the boxes of
    // the details screen, not setValue() on the customer screen.
    const int64_t custnum =
        customerWithCard({{"lastname", Value("Hidden")}, {"cardtype", Value("V")}});
    for (const char* mode : {"EDIT", "ADD"}) {
        SCOPED_TRACE(mode);
        core::Session& s = begin();
        auto screen = std::string(mode) == "EDIT" ? openEdit(s, custnum) : openAdd(s);
        CustomerDetails details(s, *screen);
        details.open();
        const bool editing = std::string(mode) == "EDIT";
        EXPECT_EQ(details.cardHidden(), editing);
        // The return values are the check here: false from a closed box, true from an open one.
        // The hidden box must still let the cursor leave, as leaveCard() shows below.
        EXPECT_EQ(details.chooseMethod(2), !editing);
        EXPECT_EQ(details.typeCard("4222222222222"), !editing);
        EXPECT_EQ(details.setExpiry("12/30"), !editing);
        EXPECT_TRUE(details.setCvv("123")) << "the security code is not hidden";
        EXPECT_TRUE(details.leaveCard());
        EXPECT_EQ(details.viewRecordEnabled(), editing);
        details.exit();
        finish(details, *screen);
    }
    // Neither run saved, and the editing run could not change the card, so the number stored at
    // the start must still be there.
    EXPECT_EQ(storedCard(custnum), kVisa);
}

// --- the bound boxes and closing ---------------------------------------------------------

TEST_P(CustomerDetailsTest, ClosingKeepsTheChangesInTheCopyAndSavesNothing) {
    // The details choose a purchase type by its type_num, 1 or 2 here, and the customer screen
    // shows the matching purch_type text.
    appendRow(data(), "customer_purchase_types",
              {{"type_num", Value(1)}, {"purch_type", Value("Retail")}});
    appendRow(data(), "customer_purchase_types",
              {{"type_num", Value(2)}, {"purch_type", Value("Gold")}});
    const int64_t custnum = addCustomer({{"lastname", Value("Bound")},
                                         {"balance", Value(Decimal::parse("20").value())},
                                         {"cp_type_no", Value(1)}});
    core::Session& s = begin();
    // One inner list per term; the screen offers the text of its first element, in this order.
    s.arrays.termsarr = {{Value("COD")}, {Value("Net 30")}};
    auto screen = openEdit(s, custnum);
    s.screens().setMainWindow({});
    screens().expectForm<CustomerDetails>([](CustomerDetails& details) {
        EXPECT_EQ(details.terms(), (std::vector<std::string>{"COD", "Net 30"}));
        EXPECT_EQ(details.balanceText(), "$20.00");
        EXPECT_TRUE(details.setValue("termsdesc", Value("Net 30")));
        EXPECT_TRUE(details.setValue("comments", Value("Slow payer.\r\nCall first.")));
        EXPECT_TRUE(details.setValue("no_case", Value(true)));
        EXPECT_TRUE(details.setValue("cp_expires", Value("12/31/2024")));
        // Month 13 and day 45 make no date, so the box refuses it and can still take the next one.
        // Dates are read month first: 01/02/2020 is stored as the second of January.
        EXPECT_FALSE(details.setValue("entdate", Value("13/45/2024")));
        EXPECT_TRUE(details.setValue("entdate", Value("01/02/2020")));
        EXPECT_FALSE(details.setValue("lastname", Value("Other"))) << "not a box of this screen";
        // The argument is a type_num, not a position. Number 9 has no row, so it is refused and
        // the choice of 2 stays in place, as the stored value shows later.
        EXPECT_TRUE(details.choosePurchaseType(2));
        EXPECT_FALSE(details.choosePurchaseType(9));
        details.todaysDate();
        EXPECT_EQ(details.text("contact_dt"), "03/05/2024");
        // Left by its close box.
    });
    screen->details();
    EXPECT_EQ(s.area("temp_cat_hist"), nullptr) << "dropped as the screen closes";
    // Between closing and saving the two sides differ: the row still has no terms and type 1,
    // while the customer screen already shows Net 30 and Gold.
    EXPECT_EQ(customerField(custnum, "termsdesc").text(), "");
    EXPECT_EQ(customerField(custnum, "cp_type_no").integer(), 1);
    EXPECT_EQ(screen->text("termsdesc"), "Net 30");
    EXPECT_EQ(screen->c_cust_purchase_type(), "Gold");
    ASSERT_EQ(screen->save(), 0);
    EXPECT_EQ(customerField(custnum, "termsdesc").text(), "Net 30");
    EXPECT_EQ(customerField(custnum, "comments").text(), "Slow payer.\r\nCall first.");
    EXPECT_TRUE(customerField(custnum, "no_case").logical());
    EXPECT_EQ(customerField(custnum, "cp_expires").date(), Date(2024, 12, 31));
    EXPECT_EQ(customerField(custnum, "entdate").date(), Date(2020, 1, 2));
    EXPECT_EQ(customerField(custnum, "contact_dt").date(), Date(2024, 3, 5));
    EXPECT_EQ(customerField(custnum, "cp_type_no").integer(), 2);
    screen->end();
    EXPECT_EQ(ui().failures(), std::vector<std::string>{});
}

// Checks which mailings are listed and in what order, and that the temporary table behind the list
// lives exactly as long as the screen.
TEST_P(CustomerDetailsTest, TheCatalogsSentAreTheCustomersInTheOrderTheyWereRecorded) {
    const int64_t custnum = addCustomer({{"lastname", Value("Reader")}});
    addDataRow("catalogs", {{"catnum", Value(7)}, {"cattitle", Value("Spring")}});
    addDataRow("catalogs", {{"catnum", Value(8)}, {"cattitle", Value("Autumn")}});
    // Stored out of order on purpose: September 2023, March 2023, then January 2024, with another
    // customer's row between them. The list must sort by tag_dt_tm and leave that row out. Catalog
    // 9 has no row in catalogs, so its mailing is still listed but with an empty title.
    const Fields sent[] = {
        {{"custnum", Value(custnum)},
         {"catnum", Value(8)},
         {"tag_dt_tm", Value(DateTime(Date(2023, 9, 1), 9, 0, 0))}},
        {{"custnum", Value(custnum)},
         {"catnum", Value(7)},
         {"tag_dt_tm", Value(DateTime(Date(2023, 3, 1), 8, 30, 0))}},
        {{"custnum", Value(custnum + 100)},
         {"catnum", Value(7)},
         {"tag_dt_tm", Value(DateTime(Date(2023, 1, 1), 8, 0, 0))}},
        {{"custnum", Value(custnum)},
         {"catnum", Value(9)},
         {"tag_dt_tm", Value(DateTime(Date(2024, 1, 2), 10, 0, 0))}},
    };
    for (const Fields& row : sent) {
        addDataRow("catalogs_sent_to_custs", row);
    }
    for (const char* mode : {"EDIT", "ADD"}) {
        SCOPED_TRACE(mode);
        core::Session& s = begin();
        auto screen = std::string(mode) == "EDIT" ? openEdit(s, custnum) : openAdd(s);
        CustomerDetails details(s, *screen);
        details.open();
        const std::vector<CatalogSent> expected =
            std::string(mode) == "EDIT"
                ? std::vector<CatalogSent>{{"Spring", "03/01/2023 08:30:00"},
                                           {"Autumn", "09/01/2023 09:00:00"},
                                           {"", "01/02/2024 10:00:00"}}
                : std::vector<CatalogSent>{};
        EXPECT_EQ(details.catalogsSent(), expected);
        // A new customer has no mailings, but the table is still created, just without rows.
        ASSERT_NE(s.area("temp_cat_hist"), nullptr);
        int64_t rows = 0;
        // Counts by walking the table from the top, so the table and the list are compared
        // independently of each other.
        for (s.area("temp_cat_hist")->goTop(); !s.area("temp_cat_hist")->eof();
             s.area("temp_cat_hist")->skip()) {
            ++rows;
        }
        EXPECT_EQ(rows, static_cast<int64_t>(expected.size()));
        details.exit();
        finish(details, *screen);
        EXPECT_EQ(s.area("temp_cat_hist"), nullptr);
    }
}

// --- View Record -----------------------------------------------------------------------------

TEST_P(CustomerDetailsTest, ViewRecordShowsTheStoredRowWithoutItsCardSecrets) {
    // The card number goes in through the customer screen; exp and cvv2 are put straight into the
    // row, so there is a stored security code that the window has to leave out.
    const int64_t custnum = customerWithCard(
        {{"lastname", Value("Stored")}, {"exp", Value("12/30")}, {"cvv2", Value("999")}});
    for (const bool hide : {false, true}) {
        SCOPED_TRACE(hide);
        setDataCfg({{"hide_ccnum", Value(hide)}});
        core::Session& s = begin();
        auto screen = openEdit(s, custnum);
        // Changes the copy without saving, so that the window's last name tells whether it read
        // the row or the copy.
        ASSERT_TRUE(screen->setValue("lastname", Value("Unsaved")));
        CustomerDetails details(s, *screen);
        details.open();
        // DetailsGrid serves both this window and the RFM one, and the form name says which of
        // them is expected.
        screens().expectForm<DetailsGrid>(DetailsGrid::kRecordForm, [&](DetailsGrid& grid) {
            EXPECT_EQ(grid.title(), "Customer Record");
            EXPECT_EQ(grid.headings(), (std::vector<std::string>{"Field", "Value"}));
            std::map<std::string, std::string> fields;
            for (const std::vector<std::string>& row : grid.rows()) {
                ASSERT_EQ(row.size(), 2u);
                fields[row[0]] = row[1];
                // Runs over every column, so a card number in clear would be found wherever it
                // appeared, not only under cardnum.
                EXPECT_EQ(row[1].find("4111"), std::string::npos) << row[0];
            }
            EXPECT_EQ(fields["lastname"], "Stored") << "the stored row, not the copy";
            EXPECT_EQ(fields["custnum"], std::to_string(custnum));
            // Hiding blanks the mask and the expiry as well; without it the mask and 12/30 are
            // shown.
            EXPECT_EQ(fields["cardnum"], hide ? "" : "************1111");
            EXPECT_EQ(fields["exp"], hide ? "" : "12/30");
            // These must be missing from the window altogether, hence count() and not a comparison
            // with an empty text.
            for (const char* secret : {"cardnum_enc", "cardnum_hmac", "cardnum_first6",
                                       "cardnum_last4", "cvv2", "cvv2_enc"}) {
                EXPECT_EQ(fields.count(secret), 0u) << secret;
            }
            grid.exit();
        });
        details.viewRecord();
        details.exit();
        finish(details, *screen);
    }

    // No window is scripted for this part, so finish() would report one that opened anyway.
    core::Session& s = begin();
    auto screen = openAdd(s);
    CustomerDetails details(s, *screen);
    details.open();
    details.viewRecord();  // disabled while adding: no window
    details.exit();
    finish(details, *screen);
}

// --- Ship-Tos --------------------------------------------------------------------------------

TEST_P(CustomerDetailsTest, ShipTosFindTheOrdersShippedToTheCustomer) {
    struct Case {
        const char* name;
        bool live;      // live orders ship to the recipient
        bool archived;  // an archived year's order ships to it
        bool showarch;
        int privlevel;
        bool order1;          // the order screen is built in
        const char* message;  // shown instead of an order, or ""
        int64_t opened;       // the order opened, 0 for none
    };
    // Live orders win: when there are any, the archives are not searched even with showarch on.
    // Archived orders count only with showarch on and no live order. The last case gets as far as
    // choosing an order but has no order screen to open it in.
    const Case cases[] = {
        {"too little privilege", true, false, false, 2, true,
         "You do not have sufficient privilege to enter this function.", 0},
        {"no orders at all", false, false, true, 9, true, "", 0},
        {"archived only, showarch off", false, true, false, 9, true, "", 0},
        {"archived only, showarch on", false, true, true, 9, true, "", 3000001},
        {"live orders list without the archives", true, true, true, 9, true, "", 2000002},
        {"no order screen", true, false, false, 9, false, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_calls.clear();
        // New customers are added for every case, so orders from earlier cases, which stay in the
        // tables, do not belong to this recipient.
        const int64_t buyer =
            addCustomer({{"lastname", Value("Buyer")}, {"firstname", Value("Bo")}});
        const int64_t other = addCustomer({{"lastname", Value("Second")}});
        const int64_t recipient = addCustomer({{"lastname", Value("Recipient")}});
        if (c.live) {
            // Two buyers ship to one recipient. The second order belongs to Buyer, so ending up on
            // that customer shows that the chosen order was followed and not simply the first.
            addOrder({{"ordernum", Value(int64_t{2000001})},
                      {"custnum", Value(other)},
                      {"shiptocust", Value(recipient)},
                      {"odr_date", Value(Date(2024, 1, 5))}});
            addOrder({{"ordernum", Value(int64_t{2000002})},
                      {"custnum", Value(buyer)},
                      {"shiptocust", Value(recipient)},
                      {"odr_date", Value(Date(2024, 2, 5))}});
        }
        if (c.archived) {
            addArchivedRow(2019, "orders",
                           {{"ordernum", Value(int64_t{3000001})},
                            {"custnum", Value(buyer)},
                            {"shiptocust", Value(recipient)}});
        }
        setLogin("ABC", {{"showarch", Value(c.showarch)}});
        core::Session& s = begin();
        // The cases use levels 2 and 9, and the comparisons with 3 below merely tell these two
        // apart.
        s.login.privlevel = c.privlevel;
        // Registering a fake makes the module exist for this session; without it the call ends in
        // the Unavail message checked further down.
        if (c.order1) {
            fake(s, "order1");
        }
        auto screen = openEdit(s, recipient);
        ASSERT_TRUE(screen->setValue("firstname", Value("Rita")));
        CustomerDetails details(s, *screen);
        details.open();
        // The lookup appears because two live orders match. Index 1 is the second line, order
        // 2000002. The single archived order opens directly, so no lookup is scripted for it.
        if (c.live && c.privlevel >= 3) {
            screens().expectForm<ShipToOrdersLookup>([](ShipToOrdersLookup& lookup) {
                ASSERT_EQ(lookup.lines().size(), 2u) << "the archived order is not listed";
                lookup.highlight(1);
                lookup.select();
            });
        }
        details.shipTos();
        if (std::string(c.message).empty()) {
            EXPECT_EQ(messages(), std::vector<std::string>{});
        } else {
            EXPECT_EQ(messages(), std::vector<std::string>{c.message});
        }
        // True when the login may search but nothing visible is found. With an archived order and
        // showarch off, for example, the notice must come up although the order exists.
        const bool none = c.privlevel >= 3 && !c.live && (!c.archived || !c.showarch);
        EXPECT_EQ(ui().messages(MessageKind::MessBlue),
                  none ? std::vector<std::string>{std::string(kNoShipToOrdersText)}
                       : std::vector<std::string>{});
        // The customer is saved before the search, so the typed first name is in the row even when
        // no order turns up.
        if (c.privlevel >= 3) {
            EXPECT_EQ(customerField(recipient, "firstname").text(), "Rita") << "saved first";
        }
        EXPECT_EQ(screen->mode(), "EDIT");
        // The order opens for editing, and the customer screen moves from the recipient to the
        // order's buyer. When nothing opens it stays on the recipient.
        if (c.opened != 0) {
            EXPECT_EQ(m_calls, (std::vector<Call>{{"order1", {"EDIT", std::to_string(c.opened)}}}));
            EXPECT_EQ(platform::integerOf(screen->value("custnum")), buyer);
            EXPECT_EQ(screen->text("lastname"), "Buyer");
        } else {
            EXPECT_EQ(m_calls, std::vector<Call>{});
            EXPECT_EQ(platform::integerOf(screen->value("custnum")), recipient);
        }
        if (!c.order1) {
            EXPECT_EQ(ui().messages(MessageKind::Unavail).size(), 1u);
        }
        // The temporary table of found orders must be gone by the time the button's work is done,
        // whichever way it ended.
        EXPECT_EQ(s.area("ShpToTmp"), nullptr);
        details.exit();
        finish(details, *screen);
    }
}

// Two orders are needed here, since one alone would open without the lookup that is to be
// cancelled.
TEST_P(CustomerDetailsTest, ShipTosCancelledInTheLookupOpensNothing) {
    const int64_t buyer = addCustomer({{"lastname", Value("Buyer")}});
    const int64_t recipient = addCustomer({{"lastname", Value("Recipient")}});
    for (int64_t order : {2000001, 2000002}) {
        addOrder({{"ordernum", Value(order)},
                  {"custnum", Value(buyer)},
                  {"shiptocust", Value(recipient)}});
    }
    core::Session& s = begin();
    fake(s, "order1");
    auto screen = openEdit(s, recipient);
    CustomerDetails details(s, *screen);
    details.open();
    screens().expectForm<ShipToOrdersLookup>([](ShipToOrdersLookup& lookup) { lookup.cancel(); });
    details.shipTos();
    EXPECT_EQ(m_calls, std::vector<Call>{});
    EXPECT_EQ(platform::integerOf(screen->value("custnum")), recipient);
    details.exit();
    finish(details, *screen);
}

// Follows the record locks through the move from recipient to buyer. One order is enough to open
// the order screen at once, with no lookup to script.
TEST_P(CustomerDetailsTest, ShipTosLeaveTheScreenOnTheBuyerItLocks) {
    const int64_t buyer = addCustomer({{"lastname", Value("Buyer")}});
    const int64_t recipient = addCustomer({{"lastname", Value("Recipient")}});
    addOrder({{"ordernum", Value(int64_t{2000001})},
              {"custnum", Value(buyer)},
              {"shiptocust", Value(recipient)}});
    core::Session& s = begin();
    fake(s, "order1", [&](core::Session& session, const std::vector<Value>&) {
        // The order screen changes the buyer's row; the screen reads it again afterwards.
        writeCustomer(session, buyer, {{"firstname", Value("Changed")}});
    });
    auto screen = openEdit(s, recipient);
    CustomerDetails details(s, *screen);
    details.open();
    details.shipTos();
    // The name was written while the order screen ran, so seeing it here proves that the buyer was
    // read after that screen returned.
    EXPECT_EQ(screen->text("firstname"), "Changed");
    EXPECT_EQ(platform::integerOf(details.value("custnum")), buyer);

    // Uses start() and not begin(), so m_rig stays with the first session and finish() checks the
    // right one.
    testing::SessionRig& other = start("DEF");
    platform::Table* cust = other.session->area("cust");
    ASSERT_TRUE(cust->setOrder("custnum"));
    ASSERT_TRUE(cust->seek(Value(buyer), platform::SeekMode::Exact));
    // A second session tries to lock both rows. It fails on the buyer, which the customer screen
    // now holds, and succeeds on the recipient, which that screen gave up when it moved.
    EXPECT_FALSE(core::Locked(*other.session, *cust, 1)) << "the buyer is held";
    ASSERT_TRUE(cust->seek(Value(recipient), platform::SeekMode::Exact));
    EXPECT_TRUE(core::Locked(*other.session, *cust, 1)) << "the recipient is let go";
    // Lets go of the recipient's row, which the check above locked for this second session.
    cust->unlock();
    details.exit();
    finish(details, *screen);
}

// --- Payment On Account ------------------------------------------------------------------------

TEST_P(CustomerDetailsTest, PaymentOnAccountRereadsOnlyTheBalance) {
    // Runs for an existing customer and for a new one, which has no number yet and so must be
    // saved before the payment module can be called with it.
    for (const char* mode : {"EDIT", "ADD"}) {
        SCOPED_TRACE(mode);
        m_calls.clear();
        const bool adding = std::string(mode) == "ADD";
        // Stored inactive, so the check at the end can tell a customer saved as active from one
        // left alone.
        const int64_t stored = addCustomer({{"lastname", Value("Owes")}, {"active", Value(false)}});
        core::Session& s = begin();
        fake(s, "payment_on_account_grid",
             [&](core::Session& session, const std::vector<Value>& args) {
                 ASSERT_EQ(args.size(), 1u);
                 // The fake changes two columns. The balance must reach the screen and the first
                 // name must not, which shows that one column is read again and not the whole row.
                 writeCustomer(session, platform::integerOf(args[0]),
                               {{"balance", Value(Decimal::parse("-5").value())},
                                {"firstname", Value("Elsewhere")}});
             });
        auto screen = adding ? openAdd(s) : openEdit(s, stored);
        ASSERT_TRUE(screen->setValue("company", Value("Typed Co")));
        CustomerDetails details(s, *screen);
        details.open();
        details.paymentOnAccount();
        // Read after the button and not before, because a new customer gets its number from the
        // save that the button makes.
        const int64_t custnum = platform::integerOf(screen->value("custnum"));
        ASSERT_GT(custnum, 0);
        EXPECT_EQ(m_calls,
                  (std::vector<Call>{{"payment_on_account_grid", {std::to_string(custnum)}}}));
        // The sign follows the dollar sign: a balance of -5 shows as $-5.00.
        EXPECT_EQ(details.balanceText(), "$-5.00");
        EXPECT_EQ(screen->text("company"), "Typed Co") << "the copy keeps what was typed";
        EXPECT_EQ(screen->text("firstname"), "") << "only the balance is read again";
        EXPECT_EQ(customerField(custnum, "active").logical(), adding)
            << "a new one is saved active";
        details.exit();
        finish(details, *screen);
    }
}

// When the save is refused, its own message comes first, then the one about the payment, and the
// payment module is never called.
TEST_P(CustomerDetailsTest, PaymentOnAccountStopsWhenTheNewCustomerIsNotSaved) {
    core::Session& s = begin();
    fake(s, "payment_on_account_grid");
    auto screen = openAdd(s);
    // openAdd() gives the customer a last name, and with the company empty too, removing it makes
    // the save fail.
    ASSERT_TRUE(screen->setValue("lastname", Value("")));
    CustomerDetails details(s, *screen);
    details.open();
    details.paymentOnAccount();
    EXPECT_EQ(messages(), (std::vector<std::string>{
                              "A customer must contain at least a last name or a company.",
                              std::string(kPaymentOnAccountNotSavedText)}));
    EXPECT_EQ(m_calls, std::vector<Call>{});
    details.exit();
    finish(details, *screen);
}

// --- the clubs -------------------------------------------------------------------------------

TEST_P(CustomerDetailsTest, ClubCaptionsAndTheModeEachClubScreenOpensIn) {
    // The cases pin two different rules. A caption says Member only for status A. The mode goes by
    // other tests: the month clubs open for editing with status A or H but for adding with D,
    // while the replenishment club opens for editing with a D row too. With no active club set up,
    // the continuity button shows a message and opens nothing, even for a customer whose status is
    // A.
    struct Case {
        const char* name;
        std::vector<const char*> monthStatuses;  // orvlcust rows of the customer
        std::vector<const char*> clubStatuses;   // clubs rows of the customer
        bool activeClub;                         // a month club is active in orvello
        const char* continuity;
        const char* replenishment;
        std::vector<Call> calls;  // after both buttons
        bool noClubsMessage;
    };
    // Club rows stay from case to case: the case without an active club comes first.
    const Case cases[] = {
        {"no active club set up",
         {"A"},
         {},
         false,
         "Member",
         "Not Member",
         {{"clubords_rp", {"ADD"}}},
         true},
        {"no memberships",
         {},
         {},
         true,
         "Not Member",
         "Not Member",
         {{"clubords", {"ADD"}}, {"clubords_rp", {"ADD"}}},
         false},
        {"active ones",
         {"A"},
         {"A"},
         true,
         "Member",
         "Member",
         {{"clubords", {"EDIT"}}, {"clubords_rp", {"EDIT"}}},
         false},
        {"a cancelled month club only",
         {"D"},
         {"D"},
         true,
         "Not Member",
         "Not Member",
         {{"clubords", {"ADD"}}, {"clubords_rp", {"EDIT"}}},
         false},
        {"on hold",
         {"H"},
         {},
         true,
         "Not Member",
         "Not Member",
         {{"clubords", {"EDIT"}}, {"clubords_rp", {"ADD"}}},
         false},
    };
    // Each case gets a customer of its own, so memberships do not carry over, unlike the orvello
    // rows.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_calls.clear();
        const int64_t custnum = addCustomer({{"lastname", Value("Member")}});
        addDataRow("orvello", {{"orvlnum", Value(1)}, {"active", Value(c.activeClub)}});
        for (const char* status : c.monthStatuses) {
            addDataRow(
                "orvlcust",
                {{"custnum", Value(custnum)}, {"orvlnum", Value(1)}, {"ocodr_st", Value(status)}});
        }
        for (const char* status : c.clubStatuses) {
            addDataRow("clubs", {{"custnum", Value(custnum)}, {"ocodr_st", Value(status)}});
        }
        core::Session& s = begin();
        fake(s, "clubords");
        fake(s, "clubords_rp");
        auto screen = openEdit(s, custnum);
        CustomerDetails details(s, *screen);
        details.open();
        EXPECT_EQ(details.continuityCaption(), c.continuity);
        EXPECT_EQ(details.replenishmentCaption(), c.replenishment);
        // Both buttons are pressed on one screen, so the expected calls stand in this order, and
        // the details must survive coming back from both.
        details.continuityClubs();
        details.replenishmentClub();
        EXPECT_EQ(m_calls, c.calls);
        EXPECT_EQ(messages(), c.noClubsMessage
                                  ? std::vector<std::string>{std::string(kNoClubsSetUpText)}
                                  : std::vector<std::string>{});
        EXPECT_FALSE(details.closed());
        details.exit();
        finish(details, *screen);
    }
}

// A club screen can ask for everything to close by setting autoexit. The button clears the
// variable before the call, so a value left from earlier has no effect, and reads it afterwards.
TEST_P(CustomerDetailsTest, AClubScreensNewCallEndsTheCustomersEditing) {
    const int64_t custnum = addCustomer({{"lastname", Value("Sleepy")}, {"active", Value(false)}});
    core::Session& s = begin();
    fake(s, "clubords_rp", [](core::Session& session, const std::vector<Value>&) {
        EXPECT_FALSE(platform::logicalOf(*session.memvar("autoexit"))) << "cleared before";
        session.setMemvar("autoexit", Value(true));
    });
    auto screen = openEdit(s, custnum);
    CustomerDetails details(s, *screen);
    details.open();
    // Ending the edit asks about the inactive customer. The answer is stored without the test
    // calling save(), so the row is active as soon as the button returns.
    ui().expectYesNo("Customer is currently Inactive.  Make Active?", true);
    details.replenishmentClub();
    EXPECT_TRUE(customerField(custnum, "active").logical());
    // Both screens are already closed by the button, which is why exit() is not called here.
    EXPECT_TRUE(details.closed());
    EXPECT_TRUE(screen->closed());
    finish(details, *screen);
}

// The fakes add a membership row while their module runs, as joining a club would, so a caption
// read only when the screen opened would still say Not Member.
TEST_P(CustomerDetailsTest, TheCaptionsAreSetAgainAfterEachClubScreen) {
    const int64_t custnum = addCustomer({{"lastname", Value("Joiner")}});
    addDataRow("orvello", {{"orvlnum", Value(1)}, {"active", Value(true)}});
    core::Session& s = begin();
    fake(s, "clubords", [&](core::Session&, const std::vector<Value>&) {
        addDataRow("orvlcust",
                   {{"custnum", Value(custnum)}, {"orvlnum", Value(1)}, {"ocodr_st", Value("A")}});
    });
    fake(s, "clubords_rp", [&](core::Session&, const std::vector<Value>&) {
        addDataRow("clubs", {{"custnum", Value(custnum)}, {"ocodr_st", Value("A")}});
    });
    auto screen = openEdit(s, custnum);
    CustomerDetails details(s, *screen);
    details.open();
    // Taken after the details are open, so the difference counts the two club screens and nothing
    // from the opening.
    const int menus = screen->menuGeneration();
    details.continuityClubs();
    EXPECT_EQ(details.continuityCaption(), "Member");
    EXPECT_EQ(details.replenishmentCaption(), "Not Member");
    details.replenishmentClub();
    EXPECT_EQ(details.replenishmentCaption(), "Member");
    EXPECT_EQ(screen->menuGeneration(), menus + 2) << "the customer menu bar shown again";
    details.exit();
    finish(details, *screen);
}

// No fake is registered, so the module cannot run. The user is told once, and neither screen may
// take this for a request to close.
TEST_P(CustomerDetailsTest, AnUnbuiltClubScreenChangesNothingMore) {
    const int64_t custnum = addCustomer({{"lastname", Value("Plain")}});
    core::Session& s = begin();
    auto screen = openEdit(s, custnum);
    CustomerDetails details(s, *screen);
    details.open();
    details.replenishmentClub();
    EXPECT_EQ(ui().messages(MessageKind::Unavail).size(), 1u);
    EXPECT_FALSE(details.closed());
    EXPECT_FALSE(screen->closed());
    details.exit();
    finish(details, *screen);
}

// --- RFM scores ------------------------------------------------------------------------------

TEST_P(CustomerDetailsTest, RfmScoresComeFromTheOutsideFile) {
    testing::TempDir folder;
    // The name is in capitals with its extension, while one case below asks for rfmscore without
    // either, and that must find this file too.
    const std::filesystem::path file = folder.path() / "RFMSCORE.DBF";
    const int64_t custnum = addCustomer({{"lastname", Value("Scored")}});
    {
        // The inner block ends the writer's life, after commit(), before anything reads the file.
        platform::DbfWriter writer(
            file, {{"custnum", 'N', 10, 0}, {"wtsetnum", 'N', 10, 0}, {"score", 'C', 10, 0}},
            platform::DbfFormat::FoxPro, Date(2024, 1, 1));
        // Written as sets 3, 1 and 2 with another customer's row in between; the result must be
        // that customer left out and the sets sorted as 1, 2, 3.
        const std::vector<std::vector<Value>> rows = {
            {Value(custnum), Value(3), Value("third")},
            {Value(custnum + 1), Value(1), Value("other")},
            {Value(custnum), Value(1), Value("first")},
            {Value(custnum), Value(2), Value("second")},
        };
        for (const auto& row : rows) {
            writer.append(row);
        }
        // The last argument writes the row marked as deleted. Its set number 0 would sort first,
        // so it would be noticed at once if it were read.
        writer.append(std::vector<Value>{Value(custnum), Value(0), Value("deleted")}, true);
        writer.commit();
    }
    const std::string missing = (folder.path() / "nothere.dbf").string();
    struct Case {
        const char* name;
        std::string setting;
        int64_t custnum;
        std::string message;  // "" when the window shows
    };
    const std::string withoutExtension = (folder.path() / "rfmscore").string();
    // Five settings: two that lead to no file, two spellings of the same file, and a customer
    // without rows. The messages differ, so a user can tell a missing setting from a missing file.
    const Case cases[] = {
        {"no setting", "", custnum,
         "Unable to locate RFM file:  No directory specified in the DATACFG table."},
        {"a file that is not there", missing, custnum, "Unable to locate RFM file:  " + missing},
        {"the customer's rows", file.string(), custnum, ""},
        {"named without its extension, another case", withoutExtension, custnum, ""},
        {"no rows of the customer", file.string(), custnum + 5,
         "There are no weights/scores on record for this customer."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setDataCfg({{"rfm_file", Value(c.setting)}});
        const RfmScores scores = [&] {
            core::Session& s = begin();
            return readRfmScores(s, c.setting, c.custnum);
        }();
        // An empty message means that the rows can be shown; otherwise the case ends here, without
        // looking at headings or rows.
        EXPECT_EQ(scores.message, c.message);
        if (!c.message.empty()) {
            continue;
        }
        EXPECT_EQ(scores.headings, (std::vector<std::string>{"custnum", "wtsetnum", "score"}));
        // The values come back as text, with numbers unpadded although the file's columns are ten
        // wide.
        const std::string n = std::to_string(custnum);
        EXPECT_EQ(scores.rows, (std::vector<std::vector<std::string>>{
                                   {n, "1", "first"}, {n, "2", "second"}, {n, "3", "third"}}));
    }

    // Through the button: the window titled as the system titles it.
    setDataCfg({{"rfm_file", Value(file.string())}});
    core::Session& s = begin();
    auto screen = openEdit(s, custnum);
    CustomerDetails details(s, *screen);
    details.open();
    // One window is scripted for two presses of the button. The second press must end in a message
    // instead.
    screens().expectForm<DetailsGrid>(DetailsGrid::kRfmForm, [](DetailsGrid& grid) {
        EXPECT_EQ(grid.title(), "RFM Scores/Weights");
        EXPECT_EQ(grid.rows().size(), 3u);
    });
    details.rfmScores();
    // Changed while the screen is open, so the message with the new path shows that the setting is
    // looked up at each press and not kept from the opening.
    setDataCfg({{"rfm_file", Value(missing)}});
    details.rfmScores();
    EXPECT_EQ(messages(), std::vector<std::string>{"Unable to locate RFM file:  " + missing});
    details.exit();
    finish(details, *screen);
}

// --- Demographics ----------------------------------------------------------------------------

TEST_P(CustomerDetailsTest, DemographicsOpenForASavedCustomerByClient) {
    // The module depends on the client number: demograf for 34 and demographics for the 0 used
    // otherwise. An existing customer opens it at once, while a new one must first be saved, and
    // the user is asked about that.
    struct Case {
        const char* name;
        const char* mode;
        int client;
        int answer;          // -1: not asked; 0 No; 1 Yes
        const char* module;  // "" when nothing opens
    };
    const Case cases[] = {
        {"editing", "EDIT", 0, -1, "demographics"},
        {"client 34", "EDIT", 34, -1, "demograf"},
        {"adding, not saved", "ADD", 0, 0, ""},
        {"adding, saved", "ADD", 0, 1, "demographics"},
        {"adding, client 34", "ADD", 34, 1, "demograf"},
    };
    const int64_t stored = addCustomer({{"lastname", Value("Polled")}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_calls.clear();
        core::Session& s = begin();
        // Set on the session before the screens are built over it.
        s.startup.versioncode = c.client;
        fake(s, "demographics");
        fake(s, "demograf");
        auto screen = std::string(c.mode) == "EDIT" ? openEdit(s, stored) : openAdd(s);
        CustomerDetails details(s, *screen);
        details.open();
        // Queued for the adding cases alone. When editing, an unexpected question would have no
        // answer waiting for it.
        if (c.answer >= 0) {
            ui().expectYesNo("Save this customer?", c.answer == 1);
        }
        details.demographics();
        // Read after the button: a customer that was not saved still has -1, and a saved one has
        // the number the module was called with.
        const int64_t custnum = platform::integerOf(screen->value("custnum"));
        if (std::string(c.module).empty()) {
            EXPECT_EQ(m_calls, std::vector<Call>{});
            EXPECT_EQ(custnum, -1) << "not saved";
        } else {
            EXPECT_EQ(m_calls, (std::vector<Call>{{c.module, {std::to_string(custnum)}}}));
            EXPECT_GT(custnum, 0);
        }
        details.exit();
        finish(details, *screen);
    }
}

// Runs the tests above for the engines that the macro lists; without it the TEST_P bodies would
// have no parameters to run with.
QUORVANE_INSTANTIATE_ENGINES(CustomerDetailsTest);

}  // namespace
}  // namespace quorvane::customers
