/*
 * Runs the terms form once through its Qt widgets, from typing and adding a row to leaving by the
 * exit button. The handler mapped to the form works the widgets while modules.run() is still in
 * progress, and the session's terms array is checked after the run returns. The terms table must
 * be open and the array built before the form is shown.
 */
#include "receivables/ui/terms_views.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "core/table_open.h"
#include "platform/store/database.h"
#include "platform/store/store.h"
#include "receivables/receivables_modules.h"
#include "receivables/terms.h"
#include "receivables/ui/receivables_views.h"
#include "support/installation_fixture.h"
#include "support/qt_support.h"

namespace quorvane::receivables {
namespace {

using platform::Value;
using testing::child;

class TermsViewsTest : public testing::QtTestApplication, public testing::InstallationTest {
protected:
    void SetUp() override {
        InstallationTest::SetUp();
        createInstallation({"maindata"});
        registerReceivablesViews(m_screens);
        // Stored before a session exists, so the array built later already holds this one row.
        appendRow(*store().dataSet("maindata"), "terms",
                  {{"termsdesc", Value("Net 30")}, {"days", Value(30)}});
    }

    platform::QtScreens m_screens;
};

TEST_P(TermsViewsTest, AddThenExitOffersTheNewTermsInTermsarr) {
    testing::SessionRig& rig = newDataSetSession();
    rig.context->setScreens(&m_screens);
    core::Session& s = *rig.session;
    // The same preparation as the data-set opening: table first, then the array built from it,
    // then the modules that run() looks up.
    core::OPENTABLE(s, "terms", s.dataSet.datadir, core::ModeClause::SHARED, "termsdesc");
    buildTermsArr(s);
    registerReceivablesModules(s.modules);

    testing::FormSteps steps(m_screens);
    steps["terms"] = [&](platform::FormView& view) {
        EXPECT_EQ(view.windowTitle().toStdString(), "Terms");
        EXPECT_EQ(child<QLabel>(view, "lblHeading").text().toStdString(), " Add/Edit Terms");
        auto& list = child<QListWidget>(view, "lstTerms");
        ASSERT_EQ(list.count(), 1);
        // The first row is highlighted on opening, but the description box stays empty.
        EXPECT_EQ(list.currentRow(), 0);
        EXPECT_EQ(child<QLineEdit>(view, "txtTermsdesc").text().toStdString(), "");
        // A fourth digit is refused as typed.
        testing::typeInto(view, "txtDays", QStringLiteral("1000"));
        EXPECT_EQ(child<QLineEdit>(view, "txtDays").text().toStdString(), "100");
        // Takes the place of the "100" typed before, as the zero days of the added line show.
        testing::typeInto(view, "txtDays", QStringLiteral("0"));
        testing::typeInto(view, "txtTermsdesc", QStringLiteral("COD"));
        QTest::mouseClick(&child<QPushButton>(view, "cmdAdd"), Qt::LeftButton);
        ASSERT_EQ(list.count(), 2);
        // "COD" sorts ahead of "Net 30", so it becomes item 0 and takes the highlight. The 50 is
        // the description width the form pads to.
        EXPECT_EQ(list.item(0)->text().toStdString(), termsLine({0, "COD", 0}, 50));
        EXPECT_EQ(list.currentRow(), 0);
        EXPECT_EQ(child<QLineEdit>(view, "txtTermsdesc").text().toStdString(), "");
        EXPECT_TRUE(testing::saveScreenshot(view, "terms"));
        // Leaving by this button is what rebuilds the array checked after the run.
        QTest::mouseClick(&child<QPushButton>(view, "cmdExit"), Qt::LeftButton);
    };
    EXPECT_TRUE(s.modules.run(s, "terms"));
    // ASSERT stops the test here, because the next lines index both rows.
    ASSERT_EQ(s.arrays.termsarr.size(), 2u);
    EXPECT_EQ(platform::textOf(s.arrays.termsarr[0][0]), "COD");
    EXPECT_EQ(platform::textOf(s.arrays.termsarr[1][0]), "Net 30");
    EXPECT_EQ(rig.ui.failures(), std::vector<std::string>{});
}

QUORVANE_INSTANTIATE_ENGINES(TermsViewsTest);

}  // namespace
}  // namespace quorvane::receivables
