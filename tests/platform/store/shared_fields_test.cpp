// SharedFields and copyShared: the fields two layouts share by name, wherever each holds them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/store/record.h"
#include "platform/store/schema.h"

namespace quorvane::platform {
namespace {

TableSchema layout(const char* name, std::vector<FieldDef> fields) {
    TableDef def;
    def.name = name;
    def.fields = std::move(fields);
    return TableSchema(std::move(def));
}

// The target begins with the source's fields (a layout built on another's), then differs:
// a field at another place, one named in other case, one the source lacks, one cut shorter.
TEST(SharedFieldsTest, CopiesEveryFieldOfTheSameNameWhereverItStands) {
    const TableSchema from = layout("orders", {{"ordernum", 'N', 8, 0},
                                               {"custnum", 'N', 8, 0},
                                               {"total", 'N', 10, 2},
                                               {"note", 'C', 10, 0},
                                               {"gone", 'C', 4, 0}});
    const TableSchema to = layout("list", {{"ordernum", 'N', 8, 0},
                                           {"custnum", 'N', 8, 0},
                                           {"NOTE", 'C', 4, 0},
                                           {"incl", 'C', 3, 0},
                                           {"total", 'N', 10, 2}});
    const SharedFields shared(from, to);
    EXPECT_EQ(shared.names(),
              (std::vector<std::string_view>{"ordernum", "custnum", "total", "note"}));
    EXPECT_EQ(shared.target(2), 4);
    EXPECT_EQ(shared.target(3), 2);

    Record row(from);
    row.set("ordernum", Value(int64_t{11}));
    row.set("custnum", Value(int64_t{7}));
    row.set("total", Value("12.50"));
    row.set("note", Value("longer note"));
    row.set("gone", Value("x"));
    Record out(to);
    out.set("incl", Value("YES"));
    copyShared(row, out);
    EXPECT_EQ(out.get("ordernum").integer(), 11);
    EXPECT_EQ(out.get("custnum").integer(), 7);
    EXPECT_EQ(out.get("total").decimal().toString(2), "12.50");
    EXPECT_EQ(out.get("note").text(), "long");
    EXPECT_EQ(out.get("incl").text(), "YES");
}

}  // namespace
}  // namespace quorvane::platform
