/*
 * Opens the customer screen for user ABC, once with `tick_pop_r` on and once with it off, and
 * checks that the tickler list comes up by itself only in the first pass. The forms expected are
 * scripted beforehand as callbacks that act as the user once a form opens. Afterwards the forms
 * shown, the stored ticklers and the selected work area are compared.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "customers/customer_fixture.h"
#include "customers/customer_screen.h"
#include "marketing/tickler_popup.h"
#include "marketing/ticklers.h"
#include "platform/store/date.h"
#include "platform/store/table.h"
#include "platform/store/value.h"

namespace quorvane::marketing {
namespace {

using platform::Date;
using platform::Value;

/// The customer screen's own call of the pop-up, each time it opens, by the user's
/// "while running" preference.
class TicklerCustomerScreenTest : public testing::CustomerTest {};

TEST_P(TicklerCustomerScreenTest, OpeningTheCustomerScreenPopsUpTheUsersOpenTicklers) {
    for (const bool whileRunning : {true, false}) {
        SCOPED_TRACE(whileRunning);
        testing::SessionRig& rig = start("ABC");
        // `tick_pop_b` stays on in both passes, so the difference between them comes from
        // `tick_pop_r` alone.
        setLogin("ABC", {{"tick_pop_r", Value(whileRunning)}, {"tick_pop_b", Value(true)}});
        if (whileRunning) {
            addDataRow("ticklers", {{"record_id", Value(1)},
                                    {"action_dt", Value(Date(2024, 4, 5))},
                                    {"action_tm", Value("09:00:00")},
                                    {"sales_id", Value("ABC")},
                                    {"comments", Value("Catalog follow-up")}});
            // The stored row checked at the end carries this name in `event_loc`. If the constant
            // changes, the test stops here first.
            ASSERT_EQ(std::string(customers::CustomerScreen::kFormName), "customer");
        }
        core::Session& s = *rig.session;
        // Registered before the screen opens, because the pop-up is called while it opens.
        registerTicklerModules(s.modules);
        if (whileRunning) {
            rig.screens.expectForm<TicklerList>([&](TicklerList& list) {
                EXPECT_EQ(list.range(), core::ReportRange::Today);
                ASSERT_EQ(list.lines().size(), 1U);
                EXPECT_EQ(list.lines()[0].comments, "Catalog follow-up");
                // A tickler added here records the customer screen as its origin.
                rig.screens.expectForm<TicklerAddEdit>([](TicklerAddEdit& add) {
                    // Only the date and comments are entered. The owner ABC and the origin
                    // expected in the stored row are filled in without the test setting them.
                    add.setDate(Date(2024, 3, 6));
                    add.setComments("Send the sample");
                    add.save();
                });
                list.add();
                list.exit();
            });
        }
        const std::string selected = s.selected();
        {
            // The inner block destroys the screen before the selected work area is compared with
            // the one noted above.
            customers::CustomerScreen screen(s, "ADD");
            ASSERT_TRUE(screen.open());
            EXPECT_EQ(customers::CustomerScreen::active(s), &screen);
            screen.end();
        }
        EXPECT_EQ(s.selected(), selected);
        const std::vector<std::string> forms =
            whileRunning ? std::vector<std::string>{"ticklers", "ticklers_add_edit"}
                         : std::vector<std::string>{};
        EXPECT_EQ(rig.screens.shown, forms);
        if (whileRunning) {
            // The first row was written without an `event_loc`, so its text begins with the
            // separator.
            EXPECT_EQ(rows("ticklers", {"event_loc", "comments", "sales_id"}),
                      (std::vector<std::string>{"|Catalog follow-up|ABC",
                                                "customer|Send the sample|ABC"}));
        }
        EXPECT_TRUE(rig.screens.done());
        EXPECT_EQ(rig.ui.failures(), std::vector<std::string>{});
    }
}

QUORVANE_INSTANTIATE_ENGINES(TicklerCustomerScreenTest);

}  // namespace
}  // namespace quorvane::marketing
