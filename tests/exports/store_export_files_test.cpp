// The files of the store-to-main-site export read back by an outside reader, both engines:
// the FoxPro table and memo files by python3-dbf field for field (full and limited lists,
// batch-named and labelled), the ASCII files against golden copies written by hand, card
// numbers in clear only from the vault and only in owner-only files, card removal, the
// items of client 45, the delivery fields of client 86 and the main orders a back order
// brings along.

#include <sys/stat.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "exports/store_export_fixture.h"
#include "exports/store_to_main_site/store_export_files.h"

namespace quorvane::testing {
namespace {

using exports::StoreRunOptions;

// Each test runs a whole export on the seeded data set and then looks at the files left in the
// export folder from outside the program, so a mistake shared by the program's own writer and
// reader can't hide. SetUp of the base class has already seeded when a test body starts.
class StoreExportFilesTest : public StoreExportTest {
protected:
    /// A new batch of the fitting orders, every one selected, the refusal list not viewed.
    exports::StoreExportResult newBatch(StoreRunOptions options) {
        // The run works on the data as it stands at this call, so settings and changes to orders
        // must be in place before it. The answer is queued ahead of the run because the seeded
        // order 3003 ships to customer 99, who isn't there: the run refuses it and then asks
        // whether to show the refusals.
        core::Session& s = begin();
        ui().expectYesNo("View today's exception orders?", false);
        const exports::StoreExportResult r = run(s, true, 0, options);
        EXPECT_TRUE(r.ran);
        finish();
        return r;
    }

    /// Compares a file with its golden copy; on a mismatch writes `<name>.actual` beside it.
    static void expectGolden(const fs::path& written, const char* name) {
        // The whole content is compared as one string, so line ends and trailing blanks count as
        // much as the values.
        const fs::path golden = fs::path(QUORVANE_EXPORTS_DATA) / "store" / name;
        const std::string bytes = readFile(written);
        EXPECT_EQ(bytes, readFile(golden)) << name;
        if (bytes != readFile(golden)) {
            // The extension is swapped, not added to: a mismatch with orders_full.txt writes
            // orders_full.actual, and it lands in the golden folder, not in the export folder,
            // which is temporary.
            writeFile(fs::path(golden).replace_extension(".actual"), bytes);
        }
    }

    /// The field names as stored in the header's descriptors, read byte by byte.
    std::string storedNames(const fs::path& p) {
        // In a DBF file the field descriptors start after 32 bytes of header, take 32 bytes each
        // and end at a byte 13; the name fills the first 11 bytes and is cut at its NUL. Reading
        // the bytes directly keeps the names in the case they are stored in. Python's print ends
        // the text with a line feed, which is why the expected texts carry one too.
        return python(
            "import sys\n"
            "b=open(sys.argv[1],'rb').read(); i=32; n=[]\n"
            "while b[i]!=13:\n"
            "  n.append(b[i:i+11].split(b'\\0')[0].decode()); i+=32\n"
            "print(' '.join(n))\n",
            p);
    }

