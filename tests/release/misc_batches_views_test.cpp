/*
 * Drives the batch history, pick list, export and NLA screens through their widgets with clicks,
 * key presses and focus changes, and checks that the model behind each one follows. A test opens a
 * session, prepares its rows, builds the model on the session and then the view on the model, so
 * the view is destroyed first. Widgets are looked up by object name. A question or folder choice
 * is queued on ui() before the press that raises it, and shown messages are compared as one list.
 */
#include "release/ui/misc_batches_views.h"

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>

#include "release/misc_batches_fixture.h"
#include "support/qt_support.h"
#include "support/temp_dir.h"

namespace quorvane::testing {
namespace {

using release::MiscBatchHistory;
using release::MiscExport;
using release::MiscPick;

// Bases are constructed in the order written, so the QtTestApplication part exists before the
// batch data part and is destroyed after it.
class MiscBatchesViewTest : public QtTestApplication, public MiscBatchesTest {};

TEST_P(MiscBatchesViewTest, TheHistoryUnderItsTwoLineHeadings) {
    core::Session& s = open();
    ASSERT_EQ(release::buildTmpbatch(s), 3);
    MiscBatchHistory model(s, release::BatchKind::OutOfStock);
    release::MiscBatchHistoryView view(model);
    view.show();
    EXPECT_EQ(view.windowTitle(), QStringLiteral("Batch Processing for Out of Stock & NLA Items"));
    auto& grid = child<QTableWidget>(view, "grdBatches");
    QStringList headings;
    for (int column = 0; column < grid.columnCount(); ++column) {
        headings << grid.horizontalHeaderItem(column)->text();
    }
    EXPECT_EQ(headings, (QStringList{"Batch\nNo.", "Batch\nDate", "Batch\nTime", "Sales ID",
                                     "No. of \nOrders", "Item", "Batch\nType"}));
    ASSERT_EQ(grid.rowCount(), 3);
    EXPECT_EQ(grid.item(1, 0)->text(), QStringLiteral("5"));
    EXPECT_EQ(grid.item(1, 6)->text(), QStringLiteral("OUT"));
    EXPECT_EQ(grid.item(2, 6)->text(), QStringLiteral("NLA"));
    EXPECT_TRUE(child<QRadioButton>(view, "optOutOfStock").isChecked());
    child<QRadioButton>(view, "optNla").click();
    EXPECT_EQ(model.kind(), release::BatchKind::Nla);

    // Row 2 is the NLA batch, number 6. Return on it closes the model with EditBatch and leaves
    // tmpbatch standing on that row, which is where the chosen batch is read from.
    grid.setCurrentCell(2, 0);
    grid.setFocus();
    QTest::keyClick(&grid, Qt::Key_Return);
    EXPECT_TRUE(model.closed());
    EXPECT_EQ(model.choice(), MiscBatchHistory::Choice::EditBatch);
    EXPECT_EQ(s.area("tmpbatch")->get("batchno").integer(), 6);
    finish();
}

TEST_P(MiscBatchesViewTest, ThePickListEnablesByItsMode) {
    core::Session& s = open();
    ASSERT_EQ(listBatch(s, 5), 4);
    for (std::string_view mode : {release::kPickNew, release::kPickOld}) {
        SCOPED_TRACE(std::string(mode));
        const bool isNew = mode == release::kPickNew;
        MiscPick model(s, mode);
        release::MiscPickView view(model);
        view.show();
        // The two groups of buttons mirror each other: those that change or process the choice
        // work with "NEW", print and export work with "OLD", and cmdViewOrder works with both.
        for (const char* name : {"cmdAllYes", "cmdAllNo", "cmdProcess"}) {
            EXPECT_EQ(child<QPushButton>(view, name).isEnabled(), isNew) << name;
        }
        for (const char* name : {"cmdPrintReport", "cmdExport"}) {
            EXPECT_EQ(child<QPushButton>(view, name).isEnabled(), !isNew) << name;
        }
        EXPECT_TRUE(child<QPushButton>(view, "cmdViewOrder").isEnabled());
        auto& grid = child<QTableWidget>(view, "grdOrders");
        ASSERT_EQ(grid.rowCount(), 4);
        EXPECT_EQ(grid.horizontalHeaderItem(7)->text(), QStringLiteral("Use?"));
        EXPECT_EQ(grid.item(2, 3)->text(), QStringLiteral("Bea \"B\", Jr"));
        EXPECT_EQ(grid.item(2, 5)->text(), QStringLiteral("1234.05"));
        // visualItemRect gives viewport coordinates, so the click has to go to grid.viewport();
        // sent to the grid itself, it would be shifted by the headers.
        const auto cell = [&grid](int row) {
            return grid.visualItemRect(grid.item(row, 0)).center();
        };
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, cell(1));
        // A click in column 0 is enough to flip the mark in column 7. "No " is padded to the width
        // of "Yes", so the comparison needs its trailing space.
        EXPECT_EQ(grid.item(1, 7)->text(), isNew ? QStringLiteral("No ") : QStringLiteral("Yes"));
        EXPECT_EQ(child<QLabel>(view, "lblSelected").text(),
                  isNew ? QStringLiteral("Number of Orders Selected: 3 of 4")
                        : QStringLiteral("Number of Orders Selected: 4 of 4"));
        if (isNew) {
            // Enter on the current row flips it back.
            grid.setFocus();
            QTest::keyClick(&grid, Qt::Key_Return);
            EXPECT_EQ(grid.item(1, 7)->text(), QStringLiteral("Yes"));
            child<QPushButton>(view, "cmdAllNo").click();
            EXPECT_EQ(child<QLabel>(view, "lblSelected").text(),
                      QStringLiteral("Number of Orders Selected: 0 of 4"));
            // None of the 4 rows is at "Yes" by now, and Process is still expected to ask, mark
            // the model processed and close it.
            ui().expectYesNo("Process selected orders?", true);
            child<QPushButton>(view, "cmdProcess").click();
            EXPECT_TRUE(model.processed());
            EXPECT_TRUE(model.closed());
            child<QPushButton>(view, "cmdAllYes").click();  // the list is closed
        } else {
            child<QPushButton>(view, "cmdExit").click();
            EXPECT_TRUE(model.closed());
            EXPECT_TRUE(exitPressed(s));
        }
    }
    finish();
}

TEST_P(MiscBatchesViewTest, TheExportScreenWithoutACloseBox) {
    TempDir dir;
    core::Session& s = open();
    ASSERT_EQ(listBatch(s, 5), 4);
    MiscExport model(s);
    release::MiscExportView view(model);
    view.show();
    EXPECT_FALSE(view.windowFlags().testFlag(Qt::WindowCloseButtonHint));
    EXPECT_EQ(view.windowTitle(), QStringLiteral("Out of Stock and NLA Item(s) Batch Export"));
    EXPECT_TRUE(child<QRadioButton>(view, "optDbf").isChecked());

    // The directory is still empty, so the press is refused with a message, the screen stays open
    // and the model asks for the focus on the directory.
    child<QPushButton>(view, "cmdExport").click();
    EXPECT_FALSE(model.closed());
    EXPECT_EQ(model.focus(), MiscExport::Focus::Directory);

    ui().expectChooseFolder(dir.path().string(), "Email Export Directory:");
    child<QPushButton>(view, "cmdBrowse").click();
    EXPECT_EQ(child<QLineEdit>(view, "txtDirectory").text(),
              QString::fromStdString(dir.path().string()));
    // The name is typed without an extension; the optTxt choice supplies it, giving lines.TXT.
    typeInto(view, "txtFileName", QStringLiteral("lines"));
    child<QRadioButton>(view, "optTxt").click();
    child<QPushButton>(view, "cmdExport").click();
    EXPECT_TRUE(model.closed()) << ui().lastMessage();
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "lines.TXT"));
    // The first text comes from the refused press and the second from the accepted one, whose 4
    // records are the four lines listed at the start.
    EXPECT_EQ(messages(), (Texts{"You must enter an export directory.",
                                 "Export completed.           4 records exported."}));
    finish();
}

