/*
 * Checks the evaluation that marks staged orders as refused or pending, and the grid in which a
 * user reviews them before importing. Tests stage orders, open a session placed on the first
 * process row, then run the evaluation or drive the grid, and compare what is stored, shown and
 * asked. The constructor of the grid evaluates the staged rows and may ask about pending ones, so
 * expected answers are registered before it. Stored values are read through separate table
 * handles, which shows that a change was written and not just held by the grid.
 */
#include "import/import_grid.h"

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/session.h"
#include "core/work_selections.h"
#include "import/customer_duplicates.h"
#include "import/import_fixture.h"
#include "platform/store/decimal.h"
#include "platform/store/record.h"
#include "platform/store/table.h"
#include "platform/store/value.h"

namespace quorvane::import {
namespace {

using platform::Decimal;
using platform::Value;

Decimal money(const char* text) {
    return Decimal::parseOrThrow(text);
}

/// A staged order of the grid's tests: the values the evaluation reads.
struct Staged {
    // The defaults form an order that passes the checks: it has a name, city and ZIP, its item is
    // in the catalog, and its two lines of 8.50 make the subtotal of 17.00. A case overrides just
    // the fields it is about.
    int64_t ordernum = 100;
    std::string refno = "R100";
    std::string firstname = "Ann";
    std::string lastname = "Adams";
    std::string company;
    std::string city = "Albany";
    std::string zipcode = "12207";
    std::string callreason;
    std::string holdreason;
    std::string odrstatus;
    bool import = true;
    bool pending = false;
    // Amounts are kept as text and parsed when staged, so no rounding of a floating-point number
    // gets into the comparison.
    const char* subtotal = "17.00";
    const char* odrDisc = "0.00";
    /// (item, extended cost) of each line.
    std::vector<std::pair<std::string, const char*>> lines = {{"A1", "8.50"}, {"A1", "8.50"}};
};

/// The staged row's fields after the evaluation.
struct Evaluated {
    // The defaults are the marks of an untouched default row, so a refusal or a hold shows as a
    // difference.
    bool import = true;
    bool pending = false;
    std::string holdreason;
    std::string odrstatus;
};

// Sets up the catalog that the line checks walk through: from the item to its SKU, and from there
// to the master.
class ImportGridTest : public testing::ImportTest {
protected:
    void SetUp() override {
        ImportTest::SetUp();
        // A1 is complete: its SKU S1 has a master row.
        appendRow(data(), "skus", {{"item", Value("A1")}, {"sku", Value("S1")}});
        appendRow(data(), "skumast", {{"sku", Value("S1")}});
        // B1 leads to S9, which has no master row. It is there for the SKU check, while an item
        // such as ZZ fails one step earlier.
        appendRow(data(), "skus", {{"item", Value("B1")}, {"sku", Value("S9")}});
    }

    // The total is fixed at 22.97 = 17.00 + 4.95 + 1.02 and does not follow a case's own subtotal,
    // so checks on the total fit the default amounts.
    void stage(const Staged& row) {
        appendRow(data(), "import_orders",
                  {{"ordernum", Value(row.ordernum)},
                   {"refno", Value(row.refno)},
                   {"firstname", Value(row.firstname)},
                   {"lastname", Value(row.lastname)},
                   {"company", Value(row.company)},
                   {"city", Value(row.city)},
                   {"zipcode", Value(row.zipcode)},
                   {"callreason", Value(row.callreason)},
                   {"holdreason", Value(row.holdreason)},
                   {"odrstatus", Value(row.odrstatus)},
                   {"import", Value(row.import)},
                   {"pending", Value(row.pending)},
                   {"subtotal", Value(money(row.subtotal))},
                   {"odr_disc", Value(money(row.odrDisc))},
                   {"shiptotal", Value(money("4.95"))},
                   {"taxtotal", Value(money("1.02"))},
                   {"total", Value(money("22.97"))}});
        // The sku column receives the item code too, so the catalog's S1 or S9 can be reached
        // through the item alone.
        for (const auto& [item, extCost] : row.lines) {
            appendRow(data(), "import_items",
                      {{"ordernum", Value(row.ordernum)},
                       {"item", Value(item)},
                       {"sku", Value(item)},
                       {"desc", Value("Item " + item)},
                       {"qty", Value(int64_t{1})},
                       {"ext_cost", Value(money(extCost))}});
        }
    }

