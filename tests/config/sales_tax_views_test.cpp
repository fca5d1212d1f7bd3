/*
 * Runs the sales-tax screens as real Qt windows, using mouse and keyboard events on widgets found
 * by their object names. One step per form is stored in m_steps under the form's name, and a
 * single call to salestax then opens the list, the state screen, the county screen and the ZIP
 * picker inside one another. Each step ends by closing its own form, which lets the step of the
 * form below it go on. The tables are compared once the outermost form has closed.
 */
#include "config/ui/sales_tax_views.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include "config/sales_tax.h"
#include "config/sales_tax_county.h"
#include "config/sales_tax_fixture.h"
#include "config/ui/config_views.h"
#include "support/qt_support.h"

namespace quorvane::config {
namespace {

namespace fs = std::filesystem;

using platform::FormView;
using testing::child;

// Returns the texts in row order with their blanks kept, so the column layout is compared too.
std::vector<std::string> listTexts(QListWidget& list) {
    std::vector<std::string> out;
    for (int i = 0; i < list.count(); ++i) {
        out.push_back(list.item(i)->text().toStdString());
    }
    return out;
}

void doubleClickRow(QListWidget& list, int row) {
    // visualItemRect gives viewport coordinates, so the mouse events go to the viewport and not to
    // the list widget itself.
    const QPoint at = list.visualItemRect(list.item(row)).center();
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, at);
}

/// Chooses a line by the keyboard: a click on it, then Enter. A form that opens on a double
/// click would start while the mouse button is still down, and that press would keep the
/// mouse from the new form.
void enterOnRow(QListWidget& list, int row) {
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {},
                      list.visualItemRect(list.item(row)).center());
    // The key goes to the list, which acts on the row that the click made current.
    QTest::keyClick(&list, Qt::Key_Return);
}

// Opens a table row as enterOnRow does for a list. The cell in column 1 must hold an item, because
// its rectangle is what gets clicked.
void enterOnCell(QTableWidget& table, int row) {
    QTest::mouseClick(table.viewport(), Qt::LeftButton, {},
                      table.visualItemRect(table.item(row, 1)).center());
    QTest::keyClick(&table, Qt::Key_Return);
}

void click(QWidget& view, const char* name) {
    QTest::mouseClick(&child<QPushButton>(view, name), Qt::LeftButton);
}

// Bases are constructed in the order written, so QtTestApplication is in place before the fixture
// and the members, and is destroyed after them.
class SalesTaxViewsTest : public testing::QtTestApplication, public testing::SalesTaxTest {
protected:
    void SetUp() override {
        // The override replaces the fixture's own SetUp, so that one has to be called here. The
        // views are registered before a test can open a form.
        SalesTaxTest::SetUp();
        registerConfigViews(m_screens);
    }

    platform::QtScreens m_screens;
    // Built from m_screens, so it must stay declared after it.
    testing::FormSteps m_steps{m_screens};
};