TEST_P(MiscBatchesViewTest, TheNlaScreenChecksTheItemOnLeavingIt) {
    core::Session& s = open();
    appendRow(data(), "skus",
              {{"item", Value("AB")}, {"sku", Value("AB")}, {"desc", Value("Item AB")}});
    // Process is not pressed in this test, so the pick list callback only fills the constructor
    // argument.
    release::NlaItems model(s, [](core::Session&) { return false; });
    release::NlaItemsView view(model);
    view.show();
    EXPECT_EQ(view.windowTitle(), QStringLiteral("No Longer Available SKU's"));
    EXPECT_EQ(child<QPushButton>(view, "cmdProcess").toolTip(),
              QStringLiteral("Finds orders with this item and marks item status as NO LONGER "
                             "AVAILABLE "));
    // Leaving the field starts the lookup: moving the focus to another button turns " ab" into AB,
    // trimmed and in capitals, and fills in the description.
    typeInto(view, "txtItem", QStringLiteral(" ab"));
    child<QPushButton>(view, "cmdSelectItem").setFocus();
    EXPECT_EQ(model.item(), "AB");
    EXPECT_EQ(child<QLineEdit>(view, "txtDescription").text(), QStringLiteral("Item AB"));
    // An unknown item also clears the description left by the one before, and Exit must still
    // close the screen afterwards.
    typeInto(view, "txtItem", QStringLiteral("xy"));
    child<QPushButton>(view, "cmdExit").setFocus();
    EXPECT_EQ(messages(), (Texts{"SKU:  XY was not found."}));
    EXPECT_EQ(child<QLineEdit>(view, "txtDescription").text(), QString());
    child<QPushButton>(view, "cmdExit").click();
    EXPECT_TRUE(model.closed());
    finish();
}

QUORVANE_INSTANTIATE_ENGINES(MiscBatchesViewTest);

}  // namespace
}  // namespace quorvane::testing
