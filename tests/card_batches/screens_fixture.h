#pragma once

// The batch screens' tests: the card-batch data set with ICVerify's station, rows of a batch
// written as a batch left them, and a second session for the lock tests.

#include <cstdlib>
#include <string>
#include <vector>

#include "card_batches/batch_fixture.h"

namespace quorvane::testing {

class BatchScreensTest : public CardBatchTest {
protected:
    void SetUp() override {
        CardBatchTest::SetUp();
        ::setenv("ICVNUM", "7", 1);
        setInstallationRow("cfg", {{"icvertmout", whole(4)}});
    }
    void TearDown() override {
        ::unsetenv("ICVNUM");
        CardBatchTest::TearDown();
    }

    /// A row of batch `batchno` for an order, ready unless `more` says otherwise.
    void addBatchRow(int64_t batchno, int64_t ordernum, const Fields& more = {}) {
        add("ccbatch", withFields({{"ccbatchid", whole(++m_rowId)},
                                   {"ccbatchnum", whole(batchno)},
                                   {"ordernum", whole(ordernum)},
                                   {"paynum", whole(ordernum)},
                                   {"paynumch", text(std::to_string(ordernum))},
                                   {"firstfield", text("C4")},
                                   {"mop", text("R")}},
                                  more));
    }
    /// Orders 101.. of customers 1.., each paid by its own card, `count` of them.
    std::vector<int64_t> cardOrders(int count, int64_t first = 101) {
        std::vector<int64_t> made;
        for (int i = 0; i < count; ++i) {
            made.push_back(first + i);
            (void)cardOrder(first + i, 1 + i, "25.00");
        }
        return made;
    }
    /// A sent row, not yet answered.
    static Fields sent() { return {{"senttoicv", flag(true)}}; }

    std::vector<std::string> messages() { return ui().messages(platform::MessageKind::Message); }
    std::vector<std::string> blueMessages() {
        return ui().messages(platform::MessageKind::MessBlue);
    }

    int64_t m_rowId = 0;
};

}  // namespace quorvane::testing
