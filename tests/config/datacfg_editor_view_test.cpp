/*
 * Drives the Qt form of the datacfg editor as an operator would and checks what ends up in the
 * stored row. The fixture seeds a row and points the session at real Qt screens. Each test then
 * sets the onShown handler, which types and clicks while the form is up, and calls datacfg(),
 * which runs that handler before it returns. The stored row is read only afterwards, through the
 * store and not through the widgets.
 */
#include "config/ui/datacfg_editor_view.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

#include "config/datacfg_editor.h"
#include "config/datacfg_secrets.h"
#include "config/ui/config_views.h"
#include "core/table_open.h"
#include "platform/store/table.h"
#include "support/installation_fixture.h"
#include "support/qt_support.h"

namespace quorvane::config {
namespace {

using platform::Value;
using testing::child;

class DatacfgEditorViewTest : public testing::QtTestApplication, public testing::InstallationTest {
protected:
    // The base SetUp comes first, because the later steps build on what it prepares. The views are
    // registered here so that m_screens can build the forms by the time a test calls datacfg().
    void SetUp() override {
        InstallationTest::SetUp();
        registerConfigViews(m_screens);
        createInstallation();
    }

    // Returns a session with datacfg open and its row filled with the values the tests look for on
    // the pages. Fields not listed here, such as the shipping name and address, keep what the new
    // row holds.
    testing::SessionRig& start() {
        testing::SessionRig& rig = newDataSetSession();
        // From here on the session shows its forms through the Qt screens, which is what makes
        // onShown fire.
        rig.context->setScreens(&m_screens);
        core::Session& s = *rig.session;
        core::OPENTABLE(s, "datacfg", s.dataSet.datadir);
        // replace() writes to the current row, so the table is positioned before the values are
        // set.
        s.area("datacfg")->goTop();
        s.area("datacfg")->replace({{"co_name", Value("Acme Direct")},
                                    {"co_email", Value("sales@acme.example")},
                                    {"pckslptype", Value("PICK")},
                                    {"caddrcase", Value("UPPER")},
                                    {"icverdir", Value("/srv/icverify")}});
        return rig;
    }

    // Reads the first datacfg row of maindata through the store, so a value that reached only a
    // widget does not count as saved.
    Value stored(const std::string& field) {
        return firstRowValue(*store().dataSet("maindata"), "datacfg", field);
    }

