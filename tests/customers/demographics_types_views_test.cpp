/*
 * Drives the demographics form and the purchase type list with its edit form as live Qt windows,
 * then reads the tables back to see what was stored. A test fills its tables first, starts a
 * session, points that session's context at the fixture's m_screens and files a callback under a
 * form name in FormSteps. Running the module brings the form up and the callback checks and
 * operates it, so those checks happen while modules.run is still under way. The stored rows are
 * compared after the run has returned.
 */
#include "customers/ui/demographics_views.h"
#include "customers/ui/purchase_types_views.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTableWidget>
#include <QTest>

#include "customer_fixture.h"
#include "platform/store/database.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "shell/settings_panel.h"
#include "support/qt_support.h"

namespace quorvane::customers {
namespace {

using platform::Value;
using testing::child;

// C++ builds bases in the order listed and members after them, so the Qt application part exists
// before the CustomerTest part and before m_screens, and is destroyed after both.
class DemographicsTypesViewsTest : public testing::QtTestApplication, public testing::CustomerTest {
protected:
    // This override replaces the base version, so CustomerTest::SetUp has to be called by hand.
    // Both sets of views go into m_screens here, before a test hands it to a session.
    void SetUp() override {
        CustomerTest::SetUp();
        registerDemographicViews(m_screens);
        registerPurchaseTypeViews(m_screens);
    }

    static std::vector<std::string> itemsOf(QComboBox& box) {
        std::vector<std::string> items;
        for (int i = 0; i < box.count(); ++i) {
            items.push_back(box.itemText(i).toStdString());
        }
        return items;
    }

    // QTableWidget::item returns null for a cell that was not given an item, so the row must exist
    // and be filled in all its columns. The tests therefore assert the row count before they call
    // this.
    static std::vector<std::string> gridRow(QTableWidget& grid, int row) {
        std::vector<std::string> cells;
        for (int column = 0; column < grid.columnCount(); ++column) {
            cells.push_back(grid.item(row, column)->text().toStdString());
        }
        return cells;
    }

    /// Ticks a check box from the keyboard, as a stretched box's middle may miss its square.
    static void tick(QCheckBox& box) {
        box.setFocus(Qt::TabFocusReason);
        // Space toggles the box, so it must start clear: on a box already ticked, the key would
        // clear it and the check below would fail.
        QTest::keyClick(&box, Qt::Key_Space);
        EXPECT_TRUE(box.isChecked()) << box.objectName().toStdString();
    }

