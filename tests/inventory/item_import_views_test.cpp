#include "inventory/ui/item_import_views.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "inventory/inventory_modules.h"
#include "inventory/item_import_screen.h"
#include "inventory/ui/inventory_views.h"
#include "platform/store/table.h"
#include "support/file_support.h"
#include "support/installation_fixture.h"
#include "support/qt_support.h"

namespace quorvane::inventory {
namespace {

using platform::Value;
using testing::child;

class ItemImportViewsTest : public testing::QtTestApplication, public testing::InstallationTest {
protected:
    void SetUp() override {
        InstallationTest::SetUp();
        createInstallation({"maindata"});
        registerInventoryViews(m_screens);
    }

    platform::QtScreens m_screens;
};

TEST_P(ItemImportViewsTest, ATextFileIsChosenAndImportedIntoTheReview) {
    const std::filesystem::path file = m_dir.path() / "imports" / "skus.csv";
    testing::writeFile(file, "sku,defaultdsc\r\n\"V1\",\"Vase\"\r\n\"V2\",\"Bowl\"\r\n");
    testing::SessionRig& rig = newDataSetSession();
    rig.context->setScreens(&m_screens);
    core::Session& s = *rig.session;
    registerInventoryModules(s.modules);
    std::vector<std::string> reviewed;
    s.modules.add(kSkuReviewModule, [&](core::Session& session, const std::vector<Value>&) {
        platform::Table* work = session.area("sku_import_temp");
        ASSERT_NE(work, nullptr);
        for (work->goTop(); !work->eof(); work->skip()) {
            reviewed.push_back(platform::rtrim(work->get("sku").text()));
        }
    });
    rig.ui.expectOpenFile(file.string(), std::string(kSkuFileCaption));

    testing::FormSteps steps(m_screens);
    steps["stsskus"] = [&](platform::FormView& view) {
        EXPECT_EQ(view.windowTitle().toStdString(), "Update SKU Information");
        auto& header = child<QCheckBox>(view, "chkRemovedescriptor2");
        EXPECT_FALSE(child<QCheckBox>(view, "chkRemovedescriptor1").isEnabled());
        EXPECT_FALSE(header.isEnabled());
        EXPECT_EQ(child<QCheckBox>(view, "chkUseCatskuFormat").toolTip().toStdString(),
                  "Dravik format from EXPORT INVENTORY module.");
        EXPECT_EQ(child<QPushButton>(view, "cmdUpdateInventory").statusTip().toStdString(),
                  std::string(kUpdateInventoryStatus));
        child<QRadioButton>(view, "optImpAscii").click();
        EXPECT_TRUE(header.isEnabled());
        header.click();
        QTest::mouseClick(&child<QPushButton>(view, "cmdGetSkuFile"), Qt::LeftButton);
        EXPECT_EQ(child<QLineEdit>(view, "txtSkufile").text().toStdString(), file.string());
        EXPECT_TRUE(testing::saveScreenshot(view, "stsskus"));
        child<QRadioButton>(view, "optImpDbf").click();
        EXPECT_FALSE(header.isEnabled());
        EXPECT_FALSE(header.isChecked());
        child<QRadioButton>(view, "optImpAscii").click();
        header.click();
        QTest::mouseClick(&child<QPushButton>(view, "cmdImportSkus"), Qt::LeftButton);
    };
    EXPECT_TRUE(s.modules.run(s, "stsskus"));
    EXPECT_EQ(reviewed, (std::vector<std::string>{"V1", "V2"}));
    EXPECT_EQ(rig.ui.messages(platform::MessageKind::Message), std::vector<std::string>{});
    EXPECT_EQ(rig.ui.failures(), std::vector<std::string>{});
}

QUORVANE_INSTANTIATE_ENGINES(ItemImportViewsTest);

}  // namespace
}  // namespace quorvane::inventory
