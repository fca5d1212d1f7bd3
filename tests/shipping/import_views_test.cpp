/*
 * Drives the FedEx and UPS import forms as a user would, by clicking their Qt widgets and reading
 * back what they show. The fixture seeds two orders; each test opens a session, gives its context
 * the screens, registers the shipping modules and then runs a module by name. The steps filed
 * under that same name act on the form while the module runs, so the checks after the run see the
 * finished state. The FedEx test follows a file through to the orders table, while the UPS test
 * looks at how the buttons react to the file type.
 */
#include "shipping/ui/import_views.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "shipping/shipping_modules.h"
#include "shipping/ui/shipping_views.h"
#include "shipping/import_fixture.h"
#include "support/qt_support.h"

namespace quorvane::shipping {
namespace {

using platform::Value;
using testing::child;

class ImportViewsTest : public testing::QtTestApplication, public testing::ImportTest {
protected:
    // The base set-up comes first because it creates the data set that addOrder writes to.
    void SetUp() override {
        ImportTest::SetUp();
        registerShippingViews(m_screens);
        addOrder(1001);
        addOrder(1002);
    }

    platform::QtScreens m_screens;
};

// On the Qt screen: a file chosen enables Evaluate; Evaluate shows the count and enables
// Browse and Import; Import applies the rows and the count goes blank again.
TEST_P(ImportViewsTest, FedexEvaluateThenImport) {
    // One row for each seeded order: the third field is the order number and the fourteenth the
    // tracking number, so 1001 should end with T1 and 1002 with T2.
    const std::filesystem::path file =
        writeFile("fedex.txt",
                  "03/04/2024,,\"1001\",,2,,15.23,,0,0,,0,0,\"T1\",,0\r\n"
                  "03/04/2024,,\"1002\",,2,,1.00,,0,0,,0,0,\"T2\",,0\r\n");
    // Written before the session is opened, because openSession opens the cfg table.
    setInstallationRow("cfg", {{"importdir", Value(m_config.workstation.string())}});
    core::Session& s = openSession();
    // m_rig is set by openSession, so this cannot move above it.
    m_rig->context->setScreens(&m_screens);
    registerShippingModules(s.modules);

    // The steps are stored here and take effect during the run of the module below; the key must
    // equal the module's name.
    testing::FormSteps steps(m_screens);
    steps["impfedex"] = [&](platform::FormView& view) {
        EXPECT_EQ(view.windowTitle().toStdString(), "Import Federal Express Shipping information");
        auto& evaluate = child<QPushButton>(view, "cmdEvaluate");
        auto& browse = child<QPushButton>(view, "cmdBrowse");
        auto& import = child<QPushButton>(view, "cmdImport");
        EXPECT_FALSE(evaluate.isEnabled());
        EXPECT_FALSE(import.isEnabled());
        // The answer to the file dialog has to be queued before the click that opens it.
        m_rig->ui.expectOpenFile(file.string(), "FedEx file to import:");
        QTest::mouseClick(&child<QPushButton>(view, "cmdImportFile"), Qt::LeftButton);
        EXPECT_EQ(child<QLineEdit>(view, "txtImportFile").text().toStdString(), file.string());
        ASSERT_TRUE(evaluate.isEnabled());
        QTest::mouseClick(&evaluate, Qt::LeftButton);
        // The count is shown right-aligned, so the leading blanks are part of the expected text.
        EXPECT_EQ(child<QLineEdit>(view, "txtCount").text().toStdString(), "        2");
        EXPECT_TRUE(browse.isEnabled());
        ASSERT_TRUE(import.isEnabled());
        EXPECT_TRUE(testing::saveScreenshot(view, "impfedex"));
        m_rig->ui.expectYesNo("Import Data?", true);
        QTest::mouseClick(&import, Qt::LeftButton);
        EXPECT_EQ(child<QLineEdit>(view, "txtCount").text().toStdString(), "");
        EXPECT_FALSE(import.isEnabled());
        QTest::mouseClick(&child<QPushButton>(view, "cmdExit"), Qt::LeftButton);
    };
    EXPECT_TRUE(s.modules.run(s, "impfedex", {}));
    EXPECT_EQ(shipped(), (std::map<int64_t, std::string>{{1001, "T1"}, {1002, "T2"}}));
    EXPECT_EQ(m_rig->ui.failures(), std::vector<std::string>{});
    // An empty list here shows that the file dialog and the question were both really asked.
    EXPECT_EQ(m_rig->ui.remainingExpectations(), std::vector<std::string>{});
}

// A chosen file is not enough for a manual update: with the DBF type, which the form starts with,
// the button stays disabled until CSV is picked.
TEST_P(ImportViewsTest, UpsManualUpdateNeedsTheCsvType) {
    core::Session& s = openSession();
    m_rig->context->setScreens(&m_screens);
    registerShippingModules(s.modules);
    testing::FormSteps steps(m_screens);
    steps["impups"] = [&](platform::FormView& view) {
        EXPECT_EQ(view.windowTitle().toStdString(), "Import UPS Shipping information");
        EXPECT_TRUE(child<QRadioButton>(view, "optDbf").isChecked());
        auto& model = dynamic_cast<UpsImport&>(view.model());
        // The file is set on the model and not through a widget, hence the explicit refresh; the
        // test names the path but creates no such file.
        model.setFile("/tmp/answer.csv");
        view.refresh();
        EXPECT_FALSE(child<QPushButton>(view, "cmdManualUpdate").isEnabled());
        child<QRadioButton>(view, "optCsv").click();
        EXPECT_EQ(model.fileType(), UpsFileType::Csv);
        EXPECT_TRUE(child<QPushButton>(view, "cmdManualUpdate").isEnabled());
        EXPECT_TRUE(testing::saveScreenshot(view, "impups"));
        QTest::keyClick(&view, Qt::Key_Escape);
    };
    EXPECT_TRUE(s.modules.run(s, "impups", {}));
    EXPECT_EQ(m_rig->ui.failures(), std::vector<std::string>{});
}

QUORVANE_INSTANTIATE_ENGINES(ImportViewsTest);

}  // namespace
}  // namespace quorvane::shipping
