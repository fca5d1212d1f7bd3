/*
 * Plays a user at the country, country lookup and order source screens with real clicks and key
 * presses. The actions sit in the onShown callback of m_screens, which must be set before the
 * screen function is called, since that call shows the form. The two maintenance screens change
 * the data set while they are open, whereas the lookup hands its choice back as a return value.
 * The country test also reads its table afterwards through rows().
 */
#include "config/ui/config_views.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "config/countries.h"
#include "config/order_sources.h"
#include "platform/store/database.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "support/installation_fixture.h"
#include "support/qt_support.h"

namespace quorvane::config {
namespace {

using platform::Value;
using testing::child;
using testing::focusField;

class ReferenceListViewsTest : public testing::QtTestApplication, public testing::InstallationTest {
protected:
    void SetUp() override {
        InstallationTest::SetUp();
        registerConfigViews(m_screens);
    }

    testing::SessionRig& start() {
        createInstallation({"maindata"});
        testing::SessionRig& rig = newDataSetSession();
        rig.context->setScreens(&m_screens);
        return rig;
    }

    // No order is set on the table, so rows come in the order they were added: the seeded USA
    // stays ahead of CAN, although the screen lists CAN first. Text is trimmed on the right so
    // that padding does not affect the comparison.
    std::vector<CountryRow> rows() {
        auto t = store().dataSet("maindata")->open(*m_registry.find("country"), "country_read");
        std::vector<CountryRow> out;
        for (t->goTop(); !t->eof(); t->skip()) {
            out.push_back({platform::rtrim(t->get("countrycd").text()),
                           platform::rtrim(t->get("countrynm").text()),
                           platform::rtrim(t->get("web_code").text()),
                           t->get("is_local").logical()});
        }
        return out;
    }