    platform::QtScreens m_screens;
};

TEST_P(DemographicsTypesViewsTest, TheDemographicsScreenShowsTheLabelledListsAndSaves) {
    installation();
    {
        // The block limits the life of the table handle to this one edit, so it is gone before the
        // session starts.
        auto options = data().open(*m_registry.find("demographic_options"), "opt_set");
        options->goTop();
        // Caption 1 and the entries of list 1 carry stray blanks to show that the form trims them.
        // List 2 has choices but no caption, which must keep it off the form.
        options->replace({{"caption1", Value(" Heard of us ")},
                          {"list1", Value("Radio, TV ,Print")},
                          {"list2", Value("hidden,choices")},
                          {"caption5", Value("Age")},
                          {"list5", Value("Young,Old")}});
    }
    const int64_t custnum = addCustomer({{"lastname", Value("Doe")}});
    testing::SessionRig& rig = start();
    // The context gets a pointer to the fixture's screens. It has to be set before the module
    // runs, or the callbacks below would not be reached.
    rig.context->setScreens(&m_screens);
    core::Session& s = *rig.session;

    testing::FormSteps steps(m_screens);
    steps["demographics"] = [&](platform::FormView& view) {
        EXPECT_EQ(view.windowTitle().toStdString(), "Demographics");
        EXPECT_EQ(child<QLabel>(view, "lblHeading").text().toStdString(), "Customer Demographics");
        EXPECT_EQ(child<QLineEdit>(view, "txtCustnum").text().toStdString(),
                  "     " + std::to_string(custnum));
        EXPECT_TRUE(child<QLineEdit>(view, "txtCustnum").isReadOnly());
        std::vector<bool> shown;
        for (int list = 1; list <= kDemographicLists; ++list) {
            const std::string n = std::to_string(list);
            // Qt reports a widget as visible only when its parents are shown too, so this works
            // because the callback runs with the form open. A label must be shown or hidden
            // together with its box.
            shown.push_back(child<QComboBox>(view, "cboList" + n).isVisible());
            EXPECT_EQ(child<QLabel>(view, "lblList" + n).isVisible(), shown.back()) << list;
        }
        // Lists 1 and 5 are the ones with a caption; list 2 stays hidden although it has choices.
        EXPECT_EQ(shown, (std::vector<bool>{true, false, false, false, true, false}));
        EXPECT_EQ(child<QLabel>(view, "lblList1").text().toStdString(), "Heard of us");
        auto& heard = child<QComboBox>(view, "cboList1");
        // A blank entry comes before the three choices and is the one selected at first, so a
        // customer without an answer shows as blank.
        EXPECT_EQ(itemsOf(heard), (std::vector<std::string>{"", "Radio", "TV", "Print"}));
        EXPECT_EQ(heard.currentIndex(), 0);
        // With the blank at index 0, index 2 is TV in list 1 and Old in list 5. The stored row
        // below holds these texts, not the indexes.
        heard.setCurrentIndex(2);
        child<QComboBox>(view, "cboList5").setCurrentIndex(2);
        tick(child<QCheckBox>(view, "chkContact"));
        child<QPlainTextEdit>(view, "edtNotes").setPlainText(QStringLiteral("Call after six"));
        EXPECT_TRUE(testing::saveScreenshot(view, "demographics"));
        QTest::mouseClick(&child<QPushButton>(view, "cmdSave"), Qt::LeftButton);
    };
    EXPECT_TRUE(s.modules.run(s, "demographics", {Value(custnum)}));
    EXPECT_EQ(rows("demographics", {"custnum", "option1", "option5", "contact", "notes"}),
              std::vector<std::string>{std::to_string(custnum) + "|TV|Old|.T.|Call after six"});
    EXPECT_EQ(rig.ui.failures(), std::vector<std::string>{});
}

TEST_P(DemographicsTypesViewsTest, ThePurchaseTypeListEditsARowByDoubleClick) {
    installation();
    addDataRow("customer_purchase_types",
               {{"type_num", Value(int64_t{1})}, {"purch_type", Value("WHOLESALE")}});
    addDataRow("customer_purchase_types", {{"type_num", Value(int64_t{2})},
                                           {"purch_type", Value("RETAIL")},
                                           {"advert", Value("K1")},
                                           {"set_advert", Value(true)}});
    // dft_cpt_no names type 1 as the default, which is why WHOLESALE shows Yes under "Default
    // Type?" and its edit form opens with chkDefault ticked.
    setDataCfg({{"use_cpt_no", Value(true)}, {"dft_cpt_no", Value(int64_t{1})}});
    testing::SessionRig& rig = start();
    rig.context->setScreens(&m_screens);
    core::Session& s = *rig.session;
    ASSERT_TRUE(shell::buildPurchaseTypesWork(s));

    testing::FormSteps steps(m_screens);
    // This form comes up inside the display form's callback, during the double click on row 1, so
    // its step must be filed before the run starts.
    steps["customer_purchase_types_edit"] = [&](platform::FormView& view) {
        EXPECT_EQ(view.windowTitle().toStdString(), "Add/Edit Customer Purchase Types");
        EXPECT_EQ(child<QLabel>(view, "lblHeading").text().toStdString(), "Add/Edit Types");
        EXPECT_EQ(child<QLineEdit>(view, "txtPurch_type").text().toStdString(), "WHOLESALE");
        EXPECT_TRUE(child<QCheckBox>(view, "chkDefault").isChecked());
        EXPECT_FALSE(child<QCheckBox>(view, "chkSet_advert").isChecked());
        // The text is typed in lower case to show that the field turns it into capitals.
        testing::typeInto(view, "txtPurch_type", QStringLiteral("trade"));
        EXPECT_EQ(child<QLineEdit>(view, "txtPurch_type").text().toStdString(), "TRADE");
        tick(child<QCheckBox>(view, "chkWholesale"));
        // From the keyboard: the form came up on a double click, whose second click the
        // form does not take, and the test's clicks follow it within the interval.
        auto& save = child<QPushButton>(view, "cmdSave");
        save.setFocus(Qt::TabFocusReason);
        QTest::keyClick(&save, Qt::Key_Return);
    };
    steps["customer_purchase_types_display"] = [&](platform::FormView& view) {
        EXPECT_EQ(view.windowTitle().toStdString(), "Display Customer Purchase Types");
        EXPECT_EQ(child<QLabel>(view, "lblHeading").text().toStdString(),
                  "Customer Purchase Types");
        EXPECT_FALSE(child<QPushButton>(view, "cmdBrowse").isVisible());
        auto& grid = child<QTableWidget>(view, "grdTemp_cpt");
        std::vector<std::string> headings;
        for (int column = 0; column < grid.columnCount(); ++column) {
            headings.push_back(grid.horizontalHeaderItem(column)->text().toStdString());
        }
        EXPECT_EQ(headings, (std::vector<std::string>{" Purchase Type", "Source Key",
                                                      " Set Source Key?", "Default Type?"}));
        ASSERT_EQ(grid.rowCount(), 2);
        // The grid is sorted by name, not number: RETAIL is type 2 but comes first. "No " has a
        // trailing blank, and the comparison is exact.
        EXPECT_EQ(gridRow(grid, 0), (std::vector<std::string>{"RETAIL", "K1", "Yes", "No "}));
        EXPECT_EQ(gridRow(grid, 1), (std::vector<std::string>{"WHOLESALE", "", "No ", "Yes"}));
        EXPECT_EQ(child<QStatusBar>(view, "statusBar").currentMessage().toStdString(),
                  "Double click on record to edit.");
        EXPECT_TRUE(testing::saveScreenshot(view, "customer_purchase_types_display"));

        // visualItemRect gives viewport coordinates, so the clicks go to grid.viewport() and not
        // to the grid itself.
        const QRect cell = grid.visualItemRect(grid.item(1, 0));
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, cell.center());
        // The edit form has opened, saved and closed by the time the double click returns. TRADE
        // still sorts after RETAIL, so the edited type stays in row 1.
        ASSERT_EQ(grid.rowCount(), 2);
        EXPECT_EQ(gridRow(grid, 0), (std::vector<std::string>{"RETAIL", "K1", "Yes", "No "}));
        EXPECT_EQ(gridRow(grid, 1), (std::vector<std::string>{"TRADE", "", "No ", "Yes"}));
        QTest::mouseClick(&child<QPushButton>(view, "cmdExit"), Qt::LeftButton);
    };
    EXPECT_TRUE(s.modules.run(s, "customer_purchase_types_display"));
    // Type 1 keeps its number under the new name and gains the wholesale flag; type 2 is
    // untouched.
    EXPECT_EQ(rows("customer_purchase_types", {"type_num", "purch_type", "wholesale"}),
              (std::vector<std::string>{"1|TRADE|.T.", "2|RETAIL|.F."}));
    EXPECT_EQ(rig.ui.failures(), std::vector<std::string>{});
}

// TEST_P bodies run only when their suite is instantiated, so without this line neither test would
// run.
QUORVANE_INSTANTIATE_ENGINES(DemographicsTypesViewsTest);

}  // namespace
}  // namespace quorvane::customers
