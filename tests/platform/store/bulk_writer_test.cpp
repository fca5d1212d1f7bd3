/*
 * Holds the bulk paths into a table to the results of the slow ones: appendAll against append row
 * by row, and appendSelected against INSERT ... SELECT. Each comparison fills two tables of the
 * same layout and compares their dumps, hidden columns included. Other tests feed a batch with one
 * bad row and require that the error names the row and that the table stays as it was, inside a
 * caller's transaction too. The tests are instantiated per engine, and a few steps differ between
 * PostgreSQL and SQLite.
 */
#include "platform/store/bulk_writer.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "platform/store/connection.h"
#include "platform/store/database.h"
#include "platform/store/store_error.h"
#include "platform/store/table.h"
#include "platform/store/transaction.h"
#include "platform/store/work_table.h"
#include "support/store_fixture.h"

namespace quorvane::platform {
namespace {

using Rows = std::vector<std::vector<std::string>>;

// The eleven fields cover nine type letters, so each kind of conversion is met at least once. The
// tests rely on the sizes: firstname is cut at 8 characters, and balance leaves 8 digits before
// the point.
std::vector<FieldDef> custFields() {
    return {{"custnum", 'N', 10, 0}, {"lastname", 'C', 12, 0}, {"firstname", 'C', 8, 0},
            {"balance", 'N', 10, 2}, {"since", 'D', 8, 0},     {"active", 'L', 1, 0},
            {"notes", 'M', 10, 0},   {"stamp", 'T', 8, 0},     {"qty", 'I', 4, 0},
            {"price", 'Y', 8, 4},    {"doc", 'W', 10, 0}};
}

// Key values used in seeks must match these expressions exactly. For "name" that means lastname
// padded to 12 characters, followed by firstname, both in upper case.
std::vector<TagDef> custTags() {
    return {{"custnum", "custnum"},
            {"name", "upper(lastname)+upper(firstname)"},
            {"since", "dtos(since)"},
            {"inactive", "!active"}};
}

class BulkWriterTest : public testing::StoreTest {
protected:
    // cust and custrows share one layout so that a bulk-filled and a row-filled stored table can
    // exist side by side. custwork repeats it for work tables.
    void declare(SchemaRegistry& r) override {
        r.add(TableDef{"cust", DatabaseKind::DataSet, custFields(), custTags()});
        r.add(TableDef{"custrows", DatabaseKind::DataSet, custFields(), custTags()});
        r.add(TableDef{"custwork", DatabaseKind::Work, custFields(), custTags()});
        // The same fields as text, as a memory copy of another layout holds them.
        std::vector<FieldDef> text;
        for (const FieldDef& f : custFields()) {
            // Names stay the same because conversion goes by field name; 30 characters leave room
            // for values that do not fit or do not parse in the real field.
            text.push_back({f.name, 'C', 30, 0});
        }
        r.add(TableDef{"custtext", DatabaseKind::Work, text, {}});
    }

    /// The registry, filled once the store is made.
    const SchemaRegistry& registry() { return store().registry(); }

    // Creates the table on first use only, so a second call in the same test opens the existing
    // table with its rows.
    std::unique_ptr<Table> stored(const char* name) {
        Database& db = dataSet();
        const TableSchema& schema = registry().get(name);
        if (!db.hasTable(schema)) {
            db.createTable(schema);
        }
        return db.open(schema, name);
    }

    // Work tables share the one layout, so the alias is what tells two of them apart within a
    // test.
    std::unique_ptr<Table> work(const std::string& alias) {
        auto layout = registry().layout("custwork");
        return WorkTable::create(store().work(), layout, alias);
    }

    const TableSchema& textLayout() { return registry().get("custtext"); }

    /// Every stored column of every row (deleted ones, record numbers and hidden keys
    /// included) as the engine gives it back as text, in record order.
    Rows dump(Table& t) {
        // Where a table keeps deleted marks, its rows are read from the name with "__all" added,
        // the same table the refusal trigger is set on. Ordering by _recno lets two dumps be
        // compared position by position.
        std::string full = t.physicalName() + (t.hasDeletedMarks() ? "__all" : "");
        auto st = t.database().connection().prepare(
            "SELECT * FROM " + t.database().qualified(full) + " ORDER BY _recno");
        Rows rows;
        while (st->step()) {
            auto& row = rows.emplace_back();
            for (int c = 0; c < st->columnCount(); ++c) {
                row.push_back(st->columnText(c));
            }
        }
        return rows;
    }

