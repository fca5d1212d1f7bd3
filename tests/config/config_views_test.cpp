/*
 * Drives the Qt views of the settings forms with simulated clicks and keys and checks what they do
 * to the session. A test stores a callback in `onShown`, then calls the function or shows the
 * model that opens the form; the callback finds widgets by object name, checks them and finishes
 * with the click that answers the form. Assertions placed after the call read the session, the
 * model or the returned text, so they see the result of that last click.
 */
#include "config/ui/config_views.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "config/cfg_editor.h"
#include "config/company_setup.h"
#include "config/countries.h"
#include "config/data_sets.h"
#include "config/datacfg_editor.h"
#include "config/express_data_set.h"
#include "config/opening_message.h"
#include "config/order_sources.h"
#include "config/sales_tax.h"
#include "config/sales_tax_county.h"
#include "config/setup_wizard.h"
#include "config/version_code.h"
#include "support/installation_fixture.h"
#include "support/qt_support.h"

namespace quorvane::config {
namespace {

using platform::Value;

// Joins two bases: one for the running Qt application, one for a throwaway installation on disk.
// The fixture is built anew for each test, so views, rows and callbacks do not carry over.
class ConfigViewsTest : public testing::QtTestApplication, public testing::InstallationTest {
protected:
    // The override hides the base version, so the installation part has to be called by name, and
    // it runs before the views are registered.
    void SetUp() override {
        InstallationTest::SetUp();
        registerConfigViews(m_screens);
    }

    /// A session on maindata and demodata whose forms are the Qt views.
    testing::SessionRig& start(bool supervisor) {
        createInstallation({"maindata", "demodata"});
        addLogin("ABC", "*NONE*", 9, supervisor);
        // The sets list by name, so ALPHA takes row 0 and SAMPLE row 1. The tests below rely on
        // those indexes; a further set whose name sorts before SAMPLE would shift them.
        appendRow(store().installation(), "datasets",
                  {{"datasetnum", Value(1)},
                   {"setname", Value("ALPHA")},
                   {"desc", Value("Live orders")},
                   {"directory", Value(folder("maindata"))},
                   {"active", Value(true)}});
        appendRow(store().installation(), "datasets",
                  {{"datasetnum", Value(2)},
                   {"setname", Value("SAMPLE")},
                   {"desc", Value("Practice data")},
                   {"directory", Value(folder("demodata"))},
                   {"active", Value(true)}});
        testing::SessionRig& rig = newSession();
        // Puts the Qt screens in place of the rig's own before a form is opened. Without this line
        // `onShown` would not see the forms that `datasel` and the others show.
        rig.context->setScreens(&m_screens);
        // No login screen runs here, so the session is given the login name and the supervisor
        // flag directly. Both match the `logins` row added above.
        rig.session->login.lastid = "ABC";
        rig.session->login.g_is_supervisor = supervisor;
        return rig;
    }

    // Gives the same text that `start` stores in `directory`, which lets the tests compare folders
    // as plain strings.
    std::string folder(const std::string& code) {
        return store().config().home.string() + "/data/" + code;
    }

    // `findChild` matches the class as well as the object name, so a widget that is renamed or
    // changed to an unrelated class shows up here as missing, with its name in the failure.
    template <typename T>
    static T* child(QWidget& view, const char* name) {
        T* widget = view.findChild<T*>(name);
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }

