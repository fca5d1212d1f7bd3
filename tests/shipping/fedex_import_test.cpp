/*
 * Runs the FedEx Ground import from an order file, through a confirmation file, to the orders,
 * packages, stock and error log it leaves behind. The fixture writes five orders with the
 * production line writer and has an outside peer turn that file into an answer. Evaluate then
 * stages the answer's lines and the import applies them, either through the screen or by calling
 * the two steps directly. Evaluation has to come first, because the import works on the staged
 * rows that are still waiting. Repeats, a held lock and a kill are judged mainly by tracking
 * numbers and by stock, which moves once per shipped order.
 */
#include "shipping/fedex_import.h"

#include <unistd.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "shipping/fedex_ground.h"
#include "shipping/order_shipped.h"
#include "shipping/ship_file_layouts.h"
#include "platform/store/table.h"
#include "support/child_processes.h"
#include "shipping/import_fixture.h"

namespace quorvane::testing {
namespace {

using platform::Date;
using platform::Decimal;
using platform::Value;

/// Orders 1001 to 1005: 1004 cancelled, 1005 packed and held ("FUTURE HOLD").
class FedexImportTest : public ImportTest {
protected:
    void SetUp() override {
        ImportTest::SetUp();
        seedAnsweredOrders();
    }

    /// The FedEx Ground rows of orders 1001 to 1005.
    static std::vector<shipping::FedexGroundRow> groundRows() {
        // The cancelled order 1004 is among the rows, so the peer confirms it too and the import
        // itself has to refuse it. Only the order number and package id differ from row to row.
        std::vector<shipping::FedexGroundRow> rows;
        for (int64_t n = 1001; n <= 1005; ++n) {
            shipping::FedexGroundRow row;
            row.ordernum = n;
            row.pkgid = std::to_string(n);
            row.custname = "JOHN SMITH";
            row.contact = row.custname;
            row.shcompany = "'";
            row.shaddr = "1 MAIN ST";
            row.shcity = "SPRINGFIELD";
            // Repeats the city and state in one padded string, so it has to change together with
            // shcity and shstate.
            row.citystate = "SPRINGFIELD          IL";
            row.shstate = "IL";
            row.shzipcode = "62701";
            row.shcountry = "USA";
            row.shphone = "2175551234";
            row.fxshipvia = "G";
            rows.push_back(row);
        }
        return rows;
    }

    /// The order file as the FedEx Ground writer writes it.
    std::filesystem::path orderFile(bool client33) {
        // Nothing is put between the lines here, so whatever ends a record comes from
        // fedexGroundLine. One flag picks both the format and the file name.
        std::string bytes;
        for (const shipping::FedexGroundRow& row : groundRows()) {
            bytes += shipping::fedexGroundLine(row, client33);
        }
        return writeFile(client33 ? "fedex_orders_33.txt" : "fedex_orders.txt", bytes);
    }

    /// The peer's answer for the order file, with `arguments`.
    std::filesystem::path answer(const std::string& arguments, bool client33 = false) {
        // The flag that chooses the order file's format also chooses the peer's first word,
        // `fedex33` or `fedex`, so the two cannot disagree. The order file is written while the
        // command is being put together, before the peer starts. The answer's name is fixed, so a
        // second call within a test names the same file.
        const std::filesystem::path file = workFile("fedex_answer.txt");
        runPeer(std::string(client33 ? "fedex33 " : "fedex ") + orderFile(client33).string() + " " +
                file.string() + " " + arguments);
        return file;
    }

