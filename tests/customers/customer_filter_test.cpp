/*
 * Exercises the customer and order filter at three levels: the selection function custfilt, the
 * CustomerFilter screen built on it, and the custfilt module that shows the screen. Tests that
 * need data fill a small set of customers, live orders and archived years, start a session, set
 * criteria or check boxes, and read the result back from the session's filter table or the
 * screen's rows. That table is shared state: a new search replaces its content, and the screen's
 * open-row and print actions work on what the last search left there. Answers to questions and
 * handlers for dialogs are queued on the rig before the call that triggers them, so their order in
 * a test matters.
 */
#include "customers/customer_filter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/date_pickers.h"
#include "customer_fixture.h"
#include "customers/filter_dialogs.h"
#include "platform/crypto/card_vault.h"
#include "platform/report/report_service.h"
#include "platform/store/date.h"
#include "platform/store/value.h"
#include "support/gui_application.h"
#include "support/outside_tools.h"
#include "support/pdf_instead.h"
#include "support/temp_dir.h"

namespace quorvane::customers {
namespace {

using platform::Date;
using platform::Value;
using testing::Fields;

// The data is shared by most tests, so a changed or added row can alter expected lists far away.
// Order rows go through withDefaults, which keeps each row down to the fields that make it differ;
// the two list readers turn the filter table into plain vectors for comparison.
class CustomerFilterTest : public testing::CustomerTest {
protected:
    /// Five customers, live orders of every kind, two archived years and their lines.
    void fill() {
        // Customer 1 owns every order whose row names no custnum. Its alternate number, city,
        // state and phone are checked in the alternate-customer row and in the list line.
        addCustomer({{"custnum", Value(int64_t{1})},
                     {"lastname", Value("Smith")},
                     {"firstname", Value("Ann")},
                     {"city", Value("Boston")},
                     {"state", Value("MA")},
                     {"custtype", Value("O")},
                     {"altcustnum", Value("ALT-1")},
                     {"phone", Value("(617) 555-0100")}});
        // Inactive, and owner of order 1000003 only. That order therefore appears once the
        // active-customer box is off and disappears while it is on.
        addCustomer({{"custnum", Value(int64_t{2})},
                     {"lastname", Value("Jones")},
                     {"firstname", Value("Bob")},
                     {"custtype", Value("O")},
                     {"active", Value(false)}});
        // Customers 3, 4 and 5 have no custtype "O" and no orders, and they are the ones the
        // prospect list shows. The entry date of this one, 2024-02-01, sits exactly on the lower
        // bound of the date range tested there.
        addCustomer({{"custnum", Value(int64_t{3})},
                     {"lastname", Value("Adams")},
                     {"firstname", Value("Cy")},
                     {"city", Value("Salem")},
                     {"state", Value("OR")},
                     {"sales_id", Value("ABC")},
                     {"entdate", Value(Date(2024, 2, 1))}});
        addCustomer({{"custnum", Value(int64_t{4})},
                     {"lastname", Value("Brown")},
                     {"firstname", Value("Di")},
                     {"active", Value(false)},
                     {"entdate", Value(Date(2023, 5, 1))}});
        // The lower-case name tests sorting without regard to case: "adams, al" must come before
        // "Adams, Cy". A plain byte comparison would put the capital A first and reverse the two.
        addCustomer({{"custnum", Value(int64_t{5})},
                     {"lastname", Value("adams")},
                     {"firstname", Value("al")},
                     {"entdate", Value(Date(2024, 3, 1))}});

        // An unshipped, unprocessed order. Its key FALL0 is deliberately shorter than the FALL05
        // typed in a source-key list, and its two item lines make it appear twice under an item
        // list naming both.
        order({{"ordernum", Value(int64_t{1000001})},
               {"odr_date", Value(Date(2024, 3, 1))},
               {"advert", Value("FALL0")},
               {"sales_id", Value("ABC")},
               {"paynum", Value(int64_t{55})},
               {"shiptrack", Value("1Z999")},
               {"oth_odrnum", Value("WEB-7")},
               {"pending", Value(true)}});
        // The one live order with a ship date, so the not-shipped box alone is enough to drop it.
        // Its hold date of 2024-03-01 has already passed for the on-hold row.
        order({{"ordernum", Value(int64_t{1000002})},
               {"odr_date", Value(Date(2024, 2, 10))},
               {"fxshipdate", Value(Date(2024, 3, 2))},
               {"odr_type", Value("B")},
               {"advert", Value("SPRING05")},
               {"holduntil", Value(Date(2024, 3, 1))},
               {"saveodr", Value("777")},
               {"processed", Value(true)}});
        // The tracking number 50XOFF is the counterpart of 50%OFF on order 1000006: a search that
        // treated the percent sign as a wildcard would find both.
        order({{"ordernum", Value(int64_t{1000003})},
               {"custnum", Value(int64_t{2})},
               {"odr_date", Value(Date(2024, 3, 4))},
               {"odr_type", Value("R")},
               {"advert", Value("XX")},
               {"shiptrack", Value("50XOFF")}});
        // These two orders must stay out of each list, even with every box off: one for its status
        // D, the other for its type E.
        order({{"ordernum", Value(int64_t{1000004})}, {"odr_status", Value("D")}});
        order({{"ordernum", Value(int64_t{1000005})}, {"odr_type", Value("E")}});
        // Carries the awkward texts: a percent sign in the tracking number, a quote in the
        // alternate order number, and a hold reason too long for the list line. It has no advert,
        // so it also shows that an empty key does not pass a source-key list.
        order({{"ordernum", Value(int64_t{1000006})},
               {"odr_date", Value(Date(2024, 1, 20))},
               {"timeofsale", Value("10:15:30")},
               {"sales_id", Value("DEF")},
               {"holduntil", Value(Date(2024, 3, 10))},
               {"holdreason", Value("Waiting on stock long text")},
               {"processed", Value(true)},
               {"shiptrack", Value("50%OFF")},
               {"oth_odrnum", Value("O'Brien")}});
        addDataRow("items", line(1000001, "A1"));
        addDataRow("items", line(1000001, "B2"));
        addDataRow("items", line(1000003, "C3"));
        addDataRow("items", line(1000006, ""));  // a line without an item never passes

        archived(2023,
                 {{"ordernum", Value(int64_t{900001})}, {"odr_date", Value(Date(2023, 6, 1))}});
        // Shipped, so it is missing when the archive is searched with the default boxes and
        // appears once the not-shipped box is off.
        archived(2023, {{"ordernum", Value(int64_t{900002})},
                        {"odr_date", Value(Date(2023, 1, 10))},
                        {"fxshipdate", Value(Date(2023, 1, 12))}});
        archived(2023, {{"ordernum", Value(int64_t{900003})}, {"odr_status", Value("D")}});
        // Stored with the 2023 archive but dated 2022-01-05. A range beginning 2022-03-15 must
        // drop it by its own date, although the archive year it sits in is read.
        archived(2023,
                 {{"ordernum", Value(int64_t{900004})}, {"odr_date", Value(Date(2022, 1, 5))}});
        archived(2021,
                 {{"ordernum", Value(int64_t{800001})}, {"odr_date", Value(Date(2021, 5, 5))}});
        addArchivedRow(2023, "items", line(900001, "A1"));
        addArchivedRow(2021, "items", line(800001, "B2"));
    }
    // The item is passed as is, including the empty string, which stands for a line that names no
    // item.
    static Fields line(int64_t ordernum, const char* item) {
        return {{"ordernum", Value(ordernum)}, {"item", Value(item)}};
    }
    /// An order of customer 1, standard and active unless `fields` say otherwise.
    void order(Fields fields) { addOrder(withDefaults(std::move(fields))); }
    void archived(int year, Fields fields) {
        addArchivedRow(year, "orders", withDefaults(std::move(fields)));
    }
    // Takes the fields by value and appends a default only when no field of that name is present,
    // so a caller's value wins and no name is doubled. For example, {ordernum, odr_type "E"} gains
    // custnum 1 and odr_status "A" but keeps type E.
    static Fields withDefaults(Fields fields) {
        for (const auto& [name, value] : Fields{{"custnum", Value(int64_t{1})},
                                                {"odr_type", Value("S")},
                                                {"odr_status", Value("A")}}) {
            if (std::none_of(fields.begin(), fields.end(),
                             [&](const auto& f) { return f.first == name; })) {
                fields.emplace_back(name, value);
            }
        }
        return fields;
    }

