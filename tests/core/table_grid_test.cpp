/*
 * Drives a TableGrid over a two-row table, first with no rules and then with rules that choose
 * columns, mask a field, pass its typed text to a write hook and hold numbers to the field's
 * width. Grid rows count from 0 and record numbers from 1, so an edit of row 0 is checked on
 * record 1. Stored results are read back through a separately opened table, and columns are looked
 * up by name because rules move or remove them.
 */
#include "core/table_grid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/core_fixture.h"
#include "core/table_open.h"
#include "platform/store/table.h"

namespace quorvane::core {
namespace {

using platform::FieldDef;
using platform::MessageKind;
using platform::Value;

class TableGridRulesTest : public testing::CoreTest {
protected:
    void declareTables(platform::SchemaRegistry& registry) override {
        registry.add(platform::TableDef{.name = "vaulted",
                                        .database = platform::DatabaseKind::DataSet,
                                        .fields = {
                                            FieldDef{"name", 'C', 10, 0},
                                            FieldDef{"qty", 'N', 3, 0},
                                            FieldDef{"price", 'N', 6, 2},
                                            FieldDef{"colour", 'I', 4, 0},
                                            FieldDef{"secret", 'C', 10, 0},
                                            FieldDef{"secret_enc", 'M', 10, 0},
                                            FieldDef{"card_hmac", 'C', 64, 0},
                                            FieldDef{"card_first6", 'C', 6, 0},
                                            FieldDef{"card_last4", 'C', 4, 0},
                                        }});
    }
    // The rows become records 1 and 2 in this order, and the tests address them by those numbers.
    void SetUp() override {
        CoreTest::SetUp();
        addRow("vaulted", {{"name", Value("first")}, {"secret", Value("")}});
        addRow("vaulted", {{"name", Value("second")}, {"secret", Value("*SET*")}});
        OPENTABLE(session(), "vaulted", session().dataSet.datadir);
    }
    // For a field that is not shown std::find returns end(), so the result is fields().size(), one
    // past the last column, and not an error.
    static size_t column(const TableGrid& grid, const std::string& field) {
        const auto& fields = grid.fields();
        return static_cast<size_t>(std::find(fields.begin(), fields.end(), field) - fields.begin());
    }
    Value stored(int64_t recno, const std::string& field) {
        auto table = otherDataSet().open(schema("vaulted"), "vaulted");
        EXPECT_TRUE(table->go(recno));
        return table->get(field);
    }
};

TEST_P(TableGridRulesTest, WithoutRulesEveryFieldShowsAndNumbersAreStoredAsTyped) {
    TableGrid grid(session(), "vaulted_browse", "vaulted");
    EXPECT_EQ(grid.fields().size(), 9U);
    EXPECT_TRUE(grid.edit(1, column(grid, "secret"), "plain"));
    EXPECT_EQ(grid.cell(1, column(grid, "secret")), "plain");
    // qty is three wide, yet all five digits are kept because no width rule is set.
    EXPECT_TRUE(grid.edit(0, column(grid, "qty"), "12345"));
    EXPECT_EQ(stored(1, "qty"), Value(12345));
}

TEST_P(TableGridRulesTest, ChosenColumnsShowInTheirOrderUnderTheirCaptions) {
    TableGrid grid(session(), "vaulted_browse", "vaulted");
    EXPECT_EQ(grid.caption(0), "name");
    // Four columns are asked for and two appear: missing is not a field of the table, and
    // card_last4 is dropped by hideSafeForms although it is named here.
    grid.setRules({.hideSafeForms = true,
                   .columns = {{"price", "Unit Price"}, {"missing", "Gone"},
                               {"card_last4", "Last Four"}, {"name", "Name"}}});
    EXPECT_EQ(grid.fields(), (std::vector<std::string>{"price", "name"}));
    EXPECT_EQ(grid.caption(0), "Unit Price");
    EXPECT_EQ(grid.caption(1), "Name");
    EXPECT_EQ(grid.caption(2), "");
    EXPECT_EQ(grid.cell(1, 1), "second");
    EXPECT_TRUE(grid.edit(0, 0, "4.25"));
    EXPECT_EQ(stored(1, "price"), Value(platform::Decimal::parseOrThrow("4.25")));
}

TEST_P(TableGridRulesTest, HidesSafeFormsMasksSecretsAndHandsTypedSecretsToTheHook) {
    std::vector<std::string> written;
    TableGrid grid(session(), "vaulted_browse", "vaulted");
    grid.setRules(
        {.masked = {"SECRET"},
         .write =
             [&](platform::Table& table, const std::string& field, const std::string& typed) {
                 // The hook is on the edited row and holds its lock.
                 EXPECT_TRUE(table.isLocked());
                 written.push_back(table.get("name").text() + ":" + field + "=" + typed);
                 // The hook alone decides what is stored: a marker goes into the visible field,
                 // the sealed form beside it, and the typed text into neither.
                 table.replace({{"secret", Value("*SET*")}, {"secret_enc", Value("sealed")}});
                 return true;
             },
         .numbersWithinWidth = true});
    // These rules do not mention hideSafeForms, yet secret_enc and the three card columns are
    // expected to be gone.
    EXPECT_EQ(grid.fields(),
              (std::vector<std::string>{"name", "qty", "price", "colour", "secret"}));
    EXPECT_EQ(grid.cell(0, column(grid, "secret")), "");
    EXPECT_EQ(grid.cell(1, column(grid, "secret")), "********");

    EXPECT_TRUE(grid.edit(0, column(grid, "secret"), "hunter2"));
    EXPECT_TRUE(grid.edit(1, column(grid, "secret"), "********"));  // shown back: no change
    // A single entry shows that typing the mask back into row 1 returned true without reaching the
    // hook, which would have stored the asterisks as a new secret.
    EXPECT_EQ(written, (std::vector<std::string>{"first:secret=hunter2"}));
    EXPECT_EQ(grid.cell(0, column(grid, "secret")), "********");
    EXPECT_EQ(stored(1, "secret_enc"), Value("sealed"));

    struct NumberCase {
        const char* field;
        const char* typed;
        bool accepted;
    };
    // The sign and the decimal point use up width: -99 fills the three places of qty and -100
    // needs four, while 999.99 fills the six of price and 1000.00 needs seven. The 4 declared for
    // colour is not a count of digits, as the eight digits of 16777215 are accepted.
    for (const NumberCase& c : std::vector<NumberCase>{{"qty", "999", true},
                                                       {"qty", "1000", false},
                                                       {"qty", "-99", true},
                                                       {"qty", "-100", false},
                                                       {"price", "999.99", true},
                                                       {"price", "1000.00", false},
                                                       {"colour", "16777215", true}}) {
        SCOPED_TRACE(std::string(c.field) + " <- " + c.typed);
        m_ui.clear();
        EXPECT_EQ(grid.edit(1, column(grid, c.field), c.typed), c.accepted);
        EXPECT_EQ(m_ui.messages(MessageKind::Message),
                  (c.accepted ? std::vector<std::string>{}
                              : std::vector<std::string>{"This value does not suit the field " +
                                                         std::string(c.field) + "."}));
    }
    // -99 was the last qty accepted, so the refused -100 after it left the record alone.
    EXPECT_EQ(stored(2, "qty"), Value(-99));
}

// With no hook to take the typed text, a masked field refuses it instead of storing it readable,
// with the same message as an unsuitable number.
TEST_P(TableGridRulesTest, AMaskedFieldWithoutAHookIsRefused) {
    TableGrid grid(session(), "vaulted_browse", "vaulted");
    grid.setRules({.masked = {"secret"}});
    EXPECT_FALSE(grid.edit(0, column(grid, "secret"), "typed"));
    EXPECT_EQ(m_ui.lastMessage(), "This value does not suit the field secret.");
    EXPECT_EQ(stored(1, "secret"), Value(""));
}

QUORVANE_INSTANTIATE_ENGINES(TableGridRulesTest);

}  // namespace
}  // namespace quorvane::core
