/*
 * Runs a small report over the orders through the report frame and checks what comes out: the rows
 * and their order, the dates written back, messages, the debug copy, the graph and the
 * spreadsheet. DeclaredOrders holds the settings a test changes; its buildReport turns them into a
 * declaration, whose select callback makes the SQL for each pass, first over the live orders and
 * then over archived years. A test sets up data and expected dialogs, runs preview or graph, and
 * reads the recorded requests by index. Further tests cover the money expressions, the graph's
 * property rows and the SKU picker.
 */
#include "reports/frame/report_declaration.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "core/folders.h"
#include "core/session.h"
#include "core/work_selections.h"
#include "platform/report/chart_data.h"
#include "platform/store/connection.h"
#include "platform/store/database.h"
#include "platform/store/dialect.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "reports/frame/report_frame.h"
#include "reports/frame/report_graph.h"
#include "reports/frame/report_sql.h"
#include "reports/frame/sku_picker.h"
#include "reports/frame/source_key_picker.h"
#include "reports/sales/sales_fixture.h"
#include "support/outside_tools.h"

namespace quorvane::testing {
namespace {

using platform::Date;
using platform::Value;
using reports::frame::ReportRun;
using reports::frame::ReportScreen;
using Numbers = std::vector<int64_t>;

/// A declared report over the orders: their number, date, total, sales ID and key, the date
/// tested on `basis`, the frame's sales ID and source-key tests, stored order by number.
class DeclaredOrders : public ReportScreen {
public:
    static constexpr std::string_view kFormName = "test_declared_orders";
    std::string_view formName() const override { return kFormName; }

    DeclaredOrders(core::Session& session, const reports::frame::FrameDates& dates)
        : ReportScreen(session, dates) {}

    // The column the date test is made on, without its alias; the selection puts "o." before it.
    std::string basis = "odr_date";
    std::string salesId;
    // While true the source keys are not tested. Set to false, it needs a picker too, since the
    // chosen keys are read from the picker's table.
    bool allskeys = true;
    reports::frame::ArchiveVisit visit = reports::frame::ArchiveVisit::Range;
    std::string debugName;
    std::string finalOrder;
    std::string ordinal;
    // These two settings choose how rows get their ordinals: readApart reads the rows apart and
    // copies them in, numberOnInsert gives each row its final ordinal as it is inserted. With both
    // false the rows are renumbered after the run when there is a final order.
    bool readApart = false;
    bool numberOnInsert = false;
    /// The selection gives the place after its joins, so a run numbered on insert joins the
    /// numbers instead of looking each one up.
    bool joinsNumbers = false;
    // Runs once the passes have filled the work table and before the rows are printed; the step it
    // receives names that table and the stored order.
    std::function<void(const reports::frame::PostStep&)> afterAll;
    /// Called as each pass's selection is made, before it runs.
    std::function<void(const reports::frame::SelectionSource&)> selecting;
    // Leaves the list of export columns empty, which makes the spreadsheet take the work table's
    // columns, not just the number and the total.
    bool everyColumn = false;
    // Owned by the report, so the picker's tables are at hand for as long as the report can be
    // run.
    std::unique_ptr<core::TwoListPicker> picker;

protected:
    // Copies the settings into a declaration, fills the work table, then describes the finished
    // run: which rows to print, the text for an empty result, the export and the graph. It starts
    // from the settings anew on each run, so a test may change them and preview the same report
    // again.
    std::optional<ReportRun> buildReport(Output) override {
        core::Session& s = session();
        const platform::Dialect& dialect = s.store().work().connection().dialect();
        std::string useditem;
        if (picker != nullptr) {
            // The qualified name is needed because the selection reads the picker's table from
            // inside a larger statement on the work connection.
            useditem = s.store().work().qualified(picker->selectedTable().physicalName());
        }
        reports::frame::ReportDeclaration declaration;
        declaration.workTable = "tmpords";
        declaration.archive = visit;
        declaration.debugName = debugName;
        declaration.finalOrder = finalOrder;
        declaration.readApart = readApart;
        declaration.numberOnInsert = numberOnInsert;
        declaration.afterAll = afterAll;
        // The callback captures locals of this method by reference, so it is good only while
        // buildReport runs. That holds here, as fillWorkTable makes its calls before the method
        // returns.
        declaration.select = [&](const reports::frame::SelectionSource& source) {
            if (selecting) {
                // Called before any SQL is made for the pass, so a test can change the data
                // between the passes.
                selecting(source);
            }
            reports::frame::SqlConditions where;
            reports::frame::addLiveOrderTest(where, "o");
            // The dates come from the source and not from the screen, because a pass can have its
            // own: with an empty begin date the live pass has no lower limit.
            reports::frame::addDateTest(where, "o." + basis, source.begdate, source.enddate);
            reports::frame::addSalesIdTest(where, dialect, "o.sales_id", salesId);
            reports::frame::addSourceKeyTest(where, "o.advert", allskeys, useditem);
            reports::frame::Selection selection;
            // These names match the expressions in the select list one for one and in the same
            // order; a column added to one must be added to the other at the same place.
            selection.columns = {"ordernum", "odr_date", "odr_total", "sales_id",
                                 "advert",   "mop",      "cardnum"};
            selection.select =
                "o.ordernum, o.odr_date, o.odr_total, o.sales_id, o.advert, o.mop, o.cardnum";
            selection.from = "FROM " + source.orders + " o";
            if (joinsNumbers) {
                // The place is an offset into the FROM text and must be taken before the WHERE is
                // appended. With a source named orders the text is "FROM orders o", so the offset
                // is 13, and joins put in there come before the conditions.
                selection.joinsEnd = selection.from.size();
            }
            selection.from += where.where();
            // The values go in the order of the placeholders in the WHERE text, so both are taken
            // from the same conditions object.
            selection.params = where.params();
            // Orders the rows within one pass; the passes themselves follow each other, live rows
            // first.
            selection.order = "o.ordernum";
            selection.ordinal = ordinal;
            return selection;
        };
        (void)fillWorkTable(declaration);
        ReportRun run;
        run.rowsAlias = "tmpords";
        run.layout = "test_declared";
        // Shown when the work table stays empty. The run is described all the same, and in that
        // case no request is recorded.
        run.noRowsText = std::string(reports::frame::kNoMatchingData);
        run.exportFile = "Declared.XLS";
        if (!everyColumn) {
            run.exportColumns = {"ordernum", "odr_total"};
        }
        // The graph adds up odr_total for each payment method. The stem also begins the names of
        // the chart's tables, such as MOP_Data.
        run.graph = reports::frame::GraphDeclaration{.stem = "MOP",
                                                     .title = "Daily Sales (MOP) Report",
                                                     .bottomAxisTitle = "Payment Method",
                                                     .key = "mop",
                                                     .label = "mop",
                                                     .amount = "odr_total"};
        return run;
    }
};

class ReportDeclarationTest : public SalesReportTest {
protected:
    // Passing std::nullopt opens the screen on what the session holds from the last one. The
    // report is returned as a new object and built in place in the caller, so it is not copied or
    // moved.
    DeclaredOrders screen(std::optional<core::ReportRange> opening = core::ReportRange::Custom) {
        return DeclaredOrders(*m_rig->session, {.opening = opening, .all = core::kAllBeginEmpty});
    }