    // Stores just the two fields the duplicate check compares, the number and the other number.
    void storeOrder(int64_t ordernum, const std::string& othOdrnum) {
        appendRow(data(), "orders",
                  {{"ordernum", Value(ordernum)}, {"oth_odrnum", Value(othOdrnum)}});
    }

    /// A session on the data set with the first process row current (import code `impCode`).
    core::Session& open(const std::string& impCode = {}, int versioncode = 0) {
        // Adds a process row on every call, so a test that needs a second session calls begin()
        // itself and moves to row 1.
        addProcess("web orders", "web_import", "WEB");
        setImpCode(impCode);
        core::Session& s = begin();
        s.startup.versioncode = versioncode;
        // Leaves the session's process table on row 1, where the evaluation finds the import code
        // and the grid its settings.
        platform::Table& programs = core::storedTable(s, "import_orders_programs");
        EXPECT_TRUE(programs.go(1));
        return s;
    }

    void setImpCode(const std::string& impCode) {
        // Written through another handle. A session that already has the row loaded must refresh
        // it to see the new code.
        auto programs = data().open(*m_registry.find("import_orders_programs"), "programs_set");
        ASSERT_TRUE(programs->go(1));
        programs->replace("imp_code", Value(impCode));
    }

    /// The staged row of `ordernum` as stored, read as an outside party.
    Evaluated stored(int64_t ordernum) {
        auto staged = data().open(*m_registry.find("import_orders"), "staged_read");
        // Searches by order number, since tests stage rows in any order and the record number says
        // nothing about it.
        for (staged->goTop(); !staged->eof(); staged->skip()) {
            if (staged->get("ordernum").integer() == ordernum) {
                return {staged->get("import").logical(), staged->get("pending").logical(),
                        staged->get("holdreason").text(), staged->get("odrstatus").text()};
            }
        }
        ADD_FAILURE() << "no staged row " << ordernum;
        return {};
    }

