/*
 * Checks mailing lists from the selection to the files and the customer stamps. buildMailingList
 * turns a MailingListChoice into rows, plus recipients for a gift list; writeMailingList puts them
 * into a text file, a table or a pair of gift tables; tagCustomers marks the listed customers.
 * Files are read back with Python's csv and dbf modules or as raw bytes, so the writer is not
 * judged by its own reader. The fixture tests start from march() and, where they change the
 * choice, build the list again.
 */
#include "exports/lists/mailing_list.h"

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/session.h"
#include "core/work_selections.h"
#include "platform/files/delimited_file.h"
#include "platform/store/database.h"
#include "platform/store/store.h"
#include "platform/store/value.h"
#include "exports/lists_fixture.h"
#include "support/outside_tools.h"

namespace quorvane::exports {
namespace {

using platform::Date;
using platform::Value;

// Ten digits lose their first three: 1020001234 leaves 0001234, which is 1234, and 2011234567
// leaves 1234567. A seven-digit number comes back unchanged.
TEST(GiftOrderNumber, TenDigitNumbersKeepTheirDigitsFourToTen) {
    EXPECT_EQ(giftOrderNumber(1'020'001'234), 1'234);
    EXPECT_EQ(giftOrderNumber(2'011'234'567), 1'234'567);
    EXPECT_EQ(giftOrderNumber(1'234'567), 1'234'567);
    EXPECT_EQ(recipientsFile("/x/list.DBF"), std::filesystem::path("/x/list_Recipients.DBF"));
}

TEST_P(MailingListTest, CustomersWithOrdersThenByTypeInNameOrder) {
    MailingListChoice choice = march();
    choice.withOrders = true;
    choice.customerType = ListCustomerType::Both;
    MailingList list = buildMailingList(session(), choice);
    // Orders: Zeller, adams (do-not-mail Moss left out); by type entered in March: Cole (S),
    // Baker (P); all in upper-cased name order, customers with orders first.
    EXPECT_EQ(names(*list.rows), (std::vector<std::string>{"adams", "Baker", "Cole", "Zeller"}));

    // The SKU filter drops adams, whose March order is for a HAT, and Neither drops Baker and
    // Cole, who were listed by type. Zeller stays through the MUG-BLUE and MUG-RED lines.
    choice.sku = "mug";
    choice.customerType = ListCustomerType::Neither;
    // The right side of an assignment runs first, so without this reset the old list and its work
    // tables would still be alive while the new list is built.
    list = MailingList{};
    list = buildMailingList(session(), choice);
    EXPECT_EQ(names(*list.rows), (std::vector<std::string>{"Zeller"}));

    choice.startdate = Date(2023, 1, 1);
    list = MailingList{};
    list = buildMailingList(session(), choice);
    // From 2023 on: adams' February order and Baker's archived 2023 line "mug-old" too.
    EXPECT_EQ(names(*list.rows), (std::vector<std::string>{"adams", "Baker", "Zeller"}));
}

TEST_P(MailingListTest, DelimitedFileHasTheGiftColumnsOnOneLineEach) {
    QUORVANE_REQUIRE_PYTHON();
    MailingListChoice choice = march();
    choice.withOrders = true;
    choice.customerType = ListCustomerType::Neither;
    MailingList list = buildMailingList(session(), choice);
    const auto file = m_out / "list.TXT";
    std::string error;
    ASSERT_TRUE(writeMailingList(list, ListFileType::Ascii, false, file, Date(2024, 3, 5), error))
        << error;
    // Opening with newline='' hands line breaks to the csv reader untouched, so a break left
    // inside an address would show up in the printed rows.
    const std::string read = python(
        "import csv,sys\n"
        "rows=list(csv.reader(open(sys.argv[1],newline='')))\n"
        "print(len(rows), len(rows[0]))\n"
        "for r in rows: print('|'.join([r[0],r[3],r[7],r[19],r[21],r[30],r[32],r[41],r[42],"
        "r[43],r[44]]))\n",
        file.string());
    // The 45 columns are the 31 of the plain table and 14 gift columns, which stand at 30 to 43,
    // before shiptocust at 44. Columns 41 and 42 hold the advert cut after three characters: 0CXYZ
    // gives 0CX and YZ. Zeller has two orders in range but gets one row, with order 1001 and
    // ship-to 3.
    EXPECT_EQ(read,
              "2 45\n"
              "2|adams|1 Oak Rd|20200101|1002|2|adams|0CX|YZ|03/04/2024|0\n"
              "1|Zeller|12 Elm St Rear|20200101|1001|1|Zeller|AB1|234567|03/04/2024|3\n");
    std::string bytes;
    // The csv reader strips the quotes, so the raw bytes are needed to see that text is quoted
    // while numbers and logicals are not.
    ASSERT_TRUE(platform::readFileBytes(file, bytes));
    EXPECT_EQ(bytes.substr(0, 30), "2,T,\"O\",\"adams\",\"Bob\",\"Company");
}

TEST_P(MailingListTest, TableFileLeavesTheGiftColumnsOutAndTheGiftPairHoldsThem) {
    QUORVANE_REQUIRE_PYTHON();
    MailingListChoice choice = march();
    choice.withOrders = true;
    choice.customerType = ListCustomerType::Neither;
    MailingList list = buildMailingList(session(), choice);
    const auto file = m_out / "list.DBF";
    std::string error;
    ASSERT_TRUE(writeMailingList(list, ListFileType::Table, false, file, Date(2024, 3, 5), error))
        << error;
    const std::string script =
        "import dbf,sys\n"
        "t=dbf.Table(sys.argv[1]); t.open()\n"
        "print(','.join(t.field_names))\n"
        "for r in t: print([str(v).rstrip() if isinstance(v,str) else v for v in r][:4])\n";
    std::string read = python(script, file.string());
    EXPECT_EQ(read.substr(0, read.find('\n')),
              "custnum,active,custtype,lastname,firstname,company,title,addr,addr2,city,state,"
              "zipcode,country,phone,phone2,fax,email,last_ad,sales_id,entdate,custadvert,"
              "ordernum,odr_date,ship_date,odr_status,processed,advert,item,quanto,catalog,"
              "shiptocust");
    EXPECT_NE(read.find("[2, True, 'O', 'adams']"), std::string::npos) << read;

    // The gift list: orders with a ship-to customer or of a "0C" customer.
    choice.giftList = true;
    list = MailingList{};
    list = buildMailingList(session(), choice);
    ASSERT_NE(list.recipients, nullptr);
    // The path is that of the plain table just written, so the buyers' file must replace it; the
    // names read next are the 14 gl_ columns alone.
    ASSERT_TRUE(writeMailingList(list, ListFileType::Dbf, true, file, Date(2024, 3, 5), error))
        << error;
    read = python(script, file.string());
    EXPECT_EQ(read.substr(0, read.find('\n')),
              "gl_custnum,gl_co_name,gl_l_name,gl_f_name,gl_m_init,gl_title,gl_addr1,gl_addr2,"
              "gl_city,gl_state,gl_zip,gl_paycode,gl_custtyp,gl_lastodt");
    // gl_custnum stays the buyer's number while name and address are the recipient's: order 1001
    // reads customer 1, who is Zeller, but Cole at 3 Pine Ave.
    read = python(
        "import dbf,sys\n"
        "t=dbf.Table(sys.argv[1]); t.open()\n"
        "for r in t: print(r.gl_custnum, r.gl_odrnum, r.gl_date, r.gl_l_name.rstrip(),"
        " r.gl_addr1.rstrip())\n",
        recipientsFile(file).string());
    // 1001 goes to Cole (3); 1002 is adams' own "0C" order; 1020001001's ship-to is gone.
    EXPECT_EQ(read, "1 1001 2024-03-01 Cole 3 Pine Ave\n2 1002 2024-03-02 adams 1 Oak Rd\n");
}

TEST_P(MailingListTest, AGiftPairIsWrittenWholeOrNotAtAll) {
    MailingListChoice choice = march();
    choice.withOrders = true;
    choice.customerType = ListCustomerType::Neither;
    choice.giftList = true;
    MailingList list = buildMailingList(session(), choice);
    // A folder stands where the recipients' file would go: the buyers' file goes too.
    const auto file = m_out / "gifts.DBF";
    // A directory in the place of the second file makes that write fail, so the check that the
    // first file is absent tests the clean-up.
    std::filesystem::create_directories(recipientsFile(file));
    std::string error;
    EXPECT_FALSE(writeMailingList(list, ListFileType::Dbf, true, file, Date(2024, 3, 5), error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(std::filesystem::exists(file));
}

TEST_P(MailingListTest, TaggingWritesTheCustomerAndItsHistoryRowTogether) {
    MailingListChoice choice = march();
    // Only Baker is a prospect entered in March, as Early was entered in 2023. Both adds Cole,
    // which gives one customer to stamp and one to block.
    choice.customerType = ListCustomerType::Prospects;
    choice.tagCustomers = true;
    choice.catalog = 0;
    MailingList list = buildMailingList(session(), choice);
    ASSERT_EQ(names(*list.rows), (std::vector<std::string>{"Baker"}));
    choice.customerType = ListCustomerType::Both;
    list = MailingList{};
    list = buildMailingList(session(), choice);
    ASSERT_EQ(names(*list.rows), (std::vector<std::string>{"Baker", "Cole"}));

    // Cole's record is held by another workstation: it is skipped with the lock message.
    testing::SessionRig& other = newDataSetSession("maindata");
    platform::Table& held = core::storedTable(*other.session, "cust");
    // The loop stops on customer 3 and leaves the cursor there, because the lock that follows is
    // meant for the current record.
    for (held.goTop(); !held.eof() && platform::integerOf(held.get("custnum")) != 3;) {
        held.skip();
    }
    ASSERT_TRUE(held.lock());
    // A small number of attempts lets tagCustomers give up on the held record instead of waiting
    // for it; the unlock comes only after the call.
    session().lockRetry.attempts = 3;
    EXPECT_EQ(tagCustomers(session(), *list.rows, 7), 1);
    held.unlock();
    EXPECT_FALSE(m_rig->ui.shown().empty());

    auto cust = data().open(*m_registry.find("cust"), "cust_read");
    std::vector<std::string> stamps;
    for (cust->goTop(); !cust->eof(); cust->skip()) {
        // A nonzero expcat marks a stamped customer, so the result "4:7" means Baker under catalog
        // 7 and nothing for Cole.
        if (platform::integerOf(cust->get("expcat")) != 0) {
            stamps.push_back(std::to_string(platform::integerOf(cust->get("custnum"))) + ":" +
                             std::to_string(platform::integerOf(cust->get("expcat"))));
            EXPECT_EQ(cust->get("expdate").date(), Date(2024, 3, 5));
        }
    }
    EXPECT_EQ(stamps, (std::vector<std::string>{"4:7"}));
    // A single history row, for Baker, shows that the skipped customer got neither the stamp nor
    // the row.
    auto sent = data().open(*m_registry.find("catalogs_sent_to_custs"), "sent_read");
    sent->goTop();
    ASSERT_FALSE(sent->eof());
    EXPECT_EQ(platform::integerOf(sent->get("custnum")), 4);
    EXPECT_EQ(platform::integerOf(sent->get("catnum")), 7);
    sent->skip();
    EXPECT_TRUE(sent->eof());
}

QUORVANE_INSTANTIATE_ENGINES(MailingListTest);

}  // namespace
}  // namespace quorvane::exports
