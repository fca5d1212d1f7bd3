/*
 * Checks what happens to a customer record when it is saved, numbered, totalled, deleted, given a
 * card or found with an expired purchase type. The tests work as a screen would: they take an edit
 * copy of a row or start a new entry, change the copy, pass it with the session's customer table
 * to the function under test, then compare the stored row, the copy and the last message. Some
 * tests bring in a second party, as another store, table opening, session or process, to hold a
 * lock or change a row in between. Table position and row locks carry over from call to call, so
 * many steps depend on the seek, lock or unlock before them.
 */
#include "customers/customer_record.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>

#include "core/next_numbers.h"
#include "core/record_locks.h"
#include "core/table_open.h"
#include "customer_fixture.h"
#include "customers/customer_card.h"
#include "platform/store/connection.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "platform/store/transaction.h"
#include "support/child_processes.h"

namespace quorvane::testing {
namespace {

using customers::CustomerEdit;
using platform::Date;
using platform::Decimal;
using platform::Table;
using platform::Value;

// Sessions start on demand through session(), and cust() goes through it as well. A test that
// needs different login settings writes them first and then lets a new session start.
class CustomerRecordTest : public CustomerTest {
protected:
    // The login counts on the first call alone; later calls return the running session whatever is
    // passed. Setting m_rig to nullptr makes the next call start another one.
    core::Session& session(const std::string& login = "ABC") {
        if (m_rig == nullptr) {
            m_rig = &start(login);
        }
        return *m_rig->session;
    }
    // Does not start a session itself, so session() or cust() must have run before it; otherwise
    // m_rig is still null.
    platform::ScriptedUi& ui() { return m_rig->ui; }
    Table& cust() { return *session().area("cust"); }

    /// The session's edit copy of a stored customer, its row locked as the screen locks it.
    CustomerEdit editOf(int64_t custnum) {
        Table& c = cust();
        EXPECT_TRUE(c.seek(Value(custnum), platform::SeekMode::Exact));
        // The lock comes before the load, so the copy is taken from a row that is already held.
        // EXPECT is used because the fatal ASSERT macros cannot stand in a function that returns a
        // value.
        EXPECT_TRUE(c.lock());
        CustomerEdit edit = customers::blankCustomerEdit(session());
        customers::loadCustomerEdit(c, edit);
        return edit;
    }
    /// A new entry as the screen starts one.
    CustomerEdit newEntry() {
        CustomerEdit edit = customers::blankCustomerEdit(session());
        // -1 stands for a number not yet given. A successful SaveRec puts the real number into the
        // copy, and a failed one leaves the -1 in place.
        edit.copy.set("custnum", Value(int64_t{-1}));
        edit.copy.set("active", Value(true));
        edit.copy.set("custtype", Value("P"));
        edit.copy.set("sales_id", Value("ABC"));
        edit.aemode = "ADD";
        return edit;
    }
    /// Holds the `recnos` row of a key in a write transaction of another party while `work`
    /// runs, so that GetRecNo cannot take it.
    void withRecnosHeld(const std::string& table, const std::function<void()>& work) {
        // A store of its own means a connection of its own, so its transaction really competes
        // with the one the session uses.
        auto other = secondStore();
        platform::Database& theirs = other->recnos("maindata");
        platform::Transaction tx(theirs.connection());
        // Assigning lastnum to itself changes no value but takes the write lock, which lasts until
        // tx goes out of scope after work() has returned. The row must already exist, or there is
        // nothing to lock. The name is compared with a lower-cased column, so pass it in lower
        // case.
        theirs.connection().exec("UPDATE " + theirs.qualified("recnos__all") +
                                 " SET lastnum = lastnum WHERE lower(trim(tablename)) = '" + table +
                                 "'");
        work();
    }
    // Taken from the registry so that the search for card digits also covers columns added later.
    std::vector<std::string> allCustFields() {
        std::vector<std::string> names;
        for (const platform::FieldDef& f : m_registry.find("cust")->fields()) {
            names.push_back(f.name);
        }
        return names;
    }

