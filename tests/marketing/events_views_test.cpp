/*
 * Drives the event screens as real Qt widgets, clicking and typing, and then reads the store to
 * see that the input arrived there. The test registers one step per form name; running the
 * `events` module shows the list, and the click on its Add button shows the add/edit form inside
 * that step. Widgets are found by object name, so renaming one in the views breaks the lookup
 * here. The steps have to be set before the module is run.
 */
#include "marketing/ui/events_views.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "event_selection_fixture.h"
#include "marketing/events.h"
#include "marketing/ui/marketing_views.h"
#include "platform/store/table.h"
#include "support/qt_support.h"

namespace quorvane::marketing {
namespace {

using platform::Value;
using testing::child;
using Strings = std::vector<std::string>;

// Base classes are constructed in the order listed and before the members, so the Qt test base is
// in place before the store fixture and `m_screens`.
class EventsViewsTest : public testing::QtTestApplication, public EventSelectionTest {
protected:
    // This override replaces the store fixture's SetUp, so it has to call that one itself. The
    // views are registered before a test can ask `m_screens` for a form.
    void SetUp() override {
        EventSelectionTest::SetUp();
        registerMarketingViews(m_screens);
    }

    // Reads the text the widget shows, not the model behind it, so it also catches a list that was
    // not refreshed.
    static Strings listed(platform::FormView& view, const char* name) {
        auto& list = child<QListWidget>(view, name);
        Strings out;
        for (int i = 0; i < list.count(); ++i) {
            out.push_back(list.item(i)->text().toStdString());
        }
        return out;
    }

    // The session's context and the form steps are given this same object, which is how a form
    // opened by a module reaches the step set for it.
    platform::QtScreens m_screens;
};

TEST_P(EventsViewsTest, AnEventIsAddedThroughTheScreensAndSaved) {
    addEvent(1, "", "", {1});
    testing::SessionRig& rig = newDataSetSession();
    rig.context->setScreens(&m_screens);
    core::Session& s = *rig.session;
    registerMarketingModules(s.modules);
    testing::FormSteps steps(m_screens);
    // Counts the runs of the inner step. Without it, a form that never opened would skip the
    // checks in that step unnoticed.
    int addEditShown = 0;
    // The steps capture locals by reference, which works because the module is run further down in
    // this same function.
    steps["events"] = [&](platform::FormView& view) {
        EXPECT_EQ(view.windowTitle().toStdString(), "Add/Edit Export Events");
        EXPECT_EQ(child<QLabel>(view, "lblEventsHeading").text().toStdString(),
                  "EVENT NO        DESCRIPTION                           ACTIVE?");
        EXPECT_EQ(child<QPushButton>(view, "cmdClose").toolTip().toStdString(), "Close screen.");
        EXPECT_EQ(listed(view, "lstEvents"),
                  (Strings{"    1       Event 1                    Yes"}));
        // The click returns after the add/edit form has been shown and closed, so the new line can
        // be checked on the next statements.
        QTest::mouseClick(&child<QPushButton>(view, "cmdAdd"), Qt::LeftButton);
        EXPECT_EQ(addEditShown, 1);
        EXPECT_EQ(listed(view, "lstEvents"),
                  (Strings{"    1       Event 1                    Yes",
                           "    2       Spring mailing             Yes"}));
        EXPECT_TRUE(testing::saveScreenshot(view, "events"));
        QTest::mouseClick(&child<QPushButton>(view, "cmdClose"), Qt::LeftButton);
    };
    steps["eventae"] = [&](platform::FormView& view) {
        ++addEditShown;
        EXPECT_EQ(view.windowTitle().toStdString(), "Event Add/Edit");
        EXPECT_EQ(child<QLabel>(view, "lblHeading").text().toStdString(), "Add / Edit Events");
        EXPECT_EQ(child<QLineEdit>(view, "txtEventnum").text().toStdString(), "0");
        EXPECT_TRUE(child<QCheckBox>(view, "chkActive").isChecked());
        auto& rules = child<QListWidget>(view, "lstRules");
        // Stops the step when the count differs, since the code below uses items 0 and 1 without a
        // null check.
        ASSERT_EQ(rules.count(), 5);
        EXPECT_EQ(rules.item(0)->text().toStdString(), "NY customers   No ");

        // OK without a name is refused; the name then the date parameter are filled in.
        QTest::mouseClick(&child<QPushButton>(view, "cmdOk"), Qt::LeftButton);
        EXPECT_EQ(rig.ui.lastMessage(), std::string(kNoEventNameText));
        EXPECT_TRUE(view.isVisible());
        auto& name = child<QLineEdit>(view, "txtEventname");
        // Qt gives a widget keyboard focus only in an active window. Where the platform does not
        // activate the window, the focus part is passed over.
        EXPECT_TRUE(name.hasFocus() || !view.isActiveWindow());
        QTest::keyClicks(&name, "Spring mailing");
        auto& dates = child<QComboBox>(view, "cboDateParameter");
        // findText returns -1 for an unknown text, which would clear the choice and make the
        // second OK fail for want of a date parameter.
        dates.setCurrentIndex(dates.findText("Order Date"));
        // A double-click toggles a rule.
        const QRect second = rules.visualItemRect(rules.item(1));
        // Mouse events for a list go to its viewport, and visualItemRect gives its rectangle in
        // the viewport's coordinates. The single click comes first, as it does with a real mouse,
        // and must not toggle the rule by itself.
        QTest::mouseClick(rules.viewport(), Qt::LeftButton, {}, second.center());
        QTest::mouseDClick(rules.viewport(), Qt::LeftButton, {}, second.center());
        EXPECT_EQ(rules.item(1)->text().toStdString(), "Large orders   Yes");
        EXPECT_TRUE(testing::saveScreenshot(view, "eventae"));
        QTest::mouseClick(&child<QPushButton>(view, "cmdOk"), Qt::LeftButton);
    };
    EXPECT_TRUE(s.modules.run(s, "events"));
    EXPECT_EQ(addEditShown, 1);

    auto events = data().open(*m_registry.find("events"), "events_read");
    ASSERT_TRUE(events->setOrder("eventnum"));
    // The reads below take the current row, so the test stops here if event 2 was not found.
    ASSERT_TRUE(events->seek(Value(int64_t{2}), platform::SeekMode::Exact));
    EXPECT_EQ(events->get("eventname").text(), "Spring mailing");
    EXPECT_TRUE(events->get("active").logical());
    EXPECT_EQ(events->get("datetable").text(), "ORDERS");
    EXPECT_EQ(events->get("datecolumn").text(), "odr_date");
    auto evrules = data().open(*m_registry.find("evrules"), "evrules_read");
    Strings rules;
    for (evrules->goTop(); !evrules->eof(); evrules->skip()) {
        rules.push_back(std::to_string(evrules->get("eventnum").integer()) + ":" +
                        std::to_string(evrules->get("optnum").integer()));
    }
    // "1:1" was there before the screens opened; "2:2" is the rule at index 1, toggled by the
    // double-click.
    EXPECT_EQ(rules, (Strings{"1:1", "2:2"}));
    EXPECT_EQ(rig.ui.failures(), Strings{});
}

QUORVANE_INSTANTIATE_ENGINES(EventsViewsTest);

}  // namespace
}  // namespace quorvane::marketing
