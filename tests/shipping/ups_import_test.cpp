/*
 * Tests how UPS WorldShip answers reach the orders, both through the UpsImport screen and through
 * the functions beneath it. One fixture has a peer process turn an order file into a DBF or CSV
 * answer; evaluating stages its rows, and importing applies them to orders, packages and stock,
 * also a second time or after a kill. The other fixture writes CSV lines by hand and lets the
 * Manual Update find the order by phone, address or name. Answers to questions go through the
 * scripted UI of m_rig and must be queued before the step that asks.
 */
#include "shipping/ups_import.h"

#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <unistd.h>

#include "shipping/fedex_import.h"
#include "shipping/order_shipped.h"
#include "shipping/ups_worldship.h"
#include "platform/files/dbf_file.h"
#include "platform/store/table.h"
#include "shipping/import_fixture.h"
#include "support/child_processes.h"

namespace quorvane::testing {
namespace {

using platform::Date;
using platform::Decimal;
using platform::FieldDef;
using platform::Value;

/// Orders 1001 to 1006: 1004 cancelled, 1005 packed and held ("FUTURE HOLD"), 1006 on
/// shipment hold with a tracking number of its own.
class UpsImportTest : public ImportTest {
protected:
    void SetUp() override {
        ImportTest::SetUp();
        seedOrders();
    }

    // Kept apart from SetUp() because tests that start over call it again after clearData().
    void seedOrders() {
        seedAnsweredOrders();
        // Order 1006 already has a number and a ship date of 1 February 2024, so an import can
        // show the number staying while the date changes.
        addOrder(1006, {{"shphold", Value(true)},
                        {"shiptrack", Value("OLD1006")},
                        {"fxshipdate", Value(Date(2024, 2, 1))}});
    }

    /// The UPS WorldShip rows of orders 1001 to 1006.
    static std::vector<shipping::UpsRow> upsRows() {
        std::vector<shipping::UpsRow> rows;
        // The rows differ only in the order number, so a different outcome comes from the state of
        // the order. The cancelled and the held order are included, which leaves it to the import
        // to deal with them.
        for (int64_t n = 1001; n <= 1006; ++n) {
            shipping::UpsRow row;
            row.ordernum = n;
            row.custnum = 7;
            row.address.addr = "1 MAIN ST";
            row.address.city = "SPRINGFIELD";
            row.address.state = "IL";
            row.address.zipcode = "62701";
            row.address.phone = "(217) 555-1234";
            row.attention = "JOHN SMITH";
            row.residentl = "T";
            row.ok2email = "F";
            row.ship_code = "GND";
            rows.push_back(row);
        }
        return rows;
    }

    /// The UPS WorldShip order file of orders 1001 to 1006 as the writer makes it, prefix "*".
    std::filesystem::path orderFile() {
        SessionRig& rig = newDataSetSession();
        core::Session& s = *rig.session;
        prepare(s);
        const std::filesystem::path file = workFile("ups_orders.dbf");
        const std::vector<FieldDef> fields = shipping::upsTableFields(s);
        platform::DbfWriter writer(file, fields, platform::DbfFormat::DBase3, Date(2024, 3, 5));
        for (const shipping::UpsRow& row : upsRows()) {
            // The values are made from the same field list the writer was given, so they match its
            // columns one for one.
            writer.append(shipping::upsTableValues(fields, row, shipping::upsOrderPrefix(s)));
        }
        // Committed before the path is returned, because the peer process reads the file from
        // disk.
        writer.commit();
        return file;
    }

    std::filesystem::path answer(const std::string& kind, const std::string& arguments) {
        const std::filesystem::path file =
            workFile(kind == "ups-dbf" ? "ups_answer.dbf" : "ups_answer.csv");
        // orderFile() runs here, so each answer is made from a newly written order file. The
        // options in arguments make the peer add further rows, such as a second package for an
        // order.
        runPeer(kind + " " + orderFile().string() + " " + file.string() + " " + arguments);
        return file;
    }

