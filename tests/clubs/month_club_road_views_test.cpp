/*
 * Walks a club month through the real Qt views, from the club list to the ship files, and then
 * checks what the walk left in tables and on disk. Every form has a step, a function stored under
 * the form's name, that checks the view and clicks its buttons. A click that opens another form
 * returns only after that form's step has run, so the steps nest: orvlprs opens ocprnew and
 * orvlcr, which opens ocpross, which opens ocvalid. Yes/No questions still go to the scripted ui
 * and are queued right before the click that raises them.
 */
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "clubs/club_month_processing.h"
#include "clubs/club_months.h"
#include "clubs/month_club_fixture.h"
#include "clubs/month_club_orders.h"
#include "clubs/month_club_ship_files.h"
#include "clubs/ui/club_month_processing_views.h"
#include "clubs/ui/club_month_views.h"
#include "core/session.h"
#include "core/table_open.h"
#include "platform/store/decimal.h"
#include "platform/store/value.h"
#include "support/data_set_screen_fixture.h"
#include "support/qt_support.h"

namespace quorvane::clubs {
namespace {

namespace fs = std::filesystem;
using platform::Value;
using Strings = std::vector<std::string>;
using testing::child;

/// The tables of the fixture that hold its own month 7; the road makes its month afresh.
const std::set<std::string> kMonthTables = {"ocords", "ocitems", "orders", "items", "payments"};

/// One item keyed on the club-month screen, and its line in the item list.
struct KeyedItem {
    // Keyed in lower case on purpose; the item list and the tables are expected to hold the code
    // in upper case.
    const char* typed;
    const char* quantity;
    // Not keyed anywhere: the price and the taxable mark are stored with the item in skumast, and
    // the screen has to take them from there.
    const char* price;
    bool taxable;
};

const KeyedItem kItems[] = {
    {"tea", "1", "4.50", true}, {"mug", "2", "2.25", false}, {"cap", "1", "7.00", true}};

// Returns the texts from top to bottom, padding included, so comparisons also pin the column
// layout.
Strings listLines(QWidget& view, const char* list) {
    auto& widget = child<QListWidget>(view, list);
    Strings out;
    for (int i = 0; i < widget.count(); ++i) {
        out.push_back(widget.item(i)->text().toStdString());
    }
    return out;
}

// Counts records and not raw lines. In binary mode a blank line ending in CR LF is read as "\r",
// which is why that text is skipped too. A file that cannot be opened counts as 0.
size_t textLines(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    size_t count = 0;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line != "\r") {
            ++count;
        }
    }
    return count;
}

// Base classes are built in the order written and before the members, so the Qt application part
// is ready when m_screens is constructed.
class MonthClubRoadViewsTest : public testing::QtTestApplication,
                               public testing::DataSetScreenTest {
protected:
    void SetUp() override {
        DataSetScreenTest::SetUp();
        registerClubMonthViews(m_screens);
        registerClubMonthProcessingViews(m_screens);
        addLogin("ABC", "x");
        // These two states decide the split checked at the end: customer 3 in CA and customer 7 in
        // NV go by UPS, the other six orders by Airborne.
        setInstallationRow("cfg", {{"upsstates", Value("CA NV")}});
        for (const auto& [table, fields] : testing::monthClubRows()) {
            // Leaving out month 7 also leaves out member 8's earlier order, so the new month
            // starts empty and is numbered 1.
            if (!kMonthTables.contains(table)) {
                appendRow(data(), table, fields);
            }
        }
        for (const KeyedItem& item : kItems) {
            // Stored in upper case, so the lower-case code keyed later finds it only if the screen
            // converts it.
            const std::string sku = platform::upper(item.typed);
            appendRow(data(), "skumast",
                      {{"sku", Value(sku)},
                       {"active", Value(true)},
                       {"unlist", Value(platform::Decimal::parseOrThrow(item.price))},
                       {"taxable", Value(item.taxable)}});
        }
        // Only the path is set here; the test does not create the folder itself.
        m_folder = fs::path(m_config.home) / "ships";
        auto settings = data().open(*m_registry.find("settings_month_clubs"), "settings_set");
        settings->goTop();
        // replace needs a current row, so a blank one is appended when the settings table is still
        // empty.
        if (settings->eof()) {
            (void)settings->appendBlank();
        }
        settings->replace("shipfldr", Value(m_folder.string()));
    }

    void readySession(core::Session& s) override {
        // Puts the Qt views in place of the scripted forms for this session. Questions are still
        // answered by the scripted ui.
        m_rig->context->setScreens(&m_screens);
        s.login.lastid = "ABC";
        s.arrays.shiparr = {{Value("UPS Ground"), Value(int64_t{4})},
                            {Value("Priority Mail"), Value(int64_t{7})}};
        // The test starts the road by module name, so the modules must be registered before the
        // run.
        registerClubMonthModules(s.modules);
        registerClubMonthProcessingModules(s.modules);
        core::OPENTABLE(s, "cfg", s.dataSet.originaldir);
        // Leaves cfg open on its first row, so its columns can be read without a further seek.
        s.area("cfg")->goTop();
    }

    platform::QtScreens m_screens;
    fs::path m_folder;
};

