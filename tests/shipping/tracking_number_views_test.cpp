/*
 * Drives the tracking number form through its widgets and checks what reaches the fdxtemp work
 * table. One test supplies a filled table and follows an added package from typed text to list
 * line to saved row; the other starts without the table and abandons an incomplete row. Each
 * attaches the screens and registers the modules before run(), and any prompt answer is queued
 * beforehand. The scripted UI's failures and unused expectations are checked at the end.
 */
#include "shipping/ui/tracking_number_views.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "platform/store/record.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "platform/store/work_table.h"
#include "platform/ui/scripted_ui.h"
#include "shipping/shipping_modules.h"
#include "shipping/tracking_numbers.h"
#include "shipping/ui/shipping_views.h"
#include "support/installation_fixture.h"
#include "support/qt_support.h"

namespace quorvane::shipping {
namespace {

using platform::Decimal;
using platform::Value;
using testing::child;

// Prepares only the installation and the views; unlike a fixture with a session helper, each test
// builds its own rig, because they differ in whether fdxtemp is open beforehand.
class TrackingNumbersViewsTest : public testing::QtTestApplication,
                                 public testing::InstallationTest {
protected:
    void SetUp() override {
        InstallationTest::SetUp();
        createInstallation({"maindata"});
        registerShippingViews(m_screens);
    }

    platform::QtScreens m_screens;
};

TEST_P(TrackingNumbersViewsTest, AddTypedAndSavedHandsThePackagesBack) {
    testing::SessionRig& rig = newDataSetSession();
    rig.context->setScreens(&m_screens);
    core::Session& s = *rig.session;
    registerShippingModules(s.modules);
    platform::Store& st = s.store();
    // Added to the session before the run so the form works on this very table; the reference is
    // kept to read the saved rows afterwards.
    platform::Table& work = s.addArea(
        platform::WorkTable::create(st.work(), st.registry().layout("fdxtemp"), "fdxtemp"));
    platform::Record row(work.schema());
    row.set("fd_trackno", Value("1Z999AA10123456784"));
    row.set("fd_orderno", Value(int64_t{1234567}));
    row.set("fd_weight", Value(Decimal::parseOrThrow("2.5")));
    row.set("fd_shpcost", Value(Decimal::parseOrThrow("8.75")));
    row.set("fd_packer", Value("JD"));
    // The added package is saved with sort 0, so -1 keeps this row ahead of it when the table is
    // read in sort order.
    row.set("sort", Value(int64_t{-1}));
    (void)work.append(row);

    testing::FormSteps steps(m_screens);
    steps["fdxtknos"] = [&](platform::FormView& view) {
        EXPECT_EQ(view.windowTitle().toStdString(), "Shipping Tracking Information");
        EXPECT_EQ(child<QLabel>(view, "lblTrackNo").text().toStdString(), "Tracking No.");
        EXPECT_EQ(child<QLabel>(view, "lblShipCost").text().toStdString(), "Shipping Cost");
        EXPECT_EQ(child<QPushButton>(view, "cmdAdd").statusTip().toStdString(),
                  "Add tracking number.");
        auto& list = child<QListWidget>(view, "lstTrackNos");
        // An assertion that ends the step, because item(0) would be null on an empty list.
        ASSERT_EQ(list.count(), 1);
        EXPECT_EQ(list.item(0)->text().toStdString(),
                  "1Z999AA10123456784          2.50         8.75  JD");
        QTest::mouseClick(&child<QPushButton>(view, "cmdAdd"), Qt::LeftButton);
        ASSERT_EQ(list.count(), 2);
        EXPECT_EQ(view.focusWidget(), &child<QLineEdit>(view, "txtFd_trackno"));
        // Twenty-one digits are typed. The list line shows the first 18, ending in 901234, while
        // the saved row must keep all 21, ending in 901234567.
        testing::typeInto(view, "txtFd_trackno", QStringLiteral("794612345678901234567"));
        testing::typeInto(view, "txtFd_weight", QStringLiteral("1.2x"));
        // The letter is refused: the box shows the weight taken so far.
        EXPECT_EQ(child<QLineEdit>(view, "txtFd_weight").text().toStdString(), "1.20");
        // Typing again replaces the box's content: the row ends up with 1.25, with nothing left of
        // the earlier 1.20.
        testing::typeInto(view, "txtFd_weight", QStringLiteral("1.25"));
        testing::typeInto(view, "txtFd_shpcost", QStringLiteral("6.4"));
        testing::typeInto(view, "txtFd_packer", QStringLiteral("MK"));
        // Moving the focus to the list makes the packer box lose it, so its leave handling runs
        // before the line is compared.
        child<QListWidget>(view, "lstTrackNos").setFocus(Qt::TabFocusReason);
        // Leaving the packer left the cursor where it went.
        EXPECT_EQ(view.focusWidget(), &list);
        EXPECT_EQ(list.item(1)->text().toStdString(),
                  "794612345678901234          1.25         6.40  MK");
        EXPECT_TRUE(testing::saveScreenshot(view, "fdxtknos"));
        QTest::mouseClick(&child<QPushButton>(view, "cmdSave"), Qt::LeftButton);
    };
    EXPECT_TRUE(s.modules.run(s, "fdxtknos"));
    std::vector<std::string> rows;
    // The walk below follows this order, so the expected rows can be listed as -1 and then 0
    // whatever order they were stored in.
    ASSERT_TRUE(work.setOrder("sort"));
    for (work.goTop(); !work.eof(); work.skip()) {
        // Joins the fields with bars so one vector comparison covers content, row count and order;
        // two decimals make 6.4 read as 6.40.
        rows.push_back(platform::textOf(work.get("fd_trackno")) + "|" +
                       std::to_string(platform::integerOf(work.get("sort"))) + "|" +
                       platform::decimalOf(work.get("fd_weight")).toString(2) + "|" +
                       platform::decimalOf(work.get("fd_shpcost")).toString(2) + "|" +
                       platform::textOf(work.get("fd_packer")));
    }
    EXPECT_EQ(rows, (std::vector<std::string>{"1Z999AA10123456784|-1|2.50|8.75|JD",
                                              "794612345678901234567|0|1.25|6.40|MK"}));
    EXPECT_EQ(rig.ui.failures(), std::vector<std::string>{});
    EXPECT_EQ(rig.ui.remainingExpectations(), std::vector<std::string>{});
}

TEST_P(TrackingNumbersViewsTest, LeavingTheWeightOfARowWithoutNumberSendsTheCursorBack) {
    testing::SessionRig& rig = newDataSetSession();
    rig.context->setScreens(&m_screens);
    core::Session& s = *rig.session;
    registerShippingModules(s.modules);
    // Queued before the run because the question comes up while the form is open; answering yes
    // lets Escape abandon the added row.
    rig.ui.expectYesNo("Exit without saving changes?", true);

    testing::FormSteps steps(m_screens);
    steps["fdxtknos"] = [&](platform::FormView& view) {
        // No fdxtemp open: an empty list, whose fields take nothing.
        EXPECT_EQ(child<QListWidget>(view, "lstTrackNos").count(), 0);
        EXPECT_FALSE(child<QLineEdit>(view, "txtFd_weight").isEnabled());
        QTest::mouseClick(&child<QPushButton>(view, "cmdAdd"), Qt::LeftButton);
        // The weight is filled while the tracking number stays blank, which is the state that must
        // be refused on leaving the box.
        testing::typeInto(view, "txtFd_weight", QStringLiteral("3"));
        // The focus is sent to the packer, yet it must end in the number box, because leaving the
        // weight reports the blank number and redirects the cursor.
        child<QLineEdit>(view, "txtFd_packer").setFocus(Qt::TabFocusReason);
        EXPECT_EQ(view.focusWidget(), &child<QLineEdit>(view, "txtFd_trackno"));
        QTest::keyClick(&view, Qt::Key_Escape);
    };
    EXPECT_TRUE(s.modules.run(s, "fdxtknos"));
    // Comparing the whole list also proves that the message appeared once, and not again when
    // Escape was pressed.
    EXPECT_EQ(
        rig.ui.messages(platform::MessageKind::Message),
        std::vector<std::string>{"The tracking no. must be filled in before saving this record."});
    // The test never opened this table, so the module must have created it; the check also guards
    // the dereference that follows.
    ASSERT_NE(s.area("fdxtemp"), nullptr);
    EXPECT_EQ(s.area("fdxtemp")->count(), 0);
    EXPECT_EQ(rig.ui.failures(), std::vector<std::string>{});
    // An empty list here shows that the queued exit question was really asked.
    EXPECT_EQ(rig.ui.remainingExpectations(), std::vector<std::string>{});
}

// Supplies the engine parameters without which neither TEST_P body would run.
QUORVANE_INSTANTIATE_ENGINES(TrackingNumbersViewsTest);

}  // namespace
}  // namespace quorvane::shipping
