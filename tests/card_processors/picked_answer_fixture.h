#pragma once

// The fixture batch with the checks shared by the tests of the processors whose answer file
// the user picks (Echonline, PSO Billing).

#include <cstdint>
#include <string>
#include <vector>

#include "card_processors/outside_fixture.h"

namespace quorvane::testing {

class PickedAnswerTest : public OutsideBatchTest {
protected:
    /// Every question a test expected was asked.
    void TearDown() override {
        EXPECT_EQ(ui().remainingExpectations(), std::vector<std::string>{});
        OutsideBatchTest::TearDown();
    }

    /// True when some text the Ui showed holds `part`.
    bool shown(const std::string& part) { return shownTexts().find(part) != std::string::npos; }

    /// The fixture batch's row of an order (wherever the writer moved it).
    platform::Record rowOf(int64_t ordernum) {
        for (const OutsideFixtureRow& values : fixtureRows()) {
            if (values.ordernum == ordernum) {
                return row("ccbatch", "ccbatchid", whole(values.id));
            }
        }
        ADD_FAILURE() << "no fixture row for order " << ordernum;
        return row("ccbatch", "ordernum", whole(ordernum));
    }

    /// The evaluation's closing questions, answered No: the failed rows' report when
    /// `failedAsked`, the lost rows' when `lostAsked`.
    void expectClosingQuestions(bool failedAsked, bool lostAsked) {
        if (failedAsked) {
            ui().expectYesNo("that were not processed.  Print report of these?", false);
        }
        if (lostAsked) {
            ui().expectYesNo("Print a report of these 'lost' orders?", false);
        }
    }
};

}  // namespace quorvane::testing
