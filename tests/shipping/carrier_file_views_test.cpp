/*
 * Opens the shipping files form as real Qt widgets and works it with simulated clicks and keys.
 * The test fills the cfg row with folder and file names, registers its steps under the form's name
 * and runs the module, which performs those steps while the form is open. They follow how the
 * carrier choice and the export-all box enable controls and build paths, then export and leave.
 * Messages, failures and unused expectations are checked once the module has returned.
 */
#include "shipping/ui/carrier_file_views.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "core/session.h"
#include "core/table_open.h"
#include "platform/store/table.h"
#include "shipping/carrier_files.h"
#include "shipping/shipping_modules.h"
#include "shipping/ui/shipping_views.h"
#include "support/installation_fixture.h"
#include "support/qt_support.h"

namespace quorvane::shipping {
namespace {

namespace fs = std::filesystem;
using platform::Value;
using testing::child;
using Strings = std::vector<std::string>;

// Base classes are constructed in the order listed, so the Qt application part exists before the
// installation fixture and before m_screens.
class CarrierFileViewsTest : public testing::QtTestApplication, public testing::InstallationTest {
protected:
    void SetUp() override {
        InstallationTest::SetUp();
        createInstallation({"maindata"});
        registerShippingViews(m_screens);
    }
    platform::QtScreens m_screens;
};

TEST_P(CarrierFileViewsTest, TheControlsFollowTheCarrierAndTheExportAllBox) {
    testing::SessionRig& rig = newDataSetSession();
    // Must come before the module runs, so that the form opens through the registered Qt views.
    rig.context->setScreens(&m_screens);
    core::Session& s = *rig.session;
    registerShippingModules(s.modules);
    const fs::path folder = fs::path(s.dataSet.tempdir) / "ship";
    fs::create_directories(folder);
    platform::Table* cfg = core::openedTable(s, "cfg", s.dataSet.originaldir);
    ASSERT_NE(cfg, nullptr);
    cfg->goTop();
    // A new data set may have no cfg row, and replace needs a current record to write to.
    if (cfg->eof()) {
        (void)cfg->appendBlank();
    }
    // The names differ in how they become paths: "ground" gets .TXT and "ups" gets .CSV appended,
    // while "ups.dbf" is used as it stands.
    cfg->replace({{"shipfiledr", Value(folder.string())},
                  {"fdxgndfile", Value("ground")},
                  {"upsfilenam", Value("ups.dbf")},
                  {"csvfiledr", Value(folder.string())},
                  {"upscsvfile", Value("ups")}});

    testing::FormSteps steps(m_screens);
    // Runs inside the module call below, while the form is open. It has to end by leaving the form
    // so that the call can return.
    steps["shipfles"] = [&](platform::FormView& view) {
        EXPECT_EQ(child<QLabel>(view, "lblHeading").text().toStdString(), "Create Shipping Files");
        EXPECT_TRUE(child<QRadioButton>(view, "optAll").isChecked());
        EXPECT_EQ(child<QLineEdit>(view, "txtExpfilename").text().toStdString(),
                  folder.string() + "/ground.TXT");
        auto& csv = child<QCheckBox>(view, "chkCsvFile");
        auto& saveCsv = child<QPushButton>(view, "cmdSaveCsv");
        auto& range = child<QComboBox>(view, "cboDateRange");
        // At first the CSV box is ticked but disabled, so the save button must follow both the
        // tick and the carrier.
        EXPECT_TRUE(csv.isChecked());
        EXPECT_FALSE(csv.isEnabled());
        EXPECT_FALSE(saveCsv.isEnabled());
        EXPECT_FALSE(range.isEnabled());
        EXPECT_FALSE(child<QLineEdit>(view, "txtStartdate").isEnabled());
        EXPECT_EQ(child<QLineEdit>(view, "txtStartdate").text().toStdString(), "03/01/2024");
        EXPECT_EQ(child<QPushButton>(view, "cmdExport").statusTip().toStdString(), "Export names.");
        EXPECT_EQ(child<QCheckBox>(view, "chkMakeTxtFile").statusTip().toStdString(),
                  "Creates a file used in testing the import feature.");

        // This carrier has a CSV file, so the box and its button come alive, and both path fields
        // are rebuilt from the cfg names.
        QTest::mouseClick(&child<QRadioButton>(view, "optUpsWorldShip"), Qt::LeftButton);
        EXPECT_TRUE(csv.isEnabled());
        EXPECT_TRUE(saveCsv.isEnabled());
        EXPECT_EQ(child<QLineEdit>(view, "txtExpfilename").text().toStdString(),
                  folder.string() + "/ups.dbf");
        EXPECT_EQ(child<QLineEdit>(view, "txtExpcsvfile").text().toStdString(),
                  folder.string() + "/ups.CSV");
        // Unticking disables the save button and ticking again restores it, with the carrier
        // unchanged.
        QTest::mouseClick(&csv, Qt::LeftButton);
        EXPECT_FALSE(csv.isChecked());
        EXPECT_FALSE(saveCsv.isEnabled());
        QTest::mouseClick(&csv, Qt::LeftButton);
        EXPECT_TRUE(saveCsv.isEnabled());

        // Here the file name is TRANS.IN, which is not among the cfg values set above, and the CSV
        // path is emptied because this carrier has none.
        QTest::mouseClick(&child<QRadioButton>(view, "optFedexPowerShip"), Qt::LeftButton);
        EXPECT_FALSE(csv.isEnabled());
        EXPECT_FALSE(saveCsv.isEnabled());
        EXPECT_EQ(child<QLineEdit>(view, "txtExpcsvfile").text().toStdString(), "");
        EXPECT_EQ(child<QLineEdit>(view, "txtExpfilename").text().toStdString(),
                  folder.string() + "/TRANS.IN");

        auto& exportAll = child<QCheckBox>(view, "chkExportAll");
        // Ticks the box from the keyboard, which needs the focus first.
        exportAll.setFocus();
        QTest::keyClick(&exportAll, Qt::Key_Space);
        EXPECT_TRUE(range.isEnabled());
        EXPECT_TRUE(child<QPushButton>(view, "cmdStartDate").isEnabled());
        // Typing a start date by hand and moving on to the next field switches the range list to
        // Custom.
        testing::typeInto(view, "txtStartdate", QStringLiteral("02102024"));
        (void)testing::focusField(view, "txtEnddate");
        EXPECT_EQ(range.currentText().toStdString(), "Custom");

        // Export with nothing to export: an empty transaction file, a count of 0.
        rig.ui.expectYesNo("Export FedEx PowerShip Names?", true);
        QTest::mouseClick(&child<QPushButton>(view, "cmdExport"), Qt::LeftButton);
        EXPECT_TRUE(fs::exists(folder / "TRANS.IN"));
        // Exporting does not close the form; only cmdExit does.
        EXPECT_TRUE(view.isVisible());
        EXPECT_TRUE(testing::saveScreenshot(view, "shipfles"));
        QTest::mouseClick(&child<QPushButton>(view, "cmdExit"), Qt::LeftButton);
    };
    EXPECT_TRUE(s.modules.run(s, "shipfles"));
    EXPECT_EQ(rig.ui.messages(platform::MessageKind::Message),
              (Strings{"FedEx PowerShip file created.      0 order(s) were added. "}));
    EXPECT_EQ(rig.ui.failures(), Strings{});
    // An empty list means the export question was really asked, not just prepared.
    EXPECT_EQ(rig.ui.remainingExpectations(), Strings{});
}

QUORVANE_INSTANTIATE_ENGINES(CarrierFileViewsTest);

}  // namespace
}  // namespace quorvane::shipping