    /// A trigger on `cust` that refuses a row numbered 3 while rows are written.
    void refuseCustomerThree() {
        // PostgreSQL needs a function for the trigger to call, and its RETURN NEW is what lets
        // other rows through: a BEFORE trigger that returns null drops the row silently. SQLite
        // holds the body in the trigger itself, and takes the schema on the trigger's name, not on
        // the table's.
        Database& db = dataSet();
        const std::string schema = db.schemaName();
        if (engine() == Engine::Postgres) {
            db.connection().exec(
                "CREATE FUNCTION " + schema +
                ".refuse_three() RETURNS trigger LANGUAGE plpgsql AS $$BEGIN IF NEW.custnum = 3 "
                "THEN RAISE EXCEPTION 'customer 3 refused'; END IF; RETURN NEW; END$$; "
                "CREATE TRIGGER refuse_three BEFORE INSERT ON " +
                schema + ".cust__all FOR EACH ROW EXECUTE FUNCTION " + schema + ".refuse_three()");
        } else {
            db.connection().exec("CREATE TRIGGER " + schema +
                                 ".refuse_three BEFORE INSERT ON cust__all WHEN NEW.custnum = 3 "
                                 "BEGIN SELECT RAISE(ABORT, 'customer 3 refused'); END");
        }
    }

    void dropTheRefusal() {
        Database& db = dataSet();
        const std::string schema = db.schemaName();
        if (engine() == Engine::Postgres) {
            // The trigger goes first, because PostgreSQL will not drop a function that a trigger
            // still depends on.
            db.connection().exec("DROP TRIGGER refuse_three ON " + schema +
                                 ".cust__all; DROP FUNCTION " + schema + ".refuse_three()");
        } else {
            db.connection().exec("DROP TRIGGER " + schema + ".refuse_three");
        }
    }

