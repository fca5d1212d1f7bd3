/*
 * Follows an e-mail export batch through its screens: the list of events and past batches, the
 * date options, the pick screen, the output screen and the screen for a past batch. One
 * BatchInHand is passed by reference from screen to screen and carries the event, the batch
 * number, the range and the cancelled flag. The rows on offer sit in the work area `srchtemp`,
 * while `embhinfo` and `eventtrk` keep what was exported. Some tests build a screen directly, and
 * others run bhemlist with scripted screens queued in the order they will appear. Each
 * parameterised test calls open() for its session and ends with finish().
 */
#include "marketing/export_batches.h"

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/table_grid.h"
#include "email_export_fixture.h"
#include "marketing/marketing_modules.h"
#include "support/temp_dir.h"
#include "support/write_hook.h"

namespace quorvane::testing {
namespace {

using marketing::BatchEdit;
using marketing::BatchInHand;
using marketing::BatchList;
using marketing::BatchPick;
using marketing::Bhemoput;
using marketing::SelectionMode;
using platform::Date;
using Texts = std::vector<std::string>;

// The batch number is right-aligned in 6 places, so 123456 fills the column, and the count is
// right-aligned too. The "exported" flag decides between "OK " and "Incomplete".
TEST(ExportBatchLines, TheBatchLineLaysOutItsColumns) {
    struct Case {
        const char* name;
        int64_t batch;
        Date date;
        const char* time;
        int64_t count;
        bool exported;
        const char* line;
    };
    const std::vector<Case> cases = {
        {"exported", 5, Date(2024, 3, 4), "10:11:12", 12, true,
         "     5  03/04/2024 - 10:11:12          12         OK "},
        {"incomplete", 123456, Date(2023, 12, 31), "23:59:59", 0, false,
         "123456  12/31/2023 - 23:59:59           0         Incomplete"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(marketing::batchListLine(c.batch, c.date, c.time, c.count, c.exported), c.line);
    }
}

// Adds rows for past batches and their tracking to the e-mail export fixture. The helpers write to
// the store directly, so a test can set up a history without running an export.
class ExportBatchesTest : public EmailExportTest {
protected:
    // Lets the tests run modules by name, which the check that `bhemlist` is registered depends
    // on.
    void readySession(core::Session& session) override {
        marketing::registerMarketingModules(session.modules);
    }

    // The batch number doubles as the day in March 2024, so it has to lie between 1 and 31, and a
    // higher number is also a newer batch. Batch 5, for example, is dated 03/05/2024.
    void batchRow(int64_t batch, int64_t event, bool exported, int64_t count) {
        appendRow(data(), "embhinfo",
                  {{"embatchno", Value(batch)},
                   {"eventnum", Value(event)},
                   {"begdateprm", Value(Date(2024, 3, 1))},
                   {"enddateprm", Value(Date(2024, 3, 4))},
                   {"batchdate", Value(Date(2024, 3, static_cast<int>(batch)))},
                   {"batchtime", Value("10:11:12")},
                   {"exported", Value(exported)},
                   {"expcount", Value(count)},
                   {"firstonum", Value(501)},
                   {"lastonum", Value(503)}});
    }

    // An order number of 0 marks a row that stands for a customer without an order.
    void tracked(int64_t event, int64_t batch, int64_t custnum, int64_t ordernum) {
        appendRow(data(), "eventtrk",
                  {{"eventnum", Value(event)},
                   {"batchnum", Value(batch)},
                   {"custnum", Value(custnum)},
                   {"ordernum", Value(ordernum)}});
    }

    // Each row reads "event|batch|customer|order", so "7|-1|2|502" is order 502 of customer 2,
    // tracked for event 7 under batch -1.
    Texts trackingRows() {
        return boxRows("eventtrk", {"eventnum", "batchnum", "custnum", "ordernum"});
    }

    // A batch number of -1 means that no number has been drawn yet. The range of March 2 to 5
    // turns up again in the stored batch row after an export.
    static BatchInHand batchOfEvent(int64_t event) {
        BatchInHand batch;
        batch.eventnum = event;
        batch.batchnum = -1;
        batch.begin = Date(2024, 3, 2);
        batch.end = Date(2024, 3, 5);
        return batch;
    }
};

TEST_P(ExportBatchesTest, TheListOffersActiveEventsByNameAndTheirBatchesNewestFirst) {
    appendRow(
        data(), "events",
        {{"eventnum", Value(8)}, {"eventname", Value("Autumn list")}, {"active", Value(true)}});
    // "Aardvark" would sort first, so its absence shows that inactive events are left out and not
    // just moved down.
    appendRow(data(), "events",
              {{"eventnum", Value(9)}, {"eventname", Value("Aardvark")}, {"active", Value(false)}});
    // Batches 3 and 5 belong to event 7 and batch 4 to event 8. Choosing an event must therefore
    // change both the number of rows and `batch.eventnum`.
    batchRow(3, 7, false, 4);
    batchRow(5, 7, true, 12);
    batchRow(4, 8, true, 2);
    core::Session& s = open();
    BatchInHand batch;
    BatchList list(s, batch);
    ASSERT_EQ(list.events().size(), 2U);
    EXPECT_EQ(list.events()[0].eventname, "Autumn list");
    EXPECT_EQ(list.events()[1].eventname, "Spring mailing");
    // The first event of the list becomes current.
    EXPECT_EQ(batch.eventnum, 8);
    ASSERT_EQ(list.rows().size(), 1U);
    list.chooseEvent(1);
    EXPECT_EQ(batch.eventnum, 7);
    ASSERT_EQ(list.rows().size(), 2U);
    // Batch 5 was added after batch 3 but is listed first, because its date is later.
    EXPECT_EQ(list.rows()[0].descline, "     5  03/05/2024 - 10:11:12          12         OK ");
    EXPECT_EQ(list.rows()[1].descline,
              "     3  03/03/2024 - 10:11:12           4         Incomplete");
    EXPECT_EQ(list.rows()[1].procstatus, "Incomplete");
    // `emtemp` holds the same lines.
    platform::Table& emtemp = *s.area("emtemp");
    // Two rows and not three: the work table holds the batches of the current event, without those
    // of event 8.
    EXPECT_EQ(emtemp.count(), 2);
    // Takes an index into the rows as listed, so 1 is the older batch 3. The choice closes the
    // list and puts the number into the shared batch.
    list.chooseBatch(1);
    EXPECT_TRUE(list.closed());
    EXPECT_EQ(list.choice(), BatchList::Choice::PastBatch);
    EXPECT_EQ(batch.batchnum, 3);
    // Reopened after a batch, the list keeps the current event.
    BatchList again(s, batch);
    // `batch.eventnum` is still 7, which is index 1 in the list by name. A fresh list would have
    // started at index 0.
    EXPECT_EQ(again.currentEvent(), 1);
    EXPECT_EQ(again.rows().size(), 2U);
    finish();
}

TEST_P(ExportBatchesTest, WithNoActiveEventTheListIsEmptyAfterItsMessage) {
    core::Session& s = open();
    // Empties the physical table directly, so not even an inactive event is left.
    data().connection().exec(
        "DELETE FROM " +
        data().qualified(data().physicalName(*m_registry.find("events")) + "__all"));
    BatchInHand batch;
    BatchList list(s, batch);
    EXPECT_EQ(messages(), (Texts{"You do not have any Email events setup."}));
    EXPECT_TRUE(list.events().empty());
    EXPECT_TRUE(list.rows().empty());
    EXPECT_EQ(batch.eventnum, 0);
    list.exit();
    EXPECT_EQ(list.choice(), BatchList::Choice::None);
    // "Process New Batch" then finds no event: the loop says so and opens the list again.
    screens().expectForm<BatchList>([](BatchList& l) { l.processNewBatch(); });
    screens().expectForm<BatchList>([](BatchList& l) { l.exit(); });
    marketing::bhemlist(s);
    // The messages add up over the whole test: one from the list built directly, one from the
    // first list of the loop, then the error for the missing event, and one more when the loop
    // opens the list again.
    EXPECT_EQ(messages(), (Texts{"You do not have any Email events setup.",
                                 "You do not have any Email events setup.",
                                 "ERROR: Unable to locate EVENTS record.",
                                 "You do not have any Email events setup."}));
    finish();
}

TEST_P(ExportBatchesTest, ThePickScreenCountsTogglesAndPrints) {
    core::Session& s = open();
    fillSelection(s, kCustomerSelection);
    BatchInHand batch = batchOfEvent(7);
    BatchPick pick(s, batch, SelectionMode::New);
    EXPECT_EQ(pick.totalCount(), 3);
    // Of the three customers, two start out selected; the third is on offer but switched off.
    EXPECT_EQ(pick.selectedCount(), 2);
    // The answer begins at character 80 of the line, so a change to a column before it moves this
    // offset.
    EXPECT_EQ(pick.line(0).substr(80), "Yes");
    EXPECT_EQ(pick.line(2).substr(80), "No ");
    // Toggling a row also makes it the current one.
    pick.toggle(2);
    EXPECT_EQ(pick.selectedCount(), 3);
    EXPECT_EQ(pick.current(), 2U);
    pick.allNo();
    EXPECT_EQ(pick.selectedCount(), 0);
    // With nothing selected, each of the three actions stops at its own message before it asks a
    // question or opens a screen, so nothing is scripted for them.
    pick.printReport();
    pick.exportRecords();
    pick.markAsExported();
    EXPECT_EQ(messages(),
              (Texts{"You must select one or more orders for export first.",
                     "You must select at least one customer/order to be include in export.",
                     "You must select at least one customer/order to be marked."}));
    pick.toggle(1);
    // The counts come again from `srchtemp` when the screen is active again.
    pick.activate();
    EXPECT_EQ(pick.selectedCount(), 1);
    EXPECT_EQ(pick.current(), 1U);
    // Each answer serves one question, so it is set again before the second printReport.
    ui().expectYesNo("Print report of the selected orders?", false);
    pick.printReport();
    EXPECT_EQ(messages().back(), "Report printing cancelled.");
    ui().expectYesNo("Print report of the selected orders?", true);
    pick.printReport();
    // The declined print must leave no request behind, so the one found here belongs to the second
    // call. The test stops otherwise, as front() on an empty list is undefined.
    ASSERT_EQ(m_rig->reports.requests().size(), 1U);
    const platform::RecordedReport& report = m_rig->reports.requests().front();
    EXPECT_EQ(report.layout, "bhemsumm");
    EXPECT_EQ(report.output, platform::ReportRequest::Output::PrintDefault);
    // The report gets the selected rows only: row 1, which is customer 2.
    ASSERT_EQ(report.records.size(), 1U);
    EXPECT_EQ(report.records.front().get("custnum").integer(), 2);
    EXPECT_EQ(report.values.at("notes"), Value(std::string()));
    // The highlight stays; every row is there again after the report.
    EXPECT_EQ(pick.current(), 1U);
    EXPECT_EQ(pick.totalCount(), 3);
    pick.allYes();
    EXPECT_EQ(pick.selectedCount(), 3);
    pick.exit();
    EXPECT_TRUE(pick.closed());
    // Leaving the screen also closes its work area, so a later selection can open `srchtemp`
    // again.
    EXPECT_EQ(s.area("srchtemp"), nullptr);
    finish();
}

TEST_P(ExportBatchesTest, MarkingWithoutAnExportTracksTheRowsUnderMinusOne) {
    core::Session& s = open();
    fillSelection(s, kOrderSelection);
    BatchInHand batch = batchOfEvent(7);
    BatchPick pick(s, batch, SelectionMode::New);
    // A No must change nothing: no tracking row is written and the marking stays available for the
    // second try.
    ui().expectYesNo("Mark the selected orders as 'exported'?", false);
    pick.markAsExported();
    EXPECT_EQ(trackingRows(), Texts{});
    EXPECT_TRUE(pick.markEnabled());
    ui().expectYesNo("Mark the selected orders as 'exported'?", true);
    pick.markAsExported();
    // No export has drawn a number, so the rows are tracked under -1 and no batch row is written.
    // Order 506 is tracked as well, although its customer 98 is gone.
    EXPECT_EQ(trackingRows(), (Texts{"7|-1|1|501", "7|-1|2|502", "7|-1|1|503", "7|-1|2|504",
                                     "7|-1|1|505", "7|-1|98|506"}));
    // Once marked, the rows can be neither exported nor marked again from this screen.
    EXPECT_FALSE(pick.exportEnabled());
    EXPECT_FALSE(pick.markEnabled());
    EXPECT_EQ(batchRows(), Texts{});
    finish();
}

TEST_P(ExportBatchesTest, AnExportThenItsMarkingTieTheRowsToTheNewBatch) {
    TempDir dir;
    core::Session& s = open();
    fillSelection(s, kCustomerSelection);
    BatchInHand batch = batchOfEvent(7);
    BatchPick pick(s, batch, SelectionMode::New);
    // Moves off the first row so that the check at the end can tell a kept position from one reset
    // to 0.
    pick.setCurrent(1);
    const std::string folder = dir.path().string();
    // The output screen opens inside exportRecords(), and the question about marking follows it,
    // so both are scripted beforehand. The folder is captured by value for the callback.
    screens().expectForm<Bhemoput>([folder](Bhemoput& out) {
        out.setDirectory(folder);
        out.setFileName("batch");
        out.setFormat(marketing::EmailExportFormat::Txt);
        out.exportBatch();
    });
    ui().expectYesNo("Mark the selected orders as 'exported'?", true);
    pick.exportRecords();
    // The export draws a number and writes it into the shared batch in place of -1. The marking
    // then uses it, which ties the tracking rows to this batch.
    ASSERT_GT(batch.batchnum, 0);
    const std::string number = std::to_string(batch.batchnum);
    EXPECT_EQ(trackingRows(), (Texts{"7|" + number + "|1|0", "7|" + number + "|2|0"}));
    // The range comes from the batch in hand, and the count is the 2 exported customers. The first
    // and last order numbers are 0 because these are customer rows without orders.
    EXPECT_EQ(batchRows(),
              (Texts{number + "|7|03/02/2024|03/05/2024|03/05/2024|14:07:09|T|2|0|0"}));
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "batch.txt"));
    EXPECT_FALSE(pick.exportEnabled());
    EXPECT_EQ(pick.current(), 1U);
    finish();
}

TEST_P(ExportBatchesTest, DecliningTheMarkingKeepsExportAndASecondExportKeepsTheNumber) {
    TempDir dir;
    core::Session& s = open();
    fillSelection(s, kCustomerSelection);
    BatchInHand batch = batchOfEvent(7);
    BatchPick pick(s, batch, SelectionMode::New);
    const std::string folder = dir.path().string();
    // Both rounds export the same batch. The first draws its number and the second finds it
    // already set, so one batch row remains and not two.
    for (int round = 0; round < 2; ++round) {
        screens().expectForm<Bhemoput>([folder](Bhemoput& out) {
            out.setDirectory(folder);
            out.setFileName("again");
            out.exportBatch();
        });
        ui().expectYesNo("Mark the selected orders as 'exported'?", false);
        pick.exportRecords();
        EXPECT_TRUE(pick.exportEnabled());
    }
    EXPECT_EQ(trackingRows(), Texts{});
    EXPECT_EQ(batchRows().size(), 1U);
    // Leaving the output screen with Exit asks nothing.
    screens().expectForm<Bhemoput>([](Bhemoput& out) { out.exit(); });
    pick.exportRecords();
    // Exit on the output screen is reported back through the shared batch, which is how the caller
    // can tell it from a finished export.
    EXPECT_TRUE(batch.cancelled);
    finish();
}

TEST_P(ExportBatchesTest, AReExportWritesNoTrackingRows) {
    TempDir dir;
    core::Session& s = open();
    batchRow(5, 7, true, 2);
    fillSelection(s, kCustomerSelection);
    BatchInHand batch = batchOfEvent(7);
    batch.batchnum = 5;
    batch.mode = SelectionMode::Redo;
    BatchPick pick(s, batch, SelectionMode::Redo);
    // These customers belong to a batch that has already been sent, so marking is switched off for
    // a repeat. Calling it anyway has no effect, and no question is scripted for it.
    EXPECT_FALSE(pick.markEnabled());
    pick.markAsExported();
    const std::string folder = dir.path().string();
    screens().expectForm<Bhemoput>([folder](Bhemoput& out) {
        out.setDirectory(folder);
        out.setFileName("redo");
        out.exportBatch();
    });
    pick.exportRecords();
    EXPECT_EQ(trackingRows(), Texts{});
    // The batch keeps its event and range; the export updates the rest in place.
    EXPECT_EQ(batchRows(), (Texts{"5|7|03/01/2024|03/04/2024|03/05/2024|14:07:09|T|2|0|0"}));
    finish();
}

TEST_P(ExportBatchesTest, TheMarkingIsOneTransaction) {
    core::Session& s = open();
    fillSelection(s, kOrderSelection);
    // How many writes the marking of the six rows takes, on another event.
    BatchInHand other = batchOfEvent(8);
    // The number of writes is measured first and not assumed, so the test holds on each engine
    // however many writes six rows take.
    int needed = 0;
    {
        // The hook is tied to this block: it has to be gone before the next one is set, or it
        // would go on counting during the failing run.
        BeforeEachWrite counting(s, "maindata", [&needed] { ++needed; });
        EXPECT_EQ(marketing::markRowsExported(s, other), 6);
    }
    // With a count of 0 the failing hook below would never throw, and the test would prove
    // nothing.
    ASSERT_GE(needed, 1);
    // Its last write fails: none of the rows before it stays.
    BatchInHand batch = batchOfEvent(7);
    int writes = 0;
    {
        BeforeEachWrite failing(s, "maindata", [&writes, needed] {
            // Lets the first `needed` - 1 writes through and fails on the last, the point where
            // most work has to be undone.
            if (++writes == needed) {
                throw std::runtime_error("disk full");
            }
        });
        EXPECT_THROW((void)marketing::markRowsExported(s, batch), std::runtime_error);
    }
    // The six rows of event 8 come from the counting run. A row starting with "7|" would be left
    // over from the failed marking.
    EXPECT_EQ(trackingRows().size(), 6U);
    for (const std::string& row : trackingRows()) {
        EXPECT_EQ(row.substr(0, 2), "8|");
    }
    // The same call succeeds once the hook is gone, so the failure has left no open transaction or
    // locked row in the way: 6 + 6 = 12 rows.
    EXPECT_EQ(marketing::markRowsExported(s, batch), 6);
    EXPECT_EQ(trackingRows().size(), 12U);
    finish();
}

TEST_P(ExportBatchesTest, TheEditScreenListsAndPrintsTheTrackedOrders) {
    core::Session& s = open();
    batchRow(5, 7, true, 3);
    // Three of the six rows should be shown. The other three each fail one condition: having an
    // order, being of batch 5, or being of event 7.
    tracked(7, 5, 2, 502);
    tracked(7, 5, 1, 503);
    tracked(7, 5, 1, 501);
    tracked(7, 5, 3, 0);    // a customer row joins no order
    tracked(7, 6, 1, 507);  // another batch
    tracked(8, 5, 2, 504);  // another event
    BatchInHand batch = batchOfEvent(7);
    marketing::ExportBatchRow row;
    row.embatchno = 5;
    row.eventnum = 7;
    BatchEdit edit(s, batch, row);
    std::vector<int64_t> shown;
    // The work table is read inside the callback because `TempOrd` is open only while the grid is
    // shown; the check after viewDetails() finds it closed.
    screens().expectForm<core::TableGrid>("bhemedit_details", [&](core::TableGrid& grid) {
        platform::Table& temp = *s.area("TempOrd");
        for (temp.goTop(); !temp.eof(); temp.skip()) {
            shown.push_back(temp.get("ordernum").integer());
        }
        EXPECT_TRUE(grid.readOnly());
        EXPECT_TRUE(temp.schema().field("shiptrack") != nullptr);
        grid.close();
    });
    edit.viewDetails();
    // Both orders of customer 1 come before the one of customer 2, so the list does not run by
    // order number alone.
    EXPECT_EQ(shown, (std::vector<int64_t>{501, 503, 502}));
    EXPECT_EQ(s.area("TempOrd"), nullptr);
    ui().expectYesNo("Print a list of all the customer exported in this batch?", true);
    edit.printDetails();
    ASSERT_EQ(m_rig->reports.requests().size(), 1U);
    const platform::RecordedReport& report = m_rig->reports.requests().front();
    // This report goes through the print dialog, unlike the one of the pick screen, which prints
    // straight to the default printer.
    EXPECT_EQ(report.output, platform::ReportRequest::Output::PrintDialog);
    EXPECT_EQ(report.records.size(), 3U);
    EXPECT_TRUE(report.schema->field("odr_total") != nullptr);
    ui().expectYesNo("Print a list of all the customer exported in this batch?", false);
    edit.printDetails();
    // The count is still 1, so declining sends nothing to print.
    EXPECT_EQ(m_rig->reports.requests().size(), 1U);
    ui().expectYesNo("Re-Export this batch?", false);
    edit.exportAgain();
    finish();
}

TEST_P(ExportBatchesTest, ViewOrderOpensTheOrderScreenReadOnly) {
    core::Session& s = open();
    fillSelection(s, kOrderSelection);
    std::vector<std::string> opened;
    // Stands in for the order screen and records how it was called. The variables are read during
    // the call, since that is when the order screen would need them.
    s.modules.add("order1", [&opened](core::Session& session, const std::vector<Value>& args) {
        const Value* viewOnly = session.memvar("glvieworder");
        opened.push_back(platform::textOf(args.at(0)) + " " + std::to_string(args.at(1).integer()) +
                         " " +
                         (viewOnly != nullptr && platform::logicalOf(*viewOnly) ? "view" : "edit") +
                         " " + platform::textOf(*session.memvar("lastname")));
    });
    BatchInHand batch = batchOfEvent(7);
    BatchPick pick(s, batch, SelectionMode::New);
    // Index 1 is order 502 of customer 2, whose last name is Cole. The recorder must see that name
    // and the view-only flag already set.
    pick.setCurrent(1);
    pick.viewOrder();
    // Order 506's customer is gone.
    pick.setCurrent(5);
    pick.viewOrder();
    // One entry for two calls: for order 506 the screen stops at the message and never opens the
    // order module.
    EXPECT_EQ(opened, (Texts{"EDIT 502 view Cole"}));
    EXPECT_EQ(messages(), (Texts{"Unable to locate customer no."}));
    EXPECT_EQ(pick.current(), 5U);
    finish();
}

TEST_P(ExportBatchesTest, BrowsePutsTheChosenFolderInDirectory) {
    TempDir dir;
    core::Session& s = open();
    // The output screen takes its first folder and file name from this configuration row, so it
    // has to be filled before the screen is built.
    s.area("cfg")->replace({{"emaildir", Value("/old/place/")}, {"emailfile", Value("last")}});
    BatchInHand batch = batchOfEvent(7);
    Bhemoput screen(s, batch);
    EXPECT_EQ(screen.directory(), "/old/place/");
    EXPECT_EQ(screen.fileName(), "last");
    EXPECT_EQ(screen.format(), marketing::EmailExportFormat::Dbf);
    ui().expectChooseFolder(dir.path().string(), "Email Export Directory:");
    screen.browse();
    EXPECT_EQ(screen.directory(), dir.path().string());
    // An empty answer stands for a cancelled folder dialog, which must leave the earlier choice in
    // place.
    ui().expectChooseFolder(std::nullopt, "Email Export Directory:");
    screen.browse();
    EXPECT_EQ(screen.directory(), dir.path().string());
    screen.exit();
    EXPECT_TRUE(screen.closed());
    EXPECT_TRUE(batch.cancelled);
    finish();
}

TEST_P(ExportBatchesTest, TheBatchLoopIsRegistered) {
    core::Session& s = open();
    EXPECT_TRUE(s.modules.has("bhemlist"));
    screens().expectForm<BatchList>([](BatchList& l) { l.exit(); });
    EXPECT_TRUE(s.modules.run(s, "bhemlist", {}));
    finish();
}

TEST_P(ExportBatchesTest, ANewBatchWithoutADateRangeIsSelectedAtOnce) {
    core::Session& s = open();
    // Tracked under another batch of the same event, which is enough to keep customer 3 out of a
    // new selection.
    tracked(7, 4, 3, 0);  // customer 3 went out before
    std::vector<int64_t> offered;
    // No options screen is scripted, because an event without date columns goes straight from the
    // list to the pick screen. Leaving that screen brings the list back, so a second list ends the
    // loop.
    screens().expectForm<BatchList>([](BatchList& l) { l.processNewBatch(); });
    screens().expectForm<BatchPick>([&](BatchPick& pick) {
        for (const marketing::PickRow& row : pick.rows()) {
            offered.push_back(row.custnum);
        }
        EXPECT_TRUE(pick.markEnabled());
        pick.exit();
    });
    screens().expectForm<BatchList>([](BatchList& l) { l.exit(); });
    marketing::bhemlist(s);
    EXPECT_EQ(offered, (std::vector<int64_t>{1, 2}));
    EXPECT_EQ(s.area("srchtemp"), nullptr);
    finish();
}

TEST_P(ExportBatchesTest, TheOptionsScreenStaysUntilItsDatesFindRows) {
    // The options screen names the date by its description, so the event's table and column need a
    // matching `evdtflds` row.
    appendRow(data(), "evdtflds",
              {{"desc", Value("Order Date")},
               {"datetable", Value("ORDERS")},
               {"datecolumn", Value("odr_date")}});
    core::Session& s = open();
    // Giving the event its date columns is what brings up the options screen between the list and
    // the pick screen.
    data().connection().exec(
        "UPDATE " + data().qualified(data().physicalName(*m_registry.find("events")) + "__all") +
        " SET datetable = 'ORDERS', datecolumn = 'odr_date'");
    std::vector<int64_t> offered;
    screens().expectForm<BatchList>([](BatchList& l) { l.processNewBatch(); });
    screens().expectForm<marketing::BatchOptions>([](marketing::BatchOptions& options) {
        EXPECT_EQ(options.dateParameter(), "Order Date");
        // The default range, three days back to today, holds no order.
        EXPECT_EQ(options.begin(), Date(2024, 3, 2));
        EXPECT_EQ(options.end(), Date(2024, 3, 5));
        // A search without a match gives the message and leaves the screen open for other dates.
        // Moving the start back to February 15 is enough; the end stays at March 5.
        options.process();
        EXPECT_FALSE(options.closed());
        options.setBegin(Date(2024, 2, 15));
        options.process();
        EXPECT_TRUE(options.closed());
    });
    screens().expectForm<BatchPick>([&](BatchPick& pick) {
        for (const marketing::PickRow& row : pick.rows()) {
            offered.push_back(row.ordernum);
        }
        pick.exit();
    });
    screens().expectForm<BatchList>([](BatchList& l) { l.exit(); });
    marketing::bhemlist(s);
    // One message for two calls of process(): the second one found rows and closed the screen.
    EXPECT_EQ(messages(), (Texts{"No matching records found to process!"}));
    // Order 506, whose customer is gone, joins no customer.
    EXPECT_EQ(offered, (std::vector<int64_t>{501, 502, 503, 504, 507}));
    finish();
}

TEST_P(ExportBatchesTest, ExportAgainReselectsThePastBatch) {
    TempDir dir;
    core::Session& s = open();
    batchRow(5, 7, true, 2);
    // Customers 1 and 2 went out with batch 5 and customer 3 with batch 6, so the repeat must
    // offer 1 and 2 and leave 3 out.
    tracked(7, 5, 1, 0);
    tracked(7, 5, 2, 0);
    tracked(7, 6, 3, 0);
    const std::string folder = dir.path().string();
    std::vector<int64_t> offered;
    // The past batch goes from the list to the edit screen, then to the pick and output screens,
    // and back to the list, which has to be left to end the loop.
    screens().expectForm<BatchList>([](BatchList& l) { l.chooseBatch(0); });
    screens().expectForm<BatchEdit>([](BatchEdit& edit) {
        EXPECT_EQ(edit.row().embatchno, 5);
        edit.exportAgain();
        edit.exit();
    });
    ui().expectYesNo("Re-Export this batch?", true);
    screens().expectForm<BatchPick>([&](BatchPick& pick) {
        for (const marketing::PickRow& row : pick.rows()) {
            offered.push_back(row.custnum);
        }
        EXPECT_FALSE(pick.markEnabled());
        pick.exportRecords();
        pick.exit();
    });
    screens().expectForm<Bhemoput>([folder](Bhemoput& out) {
        out.setDirectory(folder);
        out.setFileName("again");
        out.setFormat(marketing::EmailExportFormat::Txt);
        out.exportBatch();
    });
    screens().expectForm<BatchList>([](BatchList& l) { l.exit(); });
    marketing::bhemlist(s);
    EXPECT_EQ(offered, (std::vector<int64_t>{1, 2}));
    // The event and range are those of the old row. The date, time, count and order numbers come
    // from the repeat: the first order number was 501 and is now 0.
    EXPECT_EQ(batchRows(), (Texts{"5|7|03/01/2024|03/04/2024|03/05/2024|14:07:09|T|2|0|0"}));
    // The same three rows as before, since a repeat adds no tracking.
    EXPECT_EQ(trackingRows().size(), 3U);
    // Compares the raw bytes, so a change in line ends or padding fails as well.
    EXPECT_EQ(fileBytes(dir.path() / "again.txt"),
              fileBytes(std::filesystem::path(QUORVANE_MARKETING_TEST_DATA) / "email_export" /
                        "customers.txt.expected"));
    finish();
}

QUORVANE_INSTANTIATE_ENGINES(ExportBatchesTest);

}  // namespace
}  // namespace quorvane::testing
