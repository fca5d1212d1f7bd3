/*
 * Checks how orders are sorted into status buckets, how long each has waited there, and how the
 * setup screen passes its choices on to the review. Most tests start a session, build the work
 * table from a BucketChoices value and compare its rows with literals worked out from the seeded
 * orders and the fixed day 03/05/2024. One order can give several rows, so the lists are about
 * order and bucket pairs, not orders. The last test goes through the module registry and scripted
 * forms instead.
 */
#include "order_dialogs/status_buckets.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/session.h"
#include "order_dialogs/order_dialogs_modules.h"
#include "order_dialogs/quick_review.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "platform/ui/scripted_ui.h"
#include "status_fixture.h"

namespace quorvane::order_dialogs {
namespace {

using platform::Date;
using platform::Value;

class StatusBuckets : public testing::StatusFixtureTest {
protected:
    static BucketChoices everyBucket() {
        BucketChoices choices;
        choices.on.fill(true);
        return choices;
    }

    // Builds the work table in a session it starts itself and returns the rows as
    // "sort|ordernum|timeinline". ASSERT macros need a void function, so a missing table is
    // reported by EXPECT and then turned into an empty list instead of being dereferenced.
    std::vector<std::string> build(const BucketChoices& choices) {
        core::Session& s = startSession();
        EXPECT_TRUE(create_temp_orders_table(s, choices));
        platform::Table* table = s.area("order_review_orders_temp");
        EXPECT_NE(table, nullptr);
        return table == nullptr ? std::vector<std::string>{} : bucketRows(*table);
    }
};

struct BucketCase {
    const char* name;
    BucketChoices choices;
    std::vector<std::string> rows;
};

// Ticks all buckets and sets the two limits, where 0 lets everything through. The limits measure
// different dates: order 109 is 19 days old but has stood 1 day in bucket 9, so an age limit of 5
// keeps "9|109|1" and a queue limit of 4 drops it while keeping "11|109|19".
BucketChoices withLimits(int64_t aged, int64_t queue) {
    BucketChoices choices;
    choices.on.fill(true);
    choices.daysAged = aged;
    choices.daysInQueue = queue;
    return choices;
}

// clang-format off
const std::vector<BucketCase> kBucketCases = {
    {"EveryBucket", withLimits(0, 0),
     {"1|101|4", "10|111|24", "11|111|24", "11|109|19", "11|120|3", "2|102|14", "3|103|9",
      "4|104|2", "4|105|1", "4|117|-3", "5|102|14", "6|118|4", "6|106|3", "7|107|6", "8|108|4",
      "9|109|1", "9|120|0", "91|115|60", "91|110|4"}},
    {"StartingChoices", BucketChoices::reviewDefaults(),
     {"10|111|24", "2|102|14", "4|104|2", "4|105|1", "4|117|-3", "5|102|14", "6|118|4",
      "6|106|3", "7|107|6", "8|108|4", "9|109|1", "9|120|0"}},
    {"OrderedFiveDaysAgoOrBefore", withLimits(5, 0),
     {"10|111|24", "11|111|24", "11|109|19", "2|102|14", "3|103|9", "5|102|14", "7|107|6",
      "8|108|4", "9|109|1", "91|115|60", "91|110|4"}},
    {"InQueueFourDaysOrMore", withLimits(0, 4),
     {"1|101|4", "10|111|24", "11|111|24", "11|109|19", "2|102|14", "3|103|9", "5|102|14",
      "6|118|4", "7|107|6", "8|108|4", "91|115|60", "91|110|4"}},
};
// clang-format on

TEST_P(StatusBuckets, EachOrderStandsInEveryBucketItsRuleMeets) {
    // The expected rows follow the sort key as text, which is why 10 and 11 stand between 1 and 2,
    // and 91 comes last.
    for (const BucketCase& c : kBucketCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(build(c.choices), c.rows);
    }
}

TEST_P(StatusBuckets, RowsCarryTheBucketTextCustomerAndNoCardData) {
    core::Session& s = startSession();
    ASSERT_TRUE(create_temp_orders_table(s, withLimits(0, 0)));
    platform::Table& table = *s.area("order_review_orders_temp");
    std::vector<std::string> texts;
    for (table.goTop(); !table.eof(); table.skip()) {
        // The seeded orders do carry a card number, its parts and a security code, so blanks here
        // show that the build left them out.
        for (const char* field : {"cardnum", "cardnum_last4", "cardnum_first6", "cardnum_hmac",
                                  "cvv2", "cvv2_enc", "cardnum_enc"}) {
            EXPECT_EQ(platform::textOf(table.get(field)), "") << field;
        }
        EXPECT_EQ(platform::integerOf(table.get("count")), 1);
        EXPECT_EQ(platform::textOf(table.get("lastname")), "Plain");
        EXPECT_EQ(platform::textOf(table.get("fullname")), "Pat Plain");
        // Accepts either form of no date, a value that is not a date or an empty date, although
        // most of the paid orders have a processing date in their payment.
        EXPECT_FALSE(table.get("payprocdt").isDate() && !table.get("payprocdt").date().isEmpty());
        const std::string text = platform::textOf(table.get("category"));
        // Keeps a text only when it differs from the one before. A bucket whose rows were not
        // together would appear twice and fail the comparison.
        if (texts.empty() || texts.back() != text) {
            texts.push_back(text);
        }
    }
    EXPECT_EQ(texts,
              (std::vector<std::string>{
                  "On Hold", "Pending or Problem Order", "Shipped - Waiting for Settlement",
                  "Backordered", "Canceled", "Waiting for Payment Processing",
                  "Credit Card Declined", "Waiting for picking tickets to be printed (processed)",
                  "Waiting for packing slip to be printed (been picked)",
                  "Waiting for shipment (PS Printed)", "Waiting to be sent to the POS (shipped)",
                  "Completed"}));
}

TEST_P(StatusBuckets, NoBucketOrNoRowLeftSaysSoAndBuildsNothingToReview) {
    core::Session& s = startSession();
    EXPECT_FALSE(create_temp_orders_table(s, BucketChoices{}));
    // The longest wait in the seed is 60 days, order 115 from 01/05 to 03/05, so a limit of 100
    // leaves no row.
    EXPECT_FALSE(create_temp_orders_table(s, withLimits(0, 100)));
    EXPECT_EQ(messages(),
              (std::vector<std::string>{"No matching data found.", "No matching data found."}));
    std::vector<std::string> waits;
    for (const platform::ShownEntry& entry : ui().shown()) {
        if (entry.kind == platform::ShownKind::Wait) {
            waits.push_back(entry.text);
        }
    }
    EXPECT_EQ(waits, (std::vector<std::string>{"Loading Data...", "Loading Data..."}));
    // The wait text must also be taken down on the way out with no data.
    EXPECT_FALSE(ui().currentWait().has_value());
}

TEST_P(StatusBuckets, DaysInLineCountFromTheOrderDateWhenTheReferenceIsEmpty) {
    const Date today(2024, 3, 5);
    // The reference date wins when it is filled: 4 days from 03/01, not 64 from 01/01.
    EXPECT_EQ(daysInLine(today, Date(2024, 3, 1), Date(2024, 1, 1)), 4);
    EXPECT_EQ(daysInLine(today, Date(), Date(2024, 3, 1)), 4);
    EXPECT_EQ(daysInLine(today, Date(), Date()), 0);
    EXPECT_EQ(daysInLine(today, Date(2024, 3, 8), Date()), -3);
    // The result is held between -999 and 9999; the real distance here is over 45,000 days.
    EXPECT_EQ(daysInLine(today, Date(1900, 1, 1), Date()), 9999);
    EXPECT_EQ(daysInLine(today, Date(2099, 1, 1), Date()), -999);
}

TEST_P(StatusBuckets, TheSetupScreenStartsFromItsDefaultsAndReviews) {
    core::Session& s = startSession();
    registerOrderDialogModules(s.modules);
    screens().expectForm<OrderQuickReviewSetup>([](OrderQuickReviewSetup& setup) {
        std::vector<bool> ticked;
        for (Bucket bucket : kBuckets) {
            ticked.push_back(setup.takes(bucket));
        }
        // The four unticked buckets match the sort keys 1, 3, 11 and 91 that are absent from the
        // StartingChoices rows.
        EXPECT_EQ(ticked, (std::vector<bool>{false, true, false, true, true, true, true, true, true,
                                             false, true, false}));
        setup.setDaysaged(-3);
        EXPECT_EQ(setup.daysaged(), 0);
        setup.setBucket(Bucket::OnHold, true);
        setup.review();
        // The criteria stay as the user left them.
        EXPECT_TRUE(setup.takes(Bucket::OnHold));
        setup.exit();
    });
    screens().expectForm<OrderQuickReview>([](OrderQuickReview& review) {
        EXPECT_EQ(review.callingform(), "REVIEW");
        // The defaults give 12 rows, and ticking On Hold adds order 101.
        EXPECT_EQ(review.total(), 13);
        review.exit();
    });
    EXPECT_TRUE(s.modules.run(s, "Order_Quick_Review_Setup"));
    finish();
}

QUORVANE_INSTANTIATE_ENGINES(StatusBuckets);

}  // namespace
}  // namespace quorvane::order_dialogs