TEST_P(SalesTaxViewsTest, FromTheListThroughTheStateAndCountyScreensToThePicker) {
    installation();
    addZipcode("94949", "NOVATO", "CA");
    addZipcode("94952", "PETALUMA", "CA");
    addZipcode("95472", "SEBASTOPOL", "CA");
    addZipcode("89501", "RENO", "NV");
    addState("CA", "7.25");
    addState("ON", "13", true, "Ontario");
    addCounty(3, "CA", "Sonoma", "8.5");
    addCountyZip(3, "Sonoma", "95472", "SEBASTOPOL");
    testing::SessionRig& rig = start();
    // From here on the session opens Qt windows. This has to come before salestax, which opens the
    // first form.
    rig.context->setScreens(&m_screens);

    // Collects the form names in the order they open. A step that never ran would also have
    // checked nothing, and the comparison at the end reveals that.
    std::vector<std::string> shown;
    m_steps["salestax"] = [&](FormView& view) {
        shown.push_back("salestax");
        EXPECT_EQ(view.windowTitle().toStdString(), "Sales Tax");
        EXPECT_EQ(child<QLabel>(view, "lblHeading").text().toStdString(), "Sales Tax States");
        EXPECT_EQ(child<QPushButton>(view, "cmdExit").toolTip().toStdString(), "Close screen");
        auto& list = child<QListWidget>(view, "lstSalesTax");
        EXPECT_EQ(listTexts(list),
                  (std::vector<std::string>{"  CA" + std::string(18, ' ') + "7.250",
                                            "  Ontario       " + std::string(6, ' ') + "13.000"}));
        // Returns only after the state screen and everything opened from it have closed. The list
        // must still be visible then.
        enterOnRow(list, 0);
        EXPECT_TRUE(view.isVisible());
        click(view, "cmdExit");
    };
    m_steps["salestax_ae"] = [&](FormView& view) {
        shown.push_back("salestax_ae");
        EXPECT_EQ(child<QLabel>(view, "lblHeading").text().toStdString(),
                  "Add/Edit Sales Tax State / Province information");
        EXPECT_EQ(child<QLineEdit>(view, "txtState").text().toStdString(), "CA");
        EXPECT_EQ(child<QLineEdit>(view, "txtRate").text().toStdString(), "7.250");
        EXPECT_FALSE(child<QLineEdit>(view, "txtProvince").isEnabled());
        // The click is aimed near the left edge, at the box itself, because the middle of a wide
        // check box can lie outside the part that reacts to the mouse.
        QTest::mouseClick(&child<QCheckBox>(view, "chkCanadian"), Qt::LeftButton, {},
                          QPoint(6, child<QCheckBox>(view, "chkCanadian").height() / 2));
        EXPECT_TRUE(child<QLineEdit>(view, "txtProvince").isEnabled());
        // A fourth whole digit is refused by the field itself.
        QLineEdit& gst = child<QLineEdit>(view, "txtGst");
        gst.setFocus();
        // Selecting the old text lets the typed digits replace it; otherwise they would be added
        // to it.
        gst.selectAll();
        QTest::keyClicks(&gst, "1234");
        EXPECT_EQ(gst.text().toStdString(), "123");
        auto& counties = child<QTableWidget>(view, "grdCounties");
        ASSERT_EQ(counties.rowCount(), 1);
        EXPECT_TRUE(testing::saveScreenshot(view, "salestax_ae"));
        EXPECT_EQ(counties.item(0, 1)->text().toStdString(), "Sonoma");
        enterOnCell(counties, 0);
        // The county was saved while enterOnCell was running, so the grid must already show the
        // new rate.
        EXPECT_EQ(counties.item(0, 2)->text().toStdString(), "9.125");
        // Drops the Canadian mark ticked above: the CA row still reads .F. at the end.
        click(view, "cmdCancel");
    };
    m_steps["salestax_countyae"] = [&](FormView& view) {
        shown.push_back("salestax_countyae");
        EXPECT_EQ(child<QLabel>(view, "lblHeading").text().toStdString(),
                  "Sales Tax Zipcode Range");
        EXPECT_EQ(child<QLineEdit>(view, "txtCountyCode").text().toStdString(), "   3");
        EXPECT_TRUE(child<QLineEdit>(view, "txtState").isReadOnly());
        // Typed before the picker is opened, so the saved 9.125 also shows that the picker leaves
        // the other fields alone.
        testing::typeInto(view, "txtRate", "9.125");
        click(view, "cmdModifyList");
        auto& zips = child<QTableWidget>(view, "grdZipcodes");
        // The picker ends with four selected lines, but 95472 is among them twice and appears here
        // once. The rows are in ZIP order.
        ASSERT_EQ(zips.rowCount(), 3);
        EXPECT_EQ(zips.item(0, 0)->text().toStdString(), "94949");
        EXPECT_EQ(zips.item(2, 1)->text().toStdString(), "SEBASTOPOL");
        EXPECT_TRUE(testing::saveScreenshot(view, "salestax_countyae"));
        click(view, "cmdSave");
    };
    m_steps["zipcode_selection"] = [&](FormView& view) {
        shown.push_back("zipcode_selection");
        EXPECT_EQ(child<QLabel>(view, "lblHeading").text().toStdString(), "Select Zipcodes");
        auto& available = child<QListWidget>(view, "lstAvailable");
        auto& selected = child<QListWidget>(view, "lstSelected");
        // The three ZIP codes of CA; the one of NV is left out. 95472 is offered although the
        // county already has it.
        EXPECT_EQ(available.count(), 3);
        EXPECT_EQ(listTexts(selected),
                  std::vector<std::string>{zipDescline("95472", "SEBASTOPOL")});
        EXPECT_TRUE(child<QPushButton>(view, "cmdRemoveAll").isEnabled());
        // "949" matches 94949 and 94952 but not 95472, which is the one line left on the available
        // side.
        testing::typeInto(view, "txtMatch", "949");
        click(view, "cmdMoveMatching");
        EXPECT_EQ(listTexts(selected),
                  (std::vector<std::string>{zipDescline("94949", "NOVATO"),
                                            zipDescline("94952", "PETALUMA"),
                                            zipDescline("95472", "SEBASTOPOL")}));
        EXPECT_EQ(available.count(), 1);
        doubleClickRow(available, 0);
        EXPECT_EQ(available.count(), 0);
        // With nothing left to move, the buttons that move lines are disabled, while cmdAdd stays
        // usable.
        EXPECT_FALSE(child<QPushButton>(view, "cmdMoveAll").isEnabled());
        EXPECT_FALSE(child<QPushButton>(view, "cmdMoveMatching").isEnabled());
        EXPECT_TRUE(child<QPushButton>(view, "cmdAdd").isEnabled());
        // The SEBASTOPOL row moved a second time is stored once.
        EXPECT_EQ(selected.count(), 4);
        EXPECT_TRUE(testing::saveScreenshot(view, "zipcode_selection"));
        click(view, "cmdExit");
    };
    // Queued before the run, since the question comes up while salestax is still running.
    rig.ui.expectYesNo("Save your changes?", true);
    salestax(*rig.session);

    EXPECT_EQ(shown, (std::vector<std::string>{"salestax", "salestax_ae", "salestax_countyae",
                                               "zipcode_selection"}));
    EXPECT_EQ(rows("salestax", {"txstate", "canadian"}),
              (std::vector<std::string>{"CA|.F.", "ON|.T."}));
    EXPECT_EQ(rows("salestax_by_county", {"countycode", "cntytxrate"}),
              std::vector<std::string>{"3|9.125"});
    // Natural order, not ZIP order: 95472 was stored before the run and stays ahead of the two new
    // rows.
    EXPECT_EQ(rows("salestax_county_zipcodes", {"countycode", "zipcode"}),
              (std::vector<std::string>{"3|95472", "3|94949", "3|94952"}));
}

// Supplies the instantiation without which the TEST_P above would not run.
QUORVANE_INSTANTIATE_ENGINES(SalesTaxViewsTest);

}  // namespace
}  // namespace quorvane::config