    // The mask drops the file type and keeps the permission bits. A file that stat can't find
    // gives 0, which fails a check for 0600; the checks for "not 0600" stand beside a read of the
    // same file, which needs it to exist.
    static unsigned mode(const fs::path& p) {
        struct stat st {};
        return ::stat(p.c_str(), &st) == 0 ? (st.st_mode & 0777U) : 0U;
    }
};

/// The orders file's fields as the receiving import reads them, in order: bill-to,
/// ship-to, order, CreatePymt, payment (the payment's icvsettled as PAYICVSETL), control,
/// then the ship-to name and address, ship method name, paid, added and selected.
const char* const kFullOrderFields =
    "SALUTATION LASTNAME FIRSTNAME COMPANY TITLE ADDR ADDR2 CITY STATE ZIPCODE PROVINCE COUNTRY "
    "PHONE FAX EMAIL CARDTYPE_C CARDNUM_C EXP_C SALES_ID_C ENTDATE CUSTADVERT DONOTMAIL BADADDR "
    "DONOTRENT COMMENTS OK2EMAIL ACTIVE "
    "SALU_ALT LAST_ALT FIRST_ALT COMP_ALT TITLE_ALT ADDR_ALT ADDR2_ALT CITY_ALT STATE_ALT ZIP_ALT "
    "PROV_ALT CNTRY_ALT PHONE_ALT FAX_ALT EMAIL_ALT CCTYPE_ALT CCNUM_ALT EXP_ALT SALEID_ALT "
    "ENTDAT_ALT CUSTAD_ALT NOMAIL_ALT BADADD_ALT NORENT_ALT COMM_ALT OK2EML_ALT "
    "ORDERNUM CUSTNUM SHIPTOCUST NOSHPCOST ODR_DATE ODR_STATUS ODR_TYPE ZEROVALUE HISTORICAL "
    "HOLDUNTIL HOLDCODE HOLDREASON TIMEOFSALE SENTTOPOS PROCESSED SETTLED ICVSETTLED PAYNUM MOP "
    "CARDTYPE CARDNUM EXP APPROVAL SETTAPPROV SUBTOTAL TAXRATE TAXSTATE TAX SHIPPING ODR_TOTAL "
    "ADVERT SALES_ID ODR_SOURCE ODR_COMM SHIPVIA CATNUM OVERNIGHT VALIDCC GIFTMSG PRTDOLLARS USER1 "
    "USER2 REAS_TYPE RORZVREASN ODRSTATUS GFTWRAPCHG ODR_DISC COMPLETED CREATEDATE NOTAXCALC "
    "PSPRTDATE PSBATCHNUM PACKSLPDT PACKSLPID FXSHIPDATE SHIPTRACK SHPHOLD PENDING BACKODRNUM "
    "OTH_ODRNUM CREATEPYMT "
    "PAYMOP PAYAPPROV PAYSETTLAP PAYCCTYPE PAYCCNUM PAYCCEXP PAYPROCDT PAYSETTLDT PAYOTHDESC "
    "PAYOTHMOP PAYOTHAMT PAYVALIDCC SETTLECC PAYICVSETL GIFTCERTNO GIFTCERTN1 COLLECTED REFUNDDUE "
    "ICVAMOUNT ICVCODE ICVSTATUS PAYACCOVER PAYACCPROC PRIME_AMT FORCESETTL OVPYREFDT OVPYREFCHK "
    "OVPYREFAMT DEPOSIT CCTYPE_2 CCNUM_2 CCEXP_2 PROCESS_1 PROCESS_2 PROC_DT_1 PROC_DT_2 "
    "PROCAPPR_2 SETTL_DT_1 SETTL_DT_2 SETTLED_2 SETTAPPR_2 SETTLED_1 ICVCODE_2 BANK_ID CCPROCESS "
    "FEDBLUE_ID PAYCVV2 CHARGEBACK NCHRG_ID CCVALIDOFF MERCH_ID "
    "N_ONUM N_OTYPE N_SUB_ONUM FITS_CRIT EXP_CMTS NEVEREXP "
    "SH_FIRST SH_LAST SH_COMPANY SH_ADDR SH_ADDR2 SH_CITY SH_STATE SH_ZIP SH_PHONE SHIPVIA_NM PAID "
    "ADDED SELECTED";

/// 3001 with its payment, cards in clear from the vault, no security code; 3002 shipping to
/// customer 22, without payment (its payment dates the day the list was built).
const char* const kFullOrderRecords =
    "LASTNAME=Adams FIRSTNAME=Ann COMPANY=Acme, Inc. ADDR=1 Main St CITY=Springfield STATE=IL "
    "ZIPCODE=62701 PHONE=555-0101 CARDTYPE_C=V CARDNUM_C=4111111111111111 EXP_C=12/27 "
    "SALES_ID_C=ABC ENTDATE=20200102 COMMENTS=Good|customer ACTIVE=T ORDERNUM=3001 CUSTNUM=17 "
    "ODR_DATE=20240201 ODR_TYPE=S SETTLED=T PAYNUM=501 CARDTYPE=V CARDNUM=4111111111111111 "
    "EXP=12/27 APPROVAL=APP1 ODR_TOTAL=40.0 ODR_COMM=Leave at|the door SHIPVIA=1 "
    "ODRSTATUS=Entered CREATEPYMT=T PAYMOP=V PAYAPPROV=APP1 PAYCCTYPE=V "
    "PAYCCNUM=4111111111111111 PAYCCEXP=12/27 PAYSETTLDT=20240203 PAYICVSETL=T COLLECTED=40.0 "
    "CCNUM_2=5500000000000004 N_ONUM=3001 FITS_CRIT=Yes EXP_CMTS=This order fits the export "
    "criteria.  This order will be exported. SH_FIRST=Ann SH_LAST=Adams SH_COMPANY=Acme, Inc. "
    "SH_ADDR=1 Main St SH_CITY=Springfield SH_STATE=IL SH_ZIP=62701 SH_PHONE=555-0101 "
    "SHIPVIA_NM=UPS Ground PAID=PAID SELECTED=Yes\n"
    "LASTNAME=Adams FIRSTNAME=Ann COMPANY=Acme, Inc. ADDR=1 Main St CITY=Springfield STATE=IL "
    "ZIPCODE=62701 PHONE=555-0101 CARDTYPE_C=V CARDNUM_C=4111111111111111 EXP_C=12/27 "
    "SALES_ID_C=ABC ENTDATE=20200102 COMMENTS=Good|customer ACTIVE=T LAST_ALT=Baker "
    "FIRST_ALT=Bob ADDR_ALT=9 Elm Rd CITY_ALT=Springfield STATE_ALT=IL ZIP_ALT=62701 "
    "PHONE_ALT=555-0202 ORDERNUM=3002 CUSTNUM=17 SHIPTOCUST=22 ODR_DATE=20240202 ODR_TYPE=S "
    "SHIPPING=2.5 ODR_TOTAL=10.0 PAYPROCDT=20240305 PAYSETTLDT=20240305 OVPYREFDT=20240305 "
    "PROC_DT_1=20240305 PROC_DT_2=20240305 SETTL_DT_1=20240305 SETTL_DT_2=20240305 N_ONUM=3002 "
    "FITS_CRIT=Yes EXP_CMTS=This order fits the export criteria.  This order will be exported. "
    "SH_FIRST=Bob SH_LAST=Baker SH_ADDR=9 Elm Rd SH_CITY=Springfield SH_STATE=IL SH_ZIP=62701 "
    "SH_PHONE=555-0202 SHIPVIA_NM=None PAID=NOT PAID SELECTED=Yes\n";

// ITEMNUM and many others are in the structure but in none of the expected records below, because
// the seed gives them no value and dbfRecords leaves out empty fields.
const char* const kFullItemFields =
    "ITEMNUM ORDERNUM ITEM QUANTO QUANTF QUANTS IT_UNLIST IT_UNCOST DISCOUNT DLLRDISC GIFTWRAP "
    "GWCHARGE GFTWRAPCHG TAXABLE BACKORDERD SCHOLD IT_STATUS IT_TOTAL IT_WEIGHT IT_SHPCOST "
    "IT_SDATE IT_SALESID FREE_GIFT LINE_NOTES REFRESTOCK REFBIN REASON_NO REASON_OTH RR_CMT_NO "
    "INV_ADJ_DT SORTORDER IT_BATCHNO OLDGIFTWRP SA_GROUP SURCHARGE DESCRIP";

// A100 belongs to SKU-A, whose default description in skumast is Blue Mug; B200 has no row in skus
// and so gets the text for a missing description. IT_UNLIST equals IT_TOTAL whatever the quantity,
// since line() stores the same amount in both. The line of 3003 must not appear, because that
// order is refused.
const char* const kFullItemRecords =
    "ORDERNUM=3001 ITEM=A100 QUANTO=2 IT_UNLIST=30.0 IT_TOTAL=30.0 DESCRIP=Blue Mug\n"
    "ORDERNUM=3001 ITEM=B200 QUANTO=1 IT_UNLIST=10.0 IT_STATUS=N IT_TOTAL=10.0 "
    "DESCRIP=Description Not Found\n"
    "ORDERNUM=3002 ITEM=A100 QUANTO=1 IT_UNLIST=10.0 IT_TOTAL=10.0 DESCRIP=Blue Mug\n";

// Without options the files are named after the batch, here 1 as the first one of a new data set.
// The name lists and the records are checked apart: a field that is empty in all records shows up
// only in the names.
TEST_P(StoreExportFilesTest, FullListsInTheTableFormatReadFieldForField) {
    QUORVANE_REQUIRE_PYTHON();
    (void)newBatch({});
    EXPECT_EQ(folderFiles(), (Texts{"Export_Items_BN_1.DBF", "Export_Items_BN_1.FPT",
                                    "Export_Orders_BN_1.DBF", "Export_Orders_BN_1.FPT"}));
    const fs::path orders = file("Export_Orders_BN_1.DBF");
    const fs::path items = file("Export_Items_BN_1.DBF");
    EXPECT_EQ(storedNames(orders), std::string(kFullOrderFields) + "\n");
    EXPECT_EQ(dbfRecords(orders), kFullOrderRecords);
    EXPECT_EQ(storedNames(items), std::string(kFullItemFields) + "\n");
    EXPECT_EQ(dbfRecords(items), kFullItemRecords);
    // Card numbers in clear: the orders file is the owner's alone; the items file is not.
    EXPECT_EQ(mode(orders), 0600U);
    // The text of a memo field lies in the FPT file and not in the table, so the owner-only mode
    // has to hold for both.
    EXPECT_EQ(mode(file("Export_Orders_BN_1.FPT")), 0600U);
    EXPECT_NE(mode(items), 0600U);
}

// The label puts the store number from cfg, S-01, where the batch number would stand, so the names
// are the same for each batch of this store. The limited tables come without the FPT files that
// the full ones have.
TEST_P(StoreExportFilesTest, LimitedListsLabelledWithTheStoreNumber) {
    QUORVANE_REQUIRE_PYTHON();
    StoreRunOptions options;
    options.limited = true;
    options.labelled = true;
    (void)newBatch(options);
    EXPECT_EQ(folderFiles(), (Texts{"Export_Items_From_Store_S-01.DBF",
                                    "Export_Orders_From_Store_S-01.DBF"}));
    const fs::path orders = file("Export_Orders_From_Store_S-01.DBF");
    const fs::path items = file("Export_Items_From_Store_S-01.DBF");
    EXPECT_EQ(storedNames(orders),
              "ORDERNUM SH_FIRST SH_LAST SH_COMPANY SH_ADDR SH_ADDR2 SH_CITY SH_STATE SH_ZIP "
              "SH_PHONE ODR_DATE SHIPPING TAX ODR_DISC SHIPVIA_NM ODR_TOTAL PAID\n");
    // 3001 has no ship-to customer, so its SH_ fields repeat customer 17, Ann Adams; 3002 ships to
    // 22 and shows Bob Baker. 3002 has no ship method and reads None. 3001, settled by payment
    // 501, reads PAID, and 3002, with neither, NOT PAID.
    EXPECT_EQ(dbfRecords(orders),
              "ORDERNUM=3001 SH_FIRST=Ann SH_LAST=Adams SH_COMPANY=Acme, Inc. SH_ADDR=1 Main St "
              "SH_CITY=Springfield SH_STATE=IL SH_ZIP=62701 SH_PHONE=555-0101 ODR_DATE=20240201 "
              "SHIPVIA_NM=UPS Ground ODR_TOTAL=40.0 PAID=PAID\n"
              "ORDERNUM=3002 SH_FIRST=Bob SH_LAST=Baker SH_ADDR=9 Elm Rd SH_CITY=Springfield "
              "SH_STATE=IL SH_ZIP=62701 SH_PHONE=555-0202 ODR_DATE=20240202 SHIPPING=2.5 "
              "SHIPVIA_NM=None ODR_TOTAL=10.0 PAID=NOT PAID\n");
    // DISCOUNT stands in the structure, yet the records below don't show it: a zero is left out by
    // dbfRecords.
    EXPECT_EQ(storedNames(items), "ORDERNUM ITEM DESCRIP DISCOUNT QUANTO IT_UNLIST IT_TOTAL\n");
    EXPECT_EQ(dbfRecords(items),
              "ORDERNUM=3001 ITEM=A100 DESCRIP=Blue Mug QUANTO=2 IT_UNLIST=30.0 IT_TOTAL=30.0\n"
              "ORDERNUM=3001 ITEM=B200 DESCRIP=Description Not Found QUANTO=1 IT_UNLIST=10.0 "
              "IT_TOTAL=10.0\n"
              "ORDERNUM=3002 ITEM=A100 DESCRIP=Blue Mug QUANTO=1 IT_UNLIST=10.0 IT_TOTAL=10.0\n");
    // No card number in the limited list: nothing to keep private.
    EXPECT_NE(mode(orders), 0600U);
}

TEST_P(StoreExportFilesTest, AsciiFilesMatchTheirGoldenCopies) {
    // A line break inside a text value is written as a blank: one row, one line.
    {
        core::Session& s = begin();
        auto orders = core::openDataSetApart(s, "orders", "_gift", "ordernum");
        ASSERT_TRUE(orders->seek(Value(int64_t{3002}), platform::SeekMode::Exact));
        // The message holds a line break of two characters and double quotes, so the golden orders
        // file covers both the blank that replaces the break and the writing of quotes inside a
        // text value.
        orders->replace("giftmsg", Value("Happy\r\nBirthday \"Bob\""));
        // The table was opened through session s, so it is let go before the sessions are cleared.
        // newBatch then begins a session of its own and reads the changed order.
        orders.reset();
        m_sessions.clear();
        m_rig = nullptr;
    }
    StoreRunOptions options;
    options.ascii = true;
    (void)newBatch(options);
    EXPECT_EQ(folderFiles(), (Texts{"Export_Items_BN_1.TXT", "Export_Orders_BN_1.TXT"}));
    expectGolden(file("Export_Orders_BN_1.TXT"), "orders_full.txt");
    expectGolden(file("Export_Items_BN_1.TXT"), "items_full.txt");
    EXPECT_EQ(mode(file("Export_Orders_BN_1.TXT")), 0600U);

    m_sessions.clear();
    m_rig = nullptr;
    // Seeding again takes away the gift message and the stamps of the first run, so 3001 and 3002
    // can be exported once more. It also empties the folder, so no file of the first run is in the
    // way.
    seed();
    options.limited = true;
    (void)newBatch(options);
    // The batch is 2 although seed() has emptied exp2dvp: the numbering goes on and doesn't start
    // again with an empty table. Tests that seed in a loop therefore take the number from the
    // result.
    expectGolden(file("Export_Orders_BN_2.TXT"), "orders_limited.txt");
    expectGolden(file("Export_Items_BN_2.TXT"), "items_limited.txt");
}

// The records expected without this setting, in kFullOrderRecords, have no PAYCVV2 either,
// although the seeded payment has a security code. The code thus stays out with or without
// rmvccfmexp, while the other card fields go only with it.
TEST_P(StoreExportFilesTest, CardRemovalBlanksTheFilesOnlyAndTheSecurityCodeAlwaysGoes) {
    QUORVANE_REQUIRE_PYTHON();
    settings({{"rmvccfmexp", Value(true)}});
    (void)newBatch({});
    const fs::path orders = file("Export_Orders_BN_1.DBF");
    const std::string records = dbfRecords(orders);
    for (const char* field : {"CARDNUM=", "EXP=", "CARDTYPE=", "APPROVAL=", "CARDNUM_C=", "EXP_C=",
                              "CARDTYPE_C=", "PAYAPPROV=", "PAYCCTYPE=", "PAYCCNUM=", "PAYCCEXP=",
                              "CCNUM_2=", "PAYCVV2=", "4111", "5500"}) {
        // The blank in front keeps a short name from matching the end of a longer one: "EXP="
        // would also be found in "PAYCCEXP=". It works because dbfRecords puts a blank between
        // fields and the first one filled is LASTNAME. A blanked field isn't listed at all, so its
        // name must not be found.
        EXPECT_EQ(records.find(std::string(" ") + field), std::string::npos) << field;
    }
    // The payment method stays. This also shows that the payment was joined to the order, so the
    // missing card fields are due to the setting and not to a missing payment.
    EXPECT_NE(records.find("PAYMOP=V"), std::string::npos);
    // With the numbers blanked the orders file no longer gets the owner-only mode.
    EXPECT_NE(mode(orders), 0600U);
    // The store keeps its card data.
    core::Session& s = begin();
    auto cust = core::openDataSetApart(s, "cust", "_check", "custnum");
    ASSERT_TRUE(cust->seek(Value(int64_t{17}), platform::SeekMode::Exact));
    // The number is read back through the customers module after the export, to show that blanking
    // the files didn't reach the customer's record.
    const std::optional<platform::Secret> kept = customers::customerCardNumber(s, cust->record());
    ASSERT_TRUE(kept.has_value());
    EXPECT_EQ(kept->reveal(), kCard);
    // The payments table shows the code as *** and the 16-digit number as twelve stars and its
    // last four digits, 1111. Both are still there after the run.
    EXPECT_EQ(boxRows("payments", {"paycvv2", "payccnum"}), Texts{"***|************1111"});
}

// One client number and what its run must change in the files. 0 is the plain case, 45 loses a
// line and 86 gains two fields, so each difference is seen against the other two.
struct ClientCase {
    int client;
    const char* itemsOfFirst;  // the items file's lines of 3001, by item
    bool delivery;             // DELVY_DATE and DELVY_TIME after NEVEREXP
};

TEST_P(StoreExportFilesTest, ClientsDropInactiveLinesOrAddTheDeliveryFields) {
    QUORVANE_REQUIRE_PYTHON();
    const ClientCase cases[] = {{0, "A100 B200", false}, {45, "A100", false}, {86, "A100 B200", true}};
    for (const ClientCase& c : cases) {
        SCOPED_TRACE(c.client);
        m_sessions.clear();
        m_rig = nullptr;
        seed();
        // The time is set for all three clients, so a file without the field lacks it because of
        // the client and not for want of data. It has to follow seed(), which builds the orders
        // anew.
        ordersSql("UPDATE ", " SET delvy_time = '10:30' WHERE ordernum = 3001");
        core::Session& s = begin();
        // The client is set on the session after begin() has made it and before run() reads it,
        // which is why this test doesn't use newBatch.
        s.startup.versioncode = c.client;
        ui().expectYesNo("View today's exception orders?", false);
        const exports::StoreExportResult r = run(s, true, 0, {});
        // The batch number grows from case to case although seed() empties the batch table, so the
        // file names are built from the result.
        const std::string n = std::to_string(r.expnum);
        // B200 is the only seeded line with it_status N, and client 45 must drop it. Character
        // fields are padded with blanks in a DBF file, hence the rstrip.
        EXPECT_EQ(python("import dbf,sys\n"
                         "t=dbf.Table(sys.argv[1]); t.open()\n"
                         "print(' '.join(r.item.rstrip() for r in t if r.ordernum==3001))\n",
                         file("Export_Items_BN_" + n + ".DBF")),
                  std::string(c.itemsOfFirst) + "\n");
        const std::string names = storedNames(file("Export_Orders_BN_" + n + ".DBF"));
        // The neighbours are part of the text looked for, so the place is checked along with the
        // names: the two fields stand right between NEVEREXP and SH_FIRST, or nothing does.
        EXPECT_EQ(names.find("NEVEREXP DELVY_DATE DELVY_TIME SH_FIRST") != std::string::npos,
                  c.delivery);
        EXPECT_EQ(names.find("NEVEREXP SH_FIRST") != std::string::npos, !c.delivery);
        if (c.delivery) {
            EXPECT_NE(dbfRecords(file("Export_Orders_BN_" + n + ".DBF")).find("DELVY_TIME=10:30"),
                      std::string::npos);
        }
        finish();
    }
}

// With exp_fulfil on, a back order is refused while its main order is still open. Here both main
// orders are done, one cancelled and one completed, so their back orders fit and bring them into
// the file, though 3004 has no lines and 3005 belongs to an earlier batch.
TEST_P(StoreExportFilesTest, AMainOrderThatIsDoneGoesWithItsBackOrder) {
    QUORVANE_REQUIRE_PYTHON();
    settings({{"exp_fulfil", Value(true)}});
    // 3004 is cancelled; 3005 is completed and went with batch 70.
    ordersSql("UPDATE ", " SET odr_status = 'D' WHERE ordernum = 3004");
    // A true flag is written as 1 for SQLite and as true for the other engine.
    ordersSql("UPDATE ", " SET completed = " + std::string(GetParam() == Engine::Sqlite ? "1" : "true") +
                             " WHERE ordernum = 3005");
    for (const int64_t main : {3004, 3005}) {
        // The number is built from the main order's: 3004 gives 1010003004, which the file must
        // split into N_ONUM 3004, N_OTYPE 1 and N_SUB_ONUM 1. The back orders belong to customer
        // 22 and the main orders to 17, so the file shows whose values were taken.
        appendRow(data(), "orders", {{"ordernum", Value(int64_t{1'010'000'000} + main)},
                                     {"custnum", Value(int64_t{22})},
                                     {"odr_type", Value("B")},
                                     {"odr_total", Value(Decimal(3))},
                                     {"backodrnum", Value(main)}});
        // Without a line a back order wouldn't fit and wouldn't bring its main order along.
        line(1'010'000'000 + main, "A100", 1, Decimal(3), {});
    }
    const exports::StoreExportResult r = newBatch({});
    // ADDED is True just for the two main orders brought along. They show CUSTNUM 17, their own,
    // and not the 22 of the back orders that brought them.
    EXPECT_EQ(python("import dbf,sys\n"
                     "t=dbf.Table(sys.argv[1]); t.open()\n"
                     "for r in t: print(r.ordernum, r.custnum, r.n_onum, r.n_otype, r.n_sub_onum,"
                     " r.added, r.odr_status.rstrip(), r.last_alt.rstrip())\n",
                     file("Export_Orders_BN_1.DBF")),
              "3001 17 3001 0 0 False  \n"
              "3002 17 3002 0 0 False  Baker\n"
              "3004 17 3004 0 0 True D \n"
              "3005 17 3005 0 0 True  \n"
              "1010003004 22 3004 1 1 False  \n"
              "1010003005 22 3005 1 1 False  \n");
    // The added main orders keep the back order's customer groups and take their own order
    // fields; one that went with batch 70 stays in it.
    EXPECT_EQ(boxRows("orders", {"ordernum", "exp_batch"}),
              (Texts{"3001|1", "3002|1", "3003|0", "3004|1", "3005|70", "1010003004|1",
                     "1010003005|1"}));
    // 3001, 3002, two main orders and two back orders make 6. 3005 is counted although its batch
    // number stays 70.
    EXPECT_EQ(r.exported, 6);
}

// A TEST_P body runs only for the parameters given by an instantiation, here the engines; a new
// fixture class needs a line like this.
QUORVANE_INSTANTIATE_ENGINES(StoreExportFilesTest);

}  // namespace
}  // namespace quorvane::testing
