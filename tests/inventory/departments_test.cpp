/*
 * Checks the department list, the choice of a list row, the add and edit screen, and the module
 * that launches it. Rows are seeded and read back through handles separate from the session's, so
 * the tests see what is stored and not what a screen remembers. A test runs between begin() and
 * finish(), except the one that works in child processes. An edit also needs the session's subdept
 * standing on the row to change before the screen is built.
 */
#include "inventory/departments.h"

#include <chrono>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "core/session.h"
#include "core/table_open.h"
#include "inventory/inventory_modules.h"
#include "platform/store/database.h"
#include "platform/store/record.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "platform/store/transaction.h"
#include "platform/ui/scripted_ui.h"
#include "support/child_processes.h"
#include "inventory/inventory_screen_fixture.h"
#include "support/installation_fixture.h"

namespace quorvane::inventory {
namespace {

using platform::MessageKind;
using platform::Table;
using platform::Value;

/// A stored department: code, description, sale department, format, deleted mark.
struct Dept {
    std::string code;
    std::string desc;
    // The defaults match what the screen stores for a new department, 001 and A, so a seeded row
    // and an added one read alike unless a case sets other values to show that an edit keeps them.
    std::string sale = "001";
    std::string fmt = "A";
    // Set for a row that is appended and then marked deleted, so it was once on file but must not
    // count as a department.
    bool deleted = false;
};

class DepartmentsTest : public testing::InventoryScreenTest {
protected:
    /// `subdept` open and `ardepts` built, as the data-set opening leaves them.
    void prepare(core::Session& s) override {
        // The order matters: LoadDeptArr builds the list from the session's open subdept.
        core::OPENTABLE(s, "subdept", s.dataSet.datadir, core::ModeClause::SHARED);
        LoadDeptArr(s);
    }

    /// Stores departments as another workstation would, in the order given.
    void addDepts(const std::vector<Dept>& depts) {
        // The handle has an alias of its own, so the session's subdept keeps its order and its
        // current row.
        auto table = data().open(*m_registry.find("subdept"), "subdept_add");
        for (const Dept& d : depts) {
            platform::Record row(table->schema());
            row.set("dept", Value(d.code));
            row.set("dept_desc", Value(d.desc));
            row.set("sale_dept", Value(d.sale));
            row.set("dept_fmt", Value(d.fmt));
            (void)table->append(row);
            // The delete applies to the row just appended, where append leaves this handle
            // standing.
            if (d.deleted) {
                table->deleteRecord();
            }
        }
    }

    /// The undeleted departments as "code|description|sale department|format", natural order.
    std::vector<std::string> stored() {
        // No order is set, so rows come in the sequence they were added, and a new department is
        // expected last. The loop has no test for deleted rows; the handle itself passes over
        // them.
        auto table = data().open(*m_registry.find("subdept"), "subdept_read");
        std::vector<std::string> out;
        for (table->goTop(); !table->eof(); table->skip()) {
            out.push_back(platform::rtrim(table->get("dept").text()) + "|" +
                          platform::rtrim(table->get("dept_desc").text()) + "|" +
                          platform::rtrim(table->get("sale_dept").text()) + "|" +
                          platform::rtrim(table->get("dept_fmt").text()));
        }
        return out;
    }

    /// The session's `ardepts` as "description|code|sale department".
    static std::vector<std::string> list(const core::Session& s) {
        // Column 0 is the description and column 1 the code, the reverse of the order used by
        // stored(); expected texts for the two helpers cannot be swapped.
        std::vector<std::string> out;
        for (const auto& row : s.arrays.ardepts) {
            out.push_back(platform::rtrim(row[0].text()) + "|" + platform::rtrim(row[1].text()) +
                          "|" + platform::rtrim(row[2].text()));
        }
        return out;
    }

