// The store export's criteria check over a candidate list on a data set, both engines:
// lines looked up, the criteria text from the first row, an existing batch's rows, an
// unset criteria row, and the list left filtered to the rows that may still go.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/table_open.h"
#include "exports/store_to_main_site/check_export_criteria.h"
#include "platform/store/schema.h"
#include "platform/store/work_table.h"
#include "support/data_set_screen_fixture.h"

namespace quorvane::testing {
namespace {

using platform::Date;
using platform::Value;
using Texts = std::vector<std::string>;

class CheckExportCriteriaTest : public DataSetScreenTest {
protected:
    void SetUp() override {
        DataSetScreenTest::SetUp();
        // With all three tables emptied, each test decides for itself whether a criteria row
        // exists, and only the two lines added below can be found.
        emptyTables(data(), {"settings_exp2dvp", "items", "orders"});
        // Orders 1001 and 1003 get one line each. 1002 gets none, so the lookup of its lines comes
        // back empty.
        appendRow(data(), "items", {{"ordernum", Value(int64_t{1001})}, {"item", Value("A1")}});
        appendRow(data(), "items", {{"ordernum", Value(int64_t{1003})}, {"item", Value("A1")}});
    }

    // Builds a work table of three orders that differ only in number and in the processed and
    // completed flags. Every row starts as "No ", so a "Yes" read back later was written by the
    // check. The caller owns the table.
    std::unique_ptr<platform::WorkTable> candidates(core::Session& s) {
        platform::TableDef def{
            .name = "srchtemp_exp2dvp_test",
            .database = platform::DatabaseKind::Work,
            .fields = {{"ordernum", 'N', 10, 0},
                       {"shipvia", 'N', 3, 0},
                       {"odr_type", 'C', 1, 0},
                       {"odr_status", 'C', 1, 0},
                       {"processed", 'L', 1, 0},
                       {"completed", 'L', 1, 0},
                       {"fits_crit", 'C', 3, 0},
                       {"exp_cmts", 'M', 10, 0},
                       {"neverexp", 'L', 1, 0}},
        };
        auto table = platform::WorkTable::create(
            s.store().work(), std::make_shared<const platform::TableSchema>(def));
        auto add = [&](int64_t n, bool processed, bool completed) {
            (void)table->appendBlank();
            table->replace({{"ordernum", Value(n)},
                            {"odr_type", Value("S")},
                            {"processed", Value(processed)},
                            {"completed", Value(completed)},
                            {"fits_crit", Value("No ")}});
        };
        add(1001, false, false);  // not authorised
        add(1002, true, false);   // no lines
        add(1003, true, true);    // completed
        return table;
    }

    // Walks the table as it stands, so a filter left on it hides rows from the result. Calling
    // this before and after clearing the filter tells a hidden row from a changed one. The table
    // is left at its end, hence the goTop() before a single field is read.
    static Texts rows(platform::Table& t) {
        Texts out;
        for (t.goTop(); !t.eof(); t.skip()) {
            out.push_back(std::to_string(platform::integerOf(t.get("ordernum"))) + "|" +
                          platform::textOf(t.get("fits_crit")) + "|" +
                          (platform::logicalOf(t.get("neverexp")) ? "T" : "F"));
        }
        return out;
    }
};

TEST_P(CheckExportCriteriaTest, ANewBatchIsJudgedAndHiddenRowsFiltered) {
    core::Session& s = begin();
    appendRow(data(), "settings_exp2dvp", {{"exp_procss", Value(true)}});
    auto list = candidates(s);
    const exports::CriteriaCheck check = exports::checkExportCriteria(s, *list, false);
    EXPECT_TRUE(check.usable);
    EXPECT_EQ(check.text, "processed");  // the first row is not a return, yet listed
    // 1002 has no lines: hidden for good; 1001 stays though it does not fit.
    EXPECT_EQ(rows(*list), (Texts{"1001|No|F", "1003|Yes|F"}));
    list->goTop();
    // The general sentence comes first and the reason follows after two carriage returns, both in
    // the same memo.
    EXPECT_EQ(platform::textOf(list->get("exp_cmts")),
              "Order does not fit the export criteria.  This order will not be exported.\r"
              "\rThis order's payment has not be authorized (processed).\r");
    // An empty function takes the filter off, which brings 1002 back into view and shows that it
    // was marked with neverexp, not deleted.
    list->setFilter(std::function<bool(const platform::Record&)>{});
    EXPECT_EQ(rows(*list), (Texts{"1001|No|F", "1002|No|T", "1003|Yes|F"}));
    finish();
}

TEST_P(CheckExportCriteriaTest, AnOldBatchFitsWholeAndAnUnsetRowFitsWithItsComment) {
    core::Session& s = begin();
    {
        // The inner block destroys this list before candidates() creates another work table under
        // the same name.
        auto list = candidates(s);
        const exports::CriteriaCheck check = exports::checkExportCriteria(s, *list, false);
        EXPECT_FALSE(check.usable);
        EXPECT_EQ(check.text, "");
        // Without a settings row nothing is judged: even 1002, which has no lines, becomes "Yes"
        // and stays visible.
        EXPECT_EQ(rows(*list), (Texts{"1001|Yes|F", "1002|Yes|F", "1003|Yes|F"}));
        list->goTop();
        EXPECT_EQ(platform::textOf(list->get("exp_cmts")),
                  "SETTINGS table has not been set up.  Unable to narrow list of orders using "
                  "export criteria.");
    }
    // This criterion is set, but the check below passes true for an existing batch. The completed
    // order 1003 therefore still ends as "Yes", and the criteria text stays empty.
    appendRow(data(), "settings_exp2dvp", {{"not_compl", Value(true)}});
    auto list = candidates(s);
    const exports::CriteriaCheck check = exports::checkExportCriteria(s, *list, true);
    EXPECT_TRUE(check.usable);
    EXPECT_EQ(check.text, "");
    EXPECT_EQ(rows(*list), Texts{});  // every row previously exported
    list->setFilter(std::function<bool(const platform::Record&)>{});
    // Fitting and being hidden are separate: each row reads "Yes" and also carries neverexp, which
    // is what emptied the filtered list.
    EXPECT_EQ(rows(*list), (Texts{"1001|Yes|T", "1002|Yes|T", "1003|Yes|T"}));
    list->goTop();
    EXPECT_EQ(platform::textOf(list->get("exp_cmts")), "This order was previously exported.");
    finish();
}

QUORVANE_INSTANTIATE_ENGINES(CheckExportCriteriaTest);

}  // namespace
}  // namespace quorvane::testing
