/*
 * Works the report frame, the SKU picker and the source-key picker through their real Qt widgets.
 * Each test registers a step under a form's name and then shows the form; the step runs against
 * the live view, presses its controls and closes it. Checks inside the step compare widgets with
 * the model, and checks after it look at what outlives the form, such as stored preferences and
 * chosen items. The screens object must be set on the session's context before a form is shown.
 */
#include "reports/frame/ui/report_frame_widget.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <optional>
#include <vector>
#include <string>

#include "core/session.h"
#include "core/table_open.h"
#include "platform/store/date.h"
#include "platform/ui/qt/qt_screens.h"
#include "reports/frame/report_frame.h"
#include "reports/frame/sku_picker.h"
#include "reports/frame/source_key_picker.h"
#include "reports/frame/ui/source_key_picker_views.h"
#include "support/installation_fixture.h"
#include "support/qt_support.h"

namespace quorvane::reports::frame {
namespace {

using platform::Date;
using testing::child;

/// A report with no rows: every run ends with the frame's message.
class EmptyReport : public ReportScreen {
public:
    // The test registers its steps under this same name, so the two have to agree.
    static constexpr std::string_view kFormName = "empty_report";
    std::string_view formName() const override { return kFormName; }
    explicit EmptyReport(core::Session& session)
        : ReportScreen(session, core::ReportRange::Today, kAllFrom1980) {}
    // Raised before the end date is checked, so a refused run counts as well.
    int runs = 0;

protected:
    std::optional<ReportRun> buildReport(Output) override {
        ++runs;
        if (!requireEnddate()) {
            return std::nullopt;
        }
        // No area is open under this alias, so a run that gets past the date check has nothing to
        // report.
        return ReportRun{.rowsAlias = "no_such_rows"};
    }
};

/// A view of the report: the frame and one label of its own in the body.
class EmptyReportView : public platform::FormView {
public:
    // The frame gets a callback that sends its actions through the view's own command(), and it is
    // a child of the view, so the captured this stays valid as long as the frame can call it.
    EmptyReportView(EmptyReport& model, QWidget* parent)
        : FormView(model, parent),
          m_frame(new ReportFrameWidget(
              model, [this](const std::function<void()>& run) { command(run); },
              {.heading = "Empty Report"}, this)) {
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(m_frame);
        auto* own = new QLabel(QStringLiteral("Own control"), this);
        own->setObjectName("lblOwn");
        // Controls of the report itself go into the frame's body and not into the outer layout,
        // which holds just the frame.
        m_frame->body()->addWidget(own);
    }
    // Needed after a change made directly on the model, which the widgets do not show until they
    // are refreshed.
    void refresh() override { m_frame->refresh(); }

private:
    // Not owned through this pointer: the view is the widget's Qt parent and deletes it.
    ReportFrameWidget* m_frame;
};

class ReportFrameViewsTest : public testing::QtTestApplication, public testing::InstallationTest {
protected:
    // The base set-up comes first, then the installation, since the login is added to it. The
    // views are registered here so that each form has one when a test shows it.
    void SetUp() override {
        InstallationTest::SetUp();
        createInstallation({"maindata"});
        m_screens.addView<EmptyReport, EmptyReportView>();
        registerReportFrameViews(m_screens);
        addLogin("JOE", "pw");
    }
    platform::QtScreens m_screens;
};

// The frame keyed: a range chosen from the list sets both boxes, a typed date turns the
// range "Custom", the export box is stored for the user, an empty end date is refused
// with the message, and Exit closes.
TEST_P(ReportFrameViewsTest, TheFrameKeyed) {
    testing::SessionRig& rig = newDataSetSession();
    rig.context->setScreens(&m_screens);
    core::Session& s = *rig.session;
    // The user and the logins table have to be in place before the report is made, because the
    // export box reads and stores its state there.
    s.login.lastid = "JOE";
    core::OPENTABLE(s, "logins", s.dataSet.originaldir);
    EmptyReport report(s);
    testing::FormSteps steps(m_screens);
    // Runs while show() is under way, so the report and session captured by reference are still
    // alive.
    steps["empty_report"] = [&](platform::FormView& view) {
        EXPECT_EQ(child<QLabel>(view, "lblHeading").text().toStdString(), "Empty Report");
        EXPECT_EQ(child<QLabel>(view, "lblOwn").text().toStdString(), "Own control");
        auto& range = child<QComboBox>(view, "cboDateRange");
        EXPECT_EQ(range.count(), 15);
        EXPECT_EQ(range.currentText().toStdString(), "Today");
        EXPECT_EQ(child<QLineEdit>(view, "txtBegDate").text().toStdString(), "03/05/2024");
        EXPECT_EQ(child<QLineEdit>(view, "txtBegDate").toolTip().toStdString(),
                  "Set date range for report");
        EXPECT_EQ(child<QPushButton>(view, "cmdPreview").toolTip().toStdString(), "Display report");
        // Setting the index from code does not raise activated, which Qt sends only for a user's
        // choice, so the signal is emitted by hand.
        range.setCurrentIndex(4);  // "Last Month"
        emit range.activated(4);
        EXPECT_EQ(report.range(), core::ReportRange::LastMonth);
        EXPECT_EQ(child<QLineEdit>(view, "txtBegDate").text().toStdString(), "02/01/2024");
        EXPECT_EQ(child<QLineEdit>(view, "txtEndDate").text().toStdString(), "02/29/2024");
        // Only digits are typed, as the mask supplies the slashes: 02102024 becomes 10 February
        // 2024. The Tab then leaves the box, and the date is checked in the model after that.
        testing::typeInto(view, "txtBegDate", QStringLiteral("02102024"));
        QTest::keyClick(&child<QLineEdit>(view, "txtBegDate"), Qt::Key_Tab);
        EXPECT_EQ(report.begdate(), Date(2024, 2, 10));
        EXPECT_EQ(range.currentText().toStdString(), "Custom");
        child<QCheckBox>(view, "chkExportToExcel").click();
        EXPECT_TRUE(report.exporttoexcel());
        // The masked box takes no empty date; the model's end date is emptied.
        report.setEnddate(Date());
        view.refresh();
        // Qt drops the mask's blanks from text(), so an empty date comes back as its two slashes.
        EXPECT_EQ(child<QLineEdit>(view, "txtEndDate").text().toStdString(), "//");
        child<QPushButton>(view, "cmdPrint").click();
        EXPECT_EQ(report.focus(), FrameFocus::EndDate);
        EXPECT_TRUE(testing::saveScreenshot(view, "report_frame"));
        child<QPushButton>(view, "cmdExit").click();
    };
    s.screens().show(report);
    EXPECT_TRUE(report.closed());
    // Print was the only run, and it was counted although the empty end date stopped it.
    EXPECT_EQ(report.runs, 1);
    EXPECT_EQ(rig.ui.lastMessage(), "Please enter an END date before previewing/printing.");
    EXPECT_TRUE(platform::logicalOf(loginField("JOE", "rpttoxls")));
}

// The SKU picker keyed: the vendor screens' menu bar, a SKU moved, and File > Exit keeping
// the choice.
TEST_P(ReportFrameViewsTest, TheSkuPickerKeyedWithItsMenuBar) {
    for (const char* sku : {"SKU-B", "SKU-A"}) {
        appendRow(*store().dataSet("maindata"), "skumast",
                  {{"sku", platform::Value(sku)}, {"defaultdsc", platform::Value("Desc")}});
    }
    testing::SessionRig& rig = newDataSetSession();
    rig.context->setScreens(&m_screens);
    core::Session& s = *rig.session;
    testing::FormSteps steps(m_screens);
    steps["select_skus"] = [&](platform::FormView& view) {
        auto& bar = child<QMenuBar>(view, "vendor_genmenu");
        ASSERT_GE(bar.actions().size(), 3);
        EXPECT_EQ(bar.actions()[0]->text().toStdString(), "&File");
        // No row is picked first, and the button still moves one SKU, which the count after the
        // form confirms.
        child<QPushButton>(view, "cmdUse").click();
        QMenu* file = bar.actions()[0]->menu();
        ASSERT_NE(file, nullptr);
        file->actions()[0]->trigger();  // Exit
    };
    select_skus(s);
    // The chosen SKUs stay in this work area after the form has closed, and that is how the caller
    // gets them.
    platform::Table* used = s.area("useditem");
    ASSERT_NE(used, nullptr);
    EXPECT_EQ(used->count(), 1);
}

// The source-key picker keyed: a double-click moves a key, the match box moves the keys of a
// prefix, Move all disables the moving buttons, and the choice stays for the caller.
TEST_P(ReportFrameViewsTest, TheSourceKeyPickerKeyed) {
    // Stored out of order, so that the sorted list can be told from the order of entry.
    for (const char* key : {"B2", "A1", "A2"}) {
        appendRow(*store().dataSet("maindata"), "adverts",
                  {{"advert", platform::Value(key)}, {"addesc", platform::Value("Key")}});
    }
    testing::SessionRig& rig = newDataSetSession();
    rig.context->setScreens(&m_screens);
    core::Session& s = *rig.session;
    // The tables are built before the form and held here, so the choice can still be read from
    // them once the form is gone.
    auto picker = BuildSKeyPickTables(s);
    testing::FormSteps steps(m_screens);
    steps["selskeys"] = [&](platform::FormView& view) {
        EXPECT_EQ(view.windowTitle().toStdString(), "Select Source Keys");
        EXPECT_EQ(child<QLabel>(view, "lblAvailable").text().toStdString(),
                  "Source Keys Available");
        auto& available = child<QListWidget>(view, "lstAvailable");
        auto& selected = child<QListWidget>(view, "lstSelected");
        ASSERT_EQ(available.count(), 3);
        // The text is laid out in padded columns, and a key without a date shows only the slashes.
        EXPECT_EQ(available.item(0)->text().toStdString(), "A1        Key                 /  /");
        emit available.itemActivated(available.item(2));  // B2
        EXPECT_EQ(selected.count(), 1);
        // The box turns the typed letter into a capital, so "a" matches A1 and A2. With B2 already
        // moved, that empties the available list and leaves three selected.
        testing::typeInto(view, "txtMatch", QStringLiteral("a"));
        EXPECT_EQ(child<QLineEdit>(view, "txtMatch").text().toStdString(), "A");
        child<QPushButton>(view, "cmdMoveMatching").click();
        EXPECT_EQ(available.count(), 0);
        EXPECT_EQ(selected.count(), 3);
        EXPECT_FALSE(child<QPushButton>(view, "cmdAdd").isEnabled());
        EXPECT_TRUE(child<QPushButton>(view, "cmdRemoveAll").isEnabled());
        // The first selected row is A1, which goes back to the available list and enables Add
        // again. A2 and B2 remain as the final choice.
        selected.setCurrentRow(0);
        child<QPushButton>(view, "cmdRemove").click();
        EXPECT_EQ(available.count(), 1);
        EXPECT_TRUE(child<QPushButton>(view, "cmdAdd").isEnabled());
        EXPECT_TRUE(testing::saveScreenshot(view, "selskeys"));
        child<QPushButton>(view, "cmdExit").click();
    };
    selskeys(s, *picker);
    EXPECT_EQ(chosenSourceKeys(*picker), (std::vector<std::string>{"A2", "B2"}));
}

QUORVANE_INSTANTIATE_ENGINES(ReportFrameViewsTest);

}  // namespace
}  // namespace quorvane::reports::frame
