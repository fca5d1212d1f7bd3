/*
 * Drives two batch screens through their Qt widgets: one lists orders to export and mark, the
 * other lists earlier batches to reopen. Each test builds a model on an open session, puts a view
 * over it and finds the widgets by object name. Results are read back from the model, the tables,
 * the output folder and the `BatchInHand` that both models are given. Questions and forms that a
 * click brings up have to be announced before that click.
 */
#include "marketing/ui/export_batches_views.h"

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "email_export_fixture.h"
#include "support/qt_support.h"
#include "support/temp_dir.h"

namespace quorvane::testing {
namespace {

using marketing::BatchInHand;
using marketing::BatchList;
using marketing::BatchPick;
using marketing::Bhemoput;
using marketing::SelectionMode;
using Texts = std::vector<std::string>;

// The bases are constructed in the order written, so the Qt side is in place before the data set
// fixture and is torn down after it.
class ExportBatchesViewTest : public QtTestApplication, public EmailExportTest {};

TEST_P(ExportBatchesViewTest, ABatchExportedAndMarked) {
    TempDir dir;
    core::Session& s = open();
    fillSelection(s, kCustomerSelection);
    BatchInHand batch;
    batch.eventnum = 7;
    batch.begin = platform::Date(2024, 3, 2);
    batch.end = platform::Date(2024, 3, 5);
    BatchPick model(s, batch, SelectionMode::New);
    marketing::BatchPickView view(model);
    view.show();
    EXPECT_EQ(view.windowTitle(), QString());
    EXPECT_EQ(
        child<QLineEdit>(view, "txtHeading").text(),
        QString::fromLatin1(
            "Order #                Cust #       Customer                       Order Date      "
            "Order Total       Phone                               Export?"));
    auto& list = child<QListWidget>(view, "lstRecords");
    // A fatal check, because `item(2)` below is null when the list is shorter than three rows.
    ASSERT_EQ(list.count(), 3);
    EXPECT_TRUE(list.item(2)->text().endsWith(QStringLiteral("No ")));
    EXPECT_EQ(child<QLabel>(view, "lblSelectedCount").text(), QStringLiteral("2"));
    EXPECT_EQ(child<QLabel>(view, "lblTotalCount").text(), QStringLiteral("3"));
    EXPECT_EQ(child<QPushButton>(view, "cmdViewOrder").toolTip(),
              QStringLiteral("View highlighted order"));
    // The click goes to the viewport because item rectangles are in viewport coordinates. Row 2
    // turns from No to Yes, which takes the selected count from 2 to 3.
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {},
                      list.visualItemRect(list.item(2)).center());
    EXPECT_TRUE(list.item(2)->text().endsWith(QStringLiteral("Yes")));
    EXPECT_EQ(child<QLabel>(view, "lblSelectedCount").text(), QStringLiteral("3"));

    const QString folder = QString::fromStdString(dir.path().string());
    // The output form opens while `cmdExport` is being clicked, so its steps are registered first.
    // They must end with that form closed, which the last check confirms.
    screens().expectForm<Bhemoput>([folder](Bhemoput& output) {
        marketing::BhemoputView outputView(output);
        outputView.show();
        EXPECT_EQ(outputView.windowTitle(), QStringLiteral("Batch Export Output"));
        EXPECT_TRUE(child<QRadioButton>(outputView, "optDbf").isChecked());
        typeInto(outputView, "txtDirectory", folder);
        typeInto(outputView, "txtFileName", QStringLiteral("spring"));
        // DBF is preselected. Choosing text here is what makes the typed name "spring" end up as
        // `spring.txt`.
        child<QRadioButton>(outputView, "optTxt").click();
        child<QPushButton>(outputView, "cmdExport").click();
        EXPECT_TRUE(output.closed());
    });
    ui().expectYesNo("Mark the selected orders as 'exported'?", true);
    child<QPushButton>(view, "cmdExport").click();
    EXPECT_EQ(messages(), (Texts{"Batch export complete.  3 records exported."}));
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "spring.txt"));
    EXPECT_FALSE(child<QPushButton>(view, "cmdExport").isEnabled());
    EXPECT_FALSE(child<QPushButton>(view, "cmdMarkExported").isEnabled());
    // Read after the export: the test never sets `batchnum`, so the number is the one given to the
    // batch on the way. The three tracking rows carry it with event 7, customers 1 to 3 and order
    // 0.
    const std::string number = std::to_string(batch.batchnum);
    EXPECT_EQ(boxRows("eventtrk", {"eventnum", "batchnum", "custnum", "ordernum"}),
              (Texts{"7|" + number + "|1|0", "7|" + number + "|2|0", "7|" + number + "|3|0"}));
    child<QPushButton>(view, "cmdClose").click();
    EXPECT_TRUE(model.closed());
    EXPECT_EQ(s.area("srchtemp"), nullptr);
    finish();
}

TEST_P(ExportBatchesViewTest, TheListShowsTheEventsAndOpensABatch) {
    // Written before the session opens. It should show as batch 4 with its date and time, the
    // count 3 and OK for the exported flag.
    appendRow(data(), "embhinfo",
              {{"embatchno", Value(4)},
               {"eventnum", Value(7)},
               {"batchdate", Value(platform::Date(2024, 3, 4))},
               {"batchtime", Value("09:08:07")},
               {"exported", Value(true)},
               {"expcount", Value(3)}});
    core::Session& s = open();
    BatchInHand batch;
    BatchList model(s, batch);
    marketing::BatchListView view(model);
    view.show();
    auto& events = child<QComboBox>(view, "cboExportType");
    ASSERT_EQ(events.count(), 1);
    EXPECT_EQ(events.currentText(), QStringLiteral("Spring mailing"));
    auto& batches = child<QListWidget>(view, "lstBatches");
    ASSERT_EQ(batches.count(), 1);
    EXPECT_EQ(batches.item(0)->text(),
              QStringLiteral("     4  03/04/2024 - 09:08:07           3         OK "));
    EXPECT_EQ(child<QPushButton>(view, "cmdProcessNew").toolTip(),
              QStringLiteral("Process a new batch of emails"));
    // Return acts on the current row, so a row is made current before the key is sent.
    batches.setCurrentRow(0);
    batches.setFocus();
    QTest::keyClick(&batches, Qt::Key_Return);
    EXPECT_TRUE(model.closed());
    EXPECT_EQ(model.choice(), BatchList::Choice::PastBatch);
    // `batch` started out blank; opening the past batch puts its number there for the caller.
    EXPECT_EQ(batch.batchnum, 4);
    finish();
}

// The TEST_P bodies run only through an instantiation, which this line supplies for the fixture.
QUORVANE_INSTANTIATE_ENGINES(ExportBatchesViewTest);

}  // namespace
}  // namespace quorvane::testing