    SessionRig* m_rig = nullptr;
};

// --- SaveRec ---------------------------------------------------------------------------

struct SaveCase {
    std::string name;
    bool edit = false;  // on a stored customer (Smith, source key AD1)
    // Written to the login row before the session starts. "ENTERED" leaves text as typed, "PROPER"
    // and "UPPER" change it during the save.
    std::string case4save = "ENTERED";
    Fields typed;  // typed into the edit copy
    // The expected return of SaveRec: 0 when the record is stored, -1 when it is refused.
    int result = 0;
    std::string message;  // the last message, "" for none
    // The field the edit points to after a refusal; it is expected to be empty after a successful
    // save.
    std::string focus;
    Fields stored;  // in the stored row afterwards (text without trailing blanks)
};

TEST_P(CustomerRecordTest, SaveRecRules) {
    // A name or a company is enough, and the source key is demanded of new customers but not of
    // stored ones. The case setting reaches fields nobody typed: the stored "Smith" becomes
    // "SMITH" when just the first name and state were changed. no_case keeps "van der berg" as it
    // is, yet the state still becomes "NY".
    const std::vector<SaveCase> cases = {
        {.name = "neither name nor company",
         .typed = {{"custadvert", Value("AD1")}, {"firstname", Value("Ann")}},
         .result = -1,
         .message = std::string(customers::kNoNameText),
         .focus = "lastname"},
        {.name = "company only",
         .typed = {{"company", Value("Acme Tools")}, {"custadvert", Value("AD1")}},
         .stored = {{"company", Value("Acme Tools")}, {"lastname", Value("")}}},
        {.name = "new customer without a source key",
         .typed = {{"lastname", Value("Jones")}},
         .result = -1,
         .message = std::string(customers::kNoSourceKeyText),
         .focus = "custadvert"},
        {.name = "stored customer with the source key cleared",
         .edit = true,
         .typed = {{"custadvert", Value("")}},
         .stored = {{"custadvert", Value("")}, {"lastname", Value("Smith")}}},
        {.name = "proper case",
         .case4save = "PROPER",
         .typed = {{"lastname", Value("van der berg")},
                   {"city", Value("new york")},
                   {"state", Value("ny")},
                   {"custadvert", Value("AD1")}},
         .stored = {{"lastname", Value("Van Der Berg")},
                    {"city", Value("New York")},
                    {"state", Value("NY")}}},
        {.name = "proper case, left as entered",
         .case4save = "PROPER",
         .typed = {{"lastname", Value("van der berg")},
                   {"state", Value("ny")},
                   {"no_case", Value(true)},
                   {"custadvert", Value("AD1")}},
         .stored = {{"lastname", Value("van der berg")}, {"state", Value("NY")}}},
        {.name = "upper case on edit",
         .edit = true,
         .case4save = "UPPER",
         .typed = {{"firstname", Value("joe")}, {"state", Value("il")}},
         .stored = {{"firstname", Value("JOE")},
                    {"lastname", Value("SMITH")},
                    {"state", Value("IL")}}},
    };
    for (const SaveCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The setting must be stored before the session starts, so m_rig is dropped and session()
        // starts a new one for each case.
        setLogin("ABC", {{"case4save", Value(c.case4save)}});
        m_rig = nullptr;
        core::Session& s = session();
        int64_t custnum = 0;
        CustomerEdit edit = newEntry();
        if (c.edit) {
            custnum = addCustomer({{"lastname", Value("Smith")}, {"custadvert", Value("AD1")}});
            edit = editOf(custnum);
        }
        // Taken after the stored customer of an edit case was added, so that row does not count as
        // one the save appended.
        const std::vector<std::string> before = rows("cust", {"custnum"});
        for (const auto& [field, value] : c.typed) {
            edit.copy.set(field, value);
        }
        EXPECT_EQ(customers::SaveRec(s, cust(), edit), c.result);
        EXPECT_EQ(ui().lastMessage(), c.message);
        EXPECT_EQ(edit.focus, c.focus);
        // A refused save must leave the table as it was and the edit in its former mode, so that
        // the user can correct the entry and save again.
        if (c.result != 0) {
            EXPECT_EQ(rows("cust", {"custnum"}), before);
            EXPECT_EQ(edit.aemode, c.edit ? "EDIT" : "ADD");
            continue;
        }
        custnum = edit.copy.get("custnum").integer();
        EXPECT_GT(custnum, 0);
        EXPECT_EQ(rows("cust", {"custnum"}).size(), before.size() + (c.edit ? 0 : 1));
        EXPECT_EQ(edit.aemode, "EDIT");
        // After a save the table stands on the saved row and still holds its lock, for new
        // customers and edits alike. Releasing it is up to the caller.
        EXPECT_EQ(cust().get("custnum").integer(), custnum);
        EXPECT_TRUE(cust().isLocked());
        EXPECT_EQ(customerField(custnum, "revdate"), Value(Date(2024, 3, 5)));
        // Each value is checked in the row and in the copy, because the save changes letter case
        // and the copy has to show the result. Trailing blanks are trimmed from both before the
        // comparison.
        for (const auto& [field, value] : c.stored) {
            EXPECT_EQ(platform::rtrim(customerField(custnum, field).display()), value.display())
                << field;
            EXPECT_EQ(platform::rtrim(edit.copy.get(field).display()), value.display()) << field;
        }
        // loaded is the state that changes are measured against. It must equal the copy after a
        // save, or the next save would take old changes for new ones.
        for (int i = 0; i < edit.copy.size(); ++i) {
            EXPECT_EQ(edit.copy.at(i), edit.loaded.at(i)) << i;
        }
        // The entry date is checked for new customers, as is the session variable cursourcekey,
        // which then holds the source key just used.
        if (!c.edit) {
            EXPECT_EQ(customerField(custnum, "entdate"), Value(Date(2024, 3, 5)));
            EXPECT_EQ(platform::rtrim(s.memvar("cursourcekey")->display()), "AD1");
        }
        // The save kept the row locked; without this the lock would reach into the next case.
        cust().unlockAll();
    }
}

// The screen's copy is older than the row: another party changed fields the screen did not
// touch, and those changes stay.
TEST_P(CustomerRecordTest, EditWritesOnlyTheChangedFields) {
    const int64_t custnum = addCustomer({{"lastname", Value("Smith")},
                                         {"phone", Value("(217) 555-0000")},
                                         {"custadvert", Value("AD1")}});
    core::Session& s = session();
    ASSERT_TRUE(cust().seek(Value(custnum), platform::SeekMode::Exact));
    CustomerEdit edit = customers::blankCustomerEdit(s);
    customers::loadCustomerEdit(cust(), edit);
    {
        // A second opening of the same table under another alias plays the other party. The
        // session has loaded its copy but holds no lock yet, so this write can go through.
        auto theirs = data().open(*m_registry.find("cust"), "cust_theirs");
        ASSERT_TRUE(theirs->setOrder("custnum"));
        ASSERT_TRUE(theirs->seek(Value(custnum), platform::SeekMode::Exact));
        theirs->replace({{"phone", Value("(217) 555-9999")},
                         {"balance", Value(Decimal::parseOrThrow("12.50"))},
                         {"gross", Value(Decimal(300))},
                         {"cvv2", Value("999")}});
    }
    // The first name is the one field in which the copy differs from what was loaded. Writing back
    // the whole copy would restore the old phone and wipe out the balance.
    edit.copy.set("firstname", Value("Joe"));
    ASSERT_EQ(customers::SaveRec(s, cust(), edit), 0);
    EXPECT_EQ(platform::rtrim(customerField(custnum, "firstname").text()), "Joe");
    EXPECT_EQ(platform::rtrim(customerField(custnum, "phone").text()), "(217) 555-9999");
    EXPECT_EQ(customerField(custnum, "balance"), Value(Decimal::parseOrThrow("12.50")));
    EXPECT_EQ(customerField(custnum, "gross"), Value(Decimal(300)));
    // The exception to the rule: the other party stored "999" and the screen never touched the
    // field, yet the save leaves cvv2 empty.
    EXPECT_EQ(platform::rtrim(customerField(custnum, "cvv2").text()), "");
    // The copy now shows the row as stored.
    EXPECT_EQ(platform::rtrim(edit.copy.get("phone").text()), "(217) 555-9999");
    EXPECT_TRUE(cust().isLocked());
}

// --- numbering -------------------------------------------------------------------------

TEST_P(CustomerRecordTest, FailedNumberAppendsNothing) {
    // Saving a first customer makes sure the counter row for "cust" exists, because withRecnosHeld
    // can hold back nothing but a stored row.
    core::Session& s = session();
    CustomerEdit first = newEntry();
    first.copy.set("lastname", Value("First"));
    first.copy.set("custadvert", Value("AD1"));
    ASSERT_EQ(customers::SaveRec(s, cust(), first), 0);
    cust().unlockAll();
    CustomerEdit edit = newEntry();
    edit.copy.set("lastname", Value("Second"));
    edit.copy.set("custadvert", Value("AD1"));
    // With the counter held, the save has no number to give, so it must fail before it appends a
    // row. The unlockAll() above leaves the counter as the one thing in the way.
    withRecnosHeld("cust", [&] {
        EXPECT_EQ(customers::SaveRec(s, cust(), edit), -1);
        EXPECT_EQ(ui().lastMessage(), customers::kNoCustNumText);
    });
    EXPECT_EQ(rows("cust", {"lastname"}), std::vector<std::string>{"First"});
    EXPECT_EQ(edit.copy.get("custnum").integer(), -1);
    EXPECT_EQ(edit.aemode, "ADD");
    // The same edit is saved again once the counter is free. It becomes customer 2, which shows
    // that the failed attempt left no gap in the numbers.
    EXPECT_EQ(customers::SaveRec(s, cust(), edit), 0);
    EXPECT_EQ(rows("cust", {"custnum", "lastname"}),
              (std::vector<std::string>{"1|First", "2|Second"}));
}

// Two processes, each a workstation of its own, add customers at the same time.
TEST_P(CustomerRecordTest, TwoProcessesAddingGetDistinctNumbers) {
    constexpr int kEach = 500;
    session();
    m_rig = nullptr;
    // Each child reports through its return value: 3 when the customer table did not open, 4 when
    // a save failed, 5 when a message was shown, 0 when all went well. That keeps the causes apart
    // without assertions inside the child.
    inChildWorkstations(
        2,
        [&](testing::ChildWorkstation& workstation, int c) {
            workstation.useTempdir();
            core::Session& s = workstation.session;
            platform::ScriptedUi& ui = workstation.ui;
            // The two children work under different logins, as two users would.
            s.login.lastid = c == 0 ? "ABC" : "DEF";
            core::OPENTABLE(s, "cust", s.dataSet.datadir, {}, "custnum");
            Table* cust = s.area("cust");
            if (cust == nullptr) {
                return 3;
            }
            for (int i = 0; i < kEach; ++i) {
                CustomerEdit edit = customers::blankCustomerEdit(s);
                edit.copy.set("custnum", Value(int64_t{-1}));
                edit.copy.set("lastname", Value("P" + std::to_string(c) + "-" + std::to_string(i)));
                edit.copy.set("custadvert", Value("AD1"));
                if (customers::SaveRec(s, *cust, edit) != 0) {
                    return 4;
                }
                // SaveRec leaves the new row locked, so it is released before the next customer is
                // added.
                cust->unlockAll();
            }
            return ui.shown().empty() ? 0 : 5;
        },
        platform::DateTime(Date(2024, 3, 5), 14, 7, 9));
    const std::vector<std::string> numbers = rows("cust", {"custnum"});
    std::set<int64_t> distinct;
    for (const std::string& n : numbers) {
        distinct.insert(std::stoll(n));
    }
    // The four checks together prove an unbroken run: 1000 rows with 1000 different numbers, the
    // lowest 1 and the highest 1000, leave no room for a gap or a duplicate.
    EXPECT_EQ(numbers.size(), 2u * kEach);
    EXPECT_EQ(distinct.size(), 2u * kEach);
    EXPECT_EQ(*distinct.begin(), 1);
    EXPECT_EQ(*distinct.rbegin(), 2 * kEach);
}

// --- the audit line --------------------------------------------------------------------

TEST_P(CustomerRecordTest, AddingWritesOneAuditLineAndEditingNone) {
    const std::filesystem::path logs = m_dir.path() / "logs";
    std::filesystem::create_directories(logs);
    // The folder has to be in the login row before session() is first called, since the log path
    // comes from there.
    setLogin("ABC", {{"logdir", Value(logs.string())}});
    core::Session& s = session();
    CustomerEdit edit = newEntry();
    for (const auto& [field, value] : Fields{{"lastname", Value("Smith")},
                                             {"firstname", Value("John")},
                                             {"company", Value("Acme, \"Tools\"")},
                                             {"addr", Value("1 Main St")},
                                             {"city", Value("Springfield")},
                                             {"state", Value("il")},
                                             {"zipcode", Value("62701")},
                                             {"country", Value("USA")},
                                             {"phone", Value("(217) 555-1234")},
                                             {"email", Value("j@acme.com")},
                                             {"cardtype", Value("V")},
                                             {"cardnum", Value("4111111111111111")},
                                             {"exp", Value("12/27")},
                                             {"custadvert", Value("AD1")}}) {
        edit.copy.set(field, value);
    }
    ASSERT_EQ(customers::SaveRec(s, cust(), edit), 0);
    // The file name holds the login and the month without a leading zero, here 3-2024 for March.
    const std::filesystem::path file = logs / "__ABC__3-2024__CUSTLOG.TXT";
    auto read = [&] {
        // Opened in binary mode so that the carriage return and line feed at the end of the line
        // are compared as written.
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    // Quotes inside a value are doubled, and the card number is reduced to four stars and its last
    // four digits. The state reads "IL" although "il" was typed, so the line shows values as the
    // save changed them.
    const std::string expected =
        " \"03/05/2024 14:07:09\",\"ABC\",\"1\",\"Smith\",\"John\",\"Acme, \"\"Tools\"\"\","
        "\"1 Main St\",\"\",\"Springfield\",\"IL\",\"62701\",\"USA\",\"(217) 555-1234\",\"\","
        "\"\",\"j@acme.com\",\"V\",\"****1111\",\"12/27\"\r\n";
    EXPECT_EQ(read(), expected);
    // The first save switched the edit to "EDIT", so this one changes a stored customer and must
    // leave the log exactly as it was.
    edit.copy.set("firstname", Value("Jack"));
    ASSERT_EQ(customers::SaveRec(s, cust(), edit), 0);
    EXPECT_EQ(read(), expected);
}

// --- the totals ------------------------------------------------------------------------

struct OrderRow {
    // Status "D" marks a cancelled order. Types "R" and "E" appear below as a refund and an
    // emptied parent, which the full totals pass over.
    std::string status;
    std::string type;
    std::string total;
    Date date;
    std::string advert;
};

// One customer with its orders and archived values, and the totals expected from both. Expected
// values are text, so amounts, dates and codes can be compared as one joined line.
struct TotalsCase {
    std::string name;
    std::string custtype = "P";
    std::vector<OrderRow> orders;
    Fields archived;  // arch* and contact_dt of the stored row
    // An empty lastodate or contact means no date. lastAd "OLD" means the value stored at the
    // start was kept.
    std::string gross, ordFreq, avgtotal, lastodate, lastAd, type, contact;
};

TEST_P(CustomerRecordTest, CalcCustTotalsRules) {
    const Date d1(2023, 6, 1);
    const Date d2(2024, 2, 1);
    // Current and archived values are added up: 10.00 + 20.00 + 5.00 gives 35.00 over 2 + 1
    // orders, so the average is 11.67. With no orders counted there is nothing to divide by, and
    // the average is the gross itself, 80.00. On equal dates a current order wins over the
    // archive, and the first stored over the second. The contact date moves forward to the last
    // order date, never back.
    const std::vector<TotalsCase> cases = {
        {.name = "cancelled only keeps O",
         .custtype = "O",
         .orders = {{"D", "S", "50.00", d2, "CAN"}},
         .gross = "0.00",
         .ordFreq = "0",
         .avgtotal = "0.00",
         .lastodate = "",
         .lastAd = "OLD",
         .type = "O",
         .contact = ""},
        {.name = "refund and emptied parent change nothing",
         .orders = {{"P", "R", "30.00", d2, "REF"}, {"P", "E", "40.00", d2, "EMP"}},
         .gross = "0.00",
         .ordFreq = "0",
         .avgtotal = "0.00",
         .lastodate = "",
         .lastAd = "OLD",
         .type = "P",
         .contact = ""},
        {.name = "back order counts",
         .orders = {{"P", "S", "20.00", d1, "A"}, {"B", "B", "10.00", d2, "B"}},
         .gross = "30.00",
         .ordFreq = "2",
         .avgtotal = "15.00",
         .lastodate = "02/01/2024",
         .lastAd = "B",
         .type = "O",
         .contact = "02/01/2024"},
        {.name = "archived only",
         .archived = {{"archgross", Value(Decimal(100))},
                      {"archodrfrq", Value(4)},
                      {"archlstodt", Value(Date(2020, 5, 5))},
                      {"archlstadv", Value("ARCH")}},
         .gross = "100.00",
         .ordFreq = "4",
         .avgtotal = "25.00",
         .lastodate = "05/05/2020",
         .lastAd = "ARCH",
         .type = "O",
         .contact = "05/05/2020"},
        {.name = "equal dates: the first stored order, and current over archived",
         .orders = {{"P", "S", "10.00", d1, "FIRST"}, {"P", "S", "20.00", d1, "SECOND"}},
         .archived = {{"archgross", Value(Decimal(5))},
                      {"archodrfrq", Value(1)},
                      {"archlstodt", Value(d1)},
                      {"archlstadv", Value("ARCH")}},
         .gross = "35.00",
         .ordFreq = "3",
         .avgtotal = "11.67",
         .lastodate = "06/01/2023",
         .lastAd = "FIRST",
         .type = "O",
         .contact = "06/01/2023"},
        {.name = "gross 0 with orders gives average 0",
         .orders = {{"P", "Z", "0.00", d1, "ZERO"}},
         .gross = "0.00",
         .ordFreq = "1",
         .avgtotal = "0.00",
         .lastodate = "06/01/2023",
         .lastAd = "ZERO",
         .type = "O",
         .contact = "06/01/2023"},
        {.name = "gross without a count gives average gross",
         .archived = {{"archgross", Value(Decimal(80))}},
         .gross = "80.00",
         .ordFreq = "0",
         .avgtotal = "80.00",
         .lastodate = "",
         .lastAd = "OLD",
         .type = "P",
         .contact = ""},
        {.name = "a later contact date stays",
         .orders = {{"P", "S", "9.99", d1, "A"}},
         .archived = {{"contact_dt", Value(d2)}},
         .gross = "9.99",
         .ordFreq = "1",
         .avgtotal = "9.99",
         .lastodate = "06/01/2023",
         .lastAd = "A",
         .type = "O",
         .contact = "02/01/2024"},
    };
    core::Session& s = session();
    for (const TotalsCase& c : cases) {
        SCOPED_TRACE(c.name);
        Fields fields = {{"lastname", Value("Total")},
                         {"custtype", Value(c.custtype)},
                         {"last_ad", Value("OLD")},
                         {"cardtype", Value("V")}};
        fields.insert(fields.end(), c.archived.begin(), c.archived.end());
        const int64_t custnum = addCustomer(fields);
        // An order of some other customer, with a larger total and a later date than any in the
        // cases. If the totals were not limited to this customer, it would show in the gross, the
        // count and the last date.
        addOrder({{"custnum", Value(custnum + 1000)},
                  {"odr_total", Value(Decimal(999))},
                  {"odr_date", Value(Date(2025, 1, 1))},
                  {"advert", Value("OTHER")}});
        for (const OrderRow& o : c.orders) {
            addOrder({{"custnum", Value(custnum)},
                      {"odr_status", Value(o.status)},
                      {"odr_type", Value(o.type)},
                      {"odr_total", Value(Decimal::parseOrThrow(o.total))},
                      {"odr_date", Value(o.date)},
                      {"advert", Value(o.advert)}});
        }
        CustomerEdit edit = editOf(custnum);
        {
            // The payment screen replaced the default card meanwhile.
            auto theirs = data().open(*m_registry.find("cust"), "cust_theirs");
            ASSERT_TRUE(theirs->setOrder("custnum"));
            ASSERT_TRUE(theirs->seek(Value(custnum), platform::SeekMode::Exact));
            // The lock that editOf took would stand in the way of the other opening, so it is
            // given up for this one write and taken again. The edit copy was loaded before and
            // still holds card type "V".
            cust().unlock();
            theirs->replace({{"cardtype", Value("M")}, {"exp", Value("01/30")}});
            ASSERT_TRUE(cust().lock());
        }
        EXPECT_EQ(customers::CalcCustTotals(s, cust(), edit), 0);
        // The date at the end is revdate: the totals stamp the row with the current date even when
        // no order counted.
        const std::vector<std::string> expected = {c.gross + "|" + c.ordFreq + "|" + c.avgtotal +
                                                   "|" + c.lastodate + "|" + c.lastAd + "|" +
                                                   c.type + "|" + c.contact + "|03/05/2024"};
        const std::vector<std::string> names = {"gross",   "ord_freq", "avgtotal",   "lastodate",
                                                "last_ad", "custtype", "contact_dt", "revdate"};
        std::string row;
        std::string copy;
        // Brings values to one form: decimals with two places, an empty date as an empty string,
        // other text without trailing blanks.
        auto text = [](const Value& v) {
            if (v.isDecimal()) {
                return v.decimal().toString(2);
            }
            return v.isDate() && v.date().isEmpty() ? std::string() : platform::rtrim(v.display());
        };
        // The same fields are read from the stored row and from the edit copy, since the
        // calculation must bring both up to date.
        for (size_t i = 0; i < names.size(); ++i) {
            row += (i == 0 ? "" : "|") + text(customerField(custnum, names[i]));
            copy += (i == 0 ? "" : "|") + text(edit.copy.get(names[i]));
        }
        EXPECT_EQ(std::vector<std::string>{row}, expected);
        EXPECT_EQ(std::vector<std::string>{copy}, expected);
        // The copy takes over the card the other party stored. Had the old copy been written back,
        // "V" would have returned.
        EXPECT_EQ(platform::rtrim(edit.copy.get("cardtype").text()), "M");
        EXPECT_EQ(platform::rtrim(edit.copy.get("exp").text()), "01/30");
        cust().unlockAll();
    }
}

// After an order opened from the search: every order but a cancelled one counts, whatever
// its type; the archived values, the average and the dates beside are left alone.
TEST_P(CustomerRecordTest, ShortTotalsCountEveryOrderButCancelled) {
    // The archived 100 and 2 and the average of 7 are there to show that they are neither added in
    // nor recalculated.
    const int64_t custnum = addCustomer({{"lastname", Value("Short")},
                                         {"archgross", Value(Decimal(100))},
                                         {"archodrfrq", Value(2)},
                                         {"avgtotal", Value(Decimal(7))},
                                         {"last_ad", Value("OLD")}});
    // 10.00 and 5.00 count, giving 15 over 2 orders. The refund is the later of the two and
    // supplies the last date and "REF". The cancelled order is later still, but adds nothing and
    // sets no date.
    const struct {
        std::string status, type, total;
        Date date;
        std::string advert;
    } orders[] = {{"P", "S", "10.00", Date(2023, 1, 1), "A"},
                  {"P", "R", "5.00", Date(2023, 2, 1), "REF"},
                  {"D", "S", "50.00", Date(2023, 3, 1), "CAN"}};
    for (const auto& o : orders) {
        addOrder({{"custnum", Value(custnum)},
                  {"odr_status", Value(o.status)},
                  {"odr_type", Value(o.type)},
                  {"odr_total", Value(Decimal::parseOrThrow(o.total))},
                  {"odr_date", Value(o.date)},
                  {"advert", Value(o.advert)}});
    }
    core::Session& s = session();
    CustomerEdit edit = editOf(custnum);
    customers::shortCustTotals(s, cust(), edit);
    const std::vector<std::string> expected = {"15|2|02/01/2023|REF|O|100|2|7"};
    EXPECT_EQ(rows("cust", {"gross", "ord_freq", "lastodate", "last_ad", "custtype", "archgross",
                            "archodrfrq", "avgtotal"}),
              expected);
    // The open edit copy must show the new totals as well; otherwise it would be out of step with
    // the row.
    EXPECT_EQ(platform::rtrim(edit.copy.get("last_ad").text()), "REF");
    EXPECT_EQ(edit.copy.get("ord_freq"), Value(int64_t{2}));
}

// --- the delete rule -------------------------------------------------------------------

struct DeleteCase {
    std::string name;
    std::string where;  // "", "orders", "archived"
    std::string field;  // custnum or shiptocust
    // The refusal shown to the user; an empty text means the customer may be deleted.
    std::string message;
};

TEST_P(CustomerRecordTest, DeleteRule) {
    // "never named" has to stay first. It is the one case that deletes, and its count of remaining
    // memberships holds just while no later case has added its own two rows.
    const std::vector<DeleteCase> cases = {
        {"never named", "", "", ""},
        {"bill-to", "orders", "custnum", std::string(customers::kHasOrderedText)},
        {"ship-to", "orders", "shiptocust", std::string(customers::kIsShipToText)},
        {"archived bill-to", "archived", "custnum", std::string(customers::kHasOrderedText)},
        {"archived ship-to", "archived", "shiptocust", std::string(customers::kIsShipToText)},
    };
    // Gives the 2019 archive an orders row for an unrelated customer before the session starts, so
    // even the first case has an archive that does not name its customer.
    addArchivedRow(2019, "orders", {{"custnum", Value(int64_t{9000})}});
    core::Session& s = session();
    int64_t ordernum = 100;
    for (const DeleteCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the message of the case before, so that an empty last message really means none
        // was shown.
        ui().clear();
        const int64_t custnum = addCustomer({{"lastname", Value("Gone")}});
        // The first membership belongs to the customer and must go with it. The second belongs to
        // the next customer number and must survive.
        appendRow(data(), "orvlcust", {{"ocnum", Value(custnum)}, {"custnum", Value(custnum)}});
        appendRow(data(), "orvlcust",
                  {{"ocnum", Value(custnum + 500)}, {"custnum", Value(custnum + 1)}});
        Fields order = {{"ordernum", Value(++ordernum)}, {"custnum", Value(int64_t{8000})}};
        // The order starts out under customer 8000, so a ship-to case names the customer in
        // shiptocust alone. In a bill-to case custnum is listed twice, and the case counts on the
        // later value being stored. shiptocust is given as a decimal, custnum as an integer.
        if (!c.field.empty()) {
            order.push_back(
                {c.field, c.field == "custnum" ? Value(custnum) : Value(Decimal(custnum))});
        }
        if (c.where == "orders") {
            addOrder(order);
        } else if (c.where == "archived") {
            addArchivedRow(2019, "orders", order);
        }
        // This call decides and shows the reason for a refusal; it removes nothing. deleteCustomer
        // is a separate step further down.
        const bool allowed = customers::customerMayBeDeleted(s, custnum);
        EXPECT_EQ(allowed, c.message.empty());
        EXPECT_EQ(ui().lastMessage(), c.message);
        if (!allowed) {
            continue;
        }
        // The edit itself is not used. editOf is called because it places the table on the
        // customer and locks the row, and deleteCustomer works on the row the table stands on.
        CustomerEdit edit = editOf(custnum);
        EXPECT_TRUE(customers::deleteCustomer(s, cust()));
        EXPECT_FALSE(cust().isLocked());
        for (const std::string& n : rows("cust", {"custnum"})) {
            EXPECT_NE(n, std::to_string(custnum));
        }
        for (const std::string& n : rows("orvlcust", {"custnum"})) {
            EXPECT_NE(n, std::to_string(custnum));
        }
        // Of the two memberships added, the one of the other customer is left.
        EXPECT_EQ(rows("orvlcust", {"ocnum"}).size(), 1u);
    }
}

// A membership another session holds makes the delete fail: neither table changes.
TEST_P(CustomerRecordTest, FailedDeleteChangesNothing) {
    const int64_t custnum = addCustomer({{"lastname", Value("Kept")}});
    // Two memberships are needed: the first is free and the second will be held, so a delete that
    // stopped halfway would leave just one of them behind.
    appendRow(data(), "orvlcust", {{"ocnum", Value(1)}, {"custnum", Value(custnum)}});
    appendRow(data(), "orvlcust", {{"ocnum", Value(2)}, {"custnum", Value(custnum)}});
    core::Session& s = session();
    SessionRig& other = start("DEF");
    core::OPENTABLE(*other.session, "orvlcust", other.session->dataSet.datadir, {}, "ocnum");
    Table& theirs = *other.session->area("orvlcust");
    // The other session locks membership 2, which belongs to the customer about to be deleted.
    ASSERT_TRUE(theirs.seek(Value(2), platform::SeekMode::Exact));
    ASSERT_TRUE(theirs.lock());
    CustomerEdit edit = editOf(custnum);
    // The delete has to work as a whole. Since one membership cannot be taken, the free one and
    // the customer must both still be there, and the user gets a message.
    EXPECT_FALSE(customers::deleteCustomer(s, cust()));
    EXPECT_NE(ui().lastMessage(), "");
    EXPECT_EQ(rows("cust", {"custnum"}), std::vector<std::string>{std::to_string(custnum)});
    EXPECT_EQ(rows("orvlcust", {"ocnum"}), (std::vector<std::string>{"1", "2"}));
    EXPECT_FALSE(cust().deleted());
    theirs.unlock();
    // With the lock gone the same call succeeds without a new seek, so the failed attempt must
    // have left the table on the customer.
    EXPECT_TRUE(customers::deleteCustomer(s, cust()));
    EXPECT_EQ(rows("cust", {"custnum"}), std::vector<std::string>{});
    EXPECT_EQ(rows("orvlcust", {"ocnum"}), std::vector<std::string>{});
}

// --- card data -------------------------------------------------------------------------

TEST_P(CustomerRecordTest, NoClearCardDigitsAreStored) {
    core::Session& s = session();
    CustomerEdit edit = newEntry();
    edit.copy.set("lastname", Value("Card"));
    edit.copy.set("custadvert", Value("AD1"));
    // Typed with blanks on purpose: the mask, the first six and last four digits and the number
    // read back must all come from the bare 16 digits.
    edit.copy.set("cardnum", Value("4111 1111 1111 1111"));
    edit.copy.set("cvv2", Value("123"));
    ASSERT_EQ(customers::SaveRec(s, cust(), edit), 0);
    const int64_t custnum = edit.copy.get("custnum").integer();
    // The row keeps twelve stars and the last four digits, the first six and last four in fields
    // of their own, and a 64-character keyed hash for searching. The security code is kept in
    // neither of its two fields.
    EXPECT_EQ(platform::rtrim(customerField(custnum, "cardnum").text()), "************1111");
    EXPECT_EQ(platform::rtrim(customerField(custnum, "cardnum_first6").text()), "411111");
    EXPECT_EQ(platform::rtrim(customerField(custnum, "cardnum_last4").text()), "1111");
    EXPECT_EQ(platform::rtrim(customerField(custnum, "cardnum_hmac").text()).size(), 64u);
    EXPECT_EQ(platform::rtrim(customerField(custnum, "cvv2").text()), "");
    EXPECT_EQ(platform::rtrim(customerField(custnum, "cvv2_enc").text()), "");
    // The full number can be had back through the session, without the blanks that were typed.
    std::optional<platform::Secret> number = customers::customerCardNumber(s, cust().record());
    ASSERT_TRUE(number.has_value());
    EXPECT_EQ(number->reveal(), "4111111111111111");

    // A new number through the card procedure; the keyed hash finds the customer by it.
    ASSERT_TRUE(customers::storeCustomerCard(s, cust(), "5500-0000-0000-0004"));
    EXPECT_EQ(platform::rtrim(customerField(custnum, "cardnum").text()), "************0004");
    // A second customer without a card gives the search for an empty number a row it could wrongly
    // match.
    const int64_t other = addCustomer({{"lastname", Value("Other")}});
    (void)other;
    const struct {
        std::string number;
        bool found;
    } seeks[] = {{"5500000000000004", true},
                 {"5500 0000 0000 0004", true},
                 {"4111111111111111", false},
                 {"", false}};
    // Blanks make no difference to the search, so both spellings of the new number find the
    // customer. The replaced number finds nobody, and neither does an empty one, although the
    // second customer has an empty hash.
    for (const auto& k : seeks) {
        SCOPED_TRACE(k.number);
        EXPECT_EQ(customers::seekCustomerByCard(s, cust(), k.number), k.found);
        if (k.found) {
            EXPECT_EQ(cust().get("custnum").integer(), custnum);
        }
    }
    // The card searches leave the table in an order and position that suit them, so the order is
    // set back and the customer sought again before a card is stored on it.
    ASSERT_TRUE(cust().setOrder("custnum"));
    ASSERT_TRUE(cust().seek(Value(custnum), platform::SeekMode::Exact));
    ASSERT_TRUE(customers::storeCustomerCard(s, cust(), "4111111111111111"));
    // An empty number clears the card. Each row then gives "||||", five empty fields, so no mask,
    // hash or partial digits stay behind.
    ASSERT_TRUE(customers::storeCustomerCard(s, cust(), ""));
    EXPECT_EQ(
        rows("cust", {"cardnum", "cardnum_enc", "cardnum_hmac", "cardnum_first6", "cardnum_last4"}),
        (std::vector<std::string>{"||||", "||||"}));
    EXPECT_FALSE(customers::customerCardNumber(s, cust().record()).has_value());
    // Typed on the screen and saved: the save hands it to the card procedure.
    edit.copy.set("cardnum", Value("378282246310005"));
    ASSERT_EQ(customers::SaveRec(s, cust(), edit), 0);
    EXPECT_EQ(platform::rtrim(customerField(custnum, "cardnum").text()), "***********0005");
    EXPECT_TRUE(customers::seekCustomerByCard(s, cust(), "3782 822463 10005"));
    ASSERT_TRUE(customers::storeCustomerCard(s, cust(), "5500000000000004"));
    // A new entry whose card text is no number keeps none of its digits.
    cust().unlockAll();
    // The letter in the card text makes it no number. The save still succeeds, but the field is
    // stored empty, not with the digits that were typed.
    CustomerEdit slip = newEntry();
    slip.copy.set("lastname", Value("Slip"));
    slip.copy.set("custadvert", Value("AD1"));
    slip.copy.set("cardnum", Value("4111 11x1 1111"));
    ASSERT_EQ(customers::SaveRec(s, cust(), slip), 0);
    EXPECT_EQ(platform::rtrim(customerField(slip.copy.get("custnum").integer(), "cardnum").text()),
              "");
    ASSERT_TRUE(cust().setOrder("custnum"));
    ASSERT_TRUE(cust().seek(Value(custnum), platform::SeekMode::Exact));

    const std::vector<std::string> columns = allCustFields();
    // Partial runs are searched for as well as full numbers. "41111" would catch remains of the
    // mistyped entry; it can be in the list because the card stored last begins with 550000,
    // whereas a stored first six of 411111 would contain it.
    for (const std::string& line : rows("cust", columns)) {
        for (const char* digits : {"4111111111111111", "5500000000000004", "411111111111",
                                   "550000000000", "378282246310005", "41111"}) {
            EXPECT_EQ(line.find(digits), std::string::npos) << digits;
        }
    }
    // The check of the columns cannot see what is left in the database files, so for SQLite their
    // raw bytes are searched too. The sessions are ended before the files are read.
    if (engine() == Engine::Sqlite) {
        m_rig = nullptr;
        m_sessions.clear();
        // The write-ahead log can hold pages that are not yet in the main file. It may also be
        // missing, which reads as an empty text, so a size is demanded of data.db alone.
        for (const char* name : {"data.db", "data.db-wal"}) {
            std::ifstream in(store().dataSetFolder("maindata") / name, std::ios::binary);
            const std::string bytes(std::istreambuf_iterator<char>(in), {});
            if (std::string_view(name) == "data.db") {
                EXPECT_GT(bytes.size(), 0u);
            }
            // The short "41111" is left out here, because the first six digits 411111 were stored
            // earlier and their bytes may still be in the file.
            for (const char* digits : {"4111111111111111", "5500000000000004", "411111111111",
                                       "550000000000", "378282246310005"}) {
                EXPECT_EQ(bytes.find(digits), std::string::npos) << name << " " << digits;
            }
        }
    }
}

// --- the purchase-type expiry ----------------------------------------------------------

TEST_P(CustomerRecordTest, ExpiredPurchaseTypeFallsBackToTypeOne) {
    appendRow(data(), "customer_purchase_types",
              {{"type_num", Value(1)}, {"purch_type", Value("RETAIL")}});
    appendRow(data(), "customer_purchase_types",
              {{"type_num", Value(2)}, {"purch_type", Value("GOLD CLUB")}});
    // The current date is March 5, 2024. A type is valid through its expiry date, and an empty
    // date never expires. The expired case comes last because the others expect a comment table
    // with no rows at all.
    const struct {
        std::string name;
        Date expires;
        bool expired;
    } cases[] = {
        {"expires today: still valid", Date(2024, 3, 5), false},
        {"no expiry date", Date(), false},
        {"expired yesterday", Date(2024, 3, 4), true},
    };
    core::Session& s = session();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The customer's sales_id is "DEF" while the session runs under "ABC", which shows below
        // whose code the comment carries.
        const int64_t custnum = addCustomer({{"lastname", Value("Club")},
                                             {"sales_id", Value("DEF")},
                                             {"cp_type_no", Value(2)},
                                             {"cp_expires", Value(c.expires)}});
        CustomerEdit edit = editOf(custnum);
        customers::applyPurchaseTypeExpiry(s, cust(), edit);
        const std::vector<std::string> comments =
            rows("custcmts", {"custnum", "title", "comments", "entdate", "time", "sales_id",
                              "ordernum", "editable", "cstdisplay"});
        if (!c.expired) {
            EXPECT_EQ(comments, std::vector<std::string>{});
            EXPECT_EQ(customerField(custnum, "cp_type_no"), Value(int64_t{2}));
            continue;
        }
        // The comment is dated 03/04/2024, the day of expiry, while its time is the current one.
        // It carries the customer's "DEF", not the login. The title has the type name trimmed, but
        // the text keeps the blanks that pad it. Order number 0 ties it to no order.
        EXPECT_EQ(comments,
                  std::vector<std::string>{
                      std::to_string(custnum) +
                      "|Subscription Expired: GOLD CLUB|"
                      "Subscription expired: GOLD CLUB       on 03/04/2024\r\n"
                      "The Customer Purchase Type was changed to RETAIL|03/04/2024|14:07:09|DEF|0|"
                      ".F.|.T."});
        // Type and expiry date change together, in the row and in the edit copy. The cleared date
        // is what keeps the new type from expiring in turn.
        EXPECT_EQ(customerField(custnum, "cp_type_no"), Value(int64_t{1}));
        EXPECT_EQ(customerField(custnum, "cp_expires"), Value(Date()));
        EXPECT_EQ(edit.copy.get("cp_type_no"), Value(int64_t{1}));
        EXPECT_EQ(edit.copy.get("cp_expires"), Value(Date()));
        // The next opening finds nothing to do.
        cust().unlockAll();
        // A fresh copy is loaded as on a second opening. The empty expiry date now means nothing
        // is due, so there is still one comment.
        CustomerEdit again = editOf(custnum);
        customers::applyPurchaseTypeExpiry(s, cust(), again);
        EXPECT_EQ(rows("custcmts", {"custcmtnum"}).size(), 1u);
        cust().unlockAll();
    }
}

TEST_P(CustomerRecordTest, ExpiryWithoutACommentNumberChangesNothing) {
    appendRow(data(), "customer_purchase_types",
              {{"type_num", Value(1)}, {"purch_type", Value("RETAIL")}});
    core::Session& s = session();
    // Taking one number first makes sure the counter row for "custcmts" exists, so that
    // withRecnosHeld has a row to lock.
    ASSERT_GT(core::GetRecNo(s, "custcmts", "custcmtnum"), 0);
    const int64_t custnum = addCustomer({{"lastname", Value("Club")},
                                         {"cp_type_no", Value(2)},
                                         {"cp_expires", Value(Date(2024, 1, 31))}});
    CustomerEdit edit = editOf(custnum);
    // Without a number the comment cannot be written, and then the type must not change either.
    // Otherwise the customer would lose the old type with no trace of it.
    withRecnosHeld("custcmts", [&] { customers::applyPurchaseTypeExpiry(s, cust(), edit); });
    EXPECT_EQ(rows("custcmts", {"custcmtnum"}), std::vector<std::string>{});
    EXPECT_EQ(customerField(custnum, "cp_type_no"), Value(int64_t{2}));
    EXPECT_EQ(customerField(custnum, "cp_expires"), Value(Date(2024, 1, 31)));
    EXPECT_EQ(edit.copy.get("cp_type_no"), Value(int64_t{2}));
    EXPECT_EQ(edit.copy.get("cp_expires"), Value(Date(2024, 1, 31)));
    // The same edit still holds type 2 and the old date, so calling again with the counter free
    // completes the change. Type 2 has no row in the purchase types here, and that does not
    // prevent it.
    customers::applyPurchaseTypeExpiry(s, cust(), edit);
    EXPECT_EQ(rows("custcmts", {"custcmtnum"}).size(), 1u);
}

QUORVANE_INSTANTIATE_ENGINES(CustomerRecordTest);

}  // namespace
}  // namespace quorvane::testing