    /// Evaluate and Import on the screen; returns the closing message.
    std::string importOnScreen(core::Session& s, const std::filesystem::path& file,
                               shipping::UpsFileType type, int64_t expectWaiting) {
        shipping::UpsImport screen(s);
        screen.setFileType(type);
        screen.setFile(file.string());
        // The Manual Update is open to CSV files only, so the button's state follows the type set
        // above.
        EXPECT_EQ(screen.manualUpdateEnabled(), type == shipping::UpsFileType::Csv);
        screen.evaluate();
        EXPECT_EQ(screen.waiting(), expectWaiting);
        m_rig->ui.expectYesNo("Import Data?", true);
        screen.importRows();
        // The import leaves no staged row waiting, so applying the file again needs another
        // evaluate().
        EXPECT_EQ(screen.waiting(), 0);
        return m_rig->ui.lastMessage();
    }

    Date shipDate(int64_t ordernum) {
        // Opened through the database and not through the session under test, so the date read is
        // the one the import stored.
        auto orders = data().open(*m_registry.find("orders"), "orders");
        EXPECT_TRUE(orders->setOrder("ordernum"));
        EXPECT_TRUE(orders->seek(Value(ordernum), platform::SeekMode::Exact));
        return orders->get("fxshipdate").date();
    }
};

// The order takes the first number of 1001, while TRK1001B goes to the packages. Order 1006 keeps
// OLD1006, so its new number is listed as a package too. 1004 is cancelled and stays empty.
const Tracking kShipped = {{1001, "TRK1001A"}, {1002, "TRK1002A"}, {1003, "TRK1003A"},
                           {1004, ""},         {1005, "TRK1005A"}, {1006, "OLD1006"}};

std::string closing(int inFile, int updated) {
    // Right-aligns the count in seven places and adds a blank, so 8 becomes six blanks, the digit
    // and a blank. The number may have seven digits at most, since the padding is an unsigned
    // difference.
    auto count = [](int n) {
        std::string text = std::to_string(n);
        return std::string(7 - text.size(), ' ') + text + " ";
    };
    return "Import complete. \n" + count(inFile) + " orders were in the file.\n" + count(updated) +
           " orders were updated (not previously marked as shipped).";
}

// The peer's DBF and CSV answers applied, then applied again: stock moves once, packages are
// listed once, the held order takes the file's date, the cancelled one is refused.
TEST_P(UpsImportTest, ThePeersAnswersAreAppliedOnceWhateverIsImportedAgain) {
    struct Case {
        const char* kind;
        shipping::UpsFileType type;
        // Rows staged by evaluate(). Six orders, the second package and the duplicate make 8;
        // --malformed and --unknown bring the DBF to 10.
        int64_t waiting;
        // The count named in the closing message, for both kinds two below the number staged.
        int inFile;
    };
    // DBF: a company's row is not staged; CSV: every line is, the title and short line too.
    for (const Case& c : {Case{"ups-dbf", shipping::UpsFileType::Dbf, 10, 8},
                          Case{"ups-csv", shipping::UpsFileType::Csv, 12, 10}}) {
        SCOPED_TRACE(c.kind);
        // Both kinds start from the same orders and stock. Otherwise the CSV run would find the
        // orders already shipped by the DBF run and update none.
        clearData();
        seedOrders();
        const std::filesystem::path file = answer(
            c.kind, std::string("--second 1001 --duplicate 1002 --malformed --unknown 9999") +
                        (c.type == shipping::UpsFileType::Csv ? " --title" : ""));
        for (int pass = 0; pass < 2; ++pass) {
            SCOPED_TRACE("pass " + std::to_string(pass));
            core::Session& s = openSession();
            // In the first pass 1001, 1002, 1003 and 1005 become shipped, which makes 4. Order
            // 1006 had a number before and is not counted. In the second pass no order is new,
            // hence 0.
            EXPECT_EQ(importOnScreen(s, file, c.type, c.waiting),
                      closing(c.inFile, pass == 0 ? 4 : 0));
            EXPECT_EQ(shipped(), kShipped);
            // The repeated row of 1002 adds no package, and the second pass adds none either.
            EXPECT_EQ(packages(), (Packages{{{1001, "TRK1001B"}, "0.00/0.00"},
                                            {{1006, "TRK1006A"}, "0.00/0.00"}}));
            // The four newly shipped orders take one each from 100. A second pass that moved stock
            // again would show 92.
            EXPECT_EQ(stock(), std::make_pair(int64_t{96}, int64_t{96}));
            // The two kinds lead to different days, 4 March for the DBF and 5 March for the CSV.
            EXPECT_EQ(shipDate(1006),
                      c.type == shipping::UpsFileType::Dbf ? Date(2024, 3, 4) : Date(2024, 3, 5));
            EXPECT_EQ(shipDate(1001),
                      c.type == shipping::UpsFileType::Dbf ? Date(2024, 3, 4) : Date(2024, 3, 5));
            // Each import adds one entry, the second too, although it updates nothing.
            EXPECT_EQ(errorLog().size(), static_cast<size_t>(pass + 1));
        }
    }
}

TEST_P(UpsImportTest, AFileOfTheOtherTypeIsRefusedAndTheFolderQuestionStoresTheTempFolder) {
    core::Session& s = openSession();
    setInstallationRow("cfg", {{"importdir", Value("/no/such/folder")}});
    // The area is closed and opened again so that the session reads the importdir just written.
    core::closedbf(s, "cfg");
    core::OPENTABLE(s, "cfg", s.dataSet.originaldir);
    shipping::UpsImport screen(s);
    // No file answer is queued here: after a no, chooseFile() ends without opening the file dialog
    // and the file stays empty.
    m_rig->ui.expectYesNo("invalid directory in the IMPORTDIR field", false);
    screen.chooseFile();
    EXPECT_EQ(screen.file(), "");
    m_rig->ui.expectYesNo("invalid directory in the IMPORTDIR field", true);
    m_rig->ui.expectOpenFile(std::string("/tmp/x.csv"), "UPS file to import:");
    screen.chooseFile();
    // The stored folder is the session's temp folder, not the folder of the file that was picked.
    EXPECT_EQ(platform::alltrim(firstRowValue(store().installation(), "cfg", "importdir").text()),
              s.dataSet.tempdir);

    const std::filesystem::path file = answer("ups-csv", "");
    screen.setFile(file.string());
    screen.setFileType(shipping::UpsFileType::Dbf);
    // A CSV answer evaluated as a DBF shows the wrong-type text and stages nothing, so no
    // half-read rows are left waiting.
    screen.evaluate();
    EXPECT_EQ(m_rig->ui.lastMessage(), shipping::kUpsWrongTypeText);
    EXPECT_EQ(screen.waiting(), 0);
}

TEST_P(UpsImportTest, ADbfWithoutWeightOrChargeStagesZeros) {
    const std::filesystem::path file = workFile("bare.dbf");
    // Only reference, pickup date and tracking number, with no column for weight or charge. The
    // names have ten characters, the most a dBase field name can hold.
    platform::DbfWriter writer(
        file, {{"consignee_", 'C', 35, 0}, {"pickup_dat", 'C', 10, 0}, {"tracking_n", 'C', 25, 0}},
        platform::DbfFormat::DBase3, Date(2024, 3, 5));
    writer.append(std::vector<Value>{Value("*1001"), Value("03/04/24"), Value("1ZBARE")});
    // The name does not start with an asterisk, so the row belongs to no order and is not staged.
    // That is why the count below is 1 and not 2.
    writer.append(std::vector<Value>{Value("COMPANY"), Value("03/04/24"), Value("1ZCO")});
    writer.commit();
    core::Session& s = openSession();
    platform::Table* staging = shipping::openShipinfoStaging(s);
    ASSERT_NE(staging, nullptr);
    ASSERT_EQ(shipping::evaluateUpsFile(s, *staging, file, shipping::UpsFileType::Dbf), 1);
    staging->goTop();
    EXPECT_EQ(platform::alltrim(staging->get("ordernum").text()), "1001");
    // A column the file lacks gives zero and does not make the evaluation fail.
    EXPECT_EQ(platform::decimalOf(staging->get("weight")), Decimal(0));
    EXPECT_EQ(platform::decimalOf(staging->get("shipcost")), Decimal(0));
    EXPECT_EQ(staging->get("fxshipdate").date(), Date(2024, 3, 4));
}

// A workstation killed at any write of the UPS Import, then the Import run again: each
// order's stock moved once, one package row per order and tracking number.
TEST_P(UpsImportTest, AKillAtAnyWriteAndARerunApplyEachPackageOnce) {
    // Made once, before the runs, so each kill and rerun works from the same answer.
    const std::filesystem::path file = answer("ups-dbf", "--second 1001 --duplicate 1002");
    killAtEachWriteThenRerun(
        [&] {
            clearData();
            seedOrders();
            core::Session& s = openSession();
            platform::Table* staging = shipping::openShipinfoStaging(s);
            ASSERT_NE(staging, nullptr);
            // Six orders, the second package of 1001 and the repeated row of 1002 make 8.
            ASSERT_EQ(shipping::evaluateUpsFile(s, *staging, file, shipping::UpsFileType::Dbf), 8);
            // The sessions that staged the rows are closed before the import is run, so it has to
            // find the rows in the store. m_rig is cleared with them, so that it does not point to
            // a rig that is gone.
            m_sessions.clear();
            m_rig = nullptr;
        },
        [](core::Session& s, platform::Table& staging) { (void)shipping::impups(s, staging); },
        [&] {
            EXPECT_EQ(shipped(), kShipped);
            EXPECT_EQ(packages(), (Packages{{{1001, "TRK1001B"}, "0.00/0.00"},
                                            {{1006, "TRK1006A"}, "0.00/0.00"}}));
            // The kill must leave no trace in the stock: 97 would mean an order whose stock never
            // moved, 95 one whose stock moved twice.
            EXPECT_EQ(stock(), std::make_pair(int64_t{96}, int64_t{96}));
            EXPECT_EQ(errorLog().size(), 1U);
        },
        3);
}

struct ReferenceCase {
    const char* consignee;
    const char* reference;
};

// Without an asterisk in front there is no reference. Otherwise the twelve characters after it
// count and blanks are dropped: "*12345678901234" gives "123456789012" and "* 12 34" gives "1234".
TEST(UpsReferences, TheAsteriskAndCharactersTwoToThirteen) {
    for (const ReferenceCase& c :
         {ReferenceCase{"*1234567", "1234567"}, ReferenceCase{"* 12 34", "1234"},
          ReferenceCase{"*12345678901234", "123456789012"}, ReferenceCase{"ACME SUPPLY", ""},
          ReferenceCase{"X1234567", ""}, ReferenceCase{"", ""}}) {
        EXPECT_EQ(shipping::upsDbfReference(c.consignee), c.reference) << c.consignee;
    }
    EXPECT_EQ(shipping::upsPickupDate("03/04/24"), Date(2024, 3, 4));
    // Blanks in front and a time behind the date are passed over. Month 13 with day 45 gives the
    // empty date and no error.
    EXPECT_EQ(shipping::upsPickupDate(" 03/04/24 10:00"), Date(2024, 3, 4));
    EXPECT_EQ(shipping::upsPickupDate("13/45/24"), Date());
}

/// Customers and orders of the Manual Update's cases.
class UpsManualTest : public ImportTest {
protected:
    // A customer left without a phone cannot be found by it, so such a case has to go through
    // address or name.
    void addCustomer(int64_t custnum, const std::string& lastname, const std::string& addr,
                     const std::string& city, const std::string& zip,
                     const std::string& phone = "") {
        appendRow(data(), "cust",
                  {{"custnum", Value(custnum)},
                   {"lastname", Value(lastname)},
                   {"addr", Value(addr)},
                   {"city", Value(city)},
                   {"zipcode", Value(zip)},
                   {"phone", Value(phone)}});
    }

