/*
 * Tests the coupon rules and the grid screen without widgets, calling the methods of
 * `CouponCodesAddEdit` directly. The screen works on a copy: edits go to a work table, and a save
 * carries them into `coupons` as a whole or not at all. Tests store their rows first, start a
 * session with `begin()`, script the answers to questions, work the screen, compare `stored()`
 * with the expected lines and mostly end with `finish()`. Later tests bring in a write that fails,
 * a row locked elsewhere and two processes saving the same codes.
 */
#include "marketing/coupons.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "core/session.h"
#include "marketing/marketing_modules.h"
#include "platform/store/database.h"
#include "platform/store/decimal.h"
#include "platform/store/record.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "platform/ui/scripted_ui.h"
#include "support/child_processes.h"
#include "support/installation_fixture.h"

namespace quorvane::marketing {
namespace {

using platform::Date;
using platform::Decimal;
using platform::MessageKind;
using platform::Value;
using Fields = std::vector<std::pair<std::string, Value>>;
using Lines = std::vector<std::string>;

/// The session's clock stands on this day.
const Date kToday(2024, 3, 5);

/// Grid columns by their field, for the cases.
size_t column(std::string_view field) {
    // The position is looked up in the screen's own column list, so the cases name fields and
    // still hold if the columns are reordered.
    for (size_t i = 0; i < kCouponColumns.size(); ++i) {
        if (kCouponColumns[i].field == field) {
            return i;
        }
    }
    // A misspelled field marks the test as failed but lets it run on with column 0, which is a
    // valid index.
    ADD_FAILURE() << "no column " << field;
    return 0;
}

// The fixture keeps the data set and the latest session apart: `data()` and its helpers reach the
// store directly, while `messages()` and `finish()` look at the session's scripted UI.
class CouponsTest : public testing::InstallationTest {
protected:
    void SetUp() override {
        InstallationTest::SetUp();
        createInstallation({"maindata"});
    }

    platform::Database& data() { return *store().dataSet("maindata"); }

    // Starts a new session and makes it the one that `messages()` and `finish()` report on. Tests
    // that loop over cases call it for each case, so the messages of one do not appear in the
    // next. The marketing modules are registered here because a new session needs its own.
    core::Session& begin() {
        m_rig = &newDataSetSession();
        registerMarketingModules(m_rig->session->modules);
        return *m_rig->session;
    }

    /// Removes every coupon, deleted ones too.
    void emptyCoupons() {
        // Plain SQL on the physical table, whose name ends in `__all`, so rows only marked as
        // deleted go as well and each case begins from nothing.
        platform::Database& db = data();
        db.connection().exec("DELETE FROM " +
                             db.qualified(db.physicalName(*m_registry.find("coupons")) + "__all"));
    }

    /// Stores a coupon as another workstation would: its code and other fields.
    void addCoupon(const std::string& code, const Fields& fields = {}) {
        // Coupons are stored as active by default, and the fields of the case are added behind the
        // two fixed ones.
        Fields all{{"couponcode", Value(code)}, {"active", Value(true)}};
        all.insert(all.end(), fields.begin(), fields.end());
        appendRow(data(), "coupons", all);
    }

    /// The stored coupons as "code|description|min purch|% disc|free ship", in code order.
    Lines stored() {
        // Opens a table of its own, so it shows what is in the store and not what the screen's
        // work table holds.
        auto table = data().open(*m_registry.find("coupons"), "coupons_read");
        EXPECT_TRUE(table->setOrder("couponcode"));
        Lines out;
        for (table->goTop(); !table->eof(); table->skip()) {
            out.push_back(platform::rtrim(table->get("couponcode").text()) + "|" +
                          platform::rtrim(table->get("descrip").text()) + "|" +
                          platform::decimalOf(table->get("min_purch")).toString(2) + "|" +
                          platform::decimalOf(table->get("disc_pct")).toString(2) + "|" +
                          (table->get("free_ship").logical() ? "T" : "F"));
        }
        return out;
    }

    /// The grid's codes, in grid order.
    static Lines codes(const CouponCodesAddEdit& screen) {
        // Column 0 is the coupon code. A row that has none yet gives an empty line.
        Lines out;
        for (size_t row = 0; row < screen.rowCount(); ++row) {
            out.push_back(screen.cellText(row, 0));
        }
        return out;
    }