    platform::QtScreens m_screens;
};

TEST_P(ReferenceListViewsTest, CountriesAddACodeAndANameThenExit) {
    testing::SessionRig& rig = start();
    appendRow(*store().dataSet("maindata"), "country",
              {{"countrycd", Value("USA")},
               {"countrynm", Value("United States")},
               {"web_code", Value("840")},
               {"is_local", Value(true)}});
    // The checks inside the callback would pass unnoticed if the form never opened; this flag
    // makes that case fail.
    bool seen = false;
    m_screens.onShown = [&](platform::FormView& view) {
        seen = true;
        EXPECT_EQ(view.objectName().toStdString(), "countrys");
        EXPECT_EQ(view.windowTitle().toStdString(), "");
        EXPECT_EQ(child<QLabel>(view, "lblHeading").text().toStdString(), "Add/Edit Country Codes");
        auto& list = child<QListWidget>(view, "lstCountries");
        EXPECT_EQ(list.toolTip().toStdString(), "Double click on country to edit");
        // A failing ASSERT in the callback leaves only the callback, so the checks after
        // countrys() still run.
        ASSERT_EQ(list.count(), 1);
        auto& code = child<QLineEdit>(view, "txtCountrycd");
        EXPECT_FALSE(code.isEnabled()) << "the code box waits for Add";
        EXPECT_EQ(child<QLineEdit>(view, "txtWeb_code").toolTip().toStdString(),
                  "Code from Web Import file that identifies the country.");

        QTest::mouseClick(&child<QPushButton>(view, "cmdAdd"), Qt::LeftButton);
        EXPECT_TRUE(code.isEnabled());
        QLineEdit& typedCode = focusField(view, "txtCountrycd");
        // The code is put into capitals as it is typed: "can" shows as CAN.
        QTest::keyClicks(&typedCode, "can");
        EXPECT_EQ(code.text().toStdString(), "CAN");
        // Leaving the code box appends the row at once.
        QLineEdit& name = focusField(view, "txtCountrynm");
        // Once the row is appended, the code box closes again, while the name and web code can
        // still be filled in.
        EXPECT_FALSE(code.isEnabled());
        EXPECT_EQ(list.count(), 2);
        QTest::keyClicks(&name, "Canada");
        QLineEdit& web = focusField(view, "txtWeb_code");
        // Only the "x" is dropped; the digits around it get through, which leaves 124.
        QTest::keyClicks(&web, "12x4");
        EXPECT_EQ(web.text().toStdString(), "124") << "a letter is refused";
        // Focus has to leave the web code box before the list line is read, as with the code box,
        // whose row appeared on leaving it.
        focusField(view, "txtCountrynm");
        ASSERT_EQ(list.count(), 2);
        EXPECT_EQ(list.item(0)->text().toStdString(),
                  "  CAN" + std::string(12, ' ') + "Canada" + std::string(44, ' ') +
                      std::string(7, ' ') + "124" + std::string(8, ' ') + "No");
        EXPECT_TRUE(testing::saveScreenshot(view, "countrys"));
        QTest::mouseClick(&child<QPushButton>(view, "cmdExit"), Qt::LeftButton);
    };
    countrys(*rig.session);
    EXPECT_TRUE(seen);
    EXPECT_EQ(rows(), (std::vector<CountryRow>{{"USA", "United States", "840", true},
                                               {"CAN", "Canada", "124", false}}));
    // The whole add went through without a message, the refused letter included.
    EXPECT_TRUE(rig.ui.shown().empty());
}

TEST_P(ReferenceListViewsTest, TheCountryLookupChoosesByEnter) {
    testing::SessionRig& rig = start();
    // MEX is added before CAN so that insertion order and code order differ.
    for (const char* code : {"MEX", "CAN"}) {
        appendRow(*store().dataSet("maindata"), "country",
                  {{"countrycd", Value(code)}, {"countrynm", Value(std::string(code) + " name")}});
    }
    m_screens.onShown = [&](platform::FormView& view) {
        EXPECT_EQ(child<QPushButton>(view, "cmdSelect").toolTip().toStdString(),
                  "Select current country");
        EXPECT_EQ(child<QPushButton>(view, "cmdCancel").toolTip().toStdString(), "Cancel lookup");
        auto& list = child<QListWidget>(view, "lstCountries");
        ASSERT_EQ(list.count(), 2);
        // The window must be active for the list to take the keyboard focus that the two key
        // presses rely on.
        view.activateWindow();
        (void)QTest::qWaitForWindowActive(&view);
        list.setFocus();
        QTest::keyClick(&list, Qt::Key_Down);
        QTest::keyClick(&list, Qt::Key_Return);
    };
    EXPECT_EQ(ctrylkup(*rig.session), "MEX");
}

TEST_P(ReferenceListViewsTest, SourcesAddANameAndShowItsLine) {
    testing::SessionRig& rig = start();
    // With 4 as the only number in the table, the added source must become 5.
    appendRow(*store().dataSet("maindata"), "source",
              {{"src_num", Value(4)}, {"src_name", Value("WEB")}});
    m_screens.onShown = [&](platform::FormView& view) {
        EXPECT_EQ(view.windowTitle().toStdString(), "Order Source Maintenance");
        EXPECT_EQ(child<QLabel>(view, "lblHeading").text().toStdString(),
                  " Add/Edit Order Sources");
        auto& number = child<QLineEdit>(view, "txtSrc_num");
        // The number box only displays: it starts on the first source, and the user cannot type a
        // number.
        EXPECT_TRUE(number.isReadOnly());
        EXPECT_EQ(number.text().toStdString(), "4");
        // The typed name replaces WEB in the box. Add then makes a new row from it and leaves
        // source 4 as a line of its own.
        testing::typeInto(view, "txtSrc_name", "STORE 20");
        QTest::mouseClick(&child<QPushButton>(view, "cmdAdd"), Qt::LeftButton);
        auto& list = child<QListWidget>(view, "lstSources");
        ASSERT_EQ(list.count(), 2);
        EXPECT_EQ(list.item(1)->text().toStdString(), "     5         STORE 20");
        // After an add no source is shown, and the box is empty rather than "0".
        EXPECT_EQ(number.text().toStdString(), "");
        EXPECT_TRUE(testing::saveScreenshot(view, "source"));
        QTest::mouseClick(&child<QPushButton>(view, "cmdExit"), Qt::LeftButton);
    };
    source(*rig.session);
    EXPECT_TRUE(rig.ui.shown().empty());
}

QUORVANE_INSTANTIATE_ENGINES(ReferenceListViewsTest);

}  // namespace
}  // namespace quorvane::config