    void SetUp() override {
        ImportTest::SetUp();
        addCustomer(11, "SMITH", "1 MAIN ST", "SPRINGFIELD", "62701", "(217) 555-1234");
        addOrder(2001, {}, 11);
        addCustomer(12, "TWIN", "8 FIR ST", "DECATUR", "62521", "(217) 555-2222");
        addOrder(2002, {}, 12);
        // A second open order for customer 12: the customer is found, but which order the package
        // belongs to is not certain.
        addOrder(2003, {}, 12);
        addCustomer(13, "DONE", "7 BAY ST", "JOLIET", "60431", "(815) 555-3333");
        addOrder(2004, {{"shiptrack", Value("1ZOLD")}, {"fxshipdate", Value(Date(2024, 2, 2))}},
                 13);
        // JONES has no order but lives at the address that the row for BROWN will name, while
        // BROWN has order 2005 at another one.
        addCustomer(14, "JONES", "2 OAK AVE", "CHICAGO", "60601");
        addCustomer(15, "BROWN", "9 ELM ST", "CHICAGO", "60601");
        addOrder(2005, {}, 15);
        // A second SMITH, whom the zip code 61602 tells apart from the one in 62701.
        addCustomer(16, "SMITH", "3 ELM RD", "PEORIA", "61602");
        addOrder(2006, {}, 16);
        addCustomer(17, "GRAY", "4 PINE LN", "URBANA", "61801");
        // The order belongs to customer 99, and only shiptocust leads from GRAY to it.
        addOrder(2007, {{"shiptocust", Value(int64_t{17})}}, 99);
        addCustomer(18, "GONE", "5 ASH CT", "AURORA", "60505", "(630) 555-1111");
        addOrder(2008, {{"odr_status", Value("D")}}, 18);
    }