    Lines messages() const { return m_rig->ui.messages(MessageKind::Message); }

    // A scripted answer that was never asked for counts as a failure too, so a test cannot pass
    // when an expected question is left out.
    void finish() {
        EXPECT_EQ(m_rig->ui.failures(), Lines{});
        EXPECT_EQ(m_rig->ui.remainingExpectations(), Lines{});
    }

    /// Makes every write of the code `code` into `coupons` fail in the engine.
    void refuseCode(const std::string& code) {
        // The refusal sits in the database itself, so the write fails in the middle of a save,
        // after the screen's own checks have passed.
        platform::Database& db = data();
        const std::string physical = db.physicalName(*m_registry.find("coupons")) + "__all";
        if (engine() == platform::Engine::Postgres) {
            // PostgreSQL checks the existing rows when a constraint is added, so the refused code
            // must not be in the table yet.
            db.connection().exec("ALTER TABLE " + db.qualified(physical) +
                                 " ADD CONSTRAINT refused_code CHECK (couponcode <> '" + code +
                                 "')");
            return;
        }
        // Qualifying an empty name leaves the schema with its separator at the end, and dropping
        // the last character gives the bare schema.
        std::string schema = db.qualified("");
        schema.pop_back();
        // A SQLite trigger covers one kind of event, so inserts and updates get one each. The
        // schema goes on the trigger's name, because SQLite does not accept a qualified table
        // after ON here.
        for (const char* when : {"INSERT", "UPDATE"}) {
            db.connection().exec("CREATE TRIGGER " + schema + ".refused_" + when + " BEFORE " +
                                 when + " ON " + physical + " WHEN NEW.couponcode = '" + code +
                                 "' BEGIN SELECT RAISE(ABORT, 'refused code'); END");
        }
    }