// A month club's whole road keyed on the real views: the club list, a new month, its items,
// a new batch and its processing through Add Orders, Auto Process and Ship File.
TEST_P(MonthClubRoadViewsTest, FromTheClubListToTheShipFiles) {
    core::Session& s = begin();
    platform::ScriptedUi& ui = m_rig->ui;
    // The steps are only stored here. None of them runs until the module is started further down,
    // so the order in which they are written does not matter, but all must be in place by then.
    testing::FormSteps steps(m_screens);
    steps["orvlprs"] = [](platform::FormView& view) {
        EXPECT_EQ(view.windowTitle().toStdString(), "Add/Edit Clubs");
        EXPECT_EQ(listLines(view, "lstClubs"),
                  Strings{"Tea Club              --   Never Processed "});
        EXPECT_TRUE(testing::saveScreenshot(view, "road_orvlprs"));
        child<QListWidget>(view, "lstClubs").setCurrentRow(0);
        // This one click covers the month, item, batch and processing forms. When it returns, the
        // club list must show March, 2024 in place of "Never Processed".
        child<QPushButton>(view, "cmdNewMonth").click();
        EXPECT_EQ(listLines(view, "lstClubs"), Strings{"Tea Club              --  March, 2024"});
        child<QPushButton>(view, "cmdExit").click();
    };
    steps["ocprnew"] = [](platform::FormView& view) {
        EXPECT_EQ(view.windowTitle().toStdString(), "Process New Club Month");
        EXPECT_EQ(child<QLineEdit>(view, "txtOrvlname").text().toStdString(), "Tea Club");
        // Month and year are offered ready filled in, and the step saves them without keying
        // anything.
        EXPECT_EQ(child<QComboBox>(view, "cboMonth").currentText().toStdString(), "March");
        EXPECT_EQ(child<QSpinBox>(view, "spnYear").value(), 2024);
        EXPECT_TRUE(testing::saveScreenshot(view, "road_ocprnew"));
        child<QPushButton>(view, "cmdSave").click();
    };
    steps["orvlcr"] = [](platform::FormView& view) {
        EXPECT_EQ(view.windowTitle().toStdString(), "Create Club Monthly Order");
        EXPECT_EQ(child<QLineEdit>(view, "txtHeading").text().toStdString(),
                  "Tea Club  March  2024");
        EXPECT_EQ(child<QLineEdit>(view, "txtOcordernum").text().toStdString(), "1");
        // Batch 0 stands for a month that has no batch yet; number 1 appears once the new batch
        // has been made.
        EXPECT_EQ(child<QComboBox>(view, "cboBatch").currentText().toStdString(), "0");
        EXPECT_TRUE(listLines(view, "lstItems").empty());
        for (const KeyedItem& item : kItems) {
            child<QPushButton>(view, "cmdAdd").click();
            auto& code = child<QLineEdit>(view, "txtItem");
            QTest::keyClicks(&code, item.typed);
            // Return makes the screen look the code up. The description is checked before the
            // quantity is keyed, to show that the item was found.
            QTest::keyClick(&code, Qt::Key_Return);
            EXPECT_EQ(child<QLineEdit>(view, "txtDesc").text().toStdString(),
                      platform::upper(item.typed) + " of the month");
            auto& qty = child<QLineEdit>(view, "txtQuanto");
            // Selects what the field already holds, so the digits replace it; without this a 2
            // could be added to a quantity that is there.
            qty.selectAll();
            QTest::keyClicks(&qty, item.quantity);
            QTest::keyClick(&qty, Qt::Key_Return);
        }
        // The last column is quantity times price: two mugs at 2.25 show as $4.50. The three lines
        // add up to the 16.00 in the subtotal.
        EXPECT_EQ(listLines(view, "lstItems"),
                  (Strings{"TEA          TEA of the month        1          $4.50",
                           "MUG          MUG of the month        2          $4.50",
                           "CAP          CAP of the month        1          $7.00"}));
        EXPECT_EQ(child<QLineEdit>(view, "txtSubtotal").text().toStdString(), "16.00");
        EXPECT_TRUE(testing::saveScreenshot(view, "road_orvlcr"));
        child<QPushButton>(view, "cmdNewBatch").click();
        // Back from the batch: the month counts it and offers it in the batch list.
        EXPECT_GE(child<QComboBox>(view, "cboBatch").findText(QStringLiteral("1")), 0);
        child<QPushButton>(view, "cmdSave").click();
    };
    steps["ocvalid"] = [](platform::FormView& view) {
        EXPECT_EQ(view.windowTitle().toStdString(), "Add Orders?");
        // Eight and not the six of the seeded month: no member has an order of this month yet, and
        // the later cut-off of 03/31/2024 is used. The count is right-aligned, hence the leading
        // spaces.
        EXPECT_EQ(child<QLineEdit>(view, "txtCount").text().toStdString(), "      8");
        EXPECT_EQ(child<QLineEdit>(view, "txtNoTax").text().toStdString(), "$ 16.00");
        EXPECT_TRUE(testing::saveScreenshot(view, "road_ocvalid"));
        child<QPushButton>(view, "cmdAddOrders").click();
    };
    int processed = 0;
    // Both references stay valid because the step runs inside the call to run() below, while this
    // test's locals still exist.
    steps["ocpross"] = [&ui, &processed](platform::FormView& view) {
        ++processed;
        EXPECT_EQ(view.windowTitle().toStdString(), "Process Club Memberships");
        EXPECT_EQ(child<QLabel>(view, "lblHeader").text().toStdString(),
                  " Club / Month / Year / Batch: Tea Club / March / 2024 / 1");
        EXPECT_EQ(child<QLineEdit>(view, "txtOrders").text().toStdString(), "0");
        // Card batch and ship file are off at first and open up one after the other: adding orders
        // enables Auto Process, Auto Process enables Ship File, and Ship File enables the printing
        // of work orders.
        EXPECT_FALSE(child<QPushButton>(view, "cmdCcBatch").isEnabled());
        EXPECT_FALSE(child<QPushButton>(view, "cmdShipFile").isEnabled());
        ui.expectYesNo(std::string(kFirstBatchQuestion), true);
        ui.expectYesNo("8 new members found to process\nContinue?", true);
        // The ocvalid step runs inside this click, so the order count can be read as soon as it
        // returns.
        child<QPushButton>(view, "cmdAddOrders").click();
        EXPECT_EQ(child<QLineEdit>(view, "txtOrders").text().toStdString(), "8");
        EXPECT_TRUE(child<QPushButton>(view, "cmdAutoProcess").isEnabled());
        EXPECT_FALSE(child<QPushButton>(view, "cmdShipFile").isEnabled());
        ui.expectYesNo(std::string(kAutoProcessQuestion), true);
        ui.expectYesNo(std::string(kNoMoneyQuestion), true);
        child<QPushButton>(view, "cmdAutoProcess").click();
        EXPECT_EQ(child<QLineEdit>(view, "txtCcProc").text().toStdString(), "8");
        EXPECT_TRUE(child<QPushButton>(view, "cmdShipFile").isEnabled());
        EXPECT_FALSE(child<QPushButton>(view, "cmdPrintWo").isEnabled());
        ui.expectYesNo(std::string(kShipFirstBatchQuestion), true);
        ui.expectYesNo(std::string(kOverwriteShipFileQuestion), true);
        child<QPushButton>(view, "cmdShipFile").click();
        // The counts by carrier add up to the eight orders and are compared with the files and
        // tables at the end.
        EXPECT_EQ(child<QLineEdit>(view, "txtUps").text().toStdString(), "2");
        EXPECT_EQ(child<QLineEdit>(view, "txtAirborne").text().toStdString(), "6");
        EXPECT_TRUE(child<QPushButton>(view, "cmdPrintWo").isEnabled());
        EXPECT_TRUE(testing::saveScreenshot(view, "road_ocpross"));
        child<QPushButton>(view, "cmdClose").click();
    };
    // Everything above happens within this call. It is asserted because the checks below have
    // nothing to read if the module did not run.
    ASSERT_TRUE(s.modules.run(s, "clubpros"));
    EXPECT_EQ(processed, 1);
    // The second list must be empty too, or a question that was queued would have gone unasked
    // without notice.
    EXPECT_EQ(ui.failures(), Strings{});
    EXPECT_EQ(ui.remainingExpectations(), Strings{});
    EXPECT_EQ(messages().back(), "8" + std::string(kShipFilesAddedTail));

    // The month and its lines.
    EXPECT_EQ(boxRows("ocords", {"ocordernum", "orvlnum", "ocmonth", "ocyear", "oclastdate",
                                 "ocbatchcnt", "ccprocd", "ctshipfile"}),
              Strings{"1|3|March|2024|03/31/2024|1|T|03/05/2024"});
    EXPECT_EQ(
        boxRows("ocitems", {"ocordernum", "ocitemnum", "item", "quanto", "it_unlist", "taxable"}),
        (Strings{"1|1|TEA|1|4.50|T", "1|2|MUG|2|2.25|F", "1|3|CAP|1|7.00|T"}));
    // One order per membership in force at the cut-off, each accepted with its lines and
    // payment; the ended membership of customer 4 has none, customer 6 has two.
    const Strings orders = boxRows(
        "orders", {"custnum", "conclubnum", "ocordernum", "ocbatchnum", "processed", "approval"});
    // Compared without regard to row order. A multiset keeps repeats, so a membership that was
    // given two orders would show up as a difference.
    EXPECT_EQ(std::multiset<std::string>(orders.begin(), orders.end()),
              (std::multiset<std::string>{"1|11|1|1|T|AUTO", "2|12|1|1|T|AUTO", "3|13|1|1|T|AUTO",
                                          "5|15|1|1|T|AUTO", "6|16|1|1|T|AUTO", "6|17|1|1|T|AUTO",
                                          "7|18|1|1|T|AUTO", "8|19|1|1|T|AUTO"}));
    const Strings numbers = boxRows("orders", {"ordernum", "paynum"});
    const Strings lines = boxRows("items", {"ordernum", "item", "quanto"});
    const Strings payments = boxRows("payments", {"paynum", "payapprov"});
    EXPECT_EQ(lines.size(), 24U);
    EXPECT_EQ(payments.size(), 8U);
    // Each order must have each of the three lines exactly once. With 8 x 3 = 24 lines in all,
    // that leaves no room for a line belonging to no order.
    for (const std::string& row : numbers) {
        // boxRows joins the columns with a bar, so a row such as "12|34" splits into order number
        // 12 and payment number 34.
        const std::string ordernum = row.substr(0, row.find('|'));
        const std::string paynum = row.substr(row.find('|') + 1);
        for (const char* item : {"TEA|1", "MUG|2", "CAP|1"}) {
            EXPECT_EQ(std::count(lines.begin(), lines.end(), ordernum + "|" + item), 1)
                << ordernum << " " << item;
        }
        EXPECT_EQ(std::count(payments.begin(), payments.end(), paynum + "|AUTO"), 1) << paynum;
    }
    // The batch's card rows, every one marked by Auto Process.
    const Strings cards =
        boxRows("ccbatch", {"ocordernum", "ocbatchnum", "approval", "processed", "failed"});
    EXPECT_EQ(cards, Strings(8, "1|1|AUTO|T|F"));
    // The ship files: every order in exactly one of them, two by UPS (CA and NV), six by
    // Airborne.
    size_t ups = 0;
    size_t airborne = 0;
    // Adds up the four groups of each carrier, since the test fixes how many orders go by each
    // carrier and not which group they land in. Every text file must have its table file beside
    // it, even for a group without orders.
    for (const char* group : {"offs", "gift", "new", "std"}) {
        ups += textLines(m_folder / ("UPS_" + std::string(group) + ".txt"));
        airborne += textLines(m_folder / ("ABS_" + std::string(group) + ".txt"));
        EXPECT_TRUE(fs::exists(m_folder / ("UPS_" + std::string(group) + ".dbf"))) << group;
        EXPECT_TRUE(fs::exists(m_folder / ("ABS_" + std::string(group) + ".dbf"))) << group;
    }
    EXPECT_EQ(ups, 2U);
    EXPECT_EQ(airborne, 6U);
    // The shipment tables must hold the same numbers as the files, two and six.
    EXPECT_EQ(boxRows("upsship", {"ocordernum"}).size(), 2U);
    EXPECT_EQ(boxRows("abship", {"ocordernum"}).size(), 6U);
}

QUORVANE_INSTANTIATE_ENGINES(MonthClubRoadViewsTest);

}  // namespace
}  // namespace quorvane::clubs
