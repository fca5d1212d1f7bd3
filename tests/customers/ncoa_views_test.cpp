/*
 * Runs the NCOA update from the choice of a file to the changed customer row, through the Qt
 * screens. The test stores one customer, writes a one-record file and registers a callback per
 * form name in m_steps, which runs when the module opens that form. The browse and settings
 * callbacks run nested inside the callback of the update screen, because button clicks there open
 * those forms and come back once they are closed. Yes/No answers and the file choice are queued on
 * rig.ui before the click that asks for them.
 */
#include "customers/ui/ncoa_views.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "customer_view_fixture.h"
#include "customers/customer_import.h"
#include "customers/ncoa_update.h"
#include "customers/ui/customer_views.h"
#include "platform/store/date.h"
#include "platform/store/value.h"
#include "support/qt_support.h"

namespace quorvane::customers {
namespace {

using platform::FormView;
using platform::Value;
using testing::child;

class NcoaViewsTest : public testing::CustomerViewTest {};

TEST_P(NcoaViewsTest, LoadsBrowsesSetsTheProgramAndUpdates) {
    installation();
    addCustomer({{"custnum", Value(int64_t{42})},
                 {"firstname", Value("Old")},
                 {"lastname", Value("Name")},
                 {"addr", Value("1 Old Road")}});
    // PROPER is why the MCDONALD of the file ends up as Mcdonald in the customer row. The empty
    // ncoa_prg lets the first Update click reach the no-program message; the settings screen fills
    // it in afterwards.
    setDataCfg({{"caddrcase", Value("PROPER")}, {"ncoa_prg", Value("")}});
    const std::filesystem::path file = testing::artefactFolder() / "ncoa_view.txt";
    {
        // Binary mode keeps the written \r\n as it is on platforms that translate line ends. The
        // record carries customer number 42, and its lower-case ca must be stored as CA.
        std::ofstream out(file, std::ios::binary);
        out << "\"MCDONALD\",\"RONALD\",\"\",\"\",\"12 NEW STREET\",\"\",\"SAN JOSE\",\"ca\","
               "\"95123\",\"US\",\"\",\"\",\"\",\"\",F,F,F,\"42\",\"A\",02/01/2024,\"\"\r\n";
    }
    testing::SessionRig& rig = start();
    rig.context->setScreens(&m_screens);
    bool browsed = false;

    m_steps[ImportBrowse::kFormName] = [&](FormView& view) {
        EXPECT_EQ(child<QTableView>(view, "grdTable").model()->rowCount(), 1);
        browsed = true;
        view.reject();
    };
    m_steps["ncoa_update_settings"] = [&](FormView& view) {
        EXPECT_EQ(view.windowTitle().toStdString(), "NCOA Update Settings");
        EXPECT_EQ(child<QLineEdit>(view, "txtNcoa_prg").text().toStdString(), "");
        auto& useDefault = child<QPushButton>(view, "cmdUseDefault");
        EXPECT_EQ(useDefault.toolTip().toStdString(),
                  "Set the update program to the default program:  ncoa_customer_update.prg");
        QTest::mouseClick(&useDefault, Qt::LeftButton);
        EXPECT_EQ(child<QLineEdit>(view, "txtNcoa_prg").text().toStdString(),
                  "ncoa_customer_update.prg");
        EXPECT_TRUE(testing::saveScreenshot(view, "ncoa_update_settings"));
        // The answer is queued first, since the click on cmdExit asks the question before it
        // returns. Yes stores the program name that the second Update click depends on.
        rig.ui.expectYesNo(kNcoaSaveQuestion, true);
        QTest::mouseClick(&child<QPushButton>(view, "cmdExit"), Qt::LeftButton);
    };
    m_steps["ncoa_customer_update"] = [&](FormView& view) {
        EXPECT_EQ(view.windowTitle().toStdString(), "NCOA Customer Update");
        EXPECT_TRUE(child<QRadioButton>(view, "optAscii").isChecked());
        auto& evaluate = child<QPushButton>(view, "cmdEvaluate");
        auto& browse = child<QPushButton>(view, "cmdBrowse");
        auto& update = child<QPushButton>(view, "cmdUpdate");
        // The buttons follow the state of the file: none of the three is enabled at first, a
        // chosen file enables Evaluate, and the evaluation enables Browse and Update.
        EXPECT_FALSE(evaluate.isEnabled());
        EXPECT_FALSE(browse.isEnabled());
        EXPECT_FALSE(update.isEnabled());

        rig.ui.expectOpenFile(file.string(), kNcoaFilePrompt);
        QTest::mouseClick(&child<QPushButton>(view, "cmdNcoaFile"), Qt::LeftButton);
        EXPECT_EQ(child<QLineEdit>(view, "txtFileName").text().toStdString(), file.string());
        EXPECT_TRUE(evaluate.isEnabled());
        EXPECT_FALSE(browse.isEnabled());

        QTest::mouseClick(&evaluate, Qt::LeftButton);
        EXPECT_EQ(child<QLineEdit>(view, "txtTotal").text().toStdString(), "1");
        EXPECT_TRUE(browse.isEnabled());
        EXPECT_TRUE(update.isEnabled());
        QTest::mouseClick(&browse, Qt::LeftButton);
        // The click comes back after the browse callback has rejected its form, so the flag can be
        // read at once.
        EXPECT_TRUE(browsed);

        // An empty program name: the consult message, nothing runs.
        QTest::mouseClick(&update, Qt::LeftButton);
        EXPECT_EQ(rig.ui.messages(platform::MessageKind::Message),
                  std::vector<std::string>{kNcoaNoProgramText});
        EXPECT_EQ(customerField(42, "lastname").text(), "Name");

        QTest::mouseClick(&child<QPushButton>(view, "cmdSettings"), Qt::LeftButton);
        // Queued after the settings click, because Update asks this question once a program name
        // is stored; the first click ended at the message instead.
        rig.ui.expectYesNo(kNcoaUpdateQuestion, true);
        QTest::mouseClick(&update, Qt::LeftButton);
        EXPECT_EQ(child<QLineEdit>(view, "txtProcessed").text().toStdString(), "1");
        EXPECT_EQ(child<QLineEdit>(view, "txtUpdated").text().toStdString(), "1");
        EXPECT_TRUE(testing::saveScreenshot(view, "ncoa_customer_update"));
        QTest::mouseClick(&child<QPushButton>(view, "cmdExit"), Qt::LeftButton);
    };
    EXPECT_TRUE(rig.session->modules.run(*rig.session, "NCOA_customer_update"));
    EXPECT_TRUE(rig.ui.remainingExpectations().empty());
    EXPECT_EQ(rig.ui.messages(platform::MessageKind::Message).back(), ncoaCompleteText(1));
    EXPECT_EQ(customerField(42, "lastname").text(), "Mcdonald");
    EXPECT_EQ(customerField(42, "state").text(), "CA");
    // A null area shows that the module has closed its import table by the time it returns.
    EXPECT_EQ(rig.session->area("impfile"), nullptr);
}

QUORVANE_INSTANTIATE_ENGINES(NcoaViewsTest);

}  // namespace
}  // namespace quorvane::customers
