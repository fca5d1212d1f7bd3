/*
 * Drives the client billing screen through its Qt widgets and then checks the file it exports. The
 * test starts a session, queues the answer to the save dialog and registers a step under the form
 * name before it shows the screen. That step works on the open view, clicks the controls and ends
 * with Exit, after which the exported file is read back and its lines are counted.
 */
#include "receivables/ui/client_billing_views.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/session.h"
#include "core/table_open.h"
#include "platform/ui/qt/qt_screens.h"
#include "receivables/client_billing_fixture.h"
#include "support/file_support.h"
#include "support/qt_support.h"
#include "support/temp_dir.h"

namespace quorvane::testing {
namespace {

using receivables::BillingShow;
using receivables::ClientBillingScreen;

class ClientBillingViewsTest : public QtTestApplication,
                               public client_billing::ClientBillingFixture {
protected:
    void SetUp() override {
        ClientBillingFixture::SetUp();
        // The screen is shown through m_screens, so its view type has to be registered here before
        // the test shows it.
        m_screens.addView<ClientBillingScreen, receivables::ClientBillingView>();
        addLogin("JOE", "pw");
    }
    platform::QtScreens m_screens;
};

// The screen keyed: its own controls inside the frame, "All" from the list with "Show All",
// then "Export to CSV Format" writes the file the save dialog names; Exit closes.
TEST_P(ClientBillingViewsTest, TheScreenKeyedWritesTheCommaSeparatedFile) {
    core::Session& s = begin();
    m_rig->context->setScreens(&m_screens);
    s.login.lastid = "JOE";
    core::OPENTABLE(s, "logins", s.dataSet.originaldir);
    TempDir folder;
    const std::filesystem::path file = folder.path() / "billing.csv";
    // Queued before the screen opens, because the click on cmdExportCsv asks for the file name
    // while the step is still running.
    ui().expectSaveFile(file.string(), "Export to:");
    ClientBillingScreen screen(s);
    FormSteps steps(m_screens);
    steps["client_billing"] = [&](platform::FormView& view) {
        EXPECT_EQ(view.windowTitle().toStdString(), "");
        EXPECT_EQ(child<QLabel>(view, "lblHeading").text().toStdString(), "Client Billing Report");
        EXPECT_EQ(child<QLabel>(view, "lblShipDate").text().toStdString(), "Ship Date");
        EXPECT_EQ(child<QComboBox>(view, "cboDateRange").currentText().toStdString(), "Today");
        EXPECT_TRUE(child<QRadioButton>(view, "optShipped").isChecked());
        EXPECT_EQ(child<QRadioButton>(view, "optNonShipped").text().toStdString(),
                  "Show Non-Shipped Only");
        auto& all = child<QRadioButton>(view, "optShowAll");
        EXPECT_EQ(all.text().toStdString(), "Show All");
        all.click();
        EXPECT_EQ(screen.show(), BillingShow::All);
        auto& range = child<QComboBox>(view, "cboDateRange");
        range.setCurrentIndex(0);  // "All"
        // In Qt setCurrentIndex does not emit activated, which stands for a choice by the user, so
        // the signal is raised by hand to reach the screen.
        emit range.activated(0);
        EXPECT_EQ(screen.range(), core::ReportRange::All);
        auto& csv = child<QPushButton>(view, "cmdExportCsv");
        EXPECT_EQ(csv.text().toStdString(), "Export to CSV Format");
        csv.click();
        EXPECT_EQ(screen.lastRowCount(), 8);
        EXPECT_TRUE(saveScreenshot(view, "client_billing"));
        child<QPushButton>(view, "cmdExit").click();
    };
    s.screens().show(screen);
    EXPECT_TRUE(screen.closed());
    // The heading line and the eight rows, each ended by CR LF.
    const std::string written = readFile(file);
    size_t lines = 0;
    // Advancing by 2 steps over the pair just found, so each CR LF counts once; 8 rows and the
    // heading give 9.
    for (size_t at = written.find("\r\n"); at != std::string::npos;
         at = written.find("\r\n", at + 2)) {
        ++lines;
    }
    EXPECT_EQ(lines, 9U);
    EXPECT_EQ(ui().lastMessage(), "");
    finish();
}

QUORVANE_INSTANTIATE_ENGINES(ClientBillingViewsTest);

}  // namespace
}  // namespace quorvane::testing