    /// Runs the evaluation on the staged row of `ordernum` as the grid reads it.
    void evaluate(core::Session& s, int64_t ordernum) {
        platform::Table& staged = core::storedTable(s, "import_orders");
        for (staged.goTop(); !staged.eof(); staged.skip()) {
            if (staged.get("ordernum").integer() == ordernum) {
                // The session's table stays on the found row while its record is evaluated, and
                // the return keeps the loop from moving on. The marks reach the stored row this
                // way; stored() then reads them.
                platform::Record row = staged.record();
                Import_Order_Evaluation(s, row);
                return;
            }
        }
        ADD_FAILURE() << "no staged row " << ordernum;
    }
};

struct EvaluationCase {
    const char* name;
    Staged row;
    // Each pair is one order already in the system: its number, and the reference it is stored
    // under.
    std::vector<std::pair<int64_t, std::string>> orders;  // stored orders and oth_odrnum
    std::string impCode;
    int versioncode = 0;
    Evaluated expected;
};

void PrintTo(const EvaluationCase& c, std::ostream* out) {
    *out << c.name;
}

class ImportOrderEvaluationTest : public ImportGridTest {};

// Runs the cases in one session and compares all four marks, so a check that sets a flag too many
// fails as well as one that sets too few.
TEST_P(ImportOrderEvaluationTest, EachCheckInItsOrder) {
    // Copied into strings so that the expected texts can be joined with +.
    const std::string zipMissing(kZipcodeMissingText);
    const std::string cityMissing(kCityMissingText);
    const std::string noNames(kInsufficientCustomerText);
    const std::string mismatch(kItemTotalMismatchText);
    const std::string itemMissing(kItemNotFoundText);
    const std::string skuMissing(kSkuNotFoundText);
    // The two texts grow in opposite directions: the hold reason takes a new text in front, the
    // order status takes it at the end after two carriage returns. With ZIP and city missing the
    // reason reads city, ZIP, Earlier, but the status ZIP, city. A missing item or SKU replaces
    // the reason altogether. The amounts check compares the lines with subtotal plus discount:
    // 20.00 - 3.00 = 17.00 passes, 17.00 + 1.00 = 18.00 does not. For version code 34 the
    // reference is looked up with the import code in front, AB and R100 as ABR100.
    const std::vector<EvaluationCase> cases = {
        {"a clean row keeps its marks", {}, {}, "", 0, {true, false, "", ""}},
        {"a reference stored as an order's other number refuses the row",
         {},
         {{5000, "R100"}},
         "",
         0,
         {false, false, "Order# 100 exists as # 5000", "Order# 100 exists as # 5000"}},
        {"the import code does not count outside client 34",
         {},
         {{5000, "R100"}},
         "AB",
         0,
         {false, false, "Order# 100 exists as # 5000", "Order# 100 exists as # 5000"}},
        {"client 34 finds the order under its import code and reference",
         {},
         {{5001, "ABR100"}},
         "AB",
         34,
         {false, false, "Order# 100 exists as # 5001", "Order# 100 exists as # 5001"}},
        {"client 34 does not take another process's bare reference",
         {},
         {{5000, "R100"}},
         "AB",
         34,
         {true, false, "", ""}},
        {"a longer stored number is no duplicate",
         {},
         {{5000, "R1000"}},
         "",
         0,
         {true, false, "", ""}},
        {"no reference: no duplicate check",
         {.refno = ""},
         {{5000, "100"}},
         "",
         0,
         {true, false, "", ""}},
        {"no names and no company pend the row",
         {.firstname = "", .lastname = "  "},
         {},
         "",
         0,
         {true, true, noNames, noNames}},
        {"a company is enough of a customer",
         {.firstname = "", .lastname = "", .company = "Acme"},
         {},
         "",
         0,
         {true, false, "", ""}},
        {"city and ZIP missing go in front of the earlier reason",
         {.city = "", .zipcode = "", .holdreason = "Earlier"},
         {},
         "",
         0,
         {true, true, cityMissing + " " + zipMissing + " Earlier",
          zipMissing + "\r\r" + cityMissing}},
        {"a customer-only call reason makes the reason Prospect",
         {.callreason = " CATALOG REQUEST", .holdreason = "Earlier"},
         {},
         "",
         0,
         {true, false, "Prospect", ""}},
        {"lines equal to subtotal plus discount",
         {.subtotal = "20.00", .odrDisc = "-3.00"},
         {},
         "",
         0,
         {true, false, "", ""}},
        {"lines that differ from subtotal plus discount",
         {.subtotal = "17.00", .odrDisc = "1.00"},
         {},
         "",
         0,
         {true, true, mismatch, mismatch}},
        {"an item not in the catalog replaces the reason",
         {.zipcode = "", .lines = {{"A1", "8.50"}, {"ZZ", "8.50"}}},
         {},
         "",
         0,
         {true, true, itemMissing, zipMissing + "\r\r" + itemMissing + "    ITEM: ZZ"}},
        {"an item whose SKU is not in the master",
         {.lines = {{"B1", "17.00"}}},
         {},
         "",
         0,
         {true, true, skuMissing, skuMissing + "    SKU: S9"}},
        {"a refused row also pends, the refusal behind the new reason",
         {.firstname = "", .lastname = "", .odrstatus = "From the file"},
         {{5000, "R100"}},
         "",
         0,
         {false, true, (noNames + " Order# 100 exists as # 5000").substr(0, 50),
          "From the file\r\rOrder# 100 exists as # 5000\r\r" + noNames}},
    };
    core::Session& s = open();
    for (const EvaluationCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases reuse order number 100, so the rows of the case before have to go first. The
        // catalog tables stay, as the line checks need them.
        for (const char* table : {"import_orders", "import_items", "orders"}) {
            emptyTable(table);
        }
        stage(c.row);
        for (const auto& [ordernum, oth] : c.orders) {
            storeOrder(ordernum, oth);
        }
        setImpCode(c.impCode);
        s.startup.versioncode = c.versioncode;
        platform::Table& programs = core::storedTable(s, "import_orders_programs");
        ASSERT_TRUE(programs.go(1));
        // setImpCode() changed the row through another handle while this session had it open;
        // without the refresh the evaluation could work with the code of the previous case.
        programs.refresh();
        evaluate(s, c.row.ordernum);
        // Compared from the stored row, so a mark set in memory but not written would fail.
        const Evaluated got = stored(c.row.ordernum);
        EXPECT_EQ(got.import, c.expected.import);
        EXPECT_EQ(got.pending, c.expected.pending);
        EXPECT_EQ(got.holdreason, c.expected.holdreason);
        EXPECT_EQ(got.odrstatus, c.expected.odrstatus);
    }
    finish();
}

TEST_P(ImportOrderEvaluationTest, TheReasonIsCutToItsFieldAndAMemoryCopyIsNotWritten) {
    // This stored row lacks the same fields as the copy below. Evaluating it would pend it, which
    // is how the last check can tell that it was left alone.
    stage({.firstname = "", .lastname = "", .city = "", .zipcode = ""});
    core::Session& s = open();
    // A record built from the schema alone, belonging to no table row. It carries order number 100
    // so that the lines of the stored order are found for it.
    platform::Record copy(core::storedTable(s, "import_orders").schema());
    copy.set("ordernum", Value(int64_t{100}));
    // Matches the two lines of 8.50, so no text about differing amounts gets in front of the
    // expected reason.
    copy.set("subtotal", Value(money("17.00")));
    Import_Order_Evaluation(s, copy);
    EXPECT_TRUE(copy.get("pending").logical());
    // The field holds 50 characters. City and ZIP texts with their blanks take 31, which leaves 19
    // for the third: "Insufficient custom".
    EXPECT_EQ(copy.get("holdreason").text(),
              std::string("City missing. Zipcode missing. Insufficient customer information.")
                  .substr(0, 50));
    EXPECT_FALSE(stored(100).pending);
    finish();
}

// --- the grid ---------------------------------------------------------------------------------

class ImportOrdersGridTest : public ImportGridTest {
protected:
    /// 100 clean and selected, 200 without a city (pending), 300 clean and not selected.
    void stageThree() {
        // Staged out of order on purpose: the grid has to list 100, 200, 300 whatever the record
        // order.
        stage({.ordernum = 300, .refno = "R300", .import = false});
        stage({.ordernum = 100});
        stage({.ordernum = 200, .refno = "R200", .city = ""});
    }

