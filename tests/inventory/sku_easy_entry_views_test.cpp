/*
 * Drives the SKU entry form and the SKU picture form through real Qt widgets, then checks what
 * they left in the stock table or the session. A test calls begin() for a session wired to Qt
 * screens, registers a step for each form by name, and last runs the module, which shows the forms
 * and so triggers the steps. Answers to questions and file dialogs are queued on the rig before
 * the click that raises them.
 */
#include "inventory/ui/sku_easy_entry_views.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "core/table_open.h"
#include "inventory/departments.h"
#include "inventory/inventory_modules.h"
#include "inventory/ui/inventory_views.h"
#include "inventory/ui/sku_picture_views.h"
#include "platform/store/database.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "support/installation_fixture.h"
#include "support/qt_support.h"

namespace quorvane::inventory {
namespace {

using platform::Value;
using testing::child;

// Bases are constructed in the order written, so the Qt part exists before the installation part
// and outlives it.
class SkuEasyEntryViewsTest : public testing::QtTestApplication,
                              public testing::InstallationTest {
protected:
    void SetUp() override {
        InstallationTest::SetUp();
        createInstallation({"maindata"});
        // The form shows the description, GIFTS, while the saved stock record holds the code, GFT.
        appendRow(*store().dataSet("maindata"), "subdept",
                  {{"dept", Value("GFT")}, {"dept_desc", Value("GIFTS")},
                   {"sale_dept", Value("020")}});
        registerInventoryViews(m_screens);
    }

    /// A session as the order form leaves it, its forms shown through Qt.
    core::Session& begin() {
        // The rig comes back by reference and is only pointed to here; the tests need its ui after
        // begin() has handed them the session.
        m_rig = &newDataSetSession();
        m_rig->context->setScreens(&m_screens);
        core::Session& s = *m_rig->session;
        // subdept has to be open before LoadDeptArr, which fills the department list from it.
        for (const char* table : {"skus", "skumast", "subdept"}) {
            core::OPENTABLE(s, table, s.dataSet.datadir, core::ModeClause::SHARED);
        }
        LoadDeptArr(s);
        registerInventoryModules(s.modules);
        return s;
    }

    std::string picture(const std::string& name) {
        const std::filesystem::path file = m_dir.path() / name;
        // The 5 to 2 shape matters: fitted to a width of 640 it gives 640 * 120 / 300 = 256, the
        // frame height the picture form is checked for.
        QImage image(300, 120, QImage::Format_RGB32);
        image.fill(QColor(30, 140, 60));
        EXPECT_TRUE(image.save(QString::fromStdString(file.string()), "BMP"));
        return file.string();
    }

    std::vector<std::string> stored(const std::string& sku) {
        // Reads the table through its own handle, apart from the session's work areas. Gives one
        // description|onhand|dept|image line for each matching row, so a missing record shows as
        // an empty list and a duplicate as two lines.
        auto table = store().dataSet("maindata")->open(*m_registry.find("skumast"), "read");
        std::vector<std::string> out;
        for (table->goTop(); !table->eof(); table->skip()) {
            if (platform::rtrim(table->get("sku").text()) == sku) {
                out.push_back(platform::rtrim(table->get("defaultdsc").text()) + "|" +
                              table->get("onhand").display() + "|" +
                              platform::rtrim(table->get("dept").text()) + "|" +
                              platform::rtrim(table->get("image").text()));
            }
        }
        return out;
    }

    platform::QtScreens m_screens;
    testing::SessionRig* m_rig = nullptr;
};

TEST_P(SkuEasyEntryViewsTest, AddFromTheOrderFormWithAPictureThenSave) {
    core::Session& s = begin();
    const std::string shirt = picture("shirt.bmp");

    testing::FormSteps steps(m_screens);
    // Runs nested inside the entry form's step, while its click on cmdImage is being handled, so
    // the description typed there is already visible here.
    steps["sku_picture"] = [&](platform::FormView& view) {
        auto& frame = child<QLabel>(view, "imgPicture");
        // Opened scaled to keep the picture's proportions, then 640 x 432 on a choice.
        EXPECT_EQ(frame.size(), QSize(640, 256));
        EXPECT_FALSE(frame.pixmap().isNull());
        EXPECT_EQ(child<QLineEdit>(view, "txtSku").text().toStdString(), "MUG-9");
        EXPECT_EQ(child<QLineEdit>(view, "txtDefaultdsc").text().toStdString(), "BLUE MUG");
        EXPECT_EQ(child<QLabel>(view, "lblItem").text().toStdString(), "Item:");
        EXPECT_EQ(child<QPushButton>(view, "cmdChange").text().toStdString(), "Change ");
        EXPECT_TRUE(child<QRadioButton>(view, "optStandard").isChecked());
        QTest::mouseClick(&child<QRadioButton>(view, "optClip"), Qt::LeftButton);
        EXPECT_TRUE(child<QRadioButton>(view, "optClip").isChecked());
        EXPECT_EQ(frame.size(), QSize(640, 432));
        EXPECT_TRUE(testing::saveScreenshot(view, "sku_picture"));
        QTest::mouseClick(&child<QPushButton>(view, "cmdExit"), Qt::LeftButton);
    };
    steps["sku_easy_entry"] = [&](platform::FormView& view) {
        EXPECT_EQ(view.windowTitle().toStdString(), "Add SKU (Item)");
        EXPECT_EQ(child<QLabel>(view, "lblHeading").text().toStdString(), "Add SKU (Item)");
        EXPECT_EQ(child<QLabel>(view, "lblSku").text().toStdString(), "Master SKU:");
        EXPECT_EQ(child<QLabel>(view, "lblItemnotes").text().toStdString(), "  Item Notes:  ");
        EXPECT_EQ(child<QCheckBox>(view, "chkSetsku").text().toStdString(), "SET (Parent) SKU?");
        for (const char* name : {"cmdSave", "cmdCancel"}) {
            EXPECT_EQ(child<QPushButton>(view, name).statusTip().toStdString(), "Close screen.");
        }
        EXPECT_EQ(child<QLineEdit>(view, "txtSku").text().toStdString(), "MUG-9");
        EXPECT_EQ(child<QComboBox>(view, "cboDepartment").currentText().toStdString(), "GIFTS");
        testing::typeInto(view, "txtDefaultdsc", QStringLiteral("BLUE MUG"));
        // Six digits go in and the first four stay: the field limits its own length.
        testing::typeInto(view, "txtUnlist", QStringLiteral("123456"));
        EXPECT_EQ(child<QLineEdit>(view, "txtUnlist").text().toStdString(), "1234");
        testing::typeInto(view, "txtOnhand", QStringLiteral("40"));

        auto& onhand = child<QLineEdit>(view, "txtOnhand");
        auto& nonmerch = child<QCheckBox>(view, "chkNonmerch");
        // The first click locks the quantity and the second unlocks it. The 40 typed before must
        // survive both, as the stored record shows at the end.
        QTest::mouseClick(&nonmerch, Qt::LeftButton);
        EXPECT_FALSE(onhand.isEnabled());
        QTest::mouseClick(&nonmerch, Qt::LeftButton);
        EXPECT_TRUE(onhand.isEnabled());

        auto& image = child<QPushButton>(view, "cmdImage");
        EXPECT_EQ(image.text().toStdString(), "Add");
        // Both answers are queued ahead of the click, because the question and the file dialog
        // come up while it is handled.
        m_rig->ui.expectYesNo("Select one now?", true);
        m_rig->ui.expectOpenFile(shirt, "Select SKU Image File:");
        QTest::mouseClick(&image, Qt::LeftButton);
        // The form shows the bare file name, but the record keeps the full path.
        EXPECT_EQ(child<QLineEdit>(view, "txtImage").text().toStdString(), "shirt.bmp");
        EXPECT_TRUE(testing::saveScreenshot(view, "sku_easy_entry"));
        QTest::mouseClick(&child<QPushButton>(view, "cmdSave"), Qt::LeftButton);
    };
    // The SKU is passed in lower case; the form and the record carry it as MUG-9.
    EXPECT_TRUE(s.modules.run(s, "sku_easy_entry", {Value("ADD"), Value("mug-9")}));
    EXPECT_EQ(stored("MUG-9"), std::vector<std::string>{"BLUE MUG|40|GFT|" + shirt});
    EXPECT_EQ(m_rig->ui.failures(), std::vector<std::string>{});
    EXPECT_EQ(m_rig->ui.remainingExpectations(), std::vector<std::string>{});
}

TEST_P(SkuEasyEntryViewsTest, AnUnreadablePictureShowsAnEmptyFrameWithItsPath) {
    core::Session& s = begin();
    const std::string broken = (m_dir.path() / "broken.jpg").string();
    // The temporary stream closes at the end of this statement, so the bytes are written before
    // the form tries to load them.
    std::ofstream(broken) << "not a picture";

    testing::FormSteps steps(m_screens);
    steps["sku_picture"] = [&](platform::FormView& view) {
        auto& frame = child<QLabel>(view, "imgPicture");
        EXPECT_EQ(frame.size(), QSize(640, 432));
        EXPECT_TRUE(frame.pixmap().isNull());
        auto& path = child<QLabel>(view, "lblPicturePath");
        EXPECT_TRUE(path.isVisible());
        EXPECT_EQ(path.text().toStdString(), broken);
        EXPECT_TRUE(testing::saveScreenshot(view, "sku_picture_unreadable"));
        // Answered No, so the path must still stand in SkuPictureValues after the module returns.
        m_rig->ui.expectYesNo("Remove this picture from this SKU?", false);
        QTest::mouseClick(&child<QPushButton>(view, "cmdRemove"), Qt::LeftButton);
    };
    EXPECT_TRUE(s.modules.run(s, "sku_picture", {Value(broken), Value("TS1"), Value("SHIRT")}));
    EXPECT_EQ(s.part<SkuPictureValues>().image, broken);
    EXPECT_EQ(m_rig->ui.failures(), std::vector<std::string>{});
    EXPECT_EQ(m_rig->ui.remainingExpectations(), std::vector<std::string>{});
}

// TEST_P bodies run only for instantiated parameter values, so a new fixture here needs a line
// like this.
QUORVANE_INSTANTIATE_ENGINES(SkuEasyEntryViewsTest);

}  // namespace
}  // namespace quorvane::inventory
