// selectRows and selectNumberedRows: chosen fields of the rows meeting field matches, in
// natural order, from a table's live view or its full table.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/store/database.h"
#include "platform/store/row_select.h"
#include "platform/store/table.h"
#include "support/store_fixture.h"

namespace quorvane::platform {
namespace {

// Gives each test a small customer table in which the order of appending differs from the order of
// the custnum index, so natural order can be told apart from key order.
class RowSelectTest : public testing::StoreTest {
protected:
    void declare(SchemaRegistry& r) override {
        r.add(TableDef{"cust",
                       DatabaseKind::DataSet,
                       {{"custnum", 'N', 10, 0}, {"lastname", 'C', 12, 0}, {"zone", 'N', 3, 0}},
                       {{"custnum", "custnum"}}});
    }

    Table& cust() {
        // The table is created and opened on the first call only; later calls return the same
        // object, with its current row kept.
        if (!m_cust) {
            Database& db = dataSet();
            db.createTable(*m_registry.find("cust"));
            m_cust = db.open(*m_registry.find("cust"), "cust");
        }
        return *m_cust;
    }

    void add(int64_t num, const char* last, int64_t zone) {
        Record r(cust().schema());
        r.set("custnum", Value(num));
        r.set("lastname", Value(last));
        r.set("zone", Value(zone));
        (void)cust().append(r);
    }

    void TearDown() override {
        // The table is let go before the base class tears down the store it was opened from.
        m_cust.reset();
        StoreTest::TearDown();
    }

    std::unique_ptr<Table> m_cust;
};

TEST_P(RowSelectTest, ReadsTheMatchingRowsWithOrWithoutTheirNumbers) {
    add(30, "Cole", 1);
    add(10, "Abel", 2);
    add(20, "Bede", 1);
    add(40, "Dunn", 1);
    // Dunn was appended fourth, so record 4 is the row deleted. It meets the zone match, so only
    // its deletion can keep it out of the live results.
    ASSERT_TRUE(cust().go(4));
    cust().deleteRecord();
    Table& t = cust();
    const auto plain =
        selectRows(t.database(), t.schema(), t.physicalName(), {{"zone", Value(1)}}, {"lastname"});
    ASSERT_EQ(plain.size(), 2u);
    // Cole (30) precedes Bede (20) because Cole was appended first; order by custnum would reverse
    // them.
    EXPECT_EQ(plain[0][0].text(), "Cole");
    EXPECT_EQ(plain[1][0].text(), "Bede");

    const auto numbered = selectNumberedRows(t.database(), t.schema(), t.physicalName(),
                                             {{"zone", Value(1)}}, {"custnum", "lastname"});
    ASSERT_EQ(numbered.size(), 2u);
    // Column 0 holds the record number, so the requested fields start at column 1.
    EXPECT_EQ(numbered[0][0].integer(), 1);
    EXPECT_EQ(numbered[0][1].integer(), 30);
    EXPECT_EQ(numbered[0][2].text(), "Cole");
    // Bede is the second match but record 3: Abel, record 2, is in zone 2 and still counts in the
    // numbering.
    EXPECT_EQ(numbered[1][0].integer(), 3);
    EXPECT_EQ(numbered[1][1].integer(), 20);

    // The full table holds the deleted row too.
    const auto all = selectNumberedRows(t.database(), t.schema(), t.physicalName() + "__all",
                                        {{"zone", Value(1)}}, {"lastname"});
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[2][0].integer(), 4);
    EXPECT_EQ(all[2][1].text(), "Dunn");
}

QUORVANE_INSTANTIATE_ENGINES(RowSelectTest);

}  // namespace
}  // namespace quorvane::platform
