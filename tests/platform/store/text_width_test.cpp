// Text widths count characters on both engines: a C(3) field keeps three characters of any
// script, its keys find them, and a DBF copy in its code page keeps them in three bytes.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/files/dbf_file.h"
#include "platform/store/database.h"
#include "platform/store/table.h"
#include "support/file_support.h"
#include "support/store_fixture.h"

namespace quorvane::platform {
namespace {

struct WidthCase {
    const char* name;
    std::string typed;
    std::string kept;     // what the C(3) field holds
    std::string dbfCode;  // the field's three bytes in a Windows-1252 DBF copy
};

const std::vector<WidthCase> kCases = {
    {"three_letters_of_two_bytes", "\xC3\xA4\xC3\xB6\xC3\xBC", "\xC3\xA4\xC3\xB6\xC3\xBC",
     "\xE4\xF6\xFC"},
    {"a_fourth_character_is_cut", "\xC3\xA4\xC3\xB6\xC3\xBCx", "\xC3\xA4\xC3\xB6\xC3\xBC",
     "\xE4\xF6\xFC"},
    // The code page lacks an emoji: it becomes '?', as every character it lacks.
    {"an_emoji_is_one_character",
     "a\xF0\x9F\x98\x80"
     "bc",
     "a\xF0\x9F\x98\x80"
     "b",
     "a?b"},
    {"emoji_only", "\xF0\x9F\x98\x80\xF0\x9F\x98\x81\xF0\x9F\x98\x82\xF0\x9F\x98\x83",
     "\xF0\x9F\x98\x80\xF0\x9F\x98\x81\xF0\x9F\x98\x82", "???"},
    // A prefix seek's upper bound on text ending in U+00BF raises it to U+00C0, valid text
    // for the engines (its last byte raised would not be).
    {"ends_in_an_inverted_question_mark", "a\xC2\xBF", "a\xC2\xBF", "a\xBF "},
    // A combining accent is a character of its own.
    {"a_combining_accent_counts",
     "e\xCC\x81"
     "fg",
     "e\xCC\x81"
     "f",
     "e?f"},
    {"short_text_is_padded_in_the_copy", "\xC3\xA9", "\xC3\xA9", "\xE9  "},
};

class TextWidthTest : public testing::StoreTest {
protected:
    void declare(SchemaRegistry& r) override {
        r.add(TableDef{"codes",
                       DatabaseKind::DataSet,
                       {{"code", 'C', 3, 0}, {"name", 'C', 4, 0}, {"num", 'N', 4, 0}},
                       {{"code", "code"}, {"codename", "code+name"}, {"right2", "right(code,2)"}}});
    }
};

TEST_P(TextWidthTest, AFieldKeepsItsWidthInCharacters) {
    Database& db = dataSet();
    const TableSchema& schema = *m_registry.find("codes");
    db.createTable(schema);
    std::unique_ptr<Table> codes = db.open(schema, "codes");
    for (size_t i = 0; i < kCases.size(); ++i) {
        Record r(schema);
        r.set("code", Value(kCases[i].typed));
        r.set("name", Value("\xC3\xBC"));
        r.set("num", Value(static_cast<int64_t>(i)));
        codes->append(r);
    }

    // Read back through another store, as another session sees the rows.
    std::unique_ptr<Store> other = secondStore();
    std::unique_ptr<Table> again = other->dataSet("testdata")->open(schema, "again");
    for (const WidthCase& c : kCases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(again->setOrder("code"));
        ASSERT_TRUE(again->seek(Value(c.kept), SeekMode::Exact));
        EXPECT_EQ(again->get("code").text(), c.kept);
        // A key of two fields is padded in characters: the full key finds the row.
        ASSERT_TRUE(again->setOrder("codename"));
        EXPECT_TRUE(again->seek(Value(padRight(c.kept, 3) + "\xC3\xBC"), SeekMode::Exact));
        EXPECT_EQ(again->get("code").text(), c.kept);
        EXPECT_TRUE(again->seek(Value(c.kept), SeekMode::Prefix));
        // right() counts characters too: the last two of the padded field.
        ASSERT_TRUE(again->setOrder("right2"));
        const std::string padded = padRight(c.kept, 3);
        EXPECT_TRUE(
            again->seek(Value(padded.substr(cutToWidth(padded, 1).size())), SeekMode::Exact));
    }

    // A DBF copy of the rows, in the file's code page.
    testing::TempDir dir;
    const std::filesystem::path file = dir.path() / "codes.dbf";
    {
        DbfWriter writer(file, schema.fields(), DbfFormat::FoxPro, Date(2024, 3, 5));
        ASSERT_TRUE(again->setOrder(""));
        for (again->goTop(); !again->eof(); again->skip()) {
            const Record row = again->record();
            std::vector<Value> values;
            for (int i = 0; i < row.size(); ++i) {
                values.push_back(row.at(i));
            }
            writer.append(values);
        }
        writer.commit();
    }
    const std::string bytes = testing::readFile(file);
    DbfReader reader(file);
    ASSERT_EQ(reader.header().recordCount, kCases.size());
    for (const WidthCase& c : kCases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(reader.next());
        const size_t at = reader.header().headerLength +
                          (reader.recordNumber() - 1) * reader.header().recordLength + 1;
        EXPECT_EQ(bytes.substr(at, 3), c.dbfCode);
        EXPECT_EQ(bytes.substr(at + 3, 4), "\xFC   ");  // the next field starts in place
        if (c.dbfCode.find('?') == std::string::npos) {
            EXPECT_EQ(reader.value("code").text(), c.kept);
        }
    }
}

QUORVANE_INSTANTIATE_ENGINES(TextWidthTest);

}  // namespace
}  // namespace quorvane::platform