    // The session keeps the address given to it in start(), so this object has to stay alive while
    // the session shows forms.
    platform::QtScreens m_screens;
};

TEST_P(DatacfgEditorViewTest, ShowsTheEightPagesAndSavesWhatWasTyped) {
    testing::SessionRig& rig = start();
    // The checks sit inside the handler and would be skipped silently if no form came up. The flag
    // is tested after datacfg() to catch that.
    bool seen = false;
    m_screens.onShown = [&](platform::FormView& view) {
        seen = true;
        EXPECT_EQ(view.objectName().toStdString(), "datacfg");
        EXPECT_TRUE(view.windowFlags().testFlag(Qt::FramelessWindowHint));
        EXPECT_EQ(child<QLabel>(view, "lblHeading").text().toStdString(),
                  "Data Set Configuration Table");
        EXPECT_EQ(child<QLabel>(view, "lblSubheading").text().toStdString(),
                  "This form allows you to edit the configuration of the current data set.");
        auto& pages = child<QTabWidget>(view, "pgfDatacfg");
        const std::vector<std::string> captions = {
            "Co. Info",          "Customers", "Orders",       "P.S. / P.T.",
            "CC Batch / Export", "Clubs",     "Pymts / P.O.", "Misc"};
        // Fatal, because the loop below indexes the eight captions by page number. It leaves only
        // the handler, not the whole test.
        ASSERT_EQ(pages.count(), 8);
        for (int i = 0; i < pages.count(); ++i) {
            EXPECT_EQ(pages.tabText(i).toStdString(), captions[static_cast<size_t>(i)]);
        }
        EXPECT_EQ(pages.tabToolTip(0).toStdString(),
                  "Details of company utilizing selected data set.");
        EXPECT_EQ(pages.tabToolTip(3).toStdString(), "Packing slip / picking ticket options");
        EXPECT_EQ(child<QPushButton>(view, "cmdBrowse").toolTip().toStdString(),
                  "Browse entire table");
        EXPECT_EQ(child<QPushButton>(view, "cmdSave").text().toStdString(), "Save and Exit");
        EXPECT_EQ(child<QPushButton>(view, "cmdCancel").text().toStdString(), "Cancel and Exit");

        // What the row holds is on the pages.
        EXPECT_EQ(child<QLineEdit>(view, "txtco_name").text().toStdString(), "Acme Direct");
        EXPECT_TRUE(child<QLineEdit>(view, "txticverdir").isReadOnly());
        EXPECT_EQ(child<QLineEdit>(view, "txticverdir").text().toStdString(), "/srv/icverify");
        // The row holds the code UPPER while the box shows its caption. The last check of this
        // test confirms that saving writes the code back and not the caption.
        EXPECT_EQ(child<QComboBox>(view, "cbocaddrcase").currentText().toStdString(), "Upper Case");
        // PICK selects the first button of the group. Choosing the second one further down stores
        // PACK.
        EXPECT_TRUE(child<QRadioButton>(view, "opgpckslptype1").isChecked());
        EXPECT_FALSE(child<QRadioButton>(view, "opgpckslptype2").isChecked());

        for (int i = 0; i < pages.count(); ++i) {
            pages.setCurrentIndex(i);
            EXPECT_TRUE(testing::saveScreenshot(view, "datacfg_page" + std::to_string(i + 1)));
        }

        pages.setCurrentIndex(0);
        testing::typeInto(view, "txtco_name", "Acme Direct Inc");
        QTest::keyClick(&child<QLineEdit>(view, "txtco_name"), Qt::Key_Return);
        QTest::mouseClick(&child<QPushButton>(view, "cmdCopyToShipping"), Qt::LeftButton);
        EXPECT_EQ(child<QLineEdit>(view, "txtship_name").text().toStdString(), "Acme Direct Inc");
        // Widgets on a page that is not current are hidden, so the page is brought forward before
        // its button is clicked.
        pages.setCurrentIndex(3);
        auto& pack = child<QRadioButton>(view, "opgpckslptype2");
        // On the button's indicator: a radio button takes clicks on its indicator and text only.
        QTest::mouseClick(&pack, Qt::LeftButton, {}, QPoint(6, pack.height() / 2));
        EXPECT_TRUE(pack.isChecked());
        pages.setCurrentIndex(7);
        auto& log = child<QCheckBox>(view, "chkinv_log");
        QTest::mouseClick(&log, Qt::LeftButton, {}, QPoint(6, log.height() / 2));
        EXPECT_TRUE(log.isChecked());
        // The answer is queued before the click, since the question is raised while the click is
        // being handled.
        rig.ui.expectYesNo("Save Changes?", true);
        QTest::mouseClick(&child<QPushButton>(view, "cmdSave"), Qt::LeftButton);
    };
    datacfg(*rig.session);
    EXPECT_TRUE(seen);
    EXPECT_TRUE(rig.ui.remainingExpectations().empty());
    EXPECT_EQ(stored("co_name").text(), "Acme Direct Inc");
    EXPECT_EQ(stored("ship_name").text(), "Acme Direct Inc");
    EXPECT_EQ(stored("co_email").text(), "sales@acme.example");
    // The company address was never filled in, so the copy leaves the shipping address empty.
    EXPECT_EQ(stored("ship_addr").text(), "");
    EXPECT_EQ(stored("pckslptype").text(), "PACK");
    EXPECT_EQ(stored("inv_log"), Value(true));
    EXPECT_EQ(stored("caddrcase").text(), "UPPER");
}

TEST_P(DatacfgEditorViewTest, BrowseShowsSecretsMaskedAndTakesATypedOneWithoutShowingIt) {
    testing::SessionRig& rig = start();
    bool browsed = false;
    m_screens.onShown = [&](platform::FormView& view) {
        // The handler runs for both forms. The click on cmdBrowse shows datacfg_browse and enters
        // this handler a second time, so browsed is already true when the click returns.
        if (view.objectName() == "datacfg") {
            QTest::mouseClick(&child<QPushButton>(view, "cmdBrowse"), Qt::LeftButton);
            EXPECT_TRUE(browsed);
            // Cancelling the editor does not take back what was typed in the browse: the secret is
            // still stored after datacfg() returns.
            rig.ui.expectYesNo("Cancel Changes?", true);
            QTest::mouseClick(&child<QPushButton>(view, "cmdCancel"), Qt::LeftButton);
            return;
        }
        ASSERT_EQ(view.objectName().toStdString(), "datacfg_browse");
        browsed = true;
        auto& table = child<QTableWidget>(view, "grdTable");
        int secret = -1;
        // Finds the column of the secret by its header and makes sure no header ending in _enc is
        // offered. If the field is not found, secret stays -1 and the assertion below stops before
        // it is used as an index.
        for (int column = 0; column < table.columnCount(); ++column) {
            const std::string header = table.horizontalHeaderItem(column)->text().toStdString();
            EXPECT_FALSE(header.ends_with("_enc")) << header;
            if (header == "ftppssword") {
                secret = column;
            }
        }
        ASSERT_GE(secret, 0);
        QTableWidgetItem* cell = table.item(0, secret);
        table.setCurrentItem(cell);
        table.editItem(cell);
        auto& editor = child<QLineEdit>(table, "txtSecretCell");
        EXPECT_EQ(editor.echoMode(), QLineEdit::Password);
        // Selecting everything makes the typed text replace whatever the cell editor opened with.
        editor.selectAll();
        QTest::keyClicks(&editor, "typed secret");
        // Tab commits the cell editor, after which the cell shows the mask and not the typed text.
        QTest::keyClick(&editor, Qt::Key_Tab);
        EXPECT_EQ(table.item(0, secret)->text().toStdString(), "********");
        EXPECT_TRUE(testing::saveScreenshot(view, "datacfg_browse"));
        QTest::mouseClick(&child<QPushButton>(view, "cmdClose"), Qt::LeftButton);
    };
    datacfg(*rig.session);
    EXPECT_TRUE(browsed);
    // The plain field holds only the marker. The clear text has to be fetched through
    // datacfgSecret(), which explains a failure in error.
    EXPECT_EQ(stored("ftppssword").text(), kSecretMarker);
    std::string error;
    std::optional<platform::Secret> clear = datacfgSecret(*rig.session, "ftppssword", error);
    ASSERT_TRUE(clear.has_value()) << error;
    EXPECT_EQ(clear->reveal(), "typed secret");
}

QUORVANE_INSTANTIATE_ENGINES(DatacfgEditorViewTest);

}  // namespace
}  // namespace quorvane::config
