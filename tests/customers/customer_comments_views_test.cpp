/*
 * Drives the customer comment windows through their real Qt widgets and then compares the stored
 * custcmts rows. A test files a step in m_steps under a window's name and then starts the module;
 * the step runs while that window is open, checks its widgets and clicks its way out. Steps nest:
 * a click in the list opens the edit form, whose own step runs before the click returns. The steps
 * capture the test's locals by reference, so they work only while the test body is running.
 */
#include "customers/ui/customer_comments_views.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <string>
#include <vector>

#include "customer_view_fixture.h"
#include "customers/customer_comments.h"
#include "customers/ui/customer_views.h"
#include "platform/store/date.h"
#include "platform/store/value.h"
#include "support/qt_support.h"

namespace quorvane::customers {
namespace {

using platform::Date;
using platform::FormView;
using platform::Value;
using testing::child;

class CustomerCommentsViewsTest : public testing::CustomerViewTest {
protected:
    // Returns the list's lines from top to bottom, so a comparison checks the order on screen as
    // well as the text.
    std::vector<std::string> listLines(FormView& view) {
        auto& list = child<QListWidget>(view, "lstComments");
        std::vector<std::string> lines;
        for (int i = 0; i < list.count(); ++i) {
            lines.push_back(list.item(i)->text().toStdString());
        }
        return lines;
    }
};

TEST_P(CustomerCommentsViewsTest, TheListAndTheAddFormThroughTheirViews) {
    installation();
    const int64_t custnum =
        addCustomer({{"firstname", Value("Ada")}, {"lastname", Value("Lovelace")}});
    addDataRow("custcmts", {{"custcmtnum", Value(int64_t{1})},
                            {"custnum", Value(custnum)},
                            {"entdate", Value(Date(2024, 3, 1))},
                            {"time", Value("10:00:00")},
                            {"sales_id", Value("QX")},
                            {"title", Value("Older")},
                            {"comments", Value("Older text")}});
    addDataRow("custcmts", {{"custcmtnum", Value(int64_t{2})},
                            {"custnum", Value(custnum)},
                            {"entdate", Value(Date(2024, 3, 2))},
                            {"time", Value("09:00:00")},
                            {"sales_id", Value("QX")},
                            {"ordernum", Value(int64_t{4242})},
                            {"title", Value("Newer")},
                            {"comments", Value("Newer text")}});
    // DEF differs from the QX on both stored rows, so neither of them is this login's own comment.
    testing::SessionRig& rig = start("DEF");
    rig.context->setScreens(&m_screens);
    core::Session& s = *rig.session;
    // The module gets no customer number in its arguments, so the variable must be set before it
    // runs.
    s.setMemvar("custnum", Value(custnum));

    // An order number stands between login and title; a comment without one has blanks there, and
    // the exact spacing is part of the comparison.
    const std::string older = "03/01/2024 10:00:00 QX             Older";
    const std::string newer = "03/02/2024 09:00:00 QX        4242   Newer";
    const std::string added = "03/05/2024 14:07:09 DEF            Typed title";
    m_steps["custcmts"] = [&](FormView& view) {
        EXPECT_EQ(view.windowTitle().toStdString(), "Customer Comments");
        EXPECT_EQ(child<QLabel>(view, "lblListHeading").text().toStdString(),
                  "Date           Time         Cmts By?     Order?        Comments Title");
        auto& bar = child<QMenuBar>(view, "comscrns");
        EXPECT_EQ(bar.actions().size(), 3);
        EXPECT_EQ(listLines(view), (std::vector<std::string>{newer, older}));
        EXPECT_TRUE(child<QRadioButton>(view, "optLastOnTop").isChecked());
        EXPECT_EQ(child<QLineEdit>(view, "txtTitle").text().toStdString(), "Newer");
        EXPECT_EQ(child<QPlainTextEdit>(view, "edtComments").toPlainText().toStdString(),
                  "Newer text");
        EXPECT_EQ(child<QPushButton>(view, "cmdAdd").toolTip().toStdString(), "Add new comment");
        EXPECT_EQ(child<QPushButton>(view, "cmdExit").toolTip().toStdString(), "Close screen");

        // Turning the order round also moves the selection: the title box goes from Newer to
        // Older, the new first line.
        child<QRadioButton>(view, "optLastOnBottom").click();
        EXPECT_EQ(listLines(view), (std::vector<std::string>{older, newer}));
        EXPECT_EQ(child<QLineEdit>(view, "txtTitle").text().toStdString(), "Older");

        // By the time this click returns, the cmtsae step has filled and saved the form, so the
        // third line is already in the list, at the bottom and selected.
        QTest::mouseClick(&child<QPushButton>(view, "cmdAdd"), Qt::LeftButton);
        EXPECT_EQ(listLines(view), (std::vector<std::string>{older, newer, added}));
        EXPECT_EQ(child<QLineEdit>(view, "txtTitle").text().toStdString(), "Typed title");
        EXPECT_TRUE(testing::saveScreenshot(view, "custcmts"));

        // Yesterday's comment of another login: only the display box is open, and the
        // menu's Save Changes saves it.
        auto& list = child<QListWidget>(view, "lstComments");
        // Row 0 is the older comment only because the order was switched above; with the last on
        // top it would be the newest one.
        list.setCurrentRow(0);
        QTest::keyClick(&list, Qt::Key_Return);
        QTest::mouseClick(&child<QPushButton>(view, "cmdExit"), Qt::LeftButton);
    };
    m_steps["cmtsae"] = [&](FormView& view) {
        // One step serves both openings of the form. A new comment is dated 03/05/2024, while the
        // stored ones carry 03/01 and 03/02, so the date tells editing from adding.
        if (child<QLineEdit>(view, "txtEntdate").text() != "03/05/2024") {
            EXPECT_FALSE(child<QLineEdit>(view, "txtTitle").isEnabled());
            EXPECT_FALSE(child<QPlainTextEdit>(view, "edtComments").isEnabled());
            EXPECT_FALSE(child<QPushButton>(view, "cmdSave").isEnabled());
            EXPECT_FALSE(child<QPushButton>(view, "cmdSpellCheck").isEnabled());
            auto& display = child<QCheckBox>(view, "chkCstdisplay");
            EXPECT_TRUE(display.isEnabled());
            display.click();
            // The answer is queued before the trigger because the question comes up while the
            // action runs.
            rig.ui.expectYesNo(std::string(kCommentChangesQuestion), true);
            child<QAction>(view, "itmSaveChanges").trigger();
            return;
        }
        EXPECT_EQ(view.windowTitle().toStdString(), "Add Customer / Order Comments");
        EXPECT_EQ(child<QLineEdit>(view, "txtTime").text().toStdString(), "14:07:09");
        EXPECT_EQ(child<QLineEdit>(view, "txtSales_id").text().toStdString(), "DEF");
        EXPECT_EQ(child<QLineEdit>(view, "txtCustomer").text().toStdString(), "Ada Lovelace");
        EXPECT_EQ(child<QLineEdit>(view, "txtOrdernum").text().toStdString(), "");
        EXPECT_EQ(child<QLabel>(view, "lblRelatedOrder").text().toStdString(),
                  "Related \nto Order:");
        EXPECT_EQ(child<QPushButton>(view, "cmdSave").toolTip().toStdString(),
                  "Save changes and close screen");
        EXPECT_EQ(child<QPushButton>(view, "cmdCancel").toolTip().toStdString(), "Close screen");
        EXPECT_TRUE(child<QPushButton>(view, "cmdSpellCheck").isEnabled());
        EXPECT_FALSE(child<QCheckBox>(view, "chkCstdisplay").isChecked());
        testing::typeInto(view, "txtTitle", "Typed title");
        // The tab has to survive the save: the stored row is compared with it below.
        child<QPlainTextEdit>(view, "edtComments").setPlainText("Typed\ttext");
        child<QCheckBox>(view, "chkCstdisplay").click();
        EXPECT_TRUE(testing::saveScreenshot(view, "cmtsae"));
        QTest::mouseClick(&child<QPushButton>(view, "cmdSave"), Qt::LeftButton);
    };
    EXPECT_TRUE(s.modules.run(s, "custcmts", {Value("CUSTOMER SCREEN")}));

    // Row 1 shows .T. from the click in the edit form, row 2 was never opened and stays .F., and
    // the added row takes number 3, one after the highest, with login DEF.
    EXPECT_EQ(rows("custcmts", {"custcmtnum", "title", "comments", "cstdisplay", "sales_id"}),
              (std::vector<std::string>{"1|Older|Older text|.T.|QX", "2|Newer|Newer text|.F.|QX",
                                        "3|Typed title|Typed\ttext|.T.|DEF"}));
    EXPECT_EQ(rig.ui.remainingExpectations(), std::vector<std::string>{});
}

// Pins the moment of the write: the row is read inside the step, straight after the click and
// before cmdOK, and once more after the box has closed.
TEST_P(CustomerCommentsViewsTest, ThePopUpNotesBoxWritesAtOnce) {
    installation();
    const int64_t custnum = addCustomer({{"lastname", Value("Pop")}});
    addDataRow("custcmts", {{"custcmtnum", Value(int64_t{5})},
                            {"custnum", Value(custnum)},
                            {"title", Value("Subscription Expired: Gold")},
                            {"cstdisplay", Value(true)}});
    testing::SessionRig& rig = start();
    rig.context->setScreens(&m_screens);
    std::string text = "A note";
    m_steps["cstnotes"] = [&](FormView& view) {
        EXPECT_EQ(view.windowTitle().toStdString(), "Customer Comments");
        EXPECT_EQ(child<QPlainTextEdit>(view, "edtComments").toPlainText().toStdString(), "A note");
        auto& box = child<QCheckBox>(view, "chkShowAgain");
        EXPECT_FALSE(box.isHidden());
        EXPECT_TRUE(box.isChecked());
        box.click();
        EXPECT_EQ(rows("custcmts", {"cstdisplay"}), std::vector<std::string>{".F."});
        EXPECT_EQ(child<QPushButton>(view, "cmdOK").statusTip().toStdString(), "Close screen.");
        EXPECT_TRUE(testing::saveScreenshot(view, "cstnotes"));
        QTest::mouseClick(&child<QPushButton>(view, "cmdOK"), Qt::LeftButton);
    };
    // The 5 is the custcmtnum of the row added above, which ties the check box to that row.
    cstnotes(*rig.session, text, 5);
    EXPECT_EQ(rows("custcmts", {"cstdisplay"}), std::vector<std::string>{".F."});
}

// TEST_P bodies run only for parameters instantiated for their suite, so a new test class needs a
// line like this.
QUORVANE_INSTANTIATE_ENGINES(CustomerCommentsViewsTest);

}  // namespace
}  // namespace quorvane::customers