    /// Stands the session's `subdept` on the first row of a code, as the SKU list's filter
    /// screen does before an edit.
    static void standOn(core::Session& s, const std::string& code) {
        // Leaves the session's table in dept order on the row found. The fatal assertions end this
        // helper only, not the test that called it, which goes on with the failure recorded.
        Table* table = s.area("subdept");
        ASSERT_NE(table, nullptr);
        ASSERT_TRUE(table->setOrder("dept"));
        ASSERT_TRUE(table->seek(Value(code), platform::SeekMode::Exact)) << code;
    }

};

// --- the department list ------------------------------------------------------------------

TEST_P(DepartmentsTest, TheListIsSortedByDescriptionOrIsTheOneNoneRow) {
    struct Case {
        const char* name;
        std::vector<Dept> depts;
        std::vector<std::string> expected;
    };
    // The last case tells a stable sort by description from one that falls back on the code: B2
    // was added before B1 and both are BOOKS, so B2 stays first, although B1 is the lower code. An
    // empty list still has one row, so callers can always index row 0.
    const std::vector<Case> cases = {
        {"no department", {}, {"None|00000|000"}},
        {"deleted departments do not count",
         {{"TOYS", "TOYS", "001", "A", true}},
         {"None|00000|000"}},
        {"ascending by description",
         {{"S1", "SHOES"}, {"A1", "APPAREL"}, {"T1", "TOYS", "002"}},
         {"APPAREL|A1|001", "SHOES|S1|001", "TOYS|T1|002"}},
        {"one description keeps the natural order",
         {{"B2", "BOOKS"}, {"A9", "ART"}, {"B1", "BOOKS"}, {"X", "OLD", "001", "A", true}},
         {"ART|A9|001", "BOOKS|B2|001", "BOOKS|B1|001"}},
    };
    core::Session& s = begin();
    // One session serves all the cases, so each empties the table and calls LoadDeptArr again,
    // which also shows that a rebuild replaces the former rows and does not add to them.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        emptyTable("subdept");
        addDepts(c.depts);
        Table* table = s.area("subdept");
        ASSERT_NE(table, nullptr);
        ASSERT_TRUE(table->setOrder("dept"));
        // The table is put on its last row in dept order, a place that building the list would
        // disturb if it did not restore both order and row afterwards.
        table->goBottom();
        const int64_t here = table->recno();
        LoadDeptArr(s);
        EXPECT_EQ(list(s), c.expected);
        // The caller's place in the table is kept.
        EXPECT_EQ(table->order(), "dept");
        EXPECT_EQ(table->recno(), here);
    }
    finish();
}

TEST_P(DepartmentsTest, ARememberedRowOutsideTheListIsTheFirstAndItsCodesGoToTheStockRecord) {
    struct Case {
        const char* name;
        std::vector<Dept> depts;
        int64_t remembered;
        size_t row;
        std::string dept;
        std::string salesdept;
    };
    // A remembered number counts from 1 while the result counts from 0: with APPAREL and SHOES in
    // the list, 2 gives row 1, the SHOES department S1. With the same two rows, 3 is past the end
    // and gives row 0, as 0 and -4 do.
    const std::vector<Case> cases = {
        {"the None row of an empty table", {}, 1, 0, "00000", "000"},
        {"0 is the first row", {{"S1", "SHOES"}, {"A1", "APPAREL", "002"}}, 0, 0, "A1", "002"},
        {"a row of the list", {{"S1", "SHOES", "003"}, {"A1", "APPAREL"}}, 2, 1, "S1", "003"},
        {"past the last row is the first", {{"S1", "SHOES"}, {"A1", "APPAREL"}}, 3, 0, "A1", "001"},
        {"below 0 is the first", {{"S1", "SHOES"}}, -4, 0, "S1", "001"},
    };
    core::Session& s = begin();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        emptyTable("subdept");
        addDepts(c.depts);
        LoadDeptArr(s);
        const size_t row = departmentRow(s, c.remembered);
        EXPECT_EQ(row, c.row);
        // The stock record is built in memory from the table definition alone and is never stored;
        // applyDepartment only fills its fields.
        platform::Record skumast(*m_registry.find("skumast"));
        // Both fields start with a value no case expects, so a field left untouched fails, even
        // for the None row, whose codes 00000 and 000 must be written like any others.
        skumast.set("dept", Value("OLD"));
        skumast.set("salesdept", Value("OLD"));
        applyDepartment(s, row, skumast);
        EXPECT_EQ(platform::rtrim(skumast.get("dept").text()), c.dept);
        EXPECT_EQ(platform::rtrim(skumast.get("salesdept").text()), c.salesdept);
    }
    finish();
}

// --- the screen ---------------------------------------------------------------------------