    /// The order numbers of one recorded preview or print, in the order printed.
    Numbers printed(size_t run) {
        Numbers out;
        // The index counts recorded requests, not calls: a preview that finds nothing records
        // none, so a test's counter moves on only after a run with rows. A missing request throws
        // from at() and fails the test.
        for (const platform::Record& row : m_rig->reports.requests().at(run).records) {
            out.push_back(row.get("ordernum").integer());
        }
        return out;
    }

    /// A second archived year, 2022, whose one order is misfiled with a 2023 date, so that
    /// only a visit of every year finds it.
    void add2022() {
        appendRow(data(), "ordrhist", {{"year", Value(int64_t{2022})}, {"dirname", Value("2022")}});
        platform::Database& year = *store().yearFolder("maindata", 2022);
        // The year's folder needs its own tables before it can take rows.
        for (const char* table : {"orders", "items", "payments"}) {
            year.createTable(store().registry().get(table));
        }
        appendRow(year, "orders",
                  {{"ordernum", Value(int64_t{801})},
                   {"odr_date", Value(Date(2023, 1, 15))},
                   {"odr_type", Value("S")},
                   {"odr_status", Value("A")},
                   {"sales_id", Value("ABE")},
                   {"odr_total", salesMoney("7.00")}});
        // This order carries a date of its own year. A visit of every year over a 2023 range reads
        // the table it stands in but must still leave it out, because the date test holds in each
        // pass.
        appendRow(year, "orders",
                  {{"ordernum", Value(int64_t{802})},
                   {"odr_date", Value(Date(2022, 4, 1))},
                   {"odr_type", Value("S")},
                   {"odr_status", Value("A")},
                   {"sales_id", Value("XYZ")},
                   {"odr_total", salesMoney("3.00")}});
    }
};

// --- the archive pass ------------------------------------------------------------------------

struct VisitCase {
    const char* name;
    Date begin;
    Date end;
    reports::frame::ArchiveVisit visit;
    Numbers rows;
};

// The rows come in pass order, so an archived order follows the live ones even when its number is
// lower: 903 stands after the back order of 1004. Order 1013 is dated in 2023 but still live, so
// it appears even when no archive pass is made.
TEST_P(ReportDeclarationTest, TheArchivePassVisitsTheYearsOfTheRangeNewestFirst) {
    add2022();
    open();
    const std::vector<VisitCase> cases = {
        // Within 2024: no archived year.
        {"within this year", Date(2024, 3, 1), Date(2024, 3, 5),
         reports::frame::ArchiveVisit::Range,
         {1001, 1002, 1003, 1004, 1005, 1007, 1008, 1012, kBackOrderOf1004}},
        // Across the year end: the live rows (1011 and last year's 1013 among them), then 2023.
        {"across the year end", Date(2023, 12, 1), Date(2024, 3, 5),
         reports::frame::ArchiveVisit::Range,
         {1001, 1002, 1003, 1004, 1005, 1007, 1008, 1011, 1012, 1013, kBackOrderOf1004, 903}},
        // Within 2023: 2023 only, so the misfiled 2022 row stays out.
        {"within an archived year", Date(2023, 1, 1), Date(2023, 12, 31),
         reports::frame::ArchiveVisit::Range, {1013, 901, 903, kBackOrderOf901}},
        // Every year: 2023, then 2022 with its 2023-dated row.
        {"every year", Date(2023, 1, 1), Date(2023, 12, 31),
         reports::frame::ArchiveVisit::EveryYear, {1013, 901, 903, kBackOrderOf901, 801}},
        {"no archive pass", Date(2023, 1, 1), Date(2023, 12, 31),
         reports::frame::ArchiveVisit::None, {1013}},
    };
    size_t run = 0;
    for (const VisitCase& c : cases) {
        DeclaredOrders report = screen();
        report.setBegdate(c.begin);
        report.setEnddate(c.end);
        report.visit = c.visit;
        report.preview();
        EXPECT_EQ(printed(run++), c.rows) << c.name;
    }
    EXPECT_EQ(messages(), std::vector<std::string>{});
    finish();
}

TEST_P(ReportDeclarationTest, AnEmptyBeginTakesEmptyDatesLiveAndBecomes1980) {
    open();
    DeclaredOrders report = screen(core::ReportRange::All);
    // The ship date can be empty, which the order date is not in these rows, so it shows what an
    // open begin lets through.
    report.basis = "fxshipdate";
    EXPECT_TRUE(report.begdate().isEmpty());
    report.preview();
    // Live: every order not cancelled or empty, shipped or not (1005, 1007, 1008 and 1012 have
    // no ship date); then 2023's three.
    EXPECT_EQ(printed(0), (Numbers{1001, 1002, 1003, 1004, 1005, 1007, 1008, 1011, 1012, 1013,
                                   kBackOrderOf1004, 901, 903, kBackOrderOf901}));
    EXPECT_EQ(report.begdate(), Date(1980, 1, 1));
    EXPECT_EQ(report.enddate(), Date(2024, 3, 5));
    EXPECT_EQ(report.range(), core::ReportRange::All) << "the range keeps its name";
    // The begin date handed to the printed report is the one written back, not the empty one the
    // live pass was run with.
    EXPECT_EQ(m_rig->reports.requests().at(0).values.at("begdate").date(), Date(1980, 1, 1));
    // The second run begins in 1980: the unshipped orders are left out.
    report.preview();
    EXPECT_EQ(printed(1), (Numbers{1001, 1002, 1003, 1004, 1011, 1013, kBackOrderOf1004, 901,
                                   903, kBackOrderOf901}));
    finish();
}

// The live pass is run with the end date still empty, so no order passes the test. Today is
// written back afterwards, and the range from 1 to 5 March 2024 reaches no archived year that
// could add rows.
TEST_P(ReportDeclarationTest, AnEmptyEndTakesNothingLiveAndBecomesToday) {
    open();
    DeclaredOrders report = screen();
    report.setBegdate(Date(2024, 3, 1));
    report.setEnddate(Date());
    report.preview();
    EXPECT_EQ(messages(), std::vector<std::string>{"No matching data found."});
    EXPECT_EQ(report.enddate(), Date(2024, 3, 5));
    EXPECT_TRUE(m_rig->reports.requests().empty());
    // A begin after the end: nothing, and no other message.
    report.setBegdate(Date(2024, 3, 5));
    report.setEnddate(Date(2024, 3, 1));
    report.preview();
    // Messages add up over the runs of one test, so the second empty result makes two.
    EXPECT_EQ(messages().size(), 2u);
    finish();
}

TEST_P(ReportDeclarationTest, SalesIdsArePrefixesAndWildcardsMatchThemselves) {
    open();
    const std::vector<std::pair<std::string, Numbers>> cases = {
        {"AB", {1001, 1002, 1003, 1004, 1005, 1012, kBackOrderOf1004}},
        {"ABE  ", {1001, 1002, 1005, 1012}},
        {"XYZ", {1007, 1008}},
    };
    size_t run = 0;
    for (const auto& [id, rows] : cases) {
        DeclaredOrders report = screen();
        report.setBegdate(Date(2024, 3, 1));
        report.setEnddate(Date(2024, 3, 5));
        report.salesId = id;
        report.preview();
        EXPECT_EQ(printed(run++), rows) << id;
    }
    // Each of these would match ABE if LIKE read it as a pattern: "%" takes anything, "A_" any
    // second letter and "_BE" any first one. They are escaped in the value, so only a sales ID
    // that holds the character itself would match.
    for (const char* wild : {"%", "A_", "_BE"}) {
        DeclaredOrders report = screen();
        report.setBegdate(Date(2024, 3, 1));
        report.setEnddate(Date(2024, 3, 5));
        report.salesId = wild;
        report.preview();
    }
    // The three runs with rows left three requests, and the empty ones must not have added to
    // them.
    EXPECT_EQ(m_rig->reports.requests().size(), run) << "a wildcard selects no order";
    EXPECT_EQ(messages(), std::vector<std::string>(3, "No matching data found."));
    finish();
}

TEST_P(ReportDeclarationTest, ChosenSourceKeysAreTheRowsOfUseditem) {
    core::Session& s = open();
    DeclaredOrders report = screen();
    report.setBegdate(Date(2024, 3, 1));
    report.setEnddate(Date(2024, 3, 5));
    // With keys to be tested and none chosen the result is empty, not every order; the next
    // preview checks this.
    report.allskeys = false;
    report.picker = reports::frame::BuildSKeyPickTables(s);
    // Nothing chosen.
    report.preview();
    EXPECT_EQ(messages(), std::vector<std::string>{"No matching data found."});
    // FALL23 and SPR24B chosen, then FALL23 taken off again.
    reports::frame::Selskeys picker(*report.picker);
    picker.setMatch("SPR24B");
    picker.moveMatching();
    picker.setMatch("FALL");
    picker.moveMatching();
    report.preview();
    // Request 0 belongs to the second preview, as the first found no rows.
    EXPECT_EQ(printed(0), (Numbers{1003, 1007, 1008}));
    picker.setSelectedCurrent(0);  // FALL23 first in key order
    picker.remove();
    EXPECT_EQ(reports::frame::chosenSourceKeys(*report.picker), std::vector<std::string>{"SPR24B"});
    report.preview();
    // Only the order with SPR24B remains; 1003 and 1008 came in through FALL23.
    EXPECT_EQ(printed(1), (Numbers{1007}));
    finish();
}

// The passes numbered by counting, by an ordinal expression of the selection, or read
// apart and copied in: the same rows in the same order, with and without a final order.
TEST_P(ReportDeclarationTest, AFinalOrderRenumbersTheOrdinalWithTiesInStoredOrder) {
    // One way of numbering the rows, with the settings that choose it.
    struct Numbering {
        const char* name;
        const char* ordinal;
        bool readApart;
        bool onInsert = false;
        bool joined = false;
    };
    open();
    size_t run = 0;
    // Five ways times two orders make ten runs. The three that number by o.ordernum must still put
    // 903 after the live rows, so the expression ranks rows within a pass and never across passes.
    for (const Numbering& numbering :
         {Numbering{"counted", "", false}, Numbering{"by the order number", "o.ordernum", false},
          Numbering{"read apart", "", true},
          Numbering{"numbered on insert", "o.ordernum", false, true},
          Numbering{"numbered on insert by a join", "o.ordernum", false, true, true}}) {
        SCOPED_TRACE(numbering.name);
        // Each way is run with a final order and without one, so the stored order is checked by
        // itself as well.
        for (const char* finalOrder : {"mop", ""}) {
            DeclaredOrders report = screen();
            report.setBegdate(Date(2023, 12, 1));
            report.setEnddate(Date(2024, 3, 5));
            report.finalOrder = finalOrder;
            report.ordinal = numbering.ordinal;
            report.readApart = numbering.readApart;
            report.numberOnInsert = numbering.onInsert;
            report.joinsNumbers = numbering.joined;
            report.preview();
            // C, M, R, X; within a key the live rows by number, then the archived.
            EXPECT_EQ(printed(run++),
                      *finalOrder != '\0'
                          ? (Numbers{1004, 1013, kBackOrderOf1004, 903, 1007, 1011, 1001, 1002,
                                     1003, 1005, 1012, 1008})
                          : (Numbers{1001, 1002, 1003, 1004, 1005, 1007, 1008, 1011, 1012, 1013,
                                     kBackOrderOf1004, 903}));
        }
    }
    finish();
}

// Numbered on insert or renumbered after the run, a final order with directions gives the
// same rows in the same order, and a step after the run reads the rows in either order.
TEST_P(ReportDeclarationTest, NumberedOnInsertTheStepAfterTheRunStillReadsTheStoredOrder) {
    open();
    const Numbers stored{1001, 1002, 1003, 1004, 1005, 1007, 1008,
                         1011, 1012, 1013, kBackOrderOf1004, 903};
    size_t run = 0;
    // The orders cover a plain column, a descending key before an ascending one, and a lower-case
    // direction. Under "mop DESC" the single X order, 1008, moves to the front.
    for (const char* finalOrder : {"mop", "mop DESC, odr_total", "mop asc, odr_total DESC"}) {
        SCOPED_TRACE(finalOrder);
        Numbers renumbered;
        // Way 0 has to run first: its printed rows become the yardstick for the two ways that
        // number on insert.
        for (const int numbering : {0, 1, 2}) {
            const bool onInsert = numbering != 0;
            SCOPED_TRACE(numbering == 0   ? "renumbered"
                         : numbering == 1 ? "numbered on insert"
                                          : "numbered on insert by a join");
            Numbers inStoredOrder;
            Numbers inFinalOrder;
            DeclaredOrders report = screen();
            report.setBegdate(Date(2023, 12, 1));
            report.setEnddate(Date(2024, 3, 5));
            report.finalOrder = finalOrder;
            report.ordinal = "o.ordernum";
            report.numberOnInsert = onInsert;
            report.joinsNumbers = numbering == 2;
            // Reads the work table twice during the run, by the stored order and by rowordinal. A
            // step that needs the stored order must use storedOrdinal, because rowordinal means
            // something else when rows are numbered on insert.
            report.afterAll = [&](const reports::frame::PostStep& step) {
                platform::Connection& c = step.session.store().work().connection();
                // Both elements need the same type for the list, hence the explicit std::string
                // beside the ordinal expression.
                for (auto [order, out] : {std::pair{step.storedOrdinal("w"), &inStoredOrder},
                                          std::pair{std::string("w.rowordinal"), &inFinalOrder}}) {
                    auto st = c.prepare("SELECT w.ordernum FROM " + step.workTable +
                                        " w ORDER BY " + order);
                    while (st->step()) {
                        out->push_back(st->columnInt(0));
                    }
                }
            };
            report.preview();
            const Numbers shown = printed(run++);
            EXPECT_EQ(inStoredOrder, stored);
            if (onInsert) {
                // The rows already carry their final ordinals.
                EXPECT_EQ(inFinalOrder, shown);
                EXPECT_EQ(shown, renumbered);
            } else {
                // Without numbering on insert the step sees rowordinal before the final order is
                // applied, so it still gives the stored order.
                EXPECT_EQ(inFinalOrder, stored);
                renumbered = shown;
            }
        }
        // Makes sure the final order really moves rows. If it equalled the stored order, the
        // checks above could not tell the two ordinals apart.
        EXPECT_NE(renumbered, stored);
    }
    finish();
}

// A live order written after the live keys were read (here while the archived year's pass
// is made) has no final ordinal: the run leaves it out instead of inserting it unnumbered.
// Another user adds one order and takes one away between the keys and the rows: the counts
// still match, and the new row is left out all the same, whether the numbers are looked up
// or joined.
TEST_P(ReportDeclarationTest, NumberedOnInsertARowWrittenAfterItsKeysWereReadIsLeftOut) {
    // One change made in mid-run: the order added, the order removed, the rows of the run it
    // happens in and those of the run after it.
    struct Case {
        const char* name;
        bool joined;
        int64_t added;
        int64_t removed;
        Numbers first;
        Numbers again;
    };
    open();
    size_t run = 0;
    // The cases share one database and build on each other. The second starts with 1020 added and
    // 1008 gone, so 1020 is in both of its lists and 1008 in neither.
    for (const Case& c :
         {Case{"numbers looked up", false, 1020, 1008,
               {1004, 1013, kBackOrderOf1004, 903, 1007, 1011, 1001, 1002, 1003, 1005, 1012},
               {1004, 1013, 1020, kBackOrderOf1004, 903, 1007, 1011, 1001, 1002, 1003, 1005,
                1012}},
          Case{"numbers joined", true, 1021, 1011,
               {1004, 1013, 1020, kBackOrderOf1004, 903, 1007, 1001, 1002, 1003, 1005, 1012},
               {1004, 1013, 1020, 1021, kBackOrderOf1004, 903, 1007, 1001, 1002, 1003, 1005,
                1012}}}) {
        SCOPED_TRACE(c.name);
        // Both runs of a case must be set up alike, so that the data is the only difference
        // between them.
        const auto declare = [&](DeclaredOrders& report) {
            report.setBegdate(Date(2023, 12, 1));
            report.setEnddate(Date(2024, 3, 5));
            report.finalOrder = "mop";
            report.ordinal = "o.ordernum";
            report.numberOnInsert = true;
            report.joinsNumbers = c.joined;
        };
        DeclaredOrders report = screen();
        declare(report);
        report.selecting = [&](const reports::frame::SelectionSource& source) {
            // The range reaches back to December 2023, so there is one archived pass and the
            // change is made once. By then the live keys have been read, but the live rows have
            // not yet been inserted.
            if (!source.live()) {
                // The new order meets each condition of the selection: type S, status A and a date
                // inside the range. Only the missing ordinal can keep it out.
                appendRow(data(), "orders",
                          {{"ordernum", Value(c.added)},
                           {"odr_date", Value(Date(2024, 3, 4))},
                           {"odr_type", Value("S")},
                           {"odr_status", Value("A")},
                           {"mop", Value("C")},
                           {"odr_total", salesMoney("1.00")}});
                auto orders = data().open(*m_registry.find("orders"), "orders");
                orders->goTop();
                // Walks the table to the order to remove and stops at the end if it is absent; the
                // check after the loop keeps deleteRecord from running without a current row.
                while (!orders->eof() && orders->record().get("ordernum").integer() != c.removed) {
                    orders->skip();
                }
                ASSERT_FALSE(orders->eof());
                orders->deleteRecord();
            }
        };
        report.preview();
        EXPECT_EQ(messages(), std::vector<std::string>{});
        EXPECT_EQ(printed(run++), c.first);
        // The next run finds it in its place.
        DeclaredOrders again = screen();
        declare(again);
        again.preview();
        // The added order now has its key read with the others. In the first case 1020 takes its
        // place under C between 1013 and the back order of 1004.
        EXPECT_EQ(printed(run++), c.again);
    }
    finish();
}

TEST_P(ReportDeclarationTest, TheRangeNameAndEndDateAreTheSessionsTheBeginTheScreens) {
    open();
    // Last month, seen from 5 March 2024, is February, so the begin date is the 1st.
    DeclaredOrders first = screen(core::ReportRange::LastMonth);
    EXPECT_EQ(first.begdate(), Date(2024, 2, 1));
    first.setEnddate(Date(2024, 2, 20));
    // A launcher that sets none opens on what the last screen left: the range's name and the
    // end date; its begin date is its own (the range's rule).
    DeclaredOrders second = screen(std::nullopt);
    // The first screen opened on LastMonth, so the name must have changed when its end date was
    // set by hand. The dates written back by a run do not do this: "All" keeps its name then.
    EXPECT_EQ(second.range(), core::ReportRange::Custom);
    EXPECT_TRUE(second.begdate().isEmpty());
    EXPECT_EQ(second.enddate(), Date(2024, 2, 20));
    second.chooseRange(core::ReportRange::Yesterday);
    DeclaredOrders third = screen(std::nullopt);
    EXPECT_EQ(third.range(), core::ReportRange::Yesterday);
    // The begin date is not shared but worked out again from the range's name: yesterday is 4
    // March.
    EXPECT_EQ(third.begdate(), Date(2024, 3, 4));
    EXPECT_EQ(third.enddate(), Date(2024, 3, 4));
    // The archive pass's write-back is shared too.
    third.chooseRange(core::ReportRange::All);
    // The run fills the empty end date with today, and a screen opened afterwards must find that
    // date in the session.
    third.setEnddate(Date());
    third.preview();
    EXPECT_EQ(screen(std::nullopt).enddate(), Date(2024, 3, 5));
    finish();
}

// --- bad input -------------------------------------------------------------------------------

TEST_P(ReportDeclarationTest, AYearListedWithoutTablesGoesOnceThroughTheOpener) {
    listYearWithoutTables(2022);
    open();
    DeclaredOrders report = screen(core::ReportRange::All);
    // The answer is queued before the run because the box comes up inside preview. It says Retry,
    // yet only one box may appear, so the year is tried through the opener once and then passed
    // over.
    ui().expectFileErrorBox(platform::ErrorBoxChoice::Retry);
    report.preview();
    ASSERT_EQ(ui().errorBoxes().size(), 1u);
    const platform::OpenErrorDetails& box = ui().errorBoxes()[0].details;
    EXPECT_EQ(box.name, "orders");
    EXPECT_TRUE(box.folder.ends_with("2022")) << box.folder;
    EXPECT_EQ(box.program, "LOADARCHDATA");
    // Live and 2023 are reported all the same.
    EXPECT_EQ(printed(0).size(), 14u);
    finish();
}

TEST_P(ReportDeclarationTest, WithoutOrdrhistTheLiveRowsAreReported) {
    open();
    platform::Database& db = data();
    const std::string ordrhist = db.physicalName(store().registry().get("ordrhist"));
    // The view goes before its table, as some engines refuse to drop a table that a view still
    // reads.
    db.connection().exec("DROP VIEW " + db.qualified(ordrhist));
    db.connection().exec("DROP TABLE " + db.qualified(ordrhist + "__all"));
    DeclaredOrders report = screen();
    report.setBegdate(Date(2023, 12, 1));
    report.setEnddate(Date(2024, 3, 5));
    report.preview();
    EXPECT_EQ(messages(), std::vector<std::string>{"ERROR -111: Unable to open table ORDRHIST"});
    // Without the list of years no archived year can be visited, so 903, which this range
    // otherwise finds, is missing.
    EXPECT_EQ(printed(0), (Numbers{1001, 1002, 1003, 1004, 1005, 1007, 1008, 1011, 1012, 1013,
                                   kBackOrderOf1004}));
    finish();
}

// --- the debug copy and the graph ---------------------------------------------------------------

TEST_P(ReportDeclarationTest, TheDebugCopyHoldsTheSelectionWithItsValues) {
    core::Session& s = open();
    // The copy is made in debug mode. The range lies within 2024, so there is only the live pass
    // and its SQL is the last one run.
    s.login.debugmode = true;
    DeclaredOrders report = screen();
    report.setBegdate(Date(2024, 3, 1));
    report.setEnddate(Date(2024, 3, 5));
    report.salesId = "AB";
    report.debugName = "TESTREP";
    report.preview();
    // Binary mode keeps the carriage returns, which the expected text spells out.
    std::ifstream in(core::joinFolder(core::localFolder(s, s.dataSet.tempdir), "lastsql.txt"),
                     std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    // The table's name in the SQL depends on the engine and folder, so it is asked for and not
    // written into the expected text.
    const std::string orders = core::sqlSource(core::storedTable(s, "orders"));
    // The values are numbered in the order of their placeholders: three for the live-order test,
    // two dates, then the sales ID with its "%" added. No source-key condition appears, because
    // all keys are allowed.
    const std::string expected =
        "\r\n Last SQL run from TESTREP on: 03/05/2024  14:07:09\r\n \r\n \r\n"
        "SELECT o.ordernum, o.odr_date, o.odr_total, o.sales_id, o.advert, o.mop, o.cardnum FROM " +
        orders +
        " o WHERE (o.odr_status <> ? AND o.odr_status <> ? AND o.odr_type <> ?) AND (o.odr_date "
        ">= ? AND o.odr_date <= ?) AND (o.sales_id LIKE ? ESCAPE '\\')\r\n"
        "  Values: ?1 = 'D', ?2 = 'E', ?3 = 'E', ?4 = {03/01/2024}, ?5 = {03/05/2024}, ?6 = "
        "'AB%'\r\n";
    EXPECT_EQ(text.str(), expected);
    finish();
}

TEST_P(ReportDeclarationTest, TheGraphWritesItsRowsAndTheOfferFollows) {
    core::Session& s = open();
    setRpttoxls(true);
    DeclaredOrders report = screen();
    report.setBegdate(Date(2024, 3, 1));
    report.setEnddate(Date(2024, 3, 5));
    // The chooser and the question both come up inside graph(), so their answers must be queued
    // before the call.
    screens().expectForm<reports::frame::Chartype>([](reports::frame::Chartype& chooser) {
        chooser.pieGraph();
    });
    ui().expectYesNo("Export report contents to Excel?", false);
    report.graph();
    ASSERT_EQ(charts.charts().size(), 1u);
    const platform::ChartSpec& chart = charts.charts()[0];
    EXPECT_EQ(chart.kind, platform::ChartKind::Pie);
    EXPECT_EQ(chart.titles, (std::vector<std::string>{"Quorvane Test Co", "Daily Sales (MOP) Report",
                                                      "From 03/01/2024 To 03/05/2024"}));
    // R: 1001 1002 1003 1005 1012 = 10 + 10 + 10 - 20 + 26.50; C: 1004 and its back order;
    // M: 1007; X: 1008. Keys in the order of their first rows.
    EXPECT_EQ(chart.categories, (std::vector<std::string>{"R", "C", "M", "X"}));
    ASSERT_EQ(chart.series.size(), 1u);
    std::vector<std::string> values;
    for (const platform::Decimal& v : chart.series[0].values) {
        values.push_back(v.toString(2));
    }
    EXPECT_EQ(values, (std::vector<std::string>{"36.50", "75.00", "5.00", "0.00"}));
    EXPECT_EQ(chart.series[0].colors, (std::vector<std::string>{"Red", "Navy", "Yellow", "Green"}));
    // The chart tables are gone.
    EXPECT_EQ(s.area("MOP_Properties"), nullptr);
    EXPECT_EQ(s.area("MOP_Data"), nullptr);
    // Closing the chooser draws nothing; the offer still follows.
    screens().expectForm<reports::frame::Chartype>(
        [](reports::frame::Chartype& chooser) { chooser.cancel(); });
    ui().expectYesNo("Export report contents to Excel?", false);
    report.graph();
    // The count is still 1 from the first graph, so the cancelled chooser added no chart.
    EXPECT_EQ(charts.charts().size(), 1u);
    finish();
}

// Needs no database and so runs once, outside the engine fixture. The rows are compared whole and
// in order.
TEST(GraphRows, TheThirteenPropertyRowsAndTheTotalsWrittenWhole) {
    const reports::frame::GraphDeclaration graph{.stem = "Source",
                                                 .title = "Sales by Source Key",
                                                 .bottomAxisTitle = "Source Key"};
    using Row = reports::frame::GraphPropertyRow;
    // The rows for a bar graph when the company name is blank: a default name stands in for it,
    // both in the first title and in the first print line.
    const std::vector<Row> bar = {
        {1, 0, "ChartStyle", "VertBar;1"},
        {1, 1, "DataSetColor", "Teal"},
        {1, 0, "DataSetCount", "1"},
        {1, 0, "TopTitle", "Dravik Pro"},
        {1, 0, "TopTitle", "Sales by Source Key"},
        {1, 0, "TopTitle", "From 01/01/1980 To 03/05/2024"},
        {1, 0, "LeftAxisTitle", "Sales (in $)"},
        {1, 0, "BottomAxisTitle", "Source Key"},
        {0, 0, "No3dCheckBox", ""},
        {0, 0, "PrintSetup", ""},
        {0, 0, "PrintPageText", "Dravik Pro;200;200;Arial;12;B"},
        {0, 0, "PrintPageText", "Sales by Source Key;200;300;Arial;12;B"},
        {0, 0, "PrintPageText", "From 01/01/1980 To 03/05/2024;200;400;Arial;12;B"},
    };
    EXPECT_EQ(reports::frame::graphPropertyRows(graph, true, "   ", Date(1980, 1, 1),
                                                Date(2024, 3, 5)),
              bar);
    std::vector<Row> pie = bar;
    pie[0].value = "Pie";
    pie[1] = {1, 1, "DataSetTitle", ""};
    // Index 3 is the first title and index 10 the first print line. The default name is 10
    // characters long, so only the name is replaced and the rest of the print line stays. The name
    // passed in has blanks around it, which must be trimmed off.
    for (size_t i : {3u, 10u}) {
        pie[i].value.replace(0, 10, "Acme Co");
    }
    EXPECT_EQ(reports::frame::graphPropertyRows(graph, false, " Acme Co ", Date(1980, 1, 1),
                                                Date(2024, 3, 5)),
              pie);
}

// --- money ------------------------------------------------------------------------------------

TEST_P(ReportDeclarationTest, MoneyIsComputedInCentsAndRoundedHalfAwayFromZero) {
    core::Session& s = open();
    platform::Connection& c = s.store().work().connection();
    const platform::Dialect& d = c.dialect();
    // Lets the engine work out one SQL expression and returns the result as text, so that no
    // conversion in C++ can hide a rounding error. The check inside is EXPECT because ASSERT
    // cannot be used in a lambda that returns a value.
    const auto one = [&](const std::string& expression) {
        auto st = c.prepare("SELECT " + expression);
        EXPECT_TRUE(st->step());
        return st->columnText(0);
    };
    // The shares of a 10.00 payment over three 10.00 orders, and of odd amounts.
    struct Share {
        const char* part;
        const char* whole;
        const char* amount;
        const char* cents;
    };
    // 1000 of 3000 on an amount of 1000 is 333.33, so 333, and 2000 of 3000 is 666.67, so 667; the
    // two add up to the full 1000. One half goes to 1 and minus one half to -1, away from zero. A
    // whole of 0 gives 0 and no division error.
    for (const Share& x : std::vector<Share>{{"1000", "3000", "1000", "333"},
                                             {"2000", "3000", "1000", "667"},
                                             {"1", "2", "1", "1"},
                                             {"-1", "2", "1", "-1"},
                                             {"6000", "10000", "10000", "6000"},
                                             {"1000", "0", "1000", "0"},
                                             {"-2000", "3000", "1000", "-667"}}) {
        EXPECT_EQ(one(reports::frame::shareCents(d, x.part, x.whole, x.amount)), x.cents)
            << x.part << "/" << x.whole << " of " << x.amount;
    }
    // 1250 cents are 12.50 and round to 13, while 1249 stay at 12. -49 cents must give a plain "0"
    // without a sign.
    for (const auto& [cents, units] : std::vector<std::pair<const char*, const char*>>{
             {"1250", "13"}, {"-1250", "-13"}, {"1249", "12"}, {"50", "1"}, {"-49", "0"}}) {
        EXPECT_EQ(one(reports::frame::wholeUnits(d, cents)), units) << cents;
    }
    // Stored amounts: 0.1 + 0.2 and a half cent that binary figures would round down.
    EXPECT_EQ(one(reports::frame::cents(d, "0.1") + " + " + reports::frame::cents(d, "0.2")), "30");
    // The last argument is the number of decimals kept. With 3 the result counts thousandths, so
    // 1.005 becomes 1005 and the half cent is still there to be rounded later.
    EXPECT_EQ(one(reports::frame::cents(d, "1.005", 3)), "1005");
    EXPECT_EQ(one(reports::frame::cents(d, "-2.675", 3)), "-2675");
    // The live payments summed exactly.
    EXPECT_EQ(one(reports::frame::sumCents(d, "p.collected") + " FROM " +
                  core::sqlSource(core::storedTable(s, "payments")) + " p"),
              "26550");
    finish();
}

// --- the spreadsheet offer --------------------------------------------------------------------

TEST_P(ReportDeclarationTest, TheOfferCopiesEveryRowButNeverTheCardVault) {
    QUORVANE_REQUIRE_PYTHON();
    core::Session& s = open();
    setRpttoxls(true);
    const std::string file =
        core::joinFolder(core::localFolder(s, s.dataSet.tempdir), "Declared.xlsx");
    DeclaredOrders report = screen();
    report.setBegdate(Date(2024, 3, 1));
    // One day only, so that the sheet holds just orders 1001 and 1002.
    report.setEnddate(Date(2024, 3, 1));
    // Asks for all columns, the one case in which the card's protected columns could slip into the
    // sheet.
    report.everyColumn = true;
    ui().expectYesNo("Export report contents to Excel?", true);
    ui().expectSaveFile(file, "Export to:");
    report.preview();
    EXPECT_EQ(messages(), std::vector<std::string>{"2 records copied to " + file});
    // A separate Python program reads the sheet, so the check does not lean on the code that wrote
    // it. Its first line gives the row count without the heading, the order numbers and the card
    // numbers; its second lists headings ending in _enc or _hmac, or named rowordinal.
    const auto sheet = commandOutput(
        std::string(kPython) + " -c " +
        shellQuoted("import openpyxl,sys\n"
                    "rows=list(openpyxl.load_workbook(sys.argv[1]).active.iter_rows(values_only=True))\n"
                    "h=rows[0]\n"
                    "print(len(rows)-1, [r[h.index('ordernum')] for r in rows[1:]],"
                    " [r[h.index('cardnum')] for r in rows[1:]])\n"
                    "print([c for c in h if c.endswith('_enc') or c.endswith('_hmac') or"
                    " c == 'rowordinal'])\n") +
        " " + shellQuoted(file));
    ASSERT_TRUE(sheet);
    // The card number appears masked down to its last four digits, an order without a card has an
    // empty cell, and the empty second line shows that no protected column or ordinal was copied.
    EXPECT_EQ(*sheet, "2 [1001, 1002] ['************1111', None]\n[]\n");
    finish();
}

// --- the SKU picker ---------------------------------------------------------------------------

TEST_P(ReportDeclarationTest, TheSkuPickerMovesRowsAndSetsItsThreeButtons) {
    core::Session& s = open();
    reports::frame::SelectSkus picker(s);
    // One action on the picker with the two lists and the three button states it must leave
    // behind.
    struct Step {
        const char* name;
        std::function<void()> act;
        std::vector<std::string> available;
        std::vector<std::string> selected;
        bool use, dontUse, removeAll;
    };
    const std::vector<std::string> all = {"SKU-A", "SKU-B", "SKU-C", "SKU-K"};
    // The steps run on one picker, so each starts from the lists the one before left; they can't
    // be reordered or run alone.
    const std::vector<Step> steps = {
        {"opened", [] {}, all, {}, true, false, false},
        {"second row used",
         [&] {
             picker.setAvailableCurrent(1);
             picker.selectSku();
         },
         {"SKU-A", "SKU-C", "SKU-K"}, {"SKU-B"}, true, true, true},
        {"last row used",
         [&] {
             picker.setAvailableCurrent(2);
             picker.selectSku();
         },
         {"SKU-A", "SKU-C"}, {"SKU-B", "SKU-K"}, true, true, true},
        {"the rest used",
         [&] {
             // No row is picked before these two moves. They work only if the picker keeps a valid
             // current row after the last row of the list has been moved away.
             picker.selectSku();
             picker.selectSku();
         },
         {}, all, false, true, true},
        {"one back", [&] {
             picker.setSelectedCurrent(0);
             picker.removeSku();
         },
         {"SKU-A"}, {"SKU-B", "SKU-C", "SKU-K"}, true, true, true},
        {"all back", [&] { picker.removeAllSkus(); }, all, {}, true, false, false},
    };
    for (const Step& step : steps) {
        step.act();
        const auto skus = [](const std::vector<std::string>& lines) {
            std::vector<std::string> out;
            for (const std::string& line : lines) {
                // A line is the SKU, a blank and the description, so the text before the first
                // blank is the SKU. A line without a blank is taken whole.
                out.push_back(line.substr(0, line.find(' ')));
            }
            return out;
        };
        EXPECT_EQ(skus(picker.availableLines()), step.available) << step.name;
        EXPECT_EQ(skus(picker.selectedLines()), step.selected) << step.name;
        EXPECT_EQ(picker.chosenSkus(), step.selected) << step.name;
        // Use is enabled while something is available, and the two remove buttons while something
        // is selected.
        EXPECT_EQ((std::vector<bool>{picker.useEnabled(), picker.dontUseEnabled(),
                                     picker.removeAllEnabled()}),
                  (std::vector<bool>{step.use, step.dontUse, step.removeAll}))
            << step.name;
        // The work tables hold exactly the two lists.
        EXPECT_EQ(s.area("useditem")->recordCount(), static_cast<int64_t>(step.selected.size()))
            << step.name;
        EXPECT_EQ(s.area("allitems")->recordCount(), static_cast<int64_t>(step.available.size()))
            << step.name;
    }
    EXPECT_EQ(picker.availableLines().front(), "SKU-A Alpine Jacket");
    finish();
}

// Repeats the TEST_P tests for each engine; a parameterized test that is not instantiated does not
// run.
QUORVANE_INSTANTIATE_ENGINES(ReportDeclarationTest);

}  // namespace
}  // namespace quorvane::testing
