/*
 * Runs the editor forms as real Qt widgets and compares what the user sees with what reaches the
 * tables. Each test fills a FormSteps map with one lambda per form name and then runs the "advae"
 * module; the lambda types and clicks in the open form, and the stored rows are read once the run
 * has returned. The steps must therefore be in place before the run. Messages gather in the rig's
 * scripted UI over the whole test, so a later check also covers the earlier runs.
 */
#include "marketing/ui/source_key_edit_views.h"

#include <gtest/gtest.h>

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

#include "marketing/source_key_edit_fixture.h"
#include "marketing/ui/marketing_views.h"
#include "support/qt_support.h"

namespace quorvane::marketing {
namespace {

using platform::Value;
using testing::child;
using Strings = std::vector<std::string>;

// The Qt application base is listed first, so it is constructed before the data fixture and before
// the m_screens member, and destroyed after both.
class SourceKeyEditViewsTest : public testing::QtTestApplication,
                               public testing::SourceKeyEditTest {
protected:
    // The base SetUp goes first, ahead of the rows added here. The tests count on these rows: AB
    // leads each expected list of keys, PRINT is the one known category and M1 the one market
    // type.
    void SetUp() override {
        SourceKeyEditTest::SetUp();
        registerMarketingViews(m_screens);
        addRow("adcategories", {{"adcategory", Value("PRINT")}, {"adcatdesc", Value("PRINT ADS")}});
        addRow("markettypes", {{"marketcode", Value("M1")}, {"marketdesc", Value("Magazines")}});
        addKey("AB");
    }

    // Begins the session first and then points its context at m_screens, so forms opened by
    // modules come up as widgets. The context is given the address of a fixture member, which
    // lasts as long as the test body.
    core::Session& beginOnQt() {
        core::Session& s = begin();
        m_rig->context->setScreens(&m_screens);
        return s;
    }

    static std::string text(platform::FormView& view, const char* name) {
        return child<QLineEdit>(view, name).text().toStdString();
    }

    // One object serves three users: SetUp registers the views in it, the context opens forms
    // through it, and FormSteps hooks into it. A second instance for any of them would leave the
    // steps unconnected to the forms.
    platform::QtScreens m_screens;
};

TEST_P(SourceKeyEditViewsTest, AddRefusesTheTenthCharacterAndAKeyOnFileThenSaves) {
    // Set before the session begins. With the switch on, the commission button is visible; the
    // next test leaves it unset and expects the button hidden.
    setInstallationRow("switches", {{"adv_commis", Value(true)}});
    core::Session& s = beginOnQt();
    testing::FormSteps steps(m_screens);
    steps["advae"] = [&](platform::FormView& view) {
        EXPECT_EQ(view.windowTitle().toStdString(), "Source Keys");
        EXPECT_EQ(child<QLabel>(view, "lblHeading").text().toStdString(), "Add/Edit Source Keys");
        EXPECT_EQ(child<QLabel>(view, "lblAdvert").text().toStdString(), "Source Key:");
        EXPECT_TRUE(child<QPushButton>(view, "cmdSaveContinue").isVisibleTo(&view));
        EXPECT_TRUE(child<QPushButton>(view, "cmdCommission").isVisibleTo(&view));
        EXPECT_EQ(child<QLineEdit>(view, "txtStart_date").toolTip().toStdString(),
                  "Start date for use of this source key");
        EXPECT_EQ(child<QPushButton>(view, "cmdEndDate").toolTip().toStdString(),
                  "Select stop date");
        EXPECT_TRUE(child<QCheckBox>(view, "chkActive").isChecked());

        // Ten letters are typed and nine stay, upper-cased: "abcdefghij" becomes "ABCDEFGHI".
        testing::typeInto(view, "txtAdvert", QStringLiteral("abcdefghij"));
        EXPECT_EQ(text(view, "txtAdvert"), "ABCDEFGHI");
        testing::typeInto(view, "txtAdvert", QStringLiteral("ab"));
        EXPECT_EQ(text(view, "txtAdvert"), "AB");
        (void)testing::focusField(view, "txtAddesc");
        // Moving the focus off the field is what triggers the duplicate check. AB is on file from
        // SetUp, so the message appears and the focus returns to the key.
        EXPECT_EQ(m_rig->ui.messages(platform::MessageKind::Message),
                  Strings{"This source key already exists."});
        EXPECT_EQ(QApplication::focusWidget(), &child<QLineEdit>(view, "txtAdvert"));

        testing::typeInto(view, "txtAdvert", QStringLiteral("new1"));
        testing::typeInto(view, "txtAddesc", QStringLiteral("Spring mailing"));
        // A fourth digit does not make the value 1000: the field reads 100.00.
        testing::typeInto(view, "txtDiscpct", QStringLiteral("1000"));
        EXPECT_EQ(text(view, "txtDiscpct"), "100.00");
        testing::typeInto(view, "txtDiscpct", QStringLiteral("12.5"));
        testing::typeInto(view, "txtStart_date", QStringLiteral("03012024"));
        QTest::mouseClick(&child<QCheckBox>(view, "chkWholesale"), Qt::LeftButton);
        QTest::mouseClick(&child<QRadioButton>(view, "optHouse"), Qt::LeftButton);
        auto& market = child<QComboBox>(view, "cboMarketcode");
        EXPECT_EQ(market.count(), 1);
        market.setCurrentIndex(0);
        // setCurrentIndex does not send activated, which Qt keeps for a choice made by the user,
        // so the test sends it by hand after setting the index.
        emit market.activated(0);
        testing::typeInto(view, "txtAdcategory", QStringLiteral("print"));
        (void)testing::focusField(view, "txtAd_catnum");
        EXPECT_EQ(text(view, "txtAdcatdesc"), "PRINT ADS");
        testing::typeInto(view, "txtAd_catnum", QStringLiteral("42"));
        (void)testing::focusField(view, "txtAddesc");
        // An unknown catalog number only changes the title, blanks at both ends included; 42 is
        // still stored with the key.
        EXPECT_EQ(text(view, "txtCattitle"), " No Catalog found ");
        // The date was typed as the bare digits 03012024, and the field supplies the slashes.
        EXPECT_EQ(text(view, "txtStart_date"), "03/01/2024");
        // Opens the second form, which is handled by the step below. What is typed there ends up
        // in the same adverts row as the key.
        QTest::mouseClick(&child<QPushButton>(view, "cmdCommission"), Qt::LeftButton);
        EXPECT_TRUE(testing::saveScreenshot(view, "advae"));
        QTest::mouseClick(&child<QPushButton>(view, "cmdSaveExit"), Qt::LeftButton);
    };
    steps["commission_information"] = [&](platform::FormView& view) {
        EXPECT_EQ(view.windowTitle().toStdString(), "Commission Information");
        testing::typeInto(view, "txtA_firstnam", QStringLiteral("Ann"));
        testing::typeInto(view, "txtA_state", QStringLiteral("nyc"));
        EXPECT_EQ(text(view, "txtA_state"), "NY");
        auto& phone = testing::focusField(view, "txtA_phone");
        // The cursor goes to the start without selecting, so the keys fill the field from its
        // first position: "5551234567x12" is stored as "(555) 123-4567 x12".
        phone.home(false);
        QTest::keyClicks(&phone, QStringLiteral("5551234567x12"));
        EXPECT_TRUE(testing::saveScreenshot(view, "commission_information"));
        QTest::mouseClick(&child<QPushButton>(view, "cmdSave"), Qt::LeftButton);
    };
    EXPECT_TRUE(s.modules.run(s, "advae", {Value("ADD")}));
    // The values of a row are joined with bars in the order of the fields named. AB keeps its
    // blanks and zeros, which shows that the add touched no other row. No step types addate, yet
    // NEW1 carries 03/05/2024.
    EXPECT_EQ(stored("adverts", {"advert", "addesc", "discpct", "start_date", "wholesale",
                                 "ad_type", "marketcode", "adcategory", "ad_catnum", "active",
                                 "addate", "a_firstnam", "a_state", "a_phone"}),
              (Strings{"AB||0||F||||0|F||||",
                       "NEW1|Spring mailing|12.5|03/01/2024|T|House|M1|PRINT|"
                       "42|T|03/05/2024|Ann|NY|(555) 123-4567 x12"}));
    EXPECT_EQ(m_rig->ui.failures(), Strings{});
}

TEST_P(SourceKeyEditViewsTest, ANewCategoryOpensTheAdCategoriesAndMissingTablesLoseTheirControls) {
    core::Session& s = beginOnQt();
    testing::FormSteps steps(m_screens);
    steps["advae"] = [&](platform::FormView& view) {
        EXPECT_FALSE(child<QPushButton>(view, "cmdCommission").isVisibleTo(&view));
        testing::typeInto(view, "txtAdvert", QStringLiteral("k1"));
        // TV is not in adcategories, so leaving the field opens the "adcatae" form, whose step is
        // set below. After that form closes, the description it saved is shown here.
        testing::typeInto(view, "txtAdcategory", QStringLiteral("tv"));
        (void)testing::focusField(view, "txtAddesc");
        EXPECT_EQ(text(view, "txtAdcategory"), "TV");
        EXPECT_EQ(text(view, "txtAdcatdesc"), "TELEVISION");
        QTest::mouseClick(&child<QPushButton>(view, "cmdSaveExit"), Qt::LeftButton);
    };
    steps["adcatae"] = [&](platform::FormView& view) {
        EXPECT_EQ(view.windowTitle().toStdString(), "Ad Categories");
        EXPECT_EQ(text(view, "txtAdcategory"), "TV");
        // The form opens in the middle of an add, with TV filled in, New disabled and Save
        // enabled. Saving turns this round: New is enabled and the code is locked.
        EXPECT_FALSE(child<QPushButton>(view, "cmdNew").isEnabled());
        EXPECT_TRUE(child<QPushButton>(view, "cmdSave").isEnabled());
        EXPECT_EQ(child<QPushButton>(view, "cmdExit").statusTip().toStdString(), "Close screen.");
        testing::typeInto(view, "txtAdcatdesc", QStringLiteral("television"));
        QTest::mouseClick(&child<QPushButton>(view, "cmdSave"), Qt::LeftButton);
        EXPECT_TRUE(child<QPushButton>(view, "cmdNew").isEnabled());
        EXPECT_FALSE(child<QLineEdit>(view, "txtAdcategory").isEnabled());
        EXPECT_TRUE(testing::saveScreenshot(view, "adcatae"));
        QTest::mouseClick(&child<QPushButton>(view, "cmdExit"), Qt::LeftButton);
    };
    EXPECT_TRUE(s.modules.run(s, "advae", {Value("ADD")}));
    EXPECT_EQ(stored("adverts", {"advert", "adcategory"}), (Strings{"AB|", "K1|TV"}));
    EXPECT_EQ(stored("adcategories", {"adcategory", "adcatdesc"}),
              (Strings{"PRINT|PRINT ADS", "TV|TELEVISION"}));

    // Without the optional tables their controls are not there; the close box discards.
    dropTable("adcategories");
    dropTable("markettypes");
    // The run below takes its key from this variable: "cust9" shows as "CUST9".
    s.setMemvar("curadvert", Value("cust9"));
    // Replaces the step of the first run, as the same form name now has to meet other
    // expectations.
    steps["advae"] = [&](platform::FormView& view) {
        // findChild gives null for a control that does not exist, whereas the child helper returns
        // a reference and so suits only controls that must be there.
        EXPECT_EQ(view.findChild<QLineEdit*>("txtAdcategory"), nullptr);
        EXPECT_EQ(view.findChild<QLabel*>("lblAdcategory"), nullptr);
        EXPECT_EQ(view.findChild<QLineEdit*>("txtAdcatdesc"), nullptr);
        EXPECT_EQ(view.findChild<QComboBox*>("cboMarketcode"), nullptr);
        EXPECT_EQ(view.findChild<QLabel*>("lblMarketcode"), nullptr);
        EXPECT_FALSE(child<QPushButton>(view, "cmdSaveContinue").isVisibleTo(&view));
        EXPECT_EQ(text(view, "txtAdvert"), "CUST9");
        EXPECT_TRUE(testing::saveScreenshot(view, "advae_without_optional_tables"));
        view.reject();
    };
    EXPECT_TRUE(s.modules.run(s, "advae", {Value("POPULATE_ADVERT_AND_ADD")}));
    // Only the second run adds messages, the one on market types before the one on categories. The
    // first run, with both tables present, left none.
    EXPECT_EQ(m_rig->ui.messages(platform::MessageKind::Message),
              (Strings{std::string(kNoMarketTypesText), std::string(kNoAdCategoriesText)}));
    EXPECT_EQ(stored("adverts", {"advert"}), (Strings{"AB", "K1"}));
    EXPECT_EQ(m_rig->ui.failures(), Strings{});
}

TEST_P(SourceKeyEditViewsTest, AnEditKeepsItsKeyAndSaveAndContinueGoesOnToANewOne) {
    core::Session& s = beginOnQt();
    platform::Table* adverts = s.area("adverts");
    ASSERT_NE(adverts, nullptr);
    // The run below is given only "EDIT" and no key, so the record to edit is the one adverts is
    // positioned on.
    ASSERT_TRUE(adverts->seek(Value("AB"), platform::SeekMode::Exact));
    testing::FormSteps steps(m_screens);
    steps["advae"] = [&](platform::FormView& view) {
        // The reference is used again after Save and Continue, so the form must keep the same
        // widget and not build a new one.
        auto& key = child<QLineEdit>(view, "txtAdvert");
        EXPECT_TRUE(key.isReadOnly());
        EXPECT_EQ(key.text().toStdString(), "AB");
        testing::typeInto(view, "txtAddesc", QStringLiteral("edited"));
        QTest::mouseClick(&child<QPushButton>(view, "cmdSaveContinue"), Qt::LeftButton);
        EXPECT_FALSE(key.isReadOnly());
        EXPECT_EQ(key.text().toStdString(), "");
        EXPECT_EQ(text(view, "txtAddesc"), "");
        testing::typeInto(view, "txtAdvert", QStringLiteral("ab2"));
        testing::typeInto(view, "txtAddesc", QStringLiteral("next"));
        QTest::mouseClick(&child<QPushButton>(view, "cmdSaveExit"), Qt::LeftButton);
    };
    EXPECT_TRUE(s.modules.run(s, "advae", {Value("EDIT")}));
    // Editing AB leaves its blank addate alone; only the added AB2 is given a date.
    EXPECT_EQ(stored("adverts", {"advert", "addesc", "addate"}),
              (Strings{"AB|edited|", "AB2|next|03/05/2024"}));
    EXPECT_EQ(m_rig->ui.failures(), Strings{});
}

QUORVANE_INSTANTIATE_ENGINES(SourceKeyEditViewsTest);

}  // namespace
}  // namespace quorvane::marketing
