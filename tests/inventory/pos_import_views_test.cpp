/*
 * Takes the import screen from module name to stored rows: a Python script writes a small
 * department table in DBF format, a setting points at its folder, and the module is run as the
 * application would run it. A scripted step checks the labels, clicks the department button and
 * then leaves the screen. The outcome is read twice, once from the messages shown and once from
 * the department table itself.
 */
#include "inventory/ui/pos_import_views.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <QGroupBox>
#include <QPushButton>
#include <QTest>

#include "inventory/inventory_modules.h"
#include "inventory/pos_import.h"
#include "inventory/ui/inventory_views.h"
#include "platform/store/database.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "support/installation_fixture.h"
#include "support/outside_tools.h"
#include "support/qt_support.h"

namespace quorvane::inventory {
namespace {

using platform::Value;
using testing::child;

class PosImportViewsTest : public testing::QtTestApplication, public testing::InstallationTest {
protected:
    void SetUp() override {
        InstallationTest::SetUp();
        createInstallation({"maindata"});
        registerInventoryViews(m_screens);
    }

    // Handed both to the session and to FormSteps, so the step below is attached to the same
    // screens object the module shows its form on.
    platform::QtScreens m_screens;
};

TEST_P(PosImportViewsTest, TheScreenShowsItsButtonsAndRebuildsTheDepartments) {
    QUORVANE_REQUIRE_PYTHON();
    const std::filesystem::path folder = m_dir.path() / "aims";
    std::filesystem::create_directories(folder);
    const std::string script =
        "import dbf, sys\n"
        "t = dbf.Table(sys.argv[1], 'deptno N(4,0); ddesc C(20)', dbf_type='db3')\n"
        "t.open(dbf.READ_WRITE)\n"
        "t.append((1, 'GROCERY'))\n"
        "t.append((12, 'DELI'))\n"
        "t.close()\n";
    int status = 0;
    // Standard error is merged into the output, so a Python traceback appears in the message of
    // the assertion below.
    const std::string out = testing::runCommand(
        std::string(testing::kPython) + " -c " + testing::shellQuoted(script) + " " +
            testing::shellQuoted((folder / "DEPT.DBF").string()) + " 2>&1",
        status);
    ASSERT_EQ(status, 0) << out;
    setInstallationRow("cfg", {{"posdir", Value(folder.string())}});

    testing::SessionRig& rig = newDataSetSession();
    rig.context->setScreens(&m_screens);
    core::Session& s = *rig.session;
    registerInventoryModules(s.modules);
    // The answer is registered before the run because the question comes up during the click, when
    // the test body is waiting in run().
    rig.ui.expectYesNo(std::string(kPosDepartmentsQuestion), true);

    testing::FormSteps steps(m_screens);
    steps["skuimp"] = [&](platform::FormView& view) {
        EXPECT_EQ(view.windowTitle().toStdString(), "Import SKUs from AIMS");
        EXPECT_EQ(child<QGroupBox>(view, "grpImport").title().toStdString(), "Import");
        auto& newSkus = child<QPushButton>(view, "cmdNewSkus");
        auto& existing = child<QPushButton>(view, "cmdExistingSkus");
        EXPECT_EQ(newSkus.text().toStdString(), "New SKU's ");
        EXPECT_TRUE(newSkus.isEnabled());
        EXPECT_EQ(existing.text().toStdString(), "Existing SKU's");
        EXPECT_FALSE(existing.isEnabled());
        EXPECT_EQ(child<QPushButton>(view, "cmdUpdateDepts").text().toStdString(),
                  "Update SALEDEPT and SUBDEPT Tables");
        EXPECT_EQ(child<QPushButton>(view, "cmdExit").statusTip().toStdString(), "Close screen.");
        EXPECT_TRUE(testing::saveScreenshot(view, "skuimp"));
        QTest::mouseClick(&child<QPushButton>(view, "cmdUpdateDepts"), Qt::LeftButton);
        // Exit comes last, after the rebuild, so that the run can return to the test.
        QTest::mouseClick(&child<QPushButton>(view, "cmdExit"), Qt::LeftButton);
    };
    EXPECT_TRUE(s.modules.run(s, "skuimp"));
    // The whole list is compared, so a second message would fail too.
    EXPECT_EQ(rig.ui.messages(platform::MessageKind::Message),
              std::vector<std::string>{std::string(kPosDepartmentsUpdatedText)});
    EXPECT_EQ(rig.ui.failures(), std::vector<std::string>{});
    auto subdept = store().dataSet("maindata")->open(*m_registry.find("subdept"), "subdept_read");
    std::vector<std::string> codes;
    for (subdept->goTop(); !subdept->eof(); subdept->skip()) {
        // Just trailing blanks are trimmed: the numeric 1 has to arrive as "1", and a left-padded
        // "   1" would not match.
        codes.push_back(platform::rtrim(subdept->get("dept").text()) + "|" +
                        platform::rtrim(subdept->get("dept_desc").text()));
    }
    EXPECT_EQ(codes, (std::vector<std::string>{"1|GROCERY", "12|DELI"}));
}

QUORVANE_INSTANTIATE_ENGINES(PosImportViewsTest);

}  // namespace
}  // namespace quorvane::inventory
