/*
 * Checks what the customer view works out from a customer row and the tables around it: live and
 * archived orders, country names and club memberships. Each test runs installation and fill to
 * store the shared rows, then start to get a session, and seeks a customer in the cust area. Most
 * build a CustomerView directly from that record; the last one runs the custview module, which
 * takes the current row by itself. That last test also proves that edits made in the view never
 * reach the stored row.
 */
#include "customers/custview.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "customer_fixture.h"
#include "maintenance/archive_years.h"
#include "platform/store/date.h"
#include "platform/store/value.h"

namespace quorvane::customers {
namespace {

using platform::Date;
using platform::Value;

class CustomerViewTest : public testing::CustomerTest {
protected:
    // Adds a live order. With the empty default status it counts for its customer; with "D"
    // orderCount leaves it out.
    void order(int64_t ordernum, int64_t custnum, const char* status = "") {
        addOrder({{"ordernum", Value(ordernum)},
                  {"custnum", Value(custnum)},
                  {"odr_status", Value(status)}});
    }
    // Adds the same three fields to the orders table of an archive year, so that the year and the
    // status can be varied independently.
    void archived(int year, int64_t ordernum, int64_t custnum, const char* status = "") {
        addArchivedRow(year, "orders",
                       {{"ordernum", Value(ordernum)},
                        {"custnum", Value(custnum)},
                        {"odr_status", Value(status)}});
    }
    // The status decides the caption: "A" gives "Member", while "H" and "D" do not. The orvlnum is
    // the same for every row, so customer 3 ends up with two rows that differ only in status.
    void membership(int64_t custnum, const char* status) {
        addDataRow("orvlcust", {{"custnum", Value(custnum)},
                                {"orvlnum", Value(int64_t{1})},
                                {"ocodr_st", Value(status)}});
    }
    // Stores the rows on which the expected values below depend. Customer 1 has an entry date in
    // 2004 and customer 2 an empty one, which changes the archive years that count. Changing a row
    // here changes the counts in several tests.
    void fill() {
        addCustomer({{"custnum", Value(int64_t{1})},
                     {"entdate", Value(Date(2004, 5, 1))},
                     {"cardtype", Value("V")},
                     {"cardnum", Value("************1111")},
                     {"cardnum_last4", Value("1111")},
                     {"exp", Value("1226")},
                     {"country", Value("CA")},
                     {"custtype", Value("O")},
                     {"phone", Value("5551234567")}});
        // No country row is stored for "ZZ", so the name must come out empty and not as the code.
        addCustomer({{"custnum", Value(int64_t{2})},
                     {"entdate", Value(Date())},
                     {"cardtype", Value("C")},
                     {"country", Value("ZZ")},
                     {"custtype", Value("S")}});
        // The card is stored here as digits with blanks, yet the view must show twelve asterisks
        // and the last four digits. The customer type is a letter without a choice of its own.
        addCustomer({{"custnum", Value(int64_t{3})},
                     {"cardtype", Value("X")},
                     {"cardnum", Value("4111 1111 1111 1111")},
                     {"custtype", Value("Q")}});
        // Seven digits bring out the thousands separators, "1,234,567". The customer type is left
        // unset, which selects choice 1, whereas the unknown "Q" of customer 3 selects 0.
        addCustomer({{"custnum", Value(int64_t{1234567})}, {"cardtype", Value("")}});
        addDataRow("country", {{"countrycd", Value("CA")}, {"countrynm", Value("Canada")}});
        order(1000001, 1);
        order(1011000001, 1);  // a back order is an order too
        order(1000002, 1, "D");
        order(1000003, 2, "D");
        archived(2003, 1000010, 1);
        archived(2004, 1000011, 1);
        archived(2004, 1000012, 1, "D");
        archived(2003, 1000013, 2);
        archived(2004, 1000014, 2);
        membership(1, "A");
        membership(3, "H");
        membership(3, "D");
    }
    // Moves the cust area to the customer and returns that row's record. EXPECT is used because a
    // fatal ASSERT cannot stand in a function that returns a value, so the record is still read
    // after a failed seek.
    platform::Record customerRecord(testing::SessionRig& rig, int64_t custnum) {
        platform::Table* cust = rig.session->area("cust");
        EXPECT_TRUE(cust->seek(Value(custnum), platform::SeekMode::Exact));
        return cust->record();
    }
};

TEST_P(CustomerViewTest, TheDisplayValuesFollowTheRecord) {
    installation();
    fill();
    struct Case {
        const char* name;
        int64_t custnum;
        int64_t orders;
        const char* cardType;
        const char* country;
        int typeChoice;
        const char* club;
        const char* card;
        const char* number;
    };
    // Customer 1 counts two live orders and one from 2004: both "D" orders drop out, and 2003 lies
    // before the entry year. Customer 2 has no entry date, so both archive years count, and the
    // only live order is a "D", which leaves 2.
    const std::vector<Case> cases = {
        {"EnteredIn2004", 1, 3, "Visa", "Canada", 2, "Member", "************1111", "1"},
        {"NoEntryDate", 2, 2, "Check", "", 3, "Not Member", "", "2"},
        {"OnHoldOnly", 3, 0, "Unknown", "", 0, "Not Member", "************1111", "3"},
        {"NothingAtAll", 1234567, 0, "Unknown", "", 1, "Not Member", "", "1,234,567"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::SessionRig& rig = start();
        CustomerView view(*rig.session, customerRecord(rig, c.custnum));
        EXPECT_EQ(view.orderCount(), c.orders);
        EXPECT_EQ(view.cardTypeWords(), c.cardType);
        EXPECT_EQ(view.countryName(), c.country);
        EXPECT_EQ(view.customerTypeChoice(), c.typeChoice);
        EXPECT_EQ(view.clubCaption(), c.club);
        EXPECT_EQ(view.cardText(), c.card);
        EXPECT_EQ(view.customerNumberText(), c.number);
        // Working out the values must not put anything on the screen, not even for unknown codes
        // or empty fields.
        EXPECT_TRUE(rig.ui.shown().empty());
    }
}

TEST_P(CustomerViewTest, FormatsOfTheShownBoxes) {
    installation();
    fill();
    testing::SessionRig& rig = start();
    CustomerView view(*rig.session, customerRecord(rig, 1));
    EXPECT_EQ(view.expiryText(), "12/26");
    EXPECT_EQ(view.phoneText("phone"), "(555) 123-4567");
    // An empty number stays empty; it does not become a pair of brackets and a dash.
    EXPECT_EQ(view.phoneText("fax"), "");
    EXPECT_EQ(view.grossText(), "0.00");
    // The last three codes are the edge cases: empty, unknown, and a lower-case "v", which must
    // not be taken for Visa because the match is case-sensitive.
    for (const char* code : {"C", "O", "P", "V", "M", "A", "D", "", "Z", "v"}) {
        SCOPED_TRACE(code);
        const std::string words = cardTypeText(code);
        const std::string expected = std::string(code) == "C"   ? "Check"
                                     : std::string(code) == "O" ? "Money Order"
                                     : std::string(code) == "P" ? "Purchase Order"
                                     : std::string(code) == "V" ? "Visa"
                                     : std::string(code) == "M" ? "MasterCard"
                                     : std::string(code) == "A" ? "American Express"
                                     : std::string(code) == "D" ? "Discover"
                                                                : "Unknown";
        EXPECT_EQ(words, expected);
    }
}

TEST_P(CustomerViewTest, AMissingYearListShowsItsMessageAndCountsTheLiveOrders) {
    installation();
    fill();
    // Without this table the archive years are unknown, so the order of 2004 is lost from the
    // count: 2 instead of 3. The view must still open, and the message must appear exactly once.
    dropDataSetTable("ordrhist");
    testing::SessionRig& rig = start();
    CustomerView view(*rig.session, customerRecord(rig, 1));
    EXPECT_EQ(view.orderCount(), 2);
    EXPECT_EQ(rig.ui.messages(platform::MessageKind::Message),
              std::vector<std::string>{std::string(maintenance::kOrdrhistMissingText)});
}

TEST_P(CustomerViewTest, ClubsOpensTheMembershipViewForAnyMembershipElseTheMessage) {
    installation();
    fill();
    testing::SessionRig& rig = start();
    std::vector<int64_t> opened;
    // The membership view gets its customer through the custnum memory variable and not through an
    // argument, so the recorder reads it from the session.
    rig.session->modules.add("orvlview", [&](core::Session& s, const std::vector<Value>&) {
        opened.push_back(s.memvar("custnum")->integer());
    });
    // A value that belongs to no customer here. It must be back after clubs returns, which shows
    // that the variable is only borrowed for the call.
    rig.session->setMemvar("custnum", Value(int64_t{77}));

    // Customer 3 has only "H" and "D" memberships. Any row is enough to open the membership view,
    // although the caption still says "Not Member".
    CustomerView onHold(*rig.session, customerRecord(rig, 3));
    onHold.clubs();
    EXPECT_EQ(opened, std::vector<int64_t>{3});
    EXPECT_EQ(rig.session->memvar("custnum")->integer(), 77);
    EXPECT_EQ(onHold.clubCaption(), "Not Member");
    EXPECT_FALSE(onHold.closed());

    CustomerView none(*rig.session, customerRecord(rig, 2));
    none.clubs();
    // Unchanged from before: without a membership the module is not run, and the message takes its
    // place.
    EXPECT_EQ(opened, std::vector<int64_t>{3});
    EXPECT_EQ(rig.ui.messages(platform::MessageKind::Message),
              std::vector<std::string>{std::string(CustomerView::kNoClubsText)});
    EXPECT_FALSE(none.closed());
}

TEST_P(CustomerViewTest, TheModuleShowsTheCurrentRowAndKeepsNoChange) {
    installation();
    fill();
    testing::SessionRig& rig = start();
    platform::Table* cust = rig.session->area("cust");
    ASSERT_TRUE(cust->seek(Value(int64_t{1}), platform::SeekMode::Exact));
    // Kept to show afterwards that running the module left the cust area on the same row.
    const platform::Record before = cust->record();

    rig.screens.expectForm<CustomerView>([](CustomerView& view) {
        EXPECT_EQ(view.value("custnum").integer(), 1);
        // The view accepts a new value for these five fields and refuses lastname. An accepted
        // value is held by the view alone, which is why active reads false here and true again in
        // the table below.
        EXPECT_TRUE(view.setValue("active", Value(false)));
        EXPECT_TRUE(view.setValue("donotmail", Value(true)));
        EXPECT_TRUE(view.setValue("custadvert", Value("NEWKEY")));
        EXPECT_TRUE(view.setValue("comments", Value("typed")));
        EXPECT_TRUE(view.setValue("custtype", Value("P")));
        EXPECT_FALSE(view.setValue("lastname", Value("Changed")));
        EXPECT_FALSE(view.value("active").logical());
        view.exitView();
    });
    EXPECT_TRUE(rig.session->modules.run(*rig.session, "custview"));
    EXPECT_TRUE(rig.screens.done());

    // These read the customer's stored fields, and the last two checks look at the session's own
    // cust area, so a change left behind in either place would show.
    EXPECT_TRUE(customerField(1, "active").logical());
    EXPECT_FALSE(customerField(1, "donotmail").logical());
    EXPECT_EQ(customerField(1, "custadvert").text(), "");
    EXPECT_EQ(customerField(1, "comments").text(), "");
    EXPECT_EQ(customerField(1, "custtype").text(), "O");
    EXPECT_EQ(cust->recno(), before.recno());
    EXPECT_TRUE(cust->get("active").logical());
}

QUORVANE_INSTANTIATE_ENGINES(CustomerViewTest);

}  // namespace
}  // namespace quorvane::customers