    // Reads in the table's current order and keeps duplicates, so comparing the vector checks
    // sorting and repeated rows as well as membership. The walk moves the table's position and
    // leaves it at the end; a caller that wants a certain row must seek or go to it afterwards.
    static std::vector<int64_t> ordernums(core::Session& session) {
        std::vector<int64_t> numbers;
        platform::Table& filttemp = filterTable(session);
        for (filttemp.goTop(); !filttemp.eof(); filttemp.skip()) {
            numbers.push_back(filttemp.get("ordernum").integer());
        }
        return numbers;
    }
    static std::vector<int64_t> custnums(core::Session& session) {
        std::vector<int64_t> numbers;
        platform::Table& filttemp = filterTable(session);
        for (filttemp.goTop(); !filttemp.eof(); filttemp.skip()) {
            numbers.push_back(filttemp.get("custnum").integer());
        }
        return numbers;
    }
};

// --- the selection ------------------------------------------------------------------------

struct SelectionCase {
    // Printed when a row fails, since all rows run inside one test.
    const char* name;
    // Applied to freshly made default criteria, so a row states only its differences from the
    // defaults.
    std::function<void(FilterCriteria&)> set;
    // Order numbers in list order, with an order repeated as often as it is listed.
    std::vector<int64_t> expected;
};

// Clears the two boxes that are on by default. Without this, those boxes would drop 1000002 as
// shipped and 1000003 for its inactive customer, and a row could not show what its own criterion
// does.
void everyBoxOff(FilterCriteria& c) {
    c.activeonly = false;
    c.notshipped = false;
}

// Each expected list follows from the rows in fill(), so the two must be changed together. With
// every box off the live orders left are 1000001, 1000002, 1000003 and 1000006, which is the base
// that most rows narrow.
const std::vector<SelectionCase> kSelectionCases = {
    {"the defaults: unshipped orders of active customers",
     [](FilterCriteria&) {},
     {1000001, 1000006}},
    {"every box off: all but cancelled and empty parents",
     everyBoxOff,
     {1000001, 1000002, 1000003, 1000006}},
    {"returns and back orders together find nothing",
     [](FilterCriteria& c) {
         // The two boxes are combined with "and", not "or": the return 1000003 and the back order
         // 1000002 each satisfy one box, and no order has both types.
         everyBoxOff(c);
         c.returnsonly = c.backordered = true;
     },
     {}},
    {"two lines of the item list list their order twice",
     [](FilterCriteria& c) {
         // The match is made per item line, not per order. Order 1000001 has the lines A1 and B2,
         // both are in the list, and so it gives two rows.
         everyBoxOff(c);
         c.selitems = true;
         c.itemlist = "A1 B2";
     },
     {1000001, 1000001}},
    {"an empty item list finds nothing",
     [](FilterCriteria& c) {
         // The empty item of order 1000006 must not match the empty list.
         everyBoxOff(c);
         c.selitems = true;
     },
     {}},
    {"a key that occurs in the list text passes, an empty key never",
     [](FilterCriteria& c) {
         // The test is whether the order's key occurs inside the typed text, not whether it equals
         // a word of it. FALL0 is found within FALL05, so 1000001 passes; SPRING05 matches whole,
         // so 1000002 passes.
         everyBoxOff(c);
         c.seladv = true;
         c.advlist = "SPRING05 FALL05";
     },
     {1000001, 1000002}},
    {"a percent sign in the key list is a character",
     [](FilterCriteria& c) {
         // As a wildcard pattern, X%X would match the key XX of order 1000003. The empty result
         // shows that the typed text is compared literally.
         everyBoxOff(c);
         c.seladv = true;
         c.advlist = "X%X";
     },
     {}},
    {"quotes in the key list",
     [](FilterCriteria& c) {
         // Quotes typed around the keys neither break the search nor hide the key: XX is still
         // found inside the text.
         everyBoxOff(c);
         c.seladv = true;
         c.advlist = "'XX',\"Q\"";
     },
     {1000003}},
    {"an empty source-key list finds nothing",
     [](FilterCriteria& c) {
         everyBoxOff(c);
         c.seladv = true;
     },
     {}},
    {"an empty tracking box keeps every order",
     [](FilterCriteria& c) {
         // Unlike the item and source-key lists, where empty input finds nothing, an empty
         // tracking number leaves the criterion without effect.
         everyBoxOff(c);
         c.tracknum = true;
     },
     {1000001, 1000002, 1000003, 1000006}},
    {"a percent sign in the tracking box is a character",
     [](FilterCriteria& c) {
         // The leading blank is ignored and the percent sign is literal: 50% is found in 50%OFF
         // but not in 50XOFF.
         everyBoxOff(c);
         c.tracknum = true;
         c.srchtrckno = " 50%";
     },
     {1000006}},
    {"an alternate order number typed with trailing blanks",
     [](FilterCriteria& c) {
         everyBoxOff(c);
         c.lSelectAltOrderNums = true;
         c.cAlternateOdrNum = "WEB-7   ";
     },
     {1000001}},
    {"a quote in the alternate order number",
     [](FilterCriteria& c) {
         everyBoxOff(c);
         c.lSelectAltOrderNums = true;
         c.cAlternateOdrNum = "O'Brien";
     },
     {1000006}},
    {"the alternate customer number applies to the order's customer",
     [](FilterCriteria& c) {
         // The number is held by the customer, so one match brings in all of customer 1's listable
         // orders. The trailing blank in the typed value must not prevent the match.
         everyBoxOff(c);
         c.lSelectAltCustNums = true;
         c.cAlternateCustNum = "ALT-1 ";
     },
     {1000001, 1000002, 1000006}},
    {"sales ID",
     [](FilterCriteria& c) {
         everyBoxOff(c);
         c.usesalesid = true;
         c.filtsalesid = "DEF";
     },
     {1000006}},
    {"payment number",
     [](FilterCriteria& c) {
         everyBoxOff(c);
         c.usepaynum = true;
         c.filtpaynum = 55;
     },
     {1000001}},
    {"pending",
     [](FilterCriteria& c) {
         everyBoxOff(c);
         c.pendingorders = true;
     },
     {1000001}},
    {"on hold until today or later",
     [](FilterCriteria& c) {
         // The holds end on 2024-03-01 for order 1000002 and on 2024-03-10 for 1000006. The row
         // depends on the session's current date lying after the first and no later than the
         // second.
         everyBoxOff(c);
         c.onhold = true;
     },
     {1000006}},
    {"unprocessed and unshipped of active customers",
     [](FilterCriteria& c) { c.unprocessedonly = true; },
     {1000001}},
    {"order date range, both dates included",
     [](FilterCriteria& c) {
         // Both bounds are hit exactly: 1000001 is dated on the first day and 1000003 on the last.
         everyBoxOff(c);
         c.usedaterange = true;
         c.begdate = Date(2024, 3, 1);
         c.enddate = Date(2024, 3, 4);
     },
     {1000001, 1000003}},
    {"a hook program's old order number",
     [](FilterCriteria& c) {
         everyBoxOff(c);
         c.cselectoldordernums = true;
         c.cOldOdrNum = "777";
     },
     {1000002}},
    {"archived years, all of them, in order-number order",
     [](FilterCriteria& c) { c.inclarchdata = true; },
     {800001, 900001, 900004, 1000001, 1000006}},
    {"archived years from the begin date's year; orders outside the dates dropped",
     [](FilterCriteria& c) {
         // The active-customer box stays on, which is why 1000003 is missing although its date,
         // 2024-03-04, is in range. Order 800001 of 2021 lies before the begin year, and 900004 is
         // dropped by its date.
         c.notshipped = false;
         c.inclarchdata = true;
         c.usedaterange = true;
         c.begdate = Date(2022, 3, 15);
         c.enddate = Date(2024, 3, 5);
     },
     {900001, 900002, 1000001, 1000002, 1000006}},
    {"the item criterion in an archived year",
     [](FilterCriteria& c) {
         // Lines are looked up in the archive of the order's own year: 900001 has item A1 there,
         // while the 2021 order has only B2.
         everyBoxOff(c);
         c.inclarchdata = true;
         c.selitems = true;
         c.itemlist = "A1";
     },
     {900001, 1000001}},
};

TEST_P(CustomerFilterTest, EachCriteriaRowListsItsOrders) {
    installation();
    fill();
    testing::SessionRig& rig = start();
    // All rows share one session, so this also checks that each run replaces the previous list and
    // leaves nothing behind for the next row.
    for (const SelectionCase& row : kSelectionCases) {
        FilterCriteria criteria = defaultFilterCriteria(*rig.session);
        row.set(criteria);
        // The return value is 0 even for the rows that find nothing; an empty list is not an error
        // at this level.
        EXPECT_EQ(custfilt(*rig.session, criteria), 0);
        EXPECT_EQ(ordernums(*rig.session), row.expected) << row.name;
    }
    // No message appears for the empty results either. Telling the user that nothing matched is
    // done by the screen's find.
    EXPECT_TRUE(rig.ui.messages(platform::MessageKind::Message).empty());
}

TEST_P(CustomerFilterTest, TheListLinesAndTheSafeLayout) {
    installation();
    fill();
    testing::SessionRig& rig = start();
    FilterCriteria criteria = defaultFilterCriteria(*rig.session);
    (void)custfilt(*rig.session, criteria);
    platform::Table& filttemp = filterTable(*rig.session);
    // The list must allow an exact seek by order number after a search.
    ASSERT_TRUE(filttemp.seek(Value(int64_t{1000006}), platform::SeekMode::Exact));
    // The line has fixed columns: customer and order number are right-aligned, and the hold reason
    // is cut to 15 characters, "Waiting on stoc". With a full hold reason the text fills the whole
    // width of 117.
    EXPECT_EQ(filttemp.get("listbox").text(),
              "         1     1000006  DEF  S  01/20/2024-10:15:30  Smith, Ann         - "
              "Boston, MA       03/10/2024 Waiting on stoc");
    EXPECT_EQ(filttemp.get("listbox").text().size(), 117U);
    ASSERT_TRUE(filttemp.seek(Value(int64_t{1000001}), platform::SeekMode::Exact));
    // The missing time of sale still takes its eight blanks, so the name starts in the same column
    // as on other lines. With no hold date or reason, the text read back ends after the state.
    EXPECT_EQ(filttemp.get("listbox").text(),
              "         1     1000001  ABC  S  03/01/2024-          Smith, Ann         - "
              "Boston, MA");
    EXPECT_EQ(filttemp.get("selected").text(), "Yes");
    EXPECT_EQ(filttemp.get("phone").text(), "(617) 555-0100");
    EXPECT_EQ(filttemp.get("advert").text(), "FALL0");
    // The list layout must not contain these columns at all, so that no card data is copied into
    // the work table. An added column with one of these names fails here.
    for (const char* secret :
         {"cardnum_enc", "cardnum_hmac", "cardnum_first6", "cardnum_last4", "cvv2", "cvv2_enc"}) {
        EXPECT_EQ(filttemp.schema().field(secret), nullptr) << secret;
    }
    EXPECT_EQ(filttemp.schema().field("listbox")->width, 117);
}

TEST_P(CustomerFilterTest, TheProspectListIgnoresOrderCriteriaAndSortsByName) {
    installation();
    fill();
    testing::SessionRig& rig = start();
    FilterCriteria criteria = defaultFilterCriteria(*rig.session);
    criteria.prospectsonly = true;
    (void)custfilt(*rig.session, criteria);
    // Customers 1 and 2 are left out by their type, 4 because it is inactive.
    EXPECT_EQ(custnums(*rig.session), (std::vector<int64_t>{5, 3}));
    platform::Table& filttemp = filterTable(*rig.session);
    filttemp.goBottom();
    EXPECT_EQ(filttemp.get("listbox").text(),
              "         3  Adams, Cy             Salem, OR              ABC");

    // Card, sales ID, payment, tracking, returns, back orders, pending, archive and
    // alternate numbers are not the prospects' criteria.
    criteria.activeonly = false;
    criteria.useccnum = true;
    criteria.srchcardnum = "9999";
    criteria.usesalesid = true;
    criteria.filtsalesid = "ZZZ";
    criteria.usepaynum = true;
    criteria.filtpaynum = 3;
    criteria.tracknum = true;
    criteria.srchtrckno = "NONE";
    criteria.returnsonly = criteria.backordered = criteria.pendingorders = true;
    criteria.inclarchdata = true;
    criteria.lSelectAltOrderNums = criteria.lSelectAltCustNums = true;
    criteria.cAlternateOdrNum = criteria.cAlternateCustNum = "NONE";
    (void)custfilt(*rig.session, criteria);
    EXPECT_EQ(custnums(*rig.session), (std::vector<int64_t>{5, 3, 4}));

    // The date range does apply to prospects, by their entry date: customer 3 entered on
    // 2024-02-01, while 5 entered a day after the range ends and 4 the year before.
    criteria.usedaterange = true;
    criteria.begdate = Date(2024, 2, 1);
    criteria.enddate = Date(2024, 2, 29);
    (void)custfilt(*rig.session, criteria);
    EXPECT_EQ(custnums(*rig.session), (std::vector<int64_t>{3}));
}

TEST_P(CustomerFilterTest, AMissingArchiveListOrYearTable) {
    installation();
    fill();
    testing::SessionRig& rig = start();
    FilterCriteria criteria = defaultFilterCriteria(*rig.session);
    criteria.inclarchdata = true;

    // A year listed whose tables are gone: the table-open error box.
    addDataRow("ordrhist", {{"year", Value(2019)}, {"dirname", Value("2019")}});
    rig.ui.expectFileErrorBox(platform::ErrorBoxChoice::ExitProgram);
    EXPECT_THROW((void)custfilt(*rig.session, criteria), core::SessionEnd);

    // No list of years: its message, and the live rows stand alone.
    dropDataSetTable("ordrhist");
    // The first session has ended with the exception, so the second half needs a new one.
    testing::SessionRig& second = start();
    (void)custfilt(*second.session, criteria);
    EXPECT_EQ(ordernums(*second.session), (std::vector<int64_t>{1000001, 1000006}));
    EXPECT_EQ(second.ui.messages(platform::MessageKind::Message),
              std::vector<std::string>{"ERROR -111: Unable to open table ORDRHIST"});
}

// --- the card criterion --------------------------------------------------------------------

TEST_P(CustomerFilterTest, TheCardCriterionReadsVaultedNumbers) {
    installation();
    addCustomer({{"custnum", Value(int64_t{1})}, {"lastname", Value("Smith")}});
    testing::SessionRig& rig = start();
    std::string error;
    // The vault comes from the session's context, so the session has to be started before the card
    // orders are added. Using that same vault lets the search read back what the test encrypts.
    platform::CardVault* vault = rig.context->cardVault(error);
    ASSERT_NE(vault, nullptr) << error;
    // Stores a number as a masked text, an encrypted value, a keyed hash, the first six digits and
    // the last four. Orders 2000001, 2000002, 2000003 and 2000005 share the first six digits
    // 411111, so a longer typed number can be told apart only by its further digits.
    auto cardOrder = [&](int64_t ordernum, const std::string& digits) {
        addOrder({{"ordernum", Value(ordernum)},
                  {"custnum", Value(int64_t{1})},
                  {"odr_type", Value("S")},
                  {"cardnum", Value(platform::maskCardNumber(digits))},
                  {"cardnum_enc", Value(vault->encrypt(digits, kOrderCardContext))},
                  {"cardnum_hmac", Value(vault->keyedHash(digits))},
                  {"cardnum_first6", Value(platform::cardFirst6(digits))},
                  {"cardnum_last4", Value(platform::cardLast4(digits))}});
    };
    cardOrder(2000001, "4111111111111111");
    cardOrder(2000002, "4111112222222222");
    cardOrder(2000003, "4111113333333");
    cardOrder(2000004, "5500000000000004");
    cardOrder(2000005, "4111111111111111000");
    // An order without any card data, which must not turn up in any of the card searches.
    addOrder({{"ordernum", Value(int64_t{2000006})},
              {"custnum", Value(int64_t{1})},
              {"odr_type", Value("S")}});

    // The typed digits are matched as the beginning of the card number. A full 16-digit entry
    // therefore still finds the 19-digit number that starts with it, while 17 digits do not find a
    // 16-digit card. Dashes are dropped, but other characters are not: reducing 41% to 41 would
    // list four orders, and the expected result is none.
    const struct {
        const char* typed;
        std::vector<int64_t> expected;
    } cases[] = {
        {"4111", {2000001, 2000002, 2000003, 2000005}},
        {"411111", {2000001, 2000002, 2000003, 2000005}},
        {"4111112222", {2000002}},
        {"411111333333", {2000003}},
        {"4111111111111111", {2000001, 2000005}},
        {"4111-1111-1111-1111", {2000001, 2000005}},
        {"55000000000000041", {}},
        {"5500000000000004", {2000004}},
        {"41%", {}},
        {"ABC", {}},
    };
    for (const auto& row : cases) {
        FilterCriteria criteria = defaultFilterCriteria(*rig.session);
        criteria.useccnum = true;
        criteria.srchcardnum = row.typed;
        (void)custfilt(*rig.session, criteria);
        EXPECT_EQ(ordernums(*rig.session), row.expected) << row.typed;
    }
}

// --- the screen --------------------------------------------------------------------------

TEST_P(CustomerFilterTest, OnlyTheEightCriteriaNarrowTheList) {
    // Calls narrowsList directly on criteria, with no data or session. A criterion in the false
    // group can still shorten the list; it just does not spare the user the question asked before
    // a search.
    const struct {
        const char* name;
        std::function<void(FilterCriteria&)> set;
        bool narrows;
    } cases[] = {
        {"nothing", [](FilterCriteria&) {}, false},
        {"not shipped", [](FilterCriteria& c) { c.notshipped = true; }, false},
        {"returns, pending, archive, sales ID, payment, tracking, alternates",
         [](FilterCriteria& c) {
             c.returnsonly = c.pendingorders = c.inclarchdata = c.usesalesid = true;
             c.usepaynum = c.tracknum = c.onhold = true;
             c.lSelectAltOrderNums = c.lSelectAltCustNums = true;
         },
         false},
        {"active", [](FilterCriteria& c) { c.activeonly = true; }, true},
        {"unprocessed", [](FilterCriteria& c) { c.unprocessedonly = true; }, true},
        {"date range", [](FilterCriteria& c) { c.usedaterange = true; }, true},
        {"items", [](FilterCriteria& c) { c.selitems = true; }, true},
        {"source keys", [](FilterCriteria& c) { c.seladv = true; }, true},
        {"prospects", [](FilterCriteria& c) { c.prospectsonly = true; }, true},
        {"back orders", [](FilterCriteria& c) { c.backordered = true; }, true},
        {"card", [](FilterCriteria& c) { c.useccnum = true; }, true},
    };
    for (const auto& row : cases) {
        FilterCriteria criteria;
        // Both are cleared explicitly so that each row is judged by its own criteria alone.
        criteria.activeonly = criteria.notshipped = false;
        row.set(criteria);
        EXPECT_EQ(narrowsList(criteria), row.narrows) << row.name;
    }
}

TEST_P(CustomerFilterTest, TheNarrowingQuestionAndTheFind) {
    installation();
    fill();
    testing::SessionRig& rig = start();
    CustomerFilter screen(*rig.session);
    // Opening does not search: the list starts empty and the title bar stays blank until the first
    // find.
    screen.open();
    EXPECT_EQ(screen.titlebar(), " ");
    EXPECT_EQ(filterTable(*rig.session).count(), 0);

    // At once: the unshipped orders of active customers.
    screen.find();
    // No question is expected here, because the active-customer box is on by default and counts as
    // narrowing.
    std::vector<int64_t> listed;
    for (const FilterRow& row : screen.rows()) {
        listed.push_back(row.ordernum);
    }
    EXPECT_EQ(listed, (std::vector<int64_t>{1000001, 1000006}));
    EXPECT_EQ(screen.titlebar(),
              " Customer #    Order #          ID   Type   Date-Time                    Customer  "
              "                      City State");

    // Only "With Orders that have not shipped?" on: the question; No keeps the list.
    screen.setChecked(FilterCheck::Active, false);
    rig.ui.expectYesNo(kNotNarrowedQuestion, false);
    screen.find();
    // Answering No leaves the earlier two rows in place, and the notice is a timed one rather than
    // a message box.
    EXPECT_EQ(screen.rows().size(), 2U);
    EXPECT_EQ(rig.ui.shown().back().kind, platform::ShownKind::TimedNotice);
    EXPECT_EQ(rig.ui.shown().back().text, kFilterCanceledText);

    // Yes lists them all.
    screen.setChecked(FilterCheck::NotShipped, false);
    rig.ui.expectYesNo(kNotNarrowedQuestion, true);
    screen.find();
    // Both default boxes are now off, so these are the same four orders as in the every-box-off
    // row.
    EXPECT_EQ(screen.rows().size(), 4U);

    // Nothing found: the message and an empty list.
    screen.setChecked(FilterCheck::Returns, true);
    // Back orders count as narrowing, so this search runs without a question even though the
    // active box is off.
    screen.setChecked(FilterCheck::Backordered, true);
    screen.find();
    EXPECT_TRUE(screen.rows().empty());
    EXPECT_EQ(rig.ui.lastMessage(), kNoMatchesText);

    // A new screen with an empty list and No: the notice, then the empty-list message.
    CustomerFilter second(*rig.session);
    second.open();
    second.setChecked(FilterCheck::Active, false);
    rig.ui.expectYesNo(kNotNarrowedQuestion, false);
    second.find();
    EXPECT_EQ(rig.ui.lastMessage(), kNoMatchesText);
}

TEST_P(CustomerFilterTest, ProspectsOnlyDisablesTheOrderBoxes) {
    installation();
    testing::SessionRig& rig = start();
    CustomerFilter screen(*rig.session);
    screen.open();
    EXPECT_TRUE(screen.checked(FilterCheck::Active));
    EXPECT_TRUE(screen.checked(FilterCheck::NotShipped));
    // These dates are in place before any range is chosen; the date-range box itself is still off.
    EXPECT_EQ(screen.criteria().begdate, Date(2024, 3, 1));
    EXPECT_EQ(screen.criteria().enddate, Date(2024, 3, 5));
    EXPECT_EQ(screen.box(FilterBox::SalesId), "ABC");
    screen.setChecked(FilterCheck::OnHold, true);
    screen.setChecked(FilterCheck::Unprocessed, true);

    // A date range chosen, then Prospects Only: the five boxes off and disabled, the range off.
    rig.screens.expectForm<core::DaterngeForm>(
        [](core::DaterngeForm& form) { form.choosePreset(core::DatePreset::LastMonth); });
    screen.setChecked(FilterCheck::DateRange, true);
    EXPECT_TRUE(screen.checked(FilterCheck::DateRange));
    EXPECT_EQ(screen.criteria().begdate, Date(2024, 2, 1));
    screen.setChecked(FilterCheck::Prospects, true);
    // Checked and enabled are tested separately: these boxes lose both, whereas the date range
    // below loses only its tick and can be chosen again for prospects.
    for (FilterCheck check : {FilterCheck::Unprocessed, FilterCheck::Items, FilterCheck::SourceKeys,
                              FilterCheck::NotShipped, FilterCheck::OnHold}) {
        EXPECT_FALSE(screen.checked(check));
        EXPECT_FALSE(screen.enabled(check));
    }
    EXPECT_FALSE(screen.checked(FilterCheck::DateRange));
    EXPECT_TRUE(screen.enabled(FilterCheck::DateRange));
    screen.setChecked(FilterCheck::Prospects, false);
    EXPECT_TRUE(screen.enabled(FilterCheck::OnHold));
    // Leaving prospects mode makes the box usable again but does not bring back the tick it had
    // before.
    EXPECT_FALSE(screen.checked(FilterCheck::OnHold));

    // A cancelled range dialog leaves the box off; the tracking box takes the cursor.
    rig.screens.expectForm<core::DaterngeForm>([](core::DaterngeForm& form) { form.cancel(); });
    screen.setChecked(FilterCheck::DateRange, true);
    EXPECT_FALSE(screen.checked(FilterCheck::DateRange));
    screen.setChecked(FilterCheck::TrackNum, true);
    EXPECT_EQ(screen.focusBox(), FilterBox::TrackNum);

    // The card dialog: on exactly when a number is left.
    rig.screens.expectForm<AddCcSearch>([](AddCcSearch& dialog) {
        dialog.setNumber("4111");
        dialog.save();
    });
    screen.setChecked(FilterCheck::CardNum, true);
    EXPECT_TRUE(screen.checked(FilterCheck::CardNum));
    EXPECT_EQ(screen.cardNumber(), "4111");
    // Unticking the box opens the dialog again with the stored number instead of simply clearing
    // it. The number goes only when the cancel question is answered Yes, and the box then follows
    // the empty number.
    rig.screens.expectForm<AddCcSearch>([&](AddCcSearch& dialog) {
        EXPECT_EQ(dialog.number(), "4111");
        rig.ui.expectYesNo(kAddccschCancelQuestion, true);
        dialog.cancel();
    });
    screen.setChecked(FilterCheck::CardNum, false);
    EXPECT_FALSE(screen.checked(FilterCheck::CardNum));
    EXPECT_EQ(screen.cardNumber(), "");
    EXPECT_TRUE(rig.screens.done());
}

TEST_P(CustomerFilterTest, ARowOpensByTheKindOfTheListShown) {
    installation();
    fill();
    testing::SessionRig& rig = start();
    core::Session& s = *rig.session;
    std::vector<std::string> opened;
    s.modules.add("customer", [&](core::Session& session, const std::vector<Value>& args) {
        opened.push_back("customer " + args.at(0).text() + " " +
                         session.area("cust")->get("custnum").display() + " [" +
                         session.memvar("cursourcekey")->text() + "]");
    });
    CustomerFilter screen(s);
    screen.open();
    screen.setChecked(FilterCheck::Prospects, true);
    screen.find();
    ASSERT_EQ(screen.rows().size(), 2U);
    // Rows count from 0, so this is the second prospect, customer 3.
    screen.highlight(1);
    // Set to a value so that the empty brackets expected below prove that opening a row clears it
    // before the module runs.
    s.setMemvar("cursourcekey", Value("SPRING"));
    screen.openRow();
    // Prospects Only turned off afterwards: the row still opens the customer screen.
    screen.setChecked(FilterCheck::Prospects, false);
    screen.openRow();
    EXPECT_EQ(opened, (std::vector<std::string>{"customer EDIT 3 []", "customer EDIT 3 []"}));
    EXPECT_EQ(screen.rows().size(), 2U) << "the list is not rebuilt";

    // An order row: order entry on the order, "unavailable" while it is not built.
    // (Prospects Only left "With Orders that have not shipped?" off.)
    screen.find();
    // The active box is still on and not-shipped is off, which gives 1000001, 1000002 and 1000006;
    // row 2 is the last of them.
    ASSERT_EQ(screen.rows().size(), 3U);
    screen.highlight(2);
    screen.openRow();
    EXPECT_EQ(rig.ui.messages(platform::MessageKind::Unavail).size(), 1U);
    s.modules.add("order1", [&](core::Session& session, const std::vector<Value>& args) {
        opened.push_back("order1 " + args.at(0).text() + " " + args.at(1).display() + " " +
                         session.area("cust")->get("custnum").display());
    });
    screen.openRow();
    EXPECT_EQ(opened.back(), "order1 EDIT 1000006 1");

    // The customer gone meanwhile.
    {
        // Deletes customer 1 through a second handle under its own alias, which leaves the
        // screen's own area alone. The list still shows the row, so opening it must look the
        // customer up again and report the loss.
        auto cust = data().open(*m_registry.find("cust"), "cust_gone");
        ASSERT_TRUE(cust->setOrder("custnum"));
        ASSERT_TRUE(cust->seek(Value(int64_t{1}), platform::SeekMode::Exact));
        cust->deleteRecord();
    }
    screen.openRow();
    EXPECT_EQ(rig.ui.lastMessage(), "Error 102 - Customer not found!");
}

TEST_P(CustomerFilterTest, TheModuleRunsHookEightFirstAndClosesSrchtemp) {
    installation();
    testing::SessionRig& rig = start();
    core::Session& s = *rig.session;
    // The row maps the hook to a program file, while the callable is registered below under the
    // bare name myfilter. Both are needed for the hook to run.
    appendRow(store().installation(), "custom_programs_map",
              {{"clinum", Value(0)},
               {"custom_id", Value(kFilterHook)},
               {"active", Value(true)},
               {"progcall", Value("custom\\myfilter.prg")}});
    std::vector<std::string> ran;
    s.customPrograms.add(0, kFilterHook, "myfilter",
                         [&](core::Session&, const std::vector<Value>& args) {
                             ran.push_back(std::string(args.at(0).logical() ? "on" : "off") + "|" +
                                           args.at(1).text());
                         });
    ASSERT_TRUE(s.modules.run(s, "custfilt"));
    EXPECT_EQ(ran, (std::vector<std::string>{"off|"}));
    // When the hook program runs, it takes the place of the screen.
    EXPECT_TRUE(rig.screens.shown.empty());

    // The map row stays, but the program behind it is gone, so this run falls through to the
    // built-in screen.
    s.customPrograms = core::CustomPrograms();
    // An open srchtemp area from earlier work; the handler below checks that it has been closed by
    // the time the screen appears.
    s.addArea(platform::WorkTable::create(s.store().work(), s.store().registry().layout("srchtemp"),
                                          "srchtemp"));
    rig.screens.expectForm<CustomerFilter>([&](CustomerFilter& screen) {
        EXPECT_EQ(s.area("srchtemp"), nullptr);
        screen.exit();
    });
    ASSERT_TRUE(s.modules.run(s, "custfilt"));
    EXPECT_EQ(rig.screens.shown, (std::vector<std::string>{"custfilt"}));
    EXPECT_NE(s.area("filttemp"), nullptr) << "the list stays open";
}

// --- print ---------------------------------------------------------------------------------

TEST_P(CustomerFilterTest, PrintPreviewsTheOrderListAndNothingForProspects) {
    installation();
    fill();
    testing::SessionRig& rig = start();
    CustomerFilter screen(*rig.session);
    screen.open();
    screen.print();  // an empty list asks nothing
    screen.find();
    rig.ui.expectYesNo(kPrintQuestion, true);
    screen.print();
    ASSERT_EQ(rig.reports.requests().size(), 1U);
    // Only the first Yes produces a report, and it holds one record for each of the two listed
    // orders.
    const platform::RecordedReport& report = rig.reports.requests()[0];
    EXPECT_EQ(report.layout, "CustOdrs");
    EXPECT_EQ(report.output, platform::ReportRequest::Output::PreviewPrintDialog);
    EXPECT_EQ(report.records.size(), 2U);

    rig.ui.expectYesNo(kPrintQuestion, false);
    screen.print();
    // The prospect list still asks the print question, but a Yes sends no report, so the count
    // stays at one after both this and the refused print above.
    screen.setChecked(FilterCheck::Prospects, true);
    screen.find();
    rig.ui.expectYesNo(kPrintQuestion, true);
    screen.print();
    EXPECT_EQ(rig.reports.requests().size(), 1U);
}

TEST_P(CustomerFilterTest, TheOrderListReadsBackFromThePdf) {
    testing::ensureGuiApplication();
    installation();
    fill();
    testing::SessionRig& rig = start();
    // The layouts must be registered in the same catalog that the PDF service draws from.
    platform::ReportCatalog& catalog = rig.context->reportLayouts();
    registerCustomerFilterLayouts(catalog);
    testing::TempDir dir;
    const std::filesystem::path pdf = dir.path() / "custodrs.pdf";
    testing::PdfInstead service(catalog, rig.ui, pdf.string());
    // The context holds only a pointer to this local service, so it must be pointed back before
    // the service goes out of scope. That is done before the first assertion that could leave the
    // test early.
    rig.context->setReports(&service);
    CustomerFilter screen(*rig.session);
    screen.open();
    screen.find();
    rig.ui.expectYesNo(kPrintQuestion, true);
    screen.print();
    rig.context->setReports(&rig.reports);
    ASSERT_TRUE(std::filesystem::exists(pdf)) << rig.ui.lastMessage();

    // Placed after the file check, so that writing the PDF is tested before the text tool is
    // needed.
    QUORVANE_REQUIRE_PDFTOTEXT();
    int status = 0;
    const std::string text = testing::pdfText(pdf, status);
    ASSERT_EQ(status, 0);
    for (const char* expected : {"Customers / Orders", "Order #", "1000001", "1000006", "Smith",
                                 "Boston", "01/20/2024", "FALL0"}) {
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
    }
    // The shipped order is not in the list and so must not reach the paper either.
    EXPECT_EQ(text.find("1000002"), std::string::npos) << text;
}

// TEST_P bodies run only through an instantiation, so without this line none of the tests above
// would be executed.
QUORVANE_INSTANTIATE_ENGINES(CustomerFilterTest);

}  // namespace
}  // namespace quorvane::customers
