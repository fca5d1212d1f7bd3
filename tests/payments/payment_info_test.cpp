/*
 * Checks that Fill_Payment_Info copies a stored payment into the current row of an export table,
 * choosing the payment by that row's own paynum. Field values are built from a mark: 5 and 7 for
 * the two stored payments, 3 for the export row, so a value shows which row it came from. The two
 * export layouts are declared with the schema, one complete and one lacking a column, and the
 * tests compare the row before and after the call.
 */
#include "payments/payment_info.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "core/table_open.h"
#include "payments/tables.h"
#include "platform/store/date.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "platform/store/work_table.h"
#include "support/installation_fixture.h"

namespace quorvane::payments {
namespace {

using platform::FieldDef;
using platform::Value;
using Fields = std::vector<std::pair<std::string, Value>>;

/// A value of the field's type that tells payments apart by `mark`.
Value sample(const FieldDef& field, int mark) {
    switch (field.type) {
        case 'N':
            return Value(int64_t{mark});
        case 'L':
            return Value(mark % 2 == 1);
        case 'D':
            // The mark is used as the day of January, so it has to lie between 1 and 31.
            return Value(platform::Date(2024, 1, mark));
        case 'M':
            return Value(std::to_string(mark) + field.name);
        default:
            // The mark comes first so that it survives the cut: a field one character wide still
            // holds "3" or "7".
            return Value(platform::cutToWidth(std::to_string(mark) + field.name, field.width));
    }
}

struct FillCase {
    std::string name;
    int64_t paynum;
    bool filled;  // from payment 7
};

const std::vector<FillCase> kCases = {
    {"MatchingPaymentIsCopied", 7, true},
    {"PaynumZeroChangesNothing", 0, false},
    {"NoSuchPaymentChangesNothing", 99, false},
};

class PaymentInfoTest : public testing::InstallationTest {
protected:
    // The base declares its tables first; the export layouts are added to the same registry.
    void declare(platform::SchemaRegistry& registry) override {
        InstallationTest::declare(registry);
        // An export table with the payment's fields and the order's number before them.
        registry.add(platform::TableDef{
            .name = "payexp",
            .database = platform::DatabaseKind::Work,
            .fields = platform::joinFields({{{"ordernum", 'N', 10, 0}}, paymentsFields()}),
        });
        std::vector<FieldDef> lacking = paymentsFields();
        // Takes out a single column, so that a refusal can be due only to its absence.
        std::erase_if(lacking, [](const FieldDef& f) { return f.name == "ccnum_2_enc"; });
        registry.add(platform::TableDef{
            .name = "payexp_short", .database = platform::DatabaseKind::Work, .fields = lacking});
    }
    void SetUp() override {
        InstallationTest::SetUp();
        createInstallation({"maindata"});
        m_rig = &newDataSetSession("maindata");
        // The order matters: payment 5 becomes record 1 and payment 7 record 2, which the tests
        // rely on.
        for (int mark : {5, 7}) {
            Fields fields{{"paynum", Value(int64_t{mark})}};
            for (const FieldDef& f : paymentsFields()) {
                // paynum is already in the list with the plain mark and must not be added twice.
                if (f.name != "paynum") {
                    fields.emplace_back(f.name, sample(f, mark));
                }
            }
            appendRow(*store().dataSet("maindata"), "payments", fields);
        }
    }
    core::Session& session() { return *m_rig->session; }
    std::unique_ptr<platform::WorkTable> exportRow(const std::string& layout, int64_t paynum) {
        auto table = platform::WorkTable::create(session().store().work(),
                                                 session().store().registry().layout(layout));
        platform::Record row(table->schema());
        for (const FieldDef& f : table->schema().fields()) {
            row.set(f.name, sample(f, 3));
        }
        // Set after the loop, which would otherwise leave the sample value 3 as the payment
        // number.
        row.set("paynum", Value(paynum));
        (void)table->go(table->append(row));
        return table;
    }

    testing::SessionRig* m_rig = nullptr;
};

TEST_P(PaymentInfoTest, CopiesTheFiftyOneFieldsWithTheSafeFormsOfTheCardFields) {
    const std::vector<std::string> columns =
        paymentInfoColumns(session().store().registry().get("payments"));
    ASSERT_EQ(paymentInfoFields().size(), 51U);
    // The nine columns beyond the 51 fields are the safe forms of the card fields.
    EXPECT_EQ(columns.size(), 51U + 9U);
    // The payments area stands on payment 5 in natural order; it is left so.
    core::OPENTABLE(session(), "payments", session().dataSet.datadir);
    platform::Table& payments = *session().area("payments");
    ASSERT_TRUE(payments.go(1));
    // A second handle reads the expected payment, so the session's own area is not moved off
    // record 1.
    auto stored =
        store().dataSet("maindata")->open(session().store().registry().get("payments"), "payments");
    ASSERT_TRUE(stored->go(2));
    const platform::Record paid = stored->record();
    // Confirms that record 2 really is payment 7 before anything is compared with it.
    ASSERT_EQ(paid.get("payccnum").text(), "7payccnum");
    for (const FillCase& c : kCases) {
        SCOPED_TRACE(c.name);
        auto table = exportRow("payexp", c.paynum);
        table->refresh();
        // A snapshot from before the call, for the columns that must not change and for the cases
        // that copy nothing.
        const platform::Record before = table->record();
        Fill_Payment_Info(session(), *table);
        table->refresh();
        for (const FieldDef& f : table->schema().fields()) {
            const bool copied =
                c.filled && std::find(columns.begin(), columns.end(), f.name) != columns.end();
            EXPECT_EQ(table->get(f.name), copied ? paid.get(f.name) : before.get(f.name)) << f.name;
        }
        // Fields of payments beyond the 51 and their safe forms stay the export's own.
        EXPECT_EQ(table->get("icv_setcde").text(), "3icv_setcde");
        EXPECT_EQ(table->get("payccnum_enc").text(), c.filled ? "7payccnum_enc" : "3payccnum_enc");
        // The lookup must restore both the natural order and the record, although it had to find
        // payment 7 from record 1.
        EXPECT_EQ(payments.order(), "");
        EXPECT_EQ(payments.recno(), 1);
    }
}

TEST_P(PaymentInfoTest, ATableWithoutASafeColumnIsRefusedAndKeepsItsRow) {
    auto table = exportRow("payexp_short", 7);
    // Payment 7 exists, so only the missing column can cause the exception. It must come before
    // the first field is written, as the row's own values below show.
    EXPECT_THROW(Fill_Payment_Info(session(), *table), std::invalid_argument);
    table->refresh();
    EXPECT_EQ(table->get("payccnum").text(), "3payccnum");
    EXPECT_EQ(table->get("paymop").text(), "3");
}

QUORVANE_INSTANTIATE_ENGINES(PaymentInfoTest);

}  // namespace
}  // namespace quorvane::payments
