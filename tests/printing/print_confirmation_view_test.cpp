/*
 * Drives the print confirmation through its Qt view: the keyboard fills the order box, the buttons
 * answer, and the result is read from the model, the orders and the psinfo row. Each test builds a
 * PrtPsChk model over a small printed batch and lays the view over it, so input goes from widget
 * to model and from there to the store. The model is declared before the view and so outlives it.
 */
#include "printing/ui/print_confirmation_view.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "core/session.h"
#include "platform/store/database.h"
#include "platform/store/schema.h"
#include "platform/store/table.h"
#include "platform/store/value.h"
#include "platform/store/work_table.h"
#include "printing/print_marks.h"
#include "support/data_set_screen_fixture.h"
#include "support/qt_support.h"

namespace quorvane::printing {
namespace {

using platform::Date;
using platform::Value;

class PrintConfirmationViewTest : public testing::QtTestApplication,
                                  public testing::DataSetScreenTest {
protected:
    /// Orders 1..3 of batch 5, printed, sequence 1..3, all in the run.
    core::Session& printedBatch() {
        // Order number and sequence are the same here, so entering order 2 as the last one printed
        // leaves exactly order 3 to unmark.
        for (int64_t n = 1; n <= 3; ++n) {
            appendRow(data(), "orders",
                      {{"ordernum", Value(n)},
                       {"psbatchnum", Value(5)},
                       {"psbatchseq", Value(n)},
                       {"psprtdate", Value(Date(2024, 3, 5))},
                       {"psprttime", Value("14:00:00")}});
        }
        core::Session& s = begin();
        // The printed total is not set, so the 2 checked after Some Printed is a count made by
        // that button.
        EXPECT_TRUE(CreatePSInfo(s, PsInfoHeader{.psbatchnum = 5, .totalatt = 3}));
        platform::Table& run = s.addArea(platform::WorkTable::create(
            s.store().work(), s.store().registry().layout("bchpstmp"), "bchpstmp"));
        for (int64_t n = 1; n <= 3; ++n) {
            platform::Record row(run.schema());
            row.set("ordernum", Value(n));
            (void)run.append(row);
        }
        return s;
    }

    // Looks at the print date alone and reads the stored orders through a table of its own, not
    // through the session.
    std::vector<int64_t> unprinted() {
        auto orders = data().open(*m_registry.find("orders"), "orders_read");
        std::vector<int64_t> numbers;
        for (orders->goTop(); !orders->eof(); orders->skip()) {
            if (orders->get("psprtdate").isEmpty()) {
                numbers.push_back(orders->get("ordernum").integer());
            }
        }
        return numbers;
    }
};

TEST_P(PrintConfirmationViewTest, TheKeyboardEntersTheLastOrderAndSomePrintedUnmarksTheRest) {
    core::Session& s = printedBatch();
    PrtPsChk model(s, "PACK", 5, 1);
    PrtPsChkView view(model);
    view.show();
    EXPECT_EQ(testing::child<QLabel>(view, "lblLine1").text(),
              QStringLiteral("Did all of the packing lists/invoices print properly?"));
    EXPECT_FALSE(view.windowFlags().testFlag(Qt::WindowCloseButtonHint));
    auto& box = testing::child<QLineEdit>(view, "txtLastPrinted");
    EXPECT_EQ(box.text(), QStringLiteral("1"));

    box.setFocus();
    // Selecting the old "1" makes the typed text replace it; otherwise the digits would be added
    // to it.
    box.selectAll();
    // The letter is refused as it is typed, and the model already holds 2 before the box loses
    // focus or Return is pressed.
    QTest::keyClicks(&box, QStringLiteral("2x"));
    EXPECT_EQ(box.text(), QStringLiteral("2"));
    EXPECT_EQ(model.lastPrinted(), 2);
    // Return in the box must not set off one of the buttons, as each of them settles the whole
    // run.
    QTest::keyClick(&box, Qt::Key_Return);
    EXPECT_FALSE(model.closed());
    // Escape is no way out: the screen has no close box.
    QTest::keyClick(&view, Qt::Key_Escape);
    EXPECT_TRUE(view.isVisible());

    // Queued before the click, because the question is asked while the click is handled.
    ui().expectYesNo("Mark the rest as NOT printed?", true);
    testing::child<QPushButton>(view, "cmdSomePrinted").click();
    EXPECT_TRUE(model.closed());
    // The braces make a list holding the number 3, not three elements.
    EXPECT_EQ(unprinted(), std::vector<int64_t>{3});
    EXPECT_EQ(platform::integerOf(findPsInfo(s, 5)->get("totalprted")), 2);
    finish();
}

TEST_P(PrintConfirmationViewTest, AllOrdersPrintedClosesAndChangesNothing) {
    core::Session& s = printedBatch();
    PrtPsChk model(s, "PICK", 5, 1);
    PrtPsChkView view(model);
    view.show();
    // No answer is queued here: All Printed closes the screen without asking a question.
    testing::child<QPushButton>(view, "cmdAllPrinted").click();
    EXPECT_TRUE(model.closed());
    EXPECT_EQ(unprinted(), std::vector<int64_t>{});
    finish();
}

QUORVANE_INSTANTIATE_ENGINES(PrintConfirmationViewTest);

}  // namespace
}  // namespace quorvane::printing
