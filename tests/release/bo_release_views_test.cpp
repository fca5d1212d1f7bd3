/*
 * Drives three Qt screens, the backorder release list, the SKU list and the release options, with
 * simulated clicks and keys, and checks both what the widgets show and what the models behind them
 * then hold. A test begins a session through the fixture, builds a model and a view on it, and
 * reaches the widgets by name. Yes/no answers are queued before the step that asks for them, since
 * the question comes up while that step runs. Messages pile up over a test, so a later check
 * compares the whole list so far.
 */
#include "release/ui/bo_release_views.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>

#include "release/bo_release_screens_fixture.h"
#include "support/qt_support.h"

namespace quorvane::testing {
namespace {

using Texts = std::vector<std::string>;

// Bases are constructed in the order written and destroyed in reverse, so QtTestApplication is set
// up before the screens fixture and outlives it.
class BoReleaseViewsTest : public QtTestApplication, public BoReleaseScreensTest {};

// The cell must hold an item: item() gives null for an empty one, which is why the tests assert
// the row count before they read cells.
QString cell(QTableWidget& grid, int row, int column) {
    return grid.item(row, column)->text();
}

/// The customer numbers the release list shows, top to bottom.
std::vector<int> shownCustomers(QTableWidget& grid) {
    std::vector<int> custnums;
    for (int row = 0; row < grid.rowCount(); ++row) {
        custnums.push_back(cell(grid, row, 0).toInt());
    }
    return custnums;
}

void clickHeading(QTableWidget& grid, int column) {
    QHeaderView* header = grid.horizontalHeader();
    // The middle of the section keeps the click off the edges, where a header takes a press as a
    // column resize. A section at 100 that is 60 wide is clicked at x = 130. The position is
    // relative to the viewport, so it allows for scrolling, and the viewport is also what receives
    // the mouse events.
    const QPoint at(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                    header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
}

void doubleClick(QTableWidget& grid, int row, int column) {
    const QPoint at = grid.visualItemRect(grid.item(row, column)).center();
    // An ordinary click on the cell goes ahead of the double click, as it does under a user's
    // hand.
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, at);
}

TEST_P(BoReleaseViewsTest, TheReleaseListSwitchesByDoubleClickAndSortsByItsHeadings) {
    core::Session& s = beginReleaseList();
    // Declared before the view, the model is destroyed after it.
    release::BkOrlOrd model(s);
    release::BkOrlOrdView view(model);
    view.show();
    EXPECT_EQ(view.windowTitle(), QStringLiteral("Release Backorders"));
    EXPECT_FALSE(view.windowFlags().testFlag(Qt::WindowCloseButtonHint));
    EXPECT_EQ(child<QLabel>(view, "lblNote").text(),
              QStringLiteral("Order of release listing: by sets, order date, and quantity."));
    auto& grid = child<QTableWidget>(view, "grdLines");
    ASSERT_EQ(grid.rowCount(), 5);
    ASSERT_EQ(grid.columnCount(), 11);
    EXPECT_EQ(grid.horizontalHeaderItem(8)->text(), QStringLiteral("Order #"));
    EXPECT_EQ(grid.horizontalHeaderItem(10)->text(), QStringLiteral("Release?"));
    // The order number is filled on the left to ten characters, three blanks and "3000-01", so the
    // blanks are part of the comparison. "No " likewise carries a blank to match the width of
    // "Yes".
    EXPECT_EQ(cell(grid, 0, 8), QStringLiteral("   3000-01"));
    EXPECT_EQ(cell(grid, 0, 9), QStringLiteral("02/20/2024"));
    EXPECT_EQ(cell(grid, 2, 10), QStringLiteral("No "));
    EXPECT_FALSE(child<QPushButton>(view, "cmdItemsReport").isEnabled());
    EXPECT_EQ(child<QPushButton>(view, "cmdSave").statusTip(),
              QStringLiteral("Save changes and close screen."));
    EXPECT_EQ(child<QPushButton>(view, "cmdCancel").statusTip(), QStringLiteral("Close screen."));

    // Customer 40's B 2 off: B 2 free, so customer 20's B 3 still does not fit.
    doubleClick(grid, 3, 2);
    EXPECT_EQ(cell(grid, 3, 10), QStringLiteral("No "));
    EXPECT_EQ(freeQuantities(s), "A=1 B=2");
    // This line wants B 3 and 2 are free, so it stays at "No " and the refusal is told. The click
    // lands on another column than the one before: the switch is not tied to one cell.
    doubleClick(grid, 2, 7);
    EXPECT_EQ(cell(grid, 2, 10), QStringLiteral("No "));
    EXPECT_EQ(messages(), Texts{"Insufficient quantities to release this item. "});
    // The Date and Release? cells do nothing.
    doubleClick(grid, 1, 9);
    doubleClick(grid, 1, 10);
    EXPECT_EQ(cell(grid, 1, 10), QStringLiteral("Yes"));
    EXPECT_EQ(cell(grid, 1, 6), QStringLiteral("4"));

    clickHeading(grid, 8);
    EXPECT_EQ(shownCustomers(grid), (std::vector<int>{10, 50, 20, 30, 40}));
    // A second click on the same heading reverses the order and a third restores it.
    clickHeading(grid, 8);
    EXPECT_EQ(shownCustomers(grid), (std::vector<int>{40, 30, 20, 50, 10}));
    clickHeading(grid, 8);
    EXPECT_EQ(shownCustomers(grid), (std::vector<int>{10, 50, 20, 30, 40}));
    // Sorted, a double click switches the line it lands on.
    doubleClick(grid, 4, 0);
    EXPECT_EQ(cell(grid, 4, 10), QStringLiteral("Yes"));
    // Customer 40 now sits in row 4, and his B 2 takes just what was free: 2 - 2 = 0, with A still
    // at 1. A grid that used the row as the unsorted line number would have switched another line.
    EXPECT_EQ(freeQuantities(s), "A=1 B=0");
    clickHeading(grid, 2);
    EXPECT_EQ(shownCustomers(grid), (std::vector<int>{10, 20, 30, 40, 50}));
    // The "Yes" moved with customer 40 from row 4 to row 3 when the list was sorted anew.
    EXPECT_EQ(cell(grid, 3, 10), QStringLiteral("Yes"));

    child<QPushButton>(view, "cmdAllNo").click();
    for (int row = 0; row < 5; ++row) {
        EXPECT_EQ(cell(grid, row, 10), QStringLiteral("No ")) << row;
    }
    // Switching the lines off gives their quantities back: A goes from 1 to 5 and B from 0 to 4.
    EXPECT_EQ(freeQuantities(s), "A=5 B=4");

    ui().expectYesNo("Release back orders?", false);
    // Answering No to the save question leaves the screen open, so Escape can still be tried on
    // the same model below.
    child<QPushButton>(view, "cmdSave").click();
    EXPECT_FALSE(model.closed());
    ui().expectYesNo("Exit without saving?", true);
    QTest::keyClick(&view, Qt::Key_Escape);
    EXPECT_TRUE(model.closed());
    EXPECT_FALSE(model.result());
    finish();
}

/// The editor of the SKU cell of a row, opened as a user's click into it does.
QLineEdit& skuEditor(QTableWidget& grid, int row) {
    // The editors closed before are gone first, so the one found is the one just opened.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    grid.setCurrentCell(row, 0);
    grid.editItem(grid.item(row, 0));
    // An item view makes its cell editors children of the viewport, so that is where to search.
    auto* editor = grid.viewport()->findChild<QLineEdit*>();
    if (editor == nullptr) {
        // A reference cannot be null, so failure has to be an exception, which GoogleTest reports
        // as a failed test.
        throw std::logic_error("the SKU cell did not open for editing");
    }
    return *editor;
}

void keySku(QTableWidget& grid, int row, const QString& typed, Qt::Key leaveWith = Qt::Key_Down) {
    QLineEdit& editor = skuEditor(grid, row);
    // With the old text selected, the first key typed replaces it instead of adding to it.
    editor.selectAll();
    QTest::keyClicks(&editor, typed);
    // The key goes to the editor, not the grid, and may close it, so the reference is not used
    // after this.
    QTest::keyClick(&editor, leaveWith);
}

TEST_P(BoReleaseViewsTest, TheSkuListAddsRowsByTheDownArrowAndRefusesBlankAndSetSkus) {
    core::Session& s = beginSkuList();
    release::BkOrlSku model(s);
    release::BkOrlSkuView view(model);
    view.show();
    EXPECT_EQ(child<QLabel>(view, "lblHeading").text(), QStringLiteral("Release SKU"));
    EXPECT_EQ(child<QLabel>(view, "lblHint").text(),
              QStringLiteral("(Press the down arrow to add new SKUs)"));
    auto& grid = child<QTableWidget>(view, "grdSkus");
    ASSERT_EQ(grid.rowCount(), 1);
    EXPECT_FALSE(grid.item(0, 1)->flags().testFlag(Qt::ItemIsEditable));

    grid.setFocus();
    grid.setCurrentCell(0, 0);
    // No editor is open here, so the key goes to the grid itself. The blank SKU is refused and no
    // row is added.
    QTest::keyClick(&grid, Qt::Key_Down);
    EXPECT_EQ(messages(), Texts{"SKU number cannot be blank."});
    EXPECT_EQ(grid.rowCount(), 1);

    keySku(grid, 0, QStringLiteral("kit"));
    EXPECT_EQ(messages(), (Texts{"SKU number cannot be blank.",
                                 "You must specify the component sku for release."}));
    EXPECT_EQ(grid.rowCount(), 1);
    EXPECT_EQ(grid.currentRow(), 0);
    EXPECT_EQ(grid.currentColumn(), 0);
    // The refused set SKU is wiped from the cell and the cursor is put back on it.
    EXPECT_EQ(cell(grid, 0, 0), QString());

    keySku(grid, 0, QStringLiteral(" a "));
    ASSERT_EQ(grid.rowCount(), 2);
    // The SKU is stored trimmed and in upper case: " a " becomes "A".
    EXPECT_EQ(cell(grid, 0, 0), QStringLiteral("A"));
    EXPECT_EQ(cell(grid, 0, 1), QStringLiteral("Alpha widget"));
    EXPECT_EQ(grid.currentRow(), 1);
    EXPECT_EQ(model.current(), 1);

    ui().expectYesNo("SKU not found in SKUMAST table. Reenter?", true);
    keySku(grid, 1, QStringLiteral("zz"));
    // Answering Yes to reenter clears the cell and stays on row 1. Answering No below keeps the
    // unknown SKU, puts the notice in its description and goes on to a new row.
    EXPECT_EQ(grid.rowCount(), 2);
    EXPECT_EQ(grid.currentRow(), 1);
    EXPECT_EQ(cell(grid, 1, 0), QString());
    ui().expectYesNo("SKU not found in SKUMAST table. Reenter?", false);
    keySku(grid, 1, QStringLiteral("zz"));
    ASSERT_EQ(grid.rowCount(), 3);
    EXPECT_EQ(cell(grid, 1, 1), QStringLiteral(" SKU not found in SKUMAST.DBF"));
    EXPECT_EQ(grid.currentRow(), 2);

    // The up arrow hands in the SKU too and moves up without adding.
    keySku(grid, 2, QStringLiteral("b"), Qt::Key_Up);
    EXPECT_EQ(grid.rowCount(), 3);
    EXPECT_EQ(grid.currentRow(), 1);
    EXPECT_EQ(cell(grid, 2, 1), QStringLiteral("Beta bolt"));
    EXPECT_EQ(skuList(s),
              (Texts{"A|Alpha widget", "ZZ| SKU not found in SKUMAST.DBF", "B|Beta bolt"}));

    child<QPushButton>(view, "cmdSave").click();
    EXPECT_TRUE(model.closed());
    EXPECT_TRUE(model.result());
    // Still the two refusals from the start: the yes/no questions are not counted as messages, and
    // saving added none.
    EXPECT_EQ(messages().size(), 2U);
    finish();
}

TEST_P(BoReleaseViewsTest, TheSkuListsCloseBoxAndCancel) {
    core::Session& s = beginSkuList();
    {
        // The inner scope ends this model and view before a second pair is opened on the same
        // session.
        release::BkOrlSku model(s);
        release::BkOrlSkuView view(model);
        view.show();
        EXPECT_EQ(child<QPushButton>(view, "cmdSave").statusTip(),
                  QStringLiteral("Save changes and close screen."));
        ui().expectYesNo("Exit without saving?", false);
        child<QPushButton>(view, "cmdCancel").click();
        EXPECT_FALSE(model.closed());
        EXPECT_TRUE(view.isVisible());
        ui().expectYesNo("Exit without saving?", true);
        child<QPushButton>(view, "cmdCancel").click();
        EXPECT_TRUE(model.closed());
        EXPECT_FALSE(model.result());
    }
    release::BkOrlSku model(s);
    release::BkOrlSkuView view(model);
    view.show();
    // Unlike Cancel, the close box has no answer queued for it, and the result is still false.
    EXPECT_TRUE(view.close());
    EXPECT_FALSE(model.result());
    finish();
}

TEST_P(BoReleaseViewsTest, TheOptionsScreenChoosesAndHasNoCloseBox) {
    core::Session& s = begin();
    (void)s;
    {
        release::RelsOpts model;
        release::RelsOptsView view(model);
        view.show();
        EXPECT_EQ(view.windowTitle(), QStringLiteral("Select Skus to Release"));
        EXPECT_FALSE(view.windowFlags().testFlag(Qt::WindowCloseButtonHint));
        EXPECT_TRUE(child<QRadioButton>(view, "optReleaseAll").isChecked());
        EXPECT_EQ(child<QRadioButton>(view, "optReleaseSelected").text(),
                  QStringLiteral("Release Selected skus"));
        EXPECT_EQ(child<QLabel>(view, "lblUpdateFirst").text(),
                  QStringLiteral("Update inventory prior to running the Backorder Release."));
        EXPECT_EQ(child<QPushButton>(view, "cmdOk").toolTip(),
                  QStringLiteral("Perform Backorder Release Process"));
        EXPECT_EQ(child<QPushButton>(view, "cmdCancel").toolTip(),
                  QStringLiteral("Cancel Backorder Release Process"));
        child<QRadioButton>(view, "optReleaseSelected").click();
        // Option 2 is the selected SKUs. The click sets option() at once, while choice() is read
        // after OK has closed the screen.
        EXPECT_EQ(model.option(), 2);
        child<QPushButton>(view, "cmdOk").click();
        EXPECT_TRUE(model.closed());
        EXPECT_EQ(model.choice(), 2);
    }
    release::RelsOpts model;
    release::RelsOptsView view(model);
    view.show();
    QTest::keyClick(&view, Qt::Key_Escape);
    EXPECT_TRUE(model.closed());
    // Leaving by Escape gives choice 0, which the caller can tell from an option confirmed with
    // OK.
    EXPECT_EQ(model.choice(), 0);
}

TEST_P(BoReleaseViewsTest, TheQtHostHasAViewOfEachScreen) {
    platform::QtScreens screens;
    release::addBoReleaseViews(screens);
    for (const char* form : {"relsopts", "bkorlsku", "bkorlord"}) {
        EXPECT_TRUE(screens.has(form)) << form;
    }
}

// Tests written with TEST_P do not run until their fixture is instantiated.
QUORVANE_INSTANTIATE_ENGINES(BoReleaseViewsTest);

}  // namespace
}  // namespace quorvane::testing
