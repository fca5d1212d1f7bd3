// Views of undeleted rows under another name: a data set copied as a whole (its folder on
// SQLite, its tables into another schema on PostgreSQL) opens and reads its own rows, and a
// data set whose views were written naming their schema is repaired when it is opened.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/store/connection.h"
#include "platform/store/database.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "support/store_fixture.h"

namespace quorvane::platform {
namespace {

class DatabaseViewsTest : public testing::StoreTest {
protected:
    void declare(SchemaRegistry& r) override {
        if (r.find("cust") != nullptr) {
            return;
        }
        r.add(TableDef{.name = "cust",
                       .database = DatabaseKind::DataSet,
                       .fields = {{"custnum", 'N', 10, 0}, {"lastname", 'C', 20, 0}},
                       .tags = {{"custnum", "custnum"}}});
    }

    /// The data set `good` with two customers, the second one deleted.
    void makeGood() {
        Database& good = store().createDataSet("good");
        good.createTable(store().registry().get("cust"));
        auto cust = good.open(store().registry().get("cust"), "cust");
        Record row(cust->schema());
        row.set("custnum", Value(int64_t{7}));
        row.set("lastname", Value("Good"));
        cust->append(row);
        row.set("custnum", Value(int64_t{8}));
        cust->append(row);
        cust->deleteRecord();
    }

    /// The views of the data set's database as the engine stores them: name and text.
    std::vector<std::string> storedViews(Database& db) {
        std::vector<std::string> views;
        const std::string sql =
            engine() == Engine::Sqlite
                ? "SELECT name || ': ' || sql FROM \"" + db.schemaName() +
                      "\".sqlite_schema WHERE type = 'view' AND ? = ? ORDER BY name"
                : "SELECT viewname || ': ' || definition FROM pg_views WHERE schemaname = ? "
                  "AND ? = ? ORDER BY viewname";
        auto st = db.connection().prepare(sql);
        if (engine() == Engine::Sqlite) {
            st->bindAll({Value(1), Value(1)});
        } else {
            st->bindAll({Value(db.schemaName()), Value(1), Value(1)});
        }
        while (st->step()) {
            views.push_back(st->columnText(0));
        }
        return views;
    }

    /// The names in `cust` of `other`, read through a fresh store as a later session would.
    std::vector<std::string> custOf(const std::string& code) {
        m_store.reset();
        Database* db = store().dataSet(code);
        EXPECT_NE(db, nullptr) << code;
        std::vector<std::string> names;
        if (db == nullptr) {
            return names;
        }
        auto cust = db->open(store().registry().get("cust"), "cust");
        for (cust->goTop(); !cust->eof(); cust->skip()) {
            names.push_back(std::to_string(cust->get("custnum").integer()) + " " +
                            rtrim(cust->get("lastname").text()));
        }
        return names;
    }

    /// `good` copied as `other`: on SQLite its folder (the store closed first, so the file is
    /// whole); on PostgreSQL its stored tables into a new schema, with the view text as the
    /// engine gives it when `withViews` (bound to `good`'s table), without views otherwise.
    void copyGood(bool withViews) {
        if (engine() == Engine::Sqlite) {
            m_store.reset();
            const std::filesystem::path data = m_config.home / "data";
            std::filesystem::create_directories(data / "other");
            std::filesystem::copy_file(data / "good" / "data.db", data / "other" / "data.db");
            return;
        }
        Database& good = *store().dataSet("good");
        const std::string from = good.schemaName();
        const std::string to = m_config.schemaPrefix + "ds_other";
        Connection& c = good.connection();
        c.exec("CREATE SCHEMA " + to);
        c.exec("CREATE TABLE " + to + ".cust__all (LIKE " + from +
               ".cust__all INCLUDING DEFAULTS INCLUDING IDENTITY)");
        c.exec("INSERT INTO " + to + ".cust__all SELECT * FROM " + from + ".cust__all");
        c.exec("CREATE INDEX cust__custnum ON " + to + ".cust__all (custnum, _recno)");
        if (withViews) {
            auto st = c.prepare("SELECT pg_get_viewdef(CAST(? AS regclass))");
            st->bind(1, Value(from + ".cust"));
            ASSERT_TRUE(st->step());
            c.exec("CREATE VIEW " + to + ".cust AS " + st->columnText(0));
        }
        // The copy is told apart from its source from here on.
        c.exec("UPDATE " + to + ".cust__all SET lastname = 'Other'");
    }
};

TEST_P(DatabaseViewsTest, ACopiedDataSetOpensUnderItsNewNameAndReadsItsOwnRows) {
    makeGood();
    for (const std::string& view : storedViews(*store().dataSet("good"))) {
        if (engine() == Engine::Sqlite) {
            EXPECT_EQ(view, "cust: CREATE VIEW cust AS SELECT * FROM cust__all WHERE NOT _deleted");
        }
    }
    copyGood(false);
    const std::vector<std::string> expected = {
        engine() == Engine::Sqlite ? "7 Good" : "7 Other"};
    EXPECT_EQ(custOf("other"), expected);
    EXPECT_EQ(custOf("good"), std::vector<std::string>{"7 Good"});
}

TEST_P(DatabaseViewsTest, ADataSetWhoseViewsNameTheirSchemaIsRepairedWhenOpened) {
    makeGood();
    Database& good = *store().dataSet("good");
    if (engine() == Engine::Sqlite) {
        // The form older data sets were written in.
        good.connection().exec("DROP VIEW " + good.qualified("cust") + "; CREATE VIEW " +
                               good.qualified("cust") + " AS SELECT * FROM " +
                               good.qualified("cust__all") + " WHERE NOT _deleted");
        ASSERT_NE(storedViews(good).at(0).find(good.schemaName() + ".cust__all"),
                  std::string::npos);
    }
    copyGood(true);
    if (engine() == Engine::Sqlite) {
        EXPECT_EQ(custOf("other"), std::vector<std::string>{"7 Good"});
        EXPECT_EQ(storedViews(*store().dataSet("other")),
                  std::vector<std::string>{
                      "cust: CREATE VIEW cust AS SELECT * FROM cust__all WHERE NOT _deleted"});
        // The original opens under its own name as before and is rewritten too.
        EXPECT_EQ(custOf("good"), std::vector<std::string>{"7 Good"});
        EXPECT_EQ(storedViews(*store().dataSet("good")).at(0).find('.', 20), std::string::npos);
    } else {
        // The copied view read the source's rows; it now reads its own.
        EXPECT_EQ(custOf("other"), std::vector<std::string>{"7 Other"});
        EXPECT_EQ(custOf("good"), std::vector<std::string>{"7 Good"});
    }
}

QUORVANE_INSTANTIATE_ENGINES(DatabaseViewsTest);

}  // namespace
}  // namespace quorvane::platform
