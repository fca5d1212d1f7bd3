/*
 * Drives the new-directory form through its real Qt widgets, from opening the module to the folder
 * name it leaves behind. The set-up registers the view and the module, so running "newdir" in the
 * session builds the form. The test's work happens in the `onShown` callback while that call is
 * still running; the results are checked once it returns.
 */
#include "maintenance/ui/new_data_directory_views.h"

#include <gtest/gtest.h>

#include <string>

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "maintenance/table_list_fixture.h"
#include "support/qt_support.h"

namespace quorvane::maintenance {
namespace {

using testing::child;

class NewDataDirectoryViewsTest : public testing::QtTestApplication,
                                  public testing::TableListFixture {
protected:
    void SetUp() override {
        // The base set-up comes first because `rig()` and `session()` are used right after it.
        TableListFixture::SetUp();
        registerNewDataDirectoryViews(m_screens);
        rig().context->setScreens(&m_screens);
        registerNewDataDirectory(session().modules);
    }

    platform::QtScreens m_screens;
};

TEST_P(NewDataDirectoryViewsTest, TheFilterNarrowsTheListAndCreateLeavesTheNewFolder) {
    int reopened = 0;
    session().hooks.openData = [&](core::Session&) { ++reopened; };
    bool seen = false;
    m_screens.onShown = [&](platform::FormView& view) {
        seen = true;
        EXPECT_EQ(view.objectName().toStdString(), "newdir");
        EXPECT_TRUE(child<QPushButton>(view, "cmdCopyCurrentFormats").isHidden())
            << "shown to the support login only";
        auto& tables = child<QListWidget>(view, "lstTables");
        const int all = tables.count();
        // A fair number of tables is needed for the next check, where the filter must make the
        // list shorter.
        ASSERT_GT(all, 20);
        child<QCheckBox>(view, "chkIncludedOnly").click();
        EXPECT_LT(tables.count(), all);
        for (int i = 0; i < tables.count(); ++i) {
            EXPECT_TRUE(tables.item(i)->text().endsWith(QStringLiteral("Include Data")));
        }
        testing::typeInto(view, "txtNewDirName", QStringLiteral("copyset"));
        // Queued before the click, because the question comes up during it.
        ui().expectYesNo(std::string(kCreateDirectoryQuestion), true);
        child<QPushButton>(view, "cmdCreate").click();
    };
    EXPECT_TRUE(session().modules.run(session(), "newdir", {platform::Value(session().dataSet.dataroot)}));
    // Without this check a form that was never shown would skip the expectations in the callback
    // unnoticed.
    EXPECT_TRUE(seen);
    ASSERT_NE(session().memvar("itemvalue"), nullptr);
    EXPECT_EQ(session().memvar("itemvalue")->text(), "data/copyset");
    EXPECT_NE(store().dataSet("copyset"), nullptr);
    EXPECT_EQ(reopened, 1) << "closing reopens the user's own data set";
}

QUORVANE_INSTANTIATE_ENGINES(NewDataDirectoryViewsTest);

}  // namespace
}  // namespace quorvane::maintenance
