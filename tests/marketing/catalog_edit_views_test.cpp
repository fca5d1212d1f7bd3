/*
 * Drives the catalog add form through its Qt widgets and then checks the rows it stored. The
 * fixture seeds one catalog, gives the session its own set of screens and registers a recording
 * module where the source-key screen would run. The test files a step under the form's name before
 * it runs the module, so the typing and clicking happen while the form is open, and the checks of
 * the table follow once the module has returned.
 */
#include "marketing/ui/catalog_edit_views.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QTest>

#include "marketing/source_key_edit_fixture.h"
#include "marketing/ui/marketing_views.h"
#include "support/qt_support.h"

namespace quorvane::marketing {
namespace {

using platform::Value;
using testing::child;
using Strings = std::vector<std::string>;

class CatalogEditViewsTest : public testing::QtTestApplication, public testing::SourceKeyEditTest {
protected:
    void SetUp() override {
        SourceKeyEditTest::SetUp();
        registerMarketingViews(m_screens);
        // This row makes FA24 a held code before the form opens, and it makes 6 the number the
        // added catalog gets.
        addRow("catalogs", {{"catnum", Value(5)},
                            {"cattitle", Value("FALL 2024")},
                            {"skey_code", Value("FA24")},
                            {"active", Value(true)}});
    }

    core::Session& beginOnQt() {
        core::Session& s = begin();
        m_rig->context->setScreens(&m_screens);
        // The source-key screen adds a key of 300 to the catalog it is given.
        s.modules.add("advae", [this](core::Session&, const std::vector<Value>& args) {
            // The third argument is the catalog number. It ends the recorded line and also ties
            // the new key to that catalog, which is how the form's total can pick up the 300.
            m_calls.push_back(args.at(0).text() + " " + args.at(1).text() + " " +
                              std::to_string(args.at(2).integer()));
            addKey("SP25A", {{"ad_catnum", args.at(2)}, {"admailqty", Value(300)}});
        });
        return s;
    }

    static std::string text(platform::FormView& view, const char* name) {
        return child<QLineEdit>(view, name).text().toStdString();
    }