    platform::QtScreens m_screens;
};

TEST_P(ConfigViewsTest, EveryFormOfTheSettingsHasItsView) {
    // The names are the models' own constants, so a form renamed in its model but not in its
    // registration fails here. A new settings form needs its own line in this list to be covered.
    // The loop asks `has` alone and opens no view.
    const std::string_view forms[] = {
        CfgEditor::kFormName,
        LookupList::kFormName,
        CfgBrowse::kFormName,
        CompanySetup::kFormName,
        LocalCfgBrowse::kOrdinaryForm,
        LocalCfgBrowse::kSupportForm,
        CountryList::kFormName,
        CountryLookup::kFormName,
        DataSetChoice::kFormName,
        DataSetEditor::kFormName,
        NewDataSetDialog::kFormName,
        DatacfgEditor::kFormName,
        DatacfgBrowse::kFormName,
        ExpressDataSetChoice::kFormName,
        OpeningMessageEditor::kFormName,
        CompletedOrderSetup::kFormName,
        SourceList::kFormName,
        SalesTaxList::kFormName,
        SalesTaxEditor::kFormName,
        CountyEditor::kFormName,
        ZipcodeSelection::kFormName,
        SetupWizardIntro::kFormName,
        SetupWizard::kFormName,
        SwitchesBrowse::kFormName,
        VersionCodeScreen::kFormName,
    };
    for (std::string_view form : forms) {
        EXPECT_TRUE(m_screens.has(form)) << form;
    }
}

TEST_P(ConfigViewsTest, DoubleClickingASetMakesItCurrent) {
    testing::SessionRig& rig = start(false);
    // Expectations inside the callback count for nothing if no form is shown, so this flag is
    // checked after `datasel` returns.
    bool seen = false;
    // The captures by reference hold because the form is shown, and the callback run, inside the
    // `datasel` call further down, while these locals still exist.
    m_screens.onShown = [&](platform::FormView& view) {
        seen = true;
        EXPECT_EQ(view.objectName().toStdString(), "datasel");
        EXPECT_EQ(view.windowTitle().toStdString(), "Select Data ");
        EXPECT_FALSE(view.windowFlags().testFlag(Qt::WindowCloseButtonHint));
        EXPECT_EQ(child<QLabel>(view, "lblHeading")->text().toStdString(),
                  "Select Quorvane Data Set");
        EXPECT_EQ(child<QLabel>(view, "lblDataSets")->text().toStdString(), "Data Set(s):");
        auto* list = child<QListWidget>(view, "lstDataSets");
        // A failed ASSERT in a lambda leaves the lambda and not the test; here it keeps `item(1)`
        // from being used on a shorter list.
        ASSERT_EQ(list->count(), 2);
        EXPECT_EQ(list->toolTip().toStdString(), "Double-click to save as current data directory");
        EXPECT_EQ(child<QPushButton>(view, "cmdSelect")->toolTip().toStdString(),
                  "Saves highlighted directory as current data directory");
        EXPECT_FALSE(child<QPushButton>(view, "cmdAdd")->isVisible());
        EXPECT_FALSE(child<QPushButton>(view, "cmdEdit")->isVisible());
        EXPECT_FALSE(child<QPushButton>(view, "cmdDel")->isVisible());

        QListWidgetItem* sample = list->item(1);
        list->setCurrentItem(sample);
        EXPECT_EQ(child<QLineEdit>(view, "txtDirectory")->text().toStdString(), folder("demodata"));
        EXPECT_TRUE(testing::saveScreenshot(view, "datasel"));
        // An item view receives its mouse events on the viewport, so the point is taken in
        // viewport coordinates. The single click goes first because a Qt item view reports a
        // double click only for the index that was last pressed.
        const QPoint at = list->visualItemRect(sample).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    };
    datasel(*rig.session, true);
    EXPECT_TRUE(seen);
    EXPECT_FALSE(rig.session->mainLoop.cancelpressed);
    EXPECT_EQ(rig.session->dataSet.datasetname, "SAMPLE");
    EXPECT_EQ(rig.session->dataSet.datadir, folder("demodata"));
}

TEST_P(ConfigViewsTest, TheSelectButtonMakesTheHighlightedSetCurrent) {
    testing::SessionRig& rig = start(true);
    // Puts the starting highlight on SAMPLE in row 1, so that the Up key below has a row to move
    // to. ALPHA can then become current only through the key press and the button.
    rig.session->dataSet.datadir = folder("demodata");
    m_screens.onShown = [&](platform::FormView& view) {
        EXPECT_TRUE(child<QPushButton>(view, "cmdAdd")->isVisible());
        EXPECT_EQ(child<QPushButton>(view, "cmdEdit")->toolTip().toStdString(),
                  "Edit highlighted data directory");
        auto* list = child<QListWidget>(view, "lstDataSets");
        // The login has no data set yet: the highlight starts on datadir's set.
        EXPECT_EQ(list->currentRow(), 1);
        QTest::keyClick(list, Qt::Key_Up);
        EXPECT_EQ(child<QLineEdit>(view, "txtDirectory")->text().toStdString(), folder("maindata"));
        QTest::mouseClick(child<QPushButton>(view, "cmdSelect"), Qt::LeftButton);
    };
    datasel(*rig.session, true);
    EXPECT_FALSE(rig.session->mainLoop.cancelpressed);
    EXPECT_EQ(rig.session->dataSet.datasetname, "ALPHA");
}

TEST_P(ConfigViewsTest, CancelAndEscape) {
    testing::SessionRig& rig = start(false);
    m_screens.onShown = [&](platform::FormView& view) {
        // Escape must leave the form standing; the Cancel button is what ends it and sets
        // `cancelpressed`.
        QTest::keyClick(&view, Qt::Key_Escape);
        EXPECT_TRUE(view.isVisible());
        QTest::mouseClick(child<QPushButton>(view, "cmdCancel"), Qt::LeftButton);
    };
    datasel(*rig.session, true);
    EXPECT_TRUE(rig.session->mainLoop.cancelpressed);
    EXPECT_EQ(rig.session->dataSet.datasetname, "");
}

TEST_P(ConfigViewsTest, TheEditorFollowsTheShippingMethod) {
    testing::SessionRig& rig = start(true);
    m_screens.onShown = [&](platform::FormView& view) {
        EXPECT_EQ(view.windowTitle().toStdString(), "Add/Edit Data Set");
        EXPECT_EQ(child<QLabel>(view, "lblHeading")->text().toStdString(), "Dravik Data Set");
        EXPECT_EQ(child<QCheckBox>(view, "chkActive")->toolTip().toStdString(),
                  "only active data seta are useable");
        EXPECT_TRUE(child<QCheckBox>(view, "chkActive")->isChecked());
        // ABC is a supervisor but not the support login, and the supervisor flag alone does not
        // enable this button.
        EXPECT_FALSE(child<QPushButton>(view, "cmdEmpty")->isEnabled());
        auto* charge = child<QLineEdit>(view, "txtUsordchg");
        EXPECT_FALSE(charge->isEnabled());
        // The charge box is disabled until Item Count is picked and reacts at once, before any
        // save. The option is looked up as a plain QWidget, so the test does not depend on its
        // exact class.
        QTest::mouseClick(view.findChild<QWidget*>("optItemCount"), Qt::LeftButton);
        EXPECT_TRUE(charge->isEnabled());
        QTest::keyClicks(child<QLineEdit>(view, "txtSetname"), "third");
        EXPECT_EQ(child<QLineEdit>(view, "txtSetname")->text().toStdString(), "THIRD");
        EXPECT_TRUE(testing::saveScreenshot(view, "dataset"));
        QTest::mouseClick(child<QPushButton>(view, "cmdCancel"), Qt::LeftButton);
    };
    // Add mode with number 0 starts a new entry. The model is a local of the test and outlives its
    // view, so the values typed before Cancel can still be read from `entry()` afterwards.
    DataSetEditor editor(*rig.session, DataSetEditMode::Add, 0, false);
    m_screens.show(editor);
    EXPECT_EQ(editor.entry().setname, "THIRD");
    EXPECT_EQ(editor.entry().shipcharge, "Item Count");
}

TEST_P(ConfigViewsTest, TheExpressChoiceAnswersWithItsButtons) {
    testing::SessionRig& rig = start(false);
    m_screens.onShown = [&](platform::FormView& view) {
        EXPECT_EQ(view.windowTitle().toStdString(), "");
        EXPECT_EQ(child<QLabel>(view, "lblOpenWith")->text().toStdString(), "Open Quorvane With:");
        EXPECT_EQ(child<QCheckBox>(view, "chkExDatasel")->text().toStdString(),
                  "Display this message at startup?");
        EXPECT_TRUE(testing::saveScreenshot(view, "select_express_dataset"));
        // The button is tied to a fixed word in the session: a click on it leaves "DEMO DATA" in
        // `express_dataset`.
        QTest::mouseClick(child<QPushButton>(view, "cmdSampleData"), Qt::LeftButton);
    };
    select_express_dataset(*rig.session);
    EXPECT_EQ(rig.session->dataSet.express_dataset, "DEMO DATA");
}

TEST_P(ConfigViewsTest, TheNewFolderDialogTakesEightCapitals) {
    testing::SessionRig& rig = start(false);
    m_screens.onShown = [&](platform::FormView& view) {
        EXPECT_EQ(view.windowTitle().toStdString(), "New Data Set");
        auto* name = child<QLineEdit>(view, "txtNewdir");
        // Ten characters are typed and eight remain, in capitals: "branch2024" becomes "BRANCH20",
        // and `datanew` returns that same text after Save.
        QTest::keyClicks(name, "branch2024");
        EXPECT_EQ(name->text().toStdString(), "BRANCH20");
        QTest::mouseClick(child<QPushButton>(view, "cmdSave"), Qt::LeftButton);
    };
    EXPECT_EQ(datanew(*rig.session), "BRANCH20");
}

// TEST_P bodies do not run until parameters are supplied, which this line does for the whole
// fixture.
QUORVANE_INSTANTIATE_ENGINES(ConfigViewsTest);

}  // namespace
}  // namespace quorvane::config