    // Null until `begin()` has run; `messages()` and `finish()` dereference it.
    testing::SessionRig* m_rig = nullptr;
};

// --- the in-force rule ----------------------------------------------------------------------

TEST_P(CouponsTest, ACouponIsInForceFromItsStartThroughItsStopEachEmptyDateOpenOnItsSide) {
    struct Case {
        const char* name;
        Date start;
        Date stop;
        bool inForce;
    };
    // The days are counted from 5 March 2024. A stop at `addDays(-1)` is 4 March and already over,
    // while a start or a stop on the 5th itself still counts as in force.
    const std::vector<Case> cases = {
        {"empty start and stop", Date(), Date(), true},
        {"a start ahead, no stop: not yet", kToday.addDays(1), Date(), false},
        {"a start today, no stop", kToday, Date(), true},
        {"a start behind, no stop", kToday.addDays(-30), Date(), true},
        {"no start, stop yesterday", Date(), kToday.addDays(-1), false},
        {"no start, stop today", Date(), kToday, true},
        {"no start, stop tomorrow", Date(), kToday.addDays(1), true},
        {"start and stop today", kToday, kToday, true},
        {"a start ahead and a stop further on", kToday.addDays(1), kToday.addDays(9), false},
        {"start behind, stop yesterday", kToday.addDays(-9), kToday.addDays(-1), false},
    };
    int n = 0;
    for (const Case& c : cases) {
        // The codes C0 to C9 follow the order of the cases, which the reading loop below relies
        // on.
        addCoupon("C" + std::to_string(n++),
                  {{"start_date", Value(c.start)}, {"stop_date", Value(c.stop)}});
    }
    // Read back as stored, so the empty dates are those each engine keeps.
    auto table = data().open(*m_registry.find("coupons"), "coupons_read");
    // Read without an index order, the rows come as they were stored, so the row at each step
    // belongs to the case at the same step.
    ASSERT_TRUE(table->setOrder(""));
    table->goTop();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(table->eof());
        // The day is passed in rather than taken from the clock, so the result depends only on the
        // record and `kToday`.
        EXPECT_EQ(couponInForce(table->record(), kToday), c.inForce);
        table->skip();
    }
}

TEST_P(CouponsTest, EachPromotionCountsOnceAndTheMinimumPurchaseIsNone) {
    struct Case {
        const char* name;
        Fields fields;
        int promotions;
    };
    // An amount counts when it is above 0 and a flag when it is set, each for one whatever its
    // size: 10 percent gives 1, and -2 percent gives 0. A minimum purchase is a condition and adds
    // nothing, so 25.50 alone gives 0.
    const std::vector<Case> cases = {
        {"nothing", {}, 0},
        {"a minimum purchase only", {{"min_purch", Value(Decimal::parseOrThrow("25.50"))}}, 0},
        {"a percentage", {{"disc_pct", Value(Decimal(10))}}, 1},
        {"a dollar discount", {{"disc_dllr", Value(Decimal(5))}}, 1},
        {"free shipping", {{"free_ship", Value(true)}}, 1},
        {"a free gift", {{"free_gift", Value(true)}}, 1},
        {"a shipping charge", {{"ship_cost", Value(Decimal(3))}}, 1},
        {"a negative percentage is none", {{"disc_pct", Value(Decimal(-2))}}, 0},
        {"percentage and free shipping",
         {{"disc_pct", Value(Decimal(10))}, {"free_ship", Value(true)}},
         2},
        {"all five",
         {{"disc_pct", Value(Decimal(1))},
          {"disc_dllr", Value(Decimal(1))},
          {"free_ship", Value(true)},
          {"free_gift", Value(true)},
          {"ship_cost", Value(Decimal(1))}},
         5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The record is built in memory from the table's definition and is not stored. Fields a
        // case does not name keep their initial state, which the first case expects to count as 0.
        platform::Record row(*m_registry.find("coupons"));
        for (const auto& [field, value] : c.fields) {
            row.set(field, value);
        }
        EXPECT_EQ(couponPromotions(row), c.promotions);
    }
}

// --- the screen -----------------------------------------------------------------------------

TEST_P(CouponsTest, TheGridIsACopyInCodeOrderAndTypedCellsKeepToTheirFields) {
    // SPRING is stored before AUTUMN, so the grid can show AUTUMN first only by sorting on the
    // code.
    addCoupon("SPRING", {{"descrip", Value("Spring sale")},
                         {"start_date", Value(Date(2024, 3, 1))},
                         {"min_purch", Value(Decimal::parseOrThrow("49.95"))}});
    addCoupon("AUTUMN", {{"free_ship", Value(true)}});
    core::Session& s = begin();
    CouponCodesAddEdit screen(s);
    screen.open();
    ASSERT_EQ(codes(screen), (Lines{"AUTUMN", "SPRING"}));
    EXPECT_EQ(screen.current(), 0);
    EXPECT_TRUE(screen.checked(0, column("free_ship")));
    EXPECT_EQ(screen.cellText(1, column("start_date")), "03/01/2024");
    EXPECT_EQ(screen.cellText(1, column("stop_date")), "");
    EXPECT_EQ(screen.cellText(1, column("min_purch")), "49.95");
    ASSERT_NE(s.area(kCouponWorkTable), nullptr);
    // The work table holds one row for each row in the grid.
    EXPECT_EQ(s.area(kCouponWorkTable)->count(), 2);

    struct Case {
        const char* name;
        std::string field;
        std::string typed;
        bool accepted;
        std::string shown;  // the cell afterwards
    };
    // The cases run in order on row 1 and build on each other: SAVE10 is still shown after the
    // eleven-character code is refused, and 999999999.99 after the number one cent larger. An
    // entry of only date separators counts as an empty date, whereas 30 February is refused and
    // leaves the cell as it was.
    const std::vector<Case> cases = {
        {"a code is upper-cased", "couponcode", "save10", true, "SAVE10"},
        {"an eleventh character is refused", "couponcode", "ABCDEFGHIJK", false, "SAVE10"},
        {"a date", "start_date", "04/15/2024", true, "04/15/2024"},
        {"an empty date", "start_date", "  /  /    ", true, ""},
        {"a day that does not exist", "stop_date", "02/30/2024", false, ""},
        {"text for a date", "stop_date", "soon", false, ""},
        {"cents are kept", "min_purch", "12.34", true, "12.34"},
        {"the widest number", "min_purch", "999999999.99", true, "999999999.99"},
        {"a number past the field", "min_purch", "1000000000.00", false, "999999999.99"},
        {"text for a number", "ship_cost", "12a", false, "0.00"},
        {"an empty number is 0", "disc_dllr", "", true, "0.00"},
        {"a percentage", "disc_pct", "12.5", true, "12.50"},
        {"a check box is not typed into", "free_gift", "T", false, "F"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The return value and the cell are checked together, because a refusal has to report
        // false and also keep the former text.
        EXPECT_EQ(screen.setCell(1, column(c.field), c.typed), c.accepted);
        EXPECT_EQ(screen.cellText(1, column(c.field)), c.shown);
    }
    // The edits reach the work table, never `coupons`.
    platform::Table* copy = s.area(kCouponWorkTable);
    ASSERT_TRUE(copy->setOrder("couponcode"));
    // The row is found under its new code, so the change of the code has reached the work table
    // along with the amount.
    ASSERT_TRUE(copy->seek(Value("SAVE10"), platform::SeekMode::Exact));
    EXPECT_EQ(platform::decimalOf(copy->get("min_purch")).toString(2), "999999999.99");
    // SPRING keeps its old code and 49.95 here, since the screen has not saved.
    EXPECT_EQ(stored(), (Lines{"AUTUMN||0.00|0.00|T", "SPRING|Spring sale|49.95|0.00|F"}));
    finish();
}

/// A step of the user on the grid, by the codes it shows.
using Step = std::function<void(CouponCodesAddEdit&)>;

// The lambda captures by value because it runs long after the arguments are gone. A refused entry
// ends only this step, and the case then goes on with the next one.
Step type(size_t row, std::string field, std::string text) {
    return [=](CouponCodesAddEdit& screen) {
        ASSERT_TRUE(screen.setCell(row, column(field), text)) << field << " " << text;
    };
}
Step tick(size_t row, std::string field) {
    return [=](CouponCodesAddEdit& screen) {
        // Check boxes have a call of their own, as `setCell` refuses typed text for them.
        ASSERT_TRUE(screen.setChecked(row, column(field), true)) << field;
    };
}
Step addRow() {
    return [](CouponCodesAddEdit& screen) { screen.add(); };
}
/// Removes a row: the question is answered Yes by the case.
Step removeRow(int row) {
    return [=](CouponCodesAddEdit& screen) {
        // `del()` works on the current row, so the row is chosen first.
        screen.setCurrent(row);
        ASSERT_TRUE(screen.del());
    };
}

TEST_P(CouponsTest, SaveWritesEveryCodedRowRefusesBrokenGridsAndRemovesByTheCodeRead) {
    // `steps` run on an open screen in the order given, and `removals` must match the number of
    // `removeRow` steps, because each of them asks its question once.
    struct Case {
        const char* name;
        std::vector<std::string> coupons;  // stored first, each with a description
        std::vector<Step> steps;
        int removals;  // the Yes answers to "Delete selected record?"
        bool saved;
        Lines messages;
        Lines expected;  // `coupons` afterwards
    };
    // The codes are listed between the two halves of the text. A row without a code adds an empty
    // name, so "A, B, " is followed directly by the closing sentence.
    const std::string multiple =
        "Data was not saved.  There are coupon codes with multiple promotions:  ";
    const std::string mustChange = ".   These must be modified before continuing.";
    const std::string duplicate = "Data was not saved.  There are duplicate coupon codes:  ";
    // Stored coupons fill the rows from 0 in code order and added ones follow: with A and B
    // stored, the first three added rows are 2, 3 and 4. The duplicate case thus ends with A, B,
    // A, A, B in the grid, the typed "a" having been put in upper case, and reports "A, B." once
    // each. A removal goes by the code the row was read with: a row read as A and retyped as B
    // deletes A, and a row added on the screen deletes nothing.
    const std::vector<Case> cases = {
        {"a minimum purchase and one promotion save",
         {},
         {addRow(), type(0, "couponcode", "new10"), type(0, "min_purch", "20.50"),
          type(0, "disc_pct", "10")},
         0,
         true,
         {},
         {"NEW10||20.50|10.00|F"}},
        {"a percentage and free shipping block the save and name the code",
         {"A"},
         {type(0, "disc_pct", "10"), tick(0, "free_ship")},
         0,
         false,
         {multiple + "A" + mustChange},
         {"A|desc A|0.00|0.00|F"}},
        {"two such rows are both named; an empty code counts too",
         {"A", "B"},
         {type(0, "disc_pct", "10"), tick(0, "free_ship"), type(1, "disc_dllr", "5"),
          tick(1, "free_gift"), addRow(), tick(2, "free_ship"), tick(2, "free_gift")},
         0,
         false,
         {multiple + "A, B, " + mustChange},
         {"A|desc A|0.00|0.00|F", "B|desc B|0.00|0.00|F"}},
        {"a row without a code is dropped without a message",
         {"A"},
         {addRow(), type(1, "descrip", "no code"), type(1, "min_purch", "5")},
         0,
         true,
         {},
         {"A|desc A|0.00|0.00|F"}},
        {"a changed code adds a coupon and the former stays",
         {"A"},
         {type(0, "couponcode", "B"), type(0, "descrip", "renamed")},
         0,
         true,
         {},
         {"A|desc A|0.00|0.00|F", "B|renamed|0.00|0.00|F"}},
        {"a removed row's code is gone",
         {"A", "B"},
         {removeRow(0)},
         1,
         true,
         {},
         {"B|desc B|0.00|0.00|F"}},
        {"A changed to B, then removed: A goes and the other B stays",
         {"A", "B"},
         {type(0, "couponcode", "B"), removeRow(0)},
         1,
         true,
         {},
         {"B|desc B|0.00|0.00|F"}},
        {"a row added and removed on the screen deletes nothing",
         {"A"},
         {addRow(), type(1, "couponcode", "A"), removeRow(1)},
         1,
         true,
         {},
         {"A|desc A|0.00|0.00|F"}},
        {"two rows of one code are refused, each code named once",
         {"A", "B"},
         {addRow(), type(2, "couponcode", "A"), addRow(), type(3, "couponcode", "a"), addRow(),
          type(4, "couponcode", "B"), type(0, "descrip", "changed")},
         0,
         false,
         {duplicate + "A, B."},
         {"A|desc A|0.00|0.00|F", "B|desc B|0.00|0.00|F"}},
        {"codes are compared without their blanks",
         {"A"},
         {addRow(), type(1, "couponcode", " A ")},
         0,
         false,
         {duplicate + "A."},
         {"A|desc A|0.00|0.00|F"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one store, so the rows of the case before have to go first.
        emptyCoupons();
        for (const std::string& code : c.coupons) {
            addCoupon(code, {{"descrip", Value("desc " + code)}});
        }
        core::Session& s = begin();
        // The answers have to be in place before the steps run, since `del()` asks while it is
        // running.
        for (int i = 0; i < c.removals; ++i) {
            m_rig->ui.expectYesNo("Delete selected record?", true);
        }
        CouponCodesAddEdit screen(s);
        screen.open();
        for (const Step& step : c.steps) {
            step(screen);
        }
        // Counted after the steps and before the save. It is compared for accepted saves too,
        // where a row without a code is left out of the store but stays in the grid.
        const size_t rows = screen.rowCount();
        EXPECT_EQ(screen.saveAndExit(), c.saved);
        // Only a save that went through may close the screen.
        EXPECT_EQ(screen.closed(), c.saved);
        EXPECT_EQ(messages(), c.messages);
        EXPECT_EQ(stored(), c.expected);
        // A refused save keeps the grid as it was.
        EXPECT_EQ(screen.rowCount(), rows);
        finish();
    }
}

TEST_P(CouponsTest, SavingAgainAfterASaveDeletesByTheCodeSavedAndExitKeepsEverything) {
    addCoupon("A", {{"descrip", Value("first")}});
    addCoupon("C");
    core::Session& s = begin();
    CouponCodesAddEdit screen(s);
    screen.open();
    // The row was read as A, so saving it as B adds a coupon and leaves A in the store with its
    // description.
    ASSERT_TRUE(screen.setCell(0, 0, "B"));
    ASSERT_TRUE(screen.saveAndContinue());
    EXPECT_FALSE(screen.closed());
    // The save keeps the order of the rows and adds an empty one at the end, which becomes
    // current.
    ASSERT_EQ(codes(screen), (Lines{"B", "C", ""}));
    EXPECT_EQ(screen.current(), 2);
    EXPECT_TRUE(screen.row(2).get("active").logical());
    // Saved as B, the row now stands for B.
    m_rig->ui.expectYesNo("Delete selected record?", true);
    screen.setCurrent(0);
    ASSERT_TRUE(screen.del());
    // The removed row was the first, so the index stays at 0 and now points to C.
    EXPECT_EQ(screen.current(), 0);
    ASSERT_TRUE(screen.save());
    // The removal deletes B, the code last saved for that row, and not A, the code first read. The
    // empty row is not stored.
    EXPECT_EQ(stored(), (Lines{"A|first|0.00|0.00|F", "C||0.00|0.00|F"}));

    // "Exit" drops what the grid changed.
    m_rig->ui.expectYesNo("Delete selected record?", true);
    // The grid is now C and the empty row, so row 1 is the last one.
    screen.setCurrent(1);
    ASSERT_TRUE(screen.del());
    EXPECT_EQ(screen.current(), 0) << "the last row removed: the previous one";
    screen.exit();
    EXPECT_TRUE(screen.closed());
    EXPECT_EQ(stored(), (Lines{"A|first|0.00|0.00|F", "C||0.00|0.00|F"}));
    finish();
}

TEST_P(CouponsTest, DeleteOnAnEmptyGridSaysSoAndNoKeepsTheRow) {
    core::Session& s = begin();
    CouponCodesAddEdit screen(s);
    screen.open();
    // With no rows there is no current one, which is shown as -1. `del()` then gives its message
    // and returns false without asking, and no answer has been scripted for it.
    EXPECT_EQ(screen.current(), -1);
    EXPECT_FALSE(screen.del());
    EXPECT_EQ(messages(), Lines{"There are no records to delete."});
    // A row is needed before the question can be asked; the added one becomes the current row.
    screen.add();
    m_rig->ui.expectYesNo("Delete selected record?", false);
    EXPECT_FALSE(screen.del());
    EXPECT_EQ(screen.rowCount(), 1U);
    finish();
}

TEST_P(CouponsTest, AWriteFailingHalfWayLeavesTheCouponsAsTheyWere) {
    addCoupon("A", {{"descrip", Value("desc A")}});
    addCoupon("B", {{"descrip", Value("desc B")}});
    addCoupon("C", {{"descrip", Value("desc C")}});
    // Taken before the screen opens, as the state that the failed save has to give back.
    const Lines before = stored();
    // ZZBAD is not stored yet, so the refusal can be put in place; it takes effect only when the
    // save reaches that row.
    refuseCode("ZZBAD");
    core::Session& s = begin();
    m_rig->ui.expectYesNo("Delete selected record?", true);
    CouponCodesAddEdit screen(s);
    screen.open();
    ASSERT_TRUE(screen.setCell(0, column("descrip"), "changed"));
    screen.setCurrent(2);
    ASSERT_TRUE(screen.del());
    screen.add();
    // Removing C left two rows, so the added ones are rows 2 and 3.
    ASSERT_TRUE(screen.setCell(2, 0, "NEW"));
    screen.add();
    ASSERT_TRUE(screen.setCell(3, 0, "ZZBAD"));
    // The removal, the rewrites and the first addition come before the refused row.
    EXPECT_FALSE(screen.save());
    // `save()` itself only returns false. The error from the database is kept and comes out when
    // `rethrowPending()` is called.
    EXPECT_ANY_THROW(screen.rethrowPending());
    // The removal of C, the new text of A and the added NEW are all undone together with the
    // refused row.
    EXPECT_EQ(stored(), before);
    finish();
}

TEST_P(CouponsTest, ARowHeldByAnotherWorkstationRefusesTheWholeSaveAndKeepsTheGrid) {
    addCoupon("A", {{"descrip", Value("desc A")}});
    addCoupon("B", {{"descrip", Value("desc B")}});
    const Lines before = stored();
    // A second table on the same data set takes the part of the other workstation. It holds its
    // lock on B until it is released further down.
    auto other = data().open(*m_registry.find("coupons"), "coupons_other");
    ASSERT_TRUE(other->setOrder("couponcode"));
    ASSERT_TRUE(other->seek(Value("B"), platform::SeekMode::Exact));
    ASSERT_TRUE(other->lock());
    core::Session& s = begin();
    CouponCodesAddEdit screen(s);
    screen.open();
    screen.add();
    ASSERT_TRUE(screen.setCell(2, 0, "AA"));
    ASSERT_TRUE(screen.setCell(0, column("descrip"), "changed"));
    // B is not edited on this screen, yet its lock stops the save, because a save writes back
    // every row that has a code. The new AA and the change to A have to wait with it.
    EXPECT_FALSE(screen.saveAndExit());
    EXPECT_FALSE(screen.closed());
    EXPECT_EQ(messages(), Lines{std::string(kCouponsBusyText)});
    EXPECT_EQ(stored(), before);
    // AA stays in the last row, where it was added, since the grid is not sorted again.
    EXPECT_EQ(codes(screen), (Lines{"A", "B", "AA"}));
    other->unlock();
    // The same screen saves once the lock is gone, without being opened again, so the refused
    // attempt has lost none of the edits.
    EXPECT_TRUE(screen.saveAndExit());
    EXPECT_EQ(stored(),
              (Lines{"A|changed|0.00|0.00|F", "AA||0.00|0.00|F", "B|desc B|0.00|0.00|F"}));
    finish();
}

TEST_P(CouponsTest, TwoWorkstationsSavingOneNewCodeAtOnceStoreItOnce) {
    constexpr int kCodes = 20;
    // The folder lies under the home that both processes use, so each can see the file the other
    // leaves there.
    const std::filesystem::path gate = m_config.home / "opened";
    std::filesystem::create_directories(gate);
    // The work runs in two child processes, which report through their return value: 0 for
    // success, 3 for a refused cell and 4 for a save that did not succeed.
    inChildWorkstations(
        2,
        [&](testing::ChildWorkstation& workstation, int child) {
            workstation.useTempdir();
            core::Session& s = workstation.session;
            // Each screen writes back its own rows on every save: both add the same codes.
            CouponCodesAddEdit screen(s);
            screen.open();
            // Both screens are open before either saves.
            std::ofstream(gate / std::to_string(child)).put('x');
            // Waits at most 500 x 10 ms, about five seconds, for both files and then goes on in
            // any case, so a child that did not start cannot hang the other one.
            for (int wait = 0; wait < 500 && !(std::filesystem::exists(gate / "0") &&
                                               std::filesystem::exists(gate / "1"));
                 ++wait) {
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            // Both children add C0 to C19, so each code is wanted twice, and whichever comes
            // second has to find the row already stored.
            for (int i = 0; i < kCodes; ++i) {
                screen.add();
                // `add()` puts its row at the end, so the last index is the one to fill.
                const size_t row = screen.rowCount() - 1;
                if (!screen.setCell(row, 0, "C" + std::to_string(i)) ||
                    !screen.setCell(row, column("descrip"), "from " + std::to_string(child))) {
                    return 3;
                }
                // A save refused while the other workstation writes is tried again.
                bool saved = false;
                for (int attempt = 0; attempt < 20 && !saved; ++attempt) {
                    saved = screen.save();
                }
                // `save()` has to leave the screen open for the next code, so a closed screen
                // counts as a failure as well.
                if (!saved || screen.closed()) {
                    for (const std::string& text : workstation.ui.messages(MessageKind::Message)) {
                        std::fprintf(stderr, "child %d: %s\n", child, text.c_str());
                    }
                    try {
                        // A database error shows no message of its own, so it is thrown again here
                        // to get its text into the output.
                        screen.rethrowPending();
                    } catch (const std::exception& error) {
                        std::fprintf(stderr, "child %d: %s\n", child, error.what());
                    }
                    return 4;
                }
            }
            return 0;
        },
        platform::DateTime(kToday, 14, 7, 9));
    Lines rows = stored();
    for (std::string& line : rows) {
        // Only the code is compared, because the description names whichever child wrote last:
        // "C7|from 1|0.00|0.00|F" becomes "C7".
        line = line.substr(0, line.find('|'));
    }
    const std::set<std::string> distinct(rows.begin(), rows.end());
    // Both counts are needed: 20 rows could still hold one code twice and lack another, and 20
    // different codes could come with extra rows.
    EXPECT_EQ(rows.size(), static_cast<size_t>(kCodes));
    EXPECT_EQ(distinct.size(), static_cast<size_t>(kCodes));
}

TEST_P(CouponsTest, TheGiftItemCellChecksTheItemAndOpensTheItemLookup) {
    // GIFT1 is the only item on file. OTHER, chosen by double click below, is kept without a
    // message, so a choice made in the lookup is not checked again.
    appendRow(data(), "skus", {{"item", Value("GIFT1")}, {"sku", Value("G1")}});
    struct Case {
        const char* name;
        std::string typed;
        bool doubleClick;
        std::string chosen;  // what the scripted lookup leaves; "" is Cancel
        bool lookupRuns;
        Lines messages;
        std::string cell;
    };
    const std::string notFound(kGiftItemNotFoundText);
    const std::vector<Case> cases = {
        {"an item on file is kept", "GIFT1", false, "", false, {}, "GIFT1"},
        {"an empty cell asks nothing", "", false, "", false, {}, ""},
        {"an unknown item empties the cell; Cancel leaves it empty",
         "NOPE",
         false,
         "",
         true,
         {notFound},
         ""},
        {"an unknown item, then a choice", "GIFT", false, "GIFT1", true, {notFound}, "GIFT1"},
        {"a double click chooses", "GIFT1", true, "OTHER", true, {}, "OTHER"},
        {"a double click cancelled changes nothing", "GIFT1", true, "", true, {}, "GIFT1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        core::Session& s = begin();
        std::vector<std::string> startedOn;
        // The scripted lookup records the item it was started on and leaves the choice of the case
        // in `itemvalue`. An empty choice, as on Cancel, leaves the cell as it stood.
        s.modules.add("sku_lookup", [&](core::Session& session, const std::vector<Value>& args) {
            startedOn.push_back(args.empty() ? "?" : args[0].text());
            session.setMemvar("itemvalue", Value(c.chosen));
        });
        CouponCodesAddEdit screen(s);
        screen.open();
        screen.add();
        // The cell itself accepts an unknown item. The check against the items comes with
        // `leaveGiftItem`, while `giftItemLookup` opens the lookup straight away.
        ASSERT_TRUE(screen.setCell(0, kGiftItemColumn, c.typed));
        if (c.doubleClick) {
            screen.giftItemLookup(0);
        } else {
            screen.leaveGiftItem(0);
        }
        // An item on file and an empty cell must not open the lookup, so for those cases nothing
        // may have been recorded.
        EXPECT_EQ(startedOn.size(), c.lookupRuns ? 1U : 0U);
        if (c.lookupRuns && !startedOn.empty()) {
            // The lookup starts on the cell's item: emptied after a refusal.
            EXPECT_EQ(startedOn[0], c.doubleClick ? c.typed : "");
        }
        EXPECT_EQ(messages(), c.messages);
        EXPECT_EQ(screen.cellText(0, kGiftItemColumn), c.cell);
        finish();
    }
}

TEST_P(CouponsTest, TheModuleRunsUnderBothNamesAndLeavesItsTwoKeysBound) {
    core::Session& s = begin();
    // The module is found under the mixed-case name and the lower-case one alike.
    EXPECT_TRUE(s.modules.has("Coupon_Codes_Add_Edit"));
    EXPECT_TRUE(s.modules.has("coupon_codes_add_edit"));
    // Checked before the run, so that finding the key bound later can be put down to the module.
    EXPECT_FALSE(s.keys.isBound("ALT+F5"));
    int shown = 0;
    // The callback runs while the module shows its form. It has to close the screen itself, and
    // the counter proves that it was called exactly once.
    m_rig->screens.expectForm<CouponCodesAddEdit>([&](CouponCodesAddEdit& screen) {
        ++shown;
        EXPECT_TRUE(s.keys.isBound("ALT+F5"));
        EXPECT_TRUE(s.keys.isBound("ALT+F9"));
        screen.exit();
    });
    EXPECT_TRUE(s.modules.run(s, "Coupon_Codes_Add_Edit"));
    EXPECT_EQ(shown, 1);
    // The keys stay bound after the form has closed; the module does not take them back.
    EXPECT_TRUE(s.keys.isBound("ALT+F5"));
    EXPECT_TRUE(s.keys.isBound("ALT+F9"));
    // Confirms that the expected form was really shown and that none is left waiting.
    EXPECT_TRUE(m_rig->screens.done());
    finish();
}

QUORVANE_INSTANTIATE_ENGINES(CouponsTest);

}  // namespace
}  // namespace quorvane::marketing
