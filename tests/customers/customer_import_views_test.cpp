/*
 * Drives the customer import through its Qt screens, with real clicks and typing instead of direct
 * calls. Two steps, keyed by screen name, act as the operator: "import" picks a file, evaluates
 * and imports it, and "impdups" answers the duplicate dialog that opens while the import click is
 * still running. Yes/no answers and the file choice are queued on the rig's scripted UI before the
 * click that asks for them, so the order inside a step matters. Once the module returns, the test
 * looks at the session and at the stored duplicate row.
 */
#include "customers/ui/customer_import_views.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "customer_file_support.h"
#include "customer_fixture.h"
#include "platform/store/value.h"
#include "support/qt_support.h"

namespace quorvane::customers {
namespace {

using testing::child;

class CustomerImportViewsTest : public testing::QtTestApplication, public testing::CustomerTest {
protected:
    void SetUp() override {
        CustomerTest::SetUp();
        // Registered before a test body runs, because the module finds its screens through this
        // object.
        registerCustomerImportViews(m_screens);
    }

    // The context is given a pointer to this, so it has to stay alive for as long as the module
    // runs.
    platform::QtScreens m_screens;
};

TEST_P(CustomerImportViewsTest, ImportWithADuplicateDialogThroughTheViews) {
    installation();
    testing::SessionRig& rig = start();
    rig.context->setScreens(&m_screens);
    core::Session& s = *rig.session;
    const std::string file = testing::customerFixture("customers.txt");

    testing::FormSteps steps(m_screens);
    // Set up ahead of "import", although it runs inside that step, at the click on cmdImport.
    steps["impdups"] = [&](platform::FormView& view) {
        EXPECT_EQ(view.windowTitle().toStdString(), "Import Duplicate's found");
        // Closing the dialog without choosing a button must have no effect.
        view.reject();
        EXPECT_TRUE(view.isVisible()) << "no close box";
        EXPECT_EQ(child<QLineEdit>(view, "txtImpLastname").text().toStdString(), "SMITH");
        EXPECT_EQ(child<QLineEdit>(view, "txtImpAddr").text().toStdString(), "12 MAIN STREET");
        EXPECT_EQ(child<QLineEdit>(view, "txtImpZipcode").text().toStdString(), "62701-4455");
        auto& list = child<QListWidget>(view, "lstDups");
        ASSERT_EQ(list.count(), 1);
        // The number is right-aligned in ten places and the name follows it without a gap.
        EXPECT_EQ(list.item(0)->text().toStdString(),
                  "         1John Smith  -  Springfield, IL    217-555-0101");
        // The addresses differ, 12 MAIN STREET in the file and 12 MAIN ST here, so a duplicate
        // does not need equal address text.
        EXPECT_EQ(child<QLineEdit>(view, "txtDupAddr").text().toStdString(), "12 MAIN ST");
        EXPECT_EQ(child<QLineEdit>(view, "txtDupAddr2").text().toStdString(), "APT 4");
        EXPECT_TRUE(testing::saveScreenshot(view, "impdups"));
        // A No leaves the dialog open; Yes sets the row aside and stops asking.
        rig.ui.expectYesNo(std::string(kSkipAllQuestion), false);
        QTest::mouseClick(&child<QPushButton>(view, "cmdSkipAll"), Qt::LeftButton);
        EXPECT_TRUE(view.isVisible());
        rig.ui.expectYesNo(std::string(kSkipAllQuestion), true);
        QTest::mouseClick(&child<QPushButton>(view, "cmdSkipAll"), Qt::LeftButton);
    };
    steps["import"] = [&](platform::FormView& view) {
        EXPECT_EQ(view.windowTitle().toStdString(), "Import Customers");
        view.reject();
        EXPECT_TRUE(view.isVisible()) << "no close box";
        EXPECT_TRUE(child<QRadioButton>(view, "optAscii").isChecked());
        EXPECT_FALSE(child<QCheckBox>(view, "chkFromCsv").isChecked());
        EXPECT_TRUE(child<QCheckBox>(view, "chkViewDups").isChecked());
        // A click on a disabled button does nothing, so the later clicks also show that both
        // buttons have been enabled by then.
        EXPECT_FALSE(child<QPushButton>(view, "cmdEvaluate").isEnabled());
        EXPECT_FALSE(child<QPushButton>(view, "cmdImport").isEnabled());
        EXPECT_EQ(child<QLineEdit>(view, "txtAdvert").toolTip().toStdString(),
                  "Source Code added if import source is blank");
        rig.ui.expectOpenFile(file, "Customer file to import:");
        QTest::mouseClick(&child<QPushButton>(view, "cmdImportFile"), Qt::LeftButton);
        EXPECT_EQ(child<QLineEdit>(view, "txtPath").text().toStdString(), file);
        QTest::mouseClick(&child<QPushButton>(view, "cmdEvaluate"), Qt::LeftButton);
        EXPECT_EQ(child<QLineEdit>(view, "txtCount").text().toStdString(), "6");
        EXPECT_TRUE(child<QPushButton>(view, "cmdBrowse").isEnabled());
        // The field takes three characters; the fourth one typed is dropped.
        testing::typeInto(view, "txtImportCode", QStringLiteral("abcd"));
        EXPECT_EQ(child<QLineEdit>(view, "txtImportCode").text().toStdString(), "abc");
        rig.ui.expectYesNo(" Import Data?", true);
        QTest::mouseClick(&child<QPushButton>(view, "cmdImport"), Qt::LeftButton);
        EXPECT_EQ(rig.ui.lastMessage(), "Import complete. \n      4  records were added.");
        EXPECT_EQ(child<QLineEdit>(view, "txtAdded").text().toStdString(), "4");
        EXPECT_EQ(child<QLineEdit>(view, "txtProcessed").text().toStdString(), "6");
        // It was checked at the start; the Yes to skipping all duplicates cleared it.
        EXPECT_FALSE(child<QCheckBox>(view, "chkViewDups").isChecked());
        EXPECT_TRUE(testing::saveScreenshot(view, "import_customers"));
        QTest::mouseClick(&child<QPushButton>(view, "cmdExit"), Qt::LeftButton);
    };
    // Returns once the "import" step has clicked cmdExit.
    EXPECT_TRUE(s.modules.run(s, "import"));
    EXPECT_EQ(s.area("impfile"), nullptr) << "Exit closes the loaded file";
    // The row is stored as Smith, though the dialog showed SMITH.
    EXPECT_EQ(rows("custdups", {"lastname", "custnum"}),
              (std::vector<std::string>{"Smith|S-1002"}));
}

QUORVANE_INSTANTIATE_ENGINES(CustomerImportViewsTest);

}  // namespace
}  // namespace quorvane::customers