TEST_P(DepartmentsTest, SaveAddsOnceAndEditsOnlyTheDescription) {
    struct Case {
        const char* name;
        std::vector<Dept> depts;
        SkuDeptMode mode;
        std::string editCode;  // the row the caller stands on for an edit
        bool goneBeforeSave;   // another workstation deletes that row meanwhile
        std::string code;      // typed in Add mode
        std::string desc;
        // Saved and closed are separate results: a duplicate code leaves both false so the user
        // can correct it, while an edit whose row has gone is not saved but closes all the same,
        // as there is nothing left to correct.
        bool saved;
        bool closed;
        std::vector<std::string> messages;
        std::vector<std::string> expected;
    };
    const std::string exists(kDeptExistsText);
    const std::string missing(kDeptNotFoundText);
    // Texts are trimmed and put in capitals on the way to the table, so " ap " is stored as AP.
    // Duplicates are judged on the trimmed, whole code among undeleted rows: TOY is accepted
    // beside TOYS, two blanks match a stored empty code, and a deleted TOYS does not block a new
    // one. An edit changes the description alone: S1 keeps 002 and B, and a code stored as ab is
    // found and stays in lower case.
    const std::vector<Case> cases = {
        {"a new code",
         {},
         SkuDeptMode::Add,
         "",
         false,
         "toys",
         "toys & games",
         true,
         true,
         {},
         {"TOYS|TOYS & GAMES|001|A"}},
        {"blanks around the texts are dropped",
         {{"S1", "SHOES", "002", "B"}},
         SkuDeptMode::Add,
         "",
         false,
         " ap ",
         "  apparel  ",
         true,
         true,
         {},
         {"S1|SHOES|002|B", "AP|APPAREL|001|A"}},
        {"a code on file is refused and the screen stays",
         {{"TOYS", "TOYS"}},
         SkuDeptMode::Add,
         "",
         false,
         "TOYS",
         "MORE TOYS",
         false,
         false,
         {exists},
         {"TOYS|TOYS|001|A"}},
        {"a code on file compared whole, not by its beginning",
         {{"TOYS", "TOYS"}},
         SkuDeptMode::Add,
         "",
         false,
         "TOY",
         "TOY",
         true,
         true,
         {},
         {"TOYS|TOYS|001|A", "TOY|TOY|001|A"}},
        {"a deleted code may be added again",
         {{"TOYS", "TOYS", "001", "A", true}},
         SkuDeptMode::Add,
         "",
         false,
         "TOYS",
         "TOYS",
         true,
         true,
         {},
         {"TOYS|TOYS|001|A"}},
        {"an empty code is taken once",
         {},
         SkuDeptMode::Add,
         "",
         false,
         "",
         "NONE",
         true,
         true,
         {},
         {"|NONE|001|A"}},
        {"a second empty code is a duplicate",
         {{"", "NONE"}},
         SkuDeptMode::Add,
         "",
         false,
         "  ",
         "OTHER",
         false,
         false,
         {exists},
         {"|NONE|001|A"}},
        {"an edit writes the description only",
         {{"S1", "SHOES", "002", "B"}, {"A1", "APPAREL"}},
         SkuDeptMode::Edit,
         "S1",
         false,
         "",
         " footwear ",
         true,
         true,
         {},
         {"S1|FOOTWEAR|002|B", "A1|APPAREL|001|A"}},
        {"an edit of a code stored in lower case",
         {{"ab", "shoes"}},
         SkuDeptMode::Edit,
         "ab",
         false,
         "",
         "boots",
         true,
         true,
         {},
         {"ab|BOOTS|001|A"}},
        {"an edit of a department deleted meanwhile",
         {{"S1", "SHOES"}},
         SkuDeptMode::Edit,
         "S1",
         true,
         "",
         "FOOTWEAR",
         false,
         true,
         {missing},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The rows are stored before begin(), and begin() and finish() bracket every case. The
        // messages are compared whole, so none may carry over from the case before.
        emptyTable("subdept");
        addDepts(c.depts);
        core::Session& s = begin();
        if (c.mode == SkuDeptMode::Edit) {
            // The screen reads the current row when it is built, so the table has to be placed
            // before the constructor runs.
            standOn(s, c.editCode);
        }
        SkuDept screen(s, c.mode);
        if (c.mode == SkuDeptMode::Edit) {
            EXPECT_EQ(screen.deptCode(), c.editCode);
            EXPECT_FALSE(screen.codeEditable());
        } else {
            // An added department starts blank, whatever row the session's table happens to stand
            // on.
            EXPECT_EQ(screen.deptCode(), "");
            EXPECT_EQ(screen.deptDesc(), "");
            EXPECT_TRUE(screen.setDeptCode(c.code));
        }
        EXPECT_TRUE(screen.setDeptDesc(c.desc));
        if (c.goneBeforeSave) {
            // The delete falls between building the screen and saving, through another handle. The
            // screen still holds the old texts, so save() has to look the row up again to notice
            // that it is gone.
            auto table = data().open(*m_registry.find("subdept"), "subdept_gone");
            ASSERT_TRUE(table->setOrder("dept"));
            ASSERT_TRUE(table->seek(Value(c.editCode), platform::SeekMode::Exact));
            table->deleteRecord();
        }
        // The return value and saved() must agree; closed() is checked apart because a failed save
        // can end either way.
        EXPECT_EQ(screen.save(), c.saved);
        EXPECT_EQ(screen.saved(), c.saved);
        EXPECT_EQ(screen.closed(), c.closed);
        EXPECT_EQ(messages(), c.messages);
        EXPECT_EQ(stored(), c.expected);
        finish();
    }
}

TEST_P(DepartmentsTest, TextPastAFieldsWidthIsRefusedAsTyped) {
    struct Case {
        const char* name;
        SkuDeptMode mode;
        bool code;  // the code field, else the description
        std::string typed;
        bool taken;
        std::string kept;
    };
    const std::string fifty(50, 'd');
    // The width is checked on the text as typed, before blanks are dropped: " ab12 " has six
    // characters and is refused, although the trimmed code would have four. Five accented letters
    // take ten bytes but count as five, so they fit, and they are kept in lower case. A refused
    // text leaves the former value whole; it is not cut to fit.
    const std::vector<Case> cases = {
        {"a code as wide as the field", SkuDeptMode::Add, true, "ab123", true, "AB123"},
        {"a code one character too wide", SkuDeptMode::Add, true, "ab1234", false, "OLD"},
        {"a wide code of blanks around it", SkuDeptMode::Add, true, " ab12 ", false, "OLD"},
        {"characters are counted, not bytes", SkuDeptMode::Add, true,
         "\xc3\xa9\xc3\xa9\xc3\xa9"
         "\xc3\xa9\xc3\xa9",
         true, "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9"},
        {"the code of an edit cannot be typed", SkuDeptMode::Edit, true, "NEW", false, "OLD"},
        {"a description as wide as the field", SkuDeptMode::Add, false, fifty, true,
         std::string(50, 'D')},
        {"a description one character too wide", SkuDeptMode::Add, false, fifty + "x", false,
         "OLD"},
    };
    // The stored code is OLD so that an edit starts from the same value the Add cases type in, and
    // every refusal can be checked against one kept text.
    addDepts({{"OLD", "OLD"}});
    core::Session& s = begin();
    standOn(s, "OLD");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SkuDept screen(s, c.mode);
        if (c.mode == SkuDeptMode::Add) {
            // Only an Add accepts a code. For the Edit case the code comes from the row the table
            // stands on, and typing one is refused even though NEW would fit.
            ASSERT_TRUE(screen.setDeptCode("old"));
        }
        ASSERT_TRUE(screen.setDeptDesc("old"));
        if (c.code) {
            EXPECT_EQ(screen.setDeptCode(c.typed), c.taken);
            EXPECT_EQ(screen.deptCode(), c.kept);
        } else {
            EXPECT_EQ(screen.setDeptDesc(c.typed), c.taken);
            EXPECT_EQ(screen.deptDesc(), c.kept);
        }
    }
    // The limits the cases rest on: five characters for the code and fifty for the description.
    const SkuDept screen(s, SkuDeptMode::Add);
    EXPECT_EQ(screen.codeWidth(), 5);
    EXPECT_EQ(screen.descWidth(), 50);
    finish();
}

