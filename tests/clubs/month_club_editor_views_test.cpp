/*
 * Works the club list and the editor through their Qt widgets, found by object name, to show that
 * the forms pass input to the logic and show its results. Handlers keyed by form name are set
 * first; running "orvlans" then opens the list, whose Add button opens the editor inside the
 * list's handler. The editor is opened twice, once to save a club and once to be refused and
 * cancelled, and the stored row is checked at the end.
 */
#include "clubs/ui/month_club_views.h"

#include <string>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include <gtest/gtest.h>

#include "clubs/month_clubs.h"
#include "core/session.h"
#include "platform/store/database.h"
#include "platform/store/schema.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "support/installation_fixture.h"
#include "support/qt_support.h"

namespace quorvane::clubs {
namespace {

using platform::Value;
using testing::child;

class MonthClubEditorViewsTest : public testing::QtTestApplication,
                                 public testing::InstallationTest {
protected:
    // The installation has to exist before `data()` can reach "maindata". Cheese is stored
    // inactive, so the list starts with one line and shows two once inactive clubs are asked for.
    void SetUp() override {
        InstallationTest::SetUp();
        createInstallation({"maindata"});
        registerMonthClubViews(m_screens);
        appendRow(data(), "orvello",
                  {{"orvlnum", Value(int64_t{1})},
                   {"orvlname", Value("Wine")},
                   {"nummonths", Value(int64_t{12})},
                   {"active", Value(true)}});
        appendRow(data(), "orvello",
                  {{"orvlnum", Value(int64_t{2})},
                   {"orvlname", Value("Cheese")},
                   {"active", Value(false)}});
    }
    platform::Database& data() { return *store().dataSet("maindata"); }

    platform::QtScreens m_screens;
};

// The club list and the editor keyed through their widgets: a new club with its months,
// secondary and carrier; a second save of its name is refused by the editor.
TEST_P(MonthClubEditorViewsTest, AddingAClubFromTheList) {
    testing::SessionRig& rig = newDataSetSession();
    // The session must have these screens before the module runs, since the handlers below are
    // attached to the same `m_screens`.
    rig.context->setScreens(&m_screens);
    core::Session& s = *rig.session;
    registerMonthClubModules(s.modules);

    // Counts how often the editor opens. The handler uses it to tell the passes apart, and the
    // final check of 2 proves that both took place.
    int editors = 0;
    testing::FormSteps steps(m_screens);
    steps["orvlae"] = [&](platform::FormView& view) {
        ++editors;
        EXPECT_EQ(view.windowTitle().toStdString(), "Add/Edit Clubs");
        EXPECT_EQ(child<QLineEdit>(view, "txtOrvlnum").text().toStdString(), "");
        EXPECT_FALSE(child<QCheckBox>(view, "chkActive").isEnabled());
        EXPECT_TRUE(child<QCheckBox>(view, "chkActive").isChecked());
        // The second pass types "wine", which collides with the stored "Wine" because names are
        // compared without regard to case.
        testing::typeInto(view, "txtOrvlname",
                          editors == 1 ? QStringLiteral("Apples") : QStringLiteral("wine"));
        child<QSpinBox>(view, "spnNummonths").setValue(6);
        child<QCheckBox>(view, "chkSecondary").click();
        child<QComboBox>(view, "cboForceship").setCurrentText(QStringLiteral("A"));
        // Taken before Save is clicked, because a successful save closes the form.
        EXPECT_TRUE(testing::saveScreenshot(view, "orvlae"));
        child<QPushButton>(view, "cmdSave").click();
        // The refused editor is still open and has to be cancelled, or control would not return to
        // the list. The Yes is queued before the click that asks for it.
        if (editors == 2) {
            EXPECT_TRUE(view.isVisible());  // the name is refused: the editor stays
            rig.ui.expectYesNo(std::string(kClubCancelQuestion), true);
            child<QPushButton>(view, "cmdCancel").click();
        }
    };
    steps["orvlans"] = [&](platform::FormView& view) {
        EXPECT_EQ(view.windowTitle().toStdString(), "Clubs");
        auto& list = child<QListWidget>(view, "lstClubs");
        EXPECT_EQ(list.count(), 1);
        child<QCheckBox>(view, "chkShowInactive").click();
        EXPECT_EQ(list.count(), 2);
        // The click returns after the editor's handler has run and the form has closed, so the
        // list can be checked at once. Apples gets number 3, one above Cheese's 2, and sorts to
        // row 0.
        child<QPushButton>(view, "cmdAdd").click();
        ASSERT_EQ(list.count(), 3);
        EXPECT_EQ(list.currentRow(), 0);
        // Three digits, six blanks and the six letters of "Apples" make 15 characters, which
        // leaves the padding and the active column out of the comparison.
        EXPECT_EQ(list.item(0)->text().toStdString().substr(0, 15), "003      Apples");
        child<QPushButton>(view, "cmdAdd").click();
        EXPECT_EQ(list.count(), 3);
        EXPECT_TRUE(testing::saveScreenshot(view, "orvlans"));
        child<QPushButton>(view, "cmdClose").click();
    };
    ASSERT_TRUE(s.modules.run(s, "orvlans"));
    EXPECT_EQ(editors, 2);
    EXPECT_EQ(rig.ui.messages(platform::MessageKind::Message),
              std::vector<std::string>{std::string(kClubNameTakenText)});

    auto clubs = data().open(*m_registry.find("orvello"), "orvello_read");
    // The seek looks up its value in the current order, so the order by number must be set before
    // seeking 3.
    ASSERT_TRUE(clubs->setOrder("orvlnum"));
    ASSERT_TRUE(clubs->seek(Value(int64_t{3}), platform::SeekMode::Exact));
    EXPECT_EQ(platform::textOf(clubs->get("orvlname")), "Apples");
    EXPECT_EQ(platform::integerOf(clubs->get("nummonths")), 6);
    EXPECT_EQ(clubs->get("secondary"), Value(true));
    EXPECT_EQ(platform::textOf(clubs->get("forceship")), "A");
    EXPECT_EQ(clubs->get("active"), Value(true));
    // The two clubs from the set-up and Apples make 3; the refused second club left no row.
    EXPECT_EQ(clubs->count(), 3);
}

QUORVANE_INSTANTIATE_ENGINES(MonthClubEditorViewsTest);

}  // namespace
}  // namespace quorvane::clubs
