#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "card_batches/batch_fixture.h"
#include "card_processors/batch_contract.h"
#include "payments/payment_values.h"
#include "platform/store/record.h"
#include "platform/store/value.h"

namespace quorvane::testing {

/// The card-batch data set with batch rows and headers written directly, as a batch that was
/// built and sent earlier left them, for the review screen, the reports and the answers.
class ReviewTest : public CardBatchTest {
protected:
    /// A batch row of order `ordernum` and payment `paynum`, card kVisa stored through the
    /// vault (its `cardnum` masked), code C4, amount 25.00, built 03/04/2024 by "ABC".
    void addBatchRow(int64_t batchno, int64_t id, int64_t ordernum, int64_t paynum,
                     const Fields& more = {}) {
        platform::Record row(*m_registry.find("ccbatch"));
        const Fields fields =
            withFields({{"ccbatchid", whole(id)},
                        {"ccbatchnum", whole(batchno)},
                        {"ordernum", whole(ordernum)},
                        {"custnum", whole(ordernum / 10)},
                        {"paynum", whole(paynum)},
                        {"paynumch", text(std::to_string(paynum))},
                        {"mop", text("R")},
                        {"cardtype", text("V")},
                        {"exp", text("2912")},
                        {"odr_total", amount("25.00")},
                        {"codr_total", text("   25.00")},
                        {"firstfield", text("C4")},
                        {"clerk", text("~rify~")},
                        {"firstname", text("Ann")},
                        {"lastname", text("Smith" + std::to_string(ordernum / 10))},
                        {"batchdate", platform::Value(platform::Date(2024, 3, 4))},
                        {"sales_id", text("ABC")},
                        {"senttoicv", flag(true)}},
                       more);
        EXPECT_TRUE(payments::setCardColumns(session(), row, "cardnum", kVisa));
        EXPECT_TRUE(payments::setCvvColumns(session(), row, "cvv2", "123"));
        for (const auto& [name, value] : fields) {
            row.set(name, value);
        }
        auto t = data().open(*m_registry.find("ccbatch"), "ccbatch_add");
        (void)t->append(row);
    }

    /// The session's run values on batch `batchno`.
    void runOn(int64_t batchno) { card_processors::batchRun(session()).batchno = batchno; }

    /// Every text shown of a kind.
    std::vector<std::string> shown(platform::ShownKind kind) {
        std::vector<std::string> texts;
        for (const platform::ShownEntry& entry : ui().shown()) {
            if (entry.kind == kind) {
                texts.push_back(entry.text);
            }
        }
        return texts;
    }

    platform::RecordingReportService& reports() { return m_rig->reports; }
    std::vector<std::string> messages_of(platform::MessageKind kind) { return ui().messages(kind); }

    /// Removes every batch row and header.
    void emptyBatches() {
        for (const char* table : {"ccbatch", "ccbhinfo"}) {
            platform::Database& db = data();
            db.connection().exec("DELETE FROM " +
                                 db.qualified(db.physicalName(*m_registry.find(table)) + "__all"));
        }
    }

    /// Every expected question asked and nothing failed.
    void finish() {
        EXPECT_EQ(ui().failures(), std::vector<std::string>{});
        EXPECT_EQ(ui().remainingExpectations(), std::vector<std::string>{});
        EXPECT_TRUE(m_rig->screens.done()) << ::testing::PrintToString(m_rig->screens.pending());
    }
};

}  // namespace quorvane::testing