// Another workstation holds the departments in a write of its own for every try: the add
// says so, writes nothing and keeps the screen open; once it is done the same Save adds.
TEST_P(DepartmentsTest, AnAddWhileTheTableIsHeldElsewhereIsRefusedWhole) {
    using namespace std::chrono_literals;
    // The wait for a held table is cut short because the holder lives in this same thread: it
    // cannot let go while save() is waiting. It is set before begin(), ahead of the handles this
    // test opens.
    m_config.busyTimeout = 10ms;
    core::Session& s = begin();
    SkuDept screen(s, SkuDeptMode::Add);
    EXPECT_TRUE(screen.setDeptCode("TOYS"));
    {
        auto theirs = data().open(*m_registry.find("subdept"), "subdept_held");
        // The hold lasts for the whole scope, so the refusal, the open screen and the message are
        // all checked while the other write is still in progress.
        platform::SerialWrite held(*theirs);
        EXPECT_FALSE(screen.save());
        EXPECT_FALSE(screen.closed());
        EXPECT_EQ(messages(), std::vector<std::string>{std::string(kDepartmentsBusyText)});
        // Nothing was written under the hold; the commit merely ends it, so any row found
        // afterwards would have come from the refused Save.
        held.commit();
    }
    EXPECT_EQ(stored(), std::vector<std::string>{});
    // The same screen is used again without retyping, which shows that the refusal kept the code.
    // No description was given, and an empty one is stored as it is, hence the gap in
    // "TOYS||001|A".
    EXPECT_TRUE(screen.save());
    EXPECT_TRUE(screen.closed());
    EXPECT_EQ(stored(), std::vector<std::string>{"TOYS||001|A"});
    finish();
}