    // Makes eleven quoted fields ending in CR LF, with the state fixed to IL. The texts go in as
    // they are, so they must not contain a quotation mark.
    static std::string line(const std::string& ref, const std::string& name,
                            const std::string& address, const std::string& city,
                            const std::string& zip, const std::string& phone,
                            const std::string& track) {
        return "\"" + ref + "\",\"\",\"" + name + "\",\"\",\"" + address + "\",\"" + city +
               "\",\"IL\",\"" + zip + "\",\"" + phone + "\",\"" + track + "\",\"\"\r\n";
    }
};

TEST_P(UpsManualTest, EachRowIsPlacedOrReportedWithItsReason) {
    // Phones are bare digits here, while the customers have "(217) 555-1234", so punctuation must
    // not count. SMYTHE has to find SMITH, and 61602-1234 the zip 61602. The row with the
    // reference "*2001" is not placed: order 2001 keeps 1ZPHONE.
    const std::string bytes = line("", "JOHN SMITH", "", "", "", "2175551234", "1ZPHONE") +
                              line("", "ANN TWIN", "", "", "", "2175552222", "1ZTWIN") +
                              line("", "DAN DONE", "", "", "", "8155553333", "1ZDONE") +
                              line("", "AL BROWN", "2 OAK AVE", "CHICAGO", "60601", "", "1ZOAK") +
                              line("", "BOB SMYTHE", "", "PEORIA", "61602-1234", "", "1ZSOUND") +
                              line("", "GIL GRAY", "4 PINE LN", "URBANA", "61801", "", "1ZSHIPTO") +
                              line("", "GUS GONE", "", "", "", "6305551111", "1ZGONE") +
                              line("*2001", "JOHN SMITH", "", "", "", "2175551234", "1ZIMPORT") +
                              line("", "NOBODY HERE", "1 NO RD", "NOWHERE", "99999", "", "1ZNONE");
    const std::filesystem::path file = writeFile("ups_manual.csv", bytes);
    core::Session& s = openSession();
    shipping::UpsImport screen(s);
    screen.setFileType(shipping::UpsFileType::Csv);
    screen.setFile(file.string());
    ASSERT_TRUE(screen.manualUpdateEnabled());
    // Both answers are queued ahead, because manualUpdate() asks for leave to start and then about
    // the report within one call.
    m_rig->ui.expectYesNo("Update order tracking information from UPS CSV file?", true);
    m_rig->ui.expectYesNo("Ready to display report?", true);
    screen.manualUpdate();

    const Tracking tracking = shipped();
    EXPECT_EQ(tracking.at(2001), "1ZPHONE");
    EXPECT_EQ(tracking.at(2002), "");
    EXPECT_EQ(tracking.at(2003), "");
    EXPECT_EQ(tracking.at(2004), "1ZOLD");
    EXPECT_EQ(tracking.at(2005), "");  // the address belongs to JONES: the search stops
    EXPECT_EQ(tracking.at(2006), "1ZSOUND");
    EXPECT_EQ(tracking.at(2007), "1ZSHIPTO");
    EXPECT_EQ(tracking.at(2008), "");  // cancelled: never a candidate
    // Placed orders move their stock once, at the transition.
    EXPECT_EQ(stock(), std::make_pair(int64_t{97}, int64_t{97}));

    auto orders = data().open(*m_registry.find("orders"), "orders");
    ASSERT_TRUE(orders->setOrder("ordernum"));
    ASSERT_TRUE(orders->seek(Value(int64_t{2001}), platform::SeekMode::Exact));
    // The ship date given to this order is not the day of the run; that day stands in the
    // odrstatus text.
    EXPECT_EQ(orders->get("fxshipdate").date(), Date(1999, 12, 25));
    EXPECT_EQ(orders->get("odrstatus").text(),
              "Manual update with UPS tracking # 1ZPHONE on 03/05/2024");

    ASSERT_EQ(m_rig->reports.requests().size(), 1U);
    const auto& report = m_rig->reports.requests().front();
    EXPECT_EQ(report.layout, "upsman");
    std::vector<std::string> rows;
    for (const platform::Record& row : report.records) {
        // Each row becomes customer, order, reason, tracking number and ship-to flag. An empty
        // number leaves two blanks in a row, as after "Multiple Orders".
        rows.push_back(std::to_string(platform::integerOf(row.get("custnum"))) + " " +
                       std::to_string(platform::integerOf(row.get("ordernum"))) + " " +
                       platform::rtrim(row.get("reason").text()) + " " +
                       platform::rtrim(row.get("shiptrack").text()) + " " +
                       (row.get("shipto").logical() ? "T" : "F"));
    }
    // The rows with "0 0" are AL BROWN and NOBODY HERE, for whom no customer was settled. GUS GONE
    // was found as customer 18, so only the order is 0. Rows that were placed do not appear.
    EXPECT_EQ(rows, (std::vector<std::string>{
                        "0 0 Not found in Customer table N/A T",
                        "0 0 Not found in Customer table N/A T",
                        "12 2002 Multiple Orders  F",
                        "12 2003 Multiple Orders  F",
                        "13 2004 Existing tracking # 1ZOLD F",
                        "18 0 Not found in Orders table N/A T",
                    }));
}

TEST_P(UpsManualTest, AnOrderLockedElsewhereIsNotPlaced) {
    core::Session& other = openSession();
    platform::Table* held = core::openedTable(other, "orders", other.dataSet.datadir,
                                              core::ModeClause::Default, "ordernum");
    ASSERT_NE(held, nullptr);
    ASSERT_TRUE(held->seek(Value(int64_t{2001}), platform::SeekMode::Exact));
    // Held by the other session while s runs the update, so the order can be found but not
    // changed.
    ASSERT_TRUE(held->lock());
    const std::filesystem::path file =
        writeFile("ups_locked.csv", line("", "JOHN SMITH", "", "", "", "2175551234", "1ZLOCK"));
    core::Session& s = openSession();
    // Two attempts only, so the test does not wait long for a lock that is not released.
    s.lockRetry = platform::LockRetry{.attempts = 2};
    // Called directly, upsman() asks only about the report; the question whether to update belongs
    // to the way through the screen.
    m_rig->ui.expectYesNo("Ready to display report?", true);
    // Still true although nothing was placed: an order that cannot be locked is a line in the
    // report and not a failed run.
    EXPECT_TRUE(shipping::upsman(s, file));
    EXPECT_EQ(shipped().at(2001), "");
    EXPECT_EQ(stock(), std::make_pair(int64_t{100}, int64_t{100}));
    ASSERT_EQ(m_rig->reports.requests().size(), 1U);
    ASSERT_EQ(m_rig->reports.requests().front().records.size(), 1U);
    // The locked order is reported with the same reason as a customer who has no order.
    EXPECT_EQ(
        platform::rtrim(m_rig->reports.requests().front().records.front().get("reason").text()),
        "Not found in Orders table");
}

TEST_P(UpsManualTest, NothingToReportSaysSo) {
    const std::filesystem::path file =
        writeFile("ups_one.csv", line("", "JOHN SMITH", "", "", "", "2175551234", "1ZONE"));
    core::Session& s = openSession();
    // No answer is queued, because with nothing to report the question about displaying it is not
    // asked.
    EXPECT_TRUE(shipping::upsman(s, file));
    EXPECT_EQ(m_rig->ui.lastMessage(), "Processing complete.\n\nNo order updates to report.");
    EXPECT_EQ(shipped().at(2001), "1ZONE");
}

// The two fixtures run on the engines named by the macro, while UpsReferences is a plain TEST and
// needs none.
QUORVANE_INSTANTIATE_ENGINES(UpsImportTest);
QUORVANE_INSTANTIATE_ENGINES(UpsManualTest);

}  // namespace
}  // namespace quorvane::testing
