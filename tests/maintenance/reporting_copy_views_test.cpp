/*
 * Drives the Qt form of the reporting copy as a user would. The fixture registers the view and the
 * module, the test runs the module "copy_to_backup", and a callback on the shown form finds the
 * controls by object name, clicks them and reads the list.
 */
#include "maintenance/ui/reporting_copy_views.h"

#include <gtest/gtest.h>

#include <string>

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "maintenance/table_list_fixture.h"
#include "support/qt_support.h"

namespace quorvane::maintenance {
namespace {

using testing::child;

class ReportingCopyViewsTest : public testing::QtTestApplication,
                               public testing::TableListFixture {
protected:
    // The base SetUp has to come first, since rig() and session() are used right after it.
    void SetUp() override {
        TableListFixture::SetUp();
        registerReportingCopyViews(m_screens);
        rig().context->setScreens(&m_screens);
        registerReportingCopy(session().modules);
    }

    platform::QtScreens m_screens;
};

TEST_P(ReportingCopyViewsTest, TheSettingsButtonOpensTheListWithAccessDisabled) {
    // The checks sit in a callback, so without this flag the test would pass even if no form were
    // shown.
    bool seen = false;
    m_screens.onShown = [&](platform::FormView& view) {
        seen = true;
        EXPECT_EQ(view.objectName().toStdString(), "copy_to_backup");
        bool titled = false;
        for (const QLabel* label : view.findChildren<QLabel*>()) {
            titled = titled || label->text() == QString::fromLatin1(kCopyToBackupTitle.data(),
                                                                   kCopyToBackupTitle.size());
        }
        EXPECT_TRUE(titled);
        EXPECT_FALSE(child<QPushButton>(view, "cmdCopyAccess").isEnabled());
        auto& tables = child<QListWidget>(view, "lstTables");
        // A failed ASSERT leaves just the callback, before item(0) is read from a list that may be
        // empty.
        ASSERT_GT(tables.count(), 20);
        EXPECT_TRUE(tables.item(0)->text().endsWith(QStringLiteral("Include")));
        child<QPushButton>(view, "cmdAllEmpty").click();
        EXPECT_TRUE(tables.item(0)->text().endsWith(QStringLiteral("Empty")));
        child<QCheckBox>(view, "chkIncludedOnly").click();
        EXPECT_EQ(tables.count(), 0);
        // The second click takes the filter off, which brings row 0 back for the key press below.
        child<QCheckBox>(view, "chkIncludedOnly").click();
        tables.setCurrentRow(0);
        QTest::keyClick(&tables, Qt::Key_Return);
        // "Include Data", held as "Include Da", shows in the 50 characters of the line as
        // far as they reach.
        EXPECT_TRUE(tables.item(0)->text().endsWith(QStringLiteral("Include")));
        EXPECT_EQ(tables.item(0)->text().size(), 50);
        child<QPushButton>(view, "cmdExit").click();
    };
    EXPECT_TRUE(session().modules.run(session(), "copy_to_backup", {}));
    EXPECT_TRUE(seen);
}

QUORVANE_INSTANTIATE_ENGINES(ReportingCopyViewsTest);

}  // namespace
}  // namespace quorvane::maintenance