    /// Evaluate and Import on the screen, the not-found list displayed when there is one.
    /// Returns the rows staged and the references the list shows.
    std::pair<int64_t, std::vector<std::string>> importOnScreen(core::Session& s,
                                                                const std::filesystem::path& file,
                                                                bool listExpected) {
        shipping::FedexImport screen(s);
        screen.setFile(file.string());
        screen.evaluate();
        const int64_t staged = screen.waiting();
        // With nothing waiting the import is not run and no question is queued, since an
        // expectation nobody answers would be left over in the rig.
        if (staged == 0) {
            return {0, {}};
        }
        // The form handler below runs inside importRows and fills this list by reference. All
        // expectations must therefore be queued before that call, and the list is complete only
        // after it.
        std::vector<std::string> refs;
        m_rig->ui.expectYesNo("Import Data?", true);
        if (listExpected) {
            m_rig->ui.expectYesNo("Not all the records were found", true);
            m_rig->screens.expectForm<core::TableGrid>(
                "ship_record_not_found_browse", [&](core::TableGrid& grid) {
                    EXPECT_TRUE(grid.readOnly());
                    const auto& fields = grid.fields();
                    // Looked up by name, so the check does not depend on the order in which the
                    // list lays out its columns.
                    const size_t column = static_cast<size_t>(
                        std::find(fields.begin(), fields.end(), "ordernum") - fields.begin());
                    for (size_t row = 0; row < grid.rowCount(); ++row) {
                        refs.push_back(grid.cell(row, column));
                    }
                    grid.exit();
                });
        }
        screen.importRows();
        return {staged, refs};
    }
};

// One answer file and the state it has to leave. The same values are expected after the first
// import and after the repeat, so they describe stored results and not what a single pass did.
struct FedexScenario {
    const char* name;
    // Handed to the peer word for word; an empty string gives one plain confirmation per order.
    std::string peerArguments;
    // Counts staged lines, not orders, so second packages, duplicates and even a title line add to
    // it.
    int64_t staged;
    Tracking tracking;
    Packages packages;
    // When empty, the test queues no answer for the not-found question and expects no list.
    std::vector<std::string> notFound;
    int64_t shipped;  // orders whose stock moved
};

// Order 1004 keeps an empty number because it is cancelled, which leaves four of the five orders
// shipped.
const Tracking kAllShipped = {
    {1001, "TRK1001A"}, {1002, "TRK1002A"}, {1003, "TRK1003A"}, {1004, ""}, {1005, "TRK1005A"}};

std::vector<FedexScenario> fedexScenarios() {
    // The staged counts build on five confirmations: 5 + 2 second packages + 1 duplicate = 8, and
    // 5 + 1 title line + 2 malformed lines + 1 unknown order = 9. In the last case four lines
    // match no order but three are listed, because one malformed line has no reference to show.
    // Stock moves for four orders each time, as extra packages and duplicates ship nothing new.
    return {
        {"EveryOrderOnePackage", "", 5, kAllShipped, {}, {}, 4},
        {"SecondPackagesDuplicatesAndACost",
         "--second 1001 --second 1003 --duplicate 1002 --cost150 1003",
         8,
         kAllShipped,
         {{{1001, "TRK1001B"}, "5.00/1.25"}, {{1003, "TRK1003B"}, "5.00/1.25"}},
         {},
         4},
        {"TitleLineMalformedLinesAndAnUnknownOrder",
         "--title --malformed --unknown 9999",
         9,
         kAllShipped,
         {},
         {"Reference", "9999", "ABCDEF"},
         4},
    };
}

// The peer answers the order file in each scenario; Import applies it; the same answer
// evaluated and imported again moves no stock and lists no package twice.
TEST_P(FedexImportTest, ThePeersAnswerIsAppliedOnceWhateverIsImportedAgain) {
    for (const FedexScenario& c : fedexScenarios()) {
        SCOPED_TRACE(c.name);
        // Tracking numbers left by the previous scenario would make this one look like a repeat,
        // so the data is emptied and seeded again.
        clearData();
        seedAnsweredOrders();
        const std::filesystem::path file = answer(c.peerArguments);
        // Each pass opens its own session on the same file. Whatever stops a second shipment must
        // therefore come from the stored data, not from the memory of a screen.
        for (int pass = 0; pass < 2; ++pass) {
            SCOPED_TRACE("pass " + std::to_string(pass));
            core::Session& s = openSession();
            const auto [staged, refs] = importOnScreen(s, file, !c.notFound.empty());
            EXPECT_EQ(staged, c.staged);
            EXPECT_EQ(refs, c.notFound);
            EXPECT_EQ(shipped(), c.tracking);
            EXPECT_EQ(packages(), c.packages);
            // Both stock figures start at 100 and lose one per shipped order: four orders give 96
            // after the first pass, and the second must leave 96.
            EXPECT_EQ(stock(), std::make_pair(100 - c.shipped, 100 - c.shipped));
            // The refusal is logged at every import, so there is one entry after pass 0 and two
            // after pass 1.
            EXPECT_EQ(errorLog(),
                      (std::vector<std::string>(pass + 1, "Order 1004 is cancelled: not shipped")));
            // Catches a question that was queued but never asked.
            EXPECT_EQ(m_rig->ui.remainingExpectations(), std::vector<std::string>{});
        }
    }
}

// The buttons follow the state: a chosen file enables evaluation, staged rows enable the import,
// and an import that uses up those rows disables it again.
TEST_P(FedexImportTest, TheFirstPackageWritesTheOrderAndTheClosingMessageCountsSinceOpening) {
    const std::filesystem::path file = answer("--cost150 1001 --second 1002");
    core::Session& s = openSession();
    shipping::FedexImport screen(s);
    EXPECT_FALSE(screen.evaluateEnabled());
    screen.setFile(file.string());
    EXPECT_TRUE(screen.evaluateEnabled());
    EXPECT_FALSE(screen.importEnabled());
    screen.evaluate();
    // Five orders and the second package of 1002 make six rows, shown padded on the left.
    EXPECT_EQ(screen.countText(), "        6");
    EXPECT_TRUE(screen.browseEnabled());
    EXPECT_TRUE(screen.importEnabled());
    m_rig->ui.expectYesNo("Import Data?", true);
    screen.importRows();
    EXPECT_EQ(m_rig->ui.lastMessage(), "Import complete. \n      6  records were updated.");
    EXPECT_EQ(screen.countText(), "");
    EXPECT_FALSE(screen.importEnabled());

    auto orders = data().open(*m_registry.find("orders"), "orders");
    ASSERT_TRUE(orders->setOrder("ordernum"));
    ASSERT_TRUE(orders->seek(Value(int64_t{1001}), platform::SeekMode::Exact));
    // The date in the confirmation, 4 March, goes to fxshipdate, while ship_date takes the day of
    // the import, 5 March, which sendtoweb shows as well.
    EXPECT_EQ(orders->get("fxshipdate").date(), Date(2024, 3, 4));
    EXPECT_EQ(orders->get("ship_date").date(), Date(2024, 3, 5));
    EXPECT_EQ(platform::decimalOf(orders->get("shipcost")), Decimal(150));
    EXPECT_EQ(platform::decimalOf(orders->get("weight")), Decimal::parseOrThrow("2.5"));
    EXPECT_TRUE(orders->get("completed").logical());
    EXPECT_EQ(orders->get("sendtoweb").dateTime(), platform::DateTime(Date(2024, 3, 5), 14, 7, 9));

    // Evaluated and imported again on the same screen: the count runs on since opening.
    screen.evaluate();
    m_rig->ui.expectYesNo("Import Data?", true);
    screen.importRows();
    // The six rows are staged and counted again, 6 + 6 = 12, although no order ships twice and the
    // stock stays at 96.
    EXPECT_EQ(m_rig->ui.lastMessage(), "Import complete. \n     12  records were updated.");
    EXPECT_EQ(stock(), std::make_pair(int64_t{96}, int64_t{96}));
}

TEST_P(FedexImportTest, ClientThirtyThreeReadsFixedWidthRecordsWithEightDigitDates) {
    const std::filesystem::path file = answer("--second 1002 --malformed", true);
    // The client number here and the flag given to `answer` belong together, since the file is in
    // client 33's own layout. Five orders, one second package and two malformed lines make the
    // eight rows.
    core::Session& s = openSession(33);
    const auto [staged, refs] = importOnScreen(s, file, true);
    EXPECT_EQ(staged, 8);
    // The short line holds no reference: dropped without listing.
    EXPECT_EQ(refs, (std::vector<std::string>{"ABCDEF"}));
    EXPECT_EQ(shipped().at(1001), "TRK1001A");
    EXPECT_EQ(shipped().at(1002), "TRK1002A");
    EXPECT_EQ(packages(), (Packages{{{1002, "TRK1002B"}, "5.00/1.25"}}));
    auto orders = data().open(*m_registry.find("orders"), "orders");
    ASSERT_TRUE(orders->setOrder("ordernum"));
    ASSERT_TRUE(orders->seek(Value(int64_t{1002}), platform::SeekMode::Exact));
    EXPECT_EQ(orders->get("fxshipdate").date(), Date(2024, 3, 4));
}

// The writer's test confirmation file, in the staging table's own layout, is read by client
// 33's import: every order takes the test tracking number, weight and cost.
TEST_P(FedexImportTest, TheWritersTestFileImportsForClientThirtyThree) {
    core::Session& s = openSession(33);
    const std::vector<shipping::FedexGroundRow> rows = groundRows();
    // No peer takes part: the writer's output goes straight to the reader, so a change of layout
    // on one side alone fails here.
    const std::filesystem::path file =
        writeFile(std::string(shipping::kFedexFormatTestFile),
                  shipping::fedexFormatTestFile(s, rows, Date(2024, 3, 4)));
    const auto [staged, refs] = importOnScreen(s, file, false);
    EXPECT_EQ(staged, 5);
    EXPECT_EQ(refs, std::vector<std::string>{});
    auto orders = data().open(*m_registry.find("orders"), "orders");
    ASSERT_TRUE(orders->setOrder("ordernum"));
    ASSERT_TRUE(orders->seek(Value(int64_t{1001}), platform::SeekMode::Exact));
    // Only the presence of a tracking number is checked, so its exact value may change without
    // breaking this test.
    EXPECT_FALSE(platform::alltrim(orders->get("shiptrack").text()).empty());
    EXPECT_EQ(orders->get("fxshipdate").date(), Date(2024, 3, 4));
    EXPECT_EQ(platform::decimalOf(orders->get("shipcost")), Decimal::parseOrThrow("150.23"));
    EXPECT_EQ(platform::decimalOf(orders->get("weight")), Decimal(160));
    EXPECT_EQ(stock(), std::make_pair(int64_t{96}, int64_t{96}));
}

TEST_P(FedexImportTest, TheFolderCheckAndTheBrowseOfTheWaitingRows) {
    // The folder is set before the session opens. Choosing a file must then end in the message and
    // leave the file name empty.
    setInstallationRow("cfg", {{"importdir", Value("/no/such/folder")}});
    core::Session& s = openSession();
    shipping::FedexImport screen(s);
    screen.chooseFile();
    EXPECT_EQ(m_rig->ui.lastMessage(), shipping::kFedexBadImportDirText);
    EXPECT_EQ(screen.file(), "");

    screen.setFile(answer("--title").string());
    screen.evaluate();
    // Five confirmations and the title line, which is staged like any other line.
    ASSERT_EQ(screen.waiting(), 6);
    // A UPS row staged beside them is not FedEx's to show.
    platform::Table* staging = s.area(shipping::kShipinfoAlias);
    ASSERT_NE(staging, nullptr);
    platform::Record ups(staging->schema());
    ups.set("viaups", Value(true));
    ups.set("ordernum", Value("1001"));
    (void)staging->append(ups);
    m_rig->screens.expectForm<shipping::StagedRowsBrowse>([&](shipping::StagedRowsBrowse& grid) {
        EXPECT_FALSE(grid.readOnly());
        // The table now holds seven rows, and the browse has to leave out the one marked viaups.
        ASSERT_EQ(grid.rowCount(), 6U);
        const auto& fields = grid.fields();
        const size_t column = static_cast<size_t>(
            std::find(fields.begin(), fields.end(), "ordernum") - fields.begin());
        EXPECT_EQ(grid.cell(0, column), "Reference");
        // The title line's reference made right goes straight into the staging table.
        EXPECT_TRUE(grid.edit(0, column, "1002"));
        grid.exit();
    });
    screen.browse();
    // Reads the edit back from the table and not from the grid. The first row is the title line
    // that the grid also showed first.
    staging->goTop();
    EXPECT_EQ(platform::alltrim(staging->get("ordernum").text()), "1002");
}

// A text, the client's form it is read in, and the result; an empty Date stands for text that
// cannot be read.
struct DateCase {
    const char* text;
    bool client33;
    Date expected;
};

TEST(FedexShipDate, ReadsEachFormOrGivesAnEmptyDate) {
    // Eight digits without separators count only for client 33, so `20050414` appears under both
    // flags. `2005041` is one digit short, and `20051341` has the right length but a month of 13.
    const std::vector<DateCase> cases = {
        {"04/14/2005", false, Date(2005, 4, 14)},
        {"4/14/05", false, Date(2005, 4, 14)},
        {"20050414", true, Date(2005, 4, 14)},
        {"20050414", false, Date()},
        {"2005041", true, Date()},
        {"20051341", true, Date()},
        {"garbage", false, Date()},
        {"", false, Date()},
    };
    for (const DateCase& c : cases) {
        EXPECT_EQ(shipping::fedexShipDate(c.text, c.client33), c.expected) << c.text;
    }
}

TEST_P(FedexImportTest, ExternalNumbersAndUnreadableDatesFollowTheirRules) {
    auto datacfg = data().open(*m_registry.find("datacfg"), "datacfg");
    datacfg->goTop();
    // With this switch on, a reference is matched against oth_odrnum instead of ordernum: WEB-77
    // finds order 1002 and WEB-78 finds 1003.
    datacfg->replace("shpimpotno", Value(true));
    auto orders = data().open(*m_registry.find("orders"), "orders");
    ASSERT_TRUE(orders->setOrder("ordernum"));
    ASSERT_TRUE(orders->seek(Value(int64_t{1002}), platform::SeekMode::Exact));
    orders->replace("oth_odrnum", Value("WEB-77"));
    // A shipped order without a tracking number takes the confirmation's, and its date.
    ASSERT_TRUE(orders->seek(Value(int64_t{1003}), platform::SeekMode::Exact));
    orders->replace({{"oth_odrnum", Value("WEB-78")}, {"fxshipdate", Value(Date(2024, 1, 1))}});
    // In each line the third value is the reference, the seventh the cost and the fourteenth the
    // tracking number.
    const auto file = writeFile("fedex_external.txt",
                                "03/04/2024,,\"WEB-77\",,2,,15.23,,0,0,,0,0,\"T77\",,0\r\n"
                                "99/99/2024,,\"WEB-78\",,2,,1.00,,0,0,,0,0,\"T78\",,0\r\n"
                                "03/04/2024,,\"1001\",,2,,1.00,,0,0,,0,0,\"T01\",,0\r\n");
    core::Session& s = openSession();
    const auto [staged, refs] = importOnScreen(s, file, true);
    EXPECT_EQ(staged, 3);
    // 1001 is an order number but no order's external number.
    EXPECT_EQ(refs, (std::vector<std::string>{"1001"}));
    EXPECT_EQ(shipped().at(1002), "T77");
    EXPECT_EQ(shipped().at(1003), "T78");
    EXPECT_EQ(shipped().at(1001), "");
    ASSERT_TRUE(orders->seek(Value(int64_t{1002}), platform::SeekMode::Exact));
    EXPECT_EQ(platform::decimalOf(orders->get("shipcost")), Decimal::parseOrThrow("15.23"));
    ASSERT_TRUE(orders->seek(Value(int64_t{1003}), platform::SeekMode::Exact));
    // 99/99/2024 cannot be read, so the day of the import replaces the 1 January set above.
    EXPECT_EQ(orders->get("fxshipdate").date(), Date(2024, 3, 5));
    // 1003 counted as shipped before: only 1002's stock moved.
    EXPECT_EQ(stock(), std::make_pair(int64_t{99}, int64_t{99}));
}

TEST_P(FedexImportTest, AnUnreadableFileStagesNothingAndKeepsWhatWasStaged) {
    const std::filesystem::path good = answer("");
    core::Session& s = openSession();
    shipping::FedexImport screen(s);
    screen.setFile(good.string());
    screen.evaluate();
    EXPECT_EQ(screen.waiting(), 5);
    screen.setFile(writeFile("broken.txt", "03/04/2024,,\"1001\r\n").string());
    screen.evaluate();
    EXPECT_NE(m_rig->ui.lastMessage().find("broken.txt"), std::string::npos);
    EXPECT_NE(m_rig->ui.lastMessage().find("line 1"), std::string::npos);
    EXPECT_EQ(screen.waiting(), 5);
}

TEST_P(FedexImportTest, AnOrderLockedElsewhereWaitsForTheNextImport) {
    const std::filesystem::path file = answer("");
    core::Session& other = openSession();
    platform::Table* held = core::openedTable(other, "orders", other.dataSet.datadir,
                                              core::ModeClause::Default, "ordernum");
    ASSERT_NE(held, nullptr);
    ASSERT_TRUE(held->seek(Value(int64_t{1002}), platform::SeekMode::Exact));
    // The lock belongs to another session and lasts until the unlock below, so the first import
    // finds order 1002 held.
    ASSERT_TRUE(held->lock());
    core::Session& s = openSession();
    platform::Table* staging = shipping::openShipinfoStaging(s);
    ASSERT_NE(staging, nullptr);
    ASSERT_EQ(shipping::evaluateFedexFile(s, *staging, file), 5);
    const shipping::ImportPass pass = shipping::fedeximp(s, *staging);
    // A locked order is counted and its row stays waiting. The other four rows are finished with,
    // including that of the cancelled 1004.
    EXPECT_EQ(pass.locked, 1);
    EXPECT_EQ(shipped().at(1002), "");
    EXPECT_EQ(shipping::waitingShipinfoRows(*staging, false), 1);
    held->unlock();
    const shipping::ImportPass next = shipping::fedeximp(s, *staging);
    EXPECT_EQ(next.handled, 1);
    EXPECT_EQ(next.updated, 1);
    EXPECT_EQ(shipped().at(1002), "TRK1002A");
    // Three orders moved stock in the first import and 1002 in the second: 100 - 3 - 1 = 96.
    EXPECT_EQ(stock(), std::make_pair(int64_t{96}, int64_t{96}));
}

// A workstation killed at any write of an import, then the Import run again: every order
// shipped once, its stock moved once, one package row per order and tracking number.
TEST_P(FedexImportTest, AKillAtAnyWriteAndARerunApplyEachPackageOnce) {
    const std::filesystem::path file = answer("--second 1001 --duplicate 1003");
    killAtEachWriteThenRerun(
        [&] {
            // Staging belongs to the preparation, so the kills fall within the apply step alone.
            // Five orders, one second package and one duplicate give seven rows.
            clearData();
            seedAnsweredOrders();
            core::Session& s = openSession();
            platform::Table* staging = shipping::openShipinfoStaging(s);
            ASSERT_NE(staging, nullptr);
            ASSERT_EQ(shipping::evaluateFedexFile(s, *staging, file), 7);
            m_sessions.clear();
            m_rig = nullptr;
        },
        [](core::Session& s, platform::Table& staging) { (void)shipping::fedeximp(s, staging); },
        [&] {
            EXPECT_EQ(shipped(), (Tracking{{1001, "TRK1001A"},
                                           {1002, "TRK1002A"},
                                           {1003, "TRK1003A"},
                                           {1004, ""},
                                           {1005, "TRK1005A"}}));
            EXPECT_EQ(packages(), (Packages{{{1001, "TRK1001B"}, "5.00/1.25"}}));
            EXPECT_EQ(stock(), std::make_pair(int64_t{96}, int64_t{96}));
            // The rerun goes on with the rows still waiting, so the refusal of 1004 is logged
            // once; evaluating the file anew would log it again.
            EXPECT_EQ(errorLog().size(), 1U);
        },
        2);
}

// TEST_P cases run only once their suite is instantiated, so without this line only the plain
// FedexShipDate test would remain.
QUORVANE_INSTANTIATE_ENGINES(FedexImportTest);

}  // namespace
}  // namespace quorvane::testing