TEST_P(DepartmentsTest, CancelAsksAndWritesNothing) {
    for (const bool yes : {true, false}) {
        SCOPED_TRACE(yes ? "Yes" : "No");
        core::Session& s = begin();
        SkuDept screen(s, SkuDeptMode::Add);
        EXPECT_TRUE(screen.setDeptCode("TOYS"));
        // The answer must be queued before cancel() asks. Yes closes the screen and No leaves it
        // open, but neither counts as saved nor writes the typed code.
        ui().expectYesNo("Cancel Changes?", yes);
        screen.cancel();
        EXPECT_EQ(screen.closed(), yes);
        EXPECT_FALSE(screen.saved());
        EXPECT_EQ(stored(), std::vector<std::string>{});
        finish();
    }
}

// --- the launcher -------------------------------------------------------------------------

TEST_P(DepartmentsTest, TheModuleAddsTwiceAndEditsThenTheListIsBuiltAgain) {
    // The departments are stored before begin(), which builds the list through prepare(), so they
    // are already in it at the first check.
    addDepts({{"S1", "SHOES"}, {"A1", "APPAREL"}, {"T1", "TOYS"}});
    core::Session& s = begin();
    EXPECT_EQ(list(s), (std::vector<std::string>{"APPAREL|A1|001", "SHOES|S1|001", "TOYS|T1|001"}));

    // Adding TOYS twice: the second Save keeps the screen open for a correction.
    screens().expectForm<SkuDept>([&](SkuDept& screen) {
        // The callback runs inside modules.run, while the module has the form up. It is therefore
        // registered before the call, and the duplicate and its correction both happen in one
        // showing of the form.
        EXPECT_EQ(screen.mode(), SkuDeptMode::Add);
        EXPECT_TRUE(screen.setDeptCode("T1"));
        EXPECT_TRUE(screen.setDeptDesc("GAMES"));
        EXPECT_FALSE(screen.save());
        EXPECT_FALSE(screen.closed());
        EXPECT_TRUE(screen.setDeptCode("G1"));
        EXPECT_TRUE(screen.save());
    });
    EXPECT_TRUE(s.modules.run(s, "skudept", {Value("ADD")}));
    EXPECT_EQ(messages(), std::vector<std::string>{std::string(kDeptExistsText)});
    // The list was rebuilt by the module itself, with no LoadDeptArr here: GAMES takes its place
    // between APPAREL and SHOES, while the refused T1 left no second row.
    EXPECT_EQ(list(s), (std::vector<std::string>{"APPAREL|A1|001", "GAMES|G1|001", "SHOES|S1|001",
                                                 "TOYS|T1|001"}));

    // An edited description moves the department to its new place.
    standOn(s, "T1");
    screens().expectForm<SkuDept>([&](SkuDept& screen) {
        EXPECT_EQ(screen.mode(), SkuDeptMode::Edit);
        // The description comes from the row T1 that standOn chose, since the module is given no
        // code, only the word EDIT.
        EXPECT_EQ(screen.deptDesc(), "TOYS");
        EXPECT_TRUE(screen.setDeptDesc("ACCESSORIES"));
        EXPECT_TRUE(screen.save());
    });
    EXPECT_TRUE(s.modules.run(s, "skudept", {Value("EDIT")}));
    // T1 moves from the fourth row to the first, because ACCESSORIES sorts ahead of APPAREL; a row
    // number remembered from before the edit may now mean another department.
    EXPECT_EQ(list(s), (std::vector<std::string>{"ACCESSORIES|T1|001", "APPAREL|A1|001",
                                                 "GAMES|G1|001", "SHOES|S1|001"}));
    // With nothing remembered, the choice is row 0 of the rebuilt list.
    EXPECT_EQ(departmentRow(s, 0), 0u);

    // A cancelled screen writes nothing; the list is read again all the same.
    addDepts({{"N1", "NEW ELSEWHERE"}});
    // N1 was stored behind the session's back, so it reaches the list only if the module reads the
    // table again after a cancel.
    screens().expectForm<SkuDept>([&](SkuDept& screen) {
        EXPECT_TRUE(screen.setDeptCode("X1"));
        ui().expectYesNo("Cancel Changes?", true);
        screen.cancel();
    });
    EXPECT_TRUE(s.modules.run(s, "skudept", {Value("ADD")}));
    // Four departments plus N1 make five; a sixth would mean the cancelled X1 had been written.
    EXPECT_EQ(list(s).size(), 5u);
    EXPECT_EQ(stored().size(), 5u);
    finish();
}