    static std::vector<int64_t> shownRefs(const ImportOrdersGrid& grid) {
        std::vector<int64_t> refs;
        for (const GridOrderLine& line : grid.lines()) {
            // Cuts the leading R and reads the rest as a number, so R200 gives 200. A reference
            // without digits behind its first letter would make stoll throw.
            refs.push_back(std::stoll(line.refno.substr(1)));
        }
        return refs;
    }

    // Callbacks given to the grid. Tests fill them in before constructing the grid.
    ImportGridCalls calls;
};

TEST_P(ImportOrdersGridTest, OpeningEvaluatesAsksAndShowsPendingOrUnselectedRows) {
    stageThree();
    core::Session& s = open();
    // The question comes from inside the constructor, so the answer has to be waiting before the
    // grid is created.
    ui().expectYesNo(std::string(kPendingFilterQuestion), true);
    ImportOrdersGrid grid(s, "WEB", calls);
    EXPECT_EQ(grid.orderCount(), 3);
    // The evaluation in the constructor made 200 pending for its missing city; no test code set
    // the mark.
    EXPECT_EQ(grid.pendedCount(), 1);
    EXPECT_TRUE(grid.pendingOnlyTicked());
    // Answering Yes lists rows that are pending or not selected, so 300 is shown although it is
    // not pending. Setting the box later is narrower: it lists the pending row alone.
    EXPECT_EQ(shownRefs(grid), (std::vector<int64_t>{200, 300}));
    EXPECT_TRUE(grid.lines()[0].pending);
    EXPECT_EQ(grid.lines()[0].status, "City missing.");
    EXPECT_EQ(grid.lines()[0].name, "Ann Adams");
    EXPECT_EQ(grid.lines()[0].total, "22.97");
    grid.setPendingOnly(false);
    EXPECT_EQ(shownRefs(grid), (std::vector<int64_t>{100, 200, 300}));
    grid.setPendingOnly(true);
    EXPECT_EQ(shownRefs(grid), (std::vector<int64_t>{200}));
    EXPECT_EQ(grid.filter(), GridFilter::PendingOnly);
    EXPECT_FALSE(grid.supportButtonsVisible());
    finish();
}

TEST_P(ImportOrdersGridTest, NoQuestionWithoutPendingRowsAndNoForNone) {
    stage({.ordernum = 100});
    {
        core::Session& s = open();
        ImportOrdersGrid grid(s, "WEB", calls);
        // No question is registered here, as the grid has no pending row to ask about.
        EXPECT_EQ(grid.pendedCount(), 0);
        EXPECT_FALSE(grid.pendingOnlyTicked());
        ASSERT_EQ(grid.lines().size(), 1u);
        ASSERT_EQ(grid.items().size(), 2u);
        EXPECT_EQ(grid.items()[0].item, "A1");
        EXPECT_EQ(grid.items()[0].description, "Item A1");
        EXPECT_EQ(grid.items()[0].qty, "1");
        EXPECT_EQ(grid.items()[0].extCost, "8.50");
        finish();
    }
    stage({.ordernum = 200, .refno = "R200", .city = ""});
    // begin() instead of open(), since the process row exists already and open() would add
    // another.
    core::Session& s = begin();
    (void)core::storedTable(s, "import_orders_programs").go(1);
    ui().expectYesNo("PENDING HOLD", false);
    ImportOrdersGrid grid(s, "WEB", calls);
    // After No the box stays unticked and the pending row is listed among the others.
    EXPECT_FALSE(grid.pendingOnlyTicked());
    EXPECT_EQ(shownRefs(grid), (std::vector<int64_t>{100, 200}));
    finish();
}

TEST_P(ImportOrdersGridTest, PendingHoldBoxAsksTheReasonAndClearingEmptiesIt) {
    stage({.ordernum = 100});
    stage({.ordernum = 200, .refno = "R200"});
    core::Session& s = open();
    ImportOrdersGrid grid(s, "WEB", calls);
    // The dialog is raised inside setPending(), so its handler is registered first. It starts
    // empty because a row without a reason has none to offer.
    screens().expectForm<ImportOrdersPendingReason>([](ImportOrdersPendingReason& dialog) {
        EXPECT_EQ(dialog.reason(), "");
        dialog.setReason("Call the customer");
        dialog.ok();
    });
    // The argument is the position in the shown lines, counted from 0: here 1 means order 200. The
    // call also makes that row current.
    grid.setPending(1, true);
    EXPECT_EQ(stored(200).pending, true);
    EXPECT_EQ(stored(200).holdreason, "Call the customer");
    EXPECT_EQ(grid.pendedCount(), 1);
    EXPECT_TRUE(grid.lines()[1].pending);
    EXPECT_EQ(grid.current(), 1);

    // An OK with an empty reason still pends a single row. pendAll() treats the same answer as a
    // cancellation.
    screens().expectForm<ImportOrdersPendingReason>(
        [](ImportOrdersPendingReason& dialog) { dialog.ok(); });
    grid.setPending(0, true);
    EXPECT_EQ(stored(100).pending, true);
    EXPECT_EQ(stored(100).holdreason, "");
    EXPECT_EQ(grid.pendedCount(), 2);

    // Clearing the box opens no dialog, and it empties the reason along with the mark.
    grid.setPending(1, false);
    EXPECT_EQ(stored(200).pending, false);
    EXPECT_EQ(stored(200).holdreason, "");
    EXPECT_EQ(grid.pendedCount(), 1);

    grid.setImport(1, false);
    EXPECT_FALSE(stored(200).import);
    finish();
}

TEST_P(ImportOrdersGridTest, PendAllTakesTheCurrentRowsReasonAndAnEmptyOneChangesNothing) {
    stageThree();
    core::Session& s = open();
    ui().expectYesNo("PENDING HOLD", false);
    ImportOrdersGrid grid(s, "WEB", calls);
    // Picks the row whose reason the dialog will offer. The check of the reference makes sure
    // position 1 really is order 200.
    grid.setCurrent(1);
    ASSERT_EQ(grid.lines()[1].refno, "R200");
    screens().expectForm<ImportOrdersPendingReason>([](ImportOrdersPendingReason& dialog) {
        EXPECT_EQ(dialog.reason(), "City missing.");
        dialog.setReason("");
        dialog.ok();
    });
    // With the reason emptied nothing is written, so 200 keeps its own text. The current row still
    // goes back to the first.
    grid.pendAll();
    EXPECT_EQ(stored(100).pending, false);
    EXPECT_EQ(stored(200).holdreason, "City missing.");
    EXPECT_EQ(grid.pendedCount(), 1);
    EXPECT_EQ(grid.current(), 0);

    grid.setCurrent(2);
    screens().expectForm<ImportOrdersPendingReason>([](ImportOrdersPendingReason& dialog) {
        dialog.setReason("Held for review");
        dialog.ok();
    });
    // The one reason goes to all three rows and overwrites "City missing." on 200, whichever row
    // was current.
    grid.pendAll();
    for (int64_t ordernum : {100, 200, 300}) {
        EXPECT_TRUE(stored(ordernum).pending) << ordernum;
        EXPECT_EQ(stored(ordernum).holdreason, "Held for review") << ordernum;
    }
    EXPECT_EQ(grid.pendedCount(), 3);
    EXPECT_EQ(grid.current(), 0);

    // Clears marks and reasons without evaluating again, so 200 is no longer pending although its
    // city is still missing.
    grid.pendNone();
    for (int64_t ordernum : {100, 200, 300}) {
        EXPECT_FALSE(stored(ordernum).pending) << ordernum;
        EXPECT_EQ(stored(ordernum).holdreason, "") << ordernum;
    }
    EXPECT_EQ(grid.pendedCount(), 0);

    // Sets the import mark on all rows, including 300, which was staged unselected.
    grid.importAll();
    for (int64_t ordernum : {100, 200, 300}) {
        EXPECT_TRUE(stored(ordernum).import) << ordernum;
    }
    grid.importNone();
    for (int64_t ordernum : {100, 200, 300}) {
        EXPECT_FALSE(stored(ordernum).import) << ordernum;
    }
    finish();
}

TEST_P(ImportOrdersGridTest, PrintReportSeesAllRowsThenThePendingOnes) {
    stageThree();
    core::Session& s = open();
    std::vector<size_t> seen;
    // The callback needs the grid, but it has to be set before the grid exists. The pointer is
    // filled right after construction and must be set before printReport() runs.
    ImportOrdersGrid* shown = nullptr;
    calls.report = [&](core::Session&) { seen.push_back(shown->lines().size()); };
    ui().expectYesNo("PENDING HOLD", true);
    ImportOrdersGrid grid(s, "WEB", calls);
    shown = &grid;
    // The callback sees three lines, so the filter is lifted for the report. Afterwards the grid
    // lists the pending rows alone, not the pending or unselected ones it opened with.
    grid.printReport();
    EXPECT_EQ(seen, std::vector<size_t>{3});
    EXPECT_EQ(grid.filter(), GridFilter::PendingOnly);
    EXPECT_EQ(shownRefs(grid), (std::vector<int64_t>{200}));
    // With the box unticked the grid returns to the full list after the report.
    grid.setPendingOnly(false);
    grid.printReport();
    EXPECT_EQ(grid.filter(), GridFilter::All);
    finish();
}

TEST_P(ImportOrdersGridTest, ImportSetsTheFlagAndCancelLeavesItFalse) {
    stage({.ordernum = 100});
    core::Session& s = open();
    // The call returns true just when the Import button was used. Cancel gives false, and so does
    // a form that closes with neither button, as the third handler shows.
    screens().expectForm<ImportOrdersGrid>([](ImportOrdersGrid& grid) { grid.importButton(); });
    EXPECT_TRUE(import_orders_grid(s, "WEB"));
    screens().expectForm<ImportOrdersGrid>([](ImportOrdersGrid& grid) { grid.cancel(); });
    EXPECT_FALSE(import_orders_grid(s, "WEB"));
    screens().expectForm<ImportOrdersGrid>([](ImportOrdersGrid&) {});
    EXPECT_FALSE(import_orders_grid(s, "WEB"));
    finish();
}

TEST_P(ImportOrdersGridTest, AddressCaseDedupeAndLevelGoIntoTheProcessRow) {
    stage({.ordernum = 100});
    core::Session& s = open();
    ImportOrdersGrid grid(s, "WEB", calls);
    EXPECT_EQ(grid.addressCase(), "As Is");
    EXPECT_EQ(grid.dedup(), "No");
    // The setters write to the current process row at once; processField() sees the values without
    // any save step.
    grid.setAddressCase("Proper Case");
    grid.setDedup("Yes");
    grid.setLevel(2);
    EXPECT_EQ(processField(1, "caddrcase").text(), "Proper Case");
    EXPECT_EQ(processField(1, "dedup").text(), "Yes");
    EXPECT_EQ(processField(1, "ddupe_lvl").integer(), 2);
    EXPECT_EQ(grid.addressCase(), "Proper Case");
    EXPECT_EQ(grid.dedup(), "Yes");
    EXPECT_EQ(grid.level(), 2);
    // A level above the range is brought down to 3 and stored, not refused.
    grid.setLevel(7);
    EXPECT_EQ(processField(1, "ddupe_lvl").integer(), 3);
    // A text that is not one of the choices changes nothing, so the earlier "Proper Case" stays.
    grid.setAddressCase("Sideways");
    EXPECT_EQ(processField(1, "caddrcase").text(), "Proper Case");
    grid.setAddressCase("Upper Case");
    EXPECT_EQ(grid.addressCase(), "Upper Case");
    finish();
}

TEST_P(ImportOrdersGridTest, SupportLoginBrowsesWithCardsMasked) {
    stage({.ordernum = 100});
    core::Session& s = open();
    platform::Table& staged = core::storedTable(s, "import_orders");
    ASSERT_TRUE(staged.go(1));
    // Put into the row directly, since stage() writes no card fields.
    staged.replace("card_num", Value("4111111111111111"));
    // Login and debug mode are both set before the grid is built, and the support buttons then
    // show.
    s.login.lastid = "QX";
    s.login.debugmode = true;
    ImportOrdersGrid grid(s, "WEB", calls);
    EXPECT_TRUE(grid.supportButtonsVisible());
    // Orders and items use the same form class, so the form name tells which of the two is
    // expected.
    screens().expectForm<StagedRowsBrowse>(
        StagedRowsBrowse::kOrdersForm, [](StagedRowsBrowse& browse) {
            EXPECT_TRUE(browse.readOnly());
            const auto& fields = browse.fields();
            // Finds the column by name, so the test does not depend on the order of the fields.
            // The assertion after it leaves just the handler, not the test.
            const auto at = std::find(fields.begin(), fields.end(), "card_num");
            ASSERT_NE(at, fields.end());
            // The cell shows eight asterisks whatever the number, and the encrypted column is not
            // listed at all.
            EXPECT_EQ(browse.cell(0, static_cast<size_t>(at - fields.begin())), "********");
            EXPECT_EQ(std::find(fields.begin(), fields.end(), "card_num_enc"), fields.end());
            browse.exit();
        });
    grid.browseOrders();
    screens().expectForm<StagedRowsBrowse>(StagedRowsBrowse::kItemsForm,
                                           [](StagedRowsBrowse& browse) {
                                               EXPECT_EQ(browse.rowCount(), 2u);
                                               browse.exit();
                                           });
    grid.browseItems();
    finish();
}

TEST_P(ImportOrdersGridTest, DupCheckOnlyForTheSupportLogin) {
    stage({.ordernum = 100});
    core::Session& s = open();
    int asked = 0;
    // Counts the calls so the test can prove that none was made; its result does not matter here.
    calls.needSelectCust = [&](core::Session&, const platform::Record&) {
        ++asked;
        return false;
    };
    ImportOrdersGrid grid(s, "WEB", calls);
    // Without the support login the call does nothing, even though the button's method can be
    // reached.
    grid.dupCheck();
    EXPECT_EQ(asked, 0);
    finish();
}

class ImportGridDupCheckTest : public ImportOrdersGridTest {
protected:
    // Last name, address, city and state are the same for each customer, with the last name in
    // capitals against the staged "Adams". First name, ZIP and company are what a test varies.
    void addCust(int64_t custnum, const std::string& first, const std::string& zipcode,
                 const std::string& company = {}) {
        appendRow(data(), "cust",
                  {{"custnum", Value(custnum)},
                   {"company", Value(company)},
                   {"firstname", Value(first)},
                   {"lastname", Value(std::string("ADAMS"))},
                   {"addr", Value(std::string("1 Main Street"))},
                   {"city", Value(std::string("Albany"))},
                   {"state", Value(std::string("NY"))},
                   {"zipcode", Value(zipcode)}});
    }