    Record customer(const TableSchema& schema, int64_t number, const std::string& last) {
        Record r(schema);
        r.set("custnum", Value(number));
        r.set("lastname", Value(last));
        r.set("balance", Value("1.50"));
        // The day stays within 1 to 28, so every non-negative number gives a valid January date:
        // 101 % 28 is 17, which makes the 18th.
        r.set("since", Value(Date(2020, 1, number % 28 + 1)));
        return r;
    }
};

/// Rows that exercise the COPY text form and the conversions of an append.
std::vector<Record> awkwardRows(const TableSchema& schema, const TableSchema& textLayout,
                                bool marks) {
    // `marks` tells whether the target table keeps deleted marks; without it no row is set
    // deleted. Row order matters, as the tests expect record numbers 1 to 5 in this order.
    std::vector<Record> rows;
    Record r(schema);
    r.set("custnum", Value(int64_t{1}));
    r.set("lastname", Value("Tab\there"));
    r.set("firstname", Value("a\\b\tc"));
    // One decimal more than the field keeps, so both paths must round alike.
    r.set("balance", Value(Decimal::parseOrThrow("10.005")));
    r.set("since", Value(Date(2026, 2, 28)));
    r.set("active", Value(true));
    // In COPY text form a tab ends a column, a newline ends a row, a backslash starts an escape
    // and \N stands for NULL. Unescaped, this value would split the row or change its content. The
    // trailing blanks must survive as well.
    r.set("notes", Value("line one\nline two\r\nback\\slash \\N \\\\ tab\t'q' \"dq\"  "));
    r.set("stamp", Value(DateTime(Date(1999, 12, 31), 23, 59, 58)));
    // One above the smallest 32-bit integer.
    r.set("qty", Value(int64_t{-2147483647}));
    r.set("price", Value(Decimal::parseOrThrow("19.9999")));
    r.set("doc", Value("PK\x03\x04 plain bytes"));
    rows.push_back(r);

    Record blank(schema);  // every field empty: empty dates, zeros, ''
    blank.setDeleted(marks);
    rows.push_back(blank);

    Record quotes(schema);
    quotes.set("custnum", Value(int64_t{3}));
    quotes.set("lastname", Value("O'Brien"));
    quotes.set("firstname", Value("\"Q\""));
    quotes.set("balance", Value(Decimal::parseOrThrow("-0.125")));
    quotes.set("notes", Value("Müller ½ € 日本語"));
    // Nine characters, of which four take two bytes, so the cut must count characters: a cut at 8
    // bytes would keep fewer letters.
    quotes.set("firstname", Value("Ünïcödéxy"));  // wider than 8 characters: cut to 8
    rows.push_back(quotes);

    Record wide(schema);
    // Ten digits fill custnum completely and exceed 32 bits.
    wide.set("custnum", Value(int64_t{9999999999}));
    wide.set("lastname", Value("Back\\slash\\\\"));
    wide.set("firstname", Value("   lead"));
    // Eight digits before the point and two after fill the ten of this field; sign and point are
    // not counted.
    wide.set("balance", Value(Decimal::parseOrThrow("-99999999.99")));
    wide.set("active", Value(true));
    wide.setDeleted(marks);
    rows.push_back(wide);

    // Built on the text layout, so one batch mixes records of two schemas.
    Record other(textLayout);  // converted by field name, as an append converts it
    other.set("custnum", Value("5"));
    other.set("lastname", Value("Converted"));
    other.set("balance", Value("12.505"));
    other.set("since", Value("2024-02-29"));
    other.set("active", Value("T"));
    other.set("stamp", Value("2001-02-03 04:05:06"));
    rows.push_back(other);
    return rows;
}

enum class Target { Stored, Work };

class BulkAppend : public BulkWriterTest {};

TEST_P(BulkAppend, StoresWhatAppendsOneByOneStore) {
    for (Target target : {Target::Stored, Target::Work}) {
        SCOPED_TRACE(target == Target::Stored ? "stored table" : "work table");
        // The stored table keeps deleted marks and the work table is tested without them; the flag
        // also selects which pair of tables is filled.
        const bool marks = target == Target::Stored;
        std::unique_ptr<Table> one = marks ? stored("custrows") : work("wone");
        std::unique_ptr<Table> bulk = marks ? stored("cust") : work("wbulk");
        std::vector<Record> rows = awkwardRows(one->schema(), textLayout(), marks);
        for (const Record& r : rows) {
            (void)one->append(r);
            if (r.deleted()) {
                // The row-by-row side marks the row it has just appended in a second step, while
                // appendAll has to take the mark from the record.
                one->deleteRecord();
            }
        }
        // An empty batch is allowed: it stores nothing and leaves the table at its end.
        bulk->appendAll({});
        EXPECT_TRUE(bulk->eof());
        EXPECT_EQ(bulk->recordCount(), 0);

        bulk->appendAll(rows);
        EXPECT_TRUE(bulk->eof());
        // After a batch the table stands on no row, unlike a single append; callers must seek
        // before they read.
        EXPECT_EQ(bulk->recno(), 0);
        Rows expected = dump(*one);
        // Keeps the comparison below from passing on two dumps that lack the same rows.
        ASSERT_EQ(expected.size(), rows.size());
        EXPECT_EQ(dump(*bulk), expected);

        // The hidden keys find the rows; a second batch numbers on after the first.
        ASSERT_TRUE(bulk->setOrder("name"));
        ASSERT_TRUE(bulk->seek(Value("O'BRIEN     ÜNïCöDéX"), SeekMode::Exact));
        EXPECT_EQ(bulk->recno(), 3);
        ASSERT_TRUE(bulk->seek(Value("TAB\tHERE    A\\B\tC"), SeekMode::Exact));
        EXPECT_EQ(bulk->recno(), 1);
        ASSERT_TRUE(bulk->setOrder("since"));
        // dtos turns the date 2024-02-29 into the text 20240229.
        ASSERT_TRUE(bulk->seek(Value("20240229")));
        EXPECT_EQ(bulk->get("lastname").text(), "Converted");
        // The text "12.505" is rounded to two decimals, with the half going up.
        EXPECT_EQ(bulk->get("balance").decimal().toString(2), "12.51");
        bulk->appendAll(
            {customer(bulk->schema(), 6, "Sixth"), customer(bulk->schema(), 7, "Seventh")});
        ASSERT_TRUE(bulk->setOrder("custnum"));
        ASSERT_TRUE(bulk->seek(Value(int64_t{7})));
        // Five rows came before, so the second of the new ones gets number 5 + 2 = 7. Deleted rows
        // keep their numbers and count here.
        EXPECT_EQ(bulk->recno(), static_cast<int64_t>(rows.size()) + 2);
    }
}

QUORVANE_INSTANTIATE_ENGINES(BulkAppend);

/// A batch whose third row cannot be stored.
struct BadRowCase {
    std::string name;
    // Gets both schemas, so that a case can build its row in the table's own types or as text that
    // fails on conversion.
    std::function<Record(const TableSchema& cust, const TableSchema& text)> row;
    bool refusedByTheEngine = false;  // a trigger refuses custnum 3 while the rows are written
};

const std::vector<BadRowCase>& badRowCases() {
    static const std::vector<BadRowCase> cases = {
        {"NumberTooWideForItsField",
         [](const TableSchema& cust, const TableSchema&) {
             Record r(cust);
             r.set("custnum", Value(int64_t{3}));
             // Ten digits before the point, where the field has room for 10 - 2 = 8.
             r.set("balance", Value(Decimal::parseOrThrow("1234567890.5")));
             return r;
         }},
        {"TextThatIsNoNumber",
         [](const TableSchema&, const TableSchema& text) {
             Record r(text);
             r.set("custnum", Value("3"));
             r.set("balance", Value("twelve"));
             return r;
         }},
        {"TextThatIsNoDate",
         [](const TableSchema&, const TableSchema& text) {
             Record r(text);
             r.set("custnum", Value("3"));
             // Shaped like a date, but with month 13 and day 45.
             r.set("since", Value("2024-13-45"));
             return r;
         }},
        {"RowTheEngineRefuses",
         [](const TableSchema& cust, const TableSchema&) {
             Record r(cust);
             r.set("custnum", Value(int64_t{3}));
             return r;
         },
         true},
    };
    return cases;
}

TEST_P(BulkAppend, BadRowLeavesTheTableAsItWas) {
    auto cust = stored("cust");
    cust->appendAll({customer(cust->schema(), 1, "First"), customer(cust->schema(), 2, "Second")});
    Connection& c = dataSet().connection();
    // Counts on from 100 so that the rows before and after each batch have numbers of their own
    // and never meet the trigger's 3.
    int64_t next = 100;
    for (const BadRowCase& bad : badRowCases()) {
        for (bool inTransaction : {false, true}) {
            SCOPED_TRACE(bad.name + (inTransaction ? " in a transaction" : ""));
            if (bad.refusedByTheEngine) {
                // Set before the transaction opens, so it is already in force when the batch
                // starts.
                refuseCustomerThree();
            }
            std::optional<Transaction> tx;
            if (inTransaction) {
                // The row appended next is not yet committed when the dump is taken. Undoing the
                // batch must therefore stop at the batch's own start and keep this row.
                tx.emplace(c);
                (void)cust->append(customer(cust->schema(), ++next, "Before"));
            }
            const Rows before = dump(*cust);
            std::vector<Record> rows;
            for (int64_t n : {1, 2, 3, 4, 5}) {
                // The bad row sits in the middle: two good rows before it may already have been
                // sent and must vanish, and two follow it. It is built outside the try, so the
                // error has to come from appendAll and not from filling the record.
                rows.push_back(n == 3 ? bad.row(cust->schema(), textLayout())
                                      : customer(cust->schema(), 10 + n, "Good"));
            }
            std::string message;
            try {
                cust->appendAll(rows);
            } catch (const StoreError& e) {
                message = e.what();
            }
            // Rows are counted from 1. If nothing is thrown, the message stays empty and this
            // check fails too.
            EXPECT_NE(message.find("row 3 of the batch"), std::string::npos) << message;
            // In PostgreSQL a failed statement blocks its transaction until a rollback, so this
            // query also shows that the failed batch was undone far enough for work to go on.
            EXPECT_EQ(dump(*cust), before);
            if (bad.refusedByTheEngine) {
                // Needed before the next round, which creates the trigger under the same name, and
                // before the last append below, whose number is 3.
                dropTheRefusal();
            }
            // The connection, and the caller's transaction, go on.
            (void)cust->append(customer(cust->schema(), ++next, "After"));
            if (tx) {
                tx->commit();
            }
            // Holds in both variants: a failed batch leaves no transaction of its own open.
            EXPECT_FALSE(c.inTransaction());
            EXPECT_EQ(cust->recordCount(), static_cast<int64_t>(before.size()) + 1);
        }
    }
    // Accepted because the trigger is gone, and proof that a good batch still works after eight
    // failed ones.
    cust->appendAll({customer(cust->schema(), 3, "Third")});
    // The first two, one after each failed batch, one before each in a transaction, the last.
    EXPECT_EQ(cust->recordCount(), 2 + 8 + 4 + 1);
}

// PostgreSQL takes no text that is not UTF-8: the batch is refused by its row, before any
// row is written. SQLite stores the bytes as given.
TEST_P(BulkAppend, TextThatIsNotUtf8IsRefusedByItsRowWhereTheServerTakesNone) {
    auto cust = stored("cust");
    Record bad = customer(cust->schema(), 2, "Second");
    // In UTF-8 the byte E9 must be followed by two more bytes, so a text that ends with it is
    // invalid.
    bad.set("notes", Value(std::string("caf\xe9")));
    std::string message;
    try {
        cust->appendAll({customer(cust->schema(), 1, "First"), bad});
    } catch (const StoreError& e) {
        message = e.what();
    }
    if (engine() == Engine::Postgres) {
        EXPECT_NE(message.find("row 2 of the batch"), std::string::npos) << message;
        EXPECT_NE(message.find("field notes: the text is not UTF-8"), std::string::npos)
            << message;
        // Row 1 was good but is not stored either: the batch goes in whole or not at all.
        EXPECT_EQ(cust->recordCount(), 0);
    } else {
        EXPECT_EQ(message, "");
        EXPECT_EQ(cust->recordCount(), 2);
    }
}

class AppendSelected : public BulkWriterTest {};

// The rows of a SELECT with bound values copied in: what an INSERT ... SELECT stores, on
// the awkward rows of a stored table, with a value that is NULL refused as the insert
// refuses it.
TEST_P(AppendSelected, StoresWhatInsertSelectStores) {
    // Rows are made without deleted marks, so the five of them are visible under the table's plain
    // name, which the SELECT reads.
    std::unique_ptr<Table> source = stored("custrows");
    for (const Record& r : awkwardRows(source->schema(), textLayout(), false)) {
        (void)source->append(r);
    }
    // The work database's connection runs the whole statement and reaches the stored table by its
    // qualified name.
    Connection& c = store().work().connection();
    std::string columns;
    for (const FieldDef& f : source->schema().fields()) {
        // One list serves the INSERT and the SELECT, which keeps their columns in step. Record
        // numbers and hidden keys are left out, so each path has to produce them itself.
        columns += (columns.empty() ? "" : ", ") + f.column();
    }
    // The order has to be fixed, since rows are numbered as they arrive and the dumps compare
    // those numbers. Leaving out customer 5 gives 9999999999, 3, 1 and the blank row's 0, which
    // makes four rows.
    const std::string select = "SELECT " + columns + " FROM " +
                               dataSet().qualified(source->physicalName()) +
                               " WHERE custnum <> ? ORDER BY custnum DESC, _recno";
    const std::vector<Value> params{Value(int64_t{5})};
    std::unique_ptr<Table> inserted = work("winsert");
    std::unique_ptr<Table> copied = work("wcopy");
    auto st = c.prepare("INSERT INTO " + store().work().qualified(inserted->physicalName()) +
                        " (" + columns + ") " + select);
    st->bindAll(params);
    (void)st->step();
    EXPECT_EQ(appendSelected(c, store().work().qualified(copied->physicalName()), columns, select,
                             params),
              4);
    const Rows expected = dump(*inserted);
    ASSERT_EQ(expected.size(), 4U);
    EXPECT_EQ(dump(*copied), expected);
    // A SELECT without rows is no error and reports 0.
    EXPECT_EQ(appendSelected(c, store().work().qualified(copied->physicalName()), columns,
                             select + " LIMIT 0", params),
              0);

    const Rows before = dump(*copied);
    // NULLIF yields NULL just for the row named "Converted", and that one row makes the whole copy
    // fail. The dump afterwards shows that the other four were not kept.
    EXPECT_THROW((void)appendSelected(c, store().work().qualified(copied->physicalName()),
                                      "custnum, lastname",
                                      "SELECT custnum, NULLIF(lastname, ?) FROM " +
                                          dataSet().qualified(source->physicalName()),
                                      {Value("Converted")}),
                 StoreError);
    EXPECT_EQ(dump(*copied), before);
}

QUORVANE_INSTANTIATE_ENGINES(AppendSelected);

}  // namespace
}  // namespace quorvane::platform
