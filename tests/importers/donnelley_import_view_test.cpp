// The Donnelley path of the customer import screen through its real view off screen: "Import
// from CSV?" ticked, "Import File:" asks for the file and runs the importer, which adds the
// file's people as prospects.

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QPushButton>
#include <QTest>

#include "core/table_open.h"
#include "customers/customer_import.h"
#include "customers/ui/customer_import_views.h"
#include "importers/import_from_donnelley.h"
#include "importers/importer_fixture.h"
#include "platform/context.h"
#include "support/qt_support.h"

namespace quorvane::importers::testing {
namespace {

namespace fs = std::filesystem;
using quorvane::testing::child;

// The Qt base stands first. C++ builds bases in the order listed and members after them, so
// m_screens comes up once both bases exist and is destroyed before either of them.
class DonnelleyImportViewTest : public quorvane::testing::QtTestApplication, public ImporterTest {
protected:
    void SetUp() override {
        ImporterTest::SetUp();
        customers::registerCustomerImportViews(m_screens);
    }

    platform::QtScreens m_screens;
};

TEST_P(DonnelleyImportViewTest, TheCsvBoxTurnsTheFileButtonIntoTheDonnelleyImport) {
    const fs::path file = importFolder() / "donnelley_customers.csv";
    fs::copy_file(fixtureFolder() / "donnelley_customers.csv", file);
    core::Session& s = begin();
    m_rig->context->setScreens(&m_screens);
    s.login.lastid = "ABC";
    customers::registerCustomerImport(s.modules);
    donnelley::registerDonnelleyModule(s.modules);
    core::OPENTABLE(s, "cfg", s.dataSet.originaldir);
    s.area("cfg")->replace("importdir", Value(importFolder().string()));

    quorvane::testing::FormSteps steps(m_screens);
    // The step is stored here and plays later, inside s.modules.run below, while the import form
    // is shown. It captures by reference, so it relies on file and the other locals of this test
    // body still being alive then.
    steps["import"] = [&](platform::FormView& view) {
        EXPECT_EQ(view.windowTitle().toStdString(), "Import Customers");
        auto& csv = child<QCheckBox>(view, "chkFromCsv");
        EXPECT_FALSE(csv.isChecked());
        QTest::keyClick(&csv, Qt::Key_Space);
        EXPECT_TRUE(csv.isChecked());
        // Both answers are queued before the click, because the click itself runs the whole
        // import: the completion message is read in the statement right after it.
        ui().expectOpenFile(file.string(), "Donnelley Customer file to import:");
        ui().expectYesNo("Import data from Donnelley?", true);
        QTest::mouseClick(&child<QPushButton>(view, "cmdImportFile"), Qt::LeftButton);
        EXPECT_EQ(
            ui().messages(platform::MessageKind::MessBig),
            std::vector<std::string>{"Donnelley import completed.\r \rCustomers added:     6"});
        EXPECT_TRUE(quorvane::testing::saveScreenshot(view, "import_customers_donnelley"));
        QTest::mouseClick(&child<QPushButton>(view, "cmdExit"), Qt::LeftButton);
    };
    EXPECT_TRUE(s.modules.run(s, "import"));
    EXPECT_EQ(ui().failures(), std::vector<std::string>{});
    EXPECT_EQ(ui().remainingExpectations(), std::vector<std::string>{});
    // A person with missing data is still added: Cher has no last name and no ZIP code, and the
    // fourth row has no name at all. "AnnSmith" is right, since the last name loses its blanks.
    EXPECT_EQ(rows("cust", {"firstname", "lastname", "zipcode", "custtype", "importedby"}),
              (std::vector<std::string>{"Full|Name||P|DNL", "Mary|AnnSmith|62701-4455|P|DNL",
                                        "Cher|||P|DNL", "|||P|DNL", "John|QPublic|03079|P|DNL",
                                        "Ann|Smith|03301-9999|P|DNL"}));
    EXPECT_EQ(rows("custcmts", {"custnum"}).size(), 6U);
    // The backup name is DNLY followed by month and day, so March 5 gives DNLY0305.csv.
    EXPECT_TRUE(fs::exists(importFolder() / "DNLY0305.csv"));
}

QUORVANE_INSTANTIATE_ENGINES(DonnelleyImportViewTest);

}  // namespace
}  // namespace quorvane::importers::testing