// Two processes, each with its own store and session on the same data set, add the same codes
// at the same time: each code is stored once, and every other add of it is told so.
TEST_P(DepartmentsTest, TwoSessionsAddingOneCodeAtOnceStoreItOnce) {
    // Both processes try D0 to D39, which makes 80 adds for 40 codes: 40 must be stored and the
    // other 40 refused.
    constexpr int kCodes = 40;
    inChildWorkstations(2, [&](testing::ChildWorkstation& workstation, int) {
        core::Session& s = workstation.session;
        // A child does not go through prepare(), so it opens subdept itself. The list is not
        // built, as the adds do not depend on it here.
        core::OPENTABLE(s, "subdept", s.dataSet.datadir, core::ModeClause::SHARED);
        int refused = 0;
        for (int i = 0; i < kCodes; ++i) {
            SkuDept screen(s, SkuDeptMode::Add);
            (void)screen.setDeptCode("D" + std::to_string(i));
            (void)screen.setDeptDesc("DEPT " + std::to_string(i));
            // Which process wins a code depends on timing, so refusals are counted and no fixed
            // number is expected of either child.
            if (!screen.save()) {
                ++refused;
            }
        }
        const std::vector<std::string> shown = workstation.ui.messages(MessageKind::Message);
        for (const std::string& text : shown) {
            // A refusal for any other reason, such as a busy table, ends the child with 3: a
            // competing write has to be waited out, and only a duplicate may be reported.
            if (text != kDeptExistsText) {
                return 3;
            }
        }
        // Every refusal must have shown exactly one message; 4 reports a mismatch, and 0 is
        // success.
        return static_cast<int>(shown.size()) == refused ? 0 : 4;
    });
    const std::vector<std::string> rows = stored();
    // Both processes derive the description from the same number, so a code stored twice gives two
    // equal texts that fall together in the set. The row count shows that none is missing or
    // extra, the set that none is repeated.
    const std::set<std::string> distinct(rows.begin(), rows.end());
    EXPECT_EQ(rows.size(), static_cast<size_t>(kCodes));
    EXPECT_EQ(distinct.size(), static_cast<size_t>(kCodes));
}

// The TEST_P bodies above run only through this instantiation, once for each engine it supplies.
QUORVANE_INSTANTIATE_ENGINES(DepartmentsTest);

}  // namespace
}  // namespace quorvane::inventory