    // The session's context keeps a pointer to this object, so it has to outlive every form the
    // test opens.
    platform::QtScreens m_screens;
    Strings m_calls;
};

TEST_P(CatalogEditViewsTest, AddRefusesAHeldCodeShowsTheBannerAndCreatesAKey) {
    core::Session& s = beginOnQt();
    s.startup.versioncode = 53;
    testing::FormSteps steps(m_screens);
    steps["catlgae"] = [&](platform::FormView& view) {
        EXPECT_EQ(view.windowTitle().toStdString(), "Add/Edit Catalogs");
        EXPECT_EQ(child<QLabel>(view, "lblHeading").text().toStdString(), "Add/Edit Catalogs");
        EXPECT_EQ(child<QLabel>(view, "lblMailed").text().toStdString(), "Quantity Printed:");
        EXPECT_EQ(child<QLabel>(view, "lblSkeyNote").text().toStdString(),
                  "(First four characters of the source key)");
        EXPECT_EQ(child<QPushButton>(view, "cmdNewKey").toolTip().toStdString(),
                  "Create new source key for this catalog");
        EXPECT_EQ(child<QPushButton>(view, "cmdSave").toolTip().toStdString(),
                  "Save changes and close screen.");
        EXPECT_FALSE(child<QPushButton>(view, "cmdKeyList").isEnabled());
        EXPECT_FALSE(child<QPushButton>(view, "cmdShipRates").isEnabled());
        EXPECT_TRUE(child<QCheckBox>(view, "chkActive").isChecked());
        EXPECT_EQ(text(view, "txtTotcirc"), "0");
        EXPECT_EQ(child<QLabel>(view, "lblBanner").text().toStdString(), "");

        testing::typeInto(view, "txtCattitle", QStringLiteral("Spring 2025"));
        EXPECT_EQ(text(view, "txtCattitle"), "SPRING 2025");
        // Five characters go in and four come out in capitals: fa24x becomes FA24, the code that
        // catalog 5 holds.
        testing::typeInto(view, "txtSkey_code", QStringLiteral("fa24x"));
        EXPECT_EQ(text(view, "txtSkey_code"), "FA24");
        (void)testing::focusField(view, "txtOverhead");
        // Read after the focus has moved to another field. The refusal names the catalog that
        // holds the code and puts the focus back on the code field.
        EXPECT_EQ(m_rig->ui.messages(platform::MessageKind::Message),
                  Strings{"This source key code is already used in catalog: FALL 2024"});
        EXPECT_EQ(QApplication::focusWidget(), &child<QLineEdit>(view, "txtSkey_code"));
        testing::typeInto(view, "txtSkey_code", QStringLiteral("sp25"));
        // Four digits fit before the point, so 12345 loses its 5 and shows as 1234.00. The comma
        // in 1,234.5 takes no digit's place, and the value is stored as 1234.5.
        testing::typeInto(view, "txtCost_int", QStringLiteral("12345"));
        EXPECT_EQ(text(view, "txtCost_int"), "1234.00");
        testing::typeInto(view, "txtCost_int", QStringLiteral("1,234.5"));
        testing::typeInto(view, "txtMailed", QStringLiteral("300"));
        (void)testing::focusField(view, "txtCatcode");
        auto& banner = child<QLabel>(view, "lblBanner");
        // 300 mailed stands against a circulation of 0, as the new catalog has no keys yet.
        EXPECT_EQ(banner.text().toStdString(),
                  "Quantity Mailed does not match the Total Circulation");
        EXPECT_EQ(banner.palette().color(QPalette::WindowText), QColor(255, 0, 108));
        // Cleared here so that the tick found after the key is made, and the stored T, show that
        // making a key sets it again.
        QTest::mouseClick(&child<QCheckBox>(view, "chkActive"), Qt::LeftButton);
        EXPECT_FALSE(child<QCheckBox>(view, "chkActive").isChecked());
        EXPECT_TRUE(testing::saveScreenshot(view, "catlgae"));

        QTest::mouseClick(&child<QPushButton>(view, "cmdNewKey"), Qt::LeftButton);
        EXPECT_EQ(m_calls, Strings{"CALLED_FROM_CATALOGS SP25 6"});
        // The added key brings the circulation to 300, equal to the quantity mailed, so the banner
        // empties.
        EXPECT_EQ(text(view, "txtTotcirc"), "300");
        EXPECT_EQ(banner.text().toStdString(), "");
        EXPECT_TRUE(child<QPushButton>(view, "cmdKeyList").isEnabled());
        EXPECT_TRUE(child<QPushButton>(view, "cmdShipRates").isEnabled());
        EXPECT_TRUE(child<QCheckBox>(view, "chkActive").isChecked());
        // Answering No does not stop the report: one request is still recorded, holding the single
        // key of the new catalog.
        m_rig->ui.expectYesNo("Print report?", false);
        QTest::mouseClick(&child<QPushButton>(view, "cmdKeyList"), Qt::LeftButton);
        // A failed ASSERT leaves only this lambda, so the save click would be skipped while the
        // checks after the module run still follow.
        ASSERT_EQ(m_rig->reports.requests().size(), 1u);
        EXPECT_EQ(m_rig->reports.requests()[0].layout, "source_keys_by_catalog");
        EXPECT_EQ(m_rig->reports.requests()[0].records.size(), 1u);
        QTest::mouseClick(&child<QPushButton>(view, "cmdSave"), Qt::LeftButton);
    };
    EXPECT_TRUE(s.modules.run(s, "catlgae", {Value("ADD")}));
    // Catalog 5 is listed as well, to show that the add left it alone. Its mailed and cost_int
    // read 0 because SetUp gave them no value.
    EXPECT_EQ(
        stored("catalogs", {"catnum", "cattitle", "skey_code", "mailed", "cost_int", "active"}),
        (Strings{"5|FALL 2024|FA24|0|0|T", "6|SPRING 2025|SP25|300|1234.5|T"}));
    EXPECT_EQ(m_rig->ui.failures(), Strings{});
}

QUORVANE_INSTANTIATE_ENGINES(CatalogEditViewsTest);

}  // namespace
}  // namespace quorvane::marketing