    /// The support login in debug mode on the staged row 100 (Ann Adams, 1 Main Street,
    /// 12207), through the standard calls.
    ImportOrdersGrid& openGrid() {
        stage({.ordernum = 100});
        core::Session& s = open();
        platform::Table& staged = core::storedTable(s, "import_orders");
        EXPECT_TRUE(staged.go(1));
        // stage() writes no address, so it is added here, before the grid is built, to match the
        // customers of addCust().
        staged.replace({{"addr", Value(std::string("1 Main Street"))}});
        s.login.lastid = "QX";
        s.login.debugmode = true;
        m_session = &s;
        // Built without callbacks of its own, so the duplicate check runs through the standard
        // ones.
        m_grid.emplace(s, "WEB");
        return *m_grid;
    }

    std::vector<std::string> blueMessages() {
        return ui().messages(platform::MessageKind::MessBlue);
    }

    // Borrowed from begin() so tests can look at the work areas; it is used before finish() is
    // called.
    core::Session* m_session = nullptr;
    std::optional<ImportOrdersGrid> m_grid;
};

TEST_P(ImportGridDupCheckTest, OneExactMatchIsNamedWhateverItsCompany) {
    // Matches the staged Ann Adams although the case differs, the ZIP has four more digits and a
    // company is set. Bob, at the same address, is no match.
    addCust(41, "ann", "12207-1234", "Acme");
    addCust(42, "Bob", "12207");
    ImportOrdersGrid& grid = openGrid();
    grid.dupCheck();
    EXPECT_EQ(blueMessages(),
              std::vector<std::string>{" Exact match was found with customer number:         41"
                                       "\r\r Orders will be added that customer record "});
    // The work table of duplicates is closed again after the check, also when one was found.
    EXPECT_EQ(m_session->area(kDupsTable), nullptr);
    finish();
}

TEST_P(ImportGridDupCheckTest, LikelyDuplicatesAreShownFromTheGridOnly) {
    // Anne and Andrew resemble Ann closely enough to be listed, Bob does not, which gives the two
    // lines in the dialog.
    addCust(41, "Anne", "12207");
    addCust(43, "Andrew", "12207");
    addCust(42, "Bob", "12207");
    ImportOrdersGrid& grid = openGrid();
    screens().expectForm<CustDups>([](CustDups& dialog) {
        EXPECT_EQ(dialog.firstButtonCaption(), "Exit");
        EXPECT_FALSE(dialog.addAsNewVisible());
        EXPECT_EQ(dialog.lines().size(), 2u);
        // Choosing to append from here has no effect on the order: no message appears and the
        // staged row is not pended.
        dialog.appendOrders();
    });
    grid.dupCheck();
    EXPECT_EQ(blueMessages(), std::vector<std::string>{});
    EXPECT_EQ(m_session->area(kDupsTable), nullptr);
    EXPECT_FALSE(stored(100).pending);
    finish();
}

TEST_P(ImportGridDupCheckTest, NobodyAlike) {
    // The same last name and address with another first name is not enough for a likely duplicate,
    // so no dialog opens.
    addCust(42, "Bob", "12207");
    ImportOrdersGrid& grid = openGrid();
    grid.dupCheck();
    EXPECT_EQ(blueMessages(),
              std::vector<std::string>{" This customer is not currently in the Dravik database. "});
    finish();
}

// Lists the three fixtures that have tests; ImportGridTest is just their base and needs no line.
QUORVANE_INSTANTIATE_ENGINES(ImportGridDupCheckTest);
QUORVANE_INSTANTIATE_ENGINES(ImportOrderEvaluationTest);
QUORVANE_INSTANTIATE_ENGINES(ImportOrdersGridTest);

}  // namespace
}  // namespace quorvane::import
